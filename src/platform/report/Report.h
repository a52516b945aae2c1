#pragma once

#include "platform/report/Document.h"
#include "platform/report/ReportTypes.h"

#include <QImage>
#include <QRect>

#include <deque>
#include <functional>
#include <memory>

namespace report {

class BandContext;
// A value computed while a band prints (from the current row, the page, ...).
using Expr = std::function<Value(const BandContext&)>;

enum class SysData { DateTime, Date, Time, PageNumber, PageCount };

// Which rows a sum or a count covers. Own: a group band's own group, any
// other band's whole report.
enum class Over { Own, Report, Page };

enum class StripeBy {
    Record,     // the record number of the data: row 1 first colour, row 2 second...
    PrintedRow, // a flag toggled at each detail row that prints
};

// A printable control of a band. Built through Band's factories and tuned
// with the chained setters.
class Element {
public:
    enum class Kind { Label, Field, Expression, System, Sum, Count, Box, Line, Image };

    Element& name(const QString& name);
    Element& font(const Font& font);
    Element& family(const QString& family);
    Element& size(double points);
    Element& bold(bool on = true);
    Element& italic(bool on = true);
    Element& color(const QColor& color);
    Element& align(Align align);
    Element& right() { return align(Align::Right); }
    Element& center() { return align(Align::Center); }
    Element& wrap(bool on = true);
    // Text values are printed trimmed unless told otherwise.
    Element& keepBlanks();
    Element& mask(const QString& mask);
    // Printed with "#,##0.00"; the value is money rounded to cents, as printed,
    // and a sum of it adds the rounded amounts so the lines add up to the total.
    Element& money();
    // Printed in place of an empty text (for example "-").
    Element& blankAs(const QString& text);
    // A background under the text.
    Element& fill(const QColor& color);
    // A label's caption.
    Element& text(const QString& text);
    // Another place in its band.
    Element& move(QRect rect);

    Kind kind() const { return m_kind; }
    const QString& elementName() const { return m_name; }
    QRect geometry() const { return m_rect; }
    const Font& textFont() const { return m_font; }
    QColor textColor() const { return m_color; }
    Align alignment() const { return m_align; }
    const QString& labelText() const { return m_text; }
    const QString& column() const { return m_column; }

private:
    friend class Band;
    friend class Renderer;
    Element(Kind kind, QRect rect) : m_kind(kind), m_rect(rect) {}

    Kind m_kind;
    QRect m_rect;
    QString m_name;
    Font m_font;
    QColor m_color = Qt::black;
    Align m_align = Align::Left;
    bool m_wrap = false;
    bool m_trim = true;
    QString m_mask;
    bool m_money = false;
    QString m_blank;
    QColor m_fill;
    QString m_text;
    QString m_column;
    Expr m_expr;
    SysData m_sys = SysData::PageNumber;
    Over m_over = Over::Own;
    QColor m_pen;
    double m_penWidth = 0;
    QImage m_image;
};

class Band {
public:
    explicit Band(BandKind kind) : m_kind(kind) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind() const { return m_kind; }
    int height() const { return m_height; }
    Band& setHeight(int height);
    QColor color() const { return m_color; }
    // Invalid colour: transparent.
    Band& setColor(const QColor& color);
    bool isEnabled() const { return m_enabled; }
    Band& setEnabled(bool enabled);
    // A band prints when it is enabled and has a height.
    bool prints() const { return m_enabled && m_height > 0; }

    // Alternate colours of a detail band.
    Band& setStripes(const QColor& first, const QColor& second, StripeBy by = StripeBy::Record);

    Element& label(QRect rect, const QString& text);
    Element& field(QRect rect, const QString& column);
    Element& expr(QRect rect, Expr expr);
    Element& system(QRect rect, SysData data);
    Element& sum(QRect rect, const QString& column, Over over = Over::Own);
    // The number of detail rows printed.
    Element& count(QRect rect, Over over = Over::Own);
    Element& box(QRect rect, const QColor& fill, const QColor& frame = {}, double frameWidth = 0);
    // From the top-left to the bottom-right corner of `rect` (a zero height: horizontal).
    Element& line(QRect rect, const QColor& color, double width = 1);
    Element& image(QRect rect, const QImage& image);

    Element* find(const QString& name);
    const std::deque<Element>& elements() const { return m_elements; }

    // Called before the band prints: may skip it, recolour it or change texts.
    std::function<void(BandContext&)> beforePrint;
    // Called after the band printed.
    std::function<void(BandContext&)> afterPrint;

private:
    friend class Renderer;
    Element& add(Element::Kind kind, QRect rect);

    BandKind m_kind;
    int m_height = 0;
    QColor m_color;
    bool m_enabled = true;
    bool m_striped = false;
    QColor m_stripeFirst, m_stripeSecond;
    StripeBy m_stripeBy = StripeBy::Record;
    std::deque<Element> m_elements;
};

// A break on a column (or a computed key): a header before the group's first
// row, a footer after its last.
class Group {
public:
    explicit Group(QString column) : column(std::move(column)) {}
    explicit Group(Expr key) : key(std::move(key)) {}
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    QString column;
    Expr key;
    // Switched off: no breaks, neither band prints.
    bool enabled = true;
    // The header prints again at the top of each page while its group goes on.
    bool reprintHeader = true;
    Band header{BandKind::GroupHeader};
    Band footer{BandKind::GroupFooter};
};

// What a band hook or an expression sees while a band prints.
class BandContext {
public:
    BandKind kind() const { return m_kind; }
    // Group bands: the group's position, outermost 0.
    int level() const { return m_level; }

    bool hasRow() const { return m_row != nullptr; }
    // 1 for the first row of the data; 0 when there is no current row.
    int recordNumber() const { return m_record; }
    // The current row's value (null when there is no row). Throws ReportError
    // for a column the data does not have.
    const Value& value(const QString& column) const;
    QString text(const QString& column) const;
    Currency money(const QString& column) const;
    double number(const QString& column) const;

    int pageNumber() const;
    const QDateTime& printedAt() const;

    // Leaves this band out this time (a detail row left out is not counted).
    void skip() { m_skip = true; }
    bool skipped() const { return m_skip; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    // Replaces the text of the named element for this printing only.
    void setText(const QString& elementName, const QString& text);

private:
    friend class Renderer;
    BandContext() = default;
    const class Renderer* m_renderer = nullptr;
    BandKind m_kind = BandKind::Detail;
    int m_level = 0;
    const std::vector<Value>* m_row = nullptr;
    int m_record = 0;
    bool m_skip = false;
    QColor m_color;
    std::vector<std::pair<QString, QString>> m_texts;
};

// A banded report: bands, groups and the rows they print. Bands from top to
// bottom: page header (every page), title (first page), column header (every
// page), group headers, detail (one per row), group footers, summary (after
// the last row), page footer (bottom of every page).
class Report {
public:
    Report() = default;
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    PageSetup page;
    QString name; // the document's title (PDF properties, window caption)

    Band title{BandKind::Title};
    Band pageHeader{BandKind::PageHeader};
    Band columnHeader{BandKind::ColumnHeader};
    Band detail{BandKind::Detail};
    Band summary{BandKind::Summary};
    Band pageFooter{BandKind::PageFooter};

    // With no rows: print the headers and the summary (true), or no page at all.
    bool printIfEmpty = true;
    // Called at the start of every rendering (preview, print, each export):
    // the place to clear totals a report keeps itself.
    std::function<void()> onStart;
    // The print date and time; the current time when not set.
    std::function<QDateTime()> clock;

    Group& addGroup(const QString& column);
    Group& addGroup(Expr key);
    std::deque<Group>& groups() { return m_groups; }

    void setData(Table table);
    const Table& data() const { return m_data; }

    // Lays out every page. Each call starts again from the first row with all
    // sums at zero. Errors of hooks and expressions reach the caller.
    Document render();

private:
    std::deque<Group> m_groups;
    Table m_data;
};

} // namespace report
