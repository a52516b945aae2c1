#pragma once

#include "platform/firebird/Connection.h"
#include "pos/CreditSaleWriter.h"
#include "support/Money.h"

#include <QDate>

namespace testing_support {

// Customer 7 (MARIA SILVA where the store has none) buys 4 CAFE 500G for 60,00 on `day` at register 5 of
// terminal 1, in two instalments of form 05 CREDIARIO, which does not settle
// at once: two open titles of the sale. Answers the sale's number.
inline std::int64_t seedCreditInstalments(fb::Connection& main, const QDate& day)
{
    // What the store lacks of the form, the customer and the product; a store
    // that has them keeps its own.
    const auto missing = [&main](const char* sql) { return !main.queryFirst(QString::fromLatin1(sql)); };
    if (missing("select first 1 ID from FORMAPAGA where CD = 5"))
        main.execute(QStringLiteral("insert into FORMAPAGA (ID, CD, NOME, BX) select coalesce(max(ID), 0) + 1, 5, "
                                    "'CREDIARIO', 'N' from FORMAPAGA"));
    if (missing("select first 1 ID from CLIENTES where CODIGO = 7"))
        main.execute(QStringLiteral("insert into CLIENTES (ID, CODIGO, NOME, ENDERECO, CIDADE, ESTADO) select "
                                    "coalesce(max(ID), 0) + 1, 7, 'MARIA SILVA', 'RUA DAS FLORES 10', 'CAMPINAS', "
                                    "'SP' from CLIENTES"));
    if (missing("select first 1 ID from PRODUTOS where CODIGO = '000200'"))
        main.execute(QStringLiteral("insert into PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO, UNIDADE) select "
                                    "coalesce(max(ID), 0) + 1, '000200', 'CAFE 500G', 15, 9, 'UN' from PRODUTOS"));
    const QString name = main.queryFirst(QStringLiteral("select NOME from CLIENTES where CODIGO = 7"))->at(0).toString();
    pos::CreditSale credit;
    credit.sale.date = day;
    credit.sale.confirmedAt = QDateTime(day, QTime(9, 30));
    credit.sale.dueDate = day.addDays(30);
    credit.sale.terminal = 1;
    credit.sale.openCash = 5;
    credit.sale.customerCode = QStringLiteral("7");
    credit.sale.customerName = name;
    // The credit close takes its customer from the row found at confirmation.
    credit.sale.customerRow = pos::SaleCustomerRow{QStringLiteral("7"), name,
                                                   QStringLiteral("RUA DAS FLORES 10"), QString(),
                                                   QStringLiteral("CAMPINAS"), QStringLiteral("SP"), QString()};
    PedidoLine l;
    l.ID = l.Linha = 1;
    l.Codigo = QStringLiteral("000200");
    l.Nome = QStringLiteral("CAFE 500G");
    l.Quantidade = money("4");
    l.Valor = money("15,00");
    credit.sale.lines = {l};
    credit.sale.amount = credit.subtotal = money("60,00");
    pos::InstalmentPlanInputs in;
    in.total = money("60,00");
    in.formCode = QStringLiteral("05");
    in.stem = pos::planStem(1, 5, 1);
    in.count = 2;
    in.today = day;
    credit.plan = pos::buildInstalmentPlan(in).rows;
    return pos::writeCreditSale(main, credit).nota;
}

} // namespace testing_support
