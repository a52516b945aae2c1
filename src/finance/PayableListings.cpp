/*
 * Builds the query, the table and the printed report of the payable listings, which share one
 * SELECT and one layout. A member's row of texts also names the date column, and that column
 * drives the period condition, the sort order and the grouping, so the three stay in step. query()
 * makes the SQL with its parameters, read() turns the rows into a table with named columns, and
 * layout() binds the report to those names. statements() offers the same SQL texts to the
 * registry.
 */
#include "finance/PayableListings.h"

#include "platform/firebird/Connection.h"

namespace payablelistings {

namespace {

// The left join keeps titles whose supplier is not on file, with an empty name. read() takes the
// columns by position, so a column added or moved here has to be followed there.
const QString kSelect = QStringLiteral(
    "SELECT pg.duplicata, pg.codigo, pg.vencimento,\n"
    "       pg.emissao, pg.baixa, pg.valor, pg.juros,\n"
    "       pg.tipo, COALESCE(fn.nome, '') AS nome\n"
    "FROM PagArq pg\n"
    "LEFT JOIN Fornecedor fn ON fn.codigo = pg.codigo\n");
const QString kSupplier = QStringLiteral("SELECT codigo, nome FROM Fornecedor WHERE codigo = :Codigo");
const QString kTypes = QStringLiteral("SELECT codigo, nome FROM TipBaixa ORDER BY codigo");

const QString kDate = QStringLiteral("dd/MM/yyyy");

// texts() uses the member's number as the index, so these rows have to stand in the order of the
// Member enum. The lower-case column name goes into the SQL and, in capitals, names the table
// column that layout() groups by.
const MemberTexts kMembers[] = {
    {QStringLiteral("FormRelBaixaX"), QStringLiteral("TITULOS BAIXADOS"), QStringLiteral("Listagem Titulos Baixados"),
     QString(), QStringLiteral("Consultando as contas baixadas..."),
     QStringLiteral("Não foram encontradas contas baixadas para os filtros informados."),
     QStringLiteral("Contas a Pagar - Relatório de Baixa"), QStringLiteral("DATA DA BAIXA"),
     QStringLiteral("TOTAL DO DIA"), QStringLiteral("baixa"), HouseHeader::Light},
    {QStringLiteral("FormRelEmiX"), QStringLiteral("TITULOS EMITIDOS"), QStringLiteral("Listagem Titulos Emitidos"),
     QStringLiteral("Codigo Fornecedor ( 0 = Todos)"), QStringLiteral("Consultando os títulos emitidos..."),
     QStringLiteral("Não foram encontrados títulos emitidos para os filtros informados."),
     QStringLiteral("Contas a Pagar - Títulos Emitidos"), QStringLiteral("DATA DA EMISSÃO"),
     QStringLiteral("TOTAL DA EMISSÃO"), QStringLiteral("emissao"), HouseHeader::Light},
    {QStringLiteral("FormRelPeriodoX"), QStringLiteral("TITULOS POR PERIODO"),
     QStringLiteral("Listagem Titulos por Periodo"), QStringLiteral("Codigo Fornecedor (0 = Todos)"),
     QStringLiteral("Consultando os títulos por vencimento..."),
     QStringLiteral("Não foram encontrados títulos para os filtros informados."),
     QStringLiteral("Contas a Pagar - Títulos por Período"), QStringLiteral("DATA DO VENCIMENTO"),
     QStringLiteral("TOTAL DO VENCIMENTO"), QStringLiteral("vencimento"), HouseHeader::Dark},
    {QStringLiteral("FormRelPorCliX"), QStringLiteral("Listagem por Fornecedor"),
     QStringLiteral("Listagem Titulos por Fornecedor"), QStringLiteral("Codigo Fornecedo ( 0 =Todos)"),
     QStringLiteral("Consultando os títulos por fornecedor..."),
     QStringLiteral("Não foram encontrados títulos para os filtros informados."),
     QStringLiteral("Contas a Pagar - Títulos por Fornecedor"), QStringLiteral("DATA DO VENCIMENTO"),
     QStringLiteral("TOTAL DO VENCIMENTO"), QStringLiteral("vencimento"), HouseHeader::Dark},
};

report::Value dateValue(const fb::Value& v)
{
    // A null date stays an empty value instead of becoming a date, so that layout() can print its
    // dashes for it.
    return v.isNull() ? report::Value() : report::Value(v.toDate());
}

} // namespace

const MemberTexts& texts(Member m)
{
    return kMembers[int(m)];
}

Query query(Member m, const Filters& f)
{
    const QString column = texts(m).dateColumn;
    // The end is the day after the last one, excluded: 01/03 to 31/03 asks for dates before 01/04,
    // so a value on the 31st counts even if it carries a time of day. The column name comes from
    // the fixed table above, and the dates travel as parameters.
    Query q{kSelect + QStringLiteral("WHERE pg.%1 >= :DataInicial\n  AND pg.%1 < :DataFinalExclusiva\n").arg(column),
            {{QStringLiteral("DataInicial"), f.from}, {QStringLiteral("DataFinalExclusiva"), f.to.addDays(1)}}};
    // The settled listing filters by type and ignores the supplier; the other listings do the
    // reverse. A code of 0 adds no condition, which is how "all" is expressed.
    if (m == Member::Settled) {
        if (f.type > 0) {
            q.sql += QStringLiteral("  AND pg.tipo = :Tipo\n");
            q.params.push_back({QStringLiteral("Tipo"), f.type});
        }
    } else if (f.supplier > 0) {
        q.sql += QStringLiteral("  AND pg.codigo = :CodigoFornecedor\n");
        q.params.push_back({QStringLiteral("CodigoFornecedor"), f.supplier});
    }
    // The settled listing needs no such condition, because a null baixa fails the period
    // comparison and drops out by itself. The issued listing takes open and settled titles alike.
    if (m == Member::ByDue || m == Member::PerSupplier) {
        if (f.situation == Situation::Open)
            q.sql += QStringLiteral("  AND pg.baixa IS NULL\n");
        else if (f.situation == Situation::Settled)
            q.sql += QStringLiteral("  AND pg.baixa IS NOT NULL\n");
    }
    // The date comes first because the report groups by it: rows of one day have to arrive
    // together for the day to form a single group with one subtotal. Within a day they run by
    // supplier name, then title.
    q.sql += QStringLiteral("ORDER BY pg.%1, fn.nome, pg.duplicata").arg(column);
    return q;
}

report::Table read(fb::Connection& db, const Query& q)
{
    // These names are the ones layout() binds its columns, totals and group to, so a renamed
    // column has to be changed there too.
    report::Table t({QStringLiteral("DUPLICATA"), QStringLiteral("CODIGO"), QStringLiteral("NOME"),
                     QStringLiteral("EMISSAO"), QStringLiteral("VENCIMENTO"), QStringLiteral("BAIXA"),
                     QStringLiteral("VALOR"), QStringLiteral("JUROS"), QStringLiteral("TIPO")});
    const auto whole = [](const fb::Value& v) { return v.isNull() ? report::Value() : report::Value(v.toLongLong()); };
    db.forEach(q.sql, q.params, [&](const fb::Row& r) {
        // The order here is the table's, not the SELECT's: the name is at position 8, and the
        // issue date at 3 goes before the due date at 2.
        t.addRow({r.at(0).toString().trimmed(), whole(r.at(1)), r.at(8).toString().trimmed(), dateValue(r.at(3)),
                  dateValue(r.at(2)), dateValue(r.at(4)), r.at(5).toCurrency(), r.at(6).toCurrency(),
                  whole(r.at(7))});
    });
    return t;
}

std::optional<QString> supplierName(fb::Connection& db, int code)
{
    const std::optional<fb::Row> r = db.queryFirst(kSupplier, {{QStringLiteral("Codigo"), code}});
    // No row means an unknown code, which the window reports; a supplier with a blank name still
    // returns a text, though an empty one.
    if (!r)
        return std::nullopt;
    return r->at(1).toString().trimmed();
}

std::vector<TypeChoice> settlementTypes(fb::Connection& db)
{
    // Code 0 leads the list as "all" and matches the 0 that query() takes as no filter.
    std::vector<TypeChoice> out{{QStringLiteral("000 Todos"), 0}};
    for (const fb::Row& r : db.query(kTypes)) {
        const int code = r.at(0).toInt();
        // Codes are padded to three digits, so type 5 reads "005" followed by its name; a code of
        // four digits is shown whole.
        out.push_back({QStringLiteral("%1 %2").arg(code, 3, 10, QLatin1Char('0')).arg(r.at(1).toString().trimmed()),
                       code});
    }
    return out;
}

QString subtitle(Member m, const QDate& from, const QDate& to, const QString& typeOrSupplier,
                 const QString& situation)
{
    // For March 2026 this reads "Período: 01/03/2026 a 31/03/2026", and the member's filter is
    // added after it.
    const QString period = QStringLiteral("Período: %1 a %2").arg(from.toString(kDate), to.toString(kDate));
    switch (m) {
    case Member::Settled:
        return period + QStringLiteral("   |   Tipo: ") + typeOrSupplier;
    case Member::Issued:
        return period + QStringLiteral("   |   Fornecedor: ") + typeOrSupplier;
    // Both listings by due date leave the switch and get the longer line below, with the supplier
    // and the status.
    case Member::ByDue:
    case Member::PerSupplier:
        break;
    }
    return period + QStringLiteral("   |   Fornecedor: ") + typeOrSupplier + QStringLiteral("   |   Situação: ")
           + situation;
}

std::unique_ptr<HouseReport> layout(Member m, const QString& company, const QString& subtitle)
{
    const MemberTexts& t = texts(m);
    auto r = std::make_unique<HouseReport>(t.reportTitle, report::Paper::Letter, report::Orientation::Portrait,
                                           HouseStyle::P, t.header);
    r->setCompanyName(company);
    r->setFilterLine(subtitle);
    report::Report& rep = r->report();
    // Nothing prints without rows: the window says so instead.
    rep.printIfEmpty = false;

    // The columns keep the Part's order. Each holds its caption and its widest
    // value where Segoe UI is not installed: a title of twelve characters, a
    // whole date, "VENCIMENTO", a total under a million; the supplier's name
    // takes the rest and wraps.
    const bool settled = m == Member::Settled;
    const QString dash = QStringLiteral("--/--/----");
    const QString titulo = settled ? QStringLiteral("TITULO") : QStringLiteral("TÍTULO");
    const QString codigo = settled ? QStringLiteral("CODIGO") : QStringLiteral("CÓDIGO");
    constexpr int kGap = 4;
    constexpr ColumnSpan kTitulo{8, 82};
    constexpr ColumnSpan kCodigo{kTitulo.right() + kGap, 50};
    // The 166 is the room left for the supplier's name between the code and the issue date;
    // kFornecedor works out to just that width once the gaps on both sides are taken off.
    constexpr ColumnSpan kEmissao{kCodigo.right() + kGap + 166 + kGap, 64};
    constexpr ColumnSpan kFornecedor{kCodigo.right() + kGap, kEmissao.left - kGap - (kCodigo.right() + kGap)};
    constexpr ColumnSpan kVencimento{kEmissao.right() + kGap, 84};
    constexpr ColumnSpan kBaixa{kVencimento.right() + kGap, 64};
    constexpr ColumnSpan kValor{kBaixa.right() + kGap, 76};
    constexpr ColumnSpan kJuros{kValor.right() + kGap, 70};
    constexpr ColumnSpan kTipo{kJuros.right() + kGap, 36};
    // A span starts one gap after its neighbour, so widening one pushes TIPO to the right. The
    // build then stops here until another column gives up the same amount, which keeps the right
    // margin at 8.
    static_assert(kTipo.right() == kLetterPortraitBand - 8);
    r->textColumn(titulo, kTitulo.left, kTitulo.width, QStringLiteral("DUPLICATA"));
    r->textColumn(codigo, kCodigo.left, kCodigo.width, QStringLiteral("CODIGO"));
    r->textColumn(QStringLiteral("FORNECEDOR"), kFornecedor.left, kFornecedor.width, QStringLiteral("NOME"));
    // Captions are decoded as UTF-8 because "EMISSÃO" carries an accent; the column names are
    // plain ASCII.
    const struct {
        const char* caption;
        ColumnSpan at;
        const char* column;
    } dates[] = {{"EMISSÃO", kEmissao, "EMISSAO"}, {"VENCIMENTO", kVencimento, "VENCIMENTO"}, {"BAIXA", kBaixa, "BAIXA"}};
    // An open title has no baixa, so its cell shows the dashes instead of staying blank.
    for (const auto& d : dates)
        r->textColumn(QString::fromUtf8(d.caption), d.at.left, d.at.width, QString::fromLatin1(d.column))
            .mask(kDate)
            .blankAs(dash)
            .center();
    r->moneyColumn(QStringLiteral("VALOR"), kValor.left, kValor.width, QStringLiteral("VALOR"));
    r->moneyColumn(QStringLiteral("JUROS"), kJuros.left, kJuros.width, QStringLiteral("JUROS"));
    r->textColumn(QStringLiteral("TIPO"), kTipo.left, kTipo.width, QStringLiteral("TIPO")).center();
    // Captions are looked up by their printed text, so a caption changed above has to be changed
    // here as well. FORNECEDOR is left out and keeps its own alignment.
    for (const QString& c : {titulo, codigo, QStringLiteral("EMISSÃO"), QStringLiteral("VENCIMENTO"),
                             QStringLiteral("BAIXA"), QStringLiteral("VALOR"), QStringLiteral("JUROS"), QStringLiteral("TIPO")})
        r->columnCaption(c)->center();

    // Turns "baixa" into "BAIXA", the name the table's column has in read().
    const QString column = t.dateColumn.toUpper();
    // The caption and column are captured by value, because the function is kept by the group and
    // called while the report is being made, after layout() has returned. A settlement on 5 March
    // 2026 gives "DATA DA BAIXA  05/03/26"; a value that is no date leaves the caption alone.
    report::Group& g = r->group(column, [caption = t.groupCaption, column](const report::BandContext& c) {
        const report::Value& v = c.value(column);
        const QDate* d = std::get_if<QDate>(&v);
        return caption + QStringLiteral("  ") + (d ? d->toString(QStringLiteral("dd/MM/yy")) : QString());
    });
    // The label is found by name, as are SubtotalRotulo and TotalRotulo below, so these texts must
    // match the names HouseReport gives its items.
    g.header.find(QStringLiteral("GrupoRotulo"))->move({8, 5, r->width() - 16, 15});

    // The footer's caption under the dates, its totals under their columns, a rule over them.
    constexpr ColumnSpan kCaption{kVencimento.left, kValor.left - kGap - kVencimento.left};
    constexpr int kRuleLeft = kVencimento.left - kGap;
    // The rule starts one gap left of the caption and ends 3 short of the report's width, whatever
    // that width is.
    const int ruleWidth = r->width() - 3 - kRuleLeft;
    report::Band& f = r->groupFooter(g, t.footerCaption, kCaption.left, kCaption.width);
    f.line({kRuleLeft, 1, ruleWidth, 0}, r->look().footerRule);
    f.find(QStringLiteral("SubtotalRotulo"))->move({kCaption.left, 6, kCaption.width, 17}).align(report::Align::Left);
    // The total uses the left and width of its money column, so the sums line up with the figures
    // above them even if the spans change.
    r->total(f, QStringLiteral("VALOR"), kValor.left, kValor.width).move({kValor.left, 6, kValor.width, 17});
    r->total(f, QStringLiteral("JUROS"), kJuros.left, kJuros.width).move({kJuros.left, 6, kJuros.width, 17});

    // The grand total repeats the footer's positions, so captions and sums stand in the same
    // columns; its sums sit at 7 instead of 6.
    report::Band& s = r->summary(QStringLiteral("TOTAL GERAL"), kCaption.left, kCaption.width, 32);
    s.line({kRuleLeft, 1, ruleWidth, 0}, Qt::white);
    s.find(QStringLiteral("TotalRotulo"))->move({kCaption.left, 6, kCaption.width, 17}).align(report::Align::Left);
    r->total(s, QStringLiteral("VALOR"), kValor.left, kValor.width).move({kValor.left, 7, kValor.width, 17});
    r->total(s, QStringLiteral("JUROS"), kJuros.left, kJuros.width).move({kJuros.left, 7, kJuros.width, 17});
    return r;
}

StatementList statements()
{
    // The dates and codes are samples: just the SQL text is kept, and the values decide which
    // conditions it contains. A code of 0 leaves its condition out and one above 0 puts it in.
    const Filters all{QDate(2026, 3, 1), QDate(2026, 3, 31), 0, 0, Situation::All};
    const Filters some{QDate(2026, 3, 1), QDate(2026, 3, 31), 2, 5, Situation::Open};
    const Filters settled{QDate(2026, 3, 1), QDate(2026, 3, 31), 0, 5, Situation::Settled};
    // ByDue and PerSupplier have the same date column and the same conditions, so their SQL is
    // identical for equal filters. The open status is therefore listed through one and the settled
    // status through the other. A new condition in query() needs an entry here that switches it
    // on.
    return {
        {QStringLiteral("payable listings: settled"), query(Member::Settled, all).sql},
        {QStringLiteral("payable listings: settled of a type"), query(Member::Settled, some).sql},
        {QStringLiteral("payable listings: issued"), query(Member::Issued, all).sql},
        {QStringLiteral("payable listings: issued by a supplier"), query(Member::Issued, some).sql},
        {QStringLiteral("payable listings: falling due"), query(Member::ByDue, all).sql},
        {QStringLiteral("payable listings: falling due, a supplier's open"), query(Member::ByDue, some).sql},
        {QStringLiteral("payable listings: falling due, a supplier's settled"), query(Member::PerSupplier, settled).sql},
        {QStringLiteral("payable listings: a supplier"), kSupplier},
        {QStringLiteral("payable listings: settlement types"), kTypes},
    };
}

const statementregistry::Entry kStatements{"payable listings", &statements};

} // namespace payablelistings
