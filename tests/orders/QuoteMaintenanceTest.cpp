/*
 * Checks the quote maintenance screen and the functions under it that list quotes, switch the
 * billed flag and remove the open ones. The fixture stores quotes and lines by SQL, opens the
 * form, fills its fields and clicks its buttons, then compares the tables, the labels and the
 * messages the watcher collected. Where an action asks for a user, supervisor() must be called
 * before the click, because the window is answered while the click runs. The last tests hold a
 * quote through a second connection; the wait observer they replace is shared by the program, so
 * it is put back when the holder goes.
 */
#include "orders/QuoteMaintenance.h"
#include "orders/UnitAltOrcamento.h"

#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "store/Passwords.h"
#include "store/RegisterKit.h"

#include "support/FormTesting.h"
#include "support/HeldRows.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace testing_support;

namespace {

// Another terminal holds quote `id` (an update not yet committed) while this
// lives; the program's wait notices are recorded and Esc is typed at its second second.
class HeldElsewhere {
public:
    // Takes the program's observer before replacing it, so that it can be called from the new one
    // and put back at the end. The update is left uncommitted, which keeps the row locked for
    // other connections until the transaction goes.
    HeldElsewhere(const QString& database, int id) : m_other(settingsFor(database)), m_program(registerwait::observer())
    {
        m_other.connect();
        m_holder.emplace(m_other.begin());
        m_holder->execute(QStringLiteral("UPDATE ORCAPED SET VALOR = VALOR WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
        registerwait::setObserver([this](int seconds) {
            // Keeps the longest wait reported, so a test can tell at which second the wait ended.
            waited = std::max(waited, seconds);
            // The key is posted, not sent: it is delivered when the waiting program next handles
            // its events, as a typed key would be. Qt deletes a posted event itself.
            if (seconds == 2)
                QCoreApplication::postEvent(qApp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            // The program's own observer runs first because it puts up the notice the loop below
            // reads. Tests assert programWaits() before they start a wait, since there must be an
            // observer to call here.
            m_program(seconds);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("AvisoOutroTerminal") && w->isVisible())
                    notices << static_cast<QLabel*>(w)->text();
        });
    }
    // The installed observer uses this object's members, so it must be taken out before they are
    // destroyed.
    ~HeldElsewhere() { registerwait::setObserver(m_program); }
    bool programWaits() const { return bool(m_program); }
    // Ends the transaction without a commit, which frees the row; the connection stays open.
    void letGo() { m_holder.reset(); }

    int waited = 0;
    QStringList notices;

private:
    // Declared before the transaction, so that it is destroyed after it: members go in reverse
    // order, and the transaction needs its connection to end.
    fb::Connection m_other;
    std::optional<fb::Transaction> m_holder;
    registerwait::Observer m_program;
};

// Sets up the products, price tables, customers, payment forms and sellers the screen shows, and
// helpers that store quotes and answer its windows. The prices are chosen for the sums below: the
// shirt costs 140,00, or 120,00 in the second table, the soap has a promotion, and the third
// product has no price.
class QuoteMaintenanceTest : public StoreTest {
protected:
    QuoteMaintenanceTest()
    {
        product({.id = 1, .code = QStringLiteral("000001"), .name = QStringLiteral("CAMISA"), .price = money("140,00"),
                 .price1 = money("120,00")});
        product({.id = 2, .code = QStringLiteral("000002"), .name = QStringLiteral("SABONETE"), .price = money("5,00")});
        product({.id = 3, .code = QStringLiteral("000003"), .name = QStringLiteral("BRINDE"), .price = money("0,00")});
        // Five or more soaps cost 4,00 each from 10 pieces on.
        main.execute(QStringLiteral(
            "UPDATE PRODUTOS SET ATIVAPROM = 'S', VLRPROM = 4, QUANTPROM = 10 WHERE CODIGO = '000002'"));
        // Three table names, each padded to 13 characters. The spaces count: the screen shows the
        // second name as "B Atacado", with the letter of its place before it.
        main.execute(QStringLiteral("UPDATE EMPRESA SET CHAVE = :C"),
                     {{QStringLiteral("C"), QStringLiteral("Varejo       Atacado      Especial     ")}});
        customer({.id = 7, .code = 7, .name = QStringLiteral("MARIA")});
        customer({.id = 8, .code = 8, .name = QStringLiteral("JOSE")});
        // One payment form per code: the store's own 01 makes way for the test's.
        main.execute(QStringLiteral("DELETE FROM FORMAPAGA WHERE CD = 1"));
        paymentForm({.id = 1, .code = 1, .name = QStringLiteral("DINHEIRO")});
        paymentForm({.id = 3, .code = 3, .name = QStringLiteral("CARTAO")});
        // Seller 2 is the one quote() stores, so an opened quote shows "02-ANA" and not the first
        // seller.
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 1, 'LOJA')"));
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (2, 2, 'ANA')"));
    }

    // A stored quote; `customer` 0 stores none.
    void quote(int id, int customer, const char* billed, const char* table = "A Varejo")
    {
        // `billed` has three states: a null pointer stores NULL, "" stores empty text, and "X"
        // marks the quote as billed. The first two both count as open. The value is stored as 0
        // whatever lines follow, so any other value read later was written by the code under test.
        main.execute(QStringLiteral("INSERT INTO ORCAPED (ID, CODIGO, CODCLIENTE, VENDEDOR, DATA, PRAZO, TABELA, "
                                    "NPARCELA, INTERVALO, DESCONTO, FATURADO, VALOR) VALUES (:ID, :ID, :C, 2, "
                                    "'2026-03-02', '03-CARTAO', :T, '02', '30', 0, :F, 0)"),
                     {{QStringLiteral("ID"), id},
                      {QStringLiteral("C"), customer ? fb::Value(customer) : fb::Value()},
                      {QStringLiteral("T"), QString::fromLatin1(table)},
                      {QStringLiteral("F"), billed ? fb::Value(QString::fromLatin1(billed)) : fb::Value()}});
    }

    void line(int quoteId, const char* code, const char* qty, const char* price)
    {
        // The generator gives each line a fresh ID, so lines of several quotes can be stored
        // without clashing. The quote's own value is not touched.
        main.execute(QStringLiteral("INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR) VALUES "
                                    "(GEN_ID(ORCAITEM, 1), :O, :C, 'ITEM', :Q, :V)"),
                     {{QStringLiteral("O"), quoteId},
                      {QStringLiteral("C"), QString::fromLatin1(code)},
                      {QStringLiteral("Q"), money(qty)},
                      {QStringLiteral("V"), money(price)}});
    }

    std::vector<std::int64_t> ids(const QString& sql)
    {
        std::vector<std::int64_t> out;
        for (const fb::Row& r : main.query(sql))
            out.push_back(r.at(0).toLongLong());
        return out;
    }

    // Reads the quote afresh from the database; the quote must exist, as the result is
    // dereferenced without a check.
    fb::Row header(std::int64_t id)
    {
        return *main.queryFirst(QStringLiteral("SELECT * FROM ORCAPED WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    }

    std::unique_ptr<TFormAltOrcamento> open()
    {
        // A fixed day keeps the screen independent of the date of the run. The form is shown and
        // made the active window because the tests rely on keyboard focus.
        auto form = std::make_unique<TFormAltOrcamento>(AltOrcamentoInput{QDate(2026, 3, 10)}, context);
        watcher.ignore(form.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        return form;
    }

    // Opens quote `id` by its number.
    std::unique_ptr<TFormAltOrcamento> openQuote(std::int64_t id)
    {
        // Takes the road of the user, typing a number and pressing the button, so it works for a
        // quote the current list leaves out.
        auto form = open();
        auto* number = child<QLineEdit>(form.get(), "DBEdit4");
        number->setText(QString::number(id));
        child<QPushButton>(form.get(), "BitBtn10")->click();
        return form;
    }

    // The next confirmation is given by `name` (password 1234).
    void supervisor(const char* name)
    {
        // The name is copied into the handler, which runs later, when the window opens, and may
        // not point at the caller's text.
        const QString n = QString::fromLatin1(name);
        watcher.handle(QStringLiteral("FormAcessos"), [n](QWidget* w) {
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("EditNome")), n);
            auto* password = w->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
            QTest::keyClicks(password, QStringLiteral("1234"));
            QTest::keyClick(password, Qt::Key_Return);
        });
    }

    // Gives each user the password that supervisor() types. The master mark and the permission
    // mask are set apart, so a test can grant one without the other.
    void user(int id, const char* name, bool master, int mask)
    {
        main.execute(QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, SENHAHASH, MASTER, CODVEND) VALUES (:I, :N, :H, "
                                    ":M, :C)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("N"), QString::fromLatin1(name)},
                      {QStringLiteral("H"), passwords::hash(QStringLiteral("1234"))},
                      {QStringLiteral("M"), master ? QStringLiteral("S") : QStringLiteral("N")},
                      {QStringLiteral("C"), mask}});
    }

    // The watcher records a message as its title, a line break and the text, so the title is put
    // in front before comparing.
    static QStringList told(const QString& message) { return {QStringLiteral("ATENÇÃO\n") + message}; }
    // The messages of the house's message window (the supervisor's window left out).
    QStringList attention() const { return watcher.messages().filter(QRegularExpression(QStringLiteral("^ATENÇÃO\n"))); }
};

// NULL and empty flags both count as to be billed. Quotes 4 and 5 have no customer, one open and
// one billed, and so are missing from all three modes. The quotes share one date, so the order
// checked is that of their numbers, highest first.
TEST_F(QuoteMaintenanceTest, EachListModeShowsItsQuotesNewestFirstAndNeverOnesWithoutACustomer)
{
    quote(1, 7, nullptr);
    quote(2, 8, "");
    quote(3, 7, "X");
    quote(4, 0, nullptr);
    quote(5, 0, "X");
    struct Case {
        quotemaint::ListMode mode;
        std::vector<std::int64_t> shown;
    } cases[] = {
        {quotemaint::ListMode::ToBill, {2, 1}},
        {quotemaint::ListMode::Billed, {3}},
        {quotemaint::ListMode::All, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        std::vector<std::int64_t> shown;
        for (const quotemaint::ListRow& r : quotemaint::list(main, c.mode))
            shown.push_back(r.id);
        EXPECT_EQ(shown, c.shown) << int(c.mode);
    }
    const auto billed = quotemaint::list(main, quotemaint::ListMode::Billed);
    EXPECT_EQ(billed[0].customer, QStringLiteral("MARIA"));
    EXPECT_TRUE(billed[0].billed);
}

TEST_F(QuoteMaintenanceTest, TheBilledFlagSwitchesBothWays)
{
    // An open quote, whether NULL or empty, becomes billed; a billed one becomes open again. The
    // returned state is compared with the stored one, so the two cannot drift apart.
    struct Case {
        const char* stored;
        bool billedAfter;
    } cases[] = {{nullptr, true}, {"", true}, {"X", false}};
    // Raised before each use, so every case gets a quote of its own: 11, 12 and 13.
    int id = 10;
    for (const Case& c : cases) {
        quote(++id, 7, c.stored);
        EXPECT_EQ(quotemaint::toggleBilled(main, id), c.billedAfter) << (c.stored ? c.stored : "null");
        EXPECT_EQ(header(id)[QStringLiteral("FATURADO")].toString() == QLatin1String("X"), c.billedAfter);
    }
    // A quote without a customer is treated as one that is not there: the call throws and the flag
    // stays NULL.
    quote(20, 0, nullptr);
    EXPECT_THROW(quotemaint::toggleBilled(main, 20), quotes::QuoteGone);
    EXPECT_TRUE(header(20)[QStringLiteral("FATURADO")].isNull());
}

TEST_F(QuoteMaintenanceTest, RemovingTheOpenQuotesTakesTheirLinesAndKeepsBilledOnesAndOnesWithoutACustomer)
{
    quote(1, 7, nullptr);
    quote(2, 8, "");
    quote(3, 7, "X");
    quote(4, 0, nullptr);
    // Every quote gets a line, so lines left behind by a removed quote, or taken from a kept one,
    // show in the last comparison.
    for (int id : {1, 2, 3, 4})
        line(id, "000001", "1", "140,00");
    EXPECT_EQ(quotemaint::openCount(main), 2);
    EXPECT_EQ(quotemaint::deleteOpen(main), 2);
    EXPECT_EQ(ids(QStringLiteral("SELECT ID FROM ORCAPED ORDER BY ID")), (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(ids(QStringLiteral("SELECT ORCA FROM ORCAITEM ORDER BY ORCA")), (std::vector<std::int64_t>{3, 4}));
}

TEST_F(QuoteMaintenanceTest, RemovingTheOpenQuotesIsUndoneWholeWhenOneFails)
{
    quote(1, 7, nullptr);
    quote(2, 8, nullptr);
    line(1, "000001", "1", "140,00");
    line(2, "000001", "1", "140,00");
    // The trigger refuses the deletion of quote 2 alone. Quote 1 could be deleted, so finding it
    // and its line still stored shows that the whole removal was undone.
    main.execute(QStringLiteral("CREATE EXCEPTION QUOTE_HELD 'quote held'"));
    main.execute(QStringLiteral("CREATE TRIGGER QUOTE_HELD_T FOR ORCAPED BEFORE DELETE AS BEGIN "
                                "IF (OLD.ID = 2) THEN EXCEPTION QUOTE_HELD; END"));
    EXPECT_THROW(quotemaint::deleteOpen(main), fb::Error);
    EXPECT_EQ(ids(QStringLiteral("SELECT ID FROM ORCAPED ORDER BY ID")), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(ids(QStringLiteral("SELECT ORCA FROM ORCAITEM ORDER BY ORCA")), (std::vector<std::int64_t>{1, 2}));
}

// The lines come to 140,00 + 12 × 5,00 = 200,00. Twelve soaps reach the 10 of the promotion and
// save 1,00 each, 12,00 in all, and the 10 percent discount on 200,00 adds 20,00: 32,00 off leaves
// 168,00. The stored value takes off the discount alone, 200,00 - 20,00 = 180,00. Label texts are
// padded on the left to 12 characters.
TEST_F(QuoteMaintenanceTest, TheTotalsTakeThePromotionWhileTheStoredValueLeavesItOut)
{
    quote(1, 7, nullptr);
    line(1, "000001", "1", "140,00");
    line(1, "000002", "12", "5,00");
    main.execute(QStringLiteral("UPDATE ORCAPED SET DESCONTO = 10 WHERE ID = 1"));
    auto form = openQuote(1);
    EXPECT_EQ(child<QLabel>(form.get(), "Label11")->text(), QStringLiteral("      200,00"));
    EXPECT_EQ(child<QLabel>(form.get(), "Label16")->text(), QStringLiteral("       32,00"));
    EXPECT_EQ(child<QLabel>(form.get(), "Label19")->text(), QStringLiteral("      168,00"));

    // Confirming without a line stores the value of the lines there are.
    child<QPushButton>(form.get(), "BitBtn2")->click();
    EXPECT_EQ(header(1)[QStringLiteral("VALOR")].toCurrency(), money("180,00"));
}

TEST_F(QuoteMaintenanceTest, ThePromotionCountsThePiecesOfAllLinesOfTheProduct)
{
    // Neither line reaches 10 pieces by itself. Together 6 + 5 = 11 do, saving 11 × 1,00, while 6
    // + 3 = 9 do not and save nothing.
    struct Case {
        const char* second;
        const char* discount;
    } cases[] = {{"5", "       11,00"}, {"3", "        0,00"}};
    int id = 0;
    for (const Case& c : cases) {
        quote(++id, 7, nullptr);
        line(id, "000002", "6", "5,00");
        line(id, "000002", c.second, "5,00");
        auto form = openQuote(id);
        EXPECT_EQ(child<QLabel>(form.get(), "Label16")->text(), QString::fromLatin1(c.discount)) << c.second;
    }
}

TEST_F(QuoteMaintenanceTest, ANumberWithoutSuchAQuoteIsToldAndTheListStays)
{
    quote(1, 7, "X");
    quote(2, 0, nullptr);
    // One number that is not stored, one quote without a customer and one text that is no number:
    // all three get the same message, the list stays in view and quote() stays 0, which means none
    // is open.
    for (const char* typed : {"99", "2", "abc"}) {
        watcher.clear();
        auto form = open();
        child<QLineEdit>(form.get(), "DBEdit4")->setText(QString::fromLatin1(typed));
        child<QPushButton>(form.get(), "BitBtn10")->click();
        EXPECT_EQ(watcher.messages(), told(QStringLiteral("  Pedido não Localizado...   "))) << typed;
        EXPECT_TRUE(child<QGroupBox>(form.get(), "GroupBox1")->isVisible()) << typed;
        EXPECT_EQ(form->quote(), 0) << typed;
    }
    // A billed quote typed while "À Faturar" lists only open ones opens all the same.
    auto form = openQuote(1);
    EXPECT_EQ(form->quote(), 1);
    EXPECT_EQ(child<QLabel>(form.get(), "Label3")->text(), QStringLiteral("MARIA"));
    EXPECT_EQ(child<QComboBox>(form.get(), "ComboBox2")->currentText(), QStringLiteral("02-ANA"));
}

TEST_F(QuoteMaintenanceTest, AHeaderSaveKeepsTheStoredTableAndWritesThePaymentFormAsForma)
{
    // A table other than the first, so a save that fell back to the first entry of the box would
    // be noticed.
    quote(1, 7, nullptr, "B Atacado");
    {
        auto form = openQuote(1);
        EXPECT_EQ(child<QComboBox>(form.get(), "ComboBox1")->currentText().trimmed(), QStringLiteral("B Atacado"));
        child<QLineEdit>(form.get(), "Edit6")->setText(QStringLiteral("ENTREGAR"));
        // Closing the window is what saves the header. The block then destroys the form before the
        // row is read.
        form->reject();
    }
    const fb::Row h = header(1);
    EXPECT_EQ(h[QStringLiteral("TABELA")].toString().trimmed(), QStringLiteral("B Atacado"));
    // The payment form is written to FORMA, which quote() left unset, and PRAZO keeps the same
    // text. The number of instalments stays the text "02", with its zero.
    EXPECT_EQ(h[QStringLiteral("FORMA")].toString(), QStringLiteral("03-CARTAO"));
    EXPECT_EQ(h[QStringLiteral("PRAZO")].toString(), QStringLiteral("03-CARTAO"));
    EXPECT_EQ(h[QStringLiteral("OBSERVACAO")].toString(), QStringLiteral("ENTREGAR"));
    EXPECT_EQ(h[QStringLiteral("NPARCELA")].toString(), QStringLiteral("02"));
}

TEST_F(QuoteMaintenanceTest, ALineTakesThePriceOfTheStoredTableAndUnknownCodesAreRefused)
{
    quote(1, 7, nullptr, "B Atacado");
    auto form = openQuote(1);
    auto* code = child<QLineEdit>(form.get(), "Edit1");
    code->setFocus();
    // A short code is filled up with zeros to 000001, and the price comes from the quote's table:
    // 120,00 and not the 140,00 of the first one.
    QTest::keyClicks(code, QStringLiteral("1"));
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(code->text(), QStringLiteral("000001"));
    EXPECT_EQ(child<QLineEdit>(form.get(), "Edit3")->text(), QStringLiteral("120,00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the quantity confirms the line

    // A code that is no product: told when it is left, and refused by "Confirma"
    // although the previous product's price could still be in the price field.
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("NAOEXISTE"));
    QTest::keyClick(code, Qt::Key_Return);
    // With a price in the field, the refusal that follows can come from the unknown code alone.
    child<QLineEdit>(form.get(), "Edit3")->setText(QStringLiteral("120,00"));
    child<QPushButton>(form.get(), "BitBtn2")->click();
    // The same message twice: once when Return leaves the field, once when "BitBtn2" is pressed.
    EXPECT_EQ(watcher.messages(), QStringList(2, told(QStringLiteral("       Produto não Localizado        ")).first()));

    // One row shows that the first line was stored by Return in the quantity and that the refused
    // code left nothing.
    const auto rows = main.query(QStringLiteral("SELECT CODIGO, VALOR FROM ORCAITEM WHERE ORCA = 1"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(0).toString(), QStringLiteral("000001"));
    EXPECT_EQ(rows[0].at(1).toCurrency(), money("120,00"));
    EXPECT_EQ(header(1)[QStringLiteral("VALOR")].toCurrency(), money("120,00"));
}

TEST_F(QuoteMaintenanceTest, AScaleLabelOfAProductWithoutAPriceIsRefused)
{
    quote(1, 7, nullptr);
    // The label is read under two settings of the scale, each with a newly opened form. Both must
    // end at the product priced 0,00 and be refused before a line is written.
    for (int layout : {2, 5}) {
        main.execute(QStringLiteral("UPDATE EMPRESA SET CONFIGBALANCA = :L"), {{QStringLiteral("L"), layout}});
        watcher.clear();
        auto form = openQuote(1);
        auto* code = child<QLineEdit>(form.get(), "Edit1");
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("2000003012505"));
        QTest::keyClick(code, Qt::Key_Return);
        EXPECT_EQ(watcher.messages(), told(QStringLiteral(" Cadastro de produto faltando informar o valor   ")))
            << layout;
    }
    EXPECT_TRUE(main.query(QStringLiteral("SELECT ID FROM ORCAITEM")).empty());
}

TEST_F(QuoteMaintenanceTest, ALineConfirmedOnAQuoteDeletedElsewhereIsNotWritten)
{
    quote(1, 7, nullptr);
    auto form = openQuote(1);
    // Another terminal removes the open quotes meanwhile.
    fb::Connection other(settingsFor(mainPath()));
    // Quote 1 is open and has a customer, so this removes it while the form still shows it. The
    // confirmation below must notice that by itself and must not leave a line without a quote.
    quotemaint::deleteOpen(other);
    child<QLineEdit>(form.get(), "Edit1")->setText(QStringLiteral("000001"));
    child<QLineEdit>(form.get(), "Edit3")->setText(QStringLiteral("140,00"));
    child<QPushButton>(form.get(), "BitBtn2")->click();
    EXPECT_EQ(watcher.messages(), told(QStringLiteral("Este orçamento foi excluído em outro terminal.")));
    EXPECT_TRUE(main.query(QStringLiteral("SELECT ID FROM ORCAITEM")).empty());
}

TEST_F(QuoteMaintenanceTest, RemovingALineTakesTheConfirmingUsersBitOneAndRewritesTheValue)
{
    // The two masks are opposites: the first user has the 14 low bits but the lowest, the second
    // has the lowest alone. The outcome therefore hangs on that one bit.
    user(90, "CAIXA", false, 16383 - 1);
    user(91, "GERENTE", false, 1);
    quote(1, 7, nullptr);
    line(1, "000001", "1", "140,00");
    line(1, "000002", "2", "5,00");
    auto form = openQuote(1);
    struct Case {
        const char* who;
        const char* answer;
        QString told;
        size_t left;
        const char* highlighted; // the code of the line highlighted afterwards
    } cases[] = {
        {"CAIXA", "SIM", QStringLiteral("   Somente senha Master  "), 2, "000001"},
        // The question names the line; kept, it stays highlighted (not the last line).
        {"GERENTE", "NÃO", QStringLiteral("Excluir Item 000001 - ITEM?"), 2, "000001"},
        {"GERENTE", "SIM", QStringLiteral("Excluir Item 000001 - ITEM?"), 1, "000002"},
    };
    auto* grid = child<QTableView>(form.get(), "DBGrid1");
    for (const Case& c : cases) {
        // Registered again on each pass, as each removal asks for a confirming user. The messages
        // are cleared before the click, so each pass compares its own.
        supervisor(c.who);
        watcher.setAnswer(QString::fromUtf8(c.answer));
        watcher.clear();
        grid->selectRow(0);
        child<QPushButton>(form.get(), "BitBtn3")->click();
        EXPECT_EQ(attention(), told(c.told)) << c.who << c.answer;
        EXPECT_EQ(main.query(QStringLiteral("SELECT ID FROM ORCAITEM")).size(), c.left) << c.who << c.answer;
        EXPECT_EQ(grid->model()->index(grid->currentIndex().row(), 0).data().toString(),
                  QString::fromLatin1(c.highlighted))
            << c.who << c.answer;
    }
    // Only the soaps are left: 2 × 5,00.
    EXPECT_EQ(header(1)[QStringLiteral("VALOR")].toCurrency(), money("10,00"));
    // The confirming user's rights served for the one action; the session of the logged-in user
    // keeps its 0.
    EXPECT_EQ(session.permissions, 0);
}

TEST_F(QuoteMaintenanceTest, ACorrectionRewritesTheLineAndTheValue)
{
    quote(1, 7, nullptr);
    line(1, "000001", "1", "140,00");
    auto form = openQuote(1);
    auto* grid = child<QTableView>(form.get(), "DBGrid1");
    grid->selectRow(0);
    grid->setFocus();
    // Return on the grid takes the highlighted line into the correction fields, so the row must be
    // selected and focused first. Two pieces at 130,00 then make 260,00, both stored and shown.
    QTest::keyClick(grid, Qt::Key_Return);
    child<QLineEdit>(form.get(), "DBEdit2")->setText(QStringLiteral("2"));
    child<QLineEdit>(form.get(), "DBEdit3")->setText(QStringLiteral("130,00"));
    child<QPushButton>(form.get(), "BitBtn9")->click();
    EXPECT_EQ(header(1)[QStringLiteral("VALOR")].toCurrency(), money("260,00"));
    EXPECT_EQ(child<QLabel>(form.get(), "Label19")->text(), QStringLiteral("      260,00"));
}

TEST_F(QuoteMaintenanceTest, TheBilledFlagAndTheRemovalOfOpenQuotesNeedAMaster)
{
    // The manager has all 14 permission bits but no master mark, the owner the mark and no bits,
    // so the test shows that the mark decides.
    user(90, "GERENTE", false, 16383);
    user(91, "DONO", true, 0);
    quote(1, 7, nullptr);
    quote(2, 8, nullptr);
    quote(3, 7, "X");
    auto form = open();
    // The list starts with the open quotes, newest first: row 0 is quote 2 and row 1 is quote 1.
    child<QTableView>(form.get(), "DBGrid2")->selectRow(1); // quote 1

    supervisor("GERENTE");
    child<QPushButton>(form.get(), "BitBtn11")->click();
    EXPECT_EQ(attention(), told(QStringLiteral("       Acesso não autorizado         ")));
    EXPECT_TRUE(header(1)[QStringLiteral("FATURADO")].isNull());
    // Still without a master's approval, so the three quotes must remain.
    child<QPushButton>(form.get(), "BitBtn12")->click();
    EXPECT_EQ(ids(QStringLiteral("SELECT ID FROM ORCAPED ORDER BY ID")), (std::vector<std::int64_t>{1, 2, 3}));

    supervisor("DONO");
    watcher.clear();
    // Selected again so that the mark goes to quote 1 whatever the refused attempts did to the
    // highlight.
    child<QTableView>(form.get(), "DBGrid2")->selectRow(1);
    child<QPushButton>(form.get(), "BitBtn11")->click();
    EXPECT_EQ(header(1)[QStringLiteral("FATURADO")].toString(), QStringLiteral("X"));
    EXPECT_EQ(child<QTableView>(form.get(), "DBGrid2")->model()->rowCount(), 1); // only quote 2 is open now

    watcher.setAnswer(QStringLiteral("SIM"));
    child<QPushButton>(form.get(), "BitBtn12")->click();
    // The question counts one quote because quote 1 was billed just above; it and quote 3 are the
    // ones that stay.
    EXPECT_EQ(attention(), told(QStringLiteral("Excluir 1 orçamentos não faturados?")));
    EXPECT_EQ(ids(QStringLiteral("SELECT ID FROM ORCAPED ORDER BY ID")), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(child<QTableView>(form.get(), "DBGrid2")->model()->rowCount(), 0);
    EXPECT_EQ(session.permissions, 0);
}

// Tab leaves the product field whatever it holds; the unknown code is refused
// when the line is confirmed, and nothing is stored.
TEST_F(QuoteMaintenanceTest, TabLeavesTheProductFieldHoldingAnUnknownCodeAndConfirmaRefusesIt)
{
    quote(1, 7, nullptr);
    auto form = openQuote(1);
    auto* code = child<QLineEdit>(form.get(), "Edit1");
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("NAOEXISTE"));
    QTest::keyClick(code, Qt::Key_Tab);
    EXPECT_EQ(focusedWidget(), child<QLineEdit>(form.get(), "Edit2"));
    // Return tells of an unknown code on leaving the field, but Tab must say nothing, so the user
    // can move on and the check is left to the confirmation.
    EXPECT_TRUE(watcher.messages().isEmpty()) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(code->text(), QStringLiteral("NAOEXISTE"));

    child<QPushButton>(form.get(), "BitBtn2")->click();
    EXPECT_EQ(watcher.messages(), told(QStringLiteral("       Produto não Localizado        ")));
    // The refusal puts the focus back on the code, the field that has to be changed.
    EXPECT_EQ(form->focusWidget(), code);
    EXPECT_TRUE(main.query(QStringLiteral("SELECT ID FROM ORCAITEM")).empty());
}

// "Excluir não faturados" while another terminal holds one of them: the notice
// shows the wait, Esc gives it up within the ten seconds, the refusal names the
// quote held, nothing is removed and the quote chosen stays highlighted.
TEST_F(QuoteMaintenanceTest, RemovingTheOpenQuotesWaitsForOneHeldElsewhereAndEscGivesUpNamingIt)
{
    user(91, "DONO", true, 0);
    quote(1, 7, nullptr);
    quote(2, 8, nullptr);
    quote(3, 7, "X");
    // Created after the quotes are stored, as the holder has to find the row, and before the form,
    // so the list itself is read while the lock stands.
    HeldElsewhere held(mainPath(), 1);
    ASSERT_TRUE(held.programWaits());
    const int& waited = held.waited;
    const QStringList& notices = held.notices;

    auto form = open();
    auto* list = child<QTableView>(form.get(), "DBGrid2");
    list->selectRow(1); // quote 1, the newest being 2
    // Choosing a row copies its number into the field; checked here so that the same check at the
    // end means the choice was kept.
    ASSERT_EQ(child<QLineEdit>(form.get(), "DBEdit4")->text(), QStringLiteral("1"));
    supervisor("DONO");
    watcher.setAnswer(QStringLiteral("SIM"));
    QElapsedTimer took;
    took.start();
    child<QPushButton>(form.get(), "BitBtn12")->click();
    EXPECT_LT(took.elapsed(), 10000);
    // Esc is posted in the call for second 2, so a third call would mean that the key had no
    // effect.
    EXPECT_EQ(waited, 2) << "given up at the second second";
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_TRUE(notices.first().startsWith(QStringLiteral("Aguardando outro terminal liberar o registro…")))
        << notices.first().toStdString();
    // The question about removing the quotes is recorded too; the word "terminal" picks out the
    // refusal.
    const QStringList refused = watcher.messages().filter(QStringLiteral("terminal"));
    ASSERT_EQ(refused.size(), 1) << watcher.messages().join(u'|').toStdString();
    EXPECT_TRUE(refused.first().contains(quotemaint::lockedMessage(1))) << refused.first().toStdString();
    // The sentence is also spelled out here, so a change of wording in lockedMessage does not pass
    // unseen.
    EXPECT_TRUE(refused.first().contains(QStringLiteral("O orçamento 1 está em uso em outro terminal")));
    // Quote 2 was free and could have been deleted, yet it stays: the removal is done whole or not
    // at all.
    EXPECT_EQ(ids(QStringLiteral("SELECT ID FROM ORCAPED ORDER BY ID")), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(list->model()->index(list->currentIndex().row(), 0).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(form.get(), "DBEdit4")->text(), QStringLiteral("1"));
    EXPECT_TRUE(form->isVisible()) << "Esc gave up the wait, not the window";
}

// The quote's other writes meet another terminal's lock the same way: the
// notice shows the wait, Esc gives it up within the ten seconds, the refusal
// names the quote and nothing of it is written.
TEST_F(QuoteMaintenanceTest, EachWriteOfAQuoteHeldElsewhereWaitsAndEscGivesUpNamingIt)
{
    user(91, "DONO", true, 0);
    // Each entry has a write done through the form and the column that write would change. The
    // last one captures the fixture because it needs supervisor().
    const struct {
        const char* name;
        std::function<void(TFormAltOrcamento&)> write;
        const char* column; // what must stay as stored
    } cases[] = {
        {"header save on closing",
         [](TFormAltOrcamento& form) {
             child<QLineEdit>(&form, "Edit6")->setText(QStringLiteral("ENTREGAR"));
             form.reject();
         },
         "OBSERVACAO"},
        {"discount left",
         [](TFormAltOrcamento& form) {
             auto* discount = child<QLineEdit>(&form, "Edit7");
             discount->setFocus();
             discount->setText(QStringLiteral("10"));
             // Return leaves the field, which starts the save; the short wait lets queued events
             // run, so the refusal is recorded before it is looked for.
             QTest::keyClick(discount, Qt::Key_Return);
             QTest::qWait(50);
         },
         "DESCONTO"},
        {"billed mark",
         [this](TFormAltOrcamento& form) {
             supervisor("DONO");
             child<QPushButton>(&form, "BitBtn11")->click();
         },
         "FATURADO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a newly stored quote 1, so one case's edits cannot reach the next.
        main.execute(QStringLiteral("DELETE FROM ORCAPED"));
        quote(1, 7, nullptr);
        const fb::Value before = header(1)[QString::fromLatin1(c.column)];
        auto form = openQuote(1);
        ASSERT_EQ(form->quote(), 1);
        watcher.clear();

        // The lock comes after the quote is opened and its column read, so the wait measured
        // belongs to the write alone. The messages of the opening are cleared first for the same
        // reason.
        HeldElsewhere held(mainPath(), 1);
        ASSERT_TRUE(held.programWaits());

        QElapsedTimer took;
        took.start();
        c.write(*form);
        EXPECT_LT(took.elapsed(), 10000);
        EXPECT_EQ(held.waited, 2) << "given up at the second second";
        EXPECT_FALSE(held.notices.isEmpty());
        const QStringList refused = watcher.messages().filter(QStringLiteral("terminal"));
        ASSERT_EQ(refused.size(), 1) << watcher.messages().join(u'|').toStdString();
        EXPECT_TRUE(refused.first().contains(heldRefusal(QStringLiteral("O orçamento 1"))))
            << refused.first().toStdString();
        // The row is freed before it is read again, so the comparison sees what is committed: NULL
        // for the note and the flag, 0 for the discount.
        held.letGo();
        EXPECT_EQ(header(1)[QString::fromLatin1(c.column)], before) << "nothing of the quote was written";
    }
}

} // namespace
