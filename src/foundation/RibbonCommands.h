#pragma once

#include "foundation/AccessRules.h"

#include <QList>
#include <QString>
#include <QStringList>

// One button of the main window's ribbon: where it sits, what it opens and
// the rule checked before. `window` is a window class name, or an action of
// the main window itself when it starts with '@'.
struct RibbonEntry {
    QString tab;
    QString group;
    QString dropDown; // the drop-down button it belongs to, or empty
    QString caption;
    QString window;
    AccessRule rule;
};

const QStringList& ribbonTabs();
// Groups of a tab in order (a group may hold no button).
QStringList ribbonGroups(const QString& tab);
const QList<RibbonEntry>& ribbonEntries();
