/*
 * Turns current-account postings and sales into lines of plain text. statement() walks the account
 * rows once, carrying a running balance, and its fixed layout of two lines above the rows and one
 * below is what rowOfLine() undoes to get from a text line back to a row. MontarComprovante() and
 * reprintText() build a voucher and a receipt from top to bottom, and share the word wrapping of
 * AdicionarTextoQuebrado(). No state is kept here between calls.
 */
#include "finance/CurrentAccountText.h"

#include "kit/UnitBiblioteca.h"

namespace currentaccount {

namespace {

constexpr int kStatementRule = 106;
// Must equal the number of lines statement() puts before its first row; with another heading line
// and the old value, rowOfLine() would give the wrong row.
constexpr int kFirstRowLine = 2; // below the heading and its rule
constexpr int kReprintRule = 39;
const QString kMoneyMask = QStringLiteral("#,##0.00");

// A missing date becomes an empty text, which the caller pads, so the columns after it keep their
// place.
QString shortDay(const std::optional<QDate>& day)
{
    return day ? day->toString(QStringLiteral("dd/MM/yy")) : QString();
}

// The parts are 21, 6 and 12 columns wide, 39 together, so the amount ends under the end of the
// kReprintRule lines.
QString reprintAmountLine(const QString& label, Currency amount)
{
    return PadRight(label, 21) + QString(6, u' ') + FormatRightAligned(QStringLiteral("###0.00"), 12, amount);
}

} // namespace

QString money(Currency amount)
{
    return formatNumber(kMoneyMask, amount);
}

int Statement::rowOfLine(int line) const
{
    const int row = line - kFirstRowLine;
    const int rows = int(lines.size()) - kFirstRowLine - 1;
    return row >= 0 && row < rows ? row : -1;
}

Statement statement(const std::vector<receivables::AccountLine>& rows)
{
    Statement s;
    const QString rule(kStatementRule, u'-');
    s.lines << kStatementHeading << rule;
    for (const receivables::AccountLine& r : rows) {
        // One of the two sides is zero in each row, so the same sums serve both kinds of posting.
        // A debit of 100 and then a credit of 30 take the balance to 100 and then to 70.
        const Currency debit = r.credit() ? Currency() : r.valor;
        const Currency credit = r.credit() ? r.valor : Currency();
        s.balance += debit - credit;
        s.debits += debit;
        s.credits += credit;
        // Built after the balance is updated, since a row shows the balance including itself. The
        // column titles are a fixed text in kStatementHeading, so a changed width has to be
        // changed there too.
        const QStringList fields{PadRight(r.nfiscal > 0 ? QString::number(r.nfiscal) : QString(), 10),
                                 PadRight(shortDay(r.emissao), 10),
                                 PadRight(shortDay(r.vencimento), 10),
                                 PadRight(r.nome, 20),
                                 FormatRightAligned(kMoneyMask, 12, debit),
                                 FormatRightAligned(kMoneyMask, 12, credit),
                                 FormatRightAligned(kMoneyMask, 12, s.balance),
                                 r.forma.left(10)};
        // Each row must add exactly one line, even when its fields are empty, because rowOfLine()
        // counts on it.
        s.lines << fields.join(u' ');
    }
    s.lines << rule;
    return s;
}

void AdicionarTextoQuebrado(QStringList& lines, const QString& label, int width, const QString& text)
{
    QString rest = text.trimmed();
    QString lead = label;
    // Without text the label still takes a line; with an empty label too, that is an empty line.
    if (rest.isEmpty()) {
        lines << label;
        return;
    }
    for (;;) {
        int room = width - int(lead.size());
        if (room < 8)
            room = width;
        if (rest.size() <= room) {
            lines << lead + rest;
            return;
        }
        // Breaks at the last blank within the room, or in mid-word when there is none. With
        // "CLIENTE: " and a width of 40 the room is 31 columns. At least one character goes in
        // each pass, so the loop ends.
        int cut = int(rest.left(room).lastIndexOf(u' '));
        if (cut <= 0)
            cut = room;
        lines << lead + rest.left(cut).trimmed();
        rest = rest.mid(cut);
        // The blanks at the break are dropped, so that the next line starts at the indent.
        while (!rest.isEmpty() && rest.front().isSpace())
            rest.remove(0, 1);
        lead = QString(label.size(), u' ');
        if (rest.isEmpty())
            return;
    }
}

QStringList LinhaDeValor(const QString& label, Currency amount)
{
    const QString value = QStringLiteral("R$ ") + money(amount);
    // "SALDO ANTERIOR" has 14 characters and "R$ 50,00" has 8, which leaves 18 blanks. Below one
    // blank the label and the amount go on two lines.
    const int blanks = kVoucherWidth - int(label.size()) - int(value.size());
    if (blanks >= 1)
        return {label + QString(blanks, u' ') + value};
    const int pad = kVoucherWidth - int(value.size());
    return {label, pad > 0 ? QString(pad, u' ') + value : value};
}

QStringList MontarComprovante(const Voucher& v)
{
    const QString title = v.credit ? QStringLiteral("COMPROVANTE DE CRÉDITO") : QStringLiteral("COMPROVANTE DE DÉBITO");
    QStringList out;
    // Both titles start after 9 blanks: the credit title has 22 characters, the debit title 21,
    // and the division drops the remainder.
    out << QString((kVoucherWidth - int(title.size())) / 2, u' ') + title;
    AdicionarTextoQuebrado(out, QString(), kVoucherWidth, v.companyName.trimmed());
    AdicionarTextoQuebrado(out, QString(), kVoucherWidth, v.companyAddress.trimmed());
    AdicionarTextoQuebrado(out, QString(), kVoucherWidth,
                           v.companyCity.trimmed() + QStringLiteral(" - ") + v.companyState.trimmed());
    out << QString(kVoucherWidth, u'=');
    out << QStringLiteral("LANÇAMENTO Nº ") + QString::number(v.number);
    out << QStringLiteral("DATA: ") + v.now.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    out << QStringLiteral("CAIXA: %1  TERMINAL: %2").arg(v.caixa).arg(v.terminal);
    out << QString(kVoucherWidth, u'-');
    // The name is filled in after the code, so a per cent sign in it is not taken for a
    // placeholder.
    AdicionarTextoQuebrado(out, QStringLiteral("CLIENTE: "), kVoucherWidth,
                           QStringLiteral("%1 - %2").arg(v.customerCode).arg(v.customerName));
    AdicionarTextoQuebrado(out, QStringLiteral("ENDEREÇO: "), kVoucherWidth, v.customerAddress);
    AdicionarTextoQuebrado(out, QStringLiteral("CIDADE: "), kVoucherWidth,
                           v.customerCity + QStringLiteral(" - ") + v.customerState);
    AdicionarTextoQuebrado(out, QStringLiteral("DESCRIÇÃO: "), kVoucherWidth, v.description);
    if (v.credit)
        AdicionarTextoQuebrado(out, QStringLiteral("FORMA: "), kVoucherWidth, v.formCode + QStringLiteral(" - ") + v.formName);
    out << QString(kVoucherWidth, u'-');
    out << LinhaDeValor(QStringLiteral("SALDO ANTERIOR"), v.previousBalance);
    out << LinhaDeValor(v.credit ? QStringLiteral("CRÉDITO") : QStringLiteral("DÉBITO"), v.amount);
    out << LinhaDeValor(QStringLiteral("SALDO ATUAL"), v.newBalance());
    out << QString(kVoucherWidth, u'=') << QString() << QStringLiteral("ASSINATURA DO CLIENTE")
        << QString(kVoucherWidth, u'_') << QString() << QStringLiteral("Documento sem valor fiscal");
    return out;
}

QStringList reprintText(const Reprint& r)
{
    const ReprintSale& s = r.sale;
    QStringList out;
    out << QStringLiteral("RE IMPRESSAO DO CUPOM") << r.companyName.trimmed().left(38) << r.companyAddress.trimmed();
    out << s.customerName.left(36);
    out << QStringLiteral("Term:%1 %2").arg(s.terminal).arg(PadRight(QString::number(s.nota), 10));
    out << QString(kReprintRule, u'=') << QStringLiteral("Descricao")
        << QStringLiteral("       Qtdes      Valor      Total") << QString(kReprintRule, u'=');
    // Each line is taken to cents as printed, so the lines add up to the total.
    Currency total;
    for (const ReprintSale::Item& item : s.items) {
        // The total sums these cent amounts and not the exact products, so it has to be built in
        // the same loop that prints them.
        const Currency line = item.price.multipliedTo(item.quantity, 2);
        total += line;
        out << (item.name.isEmpty() ? QStringLiteral("Produto ") + item.code : item.name).left(37);
        out << QString(6, u' ') + FormatRightAligned(QStringLiteral("####0.000"), 8, item.quantity) +
                   QStringLiteral("x ") + FormatRightAligned(QStringLiteral("0.00"), 8, item.price) +
                   QStringLiteral("= ") + FormatRightAligned(QStringLiteral("####0.00"), 12, line);
    }
    out << QString(kReprintRule, u'-');
    out << reprintAmountLine(QStringLiteral("Total"), total);
    if (s.acrescimo > Currency())
        out << reprintAmountLine(QStringLiteral("Frete/Outros"), s.acrescimo);
    if (s.descontos > Currency())
        out << reprintAmountLine(QStringLiteral("Descontos"), s.descontos);
    // The first total is the goods alone; this one adds the surcharge and takes off the discount,
    // as in 50 + 5 - 2 = 53. A zero amount has no line of its own above.
    out << reprintAmountLine(QStringLiteral("Total"), total + s.acrescimo - s.descontos);
    out << QString(kReprintRule, u'-') << QString();
    for (const QString& line : r.footer)
        if (!line.trimmed().isEmpty())
            AdicionarTextoQuebrado(out, QString(), kVoucherWidth, line);
    out << QString() << QString(kReprintRule, u'-');
    for (int i = 0; i < 8; ++i)
        out << QString();
    return out;
}

} // namespace currentaccount
