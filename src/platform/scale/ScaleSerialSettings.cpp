/*
 * Holds the choices for the serial port's settings and turns a port name into a device path. Each
 * list is built on its first call and shared from then on. Parity, stop bits and handshake are
 * stored as indexes, so reordering those three lists would change what a saved setting means.
 */
#include "platform/scale/ScaleSerialSettings.h"

#include <QRegularExpression>

const QStringList& ScaleSerialSettings::portNames()
{
    static const QStringList list = {
        QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"),
        QStringLiteral("COM5"), QStringLiteral("COM6"), QStringLiteral("COM7"), QStringLiteral("COM8"),
    };
    return list;
}

const QStringList& ScaleSerialSettings::baudRates()
{
    static const QStringList list = {
        QStringLiteral("110"),   QStringLiteral("300"),   QStringLiteral("600"),   QStringLiteral("1200"),
        QStringLiteral("2400"),  QStringLiteral("4800"),  QStringLiteral("9600"),  QStringLiteral("14400"),
        QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("56000"), QStringLiteral("57600"),
    };
    return list;
}

const QStringList& ScaleSerialSettings::dataBitsNames()
{
    static const QStringList list = {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
    return list;
}

const QStringList& ScaleSerialSettings::parityNames()
{
    static const QStringList list = {QStringLiteral("none"), QStringLiteral("odd"), QStringLiteral("even"),
                                     QStringLiteral("mark"), QStringLiteral("space")};
    return list;
}

const QStringList& ScaleSerialSettings::stopBitsNames()
{
    static const QStringList list = {QStringLiteral("s1"), QStringLiteral("s1,5"), QStringLiteral("s2"), QString()};
    return list;
}

const QStringList& ScaleSerialSettings::handshakeNames()
{
    // The order must match the Handshake enum: index 2 is RTS/CTS, as RtsCts is 2.
    static const QStringList list = {QStringLiteral("Nenhum"), QStringLiteral("XON/XOFF"), QStringLiteral("RTS/CTS"),
                                     QStringLiteral("DTR/DSR")};
    return list;
}

QString serialDevicePath(const QString& port)
{
    const QString text = port.trimmed();
    // Tested before the COM pattern, so a full path comes back with only its outer blanks removed.
    if (text.contains(u'/'))
        return text;
    // The first digit cannot be 0, so "COM0" and "COM01" do not match and are returned as text;
    // "com3" matches and gives /dev/ttyS2.
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(text);
    if (m.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
    return text;
}
