/*
 * Builds invoice lines from purchase orders and posts an incoming invoice: payable titles, ledger
 * rows, product figures and the removal of the received orders go through one transaction.
 * importOrder() tags each line with its order number; removeLine() and post() use that tag to tell
 * whether an order still has lines on the invoice. post() writes titles first, then lines, then
 * orders, and hands over a test by which a commit without an answer can be looked up. Stock
 * folding follows after the posting.
 */
#include "registers/IncomingInvoice.h"

#include "finance/Payables.h"
#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"
#include "store/StockBalance.h"

#include <algorithm>

namespace incominginvoice {

namespace {

// The left join keeps order lines whose product is no longer registered. Sorting by an expression,
// ID + 0, keeps Firebird from walking an ID index for the order, so the CODPED filter can lead.
const QString kImport = QStringLiteral(
    "SELECT I.CODIGO, P.NOME, I.QUANT, I.CUSTO, I.IPI, P.VALOR FROM COMPPED I "
    "LEFT JOIN PRODUTOS P ON P.CODIGO = I.CODIGO WHERE I.CODPED = :P ORDER BY I.ID + 0");
const QString kOrder = QStringLiteral("SELECT FORNE FROM COMPRAS WHERE CODIGO = :P");
const QString kSupplier = QStringLiteral("SELECT NOME FROM FORNECEDOR WHERE CODIGO = :C");
const QString kRemoveOrderLines = QStringLiteral("DELETE FROM COMPPED WHERE CODPED = :P");
const QString kRemoveOrder = QStringLiteral("DELETE FROM COMPRAS WHERE CODIGO = :P");
// The invoice's own ledger rows of one product: a lost commit is looked up by
// whether their count grew.
const QString kInvoiceRows = QStringLiteral(
    "SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = :C AND DATA = :D AND NFISCAL = :N AND HISTORICO = :H");

const QString kP = QStringLiteral("P");

} // namespace

// Number 123 with obs "frete" gives "NF:123 OBS:frete". post() both stores this text and searches
// by it, so a change here affects the lookup of a lost commit too.
QString historyOf(const QString& number, const QString& obs)
{
    return (QStringLiteral("NF:") + number.trimmed() + QStringLiteral(" OBS:") + obs).left(kHistoryLength);
}

std::optional<qint64> invoiceNumber(const QString& typed)
{
    const QString t = typed.trimmed();
    // isDigit() also accepts digits of other scripts, hence the ASCII bound. Signs fail here as
    // well; an empty text passes the loop and fails in the conversion.
    for (QChar ch : t)
        if (!ch.isDigit() || ch.unicode() > 127)
            return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok && n > 0 ? std::optional<qint64>(n) : std::nullopt;
}

Currency costWithIpi(Currency custo, int ipi)
{
    if (ipi == 0)
        return custo;
    // The factor is given in ten-thousandths: 10 percent IPI makes 110 * 100 = 11000, that is
    // 1.1000, and a cost of 50 becomes 55.
    return custo.multipliedTo(Currency::fromRaw(std::int64_t(100 + ipi) * 100), 4);
}

Currency totalCost(const std::vector<Line>& lines)
{
    Currency sum;
    // Each line is brought to 2 decimals before adding: three lines worth 0.333 each total 0.99,
    // not 1.00.
    for (const Line& l : lines)
        sum += l.quantity.multipliedTo(l.cost, 2);
    return sum;
}

Currency totalOf(const std::vector<Title>& titles)
{
    Currency sum;
    for (const Title& t : titles)
        sum += t.valor;
    return sum;
}

QString deleteQuestion(const Title& title, const QString& party)
{
    const QString owed = party.isEmpty() ? QString() : QStringLiteral(" de ") + party;
    // One call takes all four texts, so a "%2" inside a title number or party name is not taken
    // for a placeholder.
    return QStringLiteral("Excluir o título %1%2, vencimento %3, valor %4?")
        .arg(title.titulo, owed, title.vencimento.toString(QStringLiteral("dd/MM/yy")), title.valor.format(2));
}

QString titleOf(const QString& typed)
{
    return typed.trimmed().left(kTitleLength);
}

std::optional<Currency> averageAfter(const stockmovement::ProductFigures& before, Currency q, Currency c)
{
    // With a stock of -5 and 5 coming in, nothing is left to average over, so no average is given.
    if ((before.stock + q).isZero())
        return std::nullopt;
    stockmovement::Movement m;
    m.quantity = q;
    m.cost = c;
    return stockmovement::averageCost(before, m);
}

std::optional<Imported> importOrder(fb::Connection& db, int order)
{
    const auto header = db.queryFirst(kOrder, {{kP, order}});
    if (!header)
        return std::nullopt;
    Imported out;
    out.order = order;
    if (!header->at(0).isNull())
        out.supplier = header->at(0).toInt();
    db.forEach(kImport, {{kP, order}}, [&](const fb::Row& r) {
        Line l;
        l.code = r.at(0).toString();
        l.name = r.at(1).toString();
        l.quantity = r.at(2).toCurrency();
        // IPI goes into the cost here, so totals, average and ledger work with the one figure.
        l.cost = costWithIpi(r.at(3).toCurrency(), r.at(4).isNull() ? 0 : r.at(4).toInt());
        l.price = r.at(5).toCurrency();
        l.order = order;
        out.lines.push_back(l);
    });
    return out;
}

void removeLine(Invoice& inv, std::size_t row)
{
    if (row >= inv.lines.size())
        return;
    // Copied out first, as the erase invalidates the element. With two lines from order 7,
    // removing one keeps the order listed and removing the other drops it.
    const int order = inv.lines[row].order;
    inv.lines.erase(inv.lines.begin() + std::ptrdiff_t(row));
    if (order == 0 || std::any_of(inv.lines.begin(), inv.lines.end(), [&](const Line& l) { return l.order == order; }))
        return;
    std::erase(inv.importedOrders, order);
}

bool titleTaken(fb::Connection& db, const QString& titulo)
{
    return payables::titleTaken(db, titulo);
}

Posted post(fb::Connection& db, const Invoice& inv)
{
    const std::optional<qint64> nfiscal = invoiceNumber(inv.number);
    // Stored as 0 it would mix with every other such invoice.
    if (!nfiscal)
        throw Refused(kNumberRefused);
    const QString history = historyOf(inv.number, inv.obs);
    QStringList codes;
    // What the write was at when another terminal's lock stopped it: each try
    // runs from the start, so the last one set names the row it waited for.
    QString held;
    // Needs at least one line, since it counts by the first one's product; both callers check this
    // first.
    const auto invoiceRows = [&](fb::Connection& c) {
        return c.queryFirst(kInvoiceRows, {{QStringLiteral("C"), inv.lines.front().code},
                                           {QStringLiteral("D"), inv.date},
                                           {QStringLiteral("N"), *nfiscal},
                                           {QStringLiteral("H"), history}})
            ->at(0)
            .toLongLong();
    };
    // Counted only when no title can prove the posting.
    const std::int64_t rowsBefore = inv.titles.empty() && !inv.lines.empty() ? invoiceRows(db) : 0;
    // Its first title, else its first product's rows, tell whether a commit
    // that lost its answer was stored: posted twice, the stock would be too.
    const auto stored = [&](fb::Connection& c) {
        if (!inv.titles.empty())
            return payables::titleTaken(c, inv.titles.front().titulo);
        // If 1 matching row was counted before, 2 now mean the commit arrived. An invoice with
        // neither titles nor lines has nothing to look up and answers false.
        return !inv.lines.empty() && invoiceRows(c) > rowsBefore;
    };
    registerwait::writeConfirmed(db, [&](fb::Transaction& t) {
        // While it is empty, as during the titles, a lock is reported with the general message.
        held.clear();
        QString supplierName;
        // An unknown or absent supplier is refused only when there are titles. Past this point a
        // title implies that inv.supplier holds a value, which the insert dereferences.
        if (inv.supplier) {
            if (const auto s = t.queryFirst(kSupplier, {{QStringLiteral("C"), *inv.supplier}}))
                supplierName = s->at(0).toString();
            else if (!inv.titles.empty())
                throw Refused(stockmovement::kSupplierNotFound);
        } else if (!inv.titles.empty()) {
            throw Refused(stockmovement::kSupplierNotFound);
        }
        for (const Title& title : inv.titles) {
            // Another seat may have posted this number since it was typed.
            if (payables::titleTaken(t, title.titulo))
                throw Refused(kTitleTaken.trimmed() + QStringLiteral("\n") + title.titulo);
            payables::insertInvoiceTitle(t, {.duplicata = title.titulo,
                                             .supplier = *inv.supplier,
                                             .supplierName = supplierName,
                                             .emissao = inv.date,
                                             .vencimento = title.vencimento,
                                             .valor = title.valor});
        }
        for (const Line& line : inv.lines) {
            // Read after the rows of the lines before: a product on two lines
            // averages in line order.
            held = QStringLiteral("O produto %1").arg(line.code.trimmed());
            const auto before = stockmovement::lockFigures(t, line.code);
            if (!before)
                throw Refused(stockmovement::kProductNotFound.trimmed() + QStringLiteral(" ") + line.code);
            stockmovement::LedgerRow row;
            row.code = line.code;
            row.nfiscal = *nfiscal;
            row.valor = line.price;
            row.custo = line.cost;
            row.data = inv.date;
            row.historico = history;
            row.entrada = line.quantity;
            stockmovement::writeRow(t, row);
            stockmovement::ProductUpdate u;
            // The figures were read before this line's ledger row was written, so averageAfter()
            // has to add the quantity itself.
            u.medio = averageAfter(*before, line.quantity, line.cost);
            u.custo = line.cost;
            u.valor = line.price;
            stockmovement::writeUpdate(t, line.code, u);
        }
        for (int order : inv.importedOrders) {
            // An order whose lines were all reversed was not received: it stays.
            if (std::none_of(inv.lines.begin(), inv.lines.end(), [&](const Line& l) { return l.order == order; }))
                continue;
            held = QStringLiteral("O pedido de compra %1").arg(order);
            // The order goes in the same transaction as the goods it brought, so it cannot be
            // received and still be open for another import.
            t.execute(kRemoveOrderLines, {{kP, order}});
            t.execute(kRemoveOrder, {{kP, order}});
        }
    }, [&] { return held.isEmpty() ? registerwait::kLockedMessage : registerwait::heldMessage(held); }, stored,
       kOutcomeUnknown);
    // The invoice leaves its products folded, so the next invoice's stock
    // reads find one row per cell and not the deltas of every sale since.
    for (const Line& line : inv.lines)
        codes << line.code;
    // Runs after writeConfirmed() has returned, so it is no part of the posting's transaction.
    stockbalance::foldWritten(db, codes);
    return {int(inv.lines.size()), int(inv.titles.size())};
}

StatementList statements()
{
    return {{QStringLiteral("incoming invoice: import"), kImport},
            {QStringLiteral("incoming invoice: its rows of one product"), kInvoiceRows},
            {QStringLiteral("incoming invoice: order"), kOrder},
            {QStringLiteral("incoming invoice: supplier"), kSupplier},
            {QStringLiteral("incoming invoice: order lines"), kRemoveOrderLines},
            {QStringLiteral("incoming invoice: remove order"), kRemoveOrder}};
}

const statementregistry::Entry kStatements{"incoming invoice", &statements};

} // namespace incominginvoice
