/*
 * Turns a failed write into a plain return or an error that says whether the commit is known to be
 * absent.
 */
#include "platform/firebird/LostCommit.h"

#include "platform/firebird/Connection.h"

namespace fb {

void writeConfirmingLostCommit(Connection& db, const std::function<void()>& write,
                               const std::function<bool(Connection&)>& proof, const QString& unknownMessage)
{
    try {
        write();
    } catch (const Error& e) {
        if (!e.commitOutcomeUnknown())
            throw;
        bool stored = false;
        try {
            stored = proof(db);
        } catch (const Error& lookup) {
            Error unknown(unknownMessage + u'\n' + lookup.message(), e.gdsCodes(), e.sqlCode());
            unknown.setCommitOutcomeUnknown();
            throw unknown;
        }
        // The error is rebuilt from its parts, not rethrown, since `e` still carries the
        // unknown-outcome mark.
        if (!stored) {
            // Looked at and absent: the commit never happened.
            throw Error(e.message(), e.gdsCodes(), e.sqlCode());
        }
    }
}

} // namespace fb
