#pragma once

#include "platform/firebird/Connection.h"
#include "pos/ConcludedSale.h"
#include "pos/CreditSaleWriter.h"
#include "pos/InstalmentPlan.h"
#include "pos/SaleWriter.h"
#include "store/TabPedido.h"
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

// A quick close on register 5 of terminal 1 for the walk-in customer (code 1),
// `discount` off `amount`, the rest paid in cash.
inline pos::ConcludedSale walkInQuickSale(const QDate& day, std::int64_t tipbaixa, const QString& seller,
                                          const char* amount, const char* discount, std::vector<PedidoLine> lines)
{
    pos::ConcludedSale s;
    s.date = day;
    s.confirmedAt = QDateTime(day, QTime(10, 0));
    s.dueDate = day.addDays(30);
    s.tipbaixa = tipbaixa;
    s.openCash = 5;
    s.nota = pos::saleNumber(5, tipbaixa).value();
    s.terminal = 1;
    s.customerCode = QStringLiteral("1");
    s.seller = seller;
    s.amount = money(amount);
    s.discount = money(discount);
    const Currency paid = s.amount - s.discount;
    s.payments[0] = {QStringLiteral("01S - DINHEIRO"), paid, paid};
    s.lines = std::move(lines);
    return s;
}

// A credit close on register 5 of terminal 2 for the walk-in customer, drawing
// sale number 42 (the walk-in quick close's), `discount` off `amount` tagged on
// its lines as that close tags them, the rest paid down at once.
inline pos::CreditSale walkInCreditSale(fb::Connection& main, const QDate& day, const QString& seller,
                                        const char* amount, const char* discount, std::vector<PedidoLine> lines)
{
    main.execute(QStringLiteral("set generator TIPBAIXA to 41"));
    pos::CreditSale c;
    c.sale.date = day;
    c.sale.confirmedAt = QDateTime(day, QTime(11, 0));
    c.sale.terminal = 2;
    c.sale.openCash = 5;
    c.sale.customerCode = QStringLiteral("1");
    c.sale.customerRow = pos::OpenCustomerRow(main, QStringLiteral("1"));
    c.sale.seller = seller;
    c.sale.amount = money(amount);
    c.sale.discount = money(discount);
    c.sale.lines = std::move(lines);
    c.subtotal = c.sale.amount - c.sale.discount;
    c.discountTag = pos::discountTag(c.sale.discount, c.sale.amount).value_or(QString());
    c.downTyped = c.downTaken = c.subtotal;
    c.downForm = 1;
    return c;
}

} // namespace testing_support
