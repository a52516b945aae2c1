/*
 * Closes a sale on credit: the operator picks customer, discount, surcharge, down payment and
 * instalments, and m_plan turns them into a sub-total and a list of due dates. Leaving a field is
 * what drives the form: an application-wide event filter sends each focus loss to fieldExit(),
 * whose checks update the plan and the labels. computePlan() then fills the grid and the coverage
 * caption, and timerTick() reads that caption to decide whether BitBtn6 may be pressed. Refused
 * fields go through showProblem(), which tells the reason and, unless the field was left by Tab or
 * Enter, brings the focus back. run() is the modal entry point and returns the outcome.
 */
#include "pos/UnitFecVenPraz.h"
#include "kit/FieldRules.h"
#include "pos/FecVenPrazShared.h"
#include "pos/OrderBilling.h"
#include "pos/PaymentForms.h"
#include "store/Company.h"
#include "store/Receivables.h"
#include "store/RegisterOpenings.h"

#include "foundation/UnitAcessos.h"
#include "kit/HouseColours.h"
#include "kit/PrintText.h"
#include "kit/UnitBiblioteca.h"
#include "kit/UnitBusca.h"
#include "kit/UpperCaseEdit.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/text/SettingsFile.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/OnScreenKey.h"
#include "pos/CreditPrintouts.h"
#include "pos/QuickClosePayments.h"
#include "pos/SaleParties.h"
#include "pos/SaleWriter.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "store/Customers.h"
#include "store/Session.h"
#include "store/TabPedido.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

using namespace fecvenpraz;

namespace {

// A label that holds an amount handed over or computed ("  190,00").
QString subtotalText(Currency value)
{
    return FormatRightAligned(QStringLiteral("#####0.00"), 12, value);
}

// Pads to two places, so form 1 becomes "01" while 12 stays "12". The padded code starts the items
// of both payment-form lists.
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The main Enter key and the one on the numeric keypad have different codes in Qt; both must move
// on.
bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Focus that moves to or from a message window is no leaving of a field.
bool leavesField(QEvent* event)
{
    // The cast is valid for focus events alone, so callers test for FocusIn or FocusOut first.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QLineEdit* lineEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QLabel* label(const QString& text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

using formcontrols::button;

QString prazoIniPath()
{
    return apppaths::settingsFile(QStringLiteral("prazo.INI"));
}

} // namespace

// The dialog lives on the stack, so its result is copied out after exec() returns and before it is
// destroyed.
CloseResult TFormFecVenPraz::run(const CreditCloseInput& input, const WindowContext& ctx, QWidget* parent)
{
    TFormFecVenPraz close(input, ctx, parent);
    close.exec();
    return close.closeResult();
}

// The order matters: buildControls() creates the widgets that formCreate() fills with defaults,
// and the values handed over by the caller are written last. m_plan starts from the purchase
// amount, before discount or surcharge.
TFormFecVenPraz::TFormFecVenPraz(const CreditCloseInput& input, const WindowContext& ctx, QWidget* parent)
    : QDialog(parent), m_input(input), m_ctx(ctx), m_main(ctx.main), m_session(ctx.session), m_local(ctx.local),
      m_plan(input.amount)
{
    setObjectName(QStringLiteral("FormFecVenPraz"));
    setWindowTitle(QStringLiteral("Fecha Venda a prazo"));
    setModal(true);
    buildControls();
    formCreate();
    // The amount is shown and used as the billing screen showed it, in cents.
    const QString amount = formatNumber(QStringLiteral("0.00"), m_plan.purchase());
    Label20->setText(amount);
    Label16->setText(amount);
    // formCreate() has just put the first customer of the table here and cleared the seller; these
    // lines replace both with what the caller chose, so they cannot move above it.
    Edit24->setText(m_input.customer);
    Edit3->setText(m_input.seller);
    Label32->setText(m_input.customerCaption);
    Label4->setText(m_input.sellerName);
}

TFormFecVenPraz::~TFormFecVenPraz()
{
    // done() normally removes the filter and clears the flag. This covers a form destroyed without
    // having been closed through done(), which would otherwise stay hooked while it is torn down.
    if (m_hooked)
        qApp->removeEventFilter(this);
}

// Creates and connects the widgets without reading the database. The connections come near the
// end, after the widgets they refer to exist, and the timer is created here but started by
// formShow().
void TFormFecVenPraz::buildControls()
{
    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("FECHAR CONTA A PRAZO"));
    SpeedButton7 = button(QStringLiteral("X"), QStringLiteral("SpeedButton7"), frame.titleBar);
    // The title bar's close is the last stop of the Tab road, as in the viewer.
    SpeedButton7->setFocusPolicy(Qt::TabFocus);
    frame.titleBar->layout()->addWidget(SpeedButton7);

    auto* layout = new QVBoxLayout(frame.content);

    auto* menu = new QMenuBar(frame.content);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* stop = menu->addMenu(QStringLiteral("Interromper Pagamento"));
    RetornarVendas = stop->addAction(QStringLiteral("Retornar a tela de Vendas"));
    RetornarVendas->setObjectName(QStringLiteral("RetornarVendas"));
    QMenu* customers = menu->addMenu(QStringLiteral("Clientes (Cadastro/Debitos)"));
    VerDebito = customers->addAction(QStringLiteral("Ver debito do cliente"));
    VerDebito->setObjectName(QStringLiteral("VerDebito"));
    CadastroClientes = customers->addAction(QStringLiteral("Cadastro de clientes"));
    CadastroClientes->setObjectName(QStringLiteral("CadastroClientes"));
    layout->setMenuBar(menu);

    auto* grid = new QGridLayout;
    int row = 0;
    Edit24 = lineEdit(QStringLiteral("Edit24"), this);
    Edit24->setToolTip(QStringLiteral("Informe o codigo do cliente ou tecle ENTER para Consumidor"));
    BitBtn4 = button(QStringLiteral("Busca"), QStringLiteral("BitBtn4"), this);
    Label32 = label(QString(), QStringLiteral("Label32"), this);
    grid->addWidget(label(QStringLiteral("Cliente"), {}, this), row, 0);
    grid->addWidget(Edit24, row, 1);
    grid->addWidget(BitBtn4, row, 2);
    grid->addWidget(Label32, row, 3, 1, 3);
    ++row;

    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    grid->addWidget(label(QStringLiteral("| Tipo de Venda |"), {}, this), row, 0);
    grid->addWidget(ComboBox3, row, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("Numero Nota"), QStringLiteral("Label37"), this), row, 3);
    Edit2 = lineEdit(QStringLiteral("Edit2"), this);
    Edit2->setReadOnly(true);
    Edit2->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(Edit2, row, 4);
    ++row;

    grid->addWidget(label(QStringLiteral("Vendedor"), QStringLiteral("Label38"), this), row, 0);
    Edit3 = lineEdit(QStringLiteral("Edit3"), this);
    grid->addWidget(Edit3, row, 1);
    Label4 = label(QString(), QStringLiteral("Label4"), this);
    grid->addWidget(Label4, row, 2, 1, 3);
    ++row;

    grid->addWidget(label(QStringLiteral("Valor da Compra"), {}, this), row, 0);
    Label20 = label(QString(), QStringLiteral("Label20"), this);
    grid->addWidget(Label20, row, 1);
    grid->addWidget(label(QStringLiteral("Sub-Total"), {}, this), row, 3);
    Label16 = label(QString(), QStringLiteral("Label16"), this);
    grid->addWidget(Label16, row, 4);
    ++row;

    grid->addWidget(label(QStringLiteral("Desconto"), {}, this), row, 0);
    Edit26 = lineEdit(QStringLiteral("Edit26"), this);
    Edit7 = lineEdit(QStringLiteral("Edit7"), this);
    grid->addWidget(Edit26, row, 1);
    grid->addWidget(label(QStringLiteral("%"), {}, this), row, 2);
    grid->addWidget(Edit7, row, 3);
    ++row;
    grid->addWidget(label(QStringLiteral("Taxa adicional"), {}, this), row, 0);
    Edit8 = lineEdit(QStringLiteral("Edit8"), this);
    Edit5 = lineEdit(QStringLiteral("Edit5"), this);
    grid->addWidget(Edit8, row, 1);
    grid->addWidget(label(QStringLiteral("%"), {}, this), row, 2);
    grid->addWidget(Edit5, row, 3);
    ++row;

    grid->addWidget(label(QStringLiteral("Valor da entrada"), {}, this), row, 0);
    Edit6 = lineEdit(QStringLiteral("Edit6"), this);
    grid->addWidget(Edit6, row, 1);
    grid->addWidget(label(QStringLiteral("Tipo de entrada (em)"), {}, this), row, 3);
    ComboBox4 = new QComboBox(this);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    grid->addWidget(ComboBox4, row, 4);
    ++row;

    grid->addWidget(label(QStringLiteral("Parcelas"), {}, this), row, 0);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(pos::instalmentCountItems());
    ComboBox1->setCurrentIndex(1);
    grid->addWidget(ComboBox1, row, 1);
    grid->addWidget(label(kIntervalCaption, {}, this), row, 3);
    Edit1 = lineEdit(QStringLiteral("Edit1"), this);
    fieldrules::makeDigitsField(Edit1, 3);
    grid->addWidget(Edit1, row, 4);
    grid->addWidget(label(QStringLiteral("Dias"), {}, this), row, 5);
    ++row;
    layout->addLayout(grid);

    BitBtn3 = button(QStringLiteral("Calcular Parcelas"), QStringLiteral("BitBtn3"), this);
    layout->addWidget(BitBtn3);

    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("VALOR"), QStringLiteral("VENCIMENTO")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Four instalments in sight without scrolling; the rest of a twelve-part plan scrolls.
    DBGrid1->ensurePolished();
    // Style sheets can change header and frame sizes and are applied on polishing, so this
    // precedes the height calculation.
    DBGrid1->horizontalHeader()->ensurePolished();
    // Header, four rows, the frame at top and bottom and two spare pixels: with a header of 25,
    // rows of 30 and a frame of 1 that is 25 + 120 + 2 + 2 = 149.
    DBGrid1->setMinimumHeight(DBGrid1->horizontalHeader()->sizeHint().height() +
                              4 * DBGrid1->verticalHeader()->defaultSectionSize() + 2 * DBGrid1->frameWidth() + 2);
    layout->addWidget(DBGrid1, 1);

    auto* coverage = new QHBoxLayout;
    Label21 = label(QStringLiteral("Falta.."), QStringLiteral("Label21"), this);
    Label25 = label(QStringLiteral("0,00"), QStringLiteral("Label25"), this);
    coverage->addWidget(Label21);
    coverage->addWidget(Label25);
    coverage->addStretch();
    coverage->addWidget(label(QStringLiteral("|  Utilize o ENTER para mudar de Celula |"), QStringLiteral("Label29"), this));
    layout->addLayout(coverage);

    auto* messageRow = new QHBoxLayout;
    messageRow->addWidget(label(QStringLiteral("Mensagem Cupom"), {}, this));
    Edit4 = lineEdit(QStringLiteral("Edit4"), this);
    // Printed as two receipt lines of 39: a longer message is kept as typed and refused on confirming.
    fieldrules::makeTextField(Edit4, 78);
    makeUpperCase(Edit4);
    messageRow->addWidget(Edit4, 1);
    layout->addLayout(messageRow);

    CheckBox1 = new QCheckBox(QStringLiteral("Imprimir no cupom as parcelas"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Imprimir Carnê após o cupom?"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox3 = new QCheckBox(QStringLiteral("Imprimir Nota Promissoria   após o cupom?"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3})
        layout->addWidget(c);

    auto* buttons = new QHBoxLayout;
    SpeedButton2 = button(QStringLiteral("Teclado"), QStringLiteral("SpeedButton2"), this);
    SpeedButton2->setToolTip(QStringLiteral("Ativar/Desativar Teclado Virtual"));
    // On the Tab road, but a click leaves the focus in the field the keyboard types into.
    SpeedButton2->setFocusPolicy(Qt::TabFocus);
    BitBtn6 = button(QStringLiteral("&X - Confirmar/Fechar"), QStringLiteral("BitBtn6"), this);
    // Nothing has been calculated yet. timerTick() enables it once the coverage caption allows.
    BitBtn6->setEnabled(false);
    buttons->addWidget(SpeedButton2);
    buttons->addStretch();
    buttons->addWidget(BitBtn6);
    layout->addLayout(buttons);
    LabelVendaPendente = new QLabel(this);
    LabelVendaPendente->setObjectName(QStringLiteral("LabelVendaPendente"));
    LabelVendaPendente->setWordWrap(true);
    LabelVendaPendente->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    LabelVendaPendente->hide();
    layout->addWidget(LabelVendaPendente);
    // Follows a sale whose storing got no clear answer. While it is pending, timerTick() keeps the
    // confirmation off and leaveUnlessSaleUnknown() holds the form open.
    m_lostSale = new pos::LostSaleWatch(this);
    connect(m_lostSale, &pos::LostSaleWatch::answered, this, &TFormFecVenPraz::lostSaleAnswered);

    // The on-screen keyboard types into whatever field has the focus.
    TouchKeyboard1 = new QFrame(this);
    TouchKeyboard1->setObjectName(QStringLiteral("TouchKeyboard1"));
    auto* keys = new QGridLayout(TouchKeyboard1);
    const QString rows[] = {QStringLiteral("1234567890"), QStringLiteral("QWERTYUIOP"), QStringLiteral("ASDFGHJKL,"),
                            QStringLiteral("ZXCVBNM./")};
    // The row of the string and the position in it are also the grid cell: "Q" is rows[1][0] and
    // lands in row 1, column 0.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QChar ch = rows[r][c];
            auto* key = new QPushButton(QString(ch), TouchKeyboard1);
            makeOnScreenKey(key);
            keys->addWidget(key, r, c);
            // Sends a key press with text but no key code, which is enough for a line edit to
            // insert the character. It passes through eventFilter() like a real key, so ComboBox3
            // swallows it there. The character is captured by value because the loop variable is
            // gone when the click comes.
            connect(key, &QPushButton::clicked, this, [ch] {
                if (QWidget* target = QApplication::focusWidget()) {
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                    QApplication::sendEvent(target, &press);
                }
            });
        }
    const std::pair<QString, int> special[] = {{QStringLiteral("Espaço"), Qt::Key_Space},
                                               {QStringLiteral("<---"), Qt::Key_Backspace},
                                               {QStringLiteral("ENTER"), Qt::Key_Return}};
    for (int i = 0; i < 3; ++i) {
        auto* key = new QPushButton(special[i].first, TouchKeyboard1);
        makeOnScreenKey(key);
        // The three wide keys share the fifth row, each spanning three columns from 0, 3 and 6.
        keys->addWidget(key, 4, i * 3, 1, 3);
        const int code = special[i].second;
        // These keys need their code: the line edit erases on Backspace, and handleKey() moves to
        // the next field on Return. Space carries its text as well, since a line edit inserts text
        // and not codes.
        connect(key, &QPushButton::clicked, this, [code] {
            if (QWidget* target = QApplication::focusWidget()) {
                QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier,
                                code == Qt::Key_Space ? QStringLiteral(" ") : QString());
                QApplication::sendEvent(target, &press);
            }
        });
    }
    TouchKeyboard1->hide();
    layout->addWidget(TouchKeyboard1);

    // Hidden holders.
    Label54 = label(QStringLiteral("0,00"), QStringLiteral("Label54"), this);
    Edit23 = lineEdit(QStringLiteral("Edit23"), this);
    MaskEdit1 = lineEdit(QStringLiteral("MaskEdit1"), this);
    // They belong to no layout, so if left visible they would be drawn over the form's top left
    // corner. Label54 keeps the customer's overdue debt as text, written by edit24Exit().
    for (QWidget* w : {static_cast<QWidget*>(Label54), static_cast<QWidget*>(Edit23), static_cast<QWidget*>(MaskEdit1)})
        w->hide();

    Panel6 = new QFrame(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFrameShape(QFrame::Box);
    auto* panel = new QHBoxLayout(Panel6);
    panel->addWidget(label(QStringLiteral("Confirme a nova data"), {}, Panel6));
    MaskEdit3 = lineEdit(QStringLiteral("MaskEdit3"), Panel6);
    fieldrules::makeDateEntry(MaskEdit3);
    panel->addWidget(MaskEdit3);
    BitBtn5 = button(QStringLiteral("Confirmar"), QStringLiteral("BitBtn5"), Panel6);
    BitBtn7 = button(QStringLiteral("Retornar"), QStringLiteral("BitBtn7"), Panel6);
    panel->addWidget(BitBtn5);
    panel->addWidget(BitBtn7);
    // Stays hidden until a double click on an instalment opens it through editDueDate().
    Panel6->hide();
    layout->addWidget(Panel6);

    // The type of sale comes before the customer, as Enter in it leads there:
    // Shift+Tab from the customer reaches it.
    setTabOrder(ComboBox3, Edit24);
    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back; a call moved out of turn would break the road at that point.
    setTabOrder(Edit24, Edit26);
    setTabOrder(Edit26, Edit7);
    setTabOrder(Edit7, Edit8);
    setTabOrder(Edit8, Edit5);
    setTabOrder(Edit5, Edit6);
    setTabOrder(Edit6, ComboBox1);
    // Tab stops at the type of down payment between the count and the interval, while Enter goes
    // from ComboBox1 straight to Edit1 (see handleKey).
    setTabOrder(ComboBox1, ComboBox4);
    setTabOrder(ComboBox4, Edit1);
    setTabOrder(Edit1, BitBtn3);
    // The plan is passed by Tab (its cells are walked with the arrows), so the
    // message and the printouts' boxes are on the way to the confirmation.
    DBGrid1->setTabKeyNavigation(false);
    setTabOrder(BitBtn3, DBGrid1);
    setTabOrder(DBGrid1, Edit4);
    setTabOrder(Edit4, CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, CheckBox3);
    setTabOrder(CheckBox3, BitBtn6);
    setTabOrder(BitBtn6, BitBtn4);
    setTabOrder(BitBtn4, Edit3);
    setTabOrder(Edit3, SpeedButton2);
    setTabOrder(SpeedButton2, SpeedButton7);

    // The figures keep the keys typed: the one number reader takes "1.234,56"
    // and "1234,56" alike, and a lone point as the decimal point.
    // Every key in the surcharge updates the sub-total once the text is a number.
    connect(Edit5, &QLineEdit::textEdited, this, [this](const QString& t) {
        // textEdited comes from typing alone, so the setText calls of edit8Exit() and
        // recalcSubtotal() do not land here. A half-typed figure that cannot be read is passed
        // over in silence; it is reported when the field is left.
        const auto surcharge = pos::readAmount(t, QString());
        const auto discount = pos::readAmount(Edit7->text(), QString());
        if (surcharge.value && discount.value)
            showSubtotal(*discount.value, *surcharge.value);
    });

    connect(BitBtn4, &QPushButton::clicked, this, &TFormFecVenPraz::bitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormFecVenPraz::bitBtn3Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormFecVenPraz::bitBtn6Click);
    // The title bar's X and the Escape key share this route, so a sale still awaiting its answer
    // holds back both.
    connect(SpeedButton7, &QPushButton::clicked, this, &TFormFecVenPraz::leaveUnlessSaleUnknown);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFormFecVenPraz::toggleKeyboard);
    connect(RetornarVendas, &QAction::triggered, this, &TFormFecVenPraz::retornarVendas);
    connect(VerDebito, &QAction::triggered, this, &TFormFecVenPraz::verDebito);
    connect(CadastroClientes, &QAction::triggered, this, [this] {
        windowregistry::open(QStringLiteral("TFormCliente"), m_ctx, this);
    });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { editDueDate(r); });
    connect(BitBtn5, &QPushButton::clicked, this, &TFormFecVenPraz::confirmDueDate);
    // Dropping the row first means a later confirmation finds nothing to change. The instalment
    // keeps its old date.
    connect(BitBtn7, &QPushButton::clicked, this, [this] {
        m_editedRow = -1;
        closeDueDatePanel();
    });

    m_confirmTimer = new QTimer(this);
    // The state of BitBtn6 depends on several flags that change in different places, so it is
    // worked out afresh five times a second.
    m_confirmTimer->setInterval(200);
    connect(m_confirmTimer, &QTimer::timeout, this, &TFormFecVenPraz::timerTick);
}

void TFormFecVenPraz::formCreate()
{
    // One application-wide filter: F12 toggles the on-screen keyboard wherever
    // the focus is, and the form's own fields are watched through it as well.
    qApp->installEventFilter(this);
    // Lets done() and the destructor remove the filter once between them.
    m_hooked = true;

    try {
        // The same SCL1 switch that toggleKeyboard() writes, so the keyboard comes back as it was
        // last left. A company without a row leaves it hidden.
        if (const auto company = readCompany(m_main))
            TouchKeyboard1->setVisible(company->scl1 == 1);
    } catch (const std::exception&) {
        // The keyboard switch is a convenience; the form works without it.
    }

    Edit3->clear();
    CheckBox1->setChecked(true);
    const QString imptitulo = apppaths::settingsFile(QStringLiteral("imptitulo.INI"));
    // Without the file the box stays ticked. With it, a first line of exactly "S" is needed to
    // keep the tick.
    if (QFile::exists(imptitulo))
        CheckBox1->setChecked(ReadSettingLine(imptitulo, 0) == QLatin1String("S"));

    try {
        for (const pos::PaymentFormRow& f : pos::paymentForms(m_main)) {
            // Both lists get the same text, such as "01-DINHEIRO". loadQuote() finds the form of a
            // quote by this whole text, so a change of format here would break that match.
            const QString item = twoDigits(f.cd) + u'-' + f.nome;
            ComboBox3->addItem(item);
            ComboBox4->addItem(item);
        }
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao ler as formas de pagamento."), e, this);
    }
    // An empty list, for instance after the read failed, takes index -1, which Qt treats as no
    // selection.
    ComboBox3->setCurrentIndex(ComboBox3->count() > 0 ? 0 : -1);
    ComboBox4->setCurrentIndex(ComboBox4->count() > 0 ? 0 : -1);

    // Nothing is missing or due in change before anything was calculated.
    showCoverage({}, {});
    QString interval = ReadSettingLine(prazoIniPath(), 0, QStringLiteral("30"));
    // A line that is there but empty counts as missing and gives 30 too. edit1Exit() writes this
    // file each time the interval is left.
    Edit1->setText(interval.isEmpty() ? QStringLiteral("30") : interval);

    try {
        const auto first = customers::first(m_main);
        if (!first) {
            // With no customer on file the form falls back to code 1, the code edit24Exit() also
            // puts in a blank field.
            Edit24->setText(QStringLiteral("1"));
            Label32->setText(QStringLiteral("Cliente: CONSUMIDOR"));
        } else {
            // Codes are shown in six places: 42 becomes "000042".
            Edit24->setText(QStringLiteral("%1").arg(first->code.toLongLong(), 6, 10, QLatin1Char('0')));
            Label32->setText(QStringLiteral("Cliente: ") + first->name);
        }
        // One more than the register's last sale: after sale 41 this is 42, shown below as "0042".
        // computePlan() reads it again before using it.
        m_nextSequence = registeropenings::saleSequence(m_local, openCash()) + 1;
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao ler o cliente e o caixa."), e, this);
    }
    Edit2->setText(QStringLiteral("%1").arg(m_nextSequence, 4, 10, QLatin1Char('0')));
}

// The plan must take both amounts before the label is written, as the label shows the sub-total
// the plan then holds. Both are absolute values, so calling this twice with the same amounts
// changes nothing.
void TFormFecVenPraz::showSubtotal(Currency discount, Currency surcharge)
{
    m_plan.adjust(discount, surcharge);
    Label16->setText(subtotalText(m_plan.subtotal()));
}

int TFormFecVenPraz::openCash() const
{
    return m_input.openCash;
}

QDate TFormFecVenPraz::today() const
{
    // The caller may supply its own clock; without one the system's is used. The overdue debt, the
    // instalments and the change of a due date all take their day from here, so they agree with
    // each other.
    return (m_input.clock ? m_input.clock() : QDateTime::currentDateTime()).date();
}

void TFormFecVenPraz::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once, for example after being minimised. Loading the quote
    // again would overwrite what the operator has entered since.
    if (m_shown)
        return;
    m_shown = true;
    formShow();
}

void TFormFecVenPraz::formShow()
{
    // The frame painted the house colours and rounded the form; the date panel follows them.
    paintHouseBackground(Panel6, houseColoursFor(this).panel);
    // The customer code handed over is typed over, from the first key: the
    // window may become active before or after the timer below.
    Edit24->setFocus(Qt::OtherFocusReason);
    Edit24->selectAll();
    QTimer::singleShot(100, Edit24, [this] {
        // Once the operator has typed or clicked, the focus is where they took
        // it (Shift+Tab to the type of sale within the first keys included).
        if (m_operatorActed || Edit24->hasFocus())
            return;
        Edit24->setFocus(Qt::OtherFocusReason);
        Edit24->selectAll();
    });
    // Starts only once the form is on screen; done() stops it.
    m_confirmTimer->start();
    // Zero means the sale does not come from a quote.
    if (m_input.quote != 0)
        loadQuote();
    bool ok = false;
    // Checks that the interval is a whole number and puts 30 in place of a text that is not.
    Edit1->text().trimmed().toInt(&ok);
    if (!ok)
        Edit1->setText(QStringLiteral("30"));
}

void TFormFecVenPraz::loadQuote()
{
    try {
        // An unknown quote leaves the defaults in place. Whatever the outcome, the plan is
        // calculated at the end with the values then in the fields.
        if (const auto quote = orderbilling::quoteTerms(m_main, m_input.quote)) {
            Edit3->setText(QString::number(quote->vendedor));
            // Looks for the whole item text. A form that is no longer in the list gives -1, and
            // the current selection stays.
            const int form = ComboBox3->findText(quote->forma.trimmed());
            if (form >= 0)
                ComboBox3->setCurrentIndex(form);
            const int count = ComboBox1->findText(quote->nparcela.trimmed());
            if (count >= 0)
                ComboBox1->setCurrentIndex(count);
            // The quote holds its discount as a percentage: it goes to Edit26 as it is, while the
            // amount worked out from the purchase goes to Edit7 further down.
            const Currency rate = quote->desconto;
            Edit26->setText(formatNumber(QStringLiteral("0.##"), rate));
            // A quote without a customer is closed for code 1.
            Edit24->setText(quote->codCliente ? QString::number(*quote->codCliente) : QStringLiteral("1"));
            Edit4->setText(quote->observacao);
            if (!Edit24->text().trimmed().isEmpty()) {
                if (const auto customer = findCreditCustomer(m_main, Edit24->text())) {
                    Label32->setText(QStringLiteral("Cliente: ") + customer->nome);
                    // A blocked customer needs the supervisor's consent. The approved code is
                    // remembered in m_blockedApproved, so edit24Exit() does not ask again for the
                    // same customer.
                    bool approved = !customer->blocked;
                    if (customer->blocked) {
                        message(kCustomerBlocked);
                        approved = ConfirmRestrictedOperation(m_main, 0, true, this);
                        if (approved)
                            m_blockedApproved = customer->codigo;
                        else
                            message(pos::kSupervisorRefusal);
                    }
                    if (approved)
                        Edit24->setText(customer->codigo);
                    // Approved, the operator goes on to the down payment; refused, back to the
                    // customer. The 120 ms outlast the 100 ms timer started earlier in formShow(),
                    // which would otherwise take the focus to Edit24 afterwards.
                    QTimer::singleShot(120, this, [this, approved] { (approved ? Edit6 : Edit24)->setFocus(); });
                }
            }
            const Currency discount = m_plan.percentOfPurchase(rate);
            Edit7->setText(pos::amountText(discount));
            // No surcharge comes with a quote, so the sub-total is the purchase less the discount.
            m_plan.adjust(discount, Currency());
            Label16->setText(pos::amountText(m_plan.subtotal()));
        }
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao ler o pedido."), e, this);
    }
    // Shows the instalments without waiting for a click, then leaves the focus on the confirmation
    // or, if that is disabled, on the calculation button.
    bitBtn3Click();
}

// Keys and fields

bool TFormFecVenPraz::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the event. Keys are dealt with first, then mouse presses and focus
    // changes of the form's own widgets; the rest goes through untouched.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The application-wide hook: F12 wherever the focus is.
        if (key->key() == Qt::Key_F12 && isVisible()) {
            toggleKeyboard();
            return true;
        }
        // Being application-wide, the filter also gets objects that are no widgets, such as
        // QWindow, so isWidgetType() has to come before the cast. isAncestorOf() stops at window
        // borders, which keeps the keys of message windows opened over this form out of
        // handleKey().
        if (watched != this && !(watched->isWidgetType() && isAncestorOf(static_cast<QWidget*>(watched))))
            return QDialog::eventFilter(watched, event);
        // Tells the delayed focus in formShow() that the operator has already begun, so it does
        // not pull them back to the customer.
        m_operatorActed = true;
        if (handleKey(watched, key))
            return true;
    }
    if (watched->isWidgetType() && watched != this && isAncestorOf(static_cast<QWidget*>(watched))) {
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::MouseButtonPress)
            m_operatorActed = true;
        if (event->type() == QEvent::FocusOut && leavesField(event)) {
            // A refusal's message runs an event loop in which other fields may be
            // left; the field being left here must still know it was left by Tab
            // once the message is answered, or the refusal would undo the Tab.
            const Qt::FocusReason outer = std::exchange(m_exitReason, static_cast<QFocusEvent*>(event)->reason());
            // Runs before the widget handles its own loss of focus. The event still reaches the
            // widget afterwards, as this branch does not consume it.
            fieldExit(widget);
            m_exitReason = outer;
        }
        else if (event->type() == QEvent::FocusIn && widget == ComboBox3 && leavesField(event))
            comboBox3Enter();
    }
    return QDialog::eventFilter(watched, event);
}

bool TFormFecVenPraz::handleKey(QObject* watched, QKeyEvent* key)
{
    // Escape is taken at the field with the focus or at the form itself, whichever sees it first,
    // and consumed, so QDialog does not close the form by its own rule.
    if (key->key() == Qt::Key_Escape && (watched == this || watched == focusWidget())) {
        leaveUnlessSaleUnknown();
        return true;
    }
    // Qt offers an unhandled key to the parents in turn, and the filter sees each offer. Acting on
    // the focused widget alone keeps one Enter from moving two fields on.
    if (watched != focusWidget())
        return false;
    if (watched == ComboBox3) {
        // Enter moves on; the arrows and the list's own keys choose the type of
        // sale; any other key is swallowed, as the list takes no typed text.
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_F4:
            return false;
        default:
            break;
        }
        // The focus change sets off comboBox3Exit(), which may adjust the number of instalments.
        if (isEnter(key))
            Edit24->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (!isEnter(key))
        return false;
    QWidget* next = nullptr;
    // Enter leads through Edit24, Edit26, Edit7, Edit8, Edit5, Edit6, ComboBox1, Edit1 and
    // BitBtn3. Fields outside this chain keep their own handling of the key.
    if (watched == Edit26)
        next = Edit7;
    else if (watched == Edit7)
        next = Edit8;
    else if (watched == Edit8)
        next = Edit5;
    else if (watched == Edit6)
        next = ComboBox1;
    else if (watched == ComboBox1)
        next = Edit1;
    else if (watched == Edit1)
        next = BitBtn3;
    else if (watched == Edit24)
        next = Edit26;
    else if (watched == Edit5)
        next = Edit6;
    else if (watched == MaskEdit3) {
        // In the date panel Enter confirms the date instead of moving on.
        BitBtn5->click();
        return true;
    }
    if (!next)
        return false;
    // Enter is passed off as Tab so that a refusal in the field being left is told without
    // dragging the focus back, as showProblem() does for Tab.
    next->setFocus(Qt::TabFocusReason);
    return true;
}

void TFormFecVenPraz::fieldExit(QWidget* field)
{
    // The focus only passed through this field on its way back to a refused one.
    if (m_return.passingThrough(field))
        return;
    // Picks the check that belongs to the field. Edit7 and Edit5 share one, which is told which of
    // them was left so that it can rewrite that text; widgets not named here are left without a
    // check.
    if (field == Edit24)
        edit24Exit();
    else if (field == Edit26)
        edit26Exit();
    else if (field == Edit8)
        edit8Exit();
    else if (field == Edit7 || field == Edit5)
        recalcSubtotal(static_cast<QLineEdit*>(field));
    else if (field == Edit6)
        edit6Exit();
    else if (field == ComboBox3)
        comboBox3Exit();
    else if (field == Edit1)
        edit1Exit();
}

// An empty result means the problem has already been told, so callers just stop. The name is the
// one the operator reads in the message.
std::optional<Currency> TFormFecVenPraz::readField(QLineEdit* field, const QString& name)
{
    const pos::AmountRead read = pos::readAmount(field->text(), name);
    // A text that is not an amount stays as typed, never taken as zero behind the operator's back.
    if (!read.value)
        showProblem(field, read.error);
    return read.value;
}

// Checks the customer in a fixed order: existence, block, then credit limit. Going over the limit
// brings a warning and nothing more; the other two refuse the field. True means the customer may
// be used.
bool TFormFecVenPraz::edit24Exit()
{
    if (Edit24->text().trimmed().isEmpty())
        Edit24->setText(QStringLiteral("1"));
    std::optional<CreditCustomer> customer;
    try {
        customer = findCreditCustomer(m_main, Edit24->text());
        if (customer) {
            // The debt is read in the same try as the customer, so a failure there refuses the
            // field as well and the limit is not compared with a debt that was never read.
            m_overdueDebt =
                overdueDebt(m_main, parties::codeOf(customer->codigo).value_or(0), today()).roundedToCents();
            Label54->setText(pos::amountText(m_overdueDebt));
        }
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o cliente."), e, this);
        // The error dialog has already spoken; the empty text asks for the return of the focus
        // alone.
        showProblem(Edit24, QString());
        return false;
    }
    if (!customer) {
        showProblem(Edit24, kCustomerNotFound);
        return false;
    }
    Label32->setText(QStringLiteral("Cliente: ") + customer->nome);
    // An approval covers one customer code. After approval for 7, choosing 8 forgets it, and a
    // return to 7 asks the supervisor again.
    if (customer->codigo != m_blockedApproved)
        m_blockedApproved.clear();
    if (customer->blocked && m_blockedApproved.isEmpty()) {
        message(kCustomerBlocked);
        if (!ConfirmRestrictedOperation(m_main, 0, true, this)) {
            // The name label already shows the refused customer, but the code is not marked as
            // approved, so the next leaving of the field asks again.
            showProblem(Edit24, pos::kSupervisorRefusal);
            return false;
        }
        m_blockedApproved = customer->codigo;
    }
    // The limit is compared in whole units: 150.40 becomes 150, so a debt of 150.20 already brings
    // the warning. A limit that rounds to zero, and the customer typed as "1", bring none.
    const Currency limit = customer->limit.roundedTo(0);
    const Currency debt = m_overdueDebt;
    if (Edit24->text().trimmed() != QLatin1String("1") && !limit.isZero() && debt > limit)
        message(kCheckLimit);
    // Shift+Tab goes back to the type of sale, which leads to the customer again.
    if (m_exitReason == Qt::BacktabFocusReason)
        return true;
    // Moving on is no second leaving of the customer field.
    m_return.moveTo(Edit26);
    return true;
}

void TFormFecVenPraz::bitBtn4Click()
{
    const QString picked = TFormBusca::pick(m_main, this).value_or(QString());
    try {
        // Only fills in the code and the name. The block and the limit are checked by edit24Exit()
        // when the customer field, which gets the focus below, is left.
        if (const auto customer = findCreditCustomer(m_main, picked)) {
            Edit24->setText(QStringLiteral("%1").arg(customer->codigo.toLongLong(), 6, 10, QLatin1Char('0')));
            Label32->setText(QStringLiteral("Cliente: ") + customer->nome);
        }
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o cliente."), e, this);
    }
    // Also done when nothing was picked or the lookup failed, so the operator is back at the
    // customer in each case.
    Edit24->setFocus(Qt::OtherFocusReason);
}

void TFormFecVenPraz::edit26Exit()
{
    const std::optional<Currency> rate = readField(Edit26, QStringLiteral("Desconto (%)"));
    if (!rate)
        return;
    // A rate above zero overwrites the amount in Edit7. A zero rate leaves it alone, so a discount
    // typed directly as an amount survives a pass through the percentage field.
    if (*rate > Currency())
        Edit7->setText(formatNumber(QStringLiteral("0.##"), m_plan.percentOfPurchase(*rate)));
    // Null says that neither amount field is being left, so their texts are not rewritten.
    recalcSubtotal(nullptr);
}

void TFormFecVenPraz::edit8Exit()
{
    const std::optional<Currency> rate = readField(Edit8, QStringLiteral("Taxa adicional (%)"));
    if (!rate)
        return;
    // The surcharge is worked out on the purchase value and not on the discounted sub-total, so
    // the order in which the two rates are entered makes no difference.
    if (*rate > Currency())
        Edit5->setText(formatNumber(QStringLiteral("0.##"), m_plan.percentOfPurchase(*rate)));
    recalcSubtotal(nullptr);
}

// Label16 follows the purchase value, the surcharge and the discount as soon
// as either amount changes, so the plan and the sale use the same sub-total.
bool TFormFecVenPraz::recalcSubtotal(QLineEdit* left)
{
    // Both amounts are read whichever field was left, because the sub-total needs the two
    // together. If one cannot be read, the plan and the label keep their last values; if neither
    // can, the discount is the one reported.
    const pos::AmountRead discount = pos::readAmount(Edit7->text(), QStringLiteral("Desconto"));
    const pos::AmountRead surcharge = pos::readAmount(Edit5->text(), QStringLiteral("Taxa adicional"));
    if (!discount.value || !surcharge.value) {
        QLineEdit* bad = !discount.value ? Edit7 : Edit5;
        // Leaving another field, the refused one was told already when it was left.
        if (!leavingByTab() || left == bad)
            showProblem(bad, !discount.value ? discount.error : surcharge.error);
        return false;
    }
    // Puts the amount just left into the standard form and leaves the text of the other field as
    // typed.
    if (left)
        left->setText(pos::amountText(left == Edit7 ? *discount.value : *surcharge.value));
    showSubtotal(*discount.value, *surcharge.value);
    return true;
}

void TFormFecVenPraz::edit6Exit()
{
    const std::optional<Currency> down = readField(Edit6, QStringLiteral("Valor da entrada"));
    if (!down)
        return;
    // Compares the down payment with the sub-total at once, before any instalment is worked out.
    // computePlan() later replaces this caption with the coverage of the whole plan.
    const pos::Coverage cover = m_plan.downPaymentCoverage(*down);
    showCoverage(cover.caption(), pos::amountText(cover.difference));
    QWidget* next = ComboBox1;
    // A down payment that reaches the sub-total leaves nothing to split, so the instalment fields
    // are skipped: with a sub-total of 190.00, an entry of 190.00 leads to a button and one of
    // 100.00 to ComboBox1.
    if (!(*down < m_plan.subtotal()))
        next = BitBtn6->isEnabled() ? static_cast<QWidget*>(BitBtn6) : static_cast<QWidget*>(BitBtn3);
    // The focus is still on its way to another widget while this runs; a direct setFocus() would
    // be undone by that move. The zero timer waits until it is over.
    QTimer::singleShot(0, next, [next] { next->setFocus(Qt::TabFocusReason); });
}

void TFormFecVenPraz::comboBox3Enter()
{
    // The instalments depend on the type of sale, so entering the list discards them and empties
    // the grid; they have to be calculated again. Code that merely passes the focus around must
    // therefore keep away from this field.
    m_plan.clearInstalments();
    showPlan();
}

void TFormFecVenPraz::comboBox3Exit()
{
    // The type of sale proposes the number of instalments. As the list is not editable, a proposal
    // that is not among its items leaves the selection as it was.
    ComboBox1->setCurrentText(pos::CreditPlan::instalmentCountFor(ComboBox3->currentText()));
}

void TFormFecVenPraz::edit1Exit()
{
    QString error;
    // Kept for the next opening of the form, where formCreate() reads it. A failed write is told
    // but does not hold the operator, since the interval in the field is still used for this sale.
    if (!writeSettingsFile(prazoIniPath(), {Edit1->text()}, &error))
        message(QStringLiteral("Não foi possível gravar o intervalo das parcelas: ") + error);
}

// The plan: computed by the credit plan, shown in the grid and the coverage labels

void TFormFecVenPraz::bitBtn3Click()
{
    // computePlan() refreshes BitBtn6 before it returns, so the choice below sees its new state. A
    // disabled button cannot take the focus, hence the fallback to the calculation button.
    computePlan(true);
    QWidget* next = BitBtn6->isEnabled() ? static_cast<QWidget*>(BitBtn6) : static_cast<QWidget*>(BitBtn3);
    next->setFocus(Qt::OtherFocusReason);
}

// Gathers the terms from the fields, lets m_plan work out the instalments and shows them. False
// means there is no accepted plan. Without announceRefusal, refusals of the interval or of the
// plan stay silent, but a database error is shown either way.
bool TFormFecVenPraz::computePlan(bool announceRefusal)
{
    pos::CreditPlan::Terms terms;
    // A down payment that cannot be read counts as zero here; edit6Exit() is the place that
    // reports it.
    terms.down = pos::readAmount(Edit6->text(), QString()).value.value_or(Currency());
    // The days are used as typed, or refused naming the field: never taken as 30 behind the operator's back.
    QString daysRefusal = fieldrules::refusal(Edit1, kIntervalCaption);
    // A blank interval gets its own message, asked for only when the field rules raised no
    // objection.
    if (daysRefusal.isEmpty() && Edit1->text().trimmed().isEmpty())
        daysRefusal = QStringLiteral("Informe o %1 em dias.").arg(kIntervalCaption);
    if (!daysRefusal.isEmpty()) {
        if (announceRefusal)
            showProblem(Edit1, daysRefusal);
        return false;
    }

    terms.saleType = ComboBox3->currentText();
    try {
        // Read again because the register may have moved on since the form was opened. If this
        // fails the calculation stops and the previous plan stays in place.
        m_nextSequence = registeropenings::saleSequence(m_local, openCash()) + 1;
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao ler o caixa."), e, this);
        return false;
    }
    terms.terminal = m_session.terminal;
    terms.openCash = openCash();
    terms.nextSequence = m_nextSequence;
    terms.count = pos::instalmentCount(ComboBox1->currentText());
    // With no instalments an interval has no meaning, so the field is set to 0 before it is read
    // below.
    if (!terms.count)
        Edit1->setText(QStringLiteral("0"));
    terms.intervalDays = Edit1->text().trimmed().toInt();
    terms.today = today();

    const bool accepted = m_plan.compute(terms);
    // Shown even when the plan was refused, so grid and caption reflect what m_plan now holds and
    // not the previous result.
    showPlan();
    const pos::Coverage cover = m_plan.coverage(terms.down);
    showCoverage(cover.caption(), pos::amountText(cover.difference));
    if (!accepted && announceRefusal)
        message(pos::kPlanRefused);
    // Called directly because the timer could take up to 200 ms, and bitBtn3Click() looks at the
    // button right away.
    timerTick();
    return accepted;
}

void TFormFecVenPraz::showCoverage(const QString& caption, const QString& difference)
{
    // The caption is more than a label: timerTick() compares it with kChange to enable the
    // confirmation. An empty one hides both labels, as formCreate() does before the first
    // calculation.
    Label21->setText(caption);
    Label25->setText(difference);
    Label21->setVisible(!caption.isEmpty());
    Label25->setVisible(!caption.isEmpty());
}

void TFormFecVenPraz::showPlan()
{
    const std::vector<pos::Instalment>& rows = m_plan.instalments().rows;
    // Shrinking the count deletes the surplus rows of a longer earlier plan, and zero empties the
    // grid. The table owns the items set below and deletes those they replace.
    DBGrid1->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const pos::Instalment& row = rows[size_t(i)];
        auto* value = new QTableWidgetItem(pos::amountText(row.value));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DBGrid1->setItem(i, 0, value);
        DBGrid1->setItem(i, 1, new QTableWidgetItem(row.due.toString(QStringLiteral("dd/MM/yy"))));
    }
}

void TFormFecVenPraz::timerTick()
{
    // Confirming needs the caption of a covered sale, neither m_busy nor m_concluded set, and no
    // sale still waiting for its answer. A new wording for the caption has to come from kChange
    // too, or the button would stay off.
    BitBtn6->setEnabled(Label21->text().trimmed() == kChange && !m_busy && !m_concluded &&
                        !(m_lostSale && m_lostSale->pending()));
}

void TFormFecVenPraz::editDueDate(int row)
{
    // The row comes from the grid, so it is checked against the plan before it is used as an
    // index.
    if (row < 0 || row >= int(plan().rows.size()))
        return;
    m_editedRow = row;
    // Written with a four-digit year for editing, although the grid shows two digits.
    MaskEdit3->setText(plan().rows[size_t(row)].due.toString(QStringLiteral("dd/MM/yyyy")));
    Panel6->show();
    MaskEdit3->setFocus(Qt::OtherFocusReason);
}

void TFormFecVenPraz::confirmDueDate()
{
    // Entering the type of sale while the panel is open empties the plan, and the remembered row
    // would then point past its end.
    if (m_editedRow < 0 || m_editedRow >= int(plan().rows.size())) {
        closeDueDatePanel();
        return;
    }
    // An empty answer means the plan has taken the new date. Otherwise the panel stays open with
    // the row remembered, so the operator can correct the date and confirm again.
    if (const QString refusal = m_plan.setDueDate(m_editedRow, fieldrules::dateText(MaskEdit3), today());
        !refusal.isEmpty()) {
        showProblem(MaskEdit3, refusal);
        return;
    }
    m_editedRow = -1;
    // The grid holds copies of the texts, so it has to be filled again to show the new date.
    showPlan();
    closeDueDatePanel();
}

void TFormFecVenPraz::closeDueDatePanel()
{
    // Back to the plan: left to itself the focus would wander on to the type of
    // sale, whose entering empties the plan.
    DBGrid1->setFocus(Qt::OtherFocusReason);
    Panel6->hide();
}

// Other commands

void TFormFecVenPraz::toggleKeyboard()
{
    // Flips the stored switch, not the state on screen: a stored 1 becomes 0 and the keyboard
    // disappears. With no company row it counts as off. The panel changes after the save, so a
    // failed write leaves it as it was.
    try {
        const auto company = readCompany(m_main);
        const bool on = company && company->scl1 == 1;
        saveCompany(m_main, {{QStringLiteral("SCL1"), on ? 0 : 1}});
        TouchKeyboard1->setVisible(!on);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao gravar a opção do teclado."), e, this);
    }
}

void TFormFecVenPraz::retornarVendas()
{
    // Going back to the sale through the menu needs a granted confirmation; otherwise the form
    // stays open and says so.
    if (ConfirmRestrictedOperation(m_main, 0, true, this))
        reject();
    else
        message(kNotAuthorized);
}

void TFormFecVenPraz::leaveUnlessSaleUnknown()
{
    // With nothing pending the form closes at once. Otherwise the sale is looked up first, and the
    // operator is asked only when that gives no answer.
    if (m_lostSale->pending()) {
        // An answer is dealt with by lostSaleAnswered: stored, the close is
        // concluded; absent, the sale waits here to be concluded.
        if (m_lostSale->askNow() != pos::LostSale::Unreachable)
            return;
        // Any reply but "S" keeps the form open with the sale still pending.
        if (ShowMessageDialog(pos::lostSaleLeaveQuestion(m_lostSale->reference()), QStringLiteral("ATENÇÃO"),
                              QStringLiteral("2"), this) != QLatin1String("S"))
            return;
        // Stops the watch before closing, so that no late answer is delivered to a form the
        // operator has left.
        m_lostSale->giveUp();
    }
    reject();
}

void TFormFecVenPraz::done(int result)
{
    // Accepting and rejecting both end here in QDialog, which makes it the common place to unhook.
    // Clearing the flag tells the destructor that the work is done.
    if (m_hooked) {
        qApp->removeEventFilter(this);
        m_hooked = false;
    }
    // Keeps timerTick() from running on a closed form that has not been destroyed yet.
    m_confirmTimer->stop();
    QDialog::done(result);
}

void TFormFecVenPraz::showProblem(QWidget* field, const QString& text)
{
    // Either half can be left out: an empty text returns the focus without a message, and a null
    // field gives the message alone.
    if (!text.isEmpty())
        message(text);
    // Left by Tab (or Enter), the operator goes on: a refusal is told, never a cage.
    if (!field || leavingByTab())
        return;
    // Works together with passingThrough() in fieldExit(): the fields crossed on the way back are
    // not checked, so one refusal does not set off another.
    m_return.returnTo(field);
}

void TFormFecVenPraz::message(const QString& text)
{
    // The message runs its own event loop, so timers fire and focus events arrive before this
    // returns. Callers should not count on the focus being where it was.
    ShowMessageDialog(text, kAttention, QStringLiteral("1"), this);
}
