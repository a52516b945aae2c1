#include "kit/RegisterWindow.h"
#include "store/RegisterKit.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

using namespace testing_support;
using registerwindow::CodeOrigin;

namespace {

// A small register on TIPOS (code, name, a value, and a quantity kept in the
// row but not on the screen) and its declared window, with the rules a module
// would give it.
struct Item {
    qint64 id = 0;
    int codigo = 0;
    QString nome;
    Currency quant;
    Currency valor;
};

const RegisterTable<Item>& table()
{
    static const RegisterTable<Item> s({QStringLiteral("register window test"), QStringLiteral("TIPOS"),
                                        QStringLiteral("CODIGO"), {QStringLiteral("CODIGO"), QStringLiteral("NOME")},
                                        {{QStringLiteral("CODIGO")}}, QStringLiteral("O registro %1 sumiu.")},
                                       &Item::id,
                                       {column("CODIGO", &Item::codigo), column("NOME", &Item::nome),
                                        column("QUANT", &Item::quant), column("VALOR", &Item::valor)});
    return s;
}

Saved<Item> save(fb::Connection& db, const std::optional<Item>& before, Item after, bool proposedCode)
{
    SaveRules<Item> rules;
    rules.code.takenMessage = [](const fb::Value& code) {
        return QStringLiteral("O código %1 já pertence a outro registro.").arg(code.toInt());
    };
    rules.refusal = [](const Item& r) -> std::pair<QString, QString> {
        if (r.nome.isEmpty())
            return {QStringLiteral("Informe o nome."), QStringLiteral("NOME")};
        return {};
    };
    after.nome = after.nome.toUpper();
    return table().save(db, before, after, proposedCode, rules);
}

registerwindow::Declaration declaration()
{
    registerwindow::Declaration d;
    d.table = QStringLiteral("TIPOS");
    d.codeIsField = true;
    d.fields = {{QStringLiteral("Nome"), QStringLiteral("NOME")},
                {QStringLiteral("Valor"), QStringLiteral("VALOR"), registerwindow::FieldKind::Money}};
    d.buttons = {{"BtNovo", QStringLiteral("&Novo")},     {},
                 {"BtExcluir", QStringLiteral("&Excluir")}, {"BtSalvar", QStringLiteral("&Salvar")},
                 {"BtSair", QStringLiteral("Sai&r")},       {"BtPesquisar", QStringLiteral("&Pesquisar")}};
    registerwindow::Texts& t = d.texts;
    t.title = QStringLiteral("Registro de teste");
    t.codeCaption = QStringLiteral("Código");
    t.discardToSearch = QStringLiteral("Descartar e pesquisar outro?");
    t.discardToNew = QStringLiteral("Descartar e começar outro?");
    t.closeQuestion = QStringLiteral("Fechar sem salvar?");
    t.notFoundQuestion = [](int code) { return QStringLiteral("O código %1 não existe. Cadastrar?").arg(code); };
    t.deleteQuestion = [](const registerwindow::Row& r) { return QStringLiteral("Excluir o registro %1?").arg(r.code()); };
    d.rules = registerwindow::declare<Item>(table(), &save);
    return d;
}

class TestWindow : public RegisterWindow {
public:
    explicit TestWindow(fb::Connection& db, registerwindow::Declaration d = declaration())
        : RegisterWindow(std::move(d), db, nullptr)
    {
        finishTabOrder();
    }
    using RegisterWindow::unsavedChanges;
};

class RegisterWindowTest : public StoreTest {
protected:
    RegisterWindowTest()
    {
        for (auto [code, name] : {std::pair{1, "BEBIDAS"}, {3, "FRIOS"}}) {
            Item r{0, code, QString::fromLatin1(name), Currency::fromUnits(code * 10), Currency::fromUnits(code)};
            table().insert(main, r);
        }
        openWindow();
    }
    ~RegisterWindowTest() override { form.reset(); }

    void openWindow(registerwindow::Declaration d = declaration())
    {
        form.reset();
        form = std::make_unique<TestWindow>(main, std::move(d));
        watcher.ignore(form.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QLineEdit* edit(const char* name) const { return child<QLineEdit>(*form, name); }
    void click(const char* button)
    {
        child<QPushButton>(*form, button)->click();
        QTest::qWait(50);
    }
    // Types into a field, selected first, and leaves it by Enter.
    void enter(const char* field, const QString& text)
    {
        QLineEdit* e = edit(field);
        e->setFocus();
        e->selectAll();
        typeText(e, text);
        QTest::keyClick(e, Qt::Key_Return);
        QTest::qWait(100);
    }
    void type(const char* field, const QString& text)
    {
        QLineEdit* e = edit(field);
        e->setFocus();
        e->selectAll();
        typeText(e, text);
    }
    // Every question is answered by Enter, as its default button takes it.
    void answerByEnter()
    {
        watcher.handleOthers([](QWidget* w) {
            QWidget* focus = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(focus, Qt::Key_Return);
        });
    }
    int rows(const QString& where) const
    {
        return const_cast<fb::Connection&>(main)
            .queryFirst(QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE ") + where)
            ->at(0)
            .toInt();
    }
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }
    // What the keys queued has run: a field's leaving, and the refusal it tells.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // A key to the widget with the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* at = focusedWidget();
        ASSERT_NE(at, nullptr) << "no widget has the focus";
        QTest::keyClick(at, key, modifiers);
        settle();
    }
    std::string focusName() const
    {
        QWidget* at = focusedWidget();
        return at ? at->objectName().toStdString() : std::string("(nothing)");
    }
    // What another terminal stored in row 3 after the window read it.
    void changeElsewhere()
    {
        fb::Connection other(settingsFor(mainPath()));
        other.connect();
        other.execute(QStringLiteral("UPDATE TIPOS SET NOME = 'OUTRO', VALOR = 99 WHERE CODIGO = 3"));
    }

    std::unique_ptr<TestWindow> form;
};

// How each state is reached, and what it is: whether closing asks first. A
// new row nothing was typed into loses nothing.
TEST_F(RegisterWindowTest, TheStatesAndWhetherClosingAsks)
{
    enum class Step { Nothing, Stored, Changed, Novo, NovoTyped, TypedNew, TypedNewTyped };
    const struct {
        Step step;
        RegisterWindow::Mode mode;
        bool closeAsks;
        const char* code;
    } cases[] = {
        {Step::Nothing, RegisterWindow::Mode::None, false, ""},
        {Step::Stored, RegisterWindow::Mode::Browse, false, "3"},
        {Step::Changed, RegisterWindow::Mode::Edit, true, "3"},
        {Step::Novo, RegisterWindow::Mode::Insert, false, "4"},
        {Step::NovoTyped, RegisterWindow::Mode::Insert, true, "4"},
        {Step::TypedNew, RegisterWindow::Mode::Insert, false, "9"},
        {Step::TypedNewTyped, RegisterWindow::Mode::Insert, true, "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.step));
        openWindow();
        watcher.setAnswer(QStringLiteral("S"));
        if (c.step == Step::Stored || c.step == Step::Changed)
            enter("EditCodigo", QStringLiteral("3"));
        if (c.step == Step::Changed)
            type("EditNOME", QStringLiteral("x"));
        if (c.step == Step::Novo || c.step == Step::NovoTyped)
            click("BtNovo");
        if (c.step == Step::TypedNew || c.step == Step::TypedNewTyped)
            enter("EditCodigo", QStringLiteral("9"));
        if (c.step == Step::NovoTyped || c.step == Step::TypedNewTyped)
            type("EditNOME", QStringLiteral("x"));
        EXPECT_EQ(form->mode(), c.mode) << seen();
        EXPECT_EQ(edit("EditCodigo")->text(), QString::fromLatin1(c.code));
        EXPECT_EQ(form->unsavedChanges(), c.closeAsks);
        watcher.clear();
        watcher.setAnswer(QStringLiteral("N"));
        form->reject();
        QTest::qWait(30);
        EXPECT_EQ(watcher.messages().filter(QStringLiteral("Fechar sem salvar?")).size(), c.closeAsks ? 1 : 0) << seen();
        EXPECT_EQ(form->isVisible(), c.closeAsks);
    }
}

TEST_F(RegisterWindowTest, NovoProposesTheNextCodeAndTakesTheNextFreeOneWhenAnotherTerminalStoredIt)
{
    click("BtNovo");
    EXPECT_EQ(edit("EditCodigo")->text(), QStringLiteral("4"));
    EXPECT_EQ(focusedWidget(), edit("EditNOME"));
    type("EditNOME", QStringLiteral("padaria"));
    // Another terminal stores 4 meanwhile.
    Item other{0, 4, QStringLiteral("OUTRO"), {}, {}};
    table().insert(main, other);
    click("BtSalvar");
    EXPECT_EQ(rows(QStringLiteral("CODIGO = 5 AND NOME = 'PADARIA'")), 1) << seen();
    EXPECT_EQ(rows(QStringLiteral("CODIGO = 4 AND NOME = 'OUTRO'")), 1);
    EXPECT_EQ(form->mode(), RegisterWindow::Mode::Browse);
    EXPECT_EQ(edit("EditCodigo")->text(), QStringLiteral("5"));
}

// A typed code is the user's: held by another row (stored meanwhile, or typed
// over a stored row's code), it is refused naming the code and nothing is written.
TEST_F(RegisterWindowTest, ATypedCodeAnotherRowHoldsIsRefused)
{
    const struct {
        const char* name;
        bool recode; // a stored row given another's code, else a new row whose code was stored meanwhile
    } cases[] = {{"new", false}, {"recode", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watcher.setAnswer(QStringLiteral("S"));
        if (c.recode) {
            enter("EditCodigo", QStringLiteral("3"));
            type("EditCodigo", QStringLiteral("1"));
        } else {
            enter("EditCodigo", QStringLiteral("7"));
            type("EditNOME", QStringLiteral("limpeza"));
            Item other{0, 7, QStringLiteral("OUTRO"), {}, {}};
            table().insert(main, other);
        }
        watcher.clear();
        watcher.setAnswer(QStringLiteral("OK"));
        click("BtSalvar");
        const int code = c.recode ? 1 : 7;
        EXPECT_EQ(watcher.messages().filter(QStringLiteral("O código %1 já pertence a outro registro.").arg(code)).size(),
                  1)
            << seen();
        EXPECT_EQ(focusedWidget(), edit("EditCodigo"));
        EXPECT_EQ(rows(QStringLiteral("CODIGO = %1").arg(code)), 1);
        EXPECT_EQ(rows(QStringLiteral("CODIGO = 3 AND NOME = 'FRIOS'")), 1);
    }
}

// The questions that drop something open on "NÃO": Enter keeps the row and the typing.
TEST_F(RegisterWindowTest, TheDeleteAndDiscardQuestionsTakeNoByEnter)
{
    enter("EditCodigo", QStringLiteral("3"));
    answerByEnter();
    click("BtExcluir");
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("Excluir o registro 3?")).size(), 1) << seen();
    EXPECT_EQ(rows(QStringLiteral("CODIGO = 3")), 1);

    type("EditNOME", QStringLiteral("frios finos"));
    watcher.clear();
    enter("EditCodigo", QStringLiteral("1"));
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("Descartar e pesquisar outro?")).size(), 1) << seen();
    EXPECT_EQ(edit("EditCodigo")->text(), QStringLiteral("3"));
    EXPECT_EQ(edit("EditNOME")->text(), QStringLiteral("FRIOS FINOS"));
    EXPECT_EQ(form->mode(), RegisterWindow::Mode::Edit);

    // Answered yes, the delete goes through and the window shows nothing.
    watcher.handleOthers(nullptr);
    watcher.setAnswer(QStringLiteral("S"));
    click("BtExcluir");
    EXPECT_EQ(rows(QStringLiteral("CODIGO = 3")), 0);
    EXPECT_EQ(form->mode(), RegisterWindow::Mode::None);
    EXPECT_TRUE(edit("EditCodigo")->text().isEmpty());
}

// A field whose text cannot be stored is refused naming it, with the focus
// there, and nothing is written.
// The code box keeps every key typed; what is no code is refused by name,
// never read as another code with a key dropped.
TEST_F(RegisterWindowTest, ACodeThatIsNoNumberIsKeptAsTypedAndRefused)
{
    for (const char* typed : {"3a", "-3", "3,5", "99999999999"}) {
        SCOPED_TRACE(typed);
        openWindow();
        watcher.clear();
        watcher.setAnswer(QStringLiteral("OK"));
        enter("EditCodigo", QString::fromLatin1(typed));
        EXPECT_EQ(edit("EditCodigo")->text(), QString::fromLatin1(typed));
        ASSERT_FALSE(watcher.messages().isEmpty()) << seen();
        EXPECT_TRUE(watcher.messages().last().contains(registerwindow::kNumericCode)) << seen();
        EXPECT_EQ(form->mode(), RegisterWindow::Mode::None) << "no row was found or begun";
    }
}

TEST_F(RegisterWindowTest, AFieldThatCannotBeStoredIsRefusedNamingIt)
{
    const struct {
        const char* field;
        const char* text; // put there as pasted, past the field's typing rules
        const char* refusal;
    } cases[] = {
        {"EditVALOR", "doze", "O valor de Valor não é um número válido."},
        {"EditNOME", "caf\u00e9 \u2603", "Nome"},
        {"EditNOME", "", "Informe o nome."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        openWindow();
        watcher.setAnswer(QStringLiteral("S"));
        enter("EditCodigo", QStringLiteral("3"));
        type("EditNOME", QStringLiteral("frios"));
        edit(c.field)->setText(QString::fromUtf8(c.text));
        watcher.clear();
        watcher.setAnswer(QStringLiteral("OK"));
        click("BtSalvar");
        ASSERT_EQ(watcher.messages().size(), 1) << seen();
        EXPECT_TRUE(watcher.messages().first().contains(QString::fromUtf8(c.refusal))) << seen();
        EXPECT_EQ(focusedWidget(), edit(c.field));
        EXPECT_EQ(rows(QStringLiteral("CODIGO = 3 AND NOME = 'FRIOS' AND VALOR = 3")), 1);
    }
}

// A field refused keeps what was typed and keeps the row from being saved:
// told as it is left (the focus back in it when left by Enter, where Tab led
// when left by Tab), and again by the save, which gives it the focus. Typed
// again, the row goes through.
TEST_F(RegisterWindowTest, ARefusedFieldKeepsItsTextBlocksTheSaveAndTakesTheFocusBack)
{
    enum class Leave { Tab, Enter, NotLeft };
    const struct {
        const char* field;
        const char* typed;
        Leave leave;
        const char* refusal;
        bool refusedWhenLeft;
        const char* retyped;
        const char* stored; // the row once typed again
    } cases[] = {
        {"EditVALOR", "doze", Leave::Tab, "O valor de Valor não é um número válido.", true, "12",
         "NOME = 'FRIOS' AND VALOR = 12"},
        {"EditVALOR", "doze", Leave::Enter, "O valor de Valor não é um número válido.", true, "12",
         "NOME = 'FRIOS' AND VALOR = 12"},
        {"EditVALOR", "1,2,3", Leave::NotLeft, "O valor de Valor não é um número válido.", false, "7",
         "NOME = 'FRIOS' AND VALOR = 7"},
        {"EditNOME", "", Leave::Tab, "Informe o nome.", false, "frios finos", "NOME = 'FRIOS FINOS' AND VALOR = 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        main.execute(QStringLiteral("UPDATE TIPOS SET NOME = 'FRIOS', VALOR = 3 WHERE CODIGO = 3"));
        openWindow();
        watcher.setAnswer(QStringLiteral("S"));
        enter("EditCodigo", QStringLiteral("3"));
        watcher.clear();
        watcher.setAnswer(QStringLiteral("OK"));
        QLineEdit* field = edit(c.field);
        type(c.field, QString::fromUtf8(c.typed));
        if (QString::fromUtf8(c.typed).isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        if (c.leave != Leave::NotLeft)
            press(c.leave == Leave::Tab ? Qt::Key_Tab : Qt::Key_Return);
        EXPECT_EQ(watcher.messages().size(), c.refusedWhenLeft ? 1 : 0) << seen();
        if (c.refusedWhenLeft) {
            EXPECT_TRUE(watcher.messages().first().contains(QString::fromUtf8(c.refusal))) << seen();
            if (c.leave == Leave::Enter)
                EXPECT_EQ(focusedWidget(), field) << focusName();
            else
                EXPECT_NE(focusedWidget(), field) << "left by Tab, the focus goes where Tab led";
        }
        EXPECT_EQ(field->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(form->mode(), RegisterWindow::Mode::Edit);

        watcher.clear();
        click("BtSalvar");
        ASSERT_EQ(watcher.messages().size(), 1) << seen();
        EXPECT_TRUE(watcher.messages().first().contains(QString::fromUtf8(c.refusal))) << seen();
        EXPECT_EQ(focusedWidget(), field) << focusName();
        EXPECT_EQ(field->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(rows(QStringLiteral("CODIGO = 3 AND NOME = 'FRIOS' AND VALOR = 3 AND QUANT = 30")), 1);

        watcher.clear();
        type(c.field, QString::fromUtf8(c.retyped));
        click("BtSalvar");
        EXPECT_TRUE(watcher.messages().isEmpty()) << seen();
        EXPECT_EQ(rows(QStringLiteral("CODIGO = 3 AND QUANT = 30 AND ") + QString::fromLatin1(c.stored)), 1);
        EXPECT_EQ(form->mode(), RegisterWindow::Mode::Browse);
    }
}

// Enter from the last field saves the row typed, the last value with it:
// pressing the save where the register says so, else reaching it, and the
// next Enter saves.
TEST_F(RegisterWindowTest, EnterFromTheLastFieldSavesTheRowTyped)
{
    for (const bool presses : {false, true}) {
        SCOPED_TRACE(presses ? "Enter presses the save" : "Enter reaches the save");
        registerwindow::Declaration d = declaration();
        d.enterInLastFieldSaves = presses;
        openWindow(std::move(d));
        main.execute(QStringLiteral("DELETE FROM TIPOS WHERE CODIGO = 4"));
        click("BtNovo");
        ASSERT_EQ(edit("EditCodigo")->text(), QStringLiteral("4"));
        type("EditNOME", QStringLiteral("padaria"));
        press(Qt::Key_Return);
        ASSERT_EQ(focusedWidget(), edit("EditVALOR")) << focusName();
        type("EditVALOR", QStringLiteral("12"));
        press(Qt::Key_Return);
        if (!presses) {
            EXPECT_EQ(rows(QStringLiteral("CODIGO = 4")), 0) << "reaching the save saves nothing yet";
            ASSERT_EQ(focusedWidget(), child<QPushButton>(*form, "BtSalvar")) << focusName();
            press(Qt::Key_Return);
        }
        EXPECT_TRUE(watcher.messages().isEmpty()) << seen();
        EXPECT_EQ(rows(QStringLiteral("CODIGO = 4 AND NOME = 'PADARIA' AND VALOR = 12")), 1);
        EXPECT_EQ(form->mode(), RegisterWindow::Mode::Browse);
    }
}

// "Novo" with changes on the screen asks first, on "NÃO": Enter keeps the row
// and what was typed; "SIM" starts the new one. Without changes it asks nothing.
TEST_F(RegisterWindowTest, NovoWithChangesAsksOpeningOnNao)
{
    enum class Change { None, TypedNotLeft, Taken, Refused };
    const struct {
        Change change;
        const char* field;
        const char* typed;
    } cases[] = {
        {Change::None, "EditNOME", "FRIOS"},
        {Change::TypedNotLeft, "EditNOME", "FRIOS FINOS"},
        {Change::Taken, "EditVALOR", "7"},
        {Change::Refused, "EditVALOR", "doze"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.change));
        openWindow();
        watcher.setAnswer(QStringLiteral("S"));
        enter("EditCodigo", QStringLiteral("3"));
        watcher.setAnswer(QStringLiteral("OK"));
        if (c.change != Change::None) {
            type(c.field, QString::fromLatin1(c.typed));
            if (c.change != Change::TypedNotLeft)
                press(Qt::Key_Tab);
        }
        watcher.clear();
        answerByEnter();
        click("BtNovo");
        watcher.handleOthers(nullptr);
        const bool asks = c.change != Change::None;
        EXPECT_EQ(watcher.messages().filter(QStringLiteral("Descartar e começar outro?")).size(), asks ? 1 : 0)
            << seen();
        if (asks) {
            EXPECT_EQ(form->mode(), RegisterWindow::Mode::Edit);
            EXPECT_EQ(edit("EditCodigo")->text(), QStringLiteral("3"));
            EXPECT_EQ(edit(c.field)->text(), QString::fromLatin1(c.typed));
            watcher.setAnswer(QStringLiteral("S"));
            click("BtNovo");
        }
        EXPECT_EQ(form->mode(), RegisterWindow::Mode::Insert);
        EXPECT_EQ(edit("EditCodigo")->text(), QStringLiteral("4"));
        EXPECT_TRUE(edit("EditNOME")->text().isEmpty());
        EXPECT_EQ(edit("EditVALOR")->text(), QStringLiteral("0,00"));
        EXPECT_EQ(rows(QStringLiteral("CODIGO = 3 AND NOME = 'FRIOS' AND VALOR = 3")), 1);
    }
}

// What comes next to the screen replaces the whole row: nothing of the row
// shown before (a value taken from a field, a column the screen does not
// show) is saved with the next one.
TEST_F(RegisterWindowTest, WhatComesNextReplacesTheWholeRow)
{
    enum class Next { LookUp, Novo, DeleteThenNew };
    const struct {
        Next next;
        const char* code;   // of the row then on the screen
        const char* name;   // typed into it, where it is new
        const char* stored; // where it stands after the save
    } cases[] = {
        {Next::LookUp, "1", nullptr, "CODIGO = 1 AND NOME = 'BEBIDAS' AND QUANT = 10 AND VALOR = 1"},
        {Next::Novo, "4", "padaria", "CODIGO = 4 AND NOME = 'PADARIA' AND QUANT = 0 AND VALOR = 0"},
        {Next::DeleteThenNew, "9", "limpeza", "CODIGO = 9 AND NOME = 'LIMPEZA' AND QUANT = 0 AND VALOR = 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        openWindow();
        watcher.setAnswer(QStringLiteral("S"));
        enter("EditCodigo", QStringLiteral("3"));
        type("EditVALOR", QStringLiteral("7"));
        press(Qt::Key_Tab);
        ASSERT_EQ(form->current().value(QStringLiteral("VALOR")).toCurrency(), Currency::fromUnits(7));
        watcher.clear();
        if (c.next == Next::LookUp)
            enter("EditCodigo", QString::fromLatin1(c.code));
        if (c.next == Next::Novo)
            click("BtNovo");
        if (c.next == Next::DeleteThenNew) {
            click("BtExcluir");
            ASSERT_EQ(form->mode(), RegisterWindow::Mode::None) << seen();
            EXPECT_TRUE(edit("EditVALOR")->text().isEmpty());
            enter("EditCodigo", QString::fromLatin1(c.code));
        }
        ASSERT_EQ(edit("EditCodigo")->text(), QString::fromLatin1(c.code)) << seen();
        EXPECT_NE(edit("EditVALOR")->text(), QStringLiteral("7"));
        if (c.name)
            type("EditNOME", QString::fromLatin1(c.name));
        watcher.clear();
        click("BtSalvar");
        EXPECT_TRUE(watcher.messages().isEmpty()) << seen();
        EXPECT_EQ(rows(QString::fromLatin1(c.stored)), 1);
        EXPECT_EQ(rows(QStringLiteral("CODIGO = 3 AND NOME = 'FRIOS' AND QUANT = 30 AND VALOR = 3")),
                  c.next == Next::DeleteThenNew ? 0 : 1);
    }
}

// Moving through the fields, by Tab and back or by Enter, changes nothing of
// the row: the save that follows writes nothing, so what another terminal
// stored meanwhile stands.
TEST_F(RegisterWindowTest, MovingTheFocusNeverChangesTheRow)
{
    const struct {
        const char* name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys; // from the first field
        bool saveByEnter; // the walk ends on the save, which Enter presses
    } cases[] = {
        {"Tab and back",
         {{Qt::Key_Tab, Qt::NoModifier},
          {Qt::Key_Tab, Qt::NoModifier},
          {Qt::Key_Backtab, Qt::ShiftModifier},
          {Qt::Key_Backtab, Qt::ShiftModifier},
          {Qt::Key_Backtab, Qt::ShiftModifier},
          {Qt::Key_Tab, Qt::NoModifier}},
         false},
        {"Enter", {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWindow();
        // Stored with blanks the field does not show: a name read back from it would differ.
        main.execute(QStringLiteral("UPDATE TIPOS SET NOME = 'FRIOS  ', VALOR = 3 WHERE CODIGO = 3"));
        watcher.setAnswer(QStringLiteral("S"));
        enter("EditCodigo", QStringLiteral("3"));
        ASSERT_EQ(focusedWidget(), edit("EditNOME")) << focusName();
        watcher.clear();
        for (const auto& [key, modifiers] : c.keys)
            press(key, modifiers);
        EXPECT_TRUE(watcher.messages().isEmpty()) << seen();
        EXPECT_EQ(form->mode(), RegisterWindow::Mode::Browse);
        EXPECT_FALSE(form->unsavedChanges());
        ASSERT_TRUE(form->shown().has_value());
        EXPECT_TRUE(form->current() == *form->shown());
        changeElsewhere();
        if (c.saveByEnter) {
            ASSERT_EQ(focusedWidget(), child<QPushButton>(*form, "BtSalvar")) << focusName();
            press(Qt::Key_Return);
        } else {
            click("BtSalvar");
        }
        EXPECT_TRUE(watcher.messages().isEmpty()) << seen();
        EXPECT_EQ(rows(QStringLiteral("CODIGO = 3 AND NOME = 'OUTRO' AND VALOR = 99 AND QUANT = 30")), 1);
        EXPECT_EQ(edit("EditNOME")->text(), QStringLiteral("OUTRO")) << "the screen shows what is stored";
    }
}

} // namespace

namespace {

// The same register with its list beside the fields and no delete question
// of its own: the window's own names the row.
class ListedWindow : public RegisterWindow {
public:
    explicit ListedWindow(fb::Connection& db) : RegisterWindow(listed(), db, nullptr) { finishTabOrder(); }
    using RegisterWindow::list;

private:
    static registerwindow::Declaration listed()
    {
        registerwindow::Declaration d = declaration();
        d.texts.deleteQuestion = nullptr;
        d.list = [](fb::Connection& db) {
            const QString unread = QStringLiteral("Lista ilegível.");
            return listSetupOf(db, table().engine(),
                               {QStringLiteral("DBGrid1"), {QStringLiteral("Código"), QStringLiteral("Nome")}, {90},
                                unread, unread, unread});
        };
        return d;
    }
};

// After "NÃO", after a delete another terminal's lock refused (given up by
// Esc) and after a row gone meanwhile, the list's highlight stays on the row
// the user chose, and the question names that row.
TEST_F(RegisterWindowTest, TheListKeepsTheChosenRowAfterNoARefusalOrAFailureAndTheQuestionNamesIt)
{
    for (int code : {5, 7, 9}) {
        Item r{0, code, QStringLiteral("GRUPO %1").arg(code), {}, {}};
        table().insert(main, r);
    }
    form.reset();
    ListedWindow listed(main);
    watcher.ignore(&listed);
    listed.show();
    QApplication::setActiveWindow(&listed);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&listed));
    QTableView* grid = listed.list()->grid();
    const auto highlighted = [&] {
        return grid->model()->index(grid->currentIndex().row(), 0).data().toString().trimmed();
    };
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down); // 1, 3, 5: the third row
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(highlighted(), QStringLiteral("5"));
    ASSERT_TRUE(listed.shown().has_value());
    ASSERT_EQ(listed.shown()->code(), 5);

    // "NÃO" by Enter.
    answerByEnter();
    child<QPushButton>(&listed, "BtExcluir")->click();
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("Excluir o registro 5 - GRUPO 5?")).size(), 1) << seen();
    EXPECT_EQ(rows(QStringLiteral("CODIGO = 5")), 1);
    EXPECT_EQ(highlighted(), QStringLiteral("5"));

    // "SIM", but another terminal holds the row; Esc gives the wait up.
    fb::Connection other(settingsFor(mainPath()));
    other.connect();
    std::optional<fb::Transaction> holder(other.begin());
    holder->execute(QStringLiteral("UPDATE TIPOS SET NOME = NOME WHERE CODIGO = 5"));
    const registerwait::Observer program = registerwait::observer();
    registerwait::setObserver([&](int seconds) {
        if (seconds == 1)
            QCoreApplication::postEvent(qApp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        program(seconds);
    });
    const auto restore = qScopeGuard([&] { registerwait::setObserver(program); });
    watcher.handleOthers(nullptr);
    watcher.setAnswer(QStringLiteral("S"));
    watcher.clear();
    child<QPushButton>(&listed, "BtExcluir")->click();
    holder.reset();
    EXPECT_FALSE(watcher.messages().filter(QStringLiteral("O registro 5 está sendo alterado")).isEmpty()) << seen();
    EXPECT_EQ(rows(QStringLiteral("CODIGO = 5")), 1);
    EXPECT_EQ(highlighted(), QStringLiteral("5"));

    // Another terminal deletes it: the list read again keeps the user's place, not the first row.
    other.execute(QStringLiteral("DELETE FROM TIPOS WHERE CODIGO = 5"));
    listed.list()->reload(QStringLiteral("5"));
    EXPECT_EQ(highlighted(), QStringLiteral("7"));
}

} // namespace
