#pragma once

#include <QString>
#include <QStringList>

// The base folder of an installation and the folders and files under it.
namespace apppaths {

// --base DIR on the command line, else VENDIRO_BASE, else ~/Mirtuso.
QString resolveBaseFolder(const QStringList& arguments);

void setBaseFolder(const QString& folder);
QString baseFolder();
QString settingsFolder(); // <base>/vdados
QString imagesFolder();   // <base>/vdados/imagens

// A settings file of the settings folder, found without regard to case.
QString settingsFile(const QString& name);

// The program's own folder (older installations kept terminal.ini there);
// tests may point it elsewhere.
QString programFolder();
void setProgramFolder(const QString& folder);

// terminal.ini (this computer's terminal number) lives in the base folder: an
// installed program's folder is not writable. The copy an older installation
// left beside the program is read only while the base folder holds none;
// writing always goes to the base folder.
QString terminalFileToRead();
QString terminalFileToWrite();

// The lock one running copy of the program holds on its base folder, in the
// system's temporary folder: two terminals of one computer (two base folders)
// run side by side, a second copy on the same base folder does not.
QString instanceLockPath();

QString mainDatabasePath();  // <base>/vdados/VENDIRODB26.FDB
QString localDatabasePath(); // <base>/vdados/VendiroLocal26.FDB

} // namespace apppaths
