/*
 * Generates the young and old benchmark stores, each a main and a local Firebird database filled
 * with years of simulated shop sales, or reuses the ones kept on disk. build compares a marker
 * file with the wanted shape and versions; on a mismatch it creates both databases and lets
 * Generator write master rows, then every register day by day, then the sequence values. The
 * random numbers start from fixed seeds, so the order of the draws is part of the data. Running
 * counters supply the row IDs and also the totals that end up in Store and in the marker.
 */
#include "support/StoreGenerator.h"

#include "pos/ConcludedSale.h"
#include "pos/SaleWriter.h"
#include "store/SchemaDef.h"
#include "store/SchemaUpgrade.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#ifndef VENDIRO_BENCH_DATA_DIR
// A relative fallback, which Qt resolves against the working directory, so starting from another
// directory finds no kept store and generates a new one there.
#define VENDIRO_BENCH_DATA_DIR "bench-data"
#endif

namespace benchdata {

namespace {

// Bumped whenever what the generator writes changes: kept stores are rebuilt.
constexpr int kGeneratorVersion = 1;
// None of these constants except the version is part of the marker. After changing one, bump
// kGeneratorVersion, or the kept stores go on being reused with the old numbers.
constexpr int kTerminals = 4;
// code6 pads to six digits, so codes keep one width up to 999999 products. The value must also
// stay below kCommitEvery; registers() explains why.
constexpr int kProducts = 100000;
// Customer numbers run to this value, but number 1 is the anonymous consumer, so 4999 named
// customers are written.
constexpr int kCustomers = 5000;
constexpr int kSellers = 8;
constexpr int kKits = 300;
// The measured register has this fixed number of sales in both stores, whatever the sales per
// register are set to.
constexpr int kBenchSales = 250;
constexpr std::int64_t kCommitEvery = 150000; // rows per transaction

// Names

const char* const kKinds[] = {
    "Açúcar", "Feijão", "Arroz", "Café", "Leite", "Óleo de Soja", "Macarrão", "Farinha de Mandioca", "Sal Refinado",
    "Biscoito", "Sabão em Pó", "Detergente", "Xampu", "Sabonete", "Papel Higiênico", "Refrigerante", "Suco de Maçã",
    "Cerveja", "Água Mineral", "Iogurte", "Queijo Muçarela", "Presunto", "Margarina", "Manteiga", "Achocolatado",
    "Molho de Tomate", "Extrato de Tomate", "Milho Verde", "Ervilha", "Atum", "Sardinha", "Gelatina", "Fermento",
    "Aveia", "Granola", "Chocolate", "Bala", "Amaciante", "Desinfetante", "Esponja", "Pão de Forma", "Requeijão",
    "Linguiça", "Salsicha", "Maçã", "Limão", "Mamão", "Melão", "Pêssego em Calda", "Abóbora", "Pimentão", "Cebola",
    "Batata", "Tomate", "Alho", "Açaí", "Guaraná", "Cachaça", "Fósforo", "Lâmpada", "Pilha", "Algodão", "Fralda",
    "Condicionador", "Escova Dental", "Creme Dental", "Desodorante", "Vassoura", "Rodo", "Saco de Lixo", "Coração de Frango",
    "Filé de Peito", "Carne Moída", "Costela", "Lombo Suíno", "Pão Francês", "Bolacha Água e Sal", "Doce de Leite",
    "Paçoca", "Pé de Moleque", "Canjica", "Polvilho", "Tapioca", "Feijão Preto", "Grão-de-Bico", "Lentilha",
};
const char* const kQualities[] = {
    "Tradicional", "Integral", "Orgânico", "Light", "Zero Açúcar", "Econômico", "Família", "Premium", "Caseiro",
    "Extra", "Especial", "Mineiro", "Gaúcho", "Nordestino", "Crocante", "Cremoso", "Picante", "Suave", "Forte",
    "Diet", "Sem Lactose", "Sem Glúten", "Natural", "Clássico", "Fino", "Grosso", "Temperado",
};
const char* const kBrands[] = {
    "Boa Mesa", "Sol Nascente", "Dona Clara", "Serrana", "Vale Verde", "Três Pinhos", "Campo Bom", "Primor",
    "Estrela", "Bela Vista", "Fazendinha", "Mineira", "Litoral", "Aurora", "Cristal", "Pampa", "São Jorge",
    "Coração de Ouro", "Paraná", "Itaúna", "Piracicaba", "Maranhão", "Jequitibá", "Ipê Amarelo",
};
const char* const kSizes[] = {"100g", "200g", "500g", "1kg", "2kg", "5kg", "350ml", "1L", "2L", "UN", "cx 12", "pct",
                              "lata", "fardo", "dz"};
const char* const kExpenses[] = {"Café e açúcar", "Material de limpeza", "Frete de mercadoria", "Lanche dos funcionários",
                                 "Conserto da balança", "Gás de cozinha", "Água e sabão", "Sacolas plásticas",
                                 "Combustível entrega", "Papel da impressora"};
// Needs at least kSellers entries, because sellers and register operators are both looked up by a
// number below kSellers.
const char* const kSellerNames[] = {"JOÃO", "MARIA", "JOSÉ", "ANA", "ANTÔNIO", "FRANCISCA", "LUÍS", "CONCEIÇÃO"};

// kind is a percentage roll from 0 to 99: below 70 the name stays as it is, 70 to 92 gives upper
// case and 93 to 99 lower case.
QString caseVariant(const QString& name, int kind)
{
    // Most names as typed in the register; some shouted, a few in lower case.
    if (kind < 70)
        return name;
    if (kind < 93)
        return name.toUpper();
    return name.toLower();
}

// Zipf-like choice of 0..n-1: a few best sellers, a long tail.
class Skewed {
public:
    // Stores running sums of 1 / i^s. For n = 3 and s = 1 they are 1, 1.5 and 1.83, so the first
    // choice gets about 55 percent of the picks. A larger s favours the first entries more. n must
    // be at least 1, since pick reads the last sum.
    Skewed(int n, double s)
    {
        m_cumulative.reserve(std::size_t(n));
        double sum = 0;
        for (int i = 1; i <= n; ++i) {
            sum += 1.0 / std::pow(double(i), s);
            m_cumulative.push_back(sum);
        }
    }
    template <typename R>
    int pick(R& random) const
    {
        std::uniform_real_distribution<double> u(0, m_cumulative.back());
        const double x = u(random);
        // The first running sum not below x marks the choice: with sums 1, 1.5 and 1.83, x = 1.2
        // gives index 1. As x does not exceed the last sum, the index stays below n. The result
        // counts from 0, so callers add 1 to get a product number.
        return int(std::lower_bound(m_cumulative.begin(), m_cumulative.end(), x) - m_cumulative.begin());
    }

private:
    std::vector<double> m_cumulative;
};

// Zero-padded on the left, so 42 becomes 000042; a number of more than six digits would simply
// come out longer.
QString code6(int n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Kit 7 becomes K0007. In the stock ledger the kit's own row carries this code with a slash in
// front.
QString kitCode(int k)
{
    return QStringLiteral("K%1").arg(k, 4, 10, QLatin1Char('0'));
}

// The writer

struct Shape {
    // Also the name of the store's folder under the data directory, so two shapes with one name
    // would keep overwriting each other.
    QString name;
    int workingDays = 0;
    // A base value; oneRegister scales it by a random factor, the month and the terminal.
    int salesPerRegister = 0;
};

struct Product {
    Currency price, cost;
};

// Fills one pair of empty databases in a single run(). All rows go through m_t and m_lt, and
// countRow may swap m_t for a new transaction after any main row, so code that writes rows should
// reach it through the member each time.
class Generator {
public:
    Generator(const Shape& shape, const fb::ConnectionSettings& main, const fb::ConnectionSettings& local)
        : m_shape(shape), m_mainDb(main), m_localDb(local), m_productPick(kProducts, 1.05), m_customerPick(kCustomers, 1.2)
    {
    }

    // The order matters: the calendar gives the register numbers, the master rows fill the product
    // prices and kit parts that sales read, and the sequences are set from the final counters. The
    // shape must have at least one working day, as the first and last day are read at the end.
    void run(Store& out)
    {
        m_mainDb.connect();
        m_localDb.connect();
        buildCalendar();
        m_t = std::make_unique<fb::Transaction>(m_mainDb.begin());
        m_lt = std::make_unique<fb::Transaction>(m_localDb.begin());
        registers();
        for (int d = 0; d < int(m_days.size()); ++d)
            for (int terminal = 1; terminal <= kTerminals; ++terminal)
                oneRegister(d, terminal);
        setGenerators();
        m_t->commit();
        m_lt->commit();
        out.firstDay = m_days.front();
        out.lastDay = m_days.back();
        // Each working day opens one register on each terminal, so 150 days give 600 registers.
        out.registers = std::int64_t(m_days.size()) * kTerminals;
        out.sales = m_sales;
        out.ledgerRows = m_ledger;
        out.receivables = m_receivables;
        out.products = kProducts;
        // The measured register is terminal 1 on the last day. Registers are numbered from 1 by
        // day, so its number equals the number of days.
        out.bench = {int(m_days.size()), 1, kBenchSales, m_days.back()};
    }

private:
    void buildCalendar()
    {
        // Five years (or half of one) up to the end of November 2026, Monday to Saturday.
        QDate day(2026, 11, 30);
        // Walks backwards from the last day and then reverses, so the count is exact whatever
        // Sundays fall in between. Three days give the 30th, 28th and 27th of November, the 29th
        // being a Sunday, and end up as 27, 28, 30.
        while (int(m_days.size()) < m_shape.workingDays) {
            if (day.dayOfWeek() != Qt::Sunday)
                m_days.push_back(day);
            day = day.addDays(-1);
        }
        std::reverse(m_days.begin(), m_days.end());
        for (int i = 0; i < int(m_days.size()); ++i)
            m_dayIndex.insert(m_days[std::size_t(i)], i);
    }

    // Called after a main database row to keep transactions to a bounded size. At every 150000th
    // counted row it commits and replaces m_t, which destroys the old transaction object, so a
    // reference to *m_t must not be held across a call that reaches the limit.
    void countRow()
    {
        if (++m_rows % kCommitEvery == 0) {
            m_t->commit();
            m_t = std::make_unique<fb::Transaction>(m_mainDb.begin());
        }
    }

    // Writes the master rows that the sales refer to: payment forms, sellers, customers, products
    // and kits. It draws straight from m_random and runs before the first day, so both stores get
    // the same products and kits however many days they have.
    void registers()
    {
        // This reference outlives the countRow calls below only because the products are the sole
        // rows counted here, and 100000 of them stay under kCommitEvery. With 150000 or more, m_t
        // would be replaced and t would dangle for the kits.
        fb::Transaction& t = *m_t;
        // Payment form 1 comes with the new database.
        const struct {
            int cd;
            const char* name;
            const char* bx;
        } forms[] = {{2, "CARTÃO DÉBITO", "S"}, {3, "CARTÃO CRÉDITO", "S"}, {4, "CREDIÁRIO", "N"},
                     {5, "CHEQUE PRÉ", "N"},    {6, "PIX", "S"}};
        // BX is N just for forms 4 and 5, the two that oneSale uses for instalments; receivables
        // in the other forms are written as settled on the day of the sale.
        for (const auto& f : forms)
            t.execute(QStringLiteral("insert into FORMAPAGA (ID, CD, NOME, BX) values (:ID, :CD, :NOME, :BX)"),
                      {{QStringLiteral("ID"), f.cd}, {QStringLiteral("CD"), f.cd},
                       {QStringLiteral("NOME"), QString::fromUtf8(f.name)}, {QStringLiteral("BX"), QString::fromLatin1(f.bx)}});
        for (int v = 1; v <= kSellers; ++v)
            t.execute(QStringLiteral("insert into VENDEDOR (ID, CODIGO, NOME) values (:ID, :ID, :NOME)"),
                      {{QStringLiteral("ID"), v}, {QStringLiteral("NOME"), QString::fromUtf8(kSellerNames[v - 1])}});
        // Starts at 2 because number 1 is CONSUMIDOR, the customer oneSale uses for anonymous
        // sales. The name must match the one oneSale builds from the same number.
        for (int c = 2; c <= kCustomers; ++c)
            t.execute(QStringLiteral("insert into CLIENTES (ID, CODIGO, NOME, CIDADE, ESTADO) values (:ID, :ID, :NOME, "
                                     "'São Paulo', 'SP')"),
                      {{QStringLiteral("ID"), c}, {QStringLiteral("NOME"), QStringLiteral("Cliente Nº %1 da Conceição").arg(c)}});

        // One slot more than there are products, so that a product number is its own index; slot 0
        // stays unused.
        m_products.resize(kProducts + 1);
        Skewed kindPick(int(std::size(kKinds)), 0.8);
        const QString insert = QStringLiteral(
            "insert into PRODUTOS (ID, CODIGO, NOME, UNIDADE, VALOR, VALOR1, VALOR2, CUSTO, CODBARRA, CLASSE, MARCA, "
            "BALANCA, GRADE, ETIQUETA, ATIVAPROM) values (:ID, :CODIGO, :NOME, 'UN', :VALOR, :VALOR1, :VALOR2, :CUSTO, "
            ":CODBARRA, :CLASSE, :MARCA, 'N', 'N', 'N', 'N')");
        for (int p = 1; p <= kProducts; ++p) {
            const int kind = kindPick.pick(m_random);
            const QString brand = QString::fromUtf8(kBrands[m_random() % std::size(kBrands)]);
            QString name = QString::fromUtf8(kKinds[kind]);
            // Two names in three get a quality word, the others go straight from kind to brand.
            if (m_random() % 3)
                name += u' ' + QString::fromUtf8(kQualities[m_random() % std::size(kQualities)]);
            name += u' ' + brand + u' ' + QString::fromUtf8(kSizes[m_random() % std::size(kSizes)]);
            // Cut to 40 characters before the case is changed.
            name = caseVariant(name.left(40), int(m_random() % 100));
            // Between 1.50 and 91.49.
            const Currency price = Currency::fromCents(std::int64_t(150 + m_random() % 9000));
            // raw() / 100 is the amount in whole cents, and the cost is 60 percent of it rounded
            // down: a price of 1.99 gives 199 * 6 / 10 = 119, a cost of 1.19.
            const Currency cost = Currency::fromCents((price.raw() / 100) * 6 / 10);
            m_products[std::size_t(p)] = {price, cost};
            // The bar code is 789 and ten digits made from the product number times 7919, so
            // product 1 gets 7890000007919. The largest product stays below 792 million, so the
            // remainder changes nothing and no two codes are equal. CLASSE is the kind's index
            // counted from 1.
            t.execute(insert, {{QStringLiteral("ID"), p},
                               {QStringLiteral("CODIGO"), code6(p)},
                               {QStringLiteral("NOME"), name},
                               {QStringLiteral("VALOR"), price},
                               {QStringLiteral("VALOR1"), price},
                               {QStringLiteral("VALOR2"), price},
                               {QStringLiteral("CUSTO"), cost},
                               {QStringLiteral("CODBARRA"),
                                QStringLiteral("789%1").arg(qint64(p) * 7919 % 10000000000LL, 10, 10, QLatin1Char('0'))},
                               {QStringLiteral("CLASSE"), kind + 1},
                               {QStringLiteral("MARCA"), brand.left(20)}});
            countRow();
        }
        for (int k = 1; k <= kKits; ++k) {
            t.execute(QStringLiteral("insert into KITMASTER (ID, CODIGO, NOME, VALOT) values (:ID, :CODIGO, :NOME, 0)"),
                      {{QStringLiteral("ID"), k}, {QStringLiteral("CODIGO"), kitCode(k)},
                       {QStringLiteral("NOME"), QStringLiteral("Cesta Básica nº %1").arg(k)}});
            std::vector<int> parts;
            for (int c = 0; c < 3; ++c) {
                // Drawn with the same skew as sales, so best sellers turn up in many kits and one
                // product may appear twice in the same kit.
                parts.push_back(1 + m_productPick.pick(m_random));
                // Ten IDs are set aside for each kit, so kit 7 uses 70 to 72; more than ten parts
                // would run into the next kit's IDs.
                t.execute(QStringLiteral("insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (:ID, :CODIGO, :P, 1)"),
                          {{QStringLiteral("ID"), k * 10 + c}, {QStringLiteral("CODIGO"), kitCode(k)},
                           {QStringLiteral("P"), code6(parts.back())}});
            }
            // Kit k is stored at index k - 1, which is how oneSale reads it back.
            m_kitParts.push_back(parts);
        }
    }

    // What every row of one sale has in common: its register, terminal, day and time.
    struct Sale {
        int caixa, terminal;
        QDate day;
        QTime time;
    };

    // Writes one register's day: the sales in time order, then up to three expenses and one to
    // three cash movements.
    void oneRegister(int d, int terminal)
    {
        const int caixa = d + 1; // each terminal numbers its own registers
        const QDate day = m_days[std::size_t(d)];
        const bool bench = d + 1 == int(m_days.size()) && terminal == 1;
        // Each ordinary register takes exactly one number from m_random as its seed and draws the
        // rest from its own generator, so a longer or shorter day does not disturb the others. The
        // measured register has a fixed seed, which gives it the same baskets and amounts in the
        // young and old stores; only its numbering differs.
        std::mt19937 local(bench ? 4242u : unsigned(m_random()));
        std::mt19937& r = local;

        int sales = kBenchSales;
        if (!bench) {
            double f = 0.6 + double(r() % 80) / 100.0; // 0.6 .. 1.4
            if (day.month() == 12)
                f *= 1.4;
            if (terminal == 4)
                f *= 0.6;
            // With a base of 60, a factor of 1.0 on terminal 4 in December gives 60 * 1.4 * 0.6 =
            // 50 sales. At least one is kept, since the time step below divides by this number.
            sales = std::max(1, int(m_shape.salesPerRegister * f));
        }

        // Only terminal 1 gets opening rows, so the local database is that terminal's own. It has
        // one register a day, which lets the register number serve as the ID.
        if (terminal == 1) {
            m_lt->execute(QStringLiteral("insert into CONTDATA (ID, CAIXA, DATA, ABERTURA, OPERADOR) values (:ID, :CAIXA, "
                                         ":DATA, :ABERTURA, :OPERADOR)"),
                          {{QStringLiteral("ID"), caixa}, {QStringLiteral("CAIXA"), caixa}, {QStringLiteral("DATA"), day},
                           {QStringLiteral("ABERTURA"), Currency::fromUnits(100)},
                           {QStringLiteral("OPERADOR"), QString::fromUtf8(kSellerNames[r() % kSellers])}});
        }

        QTime time(8, 0);
        for (int s = 0; s < sales; ++s) {
            // Spreads the sales over about eleven hours from eight o'clock: 250 sales are 160 to
            // 179 seconds apart. QTime wraps at midnight, and up to 926 sales are sure to end
            // before it.
            time = time.addSecs(int(40000 / sales) + int(r() % 20));
            oneSale({caixa, terminal, day, time}, r);
        }

        // Zero to three expenses. Their IDs come from m_despesas, which does not count the
        // discount rows oneSale puts in the same table.
        for (int e = 0, n = int(r() % 4); e < n; ++e) {
            m_t->execute(QStringLiteral("insert into DESPLOJA (ID, DATA, CAIXA, HISTORICO, TERMINAL, CCUSTO, VALOR) "
                                        "values (:ID, :DATA, :CAIXA, :HISTORICO, :TERMINAL, :CCUSTO, :VALOR)"),
                         {{QStringLiteral("ID"), ++m_despesas}, {QStringLiteral("DATA"), day},
                          {QStringLiteral("CAIXA"), caixa},
                          {QStringLiteral("HISTORICO"), QString::fromUtf8(kExpenses[r() % std::size(kExpenses)])},
                          {QStringLiteral("TERMINAL"), terminal}, {QStringLiteral("CCUSTO"), int(1 + r() % 5)},
                          {QStringLiteral("VALOR"), Currency::fromCents(std::int64_t(500 + r() % 8000))}});
            countRow();
        }
        for (int w = 0, n = 1 + int(r() % 3); w < n; ++w) {
            // About one movement in four puts money in, marked with DC 2; the others take money
            // out, with DC 1.
            const bool topUp = r() % 4 == 0;
            m_t->execute(QStringLiteral("insert into SANGRIA (ID, CAIXA, VALOR, DC, HISTORICO, TERMINAL) values (:ID, "
                                        ":CAIXA, :VALOR, :DC, :HISTORICO, :TERMINAL)"),
                         {{QStringLiteral("ID"), ++m_sangria}, {QStringLiteral("CAIXA"), caixa},
                          {QStringLiteral("VALOR"), Currency::fromUnits(std::int64_t(50 + r() % 400))},
                          {QStringLiteral("DC"), topUp ? QStringLiteral("2") : QStringLiteral("1")},
                          {QStringLiteral("HISTORICO"), topUp ? QStringLiteral("Reforço de troco")
                                                              : QStringLiteral("Sangria para depósito")},
                          {QStringLiteral("TERMINAL"), terminal}});
            countRow();
        }
    }

    // Writes one ledger line. Goods leaving the shop fill saida and goods coming back fill
    // entrada, with the other at zero. m_ledger is both the row's ID and the total reported for
    // the store, so ledger rows must all be written through here.
    void stockRow(const Sale& s, const QString& codigo, const QString& historico, Currency entrada, Currency saida,
                  Currency valor, Currency custo, int vendedor, int cliente, std::int64_t nota)
    {
        static const QString sql = QStringLiteral(
            "insert into ESTFIC (ID, DATA, GCOL, GROW, HISTORICO, CODIGO, ENTRADA, SAIDA, VALOR, CUSTO, VENDEDOR, "
            "CLIENTE, CAIXA, TERMINAL, TABELA, NFISCAL) values (:ID, :DATA, 0, 0, :HISTORICO, :CODIGO, :ENTRADA, "
            ":SAIDA, :VALOR, :CUSTO, :VENDEDOR, :CLIENTE, :CAIXA, :TERMINAL, 1, :NFISCAL)");
        m_t->execute(sql, {{QStringLiteral("ID"), ++m_ledger},
                           {QStringLiteral("DATA"), s.day},
                           {QStringLiteral("HISTORICO"), historico.left(39)},
                           {QStringLiteral("CODIGO"), codigo},
                           {QStringLiteral("ENTRADA"), entrada},
                           {QStringLiteral("SAIDA"), saida},
                           {QStringLiteral("VALOR"), valor},
                           {QStringLiteral("CUSTO"), custo},
                           {QStringLiteral("VENDEDOR"), vendedor},
                           {QStringLiteral("CLIENTE"), cliente},
                           {QStringLiteral("CAIXA"), s.caixa},
                           {QStringLiteral("TERMINAL"), s.terminal},
                           {QStringLiteral("NFISCAL"), nota}});
        countRow();
    }

    // Writes one amount due. With settledNow the row only gets the sale day as its settlement
    // date, and the other settlement columns stay null. Otherwise nine in ten are settled on a
    // later working day and the rest stay open. r is drawn from only when settledNow is false.
    void receivable(const Sale& s, int form, std::int64_t nota, int cliente, const QString& nome, int vendedor,
                    Currency valor, const QDate& due, bool settledNow, std::mt19937& r)
    {
        static const QString sql = QStringLiteral(
            "insert into RECARQ (ID, DUPLICATA, HORA, CODIGO, NOME, EMISSAO, VENCIMENTO, VENDEDOR, BAIXA, VALOR, "
            "TERMINAL, CAIXA, NFISCAL, CAIXABAIXA, TERMINALBAIXA, VALOR1, VALOR3, JUROS, FPAGTO) values (:ID, "
            ":DUPLICATA, :HORA, :CODIGO, :NOME, :EMISSAO, :VENCIMENTO, :VENDEDOR, :BAIXA, :VALOR, :TERMINAL, :CAIXA, "
            ":NFISCAL, :CAIXABAIXA, :TERMINALBAIXA, :VALOR1, :VALOR3, :JUROS, :FPAGTO)");
        const std::int64_t id = ++m_recarq;
        fb::Value baixa = settledNow ? fb::Value(s.day) : fb::Value::null();
        fb::Value caixaBaixa = fb::Value::null(), terminalBaixa = fb::Value::null(), valor1 = fb::Value::null(),
                  valor3 = fb::Value::null(), juros = fb::Value::null(), fpagto = fb::Value::null();
        // An instalment settled later, on whatever terminal took the money: the
        // settlement writes its register, its terminal and the amount received.
        if (!settledNow && r() % 10 != 0) {
            // The first working day on or after the due date, so one falling on a Sunday is paid
            // on the Monday. A due date past the end of the calendar finds none, and the row stays
            // open as though not yet paid.
            auto it = m_dayIndex.lowerBound(due);
            if (it != m_dayIndex.end()) {
                baixa = fb::Value(it.key());
                terminalBaixa = fb::Value(1 + int(r() % kTerminals));
                // Every terminal opens its register number index + 1 on a given day, so the number
                // is right for whichever terminal was drawn.
                caixaBaixa = fb::Value(it.value() + 1);
                // Paid in full, in the form it was issued with and without interest.
                valor1 = fb::Value(valor);
                valor3 = fb::Value(valor);
                juros = fb::Value(Currency());
                fpagto = fb::Value(form);
            }
        }
        // The receivable's number is made by pos::receivableNumber from the form and the row's ID,
        // which is why the ID is taken before the insert.
        m_t->execute(sql, {{QStringLiteral("ID"), id},
                           {QStringLiteral("DUPLICATA"), pos::receivableNumber(form, id)},
                           {QStringLiteral("HORA"), s.time.toString(QStringLiteral("HH:mm:ss"))},
                           {QStringLiteral("CODIGO"), cliente},
                           {QStringLiteral("NOME"), nome.left(39)},
                           {QStringLiteral("EMISSAO"), s.day},
                           {QStringLiteral("VENCIMENTO"), due},
                           {QStringLiteral("VENDEDOR"), vendedor},
                           {QStringLiteral("BAIXA"), baixa},
                           {QStringLiteral("VALOR"), valor},
                           {QStringLiteral("TERMINAL"), s.terminal},
                           {QStringLiteral("CAIXA"), s.caixa},
                           {QStringLiteral("NFISCAL"), nota},
                           {QStringLiteral("CAIXABAIXA"), caixaBaixa},
                           {QStringLiteral("TERMINALBAIXA"), terminalBaixa},
                           {QStringLiteral("VALOR1"), valor1},
                           {QStringLiteral("VALOR3"), valor3},
                           {QStringLiteral("JUROS"), juros},
                           {QStringLiteral("FPAGTO"), fpagto}});
        ++m_receivables;
        countRow();
    }

    // Writes one whole sale: ledger lines that add up to an amount, perhaps a discount, the
    // receivables that cover what is left to pay, and one FATURA row. Paid and credit sales part
    // ways after the discount and fill FATURA differently.
    void oneSale(const Sale& s, std::mt19937& r)
    {
        ++m_sales;
        const std::int64_t tipbaixa = ++m_tipbaixa;
        // This number ties the sale's rows together: it goes into NFISCAL of the ledger and
        // receivables and into NOTA of FATURA. The sequence behind it runs on across registers and
        // terminals.
        const std::int64_t nota = *pos::saleNumber(s.caixa, tipbaixa);
        const bool credit = r() % 10 == 0;
        // A credit sale always has a named customer, a paid one in about one case of seven. The
        // remainder folds the 5000 possible picks onto numbers 2 to 5000, so the rarest pick lands
        // on customer 2.
        const int cliente = (credit || r() % 7 == 0) ? 2 + m_customerPick.pick(r) % (kCustomers - 1) : 1;
        const QString nome = cliente == 1 ? QStringLiteral("CONSUMIDOR") : QStringLiteral("Cliente Nº %1 da Conceição").arg(cliente);
        const int vendedor = 1 + int(r() % kSellers);
        const QString cli = QStringLiteral("Cli:%1").arg(cliente);

        Currency amount;
        // One to four lines, and in one sale of five up to two more, so six at most.
        const int lines = 1 + int(r() % 4) + (r() % 5 == 0 ? int(r() % 3) : 0);
        for (int l = 0; l < lines; ++l) {
            // Out of 1000 lines about 20 are kits, 15 are returns and the rest ordinary goods.
            const int roll = int(r() % 1000);
            if (roll < 20) { // a kit: its own row, then its components
                const int k = 1 + int(r() % kKits);
                const QString kc = kitCode(k);
                const QString kitName = QStringLiteral("Cesta Básica nº %1").arg(k);
                // From 40 to 99 in whole units, fixed by the kit's number, so a kit costs the same
                // in every sale.
                const Currency price = Currency::fromUnits(std::int64_t(40 + k % 60));
                stockRow(s, u'/' + kc, QStringLiteral("KIT: ") + kitName, Currency(), Currency::fromUnits(1), price,
                         Currency(), vendedor, cliente, nota);
                // The components carry their own prices and costs in the ledger, but only the
                // kit's price is added to the amount. Summing all ledger lines therefore counts a
                // kit twice unless component rows are left out, as the cash report does.
                for (int p : m_kitParts[std::size_t(k - 1)])
                    stockRow(s, code6(p), QStringLiteral("KIT: ") + kc + kitName, Currency(), Currency::fromUnits(1),
                             m_products[std::size_t(p)].price, m_products[std::size_t(p)].cost, vendedor, cliente, nota);
                amount += price;
            } else if (roll < 35) { // a return
                const int p = 1 + m_productPick.pick(r);
                const Product& pr = m_products[std::size_t(p)];
                stockRow(s, code6(p), QStringLiteral("DEV#") + cli + QStringLiteral(" Devolucao de Mercadorio "),
                         Currency::fromUnits(1), Currency(), pr.price, pr.cost, vendedor, cliente, nota);
                // Returned goods lower the total, which can bring it to zero or below.
                amount -= pr.price;
            } else {
                const int p = 1 + m_productPick.pick(r);
                const Product& pr = m_products[std::size_t(p)];
                // Mostly a single unit; one line in six draws a quantity from 1 to 4.
                const Currency q = Currency::fromUnits(1 + (r() % 6 == 0 ? std::int64_t(r() % 4) : 0));
                stockRow(s, code6(p), cli, Currency(), q, pr.price, pr.cost, vendedor, cliente, nota);
                amount += (q * pr.price).roundedToCents();
            }
        }
        // A sale made mostly of returns would leave nothing to pay, so it is charged 1.00 instead,
        // and its total then differs from the sum of its lines.
        if (amount <= Currency())
            amount = Currency::fromCents(100);

        const bool discounted = r() % 12 == 0;
        // Five percent in whole cents, rounded down: 19.99 gives 1999 / 20 = 99, so 0.99 is taken
        // off and 19.00 remains to pay.
        const Currency discount = discounted ? Currency::fromCents((amount.raw() / 100) / 20) : Currency();
        const Currency toPay = amount - discount;

        if (!credit) {
            if (discounted) {
                // A discount is booked as an expense of the register, with the sale's number in
                // the text. The row is given no ID.
                m_t->execute(QStringLiteral("insert into DESPLOJA (DATA, CAIXA, TERMINAL, HISTORICO, VALOR) values "
                                            "(:DATA, :CAIXA, :TERMINAL, :HISTORICO, :VALOR)"),
                             {{QStringLiteral("DATA"), s.day}, {QStringLiteral("CAIXA"), s.caixa},
                              {QStringLiteral("TERMINAL"), s.terminal},
                              {QStringLiteral("HISTORICO"),
                               QStringLiteral("Desconto Cupom ") + pos::saleNumberText(s.caixa, tipbaixa)},
                              {QStringLiteral("VALOR"), discount}});
                countRow();
            }
            const int roll = int(r() % 100);
            // Of 100 rolls, 55 pay with form 1, 23 with form 2, 12 with form 3 and 10 with form 6.
            const int form = roll < 55 ? 1 : roll < 78 ? 2 : roll < 90 ? 3 : 6;
            if (r() % 10 == 0 && toPay > Currency::fromUnits(2)) { // split between cash and another form
                // Half in whole cents goes to cash and the other form takes the rest, so no cent
                // is lost: 19.99 becomes 9.99 and 10.00. When the roll was cash already, form 2
                // takes the second part, so the two always differ.
                const Currency part = Currency::fromCents((toPay.raw() / 100) / 2);
                receivable(s, 1, nota, cliente, nome, vendedor, part, s.day, true, r);
                receivable(s, form == 1 ? 2 : form, nota, cliente, nome, vendedor, toPay - part, s.day, true, r);
            } else {
                receivable(s, form, nota, cliente, nome, vendedor, toPay, s.day, true, r);
            }
            // A paid sale records the amount before the discount and the discount beside it; the
            // credit branch below records the amount after it and leaves DESCONTOS out.
            m_t->execute(QStringLiteral("insert into FATURA (ID, NOTA, DATA, CLIENTE, VALOR, VENDEDOR, TERMINAL, HORA, "
                                        "TABELA, FRETE, DESCONTOS, ACRESCIMO, CAIXA) values (:ID, :NOTA, :DATA, :CLIENTE, "
                                        ":VALOR, :VENDEDOR, :TERMINAL, :HORA, 1, 0, :DESCONTOS, 0, :CAIXA)"),
                         {{QStringLiteral("ID"), m_sales}, {QStringLiteral("NOTA"), nota},
                          {QStringLiteral("DATA"), s.day}, {QStringLiteral("CLIENTE"), nome.left(39)},
                          {QStringLiteral("VALOR"), amount}, {QStringLiteral("VENDEDOR"), vendedor},
                          {QStringLiteral("TERMINAL"), s.terminal},
                          {QStringLiteral("HORA"), QDateTime(s.day, s.time).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))},
                          {QStringLiteral("DESCONTOS"), discount}, {QStringLiteral("CAIXA"), s.caixa}});
        } else {
            // The widths are minimums: register 7 and number 42 give Cx:07 Num:0042, while larger
            // numbers are written in full.
            const QString reference = QStringLiteral("Cx:%1 Num:%2")
                                          .arg(s.caixa, 2, 10, QLatin1Char('0'))
                                          .arg(qlonglong(tipbaixa), 4, 10, QLatin1Char('0'));
            if (discounted) {
                m_t->execute(QStringLiteral("insert into DESPLOJA (DATA, CAIXA, TERMINAL, HISTORICO, VALOR) values "
                                            "(:DATA, :CAIXA, :TERMINAL, :HISTORICO, :VALOR)"),
                             {{QStringLiteral("DATA"), s.day}, {QStringLiteral("CAIXA"), s.caixa},
                              {QStringLiteral("TERMINAL"), s.terminal},
                              {QStringLiteral("HISTORICO"), QStringLiteral("Desconto Cupom") + reference},
                              {QStringLiteral("VALOR"), discount}});
                countRow();
            }
            // What the instalments have to cover: the amount to pay, less a quarter of it when a
            // down payment is made.
            Currency rest = toPay;
            if (r() % 3 == 0) { // a down payment, settled at once
                const Currency down = Currency::fromCents((toPay.raw() / 100) / 4);
                receivable(s, 1, nota, cliente, nome, vendedor, down, s.day, true, r);
                rest -= down;
            }
            const int instalments = 2 + int(r() % 3);
            const int form = r() % 4 == 0 ? 5 : 4;
            Currency left = rest;
            for (int i = 1; i <= instalments; ++i) {
                // Each instalment is rounded down to the cent and the last takes what is left, so
                // they add up exactly: 100.00 in three gives 33.33, 33.33 and 33.34.
                const Currency v = i == instalments ? left : Currency::fromCents((rest.raw() / 100) / instalments);
                left -= v;
                // Due every 30 days from the sale. For sales near the end of the calendar these
                // dates lie beyond it, so the instalments stay open.
                receivable(s, form, nota, cliente, nome, vendedor, v, s.day.addDays(30 * i), false, r);
            }
            m_t->execute(QStringLiteral("insert into FATURA (ID, NOTA, DATA, CLIENTE, VALOR, VENDEDOR, TERMINAL, HORA, "
                                        "FRETE, CAIXA) values (:ID, :NOTA, :DATA, :CLIENTE, :VALOR, :VENDEDOR, :TERMINAL, "
                                        ":HORA, 0, :CAIXA)"),
                         {{QStringLiteral("ID"), m_sales}, {QStringLiteral("NOTA"), nota},
                          {QStringLiteral("DATA"), s.day}, {QStringLiteral("CLIENTE"), nome.left(30)},
                          {QStringLiteral("VALOR"), toPay}, {QStringLiteral("VENDEDOR"), vendedor},
                          {QStringLiteral("TERMINAL"), s.terminal},
                          {QStringLiteral("HORA"), QDateTime(s.day, s.time).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))},
                          {QStringLiteral("CAIXA"), s.caixa}});
        }
        countRow();
    }

    // Moves the database's sequences past the IDs written here by hand, so that rows the
    // benchmarks add later do not reuse them. It has to run after the last row, when the counters
    // are final.
    void setGenerators()
    {
        const struct {
            const char* name;
            std::int64_t value;
        } gens[] = {{"ESTFIC", m_ledger}, {"FATURA", m_sales}, {"RECARQ", m_recarq}, {"TIPBAIXA", m_tipbaixa},
                    {"DESPESAS", m_despesas + 10000000}, {"SANGRIA", m_sangria}, {"PRODUTO", kProducts},
                    {"CLIENTES", kCustomers}, {"KITMASTER", kKits}, {"FORMAPAGA", 6}, {"VENDEDOR", kSellers}};
        // GEN_ID adds a step to a sequence, so stepping by the wanted value less the current one
        // lands exactly on it: from 1 to 6 the step is 5. Firebird keeps sequences outside
        // transactions, so a rollback would not undo this.
        for (const auto& g : gens)
            m_t->execute(QStringLiteral("SELECT GEN_ID(%1, %2 - GEN_ID(%1, 0)) FROM RDB$DATABASE")
                             .arg(QString::fromLatin1(g.name))
                             .arg(qlonglong(g.value)));
        // CONTDATA has one row for each working day, so its last ID is the number of days.
        m_lt->execute(QStringLiteral("SELECT GEN_ID(CONTDATA, %1 - GEN_ID(CONTDATA, 0)) FROM RDB$DATABASE").arg(m_days.size()));
        m_lt->execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0, NUMEDADOR = %1").arg(m_days.size()));
    }

    Shape m_shape;
    // Declared before the transactions, so that these are destroyed first, while their connections
    // still exist.
    fb::Connection m_mainDb, m_localDb;
    std::unique_ptr<fb::Transaction> m_t, m_lt;
    // The fixed seed makes each generation repeat the same data. An extra draw in registers()
    // changes the products after it and the seeds of the later registers.
    std::mt19937 m_random{26};
    Skewed m_productPick, m_customerPick;
    std::vector<QDate> m_days;
    // Ordered by date, which receivable needs to find the first working day on or after a due
    // date.
    QMap<QDate, int> m_dayIndex;
    std::vector<Product> m_products;
    std::vector<std::vector<int>> m_kitParts;
    // These start at zero and are raised before use, so the first ID is 1. m_rows only decides
    // when to commit; it is not a total of the rows written.
    std::int64_t m_rows = 0, m_sales = 0, m_ledger = 0, m_recarq = 0, m_receivables = 0, m_tipbaixa = 0,
                 m_despesas = 0, m_sangria = 0;
};

// The part of the marker file that must match for a store to be kept. A change in the generator
// version, the shape or either schema makes it differ and brings a rebuild.
QString marker(const Shape& shape)
{
    return QStringLiteral("generator %1\ndays %2\nsales %3\nmain %4\nlocal %5\n")
        .arg(kGeneratorVersion)
        .arg(shape.workingDays)
        .arg(shape.salesPerRegister)
        .arg(schemaVersion(mainSchema()), schemaVersion(localSchema()));
}

// Returns a Store in every case: reused, newly generated, or with error set when creating or
// filling the databases failed. Callers check ok() before using it.
std::unique_ptr<Store> build(const Shape& shape)
{
    auto st = std::make_unique<Store>();
    st->name = shape.name;
    const QString folder = QDir(QString::fromUtf8(VENDIRO_BENCH_DATA_DIR)).filePath(shape.name);
    st->main.database = QDir(folder).filePath(QStringLiteral("VENDIRODB26.FDB"));
    st->local.database = QDir(folder).filePath(QStringLiteral("VendiroLocal26.FDB"));
    st->main.password = st->local.password = QStringLiteral("brintoval");
    const QString markerPath = QDir(folder).filePath(QStringLiteral("complete"));
    const QString wanted = marker(shape);
    QFile m(markerPath);
    // A missing marker reads as empty text, which never starts with the wanted header, so it leads
    // to a rebuild like an outdated one.
    const QString kept = m.open(QIODevice::ReadOnly) ? QString::fromUtf8(m.readAll()) : QString();
    m.close();
    // Only the start is compared, because the totals of the finished run follow the header in the
    // same file.
    if (kept.startsWith(wanted)) {
        for (const QString& l : kept.split(u'\n')) {
            // Everything after the first space, so a line reading registers 6000 gives 6000. The
            // keys below include that space, and the header's own lines match none of them.
            const QString v = l.section(u' ', 1);
            if (l.startsWith(QLatin1String("first ")))
                st->firstDay = QDate::fromString(v, Qt::ISODate);
            else if (l.startsWith(QLatin1String("last ")))
                st->lastDay = QDate::fromString(v, Qt::ISODate);
            else if (l.startsWith(QLatin1String("registers ")))
                st->registers = v.toLongLong();
            else if (l.startsWith(QLatin1String("salesrows ")))
                st->sales = v.toLongLong();
            else if (l.startsWith(QLatin1String("ledger ")))
                st->ledgerRows = v.toLongLong();
            else if (l.startsWith(QLatin1String("receivables ")))
                st->receivables = v.toLongLong();
            else if (l.startsWith(QLatin1String("benchcaixa ")))
                st->bench.caixa = v.toInt();
        }
        // Not stored in the marker but taken from the constants, which describe the kept data only
        // as long as the generator version is bumped with them.
        st->products = kProducts;
        st->bench.terminal = 1;
        st->bench.sales = kBenchSales;
        // Set after the loop, once the last day has been read from its line.
        st->bench.day = st->lastDay;
        std::fprintf(stderr, "store %s: reusing %s\n", qPrintable(shape.name), qPrintable(folder));
        return st;
    }

    // Removes the old marker along with the databases, so an interrupted generation is not taken
    // for a finished one next time.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    std::fprintf(stderr, "store %s: generating %d working days x %d terminals in %s ...\n", qPrintable(shape.name),
                 shape.workingDays, kTerminals, qPrintable(folder));
    QElapsedTimer timer;
    timer.start();
    try {
        UpgradeReport a, b;
        createMainDatabase(st->main, &a);
        createLocalDatabase(st->local, &b);
        // The errors of both databases are joined, so a run that fails on the two reports them
        // together.
        if (!a.ok() || !b.ok()) {
            st->error = (a.errors + b.errors).join(u'\n');
            return st;
        }
        Generator g(shape, st->main, st->local);
        g.run(*st);
    } catch (const fb::Error& e) {
        // Leaves without a marker, so the next run clears the half-filled folder and begins again.
        st->error = e.message();
        return st;
    }
    st->generationSeconds = double(timer.nsecsElapsed()) / 1e9;
    std::fprintf(stderr, "store %s: %lld registers, %lld sales, %lld ledger rows, %lld receivables in %.1f s\n",
                 qPrintable(shape.name), qlonglong(st->registers), qlonglong(st->sales), qlonglong(st->ledgerRows),
                 qlonglong(st->receivables), st->generationSeconds);
    // Written last, when all rows are committed. If it cannot be opened, the store is still
    // returned for this run and the next run generates it again.
    QFile out(markerPath);
    if (out.open(QIODevice::WriteOnly))
        out.write((wanted + QStringLiteral("first %1\nlast %2\nregisters %3\nsalesrows %4\nledger %5\nreceivables %6\n"
                                           "benchcaixa %7\n")
                               .arg(st->firstDay.toString(Qt::ISODate), st->lastDay.toString(Qt::ISODate))
                               .arg(st->registers)
                               .arg(st->sales)
                               .arg(st->ledgerRows)
                               .arg(st->receivables)
                               .arg(st->bench.caixa))
                      .toUtf8());
    return st;
}

} // namespace

int salesPerRegister()
{
    // Gives 0 when the variable is unset or not a number, so those cases and negative values all
    // fall back to 60. Another value changes the marker and rebuilds both stores.
    const int fromEnv = qEnvironmentVariableIntValue("VENDIRO_BENCH_SALES_PER_REGISTER");
    return fromEnv > 0 ? fromEnv : 60;
}

int oldStoreDays()
{
    const int fromEnv = qEnvironmentVariableIntValue("VENDIRO_BENCH_OLD_DAYS");
    // At six working days a week, 1500 days are 250 weeks.
    return fromEnv > 0 ? fromEnv : 1500;
}

// Built on the first call and kept until the program ends, failed or not, so an error is not
// retried within a run. The address stays the same, which lets attachments() use it as a key.
const Store& youngStore()
{
    static const std::unique_ptr<Store> s = build({QStringLiteral("young"), 150, salesPerRegister()});
    return *s;
}

// Apart from its name, differs from the young store only in the number of days, so a benchmark run
// on both shows what the length of the history costs.
const Store& oldStore()
{
    static const std::unique_ptr<Store> s = build({QStringLiteral("old"), oldStoreDays(), salesPerRegister()});
    return *s;
}

} // namespace benchdata
