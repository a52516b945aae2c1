/*
 * Settles a receivable title on the open register, and looks up the sale behind a title and the
 * settlement types. settle reads the register from `local` and finds the title in `main`, then
 * hands registerwait::writeConfirmed a closure that does the writing and a second one that checks
 * whether it was stored. Both closures work on the same settlement record, and the outcome is
 * filled in along the way. settle does not call refusal itself, so a caller has to ask it first.
 */
#include "finance/TitleSettlement.h"

#include "kit/AccessRules.h"
#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"

namespace titlesettlement {

namespace {

const QString kSale = QStringLiteral("select first 1 ID from FATURA where NOTA = :NOTA and CAIXA = :CAIXA and "
                                     "TERMINAL = :TERMINAL");
const QString kTypes = QStringLiteral("select CODIGO, NOME from TIPBAIXA");

} // namespace

QString refusal(const Request& r)
{
    if (r.received <= Currency())
        return QStringLiteral("O Valor deve ser maior que zero.");
    if (r.interest.isNegative() && -r.interest > r.received)
        return QStringLiteral("O desconto não pode ser maior que o valor recebido.");
    return {};
}

Outcome settle(fb::Connection& main, fb::Connection& local, const Request& request)
{
    Outcome out;
    out.caixa = openRegisterNumber(local);
    if (out.caixa == 0) {
        out.kind = Outcome::RegisterClosed;
        return out;
    }
    // Only the id and the number shown in the waiting message are used from this read; the value
    // and the open state are read again in the transaction.
    const auto found = receivables::titleByNumber(main, request.duplicata);
    if (!found) {
        out.kind = Outcome::NotFound;
        return out;
    }
    // Declared outside the closure because the check after a commit compares the database with
    // what the closure put here.
    receivables::Settlement s;
    const auto work = [&](fb::Transaction& t) {
        // Read again inside: the stored value is what the rest is figured from.
        const auto title = receivables::titleById(t, found->id);
        // Should the closure run again, a complement number left by the earlier run must not be
        // reported.
        out.complement.reset();
        if (!title || !title->open()) {
            out.kind = Outcome::AlreadySettled;
            return;
        }
        s.id = title->id;
        s.baixa = request.baixa;
        s.received = request.received;
        s.juros = request.interest;
        s.caixaBaixa = out.caixa;
        s.terminalBaixa = request.terminal;
        s.fpagto = request.fpagto;
        // A false here is told as settled already, and returning at once keeps a complementary
        // title from being written for it.
        if (!receivables::settleTitle(t, s)) {
            out.kind = Outcome::AlreadySettled;
            return;
        }
        out.kind = Outcome::Settled;
        // The interest plays no part in the rest: a title of 100.00 with 60.00 received leaves
        // 40.00, and one received in full or above leaves none.
        if (title->valor > request.received) {
            out.rest = title->valor - request.received;
            out.complement = receivables::insertComplementaryTitle(t, *title, out.rest);
        }
    };
    const QString held = registerwait::heldMessage(QStringLiteral("O título %1").arg(found->duplicata.trimmed()));
    registerwait::writeConfirmed(
        main, work, held, [&](fb::Connection& c) { return receivables::settlementStored(c, s); },
        kSettlementOutcomeUnknown);
    return out;
}

// A title with no positive invoice number is answered without a query. Otherwise number, register
// and terminal must all match, and at most one sale is read.
std::optional<std::int64_t> originatingSale(fb::Connection& main, const receivables::Title& title)
{
    if (title.nfiscal <= 0)
        return std::nullopt;
    const auto row = main.queryFirst(kSale, {{QStringLiteral("NOTA"), title.nfiscal},
                                             {QStringLiteral("CAIXA"), title.caixa},
                                             {QStringLiteral("TERMINAL"), title.terminal}});
    return row ? std::optional(row->at(0).toLongLong()) : std::nullopt;
}

std::vector<SettlementType> settlementTypes(fb::Connection& main)
{
    std::vector<SettlementType> out;
    for (const fb::Row& r : main.query(kTypes))
        out.push_back({r.at(0).toInt(), r.at(1).toString()});
    return out;
}

StatementList statements()
{
    return {
        {QStringLiteral("title settlement: the sale of a title"), kSale},
        {QStringLiteral("title settlement: settlement types"), kTypes},
    };
}

const statementregistry::Entry kStatements{"titlesettlement", &statements};

} // namespace titlesettlement
