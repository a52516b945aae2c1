#include "foundation/RegisterKit.h"
#include "foundation/RegisterWindow.h"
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
using registerwindow::Record;

namespace {

// A small register on TIPOS (code, name, a value) and its declared window,
// with the rules a module would give it.
struct Row {
    qint64 id = 0;
    int codigo = 0;
    QString nome;
    Currency valor;
};

const RegisterTable<Row>& table()
{
    static const RegisterTable<Row> s({QStringLiteral("register window test"), QStringLiteral("TIPOS"),
                                       QStringLiteral("CODIGO"), {QStringLiteral("CODIGO"), QStringLiteral("NOME")},
                                       {{QStringLiteral("CODIGO")}}, QStringLiteral("O registro %1 sumiu.")},
                                      &Row::id,
                                      {column("CODIGO", &Row::codigo), column("NOME", &Row::nome),
                                       column("VALOR", &Row::valor)});
    return s;
}

Record recordOf(const Row& r)
{
    return {r.id, {{QStringLiteral("CODIGO"), r.codigo}, {QStringLiteral("NOME"), r.nome.trimmed()},
                   {QStringLiteral("VALOR"), r.valor}}};
}

Row rowOf(const Record& r)
{
    return {r.id, r.code(), r.text(QStringLiteral("NOME")), r.values.value(QStringLiteral("VALOR")).toCurrency()};
}

int greatestPlusOne(fb::Transaction& t)
{
    return t.queryFirst(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM TIPOS"))->at(0).toInt();
}

registerwindow::SaveResult save(fb::Connection& db, const Record& before, const Record& after, CodeOrigin origin)
{
    registerwindow::SaveResult result;
    registerwindow::Record stored = after;
    registerwait::write(db, [&](fb::Transaction& t) {
        result = {};
        stored = after;
        if (stored.text(QStringLiteral("NOME")).isEmpty()) {
            result = {QStringLiteral("Informe o nome."), QStringLiteral("NOME"), {}};
            return;
        }
        const auto holder = table().byCode(t, stored.code());
        if (holder && holder->id != before.id) {
            if (origin == CodeOrigin::Typed) {
                result = {QStringLiteral("O código %1 já pertence a outro registro.").arg(stored.code()),
                          QStringLiteral("CODIGO"), {}};
                return;
            }
            stored.values[QStringLiteral("CODIGO")] = greatestPlusOne(t);
        }
        Row row = rowOf(stored);
        if (before.id == 0)
            table().insert(t, row);
        else
            table().saveChanged(t, rowOf(before), row);
        result.stored = recordOf(row);
    });
    return result;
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
    t.closeQuestion = QStringLiteral("Fechar sem salvar?");
    t.notFoundQuestion = [](int code) { return QStringLiteral("O código %1 não existe. Cadastrar?").arg(code); };
    t.deleteQuestion = [](const Record& r) { return QStringLiteral("Excluir o registro %1?").arg(r.code()); };
    d.rules.byCode = [](fb::Connection& db, int code) -> std::optional<Record> {
        const auto r = table().byCode(db, code);
        return r ? std::optional(recordOf(*r)) : std::nullopt;
    };
    d.rules.nextCode = [](fb::Connection& db) {
        return db.queryFirst(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM TIPOS"))->at(0).toInt();
    };
    d.rules.fresh = [](int code) { return recordOf({0, code, {}, {}}); };
    d.rules.save = &save;
    d.rules.remove = [](fb::Connection& db, const Record& r) {
        table().remove(db, rowOf(r));
        return QString();
    };
    return d;
}

class TestWindow : public RegisterWindow {
public:
    explicit TestWindow(fb::Connection& db) : RegisterWindow(declaration(), db, nullptr) { finishTabOrder(); }
    using RegisterWindow::unsavedChanges;
};

class RegisterWindowTest : public StoreTest {
protected:
    RegisterWindowTest()
    {
        for (auto [code, name] : {std::pair{1, "BEBIDAS"}, {3, "FRIOS"}}) {
            Row r{0, code, QString::fromLatin1(name), Currency::fromUnits(code)};
            table().insert(main, r);
        }
        openWindow();
    }
    ~RegisterWindowTest() override { form.reset(); }

    void openWindow()
    {
        form.reset();
        form = std::make_unique<TestWindow>(main);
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

    std::unique_ptr<TestWindow> form;
};

// How each state is reached, and what it is: whether closing asks first.
TEST_F(RegisterWindowTest, TheStatesAndWhetherClosingAsks)
{
    enum class Step { Nothing, Stored, Changed, Novo, TypedNew };
    const struct {
        Step step;
        RegisterWindow::Mode mode;
        bool closeAsks;
        const char* code;
    } cases[] = {
        {Step::Nothing, RegisterWindow::Mode::None, false, ""},
        {Step::Stored, RegisterWindow::Mode::Browse, false, "3"},
        {Step::Changed, RegisterWindow::Mode::Edit, true, "3"},
        {Step::Novo, RegisterWindow::Mode::Insert, true, "4"},
        {Step::TypedNew, RegisterWindow::Mode::Insert, true, "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.step));
        openWindow();
        watcher.setAnswer(QStringLiteral("S"));
        if (c.step == Step::Stored || c.step == Step::Changed)
            enter("EditCodigo", QStringLiteral("3"));
        if (c.step == Step::Changed)
            type("EditNOME", QStringLiteral("x"));
        if (c.step == Step::Novo)
            click("BtNovo");
        if (c.step == Step::TypedNew)
            enter("EditCodigo", QStringLiteral("9"));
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
    Row other{0, 4, QStringLiteral("OUTRO"), {}};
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
            Row other{0, 7, QStringLiteral("OUTRO"), {}};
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
        Row r{0, code, QStringLiteral("GRUPO %1").arg(code), {}};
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
    ASSERT_EQ(listed.shown().value_or(Record{}).code(), 5);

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
