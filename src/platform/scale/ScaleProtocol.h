#pragma once

#include "platform/scale/ScaleReading.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The ENQ family of counter scales: the program sends ENQ (0x05) and the
// scale answers STX (0x02), a payload and ETX (0x03). The payload is the
// weight, either as digits in grams ("01250") or in kilograms with a decimal
// point or comma ("01.250"), or a state written as a run of one letter:
// "IIIII" unstable, "NNNNN" negative, "SSSSS" overload. A leading minus sign
// also means a negative weight.
namespace EnqProtocol {

inline constexpr char ENQ = 0x05;
inline constexpr char STX = 0x02;
inline constexpr char ETX = 0x03;

QByteArray request();

// Takes the first complete answer off the front of `buffer` (bytes before its
// STX are dropped). Nothing while the answer is still incomplete.
std::optional<ScaleReading> takeReply(QByteArray& buffer);

// What a payload (the bytes between STX and ETX) says; `reply` is kept as the raw answer.
ScaleReading readPayload(const QByteArray& payload, const QByteArray& reply);

} // namespace EnqProtocol

// An answer made readable for people: each byte from blank to "~" except the
// quotes and the back quote as itself, any other as "#" and its decimal code,
// each followed by one blank ("\x02" "12" reads "#2 1 2 ").
QString readableReply(const QByteArray& bytes);
