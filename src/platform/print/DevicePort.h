#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Printer ports written as files: the receipt printer on a parallel, USB or
// serial port, or any device or file named by a path.

// The device a port name of the settings stands for: "LPTn" the USB printer
// /dev/usb/lp(n-1) when there is one, else /dev/lp(n-1); "COMn" /dev/ttyS(n-1);
// any text holding a "/" is a path as it is. Letter case and surrounding blanks
// do not matter. Nothing for a name this system has no device for.
std::optional<QString> devicePathForPort(const QString& port,
                                         const std::function<bool(const QString&)>& exists = {});

// One port, open for exclusive writing while the object holds it. The device
// must exist: it is never created. Every failure raises PrintError naming the
// port and the system's reason.
class DevicePort {
public:
    DevicePort() = default;
    explicit DevicePort(const QString& port) { open(port); }
    ~DevicePort();
    DevicePort(const DevicePort&) = delete;
    DevicePort& operator=(const DevicePort&) = delete;

    void open(const QString& port);
    bool isOpen() const { return m_fd >= 0; }
    void write(const QByteArray& bytes);
    // The text in Windows-1252 followed by CR LF.
    void writeLine(const QString& text);
    void close();

private:
    [[noreturn]] void fail(const QString& what, int error);

    int m_fd = -1;
    QString m_port;
    QString m_path;
};

// ESC "v" 140 and CR LF: the pulse that opens a cash drawer wired to the
// receipt printer.
QByteArray cashDrawerKickBytes();
// Opens the port anew, sends the kick and closes it; raises PrintError.
void KickCashDrawer(const QString& port);

// One program-wide device for listings written line by line; one is open at
// a time, and opening another closes the first. The error of the last call
// that failed is in DeviceError().
bool OpenDevice(const QString& port);
// False when the line could not be written (the device stays open).
[[nodiscard]] bool WriteDeviceLine(const QString& text);
// False when the device reported an error on closing; true when none was open.
bool CloseDevice();
QString DeviceError();
