#pragma once

#include <QString>
#include <QStringList>

// How the scale's serial port is set up. Parity, stop bits and handshake are
// indexes into the lists below, as the settings file stores them.
struct ScaleSerialSettings {
    QString port = QStringLiteral("COM1");
    int baudRate = 9600;
    int dataBits = 8;
    int parity = 0;
    int stopBits = 0;
    int handshake = 0;

    static const QStringList& portNames();      // "COM1" to "COM8"
    static const QStringList& baudRates();      // "110" to "57600"
    static const QStringList& dataBitsNames();  // "5" to "8"
    static const QStringList& parityNames();    // "none", "odd", "even", "mark", "space"
    static const QStringList& stopBitsNames();  // "s1", "s1,5", "s2", ""
    static const QStringList& handshakeNames(); // "Nenhum", "XON/XOFF", "RTS/CTS", "DTR/DSR"

    enum Handshake { NoHandshake = 0, XonXoff = 1, RtsCts = 2, DtrDsr = 3 };
};

// The device a port name stands for: "COMn" is /dev/ttyS(n-1); any text
// holding a "/" is a path and used as it is; anything else is left to the
// serial layer, which looks it up under /dev.
QString serialDevicePath(const QString& port);
