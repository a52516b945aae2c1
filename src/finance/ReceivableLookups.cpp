#include "finance/ReceivableLookups.h"

#include "foundation/SearchStatements.h"
#include "platform/firebird/Connection.h"

namespace receivablelookups {

namespace {

const QString kColumns =
    QStringLiteral("SELECT ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS FROM RECARQ WHERE ");

QString searchStatement(const QString& condition, SearchStatus status)
{
    return kColumns + condition + titleStatusCondition(status) + QStringLiteral(" ORDER BY VENCIMENTO, ID");
}

const QString kByNumber = containsCondition(QStringLiteral("DUPLICATA"));
const QString kByCustomer = QStringLiteral("CODIGO = :CODIGO");
const QString kByName = containsCondition(QStringLiteral("UPPER(NOME)"));

const QString kBalance = QStringLiteral(
    "SELECT COALESCE(SUM(CASE WHEN BAIXA IS NULL THEN VALOR ELSE -VALOR END), 0) FROM RECARQ "
    "WHERE CODIGO = :CODIGO AND (BAIXA IS NULL OR VENCIMENTO IS NULL)");
const QString kCustomerName = QStringLiteral("SELECT FIRST 1 NOME FROM CLIENTES WHERE CODIGO = :CODIGO");
const QString kOpenByDue = QStringLiteral("SELECT ID, DUPLICATA, EMISSAO, VENCIMENTO, VALOR, NOME FROM RECARQ "
                                          "WHERE CODIGO = :CODIGO AND BAIXA IS NULL ORDER BY VENCIMENTO, ID");
const QString kReceiptCustomer = QStringLiteral(
    "SELECT FIRST 1 NOME, ENDERECO, CIDADE, ESTADO, FONE FROM CLIENTES WHERE CODIGO = :CODIGO");

std::optional<QDate> dateOf(const fb::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional(v.toDate());
}

std::vector<TitleRow> titles(fb::Connection& main, const QString& sql, const fb::Params& params)
{
    std::vector<TitleRow> out;
    main.forEach(sql, params, [&](const fb::Row& r) {
        out.push_back({r.at(0).toLongLong(), r.at(1).toString(), r.at(2).isNull() ? 0 : r.at(2).toLongLong(),
                       r.at(3).toString(), dateOf(r.at(4)), dateOf(r.at(5)), dateOf(r.at(6)),
                       r.at(7).isNull() ? Currency() : r.at(7).toCurrency(),
                       r.at(8).isNull() ? Currency() : r.at(8).toCurrency()});
    });
    return out;
}

} // namespace

std::vector<TitleRow> searchByNumber(fb::Connection& main, const QString& text, SearchStatus status)
{
    return titles(main, searchStatement(kByNumber, status), {{QStringLiteral("P"), containsPattern(text.trimmed())}});
}

std::vector<TitleRow> searchByCustomer(fb::Connection& main, int code, SearchStatus status)
{
    return titles(main, searchStatement(kByCustomer, status), {{QStringLiteral("CODIGO"), code}});
}

std::vector<TitleRow> searchByName(fb::Connection& main, const QString& text, SearchStatus status)
{
    return titles(main, searchStatement(kByName, status),
                  {{QStringLiteral("P"), containsPattern(text.trimmed().toUpper())}});
}

Currency balance(fb::Connection& main, int customer)
{
    const auto row = main.queryFirst(kBalance, {{QStringLiteral("CODIGO"), customer}});
    return row ? row->at(0).toCurrency() : Currency();
}

std::optional<QString> customerName(fb::Connection& main, int customer)
{
    const auto row = main.queryFirst(kCustomerName, {{QStringLiteral("CODIGO"), customer}});
    if (!row)
        return std::nullopt;
    return row->at(0).toString();
}

std::vector<OpenTitle> openTitlesByDue(fb::Connection& main, int customer)
{
    std::vector<OpenTitle> out;
    main.forEach(kOpenByDue, {{QStringLiteral("CODIGO"), customer}}, [&](const fb::Row& r) {
        out.push_back({r.at(0).toLongLong(), r.at(1).toString(), dateOf(r.at(2)), dateOf(r.at(3)),
                       r.at(4).isNull() ? Currency() : r.at(4).toCurrency(), r.at(5).toString()});
    });
    return out;
}

std::optional<ReceiptCustomer> receiptCustomer(fb::Connection& main, int customer)
{
    const auto row = main.queryFirst(kReceiptCustomer, {{QStringLiteral("CODIGO"), customer}});
    if (!row)
        return std::nullopt;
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
    for (const auto& [name, status] : statuses) {
        out.push_back({QStringLiteral("receivable search: number, %1").arg(name), searchStatement(kByNumber, status)});
        out.push_back({QStringLiteral("receivable search: customer, %1").arg(name), searchStatement(kByCustomer, status)});
        out.push_back({QStringLiteral("receivable search: name, %1").arg(name), searchStatement(kByName, status)});
    }
    out.push_back({QStringLiteral("receivable lookups: a customer's balance"), kBalance});
    out.push_back({QStringLiteral("receivable lookups: a customer's name"), kCustomerName});
    out.push_back({QStringLiteral("receivable lookups: open titles by due date"), kOpenByDue});
    out.push_back({QStringLiteral("receivable lookups: the receipt's customer"), kReceiptCustomer});
    return out;
}

const statementregistry::Entry kStatements{"receivablelookups", &statements};

} // namespace receivablelookups
