#pragma once

#include "foundation/RegisterPicker.h"
#include "platform/firebird/Value.h"

#include <QHash>
#include <QString>

#include <utility>

// What a declared register window (foundation/RegisterWindow.h) is made of,
// apart from the window itself: the row it holds, its field table and what a
// save answers. A register's module declares these without any widget.
namespace registerwindow {

// How a field takes what is typed, and how the row keeps it.
enum class FieldKind { Upper, Lower, Number, Money, Date, Memo, Picked };

// One field of the form, in the Tab order after the code box. Its length,
// digits and decimals come from its column.
struct Field {
    Field(QString caption, QString column, FieldKind kind = FieldKind::Upper, QString hint = {}, QString objectName = {},
          registerpicker::Chooser pick = {})
        : caption(std::move(caption)), column(std::move(column)), kind(kind), hint(std::move(hint)),
          objectName(std::move(objectName)), pick(std::move(pick))
    {
    }

    QString caption;
    QString column;
    FieldKind kind = FieldKind::Upper;
    QString hint;
    QString objectName;           // empty: "Edit" and the column
    registerpicker::Chooser pick; // a Picked field's "..." button
};

// One row as the window holds it: its ID (0 until stored) and the values of its
// columns (texts as QString, dates as QDate, money as Currency, whole numbers as int).
struct Record {
    qint64 id = 0;
    QHash<QString, fb::Value> values;

    int number(const QString& column) const
    {
        const fb::Value v = values.value(column);
        return v.isNull() ? 0 : v.toInt();
    }
    int code() const { return number(QStringLiteral("CODIGO")); }
    QString text(const QString& column) const { return values.value(column).toString(); }
};

// Where a new row's code came from: proposed by "Novo" (another free one is
// taken when another terminal stored it meanwhile) or typed (refused when taken).
enum class CodeOrigin { Proposed, Typed };

struct SaveResult {
    QString refusal; // empty when written
    QString field;   // the column the refusal is about
    Record stored;   // as written, with its ID and code
    bool saved() const { return refusal.isEmpty(); }
};

} // namespace registerwindow
