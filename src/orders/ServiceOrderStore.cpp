#include "orders/ServiceOrderStore.h"

#include "foundation/RegisterKit.h"
#include "foundation/ServiceOrderItems.h"
#include "platform/firebird/Connection.h"

namespace {

using serviceorders::OrderRow;

const QString kHighest = QStringLiteral("select first 1 CODIGO from ORDSERVICO order by CODIGO desc");
const QString kInsertOrder = QStringLiteral("insert into ORDSERVICO (ID, CODIGO, STATUS, DATAENTRADA) values "
                                            "(GEN_ID(ORDSERVICO, 1), :CODIGO, :STATUS, :DATAENTRADA)");
const QString kNext = QStringLiteral("select first 1 CODIGO from ORDSERVICO where CODIGO > :CODIGO order by CODIGO");
const QString kPrevious =
    QStringLiteral("select first 1 CODIGO from ORDSERVICO where CODIGO < :CODIGO order by CODIGO desc");
const QString kCustomer = QStringLiteral("select first 1 CODIGO, NOME from CLIENTES where CODIGO = :CODIGO");
const QString kDeleteServices = QStringLiteral("delete from ORDARQSERV where CODIGO = :CODIGO");
const QString kDeleteParts = QStringLiteral("delete from ORDARQPROD where CODIGO = :CODIGO");
const QString kDeleteOrder = QStringLiteral("delete from ORDSERVICO where CODIGO = :CODIGO");
const QString kInsertService =
    QStringLiteral("insert into ORDARQSERV (ID, CODIGO, NOME, QUANT, VALOR) values (GEN_ID(ORDARQSERV, 1), "
                   ":CODIGO, :NOME, :QUANT, :VALOR)");
const QString kProduct = QStringLiteral("select first 1 NOME, VALOR from PRODUTOS where CODIGO = :CODIGO");
const QString kInsertPart =
    QStringLiteral("insert into ORDARQPROD (ID, CODIGO, CODPROD, QUANT, VALOR) values (GEN_ID(ORDARQPROD, 1), "
                   ":CODIGO, :CODPROD, :QUANT, :VALOR)");
const QString kRemoveService = QStringLiteral("delete from ORDARQSERV where ID = :ID");
const QString kRemovePart = QStringLiteral("delete from ORDARQPROD where ID = :ID");

const RegisterTable<OrderRow>& orderTable()
{
    static const RegisterTable<OrderRow> s(
        {QStringLiteral("service order row"), QStringLiteral("ORDSERVICO"), QStringLiteral("CODIGO"),
         {QStringLiteral("CODIGO")},
         {{QStringLiteral("CODIGO")}},
         QStringLiteral("A ordem de serviço nº %1 não está mais no cadastro.")},
        &OrderRow::id,
        {readOnlyColumn("CODIGO", &OrderRow::codigo), column("CODCLIENTE", &OrderRow::codcliente),
         column("CLIENTE", &OrderRow::cliente), column("STATUS", &OrderRow::status),
         column("TECNICO", &OrderRow::tecnico), column("DATAENTRADA", &OrderRow::dataentrada),
         column("DATACONCLUSAO", &OrderRow::dataconclusao), column("DATARETIRADA", &OrderRow::dataretirada),
         column("EQUIPAMENTO", &OrderRow::equipamento), column("MARCA", &OrderRow::marca),
         column("MODELO", &OrderRow::modelo), column("ANO", &OrderRow::ano), column("KM", &OrderRow::km),
         column("DEFEITO1", &OrderRow::defeito1), column("DEFEITO2", &OrderRow::defeito2),
         column("DEFEITO3", &OrderRow::defeito3)});
    return s;
}

QString key(int number)
{
    return serviceorderitems::orderKey(number);
}

} // namespace

namespace serviceorderstore {

int createOrder(fb::Connection& main, const QDate& today)
{
    int number = 0;
    main.inTransaction(
        [&](fb::Transaction& t) {
            const auto highest = t.queryFirst(kHighest);
            number = highest ? highest->at(0).toInt() + 1 : 1;
            t.execute(kInsertOrder, {{QStringLiteral("CODIGO"), number},
                                     {QStringLiteral("STATUS"), QStringLiteral("1")},
                                     {QStringLiteral("DATAENTRADA"), today}});
        },
        fb::Retry::ConflictsAndTakenCodes);
    return number;
}

bool saveOrder(fb::Connection& main, const OrderRow& before, const OrderRow& after)
{
    return orderTable().saveChanged(main, before, after);
}

std::optional<int> neighbour(fb::Connection& main, int number, bool next)
{
    const auto r = main.queryFirst(next ? kNext : kPrevious, {{QStringLiteral("CODIGO"), number}});
    if (!r)
        return std::nullopt;
    return r->at(0).toInt();
}

std::optional<CustomerPick> customerByCode(fb::Connection& main, int code)
{
    const auto r = main.queryFirst(kCustomer, {{QStringLiteral("CODIGO"), code}});
    if (!r)
        return std::nullopt;
    return CustomerPick{r->at(0).toInt(), r->at(1).toString()};
}

void deleteOrder(fb::Connection& main, int number, const std::function<void()>& afterLines)
{
    main.inTransaction([&](fb::Transaction& t) {
        t.execute(kDeleteServices, {{QStringLiteral("CODIGO"), key(number)}});
        t.execute(kDeleteParts, {{QStringLiteral("CODIGO"), key(number)}});
        if (afterLines)
            afterLines();
        t.execute(kDeleteOrder, {{QStringLiteral("CODIGO"), number}});
    });
}

void addService(fb::Connection& main, int number, const QString& nome, Currency quant, Currency valor)
{
    main.execute(kInsertService, {{QStringLiteral("CODIGO"), key(number)},
                                  {QStringLiteral("NOME"), nome.toUpper().left(40)},
                                  {QStringLiteral("QUANT"), quant},
                                  {QStringLiteral("VALOR"), valor}});
}

std::optional<ProductPick> productByCode(fb::Connection& main, const QString& code)
{
    const auto r = main.queryFirst(kProduct, {{QStringLiteral("CODIGO"), code}});
    if (!r)
        return std::nullopt;
    return ProductPick{r->at(0).toString(), r->at(1).toCurrency()};
}

bool addPart(fb::Connection& main, int number, const QString& code, Currency quant, Currency valor)
{
    const auto product = productByCode(main, code);
    if (!product)
        return false;
    main.execute(kInsertPart, {{QStringLiteral("CODIGO"), key(number)},
                               {QStringLiteral("CODPROD"), code.left(14)},
                               {QStringLiteral("QUANT"), quant},
                               {QStringLiteral("VALOR"), valor.isZero() ? product->valor : valor}});
    return true;
}

void removeService(fb::Connection& main, qint64 id)
{
    main.execute(kRemoveService, {{QStringLiteral("ID"), id}});
}

void removePart(fb::Connection& main, qint64 id)
{
    main.execute(kRemovePart, {{QStringLiteral("ID"), id}});
}

StatementList statements()
{
    StatementList out = orderTable().statements();
    const StatementList own = {
        {QStringLiteral("service order store: next number"), kHighest},
        {QStringLiteral("service order store: insert an order"), kInsertOrder},
        {QStringLiteral("service order store: next order"), kNext},
        {QStringLiteral("service order store: previous order"), kPrevious},
        {QStringLiteral("service order store: customer"), kCustomer},
        {QStringLiteral("service order store: delete services"), kDeleteServices},
        {QStringLiteral("service order store: delete parts"), kDeleteParts},
        {QStringLiteral("service order store: delete the order"), kDeleteOrder},
        {QStringLiteral("service order store: insert a service"), kInsertService},
        {QStringLiteral("service order store: product"), kProduct},
        {QStringLiteral("service order store: insert a part"), kInsertPart},
        {QStringLiteral("service order store: remove a service"), kRemoveService},
        {QStringLiteral("service order store: remove a part"), kRemovePart},
    };
    out.insert(out.end(), own.begin(), own.end());
    return out;
}

const statementregistry::Entry kStatements{"service order store", &statements};

} // namespace serviceorderstore
