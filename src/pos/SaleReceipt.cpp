/*
 * Turns a concluded sale into receipt text laid out for 39 columns and prints it.
 * loadReceiptContext() gathers what does not belong to the sale: company, operator, settings,
 * footer and time. buildSaleReceipt() lays out the lines from those two alone, adding to a Sums as
 * it goes so that the foot agrees with the body. prepareSaleReceipts() then settles how many
 * copies there are and asks about them if told to, and printSaleReceipts() sends out the ones
 * kept. A printing failure is reported to the operator and leaves the sale as it is.
 */
#include "pos/SaleReceipt.h"
#include "store/Company.h"

#include "kit/PrintText.h"
#include "kit/UnitBiblioteca.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/text/SettingsFile.h"
#include "pos/SaleArithmetic.h"
#include "pos/UnitMenComanda.h"
#include "store/CupomIni.h"
#include "store/Session.h"

namespace pos {

namespace {

const QString kAttention = QStringLiteral("ATENÇÃO");
const QString kMoney = QStringLiteral("#,##0.00");

QString rule(QChar c)
{
    return RepeatText(QString(c), 39);
}

// A caption in 26 columns and an amount in 12.
QString amountLine(const QString& caption, Currency amount)
{
    return PadRight(caption, 26) + FormatRightAligned(kMoney, 12, amount);
}

// Quantity, unit price and amount of a service order's part or service.
QString serviceItemLine(const ServiceOrderItem& item, Currency amount)
{
    return FormatRightAligned(QStringLiteral("####0.0##"), 11, item.quant) + QStringLiteral("x ") +
           FormatRightAligned(QStringLiteral("0.00#"), 11, item.valor) + QStringLiteral("= ") +
           FormatRightAligned(QStringLiteral("##,##0.00"), 12, amount);
}

QString customerCode(const std::optional<SaleCustomerRow>& row)
{
    if (!row)
        return QStringLiteral("0000");
    bool ok = false;
    const qlonglong code = row->codigo.trimmed().toLongLong(&ok);
    // A code of 7 prints as 0007 and 12345 as it is; a negative code, or one that is not a number,
    // prints as stored without its outer blanks.
    return ok && code >= 0 ? QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0')) : row->codigo.trimmed();
}

// Running totals of the lines. The promotion discount is also part of the product discount, so the
// two must not be added together. Only product lines count towards items; service orders add to
// the subtotal alone.
struct Sums {
    Currency subtotal;
    Currency items;
    Currency promotionDiscount;
    Currency productDiscount;
};

// Take two units listed at 10.00 and sold at 9.00, with a line total of 17.00 after a promotion:
// the list total is 20.00, the price total 18.00, the line discount 2.00 and the promotion 1.00.
// The product discount grows by 3.00 and the subtotal by 17.00.
void addProductLine(QStringList& out, const PedidoLine& line, Sums& sums)
{
    const Currency q = line.Quantidade;
    const LineAmounts amounts = lineAmounts(line);
    // Kits and returns carry no list price: their own price stands in for it,
    // so they show what they charge and never count as a discount.
    const bool listed = line.SEMDESCONTO > Currency();
    const Currency listUnit = listed ? line.SEMDESCONTO : line.Valor;
    // Every printed figure is in cents, so the list totals less the printed
    // discounts add up to the subtotal.
    const Currency listTotal = amountInCents(q, listUnit);
    const Currency priceTotal = amountInCents(q, line.Valor);
    const Currency lineDiscount = listTotal - priceTotal;
    const Currency promotion = priceTotal - amounts.total;

    sums.items += q;
    if (isReturnCode(line.Codigo))
        out << QStringLiteral("*** Devolução de Mercadoria ***");
    AddWrappedLines(out, line.Nome, 39);
    // 14 + 6 + 9 + 10 fills the 39 columns under the headings buildSaleReceipt() prints; the code
    // is cut to 14 so that it cannot push the figures aside.
    out << PadRight(line.Codigo.trimmed().left(14), 14) + FormatRightAligned(QStringLiteral("0.###"), 6, q) +
               FormatRightAligned(kMoney, 9, listUnit) + FormatRightAligned(kMoney, 10, listTotal);
    if (!lineDiscount.isZero())
        out << QStringLiteral("                Desconto (") +
                   FormatRightAligned(QStringLiteral("##,##0.00"), 12, lineDiscount) + u')';
    if (promotionApplies(promotionOf(line), q)) {
        out << QStringLiteral("       Desconto sobre item") + FormatRightAligned(QStringLiteral("##,##0.00"), 12, promotion);
        sums.promotionDiscount += promotion;
    }
    sums.subtotal += amounts.total;
    sums.productDiscount += listTotal - amounts.total;
}

void addServiceOrderLine(QStringList& out, const PedidoLine& line, const ServiceOrderDetail* detail, Sums& sums)
{
    out << u' ' + formatNumber(QStringLiteral("000"), Currency::fromUnits(line.Linha)) +
               QStringLiteral(" Ordem de Servico n. ") + line.Codigo.trimmed();
    // Without a detail only the heading is printed and the subtotal does not change. Each amount
    // is put in cents before it is added, so the printed amounts add up to the subtotal.
    if (detail && !detail->parts.empty()) {
        out << QStringLiteral("Produtos ");
        for (const ServiceOrderItem& part : detail->parts) {
            const Currency amount = amountInCents(part.quant, part.valor);
            out << part.nome.left(38) << serviceItemLine(part, amount);
            sums.subtotal += amount;
        }
    }
    if (detail && !detail->services.empty()) {
        out << QStringLiteral("Servicos ");
        for (const ServiceOrderItem& service : detail->services) {
            const Currency amount = amountInCents(service.quant, service.valor);
            out << service.nome.left(38);
            // A service with a quantity of zero is shown by name alone; its amount is then zero
            // too.
            if (service.quant > Currency())
                out << serviceItemLine(service, amount);
            sums.subtotal += amount;
        }
    }
    out << QStringLiteral(" ");
}

} // namespace

QString centredReceiptLine(const QString& text)
{
    // Centres on 40 columns: 10 characters get 15 blanks before them, 11 get 14, and 39 or 40 get
    // none.
    return RepeatText(QStringLiteral(" "), 20 - (int(text.size()) + 1) / 2) + text;
}

// Breaks at the last blank within the width, or in mid-word when there is none. At width 10, "CAFE
// TORRADO MOIDO" gives "CAFE", "TORRADO" and "MOIDO". An empty text still adds one empty line, and
// a width of zero or less leaves the text on one line.
void AddWrappedLines(QStringList& lines, const QString& text, int width)
{
    QString rest = trimText(text);
    const auto dropLeadingBlanks = [](QString& s) {
        qsizetype n = 0;
        while (n < s.size() && s[n] == u' ')
            ++n;
        s.remove(0, n);
    };
    while (width > 0 && rest.size() > width) {
        const qsizetype blank = rest.lastIndexOf(u' ', width - 1);
        // The cut is at least 1, so the rest gets shorter on each turn and the loop ends.
        const qsizetype cut = blank > 0 ? blank + 1 : width;
        QString piece = rest.left(cut);
        while (piece.endsWith(u' '))
            piece.chop(1);
        lines << piece;
        rest = rest.mid(cut);
        // A word that fills the width exactly leaves its blank at the start of the rest.
        dropLeadingBlanks(rest);
    }
    lines << rest;
}

ReceiptContext loadReceiptContext(fb::Connection& main, const Session& session, const QDateTime& now)
{
    ReceiptContext c;
    c.companyName = session.company.empresa;
    c.companyAddress = session.company.endereco;
    c.companyCity = session.company.cidade;
    c.companyState = session.company.estado;
    c.companyCnpj = session.company.cnpj;
    c.operatorName = session.user;
    // The phone is taken from the company record, not from the session like the fields above;
    // without a record it stays empty.
    if (const auto company = readCompany(main))
        c.companyPhone = company->telefone;

    // Read once, so one receipt never mixes two versions of the file.
    const QStringList cupom = readSettingLines(cupomini::path());
    c.cupom = CfgCupomValues::fromLines(cupom);
    // A line that is blank or missing from the file gives the fallback; QStringList::value()
    // accepts an index past the end.
    const auto setting = [&cupom](int line, const QString& fallback) {
        const QString text = cupom.value(line).trimmed();
        return text.isEmpty() ? fallback : text;
    };
    c.customerData = c.cupom.customerData == QLatin1String("S");
    c.destination = setting(cupomini::Destination, cupomini::NoOutput);
    // Only "2" gives two copies; any other text, such as "3", gives one.
    c.copiesSetting = setting(cupomini::Copies, QStringLiteral("1")) == QLatin1String("2") ? 2 : 1;
    c.footer = comandaini::footerLines(true);
    // The time comes from the caller, so copies made from this context all show the same one.
    c.now = now;
    return c;
}

QStringList buildSaleReceipt(const ConcludedSale& sale, const ReceiptContext& context)
{
    QStringList out;
    // Without a customer row the name and address print blank, while customerCode(), given the
    // optional itself, prints 0000.
    const SaleCustomerRow customer = sale.customerRow.value_or(SaleCustomerRow{});

    out << centredReceiptLine(context.companyName.trimmed());
    out << centredReceiptLine(context.companyAddress.trimmed());
    out << centredReceiptLine((context.companyCity.trimmed() + QStringLiteral("  ") + context.companyState).trimmed());
    out << centredReceiptLine(QStringLiteral("CNPJ ") + context.companyCnpj + QStringLiteral(" Fone:") +
                              context.companyPhone);
    out << QStringLiteral("Codigo :") + customerCode(sale.customerRow);
    out << QStringLiteral("Cliente:") + customer.nome;
    if (context.customerData) {
        out << QStringLiteral("Enderec:") + customer.endereco;
        out << QStringLiteral("Bairro :") + customer.bairro;
        out << QStringLiteral("Cidade :") + customer.cidade + QStringLiteral(" - ") + customer.estado;
        out << QStringLiteral("Fone   :") + customer.fone;
    }
    out << QStringLiteral("Term:") + FormatRightAligned(QStringLiteral("##0"), 3, std::int64_t(sale.terminal)) + u' ' +
               saleReference(sale.openCash, sale.tipbaixa);
    out << context.now.date().toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" - ") +
               context.now.time().toString(QStringLiteral("HH:mm:ss"));
    if (!sale.observation.trimmed().isEmpty())
        out << QStringLiteral("Observacao:") << sale.observation;
    out << QStringLiteral("Vend:") + sale.sellerName;
    out << rule(u'=');
    out << QStringLiteral("DESCRICAO DO PRODUTO");
    out << PadRight(QStringLiteral("CODIGO"), 14) + PadRight(QStringLiteral("QTD"), 6) + PadRight(QStringLiteral("V.UNIT"), 9) +
               PadRight(QStringLiteral("TOTAL"), 10);
    out << rule(u'=');

    Sums sums;
    for (const PedidoLine& line : sale.lines) {
        if (line.isServiceOrder())
            addServiceOrderLine(out, line, sale.serviceOrder(line.Codigo), sums);
        else
            addProductLine(out, line, sums);
    }

    out << rule(u'-');
    if (!sale.discount.isZero() || !sale.surcharge.isZero())
        out << amountLine(QStringLiteral("Sub-total"), sums.subtotal);
    if (!sale.discount.isZero())
        out << amountLine(QStringLiteral("  DESCONTO"), sale.discount);
    if (!sale.surcharge.isZero())
        out << amountLine(QStringLiteral("  TAXA ADICIONAL"), sale.surcharge);
    // Worked out from the lines above: a subtotal of 50.00 less 5.00 plus 2.00 gives 47.00. The
    // subtotal has its own line only when there is a discount or surcharge to explain.
    out << amountLine(QStringLiteral("Total"), sums.subtotal - sale.discount + sale.surcharge);
    out << QStringLiteral("Itens.:") + formatNumber(QStringLiteral("###0"), sums.items);
    for (const SalePayment& payment : sale.payments)
        if (!payment.typed.isZero())
            out << amountLine(payment.text, payment.typed);
    out << amountLine(QStringLiteral("TOTAL RECEBIDO"), sale.totalReceived);
    if (sale.change > Currency())
        out << amountLine(QStringLiteral("TROCO"), sale.change);
    if (sums.promotionDiscount > Currency())
        out << amountLine(QStringLiteral("Desc. Produtos em Promoção"), sums.promotionDiscount);
    // Already taken off in the line totals, promotions included; it is shown for information and
    // does not change the total.
    if (sums.productDiscount > Currency())
        out << QStringLiteral("Desc. Produtos R$ ") + formatNumber(QStringLiteral("0.00"), sums.productDiscount);
    // A deferred sale ends with a ruled line over the customer's name, with blank lines above it.
    if (sale.deferred)
        out << QString() << QString() << RepeatText(QStringLiteral("-"), 31) << customer.nome << QString();
    out << QStringLiteral("Op.: ") + context.operatorName;
    out << rule(u'-');
    out << context.footer;
    out << rule(u'-');
    return out;
}

std::vector<ReceiptCopy> prepareSaleReceipts(const ConcludedSale& sale, const ReceiptContext& context,
                                             bool askEachCopy, QWidget* parent)
{
    std::vector<ReceiptCopy> kept;
    // A deferred sale makes two copies whatever the setting says.
    const int copies = sale.deferred ? 2 : context.copiesSetting;
    for (int copy = 0; copy < copies; ++copy) {
        // Asked anew for each copy: a refusal skips that one and goes on to the next.
        if (askEachCopy &&
            ShowMessageDialog(QStringLiteral("Deseja Imprimir cupom?"), kAttention, QStringLiteral("2"), parent) !=
                QLatin1String("S"))
            continue;
        const QStringList lines = buildSaleReceipt(sale, context);
        // With no output set, the question above can still be asked but nothing is kept.
        if (context.destination.compare(cupomini::NoOutput, Qt::CaseInsensitive) != 0)
            kept.push_back(ReceiptCopy{lines, context.destination});
    }
    return kept;
}

// Call it only once the sale is concluded, since the failure message tells the operator that it
// is.
void printSaleReceipts(const std::vector<ReceiptCopy>& copies, QWidget* parent)
{
    const auto reportFailure = [parent](const QString& error) {
        ShowMessageDialog(QStringLiteral("Venda concluída, mas houve erro na impressão: ") + error, kAttention,
                          QStringLiteral("1"), parent);
    };
    TextPrintRequest request;
    request.parent = parent;
    for (const ReceiptCopy& copy : copies) {
        QStringList lines = copy.lines;
        // The try is inside the loop, so one copy that fails to print does not keep the next from
        // being tried.
        try {
            PrintTextOrView(TextPrintout::QuickCloseReceipt, lines, reportFailure, request);
        } catch (const std::exception& e) {
            // Whatever failed, the sale stands and the operator still gets the text.
            reportFailure(QString::fromUtf8(e.what()));
            ShowTextInViewer(lines, parent);
        }
    }
}

} // namespace pos
