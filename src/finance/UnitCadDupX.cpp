/*
 * Keeps one payable title at a time on screen, where it can be looked up, edited, entered anew,
 * settled, reopened or deleted. m_title holds the row as read and m_edited the value being
 * changed; the fields are bound to m_edited, and the difference between the two decides what is
 * saved and whether the user is asked before losing work. m_mode decides what F7 does: create,
 * settle or save. Settling, saving, reopening and deleting first pass titleOnScreen, which may run
 * lookUp. The writes run inside guarded, and their result goes to outcomeShown, which tells the
 * caller whether the action went through.
 */
#include "finance/UnitCadDupX.h"

#include "finance/FunctionKeys.h"
#include "finance/TitleSettlement.h"
#include "finance/UnitBusDupX.h"
#include "foundation/UnitAcessos.h"
#include "kit/FieldRules.h"
#include "kit/UnitBiblioteca.h"
#include "kit/UnitBuscaFor.h"
#include "kit/UpperCaseEdit.h"
#include "platform/firebird/Connection.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


using payables::Outcome;

namespace {

// Shown in two cases: the title as read is already settled, or the write itself reports it, as can
// happen after the title was read.
const QString kAlreadySettled = QStringLiteral("|          Titulo ja Baixado             |");
const QString kNumberTaken = QStringLiteral("Já existe um título com esse número; nada foi gravado.");
const QString kGone = QStringLiteral("Esse título foi excluído em outro terminal; nada foi gravado.");
// Short dates, as the main window sets them for the whole program.
const QString kDateFormat = QStringLiteral("dd/MM/yy");

// No value gives an empty text while zero is written out, so the two stay distinct on screen.
QString money(const std::optional<Currency>& c)
{
    return c ? formatNumber(QStringLiteral("0.00"), *c) : QString();
}

// Empty when there is no date; 5 March 2024 gives 05/03/24.
QString dateText(const std::optional<QDate>& d)
{
    return d ? d->toString(kDateFormat) : QString();
}

QString codeText(const std::optional<std::int64_t>& c)
{
    return c ? QString::number(*c) : QString();
}

// For messages that need no answer: the dialog's result is dropped, unlike the question in lookUp,
// which reads it.
void notify(const QString& message, QWidget* parent)
{
    ShowMessageDialog(message, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), parent);
}

} // namespace

TFormCadDupX::TFormCadDupX(const WindowContext& ctx, QWidget* parent)
    : TitleWindow(QStringLiteral("Arquivo de Duplicatas"), parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormCadDupX"));
    caption()->setText(QStringLiteral("CADASTRO DE TITULOS"));
    build();
    // build must have run, since it creates m_types. If the types cannot be read, the window still
    // opens and a type can be typed in m_type.
    guarded(QStringLiteral("Não foi possível ler os tipos de baixa."), [&] {
        for (const auto& t : titlesettlement::settlementTypes(m_ctx.main))
            m_types->addItem(FormatRightAligned(QStringLiteral("000"), 3, std::int64_t(t.codigo)) + u' ' + t.nome);
    });
    // Index -1 is no selection, so the placeholder text shows and no type seems chosen.
    m_types->setCurrentIndex(-1);
    // The same starting state clearTitle returns to: no title, Browse mode, focus on the number.
    replace({}, std::nullopt);
    setMode(Mode::Browse);
    m_number->setFocus();
}

void TFormCadDupX::run(const WindowContext& ctx, QWidget* parent)
{
    // The form lives on the stack, and exec returns only when it is closed, so nothing of it
    // outlasts this call.
    TFormCadDupX form(ctx, parent);
    form.exec();
}

void TFormCadDupX::build()
{
    auto* outer = new QVBoxLayout(content());
    auto* grid = new QGridLayout;
    outer->addLayout(grid);

    // Creates the fields shared with other title windows, so it comes before the lines below that
    // use m_amount, m_interest and the rest.
    buildTitleFields(grid, {QStringLiteral("Localizar duplicata no arquivo"),
                            QStringLiteral("Localizar fornecedor no arquivo"), QStringLiteral("Fornecedor"),
                            payables::kNameLength});
    for (QLineEdit* e : {m_amount, m_interest})
        makeUpperCase(e);
    // A width of 0 sets no maximum, so the field takes the room its layout gives it.
    const auto line = [this](const char* name, int width = 0) {
        auto* e = named(new QLineEdit(content()), name);
        if (width)
            e->setMaximumWidth(width);
        return e;
    };
    m_obs = line("Edit6");
    fieldrules::makeTextField(m_obs, payables::kObsLength);
    makeUpperCase(m_obs);
    m_types = named(new QComboBox(content()), "ComboBox1");
    m_types->setPlaceholderText(QStringLiteral("Banco de Tipos"));
    m_types->setMinimumWidth(200);
    m_bank = line("Edit8", 130);
    fieldrules::makeTextField(m_bank, payables::kBankLength);
    makeUpperCase(m_bank);
    m_type = line("Edit7", 60);

    addRow(grid, 4, 0, QStringLiteral("Valor"), m_amount);
    addRow(grid, 4, 2, QStringLiteral("Juros"), m_interest);
    addRow(grid, 5, 0, QStringLiteral("Observações/outras informações"), m_obs, 5);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(m_types);
    typeRow->addWidget(m_bank);
    typeRow->addWidget(m_type);
    typeRow->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Tipo"), content()), 6, 0);
    grid->addLayout(typeRow, 6, 1, 1, 5);
    grid->setColumnStretch(5, 1);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    m_confirm = houseButton("BitBtn1", QStringLiteral("F7/CON&FIRMAR"), QStringLiteral("Confirmar cadastro/alteração"));
    m_settle = houseButton("BitBtn2", QStringLiteral("F6/&BAIXAR"), QStringLiteral("Baixar titulo"));
    m_close = houseButton("BitBtn3", QStringLiteral("F8/&VOLTAR"), QStringLiteral("Retornar ao menu principal"));
    m_clearSettlement = houseButton("BitBtn4", QStringLiteral("&Limpar Baixa"), QStringLiteral("Extornar baixa"));
    m_delete = houseButton("BitBtn5", QStringLiteral("&EXCLUIR"), QStringLiteral("Excluir titulo"));
    for (QPushButton* b : {m_confirm, m_settle, m_close})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {m_clearSettlement, m_delete})
        buttons->addWidget(b);

    // Tab visits m_paid and leaves the type fields until after the main buttons; Enter follows its
    // own road, set up below.
    chainTabOrder({m_number, m_search, m_party, m_partySearch, m_name, m_issued, m_due, m_paid, m_amount,
                   m_interest, m_obs, m_confirm, m_settle, m_close, m_types, m_bank, m_type, m_clearSettlement,
                   m_delete});

    // Enter goes from the due date straight to the amount, skipping the settlement date, which is
    // read-only outside a settlement. From m_paid it also leads to the amount, so a settlement can
    // be carried on from there with Enter alone.
    const QList<std::pair<QLineEdit*, QWidget*>> enterRoad = {
        {m_party, m_name},    {m_name, m_issued},     {m_issued, m_due},  {m_due, m_amount},
        {m_paid, m_amount},   {m_amount, m_interest}, {m_interest, m_obs}, {m_bank, m_type},
    };
    for (const auto& [from, to] : enterRoad)
        connect(from, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });
    // Enter from the last field of a row saves the title.
    for (QLineEdit* last : {m_obs, m_type})
        connect(last, &QLineEdit::returnPressed, this, &TFormCadDupX::confirm);
    // Enter on an empty number goes to VOLTAR; Tab goes where Tab leads.
    connect(m_number, &QLineEdit::returnPressed, this, [this] {
        (m_number->text().trimmed().isEmpty() ? static_cast<QWidget*>(m_close) : m_party)->setFocus();
    });

    // The lookup hangs on leaving the number, not on Enter: Enter only moves the focus, and that
    // in turn brings lookUp about.
    whenLeft(m_number, [this] { lookUp(); });
    bindFields();
    // activated fires on a choice by the user, not on setCurrentIndex in the code. The first three
    // characters of an item are the code the constructor put before the name, so the choice ends
    // up as if typed in m_type, where Enter saves.
    connect(m_types, &QComboBox::activated, this, [this] {
        m_type->setText(m_types->currentText().left(3));
        m_type->setFocus();
    });

    connect(m_search, &QPushButton::clicked, this, &TFormCadDupX::searchTitle);
    connect(m_partySearch, &QPushButton::clicked, this, &TFormCadDupX::searchSupplier);
    connect(m_settle, &QPushButton::clicked, this, &TFormCadDupX::startSettlement);
    connect(m_confirm, &QPushButton::clicked, this, &TFormCadDupX::confirm);
    connect(m_close, &QPushButton::clicked, this, &TFormCadDupX::reject);
    connect(m_clearSettlement, &QPushButton::clicked, this, &TFormCadDupX::clearSettlement);
    connect(m_delete, &QPushButton::clicked, this, &TFormCadDupX::remove);

    // The keys press the buttons rather than call the methods, so a key and a click take the same
    // path.
    m_keys = new FunctionKeys(this);
    m_keys->press(QKeySequence(Qt::Key_F6), m_settle);
    m_keys->press(QKeySequence(Qt::Key_F7), m_confirm);
    m_keys->press(QKeySequence(Qt::Key_F8), m_close);
    m_keys->press(QKeySequence(Qt::Key_F9), m_search);
}

// Each bind gives a field two functions: one makes its text from m_edited, the other reads the
// text into m_edited and returns false when it is refused. The helpers take a pointer to the
// member, so one helper serves several fields. The inner functions copy what they capture, because
// they run long after this method has returned.
void TFormCadDupX::bindFields()
{
    using payables::Title;
    const auto code = [this](QLineEdit* field, const QString& caption, std::optional<std::int64_t> Title::*member) {
        bind(field, [this, member] { return codeText(m_edited.*member); },
             [this, field, caption, member] {
                 return readCode(field, QStringLiteral("O valor de %1 não é um número válido.").arg(caption),
                                 m_edited.*member);
             });
    };
    const auto text = [this](QLineEdit* field, const QString& caption, int length, QString Title::*member) {
        bind(field, [this, member] { return m_edited.*member; },
             [this, field, caption, length, member] {
                 // Read into a local first, so a refused text leaves m_edited as it was. The text
                 // is stored trimmed: " ABC " becomes "ABC".
                 QString v;
                 if (!readText(field, caption, length, v))
                     return false;
                 m_edited.*member = v.trimmed();
                 return true;
             });
    };
    const auto date = [this](QLineEdit* field, const QString& subject, std::optional<QDate> Title::*member) {
        bind(field, [this, member] { return dateText(m_edited.*member); },
             [this, field, subject, member] { return readDate(field, subject, m_edited.*member); });
    };
    const auto amount = [this](QLineEdit* field, const QString& caption, std::optional<Currency> Title::*member) {
        bind(field, [this, member] { return money(m_edited.*member); },
             [this, field, caption, member] {
                 // An emptied amount means no value, not zero, and is accepted without being read
                 // as a number.
                 if (field->text().trimmed().isEmpty()) {
                     (m_edited.*member).reset();
                     return true;
                 }
                 Currency v;
                 if (!readNumber(field, caption, v))
                     return false;
                 m_edited.*member = v;
                 return true;
             });
    };
    // The supplier has its own reader because its code can bring the name along and can be refused
    // for a new title.
    bind(m_party, [this] { return codeText(m_edited.codigo); }, [this] { return takeSupplier(); });
    text(m_name, QStringLiteral("Fornecedor"), payables::kNameLength, &Title::nome);
    date(m_issued, QStringLiteral("A Emissao"), &Title::emissao);
    date(m_due, QStringLiteral("O Vencimento"), &Title::vencimento);
    date(m_paid, QStringLiteral("A Baixa"), &Title::baixa);
    amount(m_amount, QStringLiteral("Valor"), &Title::valor);
    amount(m_interest, QStringLiteral("Juros"), &Title::juros);
    text(m_obs, QStringLiteral("Observações"), payables::kObsLength, &Title::obs);
    text(m_bank, QStringLiteral("Banco"), payables::kBankLength, &Title::banco);
    code(m_type, QStringLiteral("Tipo"), &Title::tipo);
}

// Change the mode through here, not by setting m_mode, or m_paid keeps the read-only state of the
// mode before.
void TFormCadDupX::setMode(Mode mode)
{
    m_mode = mode;
    // A settlement is made only by BAIXAR, which writes its "C" entry.
    m_paid->setReadOnly(mode != Mode::Settling);
}

bool TFormCadDupX::unsavedChanges() const
{
    payables::Title unchanged = m_title.value_or(payables::Title{});
    // A number alone is no work to lose: a new title holding only number 123 equals an empty title
    // numbered 123, so it gives way without a question.
    if (!m_title)
        unchanged.duplicata = m_edited.duplicata;
    // A settlement under way counts as unsaved even before a date is entered. fieldsTyped is asked
    // too, because typed text may not have reached m_edited yet.
    return m_mode == Mode::Settling || fieldsTyped() || !(m_edited == unchanged);
}

// The number is not among the bound fields, so it is set by hand; showValue then shows the rest
// from m_edited, which must already hold the new value.
void TFormCadDupX::replace(const payables::Title& value, const std::optional<payables::Title>& stored)
{
    m_edited = value;
    m_title = stored;
    m_number->setText(value.duplicata);
    showValue();
}

// True when nothing would be lost or the user agrees to lose it. It changes nothing itself: the
// caller replaces the title.
bool TFormCadDupX::mayDiscard()
{
    if (!unsavedChanges())
        return true;
    const QString question =
        m_title ? QStringLiteral("As alterações do título %1 não foram gravadas.\nDescartá-las?")
                : QStringLiteral("O novo título %1 não foi gravado.\nDescartá-lo?");
    return AskDefaultNo(question.arg(m_edited.duplicata), QStringLiteral("ATENÇÃO"), this);
}

// Asks nothing, so unsaved edits are lost; call it only once they are written or may be dropped.
void TFormCadDupX::clearTitle()
{
    replace({}, std::nullopt);
    setMode(Mode::Browse);
    m_number->setFocus();
}

void TFormCadDupX::lookUp()
{
    QString number;
    // Leaving the field without typing ends here. Otherwise merely passing through the number
    // would read the row again and put the edits in question.
    if (!readTitleNumber(number) || (number == m_edited.duplicata && !m_numberTyped))
        return;
    // A new title keeps its number until another one is typed.
    if (number.isEmpty() && m_mode == Mode::NewTitle)
        return;
    std::optional<payables::Title> title;
    // An empty number skips the query and leaves title empty, which further down clears the
    // window. A failed read returns with the title on screen untouched.
    if (!number.isEmpty() && !guarded(QStringLiteral("Não foi possível ler a duplicata."),
                                      [&] { title = payables::titleByNumber(m_ctx.main, number); }))
        return;
    // A number no title has yet, typed over a new title's, is that title's new number.
    if (m_mode == Mode::NewTitle && !title) {
        m_edited.duplicata = number;
        m_numberTyped = false;
        return;
    }
    // Asked before the mode changes: back in Browse, a settlement under way would no longer count
    // as unsaved.
    if (!mayDiscard()) {
        // The title on screen stays: so does its number.
        m_number->setText(m_edited.duplicata);
        m_numberTyped = false;
        m_number->setFocus();
        return;
    }
    setMode(Mode::Browse);
    if (title) {
        replace(*title, title);
        return;
    }
    // The old title goes before the question is asked, so answering no leaves an empty window.
    // replace empties the number field as well, which is why the typed number is put back below.
    replace({}, std::nullopt);
    if (number.isEmpty())
        return;
    m_number->setText(number);
    if (ShowMessageDialog(QStringLiteral("Duplicata nao Localizada, Cadastra?"), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("2"), this) == QLatin1String("S")) {
        // Only the number is filled in and no stored row is given, so m_title stays empty;
        // NewTitle mode then sends F7 to create.
        payables::Title fresh;
        fresh.duplicata = number;
        replace(fresh, std::nullopt);
        setMode(Mode::NewTitle);
        m_party->setFocus();
    } else {
        m_number->clear();
        m_number->setFocus();
    }
}

// Whether a stored title is on screen under the number shown; a number typed
// but not looked up yet is looked up first (a key pressed without leaving it).
bool TFormCadDupX::titleOnScreen()
{
    const QString number = m_number->text().trimmed();
    if (number.isEmpty() || m_mode == Mode::NewTitle)
        return false;
    if (number != m_edited.duplicata || m_numberTyped)
        lookUp();
    // Everything is tested again because lookUp may have changed it: the number may have started a
    // new title or cleared the window. With 100 on screen, typing 200 and pressing F6 at once
    // reads 200 first, and the result is true if that title is found and shown.
    return m_mode != Mode::NewTitle && m_title && m_title->duplicata == m_number->text().trimmed();
}

void TFormCadDupX::searchTitle()
{
    const std::optional<QString> picked = pickPayable(m_ctx, this);
    if (!picked || picked->trimmed().isEmpty()) {
        m_number->setFocus();
        return;
    }
    std::optional<payables::Title> title;
    if (!guarded(QStringLiteral("Não foi possível ler a duplicata."),
                 [&] { title = payables::titleByNumber(m_ctx.main, picked->trimmed()); }))
        return;
    // The chosen title is shown whatever was being typed: a new entry ends here.
    if (!title || !mayDiscard()) {
        m_number->setFocus();
        return;
    }
    setMode(Mode::Browse);
    replace(*title, title);
    m_party->setFocus();
}

void TFormCadDupX::searchSupplier()
{
    const auto picked = TFormBuscaFor::pick(m_ctx.main, this);
    if (picked) {
        // The name is read before m_edited is touched, so a failed read changes neither code nor
        // name. A code without a name still replaces the code and keeps the old name.
        guarded(QStringLiteral("Não foi possível ler o fornecedor."), [&] {
            const std::int64_t code = picked->toLongLong();
            const auto name = payables::supplierName(m_ctx.main, code);
            m_edited.codigo = code;
            if (name)
                m_edited.nome = *name;
        });
        showField(m_party);
        showField(m_name);
    }
    m_party->setFocus();
}

// The supplier code typed; a new title takes the supplier's name with it and
// refuses a code no supplier has.
bool TFormCadDupX::takeSupplier()
{
    // Kept in a local until accepted, so a refused code does not reach m_edited.
    std::optional<std::int64_t> code;
    if (!readCode(m_party, QStringLiteral("O valor de Codigo não é um número válido."), code))
        return false;
    // On a stored title the code is taken without a check and the name stays as it is, so the two
    // can be edited apart. A new title may also go without a code.
    if (m_mode != Mode::NewTitle || !code) {
        m_edited.codigo = code;
        return true;
    }
    std::optional<QString> name;
    if (!guarded(QStringLiteral("Não foi possível ler o fornecedor."),
                 [&] { name = payables::supplierName(m_ctx.main, *code); }))
        return false;
    if (!name)
        return refuse(m_party, QStringLiteral("         Fornecedor não Cadastrado            "));
    m_edited.codigo = code;
    m_edited.nome = *name;
    showField(m_name);
    return true;
}

void TFormCadDupX::startSettlement()
{
    if (m_mode == Mode::NewTitle) {
        // Told, and the clerk goes on typing the new title where he was.
        QWidget* typing = QApplication::focusWidget();
        if (!qobject_cast<QLineEdit*>(typing) || !isAncestorOf(typing))
            typing = m_party;
        refuse(nullptr, QStringLiteral("Confirme o novo título (F7) antes de baixá-lo."));
        typing->setFocus();
        return;
    }
    if (!titleOnScreen())
        return;
    if (m_title->settled()) {
        notify(kAlreadySettled, this);
        return;
    }
    // Writes nothing yet: it only opens m_paid for typing, and F7 makes the settlement.
    setMode(Mode::Settling);
    // Selected, so the date typed is the whole date.
    m_paid->setFocus(Qt::TabFocusReason);
    m_paid->selectAll();
}

void TFormCadDupX::confirm()
{
    QString number;
    if (!readTitleNumber(number))
        return;
    if (number.isEmpty()) {
        m_number->setFocus();
        return;
    }
    if (m_mode == Mode::NewTitle) {
        // Must come before columnsOf, which works from m_edited: text still only in the fields
        // would be left out.
        if (!takeFields())
            return;
        // The number typed over the new title's and not left yet is its number.
        m_edited.duplicata = number;
        create(number, payables::columnsOf(m_edited));
        return;
    }
    // titleOnScreen comes first because it may bring up another title, and the fields must be read
    // for the title that stays.
    if (!titleOnScreen() || !takeFields())
        return;
    const payables::Columns changed = payables::changedColumns(*m_title, payables::columnsOf(m_edited));
    // The mode is looked at only now, since a lookup returns it to Browse: a settlement begun on
    // title 100 is not carried over to title 200 typed afterwards.
    if (m_mode == Mode::Settling)
        settle(changed);
    else
        save(changed);
}

// False means the write was done and the caller finishes the job; true means the user was told why
// not and the window is already in its next state. A taken number keeps the entry for correction,
// a deleted title clears the window, and one already settled ends the settlement but stays on
// screen.
bool TFormCadDupX::outcomeShown(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done:
        return false;
    case Outcome::NumberTaken:
        refuse(m_number, kNumberTaken);
        break;
    case Outcome::Gone:
        notify(kGone, this);
        clearTitle();
        break;
    case Outcome::AlreadySettled:
        notify(kAlreadySettled, this);
        setMode(Mode::Browse);
        break;
    }
    return true;
}

// On an error or a taken number the typed title stays on screen, so the user can try again.
void TFormCadDupX::create(const QString& number, const payables::Columns& columns)
{
    Outcome out = Outcome::Done;
    if (!guarded(QStringLiteral("O título não foi gravado."),
                 [&] { out = payables::createTitle(m_ctx.main, number, columns); }))
        return;
    if (!outcomeShown(out))
        clearTitle();
}

void TFormCadDupX::save(const payables::Columns& changed)
{
    Outcome out = Outcome::Done;
    // The row is addressed by the id it was read with, not by its number.
    if (!guarded(QStringLiteral("O título não foi gravado."),
                 [&] { out = payables::saveTitle(m_ctx.main, m_title->id, changed); }))
        return;
    if (!outcomeShown(out))
        clearTitle();
}

void TFormCadDupX::settle(const payables::Columns& changed)
{
    // The date is required here, before it is dereferenced for settleTitle below.
    if (!m_edited.baixa) {
        refuse(m_paid, QStringLiteral("Informe a data da Baixa."));
        return;
    }
    Outcome out = Outcome::Done;
    if (!guarded(QStringLiteral("A baixa do título não foi feita."),
                 [&] { out = payables::settleTitle(m_ctx.main, m_title->id, changed, *m_edited.baixa); }))
        return;
    if (!outcomeShown(out))
        clearTitle();
}

// Serves two cases: a settled title is reopened in the database after a question, while on an open
// one only the settlement under way is dropped and nothing is written.
void TFormCadDupX::clearSettlement()
{
    if (m_mode == Mode::NewTitle || !titleOnScreen())
        return;
    if (m_title->settled()) {
        if (!AskDefaultNo(QStringLiteral("Retirar a baixa do título %1 e reabri-lo?").arg(m_title->duplicata),
                          QStringLiteral("ATENÇÃO"), this))
            return;
        Outcome out = Outcome::Done;
        if (!guarded(QStringLiteral("A baixa do título não foi retirada."),
                     [&] { out = payables::clearSettlement(m_ctx.main, m_title->id); }))
            return;
        if (outcomeShown(out))
            return;
        // Keeps m_title in step with the row just written. With m_edited.baixa emptied below as
        // well, the removed date does not show up later as an unsaved change, and other edits stay
        // on screen.
        m_title->baixa.reset();
    }
    // Reopened, or a settlement under way given up: the title shows no settlement date.
    m_edited.baixa.reset();
    showField(m_paid);
    setMode(Mode::Browse);
}

void TFormCadDupX::remove()
{
    if (m_mode == Mode::NewTitle || !titleOnScreen())
        return;
    // A master's rights, for this deletion only.
    if (!confirmOperation(m_ctx.main, 0, true, this)) {
        notify(QStringLiteral("     Usuario não autorizado      "), this);
        clearTitle();
        return;
    }
    if (!AskDefaultNo(QStringLiteral("Deseja Excluir Este Titulo ?"), QStringLiteral("ATENÇÃO"), this)) {
        clearTitle();
        return;
    }
    Outcome out = Outcome::Done;
    if (!guarded(QStringLiteral("O título não foi excluído."),
                 [&] { out = payables::deleteTitle(m_ctx.main, m_title->id); }))
        return;
    if (!outcomeShown(out))
        clearTitle();
}
