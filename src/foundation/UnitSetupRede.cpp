/*
 * Lets the user declare this computer the server or a terminal and stores that choice as two lines
 * of a settings file, the address first and the role digit second. The constructor builds the
 * widgets and then calls loadFile(), which turns the stored lines into a checked role button and
 * an address. Every change of role goes through applyRole(), which makes the address field, the
 * texts and the enabled state agree with the button. FTerminalIP remembers the terminal's address
 * while the field shows the loopback address. salvar() checks the input, writes the file and only
 * then closes the window and calls endProgram.
 */
#include "foundation/UnitSetupRede.h"

#include "kit/ChoiceBox.h"
#include "platform/widgets/EnterAsTab.h"

#include "kit/FieldRules.h"
#include "kit/HouseColours.h"
#include "kit/uMensagem.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Besides being the address saved for a server, this value is the mark by which applyRole() knows
// that the field holds no address worth remembering.
const QString kLocalAddress = QStringLiteral("127.0.0.1");
constexpr int kAddressLength = 15; // "255.255.255.255"
const QString kFileName = QStringLiteral("SetupRede.ini");

void showBox(QWidget* parent, const QString& text)
{
    ShowMessageDialog(text, QStringLiteral("Configuração de rede"), QStringLiteral("1"), parent);
}

QLabel* label(const QString& text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

} // namespace

TFormSetupRede::TFormSetupRede(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSetupRede"));
    setWindowTitle(QStringLiteral("Configuração de rede"));
    setModal(true);
    // exit() returns to its caller and the event loops end afterwards, so salvar() still runs to
    // its end after this call.
    endProgram = [] { QCoreApplication::exit(0); };

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("CONFIGURACAO DE REDE"));
    frame.outer->setObjectName(QStringLiteral("PanelBorda"));
    frame.titleBar->setObjectName(QStringLiteral("PanelTitulo"));
    frame.content->setObjectName(QStringLiteral("PanelConteudo"));
    m_titleBar = frame.titleBar;

    auto* layout = new QVBoxLayout(frame.content);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);

    layout->addWidget(label(QStringLiteral("Escolha como este computador será usado. Em um terminal, informe o "
                                           "endereço do computador servidor."),
                            QStringLiteral("LabelInstrucao"), frame.content));

    auto* roleBox = new QGroupBox(QStringLiteral("Este computador é:"), frame.content);
    roleBox->setObjectName(QStringLiteral("RadioFuncao"));
    auto* roleLayout = new QHBoxLayout(roleBox);
    m_terminal = new QRadioButton(QStringLiteral("Terminal"), roleBox);
    m_terminal->setObjectName(QStringLiteral("RadioTerminal"));
    m_servidor = new QRadioButton(QStringLiteral("Servidor"), roleBox);
    m_servidor->setObjectName(QStringLiteral("RadioServidor"));
    roleLayout->addWidget(m_terminal);
    roleLayout->addWidget(m_servidor);
    roleLayout->addStretch(1);
    // The group makes the two buttons exclusive, and their ids are the values of the Role enum.
    m_roles = new QButtonGroup(this);
    m_roles->addButton(m_terminal, Terminal);
    m_roles->addButton(m_servidor, Servidor);
    choiceGroup(m_roles);
    layout->addWidget(roleBox);

    m_ipCaption = label(QStringLiteral("IPv4 do computador servidor"), QStringLiteral("LabelIP"), frame.content);
    layout->addWidget(m_ipCaption);
    m_ip = new QLineEdit(frame.content);
    m_ip->setObjectName(QStringLiteral("EditIP"));
    // Every key is kept; what is no address is refused on saving.
    fieldrules::makeTextField(m_ip, kAddressLength);
    // The field is disabled in the server role; the button colour then shows that the loopback
    // address cannot be edited.
    m_ip->setStyleSheet(QStringLiteral("QLineEdit { background-color: palette(base); }"
                                       "QLineEdit:disabled { background-color: palette(button); }"));
    // Enter here saves, through the default button, rather than moving on.
    SetEnterAsTab(m_ip, false);
    m_ipCaption->setBuddy(m_ip);
    layout->addWidget(m_ip);

    m_modePanel = new QFrame(frame.content);
    m_modePanel->setObjectName(QStringLiteral("PanelModo"));
    m_modePanel->setFrameShape(QFrame::StyledPanel);
    auto* modeLayout = new QVBoxLayout(m_modePanel);
    m_modeTitle = label(QString(), QStringLiteral("LabelModoTitulo"), m_modePanel);
    QFont bold = m_modeTitle->font();
    bold.setBold(true);
    m_modeTitle->setFont(bold);
    m_modeText = label(QString(), QStringLiteral("LabelModoTexto"), m_modePanel);
    modeLayout->addWidget(m_modeTitle);
    modeLayout->addWidget(m_modeText);
    layout->addWidget(m_modePanel);

    m_hint = label(QString(), QStringLiteral("LabelDica"), frame.content);
    layout->addWidget(m_hint);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    m_voltar = new QPushButton(QStringLiteral("VOLTAR"), frame.content);
    m_voltar->setObjectName(QStringLiteral("BtVoltar"));
    // Push buttons in a dialog are auto-default, so this one would take Enter while it has the
    // focus. With that switched off, Enter stays with the default button below.
    m_voltar->setAutoDefault(false);
    m_salvar = new QPushButton(QStringLiteral("SALVAR CONFIGURAÇÃO"), frame.content);
    m_salvar->setObjectName(QStringLiteral("BtSalvar"));
    m_salvar->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(m_voltar);
    buttons->addWidget(m_salvar);
    layout->addLayout(buttons);

    connect(m_salvar, &QPushButton::clicked, this, &TFormSetupRede::salvar);
    connect(m_voltar, &QPushButton::clicked, this, &QDialog::reject);
    // idClicked comes from clicks and not from setChecked(), so a role set by code does not grab
    // the focus as a user's choice does.
    connect(m_roles, &QButtonGroup::idClicked, this, [this](int) { roleChangedByUser(); });

    ApplyHouseStyle(this, frame.outer, frame.content, frame.titleBar);
    paintHouseBackground(m_modePanel, houseColoursFor(this).background.lighter(106));
    m_titleBar->installEventFilter(this);
    resize(480, 430);

    // Must stay last: it writes to the role buttons, the address field and the text labels, which
    // are null until the code above has made them.
    loadFile();
}

std::optional<QString> TFormSetupRede::normaliseIPv4(const QString& text)
{
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    QStringList numbers;
    for (const QString& part : parts) {
        if (part.isEmpty())
            return std::nullopt;
        int value = 0;
        for (QChar c : part) {
            // Only ASCII digits: other scripts' digits are not an address.
            if (c < u'0' || c > u'9')
                return std::nullopt;
            // The value is at most 255 before each step, so it can reach 2559 at most and never
            // overflows, however long the part is. "300" goes 3, 30, 300 and is refused at the
            // last digit.
            value = value * 10 + (c.unicode() - u'0');
            if (value > 255) // digits only ever make it larger
                return std::nullopt;
        }
        numbers << QString::number(value);
    }
    return numbers.join(u'.');
}

// Whatever is not explicitly the server counts as a terminal.
TFormSetupRede::Role TFormSetupRede::role() const
{
    return m_servidor->isChecked() ? Servidor : Terminal;
}

void TFormSetupRede::loadFile()
{
    FTerminalIP.clear();
    Role found = Servidor;
    const QString path = settingsPath(apppaths::settingsFolder(), kFileName);
    if (QFileInfo::exists(path)) {
        QString error;
        // An unreadable file gives no list at all, which differs from an empty file: that one is
        // read as a terminal without an address.
        const std::optional<QStringList> read = tryReadSettingLines(path, &error);
        if (!read) {
            showBox(this, QStringLiteral("Não foi possível ler a configuração de rede.\r\n\r\n") + error +
                              QStringLiteral("\r\n\r\n") + QStringLiteral("A configuração padrão de servidor será exibida."));
        } else {
            const QStringList& lines = *read;
            // The size test must come first, because lines[1] may not be read from a shorter list.
            // value(0) further down needs no such test, since it gives an empty string when there
            // is no line.
            if (lines.size() >= 2 && lines[1].trimmed() == QLatin1String("1")) {
                found = Servidor;
            } else {
                found = Terminal;
                FTerminalIP = lines.value(0).trimmed();
            }
        }
    }

    // The group stays silent while the stored role is put on the screen; applyRole() is called
    // directly once button and address are both set.
    const QSignalBlocker block(m_roles);
    if (found == Servidor) {
        m_servidor->setChecked(true);
        m_ip->setText(kLocalAddress);
    } else {
        m_terminal->setChecked(true);
        m_ip->setText(FTerminalIP);
    }
    applyRole();
}

void TFormSetupRede::applyRole()
{
    const bool local = m_ip->text().trimmed().compare(kLocalAddress, Qt::CaseInsensitive) == 0;
    if (role() == Terminal) {
        // Only the loopback address is replaced, so a click on the terminal button when it is
        // already checked leaves the typed text alone.
        if (local)
            m_ip->setText(FTerminalIP);
        m_modeTitle->setText(QStringLiteral("Computador terminal"));
        m_modeText->setText(QStringLiteral("Informe o IPv4 do computador servidor na rede local. O servidor deve "
                                           "estar ligado e acessível por este terminal."));
        m_hint->setText(QStringLiteral("Exemplo: 192.168.1.10"));
        m_ip->setEnabled(true);
        m_ipCaption->setEnabled(true);
    } else {
        // Without this test a second click on the server button would overwrite the remembered
        // address with 127.0.0.1.
        if (!local)
            FTerminalIP = m_ip->text().trimmed();
        m_ip->setText(kLocalAddress);
        m_modeTitle->setText(QStringLiteral("Computador servidor"));
        m_modeText->setText(QStringLiteral("O endereço local será usado automaticamente. Verifique se o Firebird "
                                           "está instalado e se a porta TCP 3050 está liberada no Firewall do "
                                           "Windows."));
        m_hint->setText(QStringLiteral("Endereço local definido automaticamente."));
        m_ip->setEnabled(false);
        m_ipCaption->setEnabled(false);
    }
}

void TFormSetupRede::roleChangedByUser()
{
    // Comes before the focus calls because a disabled field cannot take the focus, and it is
    // applyRole() that enables it.
    applyRole();
    if (m_ip->isEnabled()) {
        focusAddress(true);
        // Arrow keys on the role buttons move the focus after the click that
        // brought us here, so claim it again once they are done.
        QTimer::singleShot(0, this, [this] {
            // Tested again because the role may have gone back to server before the timer fires.
            // The timer is bound to this window, so the call is dropped if the window is destroyed
            // first.
            if (m_ip->isEnabled())
                focusAddress(true);
        });
    }
}

void TFormSetupRede::focusAddress(bool select)
{
    m_ip->setFocus(Qt::OtherFocusReason);
    if (select)
        m_ip->selectAll();
}

// The role is already loaded at this point, so the enabled state tells where typing starts: in the
// address for a terminal, on the save button for a server.
void TFormSetupRede::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_ip->isEnabled())
        focusAddress(true);
    else
        m_salvar->setFocus(Qt::OtherFocusReason);
}

bool TFormSetupRede::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_titleBar) {
        // The window has no frame of its own: the title bar moves it.
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_dragging = true;
                // Keeps the distance from the window's corner to the pointer, so the window does
                // not jump when dragged. With the corner at (100, 100) and a press at (150, 110)
                // the offset is (50, 10); moving the pointer to (200, 160) puts the corner at
                // (150, 150).
                m_dragOffset = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
                return true;
            }
        } else if (event->type() == QEvent::MouseMove && m_dragging) {
            move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_dragOffset);
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The release is not consumed; it only ends the drag and goes on to the base class.
            m_dragging = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Nothing is written until all checks have passed, and each refusal or failure leaves the window
// open with the user's input.
void TFormSetupRede::salvar()
{
    // These defaults are the complete answer for a server, which therefore skips the address
    // checks.
    QString address = kLocalAddress;
    QString roleDigit = QStringLiteral("1");
    if (role() == Terminal) {
        const QString typed = m_ip->text().trimmed();
        if (typed.isEmpty()) {
            showBox(this, QStringLiteral("Informe o endereço IPv4 do computador servidor."));
            focusAddress(false);
            return;
        }
        if (const QString r = fieldrules::refusal(m_ip, QStringLiteral("IPv4 do computador servidor")); !r.isEmpty()) {
            showBox(this, r);
            focusAddress(true);
            return;
        }
        const std::optional<QString> normalised = normaliseIPv4(typed);
        if (!normalised) {
            showBox(this, QStringLiteral("O endereço informado não é um IPv4 válido.\r\nUse quatro números entre 0 e 255, "
                                         "por exemplo: 192.168.1.10."));
            focusAddress(true);
            return;
        }
        if (normalised->startsWith(QLatin1String("127.")) || *normalised == QLatin1String("0.0.0.0") ||
            *normalised == QLatin1String("255.255.255.255")) {
            showBox(this, QStringLiteral("Esse endereço aponta para o próprio terminal.\r\nInforme o IPv4 do computador "
                                         "servidor na rede local."));
            focusAddress(true);
            return;
        }
        // The field and the remembered address take the normalised form before the write, so after
        // a failed save the window shows exactly the address that was tried.
        m_ip->setText(*normalised);
        FTerminalIP = *normalised;
        address = *normalised;
        roleDigit = QStringLiteral("0");
    }

    const QString folder = apppaths::settingsFolder();
    QString error;
    // Stays false when the folder cannot be made, so both kinds of failure end in the same
    // message. mkpath() also succeeds when the folder already exists. The lines are written in the
    // order loadFile() expects: address, then role digit.
    bool saved = false;
    if (!QDir().mkpath(folder))
        error = QStringLiteral("Não foi possível criar a pasta de configuração %1.").arg(QDir::toNativeSeparators(folder));
    else
        saved = writeSettingsFile(settingsPath(folder, kFileName), {address, roleDigit}, &error);
    if (!saved) {
        showBox(this, QStringLiteral("Não foi possível salvar a configuração de rede.\r\n\r\n") + error);
        return;
    }

    showBox(this, QStringLiteral("Configuração de rede salva com sucesso.\r\nO sistema será encerrado para aplicar a nova "
                                 "configuração."));
    accept();
    // Calling an empty std::function would throw, so clearing endProgram is a valid way to keep
    // the program running.
    if (endProgram)
        endProgram();
}
