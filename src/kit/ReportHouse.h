#pragma once

#include "platform/firebird/Value.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"

#include <QColor>
#include <QString>

#include <functional>

namespace fb {
class Connection;
}

// The house look of the banded listings, on top of the report engine.
//
// A listing in a few lines:
//
//     auto r = std::make_unique<HouseReport>(u"CONTROLE DE ESTOQUE - TABELA DE VENDAS"_s,
//                                            report::Paper::Letter, report::Orientation::Portrait);
//     r->setFilterLine(u"CENTRO DE CUSTO: TODOS   |   ORDEM: ALFABÉTICA"_s);
//     r->textColumn(u"CÓDIGO"_s, 8, 80, u"CODIGO"_s);
//     r->textColumn(u"PRODUTO"_s, 93, 280, u"NOME"_s);
//     r->moneyColumn(u"TABELA A"_s, 513, 70, u"VALOR"_s);
//     auto& g = r->group(u"CLASSE"_s, [](const report::BandContext& c) { return c.text(u"CLASSE_NOME"_s); });
//     r->total(r->groupFooter(g, u"SUBTOTAL"_s, 300, 205), u"VALOR"_s, 513, 70);
//     r->count(r->summary(u"TOTAL DE PRODUTOS:"_s, 500, 165), 670, 62);

// A listing's column: its left edge and width in the band's 1/96 inch.
// Columns are laid from their widths, so no left is typed by hand:
//
//     constexpr ColumnSpan kCodigo = firstColumn(80);
//     constexpr ColumnSpan kNome = kCodigo.then(280);
struct ColumnSpan {
    int left = 0;
    int width = 0;

    constexpr int right() const { return left + width; }
    // The next column, a fixed gap to the right.
    constexpr ColumnSpan then(int nextWidth) const { return {right() + kColumnGap, nextWidth}; }

    static constexpr int kMargin = 8;
    static constexpr int kColumnGap = 8;
};
constexpr ColumnSpan firstColumn(int width)
{
    return {ColumnSpan::kMargin, width};
}
// Band widths (Letter, inside the margins), for a layout's fit check.
constexpr int kLetterPortraitBand = 740;
constexpr int kLetterLandscapeBand = 980;

enum class HouseStyle {
    D,  // the main one: dark blue header and summary, blue column header
    DB, // D with bluer group bands and grey group texts
    L,  // header laid out from the band width, light column header, zebra by a toggled flag
    R,  // receivable listings: D with a lower column header and a fallback company name
    P,  // payable listings: Segoe UI, framed bands, a dark or a light page header (HouseHeader)
};

// The page header of style P: dark (with the page number) or light (without).
enum class HouseHeader { Dark, Light };

// Colours, heights and fonts of one house style.
struct HouseLook {
    QColor pageHeader;
    QColor columnHeader;
    QColor columnCaption;
    int columnHeaderHeight = 28;
    QColor groupHeader;
    QColor groupLabel;
    int groupHeaderHeight = 25;
    QColor detailText;
    int detailHeight = 22;
    QColor stripeFirst;
    QColor stripeSecond;
    report::StripeBy stripeBy = report::StripeBy::Record;
    QColor groupFooter;
    QColor groupFooterCaption;
    QColor groupFooterValues;
    bool groupFooterValuesBold = true;
    int groupFooterHeight = 30;
    QColor summary;
    QColor summaryText;
    QString emptyCompany; // shown when the company row has no name
    QString family = QStringLiteral("Arial");
    // Captions and detail values in their bands.
    int captionTop = 6;
    int valueTop = 4;
    int valueHeight = 14;
    QColor columnHeaderFrame; // none when invalid
    QColor groupFooterFrame;
    QColor footerRule;        // a rule over a group footer's totals; none when invalid

    static HouseLook of(HouseStyle style);
};

// The company name every report header shows: the company row's EMPRESA,
// read afresh from the main database. Database errors reach the caller. A
// listing's worker reads it with the rows (listing::Run::buildWithCompany).
QString reportCompanyName(fb::Connection& main);

// A house listing: the engine's report with the house page header (title,
// company, "Emitido em:" with date and time, "Página:" with the page number,
// filter lines), column captions over their detail values, striped rows,
// group bands, subtotals and the summary, all in the house colours.
class HouseReport {
public:
    // Without a company name (the style's empty-company text, if any).
    HouseReport(const QString& title, report::Paper paper, report::Orientation orientation,
                HouseStyle style = HouseStyle::D, HouseHeader header = HouseHeader::Dark);
    // With the company name read afresh from `companyFrom`.
    HouseReport(fb::Connection& companyFrom, const QString& title, report::Paper paper,
                report::Orientation orientation, HouseStyle style = HouseStyle::D,
                HouseHeader header = HouseHeader::Dark);
    HouseReport(const HouseReport&) = delete;
    HouseReport& operator=(const HouseReport&) = delete;

    report::Report& report() { return m_report; }
    const HouseLook& look() const { return m_look; }
    HouseStyle style() const { return m_style; }
    // The width of every band (740 for Letter portrait, 980 for Letter landscape).
    int width() const { return m_report.page.bandWidth(); }

    void setCompanyName(const QString& name);
    void setFilterLine(const QString& text);
    // A second filter line under the first; the header grows to 122.
    void setSecondFilterLine(const QString& text);

    // A column: its caption in the column header and its value in the detail,
    // with the same left and width. Text left-aligned, numbers right-aligned.
    report::Element& textColumn(const QString& caption, int left, int width, const QString& column);
    report::Element& textColumn(const QString& caption, int left, int width, report::Expr value);
    report::Element& numberColumn(const QString& caption, int left, int width, const QString& column,
                                  const QString& mask);
    report::Element& numberColumn(const QString& caption, int left, int width, report::Expr value,
                                  const QString& mask);
    report::Element& moneyColumn(const QString& caption, int left, int width, const QString& column);
    // The column header's caption of that text, to restyle it; null when there is none.
    report::Element* columnCaption(const QString& caption);

    // A group on a column, its header band showing `label` in the group colours.
    report::Group& group(const QString& column, std::function<QString(const report::BandContext&)> label);
    // The group's footer band with its caption right-aligned in the given place.
    report::Band& groupFooter(report::Group& group, const QString& caption, int captionLeft, int captionWidth);
    // The summary band with its caption right-aligned in the given place.
    report::Band& summary(const QString& caption, int captionLeft, int captionWidth, int height = 44);
    // The sum of a column in a group footer (the group's rows) or the summary
    // (every row), right-aligned; money unless another mask is given.
    report::Element& total(report::Band& band, const QString& column, int left, int width,
                           const QString& mask = report::kMoneyMask);
    // The number of detail rows printed, "#,##0".
    report::Element& count(report::Band& band, int left, int width);

private:
    void buildHeader(const QString& title);
    void buildPayableHeader(const QString& title, HouseHeader header);
    report::Element& caption(const QString& text, int left, int width, report::Align align);
    report::Element& detailValue(report::Element& e, report::Align align);
    report::Font bandFont(bool bold) const;
    int valueTop(const report::Band& band) const;

    HouseStyle m_style;
    HouseLook m_look;
    report::Report m_report;
};

// The rows of a query result as report rows: exact numerics as Currency (or
// whole numbers), floating columns as double, dates and texts as they are.
report::Table tableFromRows(const fb::Rows& rows);
// Runs a report's query on `db` and keeps its rows as report rows.
report::Table houseQuery(fb::Connection& db, const QString& sql, const fb::Params& params = {});
