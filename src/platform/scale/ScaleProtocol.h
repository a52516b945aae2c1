#pragma once

#include "platform/scale/ScaleReading.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The ways the counter scales of the model list frame a weight. ScaleModels
// tells which family each model speaks, what it sends to ask and how many
// decimals its bare digits carry; docs/scale-protocols.md gives the public
// source of each layout.
//
// Reading is pure: bytes in, readings out; the serial side lives in ScaleDriver.
// Each family below: how its answer is framed, where the weight sits and how
// it says unstable (U), negative (N), overload (O); a weight of zero is "no
// weight". What a model sends to ask is in ScaleModels. Unless told, a weight
// with a point or comma is in kilograms and bare digits carry the model's
// implied decimals (grams for most).
enum class ScaleFamily {
    // STX payload ETX (or CR), variable length. Payload: the weight, or a run
    // of "I" (U), "N" (N), "S" (O); a leading "-" is N.
    StxEtx,
    // STX SWA SWB SWC, the weight in 6 places (7 with a leading blank), the
    // tare in 6 (absent in the short form), CR, an optional checksum byte.
    // SWA bits 0-2: decimal point (0 and 1 dummy zeros, 2-7 zero to five
    // decimals). SWB: bit 1 N, bit 2 out of range (O, or N with bit 1),
    // bit 3 U, bit 4 kg (else SWC bit 0 grams, else pounds, refused). Bit 5
    // of every status word is set.
    ToledoStatus,
    // From "+"/"-" to ETX (or CR): the sign and the weight with its point;
    // "-" is N; runs of "I", "N", "S" for the states.
    SignedEtx,
    // STX, "S+" stable, "S-" N, "D+"/"D-" U, the weight in 8 places, CR.
    ToledoBcs,
    // SOH, the weight with its point (blanks after it are zeros), a blank,
    // "E" stable or "I" (U), STX. Transmitted continuously. "-" is N.
    LiderSoh,
    // "ST"/"US"(U)/"OL"(O, or N with a "-"), ",", "GS"/"NT", ",", the sign,
    // the weight with its point, the unit ("kg", "g"; "lb" refused), CR LF.
    StGs,
    // S,gross,tare,net CR LF, 25 characters: S "0" stable, "1" (U); each
    // weight 7 places with point and sign; the net weight is taken.
    Weightech25,
    // "E"/"I"(U), "B"/"L" (gross or net shown), ",", unit, ",B:", sign and 6
    // digits, ",T:", 6, ",L:", sign and 6, CR LF. Digits are whole kg (grams
    // when the unit is "g"); "999999" is O.
    WeightechEth,
    // A printer line "... * PESO: 1,250kg": the star marks a stable weight,
    // a blank in its place (U); "-" after the colon is N; ends at "kg".
    UranoPrint,
    // "PESO L: 01,250kg": the weight between the colon and "kg", or a run of
    // "I" (U) or "N" (N).
    UranoPop,
    // STX, a ticket "... 1.50 kg B  0.25 kg T  1.25 kg L", CR. No stable
    // flag (ScaleModels asks for equal weights in a row); no gross is U; a
    // tare above the gross is N; the net weight, or the gross without one.
    LucasTicket,
    // A line ending in LF: the weight between the first blank and "k"; a
    // weight starting with "N" is N.
    MagnaLine,
    // The weight then "E" (stable) or "O" (oscillating: U). Seven-bit data:
    // read as eight bits the digits arrive with the high bit set.
    Saturno,
    // "=" and the displayed weight (with its point and sign) written from its
    // last character, 9 bytes, sent continuously. "-" is N.
    Reversed,
    // 10 bytes; the weight with its point in bytes 4 to 10.
    Micheletti10,
    // 10 bytes; the weight in bytes 5 to 10; "I", "N", "S" first for the states.
    Alfa10,
    // [STX], a status letter, the weight in 6 digits, ..., CR. Sent
    // continuously. "A", "@" U; "H", "T", "M", "L", "I" N; "G", "F" nothing
    // on the plate.
    Precision,
    // "D" (or "F", "@"), the weight's digits or a state run, CR (or LF, ETX).
    DigitronUl,
    // STX and 22 bytes, fixed; the weight (point or whole kg) or a state run
    // in bytes 15 to 23.
    Marel,
    // "E", the weight, one byte that is not part of it, CR.
    Capital,
};

namespace scaleprotocol {

inline constexpr char SOH = 0x01;
inline constexpr char STX = 0x02;
inline constexpr char ETX = 0x03;
inline constexpr char ENQ = 0x05;
inline constexpr char LF = 0x0A;
inline constexpr char CR = 0x0D;

// What one model speaks.
struct Profile {
    ScaleFamily family = ScaleFamily::StxEtx;
    QByteArray request = QByteArray(1, ENQ); // sent to ask; empty: the scale transmits by itself
    int impliedDecimals = 3;                  // decimals of a kilogram in digits written without a point
    int settleFrames = 1;                     // equal weights in a row before one counts as stable
};

// Takes every complete frame off the front of `buffer` and reads each, oldest
// first. Bytes that cannot start a frame are dropped; a frame still arriving
// stays in the buffer.
std::vector<ScaleReading> takeFrames(const Profile& profile, QByteArray& buffer);

// One reading from what a scale sends after a read starts: the last complete
// frame that has arrived, or, for a scale without a stable flag, the verdict
// of its last frames.
class Stream {
public:
    explicit Stream(Profile profile = {}) : m_profile(std::move(profile)) {}

    const Profile& profile() const { return m_profile; }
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
    Profile m_profile;
    QByteArray m_buffer;
    std::vector<ScaleReading> m_weights; // this read's weights, for settleFrames
};

// Text for people: the family's name as the model window shows it.
QString familyName(ScaleFamily family);

} // namespace scaleprotocol

// An answer made readable for people: each byte from blank to "~" except the
// quotes and the back quote as itself, any other as "#" and its decimal code,
// each followed by one blank ("\x02" "12" reads "#2 1 2 ").
QString readableReply(const QByteArray& bytes);
