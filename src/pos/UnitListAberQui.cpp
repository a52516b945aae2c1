/*
 * Lays out the printed listing of opening amounts and keeps its count and total. The constructor
 * defines the columns, the summary band and the callbacks that reset, update and read the sums;
 * ConfigurarIntervalo adds the line describing the filter. The callbacks share the sums through a
 * shared_ptr, so the report keeps working after takeReport has handed it over.
 */
#include "pos/UnitListAberQui.h"

#include "kit/ReportHouse.h"

namespace {

// Across the 740 of a Letter portrait band.
constexpr ColumnSpan kCaixa = firstColumn(70);
// Each column starts from the one before it, so changing a width moves the columns to its right.
// The widths add up to 682, which leaves 58 of the 740 for any offsets.
constexpr ColumnSpan kData = kCaixa.then(90);
constexpr ColumnSpan kOperador = kData.then(260);
constexpr ColumnSpan kNumerador = kOperador.then(110);
constexpr ColumnSpan kAbertura = kNumerador.then(152);
// Stops the build if a wider column would push the last one past the edge of the band.
static_assert(kAbertura.right() <= kLetterPortraitBand);

} // namespace

TFormListAberQui::TFormListAberQui(fb::Connection& main)
    : m_house(std::make_unique<HouseReport>(main, QStringLiteral("VALORES DE ABERTURA DOS CAIXAS"), report::Paper::Letter,
                                            report::Orientation::Portrait))
{
    HouseReport& r = *m_house;
    r.report().name = QStringLiteral("Valores de abertura dos caixas");
    r.textColumn(QStringLiteral("CAIXA"), kCaixa.left, kCaixa.width, QStringLiteral("CAIXA")).mask(QStringLiteral("0"));
    r.textColumn(QStringLiteral("DATA"), kData.left, kData.width, QStringLiteral("DATA"))
        .mask(QStringLiteral("dd/MM/yyyy"));
    r.textColumn(QStringLiteral("OPERADOR"), kOperador.left, kOperador.width, QStringLiteral("OPERADOR"));
    r.numberColumn(QStringLiteral("NUMERADOR"), kNumerador.left, kNumerador.width, QStringLiteral("NUMERADOR"),
                   QStringLiteral("0"));
    r.moneyColumn(QStringLiteral("ABERTURA"), kAbertura.left, kAbertura.width, QStringLiteral("ABERTURA"));

    // Each amount is rounded before it is added, so the total matches the printed lines: two
    // openings of 10.004 print as 10.00 each and total 20.00, whereas adding first would give
    // 20.008, printed as 20.01.
    r.report().detail.beforePrint = [sums = m_sums](report::BandContext& c) {
        sums->quantidade += 1;
        sums->total += c.money(QStringLiteral("ABERTURA")).roundedToCents();
    };

    // The label takes the space from the left edge of DATA to the right edge of OPERADOR, leaving
    // the next columns free for the count and the total.
    report::Band& s = r.summary(QStringLiteral("TOTAL DAS ABERTURAS:"), kData.left, kOperador.left + kOperador.width - kData.left);
    report::Font bold;
    bold.bold = true;
    // Centres the 16-high texts in the band; a band height of 30 would give a top of 7.
    const int top = (s.height() - 16) / 2;
    s.expr({kNumerador.left, top, kNumerador.width, 16},
           [sums = m_sums](const report::BandContext&) -> report::Value {
               return QStringLiteral("%1 caixa(s)").arg(sums->quantidade);
           })
        .name(QStringLiteral("TotalQuantidade"))
        .font(bold)
        .color(r.look().summaryText)
        .right();
    s.expr({kAbertura.left, top, kAbertura.width, 16},
           [sums = m_sums](const report::BandContext&) -> report::Value { return sums->total; })
        .name(QStringLiteral("TotalAbertura"))
        .font(bold)
        .color(r.look().summaryText)
        .mask(report::kMoneyMask)
        .right();

    // Starts each rendering from zero. Without it, rendering the report a second time would add to
    // the previous count and total.
    r.report().onStart = [sums = m_sums] { *sums = Sums{}; };
}

// Has an effect only before takeReport; after that m_house is null and the call does nothing. For
// registers 3 to 8 the line begins "CAIXAS: 3 A 8".
void TFormListAberQui::ConfigurarIntervalo(const RegisterRange& range, bool nonZeroOnly)
{
    if (!m_house)
        return;
    m_house->setFilterLine(QStringLiteral("CAIXAS: %1 A %2  |  %3")
                               .arg(range.inicial)
                               .arg(range.final)
                               .arg(nonZeroOnly ? QStringLiteral("SOMENTE ABERTURAS DIFERENTES DE ZERO")
                                                : QStringLiteral("TODOS OS VALORES DE ABERTURA")));
}
