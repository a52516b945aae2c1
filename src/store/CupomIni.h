#pragma once

#include <QString>
#include <QStringList>

// Cupom.INI in the settings folder: where this terminal's vouchers, receipts
// and 40-column reports go, and how they look. One value per line, addressed
// by number; the receipt set-up (TFormSetCup) is its only writer.
namespace cupomini {

inline constexpr int LineCount = 19;

enum Line : int {
    Flag0 = 0,
    Flag1 = 1,
    PrinterType = 2,    // J, M, T or E
    SetUpDone = 3,      // always "V"
    CheckStock = 4,     // "S": the sale screen refuses products without stock
    Value5 = 5,
    Value6 = 6,
    CustomerData = 7,   // "S": sale receipts carry the customer block
    PrintMode = 8,      // leading control byte: "1" 0x0F, "2" 0x0E, "3" 0x12
    Destination = 9,    // Visualizar, Nao Imprimir, Informa porta, or a printer name
    FontSize = 10,
    Edit6 = 11,         // always "EDIT6"
    Compact = 12,       // "Sim" or "Nao"
    SkipLine = 13,      // "S" or "N"
    Port = 14,          // LPT1, COM2, a device path
    PaperAdvance = 15,  // 0 to 7
    Copies = 16,        // "1" or "2"
    SaleScreenFont = 17,
    RemoveLogo = 18,    // "S" or "N"
};

inline const QString Viewer = QStringLiteral("Visualizar");
inline const QString NoOutput = QStringLiteral("Nao Imprimir");
inline const QString PortOutput = QStringLiteral("Informa porta");

// The file's path (an existing file is found without regard to case).
QString path();
bool exists();
// Line `line` trimmed; `fallback` when the file, the line or its text is missing.
QString line(int line, const QString& fallback);

} // namespace cupomini

// The lines of Cupom.INI that forms printing a sale or a voucher keep in
// memory. Only the customer-data flag is read from here by the sale receipts.
struct CfgCupomValues {
    QString flag0 = QStringLiteral("S");
    QString flag1 = QStringLiteral("S");
    QString printerType = QStringLiteral("M");
    QString checkStock = QStringLiteral("N");
    QString value5 = QStringLiteral("15");
    QString value6 = QStringLiteral("N");
    QString customerData = QStringLiteral("N");
    QString printMode = QStringLiteral("1"); // only "1" or "2" are kept

    // Lines 0, 1, 2, 4, 5, 6, 7 and 8 of a Cupom.INI (missing or empty lines
    // keep the defaults).
    static CfgCupomValues fromLines(const QStringList& cupomLines);
    // The defaults, then this terminal's Cupom.INI where it has the lines.
    static CfgCupomValues load();
    bool operator==(const CfgCupomValues&) const = default;
};

// Everything the receipt set-up reads and writes: the 19 lines of Cupom.INI
// and its three companion files, which nothing else reads.
struct CupomSetup {
    QStringList lines;                          // Cupom.INI, LineCount lines
    QString networkAddress;                     // imprede.ini
    QString tecprimaPort = QStringLiteral("COM1"); // Tecprima.ini
    QString ar5461 = QStringLiteral("00");      // ar5461.INI

    // The destinations offered: the installed printers, then the three fixed choices.
    static QStringList destinationChoices(const QStringList& installedPrinters);
    static const QStringList& tecprimaPorts();
    static const QStringList& fontSizes();

    // The files of the settings folder, or the set-up values where they are
    // missing, short or unreadable; values outside their choices are brought
    // back to them. The destination defaults to the first choice.
    static CupomSetup load(const QStringList& destinationChoices);

    // Writes imprede.ini, Tecprima.ini, ar5461.INI and Cupom.INI in that
    // order, each whole, stopping at the first that fails; answers that
    // failure's message, or an empty text.
    QString save() const;
};
