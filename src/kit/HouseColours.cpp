/*
 * Turns the company row's colour numbers into Qt colours and paints forms with them.
 * readHouseColours starts from the defaults and replaces what the row supplies; a HouseTheme then
 * carries the result, and holdFor leaves the theme's address on a top widget. houseColoursFor
 * finds it again by climbing from any widget through its parents, and ApplyHouseStyle paints with
 * what that lookup returns. Since only an address is kept on the widget, the theme must outlive
 * every lookup made under it.
 */
#include "kit/HouseColours.h"

#include "store/Company.h"

#include "platform/widgets/RoundedCorners.h"

#include <QGuiApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include <limits>

namespace {

// Windows colour values 0x00BBGGRR.
constexpr std::uint32_t kDefaultPanel = 0x946900;
constexpr std::uint32_t kDefaultBackground = 0xEAE1CC; // the panel colour lightened by 80 %

// The palette has fewer roles than Windows has system colours, so several indexes share one. An
// index without a case, such as 25 or 255, gives the plain window colour.
QPalette::ColorRole systemColourRole(int index)
{
    switch (index) {
    case 0: return QPalette::Mid;             // scroll bar
    case 1: return QPalette::Dark;            // desktop
    case 2: return QPalette::Highlight;       // active caption
    case 3: return QPalette::Mid;             // inactive caption
    case 4: return QPalette::Window;          // menu
    case 5: return QPalette::Base;            // window
    case 6: return QPalette::Shadow;          // window frame
    case 7: return QPalette::WindowText;      // menu text
    case 8: return QPalette::Text;            // window text
    case 9: return QPalette::HighlightedText; // caption text
    case 10:
    case 11: return QPalette::Button;         // borders
    case 12: return QPalette::Mid;            // application workspace
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;         // button face
    case 16: return QPalette::Dark;           // button shadow
    case 17: return QPalette::PlaceholderText; // grey text
    case 18: return QPalette::ButtonText;
    case 19: return QPalette::WindowText;     // inactive caption text
    case 20: return QPalette::Light;          // button highlight
    case 21: return QPalette::Shadow;         // 3D dark shadow
    case 22: return QPalette::Midlight;       // 3D light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    case 26: return QPalette::Link;           // hot-tracked item
    case 27: return QPalette::Highlight;      // active caption gradient
    case 28: return QPalette::Mid;            // inactive caption gradient
    case 29: return QPalette::Highlight;      // menu highlight
    default: return QPalette::Window;
    }
}

} // namespace

// Panel and title start from the same value.
HouseColours HouseColours::defaults()
{
    return {colorFromWindows(kDefaultPanel), colorFromWindows(kDefaultBackground), colorFromWindows(kDefaultPanel),
            QStringLiteral("rcsaBlue")};
}

QColor colorFromWindows(std::uint32_t value)
{
    // Example: -16777201 is 0xFF00000F as 32 bits, so index 15, the button face. The palette is
    // read at this moment; the colour returned does not follow a later palette change.
    if ((value & 0xFF000000u) == 0xFF000000u)
        return QGuiApplication::palette().color(systemColourRole(int(value & 0xFF)));
    // Example: 0x946900 gives red 0x00, green 0x69 and blue 0x94, that is (0, 105, 148).
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::optional<QColor> colorFromWindowsText(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    // Both spellings of one 32-bit value pass: -16777201 and 4278190095 give the same colour.
    // Reading into 64 bits first lets a larger number be refused here instead of wrapping round in
    // the cast below.
    if (!ok || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return colorFromWindows(std::uint32_t(v));
}

std::uint32_t windowsColorValue(const QColor& color)
{
    // Converted first because the colour may be held in another model, such as HSV. Alpha is
    // dropped and the high byte stays zero, so a system colour read and written back becomes a
    // fixed one.
    const QColor c = color.toRgb();
    return std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16;
}

QString windowsColorText(const QColor& color)
{
    return QString::number(windowsColorValue(color));
}

HouseColours readHouseColours(fb::Connection& db)
{
    HouseColours colours = HouseColours::defaults();
    const auto row = readCompany(db);
    if (!row)
        return colours;
    const QString panel = row->corBorda.trimmed();
    // The appearance set-up writes all four together; an empty panel colour
    // means the store never chose any.
    if (panel.isEmpty())
        return colours;
    colours.panel = colorFromWindowsText(panel).value_or(colours.panel);
    colours.background = colorFromWindowsText(row->corFundo).value_or(colours.background);
    colours.title = colorFromWindowsText(row->corTitulo).value_or(colours.title);
    // Taken as it stands, with no fallback: an empty code replaces the default accent.
    colours.menuAccent = row->corMenu.trimmed();
    return colours;
}

namespace {
constexpr const char* kStyleProperty = "houseStyle";
}

void HouseTheme::holdFor(QWidget* top) const
{
    // Only the address is stored, so a later setColours is seen by the next lookup, while widgets
    // already painted keep their colours until painted again.
    top->setProperty(kStyleProperty, QVariant::fromValue(static_cast<void*>(const_cast<HouseTheme*>(this))));
}

HouseColours houseColoursFor(const QWidget* widget)
{
    // The search starts at the widget itself, and the nearest holder wins. A null widget goes
    // straight to the defaults.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant held = w->property(kStyleProperty);
        if (held.isValid())
            return static_cast<const HouseTheme*>(held.value<void*>())->colours();
    }
    return HouseColours::defaults();
}

void paintHouseBackground(QWidget* widget, const QColor& color)
{
    if (!widget)
        return;
    // The program's style sheet would override a palette, so the colour goes
    // in a sheet of the widget's own, matched by property so that it does not
    // spill onto the widget's children.
    widget->setProperty("houseBackground", true);
    // Without this attribute a plain QWidget subclass would not draw a style sheet background.
    widget->setAttribute(Qt::WA_StyledBackground, true);
    // This replaces any sheet the widget had of its own, so additions must come after this call.
    widget->setStyleSheet(QStringLiteral("*[houseBackground=\"true\"] { background-color: %1; }")
                              .arg(color.name(QColor::HexRgb)));
}

void paintHouseDarkPanel(QWidget* widget, const HouseColours& colours)
{
    // Whole-number arithmetic, rounded down: 148 becomes 8880 / 100 = 88, and the default title
    // (0, 105, 148) becomes (0, 63, 88).
    const auto darker = [](int v) { return v * (100 - 40) / 100; };
    const QColor& t = colours.title;
    paintHouseBackground(widget, QColor(darker(t.red()), darker(t.green()), darker(t.blue())));
    widget->setStyleSheet(widget->styleSheet() + QStringLiteral(" QLabel { color: white; }"));
}

void ApplyHouseColours(const HouseColours& colours, QWidget* outerPanel, QWidget* content, QWidget* titleBar)
{
    paintHouseBackground(outerPanel, colours.panel);
    paintHouseBackground(content, colours.background);
    paintHouseBackground(titleBar, colours.title);
}

void ApplyHouseStyle(QWidget* form, QWidget* outerPanel, QWidget* content, QWidget* titleBar)
{
    // The lookup goes through the form's parents, so the form needs its parent before this is
    // called.
    ApplyHouseColours(houseColoursFor(form), outerPanel, content, titleBar);
    RoundPanelCorners(outerPanel, 20, true, 1, Qt::black);
    RoundFormCorners(form, 20, true, 1, Qt::black);
}
