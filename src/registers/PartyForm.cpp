#include "registers/PartyForm.h"

#include "foundation/FieldRules.h"
#include "foundation/UpperCaseEdit.h"
#include "platform/firebird/Connection.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using partyregister::FieldKind;
using partyregister::Record;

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

bool leftForReal(QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    // A message window or a menu taking the focus is not leaving the field.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

PartyForm::PartyForm(const partyregister::Kind& kind, const QString& title, const PartyButtons& b, fb::Connection& db,
                     QWidget* parent)
    : HouseDialog(title, parent), m_kind(kind), m_db(db)
{
    caption()->setText(title + QStringLiteral("  \u2022  Consulta rápida por código"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(10, 8, 10, 8);

    auto* bar = new QHBoxLayout;
    const auto barButton = [&](const char* name, const QString& text) {
        QPushButton* button = houseButton(name, text);
        button->setMinimumHeight(36);
        bar->addWidget(button);
        m_buttons << button;
        return button;
    };
    QPushButton* add = barButton(b.newName, b.newText);
    QPushButton* find = barButton(b.findName, b.findText);
    QPushButton* del = barButton(b.deleteName, b.deleteText);
    m_saveButton = barButton(b.saveName, QStringLiteral("&Salvar alterações"));
    bar->addStretch();
    m_closeButton = barButton(b.closeName, QStringLiteral("&Fechar"));
    layout->addLayout(bar);

    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(kind.party == partyregister::Party::Customer ? QStringLiteral("Codigo")
                                                                               : QStringLiteral("Código para consulta"),
                                  content()));
    m_code = named(new QLineEdit(content()), "EditCodigo");
    m_code->setMaxLength(9);
    m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_code));
    m_code->setToolTip(QStringLiteral("Digite o código e pressione Enter para pesquisar"));
    m_code->setFixedWidth(110);
    m_code->installEventFilter(this);
    codeRow->addWidget(m_code);
    m_codeSearch = houseButton(b.codeSearchName, QStringLiteral("Pesquisar"));
    m_codeSearch->setToolTip(QStringLiteral("Pesquisar pelo código digitado"));
    codeRow->addWidget(m_codeSearch);
    codeRow->addStretch();
    layout->addLayout(codeRow);

    auto* body = new QHBoxLayout;
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(4);
    int row = 0;
    int column = 0;
    const int half = int(kind.fields.size() + 1) / 2;
    for (const partyregister::FieldDef& f : kind.fields) {
        if (row == half) {
            row = 0;
            column = 2;
        }
        const partyregister::Kind* k = &kind;
        const ColumnShape shape = columnShape(k->table, f.column);
        if (f.kind == FieldKind::Memo) {
            m_memo = new QPlainTextEdit(content());
            m_memo->setObjectName(QStringLiteral("Edit") + f.column);
            m_memo->setTabChangesFocus(true);
            m_memo->setFixedHeight(70);
            connect(m_memo, &QPlainTextEdit::textChanged, this, &PartyForm::markEdited);
            addRow(m_grid, row++, column, f.caption, m_memo);
            continue;
        }
        auto* edit = new QLineEdit(content());
        edit->setObjectName(QStringLiteral("Edit") + f.column);
        if (!f.hint.isEmpty())
            edit->setToolTip(f.hint);
        switch (f.kind) {
        case FieldKind::Money:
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
        // Long columns scroll within their field, so two columns of fields and the photo fit 1024 pixels.
        edit->setMinimumWidth(std::min(edit->minimumWidth(), 220));
        connect(edit, &QLineEdit::textEdited, this, &PartyForm::markEdited);
        edit->installEventFilter(this);
        m_edits.insert(f.column, edit);
        QLabel* label = addRow(m_grid, row++, column, f.caption, edit);
        label->setWordWrap(true);
        label->setMaximumWidth(150);
    }
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(3, 1);
    body->addLayout(m_grid, 1);
    m_side = new QVBoxLayout;
    body->addLayout(m_side);
    layout->addLayout(body);
    layout->addStretch();

    connect(add, &QPushButton::clicked, this, &PartyForm::newRow);
    connect(find, &QPushButton::clicked, this, &PartyForm::locate);
    connect(del, &QPushButton::clicked, this, &PartyForm::remove);
    connect(m_saveButton, &QPushButton::clicked, this, &PartyForm::save);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_codeSearch, &QPushButton::clicked, this, &PartyForm::searchTypedCode);
    display(std::nullopt);
}

void PartyForm::finishTabOrder(const QList<QWidget*>& extra)
{
    // Enter in the code box leads to the first field, as the search it starts expects.
    QList<QWidget*> order{m_code};
    for (const partyregister::FieldDef& f : m_kind.fields)
        order << (f.kind == FieldKind::Memo ? static_cast<QWidget*>(m_memo) : m_edits.value(f.column));
    for (QPushButton* b : std::as_const(m_buttons))
        order << b;
    order << m_codeSearch << extra;
    chainTabOrder(order);
}

void PartyForm::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    if (m_mode == Mode::Insert)
        field(QStringLiteral("NOME"))->setFocus();
    else
        m_code->setFocus();
}

bool PartyForm::open(int code)
{
    const std::optional<Record> found = code > 0 ? partyregister::byCode(m_db, m_kind, code) : std::nullopt;
    display(found);
    if (!found && code > 0 && m_kind.party == partyregister::Party::Supplier)
        m_code->clear();
    return found.has_value();
}

void PartyForm::display(const std::optional<Record>& row)
{
    m_shown = row;
    m_mode = row ? Mode::Browse : Mode::None;
    m_current = row ? *row : Record{};
    m_filling = true;
    for (const partyregister::FieldDef& f : m_kind.fields) {
        const fb::Value v = m_current.values.value(f.column);
        QString text;
        if (f.kind == FieldKind::Money)
            text = row ? v.toCurrency().format(2) : QString();
        else if (f.kind == FieldKind::Date)
            text = v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else
            text = v.toString().trimmed();
        if (f.kind == FieldKind::Memo)
            m_memo->setPlainText(v.toString());
        else
            m_edits.value(f.column)->setText(text);
    }
    if (row)
        m_code->setText(QString::number(row->code()));
    m_filling = false;
    refreshed();
}

void PartyForm::cancelChanges()
{
    if (m_mode == Mode::Edit || m_mode == Mode::Insert)
        display(m_shown);
}

void PartyForm::markEdited()
{
    if (m_filling)
        return;
    if (m_mode == Mode::Browse)
        m_mode = Mode::Edit;
}

bool PartyForm::ask(const QString& question)
{
    TFormMensagem box(QStringLiteral("ATENÇÃO"), question, QStringLiteral("2"), this, MessageKind::Question);
    box.exec();
    return box.answer() == QLatin1String("S");
}

void PartyForm::startNew(int code, partyregister::CodeOrigin origin)
{
    dropPending();
    display(std::nullopt);
    m_current = partyregister::fresh(m_kind, code, QDate::currentDate());
    m_origin = origin;
    display(m_current);
    m_shown.reset();
    m_mode = Mode::Insert;
    field(QStringLiteral("NOME"))->setFocus();
}

void PartyForm::searchTypedCode()
{
    if (m_processingCode)
        return;
    bool number = false;
    const int code = m_code->text().trimmed().toInt(&number);
    if (!number || code <= 0) {
        refuse(m_code, partyregister::kNumericCode);
        m_code->selectAll();
        return;
    }
    if ((m_mode != Mode::None) && m_current.code() == code)
        return;
    if (m_mode == Mode::Edit || m_mode == Mode::Insert) {
        if (!ask(partyregister::discardQuestion(m_kind))) {
            m_code->setText(QString::number(m_current.code()));
            return;
        }
        dropPending();
        display(m_shown);
    }
    m_processingCode = true;
    bool found = false;
    const bool read = guarded(QStringLiteral("Não foi possível ler o cadastro."), [&] { found = open(code); });
    m_processingCode = false;
    if (!read || found)
        return;
    if (ask(partyregister::notFoundQuestion(m_kind, code))) {
        startNew(code, partyregister::CodeOrigin::Typed);
        m_code->setText(QString::number(code));
        return;
    }
    m_code->setText(QString::number(code));
    m_code->setFocus();
    m_code->selectAll();
}

void PartyForm::newRow()
{
    cancelChanges();
    dropPending();
    int code = 0;
    if (!guarded(QStringLiteral("Não foi possível propor o próximo código."),
                 [&] { code = partyregister::nextCode(m_db, m_kind); }))
        return;
    startNew(code, partyregister::CodeOrigin::Proposed);
}

void PartyForm::locate()
{
    cancelChanges();
    dropPending();
    const std::optional<QString> picked = pick();
    if (!picked || picked->trimmed().isEmpty())
        return;
    guarded(QStringLiteral("Não foi possível ler o cadastro."), [&] { open(picked->trimmed().toInt()); });
}

void PartyForm::remove()
{
    cancelChanges();
    dropPending();
    if (!m_shown)
        return;
    const Record row = *m_shown;
    if (m_kind.party == partyregister::Party::Customer && row.code() == 1) {
        refuse(nullptr, partyregister::kWalkInCustomer);
        return;
    }
    if (!ask(partyregister::deleteQuestion(m_kind, row.code())))
        return;
    FailureText failure{QString()};
    failure.wording = [this](const QString& e) { return partyregister::deleteFailure(m_kind, e); };
    QString refusal;
    if (!guarded(failure, [&] { refusal = partyregister::remove(m_db, m_kind, row); }))
        return;
    if (!refusal.isEmpty()) {
        refuse(nullptr, refusal);
        return;
    }
    display(std::nullopt);
    m_code->clear();
    m_code->setFocus();
}

// The row as the fields hold it; a field whose text is no number or date is
// named and nothing is returned.
std::optional<Record> PartyForm::screenRecord()
{
    Record r = m_current;
    for (const partyregister::FieldDef& f : m_kind.fields) {
        if (f.kind == FieldKind::Memo) {
            r.values[f.column] = m_memo->toPlainText();
            continue;
        }
        QLineEdit* edit = m_edits.value(f.column);
        const ColumnShape shape = columnShape(m_kind.table, f.column);
        if (f.kind == FieldKind::Money) {
            Currency value;
            if (!readNumber(edit, f.caption, shape, value))
                return std::nullopt;
            r.values[f.column] = value;
        } else if (f.kind == FieldKind::Date) {
            std::optional<QDate> date;
            if (!readDate(edit, QStringLiteral("A data de ") + f.caption, date))
                return std::nullopt;
            r.values[f.column] = date ? fb::Value(*date) : fb::Value::null();
        } else {
            QString text;
            if (!readText(edit, f.caption, shape.length, text))
                return std::nullopt;
            r.values[f.column] = text.trimmed();
        }
    }
    return r;
}

void PartyForm::save()
{
    if (m_mode != Mode::Edit && m_mode != Mode::Insert) {
        refuse(nullptr, partyregister::kNothingToSave, MessageKind::Information);
        return;
    }
    const std::optional<Record> after = screenRecord();
    if (!after)
        return;
    const Record before = m_shown.value_or(Record{});
    partyregister::SaveResult result;
    FailureText failure{QString()};
    failure.wording = [this](const QString& e) { return partyregister::saveFailure(m_kind, e); };
    if (!guarded(failure, [&] {
            result = partyregister::save(m_db, m_kind, before, *after, m_origin, QDate::currentDate());
        }))
        return;
    if (!result.saved()) {
        QWidget* at = result.field == QLatin1String("CODIGO") ? static_cast<QWidget*>(m_code)
                                                               : m_edits.value(result.field, m_code);
        refuse(at, result.refusal);
        return;
    }
    // What is stored now, read back so the screen shows what others will read.
    guarded(QStringLiteral("O registro foi salvo, mas não foi possível lê-lo de novo."),
            [&] { open(result.stored.code()); });
    saved();
}

void PartyForm::cnpjLeft()
{
    QLineEdit* cnpj = field(QStringLiteral("CNPJ"));
    const QString value = cnpj->text().trimmed().toUpper();
    if (value != cnpj->text())
        cnpj->setText(value);
    if (value.isEmpty() || !isVisible())
        return;
    bool taken = false;
    if (!guarded(QStringLiteral("Não foi possível consultar o CPF/CNPJ."),
                 [&] { taken = partyregister::cnpjTaken(m_db, m_kind, value, m_current.id); }))
        return;
    if (taken)
        refuse(cnpj, partyregister::cnpjOfAnother(m_kind));
}

bool PartyForm::eventFilter(QObject* watched, QEvent* event)
{
    if (leftForReal(event) && isVisible()) {
        if (watched == m_code && !m_code->text().trimmed().isEmpty()) {
            // A click on the search button searches by itself.
            const bool clicked = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            QTimer::singleShot(0, this, [this, clicked] {
                if (isVisible() && !(clicked && focusWidget() == m_codeSearch))
                    searchTypedCode();
            });
        }
        else if (watched == field(QStringLiteral("CNPJ")))
            QTimer::singleShot(0, this, [this] { cnpjLeft(); });
        else if (watched == field(QStringLiteral("TIPOFISJUR")))
            QTimer::singleShot(0, this, [this] {
                QLineEdit* type = field(QStringLiteral("TIPOFISJUR"));
                const QString t = type->text().trimmed().toUpper();
                type->setText(t);
                if (isVisible() && m_mode != Mode::None && t != QLatin1String("F") && t != QLatin1String("J"))
                    refuse(type, partyregister::kPersonType);
            });
    }
    return HouseDialog::eventFilter(watched, event);
}
