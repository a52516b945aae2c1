/*
 * Sets up the table view for a list of titles over the caller's model, and converts dates and the
 * typed customer code for such lists. titleGrid comes first, and fitTitleGrid can then size the
 * columns to the rows loaded.
 */
#include "finance/TitleGrid.h"
#include "platform/widgets/RowGrid.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

QTableView* titleGrid(QStandardItemModel* model, int stretch, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setModel(model);
    MakeRowGrid(grid);
    // The header needs an existing section here, so the model must already be set and have a
    // column at `stretch`.
    grid->horizontalHeader()->setSectionResizeMode(stretch, QHeaderView::Stretch);
    return grid;
}

void fitTitleGrid(QTableView* grid, int stretch)
{
    grid->resizeColumnsToContents();
    grid->horizontalHeader()->setSectionResizeMode(stretch, QHeaderView::Stretch);
}

QString titleDay(const std::optional<QDate>& day)
{
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString shortTitleDay(const std::optional<QDate>& day)
{
    return day ? day->toString(QStringLiteral("dd/MM/yy")) : QString();
}

std::optional<int> typedCustomerCode(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int code = t.toInt(&ok);
    return ok ? std::optional(code) : std::nullopt;
}
