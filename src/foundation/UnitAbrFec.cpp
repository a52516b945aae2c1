/*
 * Runs the window that opens, closes and reopens this terminal's cash register. Each action takes
 * two steps: its main button only enables the fields it needs, and a confirmation then writes
 * through registeropenings. After the write, readRegister() and showRegister() reload the state
 * from the local database, so the labels show what is stored, not what was attempted. A successful
 * opening or closing accepts the dialog, while a reopening leaves it on screen. Reopening can be
 * triggered by Enter, a click or a loss of focus, so reabrir() guards against running twice.
 */
#include "foundation/UnitAbrFec.h"
#include "kit/FieldRules.h"
#include "store/RegisterOpenings.h"

#include "kit/UnitBiblioteca.h"
#include "kit/UpperCaseEdit.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/money/Currency.h"
#include "platform/widgets/FormControls.h"
#include "store/Session.h"

#include <QDate>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kAmountField = QStringLiteral("Valor abertura do caixa");
const QString kFillDateAndAmount = QStringLiteral("|        Preencha os Campos Data e Valor       |");
const QString kAlreadyOpen = QStringLiteral("|         Caixa ja aberto...          |");
const QString kAlreadyClosed = QStringLiteral("|         Caixa ja Fechado...          |");

using formcontrols::button;

QLineEdit* edit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QString sevenDigits(int number)
{
    return FormatRightAligned(QStringLiteral("0000000"), 7, std::int64_t(number));
}

// What is typed so far may still become a number: "150," and "-" are on their way.
bool mayBecomeNumber(const QString& text)
{
    // The second try, with a 0 added, is what lets unfinished text through: "-" is tested as "-0"
    // and an empty text as "0". "12a" fails both ways.
    return Currency::parse(text) || Currency::parse(text + QLatin1Char('0'));
}

bool isEnter(const QKeyEvent* key)
{
    // Qt reports the main Enter key as Key_Return and the one on the numeric keypad as Key_Enter.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

TFormAbrFec::TFormAbrFec(fb::Connection& local, const Session& session, QWidget* parent)
    : QDialog(parent), m_local(local), m_session(session)
{
    setObjectName(QStringLiteral("FormAbrFec"));
    setWindowTitle(QStringLiteral("Abertura e Fechamento Movimento do Caixa"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("ABERTURA E FECHAMENTO DO CAIXA"));
    auto* layout = new QVBoxLayout(frame.content);

    auto* state = new QGridLayout;
    state->addWidget(new QLabel(QStringLiteral("Estado do Caixa"), this), 0, 0);
    m_estado = new QLabel(this);
    m_estado->setObjectName(QStringLiteral("LabelEstado"));
    state->addWidget(m_estado, 0, 1);
    state->addWidget(new QLabel(QStringLiteral("Movimento do Caixa N."), this), 1, 0);
    m_numero = new QLabel(this);
    m_numero->setObjectName(QStringLiteral("LabelNumero"));
    state->addWidget(m_numero, 1, 1);
    layout->addLayout(state);

    layout->addWidget(new QLabel(QStringLiteral("| Abertura do caixa |"), this));
    auto* opening = new QGridLayout;
    opening->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 0);
    m_data = edit(QStringLiteral("EditData"), this);
    fieldrules::makeDateEntry(m_data);
    // The date, amount and "CONFIRMAR" stay disabled until abrirNovo() enables them, so an opening
    // cannot be confirmed before it is started.
    m_data->setEnabled(false);
    opening->addWidget(m_data, 0, 1);
    opening->addWidget(new QLabel(kAmountField, this), 1, 0);
    m_valor = edit(QStringLiteral("EditValor"), this);
    m_valor->setText(QStringLiteral("0"));
    m_valor->setEnabled(false);
    opening->addWidget(m_valor, 1, 1);
    opening->addWidget(new QLabel(QStringLiteral("Operador"), this), 2, 0);
    m_operador = edit(QStringLiteral("EditOperador"), this);
    makeUpperCase(m_operador);
    opening->addWidget(m_operador, 2, 1);
    m_btConfirmar = button(QStringLiteral("CONFIRMAR"), QStringLiteral("BtConfirmar"), this);
    m_btConfirmar->setEnabled(false);
    opening->addWidget(m_btConfirmar, 3, 1);
    layout->addLayout(opening);

    auto* reopen = new QHBoxLayout;
    reopen->addWidget(new QLabel(QStringLiteral("Reabrir Caixa de numero"), this));
    m_reabrirNumero = edit(QStringLiteral("EditReabrir"), this);
    m_reabrirNumero->setText(QStringLiteral("0"));
    m_reabrirNumero->setEnabled(false);
    reopen->addWidget(m_reabrirNumero);
    m_btConfirmarReabrir = button(QStringLiteral("Confirmar"), QStringLiteral("BtConfirmarReabrir"), this);
    m_btConfirmarReabrir->setEnabled(false);
    reopen->addWidget(m_btConfirmarReabrir);
    layout->addLayout(reopen);

    m_painelMensagem = new QFrame(this);
    m_painelMensagem->setObjectName(QStringLiteral("PanelMensagem"));
    auto* messageLayout = new QVBoxLayout(m_painelMensagem);
    messageLayout->addWidget(new QLabel(QStringLiteral("Mensagem Fechamento do caixa"), m_painelMensagem));
    m_mensagem1 = edit(QStringLiteral("EditMensagem1"), m_painelMensagem);
    m_mensagem2 = edit(QStringLiteral("EditMensagem2"), m_painelMensagem);
    for (QLineEdit* line : {m_mensagem1, m_mensagem2}) {
        // Kept as typed: a line longer than its column is refused on "Confirma", never cut.
        fieldrules::makeTextField(line, kMessageColumn);
        line->setEnabled(false);
        makeUpperCase(line);
        messageLayout->addWidget(line);
    }
    m_btConfirma = button(QStringLiteral("Confirma"), QStringLiteral("BtConfirma"), m_painelMensagem);
    messageLayout->addWidget(m_btConfirma);
    // Shown by fecharCaixa(); until then the closing message and its "Confirma" are out of reach.
    m_painelMensagem->hide();
    layout->addWidget(m_painelMensagem);

    auto* buttons = new QHBoxLayout;
    m_btAbrir = button(QStringLiteral("&Abrir Novo caixa"), QStringLiteral("BtAbrir"), this);
    m_btFechar = button(QStringLiteral("&Fechar Caixa"), QStringLiteral("BtFechar"), this);
    m_btReabrir = button(QStringLiteral("Reabrir &Caixa"), QStringLiteral("BtReabrir"), this);
    m_btVoltar = button(QStringLiteral("VOLTAR"), QStringLiteral("BtVoltar"), this);
    for (QPushButton* b : {m_btAbrir, m_btFechar, m_btReabrir, m_btVoltar})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    auto* hint = new QLabel(QStringLiteral("Função reabrir caixa somente para\nmodificar caixa ja fechado"), this);
    hint->setObjectName(QStringLiteral("LabelDicaReabrir"));
    layout->addWidget(hint);

    connect(m_btAbrir, &QPushButton::clicked, this, &TFormAbrFec::abrirNovo);
    connect(m_btConfirmar, &QPushButton::clicked, this, &TFormAbrFec::confirmarAbertura);
    connect(m_btFechar, &QPushButton::clicked, this, &TFormAbrFec::fecharCaixa);
    connect(m_btConfirma, &QPushButton::clicked, this, &TFormAbrFec::confirmarFechamento);
    connect(m_btReabrir, &QPushButton::clicked, this, &TFormAbrFec::reabrirCaixa);
    connect(m_btConfirmarReabrir, &QPushButton::clicked, this, [this] {
        m_btConfirmarReabrir->setEnabled(false);
        // If the number field still has the focus, this moves it away and eventFilter() runs
        // reabrir() at once. The call below then finds the field disabled and returns.
        m_btVoltar->setFocus();
        // A click that did not take the focus from the field reopens here.
        reabrir();
    });
    connect(m_btVoltar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_data, &QLineEdit::returnPressed, this, [this] { m_valor->setFocus(); });
    connect(m_valor, &QLineEdit::returnPressed, this, [this] { m_btConfirmar->setFocus(); });
    connect(m_reabrirNumero, &QLineEdit::returnPressed, this, [this] {
        // Leaving the field already reopens through eventFilter(). The direct call covers the case
        // where the focus did not move, and does nothing when it did.
        m_btConfirmarReabrir->setFocus();
        reabrir();
    });
    // These are the four fields eventFilter() tells apart. A new field that needs key or focus
    // handling must be added both here and there.
    for (QLineEdit* e : {m_valor, m_mensagem1, m_mensagem2, m_reabrirNumero})
        e->installEventFilter(this);

    m_operador->clear();
    readRegister();
    showRegister();
    // With an open register the field shows who opened it, or stays empty if no name is found.
    // abrirNovo() later replaces this with the signed-in user.
    if (m_register.open != 0) {
        m_operador->setText(registeropenings::openingOperator(m_local, m_register.open).value_or(QString()));
    }
}

void TFormAbrFec::notify(const QString& message)
{
    ShowMessageDialog(message, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}

void TFormAbrFec::readRegister()
{
    // Cleared first, so a missing control row reads as a closed register: found is false and open
    // is 0.
    m_register = {};
    if (const auto row = registeropenings::controlRow(m_local)) {
        m_register.found = true;
        m_register.open = row->open;
        m_register.issued = row->issued;
    }
}

void TFormAbrFec::showRegister()
{
    const bool open = m_register.open != 0;
    m_estado->setText(open ? QStringLiteral("Caixa Aberto") : QStringLiteral("Caixa Fechado"));
    // The number appears only while a register is open; the label is emptied once it is closed.
    m_numero->setText(open ? sevenDigits(m_register.open) : QString());
}

bool TFormAbrFec::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows a key before the field sees it. Key presses in the reopening field
    // match neither test and go on to the base class.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_valor)
            return amountKey(key);
        if (watched == m_mensagem1 || watched == m_mensagem2)
            return messageKey(static_cast<QLineEdit*>(watched), key);
    } else if (watched == m_reabrirNumero) {
        if (event->type() == QEvent::FocusIn) {
            // Coming back to the field makes "Confirmar" available again, even if an earlier click
            // had disabled it.
            m_btConfirmarReabrir->setEnabled(true);
        } else if (event->type() == QEvent::FocusOut) {
            // A message window or a menu taking the focus is not the operator leaving the field.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                reabrir();
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFormAbrFec::amountKey(QKeyEvent* key)
{
    // Keys that carry no text, such as the arrows, pass unchecked. Backspace and Enter do carry
    // text, so the checks below apply to them too.
    if (key->text().isEmpty())
        return false;
    // An emptied field gets its "0" back before the key is handled, so typing 5 into it gives
    // "05".
    if (m_valor->text().trimmed().isEmpty())
        m_valor->setText(QStringLiteral("0"));
    // The filter runs before the field takes the key, so this is the text left by earlier keys.
    // After "12a", it is the next key that brings the message: the text is cut back to "12" and
    // that key is swallowed.
    const QString text = m_valor->text();
    if (!mayBecomeNumber(text)) {
        notify(QStringLiteral("|    erro no preencimento    -> ") + text + QStringLiteral("  |"));
        m_valor->setText(text.left(text.size() - 1));
        return true;
    }
    return false;
}

bool TFormAbrFec::messageKey(QLineEdit* line, QKeyEvent* key)
{
    // Enter leads from the first message line to the second and from there to "Confirma". It is
    // swallowed because QDialog would otherwise take it as a press of its default button.
    if (isEnter(key)) {
        (line == m_mensagem1 ? static_cast<QWidget*>(m_mensagem2) : m_btConfirma)->setFocus();
        return true;
    }
    return false;
}

void TFormAbrFec::abrirNovo()
{
    // Only prepares the fields; nothing is written until confirmarAbertura().
    m_valor->setEnabled(true);
    m_data->setEnabled(true);
    m_btConfirmar->setEnabled(true);
    m_data->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    m_data->setFocus();
    // Selected, so a date typed whole replaces today's.
    m_data->selectAll();
    // Replaces the name of whoever opened the current register. The field stays editable, and its
    // content at confirmation is the name recorded.
    m_operador->setText(m_session.user);
}

void TFormAbrFec::confirmarAbertura()
{
    const QString amountText = m_valor->text().trimmed();
    // Parsed here but judged only after the date, so when both are wrong the operator is told
    // about the date first.
    const auto amount = Currency::parse(amountText);
    const QString dateTyped = fieldrules::dateText(m_data);
    const auto date = parseDate(dateTyped);
    if (!date) {
        notify(kFillDateAndAmount + QStringLiteral("\nO campo Data não contém uma data válida: ") + dateTyped);
        m_data->setFocus();
        return;
    }
    if (!amount) {
        notify(kFillDateAndAmount + QStringLiteral("\nO campo %1 não contém um valor válido: \"%2\"")
                                        .arg(kAmountField, amountText));
        m_data->setFocus();
        return;
    }
    // Zero is accepted, and it is also what the field starts with; only amounts below zero are
    // refused.
    if (amount->isNegative()) {
        notify(QStringLiteral("O campo %1 não aceita valor negativo: %2").arg(kAmountField, amountText));
        m_valor->setFocus();
        return;
    }

    // Disabled before the write so that a second click cannot ask for another opening. Both the
    // error path and the already-open path enable them again.
    m_data->setEnabled(false);
    m_btConfirmar->setEnabled(false);
    // Unlike the closing messages, which are refused when too long, a long operator name is cut to
    // 25 characters without a message.
    const QString operatorName = m_operador->text().trimmed().left(kOperatorColumn);
    bool alreadyOpen = false;
    try {
        // The register opens today; the typed date is only checked.
        alreadyOpen = !registeropenings::openNext(m_local, QDate::currentDate(), *amount, operatorName);
    } catch (const std::exception& e) {
        m_data->setEnabled(true);
        m_btConfirmar->setEnabled(true);
        ShowErrorDialog(QStringLiteral("O caixa não foi aberto; nada foi gravado."), e, this);
        return;
    }
    // Read again whatever the answer was: if the register turned out to be open already, the
    // labels must show that one before the message appears.
    readRegister();
    showRegister();
    // The dialog stays open here, unlike after a real opening, so the operator can see the
    // register already in use.
    if (alreadyOpen) {
        m_data->setEnabled(true);
        m_btConfirmar->setEnabled(true);
        notify(kAlreadyOpen);
        return;
    }
    notify(QStringLiteral("|             Foi Aberto Novo Caixa             |"));
    accept();
}

void TFormAbrFec::fecharCaixa()
{
    // Does not look at whether a register is open. That is settled at confirmation, when
    // closeOpen() returns false and the operator is told it was already closed.
    m_painelMensagem->show();
    m_mensagem1->setEnabled(true);
    m_mensagem2->setEnabled(true);
    m_mensagem1->setFocus();
}

void TFormAbrFec::confirmarFechamento()
{
    // Both lines are checked before anything is written. The first one refused gets the focus and
    // the other is not examined in that pass.
    for (const auto& [line, caption] : {std::pair{m_mensagem1, QStringLiteral("Mensagem 1")},
                                        std::pair{m_mensagem2, QStringLiteral("Mensagem 2")}})
        if (const QString r = fieldrules::refusal(line, caption); !r.isEmpty()) {
            notify(r);
            line->setFocus();
            return;
        }
    // Disabled while the closing is written, then enabled again on both outcomes, since the dialog
    // stays open after an error or when there was nothing to close.
    m_btConfirma->setEnabled(false);
    const QString line1 = m_mensagem1->text().trimmed();
    const QString line2 = m_mensagem2->text().trimmed();
    bool alreadyClosed = false;
    try {
        alreadyClosed = !registeropenings::closeOpen(m_local, line1, line2);
    } catch (const std::exception& e) {
        m_btConfirma->setEnabled(true);
        ShowErrorDialog(QStringLiteral("O caixa não foi fechado; nada foi gravado."), e, this);
        return;
    }
    m_btConfirma->setEnabled(true);
    readRegister();
    showRegister();
    if (alreadyClosed) {
        notify(kAlreadyClosed);
        return;
    }
    notify(QStringLiteral("|             O Caixa foi Fechado             |"));
    accept();
}

void TFormAbrFec::reabrirCaixa()
{
    // Enabling the field is what arms reabrir(), which disables it again when done, so each
    // further reopening needs another press of this button.
    m_reabrirNumero->setEnabled(true);
    m_reabrirNumero->setFocus();
    m_btConfirmarReabrir->setEnabled(true);
}

void TFormAbrFec::reabrir()
{
    // Runs once per "Reabrir Caixa": whichever of Enter, "Confirmar" or leaving the field comes first.
    if (m_reopening || !m_reabrirNumero->isEnabled())
        return;
    // Changing the focus or the enabled state below can raise FocusOut and lead back here through
    // eventFilter(). The flag turns such calls away until this pass, messages included, is over.
    m_reopening = true;

    bool isNumber = false;
    // Text that is not a whole number, "12x" or a blank for instance, is passed on as 0 and the
    // field is set to "0".
    const int number = m_reabrirNumero->text().trimmed().toInt(&isNumber);
    if (!isNumber)
        m_reabrirNumero->setText(QStringLiteral("0"));

    enum class Outcome { Nothing, Reopened, AlreadyOpen, NotIssued, Failed } outcome = Outcome::Nothing;
    QString error;
    try {
        // NoNumber ends quietly: Nothing has no message below, so leaving the field without a
        // number does not disturb the operator.
        switch (registeropenings::reopen(m_local, isNumber ? number : 0)) {
        case registeropenings::Reopening::Reopened: outcome = Outcome::Reopened; break;
        case registeropenings::Reopening::AlreadyOpen: outcome = Outcome::AlreadyOpen; break;
        case registeropenings::Reopening::NotIssued: outcome = Outcome::NotIssued; break;
        case registeropenings::Reopening::NoNumber: outcome = Outcome::Nothing; break;
        }
    } catch (const std::exception& e) {
        outcome = Outcome::Failed;
        // Kept for later: messages wait until the controls are settled and the labels refreshed,
        // so the window behind them is already up to date.
        error = errorText(e);
    }

    // Enter in the field and "Confirmar" both end on "VOLTAR", the next step;
    // Qt would otherwise pass the focus of the disabled field to "&Abrir Novo caixa".
    const bool focusHere = focusWidget() == m_reabrirNumero || focusWidget() == m_btConfirmarReabrir;
    // focusHere has to be worked out before this line, because disabling the focused field moves
    // the focus elsewhere.
    m_reabrirNumero->setEnabled(false);
    m_btConfirmarReabrir->setEnabled(false);
    if (focusHere)
        m_btVoltar->setFocus();
    // Done for every outcome, failure included. A successful reopening has no message of its own,
    // so the labels are how the operator sees it.
    readRegister();
    showRegister();
    if (outcome == Outcome::AlreadyOpen)
        notify(kAlreadyOpen);
    else if (outcome == Outcome::NotIssued)
        notify(QStringLiteral("O caixa %1 não foi aberto neste terminal e não pode ser reaberto.")
                   .arg(m_reabrirNumero->text().trimmed()));
    else if (outcome == Outcome::Failed)
        notify(QStringLiteral("O caixa não foi reaberto.\n") + error);
    m_reopening = false;
}
