#pragma once

#include "platform/money/Currency.h"
#include "store/Receivables.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The texts of the customer current account: its statement, the 40-column
// voucher of a posting and the reprint of a sale's receipt. Pure: the window
// reads what they need and hands it in.
namespace currentaccount {

inline constexpr int kVoucherWidth = 40;

// "#,##0.00" with the decimal comma; a negative amount keeps its minus sign.
QString money(Currency amount);

// The statement: a heading, a rule, one line per account row with the running
// balance, a closing rule; and its totals.
struct Statement {
    QStringList lines;
    Currency debits;
    Currency credits;
    Currency balance; // debits less credits: what the customer owes
    // The account row shown on text line `line`, or -1 (heading, rules).
    int rowOfLine(int line) const;
};
inline const QString kStatementHeading =
    QStringLiteral("DOCUMENTO  EMISSÃO    VENCIMENTO DESCRIÇÃO                   DÉBITO      CRÉDITO        SALDO FORMA");
Statement statement(const std::vector<receivables::AccountLine>& rows);

// Appends `text` after `label`, wrapped at its blanks to `width` columns; the
// lines after the first are indented by the label's width. A label that
// leaves fewer than 8 columns gives the text the full width.
void AdicionarTextoQuebrado(QStringList& lines, const QString& label, int width, const QString& text);

// The label and "R$ " with the amount, filling 40 columns; when they do not fit
// with a blank between them, the label alone and the amount right-aligned
// below it.
QStringList LinhaDeValor(const QString& label, Currency amount);

struct Voucher {
    bool credit = true;
    std::int64_t number = 0;
    QDateTime now;
    int caixa = 0;
    int terminal = 0;
    QString companyName;
    QString companyAddress;
    QString companyCity;
    QString companyState;
    int customerCode = 0;
    QString customerName;
    QString customerAddress;
    QString customerCity;
    QString customerState;
    QString description; // as typed: printed whole however much was stored
    QString formCode;    // credits only
    QString formName;
    Currency previousBalance;
    Currency amount;
    Currency newBalance() const { return credit ? previousBalance - amount : previousBalance + amount; }
};
QStringList MontarComprovante(const Voucher& v);

// A sale read back for its receipt: the FATURA row and its stock lines.
struct ReprintSale {
    std::int64_t nota = 0;
    int terminal = 0;
    QString customerName;
    Currency acrescimo;
    Currency descontos;
    struct Item {
        QString code;
        QString name; // empty when the product is gone
        Currency quantity;
        Currency price;
    };
    std::vector<Item> items;
};
struct Reprint {
    QString companyName;
    QString companyAddress;
    ReprintSale sale;
    QStringList footer; // Comanda.INI as stored
};
QStringList reprintText(const Reprint& r);

} // namespace currentaccount
