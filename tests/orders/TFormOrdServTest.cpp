/*
 * Drives the service order window through its own widgets, found by object name, and checks the
 * screen, the messages told and the rows left in the database. Tests put orders in the store, load
 * one into the window and click. The watcher inherited from the base fixture plays the user: it
 * collects message texts, answers questions and runs a handler on the item dialog. Handlers and
 * answers must therefore be set before the click that needs them, and messages cleared before a
 * count that is to cover one step alone.
 */
#include "orders/UnitOrdServ.h"

#include "kit/LinesGrid.h"
#include "kit/WindowRegistry.h"
#include "orders/ServiceOrderStore.h"
#include "platform/firebird/Connection.h"
#include "pos/UnitBalcao.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using testing_support::money;

namespace {

// A fixed day, so that expected texts such as 10/03/2026 hold whenever the tests run.
const QDate kToday(2026, 3, 10);

class TFormOrdServTest : public testing_support::StoreTest {
protected:
    // The clock is replaced before the window is shown, so a date it fills in as today is kToday.
    // The caller owns the window.
    std::unique_ptr<TFormOrdServ> open()
    {
        auto form = std::make_unique<TFormOrdServ>(context);
        form->setToday([] { return kToday; });
        watcher.ignore(form.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        return form;
    }
    // findChild matches the widget class as well as the object name, so a right name with the
    // wrong W also gives null; the failure then prints the name looked for.
    template <class W>
    static W* find(QWidget* form, const char* name)
    {
        W* w = form->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QString text(QWidget* form, const char* label) { return find<QLabel>(form, label)->text(); }
    static void click(QWidget* form, const char* button) { find<QPushButton>(form, button)->click(); }
    static QString cell(QWidget* form, const char* grid, int row, int column)
    {
        LinesGrid* g = find<LinesGrid>(form, grid);
        return g->model()->index(row, column).data().toString();
    }

    // The item dialog, filled as the user would and confirmed; a dialog that
    // refused (it stays open) is cancelled.
    void fillItemDialog(const QString& codeOrDescription, const QString& quantity, const QString& value)
    {
        // This only registers what to do; nothing happens until a click opens DialogoItem, so call
        // it before that click. The strings are captured by value because the handler runs after
        // this method has returned.
        watcher.handle(QStringLiteral("DialogoItem"), [=](QWidget* d) {
            // The part dialog has edtCodigo where the service dialog has edtDescricao, so one
            // handler serves both.
            QLineEdit* first = d->findChild<QLineEdit*>(QStringLiteral("edtCodigo"));
            if (!first)
                first = d->findChild<QLineEdit*>(QStringLiteral("edtDescricao"));
            first->setText(codeOrDescription);
            d->findChild<QLineEdit*>(QStringLiteral("edtQuantidade"))->setText(quantity);
            d->findChild<QLineEdit*>(QStringLiteral("edtValor"))->setText(value);
            d->findChild<QPushButton*>(QStringLiteral("btnAdicionar"))->click();
            // Still visible after btnAdicionar means refused. Cancelling closes it, so the click
            // that opened the dialog can finish and the test can go on to the messages.
            if (d->isVisible())
                d->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
        });
    }
};

// The pages stay disabled until an order is loaded, and one click on btnNova both numbers and
// loads it. The first order in the store gets number 1.
TEST_F(TFormOrdServTest, ANewOrderIsNumberedReceivedAndDatedToday)
{
    auto form = open();
    EXPECT_FALSE(find<QTabWidget>(form.get(), "pages")->isEnabled());
    EXPECT_EQ(text(form.get(), "lblSituacao"), QStringLiteral("Nenhuma ordem selecionada"));

    click(form.get(), "btnNova");
    EXPECT_EQ(form->numeroOrdem(), 1);
    EXPECT_EQ(find<QLineEdit>(form.get(), "edtNumero")->text(), QStringLiteral("1"));
    EXPECT_EQ(text(form.get(), "lblSituacao"), QStringLiteral("Recebido para serviço"));
    EXPECT_EQ(find<QLineEdit>(form.get(), "edtEntrada")->text(), QStringLiteral("10/03/2026"));
    EXPECT_TRUE(find<QRadioButton>(form.get(), "etapa1")->isChecked());
    EXPECT_TRUE(find<QTabWidget>(form.get(), "pages")->isEnabled());
    EXPECT_TRUE(watcher.messages().isEmpty()) << watcher.messages().join(u'|').toStdString();
}

// Order 1 is created first so that the failed search has something to unload. Afterwards
// numeroOrdem() is 0, the value for no order loaded, the totals are back to zero and saving or
// moving on is disabled.
TEST_F(TFormOrdServTest, AMissingNumberIsToldAndLeavesNothingLoaded)
{
    auto form = open();
    click(form.get(), "btnNova");
    find<QLineEdit>(form.get(), "edtNumero")->setText(QStringLiteral("7"));
    click(form.get(), "btnBuscar");
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("A ordem de serviço nº 7 não foi localizada.")).size(), 1);
    EXPECT_EQ(form->numeroOrdem(), 0);
    for (const char* total : {"lblTotalServicos", "lblTotalPecas", "lblTotalGeral"})
        EXPECT_EQ(text(form.get(), total), QStringLiteral("R$ 0,00")) << total;
    EXPECT_FALSE(find<QPushButton>(form.get(), "btnSalvar")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(form.get(), "btnProximo")->isEnabled());
}

TEST_F(TFormOrdServTest, ConcluidoDatesTheOrderOnceAndMovingOnSavesTheEdits)
{
    // Both orders are five days old, 05/03/2026, so a conclusion date of 10/03/2026 comes from the
    // clock and not from the entry date. The second order gives btnProximo somewhere to go.
    serviceorderstore::createOrder(main, kToday.addDays(-5));
    serviceorderstore::createOrder(main, kToday.addDays(-5));
    auto form = open();
    form->CarregarOrdem(1);
    find<QLineEdit>(form.get(), "edtEquipamento")->setText(QStringLiteral("GELADEIRA"));
    find<QRadioButton>(form.get(), "etapa8")->click();
    EXPECT_EQ(find<QLineEdit>(form.get(), "edtConclusao")->text(), QStringLiteral("10/03/2026"));
    EXPECT_EQ(text(form.get(), "lblSituacao"), QStringLiteral("Concluído / pronto para retirada"));
    // Another stage afterwards keeps the date.
    find<QRadioButton>(form.get(), "etapa4")->click();
    EXPECT_EQ(find<QLineEdit>(form.get(), "edtConclusao")->text(), QStringLiteral("10/03/2026"));

    // Nothing has been saved by hand up to here: the move itself writes the edits, and order 1 is
    // read back from the database to prove it. The stage is stored as text, "4" for etapa4.
    click(form.get(), "btnProximo");
    EXPECT_EQ(form->numeroOrdem(), 2);
    const auto first = *serviceorders::readOrder(main, 1);
    EXPECT_EQ(first.equipamento, QStringLiteral("GELADEIRA"));
    EXPECT_EQ(first.status, QStringLiteral("4"));
    EXPECT_EQ(first.dataconclusao, kToday);

    // The last order has no next: nothing changes and nothing is said.
    watcher.clear();
    click(form.get(), "btnProximo");
    EXPECT_EQ(form->numeroOrdem(), 2);
    EXPECT_TRUE(watcher.messages().isEmpty());
}

TEST_F(TFormOrdServTest, TheItemDialogRefusesBadEntriesAndTotalsTheLines)
{
    product({.code = QStringLiteral("000123"), .name = QStringLiteral("CORREIA"), .price = money("12,35")});
    serviceorderstore::createOrder(main, kToday);
    auto form = open();
    form->CarregarOrdem(1);

    // first is the description of a service or the code of a part. Each row has one bad entry, so
    // the refusal expected is unambiguous. "1,234,5" has two commas, is no number, and is refused
    // like a quantity of zero. A negative or unreadable value is refused too, while 0 is accepted
    // for the part further down.
    struct Case {
        const char* button;
        const char* first;
        const char* quantity;
        const char* value;
        const char* refusal;
    } refused[] = {
        {"btnAdicionarServico", "", "1", "10", "Informe a descrição do serviço."},
        {"btnAdicionarPeca", "", "1", "10", "Informe o código do produto."},
        {"btnAdicionarServico", "MAO DE OBRA", "0", "10", "Informe uma quantidade maior que zero."},
        {"btnAdicionarServico", "MAO DE OBRA", "-1", "10", "Informe uma quantidade maior que zero."},
        {"btnAdicionarServico", "MAO DE OBRA", "1,234,5", "10", "Informe uma quantidade maior que zero."},
        {"btnAdicionarServico", "MAO DE OBRA", "1", "-1", "Informe um valor válido."},
        {"btnAdicionarServico", "MAO DE OBRA", "1", "abc", "Informe um valor válido."},
        {"btnAdicionarPeca", "999", "1", "1", "Produto não localizado."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.refusal);
        // Several rows share a refusal text, so a message left from an earlier row would be
        // counted again.
        watcher.clear();
        fillItemDialog(QString::fromUtf8(c.first), QString::fromUtf8(c.quantity), QString::fromUtf8(c.value));
        click(form.get(), c.button);
        EXPECT_EQ(watcher.messages().filter(QString::fromUtf8(c.refusal)).size(), 1)
            << watcher.messages().join(u'|').toStdString();
    }
    EXPECT_EQ(find<LinesGrid>(form.get(), "gridServicos")->lineCount(), 0);
    EXPECT_EQ(find<LinesGrid>(form.get(), "gridPecas")->lineCount(), 0);

    fillItemDialog(QStringLiteral("mao de obra"), QStringLiteral("2"), QStringLiteral("50,00"));
    click(form.get(), "btnAdicionarServico");
    // A value of 0 for a part takes the product's own price: 3 × 12,35 = 37,05. With the service,
    // 2 × 50,00 = 100,00, the order comes to 137,05.
    fillItemDialog(QStringLiteral("000123"), QStringLiteral("3"), QStringLiteral("0"));
    click(form.get(), "btnAdicionarPeca");
    EXPECT_EQ(text(form.get(), "lblTotalServicos"), QStringLiteral("R$ 100,00"));
    EXPECT_EQ(text(form.get(), "lblTotalPecas"), QStringLiteral("R$ 37,05"));
    EXPECT_EQ(text(form.get(), "lblTotalGeral"), QStringLiteral("R$ 137,05"));
    EXPECT_EQ(cell(form.get(), "gridPecas", 0, 1), QStringLiteral("CORREIA"));
    EXPECT_EQ(form->totalServicos() + form->totalPecas(), money("137,05"));
}

// A refusal is told over the item dialog, which stays open with what was
// typed and the refused field in focus; corrected there, the line is added.
TEST_F(TFormOrdServTest, TheItemDialogKeepsWhatWasTypedWhenItRefuses)
{
    serviceorderstore::createOrder(main, kToday);
    auto form = open();
    form->CarregarOrdem(1);
    const QString tooLong = QStringLiteral("TROCA DO COMPRESSOR E RECARGA DE GAS DA GELADEIRA X");
    ASSERT_EQ(tooLong.size(), 51);

    // What the dialog showed right after the refusal, copied out because the checks run once the
    // click has returned and the dialog is closed.
    struct Seen {
        bool openAfterRefusal = false;
        QString description, quantity, value, focus;
    } seen;
    watcher.handle(QStringLiteral("DialogoItem"), [&](QWidget* d) {
        auto* description = d->findChild<QLineEdit*>(QStringLiteral("edtDescricao"));
        auto* quantity = d->findChild<QLineEdit*>(QStringLiteral("edtQuantidade"));
        auto* value = d->findChild<QLineEdit*>(QStringLiteral("edtValor"));
        auto* add = d->findChild<QPushButton*>(QStringLiteral("btnAdicionar"));
        description->setText(tooLong);
        quantity->setText(QStringLiteral("2"));
        value->setText(QStringLiteral("150,00"));
        add->click();
        seen.openAfterRefusal = d->isVisible();
        seen.description = description->text();
        seen.quantity = quantity->text();
        seen.value = value->text();
        seen.focus = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        // If the refusal did close the dialog there is nothing left to correct; openAfterRefusal
        // is false and the test fails on that.
        if (!d->isVisible())
            return;
        // Only the description is retyped, so the final total of 2 × 150,00 = 300,00 also proves
        // that quantity and value were kept.
        description->setText(QStringLiteral("TROCA DO COMPRESSOR"));
        add->click();
    });
    click(form.get(), "btnAdicionarServico");

    EXPECT_TRUE(seen.openAfterRefusal) << "the refusal closed the dialog";
    EXPECT_EQ(seen.description, tooLong);
    EXPECT_EQ(seen.quantity, QStringLiteral("2"));
    EXPECT_EQ(seen.value, QStringLiteral("150,00"));
    EXPECT_EQ(seen.focus, QStringLiteral("edtDescricao"));
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("O campo Descrição aceita no máximo 40 caracteres.")).size(), 1)
        << watcher.messages().join(u'|').toStdString();
    ASSERT_EQ(find<LinesGrid>(form.get(), "gridServicos")->lineCount(), 1);
    EXPECT_EQ(cell(form.get(), "gridServicos", 0, 0), QStringLiteral("TROCA DO COMPRESSOR"));
    EXPECT_EQ(text(form.get(), "lblTotalServicos"), QStringLiteral("R$ 300,00"));
}

// Another terminal deletes the order while it is open here: the service and
// the part are refused naming the order, and no line is written.
TEST_F(TFormOrdServTest, LinesForAnOrderDeletedAtAnotherTerminalAreRefusedNamingIt)
{
    product({.code = QStringLiteral("000123"), .name = QStringLiteral("CORREIA"), .price = money("12,35")});
    serviceorderstore::createOrder(main, kToday);
    auto form = open();
    form->CarregarOrdem(1);
    // A second connection to the same database plays the other terminal. The window has order 1
    // loaded by then, so it works on an order whose row is gone.
    fb::Connection other(testing_support::settingsFor(mainPath()));
    serviceorderstore::deleteOrder(other, 1);

    const struct {
        const char* button;
        const char* first;
        const char* failure;
    } cases[] = {
        {"btnAdicionarServico", "MAO DE OBRA", "Não foi possível adicionar o serviço."},
        {"btnAdicionarPeca", "000123", "Não foi possível adicionar a peça."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        watcher.clear();
        fillItemDialog(QString::fromUtf8(c.first), QStringLiteral("1"), QStringLiteral("10"));
        click(form.get(), c.button);
        const QStringList told = watcher.messages().filter(QString::fromUtf8(c.failure));
        // Fatal, because told[0] is read next and an empty list has no first element.
        ASSERT_EQ(told.size(), 1) << watcher.messages().join(u'|').toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("A ordem de serviço nº 1 foi excluída em outro terminal.")))
            << told[0].toStdString();
    }
    // Adds up the rows of both line tables; RDB$DATABASE is Firebird's one-row system table, handy
    // for selecting a single expression. A sum of 0 means neither refusal left a row behind.
    EXPECT_EQ(main.queryFirst(QStringLiteral("select (select count(*) from ORDARQSERV) + (select count(*) from "
                                             "ORDARQPROD) from RDB$DATABASE"))
                  ->at(0)
                  .toInt(),
              0);
}

// The services in the lines grid: the last one added is highlighted, the
// arrows walk the lines and Tab leaves for "Adicionar"; "Excluir selecionado"
// takes the highlighted line after "SIM", and the highlight stays on its place.
TEST_F(TFormOrdServTest, TheLinesGridIsWalkedByKeysAndRemovesTheHighlightedLine)
{
    serviceorderstore::createOrder(main, kToday);
    // Three services of 1 × 10,00 each; once one is removed the total is 20,00.
    for (const char* name : {"LIMPEZA", "REGULAGEM", "TROCA DE PECA"})
        serviceorderstore::addService(main, *serviceorders::readOrder(main, 1), QString::fromUtf8(name), money("1"),
                                      money("10"));
    auto form = open();
    form->CarregarOrdem(1);
    // The services grid sits on the second page, and a widget on a hidden page cannot take the
    // focus.
    find<QTabWidget>(form.get(), "pages")->setCurrentIndex(1);
    auto* grid = find<LinesGrid>(form.get(), "gridServicos");
    EXPECT_EQ(grid->currentLine(), 2);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->currentLine(), 1);

    watcher.setAnswer(QStringLiteral("SIM"));
    click(form.get(), "btnExcluirServico");
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("Excluir o serviço selecionado?")).size(), 1);
    ASSERT_EQ(grid->lineCount(), 2);
    EXPECT_EQ(cell(form.get(), "gridServicos", 0, 0), QStringLiteral("LIMPEZA"));
    EXPECT_EQ(cell(form.get(), "gridServicos", 1, 0), QStringLiteral("TROCA DE PECA"));
    // REGULAGEM was at 1 and is gone; TROCA DE PECA moved up from 2 to 1, and the highlight stayed
    // at 1.
    EXPECT_EQ(grid->currentLine(), 1);
    EXPECT_EQ(text(form.get(), "lblTotalServicos"), QStringLiteral("R$ 20,00"));

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(form->focusWidget(), find<QPushButton>(form.get(), "btnAdicionarServico"));
}

// The counter-only user reaches service orders only through the counter
// window, whose buttons are large: the order keeps its own buttons' size
// there and fits a 1024 × 768 screen.
TEST_F(TFormOrdServTest, OpenedFromTheCounterWindowItKeepsItsOwnSize)
{
    // window is the smallest size the layout asks for, not the size on screen, which measure()
    // sets itself.
    struct Measure {
        QSize window;
        QMap<QString, QSize> buttons;
    };
    const auto measure = [](TFormOrdServ& form) {
        form.resize(1024, 711); // what it takes on a 1024 × 768 screen
        form.show();
        // Pending show and layout events are handled before the button sizes are read.
        QApplication::processEvents();
        Measure m;
        m.window = form.minimumSizeHint();
        for (QPushButton* b : form.findChildren<QPushButton*>())
            m.buttons.insert(b->objectName(), b->size());
        return m;
    };

    serviceorderstore::createOrder(main, kToday);
    Measure alone;
    {
        TFormOrdServ form(context);
        form.CarregarOrdem(1);
        alone = measure(form);
    }
    // An empty map would let the comparison loop at the end pass without comparing anything.
    ASSERT_FALSE(alone.buttons.isEmpty());
    EXPECT_LE(alone.window.width(), 1024);
    EXPECT_LE(alone.window.height(), 711);

    std::optional<Measure> fromCounter;
    windowregistry::clear();
    // Registers an opener that measures the window and then lets it go. The form is built on the
    // parent it is given, because in Qt a parent's style sheet also applies to its children and
    // could enlarge the buttons.
    windowregistry::add(QStringLiteral("TFormOrdServ"), [&](const WindowContext& ctx, QWidget* parent) {
        TFormOrdServ form(ctx, parent);
        form.CarregarOrdem(1);
        fromCounter = measure(form);
    });
    {
        TFormbalcao counter(context);
        watcher.ignore(&counter);
        counter.show();
        auto* button = counter.findChild<QPushButton*>(QStringLiteral("BitBtn6"));
        ASSERT_NE(button, nullptr);
        EXPECT_GE(button->height(), 96) << "the counter's own buttons stay large";
        button->click();
    }
    // The registered opener refers to local variables of this test, so it must be out of the
    // registry before the test ends.
    windowregistry::clear();
    ASSERT_TRUE(fromCounter.has_value());
    EXPECT_EQ(fromCounter->window, alone.window);
    // value() gives an invalid QSize for an unknown name, so a missing button fails here as well
    // as one of another size.
    for (auto it = alone.buttons.cbegin(); it != alone.buttons.cend(); ++it)
        EXPECT_EQ(fromCounter->buttons.value(it.key()), it.value()) << it.key().toStdString();
}

// The same button is clicked twice: NÃO must leave the row in the database, SIM takes the order
// and its service and leaves the window with no order loaded and the focus on the number.
TEST_F(TFormOrdServTest, DeletionAsksOnNaoAndThenTakesTheOrderWithItsLines)
{
    serviceorderstore::createOrder(main, kToday);
    serviceorderstore::addService(main, *serviceorders::readOrder(main, 1), QStringLiteral("X"), money("1"), money("1"));
    auto form = open();
    form->CarregarOrdem(1);

    watcher.setAnswer(QStringLiteral("NÃO"));
    click(form.get(), "btnExcluirOrdem");
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("Excluir definitivamente a ordem nº 1 e todos os seus itens?")).size(), 1);
    EXPECT_TRUE(serviceorders::readOrder(main, 1).has_value());

    watcher.setAnswer(QStringLiteral("SIM"));
    click(form.get(), "btnExcluirOrdem");
    EXPECT_FALSE(serviceorders::readOrder(main, 1).has_value());
    EXPECT_TRUE(serviceorderitems::itemsAndTotals(main, 1).services.empty());
    EXPECT_EQ(form->numeroOrdem(), 0);
    // The window's own focus: the message window that just closed leaves no window active offscreen.
    EXPECT_EQ(form->focusWidget(), find<QLineEdit>(form.get(), "edtNumero"));
}

// The move tries to save first. When that fails the window stays on order 1 with TV still typed,
// and the message count of 1 shows that the abandoned move adds no message of its own.
TEST_F(TFormOrdServTest, AFailedSaveIsShownOnceAndAbandonsTheMove)
{
    serviceorderstore::createOrder(main, kToday);
    serviceorderstore::createOrder(main, kToday);
    auto form = open();
    form->CarregarOrdem(1);
    find<QLineEdit>(form.get(), "edtEquipamento")->setText(QStringLiteral("TV"));
    // Another terminal deletes the order meanwhile: the save finds no row to write.
    serviceorderstore::deleteOrder(main, 1);

    watcher.clear();
    click(form.get(), "btnProximo");
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("Não foi possível salvar a ordem de serviço.")).size(), 1)
        << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(watcher.messages().size(), 1);
    EXPECT_EQ(form->numeroOrdem(), 1);
    EXPECT_EQ(find<QLineEdit>(form.get(), "edtEquipamento")->text(), QStringLiteral("TV"));

    // Closing tells the failure again but lets the window go: the order is not there to keep the edits.
    click(form.get(), "btnFechar");
    EXPECT_FALSE(form->isVisible());
}

// The billing fields are written straight into the row, so no sale has to be made. Order 2 is
// loaded into the same window afterwards to show that the label is cleared and not left over from
// order 1.
TEST_F(TFormOrdServTest, ABilledOrderShowsTheSaleThatBilledIt)
{
    serviceorderstore::createOrder(main, kToday);
    serviceorderstore::createOrder(main, kToday);
    main.execute(QStringLiteral("update ORDSERVICO set FATURADO = 'S', NOTAFAT = 30007, CAIXAFAT = 3, TERMINALFAT = 2 "
                                "where CODIGO = 1"));
    auto form = open();
    form->CarregarOrdem(1);
    EXPECT_EQ(text(form.get(), "lblFaturada"), QStringLiteral("Faturada na venda 30007 (caixa 3, terminal 2)"));
    form->CarregarOrdem(2);
    EXPECT_TRUE(text(form.get(), "lblFaturada").isEmpty());
}

} // namespace
