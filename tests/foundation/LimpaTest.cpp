/*
 * Drives the purge window with keyboard and mouse and compares the database before and after the
 * run. The fixture fills products, receivables, stock movements and sales and prepares a yes to
 * the question; a test then opens the form, ticks boxes, presses the run button and takes a new
 * Snapshot. Expected rows are written as text in the constant lists, so fill(), snapshot() and
 * those lists have to change together. The parameterised test covers the choice of boxes, and the
 * two tests after it cover a refused question and a run that fails halfway.
 */
#include "foundation/UnitLimpa.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

// What the purge may touch, one line per row, and the sales it must leave alone.
struct Snapshot {
    QStringList products;    // code, total stock, minimum stock, stock
    QStringList receivables; // id, terminal, register, settling register
    QStringList ledger;      // id, terminal, register, quantity out
    QStringList sales;

    // Compares the lists element by element, so row order matters. A list added to the struct is
    // compared without a change here, but PrintTo has to be extended by hand.
    bool operator==(const Snapshot&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Snapshot; it makes a failed comparison show the rows.
void PrintTo(const Snapshot& s, std::ostream* os)
{
    *os << "products{" << s.products.join(u';').toStdString() << "} receivables{"
        << s.receivables.join(u';').toStdString() << "} ledger{" << s.ledger.join(u';').toStdString() << "} sales{"
        << s.sales.join(u';').toStdString() << "}";
}

// Amounts appear as Currency::format() writes them, with a comma and two decimals: the "10,5"
// given in fill() reads 10,50 here.
const QStringList kProducts = {
    QStringLiteral("000001 est=10,50 min=2,00 estoque=7,00"),
    QStringLiteral("000002 est=4,00 min=1,00 estoque=3,00"),
    QStringLiteral("000003 est=0,00 min=5,00 estoque=0,00"),
};
// Only ESTGERAL drops to zero; ESTOQUE keeps its 7,00 and 3,00, so a purge that cleared the wrong
// stock column would show.
const QStringList kProductsNoTotal = {
    QStringLiteral("000001 est=0,00 min=2,00 estoque=7,00"),
    QStringLiteral("000002 est=0,00 min=1,00 estoque=3,00"),
    QStringLiteral("000003 est=0,00 min=5,00 estoque=0,00"),
};
// Expected when the minimum box is ticked alone: the total goes to zero along with the minimum.
const QStringList kProductsNoTotalNoMinimum = {
    QStringLiteral("000001 est=0,00 min=0,00 estoque=7,00"),
    QStringLiteral("000002 est=0,00 min=0,00 estoque=3,00"),
    QStringLiteral("000003 est=0,00 min=0,00 estoque=0,00"),
};
// Rows mix two terminals and two registers, so a detach limited to one of them would leave a
// register number behind. Row 2 has no settling register, shown as 0.
const QStringList kReceivables = {
    QStringLiteral("1 t=1 cx=1 cxb=1"),
    QStringLiteral("2 t=1 cx=2 cxb=0"),
    QStringLiteral("3 t=2 cx=2 cxb=2"),
};
// Detaching sets both register columns to 0 and leaves the terminal as it was.
const QStringList kReceivablesDetached = {
    QStringLiteral("1 t=1 cx=0 cxb=0"),
    QStringLiteral("2 t=1 cx=0 cxb=0"),
    QStringLiteral("3 t=2 cx=0 cxb=0"),
};
const QStringList kLedger = {
    QStringLiteral("1 t=1 cx=1 saida=1,00"),
    QStringLiteral("2 t=1 cx=2 saida=2,00"),
    QStringLiteral("3 t=2 cx=2 saida=0,50"),
};
// The quantities stay: detaching a movement clears its register and nothing else.
const QStringList kLedgerDetached = {
    QStringLiteral("1 t=1 cx=0 saida=1,00"),
    QStringLiteral("2 t=1 cx=0 saida=2,00"),
    QStringLiteral("3 t=2 cx=0 saida=0,50"),
};
const QStringList kSales = {
    QStringLiteral("1001 t=1 cx=1"),
    QStringLiteral("2001 t=1 cx=2"),
};

class Limpa : public StoreTest {
protected:
    // The default answer is yes, so a test that wants a refusal must change it before it presses
    // the button. The member db is already bound when this body runs, which lets fill() use it.
    Limpa()
    {
        watcher.setAnswer(QStringLiteral("SIM"));
        fill();
    }

    void fill()
    {
        // The parsed amounts are dereferenced unchecked, so the texts passed in must be valid,
        // with a comma as the decimal mark.
        const auto product = [this](int id, const char* code, const char* total, const char* minimum, const char* stock) {
            db.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, ESTGERAL, MINIMO, ESTOQUE) "
                                      "VALUES (:ID, :C, :N, :T, :M, :E)"),
                       {{QStringLiteral("ID"), id},
                        {QStringLiteral("C"), code},
                        {QStringLiteral("N"), QStringLiteral("PRODUTO %1").arg(id)},
                        {QStringLiteral("T"), *Currency::parse(QString::fromLatin1(total))},
                        {QStringLiteral("M"), *Currency::parse(QString::fromLatin1(minimum))},
                        {QStringLiteral("E"), *Currency::parse(QString::fromLatin1(stock))}});
        };
        product(1, "000001", "10,5", "2", "7");
        product(2, "000002", "4", "1", "3");
        product(3, "000003", "0", "5", "0");

        // The document number is the id padded to nine digits: id 1 gives 01.000000001.
        const auto receivable = [this](int id, int terminal, int cashRegister, int settledAt) {
            db.execute(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, VALOR, TERMINAL, CAIXA, CAIXABAIXA) "
                                      "VALUES (:ID, :D, 7, 50, :T, :C, :B)"),
                       {{QStringLiteral("ID"), id},
                        {QStringLiteral("D"), QStringLiteral("01.%1").arg(id, 9, 10, QLatin1Char('0'))},
                        {QStringLiteral("T"), terminal},
                        {QStringLiteral("C"), cashRegister},
                        {QStringLiteral("B"), settledAt}});
        };
        receivable(1, 1, 1, 1);
        receivable(2, 1, 2, 0);
        receivable(3, 2, 2, 2);

        const auto movement = [this](int id, const char* code, int terminal, int cashRegister, const char* out) {
            db.execute(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, HISTORICO, SAIDA, TERMINAL, CAIXA) "
                                      "VALUES (:ID, :C, 'VENDA', :S, :T, :X)"),
                       {{QStringLiteral("ID"), id},
                        {QStringLiteral("C"), code},
                        {QStringLiteral("S"), *Currency::parse(QString::fromLatin1(out))},
                        {QStringLiteral("T"), terminal},
                        {QStringLiteral("X"), cashRegister}});
        };
        movement(1, "000001", 1, 1, "1");
        movement(2, "000002", 1, 2, "2");
        movement(3, "000001", 2, 2, "0,5");

        db.execute(QStringLiteral("INSERT INTO FATURA (ID, NOTA, VALOR, TERMINAL, CAIXA) VALUES (1, 1001, 10, 1, 1)"));
        db.execute(QStringLiteral("INSERT INTO FATURA (ID, NOTA, VALOR, TERMINAL, CAIXA) VALUES (2, 2001, 20, 1, 2)"));
    }

    // Each query has an ORDER BY because the lists are compared by position. It reads through the
    // connection that the form is given, and turns product 1 into "000001 est=10,50 min=2,00
    // estoque=7,00".
    Snapshot snapshot()
    {
        Snapshot s;
        for (const fb::Row& r :
             db.query(QStringLiteral("SELECT CODIGO, ESTGERAL, MINIMO, ESTOQUE FROM PRODUTOS ORDER BY CODIGO")))
            s.products << QStringLiteral("%1 est=%2 min=%3 estoque=%4")
                              .arg(r.at(0).toString(), r.at(1).toCurrency().format(), r.at(2).toCurrency().format(),
                                   r.at(3).toCurrency().format());
        for (const fb::Row& r : db.query(QStringLiteral("SELECT ID, TERMINAL, CAIXA, CAIXABAIXA FROM RECARQ ORDER BY ID")))
            s.receivables << QStringLiteral("%1 t=%2 cx=%3 cxb=%4")
                                 .arg(r.at(0).toInt())
                                 .arg(r.at(1).toInt())
                                 .arg(r.at(2).toInt())
                                 .arg(r.at(3).toInt());
        for (const fb::Row& r : db.query(QStringLiteral("SELECT ID, TERMINAL, CAIXA, SAIDA FROM ESTFIC ORDER BY ID")))
            s.ledger << QStringLiteral("%1 t=%2 cx=%3 saida=%4")
                            .arg(r.at(0).toInt())
                            .arg(r.at(1).toInt())
                            .arg(r.at(2).toInt())
                            .arg(r.at(3).toCurrency().format());
        for (const fb::Row& r : db.query(QStringLiteral("SELECT NOTA, TERMINAL, CAIXA FROM FATURA ORDER BY ID")))
            s.sales << QStringLiteral("%1 t=%2 cx=%3").arg(r.at(0).toLongLong()).arg(r.at(1).toInt()).arg(r.at(2).toInt());
        return s;
    }

    // The watcher is told to ignore the form before it is shown, so that it handles the messages
    // and not the window under test. show() returns at once, which leaves the test free to press
    // keys; the caller owns the form.
    std::unique_ptr<TFormLimpa> open()
    {
        auto form = std::make_unique<TFormLimpa>(db);
        watcher.ignore(form.get());
        form->show();
        return form;
    }


    // Space toggles, so a box that was already ticked would end up clear and fail the assertion. A
    // failed ASSERT leaves this helper but not the calling test, which goes on.
    static void check(QWidget& form, const QStringList& boxes)
    {
        for (const QString& name : boxes) {
            auto* box = child<QCheckBox>(form, name);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            ASSERT_TRUE(box->isChecked()) << name.toStdString();
        }
    }

    // Tests read the database and the messages straight after this call, so they rely on the run
    // being over when the click returns.
    static void execute(QWidget& form) { QTest::mouseClick(child<QPushButton>(form, QStringLiteral("BtExecutar")), Qt::LeftButton); }

    // The label text starts with "[ ]" or "[*]", which is how the tests tell whether a step is
    // marked as done.
    static QString mark(QWidget& form, const char* step) { return child<QLabel>(form, QString::fromLatin1(step))->text(); }

    fb::Connection& db = main;
};

struct PurgeCase {
    // Also becomes the suffix of the generated test name, so it must be unique and made of letters
    // and digits.
    const char* name;
    QStringList boxes;
    Snapshot after;
};

void PrintTo(const PurgeCase& c, std::ostream* os) { *os << c.name; }

class LimpaRun : public Limpa, public ::testing::WithParamInterface<PurgeCase> {};

TEST_P(LimpaRun, DeletesZeroesAndDetachesExactlyWhatTheBoxesSay)
{
    const PurgeCase& c = GetParam();
    // Proves that fill() produced the listed rows, so that a difference found later comes from the
    // run.
    ASSERT_EQ(snapshot(), (Snapshot{kProducts, kReceivables, kLedger, kSales}));
    auto form = open();
    check(*form, c.boxes);
    execute(*form);

    EXPECT_EQ(snapshot(), c.after);
    // Must stop the test on a mismatch, because the next lines index messages 0 and 1: the
    // question and the closing notice.
    ASSERT_EQ(watcher.messages().size(), 2) << watcher.messages().join(u'|').toStdString();
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Confirma a reorganização dos arquivos?")));
    EXPECT_TRUE(watcher.messages()[1].endsWith(QStringLiteral("\n Final do Processo....  ")));
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The receivables step is marked whatever the boxes say, whereas the ledger step is marked
    // only if its rows were to be deleted, even though the detach changes them in the other cases
    // too.
    EXPECT_EQ(mark(*form, "LabelContasReceber"), QStringLiteral("[*] Contas a Receber"));
    EXPECT_EQ(mark(*form, "LabelFichaMovimento"),
              c.boxes.contains(QStringLiteral("CheckExcluirEstoque")) ? QStringLiteral("[*] Ficha Movimento")
                                                                        : QStringLiteral("[ ] Ficha Movimento"));
}

// Receivables and ledger rows lose their register even with no box ticked, unless they are
// deleted. Deleting the ledger also zeroes the product totals, so product 000001 goes from
// est=10,50 to est=0,00 while its estoque stays 7,00. Sales are the same in all cases.
INSTANTIATE_TEST_SUITE_P(
    Boxes, LimpaRun,
    ::testing::Values(
        PurgeCase{"NoBox", {}, {kProducts, kReceivablesDetached, kLedgerDetached, kSales}},
        PurgeCase{"DeleteProducts",
                  {QStringLiteral("CheckExcluirProdutos")},
                  {{}, kReceivablesDetached, kLedgerDetached, kSales}},
        PurgeCase{"ZeroMinimum",
                  {QStringLiteral("CheckZerarMinimo")},
                  {kProductsNoTotalNoMinimum, kReceivablesDetached, kLedgerDetached, kSales}},
        PurgeCase{"ZeroTotal",
                  {QStringLiteral("CheckZerarTotal")},
                  {kProductsNoTotal, kReceivablesDetached, kLedgerDetached, kSales}},
        PurgeCase{"DeleteReceivables",
                  {QStringLiteral("CheckExcluirReceber")},
                  {kProducts, {}, kLedgerDetached, kSales}},
        PurgeCase{"DeleteLedger",
                  {QStringLiteral("CheckExcluirEstoque")},
                  {kProductsNoTotal, kReceivablesDetached, {}, kSales}},
        PurgeCase{"Everything",
                  {QStringLiteral("CheckExcluirProdutos"), QStringLiteral("CheckZerarMinimo"),
                   QStringLiteral("CheckZerarTotal"), QStringLiteral("CheckExcluirReceber"),
                   QStringLiteral("CheckExcluirEstoque")},
                  {{}, {}, {}, kSales}}),
    [](const ::testing::TestParamInfo<PurgeCase>& info) { return std::string(info.param.name); });

TEST_F(Limpa, AnsweringNoToTheQuestionChangesNothing)
{
    const Snapshot before = snapshot();
    auto form = open();
    check(*form, {QStringLiteral("CheckExcluirProdutos"), QStringLiteral("CheckExcluirReceber"),
                  QStringLiteral("CheckExcluirEstoque")});
    // Replaces the fixture's yes before the click, since the question is asked during execute().
    watcher.setAnswer(QStringLiteral("NÃO"));
    execute(*form);

    EXPECT_EQ(snapshot(), before);
    // One message means the question was asked and no closing notice followed it.
    ASSERT_EQ(watcher.messages().size(), 1);
    const QString question = watcher.messages()[0];
    // The question must name each of the three deletions ticked above.
    EXPECT_TRUE(question.contains(QStringLiteral("Excluir todo o cadastro de produtos")));
    EXPECT_TRUE(question.contains(QStringLiteral("Excluir todas as contas a receber")));
    EXPECT_TRUE(question.contains(QStringLiteral("Excluir todo o movimento de estoque")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(mark(*form, "LabelFaturamento"), QStringLiteral("[ ] Faturamento"));
}

TEST_F(Limpa, AFailingStatementRollsTheWholeRunBack)
{
    // The ledger detach runs last: by then products and receivables are already deleted.
    db.execute(QStringLiteral("CREATE EXCEPTION E_TESTE_BLOQUEIO 'Movimento bloqueado'"));
    // The trigger fires on UPDATE and not on DELETE, so it stops the detach of the ledger. That is
    // why the box that deletes the ledger is left out below.
    db.execute(QStringLiteral("CREATE TRIGGER ESTFIC_TESTE_BLOQUEIO FOR ESTFIC BEFORE UPDATE AS "
                              "BEGIN EXCEPTION E_TESTE_BLOQUEIO; END"));
    const Snapshot before = snapshot();
    auto form = open();
    check(*form, {QStringLiteral("CheckExcluirProdutos"), QStringLiteral("CheckZerarMinimo"),
                  QStringLiteral("CheckExcluirReceber")});
    execute(*form);

    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(watcher.messages().size(), 2) << watcher.messages().join(u'|').toStdString();
    // The notice has to carry both the plain statement that nothing changed and the text of the
    // database exception.
    EXPECT_TRUE(watcher.messages()[1].contains(QStringLiteral("A reorganização dos arquivos falhou e nada foi alterado.")));
    EXPECT_TRUE(watcher.messages()[1].contains(QStringLiteral("Movimento bloqueado")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(form->result(), QDialog::Accepted);
    // Steps that had finished before the failure were rolled back with the rest, so none may still
    // be marked as done.
    for (const char* step : {"LabelFaturamento", "LabelContasReceber", "LabelFichaMovimento"})
        EXPECT_TRUE(mark(*form, step).startsWith(QStringLiteral("[ ]"))) << step;

    // Once the cause is gone the same window runs to the end.
    db.execute(QStringLiteral("DROP TRIGGER ESTFIC_TESTE_BLOQUEIO"));
    // The boxes are still ticked from the first attempt, so this repeats the same run: products
    // and receivables go, and the ledger is detached.
    execute(*form);
    EXPECT_EQ(snapshot(), (Snapshot{{}, {}, kLedgerDetached, kSales}));
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

} // namespace
