/*
 * Builds the printable stock reports: two balances, a product's movement card, minimum stock,
 * entries and exits. Each builder makes a HouseReport, sets the company, lays out columns, groups
 * and totals, then fills a report::Table from the rows and hands it over with setData. Columns,
 * groups and totals find their data by the table's column names, so a name must be spelled alike
 * in both places, and the values in addRow must follow the order of the table's header. Nothing
 * here queries, filters or sorts; the caller owns the report returned.
 */
#include "registers/StockReportPrints.h"

namespace stockprints {
namespace {

using report::Value;
using stockreports::BalanceRow;

// The two blues and the stripe dress minimumStock and stockExits; the other reports keep the look
// HouseReport gives them.
const QColor kLightBlue(0xBD, 0xD7, 0xEE);
const QColor kHeaderBlue(0x44, 0x72, 0xC4);
const QColor kLightStripe(0xF7, 0xF9, 0xFC);
const QColor kDarkRed(0xC0, 0x00, 0x00);
const QString kLongDate = QStringLiteral("dd/MM/yyyy");

// Cut before trimming, so leading blanks use up part of the 28 characters, and a cut that falls
// after a blank leaves no trailing one. Only the two balances shorten names; the other reports
// pass them whole.
QString shortName(const QString& name)
{
    return name.left(28).trimmed();
}

// Returns the element it was given, so a call can wrap a column and still be followed by name,
// mask or center.
report::Element& small(report::Element& e)
{
    return e.size(7);
}

void lightFilterLine(HouseReport& r, const QString& text)
{
    r.setFilterLine(text);
    // The element is looked up by its name, so the filter line is set first, and a caller that
    // renames it, as minimumStock does, has to do so after this call.
    report::Element* e = r.report().pageHeader.find(QStringLiteral("Filtro"));
    e->color(kLightBlue).size(7).bold(false);
}

// ---- balances: by group (Letter) and by supplier (A4) ----

constexpr ColumnSpan kBCodigo = firstColumn(80);
constexpr ColumnSpan kBProduto = kBCodigo.then(156);
constexpr ColumnSpan kBFornec = kBProduto.then(54);
constexpr ColumnSpan kBAnterior = kBFornec.then(62);
constexpr ColumnSpan kBEntradas = kBAnterior.then(62);
constexpr ColumnSpan kBSaidas = kBEntradas.then(62);
constexpr ColumnSpan kBAtual = kBSaidas.then(62);
constexpr ColumnSpan kBCusto = kBAtual.then(56);
constexpr ColumnSpan kBTotal = kBCusto.then(70);
// The nine widths add up to 664. Widening one moves every later column to the right, and this
// check stops the build when the last one leaves the band.
static_assert(kBTotal.right() <= kLetterPortraitBand);

// Shared by both balances, so it carries columns that only one of them uses, such as REFERENCIA
// and FORNECEDOR_NOME for the supplier balance and ANTERIOR for the monthly one. ATUAL and TOTAL
// are worked out by the row itself.
report::Table balanceTable(const std::vector<BalanceRow>& rows)
{
    report::Table t({QStringLiteral("CODIGO"), QStringLiteral("REFERENCIA"), QStringLiteral("NOME"),
                     QStringLiteral("CLASSE"), QStringLiteral("FORNECEDOR"), QStringLiteral("FORNECEDOR_NOME"),
                     QStringLiteral("ANTERIOR"), QStringLiteral("ENTRADA"), QStringLiteral("SAIDA"),
                     QStringLiteral("ATUAL"), QStringLiteral("CUSTO"), QStringLiteral("TOTAL")});
    // The supplier code is stored as text filled with zeros to five digits: 42 becomes 00042,
    // while 123456 is kept whole. monthlyBalance turns that text back into a number for its
    // column; supplierBalance puts it in the group heading as it stands.
    for (const BalanceRow& b : rows)
        t.addRow({b.codigo, b.referencia, shortName(b.nome), std::int64_t(b.classe),
                  QStringLiteral("%1").arg(b.fornecedor, 5, 10, QLatin1Char('0')), b.fornecedorNome.trimmed(),
                  b.anterior, b.entrada, b.saida, b.atual(), b.custo, b.total()});
    return t;
}

// ---- the entries and exits ----

constexpr ColumnSpan kECodigo = firstColumn(88); // a code's 14 digits
constexpr ColumnSpan kEData = kECodigo.then(62);
constexpr ColumnSpan kEProduto = kEData.then(272);
constexpr ColumnSpan kEEntrada = kEProduto.then(80);
constexpr ColumnSpan kECusto = kEEntrada.then(80);
constexpr ColumnSpan kETotal = kECusto.then(90);
static_assert(kETotal.right() <= kLetterPortraitBand);

constexpr ColumnSpan kSCodigo = firstColumn(80);
constexpr ColumnSpan kSData = kSCodigo.then(62);
constexpr ColumnSpan kSProduto = kSData.then(250);
constexpr ColumnSpan kSHistorico = kSProduto.then(200);
constexpr ColumnSpan kSSaidas = kSHistorico.then(100);
static_assert(kSSaidas.right() <= kLetterPortraitBand);

QString periodText(const QDate& from, const QDate& to)
{
    return QStringLiteral("PERÍODO: ") + from.toString(kLongDate) + QStringLiteral(" A ") + to.toString(kLongDate);
}

} // namespace

std::unique_ptr<HouseReport> monthlyBalance(const QString& company, const std::vector<BalanceRow>& rows)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("Balancete mensal de estoque"), report::Paper::Letter,
                                           report::Orientation::Portrait);
    r->report().name = QStringLiteral("Balancete mensal de estoque");
    r->setCompanyName(company);
    small(r->textColumn(QStringLiteral("CÓDIGO"), kBCodigo.left, kBCodigo.width, QStringLiteral("CODIGO")));
    small(r->textColumn(QStringLiteral("PRODUTO"), kBProduto.left, kBProduto.width, QStringLiteral("NOME")));
    // FORNECEDOR holds the zero-filled text; going through an int drops the zeros, so 00042 prints
    // as 42.
    small(r->textColumn(QStringLiteral("FORNEC."), kBFornec.left, kBFornec.width, [](const report::BandContext& c) -> Value {
        return QString::number(c.text(QStringLiteral("FORNECEDOR")).toInt());
    }));
    for (const auto& [caption, span, column] :
         {std::tuple{QStringLiteral("ANTERIOR"), kBAnterior, QStringLiteral("ANTERIOR")},
          std::tuple{QStringLiteral("ENTRADAS"), kBEntradas, QStringLiteral("ENTRADA")},
          std::tuple{QStringLiteral("SAÍDAS"), kBSaidas, QStringLiteral("SAIDA")},
          std::tuple{QStringLiteral("ATUAL"), kBAtual, QStringLiteral("ATUAL")}})
        small(r->numberColumn(caption, span.left, span.width, column, kQuantityMask));
    small(r->moneyColumn(QStringLiteral("CUSTO"), kBCusto.left, kBCusto.width, QStringLiteral("CUSTO")));
    small(r->moneyColumn(QStringLiteral("TOTAL"), kBTotal.left, kBTotal.width, QStringLiteral("TOTAL")));

    // The rows go into the table in the order given, so those of one class have to arrive together
    // for one heading and one footer to cover them.
    report::Group& g = r->group(QStringLiteral("CLASSE"), [](const report::BandContext& c) {
        return QStringLiteral("GRUPO / FAMÍLIA: ") + c.text(QStringLiteral("CLASSE"));
    });
    // ENTRADA, SAIDA and TOTAL are summed per group; ANTERIOR, ATUAL and CUSTO get no total. Each
    // total takes the left edge and width of its column, so it stands under the figures it sums.
    report::Band& footer = r->groupFooter(g, QStringLiteral("TOTAL DO GRUPO"), kBProduto.left, kBProduto.width);
    r->total(footer, QStringLiteral("ENTRADA"), kBEntradas.left, kBEntradas.width, kQuantityMask);
    r->total(footer, QStringLiteral("SAIDA"), kBSaidas.left, kBSaidas.width, kQuantityMask);
    r->total(footer, QStringLiteral("TOTAL"), kBTotal.left, kBTotal.width);
    // The caption starts 100 to the left of the cost column and is 156 wide, that is 100 plus the
    // column's own 56, so it ends where that column ends, just before the grand total.
    report::Band& s = r->summary(QStringLiteral("TOTAL GERAL"), kBCusto.left - 100, 156);
    r->total(s, QStringLiteral("TOTAL"), kBTotal.left, kBTotal.width);
    r->report().setData(balanceTable(rows));
    return r;
}

// Uses spans of its own instead of the kB set, since A4 leaves less width and a reference column
// has to fit as well; the nine widths add up to 610. The rows go through the same balanceTable,
// but heading and footer follow the supplier instead of the class.
std::unique_ptr<HouseReport> supplierBalance(const QString& company, const std::vector<BalanceRow>& rows)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("Balancete de estoque por fornecedor"), report::Paper::A4,
                                           report::Orientation::Portrait);
    r->report().name = QStringLiteral("Balancete de estoque por fornecedor");
    r->setCompanyName(company);
    // "REFERÊNCIA" and a total of millions fit; the name wraps.
    constexpr ColumnSpan codigo = firstColumn(70);
    constexpr ColumnSpan referencia = codigo.then(72);
    constexpr ColumnSpan forn = referencia.then(40);
    constexpr ColumnSpan produto = forn.then(131);
    constexpr ColumnSpan entradas = produto.then(64);
    constexpr ColumnSpan saidas = entradas.then(56);
    constexpr ColumnSpan atual = saidas.then(56);
    constexpr ColumnSpan custo = atual.then(50);
    constexpr ColumnSpan total = custo.then(71);
    // The A4 band is narrower than Letter's.
    static_assert(total.right() <= 690);
    small(r->textColumn(QStringLiteral("CÓDIGO"), codigo.left, codigo.width, QStringLiteral("CODIGO")));
    small(r->textColumn(QStringLiteral("REFERÊNCIA"), referencia.left, referencia.width, QStringLiteral("REFERENCIA")));
    // The five-digit code, right-aligned under its caption.
    small(r->numberColumn(QStringLiteral("FORN."), forn.left, forn.width, QStringLiteral("FORNECEDOR"), QString()));
    small(r->textColumn(QStringLiteral("PRODUTO"), produto.left, produto.width, QStringLiteral("NOME")));
    small(r->numberColumn(QStringLiteral("ENTRADAS"), entradas.left, entradas.width, QStringLiteral("ENTRADA"), kQuantityMask));
    small(r->numberColumn(QStringLiteral("SAÍDAS"), saidas.left, saidas.width, QStringLiteral("SAIDA"), kQuantityMask));
    small(r->numberColumn(QStringLiteral("ATUAL"), atual.left, atual.width, QStringLiteral("ATUAL"), kQuantityMask));
    small(r->moneyColumn(QStringLiteral("CUSTO"), custo.left, custo.width, QStringLiteral("CUSTO")));
    small(r->moneyColumn(QStringLiteral("TOTAL"), total.left, total.width, QStringLiteral("TOTAL")));

    // The code appears zero-filled, as in "FORNECEDOR: 00042 - " and the name; with a blank name
    // the dash goes too and the heading ends after the code.
    report::Group& g = r->group(QStringLiteral("FORNECEDOR"), [](const report::BandContext& c) {
        const QString name = c.text(QStringLiteral("FORNECEDOR_NOME")).trimmed();
        return QStringLiteral("FORNECEDOR: ") + c.text(QStringLiteral("FORNECEDOR")) +
               (name.isEmpty() ? QString() : QStringLiteral(" - ") + name);
    });
    report::Band& footer = r->groupFooter(g, QStringLiteral("TOTAL DO FORNECEDOR"), forn.left, produto.right() - forn.left);
    r->total(footer, QStringLiteral("ENTRADA"), entradas.left, entradas.width, kQuantityMask);
    r->total(footer, QStringLiteral("SAIDA"), saidas.left, saidas.width, kQuantityMask);
    r->total(footer, QStringLiteral("TOTAL"), total.left, total.width);
    report::Band& s = r->summary(QStringLiteral("TOTAL GERAL"), custo.left - 100, 154);
    r->total(s, QStringLiteral("TOTAL"), total.left, total.width);
    r->report().setData(balanceTable(rows));
    return r;
}

// The balances arrive with the card: saldoInicial goes into the second filter line and
// saldoFinal() below the totals. The table holds only the movements, so the ENTRADA and SAIDA
// totals do not include the opening balance.
std::unique_ptr<HouseReport> movementCard(const QString& company, const stockreports::ProductName& product,
                                          const stockreports::CardFilter& period, const stockreports::Card& card)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("Ficha de movimentação do produto"), report::Paper::Letter,
                                           report::Orientation::Portrait);
    r->report().name = QStringLiteral("Ficha de movimentação do produto");
    r->setCompanyName(company);
    r->setFilterLine(QStringLiteral("PRODUTO: ") + product.codigo + QStringLiteral(" - ") + product.nome);
    r->setSecondFilterLine(QStringLiteral("PERÍODO: ") + period.inicio.toString(kShortDate) + QStringLiteral(" a ") +
                           period.fim.toString(kShortDate) + QStringLiteral("   |   SALDO INICIAL: ") +
                           report::formatNumber(card.saldoInicial, kQuantityMask));
    r->report().pageHeader.find(QStringLiteral("Filtro2"))->name(QStringLiteral("FLabelPeriodo"));

    constexpr ColumnSpan data = firstColumn(70);
    constexpr ColumnSpan historico = data.then(420);
    constexpr ColumnSpan entrada = historico.then(100);
    constexpr ColumnSpan saida = entrada.then(100);
    static_assert(saida.right() <= kLetterPortraitBand);
    r->textColumn(QStringLiteral("DATA"), data.left, data.width, QStringLiteral("DATA")).mask(kShortDate);
    r->textColumn(QStringLiteral("HISTÓRICO"), historico.left, historico.width, QStringLiteral("HISTORICO"));
    r->numberColumn(QStringLiteral("ENTRADA"), entrada.left, entrada.width, QStringLiteral("ENTRADA"), kQuantityMask);
    r->numberColumn(QStringLiteral("SAÍDA"), saida.left, saida.width, QStringLiteral("SAIDA"), kQuantityMask);

    report::Band& s = r->summary(QStringLiteral("TOTAIS DO PERÍODO"), historico.left, historico.width, 56);
    // Two lines: the period's totals, then the final balance.
    const int first = 8, second = 32;
    // The label made by summary is moved to the first line, level with the two totals. That line
    // covers 8 to 24 and the second one 32 to 48, so they do not touch.
    for (report::Element* e : {s.find(QStringLiteral("TotalRotulo"))})
        e->move({historico.left, first, historico.width, 16});
    r->total(s, QStringLiteral("ENTRADA"), entrada.left, entrada.width, kQuantityMask)
        .move({entrada.left, first, entrada.width, 16});
    r->total(s, QStringLiteral("SAIDA"), saida.left, saida.width, kQuantityMask).move({saida.left, first, saida.width, 16});
    s.label({historico.left, second, historico.width, 16}, QStringLiteral("SALDO FINAL"))
        .name(QStringLiteral("SaldoFinalRotulo"))
        .bold()
        .color(r->look().summaryText)
        .right();
    // Copied into the lambda by value, because the expression runs after this function has
    // returned, and `card` is only a reference that may be gone by then.
    const Currency finalBalance = card.saldoFinal();
    s.expr({saida.left, second, saida.width, 16}, [finalBalance](const report::BandContext&) -> Value { return finalBalance; })
        .name(QStringLiteral("SaldoFinal"))
        .bold()
        .color(r->look().summaryText)
        .mask(kQuantityMask)
        .right();

    report::Table t({QStringLiteral("DATA"), QStringLiteral("HISTORICO"), QStringLiteral("ENTRADA"), QStringLiteral("SAIDA")});
    for (const stockreports::CardLine& l : card.lines)
        t.addRow({l.data, stockreports::cardHistory(l), l.entrada, l.saida});
    r->report().setData(std::move(t));
    return r;
}

// The filter only supplies the text of the filter line; which rows are printed is settled by the
// caller. A row below its minimum carries S in ABAIXO, and that flag picks the element, and so the
// colour, that prints its stock.
std::unique_ptr<HouseReport> minimumStock(const QString& company, const stockreports::MinimumFilter& filter,
                                          const std::vector<stockreports::MinimumRow>& rows)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("Relatório de estoque mínimo"), report::Paper::Letter,
                                           report::Orientation::Portrait);
    r->report().name = QStringLiteral("Relatório de estoque mínimo");
    r->setCompanyName(company);
    lightFilterLine(*r, QStringLiteral("POSIÇÃO EM ") + filter.data.toString(kLongDate) + QStringLiteral("  |  ") +
                            (filter.onlyBelow ? QStringLiteral("SOMENTE ITENS ABAIXO DO MÍNIMO")
                                              : QStringLiteral("TODOS OS ITENS")));
    r->report().pageHeader.find(QStringLiteral("Filtro"))->name(QStringLiteral("FLabelFiltro"));
    r->report().columnHeader.setColor(kHeaderBlue);
    r->report().detail.setStripes(Qt::white, kLightStripe);

    constexpr ColumnSpan codigo = firstColumn(80);
    constexpr ColumnSpan produto = codigo.then(232);
    constexpr ColumnSpan un = produto.then(30);
    constexpr ColumnSpan forn = un.then(50);
    constexpr ColumnSpan estoque = forn.then(108);
    constexpr ColumnSpan minimo = estoque.then(80);
    constexpr ColumnSpan custo = minimo.then(80);
    static_assert(custo.right() <= kLetterPortraitBand);
    small(r->textColumn(QStringLiteral("CÓDIGO"), codigo.left, codigo.width, QStringLiteral("CODIGO")));
    small(r->textColumn(QStringLiteral("PRODUTO"), produto.left, produto.width, QStringLiteral("NOME")));
    small(r->textColumn(QStringLiteral("UN."), un.left, un.width, QStringLiteral("UNIDADE"))).center();
    // The supplier is a number in this table, not the zero-filled text of the balances, so 42
    // prints as 42.
    small(r->numberColumn(QStringLiteral("FORN."), forn.left, forn.width, QStringLiteral("FORNECEDOR"), QStringLiteral("0")));
    // Below the minimum, the stock is printed dark red and bold; otherwise in
    // the detail colour. Two places, one of them empty on each line.
    small(r->numberColumn(QStringLiteral("ESTOQUE ATUAL"), estoque.left, estoque.width,
                          [](const report::BandContext& c) -> Value {
                              return c.text(QStringLiteral("ABAIXO")) == QStringLiteral("S") ? Value{}
                                                                                             : c.value(QStringLiteral("ESTOQUE"));
                          },
                          QStringLiteral("#,##0.000")))
        .name(QStringLiteral("Estoque"));
    // Lies over the ESTOQUE ATUAL column, with the same left edge, width and mask, and gives a
    // value exactly when that column gives none. With a stock of 3, a row flagged S leaves the
    // column empty and prints the 3 here in dark red. The two tests must stay opposite, or the
    // figure appears twice or not at all.
    small(r->report().detail.expr({estoque.left, 4, estoque.width, 14}, [](const report::BandContext& c) -> Value {
        return c.text(QStringLiteral("ABAIXO")) == QStringLiteral("S") ? c.value(QStringLiteral("ESTOQUE")) : Value{};
    }))
        .name(QStringLiteral("EstoqueAbaixo"))
        .color(kDarkRed)
        .bold()
        .mask(QStringLiteral("#,##0.000"))
        .right();
    small(r->numberColumn(QStringLiteral("MÍNIMO"), minimo.left, minimo.width, QStringLiteral("MINIMO"), QStringLiteral("#,##0.000")));
    small(r->moneyColumn(QStringLiteral("CUSTO"), custo.left, custo.width, QStringLiteral("CUSTO")));

    // The class is text in this table, empty when the row has none, so products without a class
    // are kept apart from class 0. A blank group name is replaced in the heading: class 7 then
    // reads "7 - SEM GRUPO / FAMÍLIA".
    report::Group& g = r->group(QStringLiteral("CLASSE"), [](const report::BandContext& c) {
        const QString name = c.text(QStringLiteral("GRUPO_NOME")).trimmed();
        return QStringLiteral("GRUPO / FAMÍLIA: ") + c.text(QStringLiteral("CLASSE")) + QStringLiteral(" - ") +
               (name.isEmpty() ? QStringLiteral("SEM GRUPO / FAMÍLIA") : name);
    });
    // This group has no totals, so its footer is only a gap of 6 before the next group.
    g.footer.setHeight(6);

    // CLASSE, GRUPO_NOME and ABAIXO have no column on the page; the group heading and the two
    // stock expressions read them, so they must stay in the table.
    report::Table t({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("UNIDADE"), QStringLiteral("FORNECEDOR"),
                     QStringLiteral("ESTOQUE"), QStringLiteral("MINIMO"), QStringLiteral("CUSTO"), QStringLiteral("CLASSE"),
                     QStringLiteral("GRUPO_NOME"), QStringLiteral("ABAIXO")});
    for (const stockreports::MinimumRow& m : rows)
        t.addRow({m.codigo, m.nome, m.unidade, std::int64_t(m.fornecedor), m.estoque, m.minimo, m.custo,
                  m.classe ? QString::number(*m.classe) : QString(), m.grupoNome,
                  m.belowMinimum() ? QStringLiteral("S") : QStringLiteral("N")});
    r->report().setData(std::move(t));
    return r;
}

// The invoice is shown as typed, and an empty text reads as all invoices. Neither it nor the
// period selects rows here, so both must match the filter the rows were read with.
std::unique_ptr<HouseReport> stockEntries(const QString& company, const stockreports::MovementFilter& filter,
                                          const QString& invoiceTyped, const std::vector<stockreports::EntryRow>& rows)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("Relatório de entradas no estoque"), report::Paper::Letter,
                                           report::Orientation::Portrait);
    r->report().name = QStringLiteral("Relatório de entradas no estoque");
    r->setCompanyName(company);
    r->setFilterLine(periodText(filter.inicio, filter.fim) +
                     (invoiceTyped.isEmpty() ? QStringLiteral("  |  TODAS AS NOTAS FISCAIS")
                                             : QStringLiteral("  |  NOTA FISCAL: ") + invoiceTyped));
    r->textColumn(QStringLiteral("CÓDIGO"), kECodigo.left, kECodigo.width, QStringLiteral("CODIGO"));
    r->textColumn(QStringLiteral("DATA"), kEData.left, kEData.width, QStringLiteral("DATA")).mask(kShortDate).center();
    r->textColumn(QStringLiteral("PRODUTO"), kEProduto.left, kEProduto.width, QStringLiteral("NOME"));
    r->numberColumn(QStringLiteral("ENTRADA"), kEEntrada.left, kEEntrada.width, QStringLiteral("ENTRADA"),
                    QStringLiteral("#,##0.000"));
    r->moneyColumn(QStringLiteral("CUSTO"), kECusto.left, kECusto.width, QStringLiteral("CUSTO"));
    r->moneyColumn(QStringLiteral("TOTAL"), kETotal.left, kETotal.width, QStringLiteral("TOTAL"))
        .name(QStringLiteral("FLabelTotalLinha"));
    // Only TOTAL is summed, so the caption may use the room under the entries and cost columns: 80
    // + 90 = 170 wide from the left edge of the entries.
    report::Band& s = r->summary(QStringLiteral("TOTAL GERAL"), kEEntrada.left, kEEntrada.width + 90);
    r->total(s, QStringLiteral("TOTAL"), kETotal.left, kETotal.width);

    report::Table t({QStringLiteral("CODIGO"), QStringLiteral("DATA"), QStringLiteral("NOME"), QStringLiteral("ENTRADA"),
                     QStringLiteral("CUSTO"), QStringLiteral("TOTAL")});
    for (const stockreports::EntryRow& e : rows)
        t.addRow({e.codigo, e.data, e.nome, e.entrada, e.custo, e.total()});
    r->report().setData(std::move(t));
    return r;
}

// Quantities only: there is no cost or value column, and the summary adds up SAIDA alone. The
// filter line names the invoice and the product when they are given and says all of them
// otherwise; as in stockEntries, it describes the rows and does not select them.
std::unique_ptr<HouseReport> stockExits(const QString& company, const stockreports::MovementFilter& filter,
                                        const QString& invoiceTyped, const std::vector<stockreports::ExitRow>& rows)
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("Relatório de saídas do estoque"), report::Paper::Letter,
                                           report::Orientation::Portrait);
    r->report().name = QStringLiteral("Relatório de saídas do estoque");
    r->setCompanyName(company);
    lightFilterLine(*r, periodText(filter.inicio, filter.fim) +
                            (invoiceTyped.isEmpty() ? QStringLiteral("  |  TODAS AS NOTAS")
                                                    : QStringLiteral("  |  NF: ") + invoiceTyped) +
                            (filter.codigo.isEmpty() ? QStringLiteral("  |  TODOS OS PRODUTOS")
                                                     : QStringLiteral("  |  PRODUTO: ") + filter.codigo));
    r->report().columnHeader.setColor(kHeaderBlue);
    r->report().detail.setStripes(Qt::white, kLightStripe);
    small(r->textColumn(QStringLiteral("CÓDIGO"), kSCodigo.left, kSCodigo.width, QStringLiteral("CODIGO")));
    small(r->textColumn(QStringLiteral("DATA"), kSData.left, kSData.width, QStringLiteral("DATA"))).mask(kShortDate).center();
    small(r->textColumn(QStringLiteral("PRODUTO"), kSProduto.left, kSProduto.width, QStringLiteral("NOME")));
    small(r->textColumn(QStringLiteral("HISTÓRICO"), kSHistorico.left, kSHistorico.width, QStringLiteral("HISTORICO")))
        .keepBlanks();
    small(r->numberColumn(QStringLiteral("SAÍDAS"), kSSaidas.left, kSSaidas.width, QStringLiteral("SAIDA"),
                          QStringLiteral("#,##0.000")));
    // The caption starts at the product column and is 250 + 208 = 458 wide, which also takes in
    // the room under the history column, as that one has no total.
    report::Band& s = r->summary(QStringLiteral("TOTAL DE SAÍDAS"), kSProduto.left, kSProduto.width + 208);
    r->total(s, QStringLiteral("SAIDA"), kSSaidas.left, kSSaidas.width, QStringLiteral("#,##0.000"));

    report::Table t({QStringLiteral("CODIGO"), QStringLiteral("DATA"), QStringLiteral("NOME"), QStringLiteral("HISTORICO"),
                     QStringLiteral("SAIDA")});
    for (const stockreports::ExitRow& x : rows)
        t.addRow({x.codigo, x.data, x.nome, x.historico, x.saida});
    r->report().setData(std::move(t));
    return r;
}

} // namespace stockprints
