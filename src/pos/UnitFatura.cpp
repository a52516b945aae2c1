#include "pos/UnitFatura.h"

#include "foundation/AccessRules.h"
#include "foundation/AppPaths.h"
#include "foundation/HouseColours.h"
#include "foundation/Login.h"
#include "foundation/Session.h"
#include "foundation/TabPedido.h"
#include "foundation/UnitBiblioteca.h"
#include "foundation/UnitSetCup.h"
#include "foundation/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/text/SettingsFile.h"
#include "platform/widgets/RoundedCorners.h"
#include "pos/SaleArithmetic.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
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
    const QString path = AppPaths::settingsFile(name);
    if (exists)
        *exists = QFile::exists(path);
    return readSettingLines(path);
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

TFormFatura::TFormFatura(QWidget* parent) : TFormFatura(Logon->Conecta, Logon->ConLocal, Logon->tabPedido, parent) {}

TFormFatura::TFormFatura(fb::Connection& main, fb::Connection& local, TabPedido& sale, QWidget* parent)
    : QDialog(parent), m_main(main), m_local(local), m_sale(sale)
{
    setObjectName(QStringLiteral("FormFatura"));
    setWindowFlags(Qt::Window);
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
    field(0, QStringLiteral("Cliente"), Cliente, QStringLiteral("Cliente"), NomeCliente, QStringLiteral("NomeCliente"));
    field(1, QStringLiteral("Vendedor"), Vendedor, QStringLiteral("Vendedor"), NomeVendedor,
          QStringLiteral("NomeVendedor"));
    field(2, QStringLiteral("F.Pagto"), fpagto, QStringLiteral("fpagto"), Nomefpagto, QStringLiteral("Nomefpagto"));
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
    right->addWidget(m_pages, 1);
    SpeedButton59 = named(new QPushButton(QStringLiteral("F10\nDesconto %"), m_pages->widget(0)),
                          QStringLiteral("SpeedButton59"));
    SpeedButton59->setAutoDefault(false);
    (new QVBoxLayout(m_pages->widget(0)))->addWidget(SpeedButton59, 0, Qt::AlignLeft | Qt::AlignTop);

    // Dialog panels, shown over the screen when their step needs them.
    m_panel4 = panel(QStringLiteral("Panel4"), m_content);
    auto* cancel = new QGridLayout(m_panel4);
    cancel->addWidget(new QLabel(QStringLiteral("CANCELAR ITEM"), m_panel4), 0, 0, 1, 2);
    cancel->addWidget(named(new QLineEdit(m_panel4), QStringLiteral("Edit16")), 1, 0, 1, 2);
    cancel->addWidget(named(new QPushButton(QStringLiteral("&Sim"), m_panel4), QStringLiteral("BtCancelaSim")), 2, 0);
    cancel->addWidget(named(new QPushButton(QStringLiteral("&Não"), m_panel4), QStringLiteral("BtCancelaNao")), 2, 1);
    m_panel4->hide();
    m_panel6 = panel(QStringLiteral("Panel6"), m_content);
    (new QVBoxLayout(m_panel6))->addWidget(new QLabel(QStringLiteral("CONSULTA DE PRECOS"), m_panel6));
    m_panel14 = panel(QStringLiteral("Panel14"), m_content);
    m_panel14->hide();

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

    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(1000);
    connect(m_timer2, &QTimer::timeout, this, &TFormFatura::priceLockTick);
}

void TFormFatura::formCreate()
{
    // Each opening starts a sale of its own.
    m_sale.clear();
    setWindowTitle(QStringLiteral("Vendiro 26 / ") + CompanyName);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        if (const auto scaling = scalingFor(screen->size())) {
            QFont f = font();
            f.setPointSizeF(f.pointSizeF() * scaling->first / scaling->second);
            setFont(f);
        }
    }

    const QString logo = AppPaths::imagesFolder() + QStringLiteral("/vendas.jpg");
    if (QFile::exists(logo)) {
        QPixmap picture;
        if (picture.load(logo)) // a picture that cannot be read leaves the panel empty
            m_image1->setPixmap(picture);
    }

    prevenda = 0;
    m_panel6->hide();
    ComboBox4->addItems({QStringLiteral("Nao Imprimir"), QStringLiteral("Visualizar")});

    refreshRegisterState();
    readSettingsFiles();

    SaleItemCount = 0;
    Label2->setText(FormatRightAligned(QStringLiteral("0.00"), 12, Currency()));
    Edit1->clear();
    Edit3->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit4->setText(QStringLiteral("1"));
    Label7->setText(QStringLiteral("Operador :") + SessionUser);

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

    m_panel4->move(40, 230);

    const QStringList cupom = settingsLines(QStringLiteral("Cupom.INI"), &exists);
    CupomCopy = cupomCopyFrom(cupom);
    CfgCupom = CupomCopy.values;
    // A receipt set-up never confirmed is offered once; what was read stays in force.
    if (exists && cupom.value(CupomIni::SetUpDone).trimmed() != QLatin1String("V")) {
        TFormSetCup setup(this);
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
        ShowMessageDialog(QStringLiteral("Erro ao ler o caixa aberto: ") + QString::fromUtf8(e.what()),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    }
    Label4->setText(registerNumberText(OpenCashNumber));
    Label15->setText(registerStateText(OpenCashNumber, TerminalNumber));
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
    const QString line11 = lines.value(CupomIni::Edit6).trimmed();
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
    m_panel50->setText(QStringLiteral("PDV - ") + CompanyName);
    Label14->clear();
    Zerar->click();

    m_pages->setCurrentIndex(0);
    loadPriceTableTitles();
    applyPriceLock();
}

void TFormFatura::applyHouseLook()
{
    paintHouseBackground(m_outer, ThemePanelColor);
    for (QWidget* w : {static_cast<QWidget*>(m_content), static_cast<QWidget*>(m_panel4),
                       static_cast<QWidget*>(m_panel6), static_cast<QWidget*>(m_panel14)})
        paintHouseBackground(w, ThemeBackgroundColor);
    const QColor dark = darkenColor(ThemeTitleColor, 40);
    for (QWidget* w : {static_cast<QWidget*>(m_productPanel), static_cast<QWidget*>(m_statusPanel),
                       static_cast<QWidget*>(m_totalsPanel), static_cast<QWidget*>(m_pages)})
        paintHouseBackground(w, dark);
    for (QWidget* w : {m_logoPanel, m_statusPanel, m_productPanel, m_totalsPanel, m_entryPanel, m_receiptPanel})
        RoundPanelCorners(w, 20, true, 0, Qt::black);
}

void TFormFatura::loadPriceTableTitles()
{
    QString chave;
    try {
        const auto row = m_main.queryFirst(QStringLiteral("SELECT FIRST 1 CHAVE FROM EMPRESA"));
        if (row)
            chave = row->at(0).toString();
    } catch (const std::exception& e) {
        ShowMessageDialog(QStringLiteral("Erro ao ler as tabelas de preço: ") + QString::fromUtf8(e.what()),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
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
    if (hasPermission(SessionPermissions, Perm::BloquearValorVenda))
        Edit3->setEnabled(false);
}

void TFormFatura::priceLockTick()
{
    const bool unlocked = !hasPermission(SessionPermissions, Perm::BloquearValorVenda);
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
    ReceiptFontSmall = small;
    ReceiptFontLarge = large;
    BtCupom->click();
    CenterPanel(this, m_panel14);
    RoundPanelCorners(m_pages, 20, false, 0);
}

void TFormFatura::zerarClick()
{
    // The same rounded line amounts the receipt prints, so the totals agree with it.
    Currency s;
    for (const PedidoLine& line : m_sale.lines())
        s += pos::amountInCents(line.Quantidade, line.Valor);
    Label2->setText(FormatRightAligned(QStringLiteral("0.00"), 12, s));
    Label27->setText(FormatRightAligned(QStringLiteral("0.00"), 12, s));
    Label14->setText(QStringLiteral("0,00"));
    Label25->setText(QStringLiteral("00000"));

    PedidoGrid.clear();
    loadSaleDefaults();

    Label18->setText(productPrompt());
    if (fpagto->text().isEmpty() || fpagto->text() == QLatin1String("fpagto")) {
        fpagto->setText(QStringLiteral("1"));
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
    const auto first = [this](const QString& sql, QLineEdit* code, QLabel* name, const QString& defaultCode,
                              const QString& defaultName) {
        const auto row = m_main.queryFirst(sql);
        code->setText(row ? row->at(0).toString() : defaultCode);
        name->setText(row ? row->at(1).toString() : defaultName);
    };
    try {
        first(QStringLiteral("SELECT FIRST 1 CODIGO, NOME FROM CLIENTES ORDER BY CODIGO"), Cliente, NomeCliente,
              QStringLiteral("01"), QStringLiteral("VENDA CONSUMIDOR"));
        Label25->setText(QStringLiteral("0"));
        if (Vendedor->text().isEmpty()) {
            first(QStringLiteral("SELECT FIRST 1 CODIGO, NOME FROM VENDEDOR ORDER BY CODIGO"), Vendedor, NomeVendedor,
                  QStringLiteral("01"), QStringLiteral("LOJA"));
            first(QStringLiteral("SELECT FIRST 1 CD, NOME FROM FORMAPAGA ORDER BY CD"), fpagto, Nomefpagto,
                  QStringLiteral("01"), QStringLiteral("DINHEIRO"));
        }
    } catch (const std::exception& e) {
        ShowMessageDialog(QStringLiteral("Erro ao ler cliente, vendedor e forma de pagamento padrão: ") +
                              QString::fromUtf8(e.what()),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    }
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
    // The sale in progress ends with the screen; the next opening starts empty.
    m_sale.clear();
}
