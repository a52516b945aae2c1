/*
 * Sets up the serial connection to a weighing scale, tries it out on the spot and hands the
 * weights on. loadSettings() fills the lists from Balanca.INI and salvar() writes them back;
 * Ativar() copies the choices on screen into m_driver and opens the connection, with no save
 * needed first. Readings come back through the driver's weightRead signal to onReading(), which
 * updates the labels, the optional quantity field and the window's own weightRead signal. The
 * buttons follow the driver's state, which updateButtons() asks for, and leaving the window
 * through done() closes the connection.
 */
#include "foundation/UnitSetupBal.h"

#include "kit/FieldRules.h"
#include "kit/HouseColours.h"
#include "kit/UnitBiblioteca.h"
#include "kit/uMensagem.h"
#include "platform/scale/ScaleModels.h"
#include "platform/scale/ScaleProtocol.h"
#include "platform/text/SettingsFile.h"
#include "platform/widgets/FormControls.h"
#include "store/AppPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Cominucação da Balança (Serial)");
const QString kSettingsFile = QStringLiteral("Balanca.INI");
constexpr int kDefaultTimeout = 2000;

// Balanca.INI: the texts of the choices on lines 0 to 5, their list indexes
// on lines 6 to 11, the port on line 12 and its index on line 13.
enum Line {
    ModelText = 0,
    // The names after this one count on from 6, so BaudIndex is 7 and PortIndex 13. salvar()
    // writes the lines by position without using these names, so a change here needs the same
    // change there.
    ModelIndex = 6,
    BaudIndex,
    DataBitsIndex,
    ParityIndex,
    StopBitsIndex,
    HandshakeIndex,
    PortText,
    PortIndex,
    LineCount
};

QComboBox* combo(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

using formcontrols::button;

QLabel* valueLabel(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumHeight(24);
    // Replies and messages are shown character by character; the default format would read text
    // that looks like HTML as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// value() yields an empty text for a line past the end, so a file that is too short gives nullopt
// just like a line that is no number. A stored "-1" is a valid result and stays distinct from a
// missing line, which loadSettings() needs for the port.
std::optional<int> wholeNumber(const QStringList& lines, int line)
{
    bool ok = false;
    const int v = lines.value(line).trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Selects entry `line` of the file in `box`; a missing, non-numeric or
// out-of-range line leaves the box as it was.
void selectFromLine(QComboBox* box, const QStringList& lines, int line)
{
    const auto v = wholeNumber(lines, line);
    if (v && *v >= 0 && *v < box->count())
        box->setCurrentIndex(*v);
}

} // namespace

TFormSetupBal::TFormSetupBal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSetupBal"));
    setWindowTitle(kTitle);
    setModal(true);
    // fromLocalFile() is needed because a bare path such as C:/x would be parsed as a URL with the
    // scheme "c". The result tells openLog() whether to report a failure.
    openFile = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QString());
    frame.caption->setText(kTitle);
    m_outer = frame.outer;
    m_titleBar = frame.titleBar;
    m_content = frame.content;
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(14, 12, 14, 12);

    m_config = new QGroupBox(m_content);
    m_config->setObjectName(QStringLiteral("PanelConfig"));
    auto* grid = new QGridLayout(m_config);
    m_balanca = combo(QStringLiteral("cbBalanca"), scalemodels::names(), m_config);
    // Adding the entries has selected the first one; -1 takes that back, so no model counts as
    // chosen until the file or the user names one. Saving in this state writes -1, which
    // selectFromLine() skips on the next load.
    m_balanca->setCurrentIndex(-1);
    m_porta = combo(QStringLiteral("cbPorta"), ScaleSerialSettings::portNames(), m_config);
    m_porta->setEditable(true);
    // A port typed by hand is used as typed and never joins the list.
    m_porta->setInsertPolicy(QComboBox::NoInsert);
    m_baud = combo(QStringLiteral("cbBaudRate"), ScaleSerialSettings::baudRates(), m_config);
    m_dataBits = combo(QStringLiteral("cbDataBits"), ScaleSerialSettings::dataBitsNames(), m_config);
    m_parity = combo(QStringLiteral("cbParity"), ScaleSerialSettings::parityNames(), m_config);
    m_stopBits = combo(QStringLiteral("cbStopBits"), ScaleSerialSettings::stopBitsNames(), m_config);
    m_handshake = combo(QStringLiteral("cbHandShaking"), ScaleSerialSettings::handshakeNames(), m_config);
    // These defaults are set before loadSettings() runs, so they remain when the file or the line
    // in question is missing or unusable.
    m_baud->setCurrentText(QStringLiteral("9600"));
    m_dataBits->setCurrentText(QStringLiteral("8"));
    m_modelNote = new QLabel(m_config);
    m_modelNote->setObjectName(QStringLiteral("LabelModeloSuporte"));
    m_modelNote->setWordWrap(true);

    const QList<QPair<QString, QWidget*>> fields = {
        {QStringLiteral("Balanca"), m_balanca},   {QStringLiteral("Porta Serial"), m_porta},
        {QStringLiteral("Baud rate"), m_baud},    {QStringLiteral("Data Bits"), m_dataBits},
        {QStringLiteral("Parity"), m_parity},     {QStringLiteral("Stop Bits"), m_stopBits},
        {QStringLiteral("Handshaking"), m_handshake},
    };
    int row = 0;
    for (const auto& [caption, widget] : fields) {
        auto* l = new QLabel(caption, m_config);
        l->setBuddy(widget);
        grid->addWidget(l, row, 0);
        grid->addWidget(widget, row, 1);
        ++row;
    }
    grid->addWidget(m_modelNote, row, 0, 1, 2);
    layout->addWidget(m_config);

    // The time-out, the log name and the monitoring box are not among the lines salvar() writes,
    // so each new window starts with the values given here and at the end of the constructor.
    auto* options = new QGridLayout;
    options->addWidget(new QLabel(QStringLiteral("TimeOut"), m_content), 0, 0);
    m_timeout = new QLineEdit(QString::number(kDefaultTimeout), m_content);
    m_timeout->setObjectName(QStringLiteral("edTimeOut"));
    fieldrules::makeDigitsField(m_timeout, 6);
    options->addWidget(m_timeout, 0, 1);
    options->addWidget(new QLabel(QStringLiteral("Arq.Log:"), m_content), 1, 0);
    m_log = new QLineEdit(QStringLiteral("BalLog.txt"), m_content);
    m_log->setObjectName(QStringLiteral("edLog"));
    options->addWidget(m_log, 1, 1);
    m_btnLog = button(QStringLiteral("..."), QStringLiteral("btnLog"), m_content);
    m_btnLog->setMaximumWidth(32);
    options->addWidget(m_btnLog, 1, 2);
    m_monitorar = new QCheckBox(QStringLiteral("Monitorar a Balança"), m_content);
    m_monitorar->setObjectName(QStringLiteral("chbMonitorar"));
    options->addWidget(m_monitorar, 2, 0, 1, 3);
    layout->addLayout(options);

    auto* actions = new QHBoxLayout;
    m_conectar = button(QStringLiteral("Ativar"), QStringLiteral("btnConectar"), m_content);
    m_lerPeso = button(QStringLiteral("Ler Peso"), QStringLiteral("btnLerPeso"), m_content);
    m_desconectar = button(QStringLiteral("Desativar"), QStringLiteral("btnDesconectar"), m_content);
    for (QPushButton* b : {m_conectar, m_lerPeso, m_desconectar})
        actions->addWidget(b);
    layout->addLayout(actions);

    auto* display = new QGridLayout;
    display->addWidget(new QLabel(QStringLiteral("Ultimo Peso Lido:"), m_content), 0, 0);
    m_pesoLido = valueLabel(QStringLiteral("LabelPesoLido"), m_content);
    display->addWidget(m_pesoLido, 0, 1);
    display->addWidget(new QLabel(QStringLiteral("Ultima Resposta"), m_content), 1, 0);
    m_resposta = valueLabel(QStringLiteral("LabelUltimaResposta"), m_content);
    display->addWidget(m_resposta, 1, 1);
    display->addWidget(new QLabel(QStringLiteral("Mensagem"), m_content), 2, 0);
    m_mensagem = valueLabel(QStringLiteral("LabelMensagem"), m_content);
    m_mensagem->setWordWrap(true);
    // Leaves room for the status texts from statusFor() that have two lines.
    m_mensagem->setMinimumHeight(44);
    display->addWidget(m_mensagem, 2, 1);
    layout->addLayout(display);

    m_salvar = button(QStringLiteral("Confirmar e Salvar"), QStringLiteral("btnSalvar"), m_content);
    layout->addWidget(m_salvar, 0, Qt::AlignRight);

    connect(m_conectar, &QPushButton::clicked, this, [this] {
        QString error;
        if (!Ativar(&error))
            ShowMessageDialog(error, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    });
    connect(m_lerPeso, &QPushButton::clicked, this, [this] {
        QString error;
        if (!LerPeso(&error))
            ShowMessageDialog(error, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    });
    connect(m_desconectar, &QPushButton::clicked, this, &TFormSetupBal::Desativar);
    connect(m_salvar, &QPushButton::clicked, this, &TFormSetupBal::salvar);
    connect(m_btnLog, &QPushButton::clicked, this, &TFormSetupBal::openLog);
    connect(m_monitorar, &QCheckBox::toggled, &m_driver, &ScaleDriver::setMonitoring);
    connect(m_balanca, &QComboBox::currentIndexChanged, this, &TFormSetupBal::updateModelNote);
    // The weight arrives by this signal and not as a return value of LerPeso(), so monitored and
    // requested readings can share one path.
    connect(&m_driver, &ScaleDriver::weightRead, this, &TFormSetupBal::onReading);

    ApplyHouseStyle(this, m_outer, m_content, m_titleBar);
    // Runs after the connections are made, so a stored model also triggers its note.
    loadSettings();
    m_monitorar->setChecked(true);
    // Without a stored model the index never changes and no signal comes, so the note is set once
    // by hand.
    updateModelNote();
    updateButtons();
}

TFormSetupBal::~TFormSetupBal()
{
    // Covers a window that is destroyed without passing through done(). The widgets and m_driver
    // still exist while this body runs.
    m_driver.deactivate();
}

void TFormSetupBal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // While it is being shown the window it is opened from is still the active one.
    const QWidget* from = parentWidget() ? this : QApplication::activeWindow();
    // Applied at every showing, so the colours follow the window it is opened from this time. With
    // neither a parent nor an active window it falls back to itself.
    ApplyHouseColours(houseColoursFor(from ? from : this), m_outer, m_content, m_titleBar);
}

// Names the field that onReading() fills with each quantity. With null, readings reach only the
// labels and the signal.
void TFormSetupBal::setQuantityTarget(QLineEdit* field)
{
    m_target = field;
}

QLineEdit* TFormSetupBal::quantityTarget() const
{
    return m_target;
}

QString TFormSetupBal::settingsFilePath()
{
    // The settings lie under the base folder, whereas a relative log name is resolved against the
    // program folder in logFilePath().
    return settingsPath(apppaths::baseFolder(), kSettingsFile);
}

void TFormSetupBal::loadSettings()
{
    const QString path = settingsFilePath();
    if (!QFileInfo::exists(path))
        return;
    const QStringList lines = readSettingLines(path);
    selectFromLine(m_balanca, lines, ModelIndex);
    selectFromLine(m_baud, lines, BaudIndex);
    selectFromLine(m_dataBits, lines, DataBitsIndex);
    selectFromLine(m_parity, lines, ParityIndex);
    selectFromLine(m_stopBits, lines, StopBitsIndex);
    selectFromLine(m_handshake, lines, HandshakeIndex);
    selectFromLine(m_porta, lines, PortIndex);
    // A port typed by hand (index -1) comes back from its text, so that a
    // USB adapter's device survives a restart.
    const QString typed = lines.value(PortText).trimmed();
    if (wholeNumber(lines, PortIndex) == -1 && !typed.isEmpty())
        m_porta->setCurrentText(typed);
}

int TFormSetupBal::portIndex() const
{
    // Searches by text because typing into an editable list can leave currentIndex() on the entry
    // selected before. The match ignores case: with COM3 in the list, a typed "com3 " gives the
    // index of COM3, while an unlisted name gives -1.
    return m_porta->findText(m_porta->currentText().trimmed(), Qt::MatchFixedString);
}

void TFormSetupBal::salvar()
{
    QStringList lines;
    // The sequence of these values is the file format: six texts, the six indexes in the same
    // order, then the port text and its index.
    lines << (m_balanca->currentIndex() >= 0 ? m_balanca->currentText() : QString()) << m_baud->currentText()
          << m_dataBits->currentText() << m_parity->currentText() << m_stopBits->currentText()
          << m_handshake->currentText();
    for (const QComboBox* box : {m_balanca, m_baud, m_dataBits, m_parity, m_stopBits, m_handshake})
        lines << QString::number(box->currentIndex());
    lines << m_porta->currentText().trimmed() << QString::number(portIndex());

    const QString path = settingsFilePath();
    QString error;
    if (!writeSettingsFile(path, lines, &error)) {
        ShowMessageDialog(QStringLiteral("As configurações da balança não foram gravadas em %1.\n%2").arg(path, error),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        return;
    }
    // accept() ends in done(), so a successful save also disconnects the scale. After a failed
    // write the window stays open and the connection is left as it is.
    accept();
}

int TFormSetupBal::timeoutMs() const
{
    bool ok = false;
    const int v = m_timeout->text().trimmed().toInt(&ok);
    // Empty text, zero, a negative number or one too large for an int gives 2000; "1500" gives
    // 1500.
    return ok && v > 0 ? v : kDefaultTimeout;
}

// An empty name gives an empty path. The default BalLog.txt becomes a file in the program folder,
// and an absolute path is taken as it stands.
QString TFormSetupBal::logFilePath() const
{
    const QString name = m_log->text().trimmed();
    if (name.isEmpty())
        return {};
    if (QDir::isAbsolutePath(name))
        return name;
    return QDir(apppaths::programFolder()).filePath(name);
}

void TFormSetupBal::openLog()
{
    const QString path = logFilePath();
    // The path comes from the field as it reads now, which may differ from the log file given to
    // the driver at the last Ativar().
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        ShowMessageDialog(QStringLiteral("Arquivo de log não encontrado: %1").arg(path), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), this);
        return;
    }
    if (!openFile(path))
        ShowMessageDialog(QStringLiteral("Não foi possível abrir o arquivo de log: %1").arg(path),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}

bool TFormSetupBal::Ativar(QString* error)
{
    // Checked before anything else, so a refused time-out leaves an existing connection untouched.
    if (refusedTimeout(error))
        return false;
    // Any earlier connection is closed before the driver receives new settings.
    m_driver.deactivate();
    ScaleSerialSettings settings;
    settings.port = m_porta->currentText().trimmed();
    settings.baudRate = m_baud->currentText().toInt();
    settings.dataBits = m_dataBits->currentText().toInt();
    // Parity, stop bits and handshake are passed as list positions, whereas baud rate and data
    // bits are passed as the numbers shown. The order of those three name lists is therefore part
    // of their meaning.
    settings.parity = m_parity->currentIndex();
    settings.stopBits = m_stopBits->currentIndex();
    settings.handshake = m_handshake->currentIndex();
    // Passes the position in scalemodels::names(), or -1 while no model is chosen.
    m_driver.setModel(m_balanca->currentIndex());
    m_driver.setSerialSettings(settings);
    m_driver.setLogFile(logFilePath());
    m_driver.setReadTimeout(timeoutMs());
    m_driver.setMonitoring(m_monitorar->isChecked());

    QString message;
    const bool ok = m_driver.activate(&message);
    // The buttons follow the scale: a failed reconnection leaves it disconnected.
    updateButtons();
    if (!ok)
        showFailure(message);
    // The caller may pass null. Otherwise the driver's message is copied on success too, so the
    // return value decides and not whether the text is empty.
    if (error)
        *error = message;
    return ok;
}

// A time-out the field does not take ("2,5", "abc") is refused naming it, never read as the default.
bool TFormSetupBal::refusedTimeout(QString* error)
{
    // An empty text means the field is acceptable. The result is true for a refusal, which is why
    // Ativar() and LerPeso() return false on it.
    const QString refusal = fieldrules::refusal(m_timeout, QStringLiteral("TimeOut"));
    if (refusal.isEmpty())
        return false;
    showFailure(refusal);
    if (error)
        *error = refusal;
    return true;
}

bool TFormSetupBal::LerPeso(QString* error)
{
    if (refusedTimeout(error))
        return false;
    QString message;
    // The time-out field lies outside m_config and stays editable while connected, so its value is
    // taken anew for each request and a change needs no reconnection.
    m_driver.setReadTimeout(timeoutMs());
    const bool ok = m_driver.requestWeight(timeoutMs(), &message);
    if (!ok)
        showFailure(message);
    if (error)
        *error = message;
    return ok;
}

void TFormSetupBal::Desativar()
{
    m_driver.deactivate();
    updateButtons();
}

void TFormSetupBal::done(int result)
{
    // Confirming, cancelling and closing a visible dialog all end in done(), so disconnecting here
    // covers each of them. The buttons are reset as well, ready for the window to be shown again.
    Desativar();
    QDialog::done(result);
}

// Shows the text in the window and signals it, but opens no message box; the button handlers do
// that, so other callers of Ativar() and LerPeso() are not interrupted.
void TFormSetupBal::showFailure(const QString& message)
{
    m_mensagem->setText(message);
    emit scaleFailed(message);
}

void TFormSetupBal::updateButtons()
{
    const bool active = m_driver.isActive();
    m_conectar->setEnabled(!active);
    // Locks the model and the serial settings while connected, so the choices on screen remain
    // those the driver was given.
    m_config->setEnabled(!active);
    m_desconectar->setEnabled(active);
    m_lerPeso->setEnabled(active);
}

void TFormSetupBal::updateModelNote()
{
    const int index = m_balanca->currentIndex();
    // Such a model stays selectable, so that a stored choice survives, but says it cannot be read.
    const QString reason = scalemodels::unsupportedReason(index);
    // An empty reason means the model can be used, and it clears a note left by the one selected
    // before.
    m_modelNote->setText(reason.isEmpty() ? QString()
                                          : QStringLiteral("Modelo não suportado por este sistema: %1.").arg(reason));
}

QString TFormSetupBal::statusText() const
{
    return m_mensagem->text();
}

// Zero and negative weights give a plain "0"; a positive one is formatted with three decimals.
QString TFormSetupBal::quantityTextFor(Currency weight)
{
    return weight > Currency() ? formatNumber(QStringLiteral("##0.000"), weight) : QStringLiteral("0");
}

QString TFormSetupBal::statusFor(const ScaleReading& reading)
{
    // A reading with status Weight but a weight of zero or less is not reported as OK; its text is
    // chosen by the code below, as for a failure.
    if (reading.status == ScaleReading::Status::Weight && reading.weight > Currency())
        return QStringLiteral("Leitura OK !");
    switch (reading.code()) {
    case ScaleReading::OverloadCode:
        return QStringLiteral("Sobrepeso !");
    case ScaleReading::NegativeCode:
        return QStringLiteral("Peso Negativo !");
    case ScaleReading::UnstableCode:
        return QStringLiteral("Peso Instavel ! \nTente Nova Leitura");
    case ScaleReading::TimeoutCode:
        return QStringLiteral("TimeOut !\nColoque o produto sobre a Balança!");
    case ScaleReading::BadReplyCode:
        return QStringLiteral("Resposta não reconhecida !\nConfira o modelo da balança");
    case ScaleReading::PortErrorCode:
    // A code without a case of its own gets the port error text, with the reading's error
    // appended.
    default:
        return QStringLiteral("Erro na porta da balança !\n") + reading.error;
    }
}

void TFormSetupBal::onReading(const ScaleReading& reading)
{
    updateButtons(); // an unplugged scale has just been disconnected
    // A failed reading counts as zero, whatever its weight field holds.
    const Currency weight = reading.status == ScaleReading::Status::Weight ? reading.weight : Currency();
    m_pesoLido->setText(formatNumber(QStringLiteral("##0.000"), weight));
    m_resposta->setText(readableReply(reading.reply));
    // The label above shows the weight as read, but what is passed on never falls below zero: a
    // reading of -0.2 appears as such in the label, while the stored weight is 0 and the quantity
    // "0".
    m_lastWeight = weight > Currency() ? weight : Currency();
    m_lastQuantity = quantityTextFor(weight);
    // A failed reading overwrites the field with "0" too, so the quantity of an earlier product
    // does not stay behind.
    if (m_target) {
        m_target->setText(m_lastQuantity);
        m_target->setFocus();
    }
    // Every reading sets the status, so a stale "Leitura OK !" never sits beside a zero.
    m_mensagem->setText(statusFor(reading));
    // Emitted last and for failed readings as well, so a receiver that calls statusText() already
    // finds the text of this reading.
    emit weightRead(m_lastWeight, m_lastQuantity, m_mensagem->text());
}
