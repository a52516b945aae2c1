#pragma once

#include "store/Company.h"
#include "store/NamedStatement.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace fb {
class Connection;
}

// Redeeming a customer's loyalty points. The points are taken off in one
// conditional update, so a sale adding points meanwhile is never undone and
// a balance spent meanwhile is never overdrawn.
namespace pointsredemption {

// The customer's whole points as stored now (none stored: 0).
qint64 available(fb::Connection& db, int customerCode);

// What the window reads of a typed amount: a whole number, or a refusal.
struct Amount {
    qint64 points = 0;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};
Amount readAmount(const QString& typed);

inline const QString kAboveBalance = QStringLiteral("Valor superior ao pontos obtidos");
inline const QString kNegative = QStringLiteral("Valor negativo não permitido");

// Takes `points` off when the customer still holds at least that many; the
// points left when it did, nothing when the balance no longer covers them.
std::optional<qint64> redeem(fb::Connection& db, int customerCode, qint64 points);

// The customer lines the voucher prints.
struct VoucherCustomer {
    int code = 0;
    QString nome, endereco, bairro, cidade, estado, fone;
};
std::optional<VoucherCustomer> voucherCustomer(fb::Connection& db, int customerCode);

// The 40-column redemption voucher.
QStringList voucher(const CompanyRow& company, const VoucherCustomer& customer, int terminal, qint64 redeemed,
                    const QDateTime& now);

StatementList statements();

} // namespace pointsredemption
