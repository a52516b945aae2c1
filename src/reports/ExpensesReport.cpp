/*
 * Reads the expenses of a range of cash registers and prints them grouped by cost centre.
 * readRegister() checks each typed end and ordered() puts the two in sequence before read() runs
 * the query. The rows come back sorted by cost centre, and both totalsOf() and the report's groups
 * in layout() work on them in that order. Amounts are rounded to the cent on reading, so later
 * sums are sums of printed values.
 */
#include "reports/ExpensesReport.h"

#include "platform/firebird/Connection.h"

namespace expensesreport {

namespace {

const QString kNoCentre = QStringLiteral("SEM CENTRO DE CUSTO");

// The range compares the register number alone: every terminal's register of
// those numbers is taken in. Rows without a cost centre group with code 0.
const QString kRead = QStringLiteral(
    "SELECT D.DATA, D.CAIXA, COALESCE(D.CCUSTO, 0) AS CCUSTO, C.NOME, COALESCE(D.HISTORICO, '') AS HISTORICO, "
    "COALESCE(D.VALOR, 0) AS VALOR\n"
    "FROM DESPLOJA D\n"
    "LEFT JOIN CENTROCUSTO C ON C.CODIGO = D.CCUSTO\n"
    "WHERE D.CAIXA BETWEEN :CAIXA_INICIAL AND :CAIXA_FINAL\n"
    "ORDER BY 3, D.CAIXA, D.DATA, D.ID");

} // namespace

// Accepted numbers fit an int, which makes the cast at the end exact. The length limit counts
// characters, so 00000000001 is refused although its value is 1. Ten characters leave room for a
// minus sign and nine digits, so -999999999 gets the message about negatives; empty text fails the
// conversion and gets the first message.
ReadNumber readRegister(const QString& text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    const qlonglong n = trimmed.toLongLong(&ok);
    if (!ok || trimmed.size() > 10 || n > 999999999)
        return {std::nullopt, QStringLiteral("Informe um número de caixa válido.")};
    if (n < 0)
        return {std::nullopt, QStringLiteral("O número do caixa não pode ser negativo.")};
    return {int(n), QString()};
}

// BETWEEN matches nothing when its lower end is the greater one, so 20 to 10 has to become 10 to
// 20 before the query.
Range ordered(Range r)
{
    if (r.inicial > r.final)
        std::swap(r.inicial, r.final);
    return r;
}

std::vector<Expense> read(fb::Connection& main, const Range& range)
{
    std::vector<Expense> out;
    for (const fb::Row& r : main.query(kRead, {{QStringLiteral("CAIXA_INICIAL"), range.inicial},
                                               {QStringLiteral("CAIXA_FINAL"), range.final}})) {
        Expense e;
        e.data = r.at(0).toDate();
        e.caixa = r.at(1).toInt();
        e.ccusto = r.at(2).toInt();
        // The name is null when the left join finds no centre, which covers rows without a code
        // and rows whose code is not in CENTROCUSTO.
        e.centro = r.at(3).isNull() ? kNoCentre : r.at(3).toString().trimmed();
        e.historico = r.at(4).toString().trimmed();
        e.valor = r.at(5).toCurrency().roundedToCents();
        out.push_back(std::move(e));
    }
    return out;
}

QString groupLabel(int code, const QString& name)
{
    // The name is put in last, so a percent sign followed by a digit inside it is not taken for a
    // placeholder.
    return QStringLiteral("CENTRO DE CUSTO %1 - %2").arg(code).arg(name.trimmed());
}

// Opens a new group whenever the code differs from the previous row's, so it depends on the order
// read() gives. Codes 0, 0, 3 make two groups; 0, 3, 0 would make three, with centre 0 split. No
// rows give no groups and a zero grand total.
Totals totalsOf(const std::vector<Expense>& rows)
{
    Totals t;
    for (const Expense& e : rows) {
        if (t.groups.empty() || t.groups.back().code != e.ccusto)
            t.groups.push_back({e.ccusto, groupLabel(e.ccusto, e.centro), Currency(), 0});
        t.groups.back().total += e.valor;
        ++t.groups.back().rows;
        t.grand += e.valor;
    }
    return t;
}

QString rangeLine(const Range& range)
{
    return QStringLiteral("CAIXAS: %1 A %2").arg(range.inicial).arg(range.final);
}

std::unique_ptr<HouseReport> layout(const QString& companyName, const Range& range, const std::vector<Expense>& rows)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("RELATÓRIO DE DESPESAS"), report::Paper::Letter,
                                           report::Orientation::Portrait, HouseStyle::DB);
    r->setCompanyName(companyName);
    r->setFilterLine(rangeLine(range));
    report::Report& rep = r->report();
    rep.name = QStringLiteral("Relatório de despesas");

    constexpr ColumnSpan kData = firstColumn(80);
    constexpr ColumnSpan kCaixa = {93, 60};
    constexpr ColumnSpan kHistorico = {158, 455};
    constexpr ColumnSpan kValor = {618, 114};
    r->textColumn(QStringLiteral("DATA"), kData.left, kData.width, [](const report::BandContext& c) {
        const report::Value& d = c.value(QStringLiteral("DATA"));
        return report::Value(report::isNull(d) ? QString() : std::get<QDate>(d).toString(QStringLiteral("dd/MM/yyyy")));
    });
    r->textColumn(QStringLiteral("CAIXA"), kCaixa.left, kCaixa.width, [](const report::BandContext& c) {
        // Pads to at least five digits: 42 prints as 00042 and 123456 stays whole. A value that is
        // not a std::int64_t prints as 00000, which is why the rows below cast the register
        // number.
        const auto* n = std::get_if<std::int64_t>(&c.value(QStringLiteral("CAIXA")));
        return report::Value(QStringLiteral("%1").arg(n ? *n : 0, 5, 10, QLatin1Char('0')));
    });
    r->textColumn(QStringLiteral("HISTÓRICO"), kHistorico.left, kHistorico.width, QStringLiteral("HISTORICO"));
    r->moneyColumn(QStringLiteral("VALOR"), kValor.left, kValor.width, QStringLiteral("VALOR"));

    // Grouping goes by the code while the heading shows the GRUPO text, so two centres with the
    // same name stay apart.
    report::Group& g = r->group(QStringLiteral("CCUSTO"),
                                [](const report::BandContext& c) { return c.text(QStringLiteral("GRUPO")); });
    g.reprintHeader = true;
    r->total(r->groupFooter(g, QStringLiteral("TOTAL DO CENTRO DE CUSTO"), 420, 193), QStringLiteral("VALOR"),
             kValor.left, kValor.width);
    r->total(r->summary(QStringLiteral("TOTAL GERAL"), 420, 193), QStringLiteral("VALOR"), kValor.left, kValor.width);

    // The columns, groups and totals above look their values up by these names; the values in
    // addRow() must follow the same order.
    report::Table t({QStringLiteral("DATA"), QStringLiteral("CAIXA"), QStringLiteral("CCUSTO"), QStringLiteral("GRUPO"),
                     QStringLiteral("HISTORICO"), QStringLiteral("VALOR")});
    for (const Expense& e : rows)
        t.addRow({e.data, std::int64_t(e.caixa), std::int64_t(e.ccusto), groupLabel(e.ccusto, e.centro), e.historico,
                  e.valor});
    rep.setData(std::move(t));
    return r;
}

StatementList statements()
{
    return {{QStringLiteral("expenses report: a range of registers"), kRead}};
}

const statementregistry::Entry kStatements{"expenses report", &statements};

} // namespace expensesreport
