/*
 * Drives the window for one receivable title: finding it by number, entering a new one by hand,
 * and settling an open one against the open register. m_title holds the title as stored and
 * m_edited what the fields say; the difference between them decides whether the clerk is asked
 * before losing work. lookUp() and searchTitle() load both, startSettlement() only proposes a
 * settlement date, and confirm() reads the title again before it branches to registerByHand() or
 * settle(). m_newTitle, m_settling and m_showOnly tell which mode the window is in and which
 * fields take keys.
 */
#include "finance/UnitCadDup.h"

#include "finance/FunctionKeys.h"
#include "finance/HandTitleNumber.h"
#include "finance/PaymentReceipt.h"
#include "finance/TitleInterest.h"
#include "finance/TitleSettlement.h"
#include "finance/UnitBusDup.h"
#include "kit/AccessRules.h"
#include "kit/UnitBiblioteca.h"
#include "kit/UnitBusca.h"
#include "kit/UpperCaseEdit.h"
#include "platform/firebird/Connection.h"
#include "store/CupomIni.h"
#include "store/Customers.h"
#include "store/Session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kAlreadySettled = QStringLiteral("|          Titulo ja Baixado             |");
const QString kRegisterClosed = QStringLiteral(".                  -- >  Caixa Fechado  <--          \r\n"
                                               "|    Para baixar titulo é obrigatorio o caixa aberto    |");
const QString kRegisterOpenText = QStringLiteral("|     Caixa Aberto      |");
const QString kRegisterClosedText = QStringLiteral("|    Caixa Fechado      |");
// Short dates, as the main window sets them for the whole program.
const QString kDateFormat = QStringLiteral("dd/MM/yy");
constexpr int kNameLength = 39;
constexpr int kBankLength = 10; // BANCO

QString money(const Currency& c)
{
    return formatNumber(QStringLiteral("0.00"), c);
}

QString codeText(const std::optional<std::int64_t>& c)
{
    return c ? QString::number(*c) : QString();
}

// Used both to fill the fields and, in unsavedChanges(), as the baseline they are compared with.
// The payment form is not copied from the title: it stays as a new Edited has it and is typed for
// the settlement.
TFormCadDup::Edited editedOf(const receivables::Title& t)
{
    TFormCadDup::Edited e;
    e.duplicata = t.duplicata;
    e.codigo = t.codigo;
    e.nome = t.nome;
    e.emissao = t.emissao;
    e.vencimento = t.vencimento;
    e.baixa = t.baixa;
    e.valor = t.valor;
    e.juros = t.juros;
    e.tipo = t.tipo;
    e.banco = t.banco;
    e.vendedor = t.vendedor;
    return e;
}

QString dateText(const std::optional<QDate>& d)
{
    return d ? d->toString(kDateFormat) : QString();
}

void notify(const QString& message, QWidget* parent)
{
    ShowMessageDialog(message, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), parent);
}

} // namespace

// build() comes first because the later lines write to the widgets it creates. The stored rate
// goes to both m_lastRate and the field, so keepRate() has a value to go back to.
// readRegisterState() comes once the fields are filled, and may then disable them.
TFormCadDup::TFormCadDup(const WindowContext& ctx, SaleViewer showSale, QWidget* parent)
    : TitleWindow(QStringLiteral("Arquivo de Duplicatas"), parent), m_ctx(ctx),
      m_clock([] { return QDateTime::currentDateTime(); }), m_showSale(std::move(showSale))
{
    setObjectName(QStringLiteral("FormCadDup"));
    caption()->setText(QStringLiteral("Contas a Receber"));
    build();
    m_lastRate = titleinterest::storedRateText();
    m_rate->setText(m_lastRate);
    guarded(QStringLiteral("Não foi possível ler os tipos de baixa."), [&] {
        for (const auto& t : titlesettlement::settlementTypes(m_ctx.main))
            m_types->addItem(FormatRightAligned(QStringLiteral("000"), 3, std::int64_t(t.codigo)) + u' ' + t.nome);
    });
    m_ctx.session.cupom = CfgCupomValues::load();
    replace({}, std::nullopt);
    resetPreview();
    readRegisterState();
    m_number->setFocus();
}

void TFormCadDup::run(const WindowContext& ctx, QWidget* parent, SaleViewer showSale)
{
    TFormCadDup form(ctx, std::move(showSale), parent);
    form.exec();
}

// today() and the time on the receipt both come from this clock, so replacing it moves the overdue
// preview, the proposed settlement date and the receipt together.
void TFormCadDup::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

QDate TFormCadDup::today() const
{
    return m_clock().date();
}

void TFormCadDup::build()
{
    auto* outer = new QVBoxLayout(content());
    auto* grid = new QGridLayout;
    outer->addLayout(grid);

    buildTitleFields(grid, {QStringLiteral("Pesquisar duplicata (F9)"), QStringLiteral("Pesquisar cliente"),
                            QStringLiteral("Cliente"), kNameLength});
    const auto line = [this](const char* name, int width = 0) {
        auto* e = named(new QLineEdit(content()), name);
        if (width)
            e->setMaximumWidth(width);
        return e;
    };
    m_type = line("Edit7", 60);
    m_bank = line("Edit8", 110);
    m_types = named(new QComboBox(content()), "ComboBox1");
    m_seller = line("Edit6", 80);
    m_form = line("EditFpagto", 80);
    m_rate = line("Edit9", 70);

    addRow(grid, 4, 0, QStringLiteral("Tipo"), m_type);
    addRow(grid, 4, 2, QStringLiteral("Banco"), m_bank);
    addRow(grid, 4, 4, QStringLiteral("Banco de Tipos"), m_types);
    addRow(grid, 5, 0, QStringLiteral("Valor"), m_amount);
    addRow(grid, 5, 2, QStringLiteral("Juros/ -desc"), m_interest);
    addRow(grid, 5, 4, QStringLiteral("Vendedor"), m_seller);
    addRow(grid, 6, 0, QStringLiteral("Forma Pgto"), m_form);
    grid->setColumnStretch(5, 1);

    auto* panels = new QHBoxLayout;
    outer->addLayout(panels);
    auto* interestBox = new QGroupBox(QStringLiteral("| Calculo de Juros |"), content());
    auto* ib = new QGridLayout(interestBox);
    ib->addWidget(new QLabel(QStringLiteral("Taxa dia"), interestBox), 0, 0);
    ib->addWidget(m_rate, 0, 1);
    ib->addWidget(new QLabel(QStringLiteral("%"), interestBox), 0, 2);
    m_days = named(new QLabel(interestBox), "Label19");
    m_totalRate = named(new QLabel(interestBox), "Label18");
    m_previewInterest = named(new QLabel(interestBox), "Label14");
    m_previewInterest->setStyleSheet(QStringLiteral("color: red;"));
    ib->addWidget(m_days, 1, 0, 1, 3);
    ib->addWidget(m_totalRate, 2, 0, 1, 3);
    ib->addWidget(m_previewInterest, 3, 0, 1, 3);
    panels->addWidget(interestBox);

    auto* totalsBox = new QGroupBox(QStringLiteral("Totais do Cliente"), content());
    auto* tb = new QGridLayout(totalsBox);
    m_toFall = named(new QLabel(totalsBox), "Label21");
    m_overdue = named(new QLabel(totalsBox), "Label23");
    m_total = named(new QLabel(totalsBox), "Label26");
    int row = 0;
    for (auto [caption, label] : {std::pair{"Total a Vencer", m_toFall}, std::pair{"Total Vencida", m_overdue},
                                  std::pair{"Total Geral", m_total}}) {
        tb->addWidget(new QLabel(QString::fromLatin1(caption), totalsBox), row, 0);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tb->addWidget(label, row++, 1);
    }
    panels->addWidget(totalsBox);

    auto* statusBox = new QGroupBox(QStringLiteral("Status do Caixa"), content());
    auto* sb = new QVBoxLayout(statusBox);
    m_register = named(new QLabel(statusBox), "Label13");
    sb->addWidget(m_register);
    panels->addWidget(statusBox);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    m_start = houseButton("BitBtn2", QStringLiteral("F6/&Clique p/Baixar"));
    m_confirm = houseButton("BitBtn3", QStringLiteral("F7/Con&firmar"));
    m_close = houseButton("BitBtn4", QStringLiteral("F8/&Retornar"));
    m_sale = houseButton("BitBtn5", QStringLiteral("Visualizar\nVenda que\nOriginou\nEsse Débito"));
    for (QPushButton* b : {m_start, m_confirm, m_close, m_sale})
        buttons->addWidget(b);

    chainTabOrder({m_number, m_search, m_party, m_partySearch, m_name, m_issued, m_due, m_paid, m_types, m_type,
                   m_bank, m_amount, m_interest, m_seller, m_form, m_rate, m_start, m_confirm, m_close, m_sale});

    // Enter goes down the title as it is typed, past the fields a new title
    // has not; from the settlement date to the type; the last field saves.
    const QList<std::pair<QLineEdit*, QLineEdit*>> enterRoad = {
        {m_party, m_name},      {m_name, m_issued},   {m_issued, m_due},     {m_due, m_type},
        {m_paid, m_type},       {m_type, m_bank},     {m_bank, m_amount},    {m_amount, m_interest},
        {m_interest, m_seller}, {m_seller, m_form},   {m_form, nullptr},
    };
    // The same pairs feed the signal and m_enterRoad: the signal starts the step, and enterInto()
    // uses the map to walk past disabled fields. The null target after m_form marks the end of the
    // road.
    for (const auto& [from, to] : enterRoad) {
        m_enterRoad.insert(from, to);
        connect(from, &QLineEdit::returnPressed, this, [this, to] { enterInto(to); });
    }
    // The number is not on the Enter road. Enter only moves the focus, and leaving the field is
    // what runs lookUp(). With m_party disabled the focus goes to the close button; the cast gives
    // both branches of the conditional one type.
    connect(m_number, &QLineEdit::returnPressed, this, [this] {
        (m_party->isEnabled() ? static_cast<QWidget*>(m_party) : m_close)->setFocus();
    });

    // textEdited comes from the user's typing and not from setText(), so replace() can fill the
    // number without wiping the preview. While the number is being changed the settlement date is
    // disabled, since the title on screen may no longer be the one meant.
    connect(m_number, &QLineEdit::textEdited, this, [this] {
        resetPreview();
        m_paid->setEnabled(false);
    });
    whenLeft(m_number, [this] { lookUp(); });
    bindFields();
    whenLeft(m_rate, [this] { keepRate(); });
    // Each item begins with its code, which the constructor formats to a width of three: an item
    // that reads "012 CHEQUE" puts "012" in the type field.
    connect(m_types, &QComboBox::activated, this, [this] { m_type->setText(m_types->currentText().left(3)); });

    connect(m_search, &QPushButton::clicked, this, &TFormCadDup::searchTitle);
    connect(m_partySearch, &QPushButton::clicked, this, &TFormCadDup::searchCustomer);
    connect(m_start, &QPushButton::clicked, this, &TFormCadDup::startSettlement);
    connect(m_confirm, &QPushButton::clicked, this, &TFormCadDup::confirm);
    connect(m_close, &QPushButton::clicked, this, &TFormCadDup::reject);
    connect(m_sale, &QPushButton::clicked, this, &TFormCadDup::showSale);

    m_keys = new FunctionKeys(this);
    m_keys->press(QKeySequence(Qt::Key_F6), m_start);
    m_keys->press(QKeySequence(Qt::Key_F7), m_confirm);
    m_keys->press(QKeySequence(Qt::Key_F8), m_close);
    m_keys->press(QKeySequence(Qt::Key_F9), m_search);
    m_paid->setEnabled(false);
}

// Gives the title's fields two functions each: one turns the value in m_edited into text, the
// other takes the text back into m_edited and returns false when it is refused. The helpers differ
// by the kind of value, and a member pointer tells them which part of Edited they serve. The
// functions run after this method has ended, so they copy the helper's arguments instead of
// referring to them.
void TFormCadDup::bindFields()
{
    const auto code = [this](QLineEdit* field, const QString& refusal, std::optional<std::int64_t> Edited::*member) {
        bind(field, [this, member] { return codeText(m_edited.*member); },
             [this, field, refusal, member] { return readCode(field, refusal, m_edited.*member); });
    };
    // The text is read into a local first, so a refused value leaves m_edited as it was.
    const auto text = [this](QLineEdit* field, const QString& caption, int length, QString Edited::*member) {
        bind(field, [this, member] { return m_edited.*member; },
             [this, field, caption, length, member] {
                 QString v;
                 if (!readText(field, caption, length, v))
                     return false;
                 m_edited.*member = v.trimmed();
                 return true;
             });
    };
    const auto date = [this](QLineEdit* field, const QString& subject, std::optional<QDate> Edited::*member) {
        bind(field, [this, member] { return dateText(m_edited.*member); },
             [this, field, subject, member] { return readDate(field, subject, m_edited.*member); });
    };
    const auto amount = [this](QLineEdit* field, const QString& caption, std::optional<Currency> Edited::*member) {
        bind(field, [this, member] { return m_edited.*member ? money(*(m_edited.*member)) : QString(); },
             [this, field, caption, member] {
                 // An empty amount is not an error: it resets the member, and settle() and
                 // registerByHand() later read it as zero.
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
    bind(m_party, [this] { return codeText(m_edited.codigo); }, [this] { return takeCustomer(); });
    text(m_name, QStringLiteral("Cliente"), kNameLength, &Edited::nome);
    date(m_issued, QStringLiteral("A Emissao"), &Edited::emissao);
    date(m_due, QStringLiteral("O Vencimento"), &Edited::vencimento);
    date(m_paid, QStringLiteral("A Baixa"), &Edited::baixa);
    code(m_type, QStringLiteral("O Tipo não é um número válido."), &Edited::tipo);
    text(m_bank, QStringLiteral("Banco"), kBankLength, &Edited::banco);
    amount(m_amount, QStringLiteral("Valor"), &Edited::valor);
    amount(m_interest, QStringLiteral("Juros/ -desc"), &Edited::juros);
    code(m_seller, QStringLiteral("O Vendedor não é um número válido."), &Edited::vendedor);
    // A title typed by hand is stored with no payment form: the greyed field shows none.
    bind(m_form, [this] { return m_newTitle ? QString() : codeText(m_edited.fpagto); },
         [this] { return readCode(m_form, QStringLiteral("A Forma Pgto não é um código válido."), m_edited.fpagto); });
}

// Follows m_enterRoad to the first enabled field; running off the end calls confirm(). On a new
// title, Enter in the due date skips type and bank to reach the amount, Enter in the amount skips
// the interest to reach the seller, and Enter in the seller skips the payment form, arrives at
// null and saves.
void TFormCadDup::enterInto(QLineEdit* field)
{
    while (field && !field->isEnabled())
        field = m_enterRoad.value(field);
    if (field)
        field->setFocus();
    else
        confirm();
}

// A title typed by hand is stored without a settlement's type, bank, interest
// or payment form: those fields take no keys while one is being typed.
void TFormCadDup::setNewTitle(bool on)
{
    // Compared before the flag is overwritten. Only a real change redraws m_form, whose binding
    // depends on the flag; a call that changes nothing leaves alone a payment form typed but not
    // yet taken into m_edited.
    const bool changed = m_newTitle != on;
    m_newTitle = on;
    for (QWidget* w : std::initializer_list<QWidget*>{m_types, m_type, m_bank, m_interest, m_form})
        w->setEnabled(!on && !m_showOnly);
    // Greyed while it took no keys, the payment form holds nothing typed to lose.
    if (changed)
        showField(m_form);
}

// Zero stands for a closed register, and caixa also stays zero when the read fails, so a failure
// leaves the window to show only. m_showOnly is needed besides the disabling, because
// setNewTitle() would otherwise enable some of these fields again.
void TFormCadDup::readRegisterState()
{
    int caixa = 0;
    guarded(QStringLiteral("Não foi possível ler o caixa aberto."), [&] { caixa = openRegisterNumber(m_ctx.local); });
    m_register->setText(caixa != 0 ? kRegisterOpenText : kRegisterClosedText);
    if (caixa != 0)
        return;
    // A closed register leaves the window to show only.
    m_showOnly = true;
    for (QWidget* w : std::initializer_list<QWidget*>{m_confirm, m_number, m_party, m_name, m_type, m_bank, m_amount,
                                                      m_interest, m_seller, m_form, m_issued, m_due, m_types})
        w->setEnabled(false);
}

// Compares the fields with the stored title, or with a blank one bearing the same number when none
// is stored. The number alone is therefore no work to lose: after the clerk agrees to register
// title 500, mayDiscard() asks nothing until something else is entered. A settlement begun with F6
// counts as unsaved even if no field differs.
bool TFormCadDup::unsavedChanges() const
{
    Edited unchanged = m_title ? editedOf(*m_title) : Edited{};
    if (!m_title)
        unchanged.duplicata = m_edited.duplicata;
    return m_settling || fieldsTyped() || !(m_edited == unchanged);
}

// Sets m_edited and m_title together, so that unsavedChanges() compares values that belong to each
// other. The number has no binding and is written separately; showValue() comes last because the
// bindings read m_edited.
void TFormCadDup::replace(const Edited& value, const std::optional<receivables::Title>& stored)
{
    m_edited = value;
    m_title = stored;
    m_number->setText(value.duplicata);
    showValue();
}

// True means that the title on screen may be replaced, because nothing would be lost or because
// the clerk agreed. Callers ask before they change fields or flags, since the answer is worked out
// from them.
bool TFormCadDup::mayDiscard()
{
    if (!unsavedChanges())
        return true;
    const QString question =
        m_title ? QStringLiteral("As alterações da duplicata %1 não foram gravadas.\nDescartá-las?")
                : QStringLiteral("A nova duplicata %1 não foi gravada.\nDescartá-la?");
    return AskDefaultNo(question.arg(m_edited.duplicata), QStringLiteral("ATENÇÃO"), this);
}

void TFormCadDup::resetPreview()
{
    m_days->setText(titleinterest::daysText(0));
    m_totalRate->setText(titleinterest::rateText(Currency()));
    m_previewInterest->setText(titleinterest::interestText(Currency()));
}

void TFormCadDup::showTotals()
{
    if (!m_edited.codigo)
        return;
    guarded(QStringLiteral("Não foi possível somar os títulos do cliente."), [&] {
        const auto totals = receivables::customerTotals(m_ctx.main, int(*m_edited.codigo), today());
        m_toFall->setText(money(totals.toFall));
        m_overdue->setText(money(totals.overdue));
        m_total->setText(money(totals.total()));
    });
}

// The interest of the title looked up, and its customer's totals, when it is overdue.
void TFormCadDup::showPreview()
{
    resetPreview();
    for (QLabel* l : {m_toFall, m_overdue, m_total})
        l->setText(QStringLiteral("0,00"));
    if (!m_title)
        return;
    // The figures come from the stored amount and due date, not from edits on screen. A rate that
    // cannot be read counts as zero.
    const auto rate = titleinterest::readRate(m_rate->text());
    const auto preview =
        titleinterest::preview(m_title->valor, rate.value_or(Currency()), m_title->vencimento, today());
    if (!preview)
        return; // not overdue: no preview, and the totals stay at zero
    m_days->setText(titleinterest::daysText(preview->days));
    m_totalRate->setText(titleinterest::rateText(preview->totalRate));
    m_previewInterest->setText(titleinterest::interestText(preview->interest));
    showTotals();
}

// Runs when the number field is left, and also from startSettlement() and confirm(). The cases
// that keep the title on screen come first: a number merely passed through, a read that failed, a
// new number for a title not yet stored. Only when the title would be replaced is mayDiscard()
// asked, and only after its consent are the flags and the title changed.
void TFormCadDup::lookUp()
{
    QString number;
    if (!readTitleNumber(number))
        return;
    if (number == m_edited.duplicata && !m_numberTyped) {
        // Only passed through: the title on screen stays as edited.
        if (m_title) {
            m_paid->setEnabled(true);
            showPreview();
        }
        if (number.isEmpty())
            m_close->setFocus();
        return;
    }
    // A new title keeps its number until another one is typed.
    if (number.isEmpty() && m_newTitle) {
        m_close->setFocus();
        return;
    }
    std::optional<receivables::Title> title;
    // An empty number is not looked for: title stays empty and the code below clears the window. A
    // failed read stops here, so it is not mistaken for a number that does not exist.
    if (!number.isEmpty() && !guarded(QStringLiteral("Não foi possível ler a duplicata."),
                                      [&] { title = receivables::titleByNumber(m_ctx.main, number); }))
        return;
    // A number no title has yet, typed over a new title's, is that title's new number.
    if (m_newTitle && !title) {
        m_edited.duplicata = number;
        m_numberTyped = false;
        return;
    }
    if (!mayDiscard()) {
        // The title on screen stays: so does its number.
        m_number->setText(m_edited.duplicata);
        m_numberTyped = false;
        m_number->setFocus();
        if (m_title)
            m_paid->setEnabled(true);
        return;
    }
    // A settlement begun for the former title must not carry over to the next one, or settle()
    // would offer a receipt for it without F6.
    setNewTitle(false);
    m_settling = false;
    if (title) {
        replace(editedOf(*title), title);
        m_paid->setEnabled(true);
        showPreview();
        return;
    }
    replace({}, std::nullopt);
    showPreview();
    m_paid->setEnabled(false);
    if (number.isEmpty()) {
        m_close->setFocus();
        return;
    }
    // replace() has just emptied the number field, so the typed number is put back.
    // m_edited.duplicata is still empty here, which makes confirm() look the number up again if it
    // is refused below and F7 is pressed.
    m_number->setText(number);
    // A number this window could never write is told now, not after the whole
    // title was typed: the clerk retypes it where it stands.
    if (const QString refusal = handTitleNumberRefusal(number); !refusal.isEmpty()) {
        refuse(m_number, refusal);
        return;
    }
    if (ShowMessageDialog(QStringLiteral("Duplicata nao Localizada, Cadastra?"), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("2"), this) == QLatin1String("S")) {
        Edited fresh;
        fresh.duplicata = number;
        replace(fresh, std::nullopt);
        setNewTitle(true);
        m_party->setFocus();
    } else {
        m_number->clear();
        m_number->setFocus();
    }
}

// The list opens even with the register closed, but a choice is then not loaded; the disabled
// m_party stands for that state. The title is read before mayDiscard() is asked, so the clerk is
// not made to give up work for a title that is not there.
void TFormCadDup::searchTitle()
{
    const std::optional<QString> picked = pickReceivable(m_ctx, this);
    if (!m_party->isEnabled()) {
        notify(QStringLiteral("  caixa fechado...   "), this);
        return;
    }
    if (!picked || picked->trimmed().isEmpty()) {
        m_number->setFocus();
        return;
    }
    std::optional<receivables::Title> title;
    if (!guarded(QStringLiteral("Não foi possível ler a duplicata."),
                 [&] { title = receivables::titleByNumber(m_ctx.main, picked->trimmed()); }))
        return;
    if (!title || !mayDiscard()) {
        m_number->setFocus();
        return;
    }
    setNewTitle(false);
    m_settling = false;
    // As the look-up fills the title, without the preview.
    replace(editedOf(*title), title);
    resetPreview();
    m_paid->setEnabled(true);
    // Here the totals are shown whatever the due date; showPreview() leaves them at zero for a
    // title that is not overdue.
    showTotals();
    m_party->setFocus();
}

void TFormCadDup::searchCustomer()
{
    const auto picked = TFormBusca::pick(m_ctx.main, this);
    if (picked) {
        // The customer is read before m_edited is touched, so a failed read leaves code and name
        // as they were. When no customer has the code, the code is still taken and the name stays.
        guarded(QStringLiteral("Não foi possível ler o cliente."), [&] {
            const int code = picked->toInt();
            const auto c = customers::find(m_ctx.main, code);
            m_edited.codigo = code;
            if (c)
                m_edited.nome = c->name.left(kNameLength);
        });
        showField(m_party);
        showField(m_name);
    }
    m_party->setFocus();
}

// The customer code typed; a new title takes the customer's name with it and
// refuses a code no customer has.
bool TFormCadDup::takeCustomer()
{
    std::optional<std::int64_t> code;
    if (!readCode(m_party, QStringLiteral("O Codigo do cliente não é um número válido."), code))
        return false;
    // On a stored title the code is taken as typed, without looking for the customer, and the name
    // stays. An empty code passes here even on a new title; registerByHand() refuses it later.
    if (!m_newTitle || !code) {
        m_edited.codigo = code;
        return true;
    }
    std::optional<customers::Customer> found;
    if (!guarded(QStringLiteral("Não foi possível ler o cliente."),
                 [&] { found = customers::find(m_ctx.main, int(*code)); }))
        return false;
    if (!found)
        return refuse(m_party, QStringLiteral("         Cliente não Cadastrado            "));
    // Set only after the read and the check, so a refused code does not reach m_edited. A name of
    // 45 letters is cut to its first 39, the limit given to the name field.
    m_edited.codigo = code;
    m_edited.nome = found->name.left(kNameLength);
    showField(m_name);
    return true;
}

// F6 settles nothing yet: it proposes today as the settlement date, sets m_settling and leaves the
// rest to confirm(). The order of the tests decides the message: a title already settled is
// reported as such even with the register closed, and without a title the answer depends on
// whether the register is open.
void TFormCadDup::startSettlement()
{
    // A number typed and not left yet is looked up first.
    if (m_number->isEnabled() && (m_number->text().trimmed() != m_edited.duplicata || m_numberTyped))
        lookUp();
    int caixa = 0;
    if (!guarded(QStringLiteral("Não foi possível ler o caixa aberto."),
                 [&] { caixa = openRegisterNumber(m_ctx.local); }))
        return;
    if (!m_title) {
        if (caixa == 0)
            notify(kRegisterClosed, this);
        else
            refuse(m_number, QStringLiteral("Informe a duplicata a baixar."));
        return;
    }
    if (!m_title->open()) {
        notify(kAlreadySettled, this);
        return;
    }
    if (caixa == 0) {
        notify(kRegisterClosed, this);
        return;
    }
    setNewTitle(false);
    // m_settling makes unsavedChanges() protect the settlement and makes settle() offer the
    // receipt. A date typed in m_paid without F6 also lets confirm() settle, but then no receipt
    // is offered.
    m_settling = true;
    m_edited.baixa = today();
    showField(m_paid);
    m_paid->setEnabled(true);
    m_paid->setFocus();
}

// The number must match the title on screen, the fields must pass takeFields(), and the title is
// read again because another terminal may have stored or settled it since the look-up. A new title
// needs its number to be free; an existing one must still be open and have a settlement date.
void TFormCadDup::confirm()
{
    QString number;
    if (!readTitleNumber(number))
        return;
    if (number.isEmpty()) {
        refuse(m_number, QStringLiteral("Informe o número da duplicata."));
        return;
    }
    // Typed over the title on screen and not left yet: the look-up comes first.
    if (number != m_edited.duplicata || (m_numberTyped && !m_newTitle)) {
        lookUp();
        // A number no title has, typed over a new title's (as after its refusal), only
        // renames that title: the one F7 goes on to write it.
        if (!m_newTitle || m_numberTyped || m_edited.duplicata != number)
            return;
    }
    if (!takeFields())
        return;
    std::optional<receivables::Title> title;
    if (!guarded(QStringLiteral("Não foi possível ler a duplicata."),
                 [&] { title = receivables::titleByNumber(m_ctx.main, number); }))
        return;
    if (m_newTitle) {
        if (title)
            refuse(m_number, QStringLiteral("Já existe uma duplicata com esse número; nada foi gravado."));
        else
            registerByHand();
        return;
    }
    if (!title) {
        refuse(m_number, QStringLiteral("Duplicata nao Localizada"));
        return;
    }
    if (!title->open()) {
        notify(kAlreadySettled, this);
        showSettledMeanwhile(*title);
        return;
    }
    if (!m_edited.baixa) {
        refuse(m_start, QStringLiteral("Para baixar a duplicata tecle F6."), MessageKind::Information);
        return;
    }
    // settle() works from m_title, so the copy just read replaces the one from the look-up.
    m_title = title;
    settle();
}

// Returns false with the fields left as typed when something is missing or the write fails.
// Number, customer, due date and an amount above zero are required; an empty amount counts as zero
// and is refused.
bool TFormCadDup::registerByHand()
{
    if (const QString refusal = handTitleNumberRefusal(m_number->text()); !refusal.isEmpty())
        return refuse(m_number, refusal);
    if (!m_edited.codigo)
        return refuse(m_party, QStringLiteral("Informe o Codigo do cliente."));
    if (!m_edited.vencimento)
        return refuse(m_due, QStringLiteral("Informe o Vencimento."));
    const Currency amount = m_edited.valor.value_or(Currency());
    if (amount <= Currency())
        return refuse(m_amount, QStringLiteral("O Valor deve ser maior que zero."));
    receivables::HandTitle t;
    t.duplicata = m_edited.duplicata;
    t.codigo = int(*m_edited.codigo);
    t.nome = m_edited.nome;
    // Without an issue date the due date is used: if only a due date of 10/05/24 was typed, the
    // title is also issued on 10/05/24.
    t.emissao = m_edited.emissao.value_or(*m_edited.vencimento);
    t.vencimento = *m_edited.vencimento;
    t.valor = amount;
    t.vendedor = int(m_edited.vendedor.value_or(0));
    if (!guarded(QStringLiteral("A duplicata não foi cadastrada."),
                 [&] { receivables::addHandTitle(m_ctx.main, t); }))
        return false;
    setNewTitle(false);
    clearTitle();
    return true;
}

// Needs m_title and m_edited.baixa to be set, which confirm() sees to. The amount received is the
// Valor field, which starts as the title's own amount, so leaving it alone means receiving that
// amount. The payment form and the amounts are checked before titlesettlement::settle() is called.
bool TFormCadDup::settle()
{
    titlesettlement::Request r;
    r.duplicata = m_title->duplicata;
    r.received = m_edited.valor.value_or(Currency());
    r.interest = m_edited.juros.value_or(Currency());
    r.fpagto = int(m_edited.fpagto.value_or(0));
    if (r.fpagto <= 0)
        return refuse(m_form, QStringLiteral("A Forma Pgto não é um código válido."));
    // The focus follows the likely cause: an amount of zero or less sends it to the amount,
    // anything else to the interest.
    if (const QString refusal = titlesettlement::refusal(r); !refusal.isEmpty())
        return refuse(r.received <= Currency() ? m_amount : m_interest, refusal);
    r.baixa = *m_edited.baixa;
    r.terminal = m_ctx.session.terminal;

    titlesettlement::Outcome out;
    if (!guarded(QStringLiteral("A baixa da duplicata não foi feita."),
                 [&] { out = titlesettlement::settle(m_ctx.main, m_ctx.local, r); }))
        return false;
    // Only Settled goes on past the switch. The other outcomes are told and return before the
    // window is cleared, and AlreadySettled also reads the title again to show how it now stands.
    switch (out.kind) {
    case titlesettlement::Outcome::RegisterClosed:
        notify(kRegisterClosed, this);
        return false;
    case titlesettlement::Outcome::NotFound:
        return refuse(m_number, QStringLiteral("Duplicata nao Localizada"));
    case titlesettlement::Outcome::AlreadySettled:
        notify(kAlreadySettled, this);
        guarded(QStringLiteral("Não foi possível ler a duplicata."), [&] {
            if (const auto now = receivables::titleByNumber(m_ctx.main, m_title->duplicata))
                showSettledMeanwhile(*now);
        });
        return false;
    case titlesettlement::Outcome::Settled:
        break;
    }
    if (out.complement)
        notify(QStringLiteral(" Foi gerado um titulo complementar de N. ") + *out.complement +
                   QStringLiteral(" com o saldo R$ ") + money(out.rest),
               this);
    // The receipt comes before clearTitle(), because printReceipt() takes the customer and the
    // dates from m_edited. The cupom settings are loaded into the session again before the
    // question.
    if (m_settling) {
        m_ctx.session.cupom = CfgCupomValues::load();
        if (ShowMessageDialog(QStringLiteral("Deseja Imprimir Recibo do pagamento?"), QStringLiteral("ATENÇÃO"),
                              QStringLiteral("2"), this) == QLatin1String("S"))
            printReceipt(*m_title, r.received, r.interest, out.caixa);
    }
    m_settling = false;
    clearTitle();
    return true;
}

// Settled by another terminal while this one had it on screen: what was typed
// for the settlement gives way to the title as it now stands.
void TFormCadDup::showSettledMeanwhile(const receivables::Title& now)
{
    // Dropped so that unsavedChanges() does not defend a settlement that can no longer be made.
    m_settling = false;
    replace(editedOf(now), now);
    m_paid->setEnabled(true);
}

// The number comes from t, the amounts and the register from the settlement, and the customer and
// dates from m_edited as shown. The time is taken from m_clock while the paid date is the one in
// the field, so the two can differ.
void TFormCadDup::printReceipt(const receivables::Title& t, const Currency& received, const Currency& interest, int caixa)
{
    const CompanyRow& company = m_ctx.session.company;
    paymentreceipt::Input in;
    in.companyName = company.empresa;
    in.companyAddress = company.endereco;
    in.companyCity = company.cidade;
    in.companyState = company.estado;
    in.companyCnpj = company.cnpj;
    in.customer = m_edited.nome;
    in.now = m_clock();
    in.caixa = caixa;
    in.terminal = m_ctx.session.terminal;
    in.title = t.duplicata;
    in.issued = dateText(m_edited.emissao);
    in.due = dateText(m_edited.vencimento);
    in.paid = dateText(m_edited.baixa);
    in.amount = received;
    in.interest = interest;
    paymentreceipt::print(in, this);
}

// Brings the window back to waiting for a number. It does not touch m_newTitle or m_settling: a
// caller clears the one it had on beforehand.
void TFormCadDup::clearTitle()
{
    replace({}, std::nullopt);
    m_paid->setEnabled(false);
    m_number->setEnabled(true);
    m_party->setEnabled(true);
    resetPreview();
    // Nothing of the title settled reaches the next, its customer's totals included.
    for (QLabel* l : {m_toFall, m_overdue, m_total})
        l->clear();
    m_number->setFocus();
}

// Works on the number in the field, not on m_title, and leaves m_edited alone. An empty number
// ends quietly.
void TFormCadDup::showSale()
{
    QString number;
    if (!readTitleNumber(number))
        return;
    if (number.isEmpty())
        return;
    guarded(QStringLiteral("Não foi possível mostrar a venda."), [&] {
        const auto title = receivables::titleByNumber(m_ctx.main, number);
        if (!title) {
            refuse(m_number, QStringLiteral("Duplicata nao Localizada"));
            return;
        }
        const auto sale = titlesettlement::originatingSale(m_ctx.main, *title);
        if (!sale) {
            notify(QStringLiteral("Essa duplicata nao foi gerada por uma venda."), this);
            return;
        }
        // The viewer is handed in by whoever opens the window; with an empty one the sale is
        // looked for but not shown.
        if (m_showSale)
            m_showSale(m_ctx, *sale, this);
    });
}

// Compares with m_lastRate, the rate last read from or written to storage. Unreadable text such as
// "abc" is replaced by it, and unchanged text is not written again. When storing fails, the typed
// text stays in the field and m_lastRate does not move, so leaving the field again makes a new
// attempt.
void TFormCadDup::keepRate()
{
    const QString text = m_rate->text().trimmed();
    if (!titleinterest::readRate(text)) {
        m_rate->setText(m_lastRate);
        notify(QStringLiteral("A Taxa dia não é um número válido; a taxa anterior foi mantida."), this);
        return;
    }
    if (text == m_lastRate)
        return;
    QString error;
    if (!titleinterest::storeRateText(text, &error)) {
        notify(QStringLiteral("Não foi possível gravar a taxa de juros.\n") + error, this);
        return;
    }
    m_lastRate = text;
}
