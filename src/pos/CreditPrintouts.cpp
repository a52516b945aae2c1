/*
 * Produces the paper that follows a credit sale: the receipt as lines of text, in a narrow or a
 * wide layout, and the carnê and promissory notes as banded reports. The receipt builders only
 * turn their input and settings into a list of lines; asking, printing and falling back to the
 * viewer are left to printCreditReceipts. For the reports, saleReceivables and loadPrintoutParties
 * read the data, printoutRows makes one table row per receivable, and the two form classes lay out
 * a detail band whose fields name that table's columns.
 */
#include "pos/CreditPrintouts.h"
#include "store/Company.h"

#include "kit/PrintText.h"
#include "kit/UnitBiblioteca.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/report/ReportPreview.h"
#include "platform/text/SettingsFile.h"
#include "pos/SaleArithmetic.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "store/Session.h"

namespace {

// The columns are read by position in saleReceivables, so their order here has to match the one
// there. ID settles the order of receivables that fall due on the same day.
const QString kSaleReceivables = QStringLiteral("SELECT DUPLICATA, VENCIMENTO, VALOR FROM RECARQ WHERE NFISCAL = "
                                                ":NFISCAL AND CAIXA = :CAIXA AND TERMINAL = :TERMINAL "
                                                "ORDER BY VENCIMENTO, ID");
// Also read by position, from 0 for NOME to 4 for ESTADO, in loadPrintoutParties.
const QString kCustomer =
    QStringLiteral("SELECT FIRST 1 NOME, CNPJ, ENDERECO, CIDADE, ESTADO FROM CLIENTES WHERE CODIGO = :CODIGO");

} // namespace

namespace pos {

namespace {

const QString kMoney = QStringLiteral("#,##0.00");
const QString kAttention = QStringLiteral("ATENÇÃO");

QString dashes(int n)
{
    return RepeatText(QStringLiteral("-"), n);
}

QString equals(int n)
{
    return RepeatText(QStringLiteral("="), n);
}

// Centred in 80 columns: 40 - n/2 blanks, the half rounded up.
QString centredWide(const QString& text)
{
    return RepeatText(QStringLiteral(" "), 40 - (int(text.size()) + 1) / 2) + text;
}

// 26 columns of caption and 12 of figure make 38, which fits the 39 columns of the narrow receipt.
QString narrowAmount(const QString& caption, Currency amount)
{
    return PadRight(caption, 26) + FormatRightAligned(kMoney, 12, amount);
}

// The wide receipt's totals stand under the last columns.
QString wideAmount(const QString& caption, Currency amount)
{
    return PadRight(QStringLiteral(" "), 46) + PadRight(caption, 18) +
           FormatRightAligned(QStringLiteral("###0.00"), 12, amount);
}

// Without a customer row the code prints as "0000". A numeric code is padded to four digits, "42"
// becoming "0042", and a code that is not a number, such as "A7", prints trimmed but otherwise as
// stored.
QString customerCode(const std::optional<SaleCustomerRow>& row)
{
    bool ok = false;
    const qlonglong code = row ? row->codigo.trimmed().toLongLong(&ok) : 0;
    if (row && !ok)
        return row->codigo.trimmed();
    return QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0'));
}

QString shortDate(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}

// Shared by both layouts; a sale without receivables adds no line at all.
void addReceivables(QStringList& out, const std::vector<SaleReceivable>& receivables)
{
    for (const SaleReceivable& r : receivables)
        out << r.duplicata + u' ' + shortDate(r.vencimento) + u' ' +
                   FormatRightAligned(QStringLiteral("###0.00"), 12, r.valor);
}

// Running totals of one receipt, added up line by line while the lines are printed. The printed
// totals come from here and not from sale.amount.
struct Sums {
    // What the lines really cost, promotions already taken off; service order items are included.
    Currency subtotal;
    // The sum of the quantities, not the number of lines: 2 of one product and 0.5 of another make
    // 2.5. Lines that bill a service order add nothing to it.
    Currency items;
    // Already out of subtotal, so it is printed for information and must not be subtracted again.
    Currency promotionDiscount;
    // Filled by the narrow receipt only, which prints it without changing the total.
    Currency productDiscount;
};

// The widths are 11 + 2 + 11 + 2 + 12 = 38 columns, so the figures fit on a narrow line of their
// own, or beside a name padded to 38 on the wide receipt.
QString serviceQuantities(const ServiceOrderItem& item, Currency amount)
{
    return FormatRightAligned(QStringLiteral("####0.0##"), 11, item.quant) + QStringLiteral("x ") +
           FormatRightAligned(QStringLiteral("0.00#"), 11, item.valor) + QStringLiteral("= ") +
           FormatRightAligned(QStringLiteral("##,##0.00"), 12, amount);
}

// A service order billed as one line: its parts and services with their
// amounts; the narrow receipt puts the figures under each name, the wide one
// beside it.
void addServiceOrder(QStringList& out, const PedidoLine& line, const ServiceOrderDetail* order, bool wide, Sums& sums)
{
    // This heading is printed even when no details were found for the line; the order then adds
    // nothing to the sums.
    out << u' ' + formatNumber(QStringLiteral("000"), Currency::fromUnits(line.Linha)) +
               QStringLiteral(" Ordem de Servico n. ") + line.Codigo.trimmed();
    // Prints one part or service and adds its amount to the receipt's sub-total. Each amount is
    // brought to cents before it is added, so the sub-total agrees with the figures printed: 2 at
    // 15.50 shows 31.00 and adds 31.00.
    const auto item = [&](const ServiceOrderItem& it, bool withQuantity) {
        const Currency amount = amountInCents(it.quant, it.valor);
        if (!withQuantity)
            out << it.nome.left(38);
        else if (wide)
            out << PadRight(it.nome.left(38), 38) + serviceQuantities(it, amount);
        else
            out << it.nome.left(38) << serviceQuantities(it, amount);
        sums.subtotal += amount;
    };
    // order is null when the sale holds no details under the line's code, so both blocks test it
    // before looking inside. The headings appear only above a list that has something in it.
    if (order && !order->parts.empty()) {
        out << QStringLiteral("Produtos ");
        for (const ServiceOrderItem& part : order->parts)
            item(part, true);
    }
    if (order && !order->services.empty()) {
        out << QStringLiteral("Servicos ");
        // A service whose quantity is not above zero prints its name alone, without figures. Parts
        // always show theirs.
        for (const ServiceOrderItem& service : order->services)
            item(service, service.quant > Currency());
    }
    out << QStringLiteral(" ");
}

} // namespace

// Reads back the receivables stored for one sale, earliest due date first. The register and
// terminal narrow the search along with the sale number, and the result is empty when the sale
// left no receivables.
std::vector<SaleReceivable> saleReceivables(fb::Connection& main, std::int64_t nota, int caixa, int terminal)
{
    std::vector<SaleReceivable> out;
    for (const fb::Row& r : main.query(kSaleReceivables, {{QStringLiteral("NFISCAL"), nota},
                                                          {QStringLiteral("CAIXA"), caixa},
                                                          {QStringLiteral("TERMINAL"), terminal}}))
        out.push_back({r.at(0).toString(), r.at(1).toDate(), r.at(2).toCurrency()});
    return out;
}

CreditReceiptSettings loadCreditReceiptSettings(fb::Connection& main, const Session& session, const QDateTime& now)
{
    CreditReceiptSettings s;
    s.base = loadReceiptContext(main, session, now);
    // The kept settings hold only "1" or "2" as the mode; anything else was taken as "1".
    s.wide = s.base.cupom.printMode != QLatin1String("1");
    bool ok = false;
    // A missing line falls back to "5" and a line that is not a number falls back to 5 below. Zero
    // or a negative number is kept, and the loops that feed the paper then add no blank line.
    const int advance = cupomini::line(cupomini::PaperAdvance, QStringLiteral("5")).toInt(&ok);
    s.advance = ok ? advance : 5;
    // Only the wide receipt prints this telephone; the narrow one uses the company's from the
    // receipt context.
    s.phoneFile = ReadSettingLine(apppaths::settingsFile(QStringLiteral("telefone.db")), 0);
    return s;
}

// Builds the text from top to bottom in the order it is printed: company, customer, sale
// reference, items, totals, signature, receivables, message and footer. It reads no database and
// changes none of its input. in.credit is dereferenced at once, so it must point to a sale that
// outlives the call.
QStringList buildCreditReceiptNarrow(const CreditReceiptInput& in, const CreditReceiptSettings& settings)
{
    const CreditSale& credit = *in.credit;
    const ConcludedSale& sale = credit.sale;
    const ReceiptContext& c = settings.base;
    // An absent customer becomes a row of empty texts, so the captions below still print with
    // nothing after them.
    const SaleCustomerRow customer = sale.customerRow.value_or(SaleCustomerRow{});
    QStringList out;

    out << centredReceiptLine(c.companyName.trimmed());
    out << centredReceiptLine(c.companyAddress.trimmed());
    out << centredReceiptLine((c.companyCity.trimmed() + QStringLiteral("  ") + c.companyState).trimmed());
    out << centredReceiptLine(QStringLiteral("CNPJ ") + c.companyCnpj + QStringLiteral(" Fone:") + c.companyPhone);
    out << QStringLiteral("Codigo :") + customerCode(sale.customerRow);
    out << QStringLiteral("Cliente:") + customer.nome;
    if (c.customerData) {
        out << QStringLiteral("Enderec:") + customer.endereco;
        out << QStringLiteral("Bairro :") + customer.bairro;
        out << QStringLiteral("Cidade :") + customer.cidade + QStringLiteral(" - ") + customer.estado;
        out << QStringLiteral("Fone   :") + customer.fone;
    }
    out << QStringLiteral("Term:") + FormatRightAligned(QStringLiteral("##0"), 3, std::int64_t(sale.terminal)) + u' ' +
               in.written.reference;
    // The date and time are those of the receipt context, not the sale's confirmedAt.
    out << shortDate(c.now.date()) + u'-' + c.now.time().toString(QStringLiteral("HH:mm"));
    out << QStringLiteral("Vend:") + sale.sellerName;
    out << equals(39);
    out << QStringLiteral("DESCRICAO DO PRODUTO");
    out << PadRight(QStringLiteral("CODIGO"), 14) + PadRight(QStringLiteral("QTD"), 6) + PadRight(QStringLiteral("V.UNIT"), 9) +
               PadRight(QStringLiteral("TOTAL"), 10);
    out << equals(39);

    Sums sums;
    for (const PedidoLine& line : sale.lines) {
        // A service order has its own layout and adds to the sub-total itself, so the rest of the
        // loop, with its promotion, return and quantity handling, is skipped.
        if (line.isServiceOrder()) {
            addServiceOrder(out, line, sale.serviceOrder(line.Codigo), false, sums);
            continue;
        }
        const LineAmounts amounts = lineAmounts(line);
        // The line shows the price asked; a promotion shows as a discount under it.
        const Currency asked = amountInCents(line.Quantidade, line.Valor);
        sums.items += line.Quantidade;
        if (isReturnCode(line.Codigo))
            out << QStringLiteral("*** Devolução de Mercadoria ***");
        AddWrappedLines(out, line.Nome, 39);
        // The columns of 14, 6, 9 and 10 are those of the heading above and fill the 39 of the
        // line; a change to one has to be made in both places. A longer code is cut to 14 so that
        // it does not push the figures to the right.
        out << PadRight(line.Codigo.trimmed().left(14), 14) + FormatRightAligned(QStringLiteral("0.###"), 6, line.Quantidade) +
                   FormatRightAligned(kMoney, 9, line.Valor) + FormatRightAligned(kMoney, 10, asked);
        // For 2 units asked at 10.00 and charged 18.00 in all, the line above shows 20.00, this
        // one shows 2.00, and the sub-total grows by 18.00.
        if (promotionApplies(promotionOf(line), line.Quantidade)) {
            out << QStringLiteral("       Desconto sobre item") +
                       FormatRightAligned(QStringLiteral("##,##0.00"), 12, asked - amounts.total);
            sums.promotionDiscount += asked - amounts.total;
        }
        sums.subtotal += amounts.total;
        sums.productDiscount += amounts.discount;
    }

    out << dashes(39);
    // Without a discount or surcharge the sub-total would equal the total, so only the total is
    // printed.
    if (!sale.discount.isZero() || !sale.surcharge.isZero())
        out << narrowAmount(QStringLiteral("Sub-total"), sums.subtotal);
    if (!sale.discount.isZero())
        out << narrowAmount(QStringLiteral("  DESCONTO"), sale.discount);
    if (!sale.surcharge.isZero())
        out << narrowAmount(QStringLiteral("  TAXA ADICIONAL"), sale.surcharge);
    // A sub-total of 100.00 with a discount of 5.00 and a surcharge of 2.00 gives 97.00. The
    // discounts on single items do not enter here, since the sub-total was added up from the
    // charged amounts.
    out << narrowAmount(QStringLiteral("Total"), sums.subtotal - sale.discount + sale.surcharge);
    out << QStringLiteral("Itens.:") + formatNumber(QStringLiteral("###0"), sums.items);
    if (sums.productDiscount > Currency())
        out << QStringLiteral("Desc. Produtos R$ ") + formatNumber(QStringLiteral("0.00"), sums.productDiscount);
    // The amount as the operator typed it, so that it agrees with the change printed beneath; the
    // part taken for the sale is credit.downTaken.
    if (credit.downTyped > Currency())
        out << narrowAmount(QStringLiteral("Recebido"), credit.downTyped);
    if (in.change > Currency())
        out << narrowAmount(QStringLiteral("Troco"), in.change);
    if (sums.promotionDiscount > Currency())
        out << narrowAmount(QStringLiteral("Desc. Produtos em Promoção"), sums.promotionDiscount);
    // Room to sign, with a rule and the customer's name beneath it, only when the sale leaves
    // something to be paid later.
    if (in.written.deferred)
        out << QString() << QString() << dashes(31) << customer.nome << QString();
    out << QStringLiteral("Op.: ") + c.operatorName;
    out << dashes(39);
    addReceivables(out, in.receivables);
    // The message gets two lines of 39 characters at most, cut by position and not at a word;
    // whatever follows the 78th character is not printed. Trimming first means that the first line
    // is empty only when the whole message is.
    const QString message = in.message.trimmed();
    if (!message.left(39).isEmpty())
        out << message.left(39);
    if (!message.mid(39, 39).trimmed().isEmpty())
        out << message.mid(39, 39).trimmed();
    out << c.footer;
    out << dashes(39);
    // Blank lines that push the paper on after the last text, as many as the settings ask for.
    for (int i = 0; i < settings.advance; ++i)
        out << QString();
    return out;
}

// The same sale over 78 columns. It differs from the narrow layout in more than width: there is no
// seller, return notice, signature space or message, and the change is shown only under its own
// condition further down. A change to what the customer owes has to be made in both builders.
QStringList buildCreditReceiptWide(const CreditReceiptInput& in, const CreditReceiptSettings& settings)
{
    const CreditSale& credit = *in.credit;
    const ConcludedSale& sale = credit.sale;
    const ReceiptContext& c = settings.base;
    const SaleCustomerRow customer = sale.customerRow.value_or(SaleCustomerRow{});
    QStringList out;

    out << QString() << QString();
    out << centredWide(c.companyName.trimmed());
    out << centredWide((c.companyAddress + QStringLiteral("  ") + c.companyCity.trimmed() + QStringLiteral("  ") +
                        c.companyState)
                           .trimmed());
    out << QStringLiteral("CNPJ ") + c.companyCnpj + QStringLiteral(" Fone:") + settings.phoneFile;
    if (c.customerData) {
        out << QStringLiteral("Cliente:") + customer.nome;
        out << QStringLiteral("Enderec:") + customer.endereco + QStringLiteral("  Bairro:") + customer.bairro;
        out << QStringLiteral("Cidade :") + customer.cidade + QStringLiteral(" - ") + customer.estado;
        out << QStringLiteral("Fone   :") + customer.fone;
    } else {
        // With customer data switched off the name still prints, without a caption and cut to 38
        // characters.
        out << customer.nome.left(38);
    }
    out << QStringLiteral("Term:") + FormatRightAligned(QStringLiteral("##0"), 3, std::int64_t(sale.terminal)) +
               QStringLiteral("   ") + in.written.reference;
    out << shortDate(c.now.date()) + QStringLiteral(" - ") + c.now.time().toString(QStringLiteral("HH:mm"));
    out << equals(78);
    out << QStringLiteral("DESCRICAO DO PRODUTO");
    out << PadRight(QStringLiteral("CODIGO"), 20) + PadRight(QStringLiteral("QTD"), 16) +
               PadRight(QStringLiteral("V.UNIT"), 20) + PadRight(QStringLiteral("TOTAL"), 22);
    out << equals(78);

    Sums sums;
    for (const PedidoLine& line : sale.lines) {
        if (line.isServiceOrder()) {
            // The true asks for the wide form, with name and figures on one line.
            addServiceOrder(out, line, sale.serviceOrder(line.Codigo), true, sums);
            continue;
        }
        const Currency asked = amountInCents(line.Quantidade, line.Valor);
        const Currency charged = lineAmounts(line).total;
        sums.items += line.Quantidade;
        AddWrappedLines(out, line.Nome, 78);
        // Columns of 20, 16, 20 and 22 add up to the 78 of the rules and match the heading above.
        out << PadRight(line.Codigo.trimmed().left(20), 20) +
                   FormatRightAligned(QStringLiteral("0.###"), 16, line.Quantidade) +
                   FormatRightAligned(kMoney, 20, line.Valor) + FormatRightAligned(kMoney, 22, asked);
        // The promotional price is what the customer owes, so the total counts
        // it; the difference shows under the line as on the narrow receipt.
        if (charged != asked)
            out << QStringLiteral("       Desconto sobre item") +
                       FormatRightAligned(QStringLiteral("##,##0.00"), 12, asked - charged);
        // The charged amount is added and not the one asked, so the difference printed above is
        // already out of the total.
        sums.subtotal += charged;
    }

    out << dashes(78);
    out << wideAmount(QStringLiteral("Total"), sums.subtotal);
    // The surcharge is part of what the customer owes, so the wide receipt
    // shows it and counts it, as the narrow one does.
    if (!sale.discount.isZero())
        out << wideAmount(QStringLiteral("DESCONTO"), sale.discount);
    if (!sale.surcharge.isZero())
        out << wideAmount(QStringLiteral("TAXA ADICIONAL"), sale.surcharge);
    if (!sale.discount.isZero() || !sale.surcharge.isZero()) {
        // 46 + 18 blanks put the twelve dashes exactly over the figures that wideAmount prints.
        out << PadRight(QStringLiteral(" "), 46) + PadRight(QStringLiteral("  "), 18) + QStringLiteral("------------");
        // The caption names the discount only when there is no surcharge; with both, or with a
        // surcharge alone, it reads "Total a pagar".
        out << wideAmount(sale.surcharge.isZero() ? QStringLiteral("Total c/desconto") : QStringLiteral("Total a pagar"),
                          sums.subtotal - sale.discount + sale.surcharge);
    }
    // Received amount and change are shown only for a type of sale that settles. The change is
    // nested here, so it never stands without the amount it came from.
    if (credit.downTyped > Currency() && in.saleTypeSettles) {
        out << wideAmount(QStringLiteral("Recebido"), credit.downTyped);
        if (in.change > Currency())
            out << wideAmount(QStringLiteral("Troco"), in.change);
    }
    out << QStringLiteral("Itens.:") + formatNumber(QStringLiteral("###0"), sums.items);
    // Here the amount is the part of the down payment taken for the sale, beside the type of sale,
    // and it prints whether or not that type settles.
    if (credit.downTyped > Currency())
        out << PadRight(in.saleTypeText, 26) + FormatRightAligned(kMoney, 12, credit.downTaken);
    out << QStringLiteral("Op.: ") + c.operatorName;
    out << dashes(33);
    addReceivables(out, in.receivables);
    out << dashes(78) << QString();
    out << c.footer;
    out << QString() << dashes(78);
    for (int i = 0; i < settings.advance; ++i)
        out << QString();
    return out;
}

// Both layouts take the same input, so callers need not know which one the settings chose.
QStringList buildCreditReceipt(const CreditReceiptInput& in, const CreditReceiptSettings& settings)
{
    return settings.wide ? buildCreditReceiptWide(in, settings) : buildCreditReceiptNarrow(in, settings);
}

// Offers the receipt once, or twice when the sale is deferred, and asks before each copy. A
// failure is told to the operator and does not leave this function as a standard exception,
// because the sale is already stored by now.
void printCreditReceipts(const CreditReceiptInput& in, const CreditReceiptSettings& settings, QWidget* parent)
{
    // Used in two ways: handed to the print routine for the errors it reports itself, and called
    // below for those it throws.
    const auto reportFailure = [parent](const QString& error) {
        ShowMessageDialog(QStringLiteral("Erro na impressão: ") + error, kAttention, QStringLiteral("1"), parent);
    };
    TextPrintRequest request;
    request.parent = parent;
    const int passes = in.written.deferred ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // Any answer but "S" skips this copy only; a deferred sale still gets asked about the
        // second.
        if (ShowMessageDialog(QStringLiteral("Deseja Imprimir cupom?"), kAttention, QStringLiteral("2"), parent) !=
            QLatin1String("S"))
            continue;
        QStringList lines = buildCreditReceipt(in, settings);
        try {
            PrintTextOrView(TextPrintout::CreditCloseReceipt, lines, reportFailure, request);
        } catch (const std::exception& e) {
            // Whatever failed, the sale stands and the operator still gets the text.
            reportFailure(QString::fromUtf8(e.what()));
            ShowTextInViewer(lines, parent);
        }
    }
}

// Carnê and promissory notes

QString promissoryNoteText(Currency value, const QDate& due, const QDate& today, const QString& companyName,
                           const QString& companyCnpj, const QString& companyCity)
{
    // The day and year of the due date and the amount are written out in words, the amount in
    // figures as well. The line break starts the closing line with the place and the day of issue,
    // whose day and year stay in figures. The run of blanks is part of the layout and depends on
    // the field that shows this text keeping blanks.
    return QStringLiteral("Aos ") + NumberToWords(QString::number(due.day())) + QStringLiteral(" dias do mês ") +
           MonthName(due) + QStringLiteral(" do ano ") + NumberToWords(QString::number(due.year())) +
           QStringLiteral(" pagarei(emos) por esta ÚNICA via de NOTA PROMISSÓRIA a ") + companyName +
           QStringLiteral("  CNPJ ") + companyCnpj + QStringLiteral(" ou a sua ordem a quantia de ") +
           QStringLiteral("R$ ") + formatNumber(kMoney, value) + QStringLiteral("  (") + NumberToWords(value) +
           QStringLiteral(")") + u'\n' + QStringLiteral("em moeda corrente deste pais             ") + companyCity +
           QStringLiteral("   ") + QString::number(today.day()) + QStringLiteral(" de ") + MonthName(today) +
           QStringLiteral(" de ") + QString::number(today.year());
}

// Starts from empty texts and fills in what it finds, so a missing company or customer leaves
// blanks on the printouts instead of stopping them.
PrintoutParties loadPrintoutParties(fb::Connection& main, const QString& customerCode)
{
    PrintoutParties p;
    if (const auto company = readCompany(main)) {
        p.companyName = company->empresa;
        p.companyAddress = company->endereco;
        p.companyCity = company->cidade;
        p.companyState = company->estado;
        p.companyCnpj = company->cnpj;
    }
    // A stored code of 0 stands for no customer, so the query is not run for it.
    if (const int code = storedCode(customerCode); code != 0)
        if (const auto customer = main.queryFirst(kCustomer, {{QStringLiteral("CODIGO"), code}})) {
            p.customerName = customer->at(0).toString();
            p.customerCnpj = customer->at(1).toString();
            p.customerAddress = customer->at(2).toString();
            p.customerCity = customer->at(3).toString();
            p.customerState = customer->at(4).toString();
        }
    return p;
}

// One row per receivable, in the order given, hence one carnê slip or one note each. The column
// names are what the fields of both reports refer to, so renaming one here means renaming it
// there. EXTENSO holds the full text of the note and is used by the promissory note only; today
// goes into it as the day of issue.
report::Table printoutRows(const std::vector<SaleReceivable>& receivables, const PrintoutParties& parties,
                           const QDate& today)
{
    report::Table t({QStringLiteral("DOC"), QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR"), QStringLiteral("EXTENSO")});
    for (const SaleReceivable& r : receivables)
        t.addRow({r.duplicata, r.vencimento, r.valor,
                  promissoryNoteText(r.valor, r.vencimento, today, parties.companyName, parties.companyCnpj,
                                     parties.companyCity)});
    return t;
}

namespace {

// Serves both as the mask of the report fields and as the format given to QDate::toString, so it
// has to stay valid for both.
const QString kDateMask = QStringLiteral("dd/MM/yy");

// Adds a fixed text to the band and returns the element, so that callers can go on to set bold,
// alignment or name. What is set here is the same on every row; values that change from row to row
// are fields.
report::Element& caption(report::Band& band, QRect rect, const QString& text, double size = 8)
{
    return band.label(rect, text).size(size);
}

} // namespace

// Lays out one slip per receivable: the store's stub on the left, the customer's coupon on the
// right, both bound to the same row so that due date, value and document agree. Company and
// customer are fixed when the form is built; only VENCIMENTO, VALOR and DOC come from the rows.
TFormImpCarne2::TFormImpCarne2(const PrintoutParties& p, report::Table rows) : m_report(std::make_unique<report::Report>())
{
    report::Report& r = *m_report;
    r.name = QStringLiteral("Carnê");
    r.page.paper = report::Paper::A4;
    r.page.orientation = report::Orientation::Portrait;
    // Without receivables there is no slip to hand over, so an empty table is set not to print.
    r.printIfEmpty = false;
    const int w = r.page.bandWidth();
    const int stub = 230;
    const int x = stub + 16; // the part handed to the customer starts after the cut line

    report::Band& d = r.detail;
    // The frame runs from 4 to 248, which leaves 8 units of the band below it and so keeps the
    // slips on a page apart.
    d.setHeight(256);
    d.box(QRect(0, 4, w, 244), QColor(), Qt::black, 1);
    // The line between the parts stands at 238, midway between the stub's edge at 230 and the
    // coupon's start at 246.
    d.line(QRect(stub + 8, 10, 0, 232), Qt::black, 1);

    // The stub the store keeps.
    caption(d, QRect(8, 10, stub - 8, 18), QStringLiteral("CARNE DE COBRANÇA"), 10).bold();
    caption(d, QRect(8, 30, stub - 8, 14), p.companyName.trimmed(), 7);
    caption(d, QRect(8, 52, 70, 16), QStringLiteral("Vencimento"));
    d.field(QRect(80, 52, stub - 80, 16), QStringLiteral("VENCIMENTO")).mask(kDateMask).bold();
    caption(d, QRect(8, 70, 70, 16), QStringLiteral("Valor"));
    d.field(QRect(80, 70, stub - 80, 16), QStringLiteral("VALOR")).money().bold();
    caption(d, QRect(8, 88, 70, 16), QStringLiteral("Dup"));
    d.field(QRect(80, 88, stub - 80, 16), QStringLiteral("DOC"));
    caption(d, QRect(8, 108, stub - 8, 16), p.customerName.trimmed(), 7);
    caption(d, QRect(8, 140, 80, 16), QStringLiteral("Pago em."));
    caption(d, QRect(88, 140, stub - 88, 16), QStringLiteral("____/____/____"));
    caption(d, QRect(8, 164, 80, 16), QStringLiteral("Valor Recebibo"));
    caption(d, QRect(88, 164, stub - 88, 16), QStringLiteral("_________________"));
    caption(d, QRect(8, 188, 80, 16), QStringLiteral("Juros"));
    caption(d, QRect(88, 188, stub - 88, 16), QStringLiteral("_______________"));
    caption(d, QRect(8, 212, 80, 16), QStringLiteral("Ass."));
    caption(d, QRect(88, 212, stub - 88, 16), QStringLiteral("_______________"));

    // The customer's coupon.
    const int right = w - x - 8;
    caption(d, QRect(x, 10, 260, 18), QStringLiteral("CARNE DE COBRANÇA"), 10).bold();
    caption(d, QRect(x, 30, 300, 15), p.companyName.trimmed(), 9).bold();
    caption(d, QRect(x, 46, 300, 14), p.companyAddress.trimmed(), 7);
    caption(d, QRect(x, 60, 300, 14), p.companyCity.trimmed(), 7);
    // Works out as w - 158, so the boxes of 150 end 8 units inside the frame at any page width.
    const int fx = x + right - 150; // due date and value boxes on the right
    d.box(QRect(fx, 10, 150, 40), QColor(235, 235, 235), Qt::black, 1);
    caption(d, QRect(fx + 4, 12, 140, 14), QStringLiteral("Vencimento"), 7);
    d.field(QRect(fx + 4, 28, 142, 18), QStringLiteral("VENCIMENTO")).mask(kDateMask).bold().size(10).right();
    d.box(QRect(fx, 54, 150, 40), QColor(235, 235, 235), Qt::black, 1);
    caption(d, QRect(fx + 4, 56, 140, 14), QStringLiteral("Valor"), 7);
    d.field(QRect(fx + 4, 72, 142, 18), QStringLiteral("VALOR")).money().bold().size(10).right();
    caption(d, QRect(x, 84, 70, 16), QStringLiteral("Duplicata"));
    d.field(QRect(x + 72, 84, 160, 16), QStringLiteral("DOC")).bold();
    // Created without text; the member keeps its address so that the text can be set after
    // construction.
    QRLabel16 = &caption(d, QRect(fx, 100, 150, 16), QString()).name(QStringLiteral("QRLabel16")).right();
    d.line(QRect(x, 122, right, 0), Qt::black, 1);
    caption(d, QRect(x, 128, right, 16), p.customerName.trimmed(), 9).bold();
    caption(d, QRect(x, 146, right, 14), QStringLiteral("CNPJ ") + p.customerCnpj.trimmed(), 7);
    caption(d, QRect(x, 160, right, 14), p.customerAddress.trimmed(), 7);
    caption(d, QRect(x, 174, right, 14),
            (p.customerCity.trimmed() + QStringLiteral(" - ") + p.customerState.trimmed()), 7);

    // The rows are moved into the report, so the parameter must not be read after this.
    r.setData(std::move(rows));
}

// Lays out one promissory note per receivable, from top to bottom: value, four boxes with the key
// data, the wording, payer, creditor and guarantors. The vertical positions are chained, each
// block starting from the one above: top 60, payer 244, creditor 314, guarantors 384. Moving one
// moves those after it, and the last lines, at 428, have to stay inside the frame, which ends at
// 490.
TFormImpProm2::TFormImpProm2(const PrintoutParties& p, report::Table rows, const QDate& issued)
    : m_report(std::make_unique<report::Report>())
{
    report::Report& r = *m_report;
    r.name = QStringLiteral("Nota Promissória");
    r.page.paper = report::Paper::A4;
    r.page.orientation = report::Orientation::Portrait;
    r.printIfEmpty = false;
    const int w = r.page.bandWidth();

    report::Band& d = r.detail;
    d.setHeight(500);
    d.box(QRect(0, 6, w, 484), QColor(), Qt::black, 1.5);

    caption(d, QRect(12, 16, 360, 28), QStringLiteral("NOTA PROMISSÓRIA"), 18).bold();
    d.box(QRect(w - 212, 16, 200, 34), QColor(235, 235, 235), Qt::black, 1);
    caption(d, QRect(w - 206, 22, 30, 22), QStringLiteral("R$"), 12).bold();
    d.field(QRect(w - 176, 22, 158, 22), QStringLiteral("VALOR")).money().bold().size(12).right();

    const int top = 60;
    // A quarter of the width between the margins of 12; each box is 6 narrower than its column to
    // leave a gap. With a band 724 wide, col is 175 and the boxes start at 12, 187, 362 and 537,
    // each 169 wide.
    const int col = (w - 24) / 4;
    const QString heads[] = {QStringLiteral("Num. Duplicata"), QStringLiteral("Valor da Promissória"),
                             QStringLiteral("Data do Vencimento"), QStringLiteral("Data da Emissao")};
    for (int i = 0; i < 4; ++i) {
        d.box(QRect(12 + i * col, top, col - 6, 40), QColor(), Qt::black, 1);
        caption(d, QRect(16 + i * col, top + 2, col - 14, 14), heads[i], 7);
    }
    // These three fields and the issue date follow the order of heads; the multiple of col ties
    // each to its box.
    d.field(QRect(16, top + 18, col - 14, 18), QStringLiteral("DOC")).bold();
    d.field(QRect(16 + col, top + 18, col - 14, 18), QStringLiteral("VALOR")).money().bold();
    d.field(QRect(16 + 2 * col, top + 18, col - 14, 18), QStringLiteral("VENCIMENTO")).mask(kDateMask).bold();
    // A fixed text and not a field, since all notes of one printing carry the same day of issue.
    caption(d, QRect(16 + 3 * col, top + 18, col - 14, 18), issued.toString(kDateMask)).bold();

    // The wording is one long text with a line break in it, so the field wraps, and it keeps
    // blanks because the closing line is spaced with them.
    d.field(QRect(12, top + 54, w - 24, 110), QStringLiteral("EXTENSO")).wrap().keepBlanks().size(10);

    // The payer: the sale's customer, who signs the note.
    const int payer = top + 184;
    // The signature line takes the right half, level with the payer's name and CNPJ on the left
    // but lower, so there is room to sign above it.
    d.line(QRect(w / 2, payer + 40, w / 2 - 12, 0), Qt::black, 1);
    caption(d, QRect(12, payer, w / 2 - 24, 16), p.customerName.trimmed(), 10).bold();
    caption(d, QRect(12, payer + 18, w / 2 - 24, 14), QStringLiteral("CNPJ ") + p.customerCnpj.trimmed());

    // The creditor.
    const int creditor = payer + 70;
    d.line(QRect(12, creditor - 8, w - 24, 0), QColor(150, 150, 150), 1);
    // The creditor's labels are created empty, with a name and a kept pointer, and get their text
    // just below; code that holds the form can change them the same way.
    QRLabel9 = &caption(d, QRect(12, creditor, w - 24, 16), QString(), 10).bold().name(QStringLiteral("QRLabel9"));
    QRLabel4 = &caption(d, QRect(12, creditor + 18, w / 2, 14), QString()).name(QStringLiteral("QRLabel4"));
    QRLabel6 = &caption(d, QRect(12, creditor + 34, 200, 14), QString()).name(QStringLiteral("QRLabel6"));
    QRLabel7 = &caption(d, QRect(216, creditor + 34, 40, 14), QString()).name(QStringLiteral("QRLabel7"));
    QRLabel10 = &caption(d, QRect(w / 2 + 12, creditor + 18, w / 2 - 24, 14), QString()).name(QStringLiteral("QRLabel10"));
    QRLabel9->text(p.companyName.trimmed());
    QRLabel4->text(p.companyAddress.trimmed());
    QRLabel6->text(p.companyCity.trimmed());
    QRLabel7->text(p.companyState.trimmed());
    QRLabel10->text(p.companyCnpj.trimmed());

    const int guarantors = creditor + 70;
    caption(d, QRect(12, guarantors, 80, 16), QStringLiteral("Avalista 1:"));
    d.line(QRect(92, guarantors + 14, w / 2 - 110, 0), Qt::black, 1);
    caption(d, QRect(w / 2 + 12, guarantors, 80, 16), QStringLiteral("Avalista 2:"));
    d.line(QRect(w / 2 + 92, guarantors + 14, w / 2 - 104, 0), Qt::black, 1);
    // A second line under each guarantor, 30 units below the first.
    d.line(QRect(92, guarantors + 44, w / 2 - 110, 0), Qt::black, 1);
    d.line(QRect(w / 2 + 92, guarantors + 44, w / 2 - 104, 0), Qt::black, 1);

    r.setData(std::move(rows));
}

void previewPrintout(report::Report& report, QWidget* parent)
{
    report::previewReport(report, parent, {report::ExportFormat::Pdf, report::ExportFormat::Html, report::ExportFormat::Rtf},
                          report::ExportFormat::Pdf);
}

namespace creditprintouts {

// Lists the same constants that the functions above run, so a change to a query shows up here
// without a second edit. A new query in this unit has to be added by hand.
StatementList statements()
{
    return {
        {QStringLiteral("credit printouts: a sale's receivables"), kSaleReceivables},
        {QStringLiteral("credit printouts: the customer"), kCustomer},
    };
}

// Passes the function and not its result. The query texts are defined earlier in this unit, so
// they are already built when this object is constructed at start-up.
const statementregistry::Entry kStatements{"credit printouts", &statements};

} // namespace creditprintouts

} // namespace pos
