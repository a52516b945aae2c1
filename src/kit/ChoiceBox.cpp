/*
 * Makes a group of radio buttons act as one keyboard choice. Both builders give the buttons their
 * ids and finish in choiceGroup(group), which attaches a ChoiceKeys event filter. The filter moves
 * the choice on arrow keys and works out again which button takes Tab when a button is toggled,
 * enabled, disabled, shown or hidden. It watches only the buttons in the group when it is built,
 * so they must be added before that call.
 */
#include "kit/ChoiceBox.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QRadioButton>

namespace {

// Keeps Tab on the chosen button and lets the arrows choose, for one group.
class ChoiceKeys : public QObject {
public:
    // The group is the filter's parent, so the filter is deleted with it and m_group needs no
    // separate care.
    explicit ChoiceKeys(QButtonGroup* group) : QObject(group), m_group(group)
    {
        for (QAbstractButton* b : group->buttons())
            b->installEventFilter(this);
        connect(group, &QButtonGroup::buttonToggled, this, [this] { settle(); });
        settle();
    }

    // Only the chosen button takes Tab (the first usable one while none is
    // chosen), so Tab never lands on a button that is not the choice.
    void settle()
    {
        QAbstractButton* stop = nullptr;
        for (QAbstractButton* b : m_group->buttons())
            if (b->isChecked() && !stop)
                stop = b;
        // isHidden() is used because isVisible() is false for every button until the window itself
        // is shown, which would leave no candidate.
        if (!stop)
            for (QAbstractButton* b : m_group->buttons())
                if (b->isEnabled() && !b->isHidden() && !stop)
                    stop = b;
        // The other buttons keep ClickFocus, so the mouse can still reach them while Tab passes
        // them by.
        for (QAbstractButton* b : m_group->buttons())
            b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* button = qobject_cast<QAbstractButton*>(watched);
            const int key = static_cast<QKeyEvent*>(event)->key();
            const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
            const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
            // The keypad flag is ignored because arrows on the number pad carry it; an arrow with
            // Shift, Ctrl or Alt goes on to the button untouched.
            if (button && (forward || back) && !(static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier)) {
                move(button, forward ? 1 : -1);
                // Swallowed, so the button's own arrow handling does not move the focus a second
                // time.
                return true;
            }
        } else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ShowToParent
                   || event->type() == QEvent::HideToParent) {
            settle();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void move(QAbstractButton* from, int step)
    {
        const QList<QAbstractButton*> buttons = m_group->buttons();
        const int n = int(buttons.size());
        const int at = int(buttons.indexOf(from));
        // Round the group, as the arrows go round a choice on the store's old screens.
        for (int i = 1; i < n; ++i) {
            // Adding n before the second % keeps the index positive: with three buttons, one step
            // back from the first gives -1 % 3 = -1, then (-1 + 3) % 3 = 2, the last. The loop
            // stops before it comes back to the starting button, so nothing changes when no other
            // one is usable.
            QAbstractButton* next = buttons[((at + step * i) % n + n) % n];
            if (!next->isEnabled() || next->isHidden())
                continue;
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            if (!next->isChecked())
                next->click();
            return;
        }
    }

    QButtonGroup* m_group;
};

} // namespace

void choiceGroup(QButtonGroup* group)
{
    if (!group->findChild<ChoiceKeys*>(QString(), Qt::FindDirectChildrenOnly))
        new ChoiceKeys(group);
}

QButtonGroup* choiceGroup(std::initializer_list<QRadioButton*> buttons, QWidget* owner)
{
    auto* group = new QButtonGroup(owner);
    int id = 0;
    for (QRadioButton* b : buttons)
        group->addButton(b, id++);
    choiceGroup(group);
    return group;
}

QButtonGroup* radioChoice(const QString& name, const QString& title, const QStringList& options, int checked,
                          QLayout* into, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < options.size(); ++i) {
        auto* b = new QRadioButton(options[i], box);
        b->setObjectName(name + QString::number(i));
        group->addButton(b, i);
        layout->addWidget(b);
    }
    // `checked` must be a position in `options`, since button() returns null for an unknown id.
    // Choosing before choiceGroup lets the filter's first settle() find the chosen button.
    group->button(checked)->setChecked(true);
    choiceGroup(group);
    into->addWidget(box);
    return group;
}
