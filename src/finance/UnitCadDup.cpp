#include "finance/UnitCadDup.h"

#include "finance/FunctionKeys.h"
#include "finance/HandTitleNumber.h"
#include "finance/PaymentReceipt.h"
#include "finance/TitleInterest.h"
#include "finance/TitleSettlement.h"
#include "finance/UnitBusDup.h"
#include "foundation/AccessRules.h"
#include "foundation/CupomIni.h"
#include "foundation/Customers.h"
#include "foundation/Session.h"
#include "foundation/UnitBiblioteca.h"
#include "foundation/UnitBusca.h"
#include "foundation/UpperCaseEdit.h"
#include "platform/firebird/Connection.h"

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
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
constexpr int kNameLength = 39;

QString money(const Currency& c)
{
    return formatNumber(QStringLiteral("0.00"), c);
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
    resetPreview();
    readRegisterState();
    m_number->setFocus();
}

void TFormCadDup::run(const WindowContext& ctx, QWidget* parent, SaleViewer showSale)
{
    TFormCadDup form(ctx, std::move(showSale), parent);
    form.exec();
}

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
    m_form->setText(QStringLiteral("1"));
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

    // Enter goes down the title as it is typed; from the settlement date to the type.
    const QList<std::pair<QLineEdit*, QWidget*>> enterRoad = {
        {m_party, m_name}, {m_name, m_issued},     {m_issued, m_due},     {m_due, m_type},
        {m_paid, m_type},     {m_type, m_bank},       {m_bank, m_amount},    {m_amount, m_interest},
        {m_interest, m_seller}, {m_seller, m_form},   {m_form, m_confirm},
    };
    for (const auto& [from, to] : enterRoad)
        connect(from, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });
    connect(m_number, &QLineEdit::returnPressed, this, [this] {
        (m_party->isEnabled() ? static_cast<QWidget*>(m_party) : m_close)->setFocus();
    });

    connect(m_number, &QLineEdit::textEdited, this, [this] {
        resetPreview();
        m_paid->setEnabled(false);
    });
    whenLeft(m_number, [this] { lookUp(); });
    whenLeft(m_party, [this] { checkCustomer(); });
    whenLeft(m_paid, [this] {
        if (!parseDateEntry(m_paid->text()).date)
            m_paid->clear();
    });
    whenLeft(m_rate, [this] { keepRate(); });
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

void TFormCadDup::readRegisterState()
{
    int caixa = 0;
    guarded(QStringLiteral("Não foi possível ler o caixa aberto."), [&] { caixa = openRegisterNumber(m_ctx.local); });
    m_register->setText(caixa != 0 ? kRegisterOpenText : kRegisterClosedText);
    if (caixa != 0)
        return;
    // A closed register leaves the window to show only.
    for (QWidget* w : std::initializer_list<QWidget*>{m_confirm, m_number, m_party, m_name, m_type, m_bank, m_amount,
                                                      m_interest, m_seller, m_form, m_issued, m_due, m_types})
        w->setEnabled(false);
}

bool TFormCadDup::unsavedChanges() const
{
    return m_settling || m_newTitle;
}

void TFormCadDup::resetPreview()
{
    m_days->setText(titleinterest::daysText(0));
    m_totalRate->setText(titleinterest::rateText(Currency()));
    m_previewInterest->setText(titleinterest::interestText(Currency()));
}

void TFormCadDup::showTitle(const receivables::Title& t)
{
    m_number->setText(t.duplicata);
    m_party->setText(QString::number(t.codigo));
    m_name->setText(t.nome);
    m_amount->setText(money(t.valor));
    m_interest->setText(money(t.juros));
    m_seller->setText(QString::number(t.vendedor));
    m_type->setText(QString::number(t.tipo));
    m_bank->setText(t.banco);
    m_issued->setText(dateText(t.emissao));
    m_due->setText(dateText(t.vencimento));
    m_paid->setText(dateText(t.baixa));
}

void TFormCadDup::showTotals()
{
    bool ok = false;
    const int code = m_party->text().trimmed().toInt(&ok);
    if (!ok)
        return;
    guarded(QStringLiteral("Não foi possível somar os títulos do cliente."), [&] {
        const auto totals = receivables::customerTotals(m_ctx.main, code, today());
        m_toFall->setText(money(totals.toFall));
        m_overdue->setText(money(totals.overdue));
        m_total->setText(money(totals.total()));
    });
}

void TFormCadDup::lookUp()
{
    m_paid->setEnabled(true);
    for (QLabel* l : {m_toFall, m_overdue, m_total})
        l->setText(QStringLiteral("0,00"));
    QString number;
    if (!readTitleNumber(number))
        return;
    if (number.isEmpty()) {
        m_title.reset();
        m_close->setFocus();
        return;
    }
    std::optional<receivables::Title> title;
    if (!guarded(QStringLiteral("Não foi possível ler a duplicata."),
                 [&] { title = receivables::titleByNumber(m_ctx.main, number); }))
        return;
    m_title = title;
    if (!title) {
        if (ShowMessageDialog(QStringLiteral("Duplicata nao Localizada, Cadastra?"), QStringLiteral("ATENÇÃO"),
                              QStringLiteral("2"), this) == QLatin1String("S")) {
            m_newTitle = true;
            m_settling = false;
            for (QLineEdit* e : {m_party, m_name, m_amount, m_interest, m_issued, m_due, m_paid})
                e->clear();
            m_paid->setEnabled(false);
            m_party->setFocus();
        } else {
            m_number->clear();
            m_number->setFocus();
        }
        return;
    }
    m_newTitle = false;
    showTitle(*title);
    const auto rate = titleinterest::readRate(m_rate->text());
    const auto preview = titleinterest::preview(title->valor, rate.value_or(Currency()), title->vencimento, today());
    if (!preview)
        return; // not overdue: no preview, and the totals stay at zero
    m_days->setText(titleinterest::daysText(preview->days));
    m_totalRate->setText(titleinterest::rateText(preview->totalRate));
    m_previewInterest->setText(titleinterest::interestText(preview->interest));
    showTotals();
}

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
    m_number->setText(picked->trimmed());
    // As the look-up fills the title, without the preview.
    guarded(QStringLiteral("Não foi possível ler a duplicata."), [&] {
        m_title = receivables::titleByNumber(m_ctx.main, picked->trimmed());
        if (m_title)
            showTitle(*m_title);
    });
    if (m_title)
        showTotals();
    m_party->setFocus();
}

void TFormCadDup::searchCustomer()
{
    const auto picked = TFormBusca::pick(m_ctx.main, this);
    if (picked) {
        m_party->setText(*picked);
        guarded(QStringLiteral("Não foi possível ler o cliente."), [&] {
            if (const auto c = customers::find(m_ctx.main, picked->toInt()))
                m_name->setText(c->name.left(kNameLength));
        });
    }
    m_party->setFocus();
}

void TFormCadDup::checkCustomer()
{
    if (!m_newTitle || m_party->text().trimmed().isEmpty())
        return;
    bool ok = false;
    const int code = m_party->text().trimmed().toInt(&ok);
    if (!ok) {
        refuse(m_party, QStringLiteral("O Codigo do cliente não é um número válido."));
        return;
    }
    std::optional<customers::Customer> found;
    if (!guarded(QStringLiteral("Não foi possível ler o cliente."), [&] { found = customers::find(m_ctx.main, code); }))
        return;
    if (found)
        m_name->setText(found->name.left(kNameLength));
    else
        refuse(m_party, QStringLiteral("         Cliente não Cadastrado            "));
}

void TFormCadDup::startSettlement()
{
    if (!m_title) {
        refuse(m_number, QStringLiteral("Informe a duplicata a baixar."));
        return;
    }
    int caixa = 0;
    if (!guarded(QStringLiteral("Não foi possível ler o caixa aberto."),
                 [&] { caixa = openRegisterNumber(m_ctx.local); }))
        return;
    if (!m_title->open()) {
        notify(kAlreadySettled, this);
        return;
    }
    if (caixa == 0) {
        notify(kRegisterClosed, this);
        return;
    }
    m_newTitle = false;
    m_settling = true;
    m_paid->setText(today().toString(kDateFormat));
    m_paid->setEnabled(true);
    m_paid->setFocus();
}

void TFormCadDup::confirm()
{
    QString number;
    if (!readTitleNumber(number))
        return;
    if (number.isEmpty()) {
        refuse(m_number, QStringLiteral("Informe o número da duplicata."));
        return;
    }
    std::optional<receivables::Title> title;
    if (!guarded(QStringLiteral("Não foi possível ler a duplicata."),
                 [&] { title = receivables::titleByNumber(m_ctx.main, number); }))
        return;
    if (!title) {
        registerByHand();
        return;
    }
    if (!title->open()) {
        notify(kAlreadySettled, this);
        m_settling = false;
        return;
    }
    if (!parseDateEntry(m_paid->text()).date) {
        refuse(m_start, QStringLiteral("Para baixar a duplicata tecle F6."), MessageKind::Information);
        return;
    }
    m_title = title;
    settle();
}

bool TFormCadDup::registerByHand()
{
    if (const QString refusal = handTitleNumberRefusal(m_number->text()); !refusal.isEmpty())
        return refuse(m_number, refusal);
    bool ok = false;
    const int code = m_party->text().trimmed().toInt(&ok);
    if (!ok)
        return refuse(m_party, QStringLiteral("O Codigo do cliente não é um número válido."));
    QString name;
    if (!readText(m_name, QStringLiteral("Cliente"), kNameLength, name))
        return false;
    std::optional<QDate> issued;
    std::optional<QDate> due;
    if (!readDate(m_issued, QStringLiteral("A Emissao"), issued) || !readDate(m_due, QStringLiteral("O Vencimento"), due))
        return false;
    if (!due)
        return refuse(m_due, QStringLiteral("Informe o Vencimento."));
    Currency amount;
    if (!readNumber(m_amount, QStringLiteral("Valor"), amount))
        return false;
    if (amount <= Currency())
        return refuse(m_amount, QStringLiteral("O Valor deve ser maior que zero."));
    int seller = 0;
    if (!m_seller->text().trimmed().isEmpty()) {
        seller = m_seller->text().trimmed().toInt(&ok);
        if (!ok)
            return refuse(m_seller, QStringLiteral("O Vendedor não é um número válido."));
    }
    receivables::HandTitle t;
    t.duplicata = m_number->text().trimmed();
    t.codigo = code;
    t.nome = name.trimmed();
    t.emissao = issued.value_or(*due);
    t.vencimento = *due;
    t.valor = amount;
    t.vendedor = seller;
    if (!guarded(QStringLiteral("A duplicata não foi cadastrada."),
                 [&] { m_ctx.main.inTransaction([&](fb::Transaction& tr) { receivables::insertHandTitle(tr, t); }); }))
        return false;
    m_newTitle = false;
    clearTitle();
    return true;
}

bool TFormCadDup::settle()
{
    titlesettlement::Request r;
    r.duplicata = m_title->duplicata;
    if (!readNumber(m_amount, QStringLiteral("Valor"), r.received) ||
        !readNumber(m_interest, QStringLiteral("Juros/ -desc"), r.interest))
        return false;
    bool ok = false;
    r.fpagto = m_form->text().trimmed().toInt(&ok);
    if (!ok || r.fpagto <= 0)
        return refuse(m_form, QStringLiteral("A Forma Pgto não é um código válido."));
    if (const QString refusal = titlesettlement::refusal(r); !refusal.isEmpty())
        return refuse(r.received <= Currency() ? m_amount : m_interest, refusal);
    r.baixa = *parseDateEntry(m_paid->text()).date;
    r.terminal = m_ctx.session.terminal;

    titlesettlement::Outcome out;
    if (!guarded(QStringLiteral("A baixa da duplicata não foi feita."),
                 [&] { out = titlesettlement::settle(m_ctx.main, m_ctx.local, r); }))
        return false;
    switch (out.kind) {
    case titlesettlement::Outcome::RegisterClosed:
        notify(kRegisterClosed, this);
        return false;
    case titlesettlement::Outcome::NotFound:
        return refuse(m_number, QStringLiteral("Duplicata nao Localizada"));
    case titlesettlement::Outcome::AlreadySettled:
        notify(kAlreadySettled, this);
        m_settling = false;
        return false;
    case titlesettlement::Outcome::Settled:
        break;
    }
    if (out.complement)
        notify(QStringLiteral(" Foi gerado um titulo complementar de N. ") + *out.complement +
                   QStringLiteral(" com o saldo R$ ") + money(out.rest),
               this);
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

void TFormCadDup::printReceipt(const receivables::Title& t, const Currency& received, const Currency& interest, int caixa)
{
    const CompanyRow& company = m_ctx.session.company;
    paymentreceipt::Input in;
    in.companyName = company.empresa;
    in.companyAddress = company.endereco;
    in.companyCity = company.cidade;
    in.companyState = company.estado;
    in.companyCnpj = company.cnpj;
    in.customer = m_name->text();
    in.now = m_clock();
    in.caixa = caixa;
    in.terminal = m_ctx.session.terminal;
    in.title = t.duplicata;
    in.issued = m_issued->text();
    in.due = m_due->text();
    in.paid = m_paid->text();
    in.amount = received;
    in.interest = interest;
    paymentreceipt::print(in, this);
}

void TFormCadDup::clearTitle()
{
    for (QLineEdit* e : {m_number, m_party, m_name, m_amount, m_interest, m_seller, m_type, m_bank, m_issued, m_due,
                         m_paid})
        e->clear();
    m_title.reset();
    m_paid->setEnabled(false);
    m_number->setEnabled(true);
    m_party->setEnabled(true);
    resetPreview();
    m_number->setFocus();
}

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
        if (m_showSale)
            m_showSale(m_ctx, *sale, this);
    });
}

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
