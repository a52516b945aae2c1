/*
 * Builds the kits' two printouts as report objects that the caller then owns. Each has a row
 * builder that fills a table and a layout builder that places labels and fields on the page's
 * bands. The two meet only through column names: a detail field or a sum finds its value by the
 * name the table was given, so a column renamed on one side must be renamed on the other. Headers
 * are laid out from the top down, each position following from the height of the company block.
 */
#include "registers/KitReports.h"

#include "kit/ReportHouse.h"
#include "platform/firebird/Connection.h"

namespace kitreports {

namespace {

const QString kKits = QStringLiteral("SELECT CODIGO, NOME, VALOT FROM KITMASTER ORDER BY CODIGO");

// The company block both printouts open with: captions left, values beside.
int companyBlock(report::Band& band, const QStringList& captions, const QStringList& values)
{
    // Returns the first free position below the block, 16 units per caption: four captions give 6
    // + 4 × 16 = 70, five give 86. The loop runs over the captions, so `values` needs at least as
    // many entries, in the same order.
    int top = 6;
    for (int i = 0; i < captions.size(); ++i) {
        band.label({8, top, 90, 16}, captions.at(i)).bold();
        band.label({100, top, 620, 16}, values.at(i));
        top += 16;
    }
    return top;
}

report::Element& heading(report::Band& band, int top, const QString& text)
{
    return band.label({8, top, 716, 24}, text).bold().size(12).center();
}

std::unique_ptr<report::Report> letterReport(const QString& name)
{
    auto r = std::make_unique<report::Report>();
    r->page.paper = report::Paper::Letter;
    r->page.orientation = report::Orientation::Portrait;
    r->name = name;
    return r;
}

} // namespace

report::Table kitRows(fb::Connection& db)
{
    report::Table t(QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOT")});
    // A kit without a price is listed with a zero amount, not with an empty cell.
    for (const fb::Row& r : db.query(kKits))
        t.addRow({r.at(0).toString().trimmed(), r.at(1).toString().trimmed(),
                  r.at(2).isNull() ? Currency() : r.at(2).toCurrency()});
    return t;
}

std::unique_ptr<report::Report> kitList(const kits::Company& company, report::Table rows)
{
    auto r = letterReport(QStringLiteral("Relatório de Kits"));
    report::Band& header = r->pageHeader;
    // The state shares the city's line here, and the dash is added only when there is a state to
    // follow it.
    int top = companyBlock(header, {QStringLiteral("EMPRESA"), QStringLiteral("ENDEREÇO"), QStringLiteral("CIDADE"),
                                    QStringLiteral("CNPJ")},
                           {company.empresa, company.endereco,
                            company.estado.isEmpty() ? company.cidade : company.cidade + QStringLiteral(" - ") + company.estado,
                            company.cnpj});
    heading(header, top + 8, QStringLiteral("RELATÓRIO DE KITS - LISTAGEM GERAL DOS KITS"));
    // With the block ending at 70, the heading covers 78 to 102 and the band closes at 110. A
    // caption added above moves all three.
    header.setHeight(top + 40);

    report::Band& columns = r->columnHeader;
    columns.setHeight(22);
    columns.label({8, 3, 100, 16}, QStringLiteral("CODIGO")).bold();
    columns.label({120, 3, 400, 16}, QStringLiteral("DESCRIÇÃO")).bold();
    columns.label({560, 3, 100, 16}, QStringLiteral("VALOR")).bold().right();
    columns.line({8, 20, 716, 0}, Qt::black);

    report::Band& detail = r->detail;
    detail.setHeight(18);
    detail.field({8, 1, 100, 16}, QStringLiteral("CODIGO"));
    detail.field({120, 1, 400, 16}, QStringLiteral("NOME"));
    detail.field({560, 1, 100, 16}, QStringLiteral("VALOT")).mask(QStringLiteral("0.00")).right();
    r->setData(std::move(rows));
    return r;
}

report::Table sheetRows(const std::vector<kits::ComponentLine>& lines)
{
    report::Table t(QStringList{QStringLiteral("CODPROD"), QStringLiteral("NOME"), QStringLiteral("QUANT"),
                                QStringLiteral("CUSTO"), QStringLiteral("TOTAL")});
    // The line's cost is passed on as it was already worked out, not multiplied again here, so the
    // sums in the summary band add exactly the amounts printed.
    for (const kits::ComponentLine& l : lines)
        t.addRow({l.codprod, l.nome, l.quant, l.custo, l.lineCost});
    return t;
}

std::unique_ptr<report::Report> technicalSheet(const kits::Company& company, const kits::Kit& kit,
                                               const std::vector<kits::ComponentLine>& lines)
{
    auto r = letterReport(QStringLiteral("Ficha Técnica"));
    report::Band& header = r->pageHeader;
    int top = companyBlock(header, {QStringLiteral("EMPRESA"), QStringLiteral("ENDEREÇO"), QStringLiteral("CIDADE"),
                                    QStringLiteral("ESTADO"), QStringLiteral("CNPJ")},
                           {company.empresa, company.endereco, company.cidade, company.estado, company.cnpj});
    heading(header, top + 6, QStringLiteral("FICHA TÉCNICA"));
    // `top` is 86 after five captions: the heading takes 92 to 116, the date starts at 122, the
    // product at 140, and the band ends at 164.
    top += 36;
    header.label({8, top, 60, 16}, QStringLiteral("DATA")).bold();
    header.system({70, top, 200, 16}, report::SysData::DateTime).mask(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    top += 18;
    header.label({8, top, 60, 16}, QStringLiteral("Produto")).bold();
    header.label({70, top, 650, 16}, kit.codigo + QStringLiteral(" / ") + kit.nome);
    header.setHeight(top + 24);

    report::Band& columns = r->columnHeader;
    columns.setHeight(22);
    columns.label({8, 3, 90, 16}, QStringLiteral("CODIGO")).bold().right();
    columns.label({110, 3, 290, 16}, QStringLiteral("PRODUTO")).bold();
    columns.label({404, 3, 110, 16}, QStringLiteral("QUANT.")).bold().right();
    columns.label({520, 3, 90, 16}, QStringLiteral("CUSTO")).bold().right();
    columns.label({620, 3, 100, 16}, QStringLiteral("TOTAL")).bold().right();
    columns.line({8, 20, 716, 0}, Qt::black);

    report::Band& detail = r->detail;
    detail.setHeight(18);
    detail.field({8, 1, 90, 16}, QStringLiteral("CODPROD")).right();
    detail.field({110, 1, 290, 16}, QStringLiteral("NOME"));
    // The quantity is a double and may carry a small fraction, so it is shown with eight decimals
    // where the money columns use the money masks.
    detail.field({404, 1, 110, 16}, QStringLiteral("QUANT")).mask(QStringLiteral("#,##0.00000000")).right();
    detail.field({520, 1, 90, 16}, QStringLiteral("CUSTO")).mask(report::kMoneyMask).right();
    detail.field({620, 1, 100, 16}, QStringLiteral("TOTAL")).money().right();

    // The kit's cost is the sum of the printed lines, counted afresh at every rendering.
    report::Band& summary = r->summary;
    // Both sums read the same column: lines of 10.00 and 2.50 show 12.50 under each caption.
    summary.setHeight(64);
    summary.line({8, 2, 716, 0}, Qt::black);
    summary.label({420, 6, 190, 16}, QStringLiteral("TOTAL GERAL")).bold().right();
    summary.sum({620, 6, 100, 16}, QStringLiteral("TOTAL")).money().bold().right();
    summary.label({420, 24, 190, 16}, QStringLiteral("Custo")).right();
    summary.sum({620, 24, 100, 16}, QStringLiteral("TOTAL")).money().right();
    summary.label({420, 42, 190, 16}, QStringLiteral("Preço para Venda")).right();
    // The price is the kit's own stored figure, turned into fixed text while the sheet is built;
    // it does not depend on the component lines.
    summary.label({620, 42, 100, 16}, report::formatNumber(kit.valot, report::kMoneyMask)).right();
    r->setData(sheetRows(lines));
    return r;
}

StatementList statements()
{
    return {{QStringLiteral("kit reports: every kit"), kKits}};
}

namespace {
// Constructed during static initialisation, after `kKits`, which stands earlier in the same file
// and is therefore ready if the list is asked for at once.
const statementregistry::Entry kStatements{"kit reports", &statements};
}

} // namespace kitreports
