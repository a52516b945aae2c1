/*
 * Drives the quote window with simulated keys, both opened from the sale screen and on its own,
 * and checks the outcome in the database. The fixture stores an open quote with a grid line, an
 * open one without lines and a billed one. F7 carries a quote into the sale and marks its row as
 * taken, F3 deletes it after a question, and claim() reads that mark back after the steps that
 * could change it. The last test holds a row lock from a second connection to see what a refused
 * delete leaves behind.
 */
#include "pos/UnitFatura.h"
#include "pos/UnitOrca.h"

#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/RegisterKit.h"
#include "store/TabPedido.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace testing_support;

namespace {

// The tables are emptied first, so row positions in the list are exact: 51 is row 0, 50 is row 1,
// and the billed 49 is not listed.
class QuoteList : public StoreTest {
protected:
    QuoteList()
    {
        // EXPECT and not ASSERT, because the fatal macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(writeSettingsFile(apppaths::settingsFile(QStringLiteral("Cupom.INI")),
                                      {"N", "N", "J", "V", "N", "20", "S", "S", "2", "Visualizar", "10", "EDIT6", "Nao",
                                       "N", "LPT1", "0", "1", "10", "N"}));
        // The update below needs a row to work on; on an empty table it would change nothing and
        // leave no register 3.
        if (local.query(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")).empty())
            local.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (0, 0)"));
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 3"));
        for (const char* table : {"CLIENTES", "ORCAPED", "ORCAITEM"})
            main.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        customer({.id = 1, .code = 1, .name = QStringLiteral("CONSUMIDOR")});
        customer({.id = 2, .code = 7, .name = QStringLiteral("MARIA DAS DORES")});
        // The product must be marked as a grid one, as the quote line refers to it by code and
        // carries its quantities per cell.
        product({.id = 1, .code = QStringLiteral("000300"), .price = money("39,90"), .grid = true});
        // Quote 50: customer 7, one grid line of two cells. 51: left without lines. 49: billed.
        quote(49, 7, "X");
        quote(50, 7, nullptr);
        quote(51, 1, nullptr);
        // GRADE holds one group per cell, ended by a colon. The first number comes back as GCOL
        // and the last as the quantity, so 1,2,3 and 2,2,2 give 3 + 2 = 5, matching QUANTIDADE.
        main.execute(QStringLiteral("INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR, GRADE) "
                                    "VALUES (501, 50, '000300', 'CAMISETA', 5, 39.9, '1,2,3:2,2,2:')"));
    }

    // The number is stored both as ID and as CODIGO, so the quote shown on screen and the row
    // looked up by claim() share one value. A null faturado is stored as NULL, which is an open
    // quote.
    void quote(int id, int customerCode, const char* faturado)
    {
        main.execute(QStringLiteral("INSERT INTO ORCAPED (ID, CODIGO, CODCLIENTE, VENDEDOR, PRAZO, FATURADO) "
                                    "VALUES (:I, :I, :C, 0, '01-DINHEIRO', :F)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("C"), customerCode},
                      {QStringLiteral("F"), faturado ? fb::Value(QString::fromLatin1(faturado)) : fb::Value::null()}});
    }

    QString claim(int id)
    {
        const auto row = main.queryFirst(QStringLiteral("SELECT FATURADO, FATURADOPOR FROM ORCAPED WHERE ID = :I"),
                                         {{QStringLiteral("I"), id}});
        if (!row)
            return QStringLiteral("<none>");
        // A NULL FATURADOPOR becomes an empty text, so it cannot be mistaken for a stored 0.
        return row->at(0).toString() + u'|' + (row->at(1).isNull() ? QString() : QString::number(row->at(1).toInt()));
    }

    // The name is reported when nothing is found, since callers use the pointer at once. EXPECT is
    // used because a function returning a value cannot contain ASSERT.
    template <class W>
    static W* child(QWidget* w, const char* name)
    {
        auto* c = w->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

} // namespace

TEST_F(QuoteList, F7BillsTheHighlightedQuoteAndTheScreenKeepsItsCustomer)
{
    QStringList listed;
    // Registered before the button is clicked: the list window is worked by this handler while
    // click() is still running, so listed is complete when the click returns.
    watcher.handle(QStringLiteral("FormOrca"), [&](QWidget* w) {
        auto* grid = child<QTableWidget>(w, "DBGrid1");
        for (int r = 0; r < grid->rowCount(); ++r)
            listed << grid->item(r, 0)->text() + u' ' + grid->item(r, 1)->text();
        // The newest quote is highlighted; the arrow goes down to 50.
        QTest::keyClick(grid, Qt::Key_Down);
        // The number field follows the highlighted row, and F7 bills the number in that field.
        EXPECT_EQ(child<QLineEdit>(w, "DBEdit4")->text(), QStringLiteral("50"));
        QTest::keyClick(child<QLineEdit>(w, "DBEdit4"), Qt::Key_F7);
    });

    TFormFatura form(context);
    watcher.ignore(&form);
    form.show();
    form.command(QStringLiteral("SpeedButton25"))->click();

    // Open quotes only, newest first; the one without lines too.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("51 CONSUMIDOR"), QStringLiteral("50 MARIA DAS DORES")}));
    EXPECT_EQ(child<QLineEdit>(&form, "Cliente")->text(), QStringLiteral("7"));
    EXPECT_EQ(child<QLabel>(&form, "NomeCliente")->text(), QStringLiteral("MARIA DAS DORES"));
    EXPECT_EQ(form.desk().prevenda(), 50);
    // ASSERT guards the indexing below. The single quote line has become two sale lines, one per
    // grid cell.
    ASSERT_EQ(form.sale().count(), 2);
    EXPECT_EQ(form.sale().lines()[0].GCOL, 1);
    EXPECT_EQ(form.sale().lines()[1].GCOL, 2);
    EXPECT_EQ(form.sale().lines()[1].Quantidade, money("2"));
    // Five pieces at 39,90 make 199,50, so both cells were priced.
    EXPECT_EQ(child<QLabel>(&form, "Label2")->text().trimmed(), QStringLiteral("199,50"));
    // The quote is already marked while the sale is still open, which keeps it from being billed
    // twice.
    EXPECT_EQ(claim(50), QStringLiteral("X|1"));

    // The sale abandoned with the screen: the quote is open again.
    form.reject();
    EXPECT_EQ(claim(50), QStringLiteral("|"));
}

TEST_F(QuoteList, RefusalsKeepTheWindowOpenAndF3DeletesTheQuote)
{
    watcher.setAnswer(QStringLiteral("SIM"));
    // The number in braces is the open register; 0, used further down, means it is closed.
    TFormOrca form(context, {3});
    watcher.ignore(&form);
    form.show();
    auto* number = child<QLineEdit>(&form, "DBEdit4");
    auto* grid = child<QTableWidget>(&form, "DBGrid1");

    // Quote 51 exists but has no lines, and it gets the same answer as an unknown number. "5O"
    // ends in the letter O, not a zero.
    const struct {
        const char* typed;
        QString message;
    } refused[] = {
        {"51", QStringLiteral("ATENÇÃO\n  Pedido não Localizado...   ")},
        {"49", QStringLiteral("ATENÇÃO\n  Pedido ja Faturado   ")},
        {"", QStringLiteral("ATENÇÃO\nInforme o número do orçamento.")},
        // Kept as typed, refused naming the field.
        {"5O", QStringLiteral("ATENÇÃO\nO valor de Orçamento N. não é um número válido.")},
        {"-50", QStringLiteral("ATENÇÃO\nO valor de Orçamento N. não pode ser negativo.")},
        {"50,5", QStringLiteral("ATENÇÃO\nO valor de Orçamento N. deve ser um número inteiro.")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        watcher.clear();
        number->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(number, Qt::Key_F7);
        // Comparing the whole list also proves that a single message came up for the key.
        EXPECT_EQ(watcher.messages(), QStringList{c.message});
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.result().billed);
    }
    // The refused F7 on 51 must not leave it marked as taken.
    EXPECT_EQ(claim(51), QStringLiteral("|"));

    // F3 on the highlighted quote (51, the newest), answered "S".
    grid->setCurrentCell(0, 0);
    watcher.clear();
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_EQ(watcher.messages(), QStringList{QStringLiteral("ATENÇÃO\nDeseja excluir o orçamento 51 - CONSUMIDOR?")});
    EXPECT_EQ(claim(51), QStringLiteral("<none>"));
    // The list is reloaded after the delete, so 50 moves up to row 0.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("50"));

    // With the register closed the window says so and closes.
    TFormOrca closed(context, {0});
    watcher.ignore(&closed);
    closed.show();
    watcher.clear();
    QTest::keyClick(child<QLineEdit>(&closed, "DBEdit4"), Qt::Key_F7);
    EXPECT_EQ(watcher.messages(), QStringList{QStringLiteral("ATENÇÃO\n Caixa Fechado, Abrir caixa primeiro  ")});
    EXPECT_FALSE(closed.isVisible());
    EXPECT_EQ(claim(50), QStringLiteral("|"));
}

// Another terminal holds quote 50 (an update it has not committed). F3 on it
// waits with the notice, then is refused naming it, whether the wait runs out
// or the user gives it up with Esc; the highlight stays on 50, so the same
// keys again ask about 50 and, once it is free, delete 50 and nothing else.
TEST_F(QuoteList, ADeleteRefusedUnderALockKeepsTheQuoteChosenAndTheSameKeysDeleteNoOther)
{
    // A second connection is needed because a lock conflicts only between separate transactions.
    fb::Connection other(settingsFor(mainPath()));
    other.connect();
    // Kept in an optional so the transaction can be ended in mid-test with reset(). Setting VALOR
    // to itself locks the row without changing its data.
    std::optional<fb::Transaction> holder;
    holder.emplace(other.begin());
    holder->execute(QStringLiteral("UPDATE ORCAPED SET VALOR = VALOR WHERE ID = 50"));

    bool escape = false;
    int waited = 0; // the longest wait told, in seconds
    const registerwait::Observer program = registerwait::observer();
    ASSERT_TRUE(program) << "the program shows its notice";
    // Wraps the program's own observer instead of replacing it, so the notice still appears while
    // the test records the longest wait and presses Esc at second 2.
    registerwait::setObserver([&](int seconds) {
        waited = std::max(waited, seconds);
        // Esc pressed while the notice is up, as a user would.
        if (escape && seconds == 2)
            QCoreApplication::postEvent(qApp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        program(seconds);
    });
    // The observer captures locals by reference, and a failed ASSERT leaves the test early;
    // without the guard later waits would call into variables that no longer exist.
    const auto restore = qScopeGuard([&] { registerwait::setObserver(program); });

    watcher.setAnswer(QStringLiteral("SIM"));
    TFormOrca form(context, {3});
    watcher.ignore(&form);
    form.show();
    auto* grid = child<QTableWidget>(&form, "DBGrid1");
    grid->setCurrentCell(1, 0);
    ASSERT_EQ(child<QLineEdit>(&form, "DBEdit4")->text(), QStringLiteral("50"));
    const QString question = QStringLiteral("ATENÇÃO\nDeseja excluir o orçamento 50 - MARIA DAS DORES?");

    // Esc is posted at second 2, so one more step may be told before the wait ends; hence the
    // bound of 3.
    const struct {
        const char* what;
        bool escape;
        int mostSeconds; // the longest wait told
    } refusals[] = {{"the wait runs out", false, registerwait::kSteps}, {"Esc gives up", true, 3}};
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        escape = c.escape;
        waited = 0;
        watcher.clear();
        QElapsedTimer took;
        took.start();
        QTest::keyClick(grid, Qt::Key_F3);
        // Timed only for Esc: giving up must end sooner than the full wait, which is steps times
        // seconds per step, in milliseconds.
        if (c.escape) {
            EXPECT_LT(took.elapsed(), registerwait::kSteps * registerwait::kStepSeconds * 1000)
                << "answered within the ten seconds";
        }
        EXPECT_GE(waited, 1) << "the wait was shown";
        EXPECT_LE(waited, c.mostSeconds);
        const QStringList told = watcher.messages();
        ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
        EXPECT_EQ(told[0], question);
        EXPECT_TRUE(told[1].contains(QStringLiteral("O orçamento 50 - MARIA DAS DORES está em uso em outro terminal")))
            << told[1].toStdString();
        EXPECT_TRUE(form.isVisible()) << "Esc gave up the wait, not the window";
        // The highlight and the number field are checked separately, since either one slipping to
        // 51 would make the next F3 ask about the wrong quote.
        EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), QStringLiteral("50"));
        EXPECT_EQ(child<QLineEdit>(&form, "DBEdit4")->text(), QStringLiteral("50"));
        EXPECT_EQ(claim(50), QStringLiteral("|"));
        EXPECT_EQ(claim(51), QStringLiteral("|"));
    }

    // The other terminal lets go; the same key asks about 50 again and deletes it alone.
    holder.reset();
    watcher.clear();
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_EQ(watcher.messages(), QStringList{question});
    EXPECT_EQ(claim(50), QStringLiteral("<none>"));
    EXPECT_EQ(claim(51), QStringLiteral("|"));
    // The quote's lines must go with its header row.
    EXPECT_EQ(main.query(QStringLiteral("SELECT ID FROM ORCAITEM WHERE ORCA = 50")).size(), 0u);
}
