/*
 * Turns the filters of the receivable listings into SELECT statements on RECARQ, reads the rows
 * into a report table and lays out the reports that print them. The title queries share one column
 * list, which read takes by position, and are put together in a fixed order: the where clause,
 * further conditions, then the order by. Three reports share one layout driven by a small struct;
 * the period report builds its own. A report starts a group when its column changes from one row
 * to the next, so the order of the rows decides whether a group stays in one piece. The statements
 * are also listed by name for the statement registry.
 */
#include "finance/ReceivableListings.h"

#include "finance/ReceivableFilters.h"
#include "platform/firebird/Connection.h"

namespace receivablelistings {

namespace {

// read takes these columns by number, so a column added or moved here must be moved there too. The
// text stops before the where clause, which addRange or customerQuery writes, and the alias R is
// what the conditions rely on.
const QString kColumns = QStringLiteral(
    "select R.DUPLICATA, R.CODIGO, R.NOME, R.EMISSAO, R.VENCIMENTO, R.BAIXA, R.VALOR, coalesce(R.JUROS, 0) as JUROS, "
    "R.TIPO, R.VENDEDOR from RECARQ R");
// A form without a code is left out, since the code is what titles are matched by.
const QString kForms = QStringLiteral("select CD, NOME from FORMAPAGA where CD is not null order by CD");

const QString kShortDate = QStringLiteral("dd/MM/yy");
const QString kLongDate = QStringLiteral("dd/MM/yyyy");

// The name serves twice: in the SQL, after "R.", and as the table column issuedReport groups on.
// It must therefore be spelt as read names its columns.
QString dateColumn(DateColumn c)
{
    return c == DateColumn::Due ? QStringLiteral("VENCIMENTO") : QStringLiteral("EMISSAO");
}

// Whole days: the end day is in, whatever the time a title carries.
void addRange(Query& q, const QString& column, const Period& p)
{
    // This writes the "where", so it has to come before the other conditions, which begin with
    // "and". For 1 to 31 March the bounds are >= 1 March and < 1 April, so a title stamped 31
    // March 18:00 is still in. A null date meets neither bound and drops out.
    q.sql += QStringLiteral(" where R.%1 >= :DATA_INICIAL and R.%1 < :DATA_FINAL").arg(column);
    q.params.push_back({QStringLiteral("DATA_INICIAL"), p.from});
    q.params.push_back({QStringLiteral("DATA_FINAL"), p.to.addDays(1)});
}

void addSeller(Query& q, int seller)
{
    // Zero is the window's "all sellers" and adds no condition; a negative number is treated the
    // same way.
    if (seller <= 0)
        return;
    q.sql += QStringLiteral(" and R.VENDEDOR = :VENDEDOR");
    q.params.push_back({QStringLiteral("VENDEDOR"), seller});
}

void addSituation(Query& q, Situation s)
{
    // A title is open as long as it has no settlement date. Situation::All adds nothing.
    if (s == Situation::Open)
        q.sql += QStringLiteral(" and R.BAIXA is null");
    else if (s == Situation::Settled)
        q.sql += QStringLiteral(" and R.BAIXA is not null");
}

void addForm(Query& q, std::optional<int> form)
{
    if (!form)
        return;
    // For form 3 this keeps titles that begin with "03." or "03-". The condition comes with its
    // own two parameters, which must be appended along with its text.
    const receivablefilters::Condition c = receivablefilters::paymentForm(*form);
    q.sql += QStringLiteral(" and ") + c.sql;
    q.params.insert(q.params.end(), c.params.begin(), c.params.end());
}

// The titles of a range of `column` with the seller, situation and payment-form filters.
Query ranged(const QString& column, const Period& p, int seller, Situation s, std::optional<int> form)
{
    // The base of the issued, settled and period queries. It ends without an order by, so the
    // caller can add its own; a condition added after that would break the statement.
    Query q{kColumns, {}};
    addRange(q, column, p);
    addSeller(q, seller);
    addSituation(q, s);
    addForm(q, form);
    return q;
}

report::Value dateValue(const fb::Value& v)
{
    // A null stays an empty value, which the layouts can print as blank or "-", instead of passing
    // for a date.
    return v.isNull() ? report::Value() : report::Value(v.toDate());
}

// The style R layout: Arial 7 captions and rows under a 105-high header with
// the period and filter lines, one group on `groupColumn`, value (and
// interest) totals per group and in the summary.
struct Layout {
    QString title;
    QString periodLine;
    QString filterLine;
    // Just the caption changes; the column under it is EMISSAO in every case.
    QString issueCaption = QStringLiteral("EMISSAO");
    // False leaves out the interest column with its totals and gives the room to the value and
    // type columns.
    bool interest = true;
    QString groupColumn;
    // Called with the band being printed, after the function that set it has returned, so it must
    // hold copies of what it needs.
    std::function<QString(const report::BandContext&)> groupLabel;
    QString footerCaption;
};

// Builds the layout the issued, settled and customer reports share. HouseReport supplies the
// standard elements under fixed names; this moves them into place, adds the columns, then the
// group with its footer and the summary. Positions that depend on the page are worked out from its
// width `w`, while the columns stand at fixed places.
std::unique_ptr<HouseReport> styleR(const QString& company, const Layout& l)
{
    auto r = std::make_unique<HouseReport>(l.title, report::Paper::Letter, report::Orientation::Portrait,
                                           HouseStyle::R);
    r->setCompanyName(company);
    r->setFilterLine(l.periodLine);
    r->setSecondFilterLine(l.filterLine);
    report::Report& rep = r->report();
    const int w = r->width();
    report::Band& h = rep.pageHeader;
    h.setHeight(105);
    // The names must be those HouseReport gives its header elements, as the result of find is used
    // without a test. The page label and number are placed from the right edge, the rest from the
    // left.
    const struct {
        const char* name;
        QRect at;
    } header[] = {{"Titulo", {0, 8, w, 24}},       {"Empresa", {0, 34, w, 17}},  {"EmitidoEm", {8, 53, 62, 15}},
                  {"DataHora", {72, 53, 145, 15}}, {"PaginaRotulo", {w - 90, 53, 45, 15}},
                  {"Pagina", {w - 43, 53, 40, 15}}, {"Filtro", {8, 71, w - 16, 15}}, {"Filtro2", {8, 87, w - 16, 15}}};
    for (const auto& e : header)
        h.find(QString::fromLatin1(e.name))->move(e.at);
    h.find(QStringLiteral("Filtro2"))->bold(false);
    h.find(QStringLiteral("PaginaRotulo"))->align(report::Align::Left);
    h.find(QStringLiteral("Pagina"))->align(report::Align::Left);

    rep.detail.setHeight(18);
    // Puts a value and its caption at the same left edge and width, so they line up. The caption
    // is found by its text, so the value column must have been created first; the callers do that
    // in the argument they pass.
    const auto column = [&](const QString& caption, int left, int width, report::Element& value) {
        value.move({left, 2, width, 14}).size(7);
        report::Element* c = r->columnCaption(caption);
        c->move({left, 5, width, 14}).size(7);
    };
    const auto text = [&](const char* caption, int left, int width, const char* field) {
        const QString cap = QString::fromUtf8(caption);
        column(cap, left, width, r->textColumn(cap, left, width, QString::fromLatin1(field)));
    };
    const auto date = [&](const QString& caption, int left, int width, const char* field) {
        report::Element& e = r->textColumn(caption, left, width, QString::fromLatin1(field));
        // An open title has no settlement date and shows "-" in that column.
        e.mask(kLongDate).blankAs(QStringLiteral("-"));
        column(caption, left, width, e);
    };
    // Both forms of the row end at 732. With interest the value takes 528 to 608, interest 612 to
    // 692 and the type 696 to 732; without it the value takes 528 to 628 and the type 636 to 732.
    const int valueWidth = l.interest ? 80 : 100;
    text("TITULO", 8, 64, "DUPLICATA");
    text("CODIGO", 76, 44, "CODIGO");
    // The name gives the room "VENCIMENTO" needs.
    text("CLIENTE / HISTORICO", 124, 212, "NOME");
    date(l.issueCaption, 340, 56, "EMISSAO");
    date(QStringLiteral("VENCIMENTO"), 400, 62, "VENCIMENTO");
    date(QStringLiteral("BAIXA"), 466, 58, "BAIXA");
    column(QStringLiteral("VALOR"), 528, valueWidth, r->moneyColumn(QStringLiteral("VALOR"), 528, valueWidth,
                                                                     QStringLiteral("VALOR")));
    if (l.interest) {
        column(QStringLiteral("JUROS"), 612, 80, r->moneyColumn(QStringLiteral("JUROS"), 612, 80, QStringLiteral("JUROS")));
        text("TIPO", 696, 36, "TIPO");
    } else {
        text("TIPO", 636, 96, "TIPO");
    }

    // The detail rows between two changes of this column make one group, with the label above them
    // and the totals below.
    report::Group& g = r->group(l.groupColumn, l.groupLabel);
    g.header.setHeight(22);
    g.header.find(QStringLiteral("GrupoRotulo"))->move({8, 4, w - 16, 15});
    // The label takes 396 to 524 and so ends just before the value column at 528.
    report::Band& f = r->groupFooter(g, l.footerCaption, 396, 128);
    f.setHeight(26);
    f.find(QStringLiteral("SubtotalRotulo"))->move({396, 5, 128, 15});
    // The total has the left edge and width of its column, so it stands right under the figures it
    // adds up. Moving the column means moving this and the summary's total.
    r->total(f, QStringLiteral("VALOR"), 528, valueWidth).move({528, 5, valueWidth, 15});
    report::Band& s = r->summary(QStringLiteral("TOTAL GERAL"), 396, 128, 42);
    s.find(QStringLiteral("TotalRotulo"))->move({396, 12, 128, 15});
    r->total(s, QStringLiteral("VALOR"), 528, valueWidth).move({528, 12, valueWidth, 15});
    // Matches the test that created the interest column above, so there is a total just where
    // there is a column.
    if (l.interest) {
        r->total(f, QStringLiteral("JUROS"), 612, 80).move({612, 5, 80, 15});
        r->total(s, QStringLiteral("JUROS"), 612, 80).move({612, 12, 80, 15});
    }
    return r;
}

std::function<QString(const report::BandContext&)> dateGroup(const QString& caption, const QString& column)
{
    // The caption and the column name are copied in, because the function is called long after
    // dateGroup has returned.
    return [caption, column](const report::BandContext& c) {
        const report::Value& v = c.value(column);
        // get_if gives null when the value holds no date, and the label then ends in "-". With a
        // date it reads like "BAIXA EM  05/03/26".
        const QDate* d = std::get_if<QDate>(&v);
        return caption + QStringLiteral("  ") + (d ? d->toString(kShortDate) : QStringLiteral("-"));
    };
}

QString formLine(const QString& item)
{
    return QStringLiteral("   |   FORMA: ") + item;
}

QString periodText(const Period& p)
{
    return p.from.toString(kShortDate) + QStringLiteral(" a ") + p.to.toString(kShortDate);
}

} // namespace

Query issuedQuery(const IssuedFilters& f)
{
    // The period, the order and, in issuedReport, the grouping use the same date, so each day
    // comes out as one group. R.ID settles the order of titles that carry the same date.
    const QString column = dateColumn(f.by);
    Query q = ranged(column, f.period, f.seller, f.situation, f.paymentForm);
    q.sql += QStringLiteral(" order by R.%1, R.ID").arg(column);
    return q;
}

Query settledQuery(const SettledFilters& f)
{
    // Situation::All is enough: a title without a settlement date cannot fall in a range of BAIXA,
    // so testing for null again would add nothing.
    Query q = ranged(QStringLiteral("BAIXA"), f.period, f.seller, Situation::All, f.paymentForm);
    q.sql += QStringLiteral(" order by R.BAIXA, R.ID");
    return q;
}

Query customerQuery(const CustomerFilters& f)
{
    // Written without ranged, because the period is optional here. The condition on open titles is
    // always there and supplies the "where" that the two optional ones continue with "and".
    Query q{kColumns + QStringLiteral(" where R.BAIXA is null"), {}};
    if (f.customer > 0) {
        q.sql += QStringLiteral(" and R.CODIGO = :CODIGO");
        q.params.push_back({QStringLiteral("CODIGO"), f.customer});
    }
    // Only a lower bound: titles falling due from this day on, with no end date.
    if (f.dueFrom) {
        q.sql += QStringLiteral(" and R.VENCIMENTO >= :DATA_INICIAL");
        q.params.push_back({QStringLiteral("DATA_INICIAL"), *f.dueFrom});
    }
    // "+ 0": the open titles are found by BAIXA; walking the whole code index
    // for its order would read every title the store ever had.
    q.sql += QStringLiteral(" order by R.CODIGO + 0, R.VENCIMENTO, R.ID");
    return q;
}

Query periodQuery(const PeriodFilters& f)
{
    const QString column = dateColumn(f.by);
    Query q = ranged(column, f.period, f.seller, f.situation, f.paymentForm);
    // Within one date the titles go by customer code, where issuedQuery goes straight to R.ID.
    q.sql += QStringLiteral(" order by R.%1, R.CODIGO, R.ID").arg(column);
    return q;
}

report::Table read(fb::Connection& db, const Query& q)
{
    // The report columns and group labels look values up by these names. Each row added below must
    // list its values in this same order, which is also that of kColumns.
    report::Table t({QStringLiteral("DUPLICATA"), QStringLiteral("CODIGO"), QStringLiteral("NOME"),
                     QStringLiteral("EMISSAO"), QStringLiteral("VENCIMENTO"), QStringLiteral("BAIXA"),
                     QStringLiteral("VALOR"), QStringLiteral("JUROS"), QStringLiteral("TIPO"),
                     QStringLiteral("VENDEDOR")});
    // A null code, type or seller stays empty; converting it straight away would print 0.
    const auto whole = [](const fb::Value& v) { return v.isNull() ? report::Value() : report::Value(v.toLongLong()); };
    db.forEach(q.sql, q.params, [&](const fb::Row& r) {
        t.addRow({r.at(0).toString().trimmed(), whole(r.at(1)), r.at(2).toString().trimmed(), dateValue(r.at(3)),
                  dateValue(r.at(4)), dateValue(r.at(5)), r.at(6).toCurrency(), r.at(7).toCurrency(), whole(r.at(8)),
                  whole(r.at(9))});
    });
    return t;
}

// The text is for the user and the code for the query. For form 3 it begins "03 - ", or "03-" when
// `tight`.
std::vector<FormChoice> paymentForms(fb::Connection& db, bool tight)
{
    std::vector<FormChoice> out;
    for (const fb::Row& r : db.query(kForms)) {
        const int code = r.at(0).toInt();
        out.push_back({QStringLiteral("%1%2%3")
                           .arg(code, 2, 10, QLatin1Char('0'))
                           .arg(tight ? QStringLiteral("-") : QStringLiteral(" - "))
                           .arg(r.at(1).toString().trimmed()),
                       code});
    }
    return out;
}

QString issuedPeriodLine(const IssuedFilters& f)
{
    return (f.by == DateColumn::Due ? QStringLiteral("PERÍODO DE VENCIMENTO: ") : QStringLiteral("PERÍODO DE EMISSÃO: "))
           + periodText(f.period);
}

QString sellerLine(const QString& sellerTyped)
{
    const QString s = sellerTyped.trimmed();
    return QStringLiteral("VENDEDOR: ") + (s.toInt() == 0 ? QStringLiteral("TODOS") : s);
}

QString situationText(Situation s)
{
    switch (s) {
    case Situation::Open:
        return QStringLiteral("EM ABERTO");
    case Situation::Settled:
        return QStringLiteral("BAIXADOS");
    // All leaves the switch for the return at the end, which also covers a value outside the
    // enumeration, so the function always answers something.
    case Situation::All:
        break;
    }
    return QStringLiteral("TODOS");
}

std::unique_ptr<HouseReport> issuedReport(const QString& company, const IssuedFilters& f, const IssuedHeader& h)
{
    const bool due = f.by == DateColumn::Due;
    Layout l;
    l.title = QStringLiteral("RELATÓRIO DE TÍTULOS EMITIDOS");
    l.periodLine = issuedPeriodLine(f);
    l.filterLine = sellerLine(h.seller) + QStringLiteral("   |   SITUAÇÃO: ") + situationText(f.situation)
                   + formLine(h.form);
    // Must stay the column issuedQuery orders by. Grouping on the other date would start a new
    // group at nearly each row.
    l.groupColumn = dateColumn(f.by);
    l.groupLabel = dateGroup(due ? QStringLiteral("VENCEM EM") : QStringLiteral("EMITIDOS EM"), l.groupColumn);
    l.footerCaption = QStringLiteral("TOTAL DO GRUPO");
    return styleR(company, l);
}

std::unique_ptr<HouseReport> settledReport(const QString& company, const SettledFilters& f, const IssuedHeader& h)
{
    Layout l;
    l.title = QStringLiteral("RELATÓRIO DE TÍTULOS BAIXADOS");
    l.periodLine = QStringLiteral("PERÍODO: ") + periodText(f.period);
    l.filterLine = sellerLine(h.seller) + formLine(h.form);
    l.issueCaption = QStringLiteral("EMISSÃO");
    // settledQuery orders by this same column, which makes each footer the total of one day's
    // settlements.
    l.groupColumn = QStringLiteral("BAIXA");
    l.groupLabel = dateGroup(QStringLiteral("BAIXA EM"), l.groupColumn);
    l.footerCaption = QStringLiteral("TOTAL DO DIA");
    return styleR(company, l);
}

std::unique_ptr<HouseReport> customerReport(const QString& company, const CustomerFilters& f, const QString& code,
                                            const QString& name)
{
    Layout l;
    l.title = QStringLiteral("RELATÓRIO DE TÍTULOS POR CLIENTE");
    // The filter is stated either way, so a reader can tell a full list from one cut at a date.
    l.periodLine = f.dueFrom ? QStringLiteral("VENCIMENTOS A PARTIR DE: ") + f.dueFrom->toString(kShortDate)
                             : QStringLiteral("VENCIMENTOS: TODAS AS DATAS");
    l.filterLine = QStringLiteral("CLIENTE: ") + code.trimmed() + QStringLiteral(" - ") + name
                   + QStringLiteral("   |   SITUAÇÃO: EM ABERTO");
    l.issueCaption = QStringLiteral("EMISSÃO");
    l.interest = false;
    // customerQuery puts the customer code first in its order, so the titles of a customer come
    // together and get one total.
    l.groupColumn = QStringLiteral("CODIGO");
    // The name comes from the row being printed, so each group shows its own customer even when
    // the filter line says all of them.
    l.groupLabel = [](const report::BandContext& c) {
        return QStringLiteral("CLIENTE   ") + c.text(QStringLiteral("CODIGO")) + QStringLiteral("   ")
               + c.text(QStringLiteral("NOME"));
    };
    l.footerCaption = QStringLiteral("TOTAL DO CLIENTE");
    return styleR(company, l);
}

// Takes the two dates as text, already in the form to be printed, and does not need the other
// filters. It keeps the default style of HouseReport and does not go through styleR.
std::unique_ptr<HouseReport> periodReport(const QString& company, const QString& from, const QString& to)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("Contas a Receber - Relatório de Titulos por Periodo"),
                                           report::Paper::Letter, report::Orientation::Portrait);
    r->setCompanyName(company);
    r->setFilterLine(QStringLiteral("PERIODO: ") + from + QStringLiteral(" A ") + to);
    // Each span is worked out from the one before, so widening a column pushes along those to its
    // right. The check after the last one stops the build if the row no longer fits the page less
    // its margin.
    constexpr ColumnSpan kTitulo = firstColumn(76);
    constexpr ColumnSpan kCodigo = kTitulo.then(44);
    constexpr ColumnSpan kCliente = kCodigo.then(180);
    constexpr ColumnSpan kEmissao = kCliente.then(62);
    constexpr ColumnSpan kVencimento = kEmissao.then(70);
    constexpr ColumnSpan kBaixa = kVencimento.then(62);
    constexpr ColumnSpan kValor = kBaixa.then(70);
    constexpr ColumnSpan kJuros = kValor.then(56);
    constexpr ColumnSpan kTipo = kJuros.then(36);
    static_assert(kTipo.right() <= kLetterPortraitBand - ColumnSpan::kMargin);
    // Answers a pointer so that the date columns can be gathered in a list below. Those pointers
    // are held while further columns are created, so the elements must keep their place in memory.
    const auto text = [&](const char* caption, ColumnSpan c, const char* field) {
        return &r->textColumn(QString::fromUtf8(caption), c.left, c.width, QString::fromLatin1(field));
    };
    text("TITULO", kTitulo, "DUPLICATA");
    text("CODIGO", kCodigo, "CODIGO");
    text("CLIENTE", kCliente, "NOME");
    for (report::Element* e : {text("EMISSÃO", kEmissao, "EMISSAO"), text("VENCIMENTO", kVencimento, "VENCIMENTO"),
                               text("BAIXA", kBaixa, "BAIXA")})
        e->mask(kLongDate);
    r->moneyColumn(QStringLiteral("VALOR"), kValor.left, kValor.width, QStringLiteral("VALOR"));
    r->moneyColumn(QStringLiteral("JUROS"), kJuros.left, kJuros.width, QStringLiteral("JUROS"));
    text("TIPO", kTipo, "TIPO");
    // Its column header is Arial 7.
    for (const char* c : {"TITULO", "CODIGO", "CLIENTE", "EMISSÃO", "VENCIMENTO", "BAIXA", "VALOR", "JUROS", "TIPO"})
        r->columnCaption(QString::fromUtf8(c))->size(7);

    // A new group whenever the next row's due date differs, in whatever order.
    report::Group& g = r->group(QStringLiteral("VENCIMENTO"), dateGroup(QStringLiteral("DATA DO VENCIMENTO"),
                                                                        QStringLiteral("VENCIMENTO")));
    // The label runs from the left edge of the customer column to the right edge of the settlement
    // date, which leaves the two money columns free for the totals.
    report::Band& f = r->groupFooter(g, QStringLiteral("TOTAL DO DIA"), kCliente.left, kBaixa.right() - kCliente.left);
    report::Band& s = r->summary(QStringLiteral("TOTAL GERAL"), kCliente.left, kBaixa.right() - kCliente.left);
    // The group footer and the summary get the same two totals, each at the span of its money
    // column.
    for (report::Band* b : {&f, &s}) {
        r->total(*b, QStringLiteral("VALOR"), kValor.left, kValor.width);
        r->total(*b, QStringLiteral("JUROS"), kJuros.left, kJuros.width);
    }
    return r;
}

// Lists the statements these filters can give, one entry per combination worth having. Just the
// SQL text is kept, so the sample values matter only for the conditions they switch on: seller 0
// leaves its condition out, seller 3 puts it in. A filter that adds a new condition needs an entry
// here to be represented.
StatementList statements()
{
    const Period month{QDate(2026, 3, 1), QDate(2026, 3, 31)};
    const auto named = [](const char* name, const Query& q) { return NamedStatement{QString::fromUtf8(name), q.sql}; };
    return {
        named("receivable listings: issued in a period", issuedQuery({month, DateColumn::Issue, 0, Situation::All, {}})),
        named("receivable listings: issued, seller, open, payment form",
              issuedQuery({month, DateColumn::Issue, 3, Situation::Open, 1})),
        named("receivable listings: falling due, settled", issuedQuery({month, DateColumn::Due, 0, Situation::Settled, {}})),
        named("receivable listings: settled in a period", settledQuery({month, 0, {}})),
        named("receivable listings: settled, seller and payment form", settledQuery({month, 2, 1})),
        named("receivable listings: open titles of every customer", customerQuery({0, {}})),
        named("receivable listings: open titles of a customer from a due date", customerQuery({7, QDate(2026, 1, 1)})),
        named("receivable listings: open titles of every customer from a due date", customerQuery({0, QDate(2026, 1, 1)})),
        named("receivable listings: by period, due dates", periodQuery({month, DateColumn::Due, 0, Situation::Open, 1})),
        named("receivable listings: by period, issue dates, seller",
              periodQuery({month, DateColumn::Issue, 4, Situation::All, 1})),
        {QStringLiteral("receivable listings: payment forms"), kForms},
    };
}

// Holds the function and not its result, so the list is not built at this point. It stands below
// kColumns and kForms, which are initialised first because they come earlier in the same file.
const statementregistry::Entry kStatements{"receivable listings", &statements};

} // namespace receivablelistings
