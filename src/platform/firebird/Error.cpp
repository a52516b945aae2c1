/*
 * Sorts engine errors into kinds by searching an error's whole code list, not just its first code,
 * so one error can answer true to several tests. The parameter conversion is separate: one
 * left-to-right pass over the text that keeps no state between tokens.
 */
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"

#include <ibase.h>

namespace fb {

bool Error::isUpdateConflict() const
{
    return hasCode(isc_update_conflict) || hasCode(isc_deadlock) || hasCode(isc_lock_conflict);
}

bool Error::isLockTimeout() const
{
    return hasCode(isc_lock_timeout);
}

bool Error::isUniqueViolation() const
{
    return hasCode(isc_unique_key_violation) || hasCode(isc_no_dup);
}

bool Error::isConnectionLost() const
{
    // The general network code counts as a loss only when no code says the connection was never
    // made; the specific codes before it decide on their own.
    return hasCode(isc_net_read_err) || hasCode(isc_net_write_err) || hasCode(isc_lost_db_connection) ||
           hasCode(isc_conn_lost) || hasCode(isc_att_shutdown) || hasCode(isc_shutdown) ||
           (hasCode(isc_network_error) && !isUnreachable());
}

bool Error::isUnreachable() const
{
    return hasCode(isc_net_connect_err) || hasCode(isc_net_lookup_err) || hasCode(isc_connect_reject) ||
           hasCode(isc_unavailable);
}

bool Error::isLoginRefused() const
{
    return hasCode(isc_login);
}

QString convertNamedParameters(const QString& sql, QStringList& names)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote stays inside the literal: in 'a'':b' the :b is text, not a
                    // parameter.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With no closing quote j equals n; mid() stops at the end of the text and the loop
            // ends.
            out += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype j = sql.indexOf(u'\n', i);
            const qsizetype end = j < 0 ? n : j;
            out += sql.mid(i, end - i);
            i = end;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype end = j < 0 ? n : j + 2;
            out += sql.mid(i, end - i);
            i = end;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            // Names are appended without clearing the list, and a repeated one is added again: "x
            // = :a OR y = :a" gives two "?" and a, a.
            names << sql.mid(i + 1, j - i - 1);
            out += u'?';
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace fb
