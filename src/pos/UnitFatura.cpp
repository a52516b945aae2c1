#include "pos/UnitFatura.h"
#include "foundation/Company.h"

#include "foundation/AccessRules.h"
#include "foundation/AppPaths.h"
#include "foundation/CommandIcons.h"
#include "foundation/HouseColours.h"
#include "foundation/Session.h"
#include "foundation/TabPedido.h"
#include "foundation/UnitBiblioteca.h"
#include "foundation/UnitSetCup.h"
#include "foundation/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/text/SettingsFile.h"
#include "platform/widgets/FlowLayout.h"
#include "platform/widgets/RoundedCorners.h"
#include "pos/ItemLookup.h"
#include "pos/QuantityEntry.h"
#include "pos/PaymentForms.h"
#include "pos/SaleParties.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitBuscaFpagto.h"
#include "foundation/UnitBuscaVendedor.h"
#include "foundation/UnitSetupBal.h"
#include "pos/SaleArithmetic.h"
#include "foundation/UnitAcessos.h"
#include "pos/SaleHandOff.h"
#include "pos/UnitFecVenPraz.h"
#include "pos/UnitVendaRapida.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLcProd.h"
#include "foundation/UnitSConfBal.h"
#include "foundation/WindowRegistry.h"
#include "platform/text/SettingsFile.h"
#include "pos/FaturaCommands.h"
#include "pos/ReceiptReprint.h"
#include "pos/SalePictureChooser.h"
#include "pos/UnitDesp.h"
#include "pos/UnitFecha.h"
#include "pos/UnitImgProd.h"
#include "pos/UnitLimSangria.h"
#include "pos/UnitMenComanda.h"
#include "pos/UnitSangria.h"
#include "pos/OrderBilling.h"

#include <QCloseEvent>
#include <QPointer>
#include <QHeaderView>
#include <QTableWidget>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <cmath>

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kCheckBox1Hint = QStringLiteral(
    "\r  Marcando venda automatica, apos inserir o codigo  \r  o computador efetuará automaticamente a venda, não "
    "\r  precisando teclar ENTER, reconhecendo o codigo digitado \r  ou capturado pelo leitor de codigo de barra\r");

template <typename W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QFrame* panel(const QString& name, QWidget* parent)
{
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

// A step of the screen that code clicks; never seen by the operator.
QPushButton* hiddenButton(const QString& name, QWidget* parent)
{
    auto* b = named(new QPushButton(name, parent), name);
    b->setAutoDefault(false);
    b->hide();
    return b;
}

QColor darkenColor(const QColor& c, int percent)
{
    const auto f = [percent](int v) { return v * (100 - percent) / 100; };
    return QColor(f(c.red()), f(c.green()), f(c.blue()));
}

QStringList settingsLines(const QString& name, bool* exists = nullptr)
{
    const QString path = apppaths::settingsFile(name);
    if (exists)
        *exists = QFile::exists(path);
    return readSettingLines(path);
}

// The payment form every fallback gives: code 1 written as a found CD is
// written, so the field reads the same whichever way it got there.
const QString kCashPaymentForm = QStringLiteral("1");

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
    : TFormFatura(ctx.main, ctx.local, ctx.currentSale, ctx.session, parent)
{
    m_ctx.scale = ctx.scale;
}

TFormFatura::TFormFatura(fb::Connection& main, fb::Connection& local, TabPedido& sale, Session& session,
                         QWidget* parent)
    : QDialog(parent), m_main(main), m_local(local), m_sale(sale), m_session(session), m_ctx{main, local, session, sale}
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
    Edit5->setMaxLength(40);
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
    // The store's decimal separator is the comma.
    for (QLineEdit* e : {Edit2, Edit3, Edit6, Edit9})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t.contains(u'.')) {
                const int at = e->cursorPosition();
                e->setText(QString(t).replace(u'.', u','));
                e->setCursorPosition(at);
            }
        });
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

    prevenda = 0;
    Panel6->hide();
    ComboBox4->addItems({QStringLiteral("Nao Imprimir"), QStringLiteral("Visualizar")});

    refreshRegisterState();
    readSettingsFiles();

    SaleItemCount = 0;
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
    CupomCopy = cupomCopyFrom(cupom);
    m_session.cupom = CupomCopy.values;
    // A receipt set-up never confirmed is offered once; what was read stays in force.
    if (exists && cupom.value(cupomini::SetUpDone).trimmed() != QLatin1String("V")) {
        TFormSetCup setup(m_session, this);
        setup.exec();
    }

    SaleCounter = saleCounterFrom(settingsLines(QStringLiteral("Contador.INI")));
}

void TFormFatura::refreshRegisterState()
{
    try {
        OpenCashNumber = openRegisterNumber(m_local);
    } catch (const std::exception& e) {
        // Without the local database no register counts as open, so item entry stays refused.
        OpenCashNumber = 0;
        ShowErrorDialog(QStringLiteral("Erro ao ler o caixa aberto."), e, this);
    }
    Label4->setText(registerNumberText(OpenCashNumber));
    Label15->setText(registerStateText(OpenCashNumber, m_session.terminal));
}

std::int64_t TFormFatura::saleCounterFrom(const QStringList& lines)
{
    // A garbled counter must not keep the screen from opening.
    bool ok = false;
    const std::int64_t n = lines.value(0).trimmed().toLongLong(&ok);
    return ok && n >= 1 ? n : 1;
}

FaturaCupomCopy TFormFatura::cupomCopyFrom(const QStringList& lines)
{
    FaturaCupomCopy copy;
    copy.values = CfgCupomValues::fromLines(lines);
    const QString line11 = lines.value(cupomini::Edit6).trimmed();
    if (!line11.isEmpty())
        copy.line11 = line11;
    return copy;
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
    return m_tables->checkedId();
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
    paintHouseBackground(m_outer, ThemePanelColor);
    for (QWidget* w : {static_cast<QWidget*>(m_content), static_cast<QWidget*>(Panel4),
                       static_cast<QWidget*>(Panel6), static_cast<QWidget*>(Panel36), static_cast<QWidget*>(m_panel14),
                       static_cast<QWidget*>(Panel38), static_cast<QWidget*>(Panel11)})
        paintHouseBackground(w, ThemeBackgroundColor);
    const QColor dark = darkenColor(ThemeTitleColor, 40);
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
    QString chave;
    try {
        if (const auto company = readCompany(m_main))
            chave = company->chave;
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao ler as tabelas de preço."), e, this);
    }
    // Without titles in the company row the screen keeps its own names rather than blank choices.
    if (!chave.trimmed().isEmpty()) {
        for (int i = 0; i < 3; ++i)
            m_tableButtons[i]->setText(chave.mid(13 * i, 13));
    }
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
    if (OpenCashNumber != 0)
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
    ReceiptFontSmall = fittedReceiptFont(small, lineWidth);
    ReceiptFontLarge = std::min(large, roundedRatio(ReceiptFontSmall, 9, 7));
    BtCupom->click();
    CenterPanel(this, m_panel14);
    RoundPanelCorners(m_pages, 20, false, 0);
}

void TFormFatura::zerarClick()
{
    releaseAbandonedOrders();
    // The same rounded line amounts the receipt prints, so the totals agree with it.
    Currency s;
    for (const PedidoLine& line : m_sale.lines())
        s += pos::amountInCents(line.Quantidade, line.Valor);
    Label2->setText(FormatRightAligned(QStringLiteral("0.00"), 12, s));
    Label27->setText(FormatRightAligned(QStringLiteral("0.00"), 12, s));
    Label14->setText(QStringLiteral("0,00"));
    Label25->setText(QStringLiteral("00000"));
    // The count follows the lines too, or a concluded sale would leave its count on an empty screen.
    Label11->setText(QStringLiteral("Qtd Itens : ") + QString::number(m_sale.count()));

    PedidoGrid.clear();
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
    const auto show = [](const std::optional<parties::Party>& p, QLineEdit* code, QLabel* name,
                         const QString& defaultCode, const QString& defaultName) {
        code->setText(p ? p->code : defaultCode);
        name->setText(p ? p->name : defaultName);
    };
    try {
        show(parties::firstCustomer(m_main), Cliente, NomeCliente, QStringLiteral("01"),
             QStringLiteral("VENDA CONSUMIDOR"));
        Label25->setText(QStringLiteral("0"));
        if (Vendedor->text().isEmpty()) {
            show(parties::firstSeller(m_main), Vendedor, NomeVendedor, QStringLiteral("01"), QStringLiteral("LOJA"));
            const auto form = pos::firstPaymentForm(m_main);
            fpagto->setText(form ? form->code() : kCashPaymentForm);
            Nomefpagto->setText(form ? form->nome : QStringLiteral("DINHEIRO"));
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
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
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

// Item entry

namespace {

const QString kClosedRegister =
    QStringLiteral("|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |");
const QString kMissingPrice = QStringLiteral(" Cadastro de produto faltando informar o valor   ");
const QString kNotAuthorized = QStringLiteral("     Usuario não autorizado      ");
const QString kNoStock = QStringLiteral("| .....      Estoque insuficiente     ...... |");
const QString kReturnPrefix = QStringLiteral("DEV#");

QString money2(Currency v)
{
    return formatNumber(QStringLiteral("0.00"), v);
}

bool isReturn(const QString& code)
{
    return code.startsWith(kReturnPrefix, Qt::CaseInsensitive);
}

} // namespace

QString TFormFatura::productDescription(const QString& nome)
{
    return nome.left(30) + u' ';
}

bool TFormFatura::searchListShown() const
{
    return !m_panel14->isHidden() && DBGrid4->count() > 0;
}

void TFormFatura::message(const QString& text)
{
    ShowMessageDialog(text, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}

void TFormFatura::backTo(QLineEdit* field)
{
    // The refused text stays for the operator to see, selected, so that what is
    // typed or scanned next replaces it instead of joining it.
    field->setFocus();
    field->selectAll();
}

void TFormFatura::setCode(const QString& code)
{
    m_settingCode = true;
    Edit1->setText(code);
    m_settingCode = false;
}

QString TFormFatura::quantityPrefix(const QString& typed)
{
    const qsizetype star = typed.indexOf(u'*');
    return star > 0 ? typed.left(star).trimmed() : QString();
}

bool TFormFatura::eventFilter(QObject* watched, QEvent* event)
{
    // Focus that moves to or from a message window is no entering or leaving of a field.
    const auto fieldFocus = [event] {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    };
    if ((watched == CheckBox1 || watched == CheckBox2) && event->type() == QEvent::FocusOut && fieldFocus()) {
        // Run after the focus has settled: leaving the second box asks for a supervisor.
        QPointer<QCheckBox> box = static_cast<QCheckBox*>(watched);
        QTimer::singleShot(0, this, [this, box] {
            if (box && !m_closed)
                leaveCheckBox(box);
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
            m_gridPick.reset();
            m_gridPickCode.clear();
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

void TFormFatura::hideSearch()
{
    m_panel14->hide();
    DBGrid4->clear();
}

void TFormFatura::edit1Changed(const QString& text)
{
    if (m_settingCode)
        return;
    const QString t = text.trimmed();
    // Codes and numbers are resolved on Enter; only names are searched as typed.
    if (t.size() < 3 || itemcode::isWholeNumber(t) || Currency::parse(t) || t.startsWith(u'/')) {
        hideSearch();
        return;
    }
    try {
        const auto found = itemlookup::searchByName(m_main, t);
        DBGrid4->clear();
        for (const auto& [codigo, nome] : found) {
            auto* item = new QListWidgetItem(codigo.leftJustified(16) + nome, DBGrid4);
            item->setData(Qt::UserRole, codigo);
        }
        if (found.empty()) {
            m_panel14->hide();
            return;
        }
        DBGrid4->setCurrentRow(0);
        m_panel14->move(17, 200);
        m_panel14->raise();
        m_panel14->show();
    } catch (const std::exception&) {
        // A failed search only means no list; the code is still resolved on Enter.
        hideSearch();
    }
}

void TFormFatura::pickSearchedProduct()
{
    const QListWidgetItem* item = DBGrid4->currentItem();
    setCode(item ? item->data(Qt::UserRole).toString() : QString());
    hideSearch();
    Edit1->setFocus();
}

void TFormFatura::edit1Return()
{
    if (searchListShown()) {
        DBGrid4->setFocus();
        return;
    }
    hideSearch();
    if (OpenCashNumber == 0) {
        message(kClosedRegister);
        backTo(Edit1);
        return;
    }
    Edit2->setFocus();
    // Leaving the field runs its exit handler; run it here, once, whether or
    // not the window was active enough for the focus move to report it.
    m_codeExitPending = false;
    leaveCode();
}

void TFormFatura::scheduleCodeExit()
{
    // Run after the focus has settled: the exit handler moves the focus and
    // opens windows of its own, which must not happen inside a focus change.
    if (m_codeExitPending || m_closed)
        return;
    m_codeExitPending = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_codeExitPending || m_closed)
            return;
        m_codeExitPending = false;
        leaveCode();
    });
}

void TFormFatura::leaveCode()
{
    // The operator is choosing in the name list: the code is not finished.
    if (searchListShown())
        return;
    hideSearch();
    // Passing through an empty field to another one is no attempt to sell.
    if (Edit1->text().trimmed().isEmpty()) {
        setCode(QString());
        return;
    }
    resolveCode();
}

void TFormFatura::resolveCode()
{
    if (OpenCashNumber == 0) {
        message(kClosedRegister);
        backTo(Edit1);
        return;
    }
    const QString typed = Edit1->text().trimmed();
    // A size and colour belong to the code they were picked for.
    m_gridPick.reset();
    m_gridPickCode.clear();
    try {
        const itemcode::LabelSettings labels = itemlookup::companyLabelSettings(m_main);
        const itemcode::Entry entry = itemcode::parseItemCode(typed, labels);
        switch (entry.kind) {
        case itemcode::Kind::Empty:
            setCode(QString());
            return;
        case itemcode::Kind::Invalid:
            message(entry.error);
            backTo(Edit1);
            return;
        case itemcode::Kind::Order:
            SpeedButton14->click();
            return;
        case itemcode::Kind::Kit:
            if (const auto kit = itemlookup::findKit(m_main, entry.code)) {
                setCode(u'/' + kit->codigo);
                Edit2->setText(QStringLiteral("1"));
                Edit3->setText(money2(kit->valot));
                Label18->setText(productDescription(kit->nome));
                Edit2->setFocus();
            } else {
                askUnregisteredProduct(entry.typed, QString());
            }
            return;
        case itemcode::Kind::ServiceOrder:
            if (itemlookup::serviceOrderExists(m_main, entry.number)) {
                setCode(u'\\' + QString::number(entry.number));
                BitBtn2->click();
            } else {
                message(QStringLiteral("Ordem de Servico nao localizado"));
                setCode(QString());
                Edit1->setFocus();
            }
            return;
        case itemcode::Kind::Return:
            resolveReturn(entry);
            return;
        case itemcode::Kind::Product:
        case itemcode::Kind::ScaleLabel:
            resolveProduct(entry, labels);
            return;
        }
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        backTo(Edit1);
    }
}

void TFormFatura::resolveProduct(const itemcode::Entry& entry, const itemcode::LabelSettings& labels)
{
    const QString codeText = entry.kind == itemcode::Kind::ScaleLabel ? entry.typed
                                                                      : entry.typed.mid(entry.typed.indexOf(u'*') + 1).trimmed();
    // A registered barcode or code is the most specific match, before any label rule.
    std::optional<itemlookup::Product> product =
        itemlookup::findProductByBarcode(m_main, entry.kind == itemcode::Kind::ScaleLabel ? entry.typed : entry.barcode);
    if (!product)
        product = itemlookup::findProductByCode(m_main, itemcode::normalizeCode(codeText));

    if (product && product->label && itemcode::looksLikeScaleLabel(codeText)) {
        applyProductLabel(codeText);
        return;
    }
    if (!product && entry.kind == itemcode::Kind::ScaleLabel && entry.label) {
        applyCompanyLabel(*entry.label);
        return;
    }
    Q_UNUSED(labels);
    if (!product) {
        askUnregisteredProduct(itemcode::normalizeCode(codeText), quantityPrefix(entry.typed));
        return;
    }
    setCode(product->codigo);
    if (product->grid)
        chooseGridCell(*product, product->codigo);
    Label18->setText(productDescription(product->nome) + (m_gridPick ? m_gridPick->title : QString()));
    Edit3->setText(money2(pos::tablePrice(product->prices, pos::priceTableAt(priceTableIndex()).value_or(pos::PriceTable::Valor))));
    const QString quantity = quantityPrefix(entry.typed);
    if (!quantity.isEmpty())
        Edit2->setText(quantity);
    if (!product->weighed && CheckBox1->isChecked()) {
        BitBtn2->click();
        return;
    }
    Edit2->setFocus();
}

void TFormFatura::applyProductLabel(const QString& text)
{
    const itemcode::LabelResult decoded = itemcode::decodeProductLabel(text);
    const auto product = decoded.label ? itemlookup::findProductByCode(m_main, decoded.label->lookupCode) : std::nullopt;
    if (!product) {
        askUnregisteredProduct(text, QString());
        return;
    }
    const Currency price =
        pos::tablePrice(product->prices, pos::priceTableAt(priceTableIndex()).value_or(pos::PriceTable::Valor));
    const itemcode::LabelLine line = itemcode::labelLine(*decoded.label, price);
    setCode(product->codigo);
    Label18->setText(productDescription(product->nome));
    Edit3->setText(money2(price));
    if (!line.quantity) {
        message(line.error);
        backTo(Edit1);
        return;
    }
    Edit2->setText(formatNumber(QStringLiteral("#0.000"), *line.quantity));
    Edit2->setFocus();
}

void TFormFatura::applyCompanyLabel(const itemcode::ScaleLabel& label)
{
    const auto product = itemlookup::findProductByCode(m_main, label.lookupCode);
    if (!product) {
        // The cut code stays for the operator to see; a label of an unknown product sells nothing.
        setCode(label.productCode);
        backTo(Edit1);
        return;
    }
    // Labels are priced by the scale from the first table.
    const Currency price = product->prices.valor;
    setCode(product->codigo);
    Label18->setText(productDescription(product->nome));
    Edit3->setText(money2(price));
    const itemcode::LabelLine line = itemcode::labelLine(label, price);
    if (!line.quantity) {
        message(price.isZero() ? kMissingPrice : line.error);
        Edit3->setFocus();
        return;
    }
    Edit2->setText(FormatRightAligned(QStringLiteral("#0.000"), 8, *line.quantity));
    if (price.isZero()) {
        Edit3->setFocus();
        return;
    }
    BitBtn2->click();
}

void TFormFatura::resolveReturn(const itemcode::Entry& entry)
{
    m_confirmedReturn.clear();
    if (!ConfirmRestrictedOperation(m_main, 0, /*masterOnly=*/true, this)) {
        message(kNotAuthorized);
        backTo(Edit1);
        return;
    }
    const auto product = itemlookup::findProductByCode(m_main, entry.code);
    if (!product) {
        // The supervisor confirmed the return; the panel only names and prices it.
        m_confirmedReturn = kReturnPrefix + entry.code;
        askUnregisteredProduct(m_confirmedReturn, quantityPrefix(entry.typed));
        return;
    }
    m_confirmedReturn = kReturnPrefix + product->codigo;
    setCode(m_confirmedReturn);
    if (product->grid)
        chooseGridCell(*product, m_confirmedReturn);
    Label18->setText(productDescription(product->nome) + (m_gridPick ? m_gridPick->title : QString()));
    Edit3->setText(money2(pos::tablePrice(product->prices, pos::priceTableAt(priceTableIndex()).value_or(pos::PriceTable::Valor))));
    const QString quantity = quantityPrefix(entry.typed);
    if (!quantity.isEmpty())
        Edit2->setText(quantity);
    Edit2->setFocus();
}

void TFormFatura::chooseGridCell(const itemlookup::Product& product, const QString& lineCode)
{
    m_gridPick = TFormGradeVen::choose(m_main, product.codigo, this);
    m_gridPickCode = m_gridPick ? lineCode : QString();
}

void TFormFatura::askUnregisteredProduct(const QString& code, const QString& quantity)
{
    // The field holds the code the line will carry, without a quantity prefix.
    setCode(code);
    if (!quantity.isEmpty())
        Edit2->setText(quantity);
    if (ShowMessageDialog(QStringLiteral("      Produto não Localizado, Deseja vender assim mesmo?"),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("2"), this) != QLatin1String("S")) {
        backTo(Edit1);
        return;
    }
    // The code stays in Edit1; the panel gives the line its name and price.
    Edit5->clear();
    Edit6->setText(QStringLiteral("0"));
    Panel11->move(std::max(0, (m_content->width() - Panel11->width()) / 2), 200);
    Panel11->raise();
    Panel11->show();
    Edit5->setFocus();
}

void TFormFatura::confirmUnregisteredProduct()
{
    const auto price = Currency::parse(Edit6->text());
    if (!price || price->isNegative()) {
        message(QStringLiteral("Valor do produto inválido: ") + Edit6->text());
        Edit6->setFocus();
        Edit6->selectAll();
        return;
    }
    Panel11->hide();
    Edit3->setText(money2(*price));
    // A line needs a name on the receipt even when none was typed.
    const QString name = Edit5->text().trimmed();
    Label18->setText(name.isEmpty() ? QStringLiteral("PRODUTO NAO CADASTRADO") : name);
    Edit2->setFocus();
    update();
}

void TFormFatura::leftUnregisteredPanel(QWidget* old, QWidget* now)
{
    // Leaving the panel for another field of the screen gives it up.
    if (Panel11->isHidden() || !old || !Panel11->isAncestorOf(old))
        return;
    if (!now || now->window() != this || Panel11->isAncestorOf(now))
        return;
    Panel11->hide();
    Edit2->setFocus();
}

bool TFormFatura::stockCheckOn() const
{
    bool exists = false;
    const QStringList lines = settingsLines(QStringLiteral("Cupom.INI"), &exists);
    const QString flag = exists ? lines.value(cupomini::CheckStock).trimmed() : CupomCopy.values.checkStock;
    return flag == QLatin1String("S");
}

void TFormFatura::addItemClick()
{
    QString code = Edit1->text().trimmed();
    const bool serviceOrder = code.startsWith(u'\\');
    const bool returned = isReturn(code);

    // A service order is charged by its parts and services; it has no price of its own.
    std::optional<Currency> price = serviceOrder ? std::optional<Currency>(Currency()) : Currency::parse(Edit3->text());
    if (!price) {
        message(QStringLiteral("Valor inválido: ") + Edit3->text());
        backTo(Edit3);
        return;
    }
    if (!serviceOrder && price->roundedToCents().isZero()) {
        m_timer2->stop();
        if (!code.isEmpty()) {
            Edit9->clear();
            showOverContent(Panel38);
            Edit9->setFocus();
        }
        return;
    }
    if (price->isNegative()) {
        message(QStringLiteral("Valor negativo não é aceito: ") + Edit3->text());
        backTo(Edit3);
        return;
    }
    m_pages->setCurrentIndex(0);

    const QString quantityText = Edit2->text().trimmed();
    if (code.isEmpty() || quantityText.isEmpty() || quantityText == QLatin1String("0")) {
        Edit1->setFocus();
        return;
    }
    Currency quantity = Currency::fromUnits(1);
    if (!serviceOrder) {
        const auto q = Currency::parse(quantityText);
        if (!q || q->isNegative()) {
            message(QStringLiteral("Quantidade inválida: ") + quantityText);
            backTo(Edit2);
            return;
        }
        if (!pos::quantityWithinLimit(*q)) {
            message(QStringLiteral("   erro na quantiidade    -->") + quantityText);
            backTo(Edit2);
            return;
        }
        quantity = *q;
    }
    if (returned && code.compare(m_confirmedReturn, Qt::CaseInsensitive) != 0) {
        message(kNotAuthorized);
        backTo(Edit1);
        return;
    }

    code = itemcode::normalizeCode(code);
    std::optional<itemlookup::Product> product;
    try {
        if (!serviceOrder && !returned && !code.startsWith(u'/'))
            product = itemlookup::findProductByCode(m_main, code);
        if (product && stockCheckOn()) {
            // What this sale already takes of the product counts against the same balance.
            Currency inSale;
            for (const PedidoLine& l : m_sale.lines())
                if (l.Codigo == product->codigo)
                    inSale += l.Quantidade;
            if (itemlookup::stockBalance(m_main, product->codigo) < inSale + quantity) {
                // The fields keep the refused line; the next code is typed over it.
                message(kNoStock);
                backTo(Edit1);
                return;
            }
        }
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        backTo(Edit1);
        return;
    }
    if (quantity.isZero() && !serviceOrder) {
        Edit2->clear();
        message(QStringLiteral("              Obrigatorio \r    informar a quantidade      "));
        Edit2->setFocus();
        return;
    }

    ++SaleItemCount;
    bool sellerOk = false;
    const int seller = Edit4->text().trimmed().toInt(&sellerOk);
    if (!sellerOk)
        Edit4->setText(QStringLiteral("1"));

    PedidoLine line;
    line.Linha = m_sale.isEmpty() ? 1 : m_sale.lines().back().Linha + 1;
    line.ID = line.Linha;
    line.Codigo = code;
    line.Vendedor = sellerOk ? seller : 1;
    if (serviceOrder) {
        // Named and valued once here; the totals never rewrite a line.
        line.Nome = PadRight(QStringLiteral("Ordem de Serviço N.") + code.mid(1), 39);
        line.Quantidade = Currency::fromUnits(1);
        line.Valor = Currency();
    } else {
        line.Nome = PadRight(Label18->text().left(39), 39);
        line.Quantidade = quantity;
        line.Valor = pos::lineUnitPrice(code, *price);
    }
    if (product) {
        line.UNIDADE = product->unidade;
        line.Ludra = product->unidade;
        line.SEMDESCONTO =
            pos::tablePrice(product->prices, pos::priceTableAt(priceTableIndex()).value_or(pos::PriceTable::Valor));
        line.PROMOCAO = product->promotion.price;
        line.LIMITE = product->promotionLimit;
        line.ATIVAPROM = product->ativaProm;
    }
    if (m_gridPick && code.compare(m_gridPickCode, Qt::CaseInsensitive) == 0) {
        line.GCOL = m_gridPick->cell.gcol;
        line.GROW = m_gridPick->cell.grow;
    }
    m_sale.append(line);
    m_gridPick.reset();
    m_gridPickCode.clear();
    if (returned)
        m_confirmedReturn.clear();
    CupomCopy = cupomCopyFrom(settingsLines(QStringLiteral("Cupom.INI")));
    m_session.cupom = CupomCopy.values;

    BtCupom->click();
    showTotals();

    setCode(QString());
    Edit3->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit1->setFocus();
}

void TFormFatura::confirmPrice()
{
    const std::optional<Currency> price = Currency::parse(Edit9->text());
    if (!price || price->isNegative()) {
        message(QStringLiteral("Valor inválido: ") + Edit9->text());
        Edit9->setFocus();
        Edit9->selectAll();
        return;
    }
    Edit9->setText(money2(*price));
    Panel38->hide();
    if (OpenCashNumber == 0)
        m_timer2->start();
    Edit3->setText(Edit9->text());
    BitBtn2->click();
}

void TFormFatura::showOverContent(QFrame* panel)
{
    // Sized by its own layout and kept inside the screen whatever its size.
    panel->adjustSize();
    const QSize size = panel->size().boundedTo(m_content->size());
    panel->setGeometry(QRect(QPoint(std::max(0, (m_content->width() - size.width()) / 2),
                                    std::max(0, (m_content->height() - size.height()) / 3)),
                             size));
    panel->raise();
    panel->show();
}

Currency TFormFatura::saleNetTotal()
{
    m_sale.recompute(m_main);
    std::vector<pos::LineAmounts> amounts;
    for (const PedidoLine& l : m_sale.lines())
        amounts.push_back(
            pos::lineAmounts(l, l.isServiceOrder() ? l.Tot - pos::amountInCents(l.Quantidade, l.Valor) : Currency()));
    return pos::saleTotals(amounts).net;
}

void TFormFatura::showTotals()
{
    Currency total;
    try {
        total = saleNetTotal();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao somar a venda."), e, this);
    }
    Label2->setText(FormatRightAligned(QStringLiteral("0.00"), 12, total));
    Label27->setText(money2(total));
    Label14->setText(QStringLiteral("0,00"));
    Label11->setText(QStringLiteral("Qtd Itens : ") + QString::number(m_sale.count()));
}

namespace {

const QStringList& receiptFamilies()
{
    // Consolas where the store has it; any fixed-pitch face keeps the columns otherwise.
    static const QStringList families = {QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"),
                                         QStringLiteral("Liberation Mono"), QStringLiteral("monospace")};
    return families;
}

QFont receiptFont(int pointSize)
{
    QFont f;
    f.setFamilies(receiptFamilies());
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSize(std::max(pointSize, 1));
    return f;
}

QTextCharFormat receiptFormat(const QColor& colour, int size, bool bold)
{
    QTextCharFormat f;
    f.setFontFamilies(receiptFamilies());
    f.setFontStyleHint(QFont::TypeWriter);
    f.setFontFixedPitch(true);
    f.setForeground(colour);
    f.setFontPointSize(std::max(size, 1));
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

// A tab, then the widest receipt line (the rule): what must fit across the line box.
constexpr int kReceiptColumns = 4 + 76;

} // namespace

void TFormFatura::styleReceiptPanels()
{
    m_receiptPanel->setContentsMargins(8, 8, 8, 8);
    for (QTextEdit* box : {RichEdit1, RichEdit2}) {
        box->setFrameShape(QFrame::NoFrame);
        box->setFont(receiptFont(ReceiptFontSmall));
        // Receipt columns are laid out in characters: a line that wrapped would break them.
        box->setLineWrapMode(QTextEdit::NoWrap);
        box->setTabStopDistance(4 * QFontMetricsF(receiptFont(ReceiptFontSmall)).horizontalAdvance(u' '));
    }
    RichEdit1->setTextColor(QColor(0x00, 0x00, 0x80));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit2->setTextColor(Qt::black);
    RichEdit2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit2->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, Qt::white);
        e->setPalette(p);
    }
}

void TFormFatura::drawReceiptHeading()
{
    RichEdit1->setUpdatesEnabled(false);
    RichEdit1->clear();
    QTextCursor c(RichEdit1->document());
    const QColor navy(0x00, 0x00, 0x80);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("Venda de Mercadorias"), receiptFormat(navy, ReceiptFontLarge, true));
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    c.insertBlock(left);
    c.insertText(QStringLiteral("\tDescrição do Produto"), receiptFormat(navy, ReceiptFontSmall, false));
    c.insertBlock(left);
    QTextCharFormat titles = receiptFormat(navy, ReceiptFontSmall, false);
    titles.setFontUnderline(true);
    c.insertText(QStringLiteral("\tCodigo                    Qtd     Und    Vlr Unit.       Total"), titles);
    RichEdit1->setCurrentCharFormat(receiptFormat(navy, ReceiptFontSmall, false));
    // The heading box is as tall as its three lines, so none of them is cut off.
    RichEdit1->document()->setDocumentMargin(2);
    const int height = int(std::ceil(RichEdit1->document()->size().height())) + 2 * RichEdit1->frameWidth();
    RichEdit1->setFixedHeight(height);
    RichEdit1->setUpdatesEnabled(true);
}

void TFormFatura::redrawReceipt()
{
    styleReceiptPanels();
    drawReceiptHeading();
    if (m_sale.isEmpty())
        return;
    try {
        m_sale.recompute(m_main);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao somar a venda."), e, this);
        return;
    }
    RichEdit2->clear();
    for (const PedidoLine& l : m_sale.lines()) {
        const pos::LineAmounts a =
            pos::lineAmounts(l, l.isServiceOrder() ? l.Tot - pos::amountInCents(l.Quantidade, l.Valor) : Currency());
        drawReceiptItem(l, a.unitPrice, a.total);
    }
}

int TFormFatura::fittedReceiptFont(int pointSize, int width)
{
    // The size the panel's width gives, lowered until a whole rule line fits across.
    int size = std::max(pointSize, 1);
    while (size > 5 && QFontMetrics(receiptFont(size)).horizontalAdvance(QString(kReceiptColumns, u'-')) > width)
        --size;
    return size;
}

void TFormFatura::drawReceiptItem(const PedidoLine& line, Currency unitPrice, Currency total)
{
    // The printed amounts are those charged, so the lines add up to the total shown.
    QTextCursor c(RichEdit2->document());
    c.movePosition(QTextCursor::End);
    const auto add = [&](const QString& text, const QColor& colour, int size, bool bold) {
        if (!RichEdit2->document()->isEmpty())
            c.insertBlock();
        QTextBlockFormat b;
        b.setAlignment(Qt::AlignLeft);
        c.setBlockFormat(b);
        c.insertText(text, receiptFormat(colour, size, bold));
    };
    add(FormatRightAligned(QStringLiteral("000"), 0, std::int64_t(line.Linha)) + u'\t' + line.Nome.left(70),
        QColor(0x00, 0x00, 0x80), ReceiptFontLarge, true);
    const QString totalText = money2(total) == QLatin1String("0,00")
        ? QString(12, u' ')
        : PadRight(FormatRightAligned(QStringLiteral("0.00"), 12, total), 12);
    add(u'\t' + PadRight(line.Codigo, 21) + PadRight(FormatRightAligned(QStringLiteral("0.000"), 12, line.Quantidade), 12) +
            QStringLiteral("  ") + PadRight(line.Ludra, 3) +
            PadRight(FormatRightAligned(QStringLiteral("0.00"), 12, unitPrice), 12) + totalText,
        QColor(0x80, 0x80, 0x80), ReceiptFontSmall, false);
    add(u'\t' + QString(76, u'-'), QColor(0xC0, 0xC0, 0xC0), ReceiptFontSmall, false);
    RichEdit2->moveCursor(QTextCursor::End);
    RichEdit2->verticalScrollBar()->setValue(RichEdit2->verticalScrollBar()->maximum());
    RichEdit2->horizontalScrollBar()->setValue(0);
}

// Quantity field

bool TFormFatura::moveFromQuantity(QLineEdit* target)
{
    if (!target->isEnabled() || !target->isVisibleTo(this))
        return false;
    // The exit checks run before the focus moves, so they do not depend on the window being active.
    leaveQuantity(false);
    target->setFocus();
    return true;
}

void TFormFatura::addFromQuantity()
{
    // Box rounding applies before the line is added, even when the focus never left the field.
    leaveQuantity(true);
    BitBtn2->click();
}

bool TFormFatura::quantityKey(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter && event->text().isEmpty())
        return false; // arrows, modifiers: only characters take part
    const QString code = Edit1->text().trimmed();
    if (isReturn(code)) {
        // Any key adds a confirmed return; the key is consumed so that it does not
        // land in the next line's quantity.
        addFromQuantity();
        return true;
    }
    if (!enter)
        return false;

    enum class Next { Price, Code, Add };
    Next next = Next::Add;
    if (quantityentry::isGoToPrice(Edit2->text())) {
        next = Next::Price;
    } else {
        std::optional<quantityentry::QuantityProduct> product;
        try {
            product = quantityentry::findQuantityProduct(m_main, code);
        } catch (const std::exception& e) {
            ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
            return true;
        }
        const bool weighed = product && product->weighed;
        if (weighed && !code.isEmpty() && Edit3->isEnabled())
            next = Next::Price; // the weight is confirmed with its price
        else if (weighed && !Edit3->isEnabled())
            next = Next::Add;
        else if (CheckBox1->isChecked() || code.isEmpty())
            next = Next::Code;
        else if (CheckBox2->isChecked())
            next = Next::Price;
    }
    if (next == Next::Code)
        moveFromQuantity(Edit1);
    else if (next == Next::Add || !moveFromQuantity(Edit3))
        addFromQuantity();
    return true;
}

void TFormFatura::enterQuantity()
{
    m_quantityChecked = false;
    if (!Currency::parse(Edit3->text()))
        Edit3->setText(QStringLiteral("0"));
    // The code field is resolved right after the focus arrives; weigh the product it resolves to.
    QTimer::singleShot(0, this, &TFormFatura::weighIfWeighed);
}

void TFormFatura::weighIfWeighed()
{
    if (!Edit2->hasFocus() || !m_ctx.scale)
        return;
    try {
        const auto product = quantityentry::findQuantityProduct(m_main, Edit1->text());
        if (!product || !product->weighed)
            return;
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        return;
    }
    Edit2->setText(QStringLiteral("0"));
    m_ctx.scale->setQuantityTarget(Edit2);
    QString error;
    if (!m_ctx.scale->Ativar(&error) || !m_ctx.scale->LerPeso(&error)) {
        // The quantity stays "0": the operator sees why and types the weight.
        message(QStringLiteral("Erro na balança: ") + error);
    }
}

void TFormFatura::stopWeighing()
{
    if (m_ctx.scale && m_ctx.scale->quantityTarget() == Edit2) {
        m_ctx.scale->Desativar();
        m_ctx.scale->setQuantityTarget(nullptr);
    }
}

void TFormFatura::leaveQuantity(bool adding)
{
    if (m_quantityChecked)
        return;
    const QString typed = Edit2->text().trimmed();
    if (typed.isEmpty() || quantityentry::isGoToPrice(typed))
        Edit2->setText(QStringLiteral("1"));
    // Any other text that is not a number stays for the add to refuse by name.
    if (const auto quantity = Currency::parse(Edit2->text())) {
        if (!pos::quantityWithinLimit(*quantity)) {
            // An add refuses the quantity itself; a typing error is never sold as 1.
            if (adding)
                return;
            message(QStringLiteral(" saida informada incorreta -> ") + Edit2->text());
            Edit2->setText(QStringLiteral("1"));
            m_quantityChecked = true;
            return;
        }
        try {
            if (const auto product = quantityentry::findQuantityProduct(m_main, Edit1->text())) {
                if (const auto boxes = pos::roundToWholeBoxes(*quantity, product->unit, product->boxContent)) {
                    message(quantityentry::boxMessage(product->boxContent, *quantity, boxes->boxes));
                    Edit2->setText(quantityentry::boxQuantityText(boxes->quantity));
                }
            }
        } catch (const std::exception& e) {
            ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        }
    }
    if (Edit2->text().trimmed() != QLatin1String("0") && !Currency::parse(Edit3->text()))
        Edit3->setText(QStringLiteral("0"));
    m_quantityChecked = true;
}

// Customer, seller and payment form

void TFormFatura::verDebitoClick()
{
    const QString typed = Cliente->text().trimmed();
    if (!itemcode::isWholeNumber(typed))
        Cliente->setText(QStringLiteral("1"));
    try {
        const auto code = parties::codeOf(Cliente->text());
        const auto customer = code ? parties::findCustomer(m_main, *code) : std::nullopt;
        Currency limit;
        m_customerLimit = Currency();
        m_availableCredit = Currency();
        if (customer) {
            Cliente->setText(customer->code);
            NomeCliente->setText(customer->name);
            limit = customer->limit;
        } else {
            message(QStringLiteral(" Cliente não Localizado.... "));
            Cliente->setText(QStringLiteral("01"));
            NomeCliente->setText(QStringLiteral("CONSUMIDOR"));
        }
        // Without a limit nothing is checked, so the receivables need not be read.
        QString credit = QStringLiteral("0");
        if (!limit.isZero()) {
            const auto receivables = parties::creditReceivables(m_main, parties::codeOf(Cliente->text()).value_or(0));
            credit = parties::availableCreditText(limit, receivables);
            m_customerLimit = limit;
            m_availableCredit = pos::availableCredit(limit, receivables).value_or(Currency());
        }
        Label25->setText(credit);
        NomeCliente->setText(NomeCliente->text() + QStringLiteral("  (L R$ ") + credit + QStringLiteral(" )"));
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o cliente."), e, this);
    }
}

void TFormFatura::sellerCheck()
{
    if (!itemcode::isWholeNumber(Vendedor->text().trimmed()))
        Vendedor->setText(QStringLiteral("1"));
    try {
        const auto code = parties::codeOf(Vendedor->text());
        if (const auto seller = code ? parties::findSeller(m_main, *code) : std::nullopt) {
            Vendedor->setText(seller->code);
            NomeVendedor->setText(seller->name);
            return;
        }
        message(QStringLiteral(" Vendedor não Localizado.... "));
        Vendedor->setText(QStringLiteral("01"));
        NomeVendedor->setText(QStringLiteral("LOJA"));
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o vendedor."), e, this);
    }
}

void TFormFatura::paymentCheck()
{
    try {
        const auto code = parties::codeOf(fpagto->text());
        if (const auto form = code ? pos::paymentForm(m_main, *code) : std::nullopt) {
            fpagto->setText(form->code());
            Nomefpagto->setText(form->nome);
            return;
        }
        fpagto->setText(kCashPaymentForm);
        Nomefpagto->setText(QStringLiteral("DINHEIRO"));
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar a forma de pagamento."), e, this);
    }
}

void TFormFatura::searchCustomer()
{
    const QString picked = TFormBusca::pick(m_main, this).value_or(QString());
    if (!picked.isEmpty()) {
        try {
            const auto code = parties::codeOf(picked);
            const auto customer = code ? parties::findCustomer(m_main, *code) : std::nullopt;
            Cliente->setText(customer ? customer->code : QStringLiteral("01"));
            NomeCliente->setText(customer ? customer->name : QStringLiteral("CONSUMIDOR"));
        } catch (const std::exception& e) {
            ShowErrorDialog(QStringLiteral("Erro ao consultar o cliente."), e, this);
        }
    }
    // The credit is looked up when the operator leaves the field.
    Cliente->setFocus();
}

void TFormFatura::searchSeller()
{
    const QString picked = TFormBuscaVendedor::pick(m_main, this).value_or(QString());
    if (picked.isEmpty())
        return; // nothing chosen: the seller stays
    try {
        const auto code = parties::codeOf(picked);
        const auto seller = code ? parties::findSeller(m_main, *code) : std::nullopt;
        Vendedor->setText(seller ? seller->code : QStringLiteral("01"));
        NomeVendedor->setText(seller ? seller->name : QStringLiteral("LOJA"));
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o vendedor."), e, this);
    }
}

void TFormFatura::searchPaymentForm()
{
    const QString picked = TFormBuscaFpagto::pick(m_main, this).value_or(QString());
    if (!picked.isEmpty()) {
        try {
            const auto code = parties::codeOf(picked);
            const auto form = code ? pos::paymentForm(m_main, *code) : std::nullopt;
            fpagto->setText(form ? form->code() : kCashPaymentForm);
            Nomefpagto->setText(form ? form->nome : QStringLiteral("DINHEIRO"));
        } catch (const std::exception& e) {
            ShowErrorDialog(QStringLiteral("Erro ao consultar a forma de pagamento."), e, this);
        }
    }
    update();
}

// Handing the sale to a close

void TFormFatura::closeSale(CloseKind kind)
{
    verDebitoClick();
    if (!itemcode::isWholeNumber(fpagto->text().trimmed()))
        fpagto->setText(kCashPaymentForm);

    pos::HandOffFacts facts;
    Currency amount;
    try {
        facts.customer = parties::codeOf(Cliente->text());
        facts.customerLimit = m_customerLimit;
        facts.availableCredit = m_availableCredit;
        facts.paymentForm = parties::codeOf(fpagto->text()).value_or(1);
        if (const auto form = pos::paymentForm(m_main, facts.paymentForm))
            facts.paymentSettles = form->bx.trimmed();
        // What the customer will pay, from the lines themselves, never read back from a label.
        amount = saleNetTotal();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao conferir a venda."), e, this);
        return;
    }
    facts.grossTotal = amount;
    facts.sessionMaster = m_session.master;
    Edit1->setText(Edit1->text().trimmed());
    facts.pendingCode = Edit1->text();
    facts.saleEmpty = m_sale.isEmpty();

    const pos::HandOffStep step = pos::checkHandOff(facts);
    if (step != pos::HandOffStep::Go)
        message(pos::handOffMessage(step));
    if (pos::endsWithoutReset(step)) {
        // Whatever field F3 or F11 was pressed in, the sale goes on from the code.
        Edit1->setFocus();
        return;
    }
    if (step == pos::HandOffStep::PendingCode)
        Edit1->setFocus();
    if (step == pos::HandOffStep::EmptySale) {
        Edit1->setFocus();
        Edit2->setText(QStringLiteral("1"));
    }

    if (step == pos::HandOffStep::Go) {
        CloseResult result;
        if (kind == CloseKind::Quick) {
            fpagto->setText(QString::number(facts.paymentForm));
            QuickCloseInput input;
            input.amount = amount;
            input.customer = Cliente->text().trimmed();
            input.availableCredit = m_availableCredit;
            input.paymentForm = facts.paymentForm;
            input.seller = Vendedor->text();
            input.sellerName = NomeVendedor->text();
            input.priceTable = priceTableIndex();
            input.openCash = OpenCashNumber;
            result = TFormVenRapida::run(input, m_main, m_sale, m_session, this);
        } else {
            CreditCloseInput input;
            input.amount = amount;
            input.customer = Cliente->text();
            input.customerCaption = NomeCliente->text();
            input.seller = Vendedor->text();
            input.sellerName = NomeVendedor->text();
            input.priceTable = priceTableIndex();
            input.openCash = OpenCashNumber;
            input.quote = prevenda;
            result = TFormFecVenPraz::run(input, m_main, m_local, m_sale, m_session, this);
        }
        if (result.concluded) {
            m_orderClaims.clear(); // the orders were sold: they stay billed
            SaleItemCount = 0;
            SaleCounter += 1;
            RichEdit2->clear();
            prevenda = 0;
        }
        // The same reset whether or not the sale was concluded.
        setPriceTableIndex(0);
        SaleItemCount = 0;
        setCode(QString());
        Edit3->clear();
        Edit2->setText(QStringLiteral("1"));
        for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
            e->setEnabled(true);
        Edit1->setFocus();
    }
    zerarClick();
}

// Commands of the pages, the panels and the keys

namespace {

QString buttonCaption(const QString& caption)
{
    return QString(caption).replace(u'\r', u'\n');
}

} // namespace

QPushButton* TFormFatura::command(const QString& button) const
{
    return findChild<QPushButton*>(button);
}

QPushButton* TFormFatura::commandButton(const pos::FaturaCommand& c, QWidget* parent)
{
    // Buttons built with their fields (the customer searches) are taken as they are.
    if (QPushButton* existing = command(c.button))
        return existing;
    if (c.page.isEmpty())
        return hiddenButton(c.button, this);
    auto* b = named(new QPushButton(buttonCaption(c.caption), parent), c.button);
    b->setAutoDefault(false);
    // Commands leave the focus where the operator is typing.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void TFormFatura::buildCommands()
{
    m_statusBar = panel(QStringLiteral("StatusBar1"), m_content);
    auto* statusLayout = new QHBoxLayout(m_statusBar);
    statusLayout->setContentsMargins(4, 2, 4, 2);
    statusLayout->addStretch(1);
    static_cast<QBoxLayout*>(m_content->layout())->addWidget(m_statusBar);

    const QStringList pages = pos::faturaPages();
    const int keypadPage = int(pages.indexOf(QStringLiteral("Teclado")));
    // A page's buttons, with their icons, wrap to a second row on a narrow screen.
    QList<QLayout*> pageLayouts;
    for (int i = 0; i < pages.size(); ++i) {
        QWidget* page = m_pages->widget(i);
        pageLayouts << (i == keypadPage ? static_cast<QLayout*>(new QGridLayout(page)) : new FlowLayout(page));
    }
    auto* productButtons = new QHBoxLayout;
    static_cast<QBoxLayout*>(m_productPanel->layout())->addLayout(productButtons);
    productButtons->addStretch(1);

    for (const pos::FaturaCommand& c : pos::faturaCommands()) {
        const int page = pages.indexOf(c.page);
        QWidget* parent = page >= 0                              ? m_pages->widget(page)
                          : c.page == QLatin1String("Status")  ? m_statusBar
                          : c.page == QLatin1String("Produto") ? m_productPanel
                          : c.page == QLatin1String("Logo")    ? m_logoPanel
                                                               : static_cast<QWidget*>(this);
        QPushButton* b = commandButton(c, parent);
        if (page >= 0) {
            pageLayouts[page]->addWidget(b);
        } else if (c.page == QLatin1String("Status")) {
            statusLayout->addWidget(b);
        } else if (c.page == QLatin1String("Produto")) {
            productButtons->addWidget(b);
        } else if (c.page == QLatin1String("Logo")) {
            m_logoPanel->layout()->addWidget(b);
        }
        b->setIcon(commandIcon(c.icon));
        // The page buttons have room for a large icon beside their three lines.
        b->setIconSize(page >= 0 ? QSize(32, 32) : QSize(22, 22));
        if (c.button == QLatin1String("SpeedButton34"))
            b->setToolTip(QStringLiteral("Pesquisar produto pelo codigo ou nome"));
        else if (c.button == QLatin1String("SpeedButton2"))
            b->setToolTip(QStringLiteral("Alterar logo da empresa"));
        const QString name = c.button;
        connect(b, &QPushButton::clicked, this, [this, name] { runCommand(name); });
    }
    SpeedButton10 = command(QStringLiteral("SpeedButton10"));
    SpeedButton11 = command(QStringLiteral("SpeedButton11"));
    SpeedButton16 = command(QStringLiteral("SpeedButton16"));
    SpeedButton59 = command(QStringLiteral("SpeedButton59"));
    SpeedButton3 = command(QStringLiteral("SpeedButton3"));
    // The screen takes no focus on its buttons: Alt+S is the keyboard's way out.
    SpeedButton3->setText(QStringLiteral("&Sair"));
    BitBtn1 = command(QStringLiteral("BitBtn1"));
    BitBtn3 = command(QStringLiteral("BitBtn3"));

    const auto openThen = [this](const QString& window, std::function<void()> after) {
        return [this, window, after] {
            openRegistered(window);
            if (after)
                after();
        };
    };
    const auto retOrca = [this] { BtRetOrca->click(); };
    m_actions = {
        {QStringLiteral("SpeedButton10"), [this] { closeSale(CloseKind::Quick); }},
        {QStringLiteral("SpeedButton11"), [this] { closeSale(CloseKind::Credit); }},
        {QStringLiteral("SpeedButton16"), [this] { cancelItem(); }},
        {QStringLiteral("SpeedButton15"), openThen(QStringLiteral("TFormPedDelivery"), {})},
        {QStringLiteral("SpeedButton13"), [this] { priceLookUp(); }},
        {QStringLiteral("SpeedButton17"), [this] { openCloseRegister(); }},
        {QStringLiteral("SpeedButton18"), [this] { openDespFromBillingScreen(this, m_main, m_local, m_session); }},
        {QStringLiteral("SpeedButton19"),
         [this] {
             TFormFecha report(m_main, m_local, m_session, this);
             report.exec();
         }},
        {QStringLiteral("SpeedButton79"), openThen(QStringLiteral("TFormFecDiaPag"), {})},
        {QStringLiteral("SpeedButton20"), [this] { withdrawals(); }},
        {QStringLiteral("SpeedButton21"), [this] { pos::OpenReceiptReprint(m_main, m_session, this); }},
        {QStringLiteral("SpeedButton23"), openThen(QStringLiteral("TFormOrcamento"), retOrca)},
        {QStringLiteral("SpeedButton24"), openThen(QStringLiteral("TFormAltOrcamento"), retOrca)},
        {QStringLiteral("SpeedButton25"), openThen(QStringLiteral("TFormOrca"),
                                                   [this] {
                                                       Zerar->click();
                                                       BtCupom->click();
                                                   })},
        {QStringLiteral("SpeedButton26"), openThen(QStringLiteral("TFormRomanio"), retOrca)},
        {QStringLiteral("SpeedButton31"), openThen(QStringLiteral("TFormProd"), {})},
        {QStringLiteral("SpeedButton32"), openThen(QStringLiteral("TFormCliente"), {})},
        {QStringLiteral("SpeedButton8"), openThen(QStringLiteral("TFormCR"), {})},
        {QStringLiteral("SpeedButton39"), openThen(QStringLiteral("TFormVerDebito"), {})},
        {QStringLiteral("SpeedButton22"), [this] { openLimSangriaFromBillingScreen(this, m_main); }},
        {QStringLiteral("SpeedButton29"), [this] { scaleSetUp(); }},
        {QStringLiteral("SpeedButton30"),
         [this] {
             TFormSConfBal layout(m_main, this);
             layout.exec();
         }},
        {QStringLiteral("SpeedButton37"), [this] { footerEditor(); }},
        {QStringLiteral("SpeedButton38"),
         [this] {
             TFormSetCup setup(m_session, this);
             setup.exec();
             Edit1->setFocus();
         }},
        {QStringLiteral("SpeedButton3"), [this] { leaveScreen(); }},
        {QStringLiteral("SpeedButton34"), [this] { productSearch(); }},
        {QStringLiteral("SpeedButton59"), [this] { percentDiscount(); }},
        {QStringLiteral("SpeedButton2"), [this] { logoChooser(); }},
        {QStringLiteral("SpeedButton28"), [this] { searchCustomer(); }},
        {QStringLiteral("SpeedButton27"), [this] { searchSeller(); }},
        {QStringLiteral("SpeedButton7"), [this] { searchPaymentForm(); }},
        // The entry options change the box only; the file is written when a box is left.
        {QStringLiteral("BitBtn1"), [this] { CheckBox2->toggle(); }},
        {QStringLiteral("BitBtn3"), [this] { CheckBox1->toggle(); }},
    };
    connect(SpeedButton14, &QPushButton::clicked, this, &TFormFatura::billOrder);
    connect(BtRetOrca, &QPushButton::clicked, this, &TFormFatura::returnFromOrders);
    CheckBox1->installEventFilter(this);
    CheckBox2->installEventFilter(this);

    // The on-screen keypad types into whatever field has the focus.
    auto* keypad = static_cast<QGridLayout*>(pageLayouts[keypadPage]);
    const auto& keys = pos::keypadKeys();
    for (int i = 0; i < int(keys.size()); ++i) {
        const QString caption = keys[i].caption;
        auto* b = named(new QPushButton(caption, m_pages->widget(keypadPage)), QStringLiteral("Tecla%1").arg(i));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        // Narrow side padding: thirteen keys a row must fit the page on a 1024-pixel screen.
        b->setStyleSheet(QStringLiteral("padding-left: 4px; padding-right: 4px;"));
        keypad->addWidget(b, i / 13, i % 13);
        connect(b, &QPushButton::clicked, this, [this, caption] { keypadKey(caption); });
    }
    // Keys of even width across the page, the rows kept together at the top.
    for (int column = 0; column < 13; ++column)
        keypad->setColumnStretch(column, 1);
    keypad->setRowStretch(keypad->rowCount(), 1);

    // "CANCELAR ITEM".
    Panel4 = panel(QStringLiteral("Panel4"), m_content);
    auto* cancel = new QGridLayout(Panel4);
    cancel->addWidget(new QLabel(QStringLiteral("CANCELAR ITEM"), Panel4), 0, 0, 1, 2);
    Edit16 = named(new QLineEdit(Panel4), QStringLiteral("Edit16"));
    BtCancelaSim = named(new QPushButton(QStringLiteral("&Sim"), Panel4), QStringLiteral("BtCancelaSim"));
    BtCancelaNao = named(new QPushButton(QStringLiteral("&Não"), Panel4), QStringLiteral("BtCancelaNao"));
    cancel->addWidget(Edit16, 1, 0, 1, 2);
    cancel->addWidget(BtCancelaSim, 2, 0);
    cancel->addWidget(BtCancelaNao, 2, 1);
    Panel4->setFrameShape(QFrame::Box);
    Panel4->hide();
    connect(Edit16, &QLineEdit::returnPressed, this, [this] { BtCancelaSim->setFocus(); });
    connect(BtCancelaSim, &QPushButton::clicked, this, &TFormFatura::cancelItemYes);
    connect(BtCancelaNao, &QPushButton::clicked, this, &TFormFatura::cancelItemNo);

    // "Desconto (%)".
    Panel36 = panel(QStringLiteral("Panel36"), m_content);
    Panel36->setFrameShape(QFrame::Box);
    auto* discount = new QGridLayout(Panel36);
    discount->addWidget(new QLabel(QStringLiteral("Desconto (%)"), Panel36), 0, 0);
    BtFecha36 = named(new QPushButton(QStringLiteral("X"), Panel36), QStringLiteral("BtFecha36"));
    discount->addWidget(BtFecha36, 0, 1);
    Label36 = named(new QLabel(Panel36), QStringLiteral("Label36"));
    discount->addWidget(Label36, 1, 0, 1, 2);
    Edit8 = named(new QLineEdit(QStringLiteral("0"), Panel36), QStringLiteral("Edit8"));
    discount->addWidget(Edit8, 2, 0);
    BtCalcula = named(new QPushButton(QStringLiteral("Calcula"), Panel36), QStringLiteral("BtCalcula"));
    discount->addWidget(BtCalcula, 2, 1);
    Panel36->resize(260, 110);
    Panel36->hide();
    connect(Edit8, &QLineEdit::returnPressed, BtCalcula, &QPushButton::click);
    connect(BtCalcula, &QPushButton::clicked, this, &TFormFatura::percentCalculate);
    connect(BtFecha36, &QPushButton::clicked, this, [this] {
        Panel36->hide();
        Edit3->setFocus();
    });
    connect(Edit8, &QLineEdit::textEdited, Edit8, [this](const QString& t) {
        if (t.contains(u'.'))
            Edit8->setText(QString(t).replace(u'.', u','));
    });

    // "CONSULTA DE PRECOS".
    Panel6 = panel(QStringLiteral("Panel6"), m_content);
    Panel6->setFrameShape(QFrame::Box);
    auto* prices = new QGridLayout(Panel6);
    prices->addWidget(new QLabel(QStringLiteral("CONSULTA DE PRECOS"), Panel6), 0, 0);
    auto* close6 = named(new QPushButton(QStringLiteral("X"), Panel6), QStringLiteral("BtFecha6"));
    prices->addWidget(close6, 0, 1);
    prices->addWidget(new QLabel(QStringLiteral("Nome ou Codigo do Produto"), Panel6), 1, 0, 1, 2);
    Edit7 = named(new QLineEdit(Panel6), QStringLiteral("Edit7"));
    prices->addWidget(Edit7, 2, 0, 1, 2);
    GridPrecos = named(new QTableWidget(0, 3, Panel6), QStringLiteral("DBGrid1"));
    GridPrecos->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR")});
    GridPrecos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridPrecos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridPrecos->verticalHeader()->hide();
    // Code and price as wide as they read, the name takes the rest on one line.
    GridPrecos->setWordWrap(false);
    GridPrecos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    GridPrecos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GridPrecos->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    prices->addWidget(GridPrecos, 3, 0, 1, 2);
    Label6Erro = named(new QLabel(Panel6), QStringLiteral("Label6Erro"));
    prices->addWidget(Label6Erro, 4, 0, 1, 2);
    BtFechar6 = named(new QPushButton(QStringLiteral("Fechar"), Panel6), QStringLiteral("BtFechar6"));
    prices->addWidget(BtFechar6, 5, 1);
    Panel6->resize(620, 360);
    Panel6->hide();
    connect(Edit7, &QLineEdit::textChanged, this, &TFormFatura::priceLookUpChanged);
    connect(Edit7, &QLineEdit::returnPressed, this, [this] { BtFechar6->setFocus(); });
    for (QPushButton* b : {BtFechar6, close6})
        connect(b, &QPushButton::clicked, this, [this] {
            Panel6->hide();
            // Back to the code, where the next item is typed or scanned.
            Edit1->setFocus();
        });
}

void TFormFatura::refreshCommandButtons()
{
    for (const pos::FaturaCommand& c : pos::faturaCommands())
        if (!c.window.isEmpty())
            if (QPushButton* b = command(c.button))
                b->setEnabled(windowregistry::has(c.window));
}

bool TFormFatura::confirmSupervisor(int bit, bool masterOnly)
{
    return ConfirmRestrictedOperation(m_main, bit, masterOnly, this);
}

void TFormFatura::openRegistered(const QString& window)
{
    windowregistry::open(window, m_ctx, this);
}

void TFormFatura::runCommand(const QString& button)
{
    const pos::FaturaCommand* c = pos::faturaCommandByButton(button);
    const auto action = m_actions.constFind(button);
    if (!c || action == m_actions.cend())
        return;
    if (!c->window.isEmpty() && !windowregistry::has(c->window))
        return;
    if (!c->confirmedByOpener &&
        !pos::faturaCommandAllowed(*c, m_session.permissions,
                                   [this](int bit, bool masterOnly) { return confirmSupervisor(bit, masterOnly); })) {
        if (c->plainBox)
            ShowMessageDialog(c->refusal, QStringLiteral("Vendiro 26"), QStringLiteral("1"), this);
        else
            message(c->refusal);
        return;
    }
    (*action)();
}

// Cancel an item

void TFormFatura::cancelItem()
{
    Edit2->setEnabled(false);
    Edit4->setEnabled(false);
    Edit16->clear();
    setCode(QString());
    Edit2->clear();
    Edit3->clear();
    // Over the price tables and entry options, which nobody needs meanwhile; the
    // customer, seller and payment form stay in sight.
    const QRect options = RadioGroup1->geometry().united(CheckBox1->geometry()).united(CheckBox2->geometry());
    Panel4->adjustSize();
    const QSize size(std::max(Panel4->width(), options.width()), std::max(Panel4->height(), options.height()));
    Panel4->setGeometry(QRect(options.topLeft(), size.boundedTo(m_content->size())));
    Panel4->raise();
    Panel4->show();
    Edit16->setFocus();
}

void TFormFatura::enableEntryFields()
{
    for (QLineEdit* e : {Edit1, Edit2, Edit4})
        e->setEnabled(true);
    // The price stays locked for a user whose mask locks it.
    Edit3->setEnabled(!m_session.may(perm::BloquearValorVenda));
}

void TFormFatura::cancelItemYes()
{
    bool ok = false;
    int number = Edit16->text().trimmed().toInt(&ok);
    if (!ok)
        number = 0;
    enableEntryFields();
    Panel4->hide();
    const auto& lines = m_sale.lines();
    const bool found =
        std::any_of(lines.begin(), lines.end(), [number](const PedidoLine& l) { return l.Linha == number; });
    if (found) {
        CupomCopy = cupomCopyFrom(settingsLines(QStringLiteral("Cupom.INI")));
        m_session.cupom = CupomCopy.values;
        m_sale.removeLinha(number);
        // Deleting every line abandons the sale, and with it any order it took.
        releaseAbandonedOrders();
    }
    // The remaining lines keep their numbers.
    RichEdit2->clear();
    BtCupom->click();
    showCancelTotals();

    setCode(QString());
    Edit3->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit1->setFocus();
}

void TFormFatura::cancelItemNo()
{
    enableEntryFields();
    Panel4->hide();
    showTotals();
    setCode(QString());
    Edit3->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit1->setFocus();
}

void TFormFatura::showCancelTotals()
{
    pos::SaleTotals totals;
    try {
        m_sale.recompute(m_main);
        std::vector<pos::LineAmounts> amounts;
        for (const PedidoLine& l : m_sale.lines())
            amounts.push_back(pos::lineAmounts(
                l, l.isServiceOrder() ? l.Tot - pos::amountInCents(l.Quantidade, l.Valor) : Currency()));
        totals = pos::saleTotals(amounts);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao somar a venda."), e, this);
    }
    Label2->setText(FormatRightAligned(QStringLiteral("0.00"), 12, totals.gross));
    Label14->setText(money2(totals.discount));
    Label27->setText(money2(totals.net));
    Label11->setText(QStringLiteral("Qtd Itens : ") + QString::number(m_sale.count()));
}

// Percent discount and price look-up

void TFormFatura::percentDiscount()
{
    if (!Edit3->isEnabled())
        return;
    Label36->setText(QStringLiteral("Valor R$ ") + Edit3->text());
    Panel36->move(std::max(0, (m_content->width() - Panel36->width()) / 2), 230);
    Panel36->raise();
    Panel36->show();
    Edit8->setFocus();
    Edit8->selectAll();
}

void TFormFatura::percentCalculate()
{
    Panel36->hide();
    Edit3->setFocus();
    if (const auto price = pos::discountedPrice(Edit3->text(), Edit8->text()))
        Edit3->setText(money2(*price));
}

void TFormFatura::priceLookUp()
{
    Edit7->clear();
    priceLookUpChanged(QString());
    CenterPanel(this, Panel6);
    Panel6->raise();
    Panel6->show();
    Edit7->setFocus();
}

void TFormFatura::priceLookUpChanged(const QString& text)
{
    GridPrecos->setRowCount(0);
    Label6Erro->clear();
    std::vector<pos::PriceLookupRow> rows;
    try {
        rows = pos::lookUpPrices(m_main, text);
    } catch (const std::exception& e) {
        // Shown in the panel: a message window on every keystroke would stop the typing.
        Label6Erro->setText(QStringLiteral("Erro na consulta: ") + QString::fromUtf8(e.what()));
        return;
    }
    GridPrecos->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        GridPrecos->setItem(i, 0, new QTableWidgetItem(rows[i].codigo));
        GridPrecos->setItem(i, 1, new QTableWidgetItem(rows[i].nome));
        auto* value = new QTableWidgetItem(money2(rows[i].valor));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridPrecos->setItem(i, 2, value);
    }
}

// Product search, register, till and set-up commands

void TFormFatura::productSearch()
{
    setCode(QString());
    const QString picked = TFormLcPro::pick(m_main, this).value_or(QString());
    if (OpenCashNumber == 0) {
        message(kClosedRegister);
        Edit1->setFocus();
        return;
    }
    if (picked.isEmpty())
        return;
    Edit1->setFocus();
    setCode(picked);
    // Leaving the code field resolves the code, as Enter would.
    Edit2->setFocus();
    m_codeExitPending = false;
    leaveCode();
}

void TFormFatura::openCloseRegister()
{
    {
        TFormAbrFec form(m_local, m_session, this);
        form.exec();
    }
    refreshRegisterState();
    Label7->setText(QStringLiteral("Operador :") + m_session.user);
}

void TFormFatura::withdrawals()
{
    OpenCashNumber = openSangriaFromBillingScreen(this, m_main, m_local, m_session, OpenCashNumber);
    Label4->setText(registerNumberText(OpenCashNumber));
    Label15->setText(registerStateText(OpenCashNumber, m_session.terminal));
}

void TFormFatura::scaleSetUp()
{
    // One scale window lives for the whole run; it is made here when the screen was given none.
    if (!m_ctx.scale) {
        m_ownScale = std::make_unique<TFormSetupBal>(nullptr);
        m_ctx.scale = m_ownScale.get();
    }
    m_ctx.scale->exec();
}

void TFormFatura::footerEditor()
{
    {
        TFormMenComanda editor(this);
        editor.exec();
    }
    Memo2->setPlainText(comandaini::lines().join(u'\n'));
}

void TFormFatura::logoChooser()
{
    {
        TFormImgProd chooser(this);
        chooser.exec();
    }
    m_image1->setPixmap(salepictures::load(salepictures::logoPath()));
}

// Entry options, keypad and leaving

void TFormFatura::leaveCheckBox(QCheckBox* box)
{
    // Confirming quantity and price is a master's choice, asked each time the box is left.
    if (box == CheckBox2 && !confirmSupervisor(0, /*masterOnly=*/true)) {
        CheckBox2->setChecked(false);
        return;
    }
    writeCBarra();
}

void TFormFatura::writeCBarra()
{
    QString error;
    if (!writeSettingsFile(apppaths::settingsFile(QStringLiteral("CBarra.INI")),
                           pos::cbarraLines(CheckBox1->isChecked(), CheckBox2->isChecked()), &error))
        message(QStringLiteral("Erro ao gravar CBarra.INI: ") + error);
}

void TFormFatura::keypadKey(const QString& caption)
{
    const auto& keys = pos::keypadKeys();
    const auto key = std::find_if(keys.begin(), keys.end(), [&](const pos::KeypadKey& k) { return k.caption == caption; });
    QWidget* target = QApplication::focusWidget();
    if (key == keys.end() || !target)
        return;
    const Qt::KeyboardModifiers modifiers = key->numericKeypad ? Qt::KeypadModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key->key, modifiers, key->text);
    QApplication::sendEvent(target, &press);
    // The field may have moved the focus on Enter; the release goes where the press went.
    QKeyEvent release(QEvent::KeyRelease, key->key, modifiers, key->text);
    QApplication::sendEvent(target, &release);
}

void TFormFatura::leaveScreen()
{
    // Lines still in the sale do not keep the operator in; closing ends the sale.
    m_leaving = true;
    accept();
}

// Programmed orders

void TFormFatura::billOrder()
{
    orderbilling::BilledOrder order;
    try {
        order = orderbilling::billOrderByNumber(m_main, Edit1->text(), OpenCashNumber, m_session.terminal, m_sale,
                                                priceTableIndex());
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao faturar o pedido."), e, this);
        Edit1->setFocus();
        return;
    }
    if (order.outcome != orderbilling::Outcome::Billed) {
        message(order.message);
        Edit1->setFocus();
        return;
    }
    orderbilling::appendTo(m_sale, order);
    m_orderClaims.push_back({order.number, m_session.terminal});
    prevenda = order.number;
    Cliente->setText(order.cliente);
    NomeCliente->setText(order.nomeCliente);
    Vendedor->setText(order.vendedor);
    NomeVendedor->setText(order.nomeVendedor);
    fpagto->setText(order.fpagto);
    Nomefpagto->setText(order.nomeFpagto);
    Edit4->setText(order.sellerText);
    // The lines show at once rather than at the next redraw.
    BtCupom->click();
    returnFromOrders();
}

void TFormFatura::releaseAbandonedOrders()
{
    if (!m_sale.isEmpty())
        return;
    while (!m_orderClaims.empty()) {
        const orderbilling::OrderClaim claim = m_orderClaims.back();
        try {
            orderbilling::releaseClaim(m_main, claim);
        } catch (const std::exception& e) {
            // Kept, so that the next reset tries again; until then the order stays billed.
            ShowErrorDialog(QStringLiteral("Erro ao liberar o pedido %1.").arg(claim.number), e, this);
            return;
        }
        m_orderClaims.pop_back();
        // The credit close must not take a sale's terms from an order it no longer bills.
        if (prevenda == claim.number)
            prevenda = 0;
    }
}

void TFormFatura::returnFromOrders()
{
    showTotals();
    setCode(QString());
    Edit3->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit1->setFocus();
    update();
}
