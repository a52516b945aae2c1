/*
 * Exercises the window that picks the program's colours, from choosing a preset or a free colour
 * to the stored company row and the live style. Choosing changes only the window's own fields and
 * preview; applying writes the row, then updates the shared style, emits coloursSaved and closes.
 * The tests therefore compare three places: the edit fields, the database columns and the style
 * object. Since the style and the row outlive a single form, tests that loop over cases reset them
 * or expect the previous case's values.
 */
#include "foundation/UnitConfCor.h"
#include "kit/HouseColours.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QColorDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace testing_support;

namespace {

// Windows colour values, blue in the high byte.
QColor windows(std::uint32_t value)
{
    // The low byte is red: 9726208 is 0x946900, which gives red 0, green 105 and blue 148.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

class Appearance : public StoreTest {
protected:
    // Finds a button by its visible caption. A caption that is not there is recorded as a test
    // failure and yields null.
    QPushButton* buttonCaptioned(QWidget& form, const QString& caption)
    {
        for (QPushButton* b : form.findChildren<QPushButton*>())
            if (b->text() == caption)
                return b;
        ADD_FAILURE() << "no button " << caption.toStdString();
        return nullptr;
    }


    void click(QWidget& form, const QString& caption) { QTest::mouseClick(buttonCaptioned(form, caption), Qt::LeftButton); }

    fb::Row company()
    {
        // The result is dereferenced directly, so a company row must exist when this is called.
        // Each call queries again and thus sees the latest stored values.
        return *db.queryFirst(QStringLiteral("SELECT CORBORDA, CORFUNDO, CORTITULO, CORMENU FROM EMPRESA"));
    }
    QString column(const char* name) { return company()[QString::fromLatin1(name)].toString(); }

    // Every later write to the company row fails, as on a broken connection.
    void makeCompanyWritesFail()
    {
        // The trigger raises this exception on INSERT as well as UPDATE, so a save fails whichever
        // way it writes. Reads still work, which lets a test check that the row kept its values.
        db.execute(QStringLiteral("CREATE EXCEPTION E_SEM_GRAVAR 'gravação recusada'"));
        db.execute(QStringLiteral(
            "CREATE TRIGGER T_SEM_GRAVAR FOR EMPRESA BEFORE INSERT OR UPDATE AS BEGIN EXCEPTION E_SEM_GRAVAR; END"));
        // Drops the statements prepared before the trigger existed, so that later writes are
        // prepared anew.
        db.clearStatementCache();
    }

    fb::Connection& db = main;
};

TEST_F(Appearance, EachPresetIsStoredAndBecomesTheHouseColours)
{
    // Each background channel moves 80 % of the way to 255. Azul Petróleo, with red 0, green 105
    // and blue 148, gives 204, 225 and 233.6, rounded to 234; 234 * 65536 + 225 * 256 + 204 is
    // 15393228.
    const struct {
        const char* caption;
        const char* stored;     // CORBORDA and CORTITULO
        const char* background; // CORFUNDO: the colour lightened by 80 %
    } cases[] = {
        {"Azul Petróleo", "9726208", "15393228"},     // $EAE1CC
        {"Verde Esmeralda", "8951296", "15198924"},
        {"Verde Floresta", "3308846", "14083541"},
        {"Roxo Moderno", "12008039", "15849697"},
        {"Laranja Queimado", "27887", "13427452"},
        {"Vermelho Vinho", "1842359", "13816561"},
        {"Cinza Grafite", "5195575", "14473943"},
        {"Azul Ardósia", "15042590", "16443346"},
        {"Índigo", "11882815", "15785177"},
        {"Azul Royal", "16736809", "16769236"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // A successful save closes the window, so each preset needs a new form. The style and the
        // row still hold the previous preset, so every case has to overwrite both.
        TFormConfCor form(db, style);
        watcher.ignore(&form);
        form.show();
        click(form, QString::fromUtf8(c.caption));
        EXPECT_EQ(child<QLineEdit>(form, "EditCor")->text(), QString::fromLatin1(c.stored));
        EXPECT_EQ(child<QLineEdit>(form, "EditFundo")->text(), QString::fromLatin1(c.background));
        click(form, QStringLiteral("APLICAR/GRAVAR"));

        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(column("CORBORDA"), QString::fromLatin1(c.stored));
        EXPECT_EQ(column("CORTITULO"), QString::fromLatin1(c.stored));
        EXPECT_EQ(column("CORFUNDO"), QString::fromLatin1(c.background));

        const QColor chosen = windows(QString::fromLatin1(c.stored).toUInt());
        const QColor background = windows(QString::fromLatin1(c.background).toUInt());
        // The running program takes the colours over as soon as they are saved, without a restart.
        EXPECT_EQ(style.colours().panel, chosen);
        EXPECT_EQ(style.colours().title, chosen);
        EXPECT_EQ(style.colours().background, background);

        // The next start reads back what was stored.
        const HouseColours reread = readHouseColours(db);
        EXPECT_EQ(reread.panel, chosen);
        EXPECT_EQ(reread.background, background);
        EXPECT_EQ(reread.title, chosen);
    }
    // Counted over all ten presets: saving opens no message window.
    EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();
}

TEST_F(Appearance, PickedColourGivesTheDerivedBackgroundOnScreen)
{
    // The same rule on free colours: 200, 100, 50 becomes 200 + 44, 100 + 124 and 50 + 164, that
    // is 244, 224, 214. White has no distance left to 255 and stays white.
    const struct {
        QColor picked;
        QColor background;
    } cases[] = {
        {QColor(0, 0, 0), QColor(204, 204, 204)},
        {QColor(255, 255, 255), QColor(255, 255, 255)},
        {QColor(10, 20, 30), QColor(206, 208, 210)},
        {QColor(200, 100, 50), QColor(244, 224, 214)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picked.name().toStdString());
        // The previous case saved its colour into the shared style; going back to the defaults
        // gives the check for an unchanged style a known starting point.
        style.setColours(HouseColours::defaults());
        TFormConfCor form(db, style);
        watcher.ignore(&form);
        form.resize(560, 520);
        form.show();
        // Registered before the click, because the colour dialog is modal and has to be answered
        // while the click is still being processed.
        watcher.handle(QStringLiteral("ColorDialog"), [&c](QWidget* w) {
            auto* dialog = qobject_cast<QColorDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->setCurrentColor(c.picked);
            dialog->accept();
        });
        QTest::mouseClick(child<QToolButton>(form, "ImagemCor"), Qt::LeftButton);

        EXPECT_EQ(form.chosenColour(), c.picked);
        // windowsColorValue is the reverse of windows() above: 10, 20, 30 gives 30 * 65536 + 20 *
        // 256 + 10 = 1971210.
        EXPECT_EQ(child<QLineEdit>(form, "EditCor")->text(), QString::number(windowsColorValue(c.picked)));
        EXPECT_EQ(child<QLineEdit>(form, "EditFundo")->text(), QString::number(windowsColorValue(c.background)));

        // The window previews itself; the rest of the program keeps its colours.
        auto* content = child<QFrame>(form, "contentPanel");
        auto* title = child<QFrame>(form, "titleBar");
        // The picture covers the whole form, so a point inside a panel must be mapped to form
        // coordinates. Three pixels in from the panel's corner is where its plain fill is sampled.
        const QImage shot = form.grab().toImage();
        EXPECT_EQ(shot.pixelColor(content->mapTo(&form, QPoint(3, 3))), c.background);
        EXPECT_EQ(shot.pixelColor(title->mapTo(&form, QPoint(3, 3))), c.picked);
        EXPECT_EQ(style.colours().panel, HouseColours::defaults().panel);
        EXPECT_EQ(style.colours().background, HouseColours::defaults().background);

        click(form, QStringLiteral("APLICAR/GRAVAR"));
        EXPECT_EQ(column("CORFUNDO"), QString::number(windowsColorValue(c.background)));
        EXPECT_EQ(style.colours().background, c.background);
    }
}

TEST_F(Appearance, CancellingTheColourDialogKeepsTheChosenColour)
{
    TFormConfCor form(db, style);
    watcher.ignore(&form);
    form.show();
    click(form, QStringLiteral("Roxo Moderno"));
    watcher.handle(QStringLiteral("ColorDialog"), [](QWidget* w) {
        auto* dialog = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->currentColor(), windows(12008039)); // opens on the chosen colour
        // Changes the dialog's colour before rejecting it, so a form that read the colour without
        // looking at the result would be caught.
        dialog->setCurrentColor(Qt::green);
        dialog->reject();
    });
    QTest::mouseClick(child<QToolButton>(form, "ImagemCor"), Qt::LeftButton);
    // Makes sure the dialog really opened; otherwise the unchanged fields below would prove
    // nothing.
    EXPECT_EQ(watcher.windowsSeen(), 1);
    EXPECT_EQ(child<QLineEdit>(form, "EditCor")->text(), QStringLiteral("12008039"));
    EXPECT_EQ(child<QLineEdit>(form, "EditFundo")->text(), QStringLiteral("15849697"));
}

TEST_F(Appearance, OpensOnTheColoursInUseWithTheBackgroundDerivedAgain)
{
    // A stored background that does not match the title colour.
    style.setColours({windows(1842359), windows(0x123456), windows(1842359), QStringLiteral("2")});
    TFormConfCor form(db, style);
    EXPECT_EQ(child<QLineEdit>(form, "EditCor")->text(), QStringLiteral("1842359"));
    // Derived from the title colour, not read from the style: red 183, green 28, blue 28 gives
    // 241, 210, 210, which is 13816561. The 0x123456 set above is ignored.
    EXPECT_EQ(child<QLineEdit>(form, "EditFundo")->text(), QStringLiteral("13816561"));
    // Both fields only display values; a colour is chosen through the buttons.
    EXPECT_FALSE(child<QLineEdit>(form, "EditCor")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(form, "EditFundo")->isEnabled());
    // The accent in use is not preselected.
    for (QRadioButton* r : form.findChildren<QRadioButton*>())
        EXPECT_FALSE(r->isChecked()) << r->text().toStdString();
    // Also keeps the loop above from passing on an empty list. Five buttons match the accent codes
    // 0 to 4.
    EXPECT_EQ(form.findChildren<QRadioButton*>().size(), 5);
}

TEST_F(Appearance, LeavingWithoutSavingChangesNothing)
{
    const char* exits[] = {"BtVoltar", "BtFechar"};
    for (const char* exit : exits) {
        SCOPED_TRACE(exit);
        TFormConfCor form(db, style);
        watcher.ignore(&form);
        QSignalSpy saved(&form, &TFormConfCor::coloursSaved);
        form.show();
        click(form, QStringLiteral("Azul Royal"));
        child<QRadioButton>(form, "RadioMenu1")->setChecked(true);
        // The two exits are looked up as QAbstractButton, the base class, so the test does not
        // depend on their exact types.
        QTest::mouseClick(child<QAbstractButton>(form, exit), Qt::LeftButton);

        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(saved.count(), 0);
        // The column is still empty on the second round too, which shows that the first exit wrote
        // nothing either.
        EXPECT_TRUE(column("CORBORDA").isEmpty());
        EXPECT_TRUE(column("CORMENU").isEmpty());
        EXPECT_EQ(style.colours().panel, HouseColours::defaults().panel);
        EXPECT_EQ(style.colours().title, HouseColours::defaults().title);
        EXPECT_EQ(style.colours().background, HouseColours::defaults().background);
        EXPECT_EQ(style.colours().menuAccent, HouseColours::defaults().menuAccent);
    }
}

TEST_F(Appearance, RibbonAccentIsStoredAndAnEmptyChoiceKeepsTheOneInUse)
{
    // A picked caption stores its index: Azul 0, Roxo 3, Amarelo 4. With nothing picked, a valid
    // code in use is kept and any other text, such as rcsaBlue, is stored as -1. The last case
    // makes sure that 0 counts as a valid code and not as no accent.
    const struct {
        const char* accentInUse;
        const char* picked; // radio caption, or none
        const char* stored;
    } cases[] = {
        {"rcsaBlue", nullptr, "-1"},
        {"rcsaBlue", "Roxo", "3"},
        {"3", nullptr, "3"},
        {"1", "Amarelo", "4"},
        {"-1", "Azul", "0"},
        {"0", nullptr, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.accentInUse) + " / " + (c.picked ? c.picked : "none"));
        HouseColours inUse = HouseColours::defaults();
        inUse.menuAccent = QString::fromLatin1(c.accentInUse);
        // Set for each case, since the accent saved by the previous one would otherwise be the one
        // in use.
        style.setColours(inUse);

        TFormConfCor form(db, style);
        watcher.ignore(&form);
        QSignalSpy saved(&form, &TFormConfCor::coloursSaved);
        form.show();
        if (c.picked) {
            QRadioButton* radio = nullptr;
            for (QRadioButton* r : form.findChildren<QRadioButton*>())
                if (r->text() == QString::fromLatin1(c.picked))
                    radio = r;
            // Fatal, so that the click below never gets a null button.
            ASSERT_NE(radio, nullptr);
            // On the indicator: a radio button takes clicks only on itself and its text.
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        }
        click(form, QStringLiteral("APLICAR/GRAVAR"));

        EXPECT_EQ(column("CORMENU"), QString::fromLatin1(c.stored));
        EXPECT_EQ(style.colours().menuAccent, QString::fromLatin1(c.stored));
        EXPECT_EQ(saved.count(), 1);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
}

TEST_F(Appearance, AccentCodesTheRibbonUnderstands)
{
    // Surrounding spaces are tolerated, but the whole text must be a number from 0 to 4. Both 5
    // and 2x give -1, the same answer as for an empty text.
    const struct {
        const char* code;
        int index;
    } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {" 3 ", 3},
                 {"-1", -1}, {"5", -1}, {"", -1}, {"rcsaBlue", -1}, {"2x", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(TFormConfCor::menuAccentIndex(QString::fromLatin1(c.code)), c.index) << c.code;
}

TEST_F(Appearance, ADatabaseErrorIsShownAndChangesNothing)
{
    // The failure is in place before the form exists, so the save is the first write that meets
    // it.
    makeCompanyWritesFail();
    TFormConfCor form(db, style);
    watcher.ignore(&form);
    QSignalSpy saved(&form, &TFormConfCor::coloursSaved);
    form.show();
    click(form, QStringLiteral("Verde Floresta"));
    // Both a colour and an accent are chosen, so the checks below cover either one slipping into
    // the style after the failed write.
    child<QRadioButton>(form, "RadioMenu2")->setChecked(true);
    click(form, QStringLiteral("APLICAR/GRAVAR"));

    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("As cores não foram gravadas.")));
    // The text raised by the trigger has to reach the user together with the window's own
    // sentence.
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("gravação recusada")));
    // The window stays open and no signal is sent. The style still has its defaults, because it
    // may change only after the write has succeeded.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(saved.count(), 0);
    EXPECT_TRUE(column("CORBORDA").isEmpty());
    EXPECT_EQ(style.colours().panel, HouseColours::defaults().panel);
    EXPECT_EQ(style.colours().background, HouseColours::defaults().background);
    EXPECT_EQ(style.colours().menuAccent, HouseColours::defaults().menuAccent);
}

TEST_F(Appearance, WithoutACompanyRowTheChoiceIsStillStored)
{
    db.execute(QStringLiteral("DELETE FROM EMPRESA"));
    TFormConfCor form(db, style);
    watcher.ignore(&form);
    form.show();
    click(form, QStringLiteral("Cinza Grafite"));
    click(form, QStringLiteral("APLICAR/GRAVAR"));

    // The save must have inserted the missing row, and exactly one. Checked first, because
    // column() needs a row to read.
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).front().at(0).toInt(), 1);
    EXPECT_EQ(column("CORBORDA"), QStringLiteral("5195575"));
    EXPECT_EQ(column("CORFUNDO"), QStringLiteral("14473943"));
    EXPECT_EQ(readHouseColours(db).panel, windows(5195575));
}

} // namespace
