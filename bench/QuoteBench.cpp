// Confirming the 100th line of a quote (the header, the line, the lines read
// back with their products' promotions in one statement and the total stored,
// in one transaction), beside the bare statements it runs (the two in
// alternating order, the line taken out again after each), on the young and
// the old store. The store first gets a history of quotes, so a cost that grew
// with the quotes already taken would show on both.

#include "support/Alternate.h"
#include "support/RegisterBench.h"

#include "orders/Quotes.h"
#include "platform/firebird/Connection.h"

#include <benchmark/benchmark.h>


namespace {

// Measures what confirming one more line costs on a quote that already has 99, against the same
// kind of SQL run directly. The benchmark argument picks the store, addHistory fills it up with
// older quotes if needed, and a new quote is then built through quotes::confirmLine outside the
// timing. Both sides add the hundredth line in turns, and kRemoveLast deletes it after each, so
// every run starts from 99 lines.
constexpr int kHistoryQuotes = 20000;
// The history header stores VALOR 50, which is 5 lines of 1 unit at 10; change the two together.
constexpr int kHistoryLinesEach = 5;
constexpr int kLinesBefore = 99;

const benchdata::Store& storeOf(const benchmark::State& state)
{
    // Argument 0 means the young store, any other value the old one.
    return state.range(0) == 0 ? benchdata::youngStore() : benchdata::oldStore();
}

QStringList someProducts(fb::Connection& db)
{
    QStringList codes;
    // Ordered by code, so an unchanged store gives the same products each time. A store without
    // products gives an empty list, which the caller must reject before codes.size() is used as a
    // divisor.
    db.forEach(QStringLiteral("SELECT FIRST 20 CODIGO FROM PRODUTOS ORDER BY CODIGO"), {},
               [&](const fb::Row& r) { codes << r.at(0).toString().trimmed(); });
    return codes;
}

// Quotes taken before: headers and lines enough that reading one quote by
// scanning would show. Added once to a kept store.
void addHistory(fb::Connection& db, const QStringList& codes)
{
    // Counts all quotes, whoever made them: a store with 500 still gets the full 20 000, and the
    // next call finds 20 500 and returns.
    const auto have = db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ORCAPED"))->at(0).toLongLong();
    if (have >= kHistoryQuotes)
        return;
    db.inTransaction([&](fb::Transaction& t) {
        for (int q = 0; q < kHistoryQuotes; ++q) {
            // The generated number serves as ID and CODIGO of the header and as ORCA of its lines,
            // which ties them together.
            const std::int64_t id = t.nextValue(QStringLiteral("ORCAPED"));
            t.execute(QStringLiteral("INSERT INTO ORCAPED (ID, CODIGO, CODCLIENTE, VALOR, PRAZO) "
                                     "VALUES (:ID, :ID, 1, 50, '01-DINHEIRO')"),
                      {{QStringLiteral("ID"), id}});
            // The product shifts with the quote: with 20 codes, quote 18 takes codes 18, 19, 0, 1
            // and 2.
            for (int l = 0; l < kHistoryLinesEach; ++l)
                t.execute(QStringLiteral("INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR) "
                                         "VALUES (GEN_ID(ORCAITEM, 1), :ORCA, :CODIGO, 'HISTORICO', 1, 10)"),
                          {{QStringLiteral("ORCA"), id}, {QStringLiteral("CODIGO"), codes[(q + l) % codes.size()]}});
        }
    });
}

const QString kBareHeader = QStringLiteral(
    "UPDATE ORCAPED SET PRAZO = :PRAZO, CODCLIENTE = :CODCLIENTE, DATA = :DATA, VENDEDOR = :VENDEDOR, "
    "OBSERVACAO = :OBSERVACAO, DESCONTO = :DESCONTO, INTERVALO = :INTERVALO WHERE ID = :ID");
const QString kBareLine = QStringLiteral(
    "INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR, GRADE) "
    "VALUES (GEN_ID(ORCAITEM, 1), :ORCA, :CODIGO, :NOME, :QUANTIDADE, :VALOR, :GRADE)");
// The LEFT JOIN keeps lines whose product no longer exists. Adding 0 to the ID stops Firebird from
// walking the ID index for the order, so it can select by ORCA and sort those few lines.
const QString kBareLines = QStringLiteral(
    "SELECT I.ID, I.CODIGO, I.NOME, I.QUANTIDADE, I.VALOR, I.GRADE, P.NOME AS PNOME, P.VALOR AS PVALOR, "
    "P.VLRPROM, P.QUANTPROM, P.ATIVAPROM FROM ORCAITEM I LEFT JOIN PRODUTOS P ON P.CODIGO = I.CODIGO "
    "WHERE I.ORCA = :ORCA ORDER BY I.ID + 0");
const QString kBareValor = QStringLiteral("UPDATE ORCAPED SET VALOR = :VALOR WHERE ID = :ID");
const QString kRemoveLast = QStringLiteral(
    "DELETE FROM ORCAITEM WHERE ORCA = :ORCA AND ID = (SELECT MAX(ID) FROM ORCAITEM WHERE ORCA = :ORCA)");

void BM_QuoteConfirmHundredthLine(benchmark::State& state)
{
    const benchdata::Store& s = storeOf(state);
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    benchsupport::describe(state, s);
    try {
        const QStringList codes = someProducts(*db);
        if (codes.isEmpty()) {
            state.SkipWithError("the store has no products");
            return;
        }
        addHistory(*db, codes);
        // The ID must exist before the header is filled in, as both sides address the quote by it.
        // The quote and its 99 lines stay in the store afterwards.
        const std::int64_t id = quotes::create(*db);
        quotes::Header h;
        h.id = id;
        h.customer = 1;
        // The bare side dereferences the date, so it has to be set.
        h.date = QDate::currentDate();
        h.paymentForm = QStringLiteral("01-DINHEIRO");
        h.interval = QStringLiteral("30");
        h.discount = 5;
        for (int i = 0; i < kLinesBefore; ++i)
            quotes::confirmLine(*db, h,
                                quotes::NewLine{codes[i % codes.size()], QStringLiteral("ITEM"), Currency::fromUnits(2),
                                                Currency::fromCents(1990), QString()});
        const fb::Params removeLast{{QStringLiteral("ORCA"), id}};
        const quotes::NewLine hundredth{codes.front(), QStringLiteral("ITEM 100"), Currency::fromUnits(3),
                                        Currency::fromCents(1250), QStringLiteral("1,1,3:")};

        int statements = 0;
        benchsupport::alternate(
            state, {.ours =
                        [&] {
                            // The difference of the connection's counter covers this one call
                            // only; neither the bare side nor the removal enters it.
                            const int before = db->executedCount();
                            const quotes::Contents c = quotes::confirmLine(*db, h, hundredth);
                            statements = db->executedCount() - before;
                            benchmark::DoNotOptimize(c.tally.total());
                        },
                    .bare =
                        [&] {
                            db->inTransaction([&](fb::Transaction& t) {
                                t.execute(kBareHeader, {{QStringLiteral("PRAZO"), h.paymentForm},
                                                        {QStringLiteral("CODCLIENTE"), h.customer},
                                                        {QStringLiteral("DATA"), *h.date},
                                                        {QStringLiteral("VENDEDOR"), h.seller},
                                                        {QStringLiteral("OBSERVACAO"), h.notes},
                                                        {QStringLiteral("DESCONTO"), h.discount},
                                                        {QStringLiteral("INTERVALO"), h.interval},
                                                        {QStringLiteral("ID"), id}});
                                t.execute(kBareLine, {{QStringLiteral("ORCA"), id},
                                                      {QStringLiteral("CODIGO"), hundredth.code},
                                                      {QStringLiteral("NOME"), hundredth.name},
                                                      {QStringLiteral("QUANTIDADE"), hundredth.quantity},
                                                      {QStringLiteral("VALOR"), hundredth.price},
                                                      {QStringLiteral("GRADE"), hundredth.grade}});
                                // The lines are fetched but not added up, so the update below
                                // stores a fixed amount: the bare side pays for the statements,
                                // not for the arithmetic.
                                benchmark::DoNotOptimize(t.query(kBareLines, {{QStringLiteral("ORCA"), id}}));
                                t.execute(kBareValor,
                                          {{QStringLiteral("VALOR"), Currency::fromUnits(1)}, {QStringLiteral("ID"), id}});
                            });
                        },
                    .afterEach = [&] { db->execute(kRemoveLast, removeLast); }});
        state.counters["statements"] = statements;
        state.counters["lines"] = kLinesBefore + 1;
    } catch (const std::exception& e) {
        // Errors from the setup and from either side end up here and mark the benchmark as failed
        // with their message.
        state.SkipWithError(e.what());
    }
}

} // namespace

// Runs once per store, 0 and then 1. Manual time means the reported figure is the one set inside
// the loop, without the removals.
BENCHMARK(BM_QuoteConfirmHundredthLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
