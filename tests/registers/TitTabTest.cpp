/*
 * Drives the price-table title dialog with simulated keys and clicks against a Firebird database
 * and checks what ends up in EMPRESA.CHAVE, one text that packs three titles of 13 characters
 * each. A handler for the widget named FormTitTab has to be registered before TFormTitTab::run is
 * called, because it acts on the dialog while run is still in progress. A confirmed dialog makes
 * run return the titles; one closed without a successful write gives nullopt. The fixture reads
 * and writes the column with its own SQL, so stored values are checked independently of what the
 * dialog displays.
 */
#include "registers/UnitTitTab.h"

#include "platform/firebird/Connection.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;
using pricetitles::Titles;

namespace {

class TitTab : public StoreTest {
protected:
    // Needs at least one row in EMPRESA, since front() on an empty result is undefined.
    QString chave() { return main.query(QStringLiteral("SELECT CHAVE FROM EMPRESA")).front().at(0).toString(); }
    void setChave(const QString& value)
    {
        // There is no WHERE, so every row of EMPRESA gets the value.
        main.execute(QStringLiteral("UPDATE EMPRESA SET CHAVE = :C"), {{QStringLiteral("C"), value}});
    }

    // What the three fields show when the dialog opens.
    Titles shownOnOpening()
    {
        Titles shown;
        watcher.handle(QStringLiteral("FormTitTab"), [&](QWidget* w) {
            for (int i = 0; i < 3; ++i)
                shown[i] = child<QLineEdit>(w, QStringLiteral("Edit%1").arg(i + 1))->text();
            // Closing without confirming ends run with nullopt, so looking at the fields leaves
            // CHAVE as it was.
            w->close();
        });
        EXPECT_EQ(TFormTitTab::run(main, nullptr), std::nullopt);
        return shown;
    }

};

// The keyboard road: each title typed over the one shown, Enter to the next,
// Enter on "Confirme Alteração".
TEST_F(TitTab, TypedTitlesAreStoredPackedAndShownOnOpeningAgain)
{
    // Each stored text is 39 characters: VAREJO takes 6 and is padded with 7 blanks, ATACADO takes
    // 7 and gets 6. Padding counts characters, not UTF-8 bytes, so CARTÃO also gets 7 blanks.
    const struct {
        const char* name;
        Titles typed;
        const char* stored;
        Titles shownAfter;
    } cases[] = {
        {"three titles, letters in capitals", {"varejo", "Atacado", "cartão"},
         "VAREJO       ATACADO      CARTÃO       ", {"VAREJO", "ATACADO", "CARTÃO"}},
        {"a title of its whole 13 characters, blanks around it not counted", {" PRECO DE VARE ", "B", "C"},
         "PRECO DE VAREB            C            ", {"PRECO DE VARE", "B", "C"}},
        {"three empty fields store blanks and show the defaults", {"", "", ""},
         "                                       ", {"Varejo", "Atacado", "Promocao"}},
        {"a quote is stored whole", {"D'AGUA", "O'BRIEN", "'; DROP"},
         "D'AGUA       O'BRIEN      '; DROP      ", {"D'AGUA", "O'BRIEN", "'; DROP"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watcher.handle(QStringLiteral("FormTitTab"), [&](QWidget* w) {
            for (int i = 0; i < 3; ++i) {
                auto* edit = child<QLineEdit>(w, QStringLiteral("Edit%1").arg(i + 1));
                // Proves that Enter in the previous field moved the focus here.
                EXPECT_TRUE(edit->hasFocus()) << i;
                // The field opens with a title already in it; without clearing it, the case with
                // empty titles would leave the old text in place.
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                typeText(edit, c.typed[i]);
                QTest::keyClick(edit, Qt::Key_Return);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        const auto result = TFormTitTab::run(main, nullptr);
        // Stops here when nothing was returned, because the result is dereferenced below.
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(chave(), QString::fromUtf8(c.stored));
        EXPECT_EQ(*result, pricetitles::pieces(QString::fromUtf8(c.stored)));
        EXPECT_EQ(shownOnOpening(), c.shownAfter);
    }
}

// One character past the 13 is refused naming the field, never cut; the dialog stays open with what was typed.
TEST_F(TitTab, ATitlePastItsWidthIsRefusedNamingItAndNothingIsWritten)
{
    const QString before = chave();
    watcher.handle(QStringLiteral("FormTitTab"), [&](QWidget* w) {
        auto* first = child<QLineEdit>(w, "Edit1");
        first->selectAll();
        // 14 characters, one more than fits.
        typeText(first, QStringLiteral("PRECO DE VAREJ"));
        for (int i = 0; i < 4; ++i) // past the other two titles to "Confirme Alteração", and press it
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(first->text(), QStringLiteral("PRECO DE VAREJ"));
        // The refusal leaves the dialog open, so the handler must close it for run to return.
        w->close();
    });
    EXPECT_EQ(TFormTitTab::run(main, nullptr), std::nullopt);
    EXPECT_TRUE(watcher.messages().filter(QStringLiteral("O campo Titulo da 1 Tabela aceita no máximo 13 caracteres.")).size() == 1)
        << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(chave(), before);
}

TEST_F(TitTab, ClosingWithoutConfirmingWritesNothing)
{
    setChave(QStringLiteral("A            B            C            "));
    watcher.handle(QStringLiteral("FormTitTab"), [&](QWidget* w) {
        typeText(child<QLineEdit>(w, "Edit1"), QStringLiteral("XYZ"));
        w->close();
    });
    EXPECT_EQ(TFormTitTab::run(main, nullptr), std::nullopt);
    EXPECT_EQ(chave(), QStringLiteral("A            B            C            "));
}

TEST_F(TitTab, AFailedWriteIsShownAndTheDialogStaysOpen)
{
    main.execute(QStringLiteral("CREATE EXCEPTION NO_TITLES 'titulos bloqueados'"));
    // Fires only when CHAVE really changes, so the test must type a new title to provoke the
    // error.
    main.execute(QStringLiteral("CREATE TRIGGER EMPRESA_NO_TITLES FOR EMPRESA BEFORE UPDATE AS "
                                "BEGIN IF (NEW.CHAVE IS DISTINCT FROM OLD.CHAVE) THEN EXCEPTION NO_TITLES; END"));
    const QString before = chave();
    bool stillOpen = false;
    watcher.handle(QStringLiteral("FormTitTab"), [&](QWidget* w) {
        typeText(child<QLineEdit>(w, "Edit1"), QStringLiteral("NOVO"));
        child<QPushButton>(w, "BtConfirma")->click();
        // Taken before close(), which would hide the dialog whatever the failed write did.
        stillOpen = w->isVisible();
        w->close();
    });
    EXPECT_EQ(TFormTitTab::run(main, nullptr), std::nullopt);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(chave(), before);
    ASSERT_FALSE(watcher.messages().isEmpty());
    EXPECT_TRUE(watcher.messages().join(u' ').contains(QStringLiteral("titulos bloqueados")))
        << watcher.messages().join(u'|').toStdString();
}

} // namespace
