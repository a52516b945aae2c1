/*
 * Reads the receipt settings of this terminal from line-numbered files, and writes them back for
 * the set-up. CfgCupomValues takes a few lines of Cupom.INI over its defaults, for forms that
 * print. CupomSetup::load reads all four files, fills gaps with defaults and brings several lines
 * back to their permitted values; save writes the result out whole. Both address lines through
 * cupomini::Line, so that numbering is the file format.
 */
#include "store/CupomIni.h"

#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"

#include <QFileInfo>

namespace {

const QString kCupomFile = QStringLiteral("Cupom.INI");
const QString kImpredeFile = QStringLiteral("imprede.ini");
const QString kTecprimaFile = QStringLiteral("Tecprima.ini");
const QString kAr5461File = QStringLiteral("ar5461.INI");

QString yesNo(const QString& value)
{
    // Only a capital "S" counts as yes; "s", "Sim" or an empty text all become "N".
    return value == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
}

QString oneOrTwo(const QString& value)
{
    // Everything but "2" becomes "1", including a print mode of "3".
    return value == QLatin1String("2") ? value : QStringLiteral("1");
}

// The set-up's value of each line when the file does not give one.
QStringList defaultLines(const QString& destination)
{
    // The position in this list is the line number, so the order must follow cupomini::Line and
    // the count must equal LineCount: load indexes the list up to RemoveLogo without checking.
    return {QStringLiteral("S"),    QStringLiteral("S"),   QStringLiteral("M"), QStringLiteral("V"),
            QStringLiteral("N"),    QStringLiteral("15"),  QStringLiteral("N"), QStringLiteral("N"),
            QStringLiteral("1"),    destination,           QStringLiteral("3"), QStringLiteral("EDIT6"),
            QStringLiteral("Nao"),  QStringLiteral("S"),   QStringLiteral("LPT1"), QStringLiteral("0"),
            QStringLiteral("1"),    QStringLiteral("6"),   QStringLiteral("S")};
}

} // namespace

namespace cupomini {

QString path()
{
    return apppaths::settingsFile(kCupomFile);
}

bool exists()
{
    return QFileInfo::exists(path());
}

QString line(int line, const QString& fallback)
{
    return ReadSettingLine(path(), line, fallback);
}

} // namespace cupomini

CfgCupomValues CfgCupomValues::fromLines(const QStringList& cupomLines)
{
    CfgCupomValues v;
    const auto take = [&](int line, QString& into) {
        // A line past the end of the list reads as empty, so a short file leaves the remaining
        // defaults untouched.
        const QString text = cupomLines.value(line).trimmed();
        if (!text.isEmpty())
            into = text;
    };
    take(cupomini::Flag0, v.flag0);
    take(cupomini::Flag1, v.flag1);
    take(cupomini::PrinterType, v.printerType);
    take(cupomini::CheckStock, v.checkStock);
    take(cupomini::Value5, v.value5);
    take(cupomini::Value6, v.value6);
    take(cupomini::CustomerData, v.customerData);
    take(cupomini::PrintMode, v.printMode);
    // Done after the line is taken, since the file may hold something else. The other values are
    // kept just as read.
    v.printMode = oneOrTwo(v.printMode);
    return v;
}

CfgCupomValues CfgCupomValues::load()
{
    return fromLines(readSettingLines(cupomini::path()));
}

QStringList CupomSetup::destinationChoices(const QStringList& installedPrinters)
{
    // The order matters: load takes the first entry as the default destination, so an installed
    // printer comes before the fixed choices, and "Informa porta" is the default when there are
    // none.
    return installedPrinters + QStringList{cupomini::PortOutput, cupomini::NoOutput, cupomini::Viewer};
}

const QStringList& CupomSetup::tecprimaPorts()
{
    static const QStringList ports = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                                      QStringLiteral("COM4"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
                                      QStringLiteral("LPT3"), QStringLiteral("LPT4"), QStringLiteral("USB")};
    return ports;
}

const QStringList& CupomSetup::fontSizes()
{
    static const QStringList sizes = [] {
        QStringList s;
        // Every size from 0 to 14, then only even ones from 16 to 26: 21 entries in all.
        for (int i = 0; i <= 14; ++i)
            s << QString::number(i);
        for (int i = 16; i <= 26; i += 2)
            s << QString::number(i);
        return s;
    }();
    return sizes;
}

CupomSetup CupomSetup::load(const QStringList& destinationChoices)
{
    const QString folder = apppaths::settingsFolder();
    CupomSetup s;

    const QString port = ReadSettingLine(settingsPath(folder, kTecprimaFile), 0);
    if (tecprimaPorts().contains(port))
        s.tecprimaPort = port;
    s.networkAddress = ReadSettingLine(settingsPath(folder, kImpredeFile), 0);
    bool whole = false;
    const QString number = ReadSettingLine(settingsPath(folder, kAr5461File), 0);
    // The conversion only tests that the text is a whole number. The text itself is kept, because
    // its leading zeros would be lost in the number, as in the default "00".
    number.toLongLong(&whole);
    if (whole)
        s.ar5461 = number;

    s.lines = defaultLines(destinationChoices.value(0, cupomini::PortOutput));
    const QStringList file = readSettingLines(cupomini::path());
    // Lines beyond the 19 known ones are not taken over, so the next save drops them from the
    // file.
    for (int i = 0; i < cupomini::LineCount; ++i) {
        const QString text = file.value(i).trimmed();
        if (!text.isEmpty())
            s.lines[i] = text;
    }

    QStringList& l = s.lines;
    const QString type = l[cupomini::PrinterType];
    // These three printer types are all turned into "T" as soon as the set-up loads, and the next
    // save writes it that way.
    if (type == QLatin1String("O") || type == QLatin1String("D") || type == QLatin1String("B"))
        l[cupomini::PrinterType] = QStringLiteral("T");
    // From here on lines are forced to their fixed value or to one of their choices. Those not
    // named below, such as Destination, FontSize and Port, stay as the file gave them.
    l[cupomini::SetUpDone] = QStringLiteral("V");
    l[cupomini::CheckStock] = yesNo(l[cupomini::CheckStock]);
    l[cupomini::CustomerData] = yesNo(l[cupomini::CustomerData]);
    l[cupomini::PrintMode] = oneOrTwo(l[cupomini::PrintMode]);
    l[cupomini::Edit6] = QStringLiteral("EDIT6");
    l[cupomini::Compact] = l[cupomini::Compact] == QLatin1String("Sim") ? QStringLiteral("Sim") : QStringLiteral("Nao");
    l[cupomini::SkipLine] = yesNo(l[cupomini::SkipLine]);
    bool isNumber = false;
    const int advance = l[cupomini::PaperAdvance].toInt(&isNumber);
    // Writing the number back also tidies its form: "07" becomes "7", while "8", "-1" or a word
    // becomes "0".
    l[cupomini::PaperAdvance] = isNumber && advance >= 0 && advance <= 7 ? QString::number(advance) : QStringLiteral("0");
    l[cupomini::Copies] = oneOrTwo(l[cupomini::Copies]);
    l[cupomini::RemoveLogo] = yesNo(l[cupomini::RemoveLogo]);
    return s;
}

QString CupomSetup::save() const
{
    const QString folder = apppaths::settingsFolder();
    const QList<QPair<QString, QStringList>> files = {
        {kImpredeFile, {networkAddress}},
        {kTecprimaFile, {tecprimaPort, QStringLiteral("G")}},
        {kAr5461File, {ar5461}},
        {kCupomFile, lines},
    };
    // There is no undoing: when one file fails, those before it are already replaced and those
    // after it keep their old content. Cupom.INI comes last, so it changes only once the other
    // three are written.
    for (const auto& [name, content] : files) {
        QString error;
        if (!writeSettingsFile(settingsPath(folder, name), content, &error))
            return QStringLiteral("Não foi possível gravar o arquivo %1.\n%2").arg(name, error);
    }
    return QString();
}
