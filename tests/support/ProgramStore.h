#pragma once

#include "foundation/AppPaths.h"
#include "foundation/Login.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QString>

namespace testing_support {

// A store reached as the program reaches it: copies of new databases behind
// the connection module, which is the program's own for the test's length,
// and base and program folders of its own. All is put back at the end.
class ProgramStore {
public:
    ProgramStore()
    {
        apppaths::setBaseFolder(dir.file(QStringLiteral("loja")));
        apppaths::setProgramFolder(dir.file(QStringLiteral("programa")));
        QDir().mkpath(apppaths::settingsFolder());
        QDir().mkpath(apppaths::programFolder());
        logon.Conecta.setSettings(settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb")))));
        logon.ConLocal.setSettings(settingsFor(copyLocalDatabase(dir.file(QStringLiteral("l.fdb")))));
        Logon = &logon;
    }
    ~ProgramStore()
    {
        Logon = m_previous;
        apppaths::setBaseFolder(m_savedBase);
        apppaths::setProgramFolder(m_savedProgram);
    }
    ProgramStore(const ProgramStore&) = delete;
    ProgramStore& operator=(const ProgramStore&) = delete;

private:
    // Taken before the members below change anything.
    QString m_savedBase = apppaths::baseFolder();
    QString m_savedProgram = apppaths::programFolder();
    TLogon* m_previous = Logon;

public:
    TempDir dir;
    TLogon logon;
};

} // namespace testing_support
