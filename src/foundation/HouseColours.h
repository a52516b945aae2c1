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

// The colours in use, program-wide; the defaults until loaded.
extern QColor ThemePanelColor;
extern QColor ThemeBackgroundColor;
extern QColor ThemeTitleColor;
extern QString ThemeMenuAccent;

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

// Makes `colours` the program-wide house colours; whoever holds the main
// connection reads them (the main window at start, the appearance set-up).
void setHouseColours(const HouseColours& colours);

// Fills a widget's background with a colour, whatever the style sheet says.
void paintHouseBackground(QWidget* widget, const QColor& color);

// Paints a form's outer panel, content and title bar in the house colours
// (any of them may be null).
void ApplyHouseColours(QWidget* outerPanel, QWidget* content, QWidget* titleBar);
// The look of every house form: the colours above, and the outer panel and
// the form rounded with a thin black border.
void ApplyHouseStyle(QWidget* form, QWidget* outerPanel, QWidget* content, QWidget* titleBar);
