/*
 * Puts rows straight into the store's tables so that a test can start from known data. Most
 * functions turn a seed struct into a list of columns and values, from which insert() or
 * insertNumbered() writes the statement. An ID comes from the seed, from a generator through
 * idOr(), or from the table's trigger, in which case it is returned. Optional values left out
 * become NULL through orNull(). Related rows are separate calls: no function here looks up the
 * codes it is given or works out totals from other rows.
 */
#include "support/Seeds.h"

#include "store/Passwords.h"

#include <QStringList>

namespace testing_support {

namespace {

// Turns a text left empty into NULL, so a query that tests for NULL sees the column as not filled
// in. A text of blanks is not empty and is stored as it stands.
fb::Value orNull(const QString& v)
{
    return v.isEmpty() ? fb::Value() : fb::Value(v);
}

// For optionals, only a missing value becomes NULL. A value of 0 that was given is stored as 0, so
// a test can tell "none" from "zero".
template <typename T>
fb::Value orNull(const std::optional<T>& v)
{
    return v ? fb::Value(*v) : fb::Value();
}

// Gives the one-letter text, S or N, that the flag columns hold. It cannot give NULL; a flag with
// a third state has to handle that before calling, as seedPaymentForm does.
fb::Value yesNo(bool v)
{
    return v ? QStringLiteral("S") : QStringLiteral("N");
}

// One row of `table`, each value bound to the parameter named after its column.
void insert(fb::Connection& db, const char* table, const fb::Params& columns)
{
    // Names and placeholders are collected in the same pass, so each value lands in its own
    // column. For ID and NOME the statement ends in (ID, NOME) VALUES (:ID, :NOME).
    QStringList names;
    QStringList params;
    for (const fb::Param& c : columns) {
        names << c.name;
        params << QStringLiteral(":") + c.name;
    }
    // Only the values are bound; the table and column names become part of the SQL text and must
    // match the schema's spelling. The three-argument arg() fills all places in one pass, so
    // inserted text is not searched for further markers.
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(QString::fromLatin1(table), names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
               columns);
}

// One row of `table`, its ID given by the table's own trigger: the ID it got.
int insertNumbered(fb::Connection& db, const char* table, const fb::Params& columns)
{
    // The list must leave ID out, so that the trigger is the one to fill it.
    QStringList names;
    QStringList params;
    for (const fb::Param& c : columns) {
        names << c.name;
        params << QStringLiteral(":") + c.name;
    }
    // RETURNING reports the row after the trigger that runs before the insert has set its ID. The
    // statement gives back one row with one column, hence at(0).
    return db
        .queryFirst(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING ID")
                        .arg(QString::fromLatin1(table), names.join(QStringLiteral(", ")),
                             params.join(QStringLiteral(", "))),
                    columns)
        ->at(0)
        .toInt();
}

// The ID given, or the next of the table's generator, as the program's forms take it.
int idOr(fb::Connection& db, const std::optional<int>& id, const char* generator)
{
    // A given ID leaves the generator where it stands. A test that mixes given and drawn IDs in
    // one table must choose numbers the generator will not reach.
    if (id)
        return *id;
    // GEN_ID moves the generator by one and returns the new value: from 41 it gives 42.
    // RDB$DATABASE has exactly one row, so the generator moves once. A generator stands outside
    // transactions, so a number drawn for an insert that then fails is not given back.
    return db.queryFirst(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QString::fromLatin1(generator)))
        ->at(0)
        .toInt();
}

} // namespace

// Only the code and the main price need thought from a test. An empty name becomes "PRODUTO " and
// the code, and each further price falls back to the main one: a price of 10 with price1 at 8
// stores 10, 8 and 10.
void seedProduct(fb::Connection& db, const ProductSeed& p)
{
    // ATIVAPROM is fixed at N, so a test that needs a promotion has to update the row afterwards.
    // Cost and average stay NULL when not given, which is not the same as a cost of 0.
    insert(db, "PRODUTOS",
           {{QStringLiteral("ID"), p.id},
            {QStringLiteral("CODIGO"), p.code},
            {QStringLiteral("NOME"), p.name.isEmpty() ? QStringLiteral("PRODUTO ") + p.code : p.name},
            {QStringLiteral("VALOR"), p.price},
            {QStringLiteral("VALOR1"), p.price1.value_or(p.price)},
            {QStringLiteral("VALOR2"), p.price2.value_or(p.price)},
            {QStringLiteral("CUSTO"), orNull(p.cost)},
            {QStringLiteral("MEDIO"), orNull(p.average)},
            {QStringLiteral("UNIDADE"), p.unit},
            {QStringLiteral("CODBARRA"), orNull(p.barcode)},
            {QStringLiteral("ATIVAPROM"), yesNo(false)},
            {QStringLiteral("ETIQUETA"), p.label},
            {QStringLiteral("BALANCA"), p.weighed},
            {QStringLiteral("GRADE"), yesNo(p.grid)},
            {QStringLiteral("CAIXA"), orNull(p.box)},
            {QStringLiteral("REFERENCIA"), orNull(p.reference)},
            {QStringLiteral("CLASSE"), orNull(p.group)},
            {QStringLiteral("GRADECOL"), orNull(p.gridColumns)},
            {QStringLiteral("GRADEROW"), orNull(p.gridRows)}});
}

// An empty name is made from the code, so code 25 gives "CLIENTE 25". BLOQUEADO always gets S or
// N, while limit, points and last purchase may stay NULL.
void seedCustomer(fb::Connection& db, const CustomerSeed& c)
{
    insert(db, "CLIENTES",
           {{QStringLiteral("ID"), c.id},
            {QStringLiteral("CODIGO"), c.code},
            {QStringLiteral("NOME"), c.name.isEmpty() ? QStringLiteral("CLIENTE %1").arg(c.code) : c.name},
            {QStringLiteral("ENDERECO"), orNull(c.address)},
            {QStringLiteral("FONE"), orNull(c.phone)},
            {QStringLiteral("BLOQUEADO"), yesNo(c.blocked)},
            {QStringLiteral("LIMITE"), orNull(c.limit)},
            {QStringLiteral("PONTOS"), orNull(c.points)},
            {QStringLiteral("ULTCOMPRA"), orNull(c.lastPurchase)}});
}

// BX has three states: S, N, or NULL when the seed does not say. The flag goes through yesNo()
// because orNull() would bind the bool itself instead of the letter.
void seedPaymentForm(fb::Connection& db, const PaymentFormSeed& f)
{
    insert(db, "FORMAPAGA",
           {{QStringLiteral("ID"), f.id},
            {QStringLiteral("CD"), f.code},
            {QStringLiteral("NOME"), f.name},
            {QStringLiteral("BX"), f.settles ? yesNo(*f.settles) : fb::Value()}});
}

// ID and CODIGO are set separately and neither is derived from the other, so a test can make them
// differ to catch code that confuses the two.
void seedGroup(fb::Connection& db, const GroupSeed& g)
{
    insert(db, "TIPOS", {{QStringLiteral("ID"), g.id}, {QStringLiteral("CODIGO"), g.code}, {QStringLiteral("NOME"), g.name}});
}

void seedSupplier(fb::Connection& db, const SupplierSeed& s)
{
    insert(db, "FORNECEDOR",
           {{QStringLiteral("ID"), s.id}, {QStringLiteral("CODIGO"), s.code}, {QStringLiteral("NOME"), s.name}});
}

// All four values are stored as given; the type has no fallback in this function.
void seedCostCentre(fb::Connection& db, const CostCentreSeed& c)
{
    insert(db, "CENTROCUSTO",
           {{QStringLiteral("ID"), c.id},
            {QStringLiteral("CODIGO"), c.code},
            {QStringLiteral("NOME"), c.name},
            {QStringLiteral("TIPO"), c.type}});
}

// Adds one movement to the ledger and touches no other table. Both ENTRADA and SAIDA are always
// written, so the unused side holds the seed's own value and not NULL. No ID is named in the list.
void seedLedger(fb::Connection& db, const LedgerSeed& l)
{
    insert(db, "ESTFIC",
           {{QStringLiteral("CODIGO"), l.code},
            {QStringLiteral("DATA"), l.date},
            {QStringLiteral("HISTORICO"), orNull(l.history)},
            {QStringLiteral("ENTRADA"), l.in},
            {QStringLiteral("SAIDA"), l.out},
            {QStringLiteral("VALOR"), orNull(l.price)},
            {QStringLiteral("CUSTO"), orNull(l.cost)},
            {QStringLiteral("VENDEDOR"), orNull(l.seller)},
            {QStringLiteral("CAIXA"), orNull(l.cashRegister)},
            {QStringLiteral("TERMINAL"), orNull(l.terminal)},
            {QStringLiteral("NFISCAL"), orNull(l.invoice)},
            {QStringLiteral("GCOL"), orNull(l.gridColumn)},
            {QStringLiteral("GROW"), orNull(l.gridRow)}});
}

// A code of 0 means "same as the ID": ID 12 with code 0 stores 12 in both columns. The value is
// the seed's own and is not added up from the lines.
void seedQuote(fb::Connection& db, const QuoteSeed& q)
{
    insert(db, "ORCAPED",
           {{QStringLiteral("ID"), q.id},
            {QStringLiteral("CODIGO"), q.code == 0 ? q.id : q.code},
            {QStringLiteral("CODCLIENTE"), orNull(q.customer)},
            {QStringLiteral("VENDEDOR"), q.seller},
            {QStringLiteral("DATA"), q.date},
            {QStringLiteral("PRAZO"), q.term},
            {QStringLiteral("TABELA"), orNull(q.priceTable)},
            {QStringLiteral("NPARCELA"), q.instalments},
            {QStringLiteral("INTERVALO"), orNull(q.interval)},
            {QStringLiteral("DESCONTO"), orNull(q.discount)},
            {QStringLiteral("FATURADO"), orNull(q.billed)},
            {QStringLiteral("VALOR"), orNull(q.value)}});
}

// The line is tied to its quote by the number in ORCA. Where the quote's code was left at 0, that
// number is the same by ID and by code. Grid cells stay NULL for a line without them.
void seedQuoteLine(fb::Connection& db, const QuoteLineSeed& l)
{
    insert(db, "ORCAITEM",
           {{QStringLiteral("ID"), l.id},
            {QStringLiteral("ORCA"), l.quote},
            {QStringLiteral("CODIGO"), l.code},
            {QStringLiteral("NOME"), l.name},
            {QStringLiteral("QUANTIDADE"), l.quantity},
            {QStringLiteral("VALOR"), l.price},
            {QStringLiteral("GRADE"), orNull(l.cells)}});
}

// DC holds the direction as a digit in text: "2" when the seed is a top-up, "1" otherwise. The
// sign of the value is not changed to match, so it is stored as given.
void seedCashMovement(fb::Connection& db, const CashMovementSeed& m)
{
    insert(db, "SANGRIA",
           {{QStringLiteral("ID"), m.id},
            {QStringLiteral("CAIXA"), m.cashRegister},
            {QStringLiteral("VALOR"), m.value},
            {QStringLiteral("DC"), m.topUp ? QStringLiteral("2") : QStringLiteral("1")},
            {QStringLiteral("HISTORICO"), m.history},
            {QStringLiteral("TERMINAL"), m.terminal}});
}

// Writes the sale's heading alone. Items and ledger movements need their own seeds, and the value
// is stored as given, with the discount beside it and not taken off.
void seedSale(fb::Connection& db, const SaleSeed& s)
{
    insert(db, "FATURA",
           {{QStringLiteral("ID"), s.id},
            {QStringLiteral("NOTA"), s.receipt},
            {QStringLiteral("CAIXA"), s.cashRegister},
            {QStringLiteral("DATA"), s.date},
            {QStringLiteral("HORA"), orNull(s.time)},
            {QStringLiteral("CLIENTE"), orNull(s.customer)},
            {QStringLiteral("VENDEDOR"), s.seller},
            {QStringLiteral("VALOR"), s.value},
            {QStringLiteral("DESCONTOS"), orNull(s.discount)},
            {QStringLiteral("TERMINAL"), s.terminal}});
}

// Without a due date the title falls due on its day of issue. Title, customer, name, invoice and
// seller may stay NULL, but the register and terminal are always written. No settlement is
// written, unlike in seedPayable.
void seedReceivable(fb::Connection& db, const ReceivableSeed& r)
{
    insert(db, "RECARQ",
           {{QStringLiteral("ID"), r.id},
            {QStringLiteral("DUPLICATA"), orNull(r.title)},
            {QStringLiteral("CODIGO"), orNull(r.customer)},
            {QStringLiteral("NOME"), orNull(r.name)},
            {QStringLiteral("EMISSAO"), r.issued},
            {QStringLiteral("VENCIMENTO"), r.due.value_or(r.issued)},
            {QStringLiteral("VALOR"), r.value},
            {QStringLiteral("NFISCAL"), orNull(r.invoice)},
            {QStringLiteral("VENDEDOR"), orNull(r.seller)},
            {QStringLiteral("CAIXA"), r.cashRegister},
            {QStringLiteral("TERMINAL"), r.terminal}});
}

// Takes the local database's connection, not the main one. An opening amount that was not given is
// NULL, while one of 0 is stored as 0.
void seedRegisterOpening(fb::Connection& local, const RegisterOpeningSeed& o)
{
    insert(local, "CONTDATA",
           {{QStringLiteral("ID"), o.id},
            {QStringLiteral("CAIXA"), o.cashRegister},
            {QStringLiteral("DATA"), o.date},
            {QStringLiteral("ABERTURA"), orNull(o.amount)},
            {QStringLiteral("OPERADOR"), orNull(o.cashier)},
            {QStringLiteral("NUMERADOR"), orNull(o.counter)}});
}

// Replaces what the table holds, so calling it again leaves just the latest register and number.
// Both statements share one transaction, so other transactions do not see the table empty in
// between.
void seedRegisterControl(fb::Connection& local, const RegisterControlSeed& c)
{
    local.inTransaction([&c](fb::Transaction& t) {
        // The delete has no condition and must come first, or it would remove the new row as well.
        t.execute(QStringLiteral("DELETE FROM CONTCAIXA"));
        // Written out in full because insert() works on a connection and not on this transaction.
        // The column is NUMEDADOR here and NUMERADOR in CONTDATA; each name goes into the SQL as
        // it stands.
        t.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (:CAIXA, :NUMEDADOR)"),
                  {{QStringLiteral("CAIXA"), c.openRegister}, {QStringLiteral("NUMEDADOR"), c.lastIssued}});
    });
}

// Without an ID the row takes the next one from the generator, but the number is not returned. A
// test that needs it later should give its own.
void seedSeller(fb::Connection& db, const SellerSeed& s)
{
    insert(db, "VENDEDOR",
           {{QStringLiteral("ID"), idOr(db, s.id, "VENDEDOR")},
            {QStringLiteral("CODIGO"), s.code},
            {QStringLiteral("NOME"), s.name},
            {QStringLiteral("CIDADE"), orNull(s.city)},
            {QStringLiteral("ESTADO"), orNull(s.state)}});
}

// Overwrites a user whose ID is already there, where a plain insert would add a second row or fail
// on a key. A test can therefore redefine an existing user.
void seedUser(fb::Connection& db, const UserSeed& u)
{
    // MATCHING (ID) compares the ID alone; on a match the listed columns are replaced and the
    // others kept. The password is hashed here, so a test states it in plain text and the table
    // gets only the hash.
    db.execute(QStringLiteral("UPDATE OR INSERT INTO MIRTUSO (ID, NOME, SENHAHASH, MASTER, CODVEND) "
                              "VALUES (:I, :N, :H, :M, :P) MATCHING (ID)"),
               {{QStringLiteral("I"), u.id},
                {QStringLiteral("N"), u.name},
                {QStringLiteral("H"), passwords::hash(u.password)},
                {QStringLiteral("M"), u.master},
                {QStringLiteral("P"), u.permissions}});
}

// Debit and credit are independent, and a side left out is NULL. Nothing here requires exactly one
// of them, so a test should set the side it means.
void seedAdvance(fb::Connection& db, const AdvanceSeed& a)
{
    insert(db, "VALES",
           {{QStringLiteral("CODIGO"), a.employee},
            {QStringLiteral("DATA"), a.date},
            {QStringLiteral("HISTORICO"), a.history},
            {QStringLiteral("DEBITO"), orNull(a.debit)},
            {QStringLiteral("CREDITO"), orNull(a.credit)}});
}

// The cost centre may be left out and is then NULL, which lets a test cover expenses that belong
// to none. The other values are written as given.
void seedExpense(fb::Connection& db, const ExpenseSeed& e)
{
    insert(db, "DESPLOJA",
           {{QStringLiteral("DATA"), e.date},
            {QStringLiteral("CAIXA"), e.cashRegister},
            {QStringLiteral("TERMINAL"), e.terminal},
            {QStringLiteral("CCUSTO"), orNull(e.costCentre)},
            {QStringLiteral("HISTORICO"), e.history},
            {QStringLiteral("VALOR"), e.value}});
}

// The due date falls back to the day of issue, as for receivables. BAIXA and JUROS stay NULL
// unless the seed gives them, so a title is unsettled by default.
void seedPayable(fb::Connection& db, const PayableSeed& p)
{
    insert(db, "PAGARQ",
           {{QStringLiteral("ID"), p.id},
            {QStringLiteral("DUPLICATA"), p.title},
            {QStringLiteral("CODIGO"), p.supplier},
            {QStringLiteral("EMISSAO"), p.issued},
            {QStringLiteral("VENCIMENTO"), p.due.value_or(p.issued)},
            {QStringLiteral("BAIXA"), orNull(p.settled)},
            {QStringLiteral("VALOR"), p.value},
            {QStringLiteral("JUROS"), orNull(p.interest)}});
}

// BAIXA stays NULL until a settlement is given. The ID is drawn from the CHEQUES generator when
// the seed has none.
void seedCheque(fb::Connection& db, const ChequeSeed& c)
{
    insert(db, "CHEQUES",
           {{QStringLiteral("ID"), idOr(db, c.id, "CHEQUES")},
            {QStringLiteral("BANCO"), c.bank},
            {QStringLiteral("CHEQUE"), c.number},
            {QStringLiteral("NOMEEMITENTE"), c.issuer},
            {QStringLiteral("EMISSAO"), c.issued},
            {QStringLiteral("BAIXA"), orNull(c.settled)},
            {QStringLiteral("VALOR"), c.value}});
}

// Only the order's heading; its lines come from seedPurchaseOrderLine and are tied to it by
// number.
void seedPurchaseOrder(fb::Connection& db, const PurchaseOrderSeed& o)
{
    insert(db, "COMPRAS",
           {{QStringLiteral("ID"), o.id}, {QStringLiteral("CODIGO"), o.code}, {QStringLiteral("FORNE"), o.supplier}});
}

// CODPED holds the order's number and CODIGO the line's own code. Cost and the two taxes are
// stored side by side, and no total is worked out from them.
void seedPurchaseOrderLine(fb::Connection& db, const PurchaseOrderLineSeed& l)
{
    insert(db, "COMPPED",
           {{QStringLiteral("ID"), l.id},
            {QStringLiteral("CODPED"), l.order},
            {QStringLiteral("CODIGO"), l.code},
            {QStringLiteral("QUANT"), l.quantity},
            {QStringLiteral("CUSTO"), l.cost},
            {QStringLiteral("ICM"), l.icms},
            {QStringLiteral("IPI"), l.ipi}});
}

// The price goes into VALOT, spelled that way in the statement, not VALOR as in most tables here.
void seedKit(fb::Connection& db, const KitSeed& k)
{
    insert(db, "KITMASTER",
           {{QStringLiteral("ID"), k.id},
            {QStringLiteral("CODIGO"), k.code},
            {QStringLiteral("NOME"), k.name},
            {QStringLiteral("VALOT"), k.price}});
}

// CODIGO holds the kit's code and CODPROD the component's product, so swapping them would point
// the row at the wrong kit. A kit of three products takes three calls.
void seedKitComponent(fb::Connection& db, const KitComponentSeed& c)
{
    insert(db, "KITPROD",
           {{QStringLiteral("ID"), c.id},
            {QStringLiteral("CODIGO"), c.kit},
            {QStringLiteral("CODPROD"), c.product},
            {QStringLiteral("QUANT"), c.quantity}});
}

// The trigger numbers the row, so the returned ID is the way for a test to learn it.
int seedCourier(fb::Connection& db, const CourierSeed& c)
{
    return insertNumbered(db, "DELICAD", {{QStringLiteral("CODIGO"), c.code}, {QStringLiteral("NOME"), c.name}});
}

// Numbered by its trigger like the courier; the fee is stored as given.
int seedDistrict(fb::Connection& db, const DistrictSeed& d)
{
    return insertNumbered(db, "ENTREGA", {{QStringLiteral("BAIRRO"), d.name}, {QStringLiteral("TAXA"), d.fee}});
}

// Courier and district may be left out and are then NULL, which gives an order not yet assigned.
// Seed the couriers and districts first when their returned IDs are needed here.
int seedDeliveryOrder(fb::Connection& db, const DeliveryOrderSeed& o)
{
    return insertNumbered(db, "DELIVERE",
                          {{QStringLiteral("CODIGO"), o.code},
                           {QStringLiteral("FONE"), o.phone},
                           {QStringLiteral("CLIENTE"), o.customer},
                           {QStringLiteral("HORA"), o.time},
                           {QStringLiteral("MOTOBOY"), orNull(o.courier)},
                           {QStringLiteral("ENTREGA"), orNull(o.district)}});
}

// PEDIDO is bound as text, so order 7 is stored as "7". The line has no ID in its list and returns
// nothing.
void seedDeliveryLine(fb::Connection& db, const DeliveryLineSeed& l)
{
    insert(db, "DELIITEM",
           {{QStringLiteral("PEDIDO"), QString::number(l.order)},
            {QStringLiteral("CODIGO"), l.code},
            {QStringLiteral("QUANT"), l.quantity},
            {QStringLiteral("VALOR"), l.price}});
}

// DATACONCLUSAO is NULL while the order has no conclusion date. An ID drawn from the generator is
// not returned, so a test that adds services or parts by ID should set it itself.
void seedServiceOrder(fb::Connection& db, const ServiceOrderSeed& o)
{
    insert(db, "ORDSERVICO",
           {{QStringLiteral("ID"), idOr(db, o.id, "ORDSERVICO")},
            {QStringLiteral("CODIGO"), o.code},
            {QStringLiteral("STATUS"), o.status},
            {QStringLiteral("TECNICO"), o.technician},
            {QStringLiteral("CLIENTE"), o.customer},
            {QStringLiteral("DATAENTRADA"), o.entered},
            {QStringLiteral("DATACONCLUSAO"), orNull(o.concluded)},
            {QStringLiteral("EQUIPAMENTO"), o.equipment},
            {QStringLiteral("DEFEITO1"), o.defect}});
}

// CODIGO ties the service to its order and holds the number as text: order 15 becomes "15". The
// row's own ID is separate and comes from this table's generator when not given.
void seedServiceOrderService(fb::Connection& db, const ServiceOrderServiceSeed& s)
{
    insert(db, "ORDARQSERV",
           {{QStringLiteral("ID"), idOr(db, s.id, "ORDARQSERV")},
            {QStringLiteral("CODIGO"), QString::number(s.order)},
            {QStringLiteral("NOME"), s.name},
            {QStringLiteral("QUANT"), s.quantity},
            {QStringLiteral("VALOR"), s.price}});
}

// Tied to the order in the same way as a service, with CODPROD naming the product used. Parts and
// services draw from different generators, so the same ID can occur in both tables.
void seedServiceOrderPart(fb::Connection& db, const ServiceOrderPartSeed& p)
{
    insert(db, "ORDARQPROD",
           {{QStringLiteral("ID"), idOr(db, p.id, "ORDARQPROD")},
            {QStringLiteral("CODIGO"), QString::number(p.order)},
            {QStringLiteral("CODPROD"), p.product},
            {QStringLiteral("QUANT"), p.quantity},
            {QStringLiteral("VALOR"), p.price}});
}

} // namespace testing_support
