/*
 * Copies a set of global variables and the base folder through default member initialisers, and
 * the destructor writes them back. The copy is taken at construction, so a guard has to exist
 * before the test changes anything; values set earlier are the ones it restores.
 */
#pragma once

#include "foundation/AppPaths.h"
#include "foundation/CupomIni.h"
#include "foundation/Session.h"

#include <QString>

namespace testing_support {

// Puts the program-wide session, company, receipt settings and base folder
// back as they were when the test ends, whatever the test changed.
class SessionGuard {
public:
    SessionGuard() = default;
    // A copied guard would write the same values back a second time at its own end, undoing
    // whatever was set in between.
    SessionGuard(const SessionGuard&) = delete;
    SessionGuard& operator=(const SessionGuard&) = delete;
    ~SessionGuard()
    {
        SessionUser = m_user;
        SessionMaster = m_master;
        SessionPermissions = m_permissions;
        SessionOwnPermissions = m_ownPermissions;
        RestrictedOk = m_restrictedOk;
        RestrictedUser = m_restrictedUser;
        TerminalNumberText = m_terminalText;
        TerminalNumber = m_terminal;
        CompanyName = m_name;
        CompanyAddress = m_address;
        CompanyCity = m_city;
        CompanyState = m_state;
        CompanyCnpj = m_cnpj;
        CompanyStateReg = m_stateReg;
        PickedCode = m_picked;
        CfgCupom = m_cfgCupom;
        apppaths::setBaseFolder(m_base);
    }

private:
    // These initialisers read the globals as the guard is built; one added here also needs its
    // line in the destructor.
    QString m_user = SessionUser, m_master = SessionMaster;
    int m_permissions = SessionPermissions, m_ownPermissions = SessionOwnPermissions;
    QString m_restrictedOk = RestrictedOk, m_restrictedUser = RestrictedUser;
    QString m_terminalText = TerminalNumberText;
    int m_terminal = TerminalNumber;
    QString m_name = CompanyName, m_address = CompanyAddress, m_city = CompanyCity, m_state = CompanyState,
            m_cnpj = CompanyCnpj, m_stateReg = CompanyStateReg;
    QString m_picked = PickedCode;
    CfgCupomValues m_cfgCupom = CfgCupom;
    QString m_base = apppaths::baseFolder();
};

} // namespace testing_support
