#pragma once

#include "support/FormTesting.h"
#include "support/ModalWatcher.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace testing_support {

// Types `value` into a cell of a product's grid dialog as the user does:
// Enter on the cell opens its quantity box, Enter there takes it.
inline void typeInGridCell(QWidget* dialog, int row, int column, const QString& value)
{
    auto* grid = child<QTableWidget>(dialog, "StringGrid1");
    grid->setCurrentCell(row, column);
    QTest::keyClick(grid, Qt::Key_Return);
    auto* edit = child<QLineEdit>(dialog, "Edit1");
    EXPECT_EQ(dialog->focusWidget(), edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, value);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace testing_support
