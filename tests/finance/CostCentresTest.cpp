/*
 * Drives the cost centre window against a real test database: fields are filled, buttons clicked
 * or keys sent, and the CENTROCUSTO table is then read back to see what was written. Questions and
 * error boxes are answered and recorded by the fixture's watcher, so the answer has to be set
 * before the click or key that raises the question. Two tests also call the rules behind the
 * window directly, for reading a code from text and for proposing the next one. The rows seeded
 * before the window opens decide which row it shows first.
 */
#include "finance/CostCentres.h"
#include "finance/UnitCentroCusto.h"
#include "kit/HouseDialog.h"
#include "platform/widgets/RowGrid.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

class CostCentres : public StoreTest {
protected:
    // The ID is kept 100 away from the code, so code 4 has ID 104 and a mix-up of the two columns
    // would not pass unnoticed.
    void seed(int codigo, const QString& nome) { seedCostCentre(main, {.id = 100 + codigo, .code = codigo, .name = nome}); }

    // Gives each row as "code name", sorted by code, so that a whole table can be compared in one
    // expectation whatever the order of insertion.
    QStringList stored()
    {
        QStringList out;
        for (const fb::Row& r : main.query(QStringLiteral("SELECT CODIGO, NOME FROM CENTROCUSTO ORDER BY CODIGO")))
            out << QStringLiteral("%1 %2").arg(r.at(0).toInt()).arg(r.at(1).toString());
        return out;
    }

    // The form is given to watcher.ignore before show(), so that the window under test is not
    // taken for a message box. Tests seed first and open afterwards.
    std::unique_ptr<TFormCentroCusto> open()
    {
        auto form = std::make_unique<TFormCentroCusto>(main);
        watcher.ignore(form.get());
        form->show();
        return form;
    }

    // The fields are found by object name: Edit1 holds the code and Edit2 the name, so renaming
    // either in the form breaks these helpers.
    static QLineEdit* code(TFormCentroCusto& f) { return child<QLineEdit>(f, "Edit1"); }
    static QLineEdit* name(TFormCentroCusto& f) { return child<QLineEdit>(f, "Edit2"); }
    // click() does nothing on a disabled button, so a button wrongly disabled shows up as a
    // missing effect in the table.
    static void press(TFormCentroCusto& f, const char* button) { child<QPushButton>(f, button)->click(); }

    // Looks for a part of the text in the messages recorded since the last clear(), so one box may
    // satisfy two checks, such as the window's sentence and the database's reason.
    bool shown(const QString& text) const
    {
        for (const QString& m : watcher.messages())
            if (m.contains(text))
                return true;
        return false;
    }
};

TEST(CostCentreCode, OnlyAWholeNumberAboveZeroIsACode)
{
    // Blanks around the number are accepted, so " 12 " is 12, but a letter after the digits
    // refuses the whole text instead of reading 12 from "12A".
    const struct {
        const char* text;
        std::optional<int> code;
    } cases[] = {{"", std::nullopt}, {"0", std::nullopt}, {"-2", std::nullopt}, {"12A", std::nullopt},
                 {"7", 7},           {" 12 ", 12}};
    for (const auto& c : cases)
        EXPECT_EQ(costcentres::codeOf(QString::fromLatin1(c.text)), c.code) << c.text;
}

TEST_F(CostCentres, NovoProposesTheHighestCodePlusOne)
{
    // An empty table proposes 1. With 3 and 7 stored the proposal is 8: the gap between them is
    // not filled.
    EXPECT_EQ(costcentres::proposeCode(main), 1);
    seed(3, QStringLiteral("ALUGUEL"));
    seed(7, QStringLiteral("LIMPEZA"));
    EXPECT_EQ(costcentres::proposeCode(main), 8);

    const auto form = open();
    EXPECT_EQ(code(*form)->text(), QStringLiteral("3")) << "the first row is shown";
    press(*form, "BtNovo");
    EXPECT_EQ(code(*form)->text(), QStringLiteral("8"));
    EXPECT_TRUE(name(*form)->text().isEmpty());
    name(*form)->setText(QStringLiteral("MANUTENCAO"));
    press(*form, "BtConfirme");
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("3 ALUGUEL"), QStringLiteral("7 LIMPEZA"), QStringLiteral("8 MANUTENCAO")}));
    // After saving, the window stands on the new row and not back on the first one.
    EXPECT_EQ(code(*form)->text(), QStringLiteral("8"));
}

TEST_F(CostCentres, AProposedCodeTakenMeanwhileIsDrawnAgain)
{
    seed(1, QStringLiteral("ALUGUEL"));
    const auto form = open();
    // Novo only proposes 2 and stores nothing, which leaves the code free for another terminal
    // until Confirme.
    press(*form, "BtNovo");
    ASSERT_EQ(code(*form)->text(), QStringLiteral("2"));
    // Another terminal stores code 2 first.
    fb::Connection other(main.settings());
    other.execute(QStringLiteral("INSERT INTO CENTROCUSTO (ID, CODIGO, NOME) VALUES (GEN_ID(CENTROCUSTO, 1), 2, 'OUTRO')"));
    name(*form)->setText(QStringLiteral("LIMPEZA"));
    press(*form, "BtConfirme");
    // The row of the other terminal keeps its name. A code proposed by Novo is replaced by the
    // next free one, whereas a code typed by the clerk addresses the row that has it.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("1 ALUGUEL"), QStringLiteral("2 OUTRO"), QStringLiteral("3 LIMPEZA")}));
    EXPECT_EQ(code(*form)->text(), QStringLiteral("3"));
}

TEST_F(CostCentres, ATypedExistingCodeRenamesItsRow)
{
    seed(4, QStringLiteral("ALUGUEL"));
    const auto form = open();
    // Novo is not pressed here, and that makes code 4 mean the existing row: its name changes and
    // no second row appears.
    code(*form)->setText(QStringLiteral("4"));
    name(*form)->setText(QStringLiteral("ALUGUEL LOJA 2"));
    press(*form, "BtConfirme");
    EXPECT_EQ(stored(), QStringList{QStringLiteral("4 ALUGUEL LOJA 2")});
}

TEST_F(CostCentres, ACodeOfZeroOrNotANumberWritesNothing)
{
    seed(4, QStringLiteral("ALUGUEL"));
    const auto form = open();
    for (const QString& typed : {QStringLiteral("0"), QStringLiteral("ABC"), QString()}) {
        // Without this clear, the message from the previous round would satisfy the check of the
        // next one.
        watcher.clear();
        code(*form)->setText(typed);
        // The name is filled in so that the code is the only thing left to refuse.
        name(*form)->setText(QStringLiteral("NOVO"));
        press(*form, "BtConfirme");
        EXPECT_TRUE(shown(QStringLiteral("Informe um código de centro de custo maior que zero."))) << typed.toStdString();
        EXPECT_EQ(stored(), QStringList{QStringLiteral("4 ALUGUEL")});
    }
}

TEST_F(CostCentres, DeletingAsksFirst)
{
    seed(4, QStringLiteral("ALUGUEL"));
    seed(5, QStringLiteral("LIMPEZA"));
    const auto form = open();
    code(*form)->setText(QStringLiteral("5"));
    watcher.setAnswer(QStringLiteral("NÃO"));
    press(*form, "BtExcluir");
    EXPECT_EQ(stored().size(), 2);
    // The code is typed again so that the second attempt does not depend on what the refused one
    // left in the field.
    code(*form)->setText(QStringLiteral("5"));
    watcher.setAnswer(QStringLiteral("SIM"));
    press(*form, "BtExcluir");
    EXPECT_EQ(stored(), QStringList{QStringLiteral("4 ALUGUEL")});
}

TEST_F(CostCentres, TheRowTheGridStandsOnIsTheOneShownAndDeleted)
{
    seed(4, QStringLiteral("ALUGUEL"));
    seed(5, QStringLiteral("LIMPEZA"));
    const auto form = open();
    auto* grid = child<RowGrid>(*form, "DBGrid1");
    grid->setFocus();
    // Moving in the grid must carry the fields along, because the deletion below is made without
    // typing a code.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(code(*form)->text(), QStringLiteral("5"));
    EXPECT_EQ(name(*form)->text(), QStringLiteral("LIMPEZA"));
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(code(*form)->text(), QStringLiteral("4"));

    watcher.setAnswer(QStringLiteral("SIM"));
    press(*form, "BtExcluir");
    EXPECT_EQ(stored(), QStringList{QStringLiteral("5 LIMPEZA")});
    // With row 4 gone, the fields show the row that remains instead of the deleted one.
    EXPECT_EQ(code(*form)->text(), QStringLiteral("5"));
}

TEST_F(CostCentres, AFailedWriteIsShownAndLeavesNoRow)
{
    // The trigger refuses each insert inside the database, so the failure comes from the write
    // itself and not from a check in the window.
    main.execute(QStringLiteral("CREATE EXCEPTION CENTRO_RECUSADO 'centro recusado'"));
    main.execute(QStringLiteral("CREATE TRIGGER CENTRO_RECUSA FOR CENTROCUSTO BEFORE INSERT AS BEGIN "
                                "EXCEPTION CENTRO_RECUSADO; END"));
    const auto form = open();
    press(*form, "BtNovo");
    name(*form)->setText(QStringLiteral("ALUGUEL"));
    press(*form, "BtConfirme");
    // Both texts are wanted: the window's own sentence and the reason given by the database.
    EXPECT_TRUE(shown(QStringLiteral("Não foi possível gravar o centro de custo.")));
    EXPECT_TRUE(shown(QStringLiteral("centro recusado")));
    EXPECT_TRUE(stored().isEmpty());
}

// The clerk types a name and presses Enter: Enter from the last field reaches Confirme, and Enter there saves.
TEST_F(CostCentres, EnterFromTheNameReachesConfirme)
{
    const auto form = open();
    form->activateWindow();
    // Keyboard focus exists only in an active window; without this wait focusWidget() could be
    // null or stale.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    code(*form)->setFocus();
    QTest::keyClicks(code(*form), QStringLiteral("4"));
    QTest::keyClick(code(*form), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), name(*form));
    // Typed in small letters and stored as LIMPEZA: the field or the save turns the name to
    // capitals.
    QTest::keyClicks(name(*form), QStringLiteral("limpeza"));
    QTest::keyClick(name(*form), Qt::Key_Return);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("BtConfirme"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("4 LIMPEZA")}) << watcher.messages().join(u'|').toStdString();
}

// A name typed and not confirmed is not dropped by Esc unasked: NÃO keeps the window and the
// typing, SIM closes writing nothing; nothing typed, or all of it confirmed, closes at once.
TEST_F(CostCentres, EscWithANameNotConfirmedAsksFirstAndWritesNothing)
{
    seed(3, QStringLiteral("ALUGUEL"));
    const struct {
        const char* what;
        const char* typed; // over the name shown; nullptr: nothing typed
        bool confirmed;
    } cases[] = {
        {"nothing typed", nullptr, false},
        {"a name typed", "LUZ", false},
        {"a name confirmed", "AGUA", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto form = open();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        if (c.typed) {
            name(*form)->setFocus();
            name(*form)->selectAll();
            QTest::keyClicks(name(*form), QString::fromLatin1(c.typed));
        }
        if (c.confirmed)
            press(*form, "BtConfirme");
        // Read after Confirme, so the confirmed name is part of the state that closing must leave
        // alone.
        const QStringList before = stored();
        // Drops whatever Confirme may have raised, so that windowsSeen() counts only what Esc
        // brings up.
        watcher.clear();
        watcher.setAnswer(QStringLiteral("NÃO"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Gives pending events 20 ms to run before the result of the key is checked.
        QTest::qWait(20);
        if (c.typed && !c.confirmed) {
            ASSERT_EQ(watcher.windowsSeen(), 1);
            EXPECT_TRUE(watcher.messages().last().contains(HouseDialog::kDiscardQuestion));
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(name(*form)->text(), QString::fromLatin1(c.typed)) << "what was typed stays";
            watcher.setAnswer(QStringLiteral("SIM"));
            QTest::keyClick(name(*form), Qt::Key_Escape);
            QTest::qWait(20);
            // The count is not cleared between the two presses, so 2 means one question for each
            // Esc.
            EXPECT_EQ(watcher.windowsSeen(), 2);
        } else {
            EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(stored(), before) << "closing writes nothing";
    }
}

} // namespace
