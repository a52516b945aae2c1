/*
 * Closes a sale in one dialog: surcharge, four payment lines, discount, change, then storing and
 * printing. Leaving a field runs its exit handler through eventFilter, and RecalcBalance rereads
 * the texts, refreshes the totals and keeps the accepted values in m_amounts. conclude()
 * recalculates, rereads customer and payment forms, validates, prepares the receipts, writes the
 * sale and prints. When a failed write leaves the outcome unknown, the receipts and result are
 * kept while LostSaleWatch asks the server, and lostSaleAnswered either finishes the close or lets
 * the cashier conclude again.
 */
#include "pos/UnitVendaRapida.h"

#include "foundation/UnitAcessos.h"
#include "kit/FieldRules.h"
#include "kit/UpperCaseEdit.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/FormControls.h"
#include "pos/ConcludedSale.h"
#include "pos/ItemCode.h"
#include "pos/SaleArithmetic.h"
#include "pos/SaleParties.h"
#include "pos/SalePictureChooser.h"
#include "pos/SaleReceipt.h"
#include "pos/SaleWriter.h"
#include "pos/UnitImgPix.h"
#include "store/Customers.h"
#include "store/Session.h"
#include "store/TabPedido.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace pos;

namespace {

constexpr int kPixSide = 266;

const QString kSurchargePercentField = QStringLiteral("% do ACRÉSCIMO");
const QString kDiscountPercentField = QStringLiteral("DESCONTO %");

QLineEdit* edit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QLabel* label(const QString& text, QWidget* parent, const QString& name = {})
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

using formcontrols::button;

// Focus that moves to a message or a drop-down list is no leaving of a field.
bool leavesField(const QEvent* event)
{
    // The cast is valid for focus events only; eventFilter tests the event type before calling
    // this.
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

// Blocks until the dialog ends. m_result is assigned only where a sale is concluded, so a
// cancelled close returns its initial value.
CloseResult TFormVenRapida::run(const QuickCloseInput& input, fb::Connection& main, const Session& session,
                                QWidget* parent)
{
    TFormVenRapida close(input, main, session, parent);
    close.exec();
    return close.closeResult();
}

TFormVenRapida::TFormVenRapida(const QuickCloseInput& input, fb::Connection& main, const Session& session,
                               QWidget* parent)
    : QDialog(parent), m_input(input), m_main(main), m_session(session)
{
    setObjectName(QStringLiteral("FormVenRapida"));
    setWindowTitle(QStringLiteral("Fechamento rápido de venda"));
    setModal(true);
    // Must come first: the lines below write into labels and fields that this call creates.
    buildControls();
    m_lostSale = new LostSaleWatch(this);
    connect(m_lostSale, &LostSaleWatch::answered, this, &TFormVenRapida::lostSaleAnswered);
    Label4->setText(amountText(m_input.amount));
    Edit24->setText(m_input.customer);
    Label3->setText(amountText(m_input.availableCredit));
}

void TFormVenRapida::buildControls()
{
    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("FECHAMENTO RÁPIDO"));

    SpeedButton4 = button(QStringLiteral("✕"), QStringLiteral("SpeedButton4"), frame.titleBar);
    // The title bar's close is the last stop of the Tab road, as in the viewer.
    SpeedButton4->setFocusPolicy(Qt::TabFocus);
    SpeedButton4->setFlat(true);
    SpeedButton4->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: bold; }"));
    frame.titleBar->layout()->addWidget(SpeedButton4);

    auto* content = frame.content;
    auto* columns = new QHBoxLayout(content);
    auto* left = new QGridLayout;
    columns->addLayout(left, 1);
    int row = 0;

    QFont big = font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);

    left->addWidget(label(QStringLiteral("   VALOR TOTAL"), content), row, 0);
    Label4 = label(QStringLiteral("0,00"), content, QStringLiteral("Label4"));
    Label4->setFont(big);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    left->addWidget(Label4, row++, 1, 1, 3);

    left->addWidget(label(QStringLiteral("%"), content), row, 0, Qt::AlignRight);
    left->addWidget(label(QStringLiteral("ACRÉSCIMO / TAXA"), content), row++, 1, 1, 3);
    Edit15 = edit(QStringLiteral("Edit15"), content);
    Edit14 = edit(QStringLiteral("Edit14"), content);
    left->addWidget(Edit15, row, 0);
    left->addWidget(Edit14, row++, 1, 1, 3);

    left->addWidget(label(QStringLiteral("   SUBTOTAL"), content), row, 0);
    Label7 = label(QStringLiteral("0,00"), content, QStringLiteral("Label7"));
    Label7->setFont(big);
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    left->addWidget(Label7, row++, 1, 1, 3);

    // The numbering of the two is shifted by one: ComboBox1 belongs to Edit2, ComboBox4 to Edit5.
    // Index i ties the pair together everywhere else.
    for (int i = 0; i < 4; ++i) {
        auto* combo = new QComboBox(content);
        combo->setObjectName(QStringLiteral("ComboBox%1").arg(i + 1));
        combo->setEditable(false);
        ComboBoxes[size_t(i)] = combo;
        Amounts[size_t(i)] = edit(QStringLiteral("Edit%1").arg(i + 2), content);
        left->addWidget(combo, row, 0, 1, 2);
        left->addWidget(Amounts[size_t(i)], row++, 2, 1, 2);
    }

    left->addWidget(label(QStringLiteral("DESCONTO  |  F4 valor  -  F5 percentual"), content), row++, 0, 1, 4);
    left->addWidget(label(QStringLiteral("%"), content), row, 0, Qt::AlignRight);
    left->addWidget(label(QStringLiteral("R$"), content), row++, 2, Qt::AlignRight);
    Edit1 = edit(QStringLiteral("Edit1"), content);
    Edit12 = edit(QStringLiteral("Edit12"), content);
    left->addWidget(Edit1, row, 0, 1, 2);
    left->addWidget(Edit12, row++, 2, 1, 2);

    // What the customer pays once the discount is taken: the subtotal above does not show it.
    left->addWidget(label(QStringLiteral("   VALOR LÍQUIDO"), content), row, 0, 1, 2);
    LabelLiquido = label(QStringLiteral("0,00"), content, QStringLiteral("LabelLiquido"));
    LabelLiquido->setFont(big);
    LabelLiquido->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    left->addWidget(LabelLiquido, row++, 2, 1, 2);

    Panel4 = label(kCaptionChange, content, QStringLiteral("Panel4"));
    Panel4->setFont(big);
    Label5 = label(QStringLiteral("0,00"), content, QStringLiteral("Label5"));
    Label5->setFont(big);
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    left->addWidget(Panel4, row, 0, 1, 2);
    left->addWidget(Label5, row++, 2, 1, 2);

    left->addWidget(label(QStringLiteral("Observações da venda"), content), row++, 0, 1, 4);
    Edit13 = new QLineEdit(content);
    Edit13->setObjectName(QStringLiteral("Edit13"));
    // One receipt line: a longer text is kept as typed and refused on confirming, never cut.
    fieldrules::makeTextField(Edit13, 39);
    makeUpperCase(Edit13);
    left->addWidget(Edit13, row++, 0, 1, 4);

    auto* right = new QVBoxLayout;
    columns->addLayout(right);
    Label8 = label(QStringLiteral("PIX / QR Code"), content, QStringLiteral("Label8"));
    right->addWidget(Label8);
    Image1 = label(QString(), content, QStringLiteral("Image1"));
    Image1->setFixedSize(kPixSide, kPixSide);
    Image1->setAlignment(Qt::AlignCenter);
    right->addWidget(Image1);
    SpeedButton1 = button(QStringLiteral("PIX"), QStringLiteral("SpeedButton1"), content);
    SpeedButton1->setToolTip(QStringLiteral("Carregar imagem do PIX"));
    SpeedButton1->setFocusPolicy(Qt::TabFocus);
    right->addWidget(SpeedButton1);
    right->addStretch(1);
    right->addWidget(label(QStringLiteral("F2  CAPTURAR VALOR"), content));
    BitBtn1 = button(QStringLiteral("F3  CONCLUIR VENDA"), QStringLiteral("BitBtn1"), content);
    BitBtn1->setToolTip(QStringLiteral("Gravar a venda, atualizar o financeiro e o estoque e imprimir"));
    right->addWidget(BitBtn1);
    LabelVendaPendente = label(QString(), content, QStringLiteral("LabelVendaPendente"));
    LabelVendaPendente->setWordWrap(true);
    LabelVendaPendente->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    LabelVendaPendente->hide();
    right->addWidget(LabelVendaPendente);

    // Inputs the opener fills; never shown.
    Edit24 = new QLineEdit(content);
    Edit24->setObjectName(QStringLiteral("Edit24"));
    Edit24->hide();
    Label3 = label(QStringLiteral("0"), content, QStringLiteral("Label3"));
    Label3->hide();

    QWidget::setTabOrder(Edit15, Edit14);
    QWidget* previous = Edit14;
    // previous carries the last amount field forward, so each list leads to its own amount and
    // each amount to the next list.
    for (int i = 0; i < 4; ++i) {
        QWidget::setTabOrder(previous, ComboBoxes[size_t(i)]);
        QWidget::setTabOrder(ComboBoxes[size_t(i)], Amounts[size_t(i)]);
        previous = Amounts[size_t(i)];
    }
    QWidget::setTabOrder(previous, BitBtn1);
    QWidget::setTabOrder(BitBtn1, Edit12);
    QWidget::setTabOrder(Edit12, Edit1);
    QWidget::setTabOrder(Edit1, Edit13);
    QWidget::setTabOrder(Edit14, SpeedButton1);
    QWidget::setTabOrder(SpeedButton1, SpeedButton4);
    // Enter in the discount value goes to the confirm button, not to the next field.
    SetEnterAsTab(Edit12, false);

    // Runs after all controls exist: a focusable widget created later would get neither the
    // function keys nor an exit handler. The dialog watches itself for keys that arrive while no
    // widget has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
    installEventFilter(this);

    connect(SpeedButton4, &QPushButton::clicked, this, &TFormVenRapida::reject);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFormVenRapida::speedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormVenRapida::BitBtn1Click);
}

void TFormVenRapida::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // formShow() resets lists and amounts, so it runs on the first showing only; a later one would
    // wipe what the cashier typed.
    if (m_shown)
        return;
    m_shown = true;
    formShow();
}

void TFormVenRapida::formShow()
{
    // Both discount fields stay closed until confirmDiscount() has a supervisor's approval.
    Edit1->setEnabled(false);
    Edit12->setEnabled(false);
    loadPixPicture();

    const int formCode = m_input.paymentForm;

    std::vector<PaymentFormRow> rows;
    try {
        rows = paymentForms(m_main);
    } catch (const std::exception& e) {
        // The dialog goes on with empty lists after this error; conclude() reads the payment forms
        // again for itself.
        ShowErrorDialog(QStringLiteral("Erro ao ler as formas de pagamento."), e, this);
    }
    const QStringList items = paymentItems(rows);
    for (QComboBox* combo : ComboBoxes) {
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(-1);
    }
    // Falls back to the first item when the sale's payment form is not in the list.
    int first = 0;
    for (int i = 0; i < items.size(); ++i)
        if (paymentLineCode(items[i]) == formCode) {
            first = i;
            break;
        }
    // The lists were filled after the window took its size: they and the window
    // widen for the longest name (the arrow and the style's padding besides).
    int widest = 0;
    for (const QString& item : items)
        widest = std::max(widest, ComboBoxes[0]->fontMetrics().horizontalAdvance(item));
    for (QComboBox* combo : ComboBoxes)
        combo->setMinimumWidth(widest + 44);
    // Activating the layout makes the new list widths count in the size hint below. expandedTo
    // only lets the window grow.
    if (layout())
        layout()->activate();
    resize(size().expandedTo(minimumSizeHint()));
    if (!items.isEmpty())
        ComboBoxes[0]->setCurrentIndex(first);
    for (int i = 1; i < 4; ++i)
        if (items.size() > i)
            ComboBoxes[size_t(i)]->setCurrentIndex(i);

    // The first line starts with the whole payable amount, so a sale paid in one form needs no
    // typing.
    Amounts[0]->setText(amountText(payableAmount(m_input.amount.roundedToCents())));
    for (int i = 1; i < 4; ++i)
        Amounts[size_t(i)]->setText(QStringLiteral("0"));
    RecalcBalance();
    Amounts[0]->setFocus();
}

void TFormVenRapida::loadPixPicture()
{
    const QPixmap picture = salepictures::load(salepictures::pixPath());
    // Clears a picture shown earlier, so that a removed file does not leave its old code on
    // screen.
    if (picture.isNull()) {
        Image1->clear();
        return;
    }
    Image1->setPixmap(picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFormVenRapida::speedButton1Click()
{
    {
        // The inner block destroys the chooser before the picture is loaded again, which happens
        // however the chooser was closed.
        TFormImgPix chooser(this);
        chooser.exec();
    }
    loadPixPicture();
}

void TFormVenRapida::lostSaleAnswered(bool stored)
{
    LabelVendaPendente->hide();
    const QString reference = m_lostSale->reference();
    // The sale is known to be absent, so pressing the button again cannot store it twice. That
    // press runs conclude() from the start and draws a new sale number.
    if (!stored) {
        ShowMessageDialog(lostSaleNotStoredMessage(reference), QStringLiteral("Vendiro 26"), QStringLiteral("1"), this);
        BitBtn1->setEnabled(true);
        BitBtn1->setFocus(Qt::OtherFocusReason);
        return;
    }
    ShowMessageDialog(lostSaleStoredMessage(reference), QStringLiteral("Vendiro 26"), QStringLiteral("1"), this);
    // Prints the copies that conclude() prepared before the write, then ends the dialog with the
    // result kept beside them, just as an ordinary conclusion would.
    printSaleReceipts(m_lostCopies, this);
    m_concluded = true;
    m_result = m_lostResult;
    accept();
}

void TFormVenRapida::reject()
{
    if (m_lostSale->pending()) {
        // Any answer is dealt with by lostSaleAnswered: stored, the close is
        // concluded; absent, the sale waits here to be concluded.
        if (m_lostSale->askNow() != LostSale::Unreachable)
            return;
        // Reached only while the server gives no answer. Any reply but "S" keeps the dialog open
        // and the watch running.
        if (ShowMessageDialog(lostSaleLeaveQuestion(m_lostSale->reference()), QStringLiteral("ATENÇÃO"),
                              QStringLiteral("2"), this) != QLatin1String("S"))
            return;
        // Stops the watch before the dialog goes. m_lostResult is not copied to m_result, so the
        // caller is not told of a concluded sale.
        m_lostSale->giveUp();
    }
    QDialog::reject();
}

void TFormVenRapida::done(int result)
{
    // Set before the base call, because hiding the dialog takes the focus from a field; its exit
    // handler would otherwise recalculate, and perhaps show a message, in a closing window.
    // accept() and reject() both end here.
    m_closing = true;
    QDialog::done(result);
}

// Keys and fields

bool TFormVenRapida::eventFilter(QObject* watched, QEvent* event)
{
    // A key a field ignores travels on to its parents; only the first one to see it decides.
    if (event->type() == QEvent::KeyPress && (watched == focusWidget() || (watched == this && !focusWidget())))
        return handleKey(static_cast<QKeyEvent*>(event)) || QDialog::eventFilter(watched, event);
    if (watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusOut && !m_closing && leavesField(event)) {
            // Tells RecalcBalance and showProblem that they run because this field is being left.
            // It is cleared straight afterwards, so that a problem found by conclude() is shown
            // and takes the focus back to its field.
            m_leaving = widget;
            fieldExit(widget);
            m_leaving = nullptr;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFormVenRapida::handleKey(QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_F2: {
        // Not consumed, and nothing is recomputed until the field is left.
        auto* field = qobject_cast<QLineEdit*>(focusWidget());
        // With "FALTA" 12,50 on display, F2 replaces the focused field's text with 12,50. It does
        // so in whichever line edit has the focus, not just in the payment lines.
        if (field && Panel4->text().trimmed().compare(QLatin1String("FALTA"), Qt::CaseInsensitive) == 0)
            field->setText(Label5->text());
        return false;
    }
    case Qt::Key_F3:
        // click() does nothing on a disabled button, so F3 is without effect while a stored sale
        // is still in doubt.
        BitBtn1->click();
        return true;
    case Qt::Key_F4:
        confirmDiscount(false);
        return true;
    case Qt::Key_F5:
        confirmDiscount(true);
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == Edit12) {
            // Moving the focus runs edit12Exit(), which checks the discount and closes its fields
            // before the button can be pressed.
            BitBtn1->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (focusWidget() == BitBtn1) {
            BitBtn1->click();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TFormVenRapida::fieldExit(QWidget* field)
{
    // The focus only passed through this field on its way back to a refused one.
    if (m_return.passingThrough(field))
        return;
    // Widgets without a branch here, such as the payment lists and buttons, change no amount when
    // they are left.
    if (field == Edit15)
        edit15Exit();
    else if (field == Edit14)
        edit14Exit();
    else if (field == Edit1)
        edit1Exit();
    else if (field == Edit12)
        edit12Exit();
    else if (std::find(Amounts.begin(), Amounts.end(), field) != Amounts.end())
        RecalcBalance();
}

void TFormVenRapida::edit15Exit()
{
    const QString typed = Edit15->text().trimmed();
    // An empty percentage leaves the surcharge value in Edit14 alone, while a typed 0 sets it to
    // 0,00.
    if (typed.isEmpty()) {
        Edit15->setText(QStringLiteral("0"));
    } else {
        const AmountRead percent = readPercentage(typed, kSurchargePercentField);
        if (!percent.value) {
            showProblem(Edit15, percent.error);
            return;
        }
        // 5% on 200,00 puts 10,00 into Edit14. The first payment follows only when Edit14 itself
        // is left.
        Edit14->setText(amountText(percentOf(m_input.amount.roundedToCents(), *percent.value)));
    }
    RecalcBalance();
}

void TFormVenRapida::edit14Exit()
{
    const AmountRead surcharge = readAmount(Edit14->text(), quickCloseFieldName(QuickCloseField::Surcharge));
    if (!surcharge.value) {
        showProblem(Edit14, surcharge.error);
        return;
    }
    Edit14->setText(amountText(*surcharge.value));
    // A new surcharge starts the payments over from the new subtotal.
    const Currency subtotal = m_input.amount.roundedToCents() + *surcharge.value;
    // For an amount of 100,00 and a surcharge of 5,00 the subtotal is 105,00. The first payment is
    // overwritten each time this field is left with a readable value, even if the surcharge did
    // not change.
    Label7->setText(amountText(subtotal));
    Amounts[0]->setText(amountText(payableAmount(subtotal)));
    RecalcBalance();
}

void TFormVenRapida::edit1Exit()
{
    if (!Edit1->isEnabled())
        return;
    // Stays zero for an empty field, which gives a discount of 0,00. For an amount of 200,00 with
    // a 10,00 surcharge, 10% gives 20,00, not 21,00.
    Currency percent;
    const QString typed = Edit1->text().trimmed();
    if (typed.isEmpty()) {
        Edit1->setText(QStringLiteral("0"));
    } else {
        const AmountRead read = readPercentage(typed, kDiscountPercentField);
        if (!read.value) {
            showProblem(Edit1, read.error);
            return;
        }
        percent = *read.value;
    }
    // The percentage applies to the amount, not to the subtotal with the surcharge.
    Edit12->setText(amountText(percentOf(m_input.amount.roundedToCents(), percent)));
    // The percentage is not final yet: leaving the value field checks the resulting discount
    // together with the other amounts and closes both fields.
    Edit12->setFocus();
}

void TFormVenRapida::edit12Exit()
{
    if (!Edit12->isEnabled())
        return;
    const AmountsRead read = readAmounts(texts());
    // A refused discount stays open for correction: once disabled only a
    // supervisor could reach it again.
    if (read.problem && read.problem->field == QuickCloseField::Discount) {
        showProblem(Edit12, read.problem->message);
        return;
    }
    // One approval covers one entry: both fields close again, and changing the discount takes F4
    // or F5 and a new confirmation. A problem in some other field does not hold them open.
    Edit1->setEnabled(false);
    Edit12->setEnabled(false);
    RecalcBalance();
}

void TFormVenRapida::confirmDiscount(bool percentage)
{
    if (!ConfirmRestrictedOperation(m_main, perm::AbrirFecharCaixa, false, this)) {
        message(kSupervisorRefusal);
        Amounts[0]->setFocus();
        return;
    }
    // F5 opens both fields, since the percentage is turned into the value; F4 opens the value
    // alone. Clearing the text drops the earlier discount, although the totals follow only when
    // the field is left.
    if (percentage) {
        Edit1->setEnabled(true);
        Edit1->clear();
    }
    Edit12->setEnabled(true);
    Edit12->clear();
    (percentage ? Edit1 : Edit12)->setFocus();
}

// Takes the texts as they stand on screen instead of m_amounts, so a value still being typed
// counts as well.
QuickCloseTexts TFormVenRapida::texts() const
{
    QuickCloseTexts t;
    t.amount = amountText(m_input.amount);
    t.surcharge = Edit14->text();
    t.discount = Edit12->text();
    for (size_t i = 0; i < 4; ++i)
        t.lines[i] = Amounts[i]->text();
    return t;
}

QLineEdit* TFormVenRapida::fieldOf(QuickCloseField field) const
{
    switch (field) {
    case QuickCloseField::Amount:
        // The amount comes from the opener and has no field here; showProblem() then gives the
        // message without moving the focus.
        return nullptr;
    case QuickCloseField::Surcharge:
        return Edit14;
    case QuickCloseField::Discount:
        return Edit12;
    case QuickCloseField::Line1:
        return Amounts[0];
    case QuickCloseField::Line2:
        return Amounts[1];
    case QuickCloseField::Line3:
        return Amounts[2];
    case QuickCloseField::Line4:
        return Amounts[3];
    }
    return nullptr;
}

// Returns false, with m_amounts and the totals still at the last accepted state, when a text
// cannot be used. conclude() depends on this to stop before anything is stored.
bool TFormVenRapida::RecalcBalance()
{
    const AmountsRead read = readAmounts(texts());
    if (read.problem) {
        QLineEdit* refused = fieldOf(read.problem->field);
        // Leaving another field, the refused one was told already when it was left.
        if (!m_leaving || m_leaving == refused)
            showProblem(refused, read.problem->message);
        return false;
    }
    // The qualifier is needed: without it the name would find this member function instead of the
    // calculation in pos.
    const Balance balance = pos::RecalcBalance(read.amounts);
    m_amounts = balance.amounts;
    Edit14->setText(amountText(m_amounts.surcharge));
    for (size_t i = 0; i < 4; ++i)
        Amounts[i]->setText(amountText(m_amounts.lines[i]));
    Edit12->setText(amountText(m_amounts.discount));
    Label7->setText(amountText(m_amounts.subtotal()));
    LabelLiquido->setText(amountText(m_amounts.saleValue()));
    Panel4->setText(balance.caption());
    Label5->setText(amountText(balance.shown()));
    return true;
}

void TFormVenRapida::showProblem(QWidget* field, const QString& text)
{
    message(text);
    // Left by Tab (or Enter), the cashier goes on: a refusal is told, never a cage.
    if (!field || m_leaving)
        return;
    // Reached outside a field exit, as when conclude() refuses a value; the focus goes back to the
    // field to be corrected.
    m_return.returnTo(field);
}

void TFormVenRapida::message(const QString& text)
{
    ShowMessageDialog(text, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}

// Concluding the sale

void TFormVenRapida::BitBtn1Click()
{
    // Messages inside conclude() keep handling events, so a second press could come in while the
    // first is still at work. m_concluded covers the time after success.
    if (m_busy || m_concluded)
        return;
    m_busy = true;
    conclude();
    m_busy = false;
}

void TFormVenRapida::conclude()
{
    // The fields as they stand now, also one still being typed in.
    if (!RecalcBalance())
        return;
    if (const QString r = fieldrules::refusal(Edit13, QStringLiteral("Observações da venda")); !r.isEmpty()) {
        showProblem(Edit13, r);
        return;
    }

    // Everything another terminal may have changed since the form was shown.
    const QString typedCustomer = m_input.customer.trimmed();
    const std::optional<int> customerCode = parties::codeOf(typedCustomer);
    std::optional<SaleCustomerRow> customerRow;
    // Stays empty for a sale without a customer code or a customer not found, and is passed on to
    // the payment check that way.
    std::optional<Currency> available;
    std::vector<PaymentFormRow> forms;
    try {
        if (customerCode) {
            customerRow = OpenCustomerRow(m_main, typedCustomer);
            // The limit itself tells "no limit" from a limit used up to 0,00.
            if (const auto party = customers::find(m_main, *customerCode))
                available = availableCredit(party->limit, parties::creditReceivables(m_main, *customerCode));
        }
        forms = paymentForms(m_main);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o cliente e as formas de pagamento."), e, this);
        return;
    }
    const QString customerName = customerRow ? customerRow->nome : QString();

    // The check sees the recalculated amounts and the payment forms just read, not those loaded
    // when the dialog opened. A refusal leaves the form as it is, before any number is drawn.
    PaymentCheckInput input;
    input.amounts = m_amounts;
    for (size_t i = 0; i < 4; ++i)
        input.texts[i] = ComboBoxes[i]->currentText();
    input.forms = forms;
    input.availableCredit = available;
    const PaymentCheck check = ValidatePayments(input);
    if (!check.ok()) {
        message(check.message);
        return;
    }

    // Stays off while the sale is written; only a failure with a known outcome switches it on
    // again below.
    BitBtn1->setEnabled(false);

    // One reading of the clock serves the sale date, the confirmation time, the due date and the
    // receipt, so they agree even across midnight. A sale of 1 March falls due on 31 March.
    const QDateTime now = m_input.clock ? m_input.clock() : QDateTime::currentDateTime();
    ConcludedSale sale;
    std::vector<ReceiptCopy> copies;
    try {
        const SaleNumbering number = drawSaleNumber(m_main, m_input.openCash);
        sale.date = now.date();
        sale.confirmedAt = now;
        sale.dueDate = sale.date.addDays(30);
        sale.tipbaixa = number.tipbaixa;
        sale.nota = number.nota;
        sale.terminal = m_session.terminal;
        sale.openCash = m_input.openCash;

        // The stored customer's code comes first. A valid code without a row is kept as typed, and
        // text that is no code becomes "0".
        sale.customerCode = customerRow ? customerRow->codigo
                            : customerCode ? typedCustomer
                                           : QStringLiteral("0");
        sale.customerName = customerName;
        sale.customerRow = customerRow;
        const QString seller = m_input.seller.trimmed();
        // A seller that is not a whole number, such as a name, is recorded as "1".
        sale.seller = itemcode::isWholeNumber(seller) ? seller : QStringLiteral("1");
        sale.sellerName = m_input.sellerName;
        sale.priceTable = m_input.priceTable;

        sale.amount = m_amounts.amount;
        sale.surcharge = m_amounts.surcharge;
        sale.discount = m_amounts.discount;
        // Each line keeps both the amount entered and the net amount worked out by the payment
        // check.
        for (size_t i = 0; i < 4; ++i)
            sale.payments[i] = SalePayment{input.texts[i], m_amounts.lines[i], check.net[i]};
        sale.totalReceived = check.totalReceived;
        sale.change = check.change;
        sale.deferred = check.deferred;
        sale.observation = Edit13->text().trimmed().toUpper();
        sale.lines = m_input.lines;
        sale.serviceOrders = loadServiceOrders(m_main, sale.lines);

        // The receipt is built before the sale is written and sent only after it.
        const int formCode = m_input.paymentForm;
        const ReceiptContext context = loadReceiptContext(m_main, m_session, now);
        // An error while building the copies ends in the catch below, before anything has been
        // written.
        copies = prepareSaleReceipts(sale, context, formCode == 1, this);

        // Set after the copies are prepared, so the receipt code gets the sale without these two
        // values while the writer gets them.
        sale.deliveryCourier = m_input.deliveryCourier;
        sale.deliveryFee = m_input.deliveryFee;

        writeConcludedSale(m_main, sale, m_input.withinSale);
    } catch (const std::exception& e) {
        // Stored or not, nobody could tell: a second press might charge twice.
        const bool unknown = saleOutcomeUnknown(e);
        // After a definite failure the cashier may press again. With the outcome unknown the
        // button stays off until lostSaleAnswered hears that the sale is absent.
        BitBtn1->setEnabled(!unknown);
        ShowMessageDialog(saleFailureMessage(e), QStringLiteral("Vendiro 26"), QStringLiteral("1"), this);
        if (unknown) {
            // Asked again until the server answers; the sale and its receipt wait here.
            m_lostCopies = copies;
            // Kept before the watch starts, because lostSaleAnswered prints and returns exactly
            // these.
            m_lostResult = CloseResult{true, sale.nota, customerName};
            const QString reference = saleReference(sale.openCash, sale.tipbaixa);
            m_lostSale->watch(m_main, sale.nota, sale.openCash, sale.terminal, reference);
            LabelVendaPendente->setText(lostSaleWaitingMessage(reference));
            LabelVendaPendente->show();
        }
        return;
    }

    // Outside the try block, since the sale is stored by now: a printing error must not be
    // reported as a failed sale or reopen the button.
    printSaleReceipts(copies, this);

    m_concluded = true;
    // Set before accept(), because run() reads the result as soon as exec() returns.
    m_result = CloseResult{true, sale.nota, customerName};
    accept();
}
