#pragma once

#include "platform/money/Currency.h"

#include <QDate>
#include <QString>

#include <optional>

// The interest a receivable title would carry if settled today, as the
// receivables window previews it, and the daily rate it is figured with.
namespace titleinterest {

struct Preview {
    int days = 0;        // days past the due date
    Currency totalRate;  // daily rate × days, in percent
    Currency interest;   // value × total rate / 100, to the cent
};

// Nothing for a title not yet overdue (due today or later) or without a due date.
std::optional<Preview> preview(const Currency& value, const Currency& dailyRate, const std::optional<QDate>& due,
                               const QDate& today);

// "  10 D/Venc.", "Tx total    3,30%", "        3,30": the window's three labels.
QString daysText(int days);
QString rateText(const Currency& totalRate);
QString interestText(const Currency& interest);

// A rate typed by the user: nothing when it is not a number; a negative rate counts as 0.
std::optional<Currency> readRate(const QString& text);

// Juros.INI in the base folder: the daily rate as typed, "0,33" when the file
// or its line is missing.
QString storedRateText();
// Writes the file whole; false with the reason in `error` when it could not.
bool storeRateText(const QString& text, QString* error);

} // namespace titleinterest
