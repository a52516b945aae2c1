/*
 * Lays out one register's sales as a landscape report with a line per sale and a totals band.
 * Columns and totals read their money through the same two rounding helpers, and each detail line
 * adds its values to a shared Sums just before it prints. Call ConfigurarCaixa before
 * takeReport(), which moves the report out of this object.
 */
#include "pos/UnitVenDiaQui.h"

#include "kit/ReportHouse.h"

namespace {

// Across the 980 of a Letter landscape band.
constexpr ColumnSpan kNota = firstColumn(100);
// Each column is placed from the one before it, so widening one shifts all that follow.
constexpr ColumnSpan kData = kNota.then(80);
constexpr ColumnSpan kHora = kData.then(70);
constexpr ColumnSpan kCliente = kHora.then(330);
constexpr ColumnSpan kVend = kCliente.then(50);
constexpr ColumnSpan kBruto = kVend.then(95);
constexpr ColumnSpan kDesconto = kBruto.then(90);
constexpr ColumnSpan kLiquido = kDesconto.then(93);
// The widths alone add up to 908; a wider column that pushes the last one past the band stops the
// build.
static_assert(kLiquido.right() <= kLetterLandscapeBand);

// Rounding happens per line, before adding. Two lines of 10,004 print as 10,00 each and total
// 20,00; adding the raw values would give 20,01.
Currency gross(const report::BandContext& c)
{
    return c.money(QStringLiteral("VALOR_BRUTO")).roundedToCents();
}
Currency discount(const report::BandContext& c)
{
    return c.money(QStringLiteral("DESCONTOS")).roundedToCents();
}

} // namespace

TFormVenDiaQui::TFormVenDiaQui(fb::Connection& main)
    : m_house(std::make_unique<HouseReport>(main, QStringLiteral("RELATÓRIO DE VENDAS POR CAIXA"), report::Paper::Letter,
                                            report::Orientation::Landscape))
{
    HouseReport& r = *m_house;
    r.report().name = QStringLiteral("Vendas por caixa");
    r.textColumn(QStringLiteral("NOTA"), kNota.left, kNota.width, QStringLiteral("NOTA")).mask(QStringLiteral("0"));
    r.textColumn(QStringLiteral("DATA"), kData.left, kData.width, QStringLiteral("DATA_VENDA"))
        .mask(QStringLiteral("dd/MM/yyyy"));
    r.textColumn(QStringLiteral("HORA"), kHora.left, kHora.width, QStringLiteral("HORA_VENDA")).blankAs(QStringLiteral("-"));
    r.textColumn(QStringLiteral("CLIENTE"), kCliente.left, kCliente.width, QStringLiteral("CLIENTE"));
    r.textColumn(QStringLiteral("VEND."), kVend.left, kVend.width, QStringLiteral("VENDEDOR")).mask(QStringLiteral("0"));
    r.numberColumn(
        QStringLiteral("VLR. BRUTO"), kBruto.left, kBruto.width,
        [](const report::BandContext& c) -> report::Value { return gross(c); }, report::kMoneyMask);
    r.numberColumn(
        QStringLiteral("DESCONTO"), kDesconto.left, kDesconto.width,
        [](const report::BandContext& c) -> report::Value { return discount(c); }, report::kMoneyMask);
    // The net as printed is the printed gross less the printed discount, so
    // every line and the totals agree to the cent.
    r.numberColumn(
        QStringLiteral("VLR. LÍQUIDO"), kLiquido.left, kLiquido.width,
        [](const report::BandContext& c) -> report::Value { return gross(c) - discount(c); }, report::kMoneyMask);

    // The closures hold the sums through a shared pointer, so they stay valid when the report
    // outlives this object after takeReport().
    r.report().detail.beforePrint = [sums = m_sums](report::BandContext& c) {
        sums->bruto += gross(c);
        sums->desconto += discount(c);
        sums->liquido += gross(c) - discount(c);
    };

    report::Band& s = r.summary(QStringLiteral("TOTAIS DO CAIXA"), kCliente.left, kCliente.width);
    report::Font bold;
    bold.bold = true;
    // Centres a box 16 high in the band: a height of 24 gives a top of 4.
    const int top = (s.height() - 16) / 2;
    const auto total = [&](const ColumnSpan& col, const QString& name, std::function<Currency(const Sums&)> get) {
        s.expr({col.left, top, col.width, 16},
               [sums = m_sums, get = std::move(get)](const report::BandContext&) -> report::Value { return get(*sums); })
            .name(name)
            .font(bold)
            .color(r.look().summaryText)
            .mask(report::kMoneyMask)
            .right();
    };
    total(kBruto, QStringLiteral("TotalBruto"), [](const Sums& x) { return x.bruto; });
    total(kDesconto, QStringLiteral("TotalDesconto"), [](const Sums& x) { return x.desconto; });
    total(kLiquido, QStringLiteral("TotalLiquido"), [](const Sums& x) { return x.liquido; });

    // Without this reset a second rendering would add to the first, and a total of 100,00 would
    // print as 200,00.
    r.report().onStart = [sums = m_sums] { *sums = Sums{}; };
}

// Register 12 reads "CAIXA: 00012". Once takeReport() has moved the report out, the call does
// nothing.
void TFormVenDiaQui::ConfigurarCaixa(int caixa)
{
    if (m_house)
        m_house->setFilterLine(QStringLiteral("CAIXA: %1").arg(caixa, 5, 10, QLatin1Char('0')));
}
