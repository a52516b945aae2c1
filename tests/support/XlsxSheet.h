#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace testing_support {

// The cells of the first sheet of an .xlsx file: row → column → text or number.
using Sheet = QMap<int, QMap<int, QVariant>>;
Sheet readSheet(const QString& xlsxPath, QString* error);
// The runs of a program's standard output; empty and an error when it failed.
QByteArray runTool(const QString& program, const QStringList& arguments, QString* error);

} // namespace testing_support
