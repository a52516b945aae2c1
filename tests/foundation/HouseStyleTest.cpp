/*
 * Follows house colours from stored numbers to painted pixels. The first tests convert Windows
 * colour numbers and their decimal text; the next ones write colour columns into EMPRESA and read
 * them back with readHouseColours, falling back to the two constants below. The sign-in test then
 * shows those colours reaching a dialog through its parent window. The painting tests grab widgets
 * into images and sample single pixels, so their sample points depend on the sizes and margins set
 * beside them and must move with them.
 */
#include "foundation/UnitPrincipal.h"
#include "kit/HouseColours.h"
#include "kit/HouseDialog.h"
#include "platform/widgets/RoundedCorners.h"
#include "support/SignIn.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

using namespace testing_support;

namespace {

// 0x00946900 reads blue 0x94, green 0x69, red 0x00 from the high byte down, the reverse of
// QColor's argument order. In decimal it is 9726208, the text used further down.
const QColor kDefaultPanel(0x00, 0x69, 0x94);      // Windows $946900
const QColor kDefaultBackground(0xCC, 0xE1, 0xEA); // Windows $EAE1CC

TEST(WindowsColours, BlueIsInTheHighByte)
{
    const struct {
        std::uint32_t value;
        QColor color;
    } cases[] = {
        {0x00FF0000, QColor(0, 0, 255)},
        {0x0000FF00, QColor(0, 255, 0)},
        {0x000000FF, QColor(255, 0, 0)},
        {0x00946900, kDefaultPanel},
        {0x00EAE1CC, kDefaultBackground},
        {0x02FF0000, QColor(0, 0, 255)}, // palette-relative flag: still the RGB below it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colorFromWindows(c.value), c.color) << std::hex << c.value;
        // Values with a flag in the top byte are not converted back: 0x02FF0000 and 0x00FF0000
        // give the same blue, and one colour can return just one number.
        if ((c.value >> 24) == 0) {
            EXPECT_EQ(windowsColorValue(c.color), c.value) << std::hex << c.value;
        }
    }
}

TEST(WindowsColours, SystemColoursComeFromThePalette)
{
    // Expected colours are looked up in the running palette, not written as numbers, because they
    // vary with platform and theme.
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(colorFromWindows(0xFF00000F), palette.color(QPalette::Button));      // button face
    EXPECT_EQ(colorFromWindows(0xFF000005), palette.color(QPalette::Base));        // window
    EXPECT_EQ(colorFromWindows(0xFF00000D), palette.color(QPalette::Highlight));   // highlight
    EXPECT_EQ(colorFromWindows(0xFF000012), palette.color(QPalette::ButtonText));  // button text
}

TEST(WindowsColours, DecimalText)
{
    // Signed and unsigned spellings of one 32-bit number must agree: -16777201 + 4294967296 =
    // 4278190095, which is 0xFF00000F. The last two cases lie just outside the range, 4294967296
    // being one above the largest unsigned value and -2147483649 one below the smallest signed
    // one.
    const struct {
        const char* text;
        std::optional<QColor> color;
    } cases[] = {
        {"16711680", QColor(0, 0, 255)},
        {" 255 ", QColor(255, 0, 0)},
        {"9726208", kDefaultPanel},
        {"-16777201", QGuiApplication::palette().color(QPalette::Button)}, // $FF00000F written signed
        {"4278190095", QGuiApplication::palette().color(QPalette::Button)}, // the same, unsigned
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"azul", std::nullopt},
        {"12.5", std::nullopt},
        {"$FF0000", std::nullopt},
        {"4294967296", std::nullopt},
        {"-2147483649", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colorFromWindowsText(QString::fromLatin1(c.text)), c.color) << c.text;
    EXPECT_EQ(windowsColorText(kDefaultPanel), QStringLiteral("9726208"));
}

class CompanyColoursFixture : public StoreTest {
protected:
    // The update has no WHERE clause and inserts nothing, so it needs a company row to be there
    // already.
    void setRow(const QVariant& borda, const QVariant& fundo, const QVariant& titulo, const QVariant& menu)
    {
        // An invalid QVariant, which {} in a case makes, is stored as null; a valid one is stored
        // as its text, blanks included.
        auto value = [](const QVariant& v) { return v.isValid() ? fb::Value(v.toString()) : fb::Value::null(); };
        db.execute(QStringLiteral("update EMPRESA set CORBORDA = :B, CORFUNDO = :F, CORTITULO = :T, CORMENU = :M"),
                   {{QStringLiteral("B"), value(borda)},
                    {QStringLiteral("F"), value(fundo)},
                    {QStringLiteral("T"), value(titulo)},
                    {QStringLiteral("M"), value(menu)}});
    }

    fb::Connection& db = main;
};

TEST_F(CompanyColoursFixture, ReadsTheRowWithDefaultsForWhatIsMissingOrGarbled)
{
    const QColor blue(0, 0, 255), green(0, 255, 0), red(255, 0, 0);
    // The panel colour decides whether the rest counts. With a blank panel, the stored 65280, 255
    // and accent 1 are all ignored in favour of the defaults. A garbled panel such as "azul" is
    // replaced alone, and the green background, red title and accent -1 beside it are kept.
    const struct {
        const char* name;
        QVariant borda, fundo, titulo, menu;
        QColor panel, background, title;
        const char* accent;
    } cases[] = {
        {"never chosen", {}, {}, {}, {}, kDefaultPanel, kDefaultBackground, kDefaultPanel, "rcsaBlue"},
        {"all chosen", "16711680", "65280", "255", "3", blue, green, red, "3"},
        {"blank panel colour: none of them count", "  ", "65280", "255", "1", kDefaultPanel, kDefaultBackground,
         kDefaultPanel, "rcsaBlue"},
        {"garbled content and title", "16711680", "verde", "", {}, blue, kDefaultBackground, kDefaultPanel, ""},
        {"garbled panel", "azul", "65280", " 255 ", "-1", kDefaultPanel, green, red, "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four columns are overwritten on each pass, so no colour of the previous case can
        // leak into this one.
        setRow(c.borda, c.fundo, c.titulo, c.menu);
        const HouseColours colours = readHouseColours(db);
        EXPECT_EQ(colours.panel, c.panel);
        EXPECT_EQ(colours.background, c.background);
        EXPECT_EQ(colours.title, c.title);
        EXPECT_EQ(colours.menuAccent, QString::fromLatin1(c.accent));
    }
}

TEST_F(CompanyColoursFixture, NoCompanyRowGivesTheDefaults)
{
    // The row gets colours unlike the defaults before it is deleted, so the defaults read
    // afterwards can't have come from it.
    setRow("16711680", "65280", "255", "3");
    db.execute(QStringLiteral("delete from EMPRESA"));
    const HouseColours colours = readHouseColours(db);
    EXPECT_EQ(colours.panel, kDefaultPanel);
    EXPECT_EQ(colours.background, kDefaultBackground);
    EXPECT_EQ(colours.title, kDefaultPanel);
}

class ProgramColours : public StoreTest {};

// The start reads them into the context's style before anyone signs in, and
// the windows opened under the main window are painted in them.
TEST_F(ProgramColours, LoadedAtTheStartAndWornByTheWindowsOpenedUnderTheMainWindow)
{
    // 255 and 16711680 trade red for blue if the bytes are read in the wrong order, so panel and
    // title would be seen swapped.
    main.execute(QStringLiteral("update EMPRESA set CORBORDA = '255', CORFUNDO = '65280', CORTITULO = "
                                "'16711680', CORMENU = '2'"));
    // Empty until the callback runs, which tells a callback that was not called from one that saw
    // the wrong colours.
    std::optional<HouseColours> atSignIn;
    const auto w = startSignedIn(context, watcher,
                                 {QStringLiteral("MASTER"), QStringLiteral("vendiro"), {},
                                  [&](QWidget*) { atSignIn = style.colours(); }});
    ASSERT_TRUE(w);
    ASSERT_TRUE(atSignIn.has_value());

    EXPECT_EQ(atSignIn->panel, QColor(255, 0, 0));
    EXPECT_EQ(atSignIn->background, QColor(0, 255, 0));
    EXPECT_EQ(atSignIn->title, QColor(0, 0, 255));
    EXPECT_EQ(atSignIn->menuAccent, QStringLiteral("2"));

    // The dialog is shown first so that its layout has placed the content, then a point just
    // inside the content is mapped to dialog coordinates.
    const auto contentColour = [](HouseDialog& d) {
        d.show();
        return d.grab().toImage().pixelColor(d.content()->mapTo(&d, QPoint(3, 3)));
    };
    // Declared after w and so destroyed before it; a parent destroyed first would delete this
    // stack object as its child.
    HouseDialog under(QStringLiteral("SOB A JANELA PRINCIPAL"), w.get());
    EXPECT_EQ(contentColour(under), QColor(0, 255, 0));
    // Without a parent there is no main window to take colours from, so the defaults are expected
    // although EMPRESA holds green.
    HouseDialog alone(QStringLiteral("SOZINHA"));
    EXPECT_EQ(contentColour(alone), HouseColours::defaults().background);
}

TEST(HouseTheme, PaintsTheThreeColoursAndRoundsPanelAndForm)
{
    // Three colours that differ from each other and from the defaults, so a sampled pixel tells
    // which widget painted it.
    HouseColours colours = HouseColours::defaults();
    colours.panel = QColor(0, 0, 120);
    colours.background = QColor(240, 240, 200);
    colours.title = QColor(120, 0, 0);
    HouseTheme style;
    style.setColours(colours);

    QWidget form;
    // ApplyHouseStyle is passed widgets and no colours, so the form is tied to the style
    // beforehand. The style is declared before the form and outlives it.
    style.holdFor(&form);
    form.resize(300, 200);
    auto* outer = new QFrame(&form);
    auto* title = new QFrame(outer);
    auto* content = new QFrame(outer);
    auto* formLayout = new QVBoxLayout(&form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(outer);
    auto* outerLayout = new QVBoxLayout(outer);
    // The margin of 8 leaves a band of the panel visible around title and content. With no
    // spacing, the title covers y 8 to 48 and the content starts at 49.
    outerLayout->setContentsMargins(8, 8, 8, 8);
    outerLayout->setSpacing(0);
    title->setFixedHeight(41);
    outerLayout->addWidget(title);
    outerLayout->addWidget(content, 1);
    auto* plain = new QWidget(content); // a child of the content keeps its own look
    plain->setGeometry(10, 10, 20, 20);

    ApplyHouseStyle(&form, outer, content, title);
    form.show();

    const QImage shot = form.grab().toImage();
    // The samples at y 4, 28 and 109 fall in the panel band, the title and the content; x 150 is
    // the middle, far from the rounded corners.
    EXPECT_EQ(shot.pixelColor(150, 4), colours.panel);
    EXPECT_EQ(shot.pixelColor(150, 8 + 20), colours.title);
    EXPECT_EQ(shot.pixelColor(150, 8 + 41 + 60), colours.background);
    // Point (15, 15) of the content lies under the plain child, which covers 10 to 29 both ways.
    EXPECT_EQ(shot.pixelColor(content->mapTo(&form, QPoint(15, 15))), colours.background)
        << "a plain child is not painted, so the content shows through";
    EXPECT_FALSE(plain->testAttribute(Qt::WA_StyledBackground));

    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The search stops at direct children because outer sits inside form: a deep search from form
    // could find outer's rounder and hide a missing one.
    for (QWidget* rounded : {static_cast<QWidget*>(&form), static_cast<QWidget*>(outer)}) {
        auto* rounder = rounded->findChild<TArredondadorControle*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(rounder, nullptr);
        EXPECT_EQ(rounder->radius(), 20);
        EXPECT_TRUE(rounder->hasBorder());
        EXPECT_EQ(rounder->borderWidth(), 1);
        EXPECT_EQ(rounder->borderColor(), QColor(Qt::black));
    }
    EXPECT_FALSE(outer->mask().contains(QPoint(0, 0)));
}

} // namespace

namespace {

// The background a field paints beside its text, away from the border and the drop-down arrow.
QColor fieldBackground(QWidget& field)
{
    field.resize(160, 30);
    const QImage image = field.grab().toImage();
    // Measured from the image's own height, which is in device pixels; at a ratio of 1 the point
    // is (12, 24).
    return image.pixelColor(12, image.height() - 6);
}

} // namespace

TEST(HouseTheme, ADisabledFieldIsGreyAndAnEnabledOneIsWhite)
{
    QLineEdit edit;
    QComboBox combo;
    combo.addItem(QStringLiteral("01-DINHEIRO"));
    for (QWidget* field : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&combo)}) {
        field->setEnabled(true);
        const QColor enabled = fieldBackground(*field);
        field->setEnabled(false);
        const QColor disabled = fieldBackground(*field);
        const char* kind = field->metaObject()->className();
        EXPECT_EQ(enabled, QColor(Qt::white)) << kind;
        EXPECT_NE(disabled, enabled) << kind;
        // Grey: darker than white, no colour of its own to speak of.
        EXPECT_LT(disabled.value(), 240) << kind;
        // HSV saturation runs from 0 to 255 and is 0 for a pure grey, so the limit of 40 allows a
        // slight tint.
        EXPECT_LT(disabled.hsvSaturation(), 40) << kind;
    }
}

TEST(HouseTheme, TheFocusedButtonIsToldApartFromTheOthers)
{
    QWidget window;
    auto* first = new QPushButton(QStringLiteral("VOLTAR"), &window);
    auto* second = new QPushButton(QStringLiteral("CONFIRMAR"), &window);
    first->setGeometry(0, 0, 120, 34);
    second->setGeometry(130, 0, 120, 34);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const auto edge = [](QPushButton* b) { return b->grab().toImage().pixelColor(b->width() / 2, 1); };
    // A widget gets keyboard focus only in the active window, and the pending events must run
    // before the grab so that the buttons show their new state.
    window.activateWindow();
    first->setFocus();
    QApplication::processEvents();
    const QColor focusedEdge = edge(first);
    const QColor otherEdge = edge(second);
    EXPECT_NE(focusedEdge, otherEdge);

    // Moving the focus must swap the two edge colours exactly, which ties the difference to focus
    // and not to a button's text or position.
    second->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edge(second), focusedEdge);
    EXPECT_EQ(edge(first), otherEdge);
}
