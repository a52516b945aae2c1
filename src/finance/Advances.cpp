/*
 * Stores employee advances as rows of VALES, reads balances and ledgers back from them, and lays
 * out the receipt and the ledger as fixed-width text. Typed text becomes an amount in readAmount,
 * record writes a movement with its amount on one side only, and balance and ledger recover what
 * is owed as debits less credits. The text functions work purely on the structures handed to them
 * and never touch the database. The SQL is held in constants that are both executed and listed by
 * statements(), so the list cannot drift from what runs.
 */
#include "finance/Advances.h"

#include "kit/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/LostCommit.h"
#include "store/NumberToWords.h"

#include <QRegularExpression>

namespace advances {

namespace {

const QString kInsert = QStringLiteral("INSERT INTO VALES (CODIGO, DATA, HISTORICO, DEBITO, CREDITO) "
                                       "VALUES (:CODIGO, :DATA, :HISTORICO, :DEBITO, :CREDITO) RETURNING ID");
// Only the presence of a row matters here: record asks it when the answer to a commit was lost.
const QString kStored = QStringLiteral("SELECT 1 FROM VALES WHERE ID = :ID");
// The inner COALESCE turns the side left null into 0, since a null operand would make the whole
// difference null and drop the row from the sum; the outer one answers 0 for an employee without
// rows. A debit of 100 and a credit of 30 give 70.
const QString kBalance = QStringLiteral("SELECT COALESCE(SUM(COALESCE(DEBITO, 0) - COALESCE(CREDITO, 0)), 0) "
                                        "FROM VALES WHERE CODIGO = :CODIGO");
// Rows without a date count as earlier ones, so opening plus listed rows is the whole balance.
const QString kOpening = QStringLiteral("SELECT COALESCE(SUM(COALESCE(DEBITO, 0) - COALESCE(CREDITO, 0)), 0) "
                                        "FROM VALES WHERE CODIGO = :CODIGO AND (DATA < :INICIO OR DATA IS NULL)");
// A null DATA fails the comparison, so undated rows never appear here and are counted by kOpening
// alone. ID settles the order within one day, which keeps the running balance repeatable.
const QString kRows = QStringLiteral("SELECT DATA, HISTORICO, DEBITO, CREDITO FROM VALES "
                                     "WHERE CODIGO = :CODIGO AND DATA >= :INICIO ORDER BY DATA, ID");

// The program's short date: a ledger line keeps 17 characters of history beside it.
const QString kDate = QStringLiteral("dd/MM/yy");

QString money(Currency c)
{
    return formatNumber(QStringLiteral("0.00"), c);
}

// The last argument also cuts text longer than the width, so the columns that follow stay in
// place.
QString padded(const QString& text, int width)
{
    return text.leftJustified(width, u' ', true);
}

} // namespace

// The checks run in a fixed order, and the first that fails decides the message: sign or
// unreadable number, too many decimals, then zero.
AmountEntry readAmount(const QString& typed)
{
    const QString text = typed.trimmed();
    // The kind says debit or credit: a sign is no part of the amount.
    const bool withSign = text.startsWith(u'-') || text.startsWith(u'+');
    // A signed text is treated as unreadable without being parsed, so "-5" and "abc" get the same
    // refusal.
    const std::optional<Currency> amount = withSign ? std::nullopt : Currency::parse(text);
    if (!amount)
        return {std::nullopt, QStringLiteral("O valor informado não é um número válido.")};
    // Counted as typed: "1.000" is three decimals, never one real.
    const qsizetype separator = text.contains(u',') ? text.indexOf(u',') : text.indexOf(u'.');
    // A comma wins over a point as the decimal separator: "1.234,56" has its comma at index 5 of 8
    // characters, leaving 2 decimals, while "1.000" leaves 3 after its point and is refused.
    if (separator >= 0 && text.size() - separator - 1 > 2)
        return {std::nullopt, QStringLiteral("O valor aceita no máximo duas casas decimais.")};
    // With signs already refused, this is what stops "0" and "0,00".
    if (*amount <= Currency())
        return {std::nullopt, QStringLiteral("Informe um valor maior que zero.")};
    return {amount, {}};
}

qint64 record(fb::Connection& db, const Movement& m)
{
    const bool debit = m.kind == Kind::Debit;
    // Exactly one of DEBITO and CREDITO gets the amount and the other is null, which the sums read
    // as 0. History beyond kHistoryLength is dropped silently.
    const fb::Params p{{QStringLiteral("CODIGO"), m.employee},
                       {QStringLiteral("DATA"), m.date},
                       {QStringLiteral("HISTORICO"), m.history.left(kHistoryLength)},
                       {QStringLiteral("DEBITO"), debit ? fb::Value(m.amount) : fb::Value::null()},
                       {QStringLiteral("CREDITO"), debit ? fb::Value::null() : fb::Value(m.amount)}};
    // The trigger gives the ID; the insert hands it back before the commit is sent.
    qint64 id = 0;
    // Both lambdas share id by reference: the insert fills it and the check looks up that same
    // row. If id were set only after the transaction returned, a lost answer would leave nothing
    // to look for.
    fb::writeConfirmingLostCommit(
        db, [&] { db.inTransaction([&](fb::Transaction& t) { id = t.queryFirst(kInsert, p)->at(0).toLongLong(); }); },
        [&](fb::Connection& c) { return c.queryFirst(kStored, {{QStringLiteral("ID"), id}}).has_value(); },
        kOutcomeUnknown);
    return id;
}

Currency balance(fb::Connection& db, int employee)
{
    // An aggregate without GROUP BY yields one row even when nothing matches, so the result can be
    // dereferenced directly.
    return db.queryFirst(kBalance, {{QStringLiteral("CODIGO"), employee}})->at(0).toCurrency();
}

QString balanceText(Currency b)
{
    return FormatRightAligned(QStringLiteral("0.00"), 12, b);
}

// Gives one balance per row, in row order: an opening of 50, a debit of 20 and a credit of 30 give
// 70 and then 40.
std::vector<Currency> Ledger::running() const
{
    std::vector<Currency> out;
    Currency b = opening;
    for (const LedgerRow& r : rows) {
        b += r.debit - r.credit;
        out.push_back(b);
    }
    return out;
}

Currency Ledger::closing() const
{
    // Without rows there is no running balance to take, so the opening is also the closing.
    const std::vector<Currency> r = running();
    return r.empty() ? opening : r.back();
}

Ledger ledger(fb::Connection& db, int employee, const QDate& start)
{
    // Both queries take the same employee and start. Rows before the start go into the opening and
    // the rest are listed, so no row counts twice.
    const fb::Params p{{QStringLiteral("CODIGO"), employee}, {QStringLiteral("INICIO"), start}};
    Ledger out;
    out.opening = db.queryFirst(kOpening, p)->at(0).toCurrency();
    for (const fb::Row& r : db.query(kRows, p))
        out.rows.push_back({r.at(0).toDate(), r.at(1).toString().trimmed().left(kLedgerHistoryLength),
                            r.at(2).toCurrency(), r.at(3).toCurrency()});
    return out;
}

// Fills each line greedily. With a width of 5, "ab cdefghi j" becomes "ab", "cdefg" and "hi j".
// Runs of blanks collapse, and an empty text gives no lines. The width must be above zero, or the
// cutting loop would never shorten the word.
QStringList wrapWords(const QString& text, int width)
{
    QStringList lines;
    QString line;
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        while (word.size() > width) {
            // The line being built goes out first, to keep the text in order; what remains of the
            // cut word then starts a new line and may be joined by later words.
            if (!line.isEmpty())
                lines << line;
            lines << word.left(width);
            word = word.mid(width);
            line.clear();
        }
        if (line.isEmpty())
            line = word;
        else if (line.size() + 1 + word.size() <= width)
            line += u' ' + word;
        else {
            lines << line;
            line = word;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// Copies the words and capitalises just the currency words, so "dois reais e dez centavos" becomes
// "dois Reais e dez Centavos". The word boundaries in the pattern leave longer words that merely
// contain "real" alone.
QString amountInWords(Currency amount)
{
    static const QRegularExpression currencyWord(QStringLiteral("\\b(real|reais|centavo|centavos)\\b"));
    QString words = NumberToWords(amount);
    QString out;
    qsizetype from = 0;
    for (auto it = currencyWord.globalMatch(words); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString w = m.captured(1);
        w[0] = w[0].toUpper();
        out += words.mid(from, m.capturedStart(1) - from) + w;
        // from marks the end of what has been copied. The text between matches is taken from
        // there, and the final return adds the tail, or the whole text when nothing matched.
        from = m.capturedEnd(1);
    }
    return out + words.mid(from);
}

QStringList receiptText(const Receipt& r)
{
    const QString blank = QStringLiteral(" ");
    QStringList out;
    out << QStringLiteral("CONTROLE DE VALES") << QString(kTextWidth, u'=');
    out << QStringLiteral("Emp: ") + r.company;
    out << QStringLiteral("Funcionario: ") + r.employee;
    out << QStringLiteral("Emissão:") + r.now.date().toString(kDate) + u' ' + r.now.time().toString(QStringLiteral("HH:mm:ss"));
    out << QString(kTextWidth, u'-') << blank << QStringLiteral("              R E C I B O") << blank;
    out << QStringLiteral("                  R$- ") + money(r.amount) << blank;
    out << QStringLiteral("Recebi(emos) de ") << r.company << QStringLiteral("a importancia de ");
    // The parentheses are added before wrapping, so they count towards the width of the first and
    // last lines.
    out << wrapWords(u'(' + amountInWords(r.amount) + u')', kTextWidth);
    out << QStringLiteral("Referente a: ") << r.history << blank;
    out << QStringLiteral("Data ") + r.date.toString(kDate) << blank << blank;
    out << QString(kTextWidth, u'-') << r.employee;
    for (int i = 0; i < 5; ++i)
        out << blank;
    out << QStringLiteral(".");
    return out;
}

QStringList ledgerText(const LedgerPrint& p)
{
    const QString blank = QStringLiteral(" ");
    QStringList out;
    out << QStringLiteral("FICHA DE CONTA CORRENTE (VALES)") << QString(kTextWidth, u'=');
    out << QStringLiteral("Emp: ") + p.company;
    out << QStringLiteral("Funcionario: ") + p.employee;
    out << QStringLiteral("Periodo: ") + p.start.toString(kDate) + QStringLiteral(" a ") + p.today.toString(kDate);
    out << QString(kTextWidth, u'-');
    // 28 for the label, 2 blanks and 8 for the amount fill the 38 columns of kTextWidth.
    out << padded(QStringLiteral("            Saldo anterior"), 28) + QStringLiteral("  ") +
               FormatRightAligned(QStringLiteral("0.00"), 8, p.ledger.opening);
    for (const LedgerRow& r : p.ledger.rows) {
        // The letter and the amount are chosen together; a row without a debit above zero is shown
        // as a credit.
        const bool debit = r.debit > Currency();
        // The date takes 8 columns, a blank 1 and the history 17, which makes 26; a blank, the
        // letter and 10 for the amount bring the line to 38. A history longer than 17 is cut by
        // padded.
        out << padded(r.date.toString(kDate) + u' ' + r.history, 26) + u' ' + (debit ? u'D' : u'C') +
                   FormatRightAligned(QStringLiteral("0.00"), 10, debit ? r.debit : r.credit);
    }
    out << QString(kTextWidth, u'-');
    // The same balance as the banded ledger: opening + debits - credits.
    const Currency total = p.ledger.closing();
    // A negative total means the employee has paid back more than was lent, hence "credor"; zero
    // falls under "devedor". The amount keeps its sign beside the label.
    out << padded(total.isNegative() ? QStringLiteral("        Saldo credor Total") : QStringLiteral("       Saldo devedor Total"), 28) +
               FormatRightAligned(QStringLiteral("0.00"), 10, total);
    for (int i = 0; i < 6; ++i)
        out << blank;
    out << QStringLiteral(".");
    return out;
}

StatementList statements()
{
    return {{QStringLiteral("advances: record a movement"), kInsert},
            {QStringLiteral("advances: is a movement stored"), kStored},
            {QStringLiteral("advances: balance of an employee"), kBalance},
            {QStringLiteral("advances: opening balance of a ledger"), kOpening},
            {QStringLiteral("advances: ledger rows of an employee"), kRows}};
}

// Holds the function and not its result, so the list is built when it is called. It stands after
// the SQL constants, which are initialised before it in this order.
const statementregistry::Entry kStatements{"advances", &statements};

} // namespace advances
