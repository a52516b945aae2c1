/*
 * Builds the printed service order in two stages. The orderReport() that takes a connection reads
 * the order, its customer, its items and the settings files, and words them into a Printout; the
 * other overload lays that Printout out without touching the database. The layout is a title band,
 * detail rows grouped by section, a summary and a page footer, at fixed pixel positions that shift
 * only for a long defect or warranty text. buildLines() has to run before rows are added, because
 * it installs the table they go into.
 */
#include "orders/UnitImpOrd.h"

#include "kit/DocumentPrint.h"
#include "kit/WindowContext.h"
#include "platform/firebird/Connection.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>

#include <cmath>

namespace impord {

namespace {

using report::Align;
using report::Band;
using report::Element;

using docprint::arial;
namespace colour = docprint::colour;

// The column order matters: orderReport() reads the result by position, 0 to 4, and passes it on
// to contactLine() in that order.
const QString kContact = QStringLiteral(
    "SELECT FIRST 1 ENDERECO, BAIRRO, CIDADE, ESTADO, FONE FROM CLIENTES WHERE CODIGO = :CODIGO");

constexpr int kWidth = 718; // A4 portrait inside margins of 10 mm
constexpr int kTitleHeight = 294;
constexpr int kSummaryHeight = 200;
constexpr int kRelatoTop = 222;
constexpr int kRelatoLeft = 96;
constexpr int kRelatoHeight = 36; // what the band holds before it grows
constexpr int kWarrantyTop = 70;
constexpr int kWarrantyHeight = 56;

// The name serves as the column of the report's table and as the field the detail band prints, so
// it must match a name in buildLines().
struct Column {
    const char* name;
    const char* caption;
    int left, width;
    Align align;
};
// Columns stand 8 pixels apart and keep 8 free at both page edges: CODIGO ends at 8 + 96 = 104 and
// DESCRICAO starts at 112, while TOTAL ends at 632 + 78 = 710 of 718.
const Column kColumns[] = {
    {"CODIGO", "CÓDIGO", 8, 96, Align::Left},
    {"DESCRICAO", "DESCRIÇÃO", 112, 344, Align::Left},
    {"QUANTIDADE", "QUANT.", 464, 72, Align::Right},
    {"UNITARIO", "UNITÁRIO", 544, 80, Align::Right},
    {"TOTAL", "TOTAL", 632, 78, Align::Right},
};

// The height a wrapped text takes in report pixels (96 per inch).
int wrappedHeight(const QString& text, double points, int width)
{
    QFont font(QStringLiteral("Arial"));
    // Sized in pixels so that the screen's resolution does not affect the measure: 9 points give
    // 12 pixels, and 7 points give 9.33, rounded to 9.
    font.setPixelSize(int(std::lround(points * 96.0 / 72.0)));
    const QFontMetricsF m(font);
    // The huge height leaves the width as the only limit, so the rectangle returned shows how tall
    // the wrapped text really is.
    const QRectF r = m.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text);
    return int(std::ceil(r.height())) + 2;
}

// Shared by the fixed texts of the title, summary and footer. It returns the element so that a
// caller can add to it, as the two long texts do with wrap().
Element& text(Band& b, QRect rect, const QString& t, const report::Font& f, const QColor& c,
              Align a = Align::Left)
{
    return b.label(rect, t).font(f).color(c).align(a).keepBlanks();
}

void buildTitle(Band& b, const Printout& p)
{
    // Measured before anything is placed, since the band and the caption bar move with it. A text
    // 60 pixels high gives grow = 24, a band of 318 and a bar at 290; up to 36 pixels nothing
    // moves. The 9 points and the width must stay equal to those used to draw the text below.
    const int relato = std::max(kRelatoHeight, wrappedHeight(p.defectsText, 9, kWidth - kRelatoLeft));
    const int grow = relato - kRelatoHeight;
    b.setHeight(kTitleHeight + grow);
    // Without a logo its corner stays blank; the company lines start at 140 either way.
    if (!p.logo.isNull())
        b.image(QRect(0, 0, 128, 72), p.logo);
    text(b, QRect(140, 2, 578, 20), p.companyName, arial(12, true), colour::dark);
    text(b, QRect(140, 26, 578, 16), p.addressLine, arial(9), colour::dark);
    text(b, QRect(140, 44, 578, 16), p.phoneLine, arial(9), colour::dark);
    text(b, QRect(0, 84, 420, 32), QStringLiteral("ORDEM DE SERVIÇO"), arial(17, true), colour::serviceBlue);
    text(b, QRect(420, 88, 298, 26), p.numberText, arial(14, true), colour::serviceBlue, Align::Right);
    text(b, QRect(0, 124, 400, 18), p.stageLine, arial(9, true), colour::serviceBlue);
    text(b, QRect(400, 124, 318, 18), p.technicianLine, arial(9, true), Qt::black, Align::Right);
    text(b, QRect(0, 152, 90, 14), QStringLiteral("CLIENTE"), arial(8, true), colour::serviceBlue);
    text(b, QRect(kRelatoLeft, 150, 622, 16), p.customerLine, arial(9, true), Qt::black);
    text(b, QRect(kRelatoLeft, 168, 622, 14), p.contactLine, arial(8), colour::grey);
    text(b, QRect(0, 190, 90, 14), QStringLiteral("EQUIPAMENTO"), arial(8, true), colour::serviceBlue);
    text(b, QRect(kRelatoLeft, 188, 622, 16), p.equipmentLine, arial(9), Qt::black);
    text(b, QRect(kRelatoLeft, 204, 622, 14), p.datesLine, arial(8), colour::grey);
    text(b, QRect(0, kRelatoTop + 2, 90, 14), QStringLiteral("RELATO"), arial(8, true), colour::serviceBlue);
    text(b, QRect(kRelatoLeft, kRelatoTop, kWidth - kRelatoLeft, relato), p.defectsText, arial(9), Qt::black).wrap();
    // The column captions' bar.
    const int bar = 266 + grow;
    // With no growth the bar runs from 266 to 290, 8 pixels below the defect text, which ends at
    // 222 + 36 = 258. The closing rule then falls at 293.
    b.box(QRect(0, bar, kWidth, 24), colour::serviceBlue, colour::serviceBlue, 1);
    // Captions and detail fields take left, width and alignment from the same table, which keeps
    // headings over their values.
    for (const Column& c : kColumns)
        text(b, QRect(c.left, bar + 5, c.width, 14), QString::fromUtf8(c.caption), arial(8, true), Qt::white,
             c.align);
    b.line(QRect(0, b.height() - 1, kWidth, 0), colour::rule);
}

void buildLines(report::Report& r)
{
    // A heading row is the group header of its section; its items follow as detail rows.
    report::Group& g = r.addGroup(QStringLiteral("SECAO"));
    g.reprintHeader = false;
    g.header.setHeight(24).setColor(colour::light);
    g.header.field(QRect(8, 5, kWidth - 16, 14), QStringLiteral("SECAO")).font(arial(9, true)).color(colour::serviceBlue);
    g.footer.setHeight(0);

    Band& d = r.detail;
    d.setHeight(20);
    for (const Column& c : kColumns) {
        Element& e = d.field(QRect(c.left, 3, c.width, 14), QString::fromLatin1(c.name)).font(arial(8)).align(c.align);
        // The quantity is right-aligned too, so it must be caught before the alignment test or it
        // would be printed as money. Its mask shows up to three decimals and drops those not
        // needed.
        if (QLatin1String(c.name) == QLatin1String("QUANTIDADE"))
            e.mask(QStringLiteral("#,##0.###"));
        else if (c.align == Align::Right)
            e.money();
    }
    d.line(QRect(0, 19, kWidth, 0), colour::rule);

    // An empty table that fixes the column order: the section first, then the five printed
    // columns. addRow() in orderReport() fills the values by that same order.
    report::Table t({QStringLiteral("SECAO"), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                     QStringLiteral("QUANTIDADE"), QStringLiteral("UNITARIO"), QStringLiteral("TOTAL")});
    r.setData(std::move(t));
}

void buildSummary(Band& b, const Printout& p)
{
    const QString warranty = p.warranty.join(u'\n');
    // Measured at 7 points over the full width, as it is drawn below. A warranty 76 pixels high
    // gives grow = 20 and a band of 220.
    const int h = std::max(kWarrantyHeight, wrappedHeight(warranty, 7, kWidth));
    const int grow = h - kWarrantyHeight;
    b.setHeight(kSummaryHeight + grow);
    b.box(QRect(0, 8, kWidth, 36), colour::serviceBlue, colour::serviceBlue, 1);
    text(b, QRect(10, 17, 200, 18), p.totals.services, arial(10, true), Qt::white);
    text(b, QRect(215, 17, 200, 18), p.totals.parts, arial(10, true), Qt::white);
    text(b, QRect(400, 13, 308, 24), p.totals.total, arial(13, true), Qt::white, Align::Right);
    text(b, QRect(0, 52, 300, 14), QStringLiteral("CONDIÇÕES E GARANTIA"), arial(8, true), colour::serviceBlue);
    text(b, QRect(0, kWarrantyTop, kWidth, h), warranty, arial(7), colour::grey).wrap();
    // The signatures follow the end of the warranty: 70 + 56 + 38 puts the lines at 164 in the
    // unstretched band. Growth moves them and the band's end equally, so the space beneath stays
    // the same.
    const int sign = kWarrantyTop + h + 38;
    // Both lines are 260 wide and 60 from their page edge: 60 to 320, and 398 to 658 of 718.
    for (auto [left, caption] : {std::pair{60, QStringLiteral("Assinatura do cliente")},
                                 std::pair{398, QStringLiteral("Assinatura do técnico")}}) {
        b.line(QRect(left, sign, 260, 0), Qt::black);
        text(b, QRect(left, sign + 4, 260, 14), caption, arial(8), Qt::black, Align::Center);
    }
}

void buildFooter(Band& b)
{
    b.setHeight(22);
    text(b, QRect(0, 6, 58, 14), QStringLiteral("Emitido em:"), arial(7), colour::grey);
    b.system(QRect(60, 6, 200, 14), report::SysData::DateTime).font(arial(7)).color(colour::grey);
    text(b, QRect(600, 6, 70, 14), QStringLiteral("Página"), arial(7), colour::grey, Align::Right);
    b.system(QRect(674, 6, 44, 14), report::SysData::PageNumber).font(arial(7)).color(colour::grey).right();
}

} // namespace

SettingsFiles readSettingsFiles(const QString& settingsFolder)
{
    SettingsFiles s;
    const QString logo = ReadSettingLine(settingsPath(settingsFolder, QStringLiteral("templogo.ini")), 0);
    // A file that exists but cannot be read as a picture leaves the image null, which buildTitle()
    // treats as having no logo.
    if (!logo.isEmpty() && QFileInfo::exists(logo))
        s.logo.load(logo);
    s.phoneLine = serviceprint::phoneLine(readSettingLines(settingsPath(settingsFolder, QStringLiteral("telefone.db"))));
    // The fallback is the print defaults, not the editor defaults that TFormMensGar shows when
    // there is no text to read.
    s.warranty = serviceorders::readWarrantyText(settingsFolder).value_or(serviceorders::warrantyPrintDefaults());
    return s;
}

std::unique_ptr<report::Report> orderReport(const Printout& p)
{
    auto r = docprint::a4(QStringLiteral("Ordem de serviço"));
    // kWidth depends on this margin: 210 mm less 10 on both sides is 190 mm, or 718 pixels at 96
    // per inch. Changing one means changing the other.
    r->page.marginMm = 10;
    // An order without items has no detail rows, yet its title, totals and warranty must still
    // come out.
    r->printIfEmpty = true;
    buildTitle(r->title, p);
    buildLines(*r);
    buildSummary(r->summary, p);
    buildFooter(r->pageFooter);

    // t is a separate table, so the rows added to it reach the report only through the setData()
    // after the loop.
    report::Table t = r->data();
    QString section;
    for (const serviceprint::Linha& l : p.linhas) {
        // A heading becomes no row of its own; it names the section of the items after it. Heading
        // A, items 1 and 2, heading B, item 3 give the rows A-1, A-2 and B-3. Items before the
        // first heading get an empty section, and a heading with no items is not printed.
        if (l.tipo == serviceprint::Linha::Tipo::Heading) {
            section = l.descricao;
            continue;
        }
        t.addRow({section, l.codigo, l.descricao, l.quantidade, l.unitario, l.total});
    }
    r->setData(std::move(t));
    return r;
}

void preview(report::Report& r, QWidget* parent)
{
    report::previewReport(r, parent,
                          {report::ExportFormat::Pdf, report::ExportFormat::Rtf, report::ExportFormat::Xlsx,
                           report::ExportFormat::Text},
                          report::ExportFormat::Pdf);
}

std::unique_ptr<report::Report> orderReport(fb::Connection& main, const serviceorders::PrintRequest& request,
                                            const CompanyRow& company, const QString& settingsFolder)
{
    namespace sp = serviceprint;
    const std::optional<serviceorders::OrderRow> order = serviceorders::readOrder(main, request.number);
    if (!order)
        return nullptr;
    const SettingsFiles files = readSettingsFiles(settingsFolder);
    Printout p;
    p.logo = files.logo;
    p.companyName = company.empresa;
    p.addressLine = sp::addressLine(company.endereco, company.cidade, company.estado);
    p.phoneLine = files.phoneLine;
    p.numberText = sp::numberText(request.number);
    p.stageLine = QStringLiteral("Etapa: ") + request.stageText;
    p.technicianLine = QStringLiteral("Técnico responsável: ") + request.technicianText;
    p.customerLine = sp::customerLine(order->codcliente, order->cliente);
    // An order without a customer code skips the query, and a code with no row in CLIENTES finds
    // nothing; both leave the contact line empty. The customer's name still prints, because it
    // comes from the order itself.
    if (order->codcliente)
        if (const auto c = main.queryFirst(kContact, {{QStringLiteral("CODIGO"), *order->codcliente}}))
            p.contactLine = sp::contactLine(c->at(0).toString(), c->at(1).toString(), c->at(2).toString(),
                                            c->at(3).toString(), c->at(4).toString());
    const serviceorders::EquipmentCaptions captions =
        serviceorders::readEquipmentCaptions(settingsFolder, serviceorders::EquipmentCaptions::orderDefaults());
    p.equipmentLine = sp::equipmentLine(captions, *order);
    p.datesLine = sp::datesLine(order->dataentrada, order->dataconclusao, order->dataretirada);
    p.defectsText = sp::defectsText(order->defeito1, order->defeito2, order->defeito3);
    p.linhas = sp::linhas(serviceorderitems::itemsAndTotals(main, request.number));
    // The totals bar shows the caller's figures, not a sum of the lines read just above, so the
    // caller must take them from the same order.
    p.totals = sp::totalsTexts(request.servicesTotal, request.partsTotal);
    p.warranty = files.warranty;
    return orderReport(p);
}

bool printOrder(const serviceorders::PrintRequest& request, const WindowContext& ctx, QWidget* parent)
{
    std::unique_ptr<report::Report> r = orderReport(ctx.main, request, docprint::company(ctx), apppaths::settingsFolder());
    if (!r)
        return false;
    // The report is destroyed when this function returns, so the preview must be finished with it
    // by then.
    preview(*r, parent);
    return true;
}

StatementList statements()
{
    // Lists the very constant that the query runs, so the two cannot drift apart.
    return {{QStringLiteral("service order printout: customer contact"), kContact}};
}

const statementregistry::Entry kStatements{"service order printout", &statements};

} // namespace impord
