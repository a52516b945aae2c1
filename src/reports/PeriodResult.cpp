/*
 * Turns the stock ledger's exits between two dates into a listing of cost, sale and result by
 * product group. One statement fetches products and kits already sorted; read() works out each
 * line's money to two decimals, and totalsOf() adds those rounded figures without multiplying
 * again. totalsOf() relies on the rows of a group standing together, so the order set by the SQL
 * must be kept on the way to it. layout() fills its table from the same lines, in the order they
 * come. periodRefusal() is a separate check that read() does not make itself.
 */
#include "reports/PeriodResult.h"

#include "platform/firebird/Connection.h"
#include "store/StockLedger.h"

namespace periodresult {

namespace {

// Shared by the quantity column and its totals, so that a sum shows no fewer decimals than the
// lines above it.
const QString kQuantityMask = QStringLiteral("#,##0.###");

// Each branch reads the period's exits through the date index, and a sold
// kit's composition by its code (the join reaches into the aggregate). A
// kit's components carry the sale's number (older rows: number 0), so they
// are told apart by their history; the kit's own row already counts. The
// ledger's cost is floating, cast so both cost branches stay exact decimals.
const QString kRead = QStringLiteral(
    "with MOVIMENTOS as (\n"
    "  select E.ID, E.DATA, E.CODIGO, E.HISTORICO, E.SAIDA, E.NFISCAL, E.VALOR, E.CUSTO\n"
    "  from ESTFIC E\n"
    "  where E.DATA between :DATA_INICIAL and :DATA_FINAL\n"
    "    and coalesce(E.SAIDA, 0) > 0\n"
    "    and not ") +
                      QLatin1String(stockledger::kKitComponentRow) + QStringLiteral(
    "\n),\n"
    "CUSTOS_KIT as (\n"
    "  select K.CODIGO, sum(cast(coalesce(K.QUANT, 0) as numeric(18,4)) * coalesce(P.CUSTO, 0)) as CUSTO_UNITARIO\n"
    "  from KITPROD K\n"
    "  left join PRODUTOS P on P.CODIGO = K.CODPROD\n"
    "  group by K.CODIGO\n"
    ")\n"
    "select M.DATA as DATA_MOVIMENTO, M.CODIGO,\n"
    "  cast(coalesce(P.NOME, M.HISTORICO, 'PRODUTO NAO CADASTRADO') as varchar(80)) as NOME,\n"
    "  coalesce(P.CLASSE, 0) as CLASSE, cast(coalesce(T.NOME, 'SEM DESCRICAO') as varchar(50)) as CLASSE_NOME,\n"
    "  coalesce(M.SAIDA, 0) as QUANTIDADE,\n"
    "  iif(coalesce(M.CUSTO, 0) <> 0, cast(M.CUSTO as numeric(18,4)), coalesce(P.CUSTO, 0)) as CUSTO_UNITARIO,\n"
    "  coalesce(M.VALOR, 0) as VALOR_UNITARIO, M.ID\n"
    "from MOVIMENTOS M\n"
    "left join PRODUTOS P on P.CODIGO = M.CODIGO\n"
    "left join TIPOS T on T.CODIGO = P.CLASSE\n"
    "where coalesce(M.NFISCAL, 0) <> 0 and trim(M.CODIGO) not starting with '/'\n"
    "union all\n"
    "select M.DATA, M.CODIGO, cast(coalesce(M.HISTORICO, 'KIT') as varchar(80)), 0, cast('KITS' as varchar(50)),\n"
    "  coalesce(M.SAIDA, 0), coalesce(K.CUSTO_UNITARIO, 0), coalesce(M.VALOR, 0), M.ID\n"
    "from MOVIMENTOS M\n"
    "left join CUSTOS_KIT K on K.CODIGO = substring(trim(M.CODIGO) from 2 for 14)\n"
    "where trim(M.CODIGO) starting with '/'\n"
    "order by 4, 1, 2, 9");

} // namespace

// Only a reversed period is refused. Equal dates pass and stand for one day, since the statement's
// "between" takes in both ends.
std::optional<QString> periodRefusal(const Period& period)
{
    if (period.final < period.inicial)
        return QStringLiteral("A data inicial não pode ser maior que a data final.");
    return std::nullopt;
}

Figures figuresOf(Currency quantidade, Currency custoUnitario, Currency valorUnitario)
{
    Figures f;
    f.custo = quantidade.multipliedTo(custoUnitario, 2);
    f.venda = quantidade.multipliedTo(valorUnitario, 2);
    f.resultado = f.venda - f.custo;
    return f;
}

// Rows come by class, date, code and ledger ID. Kits carry class 0, as products without a class
// do, so both fall into one group and mix there by date. A reversed period matches no row and
// gives an empty list.
std::vector<Line> read(fb::Connection& main, const Period& period)
{
    std::vector<Line> out;
    main.forEach(kRead, {{QStringLiteral("DATA_INICIAL"), period.inicial}, {QStringLiteral("DATA_FINAL"), period.final}},
                 [&out](const fb::Row& r) {
                     // Columns are read by position, so these numbers must follow the select list
                     // of both union branches. The ninth column, the ledger ID, serves only to
                     // settle the order and is not read.
                     Line l;
                     l.data = r.at(0).toDate();
                     l.codigo = r.at(1).toString().trimmed();
                     l.nome = r.at(2).toString().trimmed();
                     l.classe = r.at(3).toInt();
                     l.classeNome = r.at(4).toString().trimmed();
                     l.quantidade = r.at(5).toCurrency();
                     l.custoUnitario = r.at(6).toCurrency();
                     l.valorUnitario = r.at(7).toCurrency();
                     l.figures = figuresOf(l.quantidade, l.custoUnitario, l.valorUnitario);
                     out.push_back(std::move(l));
                 });
    return out;
}

// Adds the line's rounded figures, so the summed result stays equal to summed sale less summed
// cost.
void Sums::add(const Line& l)
{
    quantidade += l.quantidade;
    custo += l.figures.custo;
    venda += l.figures.venda;
    resultado += l.figures.resultado;
}

// The code is padded to four digits: 7 and "BEBIDAS" give "CENTRO DE CUSTO 0007 - BEBIDAS". The
// name is filled in last, so a "%1" inside it is not taken for a placeholder.
QString groupLabel(int classe, const QString& nome)
{
    return QStringLiteral("CENTRO DE CUSTO %1 - %2").arg(classe, 4, 10, QLatin1Char('0')).arg(nome.trimmed());
}

// A single pass that needs the lines sorted by class, as read() returns them. No lines give no
// groups and a zero grand total.
Totals totalsOf(const std::vector<Line>& lines)
{
    Totals t;
    for (const Line& l : lines) {
        // A new group opens when the class differs from the last group's: classes 1, 1, 3 make two
        // groups, but 1, 3, 1 would make three. The label comes from the line that opens the
        // group.
        if (t.groups.empty() || t.groups.back().classe != l.classe)
            t.groups.push_back({l.classe, groupLabel(l.classe, l.classeNome), {}});
        t.groups.back().sums.add(l);
        t.grand.add(l);
    }
    return t;
}

QString periodLine(const Period& period)
{
    const QString f = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("PERÍODO: %1 A %2").arg(period.inicial.toString(f), period.final.toString(f));
}

// Builds the columns, the group bands and the totals first, then loads the data. The table's
// column names are what ties them together: a name changed in one place must change in the others.
std::unique_ptr<HouseReport> layout(const QString& companyName, const Period& period, const std::vector<Line>& lines)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("CONTROLE DE ESTOQUE - APURAÇÃO DE RESULTADO"),
                                           report::Paper::Letter, report::Orientation::Portrait, HouseStyle::D);
    r->setCompanyName(companyName);
    r->setFilterLine(periodLine(period));
    report::Report& rep = r->report();
    rep.name = QStringLiteral("Apuração de resultado");

    // From CÓDIGO on, each column starts 5 after the end of the one before, as in 408 + 60 + 5 =
    // 473. RESULTADO is the rightmost, so checking its right edge at compile time covers the row.
    constexpr ColumnSpan kData = firstColumn(62);
    constexpr ColumnSpan kCodigo = {75, 78};
    constexpr ColumnSpan kProduto = {158, 245};
    constexpr ColumnSpan kQuant = {408, 60};
    constexpr ColumnSpan kCusto = {473, 80};
    constexpr ColumnSpan kVenda = {558, 80};
    constexpr ColumnSpan kResultado = {643, 89};
    static_assert(kResultado.right() <= kLetterPortraitBand);

    // The date needs its own function to be printed as dd/MM/yyyy; a null one prints as blank,
    // since std::get on it would throw.
    r->textColumn(QStringLiteral("DATA"), kData.left, kData.width, [](const report::BandContext& c) {
        const report::Value& d = c.value(QStringLiteral("DATA"));
        return report::Value(report::isNull(d) ? QString() : std::get<QDate>(d).toString(QStringLiteral("dd/MM/yyyy")));
    });
    r->textColumn(QStringLiteral("CÓDIGO"), kCodigo.left, kCodigo.width, QStringLiteral("CODIGO"));
    r->textColumn(QStringLiteral("PRODUTO"), kProduto.left, kProduto.width, QStringLiteral("NOME"));
    r->numberColumn(QStringLiteral("QUANT."), kQuant.left, kQuant.width, QStringLiteral("QUANTIDADE"), kQuantityMask);
    r->moneyColumn(QStringLiteral("CUSTO"), kCusto.left, kCusto.width, QStringLiteral("CUSTO_TOTAL"));
    r->moneyColumn(QStringLiteral("VENDA"), kVenda.left, kVenda.width, QStringLiteral("VENDA_TOTAL"));
    r->moneyColumn(QStringLiteral("RESULTADO"), kResultado.left, kResultado.width, QStringLiteral("RESULTADO"));

    // Grouped by the CLASSE code, while the header shows the GRUPO text that each row carries.
    report::Group& g = r->group(QStringLiteral("CLASSE"),
                                [](const report::BandContext& c) { return c.text(QStringLiteral("GRUPO")); });
    g.reprintHeader = true;
    // Places the four sums at the same spans as their columns, so that the group footer and the
    // summary line up with the figures above them.
    const auto totals = [&](report::Band& band) {
        r->total(band, QStringLiteral("QUANTIDADE"), kQuant.left, kQuant.width, kQuantityMask);
        r->total(band, QStringLiteral("CUSTO_TOTAL"), kCusto.left, kCusto.width);
        r->total(band, QStringLiteral("VENDA_TOTAL"), kVenda.left, kVenda.width);
        r->total(band, QStringLiteral("RESULTADO"), kResultado.left, kResultado.width);
    };
    totals(r->groupFooter(g, QStringLiteral("SUBTOTAL DO CENTRO DE CUSTO:"), kProduto.left, kProduto.width));
    totals(r->summary(QStringLiteral("TOTAL GERAL:"), kProduto.left, kProduto.width));

    report::Table t({QStringLiteral("DATA"), QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CLASSE"),
                     QStringLiteral("GRUPO"), QStringLiteral("QUANTIDADE"), QStringLiteral("CUSTO_TOTAL"),
                     QStringLiteral("VENDA_TOTAL"), QStringLiteral("RESULTADO")});
    // The values must follow the order of the column names given to the table above. The class is
    // widened to 64 bits, the integer type report values hold.
    for (const Line& l : lines)
        t.addRow({l.data, l.codigo, l.nome, std::int64_t(l.classe), groupLabel(l.classe, l.classeNome), l.quantidade,
                  l.figures.custo, l.figures.venda, l.figures.resultado});
    rep.setData(std::move(t));
    return r;
}

// Lists the very text that read() runs, so the two cannot drift apart.
StatementList statements()
{
    return {{QStringLiteral("period result: the exits of a period"), kRead}};
}

// Takes the address of statements() and not its result. It stands below kRead because globals of
// one source are built from top to bottom, so the text exists by then.
const statementregistry::Entry kStatements{"period result", &statements};

} // namespace periodresult
