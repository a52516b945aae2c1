/*
 * Sends a document of plain text lines to a viewer, a port or an installed printer, or nowhere, as
 * the settings file and the kind of printout decide. Each kind has a rule, built once, that holds
 * its defaults and exceptions; one shared routine reads the settings, adds the paper advance to
 * the caller's lines, then tries the viewer, no output, the port and the printer in that order.
 * Failures found on the way are raised as PrintError, which the print-or-view wrapper turns into a
 * message and a viewing. The settings are read again for each printout, so a changed file counts
 * from the next one.
 */
#include "kit/PrintText.h"

#include "kit/UnitVisao.h"
#include "kit/uMensagem.h"
#include "platform/print/DevicePort.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterText.h"
#include "platform/print/Printers.h"
#include "platform/text/SettingsFile.h"
#include "store/CupomIni.h"

namespace {

using Advance = TextPrintRule::Advance;
using UnknownPrinter = TextPrintRule::UnknownPrinter;

// Names only a destination and a message, so the rest is the struct's defaults: a port is allowed,
// the control byte goes out on both paths, and only an advance above five adds lines.
TextPrintRule tillExpenseRule()
{
    TextPrintRule r;
    r.defaultDestination = cupomini::Viewer;
    r.unknownPrinterMessage = QStringLiteral("Impressora %1 nao localizada.");
    return r;
}

TextPrintRule cashMovementRule()
{
    TextPrintRule r;
    r.defaultDestination = cupomini::Viewer;
    // Accepts the accented spelling besides cupomini::NoOutput; without this it would be looked up
    // as a printer name.
    r.accentedNoOutput = true;
    r.printerFontDefault = 8;
    r.advance = Advance::None;
    r.unknownPrinterMessage = QStringLiteral("Impressora %1 não localizada.");
    return r;
}

TextPrintRule withdrawalRule()
{
    TextPrintRule r;
    r.exactDestination = true;
    r.controlByteOnPort = false;
    r.kickDrawerOnPort = true;
    r.advance = Advance::None;
    r.unknownPrinter = UnknownPrinter::DefaultPrinter;
    r.unknownPrinterMessage = QStringLiteral(" Impressora nao localizada  ");
    return r;
}

TextPrintRule quickCloseRule()
{
    TextPrintRule r;
    r.defaultDestination = cupomini::NoOutput;
    r.portPath = false;
    r.controlByteOnPrinter = false;
    r.advance = Advance::Full;
    r.unknownPrinterMessage = QStringLiteral("A impressora %1 não está disponível.");
    return r;
}

TextPrintRule creditCloseRule()
{
    TextPrintRule r;
    r.defaultDestination = cupomini::NoOutput;
    r.portPath = false;
    r.controlByteOnPrinter = false;
    r.advance = Advance::None;
    r.unknownPrinterMessage = QStringLiteral("Impressora \"%1\" não está disponível.");
    r.notReadyMessage = QStringLiteral("A impressora selecionada está inativa ou não está pronta.");
    r.copiesFromLine16 = true;
    return r;
}

// No paper advance, no drawer, no control byte on a port; a printer that is
// not installed gives way to the default one.
TextPrintRule paymentReceiptRule()
{
    TextPrintRule r;
    r.defaultDestination = cupomini::Viewer;
    r.exactDestination = true;
    r.controlByteOnPort = false;
    r.advance = Advance::None;
    r.unknownPrinter = UnknownPrinter::DefaultPrinter;
    r.unknownPrinterMessage = QStringLiteral("Impressora %1 nao localizada.");
    return r;
}

// The withdrawal voucher's rules (exact comparisons, the default printer for
// an unknown name, the drawer kick after a port), with no port by default.
TextPrintRule deliveryTicketRule()
{
    TextPrintRule r = withdrawalRule();
    r.defaultPort = QString();
    return r;
}

// The viewer by default, no control byte anywhere, the port only when line 14
// names one, and a printout that fails is shown to the user.
TextPrintRule currentAccountVoucherRule()
{
    TextPrintRule r;
    r.defaultDestination = cupomini::Viewer;
    r.accentedNoOutput = true;
    r.controlByteOnPort = false;
    r.controlByteOnPrinter = false;
    r.printerFontDefault = 8;
    r.advance = Advance::Blank;
    r.advanceDefault = 3;
    r.defaultPort = QString();
    r.missingPortMessage = QStringLiteral("Porta da impressora não configurada.");
    r.unknownPrinterMessage = QStringLiteral("Impressora %1 não localizada.");
    return r;
}

// The best sellers' text: an empty line 9 prints nothing, a port has no
// default and gets the drawer kick, a printer gets the control byte only when
// line 8 asks for one.
TextPrintRule bestSellersRule()
{
    TextPrintRule r;
    r.defaultDestination = cupomini::Viewer;
    r.emptyDestination = cupomini::NoOutput;
    r.controlByteOnPort = false;
    r.kickDrawerOnPort = true;
    r.controlByteDefault = QString();
    r.advance = Advance::None;
    r.defaultPort = QString();
    r.missingPortMessage = QStringLiteral("A porta de impressao nao esta configurada.");
    r.unknownPrinterMessage = QStringLiteral("Impressora %1 nao encontrada.");
    return r;
}

// Text that is empty, has decimals or overflows an int gives the fallback; negative numbers pass,
// so callers must cope with them.
int wholeNumber(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

const TextPrintRule& textPrintRule(TextPrintout printout)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new printout needs its rule here and its case below, or it gets the till receipt's.
    static const TextPrintRule till = tillExpenseRule();
    static const TextPrintRule cash = cashMovementRule();
    static const TextPrintRule withdrawal = withdrawalRule();
    static const TextPrintRule quick = quickCloseRule();
    static const TextPrintRule credit = creditCloseRule();
    static const TextPrintRule payment = paymentReceiptRule();
    static const TextPrintRule delivery = deliveryTicketRule();
    static const TextPrintRule currentAccount = currentAccountVoucherRule();
    static const TextPrintRule bestSellers = bestSellersRule();
    switch (printout) {
    case TextPrintout::TillExpenseReceipt:
        return till;
    case TextPrintout::CashMovementReport:
        return cash;
    case TextPrintout::WithdrawalVoucher:
        return withdrawal;
    case TextPrintout::QuickCloseReceipt:
        return quick;
    case TextPrintout::CreditCloseReceipt:
        return credit;
    case TextPrintout::PaymentReceipt:
        return payment;
    case TextPrintout::DeliveryTicket:
        return delivery;
    case TextPrintout::CurrentAccountVoucher:
        return currentAccount;
    case TextPrintout::BestSellersText:
        return bestSellers;
    }
    return till;
}

// The match is exact: "01" or "4" gives no byte, and the caller trims the text first.
std::optional<QChar> controlByteForMode(const QString& mode)
{
    if (mode == QLatin1String("1"))
        return QChar(0x0F);
    if (mode == QLatin1String("2"))
        return QChar(0x0E);
    if (mode == QLatin1String("3"))
        return QChar(0x12);
    return std::nullopt;
}

void PrintTextDocument(TextPrintout printout, QStringList& lines, const TextPrintRequest& request)
{
    const TextPrintRule& rule = textPrintRule(printout);
    // Read once, so one printout never mixes two versions of the file.
    const QStringList cfg = readSettingLines(cupomini::path());
    // A line past the end of the file reads as empty, so missing and blank lines both give the
    // fallback.
    const auto setting = [&cfg](int line, const QString& fallback) {
        const QString text = cfg.value(line).trimmed();
        return text.isEmpty() ? fallback : text;
    };

    const bool destinationEmptied = cfg.size() > cupomini::Destination && cfg.at(cupomini::Destination).trimmed().isEmpty();
    const QString destination = destinationEmptied && rule.emptyDestination
                                    ? *rule.emptyDestination
                                    : setting(cupomini::Destination, rule.defaultDestination);
    // Falls back twice: a missing line becomes the default's own text, and a text such as "abc"
    // fails the conversion and gives the default too.
    int advance = wholeNumber(setting(cupomini::PaperAdvance, QString::number(rule.advanceDefault)), rule.advanceDefault);
    if (rule.advance == Advance::AboveFive) {
        // An advance of 8 adds three lines; 5 or less adds none. The lines stay in the caller's
        // list, so printing the same list again adds them again.
        for (; advance > 5; --advance)
            lines << QStringLiteral(".");
    } else if (rule.advance == Advance::Full) {
        for (; advance > 0; --advance)
            lines << QStringLiteral(".");
    } else if (rule.advance == Advance::Blank) {
        for (; advance > 0; --advance)
            lines << QString();
    }

    // Under an exact rule, a destination word in another letter case matches none of the choices
    // below and is taken for a printer name.
    const Qt::CaseSensitivity cs = rule.exactDestination ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (request.forceViewer || destination.compare(cupomini::Viewer, cs) == 0) {
        ShowTextInViewer(lines, request.parent);
        return;
    }
    // Returns without an error, so callers cannot tell this from a document that was printed.
    if (destination.compare(cupomini::NoOutput, cs) == 0 ||
        (rule.accentedNoOutput && destination.compare(QStringLiteral("Não Imprimir"), cs) == 0))
        return;

    const std::optional<QChar> control = controlByteForMode(setting(cupomini::PrintMode, rule.controlByteDefault));

    if (rule.portPath && destination.compare(cupomini::PortOutput, cs) == 0) {
        const QString port = setting(cupomini::Port, rule.defaultPort);
        if (port.isEmpty())
            throw PrintError(!rule.missingPortMessage.isEmpty()
                                 ? rule.missingPortMessage
                                 : QString(rule.unknownPrinterMessage).replace(QLatin1String("%1"), destination));
        DevicePort device(port);
        if (rule.controlByteOnPort && control)
            device.writeLine(QString(*control));
        for (const QString& line : lines)
            device.writeLine(line);
        device.close();
        // The drawer takes its pulse in an opening of its own, after the document.
        if (rule.kickDrawerOnPort)
            KickCashDrawer(port);
        return;
    }

    std::optional<QString> printer = findInstalledPrinter(destination);
    if (!printer && rule.unknownPrinter == UnknownPrinter::DefaultPrinter) {
        const QString fallback = defaultPrinterName();
        if (!fallback.isEmpty())
            printer = fallback;
    }
    // Replacing the marker by hand leaves a message without %1 as it is.
    if (!printer)
        throw PrintError(QString(rule.unknownPrinterMessage).replace(QLatin1String("%1"), destination));
    if (const std::optional<QString> reason = printerNotReadyReason(*printer))
        throw PrintError(rule.notReadyMessage.isEmpty() ? *reason : rule.notReadyMessage);

    int fontSize = request.fontSize ? *request.fontSize
                                    : wholeNumber(setting(cupomini::FontSize, QString()), rule.printerFontDefault);
    if (fontSize < 1) // a size of 0 would print nothing legible
        fontSize = rule.printerFontDefault;
    // The control byte goes into a copy, so the caller's lines stay free of it when a failed
    // printout is shown in the viewer.
    QStringList document;
    if (rule.controlByteOnPrinter && control)
        document << QString(*control);
    document += lines;
    // Only "2" gives two copies; "3" or any other text gives one.
    const int copies = rule.copiesFromLine16 && setting(cupomini::Copies, QStringLiteral("1")) == QLatin1String("2") ? 2 : 1;
    PrintTextOnPrinter(*printer, document, monospacePrintFont(fontSize), copies);
}

void PrintTextByCupomIni(QStringList& lines)
{
    PrintTextDocument(TextPrintout::TillExpenseReceipt, lines);
}

// True also covers a document that was only viewed or that the settings send nowhere. Only
// PrintError is caught; other exceptions reach the caller, and the document is not shown.
bool PrintTextOrView(TextPrintout printout, QStringList& lines,
                     const std::function<void(const QString& error)>& reportFailure, const TextPrintRequest& request)
{
    try {
        PrintTextDocument(printout, lines, request);
        return true;
    } catch (const PrintError& e) {
        if (reportFailure)
            reportFailure(e.message());
        else
            ShowErrorDialog(QString(), e, request.parent);
        // Shown after the failure is reported, with any advance lines already added.
        ShowTextInViewer(lines, request.parent);
        return false;
    }
}

// Returns only once the user closes the window, so the caller waits meanwhile.
void ShowTextInViewer(const QStringList& lines, QWidget* parent)
{
    TFormVisao viewer(parent);
    viewer.setLines(lines);
    viewer.exec();
}

QString PrinterKindTag(const QString& code)
{
    bool ok = false;
    const int n = code.toInt(&ok);
    // Only the plain codes count: "03" or " 3" are not output codes.
    if (!ok || code != QString::number(n))
        return QStringLiteral("VI");
    if (n == 1)
        return QStringLiteral("SM1");
    if (n == 2)
        return QStringLiteral("SM2");
    // Serial codes start at 3, so "3" gives "S1" and "9" gives "S7".
    if (n >= 3 && n <= 9)
        return QStringLiteral("S%1").arg(n - 2);
    if (n >= 10 && n <= 12)
        return QStringLiteral("JT");
    // Reached by "0", by negative codes and by those above 12.
    return QStringLiteral("VI");
}
