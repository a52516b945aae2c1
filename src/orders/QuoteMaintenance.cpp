/*
 * Keeps the stored quotes of ORCAPED for a maintenance window: it lists and opens them, saves
 * header changes, flips the billed flag and deletes the open ones. Reads run straight on the
 * connection; header, line and discount saves go through quotes::write, while the flag and the
 * bulk delete run in a registerwait::write transaction that can wait for another terminal's lock.
 * The SQL texts are constants built from shared pieces, so the list, the count and the delete
 * agree on what an open quote is. The same constants are handed to the statement registry under
 * readable names.
 */
#include "orders/QuoteMaintenance.h"

#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"

#include <cmath>

namespace quotemaint {

namespace {

// Open: FATURADO null, empty or anything but "X". Written as ranges so the
// open quotes are read through the FATURADO index, however many were billed;
// "+ 0" keeps the sort off the ID index for the same reason.
const QString kOpen = QStringLiteral("(O.FATURADO IS NULL OR O.FATURADO < 'X' OR O.FATURADO > 'X')");
// Ends in WHERE, so a user must append a condition. The constants below are concatenated at
// start-up in the order they stand, which is why this one and kOpen must stay above them. The LEFT
// JOIN keeps a quote whose customer is no longer registered; CLIENTE is then null.
const QString kListColumns = QStringLiteral(
    "O.ID, O.FATURADO, C.NOME AS CLIENTE, O.DATA, O.VENDEDOR, O.VALOR FROM ORCAPED O "
    "LEFT JOIN CLIENTES C ON C.CODIGO = O.CODCLIENTE WHERE ");
// Has no FIRST limit, unlike the two lists below: its length is the number of open quotes.
const QString kListToBill = QStringLiteral("SELECT ") + kListColumns + kOpen +
                            QStringLiteral(" AND O.CODCLIENTE IS NOT NULL ORDER BY O.ID + 0 DESC");
// With ListLimit 300 this begins "SELECT FIRST 300". The descending ID order is what makes those
// 300 the newest ones.
const QString kListBilled = QStringLiteral("SELECT FIRST %1 ").arg(ListLimit) + kListColumns +
                            QStringLiteral("O.FATURADO = 'X' AND O.CODCLIENTE IS NOT NULL ORDER BY O.ID DESC");
const QString kListAll = QStringLiteral("SELECT FIRST %1 ").arg(ListLimit) + kListColumns +
                         QStringLiteral("O.CODCLIENTE IS NOT NULL ORDER BY O.ID DESC");
const QString kFind = QStringLiteral(
    "SELECT O.ID, O.CODCLIENTE, O.VENDEDOR, O.DATA, O.PRAZO, O.TABELA, O.NPARCELA, O.INTERVALO, O.OBSERVACAO, "
    "O.DESCONTO, O.FATURADO, C.NOME AS CLIENTE, V.NOME AS VENDEDORNOME FROM ORCAPED O "
    "LEFT JOIN CLIENTES C ON C.CODIGO = O.CODCLIENTE LEFT JOIN VENDEDOR V ON V.CODIGO = O.VENDEDOR "
    "WHERE O.ID = :ID AND O.CODCLIENTE IS NOT NULL");
// The header as the maintenance saves it: every column it shows, FORMA with PRAZO.
const QStringList kHeaderColumns{QStringLiteral("TABELA"),     QStringLiteral("PRAZO"),    QStringLiteral("VENDEDOR"),
                                 QStringLiteral("CODCLIENTE"), QStringLiteral("NPARCELA"), QStringLiteral("FORMA"),
                                 QStringLiteral("OBSERVACAO"), QStringLiteral("DATA"),     QStringLiteral("DESCONTO"),
                                 QStringLiteral("INTERVALO")};
// A null FATURADO makes the comparison unknown, and IIF then takes its last branch: null, empty or
// "N" becomes "X", while "X" becomes null.
const QString kToggle = QStringLiteral(
    "UPDATE ORCAPED SET FATURADO = IIF(FATURADO = 'X', NULL, 'X') WHERE ID = :ID AND CODCLIENTE IS NOT NULL");
const QString kBilled = QStringLiteral("SELECT FATURADO FROM ORCAPED WHERE ID = :ID");
// Uses the same condition as kOpenCount and kDeleteHeader; change one and the number announced no
// longer matches what is deleted.
const QString kOpenIds = QStringLiteral("SELECT O.ID FROM ORCAPED O WHERE ") + kOpen +
                         QStringLiteral(" AND O.CODCLIENTE IS NOT NULL");
const QString kOpenCount = QStringLiteral("SELECT COUNT(*) FROM ORCAPED O WHERE ") + kOpen +
                           QStringLiteral(" AND O.CODCLIENTE IS NOT NULL");
// The header only while it is still open: one billed meanwhile at a till stays.
const QString kDeleteHeader = QStringLiteral(
    "DELETE FROM ORCAPED O WHERE O.ID = :ID AND ") + kOpen + QStringLiteral(" AND O.CODCLIENTE IS NOT NULL");
// Carries no open check of its own, so it may run only after kDeleteHeader has removed that
// quote's header.
const QString kDeleteLines = QStringLiteral("DELETE FROM ORCAITEM WHERE ORCA = :ORCA");

// ToBill leaves the switch and takes the final return, so a value outside the enum gets the
// to-bill list too.
const QString& listStatement(ListMode mode)
{
    switch (mode) {
    case ListMode::Billed:
        return kListBilled;
    case ListMode::All:
        return kListAll;
    case ListMode::ToBill:
        break;
    }
    return kListToBill;
}

// Rounds halves away from zero, 12.5 to 13 and 12.4 to 12; null counts as no discount.
int wholePercent(const fb::Value& v)
{
    return v.isNull() ? 0 : int(std::llround(v.toDouble()));
}

} // namespace

std::vector<ListRow> list(fb::Connection& main, ListMode mode)
{
    std::vector<ListRow> rows;
    main.forEach(listStatement(mode), {}, [&](const fb::Row& r) {
        ListRow l;
        l.id = r[QStringLiteral("ID")].toLongLong();
        l.billed = r[QStringLiteral("FATURADO")].toString() == QLatin1String("X");
        l.customer = r[QStringLiteral("CLIENTE")].toString();
        const fb::Value& date = r[QStringLiteral("DATA")];
        // A missing date stays an empty optional, so it can't be mistaken for a real day.
        if (!date.isNull())
            l.date = date.toDate();
        const fb::Value& seller = r[QStringLiteral("VENDEDOR")];
        l.seller = seller.isNull() ? 0 : seller.toInt();
        const fb::Value& value = r[QStringLiteral("VALOR")];
        l.value = value.isNull() ? Currency() : value.toCurrency().roundedToCents();
        rows.push_back(std::move(l));
    });
    return rows;
}

// A quote without a customer gives nothing, just like an unknown number, because kFind filters it
// out. That filter also means CODCLIENTE is not null when it is read below.
std::optional<Stored> find(fb::Connection& main, std::int64_t id)
{
    const auto row = main.queryFirst(kFind, {{QStringLiteral("ID"), id}});
    if (!row)
        return std::nullopt;
    const fb::Row& r = *row;
    Stored s;
    s.header.id = id;
    s.header.customer = r[QStringLiteral("CODCLIENTE")].toInt();
    const fb::Value& seller = r[QStringLiteral("VENDEDOR")];
    s.header.seller = seller.isNull() ? 0 : seller.toInt();
    const fb::Value& date = r[QStringLiteral("DATA")];
    if (!date.isNull())
        s.header.date = date.toDate();
    // The code-like texts are trimmed, but the notes keep their blanks as stored.
    s.header.paymentForm = r[QStringLiteral("PRAZO")].toString().trimmed();
    s.header.table = r[QStringLiteral("TABELA")].toString().trimmed();
    s.header.instalments = r[QStringLiteral("NPARCELA")].toString().trimmed();
    s.header.interval = r[QStringLiteral("INTERVALO")].toString().trimmed();
    s.header.notes = r[QStringLiteral("OBSERVACAO")].toString();
    s.header.discount = wholePercent(r[QStringLiteral("DESCONTO")]);
    s.billed = r[QStringLiteral("FATURADO")].toString() == QLatin1String("X");
    s.customerName = r[QStringLiteral("CLIENTE")].toString().trimmed();
    s.sellerName = r[QStringLiteral("VENDEDORNOME")].toString().trimmed();
    return s;
}

void saveHeader(fb::Connection& main, const quotes::Header& header)
{
    quotes::write(main, header.id, [&](quotes::Write& w) { w.header(header, kHeaderColumns); });
}

// The contents are filled inside the write and handed out after it ends; if the write throws, the
// caller gets no result.
quotes::Contents confirmLine(fb::Connection& main, const quotes::Header& header,
                             const std::optional<quotes::NewLine>& line)
{
    quotes::Contents c;
    quotes::write(main, header.id, [&](quotes::Write& w) { c = quotes::confirmLine(w, header, kHeaderColumns, line); });
    return c;
}

// Passes DESCONTO alone, so other edits still pending in the window are not saved along with it.
void saveDiscount(fb::Connection& main, std::int64_t id, int discount)
{
    quotes::write(main, id, [&](quotes::Write& w) { w.header({{QStringLiteral("DESCONTO"), discount}}); });
}

bool toggleBilled(fb::Connection& main, std::int64_t id)
{
    bool billed = false;
    registerwait::write(
        main,
        [&](fb::Transaction& t) {
            // Anything but one changed row means the quote is gone or has no customer. The throw
            // leaves the transaction body before a flag is read.
            if (t.execute(kToggle, {{QStringLiteral("ID"), id}}) != 1)
                throw quotes::QuoteGone(quoterules::quoteGoneMessage());
            // Read back in the same transaction, so the answer is the state this update left and
            // not a later change by another terminal.
            const auto r = t.queryFirst(kBilled, {{QStringLiteral("ID"), id}});
            billed = r && r->at(0).toString() == QLatin1String("X");
        },
        quotes::heldMessage(id));
    return billed;
}

int openCount(fb::Connection& main)
{
    const auto r = main.queryFirst(kOpenCount);
    return r ? r->at(0).toInt() : 0;
}

// Collects the open IDs, then deletes quote by quote in one transaction, so a lock on any of them
// undoes the whole removal.
int deleteOpen(fb::Connection& main)
{
    int removed = 0;
    std::int64_t reached = 0; // the quote the delete stood on when another terminal held it
    try {
        registerwait::write(main, [&](fb::Transaction& t) {
            // Reset at the start of the body, so a repeated run would not add to the count of an
            // undone one.
            removed = 0;
            std::vector<std::int64_t> ids;
            t.forEach(kOpenIds, {}, [&](const fb::Row& r) { ids.push_back(r.at(0).toLongLong()); });
            for (const std::int64_t id : ids) {
                // Set before the delete, because that statement is where a lock can stop the loop;
                // the handler below needs the number after the transaction has ended.
                reached = id;
                // The header goes first since its statement rechecks that the quote is still open.
                // With no row removed, the quote was billed or deleted meanwhile and its lines
                // must stay.
                if (t.execute(kDeleteHeader, {{QStringLiteral("ID"), id}}) != 1)
                    continue;
                t.execute(kDeleteLines, {{QStringLiteral("ORCA"), id}});
                ++removed;
            }
        });
    } catch (const RowLockedError&) {
        // Which quote was held is known only once the wait ended on it.
        throw RowLockedError(lockedMessage(reached));
    }
    return removed;
}

// The promise that nothing was deleted holds because deleteOpen does all its work in one
// transaction.
QString lockedMessage(std::int64_t id)
{
    return QStringLiteral("O orçamento %1 está em uso em outro terminal; nenhum orçamento foi excluído.").arg(id);
}

StatementList statements()
{
    return {
        {QStringLiteral("quote maintenance: list to bill"), kListToBill},
        {QStringLiteral("quote maintenance: list billed"), kListBilled},
        {QStringLiteral("quote maintenance: list all"), kListAll},
        {QStringLiteral("quote maintenance: find"), kFind},
        {QStringLiteral("quote maintenance: billed flag"), kToggle},
        {QStringLiteral("quote maintenance: billed flag read"), kBilled},
        {QStringLiteral("quote maintenance: open quotes"), kOpenIds},
        {QStringLiteral("quote maintenance: open count"), kOpenCount},
        {QStringLiteral("quote maintenance: delete an open header"), kDeleteHeader},
        {QStringLiteral("quote maintenance: delete its lines"), kDeleteLines},
    };
}

// Stands after the constants on purpose: objects in one source file are built in order, so the
// texts exist before the registry can ask for them.
const statementregistry::Entry kStatements{"quote maintenance", &statements};

} // namespace quotemaint
