/*
 * Records one cash withdrawal or top-up of the open register and prints its voucher.
 * openSangriaFromBillingScreen asks for the authorisation, reads the open register and then shows
 * the form, which reads the register number again for itself. confirmar() checks kind, description
 * and amount, makes sure the same register is still open, and writes the movement. The voucher is
 * filled from the same checked values after the write, so a printer failure is told but does not
 * undo the movement.
 */
#include "pos/UnitSangria.h"
#include "pos/TillMovements.h"

#include "foundation/UnitAcessos.h"
#include "kit/AccessRules.h"
#include "kit/FieldRules.h"
#include "kit/PrintText.h"
#include "kit/UpperCaseEdit.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/FormControls.h"
#include "store/CupomIni.h"
#include "store/Session.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kFillError = QStringLiteral("    erro no preenchimento...   ");
// confirmar() compares the print error with this text exactly, blanks included. If the two texts
// drifted apart, an unknown printer would be announced twice in one message.
const QString kPrinterNotFound = QStringLiteral(" Impressora nao localizada  ");
const QString kRegisterClosed = QStringLiteral("     Caixa Fechado... abrir caixa primeiro      ");
// These two values are what the kind field shows and also what addWithdrawal receives.
const QString kWithdrawal = QStringLiteral("1");
const QString kTopUp = QStringLiteral("2");

QLineEdit* edit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

using formcontrols::button;

} // namespace

TFormSangria::TFormSangria(fb::Connection& main, fb::Connection& local, Session& session, QWidget* parent)
    : QDialog(parent), m_main(main), m_local(local), m_session(session)
{
    setObjectName(QStringLiteral("FormSangria"));
    setWindowTitle(QStringLiteral(".: Sangria / Reforço de Caixa :."));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QString());
    frame.caption->setText(QStringLiteral("Sangria / Reforço de Caixa"));

    auto* layout = new QVBoxLayout(frame.content);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Caixa Numero"), this), 0, 0);
    m_caixaEdit = edit(QStringLiteral("EditCaixa"), this);
    m_caixaEdit->setReadOnly(true);
    // Keeps the read-only register number out of the Tab road and away from mouse clicks.
    m_caixaEdit->setFocusPolicy(Qt::NoFocus);
    fields->addWidget(m_caixaEdit, 0, 1);

    fields->addWidget(new QLabel(QStringLiteral("Valor"), this), 1, 0);
    m_valor = edit(QStringLiteral("EditValor"), this);
    m_valor->setText(QStringLiteral("0"));
    makeUpperCase(m_valor);
    fields->addWidget(m_valor, 1, 1);

    fields->addWidget(new QLabel(QStringLiteral("1-Sangria / 2-Reforço"), this), 2, 0);
    m_dc = edit(QStringLiteral("EditDC"), this);
    m_dc->setText(kWithdrawal);
    fields->addWidget(m_dc, 2, 1);

    fields->addWidget(new QLabel(QStringLiteral("Historico"), this), 3, 0);
    m_historico = edit(QStringLiteral("EditHistorico"), this);
    // The column's size: a longer text is refused whole when confirmed, never cut.
    fieldrules::makeTextField(m_historico, kHistoricoColumn);
    makeUpperCase(m_historico);
    fields->addWidget(m_historico, 3, 1);
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    m_btConfirmar = button(QStringLiteral("&Confirmar"), QStringLiteral("BtConfirmar"), this);
    m_btRetornar = button(QStringLiteral("&Retornar"), QStringLiteral("BtRetornar"), this);
    buttons->addWidget(m_btConfirmar);
    buttons->addWidget(m_btRetornar);
    layout->addLayout(buttons);

    setTabOrder(m_valor, m_dc);
    setTabOrder(m_dc, m_historico);
    setTabOrder(m_historico, m_btConfirmar);
    // Enter follows the same road as Tab. From the description it only moves the focus to the
    // confirm button, so recording takes a further key press.
    connect(m_valor, &QLineEdit::returnPressed, m_dc, [this] { m_dc->setFocus(); });
    connect(m_dc, &QLineEdit::returnPressed, m_historico, [this] { m_historico->setFocus(); });
    connect(m_historico, &QLineEdit::returnPressed, m_btConfirmar, [this] { m_btConfirmar->setFocus(); });
    connect(m_btConfirmar, &QPushButton::clicked, this, &TFormSangria::confirmar);
    connect(m_btRetornar, &QPushButton::clicked, this, &QDialog::reject);
    m_valor->installEventFilter(this);
    m_dc->installEventFilter(this);

    // A failed read leaves the form open with register 0. confirmar() then refuses every movement:
    // if register 3 is open, 3 differs from 0, and if none is open the number is 0.
    try {
        m_caixa = openRegisterNumber(m_local);
    } catch (const fb::Error& e) {
        m_caixa = 0;
        ShowErrorDialog(QStringLiteral("Nao foi possivel ler o caixa aberto."), e, this);
    }
    m_caixaEdit->setText(QString::number(m_caixa));
    m_valor->setFocus();
}

// The event is still passed to the base class, so the field itself also handles the loss of focus.
bool TFormSangria::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dc && event->type() == QEvent::FocusOut)
        normaliseKind();
    return QDialog::eventFilter(watched, event);
}

// Leaves exactly "1" or "2" in the field. " 2 " becomes "2"; "3", a letter or an empty field
// becomes "1", a withdrawal.
void TFormSangria::normaliseKind()
{
    const QString kind = m_dc->text().trimmed();
    m_dc->setText(kind == kTopUp ? kTopUp : kWithdrawal);
}

// The focus moves after the message has been closed; without a field to point at, it stays where
// it was.
void TFormSangria::notify(const QString& message, QWidget* focus)
{
    ShowMessageDialog(message, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    if (focus)
        focus->setFocus();
}

void TFormSangria::confirmar()
{
    // The button's keyboard shortcut, or a direct call, can arrive while the focus is still in the
    // kind field, before eventFilter has normalised it.
    normaliseKind();
    const bool topUp = m_dc->text() == kTopUp;
    const QString historico = m_historico->text().trimmed();
    if (const QString refusal = fieldrules::refusal(m_historico, QStringLiteral("Historico")); !refusal.isEmpty()) {
        notify(refusal, m_historico);
        return;
    }
    const std::optional<Currency> valor = readTillAmount(m_valor->text());
    // The form stays open on a refusal: reopening it would need the supervisor again.
    if (!valor) {
        notify(kFillError + QStringLiteral("\nO campo Valor nao contem um valor valido: \"%1\".").arg(m_valor->text().trimmed()),
               m_valor);
        return;
    }
    // Text that cannot be read was refused above; this second refusal takes zero and negative
    // amounts, which would otherwise turn a withdrawal round.
    if (*valor <= Currency()) {
        notify(kFillError + QStringLiteral("\nO campo Valor deve ser maior que zero."), m_valor);
        return;
    }

    try {
        // A register closed since the form opened takes no more movements.
        const int open = openRegisterNumber(m_local);
        // Comparing with m_caixa also catches a change of register: a form opened on register 12
        // while 13 is open now is refused, so the movement cannot land on a register other than
        // the one displayed.
        if (open == 0 || open != m_caixa) {
            notify(kRegisterClosed);
            return;
        }
        // An error here returns before the voucher, so nothing is printed for a movement that was
        // not recorded, and the form keeps the typed values.
        pos::tillmovements::addWithdrawal(m_main, m_caixa, m_session.terminal, *valor, topUp ? kTopUp : kWithdrawal,
                                          historico);
    } catch (const fb::Error& e) {
        ShowErrorDialog(kFillError, e, this);
        return;
    }

    // From here on the movement is stored, and no step returns early: staying open after a printer
    // failure would invite a second confirmation and a second movement. The session is shared with
    // the caller, which therefore sees the reloaded settings too.
    m_session.cupom = CfgCupomValues::load();
    WithdrawalVoucherText voucher;
    voucher.topUp = topUp;
    voucher.company = m_session.company.empresa;
    voucher.address = m_session.company.endereco;
    voucher.city = m_session.company.cidade;
    voucher.state = m_session.company.estado;
    voucher.terminal = m_session.terminal;
    voucher.printedAt = tillNow(m_clock);
    voucher.amount = *valor;
    voucher.description = historico;
    voucher.operatorName = m_session.user;
    QStringList lines = withdrawalVoucherLines(voucher);
    TextPrintRequest request;
    request.parent = this;
    PrintTextOrView(
        TextPrintout::WithdrawalVoucher, lines,
        [this](const QString& error) {
            // An unknown printer already reads so; a port's failure adds the system's reason.
            notify(error == kPrinterNotFound ? error : kPrinterNotFound + QStringLiteral("\n") + error);
        },
        request);
    accept();
}

int openSangriaFromBillingScreen(QWidget* parent, fb::Connection& main, fb::Connection& local, Session& session,
                                 int openCashNumber)
{
    const auto notify = [parent](const QString& message) {
        ShowMessageDialog(message, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), parent);
    };
    if (!ConfirmRestrictedOperation(main, perm::SangriaReforco, false, parent)) {
        notify(QStringLiteral("Usuario não autorizado"));
        return openCashNumber;
    }
    try {
        // The parameter is overwritten only by a successful read. Given 12, a refused supervisor
        // or a read error returns 12, while a register found closed returns 0, so the caller
        // learns of the closing.
        openCashNumber = openRegisterNumber(local);
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Nao foi possivel ler o caixa aberto."), e, parent);
        return openCashNumber;
    }
    if (openCashNumber == 0) {
        notify(kRegisterClosed);
        return openCashNumber;
    }
    TFormSangria form(main, local, session, parent);
    form.exec();
    return openCashNumber;
}
