/*
 * Prints text lines, or shows them in the viewer, as the settings in the servira folder direct.
 * The files are read again on each call, so an edited setting takes effect on the next print.
 * PrintTextBySetupIni picks the output and lets a PrintError out; PrintTextBySetupIniOrView wraps
 * it and falls back to the viewer.
 */
#include "kit/ServiraPrint.h"

#include "kit/PrintText.h"
#include "kit/uMensagem.h"
#include "platform/print/DevicePort.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterText.h"
#include "platform/print/Printers.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"

#include <QFileInfo>

namespace servira {

namespace {

QString file(const QString& name)
{
    return settingsPath(folder(), name);
}

// A missing file or line reads as empty text; the line is not trimmed, as the
// comparisons are exact.
QString rawLine(const QString& name, int line)
{
    return readSettingLines(file(name)).value(line);
}

} // namespace

QString folder()
{
    return settingsPath(apppaths::baseFolder(), QStringLiteral("servira"));
}

int fontSize()
{
    bool ok = false;
    // An empty or non-numeric line fails the conversion, and zero or a negative number is turned
    // down too: "9" gives 9, "0" gives 7.
    const int size = rawLine(QStringLiteral("fonte.INI"), 0).trimmed().toInt(&ok);
    return ok && size > 0 ? size : 7;
}

void PrintTextBySetupIni(const QStringList& lines, bool viewOnly, QWidget* parent)
{
    if (viewOnly) {
        ShowTextInViewer(lines, parent);
        return;
    }
    // The index counts from zero. The text is untrimmed, so "Visualizar" with a trailing space
    // matches no keyword and is looked up as a printer name.
    const QString output = rawLine(QStringLiteral("setup.INI"), 12);
    if (output == cupomini::Viewer) {
        ShowTextInViewer(lines, parent);
        return;
    }
    if (output == cupomini::NoOutput)
        return;
    if (output == cupomini::PortOutput) {
        const QString portas = file(QStringLiteral("portas.INI"));
        // Only a missing file means LPT1; a file whose first line is blank raises the error below.
        const QString port = QFileInfo::exists(portas) ? readSettingLines(portas).value(0).trimmed()
                                                       : QStringLiteral("LPT1");
        if (port.isEmpty())
            throw PrintError(QStringLiteral("Porta de impressão não informada em portas.INI."));
        DevicePort device(port);
        for (const QString& line : lines)
            device.writeLine(line);
        device.close();
        return;
    }
    std::optional<QString> printer = findInstalledPrinter(output);
    if (!printer) {
        const QString fallback = defaultPrinterName();
        if (fallback.isEmpty())
            throw PrintError(QStringLiteral("Impressora %1 nao localizada.").arg(output));
        printer = fallback;
    }
    PrintTextOnPrinter(*printer, lines, monospacePrintFont(fontSize()));
}

bool PrintTextBySetupIniOrView(const QStringList& lines, bool viewOnly, QWidget* parent)
{
    // Only PrintError is handled here; other exceptions reach the caller. True means no print
    // error, even when the setting asked for no output.
    try {
        PrintTextBySetupIni(lines, viewOnly, parent);
        return true;
    } catch (const PrintError& e) {
        ShowErrorDialog(QString(), e, parent);
        ShowTextInViewer(lines, parent);
        return false;
    }
}

} // namespace servira
