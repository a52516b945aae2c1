#pragma once

#include "platform/widgets/GridSizing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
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

// A field that takes digits only, for a register or other whole number.
inline QLineEdit* digitsField(const QString& name, const QString& text, QWidget* parent)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setMaxLength(9);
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
