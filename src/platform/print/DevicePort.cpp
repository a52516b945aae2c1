/*
 * Turns a port name into a device path, opens that path under an exclusive lock and writes bytes
 * until the system has taken them all. DevicePort reports failures by throwing PrintError.
 * OpenDevice, WriteDeviceLine and CloseDevice wrap one shared instance and turn the exception into
 * false and a stored message.
 */
#include "platform/print/DevicePort.h"

#include "platform/print/PrintError.h"
#include "platform/text/Cp1252.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

std::optional<QString> devicePathForPort(const QString& port, const std::function<bool(const QString&)>& exists)
{
    const QString name = port.trimmed();
    if (name.contains(u'/'))
        return name;
    // The number must start with 1 to 9 and end the name, so LPT0, COM01 and "LPT1:" are turned
    // away.
    static const QRegularExpression numbered(QStringLiteral("^(LPT|COM)([1-9][0-9]*)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = numbered.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    const int index = m.captured(2).toInt() - 1;
    if (m.captured(1).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("/dev/ttyS%1").arg(index);
    const QString usb = QStringLiteral("/dev/usb/lp%1").arg(index);
    const bool usbThere = exists ? exists(usb) : QFileInfo::exists(usb);
    return usbThere ? usb : QStringLiteral("/dev/lp%1").arg(index);
}

DevicePort::~DevicePort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void DevicePort::fail(const QString& what, int error)
{
    // A port given as a path is named once; a short name shows both, as in "LPT1 (/dev/lp0)".
    const QString where = m_path.isEmpty() || m_path == m_port ? m_port : QStringLiteral("%1 (%2)").arg(m_port, m_path);
    throw PrintError(QStringLiteral("Não foi possível %1 %2: %3")
                         .arg(what, where, QString::fromLocal8Bit(std::strerror(error))));
}

void DevicePort::open(const QString& port)
{
    // This comes before m_port changes, so an error on closing names the old port; it leaves
    // open() before the new port is tried.
    if (m_fd >= 0)
        close();
    m_port = port.trimmed();
    const std::optional<QString> path = devicePathForPort(m_port);
    if (!path)
        throw PrintError(QStringLiteral("A porta %1 não existe neste computador.").arg(m_port));
    m_path = *path;
    // Not blocking while opening, so a serial port without carrier does not
    // hang the till; O_APPEND keeps a plain file behaving like a stream.
    const int fd = ::open(m_path.toLocal8Bit().constData(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        fail(QStringLiteral("abrir a porta"), errno);
    // The lock binds only programs that also use flock, and it ends when the descriptor is closed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw PrintError(QStringLiteral("A porta %1 está em uso por outro programa.").arg(m_port));
        fail(QStringLiteral("abrir a porta"), error);
    }
    // Back to blocking: write() retries only on EINTR, so a full device buffer would otherwise end
    // the printout with EAGAIN.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
}

void DevicePort::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        throw PrintError(QStringLiteral("A porta %1 não está aberta.").arg(m_port));
    qsizetype done = 0;
    while (done < bytes.size()) {
        // The system may take only part of the bytes: if it takes 6 of 10, the next turn offers
        // the 4 from offset 6.
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("escrever na porta"), errno);
        }
        done += n;
    }
}

void DevicePort::writeLine(const QString& text)
{
    write(encodeCp1252(text) + "\r\n");
}

void DevicePort::close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    // Cleared before closing, so that when fail() throws, neither another close() nor the
    // destructor closes the same number again.
    m_fd = -1;
    // A device may report a failed transfer only when it is closed.
    if (::close(fd) != 0 && errno != EINTR)
        fail(QStringLiteral("fechar a porta"), errno);
}

QByteArray cashDrawerKickBytes()
{
    return QByteArray("\x1B\x76\x8C\r\n", 5);
}

void KickCashDrawer(const QString& port)
{
    // While g_device holds the same port this is refused as in use, because a flock lock belongs
    // to one opening of the file and not to the process.
    DevicePort device(port);
    device.write(cashDrawerKickBytes());
    // Closed here and not left to the destructor, which ignores what ::close reports.
    device.close();
}

namespace {
DevicePort g_device;
QString g_deviceError;
} // namespace

bool OpenDevice(const QString& port)
{
    // An error on closing the old device does not stop the opening; its message is then cleared or
    // replaced below.
    CloseDevice();
    try {
        g_device.open(port);
        g_deviceError.clear();
        return true;
    } catch (const PrintError& e) {
        g_deviceError = e.message();
        return false;
    }
}

bool WriteDeviceLine(const QString& text)
{
    try {
        g_device.writeLine(text);
        return true;
    } catch (const PrintError& e) {
        g_deviceError = e.message();
        return false;
    }
}

bool CloseDevice()
{
    try {
        g_device.close();
        return true;
    } catch (const PrintError& e) {
        g_deviceError = e.message();
        return false;
    }
}

QString DeviceError()
{
    return g_deviceError;
}
