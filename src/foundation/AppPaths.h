#pragma once

#include <QString>
#include <QStringList>

// The base folder of an installation and the folders and files under it.
namespace AppPaths {

// --base DIR on the command line, else VENDIRO_BASE, else ~/Mirtuso.
QString resolveBaseFolder(const QStringList& arguments);

void setBaseFolder(const QString& folder);
QString baseFolder();
QString settingsFolder(); // <base>/vdados
QString imagesFolder();   // <base>/vdados/imagens

// A settings file of the settings folder, found without regard to case.
QString settingsFile(const QString& name);

// The program's own folder (terminal.ini lives there); tests may point it elsewhere.
QString programFolder();
void setProgramFolder(const QString& folder);

QString mainDatabasePath();  // <base>/vdados/VENDIRODB26.FDB
QString localDatabasePath(); // <base>/vdados/VendiroLocal26.FDB

} // namespace AppPaths
