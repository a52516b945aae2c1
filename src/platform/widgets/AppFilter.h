#pragma once

#include <QCoreApplication>

// Puts one filter of its kind on the application: a second call gives back
// the one already there, so a filter never acts twice on an event.
template <typename Filter>
Filter* installAppFilterOnce(QCoreApplication* app)
{
    if (!app)
        return nullptr;
    if (auto* existing = app->findChild<Filter*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* filter = new Filter(app);
    app->installEventFilter(filter);
    return filter;
}
