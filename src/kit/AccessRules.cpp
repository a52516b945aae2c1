/*
 * Turns a command's access rule into a yes or no. evaluateAccess makes the decision from the rule,
 * the session and the context; checkAccess calls it and turns each refusal into a message and
 * false. Database errors pass through evaluateAccess and are caught in checkAccess.
 */
#include "kit/AccessRules.h"

#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "store/RegisterOpenings.h"
#include "store/Session.h"

int openRegisterNumber(fb::Connection& local)
{
    const auto row = registeropenings::controlRow(local);
    return row ? row->open : 0;
}

AccessResult evaluateAccess(const AccessRule& rule, const Session& session, const AccessContext& context)
{
    const auto byBit = [](bool ok) { return ok ? AccessResult::Allowed : AccessResult::NotAuthorized; };
    switch (rule.kind) {
    case AccessRule::None:
        return AccessResult::Allowed;
    case AccessRule::Bit:
        return byBit(session.may(rule.bit));
    case AccessRule::Master:
        return byBit(session.isMaster());
    case AccessRule::ConfirmBit:
        // With no confirm callback the answer is a refusal, so a context that lacks one cannot let
        // the command through.
        return byBit(context.confirm && context.confirm(rule.bit, false));
    case AccessRule::ConfirmMaster:
        return byBit(context.confirm && context.confirm(0, true));
    case AccessRule::OpenRegister:
        // The pointer is tested first: a context without a local connection gives RegisterClosed,
        // the same as register number 0.
        return context.local && openRegisterNumber(*context.local) != 0 ? AccessResult::Allowed
                                                                         : AccessResult::RegisterClosed;
    }
    // Reached only if kind holds a value outside the enum, which is refused.
    return AccessResult::NotAuthorized;
}

bool checkAccess(const AccessRule& rule, const Session& session, const AccessContext& context, QWidget* parent)
{
    AccessResult result;
    try {
        result = evaluateAccess(rule, session, context);
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível conferir o acesso."), e, parent);
        // Access that could not be checked counts as refused.
        return false;
    }
    switch (result) {
    case AccessResult::Allowed:
        return true;
    case AccessResult::RegisterClosed:
        ShowMessageDialog(QStringLiteral("Caixa Fechado, Abrir primeiro o caixa"), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), parent);
        return false;
    case AccessResult::NotAuthorized:
        // The rule's own text replaces only this refusal; a closed register keeps its fixed
        // message.
        if (!rule.plainRefusal.isEmpty())
            ShowMessageDialog(rule.plainRefusal, QStringLiteral("Vendiro 26"), QStringLiteral("1"), parent);
        else
            ShowMessageDialog(QStringLiteral("Usuario não autorizado"), QStringLiteral("ATENÇÃO"), QStringLiteral("1"),
                              parent);
        return false;
    }
    return false;
}
