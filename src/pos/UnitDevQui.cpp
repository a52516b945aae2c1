/*
 * Builds the returned-goods report in a HouseReport: the constructor lays out the columns, the
 * summary and a default filter text. While the report renders, its start hook clears a totals
 * block, the detail hook adds each row to it and the summary expressions read it back. The form
 * and those callbacks share the block by shared_ptr, so the totals outlive whichever side goes
 * first. The filter text has to be set before takeReport hands the report over, because both
 * setters do nothing afterwards.
 */
#include "pos/UnitDevQui.h"

#include "kit/ReportHouse.h"

namespace {

const QString kQuantityMask = QStringLiteral("#,##0.###");

// Columns across the 980 of a Letter landscape band.
// Product names take up to 40 characters and histories 39, in capitals mostly.
constexpr ColumnSpan kData = firstColumn(66);
// Each span is chained from the one before it, so a changed width moves every column to its right.
// The eight widths add up to 908, which leaves 72 of the 980 for any offsets and gaps.
constexpr ColumnSpan kCodigo = kData.then(84);
constexpr ColumnSpan kProduto = kCodigo.then(264);
constexpr ColumnSpan kQuant = kProduto.then(56);
constexpr ColumnSpan kHistorico = kQuant.then(218);
constexpr ColumnSpan kNf = kHistorico.then(62);
constexpr ColumnSpan kUnitario = kNf.then(72);
constexpr ColumnSpan kTotal = kUnitario.then(86);
static_assert(kTotal.right() <= kLetterLandscapeBand);

} // namespace

TFormDevQui::TFormDevQui(fb::Connection& main)
    : m_house(std::make_unique<HouseReport>(main, QStringLiteral("Relatório de mercadorias devolvidas"), report::Paper::Letter,
                                            report::Orientation::Landscape))
{
    buildColumns();
    buildSummary();
    ConfigurarPeriodo(QDate::currentDate(), QDate::currentDate());
    ConfigurarProduto(QString());

    // Preview, print and each export render again; each starts from zero.
    m_house->report().onStart = [totals = m_totals] { *totals = Totals{}; };
}

TFormDevQui::~TFormDevQui() = default;

void TFormDevQui::ConfigurarPeriodo(const QDate& inicio, const QDate& fim)
{
    const QString format = QStringLiteral("dd/MM/yy");
    if (m_house)
        m_house->setFilterLine(QStringLiteral("PERÍODO: ") + inicio.toString(format) + QStringLiteral(" A ") +
                               fim.toString(format));
}

void TFormDevQui::ConfigurarProduto(const QString& codigo)
{
    if (!m_house)
        return;
    const QString shown = codigo.trimmed().isEmpty() ? QStringLiteral("TODOS") : codigo.trimmed();
    m_house->setSecondFilterLine(QStringLiteral("PRODUTO: ") + shown);
    // Only the period is bold.
    m_house->report().pageHeader.find(QStringLiteral("Filtro2"))->bold(false);
}

void TFormDevQui::buildColumns()
{
    HouseReport& r = *m_house;
    r.textColumn(QStringLiteral("DATA"), kData.left, kData.width, QStringLiteral("DATA_MOVIMENTO"))
        .mask(QStringLiteral("dd/MM/yyyy"));
    r.textColumn(QStringLiteral("CÓDIGO"), kCodigo.left, kCodigo.width, QStringLiteral("CODIGO"));
    r.textColumn(QStringLiteral("PRODUTO"), kProduto.left, kProduto.width, QStringLiteral("PRODUTO"));
    r.numberColumn(QStringLiteral("QUANT."), kQuant.left, kQuant.width, QStringLiteral("QUANTIDADE"), kQuantityMask);
    r.textColumn(QStringLiteral("HISTÓRICO"), kHistorico.left, kHistorico.width, QStringLiteral("HISTORICO"));
    r.numberColumn(QStringLiteral("NF"), kNf.left, kNf.width, QStringLiteral("NOTA_FISCAL"), QStringLiteral("0"))
        .blankAs(QStringLiteral("-"));
    r.moneyColumn(QStringLiteral("VLR. UNIT."), kUnitario.left, kUnitario.width, QStringLiteral("VALOR_UNITARIO"));
    r.moneyColumn(QStringLiteral("TOTAL"), kTotal.left, kTotal.width, QStringLiteral("VALOR_TOTAL"));

    // The value total adds the line totals as printed (to the cent), so the
    // printed lines add up to the printed total.
    r.report().detail.beforePrint = [totals = m_totals](report::BandContext& c) {
        // Quantities are added as they are, line totals only after rounding. Three lines of 10.004
        // print as 10.00 each and add up to 30.00; unrounded they would give 30.012 and print
        // 30.01.
        totals->quantidade += report::toMoney(c.value(QStringLiteral("QUANTIDADE")));
        totals->valor += report::toMoney(c.value(QStringLiteral("VALOR_TOTAL"))).roundedToCents();
    };
}

void TFormDevQui::buildSummary()
{
    HouseReport& r = *m_house;
    report::Band& s = r.summary(QStringLiteral("TOTAIS DO RELATÓRIO"), kProduto.left, kProduto.width);
    report::Font bold;
    bold.bold = true;
    // Centres the 16-high texts in the band: a height of 40 gives a top of 12.
    const int top = (s.height() - 16) / 2;
    // Evaluated when the band prints, not when it is built, so it returns what the detail rows
    // have added by then.
    s.expr({kQuant.left, top, kQuant.width, 16}, [totals = m_totals](const report::BandContext&) -> report::Value {
         return totals->quantidade;
     })
        .name(QStringLiteral("TotalQuantidade"))
        .font(bold)
        .color(r.look().summaryText)
        .mask(kQuantityMask)
        .right();
    s.expr({kTotal.left, top, kTotal.width, 16}, [totals = m_totals](const report::BandContext&) -> report::Value {
         return totals->valor;
     })
        .name(QStringLiteral("TotalValor"))
        .font(bold)
        .color(r.look().summaryText)
        .money()
        .right();
}
