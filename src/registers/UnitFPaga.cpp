#include "registers/UnitFPaga.h"

#include "foundation/RegisterListPanel.h"
#include "foundation/UpperCaseEdit.h"
#include "foundation/WindowContext.h"
#include "foundation/WindowRegistry.h"
#include "platform/firebird/Connection.h"
#include "registers/PaymentFormRegister.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace pf = paymentformregister;

namespace {

const QString kListFailure = QStringLiteral("Não foi possível ler as formas de pagamento.");

const QString kNotes = QStringLiteral(
    "Considerações:\n\n"
    "- Nunca mude o codigo 01 - Dinheiro, 02-Cheques Pre pois \no \nsistema reservou esses codigos para essas forma de "
    "\npagamentos\n\n"
    "- BX - Marcar S para os tipos como cartão e outras formas \nde \npagamenos, assim o sistema lanca um debito e um "
    "credito \nao \nmesmo tempo na conta do cliente\n\n"
    "- BX - Marcar N para os casos como conta corrente, assim \no \nvalor fica em aberto na conta do cliente\n\n"
    "- Cuidado ao excluir forma de pagamento, pois se ja houver \npagamentos realizados com esse codigo, isso poderá "
    "trazer \nerro \nnos relatorios\n\n"
    "- O codigo da forma de pagamento não pode ultrapassar 2 \ndigitos");

} // namespace

void TFormFPaga::run(fb::Connection& main, QWidget* parent)
{
    TFormFPaga form(main, parent);
    form.exec();
}

TFormFPaga::~TFormFPaga() = default;

TFormFPaga::TFormFPaga(fb::Connection& main, QWidget* parent)
    : HouseDialog(QStringLiteral("Formas de Pagamento"), parent), m_db(main)
{
    setObjectName(QStringLiteral("FormFPaga"));
    setWindowTitle(QStringLiteral(":: Formas de Pagamentos ::"));
    auto* layout = new QHBoxLayout(content());
    layout->setContentsMargins(8, 6, 8, 8);

    auto* left = new QVBoxLayout;
    auto* fields = new QGridLayout;
    m_code = named(new QLineEdit(content()), "Edit1");
    m_code->setMaxLength(9);
    // At once: the fields show the code's form before the next key lands in them.
    whenLeft(m_code, [this] { codeLeft(); }, LeftTiming::AtOnce);
    m_name = named(new QLineEdit(content()), "Edit2");
    m_settlement = named(new QLineEdit(content()), "Edit3");
    m_settlement->setMaxLength(1);
    m_dav = named(new QLineEdit(content()), "Edit4");
    m_dav->setMaxLength(2);
    for (QLineEdit* e : {m_code, m_name, m_settlement, m_dav})
        makeUpperCase(e);
    addRow(fields, 0, 0, pf::kCodeCaption, m_code);
    addRow(fields, 1, 0, QStringLiteral("Nome"), m_name);
    addRow(fields, 2, 0, QStringLiteral("Baixa automatica"), m_settlement);
    addRow(fields, 3, 0, QStringLiteral(" DAV (S/N)"), m_dav);
    fields->setColumnStretch(1, 1);
    left->addLayout(fields);
    auto* confirm = houseButton("BitBtn1", QStringLiteral("&Confirme"));
    left->addWidget(confirm);
    auto* notes = named(new QPlainTextEdit(kNotes, content()), "Memo1");
    notes->setReadOnly(true);
    notes->setFocusPolicy(Qt::NoFocus);
    left->addWidget(notes, 1);
    auto* bar = new QHBoxLayout;
    auto* newForm = houseButton("SpeedButton1", QStringLiteral("&Novo"));
    auto* remove = houseButton("SpeedButton3", QStringLiteral("&Excluir"));
    auto* leave = houseButton("SpeedButton7", QStringLiteral("&Retornar"));
    for (QPushButton* b : {newForm, remove, leave})
        bar->addWidget(b);
    left->addLayout(bar);
    layout->addLayout(left, 1);

    m_list = new RegisterListPanel(m_db,
                                   listSetupOf(m_db, pf::registerTable().engine(),
                                               {QStringLiteral("DBGrid1"),
                                                {QStringLiteral("CD"), QStringLiteral("NOME"), QStringLiteral("BX"),
                                                 QStringLiteral("DAV")},
                                                {50, 200, 40},
                                                kListFailure,
                                                QStringLiteral("Não foi possível ler a primeira forma de pagamento."),
                                                QStringLiteral("Não foi possível ler a última forma de pagamento.")}),
                                   this);
    m_list->showGridOnly();
    layout->addWidget(m_list->grid(), 1);

    chainTabOrder({m_code, m_name, m_settlement, m_dav, confirm, newForm, remove, leave, m_list->grid()});

    connect(m_list, &RegisterListPanel::chosen, this, &TFormFPaga::showRow);
    connect(confirm, &QPushButton::clicked, this, &TFormFPaga::confirm);
    connect(newForm, &QPushButton::clicked, this, &TFormFPaga::proposeNew);
    connect(remove, &QPushButton::clicked, this, &TFormFPaga::remove);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);

    reloadList(QString());
    showFirst();
    resize(860, 560);
}

void TFormFPaga::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    m_code->setFocus();
    m_code->selectAll();
}

void TFormFPaga::reloadList(const QString& key)
{
    guarded(kListFailure, [&] { m_list->reload(key); });
}

void TFormFPaga::fill(const std::optional<pf::PaymentForm>& row)
{
    m_name->setText(row ? row->nome.trimmed() : QString());
    m_settlement->setText(row ? row->bx.trimmed() : QString());
    if (row)
        m_dav->setText(row->dav.trimmed());
}

void TFormFPaga::showRow(const QString& key)
{
    const std::optional<int> cd = pf::parseCode(key);
    std::optional<pf::PaymentForm> row;
    if (cd && !guarded(kListFailure, [&] { row = pf::byCode(m_db, *cd); }))
        return;
    m_code->setText(row ? pf::codeText(row->cd) : QStringLiteral("00"));
    fill(row);
    if (!row)
        m_dav->clear();
}

void TFormFPaga::showFirst()
{
    std::optional<pf::PaymentForm> row;
    guarded(kListFailure, [&] { row = pf::first(m_db); });
    showRow(row ? QString::number(row->cd) : QString());
}

void TFormFPaga::codeLeft()
{
    // A text that is no code stays as typed, to be refused at "Confirme"; an unknown code keeps DAV.
    const std::optional<int> cd = pf::parseCode(m_code->text());
    std::optional<pf::PaymentForm> row;
    if (cd) {
        m_code->setText(pf::codeText(*cd));
        if (!guarded(kListFailure, [&] { row = pf::byCode(m_db, *cd); }))
            return;
    }
    fill(row);
}

void TFormFPaga::proposeNew()
{
    std::optional<int> cd;
    if (!guarded(QStringLiteral("Não foi possível obter o próximo código."), [&] { cd = pf::proposedCode(m_db); }))
        return;
    if (!cd)
        return void(refuse(m_code, pf::kNoFreeCode));
    m_code->setText(QString::number(*cd));
    m_name->clear();
    m_settlement->clear();
    m_dav->clear();
    m_code->setFocus();
    m_code->end(false);
}

void TFormFPaga::confirm()
{
    const pf::Entry entry{m_code->text(), m_name->text(), m_settlement->text(), m_dav->text()};
    pf::SaveResult result;
    if (!guarded(QStringLiteral("A forma de pagamento não foi gravada."), [&] { result = pf::save(m_db, entry); }))
        return;
    if (!result.ok())
        return void(refuse(m_code, result.refusal));
    m_code->setText(pf::codeText(result.saved.cd));
    m_settlement->setText(result.saved.bx);
    m_dav->setText(result.saved.dav);
    reloadList(QString::number(result.saved.cd));
    m_code->setFocus();
    m_code->selectAll();
}

void TFormFPaga::remove()
{
    const std::optional<int> cd = pf::parseCode(m_code->text());
    if (cd && !pf::deleteRefusal(*cd).isEmpty())
        return void(refuse(m_code, pf::deleteRefusal(*cd)));
    if (AskDefaultNo(QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("ATENÇÃO"), this) && cd)
        guarded(QStringLiteral("A forma de pagamento não foi excluída."), [&] { pf::remove(m_db, *cd); });
    reloadList(QString());
    showFirst();
    m_code->setFocus();
}

void registerPaymentFormWindows()
{
    windowregistry::add(QStringLiteral("TFormFPaga"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormFPaga::run(ctx.main, parent); });
}
