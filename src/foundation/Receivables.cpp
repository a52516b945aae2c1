#include "foundation/Receivables.h"

#include "platform/firebird/Connection.h"

namespace receivables {

namespace {

const QString kOverdue = QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) AS DEBX FROM RECARQ "
                                        "WHERE VENCIMENTO < :HOJE AND CODIGO = :CODIGO AND BAIXA IS NULL");
const QString kOpen =
    QStringLiteral("SELECT DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO, BANCO "
                   "FROM RECARQ WHERE CODIGO = :CODIGO AND BAIXA IS NULL ORDER BY DUPLICATA || ''");

std::optional<QDate> dateOf(const fb::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional(v.toDate());
}

} // namespace

Currency overdueDebt(fb::Connection& main, int customer, const QDate& today)
{
    const auto row = main.queryFirst(kOverdue, {{QStringLiteral("HOJE"), today}, {QStringLiteral("CODIGO"), customer}});
    return row ? row->at(0).toCurrency() : Currency();
}

std::vector<OpenReceivable> openReceivables(fb::Connection& main, int customer)
{
    std::vector<OpenReceivable> out;
    for (const fb::Row& r : main.query(kOpen, {{QStringLiteral("CODIGO"), customer}})) {
        OpenReceivable o;
        o.duplicata = r.at(0).toString();
        o.codigo = r.at(1).toLongLong();
        o.nome = r.at(2).toString();
        o.emissao = dateOf(r.at(3));
        o.vencimento = dateOf(r.at(4));
        o.baixa = dateOf(r.at(5));
        o.valor = r.at(6).toCurrency();
        o.juros = r.at(7).toCurrency();
        o.tipo = r.at(8).toLongLong();
        o.banco = r.at(9).toString();
        out.push_back(o);
    }
    return out;
}

StatementList statements()
{
    return {
        {QStringLiteral("receivables: a customer's overdue debt"), kOverdue},
        {QStringLiteral("receivables: a customer's open receivables"), kOpen},
    };
}

const statementregistry::Entry kStatements{"receivables", &statements};

} // namespace receivables
