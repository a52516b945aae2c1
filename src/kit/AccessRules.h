#pragma once

#include <QString>

#include <functional>

namespace fb {
class Connection;
}
class QWidget;
struct Session;

// What a command checks before its window opens.
struct AccessRule {
    enum Kind {
        None,
        Bit,           // one bit of the signed-in user's mask
        Master,        // the signed-in user is a master
        ConfirmBit,    // a supervisor confirms and holds the bit (or is a master)
        ConfirmMaster, // a master user confirms
        OpenRegister,  // this terminal has an open cash register
    };
    Kind kind = None;
    int bit = 0;
    // Refused with the platform's plain box and this text instead of the house message.
    QString plainRefusal;

    static AccessRule none() { return {}; }
    static AccessRule needsBit(int b) { return {Bit, b, {}}; }
    static AccessRule master() { return {Master, 0, {}}; }
    static AccessRule confirmBit(int b) { return {ConfirmBit, b, {}}; }
    static AccessRule confirmMaster() { return {ConfirmMaster, 0, {}}; }
    static AccessRule openRegister() { return {OpenRegister, 0, {}}; }
};

enum class AccessResult { Allowed, NotAuthorized, RegisterClosed };

struct AccessContext {
    fb::Connection* local = nullptr; // this terminal's database, for the open register
    // Asks for a supervisor and decides (bit, master only); the program's
    // confirmation window unless a test gives another.
    std::function<bool(int bit, bool masterOnly)> confirm;
};

// Decides without telling the user.
AccessResult evaluateAccess(const AccessRule& rule, const Session& session, const AccessContext& context);

// Decides and, on a refusal, tells the user why. True when the command may run.
bool checkAccess(const AccessRule& rule, const Session& session, const AccessContext& context, QWidget* parent);

// The number of this terminal's open cash register, 0 when none.
int openRegisterNumber(fb::Connection& local);
