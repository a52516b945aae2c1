#include "platform/widgets/GridSizing.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <numeric>

std::vector<int> DistributeGridWidth(const std::vector<int>& widths, const std::vector<int>& shares, int spare,
                                     int evenTotal)
{
    std::vector<int> result(widths.size());
    if (widths.empty())
        return result;
    const long long totalShare = std::accumulate(shares.begin(), shares.end(), 0LL);
    for (size_t i = 0; i < widths.size(); ++i) {
        if (totalShare != 0)
            result[i] = int(widths[i] + (long long)spare * shares[i] / totalShare);
        else
            result[i] = evenTotal / int(widths.size());
    }
    return result;
}

void AutoSizeGridColumns(QTableView* grid)
{
    if (!grid || !grid->model())
        return;
    QAbstractItemModel* model = grid->model();
    const QFontMetrics metrics(grid->font());

    std::vector<int> columns, widths, shares;
    int totalWidth = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const QString title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // The title as the header draws it (its own font and padding) and the
        // rows in sight, so neither a title nor a value is cut.
        const int w = std::max({metrics.horizontalAdvance(title + QLatin1Char('A')),
                                grid->horizontalHeader()->sectionSizeHint(c),
                                static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c)});
        const QVariant size = model->headerData(c, Qt::Horizontal, FieldSizeRole);
        columns.push_back(c);
        widths.push_back(w);
        shares.push_back(size.isValid() ? std::max(size.toInt(), 0) : 1);
        totalWidth += w;
    }
    if (columns.empty())
        return;

    // The viewport already leaves out the row header, and a section's width
    // includes its grid line, so neither adds to the columns' width here.
    const int spare = grid->viewport()->width() - totalWidth;
    const int evenTotal = grid->width() - metrics.horizontalAdvance(QStringLiteral("AAAAAA"));
    const std::vector<int> sized = DistributeGridWidth(widths, shares, spare, evenTotal);

    // A column narrowed to nothing would vanish from the grid: narrowing stops
    // at the header's minimum section size.
    const int minimum = std::max(grid->horizontalHeader()->minimumSectionSize(), 1);
    for (size_t i = 0; i < columns.size(); ++i)
        grid->setColumnWidth(columns[i], std::max(sized[i], std::min(widths[i], minimum)));
}
