#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;
namespace fb {
class Connection;
}

// The house colours every form is painted with. The company row keeps them as
// Windows colour values (blue in the high byte) written as decimal text.
struct HouseColours {
    QColor panel;      // outer panel, column CORBORDA
    QColor background; // content, column CORFUNDO
    QColor title;      // title bar, column CORTITULO
    QString menuAccent; // ribbon accent code, column CORMENU

    static HouseColours defaults();
};

// The house theme of a run: the colours read from the company row at start
// and changed by the appearance set-up. The window context hands it on; the
// main window holds it for every window opened under it, as a palette is
// passed from a window to the windows it opens.
class HouseTheme {
public:
    const HouseColours& colours() const { return m_colours; }
    void setColours(const HouseColours& colours) { m_colours = colours; }
    // `top` and every window opened under it are painted in this style.
    void holdFor(QWidget* top) const;

private:
    HouseColours m_colours = HouseColours::defaults();
};

// The colours `widget` is painted with: those of the style the nearest window
// above it holds, the defaults where none does (a window opened on its own).
HouseColours houseColoursFor(const QWidget* widget);

// A Windows colour value as a colour. Values with the high byte 0xFF name a
// system colour (its index in the low byte) and are taken from the current
// palette; otherwise the low three bytes are red, green and blue.
QColor colorFromWindows(std::uint32_t value);
// Decimal text of a Windows colour value (negative for system colours, as
// signed 32-bit values are written); nothing when it is not such a number.
std::optional<QColor> colorFromWindowsText(const QString& text);
// The Windows colour value of a colour, as decimal text for the company row.
std::uint32_t windowsColorValue(const QColor& color);
QString windowsColorText(const QColor& color);

// Reads the company row. With CORBORDA empty (or no row) all are defaults;
// otherwise each colour that is not a number falls back to its own default.
// Database errors reach the caller.
HouseColours readHouseColours(fb::Connection& db);

// Fills a widget's background with a colour, whatever the style sheet says.
void paintHouseBackground(QWidget* widget, const QColor& color);

// A panel in the house's dark shade, the title colour 40% darker, its captions
// in white: the program's dark text would vanish on it.
void paintHouseDarkPanel(QWidget* widget, const HouseColours& colours);

// Paints a form's outer panel, content and title bar in these colours (any of
// them may be null).
void ApplyHouseColours(const HouseColours& colours, QWidget* outerPanel, QWidget* content, QWidget* titleBar);
// The look of every house form: the colours of the style it is opened under,
// and the outer panel and the form rounded with a thin black border.
void ApplyHouseStyle(QWidget* form, QWidget* outerPanel, QWidget* content, QWidget* titleBar);
