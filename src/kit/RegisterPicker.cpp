/*
 * Ties a field to its button through two paths that meet in the button's click: an event filter on
 * the field turns F2 into a click, and the click handler runs the chooser and writes the number
 * back. The same filter, with F2 switched off, serves fields that need just the Enter behaviour.
 */
#include "kit/RegisterPicker.h"

#include "kit/UnitVerCaixa.h"
#include "platform/widgets/EnterAsTab.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>

namespace registerpicker {

namespace {

// F2 in the field opens the picker (where it has one); Enter moves on past the button.
class FieldKeys : public QObject {
public:
    FieldKeys(QLineEdit* field, QAbstractButton* button, bool f2Picks, bool enterPassesOver)
        : QObject(field), m_field(field), m_button(button), m_f2Picks(f2Picks), m_enterPassesOver(enterPassesOver)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_field || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Going through click() gives F2 the same handler as the mouse; a disabled button ignores
        // it, yet the key is still consumed.
        if (m_f2Picks && key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
            m_button->click();
            return true;
        }
        // The keypad's Enter carries KeypadModifier, so that bit is masked out; Shift+Enter still
        // falls through to the field.
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (enter && m_enterPassesOver) {
            // On to what follows the button in the Tab order.
            QWidget* next = m_button->nextInFocusChain();
            // The focus chain is a ring, so coming back to the button ends the walk when nothing
            // else can take the focus. With button, hidden edit, save button, it lands on the save
            // button.
            while (next != m_button &&
                   (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled()))
                next = next->nextInFocusChain();
            FocusByEnter(next);
            if (auto* edit = qobject_cast<QLineEdit*>(next))
                edit->selectAll();
            return true;
        }
        return false;
    }

private:
    QLineEdit* m_field;
    QAbstractButton* m_button;
    bool m_f2Picks;
    bool m_enterPassesOver;
};

} // namespace

Chooser verCaixa(fb::Connection& db, int terminal)
{
    // Holds the connection by reference, so `db` must outlive the returned chooser.
    return [&db, terminal](QWidget* parent) -> std::optional<int> {
        TFormVerCaixa picker(db, terminal, parent);
        if (picker.exec() != QDialog::Accepted || picker.caixaSelecionado() <= 0)
            return std::nullopt;
        return picker.caixaSelecionado();
    };
}

void attach(QLineEdit* field, QAbstractButton* button, Chooser choose, bool enterMovesOn)
{
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolTip(QStringLiteral("Escolher o caixa (F2)"));
    // The filter is the field's child and is deleted with it.
    field->installEventFilter(new FieldKeys(field, button, true, enterMovesOn));
    QObject::connect(button, &QAbstractButton::clicked, field, [field, choose] {
        if (const std::optional<int> chosen = choose(field->window()))
            field->setText(QString::number(*chosen));
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    });
}

void enterPassesOver(QLineEdit* field, QAbstractButton* button)
{
    field->installEventFilter(new FieldKeys(field, button, false, true));
}

} // namespace registerpicker
