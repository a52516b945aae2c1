/*
 * Shows one customer's running account as fixed-pitch text and posts a credit or a debit to it
 * against the terminal's open register. Loading a code fills the customer, the rows and the text
 * built from them together, and posting and reprinting work from that loaded state. A posting runs
 * its checks first, writes the entry, offers a voucher and then reloads the statement. A line of
 * the text leads back to its row, and from there to the sale whose receipt is shown again.
 */
#include "finance/UnitCR.h"

#include "finance/CurrentAccount.h"
#include "finance/MultiSettlement.h"
#include "finance/ReceivableLookups.h"
#include "finance/TitleListText.h"
#include "kit/ChoiceBox.h"
#include "kit/FieldRules.h"
#include "kit/PrintText.h"
#include "kit/RegisterPicker.h"
#include "kit/UnitBusca.h"
#include "kit/UnitBuscaFpagto.h"
#include "kit/UpperCaseEdit.h"
#include "kit/WindowContext.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/RegisterOpenings.h"
#include "store/Session.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

using namespace currentaccount;

namespace {

// The two default descriptions double as markers: kindChanged compares the field with them to tell
// an untouched default from the operator's own text.
const QString kCreditDescription = QStringLiteral("PAGAMENTO DIVERSOS");
const QString kDebitDescription = QStringLiteral("DÉBITO DIVERSOS");
// Fallback payment form, written in the two-digit shape that formText produces. formaLeft returns
// to it when the typed code cannot be loaded.
const QString kCashForm = QStringLiteral("01");

// Pads to at least two digits and never cuts: 1 becomes 01, 12 stays 12 and 123 stays 123.
QString formText(int code)
{
    return QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
}

// The label is owned by its parent and starts without text; the constructor sets the zero captions
// at its end.
QLabel* totalLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// Modal: exec returns when the window closes, so a form on the stack lives long enough.
void TFormCR::run(const WindowContext& ctx, QWidget* parent)
{
    TFormCR form(ctx, parent);
    form.exec();
}

// The context is kept by reference, so the caller's object must outlive the window. Widgets are
// built first and signals connected afterwards, because the handlers reach widgets from every part
// of the form.
TFormCR::TFormCR(const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral("CONTA-CORRENTE DO CLIENTE"), parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormCR"));
    setWindowTitle(QStringLiteral("Conta-corrente do cliente"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(12, 10, 12, 10);

    auto* top = new QHBoxLayout;
    Edit1 = named(new QLineEdit(QStringLiteral("0"), content()), "Edit1");
    fieldrules::makeDigitsField(Edit1);
    Edit1->setFixedWidth(110);
    Edit1->setToolTip(QStringLiteral("Digite o código e pressione Enter"));
    auto* codeCaption = new QLabel(QStringLiteral("Cliente"), content());
    codeCaption->setBuddy(Edit1);
    SpeedButton2 = houseButton("SpeedButton2", QStringLiteral("..."), QStringLiteral("Pesquisa de Clientes (F2)"));
    SpeedButton2->setFixedWidth(48);
    Label13 = named(new QLabel(QStringLiteral("Informe o cliente para consultar a conta-corrente"), content()), "Label13");
    QFont bold = Label13->font();
    bold.setBold(true);
    Label13->setFont(bold);
    top->addWidget(codeCaption);
    top->addWidget(Edit1);
    top->addWidget(SpeedButton2);
    top->addWidget(Label13, 1);
    layout->addLayout(top);

    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The statement's columns line up only in a fixed-pitch font, so the system's fixed font
    // stands behind Consolas as the fallback.
    fixed.setFamilies({QStringLiteral("Consolas"), fixed.family()});
    fixed.setPointSize(9);
    ImpLudra = named(new QPlainTextEdit(content()), "ImpLudra");
    ImpLudra->setReadOnly(true);
    ImpLudra->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Wrapping would fold long statement lines and break the columns.
    ImpLudra->setLineWrapMode(QPlainTextEdit::NoWrap);
    ImpLudra->setTabChangesFocus(true);
    ImpLudra->setFont(fixed);
    ImpLudra->setToolTip(QStringLiteral("Enter ou duplo clique numa venda: reimprime o cupom"));
    // Key presses reach the text edit itself but mouse events go to its viewport, so the filter
    // has to sit on both objects.
    ImpLudra->installEventFilter(this);
    ImpLudra->viewport()->installEventFilter(this);
    layout->addWidget(ImpLudra, 1);

    auto* totals = new QHBoxLayout;
    Label17 = totalLabel("Label17", content());
    Label18 = totalLabel("Label18", content());
    Label20 = totalLabel("Label20", content());
    totals->addWidget(Label17);
    totals->addSpacing(24);
    totals->addWidget(Label18);
    totals->addSpacing(24);
    totals->addWidget(Label20);
    totals->addStretch();
    layout->addLayout(totals);

    auto* entry = new QGridLayout;
    MaskEdit1 = named(new QLineEdit(content()), "MaskEdit1");
    makeDateField(MaskEdit1);
    addRow(entry, 0, 0, QStringLiteral("Data"), MaskEdit1);
    Edit2 = named(new QLineEdit(QStringLiteral("0,00"), content()), "Edit2");
    Edit2->setAlignment(Qt::AlignRight);
    addRow(entry, 1, 0, QStringLiteral("Valor"), Edit2);
    RadioGroup1 = named(new QGroupBox(QStringLiteral("Tipo de lançamento"), content()), "RadioGroup1");
    auto* kinds = new QHBoxLayout(RadioGroup1);
    m_credit = named(new QRadioButton(QStringLiteral("Crédito"), RadioGroup1), "RadioCredito");
    m_debit = named(new QRadioButton(QStringLiteral("Débito"), RadioGroup1), "RadioDebito");
    // Checked before toggled is connected, so kindChanged does not run while the window is being
    // built. The starting description and button caption are therefore written for a credit by
    // hand.
    m_credit->setChecked(true);
    kinds->addWidget(m_credit);
    kinds->addWidget(m_debit);
    choiceGroup({m_credit, m_debit}, RadioGroup1);
    entry->addWidget(RadioGroup1, 0, 2, 2, 1);
    Edit3 = named(new QLineEdit(kCreditDescription, content()), "Edit3");
    makeUpperCase(Edit3);
    addRow(entry, 2, 0, QStringLiteral("Descrição"), Edit3, 3);
    fpagto = named(new QLineEdit(kCashForm, content()), "fpagto");
    fieldrules::makeDigitsField(fpagto, 4);
    fpagto->setFixedWidth(60);
    SpeedButton9 = houseButton("SpeedButton9", QStringLiteral("..."), QStringLiteral("Pesquisa de Formas (F2)"));
    SpeedButton9->setFixedWidth(48);
    Nomefpagto = named(new QLabel(QStringLiteral("DINHEIRO"), content()), "Nomefpagto");
    auto* form = new QHBoxLayout;
    form->addWidget(fpagto);
    form->addWidget(SpeedButton9);
    form->addWidget(Nomefpagto, 1);
    Label19 = named(new QLabel(QStringLiteral("Forma de pagamento"), content()), "Label19");
    Label19->setBuddy(fpagto);
    entry->addWidget(Label19, 3, 0);
    entry->addLayout(form, 3, 1, 1, 3);
    entry->setColumnStretch(3, 1);
    layout->addLayout(entry);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    BitBtn1 = houseButton("BitBtn1", QStringLiteral("CONFIRMAR CRÉDITO"));
    BitBtn2 = houseButton("BitBtn2", QStringLiteral("VOLTAR"));
    actions->addWidget(BitBtn1);
    actions->addWidget(BitBtn2);
    layout->addLayout(actions);

    resize(1000, 640);
    chainTabOrder({Edit1, SpeedButton2, ImpLudra, MaskEdit1, Edit2, m_credit, m_debit, Edit3, fpagto, SpeedButton9,
                   BitBtn1, BitBtn2});

    registerpicker::attach(Edit1, SpeedButton2, [this](QWidget* parent) -> std::optional<int> {
        const std::optional<QString> code = TFormBusca::pick(m_ctx.main, parent);
        bool ok = false;
        const int n = code ? code->trimmed().toInt(&ok) : 0;
        // A cancelled search leaves ok false, so it ends here together with text that is not a
        // number and codes of zero or less.
        if (!ok || n <= 0)
            return std::nullopt;
        // The picker writes the code into the field on return; the statement follows it.
        QTimer::singleShot(0, this, [this] {
            CarregarExtrato();
            if (!FClienteCarregado.isEmpty())
                Edit2->setFocus(Qt::OtherFocusReason);
        });
        return n;
    }, false);
    // Enter reloads even when the code is the one already loaded, which makes it a way to refresh
    // the statement. Leaving the field reloads only after a change.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] {
        CarregarExtrato();
        if (!FClienteCarregado.isEmpty()) {
            Edit2->setFocus(Qt::OtherFocusReason);
            Edit2->selectAll();
        }
    });
    whenLeft(Edit1, [this](QWidget* landed, Qt::FocusReason) {
        // Moving to the search button must not validate a half-typed code that the search is about
        // to replace, and a field losing focus because the window closes must not raise a message.
        if (landed == SpeedButton2 || !isVisible())
            return;
        // The comparison is on text as typed, so 7 and 007 count as different and cause a reload.
        if (Edit1->text().trimmed() != FClienteCarregado)
            CarregarExtrato();
    });
    registerpicker::attach(fpagto, SpeedButton9, [this](QWidget* parent) -> std::optional<int> {
        const std::optional<QString> code = TFormBuscaFpagto::pick(m_ctx.main, parent);
        bool ok = false;
        const int n = code ? code->trimmed().toInt(&ok) : 0;
        // Only a missing or unreadable code is dropped here; unlike the customer search, this one
        // lets zero through to the lookup.
        if (!ok)
            return std::nullopt;
        // Queued so that formaLeft reads the field after the picked code has been written into it.
        QTimer::singleShot(0, this, [this] { formaLeft(); });
        return n;
    }, false);
    connect(MaskEdit1, &QLineEdit::returnPressed, Edit2, [this] { Edit2->setFocus(Qt::TabFocusReason); });
    connect(Edit2, &QLineEdit::returnPressed, BitBtn1, [this] { BitBtn1->setFocus(Qt::TabFocusReason); });
    connect(fpagto, &QLineEdit::returnPressed, BitBtn1, [this] { BitBtn1->setFocus(Qt::TabFocusReason); });
    whenLeft(fpagto, [this] { formaLeft(); }, LeftTiming::AtOnce);
    // One connection covers both kinds: the two buttons exclude each other, so choosing the debit
    // also toggles the credit button.
    connect(m_credit, &QRadioButton::toggled, this, [this] { kindChanged(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormCR::Confirmar);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    MaskEdit1->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    Label17->setText(QStringLiteral("Débitos: R$ 0,00"));
    Label18->setText(QStringLiteral("Créditos: R$ 0,00"));
    Label20->setText(QStringLiteral("Saldo: R$ 0,00"));
}

// Selecting the initial zero lets the first digit typed replace it.
void TFormCR::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    Edit1->setFocus();
    Edit1->selectAll();
}

// Both gestures come down to a text block number. That number equals the statement line index
// because the text is the statement's lines joined by single line breaks. Returning true keeps the
// text edit from also acting on the event, such as selecting the double-clicked word.
bool TFormCR::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ImpLudra && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The keyboard's double click: the line under the caret.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            reprintLine(ImpLudra->textCursor().blockNumber());
            return true;
        }
    }
    if (watched == ImpLudra->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        reprintLine(ImpLudra->cursorForPosition(mouse->position().toPoint()).blockNumber());
        return true;
    }
    return HouseDialog::eventFilter(watched, event);
}

bool TFormCR::credit() const
{
    return m_credit->isChecked();
}

// Gives 0 when the terminal has no control row or the read fails, so the caller needs a single
// test: zero or less means no posting.
int TFormCR::openRegister()
{
    int caixa = 0;
    guarded(QStringLiteral("Não foi possível ler o caixa deste terminal."), [&] {
        const auto row = registeropenings::controlRow(m_ctx.local);
        caixa = row ? row->open : 0;
    });
    return caixa;
}

void TFormCR::CarregarExtrato()
{
    // Everything about the previous customer goes before the first step that can fail. Whichever
    // early return is taken, FClienteCarregado stays empty and Confirmar cannot post to the
    // customer shown before.
    ImpLudra->clear();
    FClienteCarregado.clear();
    m_customer = {};
    m_rows.clear();
    m_statement = {};
    const QString code = Edit1->text().trimmed();
    // An empty field or a plain zero means that no customer has been chosen yet; it gets a prompt
    // in the label and no refusal.
    if (code.isEmpty() || code == QLatin1String("0")) {
        Label13->setText(QStringLiteral("Informe o código do cliente"));
        return;
    }
    const std::optional<int> typed = typedCustomerCode(code);
    if (!typed) {
        Label13->setText(QStringLiteral("Informe o código do cliente"));
        refuse(Edit1, kCustomerCodeRefusal);
        Edit1->selectAll();
        return;
    }
    std::optional<receivablelookups::ReceiptCustomer> customer;
    // Both reads share one guard, so a failure in either leaves the customer unloaded. The rows
    // are asked for only once the customer is known to exist.
    const bool read = guarded(QStringLiteral("Não foi possível consultar a conta-corrente do cliente."), [&] {
        customer = receivablelookups::receiptCustomer(m_ctx.main, *typed);
        if (customer)
            m_rows = receivables::accountStatement(m_ctx.main, *typed);
    });
    if (!read)
        return;
    if (!customer) {
        Label13->setText(QStringLiteral("Cliente não localizado"));
        refuse(Edit1, QStringLiteral("Cliente de código %1 não localizado.").arg(code));
        Edit1->selectAll();
        return;
    }
    // Set only after both reads succeeded, which is why the other methods can take a non-empty
    // value as proof of a loaded customer. It holds the text as typed, while m_customer holds the
    // number.
    FClienteCarregado = code;
    m_customer = {*typed, customer->nome, customer->endereco, customer->cidade, customer->estado};
    Label13->setText(QStringLiteral("Cliente %1 - %2").arg(code, customer->nome));
    // The statement must be built from m_rows as they stand: reprintLine uses the row index it
    // gets from the statement to look into that same vector.
    m_statement = currentaccount::statement(m_rows);
    ImpLudra->setPlainText(m_statement.lines.join(u'\n'));
    Label17->setText(QStringLiteral("Débitos: R$ ") + money(m_statement.debits));
    Label18->setText(QStringLiteral("Créditos: R$ ") + money(m_statement.credits));
    Label20->setText(QStringLiteral("Saldo: R$ ") + money(m_statement.balance));
    // The caret ends at the start of the last line, so the view is not pushed sideways and Enter
    // acts on that line straight away.
    ImpLudra->moveCursor(QTextCursor::End);
    ImpLudra->moveCursor(QTextCursor::StartOfBlock);
    ImpLudra->verticalScrollBar()->setValue(ImpLudra->verticalScrollBar()->maximum());
}

// On success the field is rewritten in two digits and the name shown, so 1 becomes 01. On failure
// field and label stay untouched and the caller decides: formaLeft falls back to cash, Confirmar
// refuses.
bool TFormCR::CarregarFormaPagamento(const QString& code)
{
    bool ok = false;
    const int cd = code.trimmed().toInt(&ok);
    if (!ok)
        return false;
    std::optional<QString> name;
    if (!guarded(QStringLiteral("Não foi possível consultar a forma de pagamento."),
                 [&] { name = paymentFormName(m_ctx.main, cd); }) ||
        !name)
        return false;
    fpagto->setText(formText(cd));
    Nomefpagto->setText(*name);
    return true;
}

// A code that cannot be loaded is replaced by the cash form without a message. The label reports
// an unregistered form only when the cash form cannot be loaded either.
void TFormCR::formaLeft()
{
    if (CarregarFormaPagamento(fpagto->text()))
        return;
    fpagto->setText(kCashForm);
    if (!CarregarFormaPagamento(kCashForm))
        Nomefpagto->setText(QStringLiteral("FORMA NÃO CADASTRADA"));
}

// Only a credit carries a payment form, so a debit hides those widgets. The code stays in the
// hidden field and is there again when the operator switches back.
void TFormCR::kindChanged()
{
    const bool isCredit = credit();
    // The casts give the braced list a single element type, since the labels, the field and the
    // button are different classes.
    for (QWidget* w : {static_cast<QWidget*>(Label19), static_cast<QWidget*>(fpagto),
                       static_cast<QWidget*>(SpeedButton9), static_cast<QWidget*>(Nomefpagto)})
        w->setVisible(isCredit);
    BitBtn1->setText(isCredit ? QStringLiteral("CONFIRMAR CRÉDITO") : QStringLiteral("CONFIRMAR DÉBITO"));
    // This is the default of the kind just left. Switching to debit turns PAGAMENTO DIVERSOS into
    // DÉBITO DIVERSOS, while a description the operator typed does not match and is kept.
    const QString from = isCredit ? kDebitDescription : kCreditDescription;
    if (Edit3->text().trimmed().compare(from, Qt::CaseInsensitive) == 0)
        Edit3->setText(isCredit ? kCreditDescription : kDebitDescription);
}

void TFormCR::Confirmar()
{
    // A code typed but not yet loaded is loaded first, so the entry goes to the customer shown on
    // screen. If that fails, FClienteCarregado is empty and nothing is posted.
    if (Edit1->text().trimmed() != FClienteCarregado)
        CarregarExtrato();
    if (FClienteCarregado.isEmpty())
        return;
    const DateEntry date = parseDateEntry(MaskEdit1->text());
    if (!date.valid || !date.date) {
        refuse(MaskEdit1, QStringLiteral("Informe uma data válida para o lançamento."));
        return;
    }
    // Unreadable text becomes zero and gets the same refusal as zero. Rounding comes before the
    // test, so an amount that vanishes when rounded to cents is refused too.
    const std::optional<Currency> typed = multisettlement::readAmount(Edit2->text());
    const Currency amount = typed ? typed->roundedToCents() : Currency();
    if (amount <= Currency()) {
        refuse(Edit2, QStringLiteral("Informe um valor maior que zero."));
        Edit2->selectAll();
        return;
    }
    const QString description = Edit3->text().trimmed();
    if (description.isEmpty()) {
        refuse(Edit3, QStringLiteral("Informe a descrição do lançamento."));
        return;
    }
    const bool isCredit = credit();
    // Unlike leaving the field, confirming does not swap a bad code for cash. A debit skips the
    // check and is posted with form 0.
    if (isCredit && !CarregarFormaPagamento(fpagto->text())) {
        refuse(fpagto, QStringLiteral("A forma de pagamento informada não existe."));
        return;
    }
    // Read at the moment of posting, because the register may have been opened or closed since the
    // window came up.
    const int caixa = openRegister();
    if (caixa <= 0) {
        Label13->setText(QStringLiteral("Caixa fechado - lançamento não permitido"));
        ShowMessage(MessageKind::Warning, QStringLiteral("Abra o caixa antes de lançar crédito ou débito."), this);
        return;
    }

    // One clock reading serves both the entry and the voucher, so the two carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    receivables::AccountEntry e;
    e.credit = isCredit;
    e.codigo = m_customer.code;
    // This field takes the description of the entry; the customer is identified by codigo alone.
    e.nome = description;
    e.date = *date.date;
    e.valor = amount;
    e.fpagto = isCredit ? fpagto->text().trimmed().toInt() : 0;
    e.caixa = caixa;
    e.terminal = m_ctx.session.terminal;
    e.hora = now.toString(QStringLiteral("dd/MM/yy HH:mm:ss"));
    receivables::PostedEntry posted;
    // Disabled during the write so a second click cannot post the entry twice. Disabling a button
    // also takes its focus away, which is why the failure path gives it back.
    BitBtn1->setEnabled(false);
    const bool written = guarded(QStringLiteral("Não foi possível gravar o lançamento."),
                                 [&] { posted = receivables::postAccountEntry(m_ctx.main, e); });
    BitBtn1->setEnabled(true);
    if (!written) {
        BitBtn1->setFocus(Qt::OtherFocusReason);
        return;
    }

    Voucher v;
    v.credit = isCredit;
    v.number = posted.id;
    v.now = now;
    v.caixa = caixa;
    v.terminal = m_ctx.session.terminal;
    const CompanyRow& company = m_ctx.session.company;
    v.companyName = company.empresa;
    v.companyAddress = company.endereco;
    v.companyCity = company.cidade;
    v.companyState = company.estado;
    v.customerCode = m_customer.code;
    v.customerName = m_customer.nome;
    v.customerAddress = m_customer.endereco;
    v.customerCity = m_customer.cidade;
    v.customerState = m_customer.estado;
    v.description = description;
    v.formCode = fpagto->text().trimmed();
    v.formName = Nomefpagto->text();
    // The balance before the entry comes from the posting, not from the statement on screen, which
    // may have been loaded before other entries were made.
    v.previousBalance = posted.previousBalance;
    v.amount = amount;
    QStringList voucher = MontarComprovante(v);
    // The entry is already stored at this point, so the answer decides only about printing, and a
    // printing error is reported without undoing anything.
    if (ShowMessageDialog(QStringLiteral("Lançamento gravado com sucesso.\nDeseja imprimir o comprovante?"),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("2"), this) == QLatin1String("S")) {
        TextPrintRequest request;
        request.parent = this;
        PrintTextOrView(TextPrintout::CurrentAccountVoucher, voucher, [this](const QString& error) {
            ShowMessage(MessageKind::Error, QStringLiteral("Não foi possível imprimir o comprovante.\n") + error, this);
        }, request);
    }

    // Readies the form for another entry of the same kind: amount and description go back to their
    // defaults, while date and payment form keep their values. The reload then brings the new
    // entry into the statement.
    Edit2->setText(QStringLiteral("0,00"));
    Edit3->setText(isCredit ? kCreditDescription : kDebitDescription);
    CarregarExtrato();
    Edit2->setFocus(Qt::OtherFocusReason);
    Edit2->selectAll();
}

void TFormCR::reprintLine(int line)
{
    const int row = m_statement.rowOfLine(line);
    // A line outside the text is ignored in silence, while one inside it with no row behind it
    // gets the message.
    if (row < 0 || std::size_t(row) >= m_rows.size()) {
        // The heading and the rules carry no sale.
        if (line >= 0 && line < int(m_statement.lines.size()))
            ShowMessage(MessageKind::Information, QStringLiteral("Venda não localizada para reimpressão."), this);
        return;
    }
    const receivables::AccountLine& r = m_rows[std::size_t(row)];
    if (r.nfiscal <= 0)
        return; // an entry of this window
    std::optional<ReprintSale> sale;
    // The sale is looked up by number together with register, terminal and customer. A failed read
    // ends here; a read that finds no sale gets its own message below.
    if (!guarded(QStringLiteral("Não foi possível ler a venda."),
                 [&] { sale = saleForReprint(m_ctx.main, r.nfiscal, r.caixa, r.terminal, m_customer.code); }))
        return;
    if (!sale) {
        ShowMessage(MessageKind::Information, QStringLiteral("Venda não localizada para reimpressão."), this);
        return;
    }
    Reprint p;
    p.companyName = m_ctx.session.company.empresa;
    p.companyAddress = m_ctx.session.company.endereco;
    p.sale = *sale;
    // Read at each reprint, so a changed footer shows without reopening the window.
    p.footer = readSettingLines(apppaths::settingsFile(QStringLiteral("Comanda.INI")));
    ShowTextInViewer(reprintText(p), this);
}
