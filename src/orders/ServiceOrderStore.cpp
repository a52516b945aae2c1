/*
 * Creates, saves, browses and deletes service orders, and adds or removes their service and part
 * lines. The order's own fields go through one register table, while line changes go through two
 * documents that share a second, narrower view of the same ORDSERVICO row. Each line change runs
 * as one document write and hands back the order's items and totals as they stand after it. Lines
 * belong to an order by its number written as text, not by its ID, so the two forms of the number
 * must be kept apart.
 */
#include "orders/ServiceOrderStore.h"

#include "kit/FieldRules.h"
#include "kit/LinesGrid.h"
#include "orders/ServiceOrderItems.h"
#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"

#include <algorithm>

namespace {

using serviceorders::OrderRow;

const QString kHighest = QStringLiteral("select first 1 CODIGO from ORDSERVICO order by CODIGO desc");
// ID comes from the generator and CODIGO from the caller. A generator value is not given back on
// rollback, so IDs may have gaps that the order numbers do not share.
const QString kInsertOrder = QStringLiteral("insert into ORDSERVICO (ID, CODIGO, STATUS, DATAENTRADA) values "
                                            "(GEN_ID(ORDSERVICO, 1), :CODIGO, :STATUS, :DATAENTRADA)");
// Strict comparison, so the number passed in need not exist: browsing still works from an order
// that was just deleted.
const QString kNext = QStringLiteral("select first 1 CODIGO from ORDSERVICO where CODIGO > :CODIGO order by CODIGO");
const QString kPrevious =
    QStringLiteral("select first 1 CODIGO from ORDSERVICO where CODIGO < :CODIGO order by CODIGO desc");
const QString kCustomer = QStringLiteral("select first 1 CODIGO, NOME from CLIENTES where CODIGO = :CODIGO");
const QString kDeleteOrder = QStringLiteral("delete from ORDSERVICO where CODIGO = :CODIGO");
// Shared by both line documents and goneMessage, so the user reads the same words whichever
// notices the missing order.
const QString kGone = QStringLiteral("A ordem de serviço nº %1 foi excluída em outro terminal.");
const QString kDeleteServices = QStringLiteral("delete from ORDARQSERV where CODIGO = :CODIGO");
const QString kDeleteParts = QStringLiteral("delete from ORDARQPROD where CODIGO = :CODIGO");
const QString kProduct = QStringLiteral("select first 1 NOME, VALOR from PRODUTOS where CODIGO = :CODIGO");

// The lines as their tables hold them; CODIGO is the order's number as text.
struct ServiceRow {
    qint64 id = 0;
    QString order;
    QString nome;
    Currency quant;
    Currency valor;
};

struct PartRow {
    qint64 id = 0;
    QString order;
    QString codprod;
    Currency quant;
    Currency valor;
};

// The order's editable fields. CODIGO is read-only here because the lines find their order by it;
// a changed number would leave them behind.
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

// The order's row as the line writes touch it: its number written over
// itself, by the ID and number it was read with, so the write takes the row's
// lock and finds it gone when another terminal deleted it. The order has no
// figure of its own to keep: its totals are read from its lines.
const RegisterTable<OrderRow>& linesOrderTable()
{
    static const RegisterTable<OrderRow> s(
        {QStringLiteral("service order lines' order"), QStringLiteral("ORDSERVICO"), QStringLiteral("CODIGO"),
         {QStringLiteral("CODIGO")},
         {{QStringLiteral("CODIGO")}},
         QStringLiteral("A ordem de serviço nº %1 não está mais no cadastro.")},
        &OrderRow::id, {column("CODIGO", &OrderRow::codigo)});
    return s;
}

using ServicesDocument = LinesDocument<OrderRow, ServiceRow>;
using PartsDocument = LinesDocument<OrderRow, PartRow>;

// The services as lines under the order's row, joined by the text CODIGO. Both statics are built
// on the first call and last until the program ends, so the line table lives as long as the
// document made from it.
const ServicesDocument& servicesDocument()
{
    static const RegisterTable<ServiceRow> lines(
        {QStringLiteral("service order services"), QStringLiteral("ORDARQSERV"), QString(),
         {QStringLiteral("NOME"), QStringLiteral("QUANT"), QStringLiteral("VALOR")},
         {{QStringLiteral("CODIGO")}},
         QStringLiteral("O serviço%1 não está mais na ordem de serviço.")}, // no code: %1 stays empty
        &ServiceRow::id,
        {column("CODIGO", &ServiceRow::order), column("NOME", &ServiceRow::nome), column("QUANT", &ServiceRow::quant),
         column("VALOR", &ServiceRow::valor)});
    static const ServicesDocument d(linesOrderTable(), lines, QStringLiteral("CODIGO"), kGone);
    return d;
}

// The parts, built like the services and over the same order row. Only the product's code is
// stored; its name is looked up in PRODUTOS when the items are read.
const PartsDocument& partsDocument()
{
    static const RegisterTable<PartRow> lines(
        {QStringLiteral("service order parts"), QStringLiteral("ORDARQPROD"), QString(),
         {QStringLiteral("CODPROD"), QStringLiteral("QUANT"), QStringLiteral("VALOR")},
         {{QStringLiteral("CODIGO")}},
         QStringLiteral("A peça%1 não está mais na ordem de serviço.")}, // no code: %1 stays empty
        &PartRow::id,
        {column("CODIGO", &PartRow::order), column("CODPROD", &PartRow::codprod), column("QUANT", &PartRow::quant),
         column("VALOR", &PartRow::valor)});
    static const PartsDocument d(linesOrderTable(), lines, QStringLiteral("CODIGO"), kGone);
    return d;
}

QString key(int number)
{
    return serviceorderitems::orderKey(number);
}

} // namespace

namespace serviceorderstore {

// Inserts a new order with the next free number, stage "1" and today as its entry date, and
// returns that number.
int createOrder(fb::Connection& main, const QDate& today)
{
    int number = 0;
    main.inTransaction(
        [&](fb::Transaction& t) {
            // The highest number is read inside the work, so a repeated attempt reads it afresh
            // instead of reusing a number another terminal took. With 57 the highest the new order
            // gets 58; an empty table starts at 1.
            const auto highest = t.queryFirst(kHighest);
            number = highest ? highest->at(0).toInt() + 1 : 1;
            t.execute(kInsertOrder, {{QStringLiteral("CODIGO"), number},
                                     {QStringLiteral("STATUS"), QStringLiteral("1")},
                                     {QStringLiteral("DATAENTRADA"), today}});
        },
        fb::Retry::ConflictsAndTakenCodes);
    return number;
}

// Needs the row as it was read as well as the edited one, since the register table works from the
// difference between the two.
bool saveOrder(fb::Connection& main, const OrderRow& before, const OrderRow& after)
{
    return orderTable().saveChanged(main, before, after);
}

// The nearest existing number in the chosen direction, gaps skipped. With orders 3, 5 and 9, next
// from 5 gives 9, previous gives 3, and next from 9 gives nullopt.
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

// Deletes the order's row, then its services and parts, in one transaction. The lines have to go
// too: createOrder counts on from the highest number left, so after deleting order 58 the next one
// may be 58 again and would show any lines left under that key.
void deleteOrder(fb::Connection& main, int number, const std::function<void()>& between)
{
    main.inTransaction([&](fb::Transaction& t) {
        t.execute(kDeleteOrder, {{QStringLiteral("CODIGO"), number}});
        // Optional step of the caller, run while the transaction is open, with the order's row
        // deleted and its lines still there.
        if (between)
            between();
        // The line tables take the text key, unlike the delete above, which binds the number
        // itself.
        t.execute(kDeleteServices, {{QStringLiteral("CODIGO"), key(number)}});
        t.execute(kDeleteParts, {{QStringLiteral("CODIGO"), key(number)}});
    });
}

QString goneMessage(int number)
{
    return kGone.arg(number);
}

// An empty result means the text is accepted. The limit is the length of the NOME column as the
// line table knows it, so no second figure has to be kept in step here.
QString descriptionRefusal(const QString& nome)
{
    return fieldrules::textRefusal(QStringLiteral("Descrição"), nome,
                                   servicesDocument().lines().length(QStringLiteral("NOME")));
}

QString partCodeRefusal(const QString& code)
{
    return fieldrules::textRefusal(QStringLiteral("Código"), code,
                                   partsDocument().lines().length(QStringLiteral("CODPROD")));
}

namespace {

// Carries the order's number twice: as a number for its own row and as text for the CODIGO of its
// lines.
DocumentKey documentKey(const OrderRow& order)
{
    return DocumentKey(order.id, fb::Value(order.codigo), fb::Value(key(order.codigo)));
}

// One write of the order's lines: the order's row touched first, then the
// lines, then what they add up to, read in the same transaction.
template <typename Document, typename Work>
serviceorderitems::Items writeLines(fb::Connection& main, const Document& document, const OrderRow& order, Work work)
{
    serviceorderitems::Items items;
    // The work passed in only adds or removes a line; the lock, the order check and the totals are
    // the same for all four callers.
    document.write(main, documentKey(order), [&](typename Document::Write& w) {
        // Must come before the work: it takes the row's lock, so two terminals changing the same
        // order's lines follow one another, and a deleted order is noticed before a line is
        // written.
        w.header({{QStringLiteral("CODIGO"), order.codigo}});
        work(w);
        // Replaces the whole result, so nothing doubles if the work is run more than once.
        // Services and parts are both read, whichever of them changed.
        items = serviceorderitems::itemsAndTotals(w.t, order.codigo);
    });
    return items;
}

} // namespace

serviceorderitems::Items addService(fb::Connection& main, const OrderRow& order, const QString& nome, Currency quant,
                                    Currency valor)
{
    // The text is trimmed and upper-cased before the check because that is the form stored, and
    // upper-casing can lengthen it: "straße" has 6 letters, "STRASSE" 7. The order field stays
    // empty here; the key goes in through documentKey.
    ServiceRow line{0, QString(), nome.trimmed().toUpper(), quant, valor};
    if (const QString refusal = descriptionRefusal(line.nome); !refusal.isEmpty())
        throw LineRefused(refusal);
    return writeLines(main, servicesDocument(), order, [&](ServicesDocument::Write& w) { w.add(line); });
}

// Gives the product's name and price, or nullopt when no product has the code. The code is
// compared as passed, so callers trim it first.
std::optional<ProductPick> productByCode(fb::Connection& main, const QString& code)
{
    const auto r = main.queryFirst(kProduct, {{QStringLiteral("CODIGO"), code}});
    if (!r)
        return std::nullopt;
    return ProductPick{r->at(0).toString(), r->at(1).toCurrency()};
}

// Three outcomes: LineRefused for a code that fails the text check, nullopt for a code no product
// has, and otherwise the order's new items. In the first two nothing is written.
std::optional<serviceorderitems::Items> addPart(fb::Connection& main, const OrderRow& order, const QString& code,
                                                Currency quant, Currency valor)
{
    PartRow line{0, QString(), code.trimmed(), quant, valor};
    // Refused before the look-up: a code the column cannot hold names no product.
    if (const QString refusal = partCodeRefusal(line.codprod); !refusal.isEmpty())
        throw LineRefused(refusal);
    const auto product = productByCode(main, line.codprod);
    if (!product)
        return std::nullopt;
    // A zero price means none was given and takes the product's own. Two units at 0 of a product
    // priced 12.50 are stored at 12.50 and total 25.00; a price other than zero is kept as typed.
    if (valor.isZero())
        line.valor = product->valor;
    return writeLines(main, partsDocument(), order, [&](PartsDocument::Write& w) { w.add(line); });
}

// The line is named by its row ID, since an order may hold several services with the same
// description.
serviceorderitems::Items removeService(fb::Connection& main, const OrderRow& order, qint64 id)
{
    return writeLines(main, servicesDocument(), order, [&](ServicesDocument::Write& w) { w.remove(id); });
}

serviceorderitems::Items removePart(fb::Connection& main, const OrderRow& order, qint64 id)
{
    return writeLines(main, partsDocument(), order, [&](PartsDocument::Write& w) { w.remove(id); });
}

// Lists the order table's statements, then those of the two documents, then this file's own.
// Repeats are told by name, not by SQL text, so a different statement under a name already listed
// would be left out.
StatementList statements()
{
    StatementList out = orderTable().statements();
    // Both documents share the order's row: its statements are listed once.
    for (const StatementList& document : {servicesDocument().statements(), partsDocument().statements()})
        for (const NamedStatement& s : document)
            if (std::none_of(out.begin(), out.end(), [&](const NamedStatement& o) { return o.name == s.name; }))
                out.push_back(s);
    const StatementList own = {
        {QStringLiteral("service order store: next number"), kHighest},
        {QStringLiteral("service order store: insert an order"), kInsertOrder},
        {QStringLiteral("service order store: next order"), kNext},
        {QStringLiteral("service order store: previous order"), kPrevious},
        {QStringLiteral("service order store: customer"), kCustomer},
        {QStringLiteral("service order store: delete the order"), kDeleteOrder},
        {QStringLiteral("service order store: delete services"), kDeleteServices},
        {QStringLiteral("service order store: delete parts"), kDeleteParts},
        {QStringLiteral("service order store: product"), kProduct},
    };
    out.insert(out.end(), own.begin(), own.end());
    return out;
}

// Defined below the SQL constants on purpose: within one source file such objects are initialised
// from top to bottom, so the texts exist before this entry does.
const statementregistry::Entry kStatements{"service order store", &statements};

} // namespace serviceorderstore
