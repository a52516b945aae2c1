/*
 * Looks up the sale's seller, gathers the receivables that weigh on a customer's credit, and turns
 * typed text into a code to bind. The seller queries go through first(), which makes a Party of
 * one row; the receivables go as plain records to availableCreditText(). The statements are
 * constants, and statements() lists them for the registry.
 */
#include "pos/SaleParties.h"

#include "kit/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"
#include "pos/ItemCode.h"
#include "pos/PaymentForms.h"

#include <limits>

namespace parties {

std::optional<int> codeOf(const QString& text)
{
    const QString t = text.trimmed();
    if (!itemcode::isWholeNumber(t))
        return std::nullopt;
    bool ok = false;
    // Read wide first: 2147483648 is refused instead of wrapping in the cast below, and digits
    // beyond 64 bits clear ok.
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

namespace {

std::optional<Party> first(fb::Connection& db, const QString& sql, const fb::Params& params)
{
    const auto row = db.queryFirst(sql, params);
    // A null code counts as no row, so a Party that comes back has a code.
    if (!row || row->at(0).isNull())
        return std::nullopt;
    Party p;
    p.code = QString::number(row->at(0).toLongLong());
    p.name = row->at(1).toString();
    return p;
}

std::optional<Party> first(fb::Connection& db, const QString& sql, int code)
{
    return first(db, sql, fb::Params{{QStringLiteral("C"), code}});
}

const QString kSeller = QStringLiteral("SELECT FIRST 1 CODIGO, NOME FROM VENDEDOR WHERE CODIGO = :C");
const QString kFirstSeller = QStringLiteral("SELECT FIRST 1 CODIGO, NOME FROM VENDEDOR ORDER BY CODIGO");
// A row with both BAIXA and VENCIMENTO set stays out: it is settled and no longer counts.
const QString kCreditReceivables = QStringLiteral("SELECT VALOR, BAIXA, VENCIMENTO FROM RECARQ WHERE CODIGO = :C "
                                                  "AND (BAIXA IS NULL OR VENCIMENTO IS NULL) ORDER BY EMISSAO, ID");

} // namespace

std::optional<Party> findSeller(fb::Connection& db, int code)
{
    return first(db, kSeller, code);
}

std::optional<Party> firstSeller(fb::Connection& db)
{
    return first(db, kFirstSeller, fb::Params{});
}

std::vector<pos::Receivable> creditReceivables(fb::Connection& db, int code)
{
    std::vector<pos::Receivable> out;
    for (const fb::Row& r : db.query(kCreditReceivables, {{QStringLiteral("C"), code}})) {
        pos::Receivable rec;
        rec.amount = r.at(0).toCurrency();
        rec.settled = !r.at(1).isNull();
        rec.hasDueDate = !r.at(2).isNull();
        out.push_back(rec);
    }
    return out;
}

StatementList statements()
{
    return {
        {QStringLiteral("seller by code"), kSeller},
        {QStringLiteral("first seller"), kFirstSeller},
        {QStringLiteral("a customer's receivables against the limit"), kCreditReceivables},
    };
}

const statementregistry::Entry kStatements{"sale parties", &statements};

QString availableCreditText(Currency limit, const std::vector<pos::Receivable>& receivables)
{
    // No value means there is no limit and shows "0"; a limit used up exactly shows "0.00".
    const auto available = pos::availableCredit(limit, receivables);
    return available ? formatNumber(QStringLiteral("0.00"), *available) : QStringLiteral("0");
}

} // namespace parties
