/*
 * Turns the figures of a confirmed sale into the keys and texts that go with it: payment codes cut
 * from the drop-down text, the sale number, its printed reference and the service order behind a
 * line.
 */
#include "pos/ConcludedSale.h"

#include <limits>

namespace pos {

std::optional<int> SalePayment::formCode() const
{
    bool ok = false;
    const int code = text.left(2).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return code;
}

QString SalePayment::settlementFlag() const
{
    return text.mid(2, 1);
}

std::optional<std::int64_t> saleNumber(int openCashNumber, std::int64_t tipbaixa)
{
    if (openCashNumber < 0 || tipbaixa < 0)
        return std::nullopt;
    // Joined as text, not added: register 5 and value 42 give "050042", read back as 50042. A
    // value above 9999 simply takes more digits.
    const QString digits = QStringLiteral("%1%2")
                               .arg(openCashNumber, 2, 10, QLatin1Char('0'))
                               .arg(tipbaixa, 4, 10, QLatin1Char('0'));
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return std::int64_t(value);
}

QString saleReference(int openCashNumber, std::int64_t tipbaixa)
{
    return QStringLiteral("Cx:%1 Num:%2")
        .arg(openCashNumber, 2, 10, QLatin1Char('0'))
        .arg(tipbaixa, 5, 10, QLatin1Char('0'));
}

const ServiceOrderDetail* ConcludedSale::serviceOrder(const QString& lineCode) const
{
    // A linear search; the pointer returned lasts only while serviceOrders is not changed.
    for (const auto& order : serviceOrders)
        if (order.lineCode == lineCode)
            return &order;
    return nullptr;
}

} // namespace pos
