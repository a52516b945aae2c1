/*
 * Presses real keys on a shown window and records where keyboard use fails. walkWithTab is the
 * main entry: addWalk notes the Alt letters and the controls that need a stop, lets walkOnce press
 * Tab around the window, and merges the outcome into one TabWalkFindings. The reached and required
 * sets are shared by the walks of the several pages and compared once, at the end. Grid and page
 * probes come after the first walk, typing probes last, since typing may close the window.
 * radioGroupFaults makes a walk of its own before it tries the arrows. The results rest on the
 * application's focus widget, so the window has to be shown and able to take the focus.
 */
#include "support/TabWalk.h"
#include "kit/FieldRules.h"
#include "kit/HouseDialog.h"
#include "platform/widgets/OnScreenKey.h"
#include "support/FormTesting.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <optional>

namespace testing_support {

namespace {

// Beyond any window of the program: a walk this long has looped somewhere.
constexpr int kMaxStops = 300;

// The climb starts at the parent, so an editable combo box itself gives false while the line edit
// inside it gives true. It stops before the window, whose own type does not matter.
bool insideComposite(const QWidget* w, const QWidget* window)
{
    // Parts of a composite control (a combo's arrow, a spin box's buttons, a
    // field's clear button, a tab bar's scroll arrows) are not stops of their own.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QLineEdit*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QScrollBar*>(p) || qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// Tells which widgets count as unreached when Tab misses them: buttons of whatever kind, check
// boxes and radio buttons included, and tab bars. A line edit or a grid gives false here, so it
// appears among the stops but is not demanded.
bool mustBeReached(const QWidget* w, const QWidget* window)
{
    if (!w->isVisible() || !w->isEnabled() || w->window() != window || insideComposite(w, window))
        return false;
    if (isOnScreenKey(w))
        return false;
    // With a single tab there is no other page to turn to, so such a bar needs no stop.
    if (const auto* tabs = qobject_cast<const QTabBar*>(w))
        return tabs->count() > 1;
    return qobject_cast<const QAbstractButton*>(w) != nullptr;
}

// The widget that draws the focus: the one whose focus proxy took it.
QWidget* markHolder(QWidget* focus, QWidget* window)
{
    QWidget* holder = focus;
    // hasFocus() follows the focus proxy, so it is true for a parent that handed its focus to this
    // child. The climb does not end at the first match: with nested proxies the outermost one is
    // taken.
    for (QWidget* p = focus->parentWidget(); p && p != window; p = p->parentWidget())
        if (p->focusProxy() && p->hasFocus())
            holder = p;
    return holder;
}

// Renders the widget with its children into an image, so that two states can be compared pixel by
// pixel.
QImage look(QWidget* w)
{
    return w->grab().toImage();
}

// What one round of Tab saw. The maps are keyed by the stop, though the pictures show its holder.
// The pointers are not owned and hold good while the window keeps its widgets.
struct Walk {
    QList<QWidget*> stops;
    QMap<QWidget*, QImage> focusedLook;
    QMap<QWidget*, QImage> unfocusedLook; // just after Tab took the focus away
    // Fixed while the stop has the focus, because markHolder can't find the holder afterwards;
    // both pictures are then of the same widget.
    QMap<QWidget*, QWidget*> holders;
    QStringList traps;
};

// Presses Tab until the focus is back on the first stop, the one ending that records no trap. With
// A → B → C → A the stops are A, B, C. On a trap the stops met so far are still returned.
Walk walkOnce(QWidget* window)
{
    Walk walk;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window) {
        // A window that gives nobody the focus is entered with Tab, as the user would.
        QTest::keyClick(window, Qt::Key_Tab);
        focus = QApplication::focusWidget();
    }
    if (!focus || focus->window() != window) {
        walk.traps << QStringLiteral("no control takes the focus");
        return walk;
    }
    QWidget* first = focus;
    for (int i = 0; i < kMaxStops; ++i) {
        walk.stops << focus;
        walk.holders.insert(focus, markHolder(focus, window));
        walk.focusedLook.insert(focus, look(walk.holders.value(focus)));
        QTest::keyClick(focus, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        // If Tab did not move the focus there is no unfocused picture, and addWalk then skips the
        // comparison for this stop instead of calling it unmarked.
        if (next != focus)
            walk.unfocusedLook.insert(focus, look(walk.holders.value(focus)));
        if (!next || next->window() != window) {
            walk.traps << QStringLiteral("Tab from %1 leaves the window").arg(describeWidget(focus));
            return walk;
        }
        // The size test spares a window with one stop: there Tab rightly comes back to the same
        // control, which the comparison with first below accepts as a full round.
        if (next == focus && walk.stops.size() > 1) {
            walk.traps << QStringLiteral("Tab stays in %1").arg(describeWidget(focus));
            return walk;
        }
        if (next == first)
            return walk;
        // Catches a loop that leaves out the start: in A → B → C → B the second B is already
        // listed and is not the first stop. Without this the walk would go round until kMaxStops.
        if (walk.stops.contains(next)) {
            walk.traps << QStringLiteral("Tab circles from %1 without coming back to %2")
                              .arg(describeWidget(next), describeWidget(first));
            return walk;
        }
        focus = next;
    }
    // A repeated stop has returned above, so this line is reached after kMaxStops different
    // widgets.
    walk.traps << QStringLiteral("no way back to %1 after %2 stops").arg(describeWidget(first)).arg(kMaxStops);
    return walk;
}

// The controls an Alt letter reaches on what is shown now: buttons, a
// label's buddy, a group's title and the page tabs.
void shareLetters(TabWalkFindings& f, QWidget* window)
{
    // Keyed by the key's text, so "&Salvar" and "&Sair" both land under "Alt+S". The map is
    // sorted, which keeps the report in a steady order.
    QMap<QString, QStringList> byLetter;
    const auto add = [&](const QString& text, const QString& who) {
        // A text without a mnemonic gives an empty sequence and is not counted.
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            byLetter[key.toString()] << who;
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        // The letter of a label is put down to its buddy, the control that gets the focus. A label
        // without a buddy matches no branch, and disabled tabs are passed over.
        if (const auto* b = qobject_cast<QAbstractButton*>(w))
            add(b->text(), describeWidget(w));
        else if (const auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            add(l->text(), describeWidget(l->buddy()));
        else if (const auto* g = qobject_cast<QGroupBox*>(w))
            add(g->title(), describeWidget(w));
        else if (const auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabEnabled(i))
                    add(tabs->tabText(i), QStringLiteral("tab \"%1\"").arg(tabs->tabText(i).remove(u'&')));
    }
    for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it) {
        QStringList who = it.value();
        // One control can be entered twice under a letter, as when two labels share a buddy. That
        // is no clash, so the names are made unique before they are counted.
        who.removeDuplicates();
        if (who.size() > 1)
            f.sharedLetters << it.key() + QStringLiteral(": ") + who.join(QStringLiteral(", "));
    }
}

// Tab must leave a field whatever it holds: a value it refuses is told, never a cage.
void probeRefusedValues(TabWalkFindings& f, QWidget* window, const QList<QWidget*>& stops)
{
    for (QWidget* stop : stops) {
        auto* edit = qobject_cast<QLineEdit*>(stop);
        // Tested again here, as an earlier field's probe may have disabled or hidden this one
        // since the walk.
        if (!edit || edit->isReadOnly() || !edit->isVisible() || !edit->isEnabled() || edit->window() != window)
            continue;
        const QString before = edit->text();
        edit->setFocus(Qt::OtherFocusReason);
        QString typed;
        // Looks for a text the field lets in while typing. A digits-only field drops "abc" and
        // keeps its old text, so "-" is tried next, which a signed number may accept as a
        // beginning. A changed text ends the search.
        for (const QString& refused : {QStringLiteral("abc"), QStringLiteral("-")}) {
            edit->selectAll();
            QTest::keyClicks(edit, refused);
            if (edit->text() != before) {
                typed = refused;
                break;
            }
        }
        // Nothing could be typed, or the focus is not in the field, so pressing Tab would prove
        // nothing about it.
        if (typed.isEmpty() || QApplication::focusWidget() != edit)
            continue;
        QTest::keyClick(edit, Qt::Key_Tab);
        QTest::qWait(10); // what is done on leaving runs once the focus has landed
        // Leaving a field may close the window; the remaining stops are then not touched.
        if (!window->isVisible())
            return;
        // Given back emptied or as it was (a question answered "NÃO"), the
        // field no longer holds what it refused: a cage keeps both.
        if (focusedWidget() == edit && edit->text() != before && !edit->text().isEmpty())
            f.refusedTraps << QStringLiteral("%1 holding \"%2\"").arg(describeWidget(edit), edit->text());
        // Puts the old text back so that the next field is tried on the window as it was filled
        // before.
        edit->setText(before);
    }
}

// A date box: a date editor, or a field over the kit's date mask.
bool isDateBox(const QWidget* w)
{
    if (qobject_cast<const QDateTimeEdit*>(w))
        return true;
    const auto* edit = qobject_cast<const QLineEdit*>(w);
    // Compares the beginning alone, so a mask with a blank character after it, such as
    // "99/99/9999;_", also counts.
    return edit && edit->inputMask().startsWith(QLatin1String("99/99/9999"));
}

// Expects a widget that isDateBox accepted: whatever is not a date editor is cast to a line edit
// unchecked. An entry that is not valid comes back without a date.
std::optional<QDate> dateIn(const QWidget* w)
{
    if (const auto* editor = qobject_cast<const QDateTimeEdit*>(w))
        return editor->date();
    const DateEntry e = parseDateEntry(fieldrules::dateText(static_cast<const QLineEdit*>(w)));
    return e.valid ? e.date : std::nullopt;
}

// A whole date typed into a date box, then Tab: the focus moves on and the box holds that date.
void probeDates(TabWalkFindings& f, QWidget* window, const QList<QWidget*>& stops)
{
    for (QWidget* stop : stops) {
        // The stop may be a part inside a date editor. The editor itself is taken as the box,
        // since it is the one that holds the date and can be given it back.
        QWidget* box = stop;
        for (QWidget* p = stop->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<QDateTimeEdit*>(p))
                box = p;
        if (!isDateBox(box) || !box->isVisible() || !box->isEnabled() || box->window() != window)
            continue;
        if (const auto* edit = qobject_cast<QLineEdit*>(box); edit && edit->isReadOnly())
            continue;
        auto* editor = qobject_cast<QDateTimeEdit*>(box);
        const std::optional<QDate> before = dateIn(box);
        // A masked field is restored from its raw text, because it may hold an empty or half-typed
        // entry that has no date. An editor is restored from its date.
        const QString beforeText = editor ? QString() : static_cast<QLineEdit*>(box)->text();
        // A recent day other than the one shown, as a clerk would type.
        QDate typed = QDate::currentDate().addDays(-3);
        // Typing the date already shown would pass even if the keys were ignored. If today is the
        // 10th the 7th is typed, or the 6th when the box already shows the 7th.
        if (before == typed)
            typed = typed.addDays(-1);
        // Entering with the Tab reason lets the box place its cursor or selection as it does for a
        // user who tabs in.
        box->setFocus(Qt::TabFocusReason);
        QWidget* typing = QApplication::focusWidget();
        if (!typing || (typing != box && !box->isAncestorOf(typing)))
            continue; // the walk already tells a box the focus does not reach
        // Eight digits without separators: 7 May 2024 goes in as 07052024, and the box has to
        // supply the slashes.
        QTest::keyClicks(typing, typed.toString(QStringLiteral("ddMMyyyy")));
        QTest::keyClick(typing, Qt::Key_Tab);
        QTest::qWait(10); // what is done on leaving runs once the focus has landed
        if (!window->isVisible())
            return;
        const QWidget* focus = focusedWidget();
        // Focus on a part inside the box counts as not having left it; no focus at all counts as
        // left.
        const bool left = focus != box && !(focus && box->isAncestorOf(focus));
        if (!left || dateIn(box) != typed)
            f.untypedDates << QStringLiteral("%1: %2 typed, %3 held%4")
                                  .arg(describeWidget(box), typed.toString(QStringLiteral("dd/MM/yyyy")),
                                       dateIn(box).value_or(QDate()).toString(QStringLiteral("dd/MM/yyyy")),
                                       left ? QString() : QStringLiteral(", Tab did not leave it"));
        if (editor)
            editor->setDate(before.value_or(editor->date()));
        else
            static_cast<QLineEdit*>(box)->setText(beforeText);
    }
}

// The rows of a grid are walked with the arrows.
void probeGrids(TabWalkFindings& f, QWidget* window, const QList<QWidget*>& stops)
{
    for (QWidget* stop : stops) {
        auto* grid = qobject_cast<QAbstractItemView*>(stop);
        // With fewer than two rows the arrows have nowhere to go, so an unmoved row would mean
        // nothing.
        if (!grid || !grid->model() || grid->model()->rowCount(grid->rootIndex()) < 2 || !grid->isVisible()
            || grid->window() != window)
            continue;
        grid->setFocus(Qt::TabFocusReason);
        // Without a current cell the row would be -1; starting from the first one gives the arrow
        // a real row to leave.
        if (!grid->currentIndex().isValid())
            grid->setCurrentIndex(grid->model()->index(0, 0, grid->rootIndex()));
        const int from = grid->currentIndex().row();
        // Down, except on the last row, where Up is the way that can move. With five rows, row 2
        // goes Down, while row 4 goes Up because 4 + 1 is not below 5.
        const Qt::Key there = from + 1 < grid->model()->rowCount(grid->rootIndex()) ? Qt::Key_Down : Qt::Key_Up;
        QTest::keyClick(grid, there);
        if (!window->isVisible())
            return;
        // A change to whichever other row is enough. The grid stays on the row it moved to.
        if (grid->currentIndex().row() == from)
            f.stillGrids << describeWidget(grid);
    }
}

// Ctrl+Tab and Ctrl+PageDown turn the page control the focus is in.
void probePages(TabWalkFindings& f, QWidget* window)
{
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible() || tabs->window() != window)
            continue;
        int enabled = 0;
        for (int i = 0; i < tabs->count(); ++i)
            enabled += tabs->isTabEnabled(i) ? 1 : 0;
        // Disabled pages can't be turned to, so two enabled ones are needed before an unchanged
        // page is a finding.
        if (enabled < 2)
            continue;
        const int shown = tabs->currentIndex();
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_PageDown}) {
            // Both keys start from the same page; otherwise the second would be judged from
            // wherever the first had led.
            tabs->setCurrentIndex(shown);
            tabs->tabBar()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(tabs->tabBar(), key, Qt::ControlModifier);
            if (!window->isVisible())
                return;
            if (tabs->currentIndex() == shown)
                f.unturnedPages << describeWidget(tabs) + QStringLiteral(" by ") +
                                       QKeySequence(key | Qt::ControlModifier).toString();
        }
        // walkWithTab reads the current page again after this probe and skips it as already
        // walked, so the page has to be the one shown before.
        tabs->setCurrentIndex(shown);
    }
}

// Adds one walk of what is visible now to the findings. It runs once for the window as it stands
// and again for other enabled pages. Letters are compared within one call, so two pages that are
// not shown together may use the same letter.
void addWalk(TabWalkFindings& f, QWidget* window, QSet<QWidget*>& reached, QSet<QWidget*>& required)
{
    shareLetters(f, window);
    for (QWidget* w : window->findChildren<QWidget*>())
        if (mustBeReached(w, window))
            required.insert(w);
    const Walk walk = walkOnce(window);
    f.traps << walk.traps;
    for (QWidget* stop : walk.stops) {
        // A control outside the page control is met again on the walk of another page; it is
        // listed and its look judged the first time.
        if (reached.contains(stop))
            continue;
        reached.insert(stop);
        f.visited << describeWidget(stop);
        // The same control, once Tab moved on, must look otherwise.
        if (walk.unfocusedLook.contains(stop) && walk.unfocusedLook.value(stop) == walk.focusedLook.value(stop))
            f.unmarked << describeWidget(stop);
    }
}

} // namespace

// Reports groups that do not behave as one choice. Tab stops are checked against a single walk,
// then Down and Up are pressed in the groups one after another. Groups where Tab lands on no
// button at all are not reported for that here.
QStringList radioGroupFaults(QWidget* window)
{
    // A group is its QButtonGroup, or the parent of auto-exclusive buttons.
    QMap<QObject*, QList<QRadioButton*>> groups;
    for (QRadioButton* b : window->findChildren<QRadioButton*>())
        if (b->isVisible() && b->isEnabled() && b->window() == window)
            groups[b->group() ? static_cast<QObject*>(b->group()) : b->parentWidget()] << b;
    // A lone button has no neighbour for the arrows to move to.
    groups.removeIf([](const auto& g) { return g.value().size() < 2; });
    QStringList faults;
    if (groups.isEmpty())
        return faults;
    // Walked before the arrows are tried, because they change which button is checked and so where
    // Tab would land.
    const QList<QWidget*> stops = walkOnce(window).stops;
    for (const QList<QRadioButton*>& buttons : std::as_const(groups)) {
        QRadioButton* chosen = nullptr;
        QStringList landed;
        for (QRadioButton* b : buttons) {
            if (b->isChecked())
                chosen = b;
            if (stops.contains(b))
                landed << describeWidget(b);
        }
        const QString group = describeWidget(buttons.front()->parentWidget());
        // Two landings are a fault whichever button is chosen. A single landing must be the chosen
        // button, but if none is chosen, whichever one it lands on is accepted.
        if (landed.size() > 1)
            faults << QStringLiteral("%1: Tab stops on %2").arg(group, landed.join(QStringLiteral(", ")));
        else if (chosen && landed.size() == 1 && landed.front() != describeWidget(chosen))
            faults << QStringLiteral("%1: Tab lands on %2, not on the chosen %3")
                          .arg(group, landed.front(), describeWidget(chosen));
        // With nothing chosen yet the arrows start from the first button found.
        QRadioButton* from = chosen ? chosen : buttons.front();
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, Qt::Key_Down);
        auto* moved = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        // The focus stayed, left the group or went to something that is no radio button. Up is
        // then not tried, since there is no second button to come back from.
        if (!moved || moved == from || !buttons.contains(moved)) {
            faults << QStringLiteral("%1: Down on %2 does not move to another choice").arg(group, describeWidget(from));
            continue;
        }
        if (!moved->isChecked())
            faults << QStringLiteral("%1: Down moves to %2 without choosing it").arg(group, describeWidget(moved));
        // Up has to undo Down: with B chosen among A, B and C, Down chooses C and Up must bring
        // back both the focus and the check to B. If nothing was chosen at the start, the focus
        // alone is checked.
        QTest::keyClick(moved, Qt::Key_Up);
        if (QApplication::focusWidget() != from || (chosen && !chosen->isChecked()))
            faults << QStringLiteral("%1: Up from %2 does not choose %3 again")
                          .arg(group, describeWidget(moved), describeWidget(from));
    }
    return faults;
}

// Names a widget by its class and object name, or by a caption if it has no name: an unnamed
// button reads QPushButton#"&OK", an unnamed tab bar QTabBar# with its first tab. Other unnamed
// widgets end at the #. These texts are also compared with each other here, not just shown.
QString describeWidget(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(none)");
    QString name = w->objectName();
    if (name.isEmpty()) {
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            name = u'"' + b->text().simplified() + u'"';
        else if (const auto* tabs = qobject_cast<const QTabBar*>(w); tabs && tabs->count() > 0)
            name = u'"' + tabs->tabText(0) + QStringLiteral("\"…");
    }
    return QString::fromLatin1(w->metaObject()->className()) + u'#' + name;
}

QString TabWalkFindings::describe() const
{
    // Empty lists give no line; the stops line is added even when nothing was found, so the route
    // can be read beside a failure.
    QStringList parts;
    if (!unreached.isEmpty())
        parts << QStringLiteral("never reached by Tab: ") + unreached.join(QStringLiteral(", "));
    if (!unmarked.isEmpty())
        parts << QStringLiteral("focus leaves no visible mark: ") + unmarked.join(QStringLiteral(", "));
    if (!traps.isEmpty())
        parts << QStringLiteral("Tab trap: ") + traps.join(QStringLiteral("; "));
    if (!sharedLetters.isEmpty())
        parts << QStringLiteral("one Alt letter, two controls: ") + sharedLetters.join(QStringLiteral("; "));
    if (!refusedTraps.isEmpty())
        parts << QStringLiteral("Tab does not leave a field holding a refused value: ")
                     + refusedTraps.join(QStringLiteral("; "));
    if (!stillGrids.isEmpty())
        parts << QStringLiteral("arrows do not move the grid's row: ") + stillGrids.join(QStringLiteral(", "));
    if (!untypedDates.isEmpty())
        parts << QStringLiteral("a whole date typed and Tab do not leave that date: ")
                     + untypedDates.join(QStringLiteral("; "));
    if (!unturnedPages.isEmpty())
        parts << QStringLiteral("pages not turned: ") + unturnedPages.join(QStringLiteral("; "));
    parts << QStringLiteral("stops: ") + visited.join(QStringLiteral(" > "));
    return parts.join(u'\n');
}

TabWalkFindings walkWithTab(QWidget* window, bool probe)
{
    TabWalkFindings f;
    // Both sets grow over the walks of the pages. A control missed on one page but reached on
    // another is therefore not unreached.
    QSet<QWidget*> reached;
    QSet<QWidget*> required;
    addWalk(f, window, reached, required);
    if (probe) {
        // Copied before the other pages are walked, so the grids probed are among the stops of the
        // first walk.
        const QList<QWidget*> stops(reached.cbegin(), reached.cend());
        probeGrids(f, window, stops);
        probePages(f, window);
    }
    // Every page of every page control, walked from where the focus is.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible() || tabs->window() != window)
            continue;
        // This page was covered by the walk above. It is shown again after the loop, so the typing
        // probes find the window on its starting page.
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            addWalk(f, window, reached, required);
        }
        tabs->setCurrentIndex(shown);
    }
    // A radio group is one stop: Tab lands on its checked button.
    QSet<QWidget*> groupsReached;
    for (QWidget* w : reached)
        if (qobject_cast<QRadioButton*>(w))
            groupsReached.insert(w->parentWidget());
    for (QWidget* w : required) {
        if (reached.contains(w))
            continue;
        // Of three radio buttons in one box Tab lands on one; the other two are left out of the
        // findings because their parent is in groupsReached.
        if (qobject_cast<QRadioButton*>(w) && groupsReached.contains(w->parentWidget()))
            continue;
        f.unreached << describeWidget(w);
    }
    // The set has no fixed order, so sorting makes the report repeatable. Traps and shared letters
    // outside the pages turn up again on later walks and are kept once.
    f.unreached.sort();
    f.traps.removeDuplicates();
    f.sharedLetters.removeDuplicates();
    // Last: typing into the fields may end a window or change what it shows.
    if (probe && window->isVisible()) {
        QList<QWidget*> fields;
        for (QWidget* w : window->findChildren<QLineEdit*>())
            if (reached.contains(w))
                fields << w;
        probeRefusedValues(f, window, fields);
    }
    // Asked again because the probe of refused values may just have closed the window.
    if (probe && window->isVisible())
        probeDates(f, window, QList<QWidget*>(reached.cbegin(), reached.cend()));
    return f;
}

} // namespace testing_support
