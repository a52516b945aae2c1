#include "orders/UnitAltOrcamento.h"

#include "foundation/AppPaths.h"
#include "foundation/Customers.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitBusca.h"
#include "foundation/UpperCaseEdit.h"
#include "foundation/uMensagem.h"
#include "platform/text/SettingsFile.h"
#include "pos/ItemLookup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Focus taken by a message or a dialog and given back is no leaving of a field.
bool byTheUser(QEvent* event)
{
    const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

QTableView* readOnlyGrid(QWidget* parent, const char* name, QStandardItemModel* model)
{
    auto* v = new QTableView(parent);
    v->setObjectName(QString::fromLatin1(name));
    v->setModel(model);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setTabKeyNavigation(false);
    v->verticalHeader()->hide();
    v->horizontalHeader()->setStretchLastSection(true);
    return v;
}

QString quoteNumber(std::int64_t id)
{
    return QString::number(id).rightJustified(4, u'0');
}

QString money(Currency c)
{
    return c.roundedToCents().toPlainString(2).replace(u'.', u',');
}

const QString kAttention = QStringLiteral("ATENÇÃO");

} // namespace

AltOrcamentoResult TFormAltOrcamento::run(const AltOrcamentoInput& input, const WindowContext& ctx, QWidget* parent)
{
    TFormAltOrcamento w(input, ctx, parent);
    w.exec();
    return {w.quote()};
}

TFormAltOrcamento::TFormAltOrcamento(const AltOrcamentoInput& input, const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral("Alterar Orçamento"), parent), m_ctx(ctx),
      m_today(input.today.isValid() ? input.today : QDate::currentDate()),
      m_clock(input.clock ? input.clock : [] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("FormAltOrcamento"));
    caption()->setText(QStringLiteral("..:  Altera Orcamento  :.."));
    build();
    fillLists();
    loadList();
}

void TFormAltOrcamento::build()
{
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(QStringLiteral("Orçamento"), content()));
    Label4 = named(new QLabel(QStringLiteral("0000"), content()), "Label4");
    Label4->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    numberRow->addWidget(Label4);
    numberRow->addStretch();
    layout->addLayout(numberRow);

    layout->addWidget(buildList(), 1);
    Panel3 = buildQuote();
    Panel3->hide();
    layout->addWidget(Panel3, 1);
    buildPanels(content());
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);

    chainTabOrder({RadioButton1, RadioButton2, RadioButton3, DBGrid2, DBEdit4, BitBtn10, BitBtn11, BitBtn12,
                   SpeedButton1, Edit6, ComboBox2, ComboBox1, ComboBox5, ComboBox3, Edit9, Edit7, Edit1, Edit2,
                   BitBtn2, DBGrid1, BitBtn3, BitBtn5, BitBtn6, BitBtn1, CheckBox2, DBGrid3, BitBtn7, BitBtn8,
                   DBEdit1, DBEdit2, DBEdit3, BitBtn9});
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid2, DBEdit4, ComboBox2, ComboBox1, ComboBox3, Edit6, Edit7,
                                                      Edit1, Edit2, CheckBox2, DBGrid1})
        w->installEventFilter(this);
    pressedBy(BitBtn6, QKeySequence(Qt::Key_F7));
    resize(1000, 700);
}

QWidget* TFormAltOrcamento::buildList()
{
    GroupBox1 = named(new QGroupBox(QStringLiteral("| Orçamentos...  |"), content()), "GroupBox1");
    auto* box = new QVBoxLayout(GroupBox1);
    auto* modes = named(new QGroupBox(QStringLiteral("Selecione"), GroupBox1), "RadioGroup1");
    auto* modeRow = new QHBoxLayout(modes);
    RadioButton1 = named(new QRadioButton(QStringLiteral("À Faturar"), modes), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("Faturados"), modes), "RadioButton2");
    RadioButton3 = named(new QRadioButton(QStringLiteral("Todos"), modes), "RadioButton3");
    auto* group = new QButtonGroup(modes);
    int mode = 0;
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3}) {
        group->addButton(b, mode++);
        modeRow->addWidget(b);
    }
    modeRow->addStretch();
    // The modes are one Tab stop, the mode chosen; the arrows choose another.
    const auto oneStop = [this] {
        for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3})
            b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    RadioButton1->setChecked(true);
    oneStop();
    connect(group, &QButtonGroup::idToggled, this, [this, oneStop](int, bool checked) {
        if (!checked)
            return;
        oneStop();
        loadList();
    });
    box->addWidget(modes);

    m_list = new QStandardItemModel(0, 6, this);
    m_list->setHorizontalHeaderLabels({QStringLiteral("Orça Num"), QStringLiteral("FATURADO"), QStringLiteral("CLIENTE"),
                                       QStringLiteral("DATA"), QStringLiteral("VENDEDOR"), QStringLiteral("VALOR")});
    DBGrid2 = readOnlyGrid(GroupBox1, "DBGrid2", m_list);
    DBGrid2->setColumnWidth(2, 320);
    box->addWidget(DBGrid2, 1);
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChosen(); });
    connect(DBGrid2, &QTableView::doubleClicked, this, &TFormAltOrcamento::openTyped);

    box->addWidget(new QLabel(QStringLiteral("Infome o Numero do Orçamento ou selecione na tela abaixo"), GroupBox1));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Orçamento N."), GroupBox1));
    DBEdit4 = named(new QLineEdit(GroupBox1), "DBEdit4");
    DBEdit4->setMaxLength(9);
    DBEdit4->setMaximumWidth(110);
    row->addWidget(DBEdit4);
    BitBtn10 = houseButton("BitBtn10", QStringLiteral("&A-Confirmar"), {}, GroupBox1);
    BitBtn11 = houseButton("BitBtn11", QStringLiteral("Marcar Fat/N Faturado"), {}, GroupBox1);
    BitBtn12 = houseButton("BitBtn12", QStringLiteral("Excluir não faturados"), {}, GroupBox1);
    row->addWidget(BitBtn10);
    row->addStretch();
    row->addWidget(BitBtn11);
    row->addWidget(BitBtn12);
    box->addLayout(row);
    connect(BitBtn10, &QPushButton::clicked, this, &TFormAltOrcamento::openTyped);
    connect(BitBtn11, &QPushButton::clicked, this, &TFormAltOrcamento::toggleBilled);
    connect(BitBtn12, &QPushButton::clicked, this, &TFormAltOrcamento::deleteOpen);
    return GroupBox1;
}

QWidget* TFormAltOrcamento::buildQuote()
{
    auto* panel = named(new QWidget(content()), "Panel3");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* head = new QGridLayout;
    head->setHorizontalSpacing(8);
    Edit5 = named(new QLineEdit(panel), "Edit5");
    Edit5->setReadOnly(true);
    Edit5->setFocusPolicy(Qt::NoFocus);
    Edit5->setMaximumWidth(90);
    SpeedButton1 = houseButton("SpeedButton1", QStringLiteral("..."), QStringLiteral("Pesquisa de Clientes"), panel);
    SpeedButton1->setFixedWidth(48);
    Label3 = named(new QLabel(panel), "Label3");
    Label3->setMinimumWidth(260);
    auto* customer = new QHBoxLayout;
    customer->addWidget(Edit5);
    customer->addWidget(SpeedButton1);
    customer->addWidget(Label3, 1);
    head->addWidget(new QLabel(QStringLiteral("Cliente"), panel), 0, 0);
    head->addLayout(customer, 0, 1, 1, 3);
    MaskEdit1 = named(new QLineEdit(panel), "MaskEdit1");
    MaskEdit1->setReadOnly(true);
    MaskEdit1->setFocusPolicy(Qt::NoFocus);
    MaskEdit1->setMaximumWidth(100);
    addRow(head, 0, 4, QStringLiteral("Data"), MaskEdit1);

    ComboBox2 = named(new QComboBox(panel), "ComboBox2");
    Edit4 = named(new QLineEdit(panel), "Edit4");
    Edit4->hide();
    addRow(head, 1, 0, QStringLiteral("Vendedor"), ComboBox2);
    ComboBox1 = named(new QComboBox(panel), "ComboBox1");
    addRow(head, 1, 2, QStringLiteral("Usar Tabela"), ComboBox1);
    ComboBox5 = named(new QComboBox(panel), "ComboBox5");
    addRow(head, 1, 4, QStringLiteral("Tipo de Venda"), ComboBox5);
    ComboBox3 = named(new QComboBox(panel), "ComboBox3");
    ComboBox3->addItems(quoterules::instalmentChoices());
    addRow(head, 2, 0, QStringLiteral("Parcelas"), ComboBox3);
    Edit9 = named(new QLineEdit(QStringLiteral("30"), panel), "Edit9");
    Edit9->setMaxLength(3);
    Edit9->setValidator(new QIntValidator(1, 999, Edit9));
    Edit9->setMaximumWidth(60);
    addRow(head, 2, 2, QStringLiteral("Intervalo"), Edit9);
    Edit7 = named(new QLineEdit(QStringLiteral("0"), panel), "Edit7");
    Edit7->setMaxLength(3);
    Edit7->setValidator(new QIntValidator(0, 100, Edit7));
    Edit7->setMaximumWidth(60);
    addRow(head, 2, 4, QStringLiteral("Desconto"), Edit7);
    Edit6 = named(new QLineEdit(panel), "Edit6");
    Edit6->setMaxLength(80);
    makeUpperCase(Edit6);
    addRow(head, 3, 0, QStringLiteral("Observações"), Edit6, 5);
    layout->addLayout(head);

    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    Edit1 = named(new QLineEdit(panel), "Edit1");
    Edit1->setMaxLength(40);
    Edit1->setToolTip(QStringLiteral("Tecle 0 [Zero] para procurar produto ou o Codigo do produto"));
    makeUpperCase(Edit1);
    Edit2 = named(new QLineEdit(QStringLiteral("1"), panel), "Edit2");
    Edit2->setToolTip(QStringLiteral("Informe a quantidade vendida"));
    Edit2->setMaximumWidth(110);
    makeDecimalField(Edit2);
    // The price is the product's, from the table chosen: shown, never typed.
    Edit3 = named(new QLineEdit(panel), "Edit3");
    Edit3->setToolTip(QStringLiteral("Informe o valor vendido"));
    Edit3->setReadOnly(true);
    Edit3->setFocusPolicy(Qt::NoFocus);
    Edit3->setMaximumWidth(110);
    BitBtn2 = houseButton("BitBtn2", QStringLiteral("Confirma"), {}, panel);
    Label18 = named(new QLabel(panel), "Label18");
    entry->addWidget(Label18, 0, 0, 1, 4);
    entry->addWidget(new QLabel(QStringLiteral("Produto"), panel), 1, 0);
    entry->addWidget(new QLabel(QStringLiteral("Quantidade"), panel), 1, 1);
    entry->addWidget(new QLabel(QStringLiteral("Valor"), panel), 1, 2);
    entry->addWidget(Edit1, 2, 0);
    entry->addWidget(Edit2, 2, 1);
    entry->addWidget(Edit3, 2, 2);
    entry->addWidget(BitBtn2, 2, 3);
    entry->setColumnStretch(0, 1);
    layout->addLayout(entry);

    m_lines = new QStandardItemModel(0, 5, this);
    m_lines->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("QUANT"),
                                        QStringLiteral("VALOR"), QStringLiteral("TOTAL")});
    DBGrid1 = readOnlyGrid(panel, "DBGrid1", m_lines);
    DBGrid1->setMinimumHeight(120);
    DBGrid1->setColumnWidth(0, 120);
    DBGrid1->setColumnWidth(1, 300);
    layout->addWidget(DBGrid1, 1);

    auto* totals = new QHBoxLayout;
    const auto total = [&](const char* name, const QString& caption) {
        totals->addWidget(new QLabel(caption, panel));
        auto* l = named(new QLabel(panel), name);
        l->setMinimumWidth(110);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("font-family: monospace; font-weight: bold;"));
        totals->addWidget(l);
        return l;
    };
    Label11 = total("Label11", QStringLiteral("Sub-Total"));
    Label16 = total("Label16", QStringLiteral("Desconto"));
    Label19 = total("Label19", QStringLiteral("Total"));
    totals->addStretch();
    CheckBox2 = named(new QCheckBox(QStringLiteral("  Imprimir Pedido Produção"), panel), "CheckBox2");
    CheckBox1 = named(new QCheckBox(QStringLiteral("Visualizar Orçamento"), panel), "CheckBox1");
    CheckBox1->hide();
    totals->addWidget(CheckBox2);
    layout->addLayout(totals);

    auto* buttons = new QHBoxLayout;
    BitBtn3 = houseButton("BitBtn3", QStringLiteral("&Excluir"), QStringLiteral("Exclui o item marcado"), panel);
    BitBtn5 = houseButton("BitBtn5", QStringLiteral("&Imprimir Bobina"), {}, panel);
    BitBtn6 = houseButton("BitBtn6", QStringLiteral("[F7] Imprimir A4"), {}, panel);
    BitBtn1 = houseButton("BitBtn1", QStringLiteral("&Retornar"), {}, panel);
    for (QPushButton* b : {BitBtn3, BitBtn5, BitBtn6, BitBtn1})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(SpeedButton1, &QPushButton::clicked, this, &TFormAltOrcamento::pickCustomer);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormAltOrcamento::confirm);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormAltOrcamento::removeLine);
    connect(BitBtn5, &QPushButton::clicked, this, [this] { startPlan(1); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { startPlan(2); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormAltOrcamento::reject);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFormAltOrcamento::editLine);
    connect(ComboBox2, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { Edit4->setText(QString::number(quoterules::sellerCodeOf(t))); });
    return panel;
}

void TFormAltOrcamento::buildPanels(QWidget* parent)
{
    // The instalment plan, shown before a print; its cells may be changed for the printout.
    Panel1 = named(new QFrame(parent), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* plan = new QVBoxLayout(Panel1);
    auto* planTop = new QHBoxLayout;
    planTop->addWidget(new QLabel(QStringLiteral("Valor do Pedido R$"), Panel1));
    Label25 = named(new QLabel(Panel1), "Label25");
    Label25->setStyleSheet(QStringLiteral("font-weight: bold;"));
    planTop->addWidget(Label25);
    planTop->addStretch();
    plan->addLayout(planTop);
    m_plan = new QStandardItemModel(0, 4, this);
    m_plan->setHorizontalHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Valor"), QStringLiteral("Data"), QStringLiteral("Valor")});
    DBGrid3 = readOnlyGrid(Panel1, "DBGrid3", m_plan);
    DBGrid3->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid3->setMaximumHeight(150);
    plan->addWidget(DBGrid3);
    auto* planButtons = new QHBoxLayout;
    BitBtn7 = houseButton("BitBtn7", QStringLiteral("Confirmar"), {}, Panel1);
    BitBtn8 = houseButton("BitBtn8", QStringLiteral("Retornar"), {}, Panel1);
    planButtons->addStretch();
    planButtons->addWidget(BitBtn7);
    planButtons->addWidget(BitBtn8);
    plan->addLayout(planButtons);
    Panel1->hide();

    // The correction of one line.
    Panel2 = named(new QFrame(parent), "Panel2");
    Panel2->setFrameShape(QFrame::StyledPanel);
    auto* edit = new QGridLayout(Panel2);
    edit->addWidget(new QLabel(QStringLiteral("Alterar Lancamnto"), Panel2), 0, 0, 1, 4);
    DBEdit1 = named(new QLineEdit(Panel2), "DBEdit1");
    DBEdit1->setMaxLength(40);
    makeUpperCase(DBEdit1);
    DBEdit2 = named(new QLineEdit(Panel2), "DBEdit2");
    makeDecimalField(DBEdit2);
    DBEdit3 = named(new QLineEdit(Panel2), "DBEdit3");
    makeDecimalField(DBEdit3);
    BitBtn9 = houseButton("BitBtn9", QStringLiteral("Confirme"), {}, Panel2);
    edit->addWidget(new QLabel(QStringLiteral("Nome"), Panel2), 1, 0);
    edit->addWidget(DBEdit1, 1, 1, 1, 3);
    edit->addWidget(new QLabel(QStringLiteral("Quantidade"), Panel2), 2, 0);
    edit->addWidget(DBEdit2, 2, 1);
    edit->addWidget(new QLabel(QStringLiteral("Valor"), Panel2), 2, 2);
    edit->addWidget(DBEdit3, 2, 3);
    edit->addWidget(BitBtn9, 3, 3);
    Panel2->hide();

    connect(BitBtn7, &QPushButton::clicked, this, &TFormAltOrcamento::confirmPlan);
    connect(BitBtn8, &QPushButton::clicked, this, &TFormAltOrcamento::endPlan);
    connect(BitBtn9, &QPushButton::clicked, this, &TFormAltOrcamento::saveCorrection);
}

void TFormAltOrcamento::fillLists()
{
    guarded(QStringLiteral("As listas do orçamento não foram lidas."), [&] {
        ComboBox5->addItems(quotes::paymentFormEntries(m_ctx.main));
        ComboBox1->addItems(quotes::priceTableEntries(m_ctx.main));
        ComboBox2->addItems(quotes::sellerEntries(m_ctx.main));
        m_layout = itemlookup::companyLabelSettings(m_ctx.main).layout;
    });
    // The hidden box only mirrors visuorca.INI, shared with the quote entry.
    const QStringList setting = readSettingLines(apppaths::settingsFile(QStringLiteral("visuorca.INI")));
    CheckBox1->setChecked(!setting.isEmpty() && setting.first().trimmed() == QLatin1String("S"));
}

void TFormAltOrcamento::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    if (m_header.id == 0)
        (m_rows.empty() ? static_cast<QWidget*>(DBEdit4) : DBGrid2)->setFocus();
}

void TFormAltOrcamento::loadList()
{
    const auto mode = RadioButton2->isChecked()   ? quotemaint::ListMode::Billed
                      : RadioButton3->isChecked() ? quotemaint::ListMode::All
                                                  : quotemaint::ListMode::ToBill;
    std::vector<quotemaint::ListRow> rows;
    if (!guarded(QStringLiteral("A lista de orçamentos não foi lida."),
                 [&] { rows = quotemaint::list(m_ctx.main, mode); }))
        return;
    m_rows = std::move(rows);
    m_list->setRowCount(0);
    for (const quotemaint::ListRow& r : m_rows) {
        QList<QStandardItem*> row{
            new QStandardItem(QString::number(r.id)),
            new QStandardItem(r.billed ? QStringLiteral("X") : QString()),
            new QStandardItem(r.customer),
            new QStandardItem(r.date ? r.date->toString(QStringLiteral("dd/MM/yyyy")) : QString()),
            new QStandardItem(QString::number(r.seller)),
            new QStandardItem(money(r.value)),
        };
        row[0]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row[5]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_list->appendRow(row);
    }
    if (!m_rows.empty())
        DBGrid2->selectRow(0);
    else
        DBEdit4->clear();
}

void TFormAltOrcamento::rowChosen()
{
    const int row = DBGrid2->currentIndex().row();
    if (row >= 0 && row < int(m_rows.size()))
        DBEdit4->setText(QString::number(m_rows[size_t(row)].id));
}

void TFormAltOrcamento::openTyped()
{
    // The quote is the number in the field, whatever the list shows: header
    // and lines both come from it.
    bool ok = false;
    const qlonglong id = DBEdit4->text().trimmed().toLongLong(&ok);
    std::optional<quotemaint::Stored> stored;
    if (ok && id > 0
        && !guarded(QStringLiteral("O orçamento não foi aberto."), [&] { stored = quotemaint::find(m_ctx.main, id); }))
        return;
    if (!stored) {
        ShowMessageDialog(QStringLiteral("  Pedido não Localizado...   "), kAttention, QStringLiteral("1"), this);
        DBEdit4->setFocus();
        DBEdit4->selectAll();
        return;
    }
    quotes::Contents contents;
    if (!guarded(QStringLiteral("O orçamento não foi aberto."),
                 [&] { contents = quotes::contents(m_ctx.main, id, stored->header.discount); }))
        return;
    openQuote(*stored);
    showContents(contents, true);
    clearEntry();
}

void TFormAltOrcamento::openQuote(const quotemaint::Stored& s)
{
    m_header = s.header;
    GroupBox1->hide();
    Panel3->show();
    Label4->setText(quoteNumber(s.header.id));
    Edit5->setText(QString::number(s.header.customer));
    Label3->setText(s.customerName);
    MaskEdit1->setText((s.header.date ? *s.header.date : m_today).toString(QStringLiteral("dd/MM/yy")));
    Edit6->setText(s.header.notes);
    Edit7->setText(QString::number(s.header.discount));
    Edit9->setText(s.header.interval.isEmpty() ? QStringLiteral("30") : s.header.interval);

    // The choosers show what the quote holds, so the next save keeps it.
    const auto choose = [](QComboBox* box, const QString& entry) {
        if (entry.isEmpty())
            return;
        int i = box->findText(entry);
        if (i < 0) {
            box->addItem(entry);
            i = box->count() - 1;
        }
        box->setCurrentIndex(i);
    };
    if (s.header.seller != 0) {
        int i = -1;
        for (int k = 0; k < ComboBox2->count() && i < 0; ++k)
            if (quoterules::sellerCodeOf(ComboBox2->itemText(k)) == s.header.seller)
                i = k;
        if (i >= 0)
            ComboBox2->setCurrentIndex(i);
        else
            choose(ComboBox2, quoterules::listEntry(s.header.seller, s.sellerName));
    }
    const QString table = s.header.table.left(1).toUpper();
    for (int k = 0; k < ComboBox1->count(); ++k)
        if (!table.isEmpty() && ComboBox1->itemText(k).startsWith(table))
            ComboBox1->setCurrentIndex(k);
    choose(ComboBox5, s.header.paymentForm);
    bool ok = false;
    const int n = s.header.instalments.toInt(&ok);
    const QString instalments = ok && n >= 1 && n <= 12 ? QString::number(n).rightJustified(2, u'0')
                                                        : s.header.instalments;
    const int k = ComboBox3->findText(instalments);
    ComboBox3->setCurrentIndex(k < 0 ? 0 : k);

    BitBtn3->setText(QStringLiteral("&Excluir Item Orçamento"));
    BitBtn5->setText(QStringLiteral("&Imprimir Compacto"));
    BitBtn6->setText(QStringLiteral("Imprimir &Completo"));
}

void TFormAltOrcamento::toggleBilled()
{
    if (!confirmOperation(m_ctx.main, 0, true, this)) {
        ShowMessageDialog(QStringLiteral("       Acesso não autorizado         "), kAttention, QStringLiteral("1"), this);
        return;
    }
    bool ok = false;
    const qlonglong id = DBEdit4->text().trimmed().toLongLong(&ok);
    if (!ok || id <= 0)
        return;
    guarded(QStringLiteral("A marca de faturado não foi gravada."), [&] { quotemaint::toggleBilled(m_ctx.main, id); });
    loadList();
}

void TFormAltOrcamento::deleteOpen()
{
    if (!confirmOperation(m_ctx.main, 0, true, this))
        return;
    int count = 0;
    if (!guarded(QStringLiteral("Os orçamentos não foram excluídos."),
                 [&] { count = quotemaint::openCount(m_ctx.main); }))
        return;
    if (count > 0
        && ShowMessageDialog(QStringLiteral("Excluir %1 orçamentos não faturados?").arg(count), kAttention,
                             QStringLiteral("2"), this)
               == QLatin1String("S"))
        guarded(QStringLiteral("Os orçamentos não foram excluídos."), [&] { quotemaint::deleteOpen(m_ctx.main); });
    loadList();
}

quotes::Header TFormAltOrcamento::header() const
{
    quotes::Header h = m_header;
    h.customer = quoterules::wholeNumberOr0(Edit5->text());
    h.seller = quoterules::sellerCodeOf(ComboBox2->currentText());
    h.date = parseDateEntry(MaskEdit1->text()).date.value_or(m_today);
    h.paymentForm = ComboBox5->currentText();
    h.notes = Edit6->text().trimmed();
    h.discount = discount();
    h.interval = Edit9->text().trimmed();
    h.table = ComboBox1->currentText();
    h.instalments = ComboBox3->currentText();
    return h;
}

int TFormAltOrcamento::discount() const
{
    return quoterules::discountPercent(Edit7->text());
}

bool TFormAltOrcamento::saveHeader()
{
    if (m_header.id == 0)
        return true;
    return guarded(QStringLiteral("O cabeçalho do orçamento não foi gravado."),
                   [&] { quotemaint::saveHeader(m_ctx.main, header()); });
}

void TFormAltOrcamento::pickCustomer()
{
    if (const auto picked = TFormBusca::pick(m_ctx.main, this)) {
        std::optional<customers::Customer> c;
        guarded(QStringLiteral("O cliente não foi lido."),
                [&] { c = customers::find(m_ctx.main, quoterules::wholeNumberOr0(*picked)); });
        Edit5->setText(c ? c->code : QString());
        Label3->setText(c ? c->name : QString());
    }
    Edit6->setFocus();
}

void TFormAltOrcamento::discountLeft()
{
    if (quoterules::wholeNumberOr0(Edit7->text()) != discount() || Edit7->text().trimmed().isEmpty())
        Edit7->setText(QStringLiteral("0"));
    const Currency subtotal = m_contents.tally.subtotal;
    const Currency off = quoterules::percentOf(subtotal, discount());
    showTotals(subtotal, off, subtotal - off);
    if (m_header.id != 0)
        guarded(QStringLiteral("O desconto não foi gravado."),
                [&] { quotemaint::saveDiscount(m_ctx.main, m_header.id, discount()); });
}

void TFormAltOrcamento::writePreviewSetting()
{
    QString error;
    const QString path = apppaths::settingsFile(QStringLiteral("visuorca.INI"));
    if (!writeSettingsFile(path, {CheckBox1->isChecked() ? QStringLiteral("S") : QStringLiteral("N")}, &error))
        ShowMessageDialog(QStringLiteral("Não foi possível gravar visuorca.INI: ") + error, kAttention,
                          QStringLiteral("1"), this);
}

void TFormAltOrcamento::reject()
{
    // Closing saves the header of the quote opened; a failure is told and the
    // window still closes.
    if (!m_closed) {
        m_closed = true;
        saveHeader();
    }
    HouseDialog::reject();
}

bool TFormAltOrcamento::eventFilter(QObject* watched, QEvent* event)
{
    const bool enter = isEnter(event);
    const auto type = event->type();
    if ((watched == DBGrid2 || watched == DBEdit4) && enter) {
        openTyped();
        return true;
    }
    if (watched == ComboBox2 && enter) {
        ComboBox1->setFocus();
        return true;
    }
    if ((watched == ComboBox1 || watched == ComboBox3) && enter) {
        Edit1->setFocus();
        return true;
    }
    if (watched == Edit6 && enter) {
        BitBtn2->setFocus();
        return true;
    }
    if (watched == Edit7) {
        if (type == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text == QLatin1String(".") || text == QLatin1String(",")) {
                ShowMessageDialog(quoterules::wholeNumberOnlyMessage(), kAttention, QStringLiteral("1"), this);
                return true;
            }
        }
        if (enter) {
            Edit1->setFocus();
            return true;
        }
        if (type == QEvent::FocusOut && byTheUser(event))
            discountLeft();
    }
    if (watched == Edit1) {
        if (type == QEvent::FocusIn && byTheUser(event))
            codeEntered();
        if (enter || (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab
                      && !Edit1->text().trimmed().isEmpty())) {
            codeLeft();
            return true;
        }
    }
    if (watched == Edit2) {
        if (enter) {
            quantityEnter();
            return true;
        }
        if (type == QEvent::FocusOut && byTheUser(event))
            quantityLeft();
    }
    if (watched == CheckBox2 && type == QEvent::FocusOut && byTheUser(event))
        writePreviewSetting();
    if (watched == DBGrid1 && enter) {
        editLine();
        return true;
    }
    return HouseDialog::eventFilter(watched, event);
}
