/*
 * Checks how text reaches a printer port, with plain files in a temporary directory and /dev/full
 * in place of hardware. Three layers are covered: mapping a port name to a device path, the
 * DevicePort object that holds one device open and throws PrintError, and the OpenDevice,
 * WriteDeviceLine and CloseDevice calls, which share one current device and report failure by a
 * false result and DeviceError. Tests that compare contents close the port before reading the file
 * back as raw bytes. The drawer test also watches the file with inotify, since the bytes alone
 * don't show how often it was opened.
 */
#include "platform/print/DevicePort.h"
#include "platform/print/PrintError.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// The marker keeps a file that cannot be opened apart from an empty one, which would give an empty
// array.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// An empty file standing in for a printer port.
QString makePort(const TempDir& dir, const QString& name = QStringLiteral("lp"))
{
    const QString path = dir.file(name);
    QFile f(path);
    // Opening for writing is what creates the file; QFile's destructor closes it on return, so the
    // port starts empty and unheld.
    f.open(QIODevice::WriteOnly);
    return path;
}

struct PortCase {
    const char* name;
    bool usbPrinterThere;
    const char* device; // nullptr: no device
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of a dump
// of the struct's bytes.
void PrintTo(const PortCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class PortNames : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortNames, MapToTheirDevice)
{
    const PortCase& c = GetParam();
    // Stands in for the file system: LPT1 gives /dev/usb/lp0 when this says yes and falls back to
    // /dev/lp0 when it says no.
    const auto exists = [&](const QString& path) { return c.usbPrinterThere && path.startsWith(QLatin1String("/dev/usb/")); };
    const std::optional<QString> device = devicePathForPort(QString::fromUtf8(c.name), exists);
    if (c.device) {
        ASSERT_TRUE(device);
        EXPECT_EQ(*device, QString::fromUtf8(c.device));
    } else {
        // The streamed part is evaluated only when the check fails, that is when device holds a
        // value, so the dereference is valid.
        EXPECT_FALSE(device) << device->toStdString();
    }
}

// Port names count from one and devices from zero, so COM12 is ttyS11. Case and outer spaces don't
// matter, and a path is handed back as it stands, without asking whether it exists.
INSTANTIATE_TEST_SUITE_P(Table, PortNames,
                         ::testing::Values(PortCase{"LPT1", false, "/dev/lp0"}, PortCase{"LPT1", true, "/dev/usb/lp0"},
                                           PortCase{"lpt2", false, "/dev/lp1"}, PortCase{" LPT3 ", true, "/dev/usb/lp2"},
                                           PortCase{"COM1", true, "/dev/ttyS0"}, PortCase{"com7", false, "/dev/ttyS6"},
                                           PortCase{"COM12", false, "/dev/ttyS11"},
                                           PortCase{"/dev/usb/lp3", false, "/dev/usb/lp3"},
                                           PortCase{"/tmp/porta de teste", false, "/tmp/porta de teste"},
                                           PortCase{"./relativo/porta", false, "./relativo/porta"},
                                           PortCase{"LPT0", true, nullptr}, PortCase{"COM", false, nullptr},
                                           PortCase{"USB", false, nullptr}, PortCase{"", false, nullptr},
                                           PortCase{"\\\\servidor\\epson", false, nullptr},
                                           PortCase{"LPT1:", false, nullptr}));

TEST(DevicePort, WritesLinesInWindows1252WithCrLf)
{
    TempDir dir;
    const QString port = makePort(dir);
    DevicePort device(port);
    device.writeLine(QStringLiteral("AÇÚCAR R$ 1,50 €"));
    device.writeLine(QString());
    device.writeLine(QStringLiteral("fim"));
    device.close();
    // Ç, Ú and € are the single bytes C7, DA and 80. The literal is split after \xDA because the C
    // and A that follow would be read as more hex digits. The null string gives a bare CR LF.
    EXPECT_EQ(fileBytes(port), QByteArray("A\xC7\xDA" "CAR R$ 1,50 \x80\r\n\r\nfim\r\n"));
}

TEST(DevicePort, AMissingDeviceIsAnErrorAndIsNotCreated)
{
    TempDir dir;
    const QString port = dir.file(QStringLiteral("sem-porta"));
    try {
        DevicePort device(port);
        FAIL() << "opened a port that does not exist";
    } catch (const PrintError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível abrir a porta ") + port)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("No such file or directory"))) << e.message().toStdString();
    }
    // A port created by mistake would be an ordinary file that swallows the print without an
    // error.
    EXPECT_FALSE(QFile::exists(port));
}

TEST(DevicePort, AnUnknownPortNameIsAnError)
{
    try {
        DevicePort device(QStringLiteral("USB"));
        FAIL() << "opened USB";
    } catch (const PrintError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A porta USB não existe neste computador."));
    }
}

TEST(DevicePort, IsExclusiveWhileOpen)
{
    TempDir dir;
    const QString port = makePort(dir);
    DevicePort first(port);
    try {
        DevicePort second(port);
        FAIL() << "a second opening succeeded";
    } catch (const PrintError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A porta %1 está em uso por outro programa.").arg(port));
    }
    // first is still in scope here, so it is close() that must release the port, not the
    // destructor.
    first.close();
    EXPECT_NO_THROW(DevicePort again(port));
}

TEST(DevicePort, AFailedWriteIsAnError)
{
    // /dev/full takes the opening and refuses every byte, as a printer out of order.
    DevicePort device(QStringLiteral("/dev/full"));
    // The opening stays outside the try: only the write may fail here, and it must fail in
    // writeLine itself, not later at the close.
    try {
        device.writeLine(QStringLiteral("x"));
        FAIL() << "the write was taken as done";
    } catch (const PrintError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível escrever na porta /dev/full: "))) << e.message().toUtf8().constData();
    }
}

TEST(DrawerKick, IsSentInAnOpeningOfItsOwnAfterTheDocument)
{
    TempDir dir;
    const QString port = makePort(dir);
    // Non-blocking, so that the reading loop below ends when the queue is empty instead of waiting
    // for another event.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // Added after makePort, whose own opening and closing would otherwise come first in the list.
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(port).constData(), IN_OPEN | IN_CLOSE_WRITE), 0);

    {
        DevicePort device(port);
        device.writeLine(QStringLiteral("RECIBO"));
        device.close();
    }
    KickCashDrawer(port);

    // The kick stands after the document, so the second opening neither emptied the file nor wrote
    // over its start.
    EXPECT_EQ(fileBytes(port), QByteArray("RECIBO\r\n\x1B\x76\x8C\r\n"));
    EXPECT_EQ(cashDrawerKickBytes(), QByteArray("\x1B\x76\x8C\x0D\x0A"));
    QList<uint32_t> events;
    alignas(inotify_event) char buffer[4096];
    // One read may return several events; each takes its header plus len bytes of name, and that
    // sum leads to the next.
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
            events << (reinterpret_cast<inotify_event*>(p)->mask & (IN_OPEN | IN_CLOSE_WRITE));
    ::close(watch);
    // Our own reading of the file above adds its opening (not a write close).
    const QList<uint32_t> writes = {IN_OPEN, IN_CLOSE_WRITE, IN_OPEN, IN_CLOSE_WRITE};
    // One opening shared by document and kick would give a single open and close pair.
    EXPECT_EQ(events.mid(0, 4), writes);
}

TEST(ProgramDevice, OpensWritesAndClosesOneDevice)
{
    TempDir dir;
    const QString first = makePort(dir, QStringLiteral("a"));
    const QString second = makePort(dir, QStringLiteral("b"));
    ASSERT_TRUE(OpenDevice(first));
    EXPECT_TRUE(WriteDeviceLine(QStringLiteral("um")));
    // Opening another device closes the first, so it can be opened again elsewhere.
    ASSERT_TRUE(OpenDevice(second));
    EXPECT_NO_THROW(DevicePort reopened(first));
    EXPECT_TRUE(WriteDeviceLine(QStringLiteral("dois")));
    EXPECT_TRUE(CloseDevice());
    EXPECT_EQ(fileBytes(first), QByteArray("um\r\n"));
    EXPECT_EQ(fileBytes(second), QByteArray("dois\r\n"));
}

TEST(ProgramDevice, ReportsWhatFailed)
{
    TempDir dir;
    EXPECT_FALSE(OpenDevice(dir.file(QStringLiteral("nada"))));
    EXPECT_TRUE(DeviceError().contains(dir.file(QStringLiteral("nada"))));
    EXPECT_FALSE(WriteDeviceLine(QStringLiteral("perdida")));
    // The failed opening still leaves its name behind, so the later write can say which port is
    // not open.
    EXPECT_EQ(DeviceError(), QStringLiteral("A porta %1 não está aberta.").arg(dir.file(QStringLiteral("nada"))));

    ASSERT_TRUE(OpenDevice(QStringLiteral("/dev/full")));
    EXPECT_FALSE(WriteDeviceLine(QStringLiteral("x")));
    EXPECT_TRUE(DeviceError().startsWith(QStringLiteral("Não foi possível escrever na porta /dev/full")));
    // The failed write was already reported, and closing afterwards still counts as done.
    EXPECT_TRUE(CloseDevice());
}

} // namespace
