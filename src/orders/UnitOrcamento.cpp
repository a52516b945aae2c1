#include "orders/UnitOrcamento.h"

#include "foundation/AppPaths.h"
#include "foundation/Customers.h"
#include "foundation/Session.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitLcProd.h"
#include "foundation/UpperCaseEdit.h"
#include "foundation/uMensagem.h"
#include "orders/QuotePrint.h"
#include "platform/text/SettingsFile.h"
#include "pos/ItemLookup.h"
#include "pos/SaleArithmetic.h"
#include "registers/UnitGradeMov.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPriceLock = 256;  // the price-lock permission: the price box is not for typing
constexpr int kDeleteLine = 1;   // the supervisor's right to delete a quote line

bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Focus taken by a message or a dialog and given back is no entering or leaving of a field.
bool byTheUser(QEvent* event)
{
    const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

bool isTab(QEvent* event)
{
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab;
}

QString plainCents(Currency c)
{
    return c.roundedToCents().toPlainString(2).replace(u'.', u',');
}

QString quantityText(Currency c)
{
    QString s = c.roundedTo(3).toPlainString(3).replace(u'.', u',');
    while (s.endsWith(u'0') && s.contains(u','))
        s.chop(1);
    if (s.endsWith(u','))
        s.chop(1);
    return s;
}

QString failedLine(const QString& text)
{
    // A quote gone from under the window is told as it is; anything else after the sentence.
    if (text == quoterules::quoteGoneMessage())
        return text;
    return QStringLiteral("O item não foi gravado.\n") + text;
}

QString failedPlan(const QString& text)
{
    if (text == quoterules::quoteGoneMessage())
        return text;
    return QStringLiteral("O plano de pagamento não foi gravado.\n") + text;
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

} // namespace

OrcamentoResult TFormOrcamento::run(const OrcamentoInput& input, const WindowContext& ctx, QWidget* parent)
{
    TFormOrcamento w(input, ctx, parent);
    if (w.quote() == 0)
        return {};
    w.exec();
    return {w.quote()};
}

TFormOrcamento::TFormOrcamento(const OrcamentoInput& input, const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral("Pre-Venda"), parent), m_ctx(ctx),
      m_today(input.today.isValid() ? input.today : QDate::currentDate())
{
    setObjectName(QStringLiteral("FormOrcamento"));
    caption()->setText(QStringLiteral("Pre-Venda"));
    build();
    fillLists();
    open();
}

void TFormOrcamento::build()
{
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(QStringLiteral("Numero do Orçamento"), content()));
    Label4 = named(new QLabel(content()), "Label4");
    Label4->setMinimumWidth(120);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    numberRow->addWidget(Label4);
    numberRow->addStretch();
    layout->addLayout(numberRow);

    auto* head = new QGridLayout;
    head->setHorizontalSpacing(8);
    Edit5 = named(new QLineEdit(content()), "Edit5");
    Edit5->setMaxLength(9);
    Edit5->setMaximumWidth(90);
    SpeedButton1 = houseButton("SpeedButton1", QStringLiteral("..."), QStringLiteral("Pesquisa de Clientes"));
    SpeedButton1->setFixedWidth(48);
    Label3 = named(new QLabel(content()), "Label3");
    Label3->setMinimumWidth(260);
    auto* customer = new QHBoxLayout;
    customer->addWidget(Edit5);
    customer->addWidget(SpeedButton1);
    customer->addWidget(Label3, 1);
    head->addWidget(new QLabel(QStringLiteral("Cliente"), content()), 0, 0);
    head->addLayout(customer, 0, 1, 1, 3);

    MaskEdit1 = named(new QLineEdit(content()), "MaskEdit1");
    MaskEdit1->setMaximumWidth(100);
    makeDateField(MaskEdit1);
    addRow(head, 0, 4, QStringLiteral("Data"), MaskEdit1);

    ComboBox2 = named(new QComboBox(content()), "ComboBox2");
    Edit4 = named(new QLineEdit(content()), "Edit4");
    Edit4->hide();
    addRow(head, 1, 0, QStringLiteral("Vendedor"), ComboBox2);
    ComboBox1 = named(new QComboBox(content()), "ComboBox1");
    addRow(head, 1, 2, QStringLiteral("Usar Tabela"), ComboBox1);
    ComboBox5 = named(new QComboBox(content()), "ComboBox5");
    addRow(head, 1, 4, QStringLiteral("Tipo de Venda"), ComboBox5);

    ComboBox3 = named(new QComboBox(content()), "ComboBox3");
    ComboBox3->addItems(quoterules::instalmentChoices());
    addRow(head, 2, 0, QStringLiteral("Parcelas"), ComboBox3);
    Edit9 = named(new QLineEdit(QStringLiteral("30"), content()), "Edit9");
    Edit9->setMaxLength(3);
    Edit9->setValidator(new QIntValidator(1, 999, Edit9));
    Edit9->setMaximumWidth(60);
    addRow(head, 2, 2, QStringLiteral("Intervalo"), Edit9);
    Edit7 = named(new QLineEdit(QStringLiteral("0"), content()), "Edit7");
    Edit7->setMaxLength(3);
    Edit7->setValidator(new QIntValidator(0, 100, Edit7));
    Edit7->setMaximumWidth(60);
    addRow(head, 2, 4, QStringLiteral("Desconto"), Edit7);

    Edit6 = named(new QLineEdit(content()), "Edit6");
    Edit6->setMaxLength(80);
    makeUpperCase(Edit6);
    addRow(head, 3, 0, QStringLiteral("Observações/Prazos"), Edit6, 5);
    layout->addLayout(head);

    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    Edit1 = named(new QLineEdit(content()), "Edit1");
    Edit1->setMaxLength(40);
    makeUpperCase(Edit1);
    Edit2 = named(new QLineEdit(QStringLiteral("1"), content()), "Edit2");
    Edit2->setMaximumWidth(110);
    makeDecimalField(Edit2);
    Edit3 = named(new QLineEdit(content()), "Edit3");
    Edit3->setMaximumWidth(110);
    makeDecimalField(Edit3);
    BitBtn2 = houseButton("BitBtn2", QStringLiteral("Confirmar"));
    entry->addWidget(new QLabel(QStringLiteral("Codigo ou nome do produto"), content()), 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("Quantidade"), content()), 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Valor"), content()), 0, 2);
    entry->addWidget(Edit1, 1, 0);
    entry->addWidget(Edit2, 1, 1);
    entry->addWidget(Edit3, 1, 2);
    entry->addWidget(BitBtn2, 1, 3);
    Label18 = named(new QLabel(content()), "Label18");
    entry->addWidget(Label18, 2, 0, 1, 4);
    entry->setColumnStretch(0, 1);
    layout->addLayout(entry);

    m_lines = new QStandardItemModel(0, 5, this);
    m_lines->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("QUANT"),
                                        QStringLiteral("VALOR"), QStringLiteral("TOTAL")});
    DBGrid1 = readOnlyGrid(content(), "DBGrid1", m_lines);
    DBGrid1->setMinimumHeight(140);
    DBGrid1->setColumnWidth(0, 120);
    DBGrid1->setColumnWidth(1, 300);
    layout->addWidget(DBGrid1, 1);

    auto* totals = new QHBoxLayout;
    const auto total = [&](const char* name, const QString& caption) {
        totals->addWidget(new QLabel(caption, content()));
        auto* l = named(new QLabel(content()), name);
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
    layout->addLayout(totals);

    auto* buttons = new QHBoxLayout;
    BitBtn3 = houseButton("BitBtn3", QStringLiteral("&Excluir"), QStringLiteral("Exclui o item marcado"));
    BitBtn4 = houseButton("BitBtn4", QStringLiteral("Pesq. &Cod Prod"), QStringLiteral("Pesquisa de produtos"));
    BitBtn5 = houseButton("BitBtn5", QStringLiteral("Imp &Mini Impressora"));
    BitBtn6 = houseButton("BitBtn6", QStringLiteral("Imp &Papel A4"));
    BitBtn1 = houseButton("BitBtn1", QStringLiteral("Sair "));
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn1})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    auto* checks = new QHBoxLayout;
    CheckBox2 = named(new QCheckBox(QStringLiteral("  Imprimir Pedido Produção"), content()), "CheckBox2");
    CheckBox1 = named(new QCheckBox(QStringLiteral("  Visualizar Orçamento"), content()), "CheckBox1");
    checks->addWidget(CheckBox2);
    checks->addWidget(CheckBox1);
    checks->addStretch();
    layout->addLayout(checks);

    // The instalment plan, shown over the lines before a print.
    Panel1 = named(new QFrame(content()), "Panel1");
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
    plan->addWidget(DBGrid3);
    auto* planButtons = new QHBoxLayout;
    BitBtn7 = houseButton("BitBtn7", QStringLiteral("Confirmar"), {}, Panel1);
    BitBtn8 = houseButton("BitBtn8", QStringLiteral("Retornar"), {}, Panel1);
    planButtons->addStretch();
    planButtons->addWidget(BitBtn7);
    planButtons->addWidget(BitBtn8);
    plan->addLayout(planButtons);
    Panel1->hide();
    layout->addWidget(Panel1);

    // The correction of one line.
    Panel2 = named(new QFrame(content()), "Panel2");
    Panel2->setFrameShape(QFrame::StyledPanel);
    auto* edit = new QGridLayout(Panel2);
    edit->addWidget(new QLabel(QStringLiteral("Alterar Lancamnto"), Panel2), 0, 0, 1, 4);
    DBEdit1 = named(new QLineEdit(Panel2), "DBEdit1");
    DBEdit1->setMaxLength(40);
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
    layout->addWidget(Panel2);

    chainTabOrder({Edit5, SpeedButton1, MaskEdit1, Edit6, ComboBox2, ComboBox1, ComboBox5, ComboBox3, Edit9, Edit7,
                   Edit1, Edit2, Edit3, BitBtn2, DBGrid1, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn1, CheckBox2,
                   CheckBox1, DBGrid3, BitBtn7, BitBtn8, DBEdit1, DBEdit2, DBEdit3, BitBtn9});

    for (QWidget* w : std::initializer_list<QWidget*>{Edit5, MaskEdit1, ComboBox2, ComboBox1, ComboBox3, Edit7, Edit1,
                                                      Edit2, Edit3, CheckBox1, CheckBox2, DBGrid1})
        w->installEventFilter(this);

    connect(SpeedButton1, &QPushButton::clicked, this, &TFormOrcamento::pickCustomer);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormOrcamento::confirm);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormOrcamento::removeLine);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormOrcamento::pickProduct);
    connect(BitBtn5, &QPushButton::clicked, this, [this] { startPlan(1); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { startPlan(2); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormOrcamento::reject);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormOrcamento::confirmPlan);
    connect(BitBtn8, &QPushButton::clicked, this, &TFormOrcamento::endPlan);
    connect(BitBtn9, &QPushButton::clicked, this, &TFormOrcamento::saveCorrection);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFormOrcamento::editLine);
    connect(ComboBox2, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { Edit4->setText(QString::number(quoterules::sellerCodeOf(t))); });

    resize(980, 700);
}

void TFormOrcamento::fillLists()
{
    guarded(QStringLiteral("As listas do orçamento não foram lidas."), [&] {
        ComboBox5->addItems(quotes::paymentFormEntries(m_ctx.main));
        ComboBox1->addItems(quotes::priceTableEntries(m_ctx.main));
        ComboBox2->addItems(quotes::sellerEntries(m_ctx.main));
        m_layout = itemlookup::companyLabelSettings(m_ctx.main).layout;
    });
    Edit4->setText(QString::number(quoterules::sellerCodeOf(ComboBox2->currentText())));
}

void TFormOrcamento::open()
{
    if (!guarded(QStringLiteral("O orçamento não foi aberto."), [&] { m_header.id = quotes::create(m_ctx.main); }))
        return;
    Label4->setText(QString::number(m_header.id).rightJustified(10));
    Edit5->setText(QStringLiteral("1"));
    Label3->setText(QStringLiteral("Consumidor"));
    MaskEdit1->setText(m_today.toString(QStringLiteral("dd/MM/yy")));
    Edit2->setText(QStringLiteral("1"));
    Edit3->setText(QStringLiteral("0,00"));
    showContents(quotes::Contents{});
}

void TFormOrcamento::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    Edit3->setEnabled(!m_ctx.session.may(kPriceLock));
    Edit5->setFocus();
}

quotes::Header TFormOrcamento::header() const
{
    quotes::Header h = m_header;
    h.customer = quoterules::wholeNumberOr0(Edit5->text());
    h.seller = quoterules::sellerCodeOf(ComboBox2->currentText());
    h.date = parseDateEntry(MaskEdit1->text()).date;
    h.paymentForm = ComboBox5->currentText();
    h.notes = Edit6->text().trimmed();
    h.discount = discount();
    h.interval = Edit9->text().trimmed();
    h.table = ComboBox1->currentText();
    h.instalments = ComboBox3->currentText();
    return h;
}

int TFormOrcamento::discount() const
{
    return quoterules::discountPercent(Edit7->text());
}

void TFormOrcamento::customerLeft()
{
    const int code = quoterules::wholeNumberOr0(Edit5->text());
    std::optional<customers::Customer> c;
    guarded(QStringLiteral("O cliente não foi lido."), [&] { c = customers::find(m_ctx.main, code); });
    Edit5->setText(c ? c->code : QString());
    Label3->setText(c ? c->name : QString());
}

void TFormOrcamento::pickCustomer()
{
    if (const auto picked = TFormBusca::pick(m_ctx.main, this)) {
        Edit5->setText(*picked);
        customerLeft();
    }
    MaskEdit1->setFocus();
}

void TFormOrcamento::codeEntered()
{
    m_cells.clear();
    m_codeHandled = false;
    Label18->setText(QStringLiteral("Digite 0 (zero) para pesquisar"));
}

QString TFormOrcamento::priceText(const itemlookup::Product& p) const
{
    const auto table = pos::priceTableAt(ComboBox1->currentIndex()).value_or(pos::PriceTable::Valor);
    return plainCents(pos::tablePrice(p.prices, table));
}

void TFormOrcamento::showProduct(const itemlookup::Product& p, int nameWidth)
{
    Edit1->setText(p.codigo);
    Edit3->setText(priceText(p));
    Label18->setText(p.nome.left(nameWidth));
}

void TFormOrcamento::codeLeft()
{
    m_codeHandled = true;
    const quoterules::CodeEntry entry = quoterules::parseCode(Edit1->text(), m_layout);
    if (entry.kind == quoterules::CodeEntry::Empty) {
        // Enter on an empty code goes on to the print in the current mode.
        (m_printMode == 2 ? BitBtn6 : BitBtn5)->setFocus();
        return;
    }
    std::optional<itemlookup::Product> product;
    if (!guarded(QStringLiteral("O produto não foi lido."),
                 [&] { product = itemlookup::findProductByCode(m_ctx.main, entry.code); })) {
        Edit1->setFocus();
        return;
    }
    if (entry.kind == quoterules::CodeEntry::Label && product) {
        const quoterules::LabelQuantity q = quoterules::labelQuantity(*entry.label, product->prices.valor);
        if (!q.quantity) {
            ShowMessageDialog(q.error, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
            Edit1->clear();
            Edit1->setFocus();
            return;
        }
        Edit1->setText(product->codigo);
        Edit3->setText(plainCents(product->prices.valor));
        Edit2->setText(quoterules::labelQuantityText(*q.quantity));
        Label18->setText(product->nome.left(30));
        if (!product->prices.valor.isZero()) {
            confirm();
            return;
        }
        // A weight label of a product without a price: its price is typed.
        Edit3->setText(priceText(*product));
        Edit3->isEnabled() ? Edit3->setFocus() : Edit2->setFocus();
        return;
    }
    if (!product) {
        Edit1->clear();
        const auto picked = TFormLcPro::pick(m_ctx.main, this);
        if (picked)
            guarded(QStringLiteral("O produto não foi lido."),
                    [&] { product = itemlookup::findProductByCode(m_ctx.main, *picked); });
        if (!product) {
            Label18->clear();
            Edit1->setFocus();
            return;
        }
    }
    showProduct(*product, 38);
    if (product->grid) {
        m_cells = TFormGradeMov::run(product->codigo, m_ctx.main, this);
        const Currency sum = quoterules::cellsTotal(m_cells);
        if (sum > Currency())
            Edit2->setText(quantityText(sum));
    }
    Edit2->setFocus();
    Edit2->selectAll();
}

void TFormOrcamento::pickProduct()
{
    Edit1->clear();
    m_cells.clear();
    const auto picked = TFormLcPro::pick(m_ctx.main, this);
    std::optional<itemlookup::Product> product;
    if (picked)
        guarded(QStringLiteral("O produto não foi lido."),
                [&] { product = itemlookup::findProductByCode(m_ctx.main, *picked); });
    if (!product) {
        Edit1->setFocus();
        return;
    }
    showProduct(*product, 30);
    m_codeHandled = true;
    Edit2->setFocus();
    Edit2->selectAll();
}

void TFormOrcamento::quantityLeft()
{
    const quoterules::QuantityLeave l = quoterules::leaveQuantity(Edit2->text());
    Edit2->setText(l.text);
    if (!l.message.isEmpty())
        ShowMessageDialog(l.message, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}

void TFormOrcamento::quantityEnter()
{
    quantityLeft();
    if (Edit1->text().trimmed().isEmpty())
        Edit1->setFocus();
    else if (!Edit3->isEnabled())
        confirm();
    else {
        Edit3->setFocus();
        Edit3->selectAll();
    }
}

void TFormOrcamento::confirm()
{
    if (quoterules::quantityTooLongToConfirm(Edit2->text())) {
        ShowMessageDialog(quoterules::wrongQuantityMessage(Edit2->text()), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), this);
        Edit2->setText(QStringLiteral("1"));
        return;
    }
    std::optional<QDate> date;
    if (!readDate(MaskEdit1, QStringLiteral("A Data"), date))
        return;
    const quotes::Header h = header();
    std::optional<quotes::NewLine> line;
    const auto quantity = quoterules::readNumber(Edit2->text());
    const auto price = quoterules::readNumber(Edit3->text());
    if (!quantity || !price || *quantity <= Currency() || price->isNegative()) {
        Edit2->setFocus();
        ShowMessageDialog(quoterules::fillErrorMessage(), QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    } else {
        // Only a registered product becomes a line, so a sale of it later finds its code.
        std::optional<itemlookup::Product> product;
        const QString code = Edit1->text().trimmed();
        if (!code.isEmpty()
            && !guarded(QStringLiteral("O produto não foi lido."),
                        [&] { product = itemlookup::findProductByCode(m_ctx.main, code); }))
            return;
        if (!product) {
            ShowMessageDialog(quoterules::productNotFoundMessage(), QStringLiteral("ATENÇÃO"), QStringLiteral("1"),
                              this);
            Edit1->setFocus();
            return;
        }
        const QString cells = quoterules::cellList(m_cells);
        if (cells.size() > quoterules::MaxCellListLength) {
            ShowMessageDialog(quoterules::cellListTooLongMessage(), QStringLiteral("ATENÇÃO"), QStringLiteral("1"),
                              this);
            return;
        }
        QString name = Label18->text();
        if (name == QLatin1String("Digite 0 (zero) para pesquisar"))
            name = product->nome.left(38);
        line = quotes::NewLine{product->codigo, name, *quantity, *price, cells};
    }
    quotes::Contents c;
    if (!guarded(FailureText(&failedLine), [&] { c = quotes::confirmLine(m_ctx.main, h, line); })) {
        Edit1->setFocus();
        return;
    }
    showContents(c);
    Edit1->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit3->clear();
    m_cells.clear();
    Edit1->setFocus();
}

void TFormOrcamento::showContents(const quotes::Contents& c)
{
    m_contents = c;
    m_lines->setRowCount(0);
    for (const quotes::Line& l : c.lines) {
        QList<QStandardItem*> row{new QStandardItem(l.code), new QStandardItem(l.name),
                                  new QStandardItem(quantityText(l.quantity)), new QStandardItem(plainCents(l.price)),
                                  new QStandardItem(plainCents(l.total()))};
        for (int i = 2; i < 5; ++i)
            row[i]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_lines->appendRow(row);
    }
    if (!c.lines.empty())
        DBGrid1->selectRow(int(c.lines.size()) - 1);
    showTotals(c.tally.subtotal, c.tally.discount(), c.tally.total());
}

void TFormOrcamento::showTotals(Currency subtotal, Currency discount, Currency total)
{
    Label11->setText(quoterules::totalText(subtotal));
    Label16->setText(quoterules::totalText(discount));
    Label19->setText(quoterules::totalText(total));
}

void TFormOrcamento::removeLine()
{
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : -1;
    if (row < 0 || row >= int(m_contents.lines.size()))
        return;
    // The supervisor's rights count for this deletion only.
    if (!confirmOperation(m_ctx.main, kDeleteLine, false, this))
        return;
    quotes::Contents c = m_contents;
    if (ShowMessageDialog(quoterules::deleteLineQuestion(), QStringLiteral("ATENÇÃO"), QStringLiteral("2"), this)
        == QLatin1String("S")) {
        if (!guarded(FailureText(&failedLine),
                     [&] { c = quotes::deleteLine(m_ctx.main, m_header.id, m_contents.lines[size_t(row)].id,
                                                  discount()); }))
            return;
    }
    showContents(c);
    const quoterules::Tally& t = c.tally;
    showTotals(t.subtotal, t.percentDiscount, t.stored());
}

void TFormOrcamento::editLine()
{
    const int row = DBGrid1->currentIndex().row();
    if (row < 0 || row >= int(m_contents.lines.size()))
        return;
    m_editing = m_contents.lines[size_t(row)];
    DBEdit1->setText(m_editing->name);
    DBEdit2->setText(quantityText(m_editing->quantity));
    DBEdit3->setText(plainCents(m_editing->price));
    Panel2->show();
    DBEdit1->setFocus();
}

void TFormOrcamento::saveCorrection()
{
    if (!m_editing)
        return;
    quotes::Line l = *m_editing;
    l.name = DBEdit1->text().trimmed();
    const auto q = quoterules::readNumber(DBEdit2->text());
    const auto p = quoterules::readNumber(DBEdit3->text());
    if (!q || *q <= Currency())
        return void(refuse(DBEdit2, quoterules::fillErrorMessage()));
    if (!p || p->isNegative())
        return void(refuse(DBEdit3, quoterules::fillErrorMessage()));
    l.quantity = *q;
    l.price = *p;
    quotes::Contents c;
    if (!guarded(FailureText(&failedLine), [&] { c = quotes::correctLine(m_ctx.main, m_header.id, l, discount()); }))
        return;
    m_editing.reset();
    Panel2->hide();
    showContents(c);
    showTotals(c.tally.subtotal, c.tally.percentDiscount, c.tally.stored());
    Edit1->setFocus();
}

void TFormOrcamento::discountLeft()
{
    // Shown only: the next confirmation, the print and the closing store it.
    const Currency subtotal = m_contents.tally.subtotal;
    const Currency off = quoterules::percentOf(subtotal, discount());
    showTotals(subtotal, off, subtotal - off);
}

void TFormOrcamento::startPlan(int mode)
{
    std::optional<QDate> date;
    if (!readDate(MaskEdit1, QStringLiteral("A Data"), date))
        return;
    BitBtn5->setEnabled(false);
    BitBtn6->setEnabled(false);
    m_printMode = mode;
    const Currency total = m_contents.tally.total();
    const quoterules::QuotePlan p = quoterules::plan(total, ComboBox3->currentText(), Edit9->text(), m_today);
    if (p.refused()) {
        endPlan();
        refuse(ComboBox3, p.error);
        return;
    }
    if (!guarded(FailureText(&failedPlan), [&] { quotes::writePlan(m_ctx.main, header(), p.text); })) {
        endPlan();
        return;
    }
    Label25->setText(plainCents(total));
    m_plan->setRowCount(0);
    for (size_t i = 0; i < p.rows.size(); i += 2) {
        QList<QStandardItem*> row{new QStandardItem(p.rows[i].due.toString(QStringLiteral("dd/MM/yy"))),
                                  new QStandardItem(plainCents(p.rows[i].value))};
        if (i + 1 < p.rows.size())
            row << new QStandardItem(p.rows[i + 1].due.toString(QStringLiteral("dd/MM/yy")))
                << new QStandardItem(plainCents(p.rows[i + 1].value));
        m_plan->appendRow(row);
    }
    Panel1->show();
    BitBtn7->setFocus();
}

void TFormOrcamento::confirmPlan()
{
    Panel1->hide();
    const int id = int(m_header.id);
    if (m_printMode == 2)
        printQuoteA4(m_ctx, id, CheckBox2->isChecked(), this);
    else
        printQuoteMini(m_ctx, id, this);
    endPlan();
}

void TFormOrcamento::endPlan()
{
    Panel1->hide();
    BitBtn5->setEnabled(true);
    BitBtn6->setEnabled(true);
    Edit1->setFocus();
}

void TFormOrcamento::writePreviewSetting()
{
    QString error;
    const QString path = apppaths::settingsFile(QStringLiteral("visuorca.INI"));
    if (!writeSettingsFile(path, {CheckBox1->isChecked() ? QStringLiteral("S") : QStringLiteral("N")}, &error))
        ShowMessageDialog(QStringLiteral("Não foi possível gravar visuorca.INI: ") + error, QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), this);
}

void TFormOrcamento::closeQuote()
{
    if (m_closed || m_header.id == 0)
        return;
    m_closed = true;
    guarded(QStringLiteral("O cabeçalho do orçamento não foi gravado."),
            [&] { quotes::close(m_ctx.main, header()); });
}

void TFormOrcamento::reject()
{
    closeQuote();
    HouseDialog::reject();
}

bool TFormOrcamento::eventFilter(QObject* watched, QEvent* event)
{
    const bool enter = isEnter(event);
    const bool tab = isTab(event);
    const auto type = event->type();
    if (watched == Edit5) {
        if (enter) {
            customerLeft();
            MaskEdit1->setFocus();
            return true;
        }
        if (type == QEvent::FocusOut && byTheUser(event))
            customerLeft();
    } else if (watched == MaskEdit1 && enter) {
        Edit6->setFocus();
        return true;
    } else if (watched == ComboBox2 && enter) {
        ComboBox1->setFocus();
        return true;
    } else if ((watched == ComboBox1 || watched == ComboBox3) && enter) {
        Edit1->setFocus();
        return true;
    } else if (watched == Edit7) {
        if (type == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text == QLatin1String(".") || text == QLatin1String(",")) {
                ShowMessageDialog(quoterules::wholeNumberOnlyMessage(), QStringLiteral("ATENÇÃO"), QStringLiteral("1"),
                                  this);
                return true;
            }
        }
        if (enter) {
            discountLeft();
            Edit1->setFocus();
            return true;
        }
        if (type == QEvent::FocusOut && byTheUser(event))
            discountLeft();
    } else if (watched == Edit1) {
        if (type == QEvent::FocusIn && byTheUser(event))
            codeEntered();
        // Enter on an empty code jumps to the print; Tab keeps walking the window.
        if (enter || (tab && !Edit1->text().trimmed().isEmpty())) {
            codeLeft();
            return true;
        }
        // Left with the mouse: handled once the click is done.
        if (type == QEvent::FocusOut && !m_codeHandled
            && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
            m_codeHandled = true;
            QTimer::singleShot(0, this, [this] {
                if (!Edit1->text().trimmed().isEmpty())
                    codeLeft();
            });
        }
    } else if (watched == Edit2) {
        if (enter) {
            quantityEnter();
            return true;
        }
        if (type == QEvent::FocusOut && byTheUser(event))
            quantityLeft();
    } else if (watched == Edit3 && enter) {
        confirm();
        return true;
    } else if ((watched == CheckBox1 || watched == CheckBox2) && type == QEvent::FocusOut && byTheUser(event)) {
        writePreviewSetting();
    } else if (watched == DBGrid1 && enter) {
        editLine();
        return true;
    }
    return HouseDialog::eventFilter(watched, event);
}
