#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The delivery reports print by the settings of the sibling product's folder
// servira/ under the base folder, which this program only reads: setup.INI
// line 12 the output, portas.INI line 0 the port, fonte.INI line 0 the size.
namespace servira {

QString folder();
// fonte.INI line 0 as a whole number; 7 when missing or not a whole number.
int fontSize();

// PrintTextBySetupIni: `viewOnly` (the window's "Visualizar") shows the
// viewer; otherwise setup.INI line 12, compared exactly: "Visualizar" the
// viewer, "Nao Imprimir" nothing, "Informa porta" the port of portas.INI
// (LPT1 when the file is missing; no control byte, no drawer kick), any other
// text the printer of that name or the default printer. A failure raises
// PrintError.
void PrintTextBySetupIni(const QStringList& lines, bool viewOnly, QWidget* parent = nullptr);

// The same; a failure is told and the text is left in the viewer.
bool PrintTextBySetupIniOrView(const QStringList& lines, bool viewOnly, QWidget* parent = nullptr);

} // namespace servira
