/*
 * Builds the SELECT texts for the title search and the customer lookups and runs them on the
 * caller's connection. The three searches differ in one condition and its bound value;
 * searchStatement joins that condition to the status and the order, and receivables::readTitles
 * turns the rows into titles. Balance and open titles are passed on to store/Receivables, so the
 * rule for what is owed stays in one place. statements() lists the same texts that the lookups
 * run.
 */
#include "finance/ReceivableLookups.h"

#include "platform/firebird/Connection.h"
#include "store/SearchStatements.h"

namespace receivablelookups {

namespace {

// The status text is appended with no separator, so it has to bring its own leading space and AND.
// ID settles the order of titles that fall due on the same day.
QString searchStatement(const QString& condition, SearchStatus status)
{
    return receivables::titleStatement(QStringLiteral("WHERE ") + condition + titleStatusCondition(status) +
                                       QStringLiteral(" ORDER BY VENCIMENTO, ID"));
}

const QString kByNumber = containsCondition(QStringLiteral("DUPLICATA"));
const QString kByCustomer = QStringLiteral("CODIGO = :CODIGO");
// The column is folded to upper case here, so searchByName must fold the typed text as well.
const QString kByName = containsCondition(QStringLiteral("UPPER(NOME)"));

const QString kCustomerName = QStringLiteral("SELECT FIRST 1 NOME FROM CLIENTES WHERE CODIGO = :CODIGO");
const QString kReceiptCustomer = QStringLiteral(
    "SELECT FIRST 1 NOME, ENDERECO, CIDADE, ESTADO, FONE FROM CLIENTES WHERE CODIGO = :CODIGO");

} // namespace

std::vector<receivables::Title> searchByNumber(fb::Connection& main, const QString& text, SearchStatus status)
{
    return receivables::readTitles(main, searchStatement(kByNumber, status),
                                   {{QStringLiteral("P"), containsPattern(text.trimmed())}});
}

std::vector<receivables::Title> searchByCustomer(fb::Connection& main, int code, SearchStatus status)
{
    return receivables::readTitles(main, searchStatement(kByCustomer, status), {{QStringLiteral("CODIGO"), code}});
}

std::vector<receivables::Title> searchByName(fb::Connection& main, const QString& text, SearchStatus status)
{
    return receivables::readTitles(main, searchStatement(kByName, status),
                                   {{QStringLiteral("P"), containsPattern(text.trimmed().toUpper())}});
}

Currency balance(fb::Connection& main, int customer)
{
    return receivables::accountBalance(main, customer);
}

std::optional<QString> customerName(fb::Connection& main, int customer)
{
    // No row gives nothing, which a caller can tell apart from a customer whose name is empty.
    const auto row = main.queryFirst(kCustomerName, {{QStringLiteral("CODIGO"), customer}});
    if (!row)
        return std::nullopt;
    return row->at(0).toString();
}

std::vector<receivables::Title> openTitlesByDue(fb::Connection& main, int customer)
{
    return receivables::openTitles(main, customer, receivables::TitleOrder::ByDue);
}

std::optional<ReceiptCustomer> receiptCustomer(fb::Connection& main, int customer)
{
    const auto row = main.queryFirst(kReceiptCustomer, {{QStringLiteral("CODIGO"), customer}});
    if (!row)
        return std::nullopt;
    // Columns are read by position: the SELECT list of kReceiptCustomer and the fields of
    // ReceiptCustomer must keep the same order.
    return ReceiptCustomer{row->at(0).toString(), row->at(1).toString(), row->at(2).toString(),
                           row->at(3).toString(), row->at(4).toString()};
}

StatementList statements()
{
    StatementList out;
    const QList<std::pair<QString, SearchStatus>> statuses = {
        {QStringLiteral("open"), SearchStatus::Open},
        {QStringLiteral("settled"), SearchStatus::Settled},
        {QStringLiteral("all"), SearchStatus::All}};
    // Three statuses by three conditions give nine statements, named like "receivable search:
    // number, open"; a new status needs its own entry in the list above.
    for (const auto& [name, status] : statuses) {
        out.push_back({QStringLiteral("receivable search: number, %1").arg(name), searchStatement(kByNumber, status)});
        out.push_back({QStringLiteral("receivable search: customer, %1").arg(name), searchStatement(kByCustomer, status)});
        out.push_back({QStringLiteral("receivable search: name, %1").arg(name), searchStatement(kByName, status)});
    }
    out.push_back({QStringLiteral("receivable lookups: a customer's name"), kCustomerName});
    out.push_back({QStringLiteral("receivable lookups: the receipt's customer"), kReceiptCustomer});
    return out;
}

// Defined after the statement constants because objects in one source file are initialised from
// top to bottom.
const statementregistry::Entry kStatements{"receivablelookups", &statements};

} // namespace receivablelookups
