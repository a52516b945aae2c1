/*
 * Maps window class names to functions that open them, held in two static tables: plain openers
 * and openers that also need a supervisor's confirmation. Registering a name in one table removes
 * it from the other, so a name sits in one of them, and open looks first among the confirmed ones.
 */
#include "kit/WindowRegistry.h"

#include "store/Session.h"

#include <QHash>

namespace {
QHash<QString, windowregistry::Opener>& openers()
{
    // Built on first use, so a registration made during static initialisation already finds it
    // ready.
    static QHash<QString, windowregistry::Opener> map;
    return map;
}
QHash<QString, windowregistry::ConfirmedOpener>& confirmedOpeners()
{
    static QHash<QString, windowregistry::ConfirmedOpener> map;
    return map;
}
} // namespace

namespace windowregistry {

void add(const QString& className, Opener opener)
{
    confirmedOpeners().remove(className);
    openers().insert(className, std::move(opener));
}

void addConfirmed(const QString& className, ConfirmedOpener opener)
{
    openers().remove(className);
    confirmedOpeners().insert(className, std::move(opener));
}

bool has(const QString& className)
{
    return openers().contains(className) || confirmedOpeners().contains(className);
}

QStringList names()
{
    QStringList all = openers().keys() + confirmedOpeners().keys();
    all.sort();
    return all;
}

bool open(const QString& className, const WindowContext& ctx, QWidget* parent,
          const SupervisorConfirmation* confirmedBy)
{
    const auto confirmed = confirmedOpeners().constFind(className);
    if (confirmed != confirmedOpeners().constEnd()) {
        // Registered but unconfirmed gives false as well, so has() can be true where open() fails.
        if (!confirmedBy)
            return false;
        (*confirmed)(ctx, parent, *confirmedBy);
        return true;
    }
    const auto it = openers().constFind(className);
    if (it == openers().constEnd())
        return false;
    (*it)(ctx, parent);
    return true;
}

void clear()
{
    openers().clear();
    confirmedOpeners().clear();
}

} // namespace windowregistry
