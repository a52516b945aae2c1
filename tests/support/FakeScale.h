#pragma once

// A counter scale on a pseudo-terminal: the program opens the terminal's
// device through its serial port, exactly as it opens a real scale. Asked, this
// side answers every request (ENQ unless told otherwise) with the reply it was
// given, or stays silent; continuous, it sends its frame over and over by
// itself, as the scales that need no request do.
// Runs on the test's event loop; shared by the platform, foundation and POS tests.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace testing_support {

class FakeScale {
public:
    FakeScale()
    {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        m_path = QString::fromLocal8Bit(name);
        // Raw from the start, so that nothing the scale sends is echoed or translated
        // before the program sets the port up.
        termios t{};
        tcgetattr(m_slave, &t);
        cfmakeraw(&t);
        tcsetattr(m_slave, TCSANOW, &t);
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { onRead(); });
    }

    ~FakeScale()
    {
        hangUp();
        ::close(m_slave);
    }

    // As if the scale's cable were pulled out.
    void hangUp()
    {
        m_transmitter.reset();
        m_notifier.reset();
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

    FakeScale(const FakeScale&) = delete;
    FakeScale& operator=(const FakeScale&) = delete;

    // The device the program opens, /dev/pts/N.
    QString path() const { return m_path; }

    // The reply to every request from now on; empty: silence.
    void answerWith(const QByteArray& reply) { m_reply = reply; }
    // What the program sends to ask for a weight (ENQ by default).
    void askedWith(const QByteArray& request) { m_request = request; }
    // Sends each reply (and each continuous frame) in two halves, the second a
    // little later, as a slow scale does.
    void splitReplies(bool split) { m_split = split; }

    // Sends `frame` every `intervalMs` by itself until stopTransmitting(); a
    // new call changes the frame.
    void transmitContinuously(const QByteArray& frame, int intervalMs = 20)
    {
        m_frame = frame;
        if (!m_transmitter) {
            m_transmitter = std::make_unique<QTimer>();
            QObject::connect(m_transmitter.get(), &QTimer::timeout, [this] { send(m_frame); });
        }
        m_transmitter->start(intervalMs);
    }
    void stopTransmitting()
    {
        if (m_transmitter)
            m_transmitter->stop();
    }

    int enquiries() const { return m_enquiries; }
    const QByteArray& received() const { return m_received; }

    // The line settings the program gave the port.
    termios lineSettings() const
    {
        termios t{};
        tcgetattr(m_slave, &t);
        return t;
    }

private:
    void onRead()
    {
        char buf[256];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            return;
        m_received.append(buf, n);
        while (true) {
            const qsizetype at = m_received.indexOf(m_request, m_scanned);
            if (at < 0)
                break;
            m_scanned = at + m_request.size();
            ++m_enquiries;
            send(m_reply);
        }
    }

    void send(const QByteArray& bytes)
    {
        if (bytes.isEmpty() || m_master < 0)
            return;
        if (!m_split) {
            write(bytes);
            return;
        }
        const qsizetype half = bytes.size() / 2;
        write(bytes.left(half));
        const QByteArray rest = bytes.mid(half);
        QTimer::singleShot(30, m_notifier.get(), [this, rest] { write(rest); });
    }

    void write(const QByteArray& bytes) { [[maybe_unused]] auto n = ::write(m_master, bytes.constData(), bytes.size()); }

    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_reply;
    QByteArray m_request = QByteArray(1, 0x05);
    qsizetype m_scanned = 0;
    QByteArray m_frame;
    std::unique_ptr<QTimer> m_transmitter;
    bool m_split = false;
    int m_enquiries = 0;
    QByteArray m_received;
};

// Runs the event loop until `done` holds; false when it still does not after
// `limitMs` (a safety net against a hung test, never a measured time).
inline bool waitUntil(const std::function<bool()>& done, int limitMs = 5000)
{
    QDeadlineTimer deadline(limitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace testing_support
