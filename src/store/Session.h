#pragma once

#include "store/Company.h"
#include "store/CupomIni.h"
#include "store/Permissions.h"

#include <QString>

// "S" when `bit` (one of the fourteen permission bits) is set in `mask`, else "N".
QString HasPermission(int mask, int bit);
bool hasPermission(int mask, int bit);

// Who works at this terminal and for which store: built at sign-in, handed to
// the windows that need it as the connections are. A supervisor's confirmation
// never changes it; its rights count for the one operation that asked.
struct Session {
    QString user;          // NOME of the signed-in user
    QString master;        // MASTER as stored: "S" master, "B" may enter but not close sales
    int permissions = 0;   // the signed-in user's mask (CODVEND)
    int terminal = 1;
    CompanyRow company;    // the EMPRESA row as of sign-in or the company register's last save
    CfgCupomValues cupom;  // the receipt settings of Cupom.INI

    bool isMaster() const { return master == QLatin1String("S"); }
    bool may(int bit) const { return hasPermission(permissions, bit); }
};

// Who confirmed an operation, with the rights that count for it alone.
struct SupervisorConfirmation {
    QString user;
    bool master = false;
    int permissions = 0;
};
