/*
 * Runs one read at a time against a scale on a serial port. activate() picks the model's profile
 * and opens the port; requestWeight() or the poll timer then starts a read through startRead().
 * The read ends in onReadyRead(), onTimeout() or onPortError(), which hand their result to
 * finish(), where it is decided whether weightRead() is emitted. m_pending marks a read under way
 * and m_asked one that must be reported, so the paths share these two flags and must leave them
 * cleared when a read is over.
 */
#include "platform/scale/ScaleDriver.h"

#include "platform/scale/ScaleModels.h"
#include "platform/scale/ScaleProtocol.h"

#include <QSerialPort>

namespace {

// An answer this long without a complete frame is not coming from a scale of this family.
constexpr qsizetype kMaxBuffer = 256;

// Lets a caller set the message and return false in one statement; `error` may be null.
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// `index` is a position in the settings' list of parities; a value outside 1 to 4 means no parity.
QSerialPort::Parity parityOf(int index)
{
    switch (index) {
    case 1:
        return QSerialPort::OddParity;
    case 2:
        return QSerialPort::EvenParity;
    case 3:
        return QSerialPort::MarkParity;
    case 4:
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits stopBitsOf(int index)
{
    switch (index) {
    case 1:
        return QSerialPort::OneAndHalfStop;
    case 2:
        return QSerialPort::TwoStop;
    default: // the list's empty last entry included
        return QSerialPort::OneStop;
    }
}

} // namespace

ScaleDriver::ScaleDriver(QObject* parent) : QObject(parent)
{
    m_pollTimer.setInterval(200);
    connect(&m_pollTimer, &QTimer::timeout, this, &ScaleDriver::poll);
    m_timeoutTimer.setSingleShot(true);
    connect(&m_timeoutTimer, &QTimer::timeout, this, &ScaleDriver::onTimeout);
}

ScaleDriver::~ScaleDriver()
{
    // deactivate() only schedules the port's deletion, but the port is a child of this object, so
    // QObject's destructor deletes it.
    deactivate();
}

bool ScaleDriver::isActive() const
{
    return m_port && m_port->isOpen();
}

bool ScaleDriver::activate(QString* error)
{
    // Runs before the checks, so an activation that fails for whatever reason leaves the driver
    // inactive and not on the old port.
    deactivate();
    const QStringList& names = scalemodels::names();
    if (!scalemodels::isChosen(m_model))
        return fail(error, QStringLiteral("Nenhum modelo de balança escolhido."));
    const auto profile = scalemodels::profileOf(m_model);
    if (!profile)
        return fail(error, QStringLiteral("O modelo de balança %1 não é suportado por este sistema: %2.")
                               .arg(names[m_model], scalemodels::unsupportedReason(m_model)));
    // The stream carries the framing of the new model, request included, and startRead() takes the
    // request from it.
    m_stream = scaleprotocol::Stream(*profile);

    const QString device = serialDevicePath(m_settings.port);
    if (device.isEmpty())
        return fail(error, QStringLiteral("Nenhuma porta serial informada para a balança."));

    // The port stays in a local until it is fully set up: m_port remains null on the failing
    // paths, and errors raised while opening do not reach onPortError().
    auto* port = new QSerialPort(this);
    port->setPortName(device);
    if (!port->open(QIODevice::ReadWrite)) {
        // The text is built before the delete because errorString() belongs to the port.
        const QString message = QStringLiteral("Não foi possível abrir a porta %1 (%2) da balança:\n%3")
                                    .arg(m_settings.port.trimmed(), device, port->errorString());
        delete port;
        m_log.note(message);
        return fail(error, message);
    }
    const bool handshakeOk =
        m_settings.handshake == ScaleSerialSettings::XonXoff ? port->setFlowControl(QSerialPort::SoftwareControl)
        : m_settings.handshake == ScaleSerialSettings::RtsCts ? port->setFlowControl(QSerialPort::HardwareControl)
                                                               : port->setFlowControl(QSerialPort::NoFlowControl);
    // The chain stops at the first setting refused, so errorString() below speaks of that one.
    const bool ok = handshakeOk && port->setBaudRate(m_settings.baudRate) &&
                    port->setDataBits(QSerialPort::DataBits(m_settings.dataBits)) &&
                    port->setParity(parityOf(m_settings.parity)) && port->setStopBits(stopBitsOf(m_settings.stopBits));
    if (!ok) {
        const QString message = QStringLiteral("A porta %1 (%2) não aceitou a configuração da balança:\n%3")
                                    .arg(m_settings.port.trimmed(), device, port->errorString());
        port->close();
        delete port;
        m_log.note(message);
        return fail(error, message);
    }
    // Without hardware flow control the scale still expects its control lines
    // raised; a DTR/DSR scale only needs DTR on.
    if (m_settings.handshake != ScaleSerialSettings::RtsCts)
        port->setRequestToSend(true);
    port->setDataTerminalReady(true);
    // Drops what was buffered before the driver was listening.
    port->clear();

    m_port = port;
    connect(m_port, &QSerialPort::readyRead, this, &ScaleDriver::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &ScaleDriver::onPortError);
    // Forgetting the last report makes the first reading after an activation reach the caller even
    // when it equals the one before.
    m_lastReported.reset();
    m_log.note(QStringLiteral("Ativada: %1 (%2) em %3, %4 %5 %6 %7")
                   .arg(names[m_model], scaleprotocol::familyName(profile->family), device)
                   .arg(m_settings.baudRate)
                   .arg(m_settings.dataBits)
                   .arg(ScaleSerialSettings::parityNames().value(m_settings.parity),
                        ScaleSerialSettings::stopBitsNames().value(m_settings.stopBits)));
    // Monitoring may have been switched on while the port was closed; its timer starts here.
    updatePolling();
    return true;
}

void ScaleDriver::deactivate()
{
    m_pollTimer.stop();
    m_timeoutTimer.stop();
    // A read under way is dropped here without a weightRead(); onPortError() therefore calls
    // finish() itself after deactivating.
    m_pending = false;
    m_asked = false;
    m_stream.reset();
    if (m_port) {
        QSerialPort* port = m_port;
        // Cleared before the port is disconnected and closed, so isActive() is already false
        // should anything be called meanwhile.
        m_port = nullptr;
        port->disconnect(this);
        if (port->isOpen())
            port->close();
        // Deleted later, since this can run inside a slot called by the port's own signal.
        port->deleteLater();
        m_log.note(QStringLiteral("Desativada"));
    }
    m_log.close();
}

void ScaleDriver::setMonitoring(bool on)
{
    m_monitoring = on;
    updatePolling();
}

void ScaleDriver::setPollInterval(int ms)
{
    m_pollTimer.setInterval(ms);
}

void ScaleDriver::updatePolling()
{
    if (m_monitoring && isActive())
        m_pollTimer.start();
    else
        m_pollTimer.stop();
}

// True means that the read was started. A write that fails at once is reported through
// weightRead() before this returns, so the caller must be connected beforehand.
bool ScaleDriver::requestWeight(int timeoutMs, QString* error)
{
    if (!isActive())
        return fail(error, QStringLiteral("A balança não está ativa."));
    if (m_pending) {
        // A monitoring read is already on its way: its answer is the one asked for.
        m_asked = true;
        // The joined read now runs on the caller's time-out, counted from this moment, in place of
        // the monitoring one.
        m_timeoutTimer.start(timeoutMs);
        return true;
    }
    startRead(true, timeoutMs);
    return true;
}

void ScaleDriver::poll()
{
    // A tick that finds a read under way is skipped, so an interval shorter than the scale's
    // answer does not pile up requests.
    if (isActive() && !m_pending)
        startRead(false, m_readTimeout);
}

// Needs an open port and no read under way; requestWeight() and poll() check both. The flags are
// set first because the port calls below can end the read from inside.
void ScaleDriver::startRead(bool asked, int timeoutMs)
{
    m_pending = true;
    m_asked = asked;
    m_stream.reset();
    // Whatever is left from an answer that came too late would be taken for
    // this one; a scale that transmits by itself starts again on a whole frame.
    m_port->clear(QSerialPort::Input);
    // A failing port reports through errorOccurred, which ends the read (and
    // may close the port) before the call returns.
    if (!m_pending)
        return;
    const QByteArray request = m_stream.profile().request;
    if (!request.isEmpty()) {
        m_log.sent(request);
        const qint64 written = m_port->write(request);
        if (!m_pending)
            return;
        if (written != request.size()) {
            ScaleReading r;
            r.status = ScaleReading::Status::PortError;
            r.error = m_port->errorString();
            // Makes finish() report the failed write even for a monitoring read that repeats the
            // last error.
            m_asked = true;
            finish(r);
            return;
        }
    }
    // Reached with an empty request too: for a scale that transmits by itself, the read is just
    // this wait.
    m_timeoutTimer.start(timeoutMs);
}

void ScaleDriver::onReadyRead()
{
    if (!m_port)
        return;
    const QByteArray bytes = m_port->readAll();
    if (bytes.isEmpty())
        return;
    // A scale that transmits by itself is heard only while a read waits;
    // otherwise its stream would fill the log.
    if (!m_pending) {
        // readAll() has already drained the bytes, so they are logged but cannot mix with the next
        // read.
        if (!m_stream.profile().request.isEmpty())
            m_log.received(bytes); // a late answer
        return;
    }
    m_log.received(bytes);
    if (auto reading = m_stream.feed(bytes)) {
        finish(*reading);
        return;
    }
    // Checked after feed() has removed the complete frames, so the size counts bytes that formed
    // none. More than 256 of them end the read without waiting for the time-out.
    if (m_stream.pending().size() > kMaxBuffer) {
        ScaleReading r;
        r.status = ScaleReading::Status::BadReply;
        r.reply = m_stream.pending();
        finish(r);
    }
}

void ScaleDriver::onTimeout()
{
    if (!m_pending)
        return;
    ScaleReading r;
    // Bytes that never made a frame mean a scale speaking another protocol, not a
    // silent one; weights that never settled, a scale that kept moving.
    if (m_stream.unsettled()) {
        r = *m_stream.unsettled();
        r.status = ScaleReading::Status::Unstable;
        // Zeroed so that a weight that did not settle is not passed on as a value.
        r.weight = Currency();
    } else {
        r.status = m_stream.pending().isEmpty() ? ScaleReading::Status::Timeout : ScaleReading::Status::BadReply;
        r.reply = m_stream.pending();
    }
    m_log.note(r.status == ScaleReading::Status::Timeout    ? QStringLiteral("Sem resposta no tempo limite")
               : r.status == ScaleReading::Status::Unstable ? QStringLiteral("Peso não estabilizou")
                                                            : QStringLiteral("Resposta não reconhecida"));
    finish(r);
}

void ScaleDriver::onPortError()
{
    if (!m_port || m_port->error() == QSerialPort::NoError || m_port->error() == QSerialPort::TimeoutError)
        return;
    const bool gone = m_port->error() == QSerialPort::ResourceError;
    // Copied before clearError(), which resets the text. clearError() also emits errorOccurred
    // again, with NoError, and the first check of this slot drops that call.
    const QString text = m_port->errorString();
    m_log.note(QStringLiteral("Erro na porta: ") + text);
    m_port->clearError();
    // A scale unplugged while nobody was asking must still be heard of.
    if (!m_pending && !gone)
        return;
    ScaleReading r;
    r.status = ScaleReading::Status::PortError;
    r.error = text;
    // Must be taken before deactivate(), which empties the stream.
    r.reply = m_stream.pending();
    if (gone)
        deactivate();
    // Set after deactivate(), which clears it, so that the error is reported whether or not
    // somebody asked.
    m_asked = true;
    finish(r);
}

// Ends a read whatever its outcome. The state is cleared and the result stored before the signal
// goes out, so a slot connected to weightRead() can ask for the next weight at once.
void ScaleDriver::finish(ScaleReading reading)
{
    m_timeoutTimer.stop();
    m_pending = false;
    m_stream.reset();
    m_last = reading;
    // While monitoring, 1.250 read twice in a row is emitted once; with m_asked set, the second
    // one is emitted too.
    const bool report = m_asked || !m_lastReported || !m_lastReported->sameAs(reading);
    m_asked = false;
    if (!report)
        return;
    m_lastReported = reading;
    emit weightRead(reading);
}
