#include "kit/RegisterWindow.h"

#include "kit/FieldRules.h"
#include "kit/UpperCaseEdit.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/EnterAsTab.h"

#include <QGridLayout>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

using registerwindow::CodeOrigin;
using registerwindow::FieldKind;

namespace {

// Lower-cases what is typed, keeping the cursor where it was.
void makeLowerCase(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString lower = text.toLower();
        if (lower == text)
            return;
        const int at = edit->cursorPosition();
        edit->setText(lower);
        edit->setCursorPosition(at);
    });
}

// Enter in a memo moves on as in every other field of the register, so the
// save is reached from the last field; a line break stays on Shift+Enter.
class MemoEnterMovesOn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
};

// A question whose usual answer is yes: the first button is the default.
bool askYes(const QString& message, QWidget* parent)
{
    TFormMensagem box(QStringLiteral("ATENÇÃO"), message, QStringLiteral("2"), parent, MessageKind::Question);
    centreOnMainWindow(&box);
    box.exec();
    return box.answer() == QLatin1String("S");
}

std::optional<int> positive(const QString& typed)
{
    bool number = false;
    const int code = typed.trimmed().toInt(&number);
    return number && code > 0 ? std::optional<int>(code) : std::nullopt;
}

} // namespace

RegisterWindow::RegisterWindow(registerwindow::Declaration declaration, fb::Connection& db, QWidget* parent)
    : HouseDialog(declaration.texts.title, parent), m_decl(std::move(declaration)), m_db(db)
{
    const registerwindow::Texts& t = m_decl.texts;
    if (!t.windowTitle.isEmpty())
        setWindowTitle(t.windowTitle);
    if (!t.caption.isEmpty())
        caption()->setText(t.caption);
    if (!t.closeQuestion.isEmpty())
        setDiscardQuestion(t.closeQuestion);
    // A field is a column of the register's row, or what is typed there would have nowhere to go.
    const Row blank = m_decl.rules.blank();
    for (const registerwindow::Field& f : m_decl.fields)
        if (!blank.has(f.column))
            throw std::logic_error("RegisterWindow: the field " + f.column.toStdString() + " is no column of the row");
    auto* outer = new QHBoxLayout(content());
    outer->setContentsMargins(10, 8, 10, 8);
    if (m_decl.list) {
        const RegisterListSetup setup = m_decl.list(m_db);
        m_listFailure = setup.readFailure;
        m_list = new RegisterListPanel(m_db, setup, this);
        m_list->showGridOnly();
        outer->addWidget(m_list->grid(), 1);
        connect(m_list, &RegisterListPanel::chosen, this, &RegisterWindow::rowChosen);
        connect(m_list->grid(), &QTableView::doubleClicked, this, [this] {
            m_list->chooseCurrent();
            focusFirstField();
        });
    }
    auto* layout = new QVBoxLayout;
    outer->addLayout(layout, 1);

    auto* bar = new QHBoxLayout;
    const registerwindow::Buttons& b = m_decl.buttons;
    for (const registerwindow::Button* button : {&b.add, &b.find, &b.remove, &b.save})
        if (QPushButton* made = barButton(*button))
            bar->addWidget(made);
    bar->addStretch();
    QPushButton* close = barButton(b.close);
    bar->addWidget(close);
    layout->addLayout(bar);

    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(t.codeCaption, content()));
    m_code = named(new QLineEdit(content()), m_decl.codeName);
    // Every key stays as typed; a code that is no number is refused by name.
    fieldrules::makeDigitsField(m_code);
    m_code->setToolTip(QStringLiteral("Digite o código e pressione Enter para pesquisar"));
    m_code->setFixedWidth(110);
    codeRow->addWidget(m_code);
    m_codeSearch = houseButton(b.codeSearch.name, b.codeSearch.text, b.codeSearch.hint);
    m_codeSearch->setVisible(b.codeSearch.name != nullptr); // without one, leaving the box searches
    codeRow->addWidget(m_codeSearch);
    codeRow->addStretch();
    layout->addLayout(codeRow);

    auto* body = new QHBoxLayout;
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(4);
    buildFields();
    body->addLayout(m_grid, 1);
    m_side = new QVBoxLayout;
    body->addLayout(m_side);
    layout->addLayout(body);
    layout->addStretch();

    const auto clicked = [this](const registerwindow::Button& button, void (RegisterWindow::*step)()) {
        if (button.name)
            connect(content()->findChild<QPushButton*>(QString::fromLatin1(button.name)), &QPushButton::clicked, this,
                    step);
    };
    clicked(b.add, &RegisterWindow::newRow);
    clicked(b.find, &RegisterWindow::locate);
    clicked(b.remove, &RegisterWindow::remove);
    clicked(b.save, &RegisterWindow::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_codeSearch, &QPushButton::clicked, this, &RegisterWindow::searchTypedCode);
    if (b.find.name)
        pressedBy(content()->findChild<QPushButton*>(QString::fromLatin1(b.find.name)), QKeySequence(Qt::Key_F2));
    whenLeft(m_code, [this](QWidget* landed, Qt::FocusReason) { codeLeft(landed); });
    // Enter from the last field reaches the save, never a button that drops or deletes the row.
    if (auto* last = m_fieldOrder.isEmpty() ? nullptr : qobject_cast<QLineEdit*>(m_fieldOrder.constLast());
        last && m_saveButton) {
        connect(last, &QLineEdit::returnPressed, this, [this] {
            if (m_decl.enterInLastFieldSaves)
                m_saveButton->click();
            else
                FocusByEnter(m_saveButton); // left by Enter: a refusal gives the field the focus back
        });
    }
    display(std::nullopt);
    reloadList(0);
}

RegisterWindow::~RegisterWindow() = default;

QPushButton* RegisterWindow::barButton(const registerwindow::Button& b)
{
    if (!b.name)
        return nullptr;
    QPushButton* button = houseButton(b.name, b.text, b.hint);
    button->setMinimumHeight(36);
    m_buttons << button;
    if (b.name == m_decl.buttons.save.name)
        m_saveButton = button;
    return button;
}

void RegisterWindow::buildFields()
{
    int row = 0;
    int column = 0;
    const int perColumn = m_decl.fieldColumns > 1 ? int(m_decl.fields.size() + 1) / 2 : int(m_decl.fields.size());
    for (const registerwindow::Field& f : m_decl.fields) {
        if (row == perColumn) {
            row = 0;
            column += 2;
        }
        const ColumnShape shape = columnShape(m_decl.table, f.column);
        const QString name = f.objectName.isEmpty() ? QStringLiteral("Edit") + f.column : f.objectName;
        QWidget* widget = nullptr;
        if (f.kind == FieldKind::Memo) {
            auto* memo = new QPlainTextEdit(content());
            memo->setTabChangesFocus(true);
            memo->installEventFilter(new MemoEnterMovesOn(memo));
            memo->setFixedHeight(70);
            connect(memo, &QPlainTextEdit::textChanged, this, &RegisterWindow::noteChange);
            widget = memo;
        } else {
            auto* edit = new QLineEdit(content());
            switch (f.kind) {
            case FieldKind::Number:
            case FieldKind::Money:
            case FieldKind::Picked:
                makeNumberField(edit, shape);
                break;
            case FieldKind::Date:
                makeDateField(edit);
                break;
            case FieldKind::Lower:
                makeTextField(edit, shape.length);
                makeLowerCase(edit);
                break;
            default:
                makeTextField(edit, shape.length);
                makeUpperCase(edit);
                break;
            }
            // Long columns scroll within their field, so two columns of fields and a side column fit 1024 pixels.
            edit->setMinimumWidth(std::min(edit->minimumWidth(), 220));
            connect(edit, &QLineEdit::textChanged, this, &RegisterWindow::noteChange);
            widget = edit;
        }
        widget->setObjectName(name);
        if (!f.hint.isEmpty())
            widget->setToolTip(f.hint);
        QWidget* cell = widget;
        if (f.kind == FieldKind::Picked) {
            cell = new QWidget(content());
            auto* line = new QHBoxLayout(cell);
            line->setContentsMargins(0, 0, 0, 0);
            auto* dots = new QPushButton(QStringLiteral("..."), cell);
            dots->setObjectName(QStringLiteral("Bt") + f.column);
            dots->setAutoDefault(false);
            dots->setFixedWidth(28);
            line->addWidget(widget);
            line->addWidget(dots);
            registerpicker::attach(static_cast<QLineEdit*>(widget), dots, f.pick);
        }
        m_fields.insert(f.column, widget);
        m_fieldOrder << widget;
        // Left, what was typed goes into the row, or is refused naming the field and kept there.
        whenLeft(widget, [this, field = &f] { take(*field); });
        QLabel* label = addRow(m_grid, row++, column, f.caption, cell);
        label->setWordWrap(true);
        label->setMaximumWidth(150);
    }
    for (int c = 1; c < column + 2; c += 2)
        m_grid->setColumnStretch(c, 1);
}

QLineEdit* RegisterWindow::field(const QString& column) const
{
    return qobject_cast<QLineEdit*>(m_fields.value(column));
}

void RegisterWindow::finishTabOrder(const QList<QWidget*>& extra)
{
    // Enter in the code box leads to the first field, as the search it starts expects.
    // The save button comes right after the fields: where Enter from the last one lands.
    QList<QWidget*> order{m_code};
    order << m_fieldOrder;
    if (m_saveButton)
        order << m_saveButton;
    for (QPushButton* b : std::as_const(m_buttons))
        if (b != m_saveButton)
            order << b;
    order << m_codeSearch;
    if (m_list)
        order << m_list->grid();
    order << extra;
    chainTabOrder(order);
}

void RegisterWindow::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    if (m_mode == Mode::Insert)
        focusFirstField();
    else
        m_code->setFocus();
}

// A new row only proposed, nothing typed into it, loses nothing when dropped.
bool RegisterWindow::unsavedChanges() const
{
    if (m_mode != Mode::Insert)
        return m_mode == Mode::Edit;
    if (!(m_current == m_start))
        return true;
    for (const registerwindow::Field& f : m_decl.fields)
        if (typedSinceShown(f))
            return true;
    return false;
}

bool RegisterWindow::confirmSave(const std::optional<Row>&, const Row&)
{
    return true;
}

bool RegisterWindow::open(int code)
{
    const std::optional<Row> found = code > 0 ? m_decl.rules.byCode(m_db, code) : std::nullopt;
    display(found);
    return found.has_value();
}

void RegisterWindow::reloadList(int code)
{
    if (m_list)
        guarded(m_listFailure, [&] { m_list->reload(code > 0 ? QString::number(code) : QString()); });
}

void RegisterWindow::display(const std::optional<Row>& row)
{
    put(row, row ? *row : m_decl.rules.blank(), row ? Mode::Browse : Mode::None);
}

// The row replaces whatever was on the screen, typing not yet taken included.
void RegisterWindow::put(const std::optional<Row>& shown, const Row& current, Mode mode)
{
    m_shown = shown;
    m_current = current;
    m_start = current;
    m_mode = mode;
    const bool any = mode != Mode::None;
    m_filling = true;
    for (const registerwindow::Field& f : m_decl.fields) {
        // Nothing shown: every field empty.
        const QString text = any ? shownText(f, m_current.value(f.column)) : QString();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(m_fields.value(f.column)))
            memo->setPlainText(text);
        else
            field(f.column)->setText(text);
        m_takenText.insert(f.column, fieldText(f.column));
    }
    if (any)
        m_code->setText(QString::number(m_current.number(m_decl.codeColumn)));
    m_filling = false;
    refreshed();
}

QString RegisterWindow::shownText(const registerwindow::Field& f, const fb::Value& v) const
{
    switch (f.kind) {
    case FieldKind::Money:
        return v.toCurrency().format(2);
    case FieldKind::Number:
    case FieldKind::Picked:
        return v.isNull() ? QString() : v.toCurrency().format(columnShape(m_decl.table, f.column).scale);
    case FieldKind::Date:
        return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldKind::Memo:
        return v.toString();
    default:
        return v.toString().trimmed();
    }
}

QString RegisterWindow::fieldText(const QString& column) const
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(m_fields.value(column)))
        return memo->toPlainText();
    return field(column)->text();
}

bool RegisterWindow::typedSinceShown(const registerwindow::Field& f) const
{
    return fieldText(f.column) != m_takenText.value(f.column);
}

// The value of what the field holds, as its column keeps it; nothing, the
// field named and the focus there, when it cannot be stored.
std::optional<fb::Value> RegisterWindow::read(const registerwindow::Field& f)
{
    if (f.kind == FieldKind::Memo)
        return fb::Value(fieldText(f.column));
    QLineEdit* edit = field(f.column);
    const ColumnShape shape = columnShape(m_decl.table, f.column);
    if (f.kind == FieldKind::Money || f.kind == FieldKind::Number || f.kind == FieldKind::Picked) {
        Currency value;
        if (!readNumber(edit, f.caption, shape, value))
            return std::nullopt;
        if (f.kind == FieldKind::Money)
            return fb::Value(value);
        if (edit->text().trimmed().isEmpty())
            return fb::Value::null();
        return shape.scale > 0 ? fb::Value(value) : fb::Value(value.raw() / Currency::Scale);
    }
    if (f.kind == FieldKind::Date) {
        std::optional<QDate> date;
        if (!readDate(edit, QStringLiteral("A data de ") + f.caption, date))
            return std::nullopt;
        return date ? fb::Value(*date) : fb::Value::null();
    }
    QString text;
    if (!readText(edit, f.caption, shape.length, text))
        return std::nullopt;
    return fb::Value(text.trimmed());
}

// What was typed into the field goes into the row; a field only crossed
// changes nothing. Refused, the text stays (and blocks the save).
bool RegisterWindow::take(const registerwindow::Field& f)
{
    if (!typedSinceShown(f))
        return true;
    const QString typed = fieldText(f.column);
    const std::optional<fb::Value> value = read(f);
    if (!value)
        return false;
    m_current.set(f.column, *value);
    m_takenText.insert(f.column, typed);
    noteChange();
    return true;
}

// Every field typed into and not yet taken (the one still being typed in),
// in the Tab order; the first refused stops it, with the focus there.
bool RegisterWindow::takeTyped()
{
    for (const registerwindow::Field& f : m_decl.fields)
        if (!take(f))
            return false;
    return true;
}

// Whether the screen holds changes: the row differs from the one read, or a
// field holds typing not yet taken. Where the code box is the row's code,
// what is typed with nothing shown is a row being entered.
void RegisterWindow::noteChange()
{
    if (m_filling || m_mode == Mode::Insert || (m_mode == Mode::None && !m_decl.codeIsField))
        return;
    bool changed = !(m_current == (m_shown ? *m_shown : m_decl.rules.blank()));
    for (const registerwindow::Field& f : m_decl.fields)
        changed = changed || typedSinceShown(f);
    m_mode = changed ? Mode::Edit : m_shown ? Mode::Browse : Mode::None;
}

void RegisterWindow::cancelChanges()
{
    if (m_mode == Mode::Edit || m_mode == Mode::Insert)
        display(m_shown);
}

void RegisterWindow::focusFirstField()
{
    if (!m_fieldOrder.isEmpty())
        m_fieldOrder.constFirst()->setFocus();
}

void RegisterWindow::startNew(int code, CodeOrigin origin)
{
    dropPending();
    m_origin = origin;
    put(std::nullopt, m_decl.rules.fresh(code), Mode::Insert);
    focusFirstField();
}

void RegisterWindow::codeLeft(QWidget* landed)
{
    // The search button searches by itself; with the code a field, "Salvar" writes what the box holds.
    if (m_searching || m_code->text().trimmed().isEmpty() || landed == m_codeSearch
        || (m_decl.codeIsField && landed == m_saveButton))
        return;
    searchTypedCode();
}

void RegisterWindow::searchTypedCode()
{
    if (m_searching || codeRefused())
        return;
    const std::optional<int> code = positive(m_code->text());
    if (!code) {
        refuse(m_code, registerwindow::kNumericCode);
        m_code->selectAll();
        return;
    }
    const bool fromTheBox = focusWidget() == m_code || focusWidget() == m_codeSearch;
    const int current = m_current.number(m_decl.codeColumn);
    if (m_mode != Mode::None && current == *code) {
        if (fromTheBox)
            focusFirstField();
        return;
    }
    if (unsavedChanges()) {
        if (!AskDefaultNo(m_decl.texts.discardToSearch, QStringLiteral("ATENÇÃO"), this)) {
            m_code->setText(current > 0 ? QString::number(current) : QString());
            m_code->setFocus();
            return;
        }
        dropPending();
        display(m_shown);
    }
    m_searching = true;
    bool found = false;
    const bool read = guarded(m_decl.texts.readFailure, [&] { found = open(*code); });
    m_searching = false;
    if (!read)
        return;
    if (found) {
        reloadList(*code);
        if (fromTheBox)
            focusFirstField();
        return;
    }
    m_code->setText(QString::number(*code));
    if (askYes(m_decl.texts.notFoundQuestion(*code), this)) {
        startNew(*code, CodeOrigin::Typed);
        m_code->setText(QString::number(*code));
        return;
    }
    m_code->setFocus();
    m_code->selectAll();
}

void RegisterWindow::rowChosen(const QString& key)
{
    const std::optional<int> code = positive(key);
    if (!code || !isVisible())
        return;
    const bool changed = unsavedChanges();
    const int current = m_current.number(m_decl.codeColumn);
    if (changed && *code == current)
        return;
    if (!changed || AskDefaultNo(m_decl.texts.discardToOpen, QStringLiteral("ATENÇÃO"), this)) {
        dropPending();
        guarded(m_decl.texts.readFailure, [&] { open(*code); });
        return;
    }
    // The list goes back to the row being edited.
    if (current > 0)
        QTimer::singleShot(0, this, [this, current] { reloadList(current); });
}

// Pending changes are dropped only on the user's word, "NÃO" being the default.
bool RegisterWindow::mayDiscard(const QString& question)
{
    if (!unsavedChanges())
        return true;
    const QString asked = question.isEmpty() ? registerwindow::kDiscardChanges : question;
    if (!AskDefaultNo(asked, QStringLiteral("ATENÇÃO"), this))
        return false;
    cancelChanges();
    return true;
}

void RegisterWindow::newRow()
{
    if (!mayDiscard(m_decl.texts.discardToNew))
        return;
    dropPending();
    int code = 0;
    if (guarded(m_decl.texts.nextCodeFailure, [&] { code = m_decl.rules.nextCode(m_db); }))
        startNew(code, CodeOrigin::Proposed);
}

void RegisterWindow::locate()
{
    if (!mayDiscard(m_decl.texts.discardToNew))
        return;
    dropPending();
    const std::optional<QString> picked = pick();
    if (!picked || picked->trimmed().isEmpty())
        return;
    guarded(m_decl.texts.readFailure, [&] { open(picked->trimmed().toInt()); });
}

void RegisterWindow::remove()
{
    cancelChanges();
    dropPending();
    if (!m_shown) {
        if (!m_decl.texts.nothingToDelete.isEmpty())
            refuse(nullptr, m_decl.texts.nothingToDelete, MessageKind::Information);
        return;
    }
    const Row row = *m_shown;
    if (m_decl.rules.deleteRefusal) {
        if (const QString refusal = m_decl.rules.deleteRefusal(row); !refusal.isEmpty())
            return void(refuse(nullptr, refusal));
    }
    if (!AskDefaultNo(deleteQuestion(row), QStringLiteral("ATENÇÃO"), this))
        return;
    QString refusal;
    if (!guarded(m_decl.texts.deleteFailure, [&] { refusal = m_decl.rules.remove(m_db, row); }))
        return;
    if (!refusal.isEmpty())
        return void(refuse(nullptr, refusal));
    display(std::nullopt);
    m_code->clear();
    reloadList(0);
    m_code->setFocus();
}

// The register's own refusal of the number in the code box, told with the focus there.
bool RegisterWindow::codeRefused()
{
    bool number = false;
    const int code = m_code->text().trimmed().toInt(&number);
    const QString refusal = number && m_decl.rules.codeRefusal ? m_decl.rules.codeRefusal(code) : QString();
    if (refusal.isEmpty())
        return false;
    refuse(m_code, refusal);
    m_code->selectAll();
    return true;
}

QString RegisterWindow::deleteQuestion(const Row& row) const
{
    if (m_decl.texts.deleteQuestion)
        return m_decl.texts.deleteQuestion(row);
    // The user sees what goes: its code and its first text.
    QString name;
    for (const registerwindow::Field& f : m_decl.fields)
        if (f.kind == FieldKind::Upper || f.kind == FieldKind::Lower) {
            name = row.text(f.column).trimmed();
            break;
        }
    const int code = row.number(m_decl.codeColumn);
    return name.isEmpty() ? QStringLiteral("Excluir o registro %1?").arg(code)
                          : QStringLiteral("Excluir o registro %1 - %2?").arg(code).arg(name);
}

// Where the box only looks rows up, it must show the row being saved: a code
// refused or not yet looked up there is never saved under the row's own.
bool RegisterWindow::codeBoxHoldsTheRow() const
{
    if (m_decl.codeIsField || m_mode == Mode::None)
        return true;
    return m_code->text().trimmed() == QString::number(m_current.number(m_decl.codeColumn));
}

void RegisterWindow::save()
{
    if (!codeBoxHoldsTheRow()) {
        // Looked up now, as leaving the box would have: its refusal, or the question before dropping the changes.
        m_code->setFocus();
        searchTypedCode();
        return;
    }
    // Where the box is the row's code, it is the first field, and refused first.
    std::optional<int> code;
    if (m_decl.codeIsField) {
        if (codeRefused())
            return;
        code = positive(m_code->text());
        if (!code) {
            refuse(m_code, registerwindow::kNumericCode);
            return;
        }
    }
    // The field still being typed in is taken as leaving it would; a field refused keeps the row from being saved.
    if (!takeTyped())
        return;
    if (!m_decl.texts.nothingToSave.isEmpty() && m_mode != Mode::Edit && m_mode != Mode::Insert) {
        refuse(nullptr, m_decl.texts.nothingToSave, MessageKind::Information);
        return;
    }
    // The row being edited is what is saved; nothing else is read from the screen.
    Row after = m_current;
    if (code)
        after.set(m_decl.codeColumn, *code);
    if (!confirmSave(m_shown, after))
        return;
    // A proposed code typed over is a typed one.
    const bool proposed = m_mode == Mode::Insert && m_origin == CodeOrigin::Proposed
                          && after.number(m_decl.codeColumn) == m_current.number(m_decl.codeColumn);
    registerwindow::SaveResult result;
    if (!guarded(m_decl.texts.saveFailure, [&] {
            result = m_decl.rules.save(m_db, m_shown, after, proposed ? CodeOrigin::Proposed : CodeOrigin::Typed);
        }))
        return;
    if (!result.saved()) {
        QWidget* at = m_fields.value(result.field, m_code);
        refuse(at, result.refusal);
        return;
    }
    // What is stored now, read back so the screen shows what others will read.
    const int stored = result.stored.number(m_decl.codeColumn);
    guarded(QStringLiteral("O registro foi salvo, mas não foi possível lê-lo de novo."), [&] { open(stored); });
    reloadList(stored);
    if (!m_decl.texts.savedNotice.isEmpty())
        ShowMessage(MessageKind::Information, m_decl.texts.savedNotice, this);
    saved();
    focusFirstField();
}
