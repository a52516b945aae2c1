/*
 * Lists a terminal's sales, shows the stock-ledger rows of one of them, and cancels a sale by
 * undoing what it recorded. The cancellation runs in one transaction: it removes the sale row,
 * releases the billed service orders, logs the event, then deletes the receivables, stock rows and
 * discount rows and takes back loyalty points. Those related rows are found by sale number,
 * register and terminal together. The order matters, because the sale row decides whether anything
 * happens at all, and the customer must be read before the rows that name him are deleted.
 */
#include "pos/SaleCancellation.h"
#include "pos/SaleRecords.h"
#include "pos/TillMovements.h"
#include "store/ServiceOrderHook.h"

#include "kit/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/LostCommit.h"
#include "pos/CreditSaleWriter.h"
#include "pos/SaleWriter.h"
#include "store/Company.h"
#include "store/LoyaltyPoints.h"
#include "store/Receivables.h"
#include "store/StockLedger.h"

namespace pos {

namespace {

// Longer user names are cut to this length before the insert, since Firebird refuses text that
// does not fit its column and would fail the whole cancellation.
constexpr int kLogUserLength = 20; // EXCLUIDOS.USUARIO

// readSales picks these columns by position, 0 to 5, so a change of order here must be made there
// too.
const QString kSaleColumns = QStringLiteral("ID, NOTA, DATA, VALOR, CAIXA, TERMINAL");

// Built from kSaleColumns when the program starts. Objects at namespace scope are initialised in
// the order they are defined within a file, so kSaleColumns has to stay above the statements that
// use it.
const QString kLast50 = QStringLiteral("select first 50 ") + kSaleColumns +
                        QStringLiteral(" from FATURA where TERMINAL = :TERMINAL order by ID desc");
const QString kAllSales = QStringLiteral("select ") + kSaleColumns +
                          QStringLiteral(" from FATURA where TERMINAL = :TERMINAL order by ID desc");
const QString kSalesOfDate =
    QStringLiteral("select ") + kSaleColumns +
    QStringLiteral(" from FATURA where TERMINAL = :TERMINAL and DATA = :DATA order by ID + 0 desc");
const QString kSalesOfValue =
    QStringLiteral("select ") + kSaleColumns +
    QStringLiteral(" from FATURA where TERMINAL = :TERMINAL and VALOR = :VALOR order by ID + 0 desc");
// The register is part of the sale's identity: two registers of one
// terminal may hold the same number after a generator restart.
const QString kSaleItems =
    QStringLiteral("select E.DATA, E.CODIGO, E.SAIDA, P.NOME, P.ID from ESTFIC E "
                   "left join PRODUTOS P on P.CODIGO = E.CODIGO "
                   "where E.NFISCAL = :NFISCAL and E.CAIXA = :CAIXA and E.TERMINAL = :TERMINAL order by E.ID + 0");
// The ID alone would find the row; the other three conditions make sure that it still carries the
// number, register and terminal the operator chose from the list.
const QString kSaleRow = QStringLiteral(
    "select VALOR, DATA from FATURA where ID = :ID and NOTA = :NOTA and CAIXA = :CAIXA and TERMINAL = :TERMINAL");
// "ID + 0": ordered by the bare ID the engine would walk the whole ID index.
const QString kStockCustomer = QStringLiteral(
    "select first 1 CLIENTE from ESTFIC where NFISCAL = :NOTA and CAIXA = :CAIXA and TERMINAL = :TERMINAL order by ID + 0");
// The customer is called CODIGO here and CLIENTE in the stock ledger; both statements return it as
// their first column, so cancelSale reads either result alike.
const QString kReceivableCustomer = QStringLiteral(
    "select first 1 CODIGO from RECARQ where NFISCAL = :NOTA and CAIXA = :CAIXA and TERMINAL = :TERMINAL order by ID + 0");
// A Firebird generator is not rolled back with its transaction, so a cancellation that fails after
// this insert leaves a gap in the IDs.
const QString kLogCancellation = QStringLiteral("insert into EXCLUIDOS (ID, DATA, USUARIO, CUPOM, VALOR) "
                                                "values (GEN_ID(EXCLUIDOS, 1), :DATA, :USUARIO, :CUPOM, :VALOR)");
const QString kSaleStillThere = QStringLiteral("select first 1 1 from FATURA where ID = :ID");

std::vector<SaleToCancel> readSales(fb::Connection& main, const QString& sql, const fb::Params& params)
{
    std::vector<SaleToCancel> out;
    for (const fb::Row& r : main.query(sql, params)) {
        SaleToCancel s;
        s.id = r.at(0).toLongLong();
        s.nota = r.at(1).toLongLong();
        s.data = r.at(2).toDate();
        s.valor = r.at(3).toCurrency();
        s.caixa = r.at(4).toInt();
        s.terminal = r.at(5).toInt();
        out.push_back(s);
    }
    return out;
}

// The TIPBAIXA value the sale number was formed with: the number is the
// register written "#00" followed by the value written "#0000", stored
// without the register's leading zero.
std::optional<std::int64_t> generatorValueOfSale(std::int64_t nota, int caixa)
{
    // Works backwards from the stored number and gives nothing when the number does not fit the
    // register, so the caller can fall back to the plain number.
    if (nota < 0 || caixa < 0)
        return std::nullopt;
    const QString digits = QString::number(nota);
    // Register 1 with value 345 was written "01" and "0345" and stored as 10345, so the prefix to
    // strip is "1". Register 0 leaves no digits of its own, which is why its prefix is empty and
    // the whole number is the value.
    const QString prefix = caixa > 0 ? QString::number(caixa) : QString();
    if (!digits.startsWith(prefix))
        return std::nullopt;
    const QString rest = digits.mid(prefix.size());
    bool ok = false;
    const std::int64_t value = rest.toLongLong(&ok);
    // A number that is only the register's digits leaves an empty rest, which does not convert.
    // Forming the number again from the parts and comparing it rejects a rest that merely happens
    // to follow the right digits.
    if (!ok || saleNumber(caixa, value) != nota)
        return std::nullopt;
    // "0345" after register 1 is 345; "345" after it was never formed.
    if (caixa > 0 && QStringLiteral("%1").arg(qlonglong(value), 4, 10, QLatin1Char('0')) != rest)
        return std::nullopt;
    return value;
}

} // namespace

std::vector<SaleToCancel> listSales(fb::Connection& main, int terminal, SaleListing listing)
{
    return readSales(main, listing == SaleListing::Last50 ? kLast50 : kAllSales,
                     {{QStringLiteral("TERMINAL"), terminal}});
}

std::vector<SaleToCancel> listSalesOfDate(fb::Connection& main, int terminal, const QDate& date)
{
    return readSales(main, kSalesOfDate, {{QStringLiteral("TERMINAL"), terminal}, {QStringLiteral("DATA"), date}});
}

std::vector<SaleToCancel> listSalesOfValue(fb::Connection& main, int terminal, Currency value)
{
    return readSales(main, kSalesOfValue, {{QStringLiteral("TERMINAL"), terminal}, {QStringLiteral("VALOR"), value}});
}

std::vector<SaleItem> saleItems(fb::Connection& main, const SaleToCancel& sale)
{
    std::vector<SaleItem> out;
    const fb::Rows rows = main.query(kSaleItems, {{QStringLiteral("NFISCAL"), sale.nota},
                                                  {QStringLiteral("CAIXA"), sale.caixa},
                                                  {QStringLiteral("TERMINAL"), sale.terminal}});
    for (const fb::Row& r : rows) {
        SaleItem item;
        item.data = r.at(0).toDate();
        item.codigo = r.at(1).toString();
        item.saida = r.at(2).toCurrency();
        // Tests the joined product's ID, not its name: a product that exists with a blank name is
        // still found, while a missing one leaves nome unset and gets the "not found" text in
        // saleItemLines.
        if (!r.at(4).isNull())
            item.nome = r.at(3).toString();
        out.push_back(item);
    }
    return out;
}

QStringList saleItemLines(const std::vector<SaleItem>& items)
{
    // The heading and the items go through the same function, so their columns line up: 10, 14, 12
    // and 25 characters with the gaps between them.
    auto line = [](const QString& data, const QString& codigo, const QString& quant, const QString& nome) {
        return PadRight(data, 10) + QStringLiteral("  ") + PadRight(codigo, 14) + u' ' + PadRight(quant, 12) + u' ' +
               PadRight(nome, 25);
    };
    QStringList out;
    // The heading is written first, so a sale without ledger rows still yields one line.
    out << line(QStringLiteral("Data"), QStringLiteral("Codigo"), QStringLiteral("Quant"), QStringLiteral("Produto"));
    for (const SaleItem& item : items)
        out << line(item.data.toString(QStringLiteral("dd/MM/yy")), item.codigo,
                    FormatRightAligned(QStringLiteral("###.#"), 10, item.saida),
                    item.nome ? *item.nome : QStringLiteral("(produto nao localizado)"));
    return out;
}

QString cancellationLogText(const SaleToCancel& sale)
{
    // Gives, for example, "CP:10345 CX:1 Term:2". Only numbers are inserted, so no inserted text
    // can be mistaken for a later placeholder.
    return QStringLiteral("CP:%1 CX:%2 Term:%3").arg(qlonglong(sale.nota)).arg(sale.caixa).arg(sale.terminal);
}

QStringList saleDiscountHistories(std::int64_t nota, int caixa)
{
    // The discount row may carry either of two texts, and the sale number does not tell which, so
    // both are returned and cancelSale tries each.
    if (const auto value = generatorValueOfSale(nota, caixa))
        return {QStringLiteral("Desconto Cupom ") + saleNumberText(caixa, *value),
                QStringLiteral("Desconto Cupom") + creditSaleReference(caixa, *value)};
    // A number that cannot be split is used whole, padded to six digits: 345 at register 1 gives
    // "Desconto Cupom 000345".
    return {QStringLiteral("Desconto Cupom %1").arg(qlonglong(nota), 6, 10, QLatin1Char('0'))};
}

CancellationResult cancelSale(fb::Connection& main, const SaleToCancel& sale, const QString& user)
{
    // Bound as it stands by the two customer lookups, and by position, together with the ID, for
    // the sale row.
    const fb::Params key = {{QStringLiteral("NOTA"), sale.nota},
                            {QStringLiteral("CAIXA"), sale.caixa},
                            {QStringLiteral("TERMINAL"), sale.terminal}};
    // Lives outside the transaction so that the counts can be returned once the write is
    // confirmed.
    CancellationResult result;
    const auto cancel = [&] {
        main.inTransaction([&](fb::Transaction& t) {
            // discountRows is added up with +=, and customer and pointsRemoved are set only on
            // success, so if this block runs again nothing of the earlier attempt may remain.
            result = {};
            // The sale row goes first: of two terminals cancelling the same sale
            // only one finds it, and the other changes nothing.
            const auto row = t.queryFirst(kSaleRow, {{QStringLiteral("ID"), sale.id}, key[0], key[1], key[2]});
            // The count is 0 both when the row is not found and when nothing was deleted; either
            // way the error is thrown before any other record is touched.
            const int deleted = row ? salerecords::remove(t, sale.id, sale.nota, sale.caixa, sale.terminal) : 0;
            if (deleted != 1)
                throw fb::Error(QStringLiteral("A venda nao existe mais ou ja foi cancelada."));
            // Amount and date come from the row just read, not from the list entry in sale, which
            // may have been on the screen for some time. The log and the loyalty points both use
            // this amount.
            const Currency valor = row->at(0).toCurrency();
            const QDate data = row->at(1).toDate();
            // The service orders this sale billed may be billed again.
            serviceorderbilling::clearBilled(t, {sale.nota, sale.caixa, sale.terminal});

            // Both closes record the customer as typed on every stock row; the
            // receivables are the fallback for a sale without stock rows.
            auto customer = t.queryFirst(kStockCustomer, key);
            // This lookup has to stay above the deletions below, which remove the rows it reads.
            // The fallback applies only when there is no stock row at all; a stock row with a null
            // customer ends as code 0 and touches no points.
            if (!customer)
                customer = t.queryFirst(kReceivableCustomer, key);

            // The date logged is that of the sale, not the day of the cancellation.
            t.execute(kLogCancellation, {{QStringLiteral("DATA"), data},
                                         {QStringLiteral("USUARIO"), user.left(kLogUserLength)},
                                         {QStringLiteral("CUPOM"), cancellationLogText(sale)},
                                         {QStringLiteral("VALOR"), valor}});

            result.receivables = receivables::deleteSaleTitles(t, sale.nota, sale.caixa, sale.terminal);
            // Exits, return entries, kit components and service-order parts alike.
            result.stockRows = stockledger::removeSale(t, sale.nota, sale.caixa, sale.terminal);

            const QStringList histories = saleDiscountHistories(sale.nota, sale.caixa);
            // The register and terminal are passed along with the text, so an equal history at
            // another till is not matched by the text alone.
            for (const QString& historico : histories)
                result.discountRows += tillmovements::removeDiscountRow(t, sale.caixa, sale.terminal, historico);

            // The points the sale earned go back, computed as the sale computed
            // them: on FATURA.VALOR (the amount both closes earn points on), the
            // walk-in customer 1 excluded. A total never goes below zero.
            const int code = customer && !customer->at(0).isNull() ? customer->at(0).toInt() : 0;
            // Code 0 stands for no customer found.
            if (code != 0 && code != 1) {
                // Without a company row the points rate is taken as 0.0.
                const auto company = readCompany(t);
                const auto earned = loyaltypoints::earned(valor, company ? company->pontos : 0.0);
                const std::int64_t points = earned ? loyaltypoints::whole(t, *earned) : 0;
                // customer and pointsRemoved are filled in only when takeBack reports success, so
                // the result names a customer only if points were really taken back.
                if (points != 0 && loyaltypoints::takeBack(t, code, points)) {
                    result.customer = code;
                    result.pointsRemoved = points;
                }
            }
        });
    };
    // A cancellation whose answer was lost is proved by its sale row being gone.
    fb::writeConfirmingLostCommit(
        main, cancel,
        [&](fb::Connection& c) {
            // True means the cancellation reached the database. The ID is enough here, because the
            // block above deletes exactly that row and commits it together with everything else.
            return !c.queryFirst(kSaleStillThere, {{QStringLiteral("ID"), sale.id}}).has_value();
        },
        kCancellationOutcomeUnknown);
    return result;
}

namespace salecancellation {

StatementList statements()
{
    // Covers the statements written out above; the deletions made through the sale record,
    // receivables, stock ledger and till helpers are not in this list.
    return {
        {QStringLiteral("cancellation: last 50 sales of a terminal"), kLast50},
        {QStringLiteral("cancellation: all sales of a terminal"), kAllSales},
        {QStringLiteral("cancellation: sales of a terminal on a date"), kSalesOfDate},
        {QStringLiteral("cancellation: sales of a terminal of a value"), kSalesOfValue},
        {QStringLiteral("cancellation: a sale's ledger rows"), kSaleItems},
        {QStringLiteral("cancellation: the sale row"), kSaleRow},
        {QStringLiteral("cancellation: customer from the ledger"), kStockCustomer},
        {QStringLiteral("cancellation: customer from the receivables"), kReceivableCustomer},
        {QStringLiteral("cancellation: log"), kLogCancellation},
        {QStringLiteral("cancellation: is the sale still there"), kSaleStillThere},
    };
}

const statementregistry::Entry kStatements{"sale cancellation", &statements};

} // namespace salecancellation

} // namespace pos
