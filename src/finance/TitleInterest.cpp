/*
 * Works out the interest on an overdue title, formats it for labels, and keeps the daily rate as
 * text in a settings file. The stored text is not checked here; readRate turns such text into the
 * rate that preview takes.
 */
#include "finance/TitleInterest.h"

#include "kit/UnitBiblioteca.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"

namespace titleinterest {

namespace {

const QString kFile = QStringLiteral("Juros.INI");
const QString kDefaultRate = QStringLiteral("0,33");

QString ratePath()
{
    return settingsPath(apppaths::baseFolder(), kFile);
}

} // namespace

std::optional<Preview> preview(const Currency& value, const Currency& dailyRate, const std::optional<QDate>& due,
                               const QDate& today)
{
    if (!due || !due->isValid())
        return std::nullopt;
    const qint64 days = due->daysTo(today);
    // Due today gives 0 days and a later due date a negative count; neither yields a preview.
    if (days <= 0)
        return std::nullopt;
    Preview p;
    p.days = int(days);
    p.totalRate = dailyRate * std::int64_t(days);
    // value × rate% straight to cents, rounded once, half away from zero:
    // both carry four decimals, so the product counts cents in units of 10^-8.
    const __int128 product = __int128(value.raw()) * p.totalRate.raw();
    // Dividing by 100 for the percent and multiplying by 100 for cents cancel out, so Scale
    // squared is the whole divisor. For 10,00 at 1,65%: 100000 × 16500 = 1650000000, which is 16
    // cents and a rest of exactly half, so 17 cents.
    const __int128 perCent = __int128(Currency::Scale) * Currency::Scale;
    __int128 cents = product / perCent;
    // The rest takes the sign of the product, hence the separate branch for negative values.
    const __int128 rest = product % perCent;
    if (rest * 2 >= perCent)
        ++cents;
    else if (rest * 2 <= -perCent)
        --cents;
    p.interest = Currency::fromCents(std::int64_t(cents));
    return p;
}

QString daysText(int days)
{
    return FormatRightAligned(QStringLiteral("###0"), 4, std::int64_t(days)) + QStringLiteral(" D/Venc.");
}

QString rateText(const Currency& totalRate)
{
    return QStringLiteral("Tx total ") + FormatRightAligned(QStringLiteral("###0.00"), 7, totalRate) + u'%';
}

QString interestText(const Currency& interest)
{
    return FormatRightAligned(QStringLiteral("##,##0.00"), 12, interest);
}

std::optional<Currency> readRate(const QString& text)
{
    const auto rate = Currency::parse(text);
    if (!rate)
        return std::nullopt;
    return rate->isNegative() ? Currency() : *rate;
}

QString storedRateText()
{
    const QStringList lines = readSettingLines(ratePath());
    // The list is tested before first(), which must not be called on an empty one.
    return lines.isEmpty() || lines.first().isEmpty() ? kDefaultRate : lines.first();
}

bool storeRateText(const QString& text, QString* error)
{
    return writeSettingsFile(ratePath(), {text}, error);
}

} // namespace titleinterest
