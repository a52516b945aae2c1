#pragma once

#include "platform/money/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The clock the till forms stamp their vouchers with; tests fix it.
using TillClock = std::function<QDateTime()>;
QDateTime tillNow(const TillClock& clock);

// An amount typed in a till form: "1.234,56", "12,5" or "12.5". A text that is
// not a number, or that has more than two decimals, gives nothing: it is never
// taken as 0.
std::optional<Currency> readTillAmount(const QString& text);

// A till expense's receipt, built from the form's fields as they stand.
struct TillExpenseReceiptText {
    QString company;
    QString city;
    Currency amount;
    QString description;
    int caixa = 0;
    QDate date;
    QDateTime printedAt;
};
QStringList tillExpenseReceiptLines(const TillExpenseReceiptText& receipt);

// The voucher of one withdrawal or top-up.
struct WithdrawalVoucherText {
    bool topUp = false;
    QString company;
    QString address;
    QString city;
    QString state;
    int terminal = 0;
    QDateTime printedAt;
    Currency amount;
    QString description;
    QString operatorName;
};
QStringList withdrawalVoucherLines(const WithdrawalVoucherText& voucher);
