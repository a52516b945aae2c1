/*
 * Walks Qt's focus chain from the focused control to the next one inside the panel that can take
 * Tab.
 */
#include "pos/OverlayPanel.h"

#include <QApplication>

namespace pos {

OverlayPanel::OverlayPanel(QWidget* parent) : QFrame(parent) {}

bool OverlayPanel::focusNextPrevChild(bool next)
{
    QWidget* focus = QApplication::focusWidget();
    // Hidden, or left already: Tab goes on as the screen orders it.
    if (!focus || !isVisible() || !isAncestorOf(focus))
        return QFrame::focusNextPrevChild(next);
    for (QWidget* w = focus;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        // Back at the start with no other candidate: returning true keeps the focus here instead
        // of passing Tab on.
        if (w == focus)
            return true;
        if (isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

} // namespace pos
