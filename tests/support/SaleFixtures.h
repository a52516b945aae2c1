#pragma once

#include "foundation/TabPedido.h"
#include "pos/ConcludedSale.h"
#include "support/Money.h"

#include <QDateTime>
#include <QString>

// Sales as the closes hand them over, shared by the receipt and reprint tests.
namespace testing_support {

inline const QDateTime kSaleConfirmedAt(QDate(2024, 3, 15), QTime(14, 5, 9));

// A sale line: the name padded as the billing screen keeps it, no promotion.
inline PedidoLine saleItem(int linha, const char* code, const char* name, const char* quantity, const char* price,
                           const char* listPrice)
{
    PedidoLine l;
    l.ID = linha;
    l.Linha = linha;
    l.Codigo = QString::fromUtf8(code);
    l.Nome = QString::fromUtf8(name).leftJustified(39, u' ');
    l.Quantidade = money(quantity);
    l.Valor = money(price);
    l.SEMDESCONTO = money(listPrice);
    l.ATIVAPROM = QStringLiteral("N");
    return l;
}

inline pos::SalePayment salePayment(const char* text, const char* typed, const char* net)
{
    return pos::SalePayment{QString::fromUtf8(text), money(typed), money(net)};
}

inline pos::SaleCustomerRow joseDaSilva()
{
    return pos::SaleCustomerRow{QStringLiteral("27"),     QStringLiteral("JOSE DA SILVA"),
                                QStringLiteral("RUA DAS FLORES 120"), QStringLiteral("CENTRO"),
                                QStringLiteral("ITAPEMA"), QStringLiteral("SC"),
                                QStringLiteral("(47) 3368-1234")};
}

// Register 5, generator value 42, terminal 3, seller 2 (CARLOS), no customer.
inline pos::ConcludedSale registerFiveSale()
{
    pos::ConcludedSale s;
    s.date = kSaleConfirmedAt.date();
    s.confirmedAt = kSaleConfirmedAt;
    s.dueDate = s.date.addDays(30);
    s.tipbaixa = 42;
    s.openCash = 5;
    s.nota = pos::saleNumber(5, 42).value();
    s.terminal = 3;
    s.seller = QStringLiteral("2");
    s.sellerName = QStringLiteral("CARLOS");
    return s;
}

} // namespace testing_support
