/*
 * Edits one service order at a time and lets the user find, create, save, print and delete orders
 * or step to a neighbour. m_numero is 0 while no order is open, m_row holds the order as last read
 * or stored, and m_edited is a pending copy that carries the customer and stage chosen since. The
 * other edits stay in the widgets until editedRow() gathers them. Moving to another order,
 * printing, deleting and closing first call SalvarOrdem(false), so pending edits are stored
 * without a separate save. CarregarOrdem() is the common way in: search, navigation and a new
 * order all end there.
 */
#include "orders/UnitOrdServ.h"

#include "kit/ChoiceBox.h"
#include "kit/FieldRules.h"
#include "kit/LinesGrid.h"
#include "kit/WindowContext.h"
#include "kit/uMensagem.h"
#include "orders/ServiceOrderStore.h"
#include "platform/widgets/PageKeys.h"
#include "registers/UnitCliente.h"
#include "store/AppPaths.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QAbstractButton>
#include <QVBoxLayout>

namespace {

const QString kNotFound = QStringLiteral("A ordem de serviço nº %1 não foi localizada.");
const QString kInvalidNumber = QStringLiteral("Informe um número de ordem válido.");
const QString kSaved = QStringLiteral("Ordem de serviço salva com sucesso.");
const QString kSaveFailed = QStringLiteral("Não foi possível salvar a ordem de serviço.");
const QString kCreateFailed = QStringLiteral("Não foi possível criar uma nova ordem.");
const QString kDeleteFailed = QStringLiteral("Não foi possível excluir a ordem.");
const QString kDeleteQuestion = QStringLiteral("Excluir definitivamente a ordem nº %1 e todos os seus itens?");
const QString kCustomerGone = QStringLiteral("O cliente selecionado não foi localizado.");
const QString kNoOrder = QStringLiteral("Nenhuma ordem selecionada");
const QString kNoPrintout = QStringLiteral("A impressão da ordem de serviço não está disponível.");

// An unset date is an invalid QDate and is shown as empty text. editedRow() makes the same trip
// back, turning an empty date field into an invalid QDate.
QString dateText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The equipment and defect fields hold upper case, as typed.
void upperCase(QLineEdit* field)
{
    // setText() sends the cursor to the end, so its position is put back; without that, typing in
    // the middle of a word would continue at its end. setText() does not emit textEdited, so the
    // handler does not call itself.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = field->cursorPosition();
            field->setText(upper);
            field->setCursorPosition(at);
        }
    });
}

} // namespace

void TFormOrdServ::run(const WindowContext& ctx, QWidget* parent)
{
    TFormOrdServ form(ctx, parent);
    form.exec();
}

// m_today is a function and not a stored date, so a window left open past midnight still creates
// and concludes orders with the current day.
TFormOrdServ::TFormOrdServ(const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral("ORDEM DE SERVIÇO"), parent), m_ctx(ctx),
      m_today([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("TFormOrdServ"));
    setWindowTitle(QStringLiteral("Ordem de serviço"));
    // 1092 × 711 where the screen has room; a 1024-wide screen shows it whole.
    const QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1092, 711);
    // Each side is capped by the free screen area: with 1024 × 728 available the window opens at
    // 1024 × 711.
    resize(qMin(1092, screenArea.width()), qMin(711, screenArea.height()));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(12, 8, 12, 10);
    layout->setSpacing(8);
    layout->addWidget(buildHeader());
    layout->addWidget(buildSearchBar());
    pages = named(new QTabWidget(content()), "pages");
    pages->addTab(buildAttendancePage(), QStringLiteral("Atendimento e andamento"));
    pages->addTab(buildItemsPage(), QStringLiteral("Serviços, peças e valores"));
    layout->addWidget(pages, 1);
    InstallPageKeys(this);
    pressedBy(btnNova, QKeySequence(Qt::CTRL | Qt::Key_N));
    pressedBy(btnSalvar, QKeySequence(Qt::CTRL | Qt::Key_S));
    pressedBy(btnImprimir, QKeySequence(Qt::CTRL | Qt::Key_P));

    connect(btnSalvar, &QPushButton::clicked, this, [this] { SalvarOrdem(true); });
    connect(btnImprimir, &QPushButton::clicked, this, &TFormOrdServ::imprimir);
    connect(btnExcluirOrdem, &QPushButton::clicked, this, &TFormOrdServ::excluirOrdem);
    connect(btnFechar, &QPushButton::clicked, this, &TFormOrdServ::reject);
    connect(btnBuscar, &QPushButton::clicked, this, &TFormOrdServ::buscar);
    connect(btnAnterior, &QPushButton::clicked, this, [this] { navegar(false); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { navegar(true); });
    connect(btnNova, &QPushButton::clicked, this, &TFormOrdServ::novaOrdem);
    connect(btnCliente, &QPushButton::clicked, this, &TFormOrdServ::selecionarCliente);
    // idClicked answers the user's clicks and not the setChecked() calls of showOrder(), so
    // loading an order does not count as choosing a stage.
    connect(etapas, &QButtonGroup::idClicked, this, &TFormOrdServ::etapaEscolhida);
    // Typing only refreshes the situation label. The text itself is not copied anywhere until
    // editedRow() reads the fields.
    for (QLineEdit* f : {edtEquipamento, edtMarca, edtModelo, edtAno, edtKm, edtEntrada, edtConclusao, edtRetirada,
                         edtDefeito1, edtDefeito2, edtDefeito3})
        connect(f, &QLineEdit::textEdited, this, [this] { AtualizarEtapa(); });

    // The stages enter the chain through the button with id 1, since each button was added under
    // its stage code.
    chainTabOrder({edtNumero, btnBuscar, btnAnterior, btnProximo, btnNova, pages, btnCliente, edtEquipamento,
                   edtMarca, edtModelo, edtAno, edtKm, edtEntrada, edtConclusao, edtRetirada, edtDefeito1,
                   edtDefeito2, edtDefeito3, cbTecnico, etapas->button(1), gridServicos, btnAdicionarServico,
                   btnExcluirServico, gridPecas, btnAdicionarPeca, btnExcluirPeca, btnSalvar, btnImprimir,
                   btnExcluirOrdem, btnFechar});

    AplicarRotulosEquipamento();
    // No order is open yet. The call comes after the pages are built because it writes to the
    // situation and total labels.
    HabilitarEdicao(false);
    // A failed read is reported and leaves the list empty; the window still opens, with the blank
    // technician as its one choice.
    guarded(QStringLiteral("Não foi possível ler os técnicos."), [&] {
        m_technicians = serviceorders::technicians(m_ctx.main);
    });
    // The blank item goes in first, so index 0 means "no technician", the fallback of showOrder().
    // The others carry their code as plain text, the form showOrder() searches for.
    cbTecnico->addItem(QString(), QString());
    for (const auto& t : m_technicians)
        cbTecnico->addItem(t.nome, QString::number(t.codigo));
}

QWidget* TFormOrdServ::buildHeader()
{
    auto* box = named(new QFrame(content()), "pnlCabecalho");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 0, 4, 0);
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("ORDEM DE SERVIÇO"), box);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    title->setFont(big);
    titles->addWidget(title);
    titles->addWidget(new QLabel(QStringLiteral("Atendimento, execução, peças e entrega em um único lugar"), box));
    row->addLayout(titles, 1);
    btnSalvar = houseButton("btnSalvar", QStringLiteral("Salvar"), QStringLiteral("Gravar a ordem (Ctrl+S)"), box);
    btnImprimir = houseButton("btnImprimir", QStringLiteral("Imprimir"), QStringLiteral("Visualizar a ordem (Ctrl+P)"), box);
    btnExcluirOrdem = houseButton("btnExcluirOrdem", QStringLiteral("Excluir ordem"),
                                  QStringLiteral("Excluir a ordem e todos os seus itens"), box);
    btnFechar = houseButton("btnFechar", QStringLiteral("Fechar"), QStringLiteral("Fechar a janela (Esc)"), box);
    for (QPushButton* b : {btnSalvar, btnImprimir, btnExcluirOrdem, btnFechar})
        row->addWidget(b);
    return box;
}

QWidget* TFormOrdServ::buildSearchBar()
{
    auto* bar = named(new QFrame(content()), "pnlPesquisa");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(new QLabel(QStringLiteral("Número da ordem"), bar));
    edtNumero = named(new QLineEdit(bar), "edtNumero");
    edtNumero->setAlignment(Qt::AlignRight);
    // Nine digits give at most 999999999, which fits a 32-bit int, so a long number cannot
    // overflow the conversion in buscar().
    fieldrules::makeDigitsField(edtNumero, 9);
    edtNumero->setFixedWidth(110);
    edtNumero->installEventFilter(this);
    row->addWidget(edtNumero);
    btnBuscar = houseButton("btnBuscar", QStringLiteral("Buscar"), QStringLiteral("Abrir a ordem deste número (Enter)"), bar);
    btnAnterior = houseButton("btnAnterior", QStringLiteral("Anterior"), QStringLiteral("A ordem anterior"), bar);
    btnProximo = houseButton("btnProximo", QStringLiteral("Próxima"), QStringLiteral("A ordem seguinte"), bar);
    btnNova = houseButton("btnNova", QStringLiteral("Nova ordem"), QStringLiteral("Abrir uma nova ordem (Ctrl+N)"), bar);
    for (QPushButton* b : {btnBuscar, btnAnterior, btnProximo, btnNova})
        row->addWidget(b);
    row->addStretch();
    lblFaturada = named(new QLabel(bar), "lblFaturada");
    lblFaturada->setStyleSheet(QStringLiteral("color: #1F4E78; font-weight: bold;"));
    row->addWidget(lblFaturada);
    lblSituacao = named(new QLabel(kNoOrder, bar), "lblSituacao");
    lblSituacao->setAlignment(Qt::AlignCenter);
    lblSituacao->setMinimumWidth(230);
    lblSituacao->setMinimumHeight(28);
    row->addWidget(lblSituacao);
    return bar;
}

QWidget* TFormOrdServ::buildAttendancePage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);

    auto* customer = new QGroupBox(QStringLiteral("Cliente"), page);
    auto* cg = new QGridLayout(customer);
    edtCodCliente = named(new QLineEdit(customer), "edtCodCliente");
    // The user changes the customer only through the button beside these fields, which keeps code
    // and name in step. Without focus they are also passed over by the keyboard.
    edtCodCliente->setReadOnly(true);
    edtCodCliente->setFocusPolicy(Qt::NoFocus);
    edtCodCliente->setFixedWidth(90);
    edtCliente = named(new QLineEdit(customer), "edtCliente");
    edtCliente->setReadOnly(true);
    edtCliente->setFocusPolicy(Qt::NoFocus);
    btnCliente = houseButton("btnCliente", QStringLiteral("Selecionar / cadastrar"),
                             QStringLiteral("Escolher o cliente no cadastro"), customer);
    cg->addWidget(new QLabel(QStringLiteral("Código"), customer), 0, 0);
    cg->addWidget(new QLabel(QStringLiteral("Nome do cliente"), customer), 0, 1);
    cg->addWidget(edtCodCliente, 1, 0);
    cg->addWidget(edtCliente, 1, 1);
    cg->addWidget(btnCliente, 1, 2);
    grid->addWidget(customer, 0, 0);

    auto* equipment = new QGroupBox(QStringLiteral("Equipamento / veículo"), page);
    auto* eg = new QGridLayout(equipment);
    // Builds one equipment field with its length limit and upper-case rule. The lengths given
    // below appear again in the table of editedRow(), so a change of size has to be made in both
    // places.
    const auto field = [&](const char* name, int length) {
        auto* f = named(new QLineEdit(equipment), name);
        makeTextField(f, length);
        // Five side by side share the row: a 1024-wide screen shows the window whole.
        f->setMinimumWidth(fieldrules::widthFor(f, qMin(length, 8)));
        upperCase(f);
        return f;
    };
    edtEquipamento = field("edtEquipamento", 20);
    edtMarca = field("edtMarca", 15);
    edtModelo = field("edtModelo", 15);
    edtAno = field("edtAno", 4);
    edtKm = field("edtKm", 15);
    lblEquipamento = named(new QLabel(equipment), "lblEquipamento");
    lblMarca = named(new QLabel(equipment), "lblMarca");
    lblModelo = named(new QLabel(equipment), "lblModelo");
    lblAno = named(new QLabel(equipment), "lblAno");
    lblKm = named(new QLabel(equipment), "lblKm");
    int col = 0;
    for (auto [label, edit] : {std::pair{lblEquipamento, edtEquipamento}, std::pair{lblMarca, edtMarca},
                               std::pair{lblModelo, edtModelo}, std::pair{lblAno, edtAno}, std::pair{lblKm, edtKm}}) {
        eg->addWidget(label, 0, col);
        // The column moves on only after the field is placed, which keeps each field right under
        // its label.
        eg->addWidget(edit, 1, col++);
    }
    grid->addWidget(equipment, 1, 0);

    auto* dates = new QGroupBox(QStringLiteral("Datas do atendimento"), page);
    auto* dg = new QGridLayout(dates);
    edtEntrada = named(new QLineEdit(dates), "edtEntrada");
    edtConclusao = named(new QLineEdit(dates), "edtConclusao");
    edtRetirada = named(new QLineEdit(dates), "edtRetirada");
    col = 0;
    for (auto [caption, edit] : {std::pair{QStringLiteral("Entrada"), edtEntrada},
                                 std::pair{QStringLiteral("Conclusão"), edtConclusao},
                                 std::pair{QStringLiteral("Retirada"), edtRetirada}}) {
        makeDateField(edit);
        edit->setFixedWidth(fieldrules::widthFor(edit, 12, u'0'));
        dg->addWidget(new QLabel(caption, dates), 0, col);
        dg->addWidget(edit, 1, col++);
    }
    // After three dates col is 3, the first free column. Giving it the stretch keeps the date
    // fields together on the left.
    dg->setColumnStretch(col, 1);
    grid->addWidget(dates, 2, 0);

    auto* report = new QGroupBox(QStringLiteral("Relato do cliente / defeito informado"), page);
    auto* rg = new QVBoxLayout(report);
    rg->addWidget(new QLabel(QStringLiteral("Registre sintomas, acessórios entregues e observações importantes."), report));
    edtDefeito1 = named(new QLineEdit(report), "edtDefeito1");
    edtDefeito2 = named(new QLineEdit(report), "edtDefeito2");
    edtDefeito3 = named(new QLineEdit(report), "edtDefeito3");
    for (QLineEdit* f : {edtDefeito1, edtDefeito2, edtDefeito3}) {
        makeTextField(f, 80);
        f->setMinimumWidth(fieldrules::widthFor(f, 40));
        upperCase(f);
        rg->addWidget(f);
    }
    grid->addWidget(report, 3, 0);

    auto* duty = new QGroupBox(QStringLiteral("Responsabilidade e etapa"), page);
    auto* tg = new QVBoxLayout(duty);
    tg->addWidget(new QLabel(QStringLiteral("Técnico responsável"), duty));
    cbTecnico = named(new QComboBox(duty), "cbTecnico");
    // activated is emitted for the user's choice but not for the setCurrentIndex() of showOrder().
    connect(cbTecnico, &QComboBox::activated, this, [this] { AtualizarEtapa(); });
    tg->addWidget(cbTecnico);
    grpEtapa = named(new QGroupBox(QStringLiteral("Etapa do atendimento"), duty), "grpEtapa");
    auto* sg = new QGridLayout(grpEtapa);
    etapas = new QButtonGroup(this);
    for (const auto& s : serviceorders::stages()) {
        auto* r = new QRadioButton(s.choice, grpEtapa);
        r->setObjectName(QStringLiteral("etapa%1").arg(s.code));
        etapas->addButton(r, s.code);
        // The stage code also gives the position, four to a column: code 1 lands in row 0, column
        // 0, code 4 in row 3, column 0, and code 5 in row 0, column 1. Codes must start at 1, as 0
        // would give row -1.
        sg->addWidget(r, (s.code - 1) % 4, (s.code - 1) / 4);
    }
    choiceGroup(etapas);
    tg->addWidget(grpEtapa);
    tg->addStretch();
    grid->addWidget(duty, 0, 1, 4, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    return page;
}

void TFormOrdServ::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    edtNumero->setFocus();
}

// Fills the five labels that buildAttendancePage() creates without text, so it can run only after
// that page exists. editedRow() takes its captions from these labels, so a refusal names a field
// as the user sees it.
void TFormOrdServ::AplicarRotulosEquipamento()
{
    const auto c = serviceorders::readEquipmentCaptions(apppaths::settingsFolder(),
                                                        serviceorders::EquipmentCaptions::orderDefaults());
    lblEquipamento->setText(c.equipamento);
    lblAno->setText(c.ano);
    lblMarca->setText(c.marca);
    lblKm->setText(c.km);
    lblModelo->setText(c.modelo);
}

// Switches the window between an open order and none. m_numero must be set before the call,
// because the previous and next buttons follow it and not the argument. With false the situation,
// billing text and totals are reset too, so they do not go on describing the last order.
void TFormOrdServ::HabilitarEdicao(bool on)
{
    pages->setEnabled(on);
    btnSalvar->setEnabled(on);
    btnImprimir->setEnabled(on);
    btnExcluirOrdem->setEnabled(on);
    btnAnterior->setEnabled(m_numero > 0);
    btnProximo->setEnabled(m_numero > 0);
    if (!on) {
        lblSituacao->setText(kNoOrder);
        lblSituacao->setStyleSheet(QStringLiteral("color: white; font-weight: bold; background: #808080;"));
        lblFaturada->clear();
        for (QLabel* l : {lblTotalServicos, lblTotalPecas, lblTotalGeral})
            l->setText(serviceorderitems::moneyText(Currency()));
    }
}

void TFormOrdServ::AtualizarEtapa()
{
    if (!m_row)
        return;
    // The pending copy comes first, so a stage just chosen is shown before it is saved.
    const auto& s = serviceorders::stage(m_edited ? m_edited->status : m_row->status);
    lblSituacao->setText(s.situation);
    lblSituacao->setStyleSheet(
        QStringLiteral("color: white; font-weight: bold; background: %1;").arg(s.colour.name()));
}

// Writes a row into the widgets and leaves m_row and m_edited alone. m_loading is up meanwhile,
// which makes etapaEscolhida() ignore a stage change that comes from loading and not from the
// user.
void TFormOrdServ::showOrder(const serviceorders::OrderRow& row)
{
    m_loading = true;
    edtCodCliente->setText(row.codcliente ? QString::number(*row.codcliente) : QString());
    edtCliente->setText(row.cliente);
    edtEquipamento->setText(row.equipamento);
    edtMarca->setText(row.marca);
    edtModelo->setText(row.modelo);
    edtAno->setText(row.ano);
    edtKm->setText(row.km);
    edtEntrada->setText(dateText(row.dataentrada));
    edtConclusao->setText(dateText(row.dataconclusao));
    edtRetirada->setText(dateText(row.dataretirada));
    edtDefeito1->setText(row.defeito1);
    edtDefeito2->setText(row.defeito2);
    edtDefeito3->setText(row.defeito3);
    // The stored code is text, so it passes through a number to match the item data: "007" is
    // searched as "7". An empty value or a code not in the list selects the blank item.
    const int t = cbTecnico->findData(QString::number(row.tecnico.trimmed().toInt()));
    cbTecnico->setCurrentIndex(row.tecnico.trimmed().isEmpty() || t < 0 ? 0 : t);
    const int code = serviceorders::stageCode(row.status);
    // An exclusive group does not let its checked button be unchecked. With exclusivity left on,
    // an order whose stage matches no button would keep the previous order's stage marked.
    etapas->setExclusive(false);
    for (QAbstractButton* b : etapas->buttons())
        b->setChecked(etapas->id(b) == code);
    etapas->setExclusive(true);
    lblFaturada->setText(serviceorders::billedText(row));
    m_loading = false;
}

// The order as the fields and choices hold it; nothing (after the refusal was
// shown) when a date field holds no date.
std::optional<serviceorders::OrderRow> TFormOrdServ::editedRow()
{
    // Starting from a whole row keeps the customer and stage chosen but not yet saved, and carries
    // over the values that have no field here. m_row must hold an order; SalvarOrdem() checks that
    // before calling.
    serviceorders::OrderRow r = m_edited ? *m_edited : *m_row;
    std::optional<QDate> entrada, conclusao, retirada;
    // The chain stops at the first date refused, so the later ones are not read until that one is
    // corrected.
    if (!readDate(edtEntrada, QStringLiteral("A data de entrada"), entrada)
        || !readDate(edtConclusao, QStringLiteral("A data de conclusão"), conclusao)
        || !readDate(edtRetirada, QStringLiteral("A data de retirada"), retirada))
        return std::nullopt;
    r.dataentrada = entrada.value_or(QDate());
    r.dataconclusao = conclusao.value_or(QDate());
    r.dataretirada = retirada.value_or(QDate());
    // Ties each field to the caption used in a refusal, its longest length and the member of r it
    // fills, so one loop can read all eight texts.
    const struct {
        QLineEdit* field;
        QString caption;
        int length;
        QString* into;
    } texts[] = {
        {edtEquipamento, lblEquipamento->text(), 20, &r.equipamento}, {edtMarca, lblMarca->text(), 15, &r.marca},
        {edtModelo, lblModelo->text(), 15, &r.modelo},                 {edtAno, lblAno->text(), 4, &r.ano},
        {edtKm, lblKm->text(), 15, &r.km},
        {edtDefeito1, QStringLiteral("Defeito"), 80, &r.defeito1},     {edtDefeito2, QStringLiteral("Defeito"), 80, &r.defeito2},
        {edtDefeito3, QStringLiteral("Defeito"), 80, &r.defeito3},
    };
    // The value is put in upper case again because upperCase() acts on typing only, while
    // showOrder() sets stored text as it is. A refused text leaves at once, and the half-filled
    // row is dropped.
    for (const auto& t : texts) {
        QString value;
        if (!readText(t.field, t.caption, t.length, value))
            return std::nullopt;
        *t.into = value.trimmed().toUpper();
    }
    r.tecnico = cbTecnico->currentData().toString();
    return r;
}

// True means "go on": the order was stored, or none was open. False means a value was refused or
// the store failed, and the edits are still pending. Only the save button asks for the success
// message; the saves made on the way to another action stay quiet.
bool TFormOrdServ::SalvarOrdem(bool withMessage)
{
    if (m_numero <= 0 || !m_row)
        return true;
    const auto after = editedRow();
    if (!after)
        return false;
    // The store receives the order as last read or stored next to the edited one. This is why
    // pending choices are kept in m_edited and not written into m_row.
    const bool ok = guarded(kSaveFailed, [&] { serviceorderstore::saveOrder(m_ctx.main, *m_row, *after); });
    if (!ok)
        return false;
    // The edited row becomes the new starting point only after the store succeeded. Doing this
    // earlier would make a failed save look as if nothing were pending.
    m_row = *after;
    m_edited.reset();
    if (withMessage)
        ShowMessage(MessageKind::Information, kSaved, this);
    return true;
}

// Saves the order on screen first, because showOrder() is about to overwrite its fields. A failed
// save or a failed read keeps that order open; a number that is not found closes it and leaves the
// window with none.
void TFormOrdServ::CarregarOrdem(int number)
{
    if (number <= 0)
        return;
    if (!SalvarOrdem(false))
        return;
    std::optional<serviceorders::OrderRow> row;
    if (!guarded(QStringLiteral("Não foi possível ler a ordem de serviço."),
                 [&] { row = serviceorders::readOrder(m_ctx.main, number); }))
        return;
    if (!row) {
        // Cleared before HabilitarEdicao(false), which reads m_numero to disable the previous and
        // next buttons.
        m_numero = 0;
        m_row.reset();
        m_edited.reset();
        HabilitarEdicao(false);
        ShowMessage(MessageKind::Information, kNotFound.arg(number), this);
        edtNumero->selectAll();
        edtNumero->setFocus();
        return;
    }
    // The state is replaced before the widgets are filled. m_edited has to be empty by the time
    // AtualizarEtapa() runs, or the label would show the stage pending for the order before.
    m_numero = row->codigo;
    m_row = row;
    m_edited.reset();
    edtNumero->setText(QString::number(m_numero));
    HabilitarEdicao(true);
    showOrder(*row);
    CarregarItens();
    AtualizarEtapa();
    pages->setCurrentIndex(0);
}

void TFormOrdServ::buscar()
{
    bool ok = false;
    const int n = edtNumero->text().trimmed().toInt(&ok);
    // An empty field fails the conversion and 0 is refused with it, so CarregarOrdem(), which
    // returns silently for such numbers, gets only positive ones from here.
    if (!ok || n <= 0) {
        ShowMessage(MessageKind::Warning, kInvalidNumber, this);
        edtNumero->setFocus();
        return;
    }
    CarregarOrdem(n);
}

// The open order is saved before the new one is created, so a refused value does not leave an
// unused order behind in the database.
void TFormOrdServ::novaOrdem()
{
    if (!SalvarOrdem(false))
        return;
    int number = 0;
    if (!guarded(kCreateFailed, [&] { number = serviceorderstore::createOrder(m_ctx.main, m_today()); }))
        return;
    CarregarOrdem(number);
    // CarregarOrdem() returns nothing, so comparing the numbers tells whether the new order was
    // opened. If so, the customer is the first thing to fill in.
    if (m_numero == number)
        btnCliente->setFocus();
}

void TFormOrdServ::navegar(bool next)
{
    if (m_numero <= 0 || !SalvarOrdem(false))
        return;
    std::optional<int> n;
    if (!guarded(QStringLiteral("Não foi possível ler a ordem de serviço."),
                 [&] { n = serviceorderstore::neighbour(m_ctx.main, m_numero, next); }))
        return;
    // Without a neighbour on that side n is empty, and the order on screen simply stays.
    if (n && *n > 0)
        CarregarOrdem(*n);
}

// The choice goes into m_edited and the two read-only fields, and reaches the database with the
// next save. Closing the register without a code changes nothing.
void TFormOrdServ::selecionarCliente()
{
    if (m_numero <= 0 || !m_row)
        return;
    const auto& current = m_edited ? *m_edited : *m_row;
    ClienteInput input;
    input.pickedCode = current.codcliente ? QString::number(*current.codcliente) : QString();
    const ClienteResult picked = TFormCliente::run(input, m_ctx, this);
    if (picked.pickedCode.trimmed().isEmpty())
        return;
    std::optional<serviceorderstore::CustomerPick> customer;
    // The picked code is read again, so the name put in the order comes from this read, and a
    // customer that is no longer there is refused.
    if (!guarded(QStringLiteral("Não foi possível ler o cliente."),
                 [&] { customer = serviceorderstore::customerByCode(m_ctx.main, picked.pickedCode.trimmed().toInt()); }))
        return;
    if (!customer) {
        ShowMessage(MessageKind::Warning, kCustomerGone, this);
        return;
    }
    // The pending copy is made at the first change only. One that exists may already hold a stage
    // not yet saved, which a fresh copy of m_row would lose.
    if (!m_edited)
        m_edited = *m_row;
    m_edited->codcliente = customer->codigo;
    m_edited->cliente = customer->nome;
    edtCodCliente->setText(QString::number(customer->codigo));
    edtCliente->setText(customer->nome);
    btnCliente->setFocus();
}

// Records the stage in m_edited as text, code 3 as "3", and lets the stage rule settle the
// conclusion date. Nothing is stored until the next save.
void TFormOrdServ::etapaEscolhida(int code)
{
    if (m_loading || !m_row)
        return;
    if (!m_edited)
        m_edited = *m_row;
    m_edited->status = QString::number(code);
    std::optional<QDate> typed;
    // A text that is no date stays as typed for the user to correct, and a date is replaced only
    // when the rule gives a different one. The result goes into the field and not into m_edited,
    // because editedRow() takes the dates from the fields.
    const DateEntry entry = parseDateEntry(fieldrules::dateText(edtConclusao));
    if (entry.valid)
        typed = entry.date;
    const QDate concluded = serviceorders::conclusionDateAfter(code, typed.value_or(QDate()), m_today());
    if (entry.valid && concluded != typed.value_or(QDate()))
        edtConclusao->setText(dateText(concluded));
    AtualizarEtapa();
}

void TFormOrdServ::imprimir()
{
    // Saving first brings m_row up to date, so the stage and technician printed are the ones just
    // chosen. The items are loaded next, before their totals are copied into the request.
    if (m_numero <= 0 || !SalvarOrdem(false))
        return;
    CarregarItens();
    serviceorders::PrintRequest request;
    request.number = m_numero;
    request.stageText = serviceorders::stage(m_row->status).situation;
    request.technicianText = serviceorders::technicianName(m_row->tecnico, m_technicians);
    request.servicesTotal = m_items.servicesTotal;
    request.partsTotal = m_items.partsTotal;
    if (!serviceorders::print(request, m_ctx, this))
        ShowMessage(MessageKind::Warning, kNoPrintout, this);
}

void TFormOrdServ::excluirOrdem()
{
    if (m_numero <= 0)
        return;
    TFormMensagem question(QStringLiteral("ATENÇÃO"), kDeleteQuestion.arg(m_numero), QStringLiteral("2"), this,
                           MessageKind::Question);
    // Enter pressed out of habit then answers "no", and the order stays.
    question.makeNoTheDefault();
    question.exec();
    if (question.answer() != QLatin1String("S"))
        return;
    // Pending edits are stored even though the order is about to go: if they are refused, the
    // deletion stops with the order still open.
    if (!SalvarOrdem(false))
        return;
    const int number = m_numero;
    if (!guarded(kDeleteFailed, [&] { serviceorderstore::deleteOrder(m_ctx.main, number); })) {
        // A failed deletion reads the order again to show what the database holds. With number and
        // row cleared first, the save inside CarregarOrdem() finds nothing to do and the reading
        // starts at once.
        m_numero = 0;
        m_row.reset();
        CarregarOrdem(number);
        return;
    }
    m_numero = 0;
    m_row.reset();
    m_edited.reset();
    edtNumero->clear();
    HabilitarEdicao(false);
    edtNumero->setFocus();
}

// Enter in the number field searches for the order. Returning true consumes the key, so it does
// not also press a default button of the dialog.
bool TFormOrdServ::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtNumero && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            buscar();
            return true;
        }
    }
    return HouseDialog::eventFilter(watched, event);
}

void TFormOrdServ::reject()
{
    // A failed save keeps the window open with the pending edits, unless the
    // order is gone: those edits have nowhere to go, and the window must close.
    if (!SalvarOrdem(false)) {
        // Stays false when the reading itself fails, so the window is let go with unsaved edits
        // only after a successful read found no such order.
        bool gone = false;
        guarded(QStringLiteral("Não foi possível ler a ordem de serviço."),
                [&] { gone = !serviceorders::readOrder(m_ctx.main, m_numero).has_value(); });
        if (!gone)
            return;
    }
    HouseDialog::reject();
}
