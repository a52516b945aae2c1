#include "platform/widgets/GridTab.h"

#include "platform/widgets/AppFilter.h"

#include <QAbstractItemView>
#include <QEvent>

namespace {

constexpr char kWalksCells[] = "gridTabWalksCells";

} // namespace

bool GridTabFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Polish comes once, when the grid is first shown: after its form has set
    // it up, before the user can press a key.
    if (event->type() != QEvent::Polish)
        return false;
    if (auto* view = qobject_cast<QAbstractItemView*>(watched))
        view->setTabKeyNavigation(view->property(kWalksCells).toBool());
    return false;
}

GridTabFilter* InstallGridTabPassesOn(QCoreApplication* app)
{
    return installAppFilterOnce<GridTabFilter>(app);
}

void SetGridTabWalksCells(QAbstractItemView* view, bool walks)
{
    view->setProperty(kWalksCells, walks);
    view->setTabKeyNavigation(walks);
}
