#pragma once

#include "platform/scale/ScaleReading.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The ways the counter scales of the model list frame a weight. A family is
// one framing: where an answer starts and ends, where the weight sits and how
// the scale says unstable, negative or overload. ScaleModels tells which
// family each model speaks, what it sends to ask and how many decimals its
// bare digits carry.
//
// Reading is pure: bytes in, readings out; the serial side lives in ScaleDriver.
enum class ScaleFamily {
    StxEtx,       // STX weight-or-state ETX (or CR); "IIIII", "NNNNN", "SSSSS" for the states
    ToledoStatus, // STX SWA SWB SWC weight(6) [tare(6)] CR [checksum]; the state in status bits
    SignedEtx,    // sign and weight with its point, up to ETX (or CR); letter runs for the states
    ToledoBcs,    // STX "S+"/"S-"/"D+"/"D-" weight(8) CR
    LiderSoh,     // SOH weight blank E|I STX, sent continuously
    StGs,         // "ST,GS,+  1.250kg" CR LF; ST/US/OL, GS/NT
    Weightech25,  // S,gross(7),tare(7),net(7) CR LF; S "0" stable, "1" unstable
    WeightechEth, // "EB,kg,B:-000000,T:000000,L:-000000" CR LF
    UranoPrint,   // a printer line "... * PESO: 1,250kg"; the star marks a stable weight
    UranoPop,     // "PESO L: 01,250kg"
    LucasTicket,  // STX "... 1.25 kg B  0.00 kg T  1.25 kg L" CR; no stable flag
    MagnaLine,    // "<x> 1.250kg" LF
    Saturno,      // weight then E (stable) or O (oscillating), 7-bit digits
    Reversed,     // "=" and the displayed weight written backwards, 9 bytes, sent continuously
    Micheletti10, // 10 bytes, the weight with its point in bytes 4 to 10
    Alfa10,       // 10 bytes, the weight in bytes 5 to 10, state letters first
    Precision,    // [STX] status letter, weight(6) ... CR, sent continuously
    DigitronUl,   // "D" (or "F", "@") and the weight's digits, up to CR
    Marel,        // STX and 22 bytes, the weight in bytes 15 to 23
    Capital,      // "E", the weight, one byte, CR
};

namespace ScaleProtocol {

inline constexpr char SOH = 0x01;
inline constexpr char STX = 0x02;
inline constexpr char ETX = 0x03;
inline constexpr char ENQ = 0x05;
inline constexpr char LF = 0x0A;
inline constexpr char CR = 0x0D;

// What one model speaks.
struct Spec {
    ScaleFamily family = ScaleFamily::StxEtx;
    QByteArray request = QByteArray(1, ENQ); // sent to ask; empty: the scale transmits by itself
    int impliedDecimals = 3;                  // decimals of a kilogram in digits written without a point
    int settleFrames = 1;                     // equal weights in a row before one counts as stable
};

// Takes every complete frame off the front of `buffer` and reads each, oldest
// first. Bytes that cannot start a frame are dropped; a frame still arriving
// stays in the buffer.
std::vector<ScaleReading> takeFrames(const Spec& spec, QByteArray& buffer);

// One reading from what a scale sends after a read starts: the last complete
// frame that has arrived, or, for a scale without a stable flag, the verdict
// of its last frames.
class Stream {
public:
    explicit Stream(Spec spec = {}) : m_spec(std::move(spec)) {}

    const Spec& spec() const { return m_spec; }
    // Forgets everything: a new read.
    void reset();
    // The reading once the bytes received so far decide it.
    std::optional<ScaleReading> feed(const QByteArray& bytes);
    // Bytes received that have not made a frame yet.
    const QByteArray& pending() const { return m_buffer; }
    // The last weight of a read that has not settled yet, if any.
    std::optional<ScaleReading> unsettled() const
    {
        return m_weights.empty() ? std::nullopt : std::optional<ScaleReading>(m_weights.back());
    }

private:
    Spec m_spec;
    QByteArray m_buffer;
    std::vector<ScaleReading> m_weights; // this read's weights, for settleFrames
};

// Text for people: the family's name as the model window shows it.
QString familyName(ScaleFamily family);

} // namespace ScaleProtocol

// An answer made readable for people: each byte from blank to "~" except the
// quotes and the back quote as itself, any other as "#" and its decimal code,
// each followed by one blank ("\x02" "12" reads "#2 1 2 ").
QString readableReply(const QByteArray& bytes);
