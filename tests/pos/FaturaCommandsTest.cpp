#include "pos/FaturaCommands.h"
#include "pos/UnitFatura.h"

#include "kit/WindowRegistry.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/Passwords.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/FormTesting.h"
#include "support/HeldSearches.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <optional>

using namespace testing_support;

namespace {

QString shown(const QString& text)
{
    return QStringLiteral("ATENÇÃO\n") + text;
}

// The commands on the screen

PedidoLine saleLine(int linha, const char* quantity, const char* price, const char* listPrice = "0")
{
    PedidoLine l;
    l.ID = linha;
    l.Linha = linha;
    l.Codigo = QStringLiteral("L%1").arg(linha);
    l.Nome = QStringLiteral("PRODUTO %1").arg(linha);
    l.Quantidade = money(quantity);
    l.Valor = money(price);
    l.SEMDESCONTO = money(listPrice);
    return l;
}

class FaturaCommands : public StoreTest {
protected:
    FaturaCommands()
    {
        windowregistry::clear();
        // A confirmed receipt set-up without the stock check.
        EXPECT_TRUE(writeSettingsFile(apppaths::settingsFile(QStringLiteral("Cupom.INI")),
                                      {"N", "N", "J", "V", "N", "20", "S", "S", "2", "Visualizar", "10", "EDIT6", "Nao",
                                       "N", "LPT1", "0", "1", "10", "N"}));
        if (local.query(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")).empty())
            local.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (0, 0)"));
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 7"));
        user(90, "CHEFE", "1234", "S", 0);
        user(91, "GERENTE", "2222", "N", perm::CancelarItem);
        user(92, "CAIXA", "1111", "N", 0x3FFF & ~perm::CancelarItem);
        watcher.handle(QStringLiteral("FormAcessos"), [this](QWidget* w) {
            ++confirmations;
            if (supervisor.isEmpty()) {
                w->findChild<QPushButton*>(QStringLiteral("BtVoltar"))->click();
                return;
            }
            auto* nome = w->findChild<QLineEdit*>(QStringLiteral("EditNome"));
            auto* senha = w->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
            QTest::keyClicks(nome, supervisor);
            QTest::keyClicks(senha, password);
            QTest::keyClick(senha, Qt::Key_Return);
        });
    }
    ~FaturaCommands() override { windowregistry::clear(); }

    void user(int id, const char* name, const char* pass, const char* master, int mask)
    {
        main.execute(QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, SENHAHASH, MASTER, CODVEND) VALUES (:I, :N, :H, :M, :P)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("N"), QString::fromLatin1(name)},
                      {QStringLiteral("H"), passwords::hash(QString::fromLatin1(pass))},
                      {QStringLiteral("M"), QString::fromLatin1(master)},
                      {QStringLiteral("P"), mask}});
    }

    void product(int id, const char* code, const char* name, const char* price, const char* barcode)
    {
        StoreTest::product({.id = id,
                            .code = QString::fromLatin1(code),
                            .name = QString::fromLatin1(name),
                            .price = money(price),
                            .barcode = QString::fromLatin1(barcode)});
    }

    void confirmAs(const char* name, const char* pass)
    {
        supervisor = QString::fromLatin1(name);
        password = QString::fromLatin1(pass);
    }

    std::unique_ptr<TFormFatura> create(bool active = false)
    {
        auto form = std::make_unique<TFormFatura>(WindowContext{main, local, session, style});
        m_form = form.get();
        watcher.ignore(form.get());
        form->show();
        if (active) {
            form->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        }
        return form;
    }

    // Leaves a field as tabbing out of it would, and lets what that starts run.
    static void leave(QWidget* field)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
        QTest::qWait(20);
    }

    std::vector<int> linhas() const
    {
        std::vector<int> n;
        for (const PedidoLine& l : sale().lines())
            n.push_back(l.Linha);
        return n;
    }

    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }
    // The messages shown, without the supervisor windows.
    QStringList alerts() const { return watcher.messages().filter(QRegularExpression(QStringLiteral("^ATENÇÃO\n"))); }

    // The sale of the billing screen made last.
    TabPedido& sale() const { return m_form->sale(); }
    TFormFatura* m_form = nullptr;
    QString supervisor, password;
    int confirmations = 0;
};

TEST_F(FaturaCommands, TheCancelPanelLeavesCustomerSellerAndPaymentFormInSight)
{
    confirmAs("GERENTE", "2222");
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
        const auto form = create();
        form->setGeometry(QRect(QPoint(0, 0), size));
        QApplication::processEvents();
        QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F5);
        ASSERT_FALSE(child<QFrame>(form, "Panel4")->isHidden()) << size.width();
        const auto rectOf = [&](QWidget* w) { return QRect(w->mapTo(form.get(), QPoint()), w->size()); };
        const QRect panel = rectOf(child<QFrame>(form, "Panel4"));
        EXPECT_TRUE(form->rect().contains(panel)) << size.width();
        for (QWidget* kept : std::initializer_list<QWidget*>{child<QLineEdit>(form, "Cliente"), child<QLabel>(form, "NomeCliente"), child<QLineEdit>(form, "Vendedor"),
                                                             child<QLabel>(form, "NomeVendedor"), child<QLineEdit>(form, "fpagto"), child<QLabel>(form, "Nomefpagto")})
            EXPECT_FALSE(panel.intersects(rectOf(kept))) << kept->objectName().toStdString() << " " << size.width();
        for (QWidget* inside : std::initializer_list<QWidget*>{child<QLineEdit>(form, "Edit16"), child<QPushButton>(form, "BtCancelaSim"), child<QPushButton>(form, "BtCancelaNao")})
            EXPECT_TRUE(panel.contains(rectOf(inside))) << inside->objectName().toStdString();
        child<QPushButton>(form, "BtCancelaNao")->click();
    }
}

TEST_F(FaturaCommands, F5DeletesTheChosenLineOnceASupervisorWithTheRightConfirms)
{
    const auto form = create();
    sale().append(saleLine(1, "2", "3,50", "4,00")); // sold below its list price
    sale().append(saleLine(2, "1", "10,00"));
    sale().append(saleLine(3, "3", "1,25"));

    // A supervisor without the bit: refused, no panel.
    confirmAs("CAIXA", "1111");
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F5);
    EXPECT_EQ(alerts(), QStringList{shown(QStringLiteral("Não autorizado"))});
    EXPECT_TRUE(child<QFrame>(form, "Panel4")->isHidden());

    // Abandoned confirmation: the same refusal.
    confirmAs("", "");
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F5);
    EXPECT_EQ(alerts().size(), 2);
    EXPECT_TRUE(child<QFrame>(form, "Panel4")->isHidden());

    // A line number that is not a whole number, then one of no line: nothing deleted.
    confirmAs("GERENTE", "2222");
    for (const char* typed : {"dois", "9"}) {
        QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F5);
        ASSERT_FALSE(child<QFrame>(form, "Panel4")->isHidden()) << typed;
        EXPECT_FALSE(child<QLineEdit>(form, "Edit2")->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(form, "Edit4")->isEnabled());
        child<QLineEdit>(form, "Edit16")->setText(QString::fromLatin1(typed));
        child<QPushButton>(form, "BtCancelaSim")->click();
        EXPECT_TRUE(child<QFrame>(form, "Panel4")->isHidden());
        EXPECT_EQ(linhas(), (std::vector<int>{1, 2, 3})) << typed;
    }
    EXPECT_EQ(alerts().size(), 2) << seen();

    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F5);
    child<QLineEdit>(form, "Edit16")->setText(QStringLiteral("2"));
    child<QPushButton>(form, "BtCancelaSim")->click();
    EXPECT_EQ(linhas(), (std::vector<int>{1, 3}));
    // Net 7,00 + 3,75; the first line saves 1,00 on its list price.
    EXPECT_EQ(child<QLabel>(form, "Label27")->text(), QStringLiteral("10,75"));
    EXPECT_EQ(child<QLabel>(form, "Label14")->text(), QStringLiteral("1,00"));
    EXPECT_EQ(child<QLabel>(form, "Label2")->text(), QStringLiteral("       11,75"));
    const QString receipt = child<QTextEdit>(form, "RichEdit2")->toPlainText();
    EXPECT_TRUE(receipt.startsWith(QStringLiteral("001\tPRODUTO 1"))) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QStringLiteral("003\tPRODUTO 3"))) << receipt.toStdString();
    EXPECT_FALSE(receipt.contains(QStringLiteral("PRODUTO 2"))) << receipt.toStdString();
    for (QLineEdit* e : {child<QLineEdit>(form, "Edit1"), child<QLineEdit>(form, "Edit2"), child<QLineEdit>(form, "Edit3"), child<QLineEdit>(form, "Edit4")})
        EXPECT_TRUE(e->isEnabled()) << e->objectName().toStdString();
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("1"));
    EXPECT_EQ(session.permissions, 0) << "the supervisor's rights ended with the deletion";

    // The next item takes the number after the last line, not the freed one.
    child<QLineEdit>(form, "Edit1")->setText(QStringLiteral("999"));
    child<QLineEdit>(form, "Edit3")->setText(QStringLiteral("2,00"));
    child<QPushButton>(form, "BitBtn2")->click();
    EXPECT_EQ(linhas(), (std::vector<int>{1, 3, 4})) << seen();

    // Deleting the last lines leaves an empty receipt and zero totals.
    for (const char* n : {"1", "3", "4"}) {
        QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F5);
        child<QLineEdit>(form, "Edit16")->setText(QString::fromLatin1(n));
        child<QPushButton>(form, "BtCancelaSim")->click();
    }
    EXPECT_TRUE(sale().isEmpty());
    EXPECT_TRUE(child<QTextEdit>(form, "RichEdit2")->toPlainText().isEmpty());
    EXPECT_EQ(child<QLabel>(form, "Label27")->text(), QStringLiteral("0,00"));
    form->reject();
}

TEST_F(FaturaCommands, NoLeavesTheLinesAndAPriceLockedUserGetsNoPriceFieldBack)
{
    session.permissions = perm::BloquearValorVenda;
    const auto form = create();
    form->priceLockTick();
    ASSERT_FALSE(child<QLineEdit>(form, "Edit3")->isEnabled());
    sale().append(saleLine(1, "2", "3,50"));
    confirmAs("GERENTE", "2222");
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F5);
    ASSERT_FALSE(child<QFrame>(form, "Panel4")->isHidden());
    child<QPushButton>(form, "BtCancelaNao")->click();
    EXPECT_TRUE(child<QFrame>(form, "Panel4")->isHidden());
    EXPECT_EQ(sale().count(), 1);
    EXPECT_EQ(child<QLabel>(form, "Label2")->text(), QStringLiteral("        7,00"));
    EXPECT_TRUE(child<QLineEdit>(form, "Edit2")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(form, "Edit3")->isEnabled()) << "the lock outlives the cancel panel";
    EXPECT_EQ(session.permissions, perm::BloquearValorVenda);

    // Nor does F10 open the discount panel while the price is locked.
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F10);
    EXPECT_TRUE(child<QFrame>(form, "Panel36")->isHidden());
    form->reject();
}

TEST_F(FaturaCommands, F10TakesAPercentageOffThePrice)
{
    const auto form = create();
    child<QLineEdit>(form, "Edit3")->setText(QStringLiteral("10,00"));
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_F10);
    ASSERT_FALSE(child<QFrame>(form, "Panel36")->isHidden());
    EXPECT_EQ(child<QLabel>(form, "Label36")->text(), QStringLiteral("Valor R$ 10,00"));
    EXPECT_EQ(child<QLineEdit>(form, "Edit8")->text(), QStringLiteral("0"));
    child<QLineEdit>(form, "Edit8")->setText(QStringLiteral("15"));
    QTest::keyClick(child<QLineEdit>(form, "Edit8"), Qt::Key_Return);
    EXPECT_TRUE(child<QFrame>(form, "Panel36")->isHidden());
    EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), QStringLiteral("8,50"));

    // The percentage is kept for the next time; a text that is no number changes nothing.
    child<QLineEdit>(form, "Edit3")->setText(QStringLiteral("20,00"));
    child<QPushButton>(form, "SpeedButton59")->click();
    EXPECT_EQ(child<QLineEdit>(form, "Edit8")->text(), QStringLiteral("15"));
    child<QLineEdit>(form, "Edit8")->setText(QStringLiteral("quinze"));
    child<QPushButton>(form, "BtCalcula")->click();
    EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), QStringLiteral("20,00"));
    EXPECT_TRUE(watcher.messages().isEmpty()) << seen();
    form->reject();
}

// The entry options are written when their box is left. Confirming quantity
// and price is a master's choice: asked when the box is turned on, by F4 or
// by Space on it, never when the box is only passed by Tab; a refusal says so.
TEST_F(FaturaCommands, EntryOptionsAreWrittenWhenLeftAndAMasterIsAskedOnlyWhenTheBoxIsTurnedOn)
{
    const QString file = apppaths::settingsFile(QStringLiteral("CBarra.INI"));
    const auto form = create(true);
    auto* code = child<QLineEdit>(form, "Edit1");
    auto* confirm = child<QCheckBox>(form, "CheckBox2");
    QTest::keyClick(code, Qt::Key_F9);
    EXPECT_TRUE(child<QCheckBox>(form, "CheckBox1")->isChecked());
    EXPECT_FALSE(QFile::exists(file)) << "keys change the boxes only";
    leave(child<QCheckBox>(form, "CheckBox1"));
    EXPECT_EQ(readSettingLines(file), (QStringList{"S", "N"}));

    // Passed by Tab, unchanged: nothing asked.
    confirm->setFocus(Qt::TabFocusReason);
    leave(confirm);
    EXPECT_EQ(confirmations, 0);
    EXPECT_TRUE(alerts().isEmpty()) << seen();

    const struct {
        const char* name;
        const char* supervisor;
        const char* password;
        bool on;
    } cases[] = {{"F4, a user who is no master", "GERENTE", "2222", false},
                 {"F4, the confirmation abandoned", "", "", false},
                 {"F4, a master", "CHEFE", "1234", true}};
    int asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        confirm->setChecked(false);
        confirmAs(c.supervisor, c.password);
        const int alertsBefore = int(alerts().size());
        QTest::keyClick(code, Qt::Key_F4);
        EXPECT_EQ(confirmations, ++asked);
        EXPECT_EQ(confirm->isChecked(), c.on);
        if (c.on)
            EXPECT_EQ(int(alerts().size()), alertsBefore);
        else
            EXPECT_EQ(alerts().mid(alertsBefore), QStringList{shown(QStringLiteral("Não autorizado"))});
    }
    EXPECT_EQ(session.permissions, 0) << "the master's rights were for that one change";

    // Space on the box is a change as well; turning it off asks nothing.
    confirmAs("GERENTE", "2222");
    confirm->setFocus(Qt::TabFocusReason);
    QTest::keyClick(confirm, Qt::Key_Space);
    EXPECT_FALSE(confirm->isChecked());
    EXPECT_EQ(confirmations, asked);
    QTest::keyClick(confirm, Qt::Key_Space);
    EXPECT_EQ(confirmations, ++asked);
    EXPECT_FALSE(confirm->isChecked());
    confirmAs("CHEFE", "1234");
    QTest::keyClick(confirm, Qt::Key_Space);
    EXPECT_EQ(confirmations, ++asked);
    EXPECT_TRUE(confirm->isChecked());
    leave(confirm);
    EXPECT_EQ(confirmations, asked);
    EXPECT_EQ(readSettingLines(file), (QStringList{"S", "S"}));
    form->reject();
}

TEST_F(FaturaCommands, PriceLookUpByCodeThenNameThenBarcode)
{
    product(1, "000123", "ARROZ 5KG", "20,00", "7891234000011");
    product(2, "000777", "FEIJAO PRETO", "7,49", "0789100000017");
    product(3, "000778", "FEIJAO 10% OFF", "6,00", "0789100000024");
    const auto form = create();
    // The prices come from the background a moment after each text.
    const auto answered = [&] { return QTest::qWaitFor([&] { return !form->priceLookUpPending(); }); };
    form->command(QStringLiteral("SpeedButton13"))->click();
    ASSERT_FALSE(child<QFrame>(form, "Panel6")->isHidden());
    ASSERT_TRUE(answered());
    EXPECT_EQ(child<QTableWidget>(form, "DBGrid1")->rowCount(), 3) << "an empty text lists the first products by name";
    EXPECT_EQ(child<QTableWidget>(form, "DBGrid1")->item(0, 1)->text(), QStringLiteral("ARROZ 5KG"));

    const struct {
        const char* typed;
        QStringList codes;
    } cases[] = {
        {"123", {"000123"}},
        {"77", {"000778", "000777"}},
        {"FEIJ", {"000778", "000777"}},      // no code holds it: by name, in name order
        {"78910000002", {"000778"}},          // neither code nor name: by barcode
        {"10%", {"000778"}},                  // the percent sign is a character, not a wildcard
        {"NADA", {}},
    };
    for (const auto& c : cases) {
        child<QLineEdit>(form, "Edit7")->setText(QString::fromLatin1(c.typed));
        ASSERT_TRUE(answered()) << c.typed;
        QStringList codes;
        for (int r = 0; r < child<QTableWidget>(form, "DBGrid1")->rowCount(); ++r)
            codes << child<QTableWidget>(form, "DBGrid1")->item(r, 0)->text();
        EXPECT_EQ(codes, c.codes) << c.typed;
    }
    child<QLineEdit>(form, "Edit7")->setText(QStringLiteral("123"));
    ASSERT_TRUE(answered());
    EXPECT_EQ(child<QTableWidget>(form, "DBGrid1")->item(0, 2)->text(), QStringLiteral("20,00"));
    child<QPushButton>(form, "BtFechar6")->click();
    EXPECT_TRUE(child<QFrame>(form, "Panel6")->isHidden());
    form->reject();
}

// The look-up's statements run on a thread of their own: keys typed while one
// runs reach the field at once and the screen's connection runs nothing; the
// grid keeps what it shows until the answer to the last text comes, and
// Enter goes to "Fechar" at once, as before.
TEST_F(FaturaCommands, PriceLookUpAnswersFromTheBackgroundWhileKeysCome)
{
    product(1, "000123", "ARROZ 5KG", "20,00", "7891234000011");
    product(2, "000777", "FEIJAO PRETO", "7,49", "0789100000017");
    product(3, "000778", "FEIJAO 10% OFF", "6,00", "0789100000024");
    const auto form = create(true);
    HeldSearches held;
    auto* edit = child<QLineEdit>(form, "Edit7");
    auto* grid = child<QTableWidget>(form, "DBGrid1");
    const auto codes = [&] {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, 0)->text();
        return out;
    };
    form->command(QStringLiteral("SpeedButton13"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->priceLookUpPending(); }));
    const QStringList firstPage = codes();
    ASSERT_EQ(firstPage.size(), 3);

    held.hold();
    const int onScreen = main.executedCount();
    const int before = held.entered();
    typeText(edit, QStringLiteral("FEIJ"));
    ASSERT_TRUE(held.waitEntered(before + 1));
    edit->selectAll();
    typeText(edit, QStringLiteral("123")); // over the text whose statement is held
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
    EXPECT_TRUE(form->priceLookUpPending());
    EXPECT_EQ(codes(), firstPage);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(focusedWidget(), child<QPushButton>(form, "BtFechar6"));
    EXPECT_EQ(main.executedCount(), onScreen) << "a look-up ran on the screen's connection";

    held.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->priceLookUpPending(); }));
    EXPECT_EQ(codes(), QStringList{QStringLiteral("000123")});
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("20,00"));
    form->reject();
}

// Closing the panel, or the screen, while a look-up runs waits for nothing:
// the panel opened again shows its own first page, never the answer held, and
// once its statement is done the look-up's thread ends with its connection.
TEST_F(FaturaCommands, ClosingWhileAPriceLookUpRunsWaitsForNothing)
{
    product(1, "000123", "ARROZ 5KG", "20,00", "7891234000011");
    product(2, "000777", "FEIJAO PRETO", "7,49", "0789100000017");
    HeldSearches held;
    const auto attachments = [&] {
        return main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS"))->at(0).toInt();
    };
    const int alone = attachments();
    auto form = create(true);
    auto* edit = child<QLineEdit>(form, "Edit7");
    auto* grid = child<QTableWidget>(form, "DBGrid1");
    form->command(QStringLiteral("SpeedButton13"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->priceLookUpPending(); }));
    EXPECT_EQ(attachments(), alone + 1) << "the look-up's own connection";

    held.hold();
    typeText(edit, QStringLiteral("FEIJ"));
    ASSERT_TRUE(held.waitEntered(2));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(child<QFrame>(form, "Panel6")->isHidden());
    EXPECT_EQ(focusedWidget(), child<QLineEdit>(form, "Edit1"));
    EXPECT_FALSE(form->priceLookUpPending());

    form->command(QStringLiteral("SpeedButton13"))->click();
    held.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->priceLookUpPending(); }));
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_TRUE(edit->text().isEmpty());

    held.hold();
    const int entered = held.entered();
    typeText(edit, QStringLiteral("FEIJ"));
    ASSERT_TRUE(held.waitEntered(entered + 1));
    form->reject();
    form.reset();
    EXPECT_EQ(held.inside(), 1) << "the screen's end waited for the statement it ran";
    held.release();
    BackgroundSearch::finishAll();
    EXPECT_EQ(attachments(), alone);
}

TEST_F(FaturaCommands, SairClosesForTheRightBitsOrAMasterOnly)
{
    const struct {
        const char* name;
        int mask;
        const char* supervisor;
        const char* password;
        bool closes;
    } cases[] = {
        {"bit 1024", perm::SairVendasSemSenha, "", "", true},
        {"bit 2048", perm::FecharTelaVenda, "", "", true},
        {"cancelled", 0, "", "", false},
        {"not a master", 0, "GERENTE", "2222", false},
        {"a master", 0, "CHEFE", "1234", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.permissions = c.mask;
        confirmAs(c.supervisor, c.password);
        const int before = alerts().size();
        const int asked = confirmations;
        const auto form = create();
        sale().append(saleLine(1, "1", "1,00"));
        // The window's own close is no way out.
        form->close();
        ASSERT_TRUE(form->isVisible());
        child<QPushButton>(form, "SpeedButton3")->click();
        EXPECT_EQ(form->isVisible(), !c.closes);
        EXPECT_EQ(confirmations - asked, c.mask == 0 ? 1 : 0);
        EXPECT_EQ(alerts().mid(before),
                  c.closes ? QStringList{} : QStringList{shown(QStringLiteral("Usuario não autorizado"))});
        EXPECT_EQ(sale().isEmpty(), c.closes) << "leaving ends the sale";
        EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
        form->reject();
    }
}

TEST_F(FaturaCommands, TheKeypadTypesIntoTheFocusedField)
{
    const auto form = create(/*active=*/true);
    const auto press = [&](const char* caption) {
        for (QPushButton* b : form->findChildren<QPushButton*>())
            if (b->objectName().startsWith(QLatin1String("Tecla")) && b->text() == QString::fromUtf8(caption)) {
                b->click();
                return;
            }
        ADD_FAILURE() << caption;
    };
    child<QLineEdit>(form, "Edit3")->setFocus();
    child<QLineEdit>(form, "Edit3")->clear();
    for (const char* k : {"1", "2", ",", "5", "0", "<---"})
        press(k);
    EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), QStringLiteral("12,5"));
    EXPECT_TRUE(child<QLineEdit>(form, "Edit3")->hasFocus()) << "the keypad takes no focus";

    child<QLineEdit>(form, "Edit1")->setFocus();
    for (const char* k : {"3", "*", "A", "B"})
        press(k);
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("3*AB"));
    form->reject();
}

TEST_F(FaturaCommands, WindowsOfLaterSubsystemsWaitForTheirRegistration)
{
    QStringList opened;
    const auto form = create();
    const QStringList later = {"SpeedButton15", "SpeedButton79", "SpeedButton23", "SpeedButton24",
                               "SpeedButton26", "SpeedButton31", "SpeedButton32", "SpeedButton8", "SpeedButton39"};
    for (const QString& b : later) {
        ASSERT_NE(form->command(b), nullptr) << b.toStdString();
        EXPECT_FALSE(form->command(b)->isEnabled()) << b.toStdString();
    }
    for (const char* cls : {"TFormProd", "TFormOrcamento"})
        windowregistry::add(QString::fromLatin1(cls), [&opened, cls](const WindowContext&, QWidget*) { opened << QString::fromLatin1(cls); });
    form->hide();
    form->show();
    EXPECT_TRUE(form->command(QStringLiteral("SpeedButton31"))->isEnabled());
    EXPECT_FALSE(form->command(QStringLiteral("SpeedButton32"))->isEnabled());

    // The product register needs bit 8 of the user's own mask; no supervisor is asked.
    form->command(QStringLiteral("SpeedButton31"))->click();
    EXPECT_EQ(watcher.messages(), QStringList{shown(QStringLiteral("     Usuario não autorizado      "))});
    EXPECT_EQ(confirmations, 0);
    session.permissions = perm::CadastroProdutos;
    form->command(QStringLiteral("SpeedButton31"))->click();

    // Back from a new order the totals are read again from the sale.
    sale().append(saleLine(1, "2", "2,50"));
    child<QLineEdit>(form, "Edit1")->setText(QStringLiteral("12"));
    form->command(QStringLiteral("SpeedButton23"))->click();
    EXPECT_EQ(opened, (QStringList{"TFormProd", "TFormOrcamento"}));
    EXPECT_EQ(child<QLabel>(form, "Label2")->text().trimmed(), QStringLiteral("5,00"));
    EXPECT_TRUE(child<QLineEdit>(form, "Edit1")->text().isEmpty());
    form->reject();
}

TEST_F(FaturaCommands, AProductPickedWithTheRegisterClosedIsNotTaken)
{
    local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    product(1, "000123", "ARROZ 5KG", "20,00", "7891234000011");
    watcher.handle(QStringLiteral("FormLcPro"), [](QWidget* w) {
        auto* grid = w->findChild<QTableView*>(QStringLiteral("GridProdutos"));
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Return);
    });
    const auto form = create();
    child<QLineEdit>(form, "Edit1")->setText(QStringLiteral("77"));
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F12);
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("Caixa Fechado...  Favor Abrir primeiro o Caixa.")).size(), 1)
        << seen();
    EXPECT_TRUE(child<QLineEdit>(form, "Edit1")->text().isEmpty());
    EXPECT_TRUE(sale().isEmpty());
    form->reject();
}

// The code left by Tab holding a code that cannot be sold: the refusal is told
// and the focus goes on; the scanner's Enter keeps the code, selected, for the next scan.
TEST_F(FaturaCommands, TabLeavesTheCodeWhateverItHoldsAndEnterKeepsItForTheNextScan)
{
    const struct {
        const char* name;
        int cash; // the register open, or closed (0)
        const char* typed;
        const char* told;
    } cases[] = {
        {"an unknown product, not sold anyway", 7, "999999", "Produto não Localizado, Deseja vender assim mesmo?"},
        {"a letter code of nothing", 7, "abc", "Produto não Localizado, Deseja vender assim mesmo?"},
        {"the register closed", 0, "123", "Caixa Fechado...  Favor Abrir primeiro o Caixa."},
    };
    watcher.setAnswer(QStringLiteral("NÃO"));
    for (const auto& c : cases) {
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :C"), {{QStringLiteral("C"), c.cash}});
        const auto form = create(true);
        auto* code = child<QLineEdit>(form, "Edit1");
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Tab ? ", Tab" : ", Enter"));
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            code->setFocus(Qt::TabFocusReason);
            code->setText(QString::fromLatin1(c.typed));
            watcher.clear();
            QTest::keyClick(code, key);
            // Told once the focus has landed; then the window that told it is gone.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return !watcher.messages().filter(QString::fromUtf8(c.told)).isEmpty()
                       && QApplication::activeModalWidget() == form.get();
            }));
            QTest::qWait(20);
            EXPECT_EQ(watcher.messages().filter(QString::fromUtf8(c.told)).size(), 1) << seen();
            EXPECT_EQ(code->text(), QString::fromLatin1(c.typed)) << "what was typed is kept";
            if (key == Qt::Key_Tab) {
                EXPECT_NE(QApplication::focusWidget(), code) << "Tab left the code";
                EXPECT_TRUE(form->isAncestorOf(QApplication::focusWidget()));
            } else {
                EXPECT_EQ(focusedWidget(), code);
                EXPECT_EQ(code->selectedText(), QString::fromLatin1(c.typed));
            }
        }
        EXPECT_TRUE(sale().isEmpty());
        form->reject();
    }
}

// The page buttons by keyboard: the pages turn with Ctrl+PageDown/PageUp, the
// buttons of the page in sight answer to Tab and Space and to their Alt keys,
// and once their window or refusal is over the next code can be typed.
TEST_F(FaturaCommands, ThePageButtonsWorkByKeyboardAndGiveTheFocusBackToTheCode)
{
    const auto form = create(true);
    auto* pages = form->findChild<QTabWidget*>(QStringLiteral("cxPageControl1"));
    auto* code = child<QLineEdit>(form, "Edit1");
    code->setFocus();
    QStringList reprints;
    watcher.handle(QStringLiteral("FormReCupom"), [&](QWidget* w) {
        reprints << w->objectName();
        static_cast<QDialog*>(w)->reject();
    });

    // Round the six pages both ways, the focus staying in the code.
    const struct {
        Qt::Key key;
        int page;
    } turns[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageUp, 0}, {Qt::Key_PageUp, 5}, {Qt::Key_PageDown, 0}};
    for (const auto& t : turns) {
        QTest::keyClick(code, t.key, Qt::ControlModifier);
        EXPECT_EQ(pages->currentIndex(), t.page);
        EXPECT_EQ(form->focusWidget(), code);
    }

    // A button's Alt key clicks it after a short animation: wait for what the
    // click brings about, as a loaded machine may take well over the animation.
    const auto alt = [&](Qt::Key key, const std::function<bool()>& done, int timeout = 5000) {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form->focusWidget(), key, Qt::AltModifier);
        static_cast<void>(QTest::qWaitFor(done, timeout));
    };

    // A key of a page not in sight does nothing: "Sangria" is on "Caixa".
    alt(Qt::Key_G, [] { return false; }, 600);
    EXPECT_EQ(confirmations, 0);

    // On "Caixa": Alt+R reprints, and the code typed before is selected, to be typed over.
    QTest::keyClick(code, Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("Caixa"));
    code->setText(QStringLiteral("7"));
    alt(Qt::Key_R, [&] { return reprints.size() == 1 && form->focusWidget() == code && pages->currentIndex() == 0; });
    EXPECT_EQ(reprints.size(), 1);
    EXPECT_EQ(form->focusWidget(), code);
    EXPECT_EQ(code->selectedText(), QStringLiteral("7"));
    // Back on the sales page, so the next Alt letter is one of its own.
    EXPECT_EQ(pages->currentIndex(), 0);
    code->clear();

    // A refusal gives the code field and the sales page back too: Alt+G, the supervisor gives up.
    // The page keys are the window's shortcuts, so they wait for it to be active again.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(code, Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("Caixa"));
    confirmAs("", "");
    alt(Qt::Key_G, [&] {
        return confirmations == 1 && !alerts().isEmpty() && form->focusWidget() == code && pages->currentIndex() == 0;
    });
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(alerts().size(), 1) << seen();
    EXPECT_EQ(form->focusWidget(), code);
    EXPECT_EQ(pages->currentIndex(), 0);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(code, Qt::Key_PageDown, Qt::ControlModifier);

    // Tab from the code goes round the screen through every button of "Caixa",
    // none of another page, and back; Space on "Reimprimir Cupom" reprints.
    QStringList road;
    QWidget* reprint = nullptr;
    for (int i = 0; i < 80 && (road.isEmpty() || form->focusWidget() != code); ++i) {
        QWidget* from = form->focusWidget();
        ASSERT_NE(from, nullptr) << road.join(u' ').toStdString();
        QTest::keyClick(from, Qt::Key_Tab);
        QTest::qWait(5);
        ASSERT_NE(form->focusWidget(), nullptr);
        road << form->focusWidget()->objectName();
        if (road.last() == QLatin1String("SpeedButton21"))
            reprint = form->focusWidget();
    }
    EXPECT_EQ(form->focusWidget(), code) << road.join(u' ').toStdString();
    // "Relatório Tipo Pagamento" waits, disabled, for its window to be registered.
    QStringList wanted = {QStringLiteral("SpeedButton3")};
    for (const QPushButton* b : pages->currentWidget()->findChildren<QPushButton*>())
        if (b->isEnabled())
            wanted << b->objectName();
    EXPECT_GE(wanted.size(), 6);
    for (const QString& button : wanted)
        EXPECT_TRUE(road.contains(button)) << button.toStdString() << ": " << road.join(u' ').toStdString();
    for (const char* other : {"SpeedButton13", "SpeedButton31", "SpeedButton38"})
        EXPECT_FALSE(road.contains(QString::fromLatin1(other))) << other;
    ASSERT_NE(reprint, nullptr);
    reprint->setFocus(Qt::TabFocusReason);
    QTest::keyClick(reprint, Qt::Key_Space);
    EXPECT_EQ(reprints.size(), 2);
    EXPECT_EQ(form->focusWidget(), code);
    EXPECT_EQ(pages->currentIndex(), 0);
    form->reject();
}

// Every command of a page that opens a window, whatever became of it (done,
// abandoned, refused), leaves the screen on the sales page with the focus in
// the code, so the next Alt letter and the next code go where the cashier meant.
TEST_F(FaturaCommands, EveryPageWindowGivesBackTheSalesPageAndTheCode)
{
    const auto form = create(true);
    auto* pages = form->findChild<QTabWidget*>(QStringLiteral("cxPageControl1"));
    auto* code = child<QLineEdit>(form, "Edit1");
    // Every command of the pages that is there to press (those of windows not
    // registered here wait, disabled, and open nothing).
    QStringList pressed;
    for (const pos::FaturaCommand& c : pos::faturaCommands()) {
        const int page = int(pos::faturaPages().indexOf(c.page));
        QPushButton* button = form->findChild<QPushButton*>(c.button);
        if (page <= 0 || !button || !button->isEnabled())
            continue;
        pressed << c.button;
        SCOPED_TRACE(c.button.toStdString());
        for (const char* who : {"CHEFE", ""}) { // confirmed, then the confirmation abandoned
            confirmAs(who, *who ? "1234" : "");
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            pages->setCurrentIndex(page);
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
            QTest::qWait(20);
            EXPECT_EQ(pages->currentIndex(), 0) << who;
            EXPECT_EQ(focusedWidget(), code) << who;
        }
    }
    // The withdrawal limit, the reprint and the receipt set-up among them, on three pages.
    for (const char* name : {"SpeedButton22", "SpeedButton21", "SpeedButton38"})
        EXPECT_TRUE(pressed.contains(QString::fromLatin1(name))) << name << ": " << pressed.join(u' ').toStdString();
    form->reject();
}

// Tab walks the controls of every panel the screen shows over itself round,
// never the screen under it; Esc closes the panel as its own way out would,
// and the next code goes into the code field.
TEST_F(FaturaCommands, TabStaysInAndEscClosesEveryPanelOverTheScreen)
{
    product(1, "000123", "ARROZ 5KG", "20,00", "7891234000011");
    const auto form = create(true);
    auto* code = child<QLineEdit>(form, "Edit1");
    auto* price = child<QLineEdit>(form, "Edit3");
    const struct {
        const char* name;
        const char* panel;
        std::function<void()> open;
        QWidget* back; // where the focus goes once the panel is closed
    } cases[] = {
        {"F5, cancel an item", "Panel4", [&] {
             confirmAs("GERENTE", "2222");
             QTest::keyClick(code, Qt::Key_F5);
         }, code},
        {"price look-up", "Panel6", [&] { child<QPushButton>(form, "SpeedButton13")->click(); }, code},
        {"F10, a percentage off the price", "Panel36", [&] {
             price->setText(QStringLiteral("10,00"));
             QTest::keyClick(code, Qt::Key_F10);
         }, price},
        {"a code of no product, sold anyway", "Panel11", [&] {
             watcher.setAnswer(QStringLiteral("SIM"));
             code->setText(QStringLiteral("999999"));
             QTest::keyClick(code, Qt::Key_Return);
             watcher.setAnswer(QStringLiteral("OK"));
         }, code},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        code->setFocus();
        c.open();
        QTest::qWait(50); // the window active again after a supervisor's or a question's window
        auto* panel = child<QFrame>(form, c.panel);
        ASSERT_TRUE(panel->isVisible()) << seen();
        QWidget* inside = QApplication::focusWidget();
        ASSERT_TRUE(inside && panel->isAncestorOf(inside)) << (inside ? inside->objectName().toStdString() : "");
        for (const Qt::Key tab : {Qt::Key_Tab, Qt::Key_Backtab}) {
            QStringList walked;
            for (int i = 0; i < 8 && (walked.isEmpty() || QApplication::focusWidget() != inside); ++i) {
                QTest::keyClick(QApplication::focusWidget(), tab);
                QWidget* now = QApplication::focusWidget();
                ASSERT_TRUE(now && panel->isAncestorOf(now)) << walked.join(u' ').toStdString() << " then "
                                                             << (now ? now->objectName().toStdString() : "nothing");
                walked << now->objectName();
            }
            EXPECT_EQ(focusedWidget(), inside) << walked.join(u' ').toStdString();
            EXPECT_GE(walked.size(), 2) << "the panel has more than one control";
        }
        QTest::keyClick(inside, Qt::Key_Escape);
        EXPECT_TRUE(panel->isHidden());
        EXPECT_EQ(focusedWidget(), c.back);
        EXPECT_TRUE(form->isVisible()) << "Esc never leaves the screen";
    }
    // The unknown code stays selected, replaced by what is typed next; nothing was sold.
    EXPECT_EQ(code->selectedText(), QStringLiteral("999999"));
    EXPECT_TRUE(sale().isEmpty());
    form->reject();
}

// While the item-cancel panel is over the screen, every control in sight has
// an Alt letter of its own: "Sim" is no longer on "Sair"'s S.
TEST_F(FaturaCommands, TheCancelPanelSharesNoAltLetterWithTheScreen)
{
    confirmAs("GERENTE", "2222");
    const auto form = create(true);
    auto* pages = form->findChild<QTabWidget*>(QStringLiteral("cxPageControl1"));
    pages->setCurrentIndex(1); // F5 from another page brings the sales page back
    QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_F5);
    ASSERT_TRUE(child<QFrame>(form, "Panel4")->isVisible());
    EXPECT_EQ(pages->currentIndex(), 0);
    QMap<QChar, QStringList> letters;
    for (const QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        if (!b->isVisible())
            continue;
        const QString text = b->text();
        for (qsizetype i = text.indexOf(u'&'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'&', i + 2))
            if (text[i + 1] != u'&')
                letters[text[i + 1].toUpper()] << b->objectName();
    }
    ASSERT_TRUE(letters.contains(u'S'));
    for (auto it = letters.cbegin(); it != letters.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << QString(it.key()).toStdString() << ": "
                                        << it.value().join(u' ').toStdString();
    EXPECT_EQ(letters.value(u'S'), QStringList{QStringLiteral("SpeedButton3")});
    EXPECT_EQ(letters.value(u'I'), QStringList{QStringLiteral("BtCancelaSim")});
    child<QPushButton>(form, "BtCancelaNao")->click();
}

} // namespace

// The delivery window bills an order as a sale of its own: it is told whether
// the billing screen holds a sale, and that sale is never touched by it. Back
// on the billing screen, a sale in progress stays as it was; an empty one has
// its display reset.
TEST_F(FaturaCommands, TheDeliveryWindowIsToldOfTheSaleOnTheScreenAndLeavesIt)
{
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "a sale on the screen" : "no sale on the screen");
        // Shared with the registered opener, which outlives this case.
        const auto told = std::make_shared<std::optional<bool>>();
        windowregistry::clear();
        windowregistry::add(QStringLiteral("TFormPedDelivery"),
                            [told](const WindowContext& ctx, QWidget*) { *told = ctx.saleInProgress; });
        const auto form = create();
        if (held)
            sale().append(saleLine(1, "2", "2,50"));
        child<QTextEdit>(form, "RichEdit2")->setPlainText(QStringLiteral("PRODUTO 1   2 x 2,50"));
        form->command(QStringLiteral("SpeedButton15"))->click();

        ASSERT_TRUE(told->has_value()) << "the delivery window was opened";
        EXPECT_EQ(**told, held);
        EXPECT_EQ(sale().count(), held ? 1 : 0);
        EXPECT_EQ(child<QTextEdit>(form, "RichEdit2")->toPlainText().isEmpty(), !held);
        if (!held) {
            EXPECT_EQ(child<QLabel>(form, "Label2")->text().trimmed(), QStringLiteral("0,00"));
        }
        form->reject();
    }
}
