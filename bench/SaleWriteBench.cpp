// Writing a concluded 10-line sale (two payments, a discount, a customer who
// earns points) through the sale writer, beside the bare statements that
// store the same rows in one transaction: what the writer adds on top of the
// rows themselves (its reads of the payment forms, the company's points rate
// and each product's cost, and the generator draws) is the ratio.

#include "support/KeptStore.h"

#include "platform/firebird/Connection.h"
#include "pos/SaleWriter.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kProducts = 20000;
constexpr int kLines = 10;

QString codeOf(int product)
{
    return QStringLiteral("%1").arg(product, 6, 10, QLatin1Char('0'));
}

Currency priceOf(int product)
{
    return Currency::fromCents(100 + product % 5000);
}

Currency costOf(int product)
{
    return Currency::fromCents(60 + product % 3000);
}

void fill(const fb::ConnectionSettings& settings)
{
    fb::Connection db(settings);
    fb::Transaction t = db.begin();
    t.execute(QStringLiteral("UPDATE EMPRESA SET PONTOS = 10"));
    // Payment form 1 DINHEIRO and customer 1 CONSUMIDOR come with the new database.
    t.execute(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (2, 4, 'CARTAO', 'N')"));
    for (int c = 2; c <= 500; ++c)
        t.execute(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, PONTOS) VALUES (:ID, :ID, :N, 0)"),
                  {{QStringLiteral("ID"), c}, {QStringLiteral("N"), QStringLiteral("CLIENTE %1").arg(c)}});
    for (int p = 1; p <= kProducts; ++p)
        t.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO, UNIDADE) "
                                 "VALUES (:ID, :C, :N, :V, :K, 'UN')"),
                  {{QStringLiteral("ID"), p},
                   {QStringLiteral("C"), codeOf(p)},
                   {QStringLiteral("N"), QStringLiteral("PRODUTO %1").arg(p)},
                   {QStringLiteral("V"), priceOf(p)},
                   {QStringLiteral("K"), costOf(p)}});
    t.commit();
}

using Store = benchsupport::KeptStore;

// A fresh database per run: the writes of earlier runs would only make it grow.
Store& store()
{
    static const std::unique_ptr<Store> s = [] {
        auto st = std::make_unique<Store>();
        benchsupport::generateStore(*st, QDir::temp().filePath(QStringLiteral("vendiro-salewrite-bench")),
                                    QStringLiteral("LOJA.FDB"), fill);
        return st;
    }();
    return *s;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Ten products spread over the catalogue, 50,00 of card and the rest in cash
// with 10,00 of change, a discount of 1,00 and a customer who earns points.
pos::ConcludedSale makeSale(std::mt19937& random, std::int64_t number)
{
    pos::ConcludedSale s;
    s.date = QDate(2024, 3, 15);
    s.confirmedAt = QDateTime(s.date, QTime(10, 30));
    s.dueDate = s.date.addDays(30);
    s.openCash = 3;
    s.tipbaixa = number;
    s.nota = *pos::saleNumber(s.openCash, s.tipbaixa);
    s.terminal = 1;
    const int customer = 2 + int(random() % 499);
    s.customerCode = QString::number(customer);
    s.customerName = QStringLiteral("CLIENTE %1").arg(customer);
    s.customerRow.emplace();
    s.customerRow->codigo = s.customerCode;
    s.customerRow->nome = s.customerName;
    s.seller = QStringLiteral("1");
    Currency total;
    for (int i = 0; i < kLines; ++i) {
        const int p = 1 + int(random() % kProducts);
        PedidoLine l;
        l.ID = l.Linha = i + 1;
        l.Codigo = codeOf(p);
        l.Nome = QStringLiteral("PRODUTO %1").arg(p);
        l.Quantidade = Currency::fromUnits(1 + i % 3);
        l.Valor = priceOf(p);
        total += (l.Quantidade * l.Valor).roundedToCents();
        s.lines.push_back(l);
    }
    s.amount = total;
    s.discount = Currency::fromUnits(1);
    const Currency card = Currency::fromUnits(50);
    const Currency cash = total - s.discount - card;
    s.payments[0] = {QStringLiteral("04N - CARTAO"), card, card};
    s.payments[1] = {QStringLiteral("01S - DINHEIRO"), cash + Currency::fromUnits(10), cash};
    return s;
}

const QString kBareReceivable = QStringLiteral(
    "INSERT INTO RECARQ (ID, DUPLICATA, HORA, CODIGO, NOME, EMISSAO, VENCIMENTO, VENDEDOR, BAIXA, VALOR, TERMINAL, "
    "CAIXA, NFISCAL) VALUES (:ID, :DUPLICATA, :HORA, :CODIGO, :NOME, :EMISSAO, :VENCIMENTO, :VENDEDOR, :BAIXA, "
    ":VALOR, :TERMINAL, :CAIXA, :NFISCAL)");
const QString kBarePoints = QStringLiteral(
    "UPDATE CLIENTES SET PONTOS = FLOOR(ROUND(COALESCE(PONTOS, 0) + :EARNED, 4)) WHERE CODIGO = :CODIGO");
const QString kBareDiscount = QStringLiteral(
    "INSERT INTO DESPLOJA (DATA, CAIXA, TERMINAL, HISTORICO, VALOR) VALUES (:DATA, :CAIXA, :TERMINAL, :HISTORICO, "
    ":VALOR)");
const QString kBareLastPurchase = QStringLiteral("UPDATE CLIENTES SET ULTCOMPRA = :ULTCOMPRA WHERE CODIGO = :CODIGO");
const QString kBareSale = QStringLiteral(
    "INSERT INTO FATURA (ID, NOTA, DATA, CLIENTE, VALOR, VENDEDOR, TERMINAL, HORA, TABELA, FRETE, DESCONTOS, "
    "ACRESCIMO, CAIXA) VALUES (GEN_ID(FATURA, 1), :NOTA, :DATA, :CLIENTE, :VALOR, :VENDEDOR, :TERMINAL, :HORA, "
    ":TABELA, :FRETE, :DESCONTOS, :ACRESCIMO, :CAIXA)");
const QString kBareStock = QStringLiteral(
    "INSERT INTO ESTFIC (ID, DATA, GCOL, GROW, HISTORICO, CODIGO, ENTRADA, SAIDA, VALOR, CUSTO, VENDEDOR, CLIENTE, "
    "CAIXA, TERMINAL, TABELA, NFISCAL) VALUES (GEN_ID(ESTFIC, 1), :DATA, :GCOL, :GROW, :HISTORICO, :CODIGO, "
    ":ENTRADA, :SAIDA, :VALOR, :CUSTO, :VENDEDOR, :CLIENTE, :CAIXA, :TERMINAL, :TABELA, :NFISCAL)");

// The same rows with every value known beforehand: receivable IDs taken in
// the statement's transaction, costs computed instead of read.
void bareRows(fb::Transaction& t, const pos::ConcludedSale& s)
{
    const int customer = s.customerCode.toInt();
    const bool settles[] = {false, true};
    for (int i = 0; i < 2; ++i) {
        const pos::SalePayment& p = s.payments[std::size_t(i)];
        const std::int64_t id = t.nextValue(QStringLiteral("RECARQ"));
        t.execute(kBareReceivable,
                  {{QStringLiteral("ID"), id},
                   {QStringLiteral("DUPLICATA"), pos::receivableNumber(*p.formCode(), id)},
                   {QStringLiteral("HORA"), QStringLiteral("10:30:00")},
                   {QStringLiteral("CODIGO"), customer},
                   {QStringLiteral("NOME"), s.customerName},
                   {QStringLiteral("EMISSAO"), s.date},
                   {QStringLiteral("VENCIMENTO"), s.dueDate},
                   {QStringLiteral("VENDEDOR"), 1},
                   {QStringLiteral("BAIXA"), settles[i] ? fb::Value(s.date) : fb::Value::null()},
                   {QStringLiteral("VALOR"), p.net},
                   {QStringLiteral("TERMINAL"), s.terminal},
                   {QStringLiteral("CAIXA"), s.openCash},
                   {QStringLiteral("NFISCAL"), s.nota}});
    }
    t.execute(kBarePoints, {{QStringLiteral("EARNED"), s.amount.toDouble() / 10}, {QStringLiteral("CODIGO"), customer}});
    t.execute(kBareDiscount, {{QStringLiteral("DATA"), s.date},
                              {QStringLiteral("CAIXA"), s.openCash},
                              {QStringLiteral("TERMINAL"), s.terminal},
                              {QStringLiteral("HISTORICO"), QStringLiteral("Desconto Cupom ") + pos::saleNumberText(s.openCash, s.tipbaixa)},
                              {QStringLiteral("VALOR"), s.discount}});
    t.execute(kBareLastPurchase, {{QStringLiteral("ULTCOMPRA"), s.date}, {QStringLiteral("CODIGO"), customer}});
    t.execute(kBareSale, {{QStringLiteral("NOTA"), s.nota},
                          {QStringLiteral("DATA"), s.date},
                          {QStringLiteral("CLIENTE"), s.customerName},
                          {QStringLiteral("VALOR"), s.amount},
                          {QStringLiteral("VENDEDOR"), 1},
                          {QStringLiteral("TERMINAL"), s.terminal},
                          {QStringLiteral("HORA"), QStringLiteral("15/03/2024 10:30:00")},
                          {QStringLiteral("TABELA"), 0},
                          {QStringLiteral("FRETE"), Currency()},
                          {QStringLiteral("DESCONTOS"), s.discount},
                          {QStringLiteral("ACRESCIMO"), Currency()},
                          {QStringLiteral("CAIXA"), s.openCash}});
    for (const PedidoLine& l : s.lines)
        t.execute(kBareStock, {{QStringLiteral("DATA"), s.date},
                               {QStringLiteral("GCOL"), 0},
                               {QStringLiteral("GROW"), 0},
                               {QStringLiteral("HISTORICO"), QStringLiteral("Cli:") + s.customerCode},
                               {QStringLiteral("CODIGO"), l.Codigo},
                               {QStringLiteral("ENTRADA"), Currency()},
                               {QStringLiteral("SAIDA"), l.Quantidade},
                               {QStringLiteral("VALOR"), l.Valor},
                               {QStringLiteral("CUSTO"), costOf(l.Codigo.toInt())},
                               {QStringLiteral("VENDEDOR"), 1},
                               {QStringLiteral("CLIENTE"), customer},
                               {QStringLiteral("CAIXA"), s.openCash},
                               {QStringLiteral("TERMINAL"), s.terminal},
                               {QStringLiteral("TABELA"), 0},
                               {QStringLiteral("NFISCAL"), s.nota}});
}

void bareWrite(fb::Connection& db, const pos::ConcludedSale& s)
{
    fb::Transaction t = db.begin();
    bareRows(t, s);
    t.commit();
}

// Runs the writer and the bare statements in turns on one connection and
// reports both times and their ratio. `writer` and `bare` return the seconds
// they want counted.
template <typename Writer, typename Bare>
void besideBare(benchmark::State& state, const char* label, Writer writer, Bare bare)
{
    if (!benchsupport::ready(state, store()))
        return;
    try {
        fb::Connection db(store().settings);
        db.connect();
        std::mt19937 random(26);
        static std::int64_t number = 1;
        // Prepares both sides' statements before timing.
        writer(db, makeSale(random, number++));
        bare(db, makeSale(random, number++));
        double writerTotal = 0;
        double bareTotal = 0;
        bool writerFirst = true;
        for (auto _ : state) {
            const pos::ConcludedSale a = makeSale(random, number++);
            const pos::ConcludedSale b = makeSale(random, number++);
            double w = 0;
            double r = 0;
            // Taking turns at going first, so neither side always meets a warmer cache.
            for (int side = 0; side < 2; ++side) {
                if ((side == 0) == writerFirst)
                    w = writer(db, a);
                else
                    r = bare(db, b);
            }
            writerFirst = !writerFirst;
            writerTotal += w;
            bareTotal += r;
            state.SetIterationTime(w);
        }
        const double n = double(state.iterations());
        const double wUs = n ? writerTotal / n * 1e6 : 0;
        const double bUs = n ? bareTotal / n * 1e6 : 0;
        state.counters["writer_us"] = wUs;
        state.counters["bare_us"] = bUs;
        state.counters["ratio"] = bUs > 0 ? wUs / bUs : 0;
        std::fprintf(stderr, "%s: writer %.1f us, bare statements %.1f us, ratio %.2f\n", label, wUs, bUs,
                     bUs > 0 ? wUs / bUs : 0.0);
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

template <typename F>
double timed(F f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return seconds(std::chrono::steady_clock::now() - t0);
}

// The whole sale, commit included: what the operator waits for.
void BM_WriteConcludedSale(benchmark::State& state)
{
    besideBare(
        state, "sale with commit",
        [](fb::Connection& db, const pos::ConcludedSale& s) { return timed([&] { pos::writeConcludedSale(db, s); }); },
        [](fb::Connection& db, const pos::ConcludedSale& s) { return timed([&] { bareWrite(db, s); }); });
}

// The statements alone, up to the commit (which is not timed): the commit's
// flush to disk is the same on both sides and would hide what the writer's
// own reads cost.
void BM_WriteSaleRowsBeforeCommit(benchmark::State& state)
{
    besideBare(
        state, "rows before commit",
        [](fb::Connection& db, const pos::ConcludedSale& s) {
            fb::Transaction t = db.begin();
            const double d = timed([&] { pos::writeSaleRows(t, s); });
            t.commit();
            return d;
        },
        [](fb::Connection& db, const pos::ConcludedSale& s) {
            fb::Transaction t = db.begin();
            const double d = timed([&] { bareRows(t, s); });
            t.commit();
            return d;
        });
}

BENCHMARK(BM_WriteConcludedSale)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(40);
BENCHMARK(BM_WriteSaleRowsBeforeCommit)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(40);

} // namespace
