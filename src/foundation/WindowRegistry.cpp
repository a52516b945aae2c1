/*
 * Keeps one map from class name to opener, shared by the whole program; adding a name again
 * replaces its opener.
 */
#include "foundation/WindowRegistry.h"

#include <QHash>

namespace {
QHash<QString, windowregistry::Opener>& openers()
{
    // Built on first use, so a registration made during static initialisation still finds a
    // working map.
    static QHash<QString, windowregistry::Opener> map;
    return map;
}
} // namespace

namespace windowregistry {

void add(const QString& className, Opener opener)
{
    openers().insert(className, std::move(opener));
}

bool has(const QString& className)
{
    return openers().contains(className);
}

bool open(const QString& className, QWidget* parent)
{
    const auto it = openers().constFind(className);
    if (it == openers().constEnd())
        return false;
    (*it)(parent);
    return true;
}

void clear()
{
    openers().clear();
}

} // namespace windowregistry
