#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// The text print path: a document of plain lines (vouchers, receipts,
// 40-column reports) goes where Cupom.INI line 9 says: the viewer, nowhere,
// the port of line 14, or an installed printer. A printout that fails raises
// PrintError (platform/print/PrintError.h) and is never taken as printed.

// The printouts of this kind and the points in which they differ.
enum class TextPrintout {
    TillExpenseReceipt,  // the reference path, PrintTextByCupomIni
    CashMovementReport,
    WithdrawalVoucher,
    QuickCloseReceipt,
    CreditCloseReceipt,
    PaymentReceipt,      // a title settled in the receivables window
    DeliveryTicket,      // the delivery window's production ticket and delivery note
    CurrentAccountVoucher, // a posting of the customer current account
    BestSellersText,     // the 40-column ranking of the best sellers
};

struct TextPrintRule {
    enum class Advance {
        AboveFive, // line 15 (default 5) less five lines "."
        Full,      // line 15 (default 5) lines "."
        None,
        Blank,     // line 15 (default advanceDefault) empty lines
    };
    enum class UnknownPrinter { Raise, DefaultPrinter };

    QString defaultDestination;          // for a missing or empty line 9
    // For a line 9 that is there but empty; defaultDestination when not set.
    std::optional<QString> emptyDestination;
    bool exactDestination = false;       // letter case counts in line 9
    bool accentedNoOutput = false;       // "Não Imprimir" prints nothing too
    bool portPath = true;                // false: "Informa porta" is a printer name
    bool controlByteOnPort = true;
    bool kickDrawerOnPort = false;
    bool controlByteOnPrinter = true;
    QString controlByteDefault = QStringLiteral("1"); // the print mode of a missing or empty line 8
    int printerFontDefault = 7;          // line 10 that is not a whole number
    Advance advance = Advance::AboveFive;
    UnknownPrinter unknownPrinter = UnknownPrinter::Raise;
    QString unknownPrinterMessage;       // %1 is the name
    QString notReadyMessage;             // empty: the print system's reason
    bool copiesFromLine16 = false;
    QString defaultPort = QStringLiteral("LPT1"); // for a missing or empty line 14
    int advanceDefault = 5;              // line 15 that is missing or not a whole number
    QString missingPortMessage;          // no line 14 and no default port; empty: unknownPrinterMessage
};

const TextPrintRule& textPrintRule(TextPrintout printout);

struct TextPrintRequest {
    bool forceViewer = false; // the cash report's "Visualizar" box
    QWidget* parent = nullptr;
    std::optional<int> fontSize{}; // a printout's own size, in place of line 10
};

// Sends the document as `printout` does. `lines` gets the paper-advance lines
// the rule adds, before the destination is known, so the viewer shows them too.
void PrintTextDocument(TextPrintout printout, QStringList& lines, const TextPrintRequest& request = {});

// The reference printout: the till-expense receipt's choices.
void PrintTextByCupomIni(QStringList& lines);

// Prints; when printing fails, `reportFailure` tells the user with the error
// text (the house message window by default) and the document is shown in the
// viewer. Answers whether the document went out as asked.
bool PrintTextOrView(TextPrintout printout, QStringList& lines,
                     const std::function<void(const QString& error)>& reportFailure = {},
                     const TextPrintRequest& request = {});

// The viewer step: TFormVisao with the document, modally.
void ShowTextInViewer(const QStringList& lines, QWidget* parent = nullptr);

// The leading control byte chosen by Cupom.INI line 8: "1" 0x0F, "2" 0x0E,
// "3" 0x12; nothing for any other value.
std::optional<QChar> controlByteForMode(const QString& mode);

// The tag of an output code "0" to "12": "VI" the viewer, "SM1"/"SM2" the
// parallel ports, "S1" to "S7" the serial ports, "JT" a printer; "VI" for
// anything else.
QString PrinterKindTag(const QString& code);
