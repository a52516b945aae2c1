// Writing a concluded 10-line sale (two payments, a discount, a customer who
// earns points) through the sale writer, beside the bare statements that
// store the same rows in one transaction. The bare side reads what the writer
// reads (the payment forms' settlement, the company's points rate, the
// products' costs) with plain statements and uses what it read, so both run
// the same statements on the same kind of pages: the ratio is what the writer
// adds on top of them. The rows alone, without those reads, are reported too.
// Each sale's products are looked up first, untimed, as the billing screen's
// item add did on the same connection when the lines were typed: the writer
// then reads their costs from pages the till already read, as it does in a
// store (read cold, a product's pages made its cost read half the sale's time).

#include "support/Alternate.h"
#include "support/KeptStore.h"

#include "platform/firebird/Connection.h"
#include "pos/ItemLookup.h"
#include "pos/SaleWriter.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QHash>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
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
// The ledger's trigger numbers the row, as it does the writer's.
const QString kBareStock = QStringLiteral(
    "INSERT INTO ESTFIC (DATA, GCOL, GROW, HISTORICO, CODIGO, ENTRADA, SAIDA, VALOR, CUSTO, VENDEDOR, CLIENTE, "
    "CAIXA, TERMINAL, TABELA, NFISCAL) VALUES (:DATA, :GCOL, :GROW, :HISTORICO, :CODIGO, "
    ":ENTRADA, :SAIDA, :VALOR, :CUSTO, :VENDEDOR, :CLIENTE, :CAIXA, :TERMINAL, :TABELA, :NFISCAL)");
const QString kBareForms = QStringLiteral("SELECT CD, BX FROM FORMAPAGA");
const QString kBarePointsRate = QStringLiteral("SELECT FIRST 1 PONTOS FROM EMPRESA");
const QString kBareCosts = [] {
    QStringList marks;
    for (int i = 0; i < kLines; ++i)
        marks << QStringLiteral(":C%1").arg(i);
    return QStringLiteral("SELECT CODIGO, CUSTO FROM PRODUTOS WHERE CODIGO IN (%1)").arg(marks.join(u','));
}();

// What the writer reads before it writes, read by plain statements.
struct BareReads {
    QHash<int, bool> settles;
    double moneyPerPoint = 0;
    QHash<QString, Currency> costs;
};

BareReads bareReads(fb::Transaction& t, const pos::ConcludedSale& s)
{
    BareReads r;
    for (const fb::Row& f : t.query(kBareForms))
        r.settles.insert(f.at(0).toInt(), f.at(1).toString() == QLatin1String("S"));
    r.moneyPerPoint = t.queryFirst(kBarePointsRate)->at(0).toDouble();
    fb::Params codes;
    for (int i = 0; i < kLines; ++i)
        codes.push_back({QStringLiteral("C%1").arg(i), s.lines.at(std::size_t(i)).Codigo});
    for (const fb::Row& p : t.query(kBareCosts, codes))
        r.costs.insert(p.at(0).toString(), p.at(1).toCurrency());
    return r;
}

// The same rows from values known beforehand (`reads` empty: the costs and
// the points rate computed, the settlement taken from the sale's payment
// order) or read by the bare reads; receivable IDs taken in the statement's
// transaction.
void bareRows(fb::Transaction& t, const pos::ConcludedSale& s, const BareReads* reads = nullptr)
{
    const int customer = s.customerCode.toInt();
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
                   {QStringLiteral("BAIXA"), (reads ? reads->settles.value(*p.formCode()) : i == 1)
                                                  ? fb::Value(s.date)
                                                  : fb::Value::null()},
                   {QStringLiteral("VALOR"), p.net},
                   {QStringLiteral("TERMINAL"), s.terminal},
                   {QStringLiteral("CAIXA"), s.openCash},
                   {QStringLiteral("NFISCAL"), s.nota}});
    }
    const double moneyPerPoint = reads ? reads->moneyPerPoint : 10;
    t.execute(kBarePoints,
              {{QStringLiteral("EARNED"), s.amount.toDouble() / moneyPerPoint}, {QStringLiteral("CODIGO"), customer}});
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
                               {QStringLiteral("CUSTO"), reads ? reads->costs.value(l.Codigo) : costOf(l.Codigo.toInt())},
                               {QStringLiteral("VENDEDOR"), 1},
                               {QStringLiteral("CLIENTE"), customer},
                               {QStringLiteral("CAIXA"), s.openCash},
                               {QStringLiteral("TERMINAL"), s.terminal},
                               {QStringLiteral("TABELA"), 0},
                               {QStringLiteral("NFISCAL"), s.nota}});
}

// The bare statements of the writer: its reads, then its rows.
void bareSale(fb::Transaction& t, const pos::ConcludedSale& s)
{
    const BareReads reads = bareReads(t, s);
    bareRows(t, s, &reads);
}

// Ours or the bare statements writing `sale`: in `open` when given (a
// transaction started and committed outside the timed step), else in a
// transaction of their own that they commit.
using Side = std::function<void(fb::Connection& db, fb::Transaction* open, const pos::ConcludedSale& sale)>;

// The writer and the bare statements in alternating order on one connection,
// each writing its own sale of the same shape. With `commitTimed` false each
// side is handed a transaction started before its step and committed after
// it: a start of a transaction writes to the disk too, and would hide what
// the statements cost as much as the commit does.
void besideBare(benchmark::State& state, const char* label, bool commitTimed, const Side& ours, const Side& bare)
{
    if (!benchsupport::ready(state, store()))
        return;
    try {
        fb::Connection db(store().settings);
        db.connect();
        std::mt19937 random(26);
        static std::int64_t number = 1;
        pos::ConcludedSale a, b;
        std::optional<fb::Transaction> open;
        const auto opened = [&]() -> fb::Transaction* { return commitTimed ? nullptr : &*open; };
        const benchsupport::Alternated out = benchsupport::alternate(
            state, {.ours = [&] { ours(db, opened(), a); },
                    .bare = [&] { bare(db, opened(), b); },
                    .between =
                        [&] {
                            a = makeSale(random, number++);
                            b = makeSale(random, number++);
                            for (const pos::ConcludedSale* sale : {&a, &b})
                                for (const PedidoLine& l : sale->lines)
                                    itemlookup::findProductByCode(db, l.Codigo);
                            if (!commitTimed && !open)
                                open.emplace(db.begin());
                        },
                    .afterEach =
                        [&] {
                            if (commitTimed)
                                return;
                            open->commit();
                            open.emplace(db.begin());
                        }});
        std::fprintf(stderr, "%s: writer %.1f us, bare statements %.1f us, ratio %.2f (medians of %zu)\n", label,
                     out.oursMedian * 1e6, out.bareMedian * 1e6, out.ratio(), out.ours.size());
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

void writerSale(fb::Connection& db, fb::Transaction* open, const pos::ConcludedSale& s)
{
    if (open)
        pos::writeSaleRows(*open, s);
    else
        pos::writeConcludedSale(db, s);
}

template <void (*Write)(fb::Transaction&, const pos::ConcludedSale&)>
void bareSide(fb::Connection& db, fb::Transaction* open, const pos::ConcludedSale& s)
{
    if (open) {
        Write(*open, s);
        return;
    }
    fb::Transaction t = db.begin();
    Write(t, s);
    t.commit();
}

void rowsAlone(fb::Transaction& t, const pos::ConcludedSale& s)
{
    bareRows(t, s);
}

// The whole sale, commit included: what the operator waits for.
void BM_WriteConcludedSale(benchmark::State& state)
{
    besideBare(state, "sale with commit", true, writerSale, bareSide<bareSale>);
}

// The statements alone, up to the commit (which is not timed): the commit's
// flush to disk is the same on both sides and would hide what the writer's
// own work costs.
void BM_WriteSaleRowsBeforeCommit(benchmark::State& state)
{
    besideBare(state, "rows before commit", false, writerSale, bareSide<bareSale>);
}

// The same beside the rows alone, the reads left out of the bare side: what
// the writer's reads cost on top of the rows.
void BM_WriteSaleRowsBeforeCommitBesideRowsAlone(benchmark::State& state)
{
    besideBare(state, "rows before commit beside the rows alone", false, writerSale, bareSide<rowsAlone>);
}

BENCHMARK(BM_WriteConcludedSale)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(40);
BENCHMARK(BM_WriteSaleRowsBeforeCommit)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(40);
BENCHMARK(BM_WriteSaleRowsBeforeCommitBesideRowsAlone)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(40);

} // namespace
