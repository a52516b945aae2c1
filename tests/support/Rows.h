#pragma once

#include "platform/firebird/Connection.h"

#include <QString>
#include <QStringList>

namespace testing_support {

// The rows a query reads, one text a row, its cells joined by '|' and NULL
// shown as '-': compared whole, a failure shows both sides readably.
inline QStringList rowsOf(fb::Connection& db, const QString& sql)
{
    QStringList out;
    db.forEach(sql, {}, [&](const fb::Row& r) {
        QStringList cells;
        for (int i = 0; i < r.size(); ++i)
            cells << (r.at(i).isNull() ? QStringLiteral("-") : r.at(i).toString());
        out << cells.join(u'|');
    });
    return out;
}

} // namespace testing_support
