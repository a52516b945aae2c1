#pragma once

#include "platform/scale/ScaleLog.h"
#include "platform/scale/ScaleProtocol.h"
#include "platform/scale/ScaleReading.h"
#include "platform/scale/ScaleSerialSettings.h"

#include <QObject>
#include <QTimer>

#include <optional>

class QSerialPort;

// A counter scale on a serial port. Everything runs on the caller's thread:
// the port is read as data arrives and the time-outs are timers, so a reading
// never blocks the screen.
//
// A read sends the model's request (nothing, for a scale that transmits by
// itself) and takes the last complete frame that arrives; weightRead()
// reports it, or a time-out, or an answer that could not be understood.
// While monitoring, the driver asks by itself every pollInterval() and reports
// only readings that differ from the last one reported; a read the caller asks
// for is always reported.
class ScaleDriver : public QObject {
    Q_OBJECT
public:
    explicit ScaleDriver(QObject* parent = nullptr);
    ~ScaleDriver() override;

    // Taken at the next activate().
    void setModel(int index) { m_model = index; }
    int model() const { return m_model; }
    void setSerialSettings(const ScaleSerialSettings& settings) { m_settings = settings; }
    const ScaleSerialSettings& serialSettings() const { return m_settings; }
    void setLogFile(const QString& path) { m_log.setPath(path); }
    QString logFile() const { return m_log.path(); }

    // Opens and sets up the port for the chosen model; an active driver is
    // deactivated first. False with a message in Portuguese when the model is
    // none or not supported, or the port cannot be opened or set up.
    bool activate(QString* error = nullptr);
    void deactivate();
    bool isActive() const;

    void setMonitoring(bool on);
    bool isMonitoring() const { return m_monitoring; }
    void setPollInterval(int ms);
    int pollInterval() const { return m_pollTimer.interval(); }
    // The time-out of the reads monitoring makes.
    void setReadTimeout(int ms) { m_readTimeout = ms; }
    int readTimeout() const { return m_readTimeout; }

    // Asks for one weight; the answer comes through weightRead(). False when
    // the driver is not active.
    bool requestWeight(int timeoutMs, QString* error = nullptr);

    // The last reading made, reported or not; its code() is the last-read code.
    const ScaleReading& lastReading() const { return m_last; }

signals:
    void weightRead(const ScaleReading& reading);

private:
    void startRead(bool asked, int timeoutMs);
    void onReadyRead();
    void onTimeout();
    void onPortError();
    void finish(ScaleReading reading);
    void poll();
    void updatePolling();

    int m_model = -1;
    ScaleSerialSettings m_settings;
    ScaleLog m_log;
    QSerialPort* m_port = nullptr;
    QTimer m_pollTimer;
    QTimer m_timeoutTimer;
    int m_readTimeout = 2000;
    bool m_monitoring = false;
    bool m_pending = false;
    bool m_asked = false; // the pending read was asked for, so it is reported whatever it says
    scaleprotocol::Stream m_stream; // the chosen model's framing and this read's bytes
    ScaleReading m_last;
    std::optional<ScaleReading> m_lastReported;
};
