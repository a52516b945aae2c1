// The register reports' statements were rewritten so that their plans do not
// grow with the store's history; they must give exactly the rows the plain
// forms gave, and read through the register's own indexes.

#include "pos/CashMovementReport.h"
#include "pos/SaleWriter.h"
#include "pos/UnitFecDiaPag.h"
#include "store/StockLedger.h"

#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace testing_support;

namespace {

// The statements as first written: their conditions sit on the first column
// of the sale-number and date indexes, and the kit join on an expression.
const QString kPlainFirstSaleDay = QStringLiteral(
    "select min(DATA) as DATA from ESTFIC where CAIXA = :CAIXA and TERMINAL = :TERMINAL and NFISCAL > 0");
// A name comes from the product table first, then from the kit table, and falls back to the code
// itself. The ledger writes a kit's code with a slash in front, so kit K1 joins the row /K1 and
// not the product K1. QUANT adds SAIDA and ENTRADA, so a return with ENTRADA 1 and SAIDA 0 at 3,20
// counts as plus 1 and plus 3,20. The kit component condition is taken from stockledger rather
// than spelled out, so this plain form follows a change made there.
const QString kPlainProducts =
    QStringLiteral("select E.CODIGO, coalesce(P.NOME, K.NOME, E.CODIGO) as PRODUTO, "
                   "sum(coalesce(E.SAIDA, 0) + coalesce(E.ENTRADA, 0)) as QUANT, "
                   "sum((coalesce(E.SAIDA, 0) + coalesce(E.ENTRADA, 0)) * coalesce(E.VALOR, 0)) as TOTAL "
                   "from ESTFIC E left join PRODUTOS P on P.CODIGO = E.CODIGO "
                   "left join KITMASTER K on ('/' || K.CODIGO) = E.CODIGO "
                   "where E.CAIXA = :CAIXA and E.TERMINAL = :TERMINAL and E.NFISCAL > 0 and not ") +
    QLatin1String(stockledger::kKitComponentRow) + QStringLiteral(" group by E.CODIGO, P.NOME, K.NOME order by 2");
// There is no condition on NFISCAL here: settlement row 900, whose sale number is 0, belongs to
// register 5 on terminal 1 and must come out, last by ID.
const QString kPlainReceivables = QStringLiteral(
    "select NFISCAL, DUPLICATA, VALOR from RECARQ where CAIXA = :CAIXA and TERMINAL = :TERMINAL order by ID");
// NFISCAL has no lower bound, so asking for sale 0 gives the register's zero-numbered rows, and
// the rewritten form must do the same. Rows with a NULL number match no :NOTA.
const QString kPlainSaleLines =
    QStringLiteral("select E.SAIDA, E.VALOR, P.NOME from ESTFIC E left join PRODUTOS P on E.CODIGO = P.CODIGO "
                   "where E.NFISCAL = :NOTA and E.CAIXA = :CAIXA and E.TERMINAL = :TERMINAL and not ") +
    QLatin1String(stockledger::kKitComponentRow) + QStringLiteral(" order by E.ID");
// Unlike the receivables above, this form drops rows whose sale number is 0 or NULL, so settlement
// row 900 stays out.
const QString kPlainSalePayments = QStringLiteral(
    "select DUPLICATA, VALOR, JUROS from RECARQ where CAIXA = :CAIXA and TERMINAL = :TERMINAL and NFISCAL > 0");

// Turns a result into one string per row, cells joined by a bar, so two statements can be compared
// as lists. Row order is kept and therefore compared too; column names are not.
QStringList rowsOf(fb::Connection& db, const QString& sql, const fb::Params& params)
{
    QStringList out;
    db.forEach(sql, params, [&out](const fb::Row& r) {
        QStringList cells;
        // NULL gets a mark of its own, otherwise a statement that gives NULL would look equal to
        // one that gives an empty text.
        for (int i = 0; i < r.size(); ++i)
            cells << (r.at(i).isNull() ? QStringLiteral("<null>") : r.at(i).toString());
        out << cells.join(u'|');
    });
    return out;
}

// Fills a store with three register and terminal pairs whose rows differ in kit codes, returns and
// sale numbers. The tests read these rows and do not change them, so the expected values below
// follow directly from SetUp.
class RegisterStatements : public StoreTest {
protected:
    void SetUp() override
    {
        // The product K1 has the same code as a kit. A join that compared the bare codes would
        // give the product's ledger rows a kit match as well.
        for (const auto& [code, name] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"000001", "Feijão Carioca"}, {"000002", "Açúcar Cristal"}, {"000003", "Café Torrado"},
                 {"K1", "Produto com código de kit"}})
            db.execute(QStringLiteral("insert into PRODUTOS (ID, CODIGO, NOME) values (gen_id(PRODUTO, 1), :C, :N)"),
                       {{QStringLiteral("C"), QString::fromLatin1(code)}, {QStringLiteral("N"), QString::fromUtf8(name)}});
        // K1 and K2 are on file as kits and K9 is left out on purpose: its ledger row /K9 must
        // then show the code in place of a name.
        db.execute(QStringLiteral("insert into KITMASTER (ID, CODIGO, NOME) values (1, 'K1', 'Cesta Básica')"));
        db.execute(QStringLiteral("insert into KITMASTER (ID, CODIGO, NOME) values (2, 'K2', 'Kit Café')"));

        // Register 5 on terminals 1 and 2, register 6 on terminal 1.
        sale(5, 1, 50001, QDate(2026, 3, 10), {{"000001", "Cli:1", 0, 2, "4,50"}, {"000002", "Cli:1", 0, 1, "3,20"}});
        // This sale has a higher number than the one before but an earlier day. A statement that
        // took the day of the lowest sale number would answer 10 March, while the right answer is
        // 9 March. The two rows after /K1 carry the kit's code in their history, unlike the kit's
        // own row.
        sale(5, 1, 50002, QDate(2026, 3, 9),
             {{"/K1", "KIT: Cesta Básica", 0, 1, "30"}, {"000001", "KIT: K1Cesta Básica", 0, 1, "4,50"},
              {"000003", "KIT: K1Cesta Básica", 0, 1, "9,90"}});
        // One sale mixes a return (ENTRADA 1, SAIDA 0), a kit on file, a kit not on file and the
        // plain product K1, so the grouping has to keep all four apart.
        sale(5, 1, 50003, QDate(2026, 3, 11),
             {{"000002", "DEV#Cli:1 Devolucao de Mercadorio ", 1, 0, "3,20"}, {"/K2", "KIT: Kit Café", 0, 2, "15"},
              {"/K9", "KIT: sem cadastro", 0, 1, "5"}, {"K1", "Cli:1", 0, 1, "1"}});
        sale(5, 2, 50004, QDate(2026, 3, 8), {{"000003", "Cli:1", 0, 3, "9,90"}});
        // Here the KIT mark does not open the history but follows a DSC prefix, so both forms must
        // agree on how such a row is judged.
        sale(6, 1, 60005, QDate(2026, 3, 12), {{"000001", "DSC:10 KIT: K1Cesta", 0, 1, "4,50"}, {"000002", "Cli:1", 0, 1, "3,20"}});
        // Ledger rows of the register that are no sale: a stock entry and an old zero number.
        ledger(5, 1, 0, QDate(2026, 3, 1), "000001", "Entrada", 10, 0, "2");
        // This row and the one before are older than the register's sales. If the condition
        // NFISCAL > 0 were lost, the first sale day would become 1 February instead of 9 March;
        // NULL fails that comparison just as 0 does.
        ledger(5, 1, std::nullopt, QDate(2026, 2, 1), "000002", "Ajuste", 0, 1, "3,20");
        // A settlement entry without a sale number, settled into register 5.
        db.execute(QStringLiteral("insert into RECARQ (ID, DUPLICATA, VALOR, JUROS, CAIXA, CAIXABAIXA, TERMINAL, TERMINALBAIXA, "
                                  "NFISCAL) values (900, '04.000000900', 25, 1, 5, 5, 1, 1, 0)"));
    }

    struct Line {
        const char* code;
        const char* historico;
        // A sale line fills saida and a return fills entrada; the other one is 0.
        int entrada, saida;
        const char* valor;
    };

    // Writes one ledger row. A nota of nullopt is stored as NULL and a nota of 0 as zero, two
    // cases the statements must both treat as no sale. The text in valor uses a decimal comma and
    // must parse, since the result is dereferenced unchecked.
    void ledger(int caixa, int terminal, std::optional<std::int64_t> nota, const QDate& day, const char* code,
                const char* historico, int entrada, int saida, const char* valor)
    {
        // ID is not among the columns, so its value is left to the database, although the sale
        // lines are ordered by it.
        db.execute(QStringLiteral("insert into ESTFIC (DATA, CODIGO, HISTORICO, ENTRADA, SAIDA, VALOR, CAIXA, TERMINAL, "
                                  "NFISCAL) values (:D, :C, :H, :E, :S, :V, :CX, :T, :NF)"),
                   {{QStringLiteral("D"), day}, {QStringLiteral("C"), QString::fromLatin1(code)},
                    {QStringLiteral("H"), QString::fromUtf8(historico)}, {QStringLiteral("E"), entrada},
                    {QStringLiteral("S"), saida}, {QStringLiteral("V"), *Currency::parse(QString::fromLatin1(valor))},
                    {QStringLiteral("CX"), caixa}, {QStringLiteral("T"), terminal},
                    {QStringLiteral("NF"), nota ? fb::Value(*nota) : fb::Value::null()}});
    }

    // Writes the ledger lines of a sale, then one receivable with the same register, terminal and
    // number. Its amount is a fixed 10 whatever the lines add up to, which is enough because the
    // tests compare statements and do not balance sales.
    void sale(int caixa, int terminal, std::int64_t nota, const QDate& day, std::initializer_list<Line> lines)
    {
        for (const Line& l : lines)
            ledger(caixa, terminal, nota, day, l.code, l.historico, l.entrada, l.saida, l.valor);
        // The five sales take IDs 1 to 5, well below the 900 used by the settlement row. The first
        // argument of the number built below is id % 3 + 1, so it runs 2, 3, 1, 2, 3.
        const auto id = ++receivable;
        db.execute(QStringLiteral("insert into RECARQ (ID, DUPLICATA, VALOR, JUROS, CAIXA, TERMINAL, NFISCAL, EMISSAO) "
                                  "values (:ID, :DUP, 10, 0, :CX, :T, :NF, :D)"),
                   {{QStringLiteral("ID"), id}, {QStringLiteral("DUP"), pos::receivableNumber(int(id % 3) + 1, id)},
                    {QStringLiteral("CX"), caixa}, {QStringLiteral("T"), terminal}, {QStringLiteral("NF"), nota},
                    {QStringLiteral("D"), day}});
    }

    fb::Connection& db = main;
    // Raised before use, so the first receivable gets ID 1. Each test has its own fixture object
    // and counts from the start again.
    std::int64_t receivable = 0;
};

// Runs the plain and the rewritten form of a statement with the same parameters on the same data
// and expects equal lists. Fixed values are then checked as well, because two forms that both lost
// a row would still agree with each other.
TEST_F(RegisterStatements, RewrittenStatementsGiveTheRowsThePlainOnesGave)
{
    const pos::CashReportStatements& now = pos::cashReportStatements();
    // The table below holds references, so the string is kept in a local that lives as long as the
    // loops do.
    const QString receivables = pos::paymentFormReceivablesStatement();
    const struct {
        const char* name;
        const QString& plain;
        const QString& rewritten;
    } statements[] = {
        {"first sale day", kPlainFirstSaleDay, now.firstSaleDay},
        {"products", kPlainProducts, now.products},
        {"sale payments", kPlainSalePayments, now.salePayments},
        {"receivables by payment form", kPlainReceivables, receivables},
    };
    // Register 7 has no rows. The first sale day still gives one row there, holding NULL, because
    // min without a group by returns a row on empty input; the other plain statements give none.
    // Register 5 on two terminals shows that the terminal is filtered too.
    const struct {
        int caixa, terminal;
    } registers[] = {{5, 1}, {5, 2}, {6, 1}, {7, 1}};
    for (const auto& s : statements)
        for (const auto& r : registers) {
            SCOPED_TRACE(::testing::Message() << s.name << " of register " << r.caixa << " terminal " << r.terminal);
            const fb::Params params{{QStringLiteral("CAIXA"), r.caixa}, {QStringLiteral("TERMINAL"), r.terminal}};
            const QStringList expected = rowsOf(db, s.plain, params);
            EXPECT_EQ(rowsOf(db, s.rewritten, params), expected);
        }

    // One sale's ledger rows, for every sale of the fixture.
    const QString saleLines = pos::paymentFormSaleLinesStatement();
    // The last entry asks for sale 0, which matches the stock entry of 1 March but not the
    // adjustment, whose number is NULL.
    for (const auto& [caixa, terminal, nota] : std::initializer_list<std::tuple<int, int, std::int64_t>>{
             {5, 1, 50001}, {5, 1, 50002}, {5, 1, 50003}, {5, 2, 50004}, {6, 1, 60005}, {5, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << "ledger rows of sale " << nota);
        const fb::Params params{{QStringLiteral("NOTA"), nota}, {QStringLiteral("CAIXA"), caixa},
                                {QStringLiteral("TERMINAL"), terminal}};
        EXPECT_EQ(rowsOf(db, saleLines, params), rowsOf(db, kPlainSaleLines, params));
    }

    // The fixture reaches the cases the rewrite could change: a kit named by
    // its register, one without, a product whose code is a kit's bare code,
    // and rows of the register that are no sale.
    const QStringList products = rowsOf(db, now.products, {{QStringLiteral("CAIXA"), 5}, {QStringLiteral("TERMINAL"), 1}});
    // Puts the whole product list into the message when one of the checks below fails.
    SCOPED_TRACE(products.join(u'\n').toStdString());
    EXPECT_TRUE(products.contains(QStringLiteral("/K1|Cesta Básica|1.0000|30.00000000")));
    EXPECT_TRUE(products.contains(QStringLiteral("/K9|/K9|1.0000|5.00000000")));
    EXPECT_TRUE(products.contains(QStringLiteral("K1|Produto com código de kit|1.0000|1.00000000")));
    EXPECT_EQ(rowsOf(db, now.firstSaleDay, {{QStringLiteral("CAIXA"), 5}, {QStringLiteral("TERMINAL"), 1}}),
              QStringList{QStringLiteral("2026-03-09")});
}

// Checks the access path instead of the rows: the plan must name the index that starts with the
// register and none of those that walk the store's history. The kit table is looked for under its
// alias K, so renaming the alias in the products statement breaks the match.
TEST_F(RegisterStatements, ReportStatementsReadThroughTheRegisterIndexes)
{
    const pos::CashReportStatements& s = pos::cashReportStatements();
    const struct {
        const QString& sql;
        // Index name the plan text has to contain. Receipts differ from the other statements on
        // RECARQ, since they are found by the register that settled them, CAIXABAIXA.
        const char* registerIndex;
    } statements[] = {
        {s.firstSaleDay, "IDX_ESTFIC_CAIXA"}, {s.returns, "IDX_ESTFIC_CAIXA"},   {s.products, "IDX_ESTFIC_CAIXA"},
        {s.freight, "IDX_FATURA_CAIXA"},      {s.salePayments, "IDX_RECARQ_CAIXA"}, {s.expenses, "IDX_DESPLOJA_CAIXA"},
        {s.receipts, "IDX_RECARQ_CAIXABAIXA_TB"}, {s.movements, "IDX_SANGRIA_CAIXA"}, {s.sellers, "IDX_FATURA_CAIXA"},
    };
    for (const auto& st : statements) {
        const QString plan = db.plan(st.sql);
        SCOPED_TRACE(st.sql.toStdString() + "\n" + plan.toStdString());
        EXPECT_TRUE(plan.contains(QString::fromLatin1(st.registerIndex)));
        // Indexes whose walk starts at the store's first sale or first day.
        for (const char* walk : {"IDX_ESTFIC_VENDA", "IDX_RECARQ_VENDA", "IDX_ESTFIC_DATA", "IDX_ESTFIC_ID",
                                 "IDX_RECARQ_ID", "IDX_FATURA_ID"})
            EXPECT_FALSE(plan.contains(QString::fromLatin1(walk))) << walk;
    }
    // Either index on the kit code serves it (the unique one keeps codes apart).
    EXPECT_TRUE(db.plan(s.products).contains(QRegularExpression(QStringLiteral("K INDEX \\((IDX|UNQ)_KITMASTER_CODIGO\\)"))))
        << db.plan(s.products).toStdString();
    // The plain statements are what the rule is for: the first-sale day walked the sale numbers.
    EXPECT_TRUE(db.plan(kPlainFirstSaleDay).contains(QStringLiteral("IDX_ESTFIC_VENDA")) ||
                db.plan(kPlainFirstSaleDay).contains(QStringLiteral("IDX_ESTFIC_DATA")))
        << db.plan(kPlainFirstSaleDay).toStdString();
}

} // namespace
