/*
 * Checks the price list of services twice over: first the servicelist functions against the
 * SERVICO table, then the window that edits the same table. A save takes the service being
 * changed, or none for a new one, with the three texts as typed, and answers with a refusal and
 * its field or with the stored service. The window tests show the form, type and click as a user
 * would, and compare messages, fields, focus and table. The watcher's answer must be set before
 * the click or key that brings up a question.
 */
#include "orders/ServicePriceList.h"
#include "kit/HouseDialog.h"
#include "orders/UnitCadServ.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace testing_support;
namespace sl = servicelist;

namespace {

class ServicePriceList : public StoreTest {
protected:
    // Passing no existing service makes save() create one. A refusal fails the test and shows its
    // text.
    qint64 stored(const QString& code, const QString& name, const QString& value)
    {
        const sl::SaveResult r = sl::save(main, std::nullopt, {code, name, value});
        EXPECT_TRUE(r.ok()) << r.refusal.toStdString();
        return r.saved.id;
    }
    int count() { return main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM SERVICO"))->at(0).toInt(); }
};

TEST_F(ServicePriceList, AnEntryIsRefusedNamingItsFieldOrStoredTrimmedInCapitals)
{
    // The refused cases use T1 several times before "0" is accepted under the same code. Had one
    // of them been stored, the accepted case would meet a code already taken. Zero is a valid
    // price, while a negative one, a text and five decimal places are not.
    const struct {
        const char *code, *name, *value;
        const char* refusal; // empty: stored
        sl::Field field;
    } cases[] = {
        {"", "TROCA DE TELA", "10", "Informe o codigo do servico.", sl::Field::Code},
        {"   ", "TROCA DE TELA", "10", "Informe o codigo do servico.", sl::Field::Code},
        {"T1", " ", "10", "Informe a descricao do servico.", sl::Field::Name},
        {"T1", "TROCA DE TELA", "", "Informe um valor valido para o servico.", sl::Field::Value},
        {"T1", "TROCA DE TELA", "-1", "Informe um valor valido para o servico.", sl::Field::Value},
        {"T1", "TROCA DE TELA", "abc", "Informe um valor valido para o servico.", sl::Field::Value},
        {"T1", "TROCA DE TELA", "1,23456", "Informe um valor valido para o servico.", sl::Field::Value},
        {"T1", "TROCA DE TELA", "0", "", sl::Field::None},
        {" t2 ", " limpeza interna ", "1.234,56", "", sl::Field::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "|" + c.name + "|" + c.value);
        const int before = count();
        const sl::SaveResult r = sl::save(main, std::nullopt, {QString::fromUtf8(c.code), QString::fromUtf8(c.name),
                                                    QString::fromUtf8(c.value)});
        EXPECT_EQ(r.refusal, QString::fromUtf8(c.refusal));
        EXPECT_EQ(r.field, c.field);
        // The table grows by one row for an accepted entry and by none for a refused one.
        EXPECT_EQ(count(), before + (r.ok() ? 1 : 0));
    }
    const std::optional<sl::Service> t2 = sl::byCode(main, QStringLiteral("T2"));
    ASSERT_TRUE(t2);
    EXPECT_EQ(t2->codigo, QStringLiteral("T2"));
    EXPECT_EQ(t2->nome, QStringLiteral("LIMPEZA INTERNA"));
    // The point in "1.234,56" separates thousands, so the value is 123456 cents.
    EXPECT_EQ(t2->valor, Currency::fromCents(123456));
    EXPECT_EQ(sl::byCode(main, QStringLiteral("T1"))->valor, Currency());
}

TEST_F(ServicePriceList, ACodeBelongsToOneServiceWhetherNewOrChangedButAServiceKeepsItsOwn)
{
    const qint64 a = stored(QStringLiteral("A1"), QStringLiteral("FORMATACAO"), QStringLiteral("80"));
    const qint64 b = stored(QStringLiteral("B1"), QStringLiteral("LIMPEZA"), QStringLiteral("50"));

    // The lower-case "a1" collides with "A1", so codes are compared in capitals, the way they are
    // stored.
    EXPECT_EQ(sl::save(main, std::nullopt, {QStringLiteral("a1"), QStringLiteral("OUTRO"), QStringLiteral("1")}).refusal,
              sl::kCodeTaken);
    // Giving B1 the code of another service is refused like a new duplicate, and the stored row
    // keeps B1.
    const sl::SaveResult recoded = sl::save(main, sl::byId(main, b), {QStringLiteral("A1"), QStringLiteral("LIMPEZA"), QStringLiteral("50")});
    EXPECT_EQ(recoded.refusal, sl::kCodeTaken);
    EXPECT_EQ(recoded.field, sl::Field::Code);
    EXPECT_EQ(sl::byId(main, b)->codigo, QStringLiteral("B1"));

    // The service being changed must not count as the holder of its own code, or no edit that
    // keeps the code could be saved. The value "95,5" becomes 9550 cents.
    const sl::SaveResult own = sl::save(main, sl::byId(main, a), {QStringLiteral("A1"), QStringLiteral("FORMATACAO COMPLETA"),
                                                  QStringLiteral("95,5")});
    ASSERT_TRUE(own.ok()) << own.refusal.toStdString();
    EXPECT_EQ(sl::byId(main, a)->nome, QStringLiteral("FORMATACAO COMPLETA"));
    EXPECT_EQ(sl::byId(main, a)->valor, Currency::fromCents(9550));
    // Two rows remain: the change updated a row and did not add one.
    EXPECT_EQ(count(), 2);
}

// Another terminal's service under the same code, committed between the check
// and the write, is met by the unique index and told as the same refusal.
TEST_F(ServicePriceList, TheIndexRefusesACodeAnotherTerminalStoredMeanwhile)
{
    main.execute(QStringLiteral("INSERT INTO SERVICO (ID, CODIGO, NOME, VALOR) VALUES (90, 'X9', 'OUTRO', 1)"));
    // This insert goes past save(), so it is the table itself that rejects the second X9.
    EXPECT_THROW(main.execute(QStringLiteral("INSERT INTO SERVICO (ID, CODIGO, NOME, VALOR) VALUES (91, 'X9', 'DE NOVO', 1)")),
                 fb::Error);
    EXPECT_EQ(sl::save(main, std::nullopt, {QStringLiteral("X9"), QStringLiteral("MEU"), QStringLiteral("2")}).refusal,
              sl::kCodeTaken);
}

class ServicePriceListForm : public ServicePriceList {
protected:
    void show(QWidget& form)
    {
        watcher.ignore(&form);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // The present text is selected first, so that what is typed replaces it and is not added to
    // it.
    static void type(QWidget& form, const char* field, const QString& text)
    {
        auto* e = child<QLineEdit>(form, field);
        e->setFocus();
        e->selectAll();
        typeText(e, text);
    }
    // The key goes to whichever widget has the focus, so a sequence of calls works only if the
    // form moves the focus as expected. The wait lets queued events run before the next step.
    static void press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
        QTest::qWait(100);
    }
    QString text(QWidget& form, const char* field) { return child<QLineEdit>(form, field)->text(); }
    // The messages shown, without the message window's title.
    QStringList told() const
    {
        QStringList out;
        // Each message is copied, because remove() changes the string it is called on.
        for (QString m : watcher.messages())
            out << m.remove(QStringLiteral("ATENÇÃO\n"));
        return out;
    }
    // Joins the recorded messages for the failure output, to tell which window came up
    // unexpectedly.
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }
};

TEST_F(ServicePriceListForm, AnEmptyListOpensOnTheCodeWithZeroAndHasNothingToDelete)
{
    TFormCadServ form(main);
    show(form);
    // An empty list leaves nothing to pick in the grid, so the window starts in the code field;
    // the next test shows that it starts in the grid when there is a service.
    EXPECT_EQ(focusedWidget(), child<QLineEdit>(form, "EditCodigo"));
    EXPECT_EQ(text(form, "EditCodigo"), QString());
    EXPECT_EQ(text(form, "EditValor"), QStringLiteral("0,00"));
    // With nothing selected the button only gives a notice; no question is asked.
    child<QPushButton>(form, "BtnExcluir")->click();
    EXPECT_EQ(told(), QStringList{QStringLiteral("Selecione um servico para excluir.")});
}

// The keyboard road: code, Enter, description, Enter, value, Enter on
// "SALVAR"; the new service is then the one shown, and the list has it.
TEST_F(ServicePriceListForm, EnterWalksTheFieldsToSalvarWhichStoresAndShowsTheNewService)
{
    // One service is stored beforehand so that the window opens with it shown and BtnNovo has
    // something to clear.
    stored(QStringLiteral("10"), QStringLiteral("FORMATACAO"), QStringLiteral("80"));
    TFormCadServ form(main);
    show(form);
    EXPECT_EQ(focusedWidget()->objectName(), QStringLiteral("DBGrid1"));
    EXPECT_EQ(text(form, "EditCodigo"), QStringLiteral("10"));

    child<QPushButton>(form, "BtnNovo")->click();
    EXPECT_EQ(text(form, "EditValor"), QStringLiteral("0,00"));
    // Typed into the focused widget without choosing a field, so the test also proves that BtnNovo
    // moved the focus to the code.
    typeText(QApplication::focusWidget(), QStringLiteral("2"));
    press(Qt::Key_Return);
    typeText(QApplication::focusWidget(), QStringLiteral("troca de tela"));
    press(Qt::Key_Return);
    typeText(QApplication::focusWidget(), QStringLiteral("150,00"));
    press(Qt::Key_Return);
    // An ASSERT, because the next Enter would otherwise go to some other widget and the checks
    // after it would mislead.
    ASSERT_EQ(focusedWidget()->objectName(), QStringLiteral("BtnSalvar"));
    press(Qt::Key_Return);

    EXPECT_EQ(told(), QStringList{QStringLiteral("Servico salvo com sucesso.")}) << seen();
    const std::optional<sl::Service> s = sl::byCode(main, QStringLiteral("2"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->nome, QStringLiteral("TROCA DE TELA"));
    EXPECT_EQ(s->valor, Currency::fromUnits(150));
    // After saving, the form holds the id of the new service, so a further save would have that
    // service to change.
    EXPECT_EQ(form.currentId(), s->id);
    // Codes sort as texts: "10" before "2".
    auto* grid = child<QTableView>(form, "DBGrid1");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("10"));
    // The grid's current row is the new service, although it is not the first one in the list.
    EXPECT_EQ(grid->model()->index(grid->currentIndex().row(), 0).data().toString(), QStringLiteral("2"));
}

TEST_F(ServicePriceListForm, ARefusedValueKeepsWhatWasTypedAndFocusesTheValue)
{
    TFormCadServ form(main);
    show(form);
    type(form, "EditCodigo", QStringLiteral("T1"));
    type(form, "EditNome", QStringLiteral("REVISAO"));
    type(form, "EditValor", QStringLiteral("-1"));
    child<QPushButton>(form, "BtnSalvar")->click();
    EXPECT_EQ(told(), QStringList{QStringLiteral("Informe um valor valido para o servico.")});
    // Gives the form time to move the focus after the message is closed.
    QTest::qWait(50);
    // The form's own focus widget is asked for, which Qt keeps even while the window is not the
    // active one.
    EXPECT_EQ(form.focusWidget(), child<QLineEdit>(form, "EditValor"));
    EXPECT_EQ(text(form, "EditNome"), QStringLiteral("REVISAO"));
    EXPECT_EQ(count(), 0);
}

// The question opens on "NÃO"; answered yes, the first remaining service is
// shown, and deleting the last one leaves empty fields.
TEST_F(ServicePriceListForm, DeletingAsksNamingTheCodeAndShowsWhatRemains)
{
    stored(QStringLiteral("A"), QStringLiteral("UM"), QStringLiteral("1"));
    stored(QStringLiteral("B"), QStringLiteral("DOIS"), QStringLiteral("2"));
    TFormCadServ form(main);
    show(form);
    // The answer is no, so the question must appear and both rows must stay.
    watcher.setAnswer(QStringLiteral("N"));
    child<QPushButton>(form, "BtnExcluir")->click();
    EXPECT_EQ(told(), QStringList{QStringLiteral("Deseja excluir o servico A?")});
    EXPECT_EQ(count(), 2);

    // The record is emptied, and the yes set next serves both deletions that follow.
    watcher.clear();
    watcher.setAnswer(QStringLiteral("S"));
    child<QPushButton>(form, "BtnExcluir")->click();
    EXPECT_EQ(count(), 1);
    // A is gone, so the window moves on to B without anything being chosen.
    EXPECT_EQ(text(form, "EditCodigo"), QStringLiteral("B"));
    child<QPushButton>(form, "BtnExcluir")->click();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(text(form, "EditCodigo"), QString());
    EXPECT_EQ(text(form, "EditValor"), QStringLiteral("0,00"));
    // An id of 0 means that no service is shown.
    EXPECT_EQ(form.currentId(), 0);
}

// A service typed and not saved is not dropped by Esc unasked: NÃO keeps the window and the
// typing, SIM closes writing nothing; nothing typed, or all of it saved, closes at once.
TEST_F(ServicePriceListForm, EscWithAServiceNotSavedAsksFirstAndWritesNothing)
{
    stored(QStringLiteral("T1"), QStringLiteral("TROCA DE TELA"), QStringLiteral("150"));
    const struct {
        const char* what;
        const char* typed; // over the description shown; nullptr: nothing typed
        bool saved;
    } cases[] = {
        {"nothing typed", nullptr, false},
        {"a description typed", "TROCA DE BATERIA", false},
        {"a description saved", "TROCA DE TELA GRANDE", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round needs a new form, since the one before it ends up closed.
        TFormCadServ form(main);
        show(form);
        if (c.typed)
            type(form, "EditNome", QString::fromLatin1(c.typed));
        if (c.saved)
            child<QPushButton>(form, "BtnSalvar")->click();
        // Read after the optional save, so that the comparison at the end is about closing alone
        // and not about the save.
        const QString before = main.queryFirst(QStringLiteral("SELECT NOME FROM SERVICO"))->at(0).toString();
        watcher.clear();
        watcher.setAnswer(QStringLiteral("NÃO"));
        const auto escape = [&form] {
            // Falls back to the form itself when no widget in it has the focus, so that Esc still
            // arrives.
            QTest::keyClick(form.focusWidget() ? form.focusWidget() : static_cast<QWidget*>(&form), Qt::Key_Escape);
            QTest::qWait(100);
        };
        escape();
        if (c.typed && !c.saved) {
            ASSERT_EQ(watcher.windowsSeen(), 1) << seen();
            EXPECT_TRUE(watcher.messages().last().contains(HouseDialog::kDiscardQuestion));
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(text(form, "EditNome"), QString::fromLatin1(c.typed)) << "what was typed stays";
            // The record is not cleared between the two answers, so the second question brings the
            // count from 1 to 2.
            watcher.setAnswer(QStringLiteral("SIM"));
            escape();
            EXPECT_EQ(watcher.windowsSeen(), 2);
        } else {
            // With nothing typed or everything saved, closing must not bring up any window.
            EXPECT_EQ(watcher.windowsSeen(), 0) << seen();
        }
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT NOME FROM SERVICO"))->at(0).toString(), before)
            << "closing writes nothing";
        EXPECT_EQ(count(), 1);
    }
    // The last round leaves the answer at NÃO, so it is set to OK before the test ends.
    watcher.setAnswer(QStringLiteral("OK"));
}

} // namespace
