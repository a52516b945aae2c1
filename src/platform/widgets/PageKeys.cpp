/*
 * Turns the pages of a tab widget from window-wide shortcuts: each one calls TurnPage() with a
 * step of 1 or -1, which picks the tab widget, finds the next usable page and moves the focus.
 */
#include "platform/widgets/PageKeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

void InstallPageKeys(QWidget* window)
{
    const struct {
        QKeyCombination key;
        int step;
    } turns[] = {{Qt::CTRL | Qt::Key_Tab, 1},
                 {Qt::CTRL | Qt::Key_PageDown, 1},
                 {Qt::CTRL | Qt::Key_Backtab, -1},
                 {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
                 {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
                 {Qt::CTRL | Qt::Key_PageUp, -1}};
    for (const auto& t : turns) {
        auto* shortcut = new QShortcut(QKeySequence(t.key), window);
        shortcut->setContext(Qt::WindowShortcut);
        // Some keyboards report Ctrl+Shift+Tab under two of these: either one turns, once.
        QObject::connect(shortcut, &QShortcut::activated, window, [window, step = t.step] { TurnPage(window, step); });
        QObject::connect(shortcut, &QShortcut::activatedAmbiguously, window,
                         [window, step = t.step] { TurnPage(window, step); });
    }
}

void TurnPage(QWidget* window, int step)
{
    QTabWidget* tabs = nullptr;
    // With nested tab widgets the innermost one around the focus wins.
    for (QWidget* w = window->focusWidget(); w && w != window && !tabs; w = w->parentWidget())
        tabs = qobject_cast<QTabWidget*>(w);
    if (!tabs)
        for (QTabWidget* t : window->findChildren<QTabWidget*>())
            if (t->isVisible() && t->window() == window) {
                tabs = t;
                break;
            }
    if (!tabs || tabs->count() < 2)
        return;
    int page = tabs->currentIndex();
    for (int tried = 0; tried < tabs->count(); ++tried) {
        // Adding count() keeps the remainder from going negative: from page 0 of 3 with step -1,
        // (0 - 1 + 3) % 3 is 2. Disabled and hidden pages are passed over; if no other is usable,
        // the loop ends back on the current page.
        page = (page + step + tabs->count()) % tabs->count();
        if (tabs->isTabEnabled(page) && tabs->isTabVisible(page))
            break;
    }
    tabs->setCurrentIndex(page);
    QWidget* shown = tabs->currentWidget();
    // The focus chain is a ring through the window, so coming back to the page ends the search,
    // and isAncestorOf() leaves out widgets outside it.
    for (QWidget* w = shown->nextInFocusChain(); w && w != shown; w = w->nextInFocusChain()) {
        if (shown->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    tabs->tabBar()->setFocus(Qt::TabFocusReason);
}
