#pragma once

#include <QString>

class QWidget;

// The house message box. Type "1" informs (one button); type "2" asks and
// returns "S" for yes, "N" for no. The house look comes with the dialogs' own form.
QString ShowMessageDialog(const QString& message, const QString& title = QStringLiteral("ATENÇÃO"),
                          const QString& type = QStringLiteral("1"), QWidget* parent = nullptr);
