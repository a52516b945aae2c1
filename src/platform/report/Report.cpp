/*
 * Turns a report's bands, groups and table into a Document of pages with positioned items. The
 * first part holds the chained setters that describe elements and bands; Report::render then hands
 * the report to a Renderer. Its run resolves columns, styles and accumulators, then walks the
 * rows, closing and opening groups where keys change. A band goes through place, which decides on
 * page breaks, layBand, which produces its items, and emitBand, which puts them on the page. These
 * steps share the current row, the vertical position and the running sums, so their order decides
 * what a band shows.
 */
#include "platform/report/Report.h"

#include "platform/report/TextMetrics.h"

#include <cmath>
#include <unordered_map>

namespace report {

// Element

Element& Element::name(const QString& name)
{
    m_name = name;
    return *this;
}

// Replaces the whole font, so calls to family, size, bold or italic must come after this one to
// have effect.
Element& Element::font(const Font& font)
{
    m_font = font;
    return *this;
}

Element& Element::family(const QString& family)
{
    m_font.family = family;
    return *this;
}

Element& Element::size(double points)
{
    m_font.points = points;
    return *this;
}

Element& Element::bold(bool on)
{
    m_font.bold = on;
    return *this;
}

Element& Element::italic(bool on)
{
    m_font.italic = on;
    return *this;
}

Element& Element::color(const QColor& color)
{
    m_color = color;
    return *this;
}

Element& Element::align(Align align)
{
    m_align = align;
    return *this;
}

Element& Element::wrap(bool on)
{
    m_wrap = on;
    return *this;
}

// Blanks that are kept count as text: a value of spaces alone then no longer gives way to the
// blankAs text.
Element& Element::keepBlanks()
{
    m_trim = false;
    return *this;
}

Element& Element::mask(const QString& mask)
{
    m_mask = mask;
    return *this;
}

// Besides the mask this sets a flag that makes each amount round to cents, both when printed and
// when summed. A later call to mask changes the look but leaves the rounding on.
Element& Element::money()
{
    m_mask = kMoneyMask;
    m_money = true;
    return *this;
}

// Used when the final text is empty, after trimming and after any replacement by setText.
Element& Element::blankAs(const QString& text)
{
    m_blank = text;
    return *this;
}

Element& Element::fill(const QColor& color)
{
    m_fill = color;
    return *this;
}

Element& Element::text(const QString& text)
{
    m_text = text;
    return *this;
}

Element& Element::move(QRect rect)
{
    m_rect = rect;
    return *this;
}

// Band

Band& Band::setHeight(int height)
{
    m_height = std::max(0, height);
    return *this;
}

Band& Band::setColor(const QColor& color)
{
    m_color = color;
    return *this;
}

Band& Band::setEnabled(bool enabled)
{
    m_enabled = enabled;
    return *this;
}

// Once striped, the band takes its colour from the stripes; place picks one before beforePrint
// runs.
Band& Band::setStripes(const QColor& first, const QColor& second, StripeBy by)
{
    m_striped = true;
    m_stripeFirst = first;
    m_stripeSecond = second;
    m_stripeBy = by;
    return *this;
}

Element& Band::add(Element::Kind kind, QRect rect)
{
    m_elements.push_back(Element(kind, rect));
    return m_elements.back();
}

Element& Band::label(QRect rect, const QString& text)
{
    return add(Element::Kind::Label, rect).text(text);
}

Element& Band::field(QRect rect, const QString& column)
{
    Element& e = add(Element::Kind::Field, rect);
    e.m_column = column;
    return e;
}

Element& Band::expr(QRect rect, Expr expr)
{
    Element& e = add(Element::Kind::Expression, rect);
    e.m_expr = std::move(expr);
    return e;
}

Element& Band::system(QRect rect, SysData data)
{
    Element& e = add(Element::Kind::System, rect);
    e.m_sys = data;
    return e;
}

Element& Band::sum(QRect rect, const QString& column, Over over)
{
    Element& e = add(Element::Kind::Sum, rect);
    e.m_column = column;
    e.m_over = over;
    return e;
}

Element& Band::count(QRect rect, Over over)
{
    Element& e = add(Element::Kind::Count, rect);
    e.m_over = over;
    e.m_mask = QStringLiteral("#,##0");
    return e;
}

Element& Band::box(QRect rect, const QColor& fill, const QColor& frame, double frameWidth)
{
    Element& e = add(Element::Kind::Box, rect);
    e.m_fill = fill;
    e.m_pen = frame;
    e.m_penWidth = frameWidth;
    return e;
}

Element& Band::line(QRect rect, const QColor& color, double width)
{
    Element& e = add(Element::Kind::Line, rect);
    e.m_pen = color;
    e.m_penWidth = width;
    return e;
}

Element& Band::image(QRect rect, const QImage& image)
{
    Element& e = add(Element::Kind::Image, rect);
    e.m_image = image;
    return e;
}

// With duplicate names the first element added wins; null when none matches.
Element* Band::find(const QString& name)
{
    for (Element& e : m_elements)
        if (e.m_name == name)
            return &e;
    return nullptr;
}

// Report

Group& Report::addGroup(const QString& column)
{
    return m_groups.emplace_back(column);
}

// The order of these calls sets the nesting: the first group is the outermost.
Group& Report::addGroup(Expr key)
{
    return m_groups.emplace_back(std::move(key));
}

void Report::setData(Table table)
{
    m_data = std::move(table);
}

// Rendering

class Renderer {
public:
    explicit Renderer(Report& report) : m_report(report), m_table(report.data()) {}

    Document run();

    const Table& table() const { return m_table; }
    int pageNumber() const { return m_pageNo; }
    const QDateTime& printedAt() const { return m_now; }

private:
    enum class Scope { Report, Page, Group };

    // A running sum or count of one element.
    struct Accumulator {
        Scope scope = Scope::Report;
        int level = 0;
        int column = -1; // -1: a count of rows
        bool money = false;
        // Takes Currency values, and every value when money is set; whole and floating take the
        // others, so integers and currencies are not added as doubles.
        Currency exact;
        double floating = 0;
        std::int64_t whole = 0;
        std::int64_t rows = 0;
        bool sawFloating = false;
        bool sawCurrency = false;

        void clear()
        {
            exact = {};
            floating = 0;
            whole = rows = 0;
            sawFloating = sawCurrency = false;
        }
        // The widest type seen decides the result. Integers adding up to 3 and a Currency of 1.50
        // give a Currency of 4.50; one double of 0.25 among them makes it a double of 4.75.
        Value value() const
        {
            if (column < 0)
                return rows;
            if (money)
                return exact;
            if (sawFloating)
                return floating + double(whole) + exact.toDouble();
            if (sawCurrency)
                return exact + Currency::fromUnits(whole);
            return whole;
        }
    };

    // What prepare found for an element, so that layBand need not search again each time the band
    // prints. An index stays at -1 where the element's kind has no use for it. It points at the
    // band's own element, and elements added after prepare are not printed.
    struct Prepared {
        const Element* element;
        int style = -1;
        int column = -1;
        int accumulator = -1;
        int image = -1;
    };

    void prepare(Band& band, Scope ownScope, int level);
    int styleOf(const Element& e);
    Value groupKey(int level, int row);

    // A band's items with its top at 0, and its height once wrapped texts have grown it.
    struct Laid {
        // Horizontal positions already include the margin; only the vertical ones wait for
        // emitBand.
        std::vector<Item> items;
        std::vector<int> pageCountItems;
        double height = 0;
    };

    void newPage(int reprintLevels);
    void finishPage();
    bool place(Band& band, int level, bool repeated, bool force = false);
    Laid layBand(const Band& band, BandContext& context);
    void emitBand(const Band& band, BandContext& context, Laid laid, int level, bool repeated);
    void closeGroups(int from, int lastRow);
    void openGroups(int from, int row, std::vector<Value>& keys);
    void detail(int row);
    void accumulate(int row);

    BandContext contextFor(const Band& band, int level) const;

    Report& m_report;
    const Table& m_table;
    Document m_doc;
    std::vector<Group*> m_groups; // the enabled ones, outermost first
    // Keyed by the band's address, so bands and groups must stay where they are while the report
    // renders.
    std::unordered_map<const Band*, std::vector<Prepared>> m_prepared;
    std::vector<Accumulator> m_accumulators;
    std::vector<std::pair<int, int>> m_pageCountItems; // page, item
    TextMetrics m_metrics;
    QDateTime m_now;
    double m_margin = 0;
    // The lowest point body bands may reach, above the page footer when there is one.
    double m_bottom = 0;
    double m_y = 0;
    int m_pageNo = 0;
    // The row that bands read their values from, or -1 when the table is empty. closeGroups sets
    // it back to the last row of the group that ends.
    int m_current = -1;
    int m_open = 0; // group levels whose header has printed
    // Rows whose detail band was skipped are not counted, so stripes chosen by this count keep
    // alternating.
    int m_printedDetails = 0;
    // Set only by bands placed without force. While it is false no band can ask for another page,
    // which is what ends the search for room.
    bool m_pageHasBody = false;
    bool m_pageOpen = false;
};

// Without a current row the result refers to a shared null that outlives the context; the column
// is looked up even then.
const Value& BandContext::value(const QString& column) const
{
    static const Value null;
    const int i = m_renderer->table().requireColumn(column);
    return m_row ? (*m_row)[size_t(i)] : null;
}

QString BandContext::text(const QString& column) const
{
    return formatValue(value(column)).trimmed();
}

Currency BandContext::money(const QString& column) const
{
    return toMoney(value(column));
}

double BandContext::number(const QString& column) const
{
    return toNumber(value(column));
}

int BandContext::pageNumber() const
{
    return m_renderer->pageNumber();
}

const QDateTime& BandContext::printedAt() const
{
    return m_renderer->printedAt();
}

// The last text given for a name wins. It must be set before layBand runs, as in beforePrint; in
// afterPrint the items are already on the page.
void BandContext::setText(const QString& elementName, const QString& text)
{
    for (auto& [name, value] : m_texts)
        if (name == elementName) {
            value = text;
            return;
        }
    m_texts.emplace_back(elementName, text);
}

// Equal styles share one entry. Entries are only appended, so an index handed out earlier stays
// valid.
int Renderer::styleOf(const Element& e)
{
    const TextStyle style{e.m_font, e.m_color, e.m_align, e.m_wrap};
    for (size_t i = 0; i < m_doc.styles.size(); ++i)
        if (m_doc.styles[i] == style)
            return int(i);
    m_doc.styles.push_back(style);
    return int(m_doc.styles.size() - 1);
}

// Must run for a band before its first place, as layBand draws just what is listed here. The scope
// given is the one that sums and counts fall back on.
void Renderer::prepare(Band& band, Scope ownScope, int level)
{
    auto& list = m_prepared[&band];
    for (const Element& e : band.m_elements) {
        Prepared p{&e};
        switch (e.m_kind) {
        case Element::Kind::Field:
            p.column = m_table.requireColumn(e.m_column);
            p.style = styleOf(e);
            break;
        case Element::Kind::Sum:
        case Element::Kind::Count: {
            Accumulator a;
            // Report and Page are taken as asked; anything else means the band's own scope: the
            // group in a group's header or footer, the page in the page footer, the whole report
            // elsewhere.
            a.scope = e.m_over == Over::Report ? Scope::Report : e.m_over == Over::Page ? Scope::Page : ownScope;
            a.level = level;
            a.column = e.m_kind == Element::Kind::Sum ? m_table.requireColumn(e.m_column) : -1;
            a.money = e.m_money;
            m_accumulators.push_back(a);
            p.accumulator = int(m_accumulators.size() - 1);
            p.style = styleOf(e);
            break;
        }
        case Element::Kind::Image:
            // Stored once for each element, however many times its band prints.
            m_doc.images.push_back(e.m_image);
            p.image = int(m_doc.images.size() - 1);
            break;
        case Element::Kind::Box:
        case Element::Kind::Line:
            break;
        default:
            p.style = styleOf(e);
        }
        list.push_back(p);
    }
}

// The context is filled by hand because run asks for the key of the next row while m_current still
// stands on the previous one.
Value Renderer::groupKey(int level, int row)
{
    const Group& g = *m_groups[size_t(level)];
    if (g.key) {
        BandContext c;
        c.m_renderer = this;
        c.m_kind = BandKind::GroupHeader;
        c.m_level = level;
        c.m_row = &m_table.row(row);
        c.m_record = row + 1;
        return g.key(c);
    }
    return m_table.row(row)[size_t(m_table.requireColumn(g.column))];
}

BandContext Renderer::contextFor(const Band& band, int level) const
{
    BandContext c;
    c.m_renderer = this;
    c.m_kind = band.kind();
    c.m_level = level;
    if (m_current >= 0 && m_current < m_table.rowCount()) {
        c.m_row = &m_table.row(m_current);
        c.m_record = m_current + 1;
    }
    c.m_color = band.color();
    return c;
}

Document Renderer::run()
{
    m_now = m_report.clock ? m_report.clock() : QDateTime::currentDateTime();
    // Runs before the page setup, groups and bands are read, so changes it makes to them count in
    // this run.
    if (m_report.onStart)
        m_report.onStart();

    m_doc.setup = m_report.page;
    m_doc.title = m_report.name;
    m_margin = m_report.page.margin();
    for (Group& g : m_report.groups())
        if (g.enabled) {
            if (!g.key)
                m_table.requireColumn(g.column);
            m_groups.push_back(&g);
        }

    prepare(m_report.pageHeader, Scope::Report, 0);
    prepare(m_report.title, Scope::Report, 0);
    prepare(m_report.columnHeader, Scope::Report, 0);
    prepare(m_report.detail, Scope::Report, 0);
    prepare(m_report.summary, Scope::Report, 0);
    prepare(m_report.pageFooter, Scope::Page, 0);
    for (size_t l = 0; l < m_groups.size(); ++l) {
        prepare(m_groups[l]->header, Scope::Group, int(l));
        prepare(m_groups[l]->footer, Scope::Group, int(l));
    }

    const int rows = m_table.rowCount();
    const int levels = int(m_groups.size());
    // The document then has its setup and title but no pages.
    if (rows == 0 && !m_report.printIfEmpty)
        return std::move(m_doc);

    m_current = rows > 0 ? 0 : -1;
    newPage(0);
    std::vector<Value> keys(static_cast<size_t>(levels));
    for (int i = 0; i < rows; ++i) {
        // The outermost level whose key changed; equal to levels when none did. Row 0 opens all
        // groups. With two levels, a change in the outer key gives 0, so the inner group closes
        // and opens too, even if its own key stayed the same.
        int breakAt = i == 0 ? 0 : levels;
        for (int l = 0; i > 0 && l < levels; ++l)
            if (!(groupKey(l, i) == keys[size_t(l)])) {
                breakAt = l;
                break;
            }
        // The old groups close first: their footers need the sums that closing then clears, before
        // the new groups' rows are added.
        if (i > 0 && breakAt < levels)
            closeGroups(breakAt, i - 1);
        if (breakAt < levels)
            openGroups(breakAt, i, keys);
        detail(i);
    }
    if (rows > 0)
        closeGroups(0, rows - 1);
    // The summary comes after the last group footers and still sees the last row. Sums over the
    // report are not cleared by pages or groups, so here they cover all accumulated rows.
    place(m_report.summary, 0, false);
    finishPage();

    // The number of pages is known only now, so each item noted by emitBand gets its value and
    // text here, in place of whatever layBand left in it.
    for (const auto& [page, item] : m_pageCountItems) {
        Item& it = m_doc.pages[size_t(page)].items[size_t(item)];
        it.value = std::int64_t(m_pageNo);
        it.text = formatValue(it.value, it.mask);
    }
    return std::move(m_doc);
}

// Starts a page and prints its headers, then those of the first reprintLevels groups that ask for
// reprinting. The page before is finished first, because its footer shows page sums that are
// cleared below.
void Renderer::newPage(int reprintLevels)
{
    if (m_pageOpen)
        finishPage();
    m_doc.pages.emplace_back();
    m_pageOpen = true;
    ++m_pageNo;
    m_y = m_margin;
    // With a margin of 40, a body height of 1000 and a footer of 30, body bands end at 1010.
    m_bottom = m_margin + m_report.page.bodyHeight() - (m_report.pageFooter.prints() ? m_report.pageFooter.height() : 0);
    m_pageHasBody = false;
    for (Accumulator& a : m_accumulators)
        if (a.scope == Scope::Page)
            a.clear();

    const bool later = m_pageNo > 1;
    // Headers are forced: they cannot start yet another page from within this one, and they do not
    // count as body.
    place(m_report.pageHeader, 0, later, true);
    if (!later)
        place(m_report.title, 0, false, true);
    place(m_report.columnHeader, 0, later, true);
    for (int l = 0; l < reprintLevels && l < int(m_groups.size()); ++l)
        if (m_groups[size_t(l)]->reprintHeader)
            place(m_groups[size_t(l)]->header, l, true, true);
}

// The footer stands at a fixed height measured from the foot of the body, wherever the last band
// ended.
void Renderer::finishPage()
{
    Band& footer = m_report.pageFooter;
    if (footer.prints()) {
        m_y = m_margin + m_report.page.bodyHeight() - footer.height();
        place(footer, 0, false, true);
    }
    m_pageOpen = false;
}

// Prints one band at m_y and moves m_y below it, opening a page first if needed. Returns false
// when the band is disabled or its beforePrint asked to skip it; nothing is drawn then and
// afterPrint is not called. With force the band prints where it is, whatever room is left.
bool Renderer::place(Band& band, int level, bool repeated, bool force)
{
    if (!band.prints())
        return false;
    BandContext context = contextFor(band, level);
    if (band.m_striped) {
        // By record, odd record numbers take the first colour: record 1 first, record 2 second.
        // Otherwise the count of printed details decides, starting with the first colour at 0.
        const bool first = band.m_stripeBy == StripeBy::Record ? context.m_record % 2 == 1 : m_printedDetails % 2 == 0;
        context.m_color = first ? band.m_stripeFirst : band.m_stripeSecond;
    }
    if (band.beforePrint)
        band.beforePrint(context);
    if (context.m_skip)
        return false;
    // A band that does not fit goes to the next page, unless the page holds
    // nothing but headers: then it prints here, cut at the bottom, rather than
    // opening empty pages for ever. Its values are read on the page it prints
    // on; one that wrapped texts lengthened past the foot moves after them.
    const auto overflows = [&](double height) { return !force && m_pageHasBody && m_y + height > m_bottom + 1e-6; };
    // At 990 with a height of 30 and a bottom of 1010, the band would end at 1020 and so moves.
    // The new page has no body yet, so the check after layBand cannot move it a second time.
    if (overflows(band.height()))
        newPage(m_open);
    Laid laid = layBand(band, context);
    // This check uses the height after wrapping. The items need no new layout, since their tops
    // are still relative to the band.
    if (overflows(laid.height))
        newPage(m_open);
    const double height = laid.height;
    emitBand(band, context, std::move(laid), level, repeated);
    m_y += height;
    if (!force)
        m_pageHasBody = true;
    if (band.afterPrint)
        band.afterPrint(context);
    return true;
}

// Builds the items in element order without touching the page, so place can still choose the page
// once the height is known.
Renderer::Laid Renderer::layBand(const Band& band, BandContext& context)
{
    Laid laid;
    std::vector<Item>& items = laid.items;
    for (const Prepared& p : m_prepared[&band]) {
        const Element& e = *p.element;
        const QRectF rect(m_margin + e.m_rect.x(), e.m_rect.y(), e.m_rect.width(), e.m_rect.height());
        if (e.m_kind == Element::Kind::Box || e.m_kind == Element::Kind::Line) {
            Item it;
            it.kind = e.m_kind == Element::Kind::Box ? Item::Kind::Box : Item::Kind::Line;
            it.rect = rect;
            it.fill = e.m_fill;
            it.pen = e.m_pen;
            it.penWidth = e.m_penWidth;
            items.push_back(std::move(it));
            continue;
        }
        if (e.m_kind == Element::Kind::Image) {
            Item it;
            it.kind = Item::Kind::Image;
            it.rect = rect;
            it.image = p.image;
            items.push_back(std::move(it));
            continue;
        }
        // The box goes in before the text, so it comes first in the item order and can lengthen
        // with the band.
        if (e.m_fill.isValid()) {
            Item box;
            box.kind = Item::Kind::Box;
            box.rect = rect;
            box.fill = e.m_fill;
            items.push_back(std::move(box));
        }

        Value v;
        QString text;
        bool pageCount = false;
        switch (e.m_kind) {
        case Element::Kind::Label:
            text = e.m_text;
            break;
        case Element::Kind::Field:
            if (context.m_row)
                v = (*context.m_row)[size_t(p.column)];
            break;
        case Element::Kind::Expression:
            v = e.m_expr(context);
            break;
        case Element::Kind::System:
            switch (e.m_sys) {
            case SysData::DateTime:
                v = m_now;
                break;
            case SysData::Date:
                v = m_now.date();
                break;
            case SysData::Time:
                // Here the mask is a Qt time format and the text is made directly, so the general
                // formatting below is passed over.
                text = m_now.time().toString(e.m_mask.isEmpty() ? QStringLiteral("HH:mm") : e.m_mask);
                break;
            case SysData::PageNumber:
                v = std::int64_t(m_pageNo);
                break;
            case SysData::PageCount:
                pageCount = true;
                break;
            }
            break;
        // Only sums and counts get here; boxes, lines and images have left the loop above.
        default:
            v = m_accumulators[size_t(p.accumulator)].value();
        }
        if (e.m_money)
            v = toMoney(v).roundedToCents();
        if (e.m_kind != Element::Kind::Label && text.isEmpty())
            text = formatValue(v, e.m_mask);
        // The order matters: the element's own text is trimmed, a replacement from setText keeps
        // its blanks, and the blankAs text comes last, so it also stands in for an empty
        // replacement.
        if (e.m_trim)
            text = text.trimmed();
        if (!e.m_name.isEmpty())
            for (const auto& [name, replacement] : context.m_texts)
                if (name == e.m_name)
                    text = replacement;
        if (text.isEmpty() && !e.m_blank.isEmpty())
            text = e.m_blank;

        Item it;
        it.kind = Item::Kind::Text;
        it.rect = rect;
        it.style = p.style;
        it.text = std::move(text);
        // The number and its mask travel with the text only when both exist; other items carry
        // text alone.
        if (!e.m_mask.isEmpty() && isNumeric(v)) {
            it.value = std::move(v);
            it.mask = e.m_mask;
        }
        if (pageCount) {
            it.mask = e.m_mask;
            // Taken before the item is added, so it is that item's own index, past any fill box.
            // emitBand turns it into an index on the page.
            laid.pageCountItems.push_back(int(items.size()));
        }
        items.push_back(std::move(it));
    }

    // A wrapped text is never cut at the bottom: its lines lengthen the band,
    // and the boxes that reach the band's foot come down with it.
    double grow = 0;
    for (Item& it : items) {
        if (it.kind != Item::Kind::Text || it.text.isEmpty() || !m_doc.styles[size_t(it.style)].wrap)
            continue;
        const double needed = m_metrics.wrapped(m_doc.styles[size_t(it.style)].font, it.text, it.rect.width()).height();
        if (needed > it.rect.height() + 0.5) {
            // The band grows by the largest excess, not by their sum. Two places 12 high that need
            // 30.4 and 24 give 18.4, which is rounded up to 19.
            grow = std::max(grow, needed - it.rect.height());
            it.rect.setHeight(needed);
        }
    }
    grow = std::ceil(grow);
    if (grow > 0)
        for (Item& it : items)
            if (it.kind == Item::Kind::Box && it.rect.bottom() >= band.height() - 0.5)
                it.rect.setHeight(it.rect.height() + grow);
    laid.height = band.height() + grow;
    return laid;
}

// Moves the items onto the last page, shifted down by m_y. place advances m_y only afterwards.
void Renderer::emitBand(const Band& band, BandContext& context, Laid laid, int level, bool repeated)
{
    Page& page = m_doc.pages.back();
    PlacedBand placed;
    placed.kind = band.kind();
    placed.level = level;
    placed.rect = QRectF(m_margin, m_y, m_report.page.bandWidth(), laid.height);
    placed.color = context.m_color;
    placed.repeated = repeated;
    // A band owns an unbroken run of the page's items, from firstItem for itemCount; layoutFaults
    // relies on this to find a band's texts.
    placed.firstItem = int(page.items.size());
    for (int i : laid.pageCountItems)
        m_pageCountItems.emplace_back(int(m_doc.pages.size() - 1), placed.firstItem + i);
    for (Item& it : laid.items) {
        it.rect.translate(0, m_y);
        page.items.push_back(std::move(it));
    }
    placed.itemCount = int(page.items.size()) - placed.firstItem;
    page.bands.push_back(placed);
}

// Prints footers from the innermost level out to from: with three levels and from at 1, level 2
// closes, then level 1. The footers read lastRow, the last row of the groups that end.
void Renderer::closeGroups(int from, int lastRow)
{
    m_current = lastRow;
    for (int l = int(m_groups.size()) - 1; l >= from; --l) {
        place(m_groups[size_t(l)]->footer, l, false);
        // Cleared at the group's end even when its footer was left out, so the
        // next group never starts with this one's amounts.
        for (Accumulator& a : m_accumulators)
            if (a.scope == Scope::Group && a.level >= l)
                a.clear();
        // Lowered only after the footer, so if the footer moves to a new page, the header of its
        // group is still among those reprinted there.
        m_open = l;
    }
}

// Prints the headers from level from inwards and records their keys, which run compares with the
// next rows.
void Renderer::openGroups(int from, int row, std::vector<Value>& keys)
{
    m_current = row;
    const int levels = int(m_groups.size());
    // A group header stays with its first row.
    double needed = m_report.detail.prints() ? m_report.detail.height() : 0;
    for (int l = from; l < levels; ++l)
        if (m_groups[size_t(l)]->header.prints())
            needed += m_groups[size_t(l)]->header.height();
    // Headers of 25 and 25 and a detail of 20 need 70 together; from 950 they would end at 1020,
    // past a bottom of 1010. Only the levels outside from are reprinted, since the others print
    // just below.
    if (m_pageHasBody && m_y + needed > m_bottom + 1e-6)
        newPage(from);
    for (int l = from; l < levels; ++l) {
        keys[size_t(l)] = groupKey(l, row);
        place(m_groups[size_t(l)]->header, l, false);
        // Raised after the header is placed, so a page opened for this header does not reprint it
        // as well.
        m_open = l + 1;
    }
}

// A row whose band was skipped by beforePrint stays out of all sums and counts. A disabled detail
// band is different: nothing prints, yet the row is accumulated, so a report can show totals
// alone.
void Renderer::detail(int row)
{
    m_current = row;
    Band& band = m_report.detail;
    if (band.prints()) {
        if (!place(band, int(m_groups.size()), false))
            return;
        ++m_printedDetails;
    }
    // Added after printing, because placing the band may open a page and clear the page sums; the
    // row then counts on the page that shows it. A running sum inside the detail band therefore
    // does not include its own row yet.
    accumulate(row);
}

void Renderer::accumulate(int row)
{
    const auto& values = m_table.row(row);
    for (Accumulator& a : m_accumulators) {
        // Counts the row even where the summed column is null; a null adds nothing to the sum.
        ++a.rows;
        if (a.column < 0)
            continue;
        const Value& v = values[size_t(a.column)];
        if (a.money) {
            // Each amount is rounded before it is added, so the total matches the printed amounts:
            // three times 0.333 gives 0.99, not 1.00.
            a.exact += toMoney(v).roundedToCents();
        } else if (auto d = std::get_if<double>(&v)) {
            a.floating += *d;
            a.sawFloating = true;
        } else if (auto c = std::get_if<Currency>(&v)) {
            a.exact += *c;
            a.sawCurrency = true;
        } else if (auto i = std::get_if<std::int64_t>(&v)) {
            a.whole += *i;
        } else if (!isNull(v)) {
            // A value that is neither null nor a number ends the rendering with an error that
            // names the column and the value.
            throw ReportError(QStringLiteral("A coluna %1 não é numérica: \"%2\".")
                                  .arg(m_table.columns()[a.column], valueText(v)));
        }
    }
}

// Each call uses a new Renderer, so page numbers, sums and styles start afresh.
Document Report::render()
{
    return Renderer(*this).run();
}

} // namespace report
