/*
 * Lays out a printed listing of cash withdrawals and top-ups, grouped by register, and adds up its
 * amounts while it prints. The constructor builds columns, group and summary and gives the report
 * callbacks that share one block of sums and one table of dates. ConfigurarIntervalo then sets the
 * filter line and fills that table, so it belongs before rendering and before takeReport. During
 * printing the detail band adds to the sums, each group footer shows and clears the register's
 * pair, and the summary shows the overall pair.
 */
#include "pos/UnitListSangQui.h"
#include "pos/TillMovements.h"

#include "kit/ReportHouse.h"

#include "platform/firebird/Connection.h"

namespace {

// Columns across the 740 of a Letter portrait band.
constexpr ColumnSpan kTerminal = firstColumn(70);
constexpr ColumnSpan kHistorico = kTerminal.then(380);
constexpr ColumnSpan kSangria = kHistorico.then(120);
constexpr ColumnSpan kReforco = kSangria.then(122);
// The widths alone take 70 + 380 + 120 + 122 = 692 of the 740. Widening a column so far that the
// last one passes the band's edge stops the build here.
static_assert(kReforco.right() <= kLetterPortraitBand);

// An amount to the cent, or nothing where it is zero (the column stays empty).
report::Value amountOrBlank(Currency value)
{
    // Rounding comes before the zero test, so 0.004 leaves the column empty instead of printing as
    // 0.00.
    const Currency cents = value.roundedToCents();
    if (cents == Currency())
        return {};
    return cents;
}

QString kindText(WithdrawalKind kind)
{
    switch (kind) {
    case WithdrawalKind::Withdrawals:
        return QStringLiteral("SOMENTE SANGRIAS");
    case WithdrawalKind::TopUps:
        return QStringLiteral("SOMENTE REFORÇOS");
    case WithdrawalKind::All:
        break;
    }
    return QStringLiteral("TODAS AS MOVIMENTAÇÕES");
}

void readDates(fb::Connection& db, const QString& table, const RegisterRange& range, QHash<int, QDate>& dates)
{
    // insert replaces the day already held for a register, so of two calls on the same hash the
    // later one wins, and registers it does not list keep their earlier day.
    for (const auto& [caixa, day] : pos::tillmovements::registerDays(db, table, range.inicial, range.final))
        dates.insert(caixa, day);
}

} // namespace

// The callbacks stored in the report capture shared pointers, not the form itself. A report moved
// out by takeReport can therefore still print after the form is gone.
TFormListSangQui::TFormListSangQui(fb::Connection& main)
    : m_house(std::make_unique<HouseReport>(main, QStringLiteral("SANGRIAS E REFORÇOS DE CAIXA"), report::Paper::Letter,
                                            report::Orientation::Portrait))
{
    HouseReport& r = *m_house;
    r.report().name = QStringLiteral("Sangrias e reforços de caixa");

    r.textColumn(QStringLiteral("TERMINAL"), kTerminal.left, kTerminal.width, QStringLiteral("TERMINAL"))
        .mask(QStringLiteral("0"));
    r.textColumn(QStringLiteral("HISTÓRICO"), kHistorico.left, kHistorico.width, QStringLiteral("HISTORICO"));
    r.numberColumn(
        QStringLiteral("SANGRIA"), kSangria.left, kSangria.width,
        [](const report::BandContext& c) { return amountOrBlank(c.money(QStringLiteral("SANGRIA_VALOR"))); },
        report::kMoneyMask);
    r.numberColumn(
        QStringLiteral("REFORÇO"), kReforco.left, kReforco.width,
        [](const report::BandContext& c) { return amountOrBlank(c.money(QStringLiteral("REFORCO_VALOR"))); },
        report::kMoneyMask);

    // The sums add the amounts as printed, so the lines add up to the subtotals.
    r.report().detail.beforePrint = [sums = m_sums](report::BandContext& c) {
        // Two lines of 0.004 print empty and add 0.00; summed unrounded they would give 0.008 and
        // print as 0.01.
        const Currency sangria = c.money(QStringLiteral("SANGRIA_VALOR")).roundedToCents();
        const Currency reforco = c.money(QStringLiteral("REFORCO_VALOR")).roundedToCents();
        sums->grupoSangria += sangria;
        sums->grupoReforco += reforco;
        sums->sangria += sangria;
        sums->reforco += reforco;
    };

    report::Group& g = r.group(QStringLiteral("CAIXA"), [dates = m_shownDates](const report::BandContext& c) {
        const report::Value& v = c.value(QStringLiteral("CAIXA"));
        // A value that is not held as a 64-bit integer, null included, counts as register 0.
        const int caixa = std::holds_alternative<std::int64_t>(v) ? int(std::get<std::int64_t>(v)) : 0;
        const auto it = dates->constFind(caixa);
        const QString data =
            it == dates->constEnd() ? QStringLiteral("DATA NÃO LOCALIZADA") : it->toString(QStringLiteral("dd/MM/yyyy"));
        // Register 42 reads "CAIXA 000042".
        return QStringLiteral("CAIXA %1  |  DATA: %2").arg(caixa, 6, 10, QLatin1Char('0')).arg(data);
    });

    // Adds a bold amount whose getter runs when the band prints, so it shows the sum reached by
    // then and not the one at layout time.
    const auto value = [&r](report::Band& band, int left, int width, int top, std::function<Currency()> get,
                            const QColor& color) {
        report::Font bold;
        bold.bold = true;
        band.expr({left, top, width, 16}, [get = std::move(get)](const report::BandContext&) -> report::Value {
                return get();
            })
            .font(bold)
            .color(color)
            .mask(report::kMoneyMask)
            .right();
    };

    report::Band& footer = r.groupFooter(g, QStringLiteral("SUBTOTAL DO CAIXA:"), kHistorico.left, kHistorico.width);
    value(footer, kSangria.left, kSangria.width, 7, [s = m_sums] { return s->grupoSangria; }, r.look().groupFooterValues);
    value(footer, kReforco.left, kReforco.width, 7, [s = m_sums] { return s->grupoReforco; }, r.look().groupFooterValues);
    // Cleared after printing, because the footer's own amounts read these sums; the next register
    // then starts from zero.
    footer.afterPrint = [sums = m_sums](report::BandContext&) {
        sums->grupoSangria = Currency();
        sums->grupoReforco = Currency();
    };

    report::Band& s = r.summary(QStringLiteral("TOTAL GERAL:"), kHistorico.left, kHistorico.width, 60);
    // Two lines: the totals, then the balance under them.
    s.find(QStringLiteral("TotalRotulo"))->move({kHistorico.left, 10, kHistorico.width, 16});
    value(s, kSangria.left, kSangria.width, 10, [s = m_sums] { return s->sangria; }, r.look().summaryText);
    value(s, kReforco.left, kReforco.width, 10, [s = m_sums] { return s->reforco; }, r.look().summaryText);
    report::Font bold;
    bold.bold = true;
    s.label({kHistorico.left, 34, kHistorico.width, 16}, QStringLiteral("SALDO (REFORÇO - SANGRIA):"))
        .name(QStringLiteral("SaldoRotulo"))
        .font(bold)
        .color(r.look().summaryText)
        .right();
    // Top-ups of 100.00 against withdrawals of 250.00 give -150.00.
    value(s, kReforco.left, kReforco.width, 34, [s = m_sums] { return s->reforco - s->sangria; }, r.look().summaryText);

    // A second rendering starts from zero instead of adding to the first. The sums stay in place
    // afterwards for the total getters to read.
    r.report().onStart = [sums = m_sums] { *sums = Sums{}; };
}

void TFormListSangQui::ConfigurarIntervalo(const RegisterRange& range, WithdrawalKind kind, fb::Connection& main,
                                           fb::Connection& local)
{
    // takeReport leaves this pointer null; the filter line and both date tables then stay as they
    // are.
    if (!m_house)
        return;
    m_house->setFilterLine(
        QStringLiteral("CAIXAS: %1 A %2  |  %3").arg(range.inicial).arg(range.final).arg(kindText(kind)));
    QHash<int, QDate> dates;
    // The main database is read first so that the local read can overwrite its days.
    readDates(main, QStringLiteral("FATURA"), range, dates);
    // This terminal's opening day is the register's own date.
    readDates(local, QStringLiteral("CONTDATA"), range, dates);
    // Both tables change only after the two reads succeed. The shown one is assigned in place,
    // since the group heading holds a pointer to that same hash.
    m_dates = dates;
    *m_shownDates = dates;
}
