/*
 * Drives the delivery window, its item dialog and the window of district fees by key presses and
 * clicks, over a test database. Dialogs that open on the way are answered by watcher, whose
 * handlers and answers must be set before the key that opens the dialog, because the checks after
 * that key expect the dialog to be done. Orders are seeded before open, so that the window finds
 * them when it loads. Results are mostly checked twice, in the labels and grids shown and in the
 * stored rows.
 */
#include "orders/UnitPedDelivery.h"

#include "kit/LinesGrid.h"

#include "DeliverySeeds.h"
#include "app/SubsystemWindows.h"
#include "kit/WindowRegistry.h"
#include "orders/Deliveries.h"
#include "orders/DeliveryRegisters.h"
#include "orders/UnitInsItens2.h"
#include "orders/UnitTaxaEnt.h"
#include "platform/widgets/RowGrid.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace {


// Serves as the clock of the window and as the opening time of the seeded orders, so no result
// depends on when the tests run.
const QDateTime kNow(QDate(2026, 12, 13), QTime(19, 5, 7));

class DeliveryWindowTest : public StoreTest {
protected:
    DeliveryWindowTest()
    {
        product({.id = 1, .code = QStringLiteral("000001"), .name = QStringLiteral("PIZZA"), .price = money("40,00")});
        product({.id = 2, .code = QStringLiteral("000002"), .name = QStringLiteral("REFRIGERANTE"), .price = money("8,50")});
        // A number above zero here means an open register. With 0 the window refuses its order
        // commands, as a later test shows.
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 3"));
        // Questions are answered with yes unless a test sets something else, so a command that
        // asks first goes through.
        watcher.setAnswer(QStringLiteral("SIM"));
    }
    // The registry is shared by the whole process. Windows registered by one test would otherwise
    // still be there for the next.
    ~DeliveryWindowTest() override { windowregistry::clear(); }

    std::unique_ptr<TFormPedDelivery> open()
    {
        auto form = std::make_unique<TFormPedDelivery>(context, nullptr, [] { return kNow; });
        // The watcher counts and answers the windows that open; the window under test must not be
        // taken for one of them.
        watcher.ignore(form.get());
        form->show();
        form->activateWindow();
        // Focus, and with it the target of the typed keys, is only dependable once the window is
        // active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // A key typed at the window, as the user does once the window is back in front.
    static void key(QWidget* form, Qt::Key k)
    {
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form))
            ADD_FAILURE() << "the window never came back in front";
        // Goes to the widget with the focus, as a real key would, and to the window itself when
        // none has it. A window that did not come back is reported above, but the key is still
        // sent.
        QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, k);
    }

    // An order with items and a district, made as the window's steps make it.
    qint64 seededOrder(int phone, std::initializer_list<std::pair<const char*, const char*>> items,
                       std::optional<qint64> district = std::nullopt)
    {
        // The steps keep the window's order: customer, order, items, and the district last. The
        // district is optional, and without one the order has no fee.
        deliveries::customerFor(main, phone);
        const qint64 id = deliveries::openOrder(main, phone, QString::number(phone), kNow);
        for (const auto& [code, quantity] : items)
            deliveries::addItem(main, id, *deliveries::product(main, QString::fromLatin1(code)), money(quantity), {});
        if (district)
            deliveries::assignDistrict(main, id, *district);
        return id;
    }

    // Reads the total from the order row and not from the window, so a test can tell a total that
    // was stored from one that is only shown.
    Currency storedValue(qint64 id)
    {
        return main.queryFirst(QStringLiteral("SELECT VALOR FROM DELIVERE WHERE ID = :ID"), {{QStringLiteral("ID"), id}})
            ->at(0)
            .toCurrency();
    }

    // Takes the first column of the first row, so the query has to return at least one row, as
    // COUNT does.
    int count(const QString& sql) { return main.queryFirst(sql)->at(0).toInt(); }
};

TEST_F(DeliveryWindowTest, ANewOrderByTelephoneTakesItemsAndTheDistrictFeeAndEscLeavesTheCourierUnchosen)
{
    // One courier has to exist, or leaving the courier list with Esc would prove nothing.
    ASSERT_TRUE(couriers::save(main, std::nullopt, courierNamed(1, QStringLiteral("JOAO")), true).saved());
    districts::save(main, QStringLiteral("CENTRO"), money("6,00"));
    // Opens because the telephone typed below belongs to no customer yet; the name given here is
    // looked for in the window and in the database later.
    watcher.handle(QStringLiteral("FormVerCliente"), [](QWidget* w) {
        child<QLineEdit>(w, "Edit29")->setText(QStringLiteral("MARIA"));
        child<QLineEdit>(w, "Edit30")->setText(QStringLiteral("RUA A, 10"));
        child<QPushButton>(w, "BtConfirme")->click();
    });
    watcher.handle(QStringLiteral("FormInsItens2"), [](QWidget* w) {
        // The road of the keyboard: code, Enter, quantity, Enter, observation, Enter on "Confirmar".
        for (const auto& [code, quantity] : {std::pair{"1", "2"}, std::pair{"2", "1,5"}}) {
            auto* codeField = child<QLineEdit>(w, "EditCodigo");
            codeField->setFocus();
            typeText(codeField, QString::fromLatin1(code));
            QTest::keyClick(codeField, Qt::Key_Return);
            // Enter on the code moves the focus to the quantity, so from here on the keys follow
            // the focus instead of a named field. The three Enters leave the quantity, leave the
            // observation and press the confirm button.
            typeText(QApplication::focusWidget(), QString::fromLatin1(quantity));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // Both items are confirmed by now, so leaving the dialog asks nothing.
        child<QPushButton>(w, "BtRetornar")->click();
    });
    watcher.handle(QStringLiteral("PanelEntrega"), [](QWidget* w) {
        // Enter takes the current row, which is the only district stored.
        QTest::keyClick(child<RowGrid>(w, "Grid"), Qt::Key_Return);
    });
    watcher.handle(QStringLiteral("PanelEntregador"), [](QWidget* w) {
        // Esc closes the list without a choice, even though a courier stands on the current row.
        QTest::keyClick(child<RowGrid>(w, "Grid"), Qt::Key_Escape);
    });

    auto form = open();
    key(form.get(), Qt::Key_F2);
    auto* phone = child<QLineEdit>(form.get(), "Edit1");
    ASSERT_EQ(focusedWidget(), phone);
    typeText(phone, QStringLiteral("34567890"));
    QTest::keyClick(phone, Qt::Key_Return);
    const qint64 id = form->selectedOrder();
    // The order exists as soon as the telephone is accepted, before it has an item or a district.
    ASSERT_GT(id, 0);
    EXPECT_EQ(child<QLabel>(form.get(), "Label5")->text(), QStringLiteral("MARIA"));
    EXPECT_EQ(child<QLabel>(form.get(), "Label9")->text(), QStringLiteral("Selecione Local Entrega"));

    key(form.get(), Qt::Key_F3);
    EXPECT_EQ(child<LinesGrid>(form.get(), "DBGrid2")->lineCount(), 2);
    // 2 × 40,00 + 1,5 × 8,50
    EXPECT_EQ(storedValue(id), money("92,75"));
    key(form.get(), Qt::Key_F9);
    EXPECT_EQ(child<QLabel>(form.get(), "Label9")->text(), QStringLiteral("CENTRO R$ 6,00"));
    EXPECT_EQ(child<QLabel>(form.get(), "Label6")->text(), QStringLiteral("98,75"));
    // The fee is part of the stored total: 92,75 + 6,00 = 98,75.
    EXPECT_EQ(storedValue(id), money("98,75"));
    key(form.get(), Qt::Key_F8);
    EXPECT_EQ(child<QLabel>(form.get(), "Label8")->text(), QStringLiteral("Selecione um Entregador"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DELIVERE WHERE MOTOBOY IS NOT NULL")), 0);
    // The telephone typed has become the code of the new customer.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 34567890 AND NOME = 'MARIA'")), 1);
    // The whole way, from telephone to courier list, must pass without one warning.
    EXPECT_TRUE(watcher.messages().filter(QStringLiteral("ATENÇÃO")).isEmpty()) << watcher.messages().join(u'|').toStdString();
}

TEST_F(DeliveryWindowTest, ATelephoneThatIsNoCustomerCodeIsRefusedAndNothingIsWritten)
{
    auto form = open();
    // The first text has a character that is no digit. The second is digits only, but above
    // 2147483647, the largest signed 32-bit number.
    for (const char* typed : {"3456-7890", "9999999999"}) {
        // Forgets the refusal of the case before, so that exactly one message can be expected for
        // each text.
        watcher.clear();
        key(form.get(), Qt::Key_F2);
        auto* phone = child<QLineEdit>(form.get(), "Edit1");
        phone->setText(QString::fromLatin1(typed));
        QTest::keyClick(phone, Qt::Key_Return);
        EXPECT_EQ(watcher.messages().size(), 1) << typed;
        EXPECT_TRUE(watcher.messages().value(0).contains(deliveries::kTelephoneRefused)) << typed;
        // The focus stays in the field, so the user can correct the number without reaching for
        // it.
        EXPECT_EQ(form->focusWidget(), phone) << typed;
        key(form.get(), Qt::Key_F3); // "F3-Cancelar" while the panel is shown
        EXPECT_FALSE(child<QWidget>(form.get(), "Panel5")->isVisible());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DELIVERE")), 0);
    // Looks only above 100000, where a customer made from either text would land, so that
    // customers with low codes do not disturb the count.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO > 100000")), 0);
}

TEST_F(DeliveryWindowTest, TheStripFollowsTheSelectedOrderAndRemovingTheLastItemLeavesTheFee)
{
    const districts::District centro = districts::save(main, QStringLiteral("CENTRO"), money("6,00"));
    const districts::District longe = districts::save(main, QStringLiteral("LONGE"), money("12,00"));
    const qint64 first = seededOrder(1111, {{"000001", "1"}}, centro.id);
    const qint64 second = seededOrder(2222, {{"000002", "2"}}, longe.id);
    auto form = open();
    auto* orders = child<RowGrid>(form.get(), "DBGrid1");
    ASSERT_EQ(orders->rowCount(), 2);
    EXPECT_EQ(form->selectedOrder(), first);
    // 40,00 for one pizza and 6,00 for the district.
    EXPECT_EQ(storedValue(first), money("46,00")) << "stored by the writes that made the order";

    orders->setCurrentRow(1);
    EXPECT_EQ(form->selectedOrder(), second);
    EXPECT_EQ(child<QLabel>(form.get(), "Label10")->text(), QString::number(second));
    EXPECT_EQ(child<QLabel>(form.get(), "Label3")->text(), QStringLiteral("2222"));
    EXPECT_EQ(child<QLabel>(form.get(), "Label9")->text(), QStringLiteral("LONGE R$ 12,00"));
    // 2 × 8,50 + 12,00. The labels change with the row alone, with no further command.
    EXPECT_EQ(child<QLabel>(form.get(), "Label6")->text(), QStringLiteral("29,00"));

    // The item grid gets the focus first, so that F4 removes the item standing there.
    child<LinesGrid>(form.get(), "DBGrid2")->setFocus();
    key(form.get(), Qt::Key_F4);
    EXPECT_EQ(child<LinesGrid>(form.get(), "DBGrid2")->lineCount(), 0);
    // With no items left the total is the fee alone, 0,00 + 12,00, and it is stored as well as
    // shown.
    EXPECT_EQ(child<QLabel>(form.get(), "Label6")->text(), QStringLiteral("12,00"));
    EXPECT_EQ(storedValue(second), money("12,00"));
    EXPECT_EQ(storedValue(first), money("46,00")) << "the other order keeps its total";
}

// The window only reads as it shows orders: with the order rows refusing
// every write, walking orders stored without their totals tells nothing and
// shows each total as its items and fee make it.
TEST_F(DeliveryWindowTest, ShowingTheOrdersWritesNothing)
{
    const districts::District centro = districts::save(main, QStringLiteral("CENTRO"), money("6,00"));
    seededOrder(1111, {{"000001", "1"}}, centro.id);
    seededOrder(2222, {{"000002", "2"}});
    // As another version may have left them: no total stored.
    main.execute(QStringLiteral("UPDATE DELIVERE SET VALOR = NULL"));
    main.execute(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'pedido gravado ao mostrar'"));
    // Created only now, because seeding the orders and clearing their totals are themselves
    // updates of these rows. From here on an update of an order raises the exception.
    main.execute(QStringLiteral("CREATE TRIGGER TESTE_DELIVERE_BU FOR DELIVERE BEFORE UPDATE AS BEGIN EXCEPTION TESTE_FALHA; END"));
    auto form = open();
    auto* orders = child<RowGrid>(form.get(), "DBGrid1");
    // Worked out from the rows, as VALOR is null: 40,00 + 6,00.
    EXPECT_EQ(child<QLabel>(form.get(), "Label6")->text(), QStringLiteral("46,00"));
    orders->setCurrentRow(1);
    // 2 × 8,50 and no fee, since this order was given no district.
    EXPECT_EQ(child<QLabel>(form.get(), "Label6")->text(), QStringLiteral("17,00"));
    form->refresh();
    // Opening, changing rows and refreshing have all run by now, and none of them may have led to
    // a message about a refused write.
    EXPECT_TRUE(watcher.messages().isEmpty()) << watcher.messages().join(u'|').toStdString();
}

// Another terminal deletes the order while the item dialog is open: its
// confirmation is refused naming the order, no item is stored without its
// order, and the window shows the orders left.
TEST_F(DeliveryWindowTest, AnOrderDeletedAtAnotherTerminalWhileAnItemIsTypedIsNamedAndTakesNoItem)
{
    // The order that will vanish is the first one, because the window selects the first row when
    // it opens.
    const qint64 gone = seededOrder(1111, {{"000001", "1"}});
    const qint64 kept = seededOrder(2222, {{"000002", "1"}});
    bool closed = false;
    watcher.handle(QStringLiteral("FormInsItens2"), [&](QWidget* w) {
        auto* code = child<QLineEdit>(w, "EditCodigo");
        code->setFocus();
        typeText(code, QStringLiteral("2"));
        QTest::keyClick(code, Qt::Key_Return);
        typeText(QApplication::focusWidget(), QStringLiteral("3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // past the observation, to "Confirmar"
        // A connection of its own, with its own transaction, plays the other terminal. The
        // deletion is committed before the dialog's confirmation below.
        fb::Connection other(settingsFor(mainPath()));
        other.inTransaction([&](fb::Transaction& t) {
            t.execute(QStringLiteral("DELETE FROM DELIITEM WHERE PEDIDO = :P"), {{QStringLiteral("P"), QString::number(gone)}});
            t.execute(QStringLiteral("DELETE FROM DELIVERE WHERE ID = :ID"), {{QStringLiteral("ID"), gone}});
        });
        // The focus is already on the confirm button, so this Enter tries to store an item for an
        // order that no longer exists.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Noted inside the handler, while the dialog is certain to exist still.
        closed = !w->isVisible();
    });
    auto form = open();
    ASSERT_EQ(form->selectedOrder(), gone);
    key(form.get(), Qt::Key_F3);

    EXPECT_TRUE(closed) << "the dialog closes on an order gone";
    // Compared as a whole list, so a second warning about the same order would fail too.
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("ATENÇÃO")),
              QStringList{QStringLiteral("ATENÇÃO\n") + deliveries::goneMessage(gone)});
    // Counts items that belong to no order. PEDIDO holds the order id as text, hence the cast.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DELIITEM I WHERE NOT EXISTS "
                                   "(SELECT 1 FROM DELIVERE D WHERE CAST(D.ID AS VARCHAR(14)) = I.PEDIDO)")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DELIITEM")), 1) << "the other order's item alone";
    // The window has dropped the vanished order and moved the selection to the one left.
    EXPECT_EQ(form->selectedOrder(), kept);
    EXPECT_EQ(child<RowGrid>(form.get(), "DBGrid1")->rowCount(), 1);
}

TEST_F(DeliveryWindowTest, F10DeletesTheSelectedOrderWithItsItemsAndSelectsTheFirstLeft)
{
    const qint64 first = seededOrder(1111, {{"000001", "1"}});
    const qint64 second = seededOrder(2222, {{"000002", "2"}, {"000001", "1"}});
    auto form = open();
    // Selects the second order, so that the deletion cannot pass merely by taking the first row.
    child<RowGrid>(form.get(), "DBGrid1")->setCurrentRow(1);
    ASSERT_EQ(form->selectedOrder(), second);
    // The question is first answered with no: the order must survive the key, and only the later
    // yes may delete it.
    watcher.setAnswer(QStringLiteral("NÃO"));
    key(form.get(), Qt::Key_F10);
    EXPECT_TRUE(deliveries::order(main, second)) << "NÃO keeps it";
    watcher.setAnswer(QStringLiteral("SIM"));
    key(form.get(), Qt::Key_F10);
    EXPECT_FALSE(deliveries::order(main, second));
    // The items are checked apart from the order, since items left behind would not show in the
    // window.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DELIITEM WHERE PEDIDO = '%1'").arg(second)), 0);
    EXPECT_EQ(form->selectedOrder(), first);
    // The label has to show the total of the order now selected, one pizza at 40,00, and nothing
    // of the deleted one.
    EXPECT_EQ(child<QLabel>(form.get(), "Label6")->text(), QStringLiteral("40,00"));
}

TEST_F(DeliveryWindowTest, TheItemDialogStoresOnlyAFoundProductAndAQuantityAboveZero)
{
    const qint64 id = seededOrder(1111, {});
    // The dialog is shown directly, without the delivery window and without blocking, so the test
    // can check it between keys.
    TFormInsItens2 dialog(main, id, {});
    watcher.ignore(&dialog);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* code = child<QLineEdit>(dialog, "EditCodigo");
    auto* quantity = child<QLineEdit>(dialog, "EditQuant");
    auto* confirm = child<QPushButton>(dialog, "BtConfirmar");

    // A product shown, then a code that is none: nothing of the first is left to store.
    code->setFocus();
    typeText(code, QStringLiteral("1"));
    QTest::keyClick(code, Qt::Key_Return);
    QTest::qWait(20); // the code is looked up once the focus has landed
    EXPECT_EQ(child<QLabel>(dialog, "LabelValor")->text(), QStringLiteral("40,00"));
    code->setFocus();
    // Selecting the old code makes the typing replace it; otherwise 99 could be added to the 1.
    code->selectAll();
    typeText(code, QStringLiteral("99"));
    QTest::keyClick(code, Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_EQ(watcher.messages().value(0), QStringLiteral("ATENÇÃO\n") + TFormInsItens2::kNotFound);
    EXPECT_EQ(child<QLabel>(dialog, "LabelNome")->text(), QStringLiteral("Nome do Produto"));
    EXPECT_TRUE(child<QLabel>(dialog, "LabelValor")->text().isEmpty());
    // The quantity is valid, so the missing product is the only reason left for the refusal.
    quantity->setText(QStringLiteral("1"));
    confirm->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DELIITEM")), 0) << "refused until a product is found";

    // Set without Enter, and yet the item stored at the end has the full code 000002 and the price
    // 8,50 of this product.
    code->setText(QStringLiteral("2"));
    // Zero in two spellings, a negative number, a text that is no number, and nothing at all: each
    // gets the same message and puts the focus on the quantity.
    for (const char* typed : {"0", "0,0", "-1", "x", ""}) {
        watcher.clear();
        quantity->setText(QString::fromLatin1(typed));
        confirm->click();
        EXPECT_EQ(watcher.messages().value(0), QStringLiteral("ATENÇÃO\n") + TFormInsItens2::kNoQuantity) << typed;
        EXPECT_EQ(dialog.focusWidget(), quantity) << typed;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DELIITEM")), 0);
    quantity->setText(QStringLiteral("0,5"));
    confirm->click();
    const auto items = deliveries::items(main, id);
    // Exactly one item, so none of the refused tries was stored late. The half quantity shows that
    // the rule is above zero and not at least one.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().code, QStringLiteral("000002"));
    EXPECT_EQ(items.front().quantity, money("0,5"));
    EXPECT_EQ(items.front().price, money("8,50"));
}

// A code or an observation longer than the dialog takes stays as typed and
// is refused naming the field, the focus there, and nothing is stored.
TEST_F(DeliveryWindowTest, TheItemDialogKeepsATextTooLongAndRefusesItNamingTheField)
{
    const qint64 id = seededOrder(1111, {});
    TFormInsItens2 dialog(main, id, {});
    watcher.ignore(&dialog);
    dialog.show();
    const struct {
        const char* field;
        const char* code;
        const char* observation;
        const char* refusal;
    } cases[] = {
        {"EditCodigo", "12345678901234", "", "O campo Produto aceita no máximo 13 caracteres."},
        {"EditObs", "2", "TOCAR A CAMPAINHA DOS FUNDOS DUAS VEZES!!", "O campo Observação aceita no máximo 40 caracteres."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        watcher.clear();
        child<QLineEdit>(dialog, "EditCodigo")->setText(QString::fromLatin1(c.code));
        child<QLineEdit>(dialog, "EditQuant")->setText(QStringLiteral("1"));
        child<QLineEdit>(dialog, "EditObs")->setText(QString::fromLatin1(c.observation));
        child<QPushButton>(dialog, "BtConfirmar")->click();
        // The refusals hold accented letters and are read as UTF-8; the typed texts are plain
        // ASCII, for which Latin-1 is enough.
        EXPECT_EQ(watcher.messages().value(0), QStringLiteral("ATENÇÃO\n") + QString::fromUtf8(c.refusal));
        auto* field = child<QLineEdit>(dialog, c.field);
        EXPECT_EQ(dialog.focusWidget(), field);
        // The long text is the observation when there is one and the code otherwise. It must still
        // be there in full, not cut to the limit.
        EXPECT_EQ(field->text(), QString::fromLatin1(*c.observation ? c.observation : c.code));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DELIITEM")), 0);
    }
}

TEST_F(DeliveryWindowTest, WithTheRegisterClosedTheOrderCommandsAreRefusedAndTheRibbonStays)
{
    local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    // Seeding goes straight to the database, so it works with the register closed, and the window
    // has an order to show.
    seededOrder(1111, {{"000001", "1"}});
    auto form = open();
    // Gives the window time for the notice about the closed register, which is expected exactly
    // once.
    QTest::qWait(50);
    EXPECT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages().value(0).contains(QStringLiteral("Caixa Fechado")));
    for (const char* name : {"BtNovoPedido", "BtExcluirPedido", "BtIncluirProduto", "BtExcluirProduto", "BtImpProducao",
                             "BtImpEntrega", "BtFaturar", "BtEntregador", "BtEntrega"})
        EXPECT_FALSE(child<QPushButton>(form.get(), name)->isEnabled()) << name;
    // The keys must be refused like the buttons. Questions are answered with yes here, so an F10
    // let through would delete the order, and an F2 let through would show the telephone panel.
    key(form.get(), Qt::Key_F10);
    key(form.get(), Qt::Key_F2);
    EXPECT_FALSE(child<QWidget>(form.get(), "Panel5")->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DELIVERE")), 1);
    EXPECT_EQ(child<LinesGrid>(form.get(), "DBGrid2")->lineCount(), 1) << "the order is still shown";
}

TEST_F(DeliveryWindowTest, ADistrictWithoutAFeeIsRefusedNamingItAndAFeeIsReadAsTyped)
{
    TFormTaxaEnt form(main);
    watcher.ignore(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* fee = child<QLineEdit>(&form, "EditTaxa");
    child<QPushButton>(&form, "BtNovo")->click();
    // Only the district's name is typed. The fee stays empty, which is what the first confirmation
    // has to refuse.
    QTest::keyClicks(child<QLineEdit>(&form, "EditBairro"), QStringLiteral("CENTRO"));
    child<QPushButton>(&form, "BtConfirme")->click();
    ASSERT_FALSE(watcher.messages().isEmpty());
    EXPECT_TRUE(watcher.messages().last().endsWith(districts::kFeeMissing)) << watcher.messages().last().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ENTREGA")), 0) << "an empty fee is no 0,00";
    // The refusal has put the focus on the fee, and the name typed before is still used by the
    // second confirmation.
    EXPECT_EQ(form.focusWidget(), fee);

    QTest::keyClicks(fee, QStringLiteral("1.234,50"));
    EXPECT_EQ(fee->text(), QStringLiteral("1.234,50")) << "every key kept as typed";
    child<QPushButton>(&form, "BtConfirme")->click();
    const std::vector<districts::District> stored = districts::all(main);
    ASSERT_EQ(stored.size(), 1u) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(stored[0].bairro, QStringLiteral("CENTRO"));
    // The point is read as a thousands mark and the comma as the decimal mark: 1.234,50 is stored
    // as 1234,50.
    EXPECT_EQ(stored[0].taxa, money("1234,50"));
}

// A fee typed and not confirmed is not dropped by Esc unasked: NÃO keeps the window and the
// typing, SIM closes writing nothing; nothing typed, or all of it confirmed, closes at once.
TEST_F(DeliveryWindowTest, EscWithAFeeNotConfirmedAsksFirstAndWritesNothing)
{
    districts::save(main, QStringLiteral("CENTRO"), money("6,00"));
    // Packs two counts into one number: the tens count the rows with a fee of 6 and the units
    // count all rows. CENTRO untouched gives 11; its fee changed to 7,50 would give 1, and an
    // added row with another fee would give 12.
    const auto fees = [this] {
        return count(QStringLiteral("SELECT COUNT(*) FROM ENTREGA WHERE TAXA = 6")) * 10
               + count(QStringLiteral("SELECT COUNT(*) FROM ENTREGA"));
    };
    const struct {
        const char* what;
        const char* typed; // over the fee of CENTRO; nullptr: nothing typed
        bool confirmed;
    } cases[] = {
        {"nothing typed", nullptr, false},
        {"a fee typed", "7,50", false},
        {"a fee confirmed", "6", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFormTaxaEnt form(main);
        watcher.ignore(&form);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        auto* fee = child<QLineEdit>(&form, "EditTaxa");
        if (c.typed) {
            fee->setFocus();
            fee->selectAll();
            QTest::keyClicks(fee, QString::fromLatin1(c.typed));
        }
        if (c.confirmed)
            child<QPushButton>(&form, "BtConfirme")->click();
        // Taken after the confirmation, so that only what the closing itself writes could make a
        // difference.
        const int before = fees();
        watcher.clear();
        watcher.setAnswer(QStringLiteral("NÃO"));
        // The first answer is no, so in the case with an unconfirmed fee this Esc must leave the
        // window open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::qWait(20);
        if (c.typed && !c.confirmed) {
            ASSERT_EQ(watcher.windowsSeen(), 1);
            EXPECT_TRUE(watcher.messages().last().contains(HouseDialog::kDiscardQuestion));
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(fee->text(), QString::fromLatin1(c.typed)) << "what was typed stays";
            watcher.setAnswer(QStringLiteral("SIM"));
            // The same key again, now answered with yes. The watcher was not cleared in between,
            // so the count of windows goes from 1 to 2.
            QTest::keyClick(fee, Qt::Key_Escape);
            QTest::qWait(20);
            EXPECT_EQ(watcher.windowsSeen(), 2);
        } else {
            // With nothing to lose the window closes on the first Esc, without a question.
            EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();
        }
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(fees(), before) << "closing writes nothing";
        EXPECT_EQ(fees(), 11) << "CENTRO keeps its 6,00";
    }
    watcher.setAnswer(QStringLiteral("SIM"));
}

// An item typed and not confirmed is not dropped by Esc or F11-Retornar unasked: the question
// opens on NÃO, which keeps the window and the typing; SIM closes writing nothing. Nothing
// typed, or the item confirmed, closes at once.
TEST_F(DeliveryWindowTest, LeavingTheItemsWithAnItemNotConfirmedAsksFirstAndWritesNothing)
{
    const qint64 id = seededOrder(1111, {});
    bool answerYes = false;
    QStringList defaults;
    // Handles the question by key instead of by a set answer, to learn which button has the focus
    // when it opens. Return presses that button, and F3 answers yes.
    watcher.handle(QStringLiteral("FormMensagem"), [&](QWidget* w) {
        defaults << (w->focusWidget() ? w->focusWidget()->objectName() : QString());
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, answerYes ? Qt::Key_F3 : Qt::Key_Return);
    });
    const auto items = [this] { return count(QStringLiteral("SELECT COUNT(*) FROM DELIITEM")); };
    const struct {
        const char* what;
        // The quantity also stands for the whole item: when it is null the code is not typed
        // either, and the dialog is left untouched.
        const char* quantity; // typed after the code 1; nullptr: nothing typed
        bool confirmed;
        Qt::Key key;
    } cases[] = {
        {"nothing typed, Esc", nullptr, false, Qt::Key_Escape},
        {"an item typed, Esc", "2", false, Qt::Key_Escape},
        {"an item typed, F11-Retornar", "2", false, Qt::Key_F11},
        {"an item confirmed, F11-Retornar", "2", true, Qt::Key_F11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFormInsItens2 dialog(main, id, {});
        watcher.ignore(&dialog);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* quantity = child<QLineEdit>(&dialog, "EditQuant");
        if (c.quantity) {
            auto* code = child<QLineEdit>(&dialog, "EditCodigo");
            code->setFocus();
            typeText(code, QStringLiteral("1"));
            // Moving the focus by hand leaves the code field as Enter would, without counting on
            // where Enter leads.
            quantity->setFocus();
            typeText(quantity, QString::fromLatin1(c.quantity));
        }
        if (c.confirmed)
            child<QPushButton>(&dialog, "BtConfirmar")->click();
        // Remembered because the question takes the focus, which has to come back to this widget
        // when the answer is no.
        QWidget* where = dialog.focusWidget();
        const int before = items();
        // Reset for each case, since the case before may have ended with yes.
        answerYes = false;
        watcher.clear();
        defaults.clear();
        QTest::keyClick(where ? where : &dialog, c.key);
        QTest::qWait(20);
        if (c.quantity && !c.confirmed) {
            ASSERT_EQ(watcher.windowsSeen(), 1) << watcher.messages().join(u'|').toStdString();
            EXPECT_TRUE(watcher.messages().last().contains(HouseDialog::kDiscardQuestion));
            EXPECT_EQ(defaults, QStringList{QStringLiteral("secondButton")}) << "NÃO has the focus";
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(quantity->text(), QString::fromLatin1(c.quantity)) << "what was typed stays";
            EXPECT_EQ(dialog.focusWidget(), where) << "back where the user was typing";
            answerYes = true;
            // Leaves by the same key as before, so both Esc and F11 are tried with either answer.
            QTest::keyClick(dialog.focusWidget(), c.key);
            QTest::qWait(20);
            EXPECT_EQ(watcher.windowsSeen(), 2);
        } else {
            EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(items(), before) << "closing writes nothing";
        // An item confirmed before leaving stays stored. It is in the last case, so the zeros
        // expected by the cases before it are not disturbed.
        EXPECT_EQ(items(), c.confirmed ? 1 : 0) << "the confirmed item alone";
    }
}

TEST_F(DeliveryWindowTest, AWindowOfTheRibbonClosingLeavesTheOrdersShownWithWhatItChanged)
{
    // The button of the ribbon can open the fee window only once it is registered; the fixture's
    // destructor clears the registry again.
    registerSubsystemWindows();
    const districts::District centro = districts::save(main, QStringLiteral("CENTRO"), money("6,00"));
    const qint64 id = seededOrder(1111, {{"000001", "1"}}, centro.id);
    watcher.handle(QStringLiteral("FormTaxaEnt"), [](QWidget* w) {
        // CENTRO is the only district, so the fee changed here is the one of the order shown
        // behind.
        child<QLineEdit>(w, "EditTaxa")->setText(QStringLiteral("7,50"));
        child<QPushButton>(w, "BtConfirme")->click();
        child<QPushButton>(w, "BtSair")->click();
    });
    auto form = open();
    QToolButton* fees = nullptr;
    // The button is found by its text, as the test knows no object name for it; if several
    // matched, the last would be taken.
    for (QToolButton* b : form->findChildren<QToolButton*>())
        if (b->text().contains(QStringLiteral("Taxas")))
            fees = b;
    ASSERT_NE(fees, nullptr);
    fees->click();
    EXPECT_EQ(child<RowGrid>(form.get(), "DBGrid1")->rowCount(), 1);
    EXPECT_EQ(child<LinesGrid>(form.get(), "DBGrid2")->lineCount(), 1);
    // The window must read the fee again once the fee window has closed, without the user choosing
    // another order.
    EXPECT_EQ(child<QLabel>(form.get(), "Label9")->text(), QStringLiteral("CENTRO R$ 7,50"));
    // The new fee reaches the stored total as well as the label: 40,00 + 7,50 = 47,50 where 46,00
    // stood before.
    EXPECT_EQ(storedValue(id), money("47,50"));
}

} // namespace
