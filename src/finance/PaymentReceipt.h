#pragma once

#include "platform/money/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;

// "RECIBO DE PAGAMENTO": the receipt of one title settled in the receivables
// window, a plain text for the receipt printer.
namespace paymentreceipt {

struct Input {
    QString companyName;
    QString companyAddress;
    QString companyCity;
    QString companyState;
    QString companyCnpj;
    QString customer;
    QDateTime now;      // printed as the moment of the receipt
    int caixa = 0;      // the register it was booked on
    int terminal = 0;
    QString title;
    QString issued;     // the three dates as the window shows them
    QString due;
    QString paid;
    Currency amount;    // received
    Currency interest;  // negative: a discount
};

QStringList build(const Input& in);

// Sends the receipt where Cupom.INI says (the viewer when it says nothing). A
// failure is told to the user and the receipt stays in the viewer; it never
// touches the settlement already written. Answers whether it went out.
bool print(const Input& in, QWidget* parent);

} // namespace paymentreceipt
