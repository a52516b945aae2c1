/*
 * Shows a modal message box and answers with a letter; a type other than "2" gives the one-button
 * notice, which returns "S" however it is closed.
 */
#include "foundation/uMensagem.h"

#include <QMessageBox>
#include <QPushButton>

QString ShowMessageDialog(const QString& message, const QString& title, const QString& type, QWidget* parent)
{
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(message);
    if (type.trimmed() == QLatin1String("2")) {
        box.setIcon(QMessageBox::Question);
        QPushButton* yes = box.addButton(QStringLiteral("SIM"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("NÃO"), QMessageBox::NoRole);
        box.exec();
        // Esc or closing the window counts as the NoRole button, so only SIM gives "S".
        return box.clickedButton() == yes ? QStringLiteral("S") : QStringLiteral("N");
    }
    box.setIcon(QMessageBox::Warning);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    return QStringLiteral("S");
}
