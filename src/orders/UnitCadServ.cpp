/*
 * Runs the window that lists the services with their prices and lets one be added, changed or
 * deleted. Choosing a row in the grid loads that service into the three fields and keeps a copy in
 * m_shown, which tells save and remove which stored service they act on; an empty m_shown means a
 * new one. After each successful write the list is read again and the fields are refilled from it.
 * Checking and storing are left to the servicelist functions, while this code shows their refusals
 * at the field concerned.
 */
#include "orders/UnitCadServ.h"

#include "kit/RegisterListPanel.h"
#include "kit/UpperCaseEdit.h"
#include "orders/ServicePriceList.h"
#include "platform/firebird/Connection.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sl = servicelist;

namespace {

// The value field starts from this text and returns to it when cleared, so a new service begins
// with a price of zero rather than an empty field.
const QString kZero = QStringLiteral("0,00");

} // namespace

void TFormCadServ::run(fb::Connection& main, QWidget* parent)
{
    TFormCadServ form(main, parent);
    form.exec();
}

TFormCadServ::TFormCadServ(fb::Connection& main, QWidget* parent)
    : HouseDialog(QStringLiteral("CADASTRO DE SERVIÇOS"), parent), m_db(main)
{
    setObjectName(QStringLiteral("FormCadServ"));
    setWindowTitle(QStringLiteral("Cadastro de serviços"));
    auto* layout = new QVBoxLayout(content());
    auto* hint = named(new QLabel(QStringLiteral("Selecione um serviço na grade para alterar ou clique em Novo."),
                                  content()),
                       "LabelDica");
    layout->addWidget(hint);

    auto* grid = new QGridLayout;
    m_codigo = named(new QLineEdit(content()), "EditCodigo");
    // The length limits come from the register's own table definition, so the fields follow it if
    // a column changes size.
    makeTextField(m_codigo, sl::registerTable().length(QStringLiteral("CODIGO")));
    makeUpperCase(m_codigo);
    m_nome = named(new QLineEdit(content()), "EditNome");
    makeTextField(m_nome, sl::registerTable().length(QStringLiteral("NOME")));
    makeUpperCase(m_nome);
    m_valor = named(new QLineEdit(kZero, content()), "EditValor");
    m_valor->setAlignment(Qt::AlignRight);
    addRow(grid, 0, 0, QStringLiteral("Código"), m_codigo);
    addRow(grid, 1, 0, QStringLiteral("Serviço"), m_nome);
    addRow(grid, 2, 0, QStringLiteral("Valor"), m_valor);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    m_novo = houseButton("BtnNovo", QStringLiteral("&NOVO"));
    m_salvar = houseButton("BtnSalvar", QStringLiteral("&SALVAR"));
    m_excluir = houseButton("BtnExcluir", QStringLiteral("&EXCLUIR"));
    m_voltar = houseButton("BtnVoltar", QStringLiteral("&VOLTAR"), QStringLiteral("Esc"));
    for (QPushButton* b : {m_novo, m_salvar, m_excluir, m_voltar})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    RegisterListSetup setup = listSetupOf(m_db, sl::registerTable().engine(),
                                          {QStringLiteral("DBGrid1"),
                                           {QStringLiteral("CÓDIGO"), QStringLiteral("SERVIÇO"), QStringLiteral("VALOR")},
                                           {140, 300},
                                           QStringLiteral("Nao foi possivel ler os servicos."),
                                           QStringLiteral("Nao foi possivel ler o primeiro servico."),
                                           QStringLiteral("Nao foi possivel ler o ultimo servico.")});
    // Index 2 is the third heading above, VALOR; reordering the headings means moving this index
    // too.
    setup.columns[2].kind = SearchColumn::Money; // a price, shown as the value field shows it
    m_list = std::make_unique<RegisterListPanel>(m_db, std::move(setup), this);
    m_list->showGridOnly();
    m_list->grid()->setMinimumHeight(220);
    layout->addWidget(m_list->grid(), 1);

    // Connected before the load at the end of the constructor, so a row chosen during that first
    // load already reaches the fields.
    connect(m_list.get(), &RegisterListPanel::chosen, this, [this](const QString& code) { show(code); });
    connect(m_list->grid(), &QTableView::doubleClicked, this, [this] { m_codigo->setFocus(); });
    // NOVO writes nothing to the database: it clears the fields and m_shown, and the service comes
    // into being with the next successful save.
    connect(m_novo, &QPushButton::clicked, this, [this] {
        clearFields();
        m_codigo->setFocus();
    });
    connect(m_salvar, &QPushButton::clicked, this, &TFormCadServ::save);
    connect(m_excluir, &QPushButton::clicked, this, &TFormCadServ::remove);
    connect(m_voltar, &QPushButton::clicked, this, &QDialog::reject);
    // Closing by Esc or "VOLTAR" asks before dropping a service typed and not saved.
    trackChanges({m_codigo, m_nome, m_valor});

    // Enter walks the code, the description and the value to "SALVAR".
    chainTabOrder({m_codigo, m_nome, m_valor, m_salvar, m_novo, m_excluir, m_voltar, m_list->grid()});
    m_salvar->setDefault(true);
    resize(720, 520);
    // The empty code asks for no particular service. This comes last because loading uses the
    // fields, the panel and the connections made above.
    load(QString());
}

TFormCadServ::~TFormCadServ() = default;

void TFormCadServ::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    // With services listed, the grid takes the focus so that one can be chosen at once; an empty
    // register starts at the code field, ready for the first entry.
    if (m_list->model()->rowCount() > 0)
        m_list->grid()->setFocus();
    else
        m_codigo->setFocus();
}

// Reads the list again, at the given code if there is one, and brings the fields in line with it.
// An empty list clears them, so a service just deleted does not linger in m_shown.
void TFormCadServ::load(const QString& code)
{
    guarded(QStringLiteral("Nao foi possivel ler os servicos."), [&] { m_list->reload(code); });
    if (m_list->model()->rowCount() == 0)
        clearFields();
    else
        m_list->chooseCurrent();
}

void TFormCadServ::show(const QString& code)
{
    if (code.isEmpty()) {
        clearFields();
        return;
    }
    // The service is read again by its code instead of being taken from the grid, and one no
    // longer found clears the fields.
    guarded(QStringLiteral("Nao foi possivel ler o servico."), [&] {
        const std::optional<sl::Service> s = sl::byCode(m_db, code);
        if (!s) {
            clearFields();
            return;
        }
        // Kept as read, apart from the texts in the fields, so save receives both the stored
        // service and what was typed.
        m_shown = s;
        m_codigo->setText(s->codigo);
        m_nome->setText(s->nome);
        m_valor->setText(sl::valueText(s->valor));
        // Called after the texts are set, since filling the fields would otherwise count as typing
        // and bring up the question about unsaved changes on closing.
        changesSaved();
    });
}

void TFormCadServ::clearFields()
{
    // Forgetting the shown service is what turns the next save into a new entry and makes remove
    // ask for a selection.
    m_shown.reset();
    m_codigo->clear();
    m_nome->clear();
    m_valor->setText(kZero);
    changesSaved();
}

void TFormCadServ::save()
{
    const sl::Entry entry{m_codigo->text(), m_nome->text(), m_valor->text()};
    const sl::Check c = sl::check(entry);
    // Indexed by the number of the refused field, so the order here has to follow the field
    // enumeration of servicelist; position 0 stands for no field.
    QLineEdit* fields[] = {nullptr, m_codigo, m_nome, m_valor};
    if (!c.refusal.isEmpty()) {
        refuse(fields[int(c.field)], c.refusal);
        return;
    }
    // Off while it saves, and the focus back where it was once it is on again.
    QWidget* focused = focusWidget();
    // Disabling the focused button makes Qt move the focus away, which is why the focused widget
    // is noted before this line.
    m_salvar->setEnabled(false);
    sl::SaveResult r;
    // A false result means the save did not complete, and r then still holds its default, so the
    // method returns before reading it.
    const bool ran = guarded(QStringLiteral("Nao foi possivel salvar o servico."), [&] { r = sl::save(m_db, m_shown, entry); });
    m_salvar->setEnabled(true);
    if (focused)
        focused->setFocus();
    if (!ran)
        return;
    // The save can refuse the entry as well, after the first check has passed; the typed texts
    // stay in place for correction.
    if (!r.ok()) {
        refuse(fields[int(r.field)], r.refusal);
        return;
    }
    // Reloads at the code as it was saved, which also renews m_shown, so saving again changes this
    // service instead of starting from the earlier state.
    load(r.saved.codigo);
    ShowMessage(MessageKind::Information, QStringLiteral("Servico salvo com sucesso."), this);
}

void TFormCadServ::remove()
{
    if (!m_shown) {
        ShowMessage(MessageKind::Information, QStringLiteral("Selecione um servico para excluir."), this);
        return;
    }
    if (!AskDefaultNo(QStringLiteral("Deseja excluir o servico %1?").arg(m_shown->codigo.trimmed()), QStringLiteral("ATENÇÃO"),
                      this))
        return;
    // Deletes by the id of the service loaded, so a code edited in the field without saving has no
    // effect on which one goes. The list is reloaded only if the deletion succeeded; otherwise the
    // service stays on screen.
    if (guarded(QStringLiteral("Nao foi possivel excluir o servico."), [&] { sl::remove(m_db, m_shown->id); }))
        load(QString());
}
