#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;
struct WindowContext;

// The reprint of a stored quote from the quote maintenance: the compact
// 40-column text goes where Cupom.INI line 9 says ("Visualizar" the viewer,
// "Nao Imprimir" nowhere, any other text the print queue of that name as a
// raw job); the complete print is the A4 form with its production variant.
namespace quotereprint {

enum class Outcome {
    Done,           // shown, sent, or nothing asked
    NoPrinter,      // "Impressora não encontrada" was shown; the print did not start
    Failed,         // " Erro ao gerar relatorio " was shown
};

QString noPrinterMessage();    // "Impressora não encontrada"
QString reportFailedMessage(); // " Erro ao gerar relatorio "

// Sends `lines` to the output of line 9 of this terminal's Cupom.INI. A
// missing or empty line 9, and a name that is no print queue, are a printer
// not found.
Outcome sendCompact(const QStringList& lines, QWidget* parent);

// Quote `id` as stored, printed compact; `now` is the clock of its heading.
Outcome printCompact(const WindowContext& ctx, int id, const QDateTime& now, QWidget* parent);

// Quote `id` as stored, in the A4 form's preview (without prices for
// production); `plan`, when not empty, is the instalment plan as the window
// shows it (22-character cells), printed in place of the stored one.
Outcome printComplete(const WindowContext& ctx, int id, bool production, const QDate& today, const QString& plan,
                      QWidget* parent);

} // namespace quotereprint
