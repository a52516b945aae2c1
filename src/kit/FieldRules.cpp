#include "kit/FieldRules.h"

#include "kit/HouseDialog.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <QValidator>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <utility>

namespace fieldrules {

namespace {

// What a field of the kit may hold, kept on the field so whoever reads it can ask.
class FieldRule : public QObject {
public:
    FieldRule(QLineEdit* field, const ColumnShape& shape, bool negative)
        : QObject(field), shape(shape), negative(negative)
    {
    }
    static FieldRule* of(const QLineEdit* field)
    {
        for (QObject* c : field->children())
            if (auto* r = dynamic_cast<FieldRule*>(c))
                return r;
        return nullptr;
    }
    // A field made twice (a number field after a text one) keeps the last rule.
    static void set(QLineEdit* field, const ColumnShape& shape, bool negative)
    {
        delete of(field);
        new FieldRule(field, shape, negative);
    }

    ColumnShape shape;
    bool negative;
};

bool isDateKey(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers other = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return other == Qt::NoModifier && key->text().size() == 1
           && (key->text()[0] == u'/' || (key->text()[0] >= u'0' && key->text()[0] <= u'9'));
}

// Digits and slashes typed over "dd/MM/yyyy", piece by piece.
struct DateTyping {
    QString text = QStringLiteral("  /  /    ");
    int pos = 0;
    int passedAt = -1; // where the field passed over a slash by itself

    static constexpr int kStart[3] = {0, 3, 6};
    static constexpr int kLength[3] = {2, 2, 4};
    static int pieceAt(int at) { return at < 3 ? 0 : at < 6 ? 1 : 2; }
    static bool isSlot(int at) { return at != 2 && at != 5; }

    QString piece(int i) const { return text.mid(kStart[i], kLength[i]).trimmed(); }
    // A day, a month and a year of two or four digits: a date as far as the keys go, possible or not.
    bool whole() const
    {
        const int year = int(piece(2).size());
        return !piece(0).isEmpty() && !piece(1).isEmpty() && (year == 2 || year == 4);
    }
    // Nothing typed from `at` on: the keys would only add to what is there.
    bool blankFrom(int at) const
    {
        for (int i = at; i < text.size(); ++i)
            if (isSlot(i) && text[i] != u' ')
                return false;
        return true;
    }
    // Keys that start at the end of a whole date begin the next one: added to
    // it, "25" then "2802" would make the year 2528, one the clerk never typed.
    void beginAt(int cursor)
    {
        pos = cursor;
        if (whole() && blankFrom(cursor)) {
            text = QStringLiteral("  /  /    ");
            pos = 0;
        }
    }

    // One key at `pos`, over the `selected` characters from there; false when it changes nothing.
    bool type(QChar c, int selected)
    {
        const bool passed = passedAt >= 0 && pos == passedAt && selected == 0;
        passedAt = -1;
        for (int i = pos; i < pos + selected && i < 10; ++i)
            if (isSlot(i))
                text[i] = u' ';
        if (c == u'/') {
            // The slash the field passed over already is the one typed now.
            if (passed)
                return selected > 0;
            const int piece = pieceAt(pos == 2 || pos == 5 ? pos - 1 : pos);
            if (piece == 2)
                return selected > 0;
            // "1/" is the 1st: the lone digit goes to the right of its piece.
            const int start = kStart[piece];
            if (text[start] != u' ' && text[start + 1] == u' ')
                text = text.left(start) + u'0' + text[start] + text.mid(start + 2);
            pos = kStart[piece + 1];
            return true;
        }
        if (!isSlot(pos))
            ++pos;
        if (pos >= 10)
            return selected > 0;
        const int piece = pieceAt(pos);
        // Typing from the start of a piece begins it afresh: a year of two digits keeps no digit of the old one.
        if (pos == kStart[piece])
            for (int i = 0; i < kLength[piece]; ++i)
                text[kStart[piece] + i] = u' ';
        text[pos++] = c;
        if (pos == 2 || pos == 5)
            passedAt = ++pos;
        return true;
    }
};

bool isDate(const DateTyping& t)
{
    const DateEntry entry = parseDateEntry(t.text);
    return entry.valid && entry.date;
}

// One run of keys into a date box, read two ways: over what the box showed,
// from where the keys began (a piece retyped), and as a date typed whole from
// its day. A whole date typed is that date, whatever piece was selected.
struct DateRun {
    DateTyping inPlace;
    DateTyping fromDay;
    int selected = 0;        // characters selected when the run began, replaced by its first key
    bool overflowed = false; // keys past the end of what was shown

    static DateRun begin(const QString& text, int cursor, int selected)
    {
        DateRun run;
        run.inPlace.text = text;
        run.selected = selected;
        if (selected > 0)
            run.inPlace.pos = cursor;
        else
            run.inPlace.beginAt(cursor);
        return run;
    }

    void type(QChar c)
    {
        if (!inPlace.type(c, std::exchange(selected, 0)) && c != u'/')
            overflowed = true;
        fromDay.type(c, 0);
    }

    const DateTyping& chosen() const
    {
        if (isDate(fromDay))
            return fromDay;
        return isDate(inPlace) || !overflowed ? inPlace : fromDay;
    }
};

QString captionOf(const QWidget* field);

// Why the keys in a date box make no date it takes; empty when they do (none typed is no date, and allowed).
QString dateRefusal(const QWidget* box, const QString& typed, const QDate& first, const QDate& last)
{
    const DateEntry entry = parseDateEntry(typed);
    if (entry.valid && (!entry.date || (*entry.date >= first && *entry.date <= last)))
        return {};
    QString digits = typed;
    digits.remove(u'/').remove(u' ');
    const QString shown = typed.trimmed();
    const QDate day = digits.size() == 8 ? QDate::fromString(digits, QStringLiteral("ddMMyyyy")) : QDate();
    if (day.isValid() && (day < first || day > last))
        return QStringLiteral("O campo %1 aceita datas de %2 a %3: %4")
            .arg(captionOf(box), first.toString(QStringLiteral("dd/MM/yyyy")),
                 last.toString(QStringLiteral("dd/MM/yyyy")), shown);
    return QStringLiteral("O campo %1 não tem uma data válida: %2").arg(captionOf(box), shown);
}

// The kit's date field: a line edit over the mask "99/99/9999".
class DateKeys : public QObject {
public:
    explicit DateKeys(QLineEdit* field) : QObject(field), m_field(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_field)
            return false;
        // Keys typed after the field was left, clicked or given back begin a new run.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut
            || event->type() == QEvent::MouseButtonPress)
            m_run.reset();
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString shown = m_field->displayText().leftJustified(10, u' ').left(10);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!m_field->isReadOnly() && plain && (enter || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // Keys that make no date are refused naming the field, the text kept:
            // Enter gives the field back to retype it, Tab goes on and tells it
            // once the focus has landed. Whoever reads the field refuses it again.
            if (const QString refused = refusal(); !refused.isEmpty()) {
                if (enter) {
                    ShowMessage(MessageKind::Warning, refused, m_field->window());
                    m_field->setFocus();
                    return true;
                }
                QPointer<QWidget> window = m_field->window();
                QTimer::singleShot(0, window, [window, refused] {
                    if (window && window->isVisible())
                        ShowMessage(MessageKind::Warning, refused, window);
                });
                return false;
            }
        }
        // The mask wants every digit, so the line edit keeps Enter to itself
        // while the field is empty or has a two-digit year; both are whole answers.
        if (enter && !m_field->hasAcceptableInput())
            emit m_field->returnPressed();
        if (m_field->isReadOnly())
            return false;
        if (!isDateKey(key)) {
            m_run.reset();
            return false;
        }
        const bool selection = m_field->hasSelectedText();
        const int cursor = selection ? m_field->selectionStart() : m_field->cursorPosition();
        // The run goes on while the field shows what its last key left (as the mask shows it).
        if (!m_run || selection || cursor != m_leftCursor || shown != m_leftText) {
            QString text = shown;
            text[2] = u'/';
            text[5] = u'/';
            m_run = DateRun::begin(text, cursor, selection ? int(m_field->selectedText().size()) : 0);
        }
        m_run->type(key->text()[0]);
        const DateTyping& typed = m_run->chosen();
        if (typed.text != shown) {
            m_field->setText(typed.text);
            emit m_field->textEdited(m_field->text());
        }
        m_field->setCursorPosition(typed.pos);
        m_leftText = m_field->displayText().leftJustified(10, u' ').left(10);
        m_leftCursor = m_field->cursorPosition();
        return true;
    }

private:
    QString refusal() const
    {
        return dateRefusal(m_field, dateText(m_field), QDate(kFirstYear, 1, 1), QDate(kLastYear, 12, 31));
    }

    QLineEdit* m_field;
    std::optional<DateRun> m_run;
    QString m_leftText;
    int m_leftCursor = -1;
};

// What a date field is called in its refusals: its accessible name, else its caption's text.
QString captionOf(const QWidget* field)
{
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    for (const QLabel* label : field->window()->findChildren<QLabel*>())
        if (label->buddy() == field) {
            QString text = label->text().remove(u'&').trimmed();
            while (text.endsWith(u':'))
                text.chop(1);
            // "Periodo 01/12/26 a 31/12/26": the word between two dates names no field.
            static const QStringList connectives{QStringLiteral("a"), QStringLiteral("à"), QStringLiteral("até"),
                                                 QStringLiteral("ate")};
            if (connectives.contains(text.toLower()))
                return QStringLiteral("Data final");
            if (!text.isEmpty())
                return text;
        }
    return QStringLiteral("Data");
}

// A date editor (the listings' periods) typed as the date field is: a run of
// keys from its day (where Tab leaves it) types a whole date afresh, one from
// its month or year retypes that piece unless the keys make a whole date;
// the keys are shown as typed; the editor's date follows as soon as the keys make a
// date it can hold. Leaving it (Tab, Enter, a click) with keys that make none
// refuses them naming the field: Enter keeps the text and the focus, anything
// else goes where it went and the date is the one shown before the run.
class DateEditKeys : public QObject {
public:
    explicit DateEditKeys(QDateEdit* edit) : QObject(edit), m_edit(edit) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_edit)
            return false;
        switch (event->type()) {
        case QEvent::FocusOut: {
            // A message or the calendar over the editor is not leaving it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                leave();
            return false;
        }
        case QEvent::FocusIn:
            // The spin box put its date back while the window was away.
            if (m_run)
                QTimer::singleShot(0, this, [this] { show(); });
            return false;
        case QEvent::MouseButtonPress:
            leave();
            return false;
        case QEvent::KeyPress:
            break;
        default:
            return false;
        }
        if (m_edit->isReadOnly())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // Tab leaves the date whole: from its last (or, backwards, first) piece the editor passes it on.
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            leave(); // the editor's own text again before the spin box reads it
            m_edit->setCurrentSection(m_edit->sectionAt(back ? 0 : m_edit->sectionCount() - 1));
            return false;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (m_run) {
                if (const QString refused = refusal(); !refused.isEmpty()) {
                    ShowMessage(MessageKind::Warning, refused, m_edit->window());
                    if (m_run) {
                        m_run->fresh = true;
                        show();
                    }
                    m_edit->setFocus();
                    return true;
                }
                // Shown in the editor's own format before the spin box reads its text.
                drop();
            }
            // Enter goes on to the next field, not to the date's next piece.
            m_edit->setCurrentSection(m_edit->sectionAt(m_edit->sectionCount() - 1));
            return false;
        }
        if (!isDateKey(key)) {
            // Arrows, Backspace and the rest work on the date shown, not on a half-typed one.
            static const QList<int> modifiers = {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_AltGr,
                                                 Qt::Key_Meta};
            if (m_run && !modifiers.contains(key->key()))
                drop();
            return false;
        }
        if (!m_run || m_run->fresh) {
            // Over the date shown, from the start of the month or the year when
            // one is selected. From the day (as the editor is entered) or after
            // a refusal, a date afresh: "3103" keeps no year of the one shown.
            const QDate before = m_run ? m_run->before : m_edit->date();
            const QDateTimeEdit::Section s = m_edit->currentSection();
            const int start = m_run               ? 0
                              : s == QDateTimeEdit::MonthSection ? 3
                              : s == QDateTimeEdit::YearSection  ? 6
                                                                 : 0;
            const QString text = start == 0 ? DateTyping().text : before.toString(QStringLiteral("dd/MM/yyyy"));
            m_run = Run{DateRun::begin(text, start, 0), before};
        }
        m_run->keys.type(key->text()[0]);
        const DateEntry entry = parseDateEntry(m_run->keys.chosen().text);
        if (entry.valid && entry.date && holds(*entry.date))
            m_edit->setDate(*entry.date);
        show();
        return true;
    }

private:
    struct Run {
        DateRun keys;
        QDate before;       // what the editor held when the run began
        bool fresh = false; // refused: the next key begins another date
    };

    bool holds(const QDate& d) const { return d >= m_edit->minimumDate() && d <= m_edit->maximumDate(); }

    QString refusal() const
    {
        const QString typed = m_run->keys.chosen().text;
        // Nothing typed is no date, which an editor cannot hold.
        if (!parseDateEntry(typed).date)
            return QStringLiteral("O campo %1 não tem uma data válida: %2").arg(captionOf(m_edit), typed.trimmed());
        return dateRefusal(m_edit, typed, m_edit->minimumDate(), m_edit->maximumDate());
    }

    // The keys as typed, in the editor's own text, its date left as it is.
    void show()
    {
        if (!m_run)
            return;
        if (auto* line = m_edit->findChild<QLineEdit*>()) {
            const QSignalBlocker quiet(line);
            // The spin box's validator would make "31/02" the 28th: what is typed is shown as typed.
            const QValidator* validator = line->validator();
            line->setValidator(nullptr);
            line->setText(m_run->keys.chosen().text);
            line->setValidator(validator);
            line->setCursorPosition(m_run->keys.chosen().pos);
        }
    }

    // The editor's date shown again, as the spin box would show it.
    void drop()
    {
        m_run.reset();
        if (auto* line = m_edit->findChild<QLineEdit*>()) {
            const QSignalBlocker quiet(line);
            line->setText(m_edit->date().toString(m_edit->displayFormat()));
        }
    }

    void leave()
    {
        if (!m_run)
            return;
        const QString refused = refusal();
        const QDate before = m_run->before;
        drop();
        if (refused.isEmpty())
            return;
        // Neither a half-typed date nor a whole one the keys passed through on the way stays.
        m_edit->setDate(before);
        // Told once the focus has landed where the user sent it.
        QPointer<QWidget> window = m_edit->window();
        QTimer::singleShot(0, window, [window, refused] {
            if (window && window->isVisible())
                ShowMessage(MessageKind::Warning, refused, window);
        });
    }

    QDateEdit* m_edit;
    std::optional<Run> m_run;
};

} // namespace

QString refusal(const QLineEdit* field, const QString& caption)
{
    const FieldRule* rule = FieldRule::of(field);
    if (!rule)
        return {};
    switch (rule->shape.kind) {
    case ColumnShape::Kind::Number:
        return typedNumberRefusal(caption, field->text(), rule->shape, rule->negative);
    case ColumnShape::Kind::Text:
        return textRefusal(caption, field->text(), rule->shape.length);
    case ColumnShape::Kind::Date:
    case ColumnShape::Kind::Other:
        break;
    }
    return {};
}

int widthFor(const QLineEdit* field, int characters, QChar sample)
{
    const QFontMetrics fm(field->font());
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    static const QString typical = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
    const int n = std::max(1, characters);
    const int advance = sample.isNull() ? (fm.horizontalAdvance(typical) * n + typical.size() - 1) / typical.size()
                                        : fm.horizontalAdvance(QString(n, sample));
    const QSize text(advance + 2 * 2 + 4, fm.height());
    const QMargins m = field->textMargins();
    const QSize inner = text + QSize(m.left() + m.right(), 0);
    return field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, field).width();
}

void makeTextField(QLineEdit* field, int length)
{
    if (length <= 0)
        return;
    // No cap on typing: a text one character too long is refused whole when read, never cut.
    FieldRule::set(field, {ColumnShape::Kind::Text, length, 0, 0}, false);
    field->setMinimumWidth(widthFor(field, length));
}

void makeNumberField(QLineEdit* field, const ColumnShape& shape, bool negative)
{
    FieldRule::set(field, shape, negative);
    // The whole part grouped by dots, the comma and two decimals as the register shows them.
    const int whole = std::max(1, shape.integerDigits());
    const int shown = whole + (whole - 1) / 3 + (shape.scale > 0 ? 3 : 0) + (negative ? 1 : 0);
    // Up to "9.999.999,99": wider figures scroll, as the register's amounts never reach them.
    field->setMinimumWidth(widthFor(field, std::min(shown, 12), u'0'));
}

void makeDigitsField(QLineEdit* field, int digits, bool negative)
{
    makeNumberField(field, {ColumnShape::Kind::Number, 0, digits, 0}, negative);
}

void makeDateEntry(QLineEdit* field)
{
    field->setInputMask(QStringLiteral("99/99/9999; "));
    field->setMinimumWidth(widthFor(field, 10, u'0'));
    field->installEventFilter(new DateKeys(field));
}

void makeDateEntry(QDateEdit* edit)
{
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setDateRange(QDate(kFirstYear, 1, 1), QDate(kLastYear, 12, 31));
    edit->installEventFilter(new DateEditKeys(edit));
}

std::optional<std::int64_t> wholeNumber(const QLineEdit* field)
{
    const QString t = field->text().trimmed();
    const std::optional<Currency> value = t.isEmpty() ? std::nullopt : Currency::parse(t);
    if (!value || value->raw() % Currency::Scale != 0)
        return std::nullopt;
    return value->raw() / Currency::Scale;
}

QString dateText(const QLineEdit* field)
{
    QString typed = field->text();
    QString digits = typed;
    digits.remove(u'/').remove(u' ');
    return digits.isEmpty() ? QString() : typed.trimmed();
}

} // namespace fieldrules
