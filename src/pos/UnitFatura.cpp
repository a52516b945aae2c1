#include "pos/UnitFatura.h"

#include "kit/AccessRules.h"
#include "store/AppPaths.h"
#include "kit/ChoiceBox.h"
#include "foundation/CommandIcons.h"
#include "store/Company.h"
#include "store/Customers.h"
#include "kit/FieldRules.h"
#include "kit/HouseColours.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitAcessos.h"
#include "kit/UnitBiblioteca.h"
#include "foundation/UnitLcProd.h"
#include "foundation/UnitSConfBal.h"
#include "foundation/UnitSetCup.h"
#include "foundation/UnitSetupBal.h"
#include "kit/WindowRegistry.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/text/SettingsFile.h"
#include "platform/widgets/FlowLayout.h"
#include "platform/widgets/RoundedCorners.h"
#include "pos/FaturaCommands.h"
#include "pos/FaturaShared.h"
#include "pos/PaymentForms.h"
#include "pos/ReceiptReprint.h"
#include "pos/SaleArithmetic.h"
#include "pos/SaleParties.h"
#include "pos/SalePictureChooser.h"
#include "pos/UnitDesp.h"
#include "pos/UnitFecha.h"
#include "pos/UnitImgProd.h"
#include "pos/UnitLimSangria.h"
#include "pos/UnitMenComanda.h"
#include "pos/UnitSangria.h"
#include "registers/GridPicker.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace fatura;

namespace {

const QString kCheckBox1Hint = QStringLiteral(
    "\r  Marcando venda automatica, apos inserir o codigo  \r  o computador efetuará automaticamente a venda, não "
    "\r  precisando teclar ENTER, reconhecendo o codigo digitado \r  ou capturado pelo leitor de codigo de barra\r");

QColor darkenColor(const QColor& c, int percent)
{
    const auto f = [percent](int v) { return v * (100 - percent) / 100; };
    return QColor(f(c.red()), f(c.green()), f(c.blue()));
}

// a × b / c rounded half up, for the positive sizes of the screen.
int roundedRatio(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return int((2 * a * b + c) / (2 * c));
}

} // namespace

const QString& TFormFatura::productPrompt()
{
    static const QString prompt = QStringLiteral("Digite Codigo,Referência ou nome ou (0)zero p/pesquisa");
    return prompt;
}

TFormFatura::TFormFatura(const WindowContext& ctx, QWidget* parent)
    : QDialog(parent), m_main(ctx.main), m_local(ctx.local), m_session(ctx.session),
      m_desk(ctx.main, ctx.local, m_sale, ctx.session,
             {[this](int bit, bool masterOnly) { return confirmSupervisor(bit, masterOnly); },
              [this](const QString& code) { return pickGridCell(m_main, code, this); }}),
      m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormFatura"));
    // No title bar and no close item: the screen closes through "Sair" only.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setModal(true);
    buildControls();
    formCreate();
}

TFormFatura::~TFormFatura()
{
    m_timer2->stop();
}

void TFormFatura::buildControls()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_outer = panel(QStringLiteral("Panel1"), this);
    root->addWidget(m_outer);
    auto* outerLayout = new QVBoxLayout(m_outer);
    outerLayout->setContentsMargins(6, 6, 6, 6);
    m_content = panel(QStringLiteral("Panel2"), m_outer);
    outerLayout->addWidget(m_content);
    auto* content = new QVBoxLayout(m_content);

    m_panel50 = named(new QLabel(QStringLiteral("CONSULTA DE PRECOS"), m_content), QStringLiteral("Panel50"));
    m_panel50->setAlignment(Qt::AlignCenter);
    content->addWidget(m_panel50);

    auto* body = new QHBoxLayout;
    content->addLayout(body, 1);
    auto* left = new QVBoxLayout;
    body->addLayout(left, 3);
    auto* right = new QVBoxLayout;
    body->addLayout(right, 2);

    m_logoPanel = panel(QStringLiteral("PanelLogo"), m_content);
    auto* logoLayout = new QVBoxLayout(m_logoPanel);
    m_image1 = named(new QLabel(m_logoPanel), QStringLiteral("Image1"));
    m_image1->setAlignment(Qt::AlignCenter);
    logoLayout->addWidget(m_image1);
    left->addWidget(m_logoPanel);

    m_statusPanel = panel(QStringLiteral("PanelStatus"), m_content);
    auto* status = new QGridLayout(m_statusPanel);
    Label4 = named(new QLabel(m_statusPanel), QStringLiteral("Label4"));
    Label7 = named(new QLabel(m_statusPanel), QStringLiteral("Label7"));
    Label15 = named(new QLabel(m_statusPanel), QStringLiteral("Label15"));
    Label11 = named(new QLabel(QStringLiteral("Qtd Itens : 0"), m_statusPanel), QStringLiteral("Label11"));
    Label19 = named(new QLabel(m_statusPanel), QStringLiteral("Label19"));
    status->addWidget(Label4, 0, 0);
    status->addWidget(Label15, 0, 1);
    status->addWidget(Label7, 1, 0);
    status->addWidget(Label11, 1, 1);
    status->addWidget(Label19, 2, 0, 1, 2);
    left->addWidget(m_statusPanel);

    auto* people = new QGridLayout;
    const auto field = [&](int row, const QString& caption, QLineEdit*& edit, const QString& editName, QLabel*& name,
                           const QString& labelName) {
        people->addWidget(new QLabel(caption, m_content), row, 0);
        edit = named(new QLineEdit(m_content), editName);
        people->addWidget(edit, row, 1);
        name = named(new QLabel(m_content), labelName);
        people->addWidget(name, row, 2);
    };
    const auto search = [&](int row, const QString& caption, const QString& buttonName) {
        auto* b = named(new QPushButton(caption, m_content), buttonName);
        b->setFocusPolicy(Qt::NoFocus);
        people->addWidget(b, row, 3);
        return b;
    };
    field(0, QStringLiteral("Cliente"), Cliente, QStringLiteral("Cliente"), NomeCliente, QStringLiteral("NomeCliente"));
    field(1, QStringLiteral("Vendedor"), Vendedor, QStringLiteral("Vendedor"), NomeVendedor,
          QStringLiteral("NomeVendedor"));
    field(2, QStringLiteral("F.Pagto"), fpagto, QStringLiteral("fpagto"), Nomefpagto, QStringLiteral("Nomefpagto"));
    SpeedButton28 = search(0, QStringLiteral("(F6)"), QStringLiteral("SpeedButton28"));
    SpeedButton27 = search(1, QStringLiteral("(F7)"), QStringLiteral("SpeedButton27"));
    SpeedButton7 = search(2, QStringLiteral("(F8)"), QStringLiteral("SpeedButton7"));
    people->addWidget(new QLabel(QStringLiteral("Crédito"), m_content), 3, 0);
    Label25 = named(new QLabel(QStringLiteral("00000"), m_content), QStringLiteral("Label25"));
    people->addWidget(Label25, 3, 1);
    left->addLayout(people);

    auto* options = new QHBoxLayout;
    RadioGroup1 = named(new QGroupBox(QStringLiteral(" Tabelas"), m_content), QStringLiteral("RadioGroup1"));
    auto* tables = new QVBoxLayout(RadioGroup1);
    m_tables = new QButtonGroup(RadioGroup1);
    const QStringList designTables = {QStringLiteral("  Varejo"), QStringLiteral("  Atacado"),
                                      QStringLiteral("  Promoção")};
    for (int i = 0; i < 3; ++i) {
        m_tableButtons[i] = named(new QRadioButton(designTables[i], RadioGroup1), QStringLiteral("RadioTabela%1").arg(i));
        m_tables->addButton(m_tableButtons[i], i);
        tables->addWidget(m_tableButtons[i]);
    }
    m_tableButtons[0]->setChecked(true);
    choiceGroup(m_tables);
    connect(m_tables, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            m_desk.setPriceTable(id);
    });
    options->addWidget(RadioGroup1);
    auto* boxes = new QVBoxLayout;
    CheckBox1 = named(new QCheckBox(QStringLiteral("F9 Venda Automatica"), m_content), QStringLiteral("CheckBox1"));
    CheckBox2 = named(new QCheckBox(QStringLiteral("F4 Conf. quant/valor"), m_content), QStringLiteral("CheckBox2"));
    boxes->addWidget(CheckBox1);
    boxes->addWidget(CheckBox2);
    options->addLayout(boxes);
    left->addLayout(options);

    m_productPanel = panel(QStringLiteral("PanelProduto"), m_content);
    auto* product = new QVBoxLayout(m_productPanel);
    Label18 = named(new QLabel(m_productPanel), QStringLiteral("Label18"));
    product->addWidget(Label18);
    left->addWidget(m_productPanel);

    m_entryPanel = panel(QStringLiteral("PanelEntrada"), m_content);
    auto* entry = new QGridLayout(m_entryPanel);
    entry->addWidget(new QLabel(QStringLiteral("Código"), m_entryPanel), 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("Quantidade"), m_entryPanel), 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Valor"), m_entryPanel), 0, 2);
    Edit1 = named(new QLineEdit(m_entryPanel), QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Tecle 0 [Zero] para procurar produto ou o Codigo do produto"));
    Edit2 = named(new QLineEdit(QStringLiteral("1"), m_entryPanel), QStringLiteral("Edit2"));
    Edit2->setToolTip(QStringLiteral("Informe a quantidade vendida"));
    Edit3 = named(new QLineEdit(QStringLiteral("0,00"), m_entryPanel), QStringLiteral("Edit3"));
    Edit3->setToolTip(QStringLiteral("Informe o valor vendido"));
    entry->addWidget(Edit1, 1, 0);
    entry->addWidget(Edit2, 1, 1);
    entry->addWidget(Edit3, 1, 2);
    Edit4 = named(new QLineEdit(m_entryPanel), QStringLiteral("Edit4"));
    Edit4->hide();
    left->addWidget(m_entryPanel);

    m_totalsPanel = panel(QStringLiteral("PanelTotais"), m_content);
    auto* totals = new QGridLayout(m_totalsPanel);
    const auto total = [&](int row, const QString& caption, QLabel*& value, const QString& name) {
        totals->addWidget(new QLabel(caption, m_totalsPanel), row, 0);
        value = named(new QLabel(m_totalsPanel), name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals->addWidget(value, row, 1);
    };
    total(0, QStringLiteral("Total Bruto"), Label2, QStringLiteral("Label2"));
    total(1, QStringLiteral("Descontos"), Label14, QStringLiteral("Label14"));
    total(2, QStringLiteral("Total Liquido"), Label27, QStringLiteral("Label27"));
    left->addWidget(m_totalsPanel);

    m_receiptPanel = panel(QStringLiteral("PanelCupom"), m_content);
    auto* receipt = new QVBoxLayout(m_receiptPanel);
    RichEdit1 = named(new QTextEdit(m_receiptPanel), QStringLiteral("RichEdit1"));
    RichEdit2 = named(new QTextEdit(m_receiptPanel), QStringLiteral("RichEdit2"));
    for (auto* r : {RichEdit1, RichEdit2}) {
        r->setReadOnly(true);
        r->setFocusPolicy(Qt::NoFocus);
    }
    receipt->addWidget(RichEdit1, 1);
    receipt->addWidget(RichEdit2, 4);
    right->addWidget(m_receiptPanel, 3);

    // Page buttons are added by the commands of the screen.
    m_pages = named(new QTabWidget(m_content), QStringLiteral("cxPageControl1"));
    for (const QString& page : {QStringLiteral("Vendas"), QStringLiteral("Caixa"), QStringLiteral("Orçamento"),
                                QStringLiteral("Cadastros"), QStringLiteral("Configurações"), QStringLiteral("Teclado")})
        m_pages->addTab(new QWidget(m_pages), page);
    // Every page stays in sight: the column keeps the width of all six tabs.
    m_pages->tabBar()->setUsesScrollButtons(false);
    right->addWidget(m_pages, 1);

    // Dialog panels, shown over the screen when their step needs them.
    m_panel14 = panel(QStringLiteral("Panel14"), m_content);
    m_panel14->setFrameShape(QFrame::Box); // a dialog over the screen, set off from what it covers
    DBGrid4 = named(new QListWidget(m_panel14), QStringLiteral("DBGrid4"));
    (new QVBoxLayout(m_panel14))->addWidget(DBGrid4);
    m_panel14->resize(520, 260);
    m_panel14->hide();
    Panel38 = panel(QStringLiteral("Panel38"), m_content);
    Panel38->setFrameShape(QFrame::Box);
    auto* valuePanel = new QGridLayout(Panel38);
    valuePanel->setContentsMargins(12, 10, 12, 12);
    auto* valueTitle = new QLabel(QStringLiteral("INFORME O VALOR DO PRODUTO"), Panel38);
    QFont titleFont = valueTitle->font();
    titleFont.setBold(true);
    valueTitle->setFont(titleFont);
    valuePanel->addWidget(valueTitle, 0, 0, 1, 2);
    Edit9 = named(new QLineEdit(Panel38), QStringLiteral("Edit9"));
    Edit9->setAlignment(Qt::AlignRight);
    BtConfirma38 = named(new QPushButton(QStringLiteral("Confirmar"), Panel38), QStringLiteral("BtConfirma38"));
    BtConfirma38->setAutoDefault(false);
    valuePanel->addWidget(Edit9, 1, 0);
    valuePanel->addWidget(BtConfirma38, 1, 1);
    valuePanel->setColumnStretch(0, 1);
    Panel38->hide();
    Panel11 = panel(QStringLiteral("Panel11"), m_content);
    Panel11->setFrameShape(QFrame::Box);
    auto* unregistered = new QGridLayout(Panel11);
    unregistered->addWidget(new QLabel(QStringLiteral("Produto não Cadastrado"), Panel11), 0, 0, 1, 2);
    Edit5 = named(new QLineEdit(QStringLiteral("PRODUTO NAO CADASTRADO"), Panel11), QStringLiteral("Edit5"));
    // The name typed is kept; one longer than a line's name is refused on "Confirmar".
    fieldrules::makeTextField(Edit5, 39); // PedidoLine::Nome
    Edit6 = named(new QLineEdit(Panel11), QStringLiteral("Edit6"));
    BtConfirma11 = named(new QPushButton(QStringLiteral("Confirmar"), Panel11), QStringLiteral("BtConfirma11"));
    // Enter on the button is handled here, so it never becomes the screen's default button.
    BtConfirma11->setAutoDefault(false);
    unregistered->addWidget(Edit5, 1, 0, 1, 2);
    unregistered->addWidget(Edit6, 2, 0);
    unregistered->addWidget(BtConfirma11, 2, 1);
    Panel11->resize(420, 120);
    Panel11->hide();

    Memo2 = named(new QPlainTextEdit(this), QStringLiteral("Memo2"));
    Memo2->hide();
    ComboBox1 = named(new QComboBox(this), QStringLiteral("ComboBox1"));
    ComboBox1->hide();
    ComboBox4 = named(new QComboBox(this), QStringLiteral("ComboBox4"));
    ComboBox4->hide();

    BitBtn2 = hiddenButton(QStringLiteral("BitBtn2"), this);
    Zerar = hiddenButton(QStringLiteral("Zerar"), this);
    BtCupom = hiddenButton(QStringLiteral("BtCupom"), this);
    FecArqProd = hiddenButton(QStringLiteral("FecArqProd"), this);
    SpeedButton14 = hiddenButton(QStringLiteral("SpeedButton14"), this);
    VerDebito = hiddenButton(QStringLiteral("VerDebito"), this);
    BtRetOrca = hiddenButton(QStringLiteral("BtRetOrca"), this);
    connect(Zerar, &QPushButton::clicked, this, &TFormFatura::zerarClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormFatura::addItemClick);
    connect(BtCupom, &QPushButton::clicked, this, &TFormFatura::redrawReceipt);
    connect(FecArqProd, &QPushButton::clicked, this, [] {}); // nothing is kept open between look-ups

    connect(Edit1, &QLineEdit::textChanged, this, &TFormFatura::edit1Changed);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFormFatura::edit1Return);
    // Enter in the quantity field is routed by quantityKey(); the price field adds the line.
    connect(Edit2, &QLineEdit::textChanged, this, [this] { m_quantityChecked = false; });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { m_quantityChecked = false; });
    Edit2->installEventFilter(this);
    connect(VerDebito, &QPushButton::clicked, this, &TFormFatura::verDebitoClick);
    connect(Cliente, &QLineEdit::returnPressed, this, [this] { Vendedor->setFocus(); });
    connect(Vendedor, &QLineEdit::returnPressed, this, [this] { fpagto->setFocus(); });
    connect(fpagto, &QLineEdit::returnPressed, this, [this] { Edit1->setFocus(); });
    for (QLineEdit* e : {Cliente, Vendedor, fpagto})
        e->installEventFilter(this);
    connect(Edit3, &QLineEdit::returnPressed, BitBtn2, &QPushButton::click);
    // Quantities and prices keep the keys typed: the one number reader takes
    // "1.234,56" and "1234,56" alike, and a lone point as the decimal point.
    connect(Edit9, &QLineEdit::returnPressed, this, &TFormFatura::confirmPrice);
    connect(BtConfirma38, &QPushButton::clicked, this, &TFormFatura::confirmPrice);
    connect(Edit5, &QLineEdit::returnPressed, this, [this] { Edit6->setFocus(); });
    connect(Edit6, &QLineEdit::returnPressed, this, [this] { BtConfirma11->setFocus(); });
    connect(BtConfirma11, &QPushButton::clicked, this, &TFormFatura::confirmUnregisteredProduct);
    BtConfirma11->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &TFormFatura::leftUnregisteredPanel);
    connect(DBGrid4, &QListWidget::itemDoubleClicked, this, &TFormFatura::pickSearchedProduct);
    DBGrid4->installEventFilter(this);
    Edit1->installEventFilter(this);

    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(1000);
    connect(m_timer2, &QTimer::timeout, this, &TFormFatura::priceLockTick);

    buildCommands();
}

void TFormFatura::formCreate()
{
    // Each opening starts a sale of its own.
    m_sale.clear();
    setWindowTitle(QStringLiteral("Vendiro 26 / ") + m_session.company.empresa);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        if (const auto scaling = scalingFor(screen->size())) {
            QFont f = font();
            f.setPointSizeF(f.pointSizeF() * scaling->first / scaling->second);
            setFont(f);
        }
    }

    // A picture that is missing or cannot be read leaves the panel empty.
    m_image1->setPixmap(salepictures::load(salepictures::logoPath()));

    m_desk.setPrevenda(0);
    Panel6->hide();
    ComboBox4->addItems({QStringLiteral("Nao Imprimir"), QStringLiteral("Visualizar")});

    refreshRegisterState();
    readSettingsFiles();

    m_desk.setSaleItemCount(0);
    Label2->setText(FormatRightAligned(QStringLiteral("0.00"), 12, Currency()));
    Edit1->clear();
    Edit3->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit4->setText(QStringLiteral("1"));
    Label7->setText(QStringLiteral("Operador :") + m_session.user);

    ComboBox1->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    ComboBox1->setCurrentIndex(0);
    Label18->setText(productPrompt());

    m_timer2->start();
}

void TFormFatura::readSettingsFiles()
{
    bool exists = false;
    const QStringList comanda = settingsLines(QStringLiteral("Comanda.INI"), &exists);
    if (exists)
        Memo2->setPlainText(comanda.join(u'\n'));

    const QStringList cbarra = settingsLines(QStringLiteral("CBarra.INI"), &exists);
    if (exists) {
        CheckBox1->setChecked(cbarra.value(0).trimmed() == QLatin1String("S"));
        CheckBox2->setChecked(cbarra.value(1).trimmed() == QLatin1String("S"));
    }
    CheckBox1->setToolTip(kCheckBox1Hint);

    Panel4->move(40, 230);

    const QStringList cupom = settingsLines(QStringLiteral("Cupom.INI"), &exists);
    m_desk.reloadCupom();
    // A receipt set-up never confirmed is offered once; what was read stays in force.
    if (exists && cupom.value(cupomini::SetUpDone).trimmed() != QLatin1String("V")) {
        TFormSetCup setup(m_session, this);
        setup.exec();
    }

    m_desk.setSaleCounter(saleCounterFrom(settingsLines(QStringLiteral("Contador.INI"))));
}

void TFormFatura::refreshRegisterState()
{
    try {
        m_desk.refreshRegister();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao ler o caixa aberto."), e, this);
    }
    Label4->setText(registerNumberText(m_desk.openCashNumber()));
    Label15->setText(registerStateText(m_desk.openCashNumber(), m_session.terminal));
}

std::int64_t TFormFatura::saleCounterFrom(const QStringList& lines)
{
    // A garbled counter must not keep the screen from opening.
    bool ok = false;
    const std::int64_t n = lines.value(0).trimmed().toLongLong(&ok);
    return ok && n >= 1 ? n : 1;
}

std::optional<std::pair<int, int>> TFormFatura::scalingFor(const QSize& screen)
{
    if (screen.width() == 1024 || screen.height() <= 0)
        return std::nullopt;
    return std::make_pair(roundedRatio(1024, screen.height(), 650), 1024);
}

std::pair<int, int> TFormFatura::receiptFontSizes(int receiptPanelWidth)
{
    const int w = std::max(receiptPanelWidth, 0);
    return {roundedRatio(7, w, 452), roundedRatio(9, w, 452)};
}

QString TFormFatura::registerStateText(int openCashNumber, int terminal)
{
    const QString t = QStringLiteral("  [T:") + FormatRightAligned(QStringLiteral("000"), 3, std::int64_t(terminal)) +
                      QStringLiteral("]");
    return (openCashNumber != 0 ? QStringLiteral("CAIXA LIVRE!") : QStringLiteral("CAIXA FECHADO!")) + t;
}

QString TFormFatura::registerNumberText(int openCashNumber)
{
    return QStringLiteral("[Cx N.") + FormatRightAligned(QStringLiteral("000000"), 7, std::int64_t(openCashNumber)) +
           QStringLiteral("]");
}

int TFormFatura::priceTableIndex() const
{
    return m_desk.priceTable();
}

void TFormFatura::setPriceTableIndex(int index)
{
    if (index >= 0 && index < 3)
        m_tableButtons[index]->setChecked(true);
}

QStringList TFormFatura::priceTableTitles() const
{
    QStringList titles;
    for (auto* b : m_tableButtons)
        titles << b->text();
    return titles;
}

void TFormFatura::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    if (const QScreen* s = screen())
        setGeometry(s->availableGeometry());

    applyHouseLook();
    m_panel50->setText(QStringLiteral("PDV - ") + m_session.company.empresa);
    Label14->clear();
    Zerar->click();

    m_pages->setCurrentIndex(0);
    refreshCommandButtons();
    loadPriceTableTitles();
    applyPriceLock();
}

void TFormFatura::applyHouseLook()
{
    const HouseColours& colours = m_ctx.style.colours();
    paintHouseBackground(m_outer, colours.panel);
    for (QWidget* w : {static_cast<QWidget*>(m_content), static_cast<QWidget*>(Panel4),
                       static_cast<QWidget*>(Panel6), static_cast<QWidget*>(Panel36), static_cast<QWidget*>(m_panel14),
                       static_cast<QWidget*>(Panel38), static_cast<QWidget*>(Panel11)})
        paintHouseBackground(w, colours.background);
    const QColor dark = darkenColor(colours.title, 40);
    for (QWidget* w : {static_cast<QWidget*>(m_productPanel), static_cast<QWidget*>(m_statusPanel),
                       static_cast<QWidget*>(m_totalsPanel), static_cast<QWidget*>(m_pages)}) {
        paintHouseBackground(w, dark);
        // Captions on the dark panels would vanish in the program's dark text.
        w->setStyleSheet(w->styleSheet() + QStringLiteral(" QLabel { color: white; }"));
    }
    for (QWidget* w : {m_logoPanel, m_statusPanel, m_productPanel, m_totalsPanel, m_entryPanel, m_receiptPanel})
        RoundPanelCorners(w, 20, true, 0, Qt::black);
}

void TFormFatura::loadPriceTableTitles()
{
    QStringList titles;
    try {
        titles = m_desk.priceTableTitles();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao ler as tabelas de preço."), e, this);
    }
    for (int i = 0; i < titles.size() && i < 3; ++i)
        m_tableButtons[i]->setText(titles[i]);
    m_tableButtons[0]->setChecked(true);
}

void TFormFatura::applyPriceLock()
{
    Edit3->setEnabled(true);
    if (m_session.may(perm::BloquearValorVenda))
        Edit3->setEnabled(false);
}

void TFormFatura::priceLockTick()
{
    const bool unlocked = !m_session.may(perm::BloquearValorVenda);
    Edit3->setEnabled(unlocked);
    SpeedButton59->setEnabled(unlocked);
    if (m_desk.openCashNumber() != 0)
        m_timer2->stop();
}

bool TFormFatura::priceLockRunning() const
{
    return m_timer2->isActive();
}

void TFormFatura::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const auto [small, large] = receiptFontSizes(m_receiptPanel->width());
    const int lineWidth = RichEdit2->viewport()->width() - 2 * int(RichEdit2->document()->documentMargin());
    // The item lines are all at the large size; it is the one that must fit.
    ReceiptFontLarge = fittedReceiptFont(large, lineWidth);
    ReceiptFontSmall = std::min(small, ReceiptFontLarge);
    BtCupom->click();
    CenterPanel(this, m_panel14);
    RoundPanelCorners(m_pages, 20, false, 0);
}

void TFormFatura::zerarClick()
{
    releaseAbandonedOrders();
    const Currency s = m_desk.plainTotal();
    Label2->setText(FormatRightAligned(QStringLiteral("0.00"), 12, s));
    Label27->setText(FormatRightAligned(QStringLiteral("0.00"), 12, s));
    Label14->setText(QStringLiteral("0,00"));
    Label25->setText(QStringLiteral("00000"));
    // The count follows the lines too, or a concluded sale would leave its count on an empty screen.
    Label11->setText(QStringLiteral("Qtd Itens : ") + QString::number(m_sale.count()));

    m_desk.pedidoGrid().clear();
    loadSaleDefaults();

    Label18->setText(productPrompt());
    if (fpagto->text().isEmpty() || fpagto->text() == QLatin1String("fpagto")) {
        fpagto->setText(kCashPaymentForm);
        Nomefpagto->setText(QStringLiteral("DINHEIRO"));
    }
    if (Vendedor->text().isEmpty()) {
        Vendedor->setText(QStringLiteral("1"));
        NomeVendedor->setText(QStringLiteral("LOJA"));
    }

    BtCupom->click();
    Edit1->setFocus();
}

void TFormFatura::loadSaleDefaults()
{
    try {
        showParty(m_desk.firstCustomer(), Cliente, NomeCliente);
        Label25->setText(QStringLiteral("0"));
        if (Vendedor->text().isEmpty()) {
            showParty(m_desk.firstSeller(), Vendedor, NomeVendedor);
            showParty(m_desk.firstPaymentForm(), fpagto, Nomefpagto);
        }
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao ler cliente, vendedor e forma de pagamento padrão."), e, this);
    }
}

void TFormFatura::keyPressEvent(QKeyEvent* event)
{
    // Esc would reject the dialog and drop the sale in progress; the screen is
    // left by its own command only. Enter moves between the fields, each of
    // which handles it; it never presses a default button of the dialog.
    // The function keys reach the screen whatever field has the focus, since
    // no field takes them; each clicks its button of the command table.
    if (const pos::FaturaCommand* c = pos::faturaCommandByKey(event->key());
        c && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (QPushButton* b = command(c->button); b && b->isEnabled())
            b->click();
        else if (b && c->check == pos::FaturaCheck::PriceUnlocked)
            percentDiscount(); // does nothing itself while the price is locked
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        closePanelWithFocus();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TFormFatura::focusNextPrevChild(bool next)
{
    // A panel over the screen keeps Tab among its own controls: the fields
    // under it are out of sight, and a key typed there would go unseen.
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* panel : {static_cast<QWidget*>(Panel4), static_cast<QWidget*>(Panel6), static_cast<QWidget*>(Panel36),
                           static_cast<QWidget*>(m_panel14), static_cast<QWidget*>(Panel38),
                           static_cast<QWidget*>(Panel11)}) {
        if (!focus || !panel->isVisible() || !panel->isAncestorOf(focus))
            continue;
        for (QWidget* w = focus;;) {
            w = next ? w->nextInFocusChain() : w->previousInFocusChain();
            if (w == focus)
                return true;
            if (panel->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
    }
    return QDialog::focusNextPrevChild(next);
}

void TFormFatura::closeEvent(QCloseEvent* event)
{
    // No title bar, no close box: the screen is left through "Sair" only.
    if (!m_leaving) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFormFatura::done(int result)
{
    closeScreen();
    QDialog::done(result);
}

void TFormFatura::closeScreen()
{
    if (m_closed)
        return;
    m_closed = true;
    m_timer2->stop();
    stopWeighing();
    // The sale in progress ends with the screen; the next opening starts empty.
    m_sale.clear();
    releaseAbandonedOrders();
}

// Messages and the fields' own events

void TFormFatura::message(const QString& text)
{
    ShowMessageDialog(text, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}

void TFormFatura::backTo(QLineEdit* field)
{
    if (field == Edit1 && m_codeLeftTo && m_codeLeftTo != Edit1 && isAncestorOf(m_codeLeftTo)) {
        // Left by Tab: the refusal has been told and the focus goes on where the key sent it.
        if (m_codeLeftTo->isVisible() && m_codeLeftTo->isEnabled())
            m_codeLeftTo->setFocus();
        return;
    }
    // The refused text stays for the operator to see, selected, so that what is
    // typed or scanned next replaces it instead of joining it.
    field->setFocus();
    field->selectAll();
}

bool TFormFatura::eventFilter(QObject* watched, QEvent* event)
{
    // Focus that moves to or from a message window is no entering or leaving of a field.
    const auto fieldFocus = [event] {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    };
    if ((watched == CheckBox1 || watched == CheckBox2) && event->type() == QEvent::FocusOut && fieldFocus()) {
        // Run after the focus has settled: the options file is written when a box is left.
        QTimer::singleShot(0, this, [this] {
            if (!m_closed)
                writeCBarra();
        });
        return QDialog::eventFilter(watched, event);
    }
    if (watched == Edit2) {
        if (event->type() == QEvent::KeyPress && quantityKey(static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::FocusIn && fieldFocus())
            enterQuantity();
        else if (event->type() == QEvent::FocusOut && fieldFocus()) {
            stopWeighing();
            leaveQuantity(false);
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut && fieldFocus()) {
        if (watched == Cliente)
            VerDebito->click();
        else if (watched == Vendedor)
            sellerCheck();
        else if (watched == fpagto)
            paymentCheck();
    }
    if (watched == Edit1 && event->type() == QEvent::FocusOut && fieldFocus()) {
        scheduleCodeExit();
    } else if (watched == Edit1 && event->type() == QEvent::FocusIn) {
        // Ready for a new code: no list over the screen, and a usable quantity.
        hideSearch();
        const auto q = Currency::parse(Edit2->text());
        if (!q || q->isZero())
            Edit2->setText(QStringLiteral("1"));
        if (fieldFocus()) {
            m_desk.forgetGridPick();
        }
    } else if (watched == BtConfirma11 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BtConfirma11->click();
            return true;
        }
    } else if (watched == DBGrid4 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pickSearchedProduct();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
