/*
 * Lists receivables together with the products sold, from a filter to finished text.
 * titlesStatement() puts the SQL together from fixed fragments and binds the values, read() runs
 * it and folds the joined rows into titles with their lines, and listing() lays those out in
 * columns and adds the totals. The folding needs the row order that the SQL asks for.
 * paymentFormChoices() and paymentFormOf() are a pair: one writes the code in front of a form's
 * name, the other reads it back for the filter.
 */
#include "finance/DupProducts.h"

#include "finance/ReceivableFilters.h"

#include "kit/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"

namespace dupproducts {

namespace {

// Each title with the lines of the sale behind it, found by the sale's number,
// register and terminal. A title settled before the settling terminal had a
// column of its own holds that terminal in TERMINAL (the upgrade copied it to
// TERMINALBAIXA), so its lines are found by number and register alone; a sale
// number and its register name one sale, since the number carries the
// store-wide sequence after the register's digits. A title without a sale
// number (typed by hand, a remainder, a current-account entry) has no lines.
const QString kSelect = QStringLiteral(
    "select R.ID, R.DUPLICATA, R.CODIGO, R.NOME, R.EMISSAO, R.VENCIMENTO, R.BAIXA, R.VALOR, R.JUROS, "
    "E.CODIGO, P.NOME, E.SAIDA, E.VALOR "
    "from RECARQ R "
    "left join ESTFIC E on R.NFISCAL > 0 and E.NFISCAL = R.NFISCAL and E.CAIXA = R.CAIXA "
    "and (E.TERMINAL = R.TERMINAL "
    "or (R.BAIXA is not null and coalesce(R.TERMINALBAIXA, R.TERMINAL) = R.TERMINAL)) "
    "left join PRODUTOS P on P.CODIGO = E.CODIGO ");
// The date range opens the where clause, so it must come before the other conditions, which all
// start with "and". Both end dates are included, and a title with no date in the chosen column is
// left out. Each fragment ends in a blank so that the next can follow directly.
const QString kByIssue = QStringLiteral("where R.EMISSAO between :DATA_INICIAL and :DATA_FINAL ");
const QString kByDue = QStringLiteral("where R.VENCIMENTO between :DATA_INICIAL and :DATA_FINAL ");
const QString kSeller = QStringLiteral("and R.VENDEDOR = :VENDEDOR ");
const QString kCustomer = QStringLiteral("and R.CODIGO = :CODIGO ");
const QString kOpen = QStringLiteral("and R.BAIXA is null ");
const QString kSettled = QStringLiteral("and R.BAIXA is not null ");
// R.ID keeps the rows of one title together when several share a date and customer, which read()
// needs; E.ID then fixes the order of the sale's lines.
const QString kOrderByIssue = QStringLiteral("order by R.EMISSAO, R.CODIGO, R.ID, E.ID");
const QString kOrderByDue = QStringLiteral("order by R.VENCIMENTO, R.CODIGO, R.ID, E.ID");

const QString kForms = QStringLiteral("select CD, NOME from FORMAPAGA order by ID");

constexpr int kWidth = 124;

QString shortDate(const std::optional<QDate>& d)
{
    return d ? d->toString(QStringLiteral("dd/MM/yy")) : QString();
}

// A null column stays an absent date, so an open title has no baixa and shows an empty column.
std::optional<QDate> dateOf(const fb::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional(v.toDate());
}

// Null counts as zero, so a title or a line without an amount can still be added and multiplied.
Currency amountOf(const fb::Value& v)
{
    return v.isNull() ? Currency() : v.toCurrency();
}

} // namespace

QStringList paymentFormChoices(fb::Connection& db)
{
    QStringList out;
    // Code 3 gives "03-" and the name; those two digits are what paymentFormOf() reads. The name
    // is put in last, so a per cent sign in it stays as it is.
    for (const fb::Row& r : db.query(kForms))
        out << QStringLiteral("%1-%2").arg(r.at(0).toInt(), 2, 10, QLatin1Char('0')).arg(r.at(1).toString().trimmed());
    return out;
}

FormChoice paymentFormOf(const QString& typeText)
{
    // Tested before the digits, since such a text holds no code. The default FormChoice is valid
    // and has no form, which means every form; a small "t" does not count.
    if (typeText.startsWith(u'T'))
        return {};
    const QString code = typeText.left(2);
    bool ok = false;
    const int form = code.toInt(&ok);
    // The digit tests are needed besides toInt(), which also takes a sign or a blank: "+5" and "
    // 5" would pass as 5. "05-" and a name gives 5, while a lone "5" is refused for its length.
    if (code.size() != 2 || !ok || form < 0 || !code.at(0).isDigit() || !code.at(1).isDigit())
        return {false, std::nullopt};
    return {true, form};
}

Statement titlesStatement(const Filter& f)
{
    Statement s;
    s.sql = kSelect + (f.order == Order::Emissao ? kByIssue : kByDue);
    s.params = {{QStringLiteral("DATA_INICIAL"), f.from}, {QStringLiteral("DATA_FINAL"), f.to}};
    // Each optional condition adds its SQL and its parameter in the same step, so that the text
    // names no parameter without a value. Zero leaves the condition out.
    if (f.seller != 0) {
        s.sql += kSeller;
        s.params.push_back({QStringLiteral("VENDEDOR"), f.seller});
    }
    if (f.customer != 0) {
        s.sql += kCustomer;
        s.params.push_back({QStringLiteral("CODIGO"), f.customer});
    }
    // Status::All matches neither branch and adds no condition.
    if (f.status == Status::Open)
        s.sql += kOpen;
    else if (f.status == Status::Settled)
        s.sql += kSettled;
    // The condition comes from receivablefilters with its own parameters, which are appended to
    // those already bound.
    if (f.paymentForm) {
        const receivablefilters::Condition form = receivablefilters::paymentForm(*f.paymentForm);
        s.sql += QStringLiteral("and ") + form.sql + u' ';
        s.params.insert(s.params.end(), form.params.begin(), form.params.end());
    }
    s.sql += f.order == Order::Emissao ? kOrderByIssue : kOrderByDue;
    return s;
}

std::vector<Title> read(fb::Connection& db, const Filter& filter)
{
    const Statement s = titlesStatement(filter);
    std::vector<Title> out;
    for (const fb::Row& r : db.query(s.sql, s.params)) {
        const qint64 id = r.at(0).toLongLong();
        // Compares with the last title only, so rows of one title must be adjacent. Rows with the
        // ids 10, 10, 11 make two titles, the first with two lines. The positions follow the
        // select list: 0 to 8 are the title, 9 to 12 the sale's line.
        if (out.empty() || out.back().id != id) {
            Title t;
            t.id = id;
            t.duplicata = r.at(1).toString();
            t.codigo = r.at(2).toInt();
            t.nome = r.at(3).toString();
            t.emissao = dateOf(r.at(4));
            t.vencimento = dateOf(r.at(5));
            t.baixa = dateOf(r.at(6));
            t.valor = amountOf(r.at(7));
            t.juros = amountOf(r.at(8));
            out.push_back(std::move(t));
        }
        // The left join gives a title without a sale one row with E.CODIGO null; it is kept as a
        // title with no lines. A line whose product is no longer in PRODUTOS still counts, as the
        // code comes from the sale.
        if (!r.at(9).isNull())
            out.back().lines.push_back(
                {r.at(9).toString(), r.at(10).toString(), amountOf(r.at(11)), amountOf(r.at(12))});
    }
    return out;
}

QStringList listing(const std::vector<Title>& titles, const QString& company, const QDate& from, const QDate& to)
{
    const QString rule(kWidth, u'=');
    QStringList out;
    out << QStringLiteral("Contas a Receber - Listagem popr Periodo c/produtos")
        << QStringLiteral("Empresa   :") + company
        << QStringLiteral("Periodo   :") + shortDate(from) + QStringLiteral(" a ") + shortDate(to) << rule
        << QStringLiteral("TITULO         CODIGO   CLIENTE                                  EMISSAO   VENCIMENTO "
                          "BAIXA     VALOR         JUROS         ")
        << rule;
    // The totals add the titles' own values, not the product lines, which may come to a different
    // sum.
    Currency totalValor, totalJuros;
    for (const Title& t : titles) {
        out << PadRight(t.duplicata, 14) + u' ' + PadRight(QString::number(t.codigo), 8) + u' ' + PadRight(t.nome, 40)
                   + u' ' + PadRight(shortDate(t.emissao), 9) + u' ' + PadRight(shortDate(t.vencimento), 9) + u' '
                   + PadRight(shortDate(t.baixa), 9) + u' ' + FormatRightAligned(QStringLiteral("0.00"), 12, t.valor)
                   + u' ' + FormatRightAligned(QStringLiteral("0.00"), 12, t.juros) + u' ';
        for (const ProductLine& l : t.lines)
            out << PadRight(l.codigo, 14) + u' ' + PadRight(l.nome, 40) + u' '
                       + PadRight(formatNumber(QStringLiteral("0.##"), l.saida), 14) + QStringLiteral(" x ")
                       + formatNumber(QStringLiteral("0.00"), l.valor) + QStringLiteral(" = ")
                       + formatNumber(QStringLiteral("0.00"), l.saida.multipliedTo(l.valor, 2));
        // A line with a single blank closes each title, with or without products.
        out << QStringLiteral(" ");
        totalValor += t.valor;
        totalJuros += t.juros;
    }
    out << rule
        << QString(95, u' ') + FormatRightAligned(QStringLiteral("0.00"), 12, totalValor) + u' '
               + FormatRightAligned(QStringLiteral("0.00"), 12, totalJuros) + u' ';
    return out;
}

StatementList statements()
{
    StatementList out{{QStringLiteral("receivables with products: payment forms"), kForms}};
    const struct {
        const char* name;
        Order order;
        Status status;
        int seller, customer;
        std::optional<int> form;
    } variants[] = {
        {"receivables with products: issued, open, one form", Order::Emissao, Status::Open, 0, 0, 1},
        {"receivables with products: issued, every filter", Order::Emissao, Status::Settled, 3, 7, 1},
        {"receivables with products: issued, all", Order::Emissao, Status::All, 0, 0, {}},
        {"receivables with products: due, open, one form", Order::Vencimento, Status::Open, 0, 0, 1},
        {"receivables with products: due, every filter", Order::Vencimento, Status::Settled, 3, 7, 1},
        {"receivables with products: due, all", Order::Vencimento, Status::All, 0, 0, {}},
    };
    // Only the SQL is kept, so the dates and numbers of a variant matter just for the fragments
    // they switch on: zero or no form leaves one out, any other value puts it in.
    for (const auto& v : variants) {
        const Filter f{QDate(2021, 1, 1), QDate(2021, 1, 31), v.order, v.status, v.seller, v.customer, v.form};
        out.push_back({QString::fromLatin1(v.name), titlesStatement(f).sql});
    }
    return out;
}

// Stays below the SQL constants, because objects of one file are initialised in the order they are
// written and statements() reads them.
const statementregistry::Entry kStatements{"receivables with products", &statements};

} // namespace dupproducts
