/*
 * Prints query plans for the register reports against the old store. The cash report's statements
 * come first, each with its earlier wording where that differs, then the listings and one
 * statement of the local database. The earlier and present texts are paired purely by position in
 * two parallel arrays, and the statements go to plan() with their parameters still unbound.
 */
#include "support/RegisterBench.h"

#include "pos/CashMovementReport.h"
#include "pos/SaleWriter.h"
#include "pos/UnitFecMes.h"
#include "pos/UnitListSang.h"
#include "pos/UnitVenDia.h"

#include <cstdio>

namespace benchsupport {

namespace {

// The cash report's statements as first written, for the before side.
const char* const kBefore[] = {
    "select min(DATA) as DATA from ESTFIC where CAIXA = :CAIXA and TERMINAL = :TERMINAL and NFISCAL > 0",
    nullptr, // returns: unchanged
    "select E.CODIGO, coalesce(P.NOME, K.NOME, E.CODIGO) as PRODUTO, sum(coalesce(E.SAIDA, 0) + coalesce(E.ENTRADA, 0)) "
    "as QUANT, sum((coalesce(E.SAIDA, 0) + coalesce(E.ENTRADA, 0)) * coalesce(E.VALOR, 0)) as TOTAL from ESTFIC E "
    "left join PRODUTOS P on P.CODIGO = E.CODIGO left join KITMASTER K on ('/' || K.CODIGO) = E.CODIGO where "
    "E.CAIXA = :CAIXA and E.TERMINAL = :TERMINAL and E.NFISCAL > 0 and not %KIT% group by E.CODIGO, P.NOME, K.NOME "
    "order by 2",
    nullptr, nullptr,
    "select DUPLICATA, VALOR, JUROS from RECARQ where CAIXA = :CAIXA and TERMINAL = :TERMINAL and NFISCAL > 0",
    nullptr, nullptr, nullptr, nullptr,
};

} // namespace

int printRegisterPlans()
{
    // The first call in a process may generate the whole store, which takes far longer than the
    // plans; later calls get the same object.
    const benchdata::Store& s = benchdata::oldStore();
    if (!s.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(s.error));
        return 1;
    }
    fb::Connection db(s.main);
    fb::Connection local(s.local);
    const pos::CashReportStatements& now = pos::cashReportStatements();
    // The order must follow kBefore entry by entry, and both hold ten. Index 2, for example, pairs
    // the earlier products statement with now.products, while index 3 is null there, so freight
    // prints once as unchanged. A statement added here needs its entry, or a nullptr, at the same
    // place above.
    const QString* const after[] = {&now.firstSaleDay, &now.returns,   &now.products, &now.freight,
                                    &now.forms,        &now.salePayments, &now.expenses, &now.receipts,
                                    &now.movements,    &now.sellers};
    const auto show = [](const char* label, const QString& sql, const QString& plan) {
        std::printf("%s\n  %s\n  %s\n", label, qPrintable(sql.simplified()), qPrintable(plan));
    };
    try {
        for (std::size_t i = 0; i < std::size(after); ++i) {
            if (kBefore[i]) {
                // The kit condition is filled in from the constant the listing below also uses, so
                // both sides of the comparison exclude the same rows.
                const QString before =
                    QString::fromLatin1(kBefore[i]).replace(QStringLiteral("%KIT%"), QLatin1String(stockledger::kKitComponentRow));
                show("cash report, before:", before, db.plan(before));
                show("cash report, now:", *after[i], db.plan(*after[i]));
            } else {
                show("cash report, unchanged:", *after[i], db.plan(*after[i]));
            }
        }
        const QString others[] = {
            QStringLiteral("select first 1 CAIXA from FATURA order by CAIXA desc"),
            registerSalesStatement(),
            withdrawalListingStatement(WithdrawalKind::All),
            QStringLiteral("select CAIXA, max(DATA) as DATA_MOVIMENTO from FATURA where CAIXA between :CAIXA_INICIAL "
                           "and :CAIXA_FINAL group by CAIXA"),
            QStringLiteral("select min(CAIXA) as CAIXA_INICIAL, max(CAIXA) as CAIXA_FINAL from SANGRIA"),
            takingsStatement(),
            QStringLiteral("select NFISCAL, DUPLICATA, VALOR from RECARQ where CAIXA = :CAIXA and TERMINAL = :TERMINAL "
                           "order by ID"),
            QStringLiteral("select E.SAIDA, E.VALOR, P.NOME from ESTFIC E left join PRODUTOS P on E.CODIGO = P.CODIGO "
                           "where E.NFISCAL = :NOTA and E.CAIXA = :CAIXA and E.TERMINAL = :TERMINAL and not ") +
                QLatin1String(stockledger::kKitComponentRow) + QStringLiteral(" order by E.ID"),
        };
        for (const QString& sql : others)
            show("listing:", sql, db.plan(sql));
        show("local:", QStringLiteral("select first 1 ABERTURA, OPERADOR, MENSAGEM1, MENSAGEM2 from CONTDATA where CAIXA = :CAIXA"),
             local.plan(QStringLiteral("select first 1 ABERTURA, OPERADOR, MENSAGEM1, MENSAGEM2 from CONTDATA where CAIXA = :CAIXA")));
    } catch (const fb::Error& e) {
        // One statement that cannot be planned ends the run with exit code 1; the plans printed
        // before it stay on stdout.
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

} // namespace benchsupport
