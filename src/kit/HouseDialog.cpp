/*
 * Gives dialogs their common behaviour: reading fields, refusing bad values, guarding unsaved
 * changes and acting when a field is left. The read methods write their result only on success;
 * otherwise they go through refuse, which tells the user and returns false. eventFilter sees a
 * field lose the focus, works out whether Enter, Tab or something else caused it, and runs the
 * registered actions through leave. leave records that cause for the length of the action, and
 * refuse reads it to decide where the focus goes.
 */
#include "kit/HouseDialog.h"

#include "kit/FieldRules.h"
#include "kit/HouseColours.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/PageKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QScopedValueRollback>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <tuple>

// An error whose outcome is unknown is shown in its own words, ahead of both wording and sentence.
// After that, wording takes precedence over sentence.
QString FailureText::message(const std::exception& e) const
{
    if (outcomeUnknown(e))
        return errorText(e);
    if (wording)
        return wording(errorText(e));
    return sentence.isEmpty() ? errorText(e) : sentence + u'\n' + errorText(e);
}

void ShowFailure(const FailureText& what, const std::exception& e, QWidget* parent)
{
    ShowMessage(MessageKind::Error, what.message(e), parent);
}

// Three outcomes: nothing typed is valid without a date, a good date is valid with one, and
// anything else is not valid. A bare mask counts as nothing typed, because slashes and blanks are
// removed before the test.
DateEntry parseDateEntry(const QString& text)
{
    const QString typed = text.trimmed();
    QString bare = typed;
    bare.remove(u'/').remove(u' ');
    if (bare.isEmpty())
        return {true, std::nullopt};
    // Day, month and year: as the mask's pieces ("28/2 /26"), or digits alone ("280226", "28022026").
    QStringList parts;
    if (typed.contains(u'/')) {
        for (const QString& p : typed.split(u'/'))
            parts << p.trimmed();
    } else if (bare == typed && (bare.size() == 6 || bare.size() == 8)) {
        // Comparing bare with typed keeps out digits with blanks between them. Seven digits match
        // neither length, leave the list empty and fail the count below.
        parts = {bare.left(2), bare.mid(2, 2), bare.mid(4)};
    }
    if (parts.size() != 3)
        return {};
    // Checked by hand because toInt would also take a sign, as in "+5". A blank inside a piece ("2
    // 8") is refused here too.
    for (const QString& p : parts)
        for (QChar c : p)
            if (c < u'0' || c > u'9')
                return {};
    const QString& day = parts[0];
    const QString& month = parts[1];
    const QString& year = parts[2];
    // An empty piece passes the digit loop unnoticed, so it is caught here, as is a year of one or
    // three digits.
    if (day.isEmpty() || day.size() > 2 || month.isEmpty() || month.size() > 2
        || (year.size() != 2 && year.size() != 4))
        return {};
    // Two-digit years are this century's.
    const int y = year.size() == 2 ? 2000 + year.toInt() : year.toInt();
    // QDate finds impossible days: 29/02/26 becomes 29 February 2026, which does not exist. The
    // year limits matter only for four-digit years, as two digits always give 2000 to 2099.
    const QDate d(y, month.toInt(), day.toInt());
    if (!d.isValid() || y < fieldrules::kFirstYear || y > fieldrules::kLastYear)
        return {};
    return {true, d};
}

HouseDialog::HouseDialog(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);
    // Must be built before houseButton or showEvent runs, since both use the frame's parts.
    m_frame = buildHouseDialogFrame(this, title);
    InstallPageKeys(this);
}

const QString HouseDialog::kDiscardQuestion =
    QStringLiteral("As alterações não foram salvas.\nSair assim mesmo e perder as alterações?");

// Always returns false, so a reader can end with "return refuse(...)". After Enter the focus goes
// back through giveFocusBack. An AtOnce action runs while the focus change is still being
// delivered, so there the return waits for the event loop; the timer is tied to the field and
// lapses if the field is destroyed.
bool HouseDialog::refuse(QWidget* field, const QString& message, MessageKind kind)
{
    ShowMessage(kind, message, this);
    // Left by Tab, the user goes on: a refusal is told, never a cage.
    if (!field || m_leftBy == LeftBy::Tab)
        return false;
    // Neither Tab nor Enter: the field takes the focus directly, its text selected so that the
    // next key replaces it.
    if (m_leftBy != LeftBy::Enter) {
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        return false;
    }
    // Enter meant "this value, then the next field": the value typed again
    // belongs here, not in the field Enter moved on to.
    if (m_leftTiming == LeftTiming::AtOnce)
        QTimer::singleShot(0, field, [this, field] { giveFocusBack(field); });
    else
        giveFocusBack(field);
    return false;
}

// setFocus sends FocusOut to the field Enter had moved on to, before it returns. While
// m_givingBackTo is set, eventFilter skips that field's actions; without it, a field the user
// never filled in could raise a refusal of its own. The rollback clears the mark on the way out.
void HouseDialog::giveFocusBack(QWidget* field)
{
    const QScopedValueRollback to(m_givingBackTo, QPointer<QWidget>(field));
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

void HouseDialog::reject()
{
    // One question per closing, also when the close box and Esc meet.
    if (m_closing)
        return;
    // A dialog that is not on screen closes without a question.
    if (isVisible()) {
        m_closing = true;
        const bool leave = mayDropChanges();
        m_closing = false;
        if (!leave)
            return;
    }
    QDialog::reject();
}

// The question is put only when there are unsaved changes; with none, the answer is yes at once.
bool HouseDialog::mayDropChanges()
{
    return !unsavedChanges() || AskDefaultNo(m_discardQuestion, QStringLiteral("ATENÇÃO"), this);
}

// These signals come from the user's actions, not from setText, setCurrentIndex or setChecked, so
// filling the dialog from stored data does not count as a change. Widgets of other kinds are
// passed over.
void HouseDialog::trackChanges(const QList<QWidget*>& fields)
{
    for (QWidget* w : fields) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            connect(e, &QLineEdit::textEdited, this, [this] { m_changed = true; });
        else if (auto* c = qobject_cast<QComboBox*>(w))
            connect(c, &QComboBox::activated, this, [this] { m_changed = true; });
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
            connect(b, &QAbstractButton::clicked, this, [this] { m_changed = true; });
    }
}

void HouseDialog::pressedBy(QAbstractButton* button, const QKeySequence& key)
{
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    // click() would also work on a hidden button, hence the visibility test. With the button as
    // context, the connection ends when the button is destroyed.
    connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled() && button->isVisible())
            button->click();
    });
}

// An empty field is no error here: it reads as a default Currency. Use readRequired where a value
// must be typed.
bool HouseDialog::readNumber(QLineEdit* field, const QString& caption, Currency& into)
{
    const QString typed = field->text().trimmed();
    const std::optional<Currency> value = typed.isEmpty() ? Currency() : Currency::parse(typed);
    if (!value)
        return refuse(field, QStringLiteral("O valor de %1 não é um número válido.").arg(caption));
    // A field made for a number column refuses what that column cannot hold
    // (a minus where none belongs, more digits or decimals than it keeps).
    if (const QString refusal = fieldrules::refusal(field, caption); !refusal.isEmpty())
        return refuse(field, refusal);
    into = *value;
    return true;
}

// Blanks alone count as empty; a typed zero is accepted.
bool HouseDialog::readRequired(QLineEdit* field, const QString& caption, Currency& into)
{
    if (field->text().trimmed().isEmpty())
        return refuse(field, QStringLiteral("Informe o valor de %1.").arg(caption));
    return readNumber(field, caption, into);
}

bool HouseDialog::readNumber(QLineEdit* field, const QString& caption, const ColumnShape& shape, Currency& into)
{
    // Read into a local first, so that `into` keeps its old value when the number is well formed
    // but does not fit the shape. The field's own rule is applied before the shape given here.
    Currency value;
    if (!readNumber(field, caption, value))
        return false;
    if (const QString refusal = fieldrules::numberRefusal(caption, value, shape); !refusal.isEmpty())
        return refuse(field, refusal);
    into = value;
    return true;
}

bool HouseDialog::readText(QLineEdit* field, const QString& caption, int length, QString& into)
{
    if (const QString refusal = fieldrules::textRefusal(caption, field->text(), length); !refusal.isEmpty())
        return refuse(field, refusal);
    // Stored as typed, outer blanks included.
    into = field->text();
    return true;
}

// True does not promise a date: an empty field succeeds and clears `into`, so a caller that needs
// a date must test for it.
bool HouseDialog::readDate(QLineEdit* field, const QString& subject, std::optional<QDate>& into)
{
    const DateEntry entry = parseDateEntry(fieldrules::dateText(field));
    if (!entry.valid)
        return refuse(field, QStringLiteral("%1 não é uma data válida.").arg(subject));
    into = entry.date;
    return true;
}

void HouseDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Styled at each showing, not in the constructor, so the dialog picks up the colours its
    // parent chain holds at that time.
    ApplyHouseStyle(this, m_frame.outer, m_frame.content, m_frame.titleBar);
}

QPushButton* HouseDialog::houseButton(const char* name, const QString& text, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(text, parent ? parent : m_frame.content);
    b->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        b->setToolTip(hint);
    // Push buttons in a QDialog are auto-default, and Enter in a field would press one; here Enter
    // moves between fields.
    b->setAutoDefault(false);
    return b;
}

QLabel* HouseDialog::addRow(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field, int span)
{
    auto* label = new QLabel(caption, grid->parentWidget());
    // The field's caption: what its refusals call it.
    if (field->focusPolicy() != Qt::NoFocus)
        label->setBuddy(field);
    // The span belongs to the field alone: with column 2 and span 3 the label sits in column 2 and
    // the field fills columns 3 to 5.
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1, 1, span);
    return label;
}

void HouseDialog::chainTabOrder(const QList<QWidget*>& order)
{
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// Lists the fields down each column before going on to the next: cells (row 0, column 1), (row 1,
// column 1) and (row 0, column 3) come in that order, ready for chainTabOrder. Layouts nested in a
// cell are searched one level deep.
QList<QWidget*> HouseDialog::fieldsByColumn(QGridLayout* grid)
{
    std::vector<std::tuple<int, int, QWidget*>> found;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        QLayoutItem* item = grid->itemAt(i);
        QList<QWidget*> widgets;
        if (item->widget())
            widgets << item->widget();
        else if (QLayout* inner = item->layout())
            for (int j = 0; j < inner->count(); ++j)
                if (inner->itemAt(j)->widget())
                    widgets << inner->itemAt(j)->widget();
        // Leaves out labels and other widgets Tab does not reach, and all buttons, check boxes
        // among them.
        for (QWidget* w : widgets)
            if (w->focusPolicy() & Qt::TabFocus && !qobject_cast<QAbstractButton*>(w))
                found.emplace_back(column, row, w);
    }
    // Widgets of one nested layout share a cell and compare equal; the stable sort keeps them in
    // their layout's order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    QList<QWidget*> fields;
    for (const auto& f : found)
        fields << std::get<2>(f);
    return fields;
}

void HouseDialog::makeDateField(QLineEdit* field)
{
    fieldrules::makeDateEntry(field);
}

void HouseDialog::makeTextField(QLineEdit* field, int length)
{
    fieldrules::makeTextField(field, length);
}

void HouseDialog::makeNumberField(QLineEdit* field, const ColumnShape& shape, bool negative)
{
    fieldrules::makeNumberField(field, shape, negative);
}

void HouseDialog::centreOnScreen()
{
    // Uses the present size, so the dialog should have its final size before this is called.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// A field may be registered more than once: Qt keeps a single filter per object, and the actions
// run in the order they were added.
void HouseDialog::whenLeft(QWidget* field, LeftAction action, LeftTiming timing)
{
    field->installEventFilter(this);
    m_leftActions.append({field, std::move(action), timing});
}

void HouseDialog::whenLeft(QWidget* field, std::function<void()> action, LeftTiming timing)
{
    whenLeft(field, [action = std::move(action)](QWidget*, Qt::FocusReason) { action(); }, timing);
}

// The rollbacks restore the earlier cause even if the action throws, so a refusal made outside any
// action is not taken for one caused by Enter or Tab. The action receives the widget that has the
// focus now, which may be null.
void HouseDialog::leave(const LeftAction& action, Qt::FocusReason reason, LeftBy by, LeftTiming timing)
{
    const QScopedValueRollback leftBy(m_leftBy, by);
    const QScopedValueRollback leftTiming(m_leftTiming, timing);
    action(QApplication::focusWidget(), reason);
}

bool HouseDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool tab = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        // Read now: the Tab that Enter became is over by the time the focus has landed.
        const LeftBy by = tab && EnterAsTabMoving() ? LeftBy::Enter : tab ? LeftBy::Tab : LeftBy::Other;
        // True when the focus is being handed back to another field, so this one was only passed
        // through.
        const bool crossed = m_givingBackTo && m_givingBackTo != watched;
        // Switching to another window or opening a popup menu does not count as leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !crossed)
            for (const Left& left : std::as_const(m_leftActions)) {
                if (left.field != watched)
                    continue;
                if (left.timing == LeftTiming::AtOnce)
                    leave(left.action, reason, by, left.timing);
                else
                    QTimer::singleShot(0, this, [this, action = left.action, reason, by, timing = left.timing] {
                        // The dialog may have closed between the focus change and this call.
                        if (isVisible())
                            leave(action, reason, by, timing);
                    });
            }
    }
    // The event is only observed; the field still receives it.
    return QDialog::eventFilter(watched, event);
}
