/*
 * Reads and writes delivery orders, their items and the customers behind them. A telephone number
 * serves as the code that finds or creates both the customer and the order. Changes that affect
 * what an order costs, its items or its district, go through writeOrder, which stores the new
 * total in the same transaction. Writes that may meet a row held by another terminal go through
 * the waiting helpers or the document, with a message naming what is held. The SQL texts are also
 * handed to the statement registry.
 */
#include "orders/Deliveries.h"

#include "kit/FieldRules.h"
#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"

#include <QDateTime>

#include <limits>

namespace deliveries {

namespace {

// orderOf reads these columns by position, so any change to the list must be made there too. The
// left joins keep orders that have no courier or district yet. This text must stay above the two
// built from it, as constants in one source are initialised in order.
const QString kOrderColumns =
    QStringLiteral("SELECT D.ID, D.CODIGO, D.FONE, D.CLIENTE, D.DATA, D.HORA, D.MOTOBOY, D.ENTREGA, D.VALOR, D.STATUS, "
                   "M.NOME, E.BAIRRO, E.TAXA FROM DELIVERE D LEFT JOIN DELICAD M ON M.ID = D.MOTOBOY "
                   "LEFT JOIN ENTREGA E ON E.ID = D.ENTREGA ");
const QString kOrders = kOrderColumns + QStringLiteral("ORDER BY D.HORA, D.ID");
const QString kOrder = kOrderColumns + QStringLiteral("WHERE D.ID = :ID");
// The left join keeps an item whose product is no longer in PRODUTOS; its name then comes back
// empty. items() reads the columns by position.
const QString kItems = QStringLiteral(
    "SELECT I.ID, I.CODIGO, P.NOME, I.QUANT, I.VALOR, I.OBS FROM DELIITEM I "
    "LEFT JOIN PRODUTOS P ON P.CODIGO = I.CODIGO WHERE I.PEDIDO = :PEDIDO ORDER BY I.ID");
// If several orders share the code, the one with the lowest ID is taken.
const QString kOrderOfCode = QStringLiteral("SELECT FIRST 1 ID FROM DELIVERE WHERE CODIGO = :CODIGO ORDER BY ID");
const QString kInsertOrder = QStringLiteral(
    "INSERT INTO DELIVERE (CODIGO, DATA, HORA, CLIENTE, FONE) VALUES (:CODIGO, :DATA, :HORA, :CLIENTE, :FONE) "
    "RETURNING ID");
// The new courier is bound as :VALOR, whatever the column is called, because setOrderColumn binds
// its value under that name.
const QString kSetCourier = QStringLiteral("UPDATE DELIVERE SET MOTOBOY = :VALOR WHERE ID = :ID");
const QString kSetTotal = QStringLiteral("UPDATE DELIVERE SET VALOR = :VALOR WHERE ID = :ID");
// The inner join gives no row for an order without a district, which totalIn counts as a fee of
// zero.
const QString kFeeOfOrder = QStringLiteral(
    "SELECT E.TAXA FROM DELIVERE D JOIN ENTREGA E ON E.ID = D.ENTREGA WHERE D.ID = :ID");
const QString kOrdersOfDistrict = QStringLiteral("SELECT ID FROM DELIVERE WHERE ENTREGA = :ENTREGA");
const QString kProduct = QStringLiteral("SELECT FIRST 1 CODIGO, NOME, VALOR FROM PRODUTOS WHERE CODIGO = :CODIGO");
const QString kDeleteItems = QStringLiteral("DELETE FROM DELIITEM WHERE PEDIDO = :PEDIDO");
const QString kDeleteOrder = QStringLiteral("DELETE FROM DELIVERE WHERE ID = :ID");
const QString kItemNamed = QStringLiteral("SELECT PEDIDO, CODIGO FROM DELIITEM WHERE ID = :ID");

const QString kId = QStringLiteral("ID");
const QString kPedido = QStringLiteral("PEDIDO");

// The customer's columns the quick edit shows and writes.
const RegisterTable<Customer>& customerTable()
{
    static const RegisterTable<Customer> s(
        {QStringLiteral("delivery customers"), QStringLiteral("CLIENTES"), QStringLiteral("CODIGO"),
         {QStringLiteral("CODIGO"), QStringLiteral("NOME")}, {{QStringLiteral("CODIGO")}},
         QStringLiteral("O cliente %1 não está mais no cadastro.")},
        &Customer::id,
        {column("CODIGO", &Customer::code), column("NOME", &Customer::name), column("ENDERECO", &Customer::address),
         column("BAIRRO", &Customer::district), column("CIDADE", &Customer::city), column("ESTADO", &Customer::state),
         column("REF", &Customer::reference)});
    return s;
}

// Keeps "none assigned" (NULL) apart from an ID of 0.
std::optional<qint64> optionalId(const fb::Value& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

// Positions follow kOrderColumns: 0 to 9 are the order's own columns, 10 is the courier's name, 11
// and 12 the district's name and fee.
Order orderOf(const fb::Row& r)
{
    Order o;
    o.id = r.at(0).toLongLong();
    o.code = r.at(1).toInt();
    o.phone = r.at(2).toString().trimmed();
    o.customer = r.at(3).toString().trimmed();
    if (!r.at(4).isNull())
        o.date = r.at(4).toDate();
    o.time = r.at(5).toString().trimmed();
    o.courier = optionalId(r.at(6));
    o.district = optionalId(r.at(7));
    o.value = r.at(8).toCurrency();
    o.status = r.at(9).toString().trimmed();
    o.courierName = r.at(10).toString().trimmed();
    o.districtName = r.at(11).toString().trimmed();
    o.fee = r.at(12).toCurrency();
    return o;
}

// Trims before cutting, so outer spaces do not use up the column's length: with a length of 5, "
// abcdef " becomes "ABCDE". What is too long is shortened without a message, where addItem refuses
// it.
QString cut(const QString& typed, const QString& column)
{
    return typed.trimmed().toUpper().left(customerTable().length(column));
}

// The customer as the quick edit shows it: by the telephone that is its code.
QString heldCustomer(int code)
{
    return registerwait::heldMessage(QStringLiteral("O cliente do telefone %1").arg(code));
}

QString heldOrder(qint64 orderId)
{
    return registerwait::heldMessage(QStringLiteral("O pedido %1").arg(orderId));
}

// One UPDATE of the order row, waiting for another terminal that holds it.
bool setOrderColumn(fb::Connection& db, const QString& statement, qint64 orderId, const fb::Value& value)
{
    const fb::Params p{{QStringLiteral("VALOR"), value}, {kId, orderId}};
    // Assigned inside the write, not added to, so it holds the count of the last run. It stays 0
    // when no order has this ID, and the caller gets false.
    int touched = 0;
    registerwait::write(db, [&](fb::Transaction& t) { touched = t.execute(statement, p); }, heldOrder(orderId));
    return touched == 1;
}

using Write = LinesDocument<Header, Line>::Write;

// The order's items hold its ID as text in PEDIDO.
DocumentKey keyOf(qint64 orderId)
{
    // Order 57 is found by the number 57 in its own row and by the text "57" in its items.
    return DocumentKey(orderId, fb::Value(), fb::Value(QString::number(orderId)));
}

// What the order adds up to as its transaction sees it: its items and its district's fee.
Currency totalIn(fb::Transaction& t, qint64 orderId, const std::vector<Line>& lines)
{
    // The lines are copied into Items so that orderTotal stays the single place that adds up. The
    // product name is left blank, as the sum does not need it.
    std::vector<Item> items;
    for (const Line& l : lines)
        items.push_back({l.id, l.code, QString(), l.quantity, l.price, l.obs});
    // Read through the same transaction, so a district set a moment earlier in it already counts.
    const auto fee = t.queryFirst(kFeeOfOrder, {{kId, orderId}});
    return orderTotal(items, fee ? fee->at(0).toCurrency() : Currency());
}

// A write of the order's items: its VALOR stored last, after what `work` did.
// False when the order is gone; nothing is written then.
bool writeOrder(fb::Connection& db, qint64 orderId, const std::function<void(Write&)>& work,
                const std::function<QString()>& held)
{
    try {
        document().write(db, keyOf(orderId), [&](Write& w) {
            // The work must run before the total: totalIn then sees the lines and the district as
            // changed. Both are one transaction, so a failure leaves neither the change nor a new
            // total.
            work(w);
            w.header({{QStringLiteral("VALOR"), totalIn(w.t, orderId, w.lines())}});
        });
    } catch (const DocumentGone&) {
        return false;
    } catch (const RowLockedError&) {
        // held is a function and not a ready text, so a message that needs a query costs nothing
        // unless the row really was locked.
        throw RowLockedError(held());
    }
    return true;
}

} // namespace

// The three statics are built on the first call, the two tables before the document made from
// them, and live until the program ends. The header lists only the district and the value, the
// columns the writes here set through it; the courier does not affect the total and goes through
// setOrderColumn.
const LinesDocument<Header, Line>& document()
{
    static const RegisterTable<Header> header(
        {QStringLiteral("delivery orders"), QStringLiteral("DELIVERE"), QString(), {}, {},
         QStringLiteral("O pedido%1 não está mais aberto.")}, // no code: %1 stays empty
        &Header::id, {column("ENTREGA", &Header::district), column("VALOR", &Header::value)});
    static const RegisterTable<Line> lines(
        {QStringLiteral("delivery items"), QStringLiteral("DELIITEM"), QString(),
         {QStringLiteral("CODIGO"), QStringLiteral("QUANT"), QStringLiteral("VALOR")}, {{QStringLiteral("PEDIDO")}},
         QStringLiteral("O item%1 não está mais no pedido: foi excluído em outro terminal.")},
        &Line::id,
        {column("PEDIDO", &Line::order), column("CODIGO", &Line::code), column("QUANT", &Line::quantity),
         column("VALOR", &Line::price), column("OBS", &Line::obs)});
    static const LinesDocument<Header, Line> d(
        header, lines, QStringLiteral("PEDIDO"),
        QStringLiteral("O pedido %1 foi faturado ou excluído em outro terminal. Nada foi gravado nele."));
    return d;
}

QString goneMessage(qint64 orderId)
{
    return document().engine().goneMessage(keyOf(orderId));
}

// Accepts plain digits only, so a sign, a dash or an inner space is refused. The number must fit a
// positive 32-bit integer: "2147483647" passes, while "2147483648" and "0" do not. Leading zeros
// are lost, so "0012" gives 12.
std::optional<int> parseTelephone(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n <= 0 || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return int(n);
}

// Starts from the fee, so an order without items is worth the fee alone. Item totals of 20.00 and
// 5.50 with a fee of 4.00 give 29.50.
Currency orderTotal(const std::vector<Item>& items, Currency fee)
{
    Currency total = fee;
    for (const Item& i : items)
        total += i.total();
    return total;
}

std::vector<Order> orders(fb::Connection& db)
{
    std::vector<Order> out;
    for (const fb::Row& r : db.query(kOrders))
        out.push_back(orderOf(r));
    return out;
}

std::optional<Order> order(fb::Connection& db, qint64 id)
{
    const auto r = db.queryFirst(kOrder, {{kId, id}});
    return r ? std::optional(orderOf(*r)) : std::nullopt;
}

std::vector<Item> items(fb::Connection& db, qint64 orderId)
{
    std::vector<Item> out;
    // PEDIDO is matched as text, so the ID is turned into one before it is bound.
    for (const fb::Row& r : db.query(kItems, {{kPedido, QString::number(orderId)}}))
        out.push_back({r.at(0).toLongLong(), r.at(1).toString().trimmed(), r.at(2).toString().trimmed(),
                       r.at(3).toCurrency(), r.at(4).toCurrency(), r.at(5).toString().trimmed()});
    return out;
}

// Looks the customer up, inserts a row holding just the code when there is none, and reads again,
// so the result carries what the database stored. It therefore writes even when the caller only
// wants to show a customer. Errors other than a duplicate code go on to the caller.
Customer customerFor(fb::Connection& db, int code)
{
    const RegisterTable<Customer>& table = customerTable();
    if (auto c = table.byCode(db, code))
        return *c;
    Customer fresh;
    fresh.code = code;
    try {
        table.insert(db, fresh);
    } catch (const fb::Error& e) {
        // Another terminal took the same telephone first: its row is the customer.
        if (!e.isUniqueViolation())
            throw;
    }
    if (auto c = table.byCode(db, code))
        return *c;
    // The engine refuses the code at once, without a wait, while the other
    // terminal has not committed its row: there is no customer to show yet.
    throw RowLockedError(heldCustomer(code));
}

void saveCustomer(fb::Connection& db, const Customer& c)
{
    const RegisterTable<Customer>& table = customerTable();
    const Customer before = customerFor(db, c.code);
    // Starts from the stored row, so the ID and the code stay as they are whatever c holds.
    // saveChanged gets both states to tell what changed.
    Customer after = before;
    after.name = cut(c.name, QStringLiteral("NOME"));
    after.address = cut(c.address, QStringLiteral("ENDERECO"));
    after.district = cut(c.district, QStringLiteral("BAIRRO"));
    after.city = cut(c.city, QStringLiteral("CIDADE"));
    after.state = cut(c.state, QStringLiteral("ESTADO"));
    after.reference = cut(c.reference, QStringLiteral("REF"));
    // The stored row was read before this write, and created then if the customer was new.
    registerwait::write(db, [&](fb::Transaction& t) { table.saveChanged(t, before, after); }, heldCustomer(c.code));
}

// Returns the order already open for this code, if there is one; phone and now are then not used.
// The search and the insert share one transaction.
qint64 openOrder(fb::Connection& db, int code, const QString& phone, const QDateTime& now)
{
    qint64 id = 0;
    db.inTransaction([&](fb::Transaction& t) {
        if (const auto found = t.queryFirst(kOrderOfCode, {{QStringLiteral("CODIGO"), code}})) {
            id = found->at(0).toLongLong();
            return;
        }
        const auto customer = customerTable().byCode(t, code);
        // The name is copied onto the order, cut to 39 characters; without a customer row it is
        // empty.
        const QString name = customer ? customer->name.trimmed().left(39) : QString();
        // RETURNING brings the new ID back from the insert itself. The hour is written with
        // leading zeros, so it also sorts correctly as text: "09:05:00" comes before "10:30:00".
        id = t.queryFirst(kInsertOrder, {{QStringLiteral("CODIGO"), code},
                                         {QStringLiteral("DATA"), now.date()},
                                         {QStringLiteral("HORA"), now.time().toString(QStringLiteral("hh:mm:ss"))},
                                         {QStringLiteral("CLIENTE"), name},
                                         {QStringLiteral("FONE"), phone.trimmed()}})
                 ->at(0)
                 .toLongLong();
    });
    return id;
}

// A single UPDATE is enough, since the courier does not change the total. False means the order is
// gone.
bool assignCourier(fb::Connection& db, qint64 orderId, qint64 courierId)
{
    return setOrderColumn(db, kSetCourier, orderId, courierId);
}

// Goes through writeOrder because another district means another fee, so the total must be stored
// with it.
bool assignDistrict(fb::Connection& db, qint64 orderId, qint64 districtId)
{
    return writeOrder(
        db, orderId, [&](Write& w) { w.header({{QStringLiteral("ENTREGA"), districtId}}); },
        [orderId] { return heldOrder(orderId); });
}

// Works in the caller's transaction, so totals and a changed fee are committed together. The fee
// must be written in it before this call, since totalIn reads it from there.
void storeTotalsOfDistrict(fb::Transaction& t, qint64 districtId)
{
    // The IDs are collected first, so the query has ended before its orders are read and updated.
    std::vector<qint64> ids;
    t.forEach(kOrdersOfDistrict, {{QStringLiteral("ENTREGA"), districtId}},
              [&](const fb::Row& r) { ids.push_back(r.at(0).toLongLong()); });
    for (const qint64 id : ids)
        t.execute(kSetTotal, {{QStringLiteral("VALOR"), totalIn(t, id, document().linesOf(t, keyOf(id)))}, {kId, id}});
}

// Only a code made wholly of digits is padded: "123" becomes "000123" and "ab12" becomes "AB12".
// Seven digits or more stay whole, and an empty text stays empty.
QString productCode(const QString& typed)
{
    const QString t = typed.trimmed().toUpper();
    bool digits = !t.isEmpty();
    for (const QChar c : t)
        digits = digits && c >= u'0' && c <= u'9';
    return digits ? t.rightJustified(6, u'0') : t;
}

// Compares the code exactly as given, so a typed one should pass through productCode first.
std::optional<Product> product(fb::Connection& db, const QString& code)
{
    const auto r = db.queryFirst(kProduct, {{QStringLiteral("CODIGO"), code}});
    if (!r)
        return std::nullopt;
    return Product{r->at(0).toString().trimmed(), r->at(1).toString().trimmed(), r->at(2).toCurrency()};
}

// Checks the code and then the note before anything is written. A refusal returns its message and
// the column to correct; an order that is gone returns its message with the last field true; an
// empty result means the item was stored.
ItemWrite addItem(fb::Connection& db, qint64 orderId, const Product& p, Currency quantity, const QString& obs)
{
    const RegisterTable<Line>& table = document().lines();
    // The price is copied onto the line, and the order's total is counted from it, not from the
    // product's current price.
    Line line{0, QString(), p.code, quantity, p.price, obs.trimmed().toUpper()};
    const struct {
        QString column, caption, text;
    } texts[] = {{QStringLiteral("CODIGO"), QStringLiteral("Produto"), line.code},
                 {QStringLiteral("OBS"), QStringLiteral("Observação"), line.obs}};
    for (const auto& t : texts)
        if (const QString r = fieldrules::textRefusal(t.caption, t.text, table.length(t.column)); !r.isEmpty())
            return {r, t.column, false};
    if (!writeOrder(db, orderId, [&](Write& w) { w.add(line); }, [orderId] { return heldOrder(orderId); }))
        return {goneMessage(orderId), QString(), true};
    return {};
}

bool removeItem(fb::Connection& db, qint64 orderId, qint64 itemId)
{
    // The second function runs only if the row stays locked, and asks the database then which item
    // to name.
    return writeOrder(db, orderId, [&](Write& w) { w.remove(itemId); }, [&db, itemId] {
        // Named as the grid shows it, by its product, once the wait is over.
        const auto r = db.queryFirst(kItemNamed, {{kId, itemId}});
        // The item may have been removed in the meantime, so the message falls back to one without
        // a code.
        if (!r)
            return registerwait::heldMessage(QStringLiteral("O item"));
        // Both values go in with one arg call, so a percent sign inside a product code is not
        // taken for a place to fill.
        return registerwait::heldMessage(QStringLiteral("O item %1 do pedido %2")
                                             .arg(r->at(1).toString().trimmed(), r->at(0).toString().trimmed()));
    });
}

void deleteOrder(fb::Connection& db, qint64 orderId)
{
    // One transaction removes the order and its items, so no items are left behind without their
    // order. Deleting an order that is already gone is not an error in SQL.
    registerwait::write(db, [&](fb::Transaction& t) {
        t.execute(kDeleteOrder, {{kId, orderId}});
        t.execute(kDeleteItems, {{kPedido, QString::number(orderId)}});
    }, heldOrder(orderId));
}

StatementList statements()
{
    // Begins with the statements the customer table and the document make themselves, then adds
    // the ones written above. A new SQL constant must be added here by hand to be listed.
    StatementList out = customerTable().statements();
    for (const NamedStatement& s : document().statements())
        out.push_back(s);
    out.push_back({QStringLiteral("deliveries: open orders"), kOrders});
    out.push_back({QStringLiteral("deliveries: order by ID"), kOrder});
    out.push_back({QStringLiteral("deliveries: items of an order"), kItems});
    out.push_back({QStringLiteral("deliveries: order of a customer"), kOrderOfCode});
    out.push_back({QStringLiteral("deliveries: new order"), kInsertOrder});
    out.push_back({QStringLiteral("deliveries: courier of an order"), kSetCourier});
    out.push_back({QStringLiteral("deliveries: total of an order"), kSetTotal});
    out.push_back({QStringLiteral("deliveries: district fee of an order"), kFeeOfOrder});
    out.push_back({QStringLiteral("deliveries: open orders of a district"), kOrdersOfDistrict});
    out.push_back({QStringLiteral("deliveries: product of an item"), kProduct});
    out.push_back({QStringLiteral("deliveries: delete the items of an order"), kDeleteItems});
    out.push_back({QStringLiteral("deliveries: delete an order"), kDeleteOrder});
    out.push_back({QStringLiteral("deliveries: what names an item"), kItemNamed});
    return out;
}

// Constructed at program start. It is given the function, not its result, so the list is not built
// on this line.
const statementregistry::Entry kStatements{"deliveries", &statements};

} // namespace deliveries
