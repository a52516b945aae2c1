#pragma once

#include "platform/widgets/GridSizing.h"

#include <QPushButton>
#include <QString>
#include <QTableWidgetItem>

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

} // namespace formcontrols
