/*
 * Builds the common frame of printed reports (page header, column captions, striped detail rows,
 * group bands and summary) and turns query results into tables for them. The constructor picks a
 * HouseLook for the style, sets up the page and header in m_report, and the later calls add
 * columns, groups and totals to that same report using the look's colours and measures. Header
 * texts and captions are given names when created, and later setters find them again by those
 * names, so the names must stay in step. A column call writes to two bands at once, its caption
 * above and its value in the detail, at the same left and width.
 */
#include "kit/ReportHouse.h"

#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "store/Company.h"


using report::Align;
using report::Element;

namespace {

// Shared by several styles and by the header code, so changing one of these recolours more than
// one look at a time.
const QColor kDarkBlue(0x1F, 0x4E, 0x79);
const QColor kBlue(0x2F, 0x54, 0x96);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kGrey(0x4F, 0x4F, 0x4F);

// The taller height adds 18 for a second filter line. Style L also counts its date and page line
// up from the bottom of whichever height is in use.
constexpr int kHeaderHeight = 104;
constexpr int kHeaderHeightTwoLines = 122;

} // namespace

// Fills in the colours of style D first, then lets each case replace only what differs. A change
// to the base values therefore reaches the other styles too, except where a case overrides it;
// members not set here keep the defaults of HouseLook.
HouseLook HouseLook::of(HouseStyle style)
{
    HouseLook l;
    l.pageHeader = kDarkBlue;
    l.columnHeader = kBlue;
    l.columnCaption = kWhite;
    l.groupHeader = QColor(0xDD, 0xE6, 0xF2);
    l.groupLabel = kDarkBlue;
    l.detailText = QColor(0x2D, 0x2D, 0x2D);
    l.stripeFirst = kWhite;
    l.stripeSecond = QColor(0xF8, 0xFA, 0xFC);
    l.groupFooter = QColor(0xEB, 0xF1, 0xF8);
    l.groupFooterCaption = kDarkBlue;
    l.groupFooterValues = kDarkBlue;
    l.summary = kDarkBlue;
    l.summaryText = kWhite;
    switch (style) {
    // D is the base itself, so it changes nothing.
    case HouseStyle::D:
        break;
    case HouseStyle::DB:
        l.groupHeader = QColor(0xDD, 0xEB, 0xF7);
        l.groupLabel = kGrey;
        l.groupFooter = QColor(0xED, 0xF2, 0xF7);
        l.groupFooterCaption = kGrey;
        l.groupFooterValues = kGrey;
        l.groupFooterValuesBold = false;
        break;
    case HouseStyle::L:
        l.columnHeader = QColor(0xDD, 0xEB, 0xF7);
        l.columnCaption = kDarkBlue;
        l.groupHeader = QColor(0xDD, 0xEB, 0xF7);
        l.detailText = QColor(35, 35, 35);
        // The base pair the other way round: the tinted stripe comes first and the white one
        // second, and stripeBy is set to the printed row.
        l.stripeFirst = QColor(0xF8, 0xFA, 0xFC);
        l.stripeSecond = kWhite;
        l.stripeBy = report::StripeBy::PrintedRow;
        break;
    case HouseStyle::R:
        l.columnHeaderHeight = 24;
        l.groupHeader = QColor(0xDD, 0xEB, 0xF7);
        l.groupFooter = QColor(0xEA, 0xF2, 0xF9);
        l.emptyCompany = QStringLiteral("EMPRESA NÃO INFORMADA");
        break;
    case HouseStyle::P:
        l.family = QStringLiteral("Segoe UI");
        l.columnHeader = kDarkBlue;
        l.columnHeaderHeight = 24;
        // A valid colour here is what makes the constructor draw a frame round the column header;
        // the other styles leave it unset in this function. groupFooterFrame works the same way in
        // groupFooter().
        l.columnHeaderFrame = kDarkBlue;
        l.captionTop = 4;
        l.valueTop = 2;
        l.valueHeight = 16;
        l.groupHeader = QColor(0xE0, 0xEB, 0xF7);
        l.groupHeaderHeight = 22;
        l.detailHeight = 20;
        l.stripeFirst = QColor(0xF7, 0xF9, 0xFC);
        l.stripeSecond = kWhite;
        l.groupFooter = QColor(0xF0, 0xF4, 0xF8);
        l.groupFooterFrame = QColor(0xBE, 0xC8, 0xD4);
        l.footerRule = kDarkBlue;
        l.groupFooterHeight = 28;
        break;
    }
    return l;
}

// Gives the trimmed company name, or an empty string when there is no company row;
// setCompanyName() then puts the style's emptyCompany text in its place.
QString reportCompanyName(fb::Connection& main)
{
    // Read afresh each time: another terminal may have renamed the company.
    const std::optional<CompanyRow> company = readCompany(main);
    return company ? company->empresa.trimmed() : QString();
}

// HouseReport

HouseReport::HouseReport(const QString& title, report::Paper paper, report::Orientation orientation, HouseStyle style,
                         HouseHeader header)
    : m_style(style), m_look(HouseLook::of(style))
{
    // The page is set before any header is built, because buildHeader() reads the orientation back
    // from m_report to place the page number.
    m_report.page.paper = paper;
    m_report.page.orientation = orientation;
    m_report.page.marginMm = 10;
    m_report.name = title;
    // Only style P looks at the header argument; for the other styles it has no effect.
    if (style == HouseStyle::P)
        buildPayableHeader(title, header);
    else
        buildHeader(title);

    m_report.columnHeader.setHeight(m_look.columnHeaderHeight).setColor(m_look.columnHeader);
    if (m_look.columnHeaderFrame.isValid())
        m_report.columnHeader.box({0, 0, width(), m_look.columnHeaderHeight}, QColor(), m_look.columnHeaderFrame, 1);
    m_report.detail.setHeight(m_look.detailHeight)
        .setStripes(m_look.stripeFirst, m_look.stripeSecond, m_look.stripeBy);

    // Must come after the header is built, since it looks up the "Empresa" label. It leaves the
    // look's emptyCompany text showing until a name is given.
    setCompanyName(QString());
}

// Builds the whole frame through the other constructor first, then replaces the placeholder with
// the name read from this connection.
HouseReport::HouseReport(fb::Connection& companyFrom, const QString& title, report::Paper paper,
                         report::Orientation orientation, HouseStyle style, HouseHeader header)
    : HouseReport(title, paper, orientation, style, header)
{
    setCompanyName(reportCompanyName(companyFrom));
}

// The look's family at 8 points. Larger texts such as the title start from this font and then
// change the size.
report::Font HouseReport::bandFont(bool bold) const
{
    report::Font f;
    f.family = m_look.family;
    f.points = 8;
    f.bold = bold;
    return f;
}

// The header of every style but P. Style L puts the filter above the date and page line, the
// others below it, and the empty labels are filled later by setCompanyName() and setFilterLine().
void HouseReport::buildHeader(const QString& title)
{
    report::Band& h = m_report.pageHeader;
    h.setHeight(kHeaderHeight).setColor(m_look.pageHeader);
    const int w = width();
    const bool landscape = m_report.page.orientation == report::Orientation::Landscape;
    const bool fromWidth = m_style == HouseStyle::L;

    const int titleTop = fromWidth ? 6 : 8;
    const int companyTop = fromWidth ? 32 : 35;
    const int companyHeight = fromWidth ? 18 : 17;
    // For L this is 104 - 22 = 82, so the 15-high line ends at 97, inside the band.
    // setSecondFilterLine() repeats the 22 when it moves the line, so both must change together.
    const int stampTop = fromWidth ? kHeaderHeight - 22 : 57;
    const int filterTop = fromWidth ? 56 : 80;

    // The title is printed in capitals here, while buildPayableHeader() prints it as given.
    h.label({8, titleTop, w - 16, 24}, title.toUpper()).name(QStringLiteral("Titulo")).font(bandFont(true)).size(15)
        .color(kWhite).center();
    h.label({8, companyTop, w - 16, companyHeight}, QString()).name(QStringLiteral("Empresa")).font(bandFont(true))
        .size(10).color(kWhite).center();
    h.label({8, stampTop, 62, 15}, QStringLiteral("Emitido em:")).name(QStringLiteral("EmitidoEm"))
        .font(bandFont(false)).color(kWhite);
    h.system({72, stampTop, 190, 15}, report::SysData::DateTime).name(QStringLiteral("DataHora"))
        .font(bandFont(false)).color(kWhite).mask(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // "Página:" and its number keep their distance from the right edge; the
    // caption, right-aligned, has room for itself in any font.
    const int labelWidth = 48;
    const int numberWidth = landscape ? 37 : 36;
    // Worked from the right edge inwards. With a width of 740 in portrait the number starts at 740
    // - 8 - 36 = 696 and the caption at 696 - 2 - 48 = 646.
    const int numberLeft = w - 8 - numberWidth;
    const int labelLeft = numberLeft - (landscape ? 3 : 2) - labelWidth;
    h.label({labelLeft, stampTop, labelWidth, 15}, QStringLiteral("Página:")).name(QStringLiteral("PaginaRotulo"))
        .font(bandFont(false)).color(kWhite).right();
    h.system({numberLeft, stampTop, numberWidth, 15}, report::SysData::PageNumber).name(QStringLiteral("Pagina"))
        .font(bandFont(false)).color(kWhite).right();
    h.label({8, filterTop, w - 16, 17}, QString()).name(QStringLiteral("Filtro")).font(bandFont(true)).color(kWhite);
}

// Style P's header, in a light or a dark version, with its own fonts instead of the look's family.
// Both versions must create "Empresa" and "Filtro", because the setters use those labels without
// checking that they exist.
void HouseReport::buildPayableHeader(const QString& title, HouseHeader header)
{
    report::Band& h = m_report.pageHeader;
    const int w = width();
    const auto font = [](const char* family, double points, bool bold) {
        return report::Font{QString::fromLatin1(family), points, bold};
    };
    if (header == HouseHeader::Light) {
        const QColor text(0x5A, 0x64, 0x73);
        h.setHeight(92).setColor(QColor(0xF5, 0xF8, 0xFC));
        h.box({0, 0, w, 92}, QColor(), kDarkBlue, 1);
        // The texts of the light version have fixed positions and widths; only the frame around
        // them follows width(). This version carries no page number.
        h.label({8, 6, 724, 22}, title).name(QStringLiteral("Titulo")).font(font("Segoe UI", 15, true))
            .color(kDarkBlue).center();
        h.label({8, 30, 724, 18}, QString()).name(QStringLiteral("Empresa")).font(font("Segoe UI", 10, true))
            .color(QColor(0x37, 0x41, 0x51)).center();
        h.label({8, 51, 72, 16}, QStringLiteral("Emitido em:")).name(QStringLiteral("EmitidoEm"))
            .font(font("Segoe UI", 8, false)).color(text);
        h.system({80, 51, 160, 16}, report::SysData::DateTime).name(QStringLiteral("DataHora"))
            .font(font("Segoe UI", 8, false)).color(text).mask(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        h.label({8, 70, 724, 17}, QString()).name(QStringLiteral("Filtro")).font(font("Segoe UI", 8, true))
            .color(kDarkBlue).center();
        return;
    }
    h.setHeight(96).setColor(kDarkBlue);
    h.box({0, 0, w, 96}, QColor(), kDarkBlue, 1);
    h.label({0, 8, w, 25}, title).name(QStringLiteral("Titulo")).font(font("Arial", 15, true)).color(kWhite).center();
    h.label({0, 34, w, 18}, QString()).name(QStringLiteral("Empresa")).font(font("Arial", 10, true)).color(kWhite)
        .center();
    h.label({0, 54, 65, 16}, QStringLiteral("Emitido em:")).name(QStringLiteral("EmitidoEm"))
        .font(font("Arial", 8, false)).color(kWhite);
    h.system({67, 54, 150, 16}, report::SysData::DateTime).name(QStringLiteral("DataHora"))
        .font(font("Arial", 8, false)).color(kWhite).mask(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    h.label({w - 90, 54, 45, 16}, QStringLiteral("Página:")).name(QStringLiteral("PaginaRotulo"))
        .font(font("Arial", 8, false)).color(kWhite);
    h.system({w - 43, 54, 40, 16}, report::SysData::PageNumber).name(QStringLiteral("Pagina"))
        .font(font("Arial", 8, false)).color(kWhite);
    h.label({0, 74, w, 18}, QString()).name(QStringLiteral("Filtro")).font(font("Arial", 8, true)).color(kWhite)
        .center();
}

// A name made only of spaces counts as empty and gives the look's emptyCompany text; otherwise "
// ABC " is shown as "ABC".
void HouseReport::setCompanyName(const QString& name)
{
    const QString shown = name.trimmed().isEmpty() ? m_look.emptyCompany : name.trimmed();
    m_report.pageHeader.find(QStringLiteral("Empresa"))->text(shown);
}

// Replaces the whole line, so the caller passes the complete filter text each time.
void HouseReport::setFilterLine(const QString& text)
{
    m_report.pageHeader.find(QStringLiteral("Filtro"))->text(text);
}

// The first call grows the header and adds the line; later calls find it by name and only change
// its text, so the height is not touched again.
void HouseReport::setSecondFilterLine(const QString& text)
{
    report::Band& h = m_report.pageHeader;
    if (Element* e = h.find(QStringLiteral("Filtro2"))) {
        e->text(text);
        return;
    }
    h.setHeight(kHeaderHeightTwoLines);
    // Just below the first filter line, which is 17 high: in L it ends at 56 + 17 = 73, in the
    // other styles of buildHeader() at 80 + 17 = 97.
    const int top = m_style == HouseStyle::L ? 76 : 99;
    h.label({8, top, width() - 16, 17}, text).name(QStringLiteral("Filtro2")).font(bandFont(true)).color(kWhite);
    if (m_style == HouseStyle::L) {
        // The date and page line stays at the bottom of the taller header.
        for (const char* name : {"EmitidoEm", "DataHora", "PaginaRotulo", "Pagina"}) {
            Element* e = h.find(QString::fromLatin1(name));
            QRect r = e->geometry();
            // The line goes from 82 to 122 - 22 = 100. Left at 82 it would overlap the new filter
            // line, which covers 76 to 93. Only the top changes; left and size stay.
            r.moveTop(kHeaderHeightTwoLines - 22);
            e->move(r);
        }
    }
}

// Adds the caption under the name "Coluna:" plus its text, which is the key columnCaption()
// searches for. Two columns with the same caption would share that name.
report::Element& HouseReport::caption(const QString& text, int left, int width, Align align)
{
    // A caption wider than its column goes on to a second line, the header growing.
    return m_report.columnHeader.label({left, m_look.captionTop, width, 16}, text)
        .name(QStringLiteral("Coluna:") + text)
        .font(bandFont(true))
        .color(m_look.columnCaption)
        .align(align)
        .wrap();
}

// Takes exactly the text the column was created with. The result can be null when no such caption
// exists, so test it before use.
report::Element* HouseReport::columnCaption(const QString& caption)
{
    return m_report.columnHeader.find(QStringLiteral("Coluna:") + caption);
}

// The font, colour and alignment that text and number columns share, whether the value comes from
// a field or an expression.
report::Element& HouseReport::detailValue(Element& e, Align align)
{
    return e.font(bandFont(false)).color(m_look.detailText).align(align);
}

// A text longer than its column wraps at its words and the row grows; a
// number is never broken, so its column must hold its widest value.
report::Element& HouseReport::textColumn(const QString& caption, int left, int width, const QString& column)
{
    // The parameter hides the method of the same name, so this-> is required here and in the other
    // column methods.
    this->caption(caption, left, width, Align::Left);
    return detailValue(m_report.detail.field({left, m_look.valueTop, width, m_look.valueHeight}, column), Align::Left)
        .wrap();
}

report::Element& HouseReport::textColumn(const QString& caption, int left, int width, report::Expr value)
{
    this->caption(caption, left, width, Align::Left);
    return detailValue(m_report.detail.expr({left, m_look.valueTop, width, m_look.valueHeight}, std::move(value)), Align::Left)
        .wrap();
}

// Caption and value are both right-aligned, and unlike textColumn() the value is not set to wrap.
report::Element& HouseReport::numberColumn(const QString& caption, int left, int width, const QString& column,
                                           const QString& mask)
{
    this->caption(caption, left, width, Align::Right);
    return detailValue(m_report.detail.field({left, m_look.valueTop, width, m_look.valueHeight}, column), Align::Right).mask(mask);
}

report::Element& HouseReport::numberColumn(const QString& caption, int left, int width, report::Expr value,
                                           const QString& mask)
{
    this->caption(caption, left, width, Align::Right);
    return detailValue(m_report.detail.expr({left, m_look.valueTop, width, m_look.valueHeight}, std::move(value)), Align::Right).mask(mask);
}

report::Element& HouseReport::moneyColumn(const QString& caption, int left, int width, const QString& column)
{
    return numberColumn(caption, left, width, column, report::kMoneyMask).money();
}

// Adds a group on the column, with a header whose text comes from calling label with the band's
// context. The function is moved into the report, so anything it captures by reference must live
// as long as the report does. The footer is left for groupFooter().
report::Group& HouseReport::group(const QString& column, std::function<QString(const report::BandContext&)> label)
{
    report::Group& g = m_report.addGroup(column);
    g.header.setHeight(m_look.groupHeaderHeight).setColor(m_look.groupHeader);
    g.header.expr({8, 5, width() - 16, 15}, [label = std::move(label)](const report::BandContext& c) -> report::Value {
            return label(c);
        })
        .name(QStringLiteral("GrupoRotulo"))
        .font(bandFont(true))
        .color(m_look.groupLabel);
    return g;
}

// Prepares the footer of a group obtained from group(), ready for total() and count(). An empty
// caption adds no label, and the label's top of 7 matches what valueTop() gives for a footer,
// keeping caption and values on one line.
report::Band& HouseReport::groupFooter(report::Group& group, const QString& caption, int captionLeft, int captionWidth)
{
    report::Band& f = group.footer;
    f.setHeight(m_look.groupFooterHeight).setColor(m_look.groupFooter);
    if (m_look.groupFooterFrame.isValid())
        f.box({0, 0, width(), m_look.groupFooterHeight}, QColor(), m_look.groupFooterFrame, 1);
    if (!caption.isEmpty())
        f.label({captionLeft, 7, captionWidth, 16}, caption).name(QStringLiteral("SubtotalRotulo")).font(bandFont(true))
            .color(m_look.groupFooterCaption).right();
    return f;
}

report::Band& HouseReport::summary(const QString& caption, int captionLeft, int captionWidth, int height)
{
    report::Band& s = m_report.summary;
    // The height has to be set before the label is placed, because valueTop() reads it from the
    // band to centre the text.
    s.setHeight(height).setColor(m_look.summary);
    s.label({captionLeft, valueTop(s), captionWidth, 16}, caption).name(QStringLiteral("TotalRotulo"))
        .font(bandFont(true)).color(m_look.summaryText).right();
    return s;
}

// Centres a 16-high text in the summary, so a height of 40 gives (40 - 16) / 2 = 12. Any other
// band gets the fixed 7. A summary lower than 16 would give a negative top.
int HouseReport::valueTop(const report::Band& band) const
{
    return band.kind() == report::BandKind::Summary ? (band.height() - 16) / 2 : 7;
}

// Adds a sum of the column to a footer or to the summary, with the band's kind choosing the
// colours. Totals are bold in the summary, while in a group footer the look decides, as with DB,
// which turns bold off.
report::Element& HouseReport::total(report::Band& band, const QString& column, int left, int width, const QString& mask)
{
    const bool inSummary = band.kind() == report::BandKind::Summary;
    Element& e = band.sum({left, valueTop(band), width, 16}, column)
                     .font(bandFont(inSummary || m_look.groupFooterValuesBold))
                     .color(inSummary ? m_look.summaryText : m_look.groupFooterValues)
                     .right();
    // The money mask is only a signal here: it switches the element to money() instead of being
    // passed on as a mask.
    if (mask == report::kMoneyMask)
        e.money();
    else
        e.mask(mask);
    return e;
}

// Follows the same position, weight and colour rules as total(), so a count and a sum in one band
// line up.
report::Element& HouseReport::count(report::Band& band, int left, int width)
{
    const bool inSummary = band.kind() == report::BandKind::Summary;
    return band.count({left, valueTop(band), width, 16})
        .font(bandFont(inSummary || m_look.groupFooterValuesBold))
        .color(inSummary ? m_look.summaryText : m_look.groupFooterValues)
        .right();
}

// Data

report::Table tableFromRows(const fb::Rows& rows)
{
    // Column names are taken from the first row, so a result without rows gives a table without
    // columns as well.
    if (rows.empty())
        return {};
    report::Table table(rows.front().columns().names());
    const int n = rows.front().size();
    for (const fb::Row& row : rows) {
        std::vector<report::Value> values;
        values.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            const fb::Value& v = row.at(i);
            // Null is tested first and becomes an empty Value rather than a zero. A decimal with
            // scale 0 stays a whole number and one with any other scale becomes Currency, a
            // boolean becomes 1 or 0, and whatever matches no test is kept as text.
            if (v.isNull())
                values.emplace_back();
            else if (const fb::Decimal* d = v.decimal(); d && d->scale == 0)
                values.emplace_back(d->value);
            else if (d)
                values.emplace_back(Currency::fromScaled(d->value, d->scale));
            else if (v.isDouble())
                values.emplace_back(v.toDouble());
            else if (v.isDate())
                values.emplace_back(v.toDate());
            else if (v.isTimestamp())
                values.emplace_back(v.toDateTime());
            else if (v.isBool())
                values.emplace_back(std::int64_t(v.toString() == QLatin1String("true") ? 1 : 0));
            else
                values.emplace_back(v.toString());
        }
        table.addRow(std::move(values));
    }
    return table;
}

// Runs the query and converts its rows in one step; as in tableFromRows(), no rows means no
// columns either.
report::Table houseQuery(fb::Connection& db, const QString& sql, const fb::Params& params)
{
    return tableFromRows(db.query(sql, params));
}
