#pragma once

#include "kit/AccessRules.h"

#include <QList>
#include <QString>
#include <QStringList>

// One button of the main window's ribbon: where it sits, what it opens, the
// rule checked before and the icon it shows. `window` is a window class name,
// or an action of the main window itself when it starts with '@'.
struct RibbonEntry {
    QString tab;
    QString group;
    QString dropDown; // the drop-down button it belongs to, or empty
    QString caption;
    QString window;
    AccessRule rule;
    QString icon; // a name of assets/icons/icons.txt; shared only by entries that open the same window
};

// A drop-down button of the ribbon and its icon.
struct RibbonDropDown {
    QString caption;
    QString icon;
};

const QStringList& ribbonTabs();
// Groups of a tab in order.
QStringList ribbonGroups(const QString& tab);
const QList<RibbonEntry>& ribbonEntries();
const QList<RibbonDropDown>& ribbonDropDowns();

// Whether the button can be used in this build: the window it opens is
// registered (an action of the main window names the window it needs, if any).
bool ribbonEntryAvailable(const RibbonEntry& entry);
// A tab's page as the keyboard meets it: the captions of its usable buttons in
// Tab order, a drop-down once, by its own caption, where its first item stands.
QStringList ribbonTabStops(const QString& tab);

// The delivery window's own ribbon: its tab "Delivery", one group of five
// buttons. Not a tab of the main window.
const QList<RibbonEntry>& deliveryRibbonEntries();
