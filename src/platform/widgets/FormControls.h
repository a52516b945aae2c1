#pragma once

#include "platform/widgets/GridSizing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTableWidgetItem>

#include <optional>

// Small builders the hand-made forms share.
namespace formcontrols {

// A named push button that never acts as the dialog's default: Enter moves
// between fields and must not press it.
inline QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// A grid column title that carries its field's size, for AutoSizeGridColumns.
inline QTableWidgetItem* headerItem(const QString& title, int fieldSize)
{
    auto* item = new QTableWidgetItem(title);
    item->setData(FieldSizeRole, fieldSize);
    return item;
}

// A field for a register or other whole number. It takes every key as typed
// ("2,5" is not 25): its reader refuses what is not a whole number, naming it.
inline QLineEdit* digitsField(const QString& name, const QString& text, QWidget* parent)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    return e;
}

// A whole number above 0, else nothing.
inline std::optional<int> positiveNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

} // namespace formcontrols
