#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of the settings files and of text sent to printers.
// Characters it cannot hold are written as '?'.
QString decodeCp1252(const QByteArray& bytes);
QByteArray encodeCp1252(const QString& text);
