/*
 * Builds the parts that the printed documents share. The drawing functions add fields to a band
 * the caller passes in, at positions taken from small placement structs, so each document keeps
 * control of its own layout. textBody goes further: it replaces the report's data with one row per
 * line and hooks the detail band, so that each row's height is set just before it prints. The page
 * must be set up first, because widths are taken from it.
 */
#include "kit/DocumentPrint.h"

#include "kit/WindowContext.h"
#include "platform/firebird/Connection.h"
#include "store/Session.h"

#include <QFontDatabase>

#include <cmath>

namespace docprint {

std::unique_ptr<report::Report> a4(const QString& name, std::function<QDateTime()> clock)
{
    auto r = std::make_unique<report::Report>();
    r->name = name;
    r->page.paper = report::Paper::A4;
    r->page.orientation = report::Orientation::Portrait;
    r->clock = std::move(clock);
    return r;
}

report::Font arial(double points, bool bold)
{
    report::Font f;
    f.family = QStringLiteral("Arial");
    f.points = points;
    f.bold = bold;
    return f;
}

double MonoFace::charWidth() const
{
    // The pixel size is rounded before the advance is applied: 8 points are 10.67 pixels, drawn as
    // 11, so with an advance of 0.6 a character is 6.6 pixels wide.
    return std::round(8.0 * 96.0 / 72.0) * advance;
}

int MonoFace::rightEdge(int chars) const
{
    // Rounded once, on the whole run: 80 characters at 6.6 give 528, so the edge is at 538.
    // Rounding each character to 7 would put it 32 pixels too far right.
    return 10 + int(std::lround(chars * charWidth()));
}

MonoFace monoFace(std::initializer_list<const char*> preferred, double advance)
{
    // The body's columns line up only in a fixed-pitch face.
    for (const char* family : preferred)
        if (QFontDatabase::hasFamily(QString::fromLatin1(family)))
            return {QString::fromLatin1(family), advance};
    // The fallback is returned without asking whether it is installed.
    return {QStringLiteral("DejaVu Sans Mono"), advance};
}

void banner(report::Band& band, int w, const QString& heading, const QString& companyName, const BannerPlace& place)
{
    band.label({0, place.headingTop, w, place.headingHeight}, heading).size(15).bold().color(Qt::white).center();
    band.label({0, place.companyTop, w, place.companyHeight}, companyName.trimmed())
        .size(place.companyPoints).bold().color(Qt::white).center();
}

void pageNumber(report::Band& band, int width, const QString& caption, const PagePlace& place)
{
    // Placed from the right edge inwards. With a width of 700, a margin of 10, a number 30 wide, a
    // gap of 2 and a caption 60 wide, the number starts at 660 and the caption at 598, ending at
    // 658.
    const int numberLeft = width - place.margin - place.numberWidth;
    band.label({numberLeft - place.gap - place.captionWidth, place.top, place.captionWidth, place.height}, caption)
        .size(place.points).color(Qt::white).right();
    band.system({numberLeft, place.top, place.numberWidth, place.height}, report::SysData::PageNumber)
        .size(place.points).color(Qt::white).right();
}

void issuedAndPage(report::Band& band, int width, const PagePlace& place, int issuedWidth)
{
    // An expression, not a label, because the print time is known only when the band is printed.
    // The same place.margin serves here as the left margin.
    band.expr({place.margin, place.top, issuedWidth, place.height},
              [](const report::BandContext& c) -> report::Value {
                  return QStringLiteral("Emitido em: ") + c.printedAt().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
              })
        .size(place.points).color(Qt::white);
    pageNumber(band, width, QStringLiteral("Página:"), place);
}

void captioned(report::Band& band, QPoint at, int captionWidth, int valueWidth, const QString& caption,
               const QString& value, const CaptionLook& look)
{
    band.label({at.x(), at.y(), captionWidth, 14}, caption).size(8).bold(look.captionBold).color(look.caption).keepBlanks();
    band.label({at.x() + captionWidth, at.y(), valueWidth, 14}, value).size(8).color(look.value);
}

void textBody(report::Report& r, const QStringList& lines, const QString& family, const TextBodyPlace& place)
{
    report::Table rows({QStringLiteral("linha"), QStringLiteral("TEXTO")});
    for (int i = 0; i < lines.size(); ++i)
        rows.addRow({std::int64_t(i), lines[i]});
    r.setData(std::move(rows));

    report::Band& detail = r.detail;
    const int w = r.page.bandWidth();
    detail.setHeight(place.lineHeight).setStripes(Qt::white, colour::stripe);
    // Two fields lie over each other on every row, and this test decides which one has text; the
    // other returns an empty string. A line "#A B" leaves the normal field empty and prints as "
    // A B" in the smaller one, without its "#".
    const auto isMatrix = [](const report::BandContext& c) { return c.text(QStringLiteral("TEXTO")).startsWith(u'#'); };
    detail.expr({10, place.lineTop, w - 20, 13},
                [isMatrix](const report::BandContext& c) -> report::Value {
                    return isMatrix(c) ? QString() : c.text(QStringLiteral("TEXTO")).trimmed();
                })
        .family(family).size(8).color(colour::text).keepBlanks();
    detail.expr({10, 0, w - 20, place.matrixHeight},
                [isMatrix](const report::BandContext& c) -> report::Value {
                    return isMatrix(c) ? QStringLiteral("  ") + c.text(QStringLiteral("TEXTO")).mid(1).trimmed()
                                       : QString();
                })
        .family(family).size(place.matrixPoints).color(colour::text).keepBlanks();
    // The hook keeps a pointer to the report's own detail band, so the report must stay at the
    // same address until it has printed. `place` is captured by value because the hook runs after
    // this function has returned.
    report::Band* band = &detail;
    detail.beforePrint = [band, isMatrix, place](report::BandContext& c) {
        // Set on every row, in both directions, since the band would otherwise keep the height of
        // the row before.
        band->setHeight(isMatrix(c) ? place.matrixHeight : place.lineHeight);
    };
}

CompanyRow company(const WindowContext& ctx)
{
    // Falls back only when no row is found; the session's copy may be older than the table.
    const std::optional<CompanyRow> row = readCompany(ctx.main);
    return row ? *row : ctx.session.company;
}

void read(fb::Connection& main, const std::function<void(fb::Transaction&)>& reads)
{
    // A retry runs `reads` again from the start, so the callback must reset what it fills: a list
    // only appended to would hold its lines twice.
    main.inTransaction(reads, fb::Retry::Conflicts, fb::Isolation::Snapshot);
}

} // namespace docprint
