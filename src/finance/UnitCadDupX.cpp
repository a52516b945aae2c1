#include "finance/UnitCadDupX.h"

#include "finance/FunctionKeys.h"
#include "finance/TitleSettlement.h"
#include "finance/UnitBusDupX.h"
#include "foundation/FieldRules.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitBiblioteca.h"
#include "foundation/UnitBuscaFor.h"
#include "foundation/UpperCaseEdit.h"
#include "platform/firebird/Connection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

using payables::Outcome;

namespace {

const QString kAlreadySettled = QStringLiteral("|          Titulo ja Baixado             |");
const QString kNumberTaken = QStringLiteral("Já existe um título com esse número; nada foi gravado.");
const QString kGone = QStringLiteral("Esse título foi excluído em outro terminal; nada foi gravado.");
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

QString money(const std::optional<Currency>& c)
{
    return c ? formatNumber(QStringLiteral("0.00"), *c) : QString();
}

QString dateText(const std::optional<QDate>& d)
{
    return d ? d->toString(kDateFormat) : QString();
}

QString codeText(const std::optional<std::int64_t>& c)
{
    return c ? QString::number(*c) : QString();
}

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
    guarded(QStringLiteral("Não foi possível ler os tipos de baixa."), [&] {
        for (const auto& t : titlesettlement::settlementTypes(m_ctx.main))
            m_types->addItem(FormatRightAligned(QStringLiteral("000"), 3, std::int64_t(t.codigo)) + u' ' + t.nome);
    });
    m_types->setCurrentIndex(-1);
    setMode(Mode::Browse);
    m_number->setFocus();
}

void TFormCadDupX::run(const WindowContext& ctx, QWidget* parent)
{
    TFormCadDupX form(ctx, parent);
    form.exec();
}

void TFormCadDupX::build()
{
    auto* outer = new QVBoxLayout(content());
    auto* grid = new QGridLayout;
    outer->addLayout(grid);

    buildTitleFields(grid, {QStringLiteral("Localizar duplicata no arquivo"),
                            QStringLiteral("Localizar fornecedor no arquivo"), QStringLiteral("Fornecedor"),
                            payables::kNameLength});
    for (QLineEdit* e : {m_amount, m_interest})
        makeUpperCase(e);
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

    chainTabOrder({m_number, m_search, m_party, m_partySearch, m_name, m_issued, m_due, m_paid, m_amount,
                   m_interest, m_obs, m_confirm, m_settle, m_close, m_types, m_bank, m_type, m_clearSettlement,
                   m_delete});

    const QList<std::pair<QLineEdit*, QWidget*>> enterRoad = {
        {m_party, m_name}, {m_name, m_issued},      {m_issued, m_due},  {m_due, m_amount},
        {m_paid, m_amount},   {m_amount, m_interest},  {m_interest, m_obs}, {m_obs, m_confirm},
        {m_bank, m_type},     {m_type, m_confirm},
    };
    for (const auto& [from, to] : enterRoad)
        connect(from, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });
    // Enter on an empty number goes to VOLTAR; Tab goes where Tab leads.
    connect(m_number, &QLineEdit::returnPressed, this, [this] {
        (m_number->text().trimmed().isEmpty() ? static_cast<QWidget*>(m_close) : m_party)->setFocus();
    });

    m_number->installEventFilter(this);
    whenLeft(m_number, [this] {
        // A title already on screen under this number is not read again.
        if (!(m_title && m_title->duplicata == m_number->text().trimmed()))
            lookUp();
    });
    whenLeft(m_party, [this] { checkSupplier(); });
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

    trackChanges({m_party, m_name, m_issued, m_due, m_paid, m_amount, m_interest, m_obs, m_bank, m_type});

    m_keys = new FunctionKeys(this);
    m_keys->press(QKeySequence(Qt::Key_F6), m_settle);
    m_keys->press(QKeySequence(Qt::Key_F7), m_confirm);
    m_keys->press(QKeySequence(Qt::Key_F8), m_close);
    m_keys->press(QKeySequence(Qt::Key_F9), m_search);
}

void TFormCadDupX::setMode(Mode mode)
{
    m_mode = mode;
    // A settlement is made only by BAIXAR, which writes its "C" entry.
    m_paid->setReadOnly(mode != Mode::Settling);
}

bool TFormCadDupX::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_number && event->type() == QEvent::FocusIn)
        m_obs->clear();
    return TitleWindow::eventFilter(watched, event);
}

bool TFormCadDupX::unsavedChanges() const
{
    return m_mode != Mode::Browse || HouseDialog::unsavedChanges();
}

void TFormCadDupX::showTitle(const payables::Title& t)
{
    m_title = t;
    m_number->setText(t.duplicata);
    m_party->setText(codeText(t.codigo));
    m_name->setText(t.nome);
    m_amount->setText(money(t.valor));
    m_interest->setText(money(t.juros));
    m_type->setText(codeText(t.tipo));
    m_bank->setText(t.banco);
    m_issued->setText(dateText(t.emissao));
    m_due->setText(dateText(t.vencimento));
    m_paid->setText(dateText(t.baixa));
    m_obs->setText(t.obs);
    changesSaved();
}

void TFormCadDupX::clearTitle()
{
    for (QLineEdit* e : {m_number, m_party, m_name, m_amount, m_interest, m_type, m_bank, m_issued, m_due, m_paid})
        e->clear();
    m_title.reset();
    setMode(Mode::Browse);
    changesSaved();
    m_number->setFocus();
}

void TFormCadDupX::lookUp()
{
    if (m_mode == Mode::NewTitle)
        return;
    QString number;
    if (!readTitleNumber(number))
        return;
    if (number.isEmpty()) {
        m_title.reset();
        setMode(Mode::Browse);
        return;
    }
    std::optional<payables::Title> title;
    if (!guarded(QStringLiteral("Não foi possível ler a duplicata."),
                 [&] { title = payables::titleByNumber(m_ctx.main, number); }))
        return;
    // Another title on screen ends the settlement of the one before.
    if (!(m_title && title && m_title->id == title->id))
        setMode(Mode::Browse);
    if (title) {
        showTitle(*title);
        return;
    }
    m_title.reset();
    if (ShowMessageDialog(QStringLiteral("Duplicata nao Localizada, Cadastra?"), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("2"), this) == QLatin1String("S")) {
        setMode(Mode::NewTitle);
        for (QLineEdit* e : {m_party, m_name, m_amount, m_interest, m_issued, m_due, m_paid})
            e->clear();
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
    if (!(m_title && m_title->duplicata == number))
        lookUp();
    return m_mode != Mode::NewTitle && m_title && m_title->duplicata == m_number->text().trimmed();
}

void TFormCadDupX::searchTitle()
{
    const std::optional<QString> picked = pickPayable(m_ctx, this);
    if (!picked || picked->trimmed().isEmpty()) {
        m_number->setFocus();
        return;
    }
    // The chosen title is shown whatever was being typed: a new entry ends here.
    std::optional<payables::Title> title;
    if (!guarded(QStringLiteral("Não foi possível ler a duplicata."),
                 [&] { title = payables::titleByNumber(m_ctx.main, picked->trimmed()); }))
        return;
    setMode(Mode::Browse);
    if (title)
        showTitle(*title);
    m_party->setFocus();
}

void TFormCadDupX::searchSupplier()
{
    const auto picked = TFormBuscaFor::pick(m_ctx.main, this);
    if (picked) {
        m_party->setText(*picked);
        guarded(QStringLiteral("Não foi possível ler o fornecedor."), [&] {
            if (const auto name = payables::supplierName(m_ctx.main, picked->toLongLong()))
                m_name->setText(*name);
        });
    }
    m_party->setFocus();
}

void TFormCadDupX::checkSupplier()
{
    if (m_mode != Mode::NewTitle || m_party->text().trimmed().isEmpty())
        return;
    bool ok = false;
    const qlonglong code = m_party->text().trimmed().toLongLong(&ok);
    if (!ok) {
        refuse(m_party, QStringLiteral("O valor de Codigo não é um número válido."));
        return;
    }
    std::optional<QString> name;
    if (!guarded(QStringLiteral("Não foi possível ler o fornecedor."),
                 [&] { name = payables::supplierName(m_ctx.main, code); }))
        return;
    if (name)
        m_name->setText(*name);
    else
        refuse(m_party, QStringLiteral("         Fornecedor não Cadastrado            "));
}

void TFormCadDupX::startSettlement()
{
    if (m_mode == Mode::NewTitle) {
        refuse(m_confirm, QStringLiteral("Confirme o novo título (F7) antes de baixá-lo."));
        return;
    }
    if (!titleOnScreen())
        return;
    if (m_title->settled()) {
        notify(kAlreadySettled, this);
        return;
    }
    setMode(Mode::Settling);
    // Selected, so the date typed is the whole date.
    m_paid->setFocus(Qt::TabFocusReason);
    m_paid->selectAll();
}

bool TFormCadDupX::readColumns(payables::Columns& out)
{
    const auto code = [this](QLineEdit* field, const QString& caption, std::optional<std::int64_t>& into) {
        const QString text = field->text().trimmed();
        if (text.isEmpty())
            return true;
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        if (!ok || v < 0 || v > std::numeric_limits<int>::max())
            return refuse(field, QStringLiteral("O valor de %1 não é um número válido.").arg(caption));
        into = v;
        return true;
    };
    const auto amount = [this](QLineEdit* field, const QString& caption, std::optional<Currency>& into) {
        if (field->text().trimmed().isEmpty())
            return true;
        Currency v;
        if (!readNumber(field, caption, v))
            return false;
        into = v;
        return true;
    };
    const auto text = [this](QLineEdit* field, const QString& caption, int length, std::optional<QString>& into) {
        QString v;
        if (!readText(field, caption, length, v))
            return false;
        into = v.trimmed();
        return true;
    };
    return code(m_party, QStringLiteral("Codigo"), out.codigo) &&
           text(m_name, QStringLiteral("Fornecedor"), payables::kNameLength, out.nome) &&
           readDate(m_issued, QStringLiteral("A Emissao"), out.emissao) &&
           readDate(m_due, QStringLiteral("O Vencimento"), out.vencimento) &&
           amount(m_amount, QStringLiteral("Valor"), out.valor) &&
           amount(m_interest, QStringLiteral("Juros"), out.juros) &&
           text(m_obs, QStringLiteral("Observações"), payables::kObsLength, out.obs) &&
           text(m_bank, QStringLiteral("Banco"), payables::kBankLength, out.banco) &&
           code(m_type, QStringLiteral("Tipo"), out.tipo);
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
        QString typed;
        payables::Columns columns;
        if (readText(m_number, QStringLiteral("Duplicata"), payables::kNumberLength, typed) && readColumns(columns))
            create(number, columns);
        return;
    }
    if (!titleOnScreen())
        return;
    payables::Columns columns;
    if (!readColumns(columns))
        return;
    if (m_mode == Mode::Settling)
        settle(columns);
    else
        save(columns);
}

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

void TFormCadDupX::create(const QString& number, const payables::Columns& columns)
{
    Outcome out = Outcome::Done;
    if (!guarded(QStringLiteral("O título não foi gravado."),
                 [&] { out = payables::createTitle(m_ctx.main, number, columns); }))
        return;
    if (!outcomeShown(out))
        clearTitle();
}

void TFormCadDupX::save(const payables::Columns& columns)
{
    const payables::Columns changed = payables::changedColumns(*m_title, columns);
    Outcome out = Outcome::Done;
    if (!guarded(QStringLiteral("O título não foi gravado."),
                 [&] { out = payables::saveTitle(m_ctx.main, m_title->id, changed); }))
        return;
    if (!outcomeShown(out))
        clearTitle();
}

void TFormCadDupX::settle(const payables::Columns& columns)
{
    std::optional<QDate> baixa;
    if (!readDate(m_paid, QStringLiteral("A Baixa"), baixa))
        return;
    if (!baixa) {
        refuse(m_paid, QStringLiteral("Informe a data da Baixa."));
        return;
    }
    const payables::Columns changed = payables::changedColumns(*m_title, columns);
    Outcome out = Outcome::Done;
    if (!guarded(QStringLiteral("A baixa do título não foi feita."),
                 [&] { out = payables::settleTitle(m_ctx.main, m_title->id, changed, *baixa); }))
        return;
    if (!outcomeShown(out))
        clearTitle();
}

void TFormCadDupX::clearSettlement()
{
    if (m_mode == Mode::NewTitle || !titleOnScreen())
        return;
    Outcome out = Outcome::Done;
    if (!guarded(QStringLiteral("A baixa do título não foi retirada."),
                 [&] { out = payables::clearSettlement(m_ctx.main, m_title->id); }))
        return;
    if (outcomeShown(out))
        return;
    m_title->baixa.reset();
    m_paid->clear();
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
