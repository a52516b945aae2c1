/*
 * Reads a stored quote with its customer, seller, lines and products into a plain Quote, then
 * turns it into a printout. readQuote does the database work in one transaction; a4Report needs no
 * connection and lays out the form from the Quote, the company name, the date and two switches,
 * one for leaving out prices and one for the reprint layout. The two print functions at the end
 * join these steps: the compact one shows text lines in a viewer, the A4 one opens the report
 * preview. Errors travel up as exceptions and become a dialog there.
 */
#include "orders/QuotePrint.h"

#include "kit/DocumentPrint.h"
#include "kit/UnitVisao.h"
#include "kit/WindowContext.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"

#include <cmath>

namespace quoteprint {

namespace {

const QString kHead = QStringLiteral(
    "SELECT FIRST 1 ID, CODCLIENTE, VENDEDOR, DESCONTO, PRAZO, NPARCELA, PARCELA, OBSERVACAO FROM ORCAPED WHERE ID = :ID");
// The lines with what their products say, in one statement for the whole quote.
const QString kLines = QStringLiteral(
    "SELECT I.CODIGO, I.NOME, I.QUANTIDADE, I.VALOR, I.GRADE, P.GRADECOL, P.GRADEROW, P.ATIVAPROM, "
    "P.NOME AS PNOME, P.VALOR AS PVALOR, P.VLRPROM, P.QUANTPROM "
    "FROM ORCAITEM I LEFT JOIN PRODUTOS P ON P.CODIGO = I.CODIGO WHERE I.ORCA = :ORCA ORDER BY I.ID + 0");
const QString kCustomer = QStringLiteral("SELECT FIRST 1 CODIGO, NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, CNPJ, "
                                         "ESTADUAL, FONE, EMAIL FROM CLIENTES WHERE CODIGO = :CODIGO");
const QString kSeller = QStringLiteral("SELECT FIRST 1 NOME FROM VENDEDOR WHERE CODIGO = :CODIGO");

// Null reads as zero. It serves quantities as well as prices, since both are held as Currency.
Currency money(const fb::Value& v)
{
    return v.isNull() ? Currency() : v.toCurrency();
}

} // namespace

// Fills the result inside one read transaction, so the header, the lines and the names belong
// together. A missing quote throws, but a missing customer or seller does not stop the print.
Quote readQuote(fb::Connection& main, std::int64_t id)
{
    Quote q;
    docprint::read(main, [&](fb::Transaction& t) {
        // Starts from an empty quote on each run of the body; otherwise a second run would append
        // the lines twice.
        q = Quote{};
        const auto head = t.queryFirst(kHead, {{QStringLiteral("ID"), id}});
        if (!head)
            throw fb::Error(QStringLiteral("O orçamento %1 não existe.").arg(id));
        const fb::Row& h = *head;
        q.id = id;
        const fb::Value& desconto = h[QStringLiteral("DESCONTO")];
        // Rounded to a whole number with halves away from zero, so 7.5 prints as 8; null means no
        // discount.
        q.discountPercent = desconto.isNull() ? 0 : std::llround(desconto.toDouble());
        q.prazo = h[QStringLiteral("PRAZO")].toString();
        q.nparcela = h[QStringLiteral("NPARCELA")].toString();
        q.parcela = h[QStringLiteral("PARCELA")].toString();
        q.observacao = h[QStringLiteral("OBSERVACAO")].toString();

        const fb::Value& customer = h[QStringLiteral("CODCLIENTE")];
        // Without a customer code, or with a code no longer registered, the defaults of Customer
        // stay: code "1" and the name "Consumidor". A row that is found replaces both.
        if (!customer.isNull()) {
            if (const auto c = t.queryFirst(kCustomer, {{QStringLiteral("CODIGO"), customer.toLongLong()}})) {
                const auto text = [&](const char* column) { return (*c)[QString::fromLatin1(column)].toString(); };
                q.customer.codigo = text("CODIGO");
                q.customer.nome = text("NOME");
                q.customer.endereco = text("ENDERECO");
                q.customer.bairro = text("BAIRRO");
                q.customer.cidade = text("CIDADE");
                q.customer.estado = text("ESTADO");
                q.customer.cep = text("CEP");
                q.customer.cnpj = text("CNPJ");
                q.customer.estadual = text("ESTADUAL");
                q.customer.fone = text("FONE");
                q.customer.email = text("EMAIL");
            }
        }
        // With no seller, or one no longer registered, the name stays empty and the form prints
        // the caption without a value.
        const fb::Value& seller = h[QStringLiteral("VENDEDOR")];
        if (!seller.isNull())
            if (const auto s = t.queryFirst(kSeller, {{QStringLiteral("CODIGO"), seller.toLongLong()}}))
                q.sellerName = s->at(0).toString().trimmed();

        // The product is joined with LEFT JOIN, so a line whose product was deleted still prints:
        // its product prices come back null and turn into zero, and its promotion flag is off.
        for (const fb::Row& r : t.query(kLines, {{QStringLiteral("ORCA"), id}})) {
            Line l;
            l.codigo = r[QStringLiteral("CODIGO")].toString();
            l.nome = r[QStringLiteral("NOME")].toString();
            l.quantidade = money(r[QStringLiteral("QUANTIDADE")]);
            l.valor = money(r[QStringLiteral("VALOR")]);
            l.grade = r[QStringLiteral("GRADE")].toString();
            l.gradeColumns = r[QStringLiteral("GRADECOL")].toString();
            l.gradeRows = r[QStringLiteral("GRADEROW")].toString();
            l.promotion = r[QStringLiteral("ATIVAPROM")].toString().trimmed() == QLatin1String("S");
            l.productName = r[QStringLiteral("PNOME")].toString();
            // The product's current price, kept apart from valor, which is the price stored with
            // the quote line.
            l.listPrice = money(r[QStringLiteral("PVALOR")]);
            l.promoPrice = money(r[QStringLiteral("VLRPROM")]);
            l.promoFrom = money(r[QStringLiteral("QUANTPROM")]);
            q.lines.push_back(std::move(l));
        }
    });
    return q;
}

StatementList statements()
{
    return {
        {QStringLiteral("quote print: the header"), kHead},
        {QStringLiteral("quote print: the lines and their products"), kLines},
        {QStringLiteral("quote print: the customer"), kCustomer},
        {QStringLiteral("quote print: the seller"), kSeller},
    };
}

const statementregistry::Entry kStatements{"quote print", &statements};

// Builds the title band, the body and the summary in turn. Positions are fixed from the top and
// counted back from the band width w on the right, so a change of height in one row must be
// carried through to the rows below it. In production the price columns, the instalments and the
// totals are left out, while quantities and notes stay.
std::unique_ptr<report::Report> a4Report(const Quote& q, const QString& companyName, bool production,
                                         const QDate& today, Layout layout)
{
    const bool reprint = layout == Layout::Reprint;
    auto r = docprint::a4(reprint ? QStringLiteral("Alteração de orçamento / Pedido de venda")
                                  : QStringLiteral("Orçamento / Pedido de venda"));
    const int w = r->page.bandWidth();
    const docprint::MonoFace face = docprint::monoFace({"Lucida Console"}, 0.602);

    // Title band: the heading, the company, the number, the page and the customer block.
    report::Band& title = r->title;
    // The height must hold the column titles at the bottom of the band: their box starts at 150
    // and is 22 high, so it ends at 172 of 176.
    title.setHeight(176).setColor(docprint::colour::navy);
    docprint::banner(title, w, QStringLiteral("ORÇAMENTO / PEDIDO DE VENDA"), companyName, {8, 26, 36, 18, 10});
    title.label({w - 200, 8, 190, 16}, QStringLiteral("Pedido N.") + QString::number(q.id))
        .name(QStringLiteral("QRLabel5")).bold().color(Qt::white).right();
    docprint::pageNumber(title, w, reprint ? QStringLiteral("PÁG.:") : QStringLiteral("Pagina"),
                         {.top = 26, .height = 14, .captionWidth = 150, .numberWidth = 36, .gap = 4});

    const docprint::CaptionLook white{Qt::white, Qt::white};
    // Sizes the value to fit half the page. With w = 700 and a caption of 70 the value gets 350 -
    // 70 - 16 = 264; starting from x = 10, caption and value add up to 344, short of the right
    // half, which begins at 360.
    const auto field = [&](int x, int y, int captionWidth, const QString& caption, const QString& value,
                           bool captionBold = true) {
        docprint::captioned(title, {x, y}, captionWidth, w / 2 - captionWidth - 16, caption, value,
                            {Qt::white, Qt::white, captionBold});
    };
    const int left = 10, right = w / 2 + 10;
    // Five rows, 16 apart, stand at 62, 78, 94, 110 and 126. A sixth at 142 would run into the
    // rule at 147.
    int y = 62;
    field(left, y, 70, QStringLiteral("Cliente  :"), q.customer.nome);
    field(right, y, 64, QStringLiteral("Vendedor:"), q.sellerName, false);
    y += 16;
    field(left, y, 70, QStringLiteral("Endereço :"), q.customer.endereco);
    field(right, y, 64, QStringLiteral("Bairro  :"), q.customer.bairro);
    y += 16;
    field(left, y, 70, QStringLiteral("Cidade   :"), q.customer.cidade);
    // State and CEP share the right half, so they get explicit widths: caption 64 plus value 40
    // makes 104, just short of the CEP caption at 110.
    docprint::captioned(title, {right, y}, 64, 40, QStringLiteral("Estado  :"), q.customer.estado, white);
    docprint::captioned(title, {right + 110, y}, 36, 120, QStringLiteral("CEP :"), q.customer.cep, white);
    y += 16;
    field(left, y, 70, QStringLiteral("CNPJ/CPF :"), q.customer.cnpj);
    field(right, y, 64, QStringLiteral("I.E/RG  :"), q.customer.estadual);
    y += 16;
    field(left, y, 70, QStringLiteral("Telefone :"), q.customer.fone);
    field(right, y, 64, QStringLiteral("e-mail  :"), q.customer.email);

    // The column titles over the body's fixed-pitch columns (characters 53-61, 63-70, 72-80; the
    // reprint's quantities and totals end one character further).
    const auto rightEdge = [&](int chars) { return face.rightEdge(chars); };
    title.box({4, 150, w - 8, 22}, QColor(), docprint::colour::frame, 0.75);
    title.line({4, 147, w - 8, 0}, docprint::colour::frame, 0.75);
    title.label({10, 154, 200, 14}, QStringLiteral("Descrição")).size(8).bold().color(Qt::white);
    if (!production) {
        // Right-aligned in a box that ends at the right edge of character 61, so the title sits
        // over the figures whatever width the chosen font has. The other two titles work the same
        // way and must follow the body's columns when those move.
        title.label({rightEdge(61) - 90, 154, 90, 14}, QStringLiteral("Vlr Unitário")).size(8).bold().color(Qt::white).right();
        title.label({rightEdge(reprint ? 81 : 80) - 60, 154, 60, 14}, QStringLiteral("Total")).size(8).bold().color(Qt::white).right();
    }
    // Outside the price check above, because the production copy still lists quantities.
    title.label({rightEdge(reprint ? 71 : 70) - 60, 154, 60, 14}, QStringLiteral("Quant")).size(8).bold().color(Qt::white).right();

    // Detail: the body lines; a "#" line is a line of a grid table, in small print.
    docprint::textBody(*r, a4Body(q, production, layout), face.family, {13, 0, 7, 5});

    // Summary: the plan, the totals, the payment form and the notes.
    const Totals t = totalsOf(q);
    // The total and today's date are passed for a cash quote, which becomes one instalment of that
    // amount due today.
    const QStringList plan = production ? QStringList() : instalmentSummary(instalmentsOf(q, t.total(), today));
    report::Band& summary = r->summary;
    // Without prices the summary holds the notes only.
    const int planHeight = production ? 0 : 14 * std::max<int>(3, int(plan.size()));
    // The plan reserves at least three rows because the totals beside it reach down to 54 + 14 =
    // 68. Two rows still give a height of 42 and notes at 72; five rows give 70 and notes at 100.
    // In production the notes move up to 8.
    const int notesY = production ? 8 : 30 + planHeight;
    summary.setHeight(notesY + 24).setColor(docprint::colour::summary);
    // Returns the element so that a caller can go on to align it, as the totals do.
    const auto navy = [&](QRect rect, const QString& text, const char* name, bool bold = true) -> report::Element& {
        return summary.label(rect, text).name(QString::fromLatin1(name)).size(8).bold(bold).color(docprint::colour::navy);
    };
    if (!production) {
        navy({10, 6, 200, 14}, QStringLiteral("Parcelamento"), "QRLabel27");
        // Rows start at 22 and step by 14, the same step planHeight is counted in. With five
        // instalments the last stands at 78 and ends at 92, above the notes at 100.
        for (int i = 0; i < plan.size(); ++i)
            summary.label({10, 22 + 14 * i, w / 2 + 60, 14}, plan[i]).size(8).color(docprint::colour::text);
        navy({w - 250, 6, 60, 14}, QStringLiteral("Total"), "QRLabel13");
        navy({w - 190, 6, 70, 14}, report::formatNumber(t.quantity, QStringLiteral("0.##")), "QRLabel3").right();
        // The sum before any discount. When neither a percentage nor a promotion applies, it is
        // also the final total, and the two rows below are left out.
        navy({w - 110, 6, 100, 14}, report::formatNumber(t.subtotal, QStringLiteral("0.00")), "QRLabel11").right();
        // The window's "Desconto": the percentage and the promotions reached,
        // so Sub-Total − Desconto = Total on paper as in the compact print.
        if (q.discountPercent > 0 || !t.promotions.empty()) {
            // discount() is the subtotal minus the total, so the printed figures always add up,
            // even where the percentage was rounded.
            navy({w - 250, 22, 240, 14},
                 QStringLiteral("Desconto ") + report::formatNumber(t.discount(), QStringLiteral("0.00")), "QRLabel26")
                .right();
            navy({w - 250, 38, 240, 14},
                 QStringLiteral(" Total ") + report::formatNumber(t.total(), QStringLiteral("0.00")), "QRLabel28")
                .right();
        }
        // Keeps its place at 54 even when the discount rows are missing.
        navy({w - 250, 54, 240, 14}, QStringLiteral("Forma Pagamento :") + q.prazo, "QRLabel31", false).right();
    }
    navy({10, notesY, 80, 14}, QStringLiteral("Observação:"), "QRLabel14Caption");
    navy({90, notesY, w - 100, 14}, q.observacao, "QRLabel14", false);
    // Drawn one unit above the bottom edge so that it stays inside the band.
    summary.line({0, summary.height() - 1, w, 0}, docprint::colour::navy, 1);
    return r;
}

} // namespace quoteprint

namespace {

const QString kReportFailure = QStringLiteral(" Erro ao gerar relatorio ");

// The fields are filled by position: name, address, city, state, CNPJ. They are all texts, so a
// swapped pair would still compile.
quoteprint::Company companyOf(const WindowContext& ctx)
{
    const CompanyRow c = docprint::company(ctx);
    return {c.empresa, c.endereco, c.cidade, c.estado, c.cnpj};
}

} // namespace

// Reading and composing finish before the viewer is made, so a failure shows the error dialog and
// no empty viewer.
void printQuoteMini(const WindowContext& ctx, int quoteId, QWidget* parent)
{
    QStringList lines;
    try {
        lines = quoteprint::miniText(quoteprint::readQuote(ctx.main, quoteId), companyOf(ctx),
                                     QDateTime::currentDateTime());
    } catch (const std::exception& e) {
        ShowErrorDialog(kReportFailure, e, parent);
        return;
    }
    TFormVisao viewer(parent);
    viewer.setLines(lines);
    viewer.exec();
}

void printQuoteA4(const WindowContext& ctx, int quoteId, bool production, QWidget* parent)
{
    try {
        const quoteprint::Quote q = quoteprint::readQuote(ctx.main, quoteId);
        const auto form = quoteprint::a4Report(q, companyOf(ctx).name, production, QDate::currentDate());
        // Problems can arrive in two ways: the callback receives a reason as text, and exceptions
        // go to the handler below. Both end in a dialog with the same heading. The report is owned
        // here and lives until the preview call returns.
        report::previewReport(*form, parent,
                              {report::ExportFormat::Pdf, report::ExportFormat::Html, report::ExportFormat::Rtf,
                               report::ExportFormat::Text},
                              report::ExportFormat::Pdf,
                              [parent](const QString& why) {
                                  ShowMessageDialog(kReportFailure + u'\n' + why, QStringLiteral("ATENÇÃO"),
                                                    QStringLiteral("1"), parent);
                              });
    } catch (const std::exception& e) {
        ShowErrorDialog(kReportFailure, e, parent);
    }
}
