/*
 * Turns the bytes a scale sends into readings. familyOf() pairs a finder, which locates the next
 * complete frame in a buffer, with a reader, which decodes it into a weight or a state.
 * takeFrames() runs the pair until no complete frame is left and keeps the remaining bytes for the
 * next call. Stream::feed() collects the bytes of one read and, for a model with settleFrames
 * above 1, holds a weight back until enough frames have come. A frame whose content makes no sense
 * comes out as BadReply and so does not block the buffer.
 */
#include "platform/scale/ScaleProtocol.h"

#include <QList>

#include <algorithm>

namespace scaleprotocol {

namespace {

using S = ScaleReading::Status;

// Where a frame lies in the buffer: [begin, end).
struct Span {
    qsizetype begin;
    qsizetype end;
};

// The default weight is zero, so a state such as Unstable or Overload carries no amount.
ScaleReading make(S status, const QByteArray& reply, Currency weight = {})
{
    ScaleReading r;
    r.status = status;
    r.weight = weight;
    r.reply = reply;
    return r;
}

// Compares directly, since a byte above 0x7F may be a negative char, which std::isdigit must not
// be given.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool allDigits(QByteArrayView text)
{
    // Empty text is refused explicitly, because all_of is true for an empty range.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit);
}

// "IIIII", "NNNNN" or "SSSSS": the states that the STX families write in
// place of the weight.
std::optional<S> letterState(QByteArrayView text)
{
    // One repeated letter is enough, so a single "I" counts as well, which readAlfa() relies on.
    // "00000" also repeats one character but falls to the default, and the caller goes on to read
    // it as a number.
    const QByteArray t = text.toByteArray().trimmed();
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [&](char c) { return c == t[0]; }))
        return std::nullopt;
    switch (t[0]) {
    case 'I':
        return S::Unstable;
    case 'N':
        return S::Negative;
    case 'S':
        return S::Overload;
    default:
        return std::nullopt;
    }
}

// A weight in kilograms as scales write it: an optional sign, blanks, digits
// with at most one decimal point or comma. Digits without a point carry
// `impliedDecimals` decimals (3: grams). Rounded to grams.
std::optional<Currency> number(QByteArrayView text, int impliedDecimals)
{
    // "-  1,25" loses its sign and blanks, splits into "1" and "25", and becomes 125 with two
    // decimals, then -1.25. "01250" has no separator and with 3 implied decimals is 1.250.
    QByteArray t = text.toByteArray().trimmed();
    bool minus = false;
    if (!t.isEmpty() && (t[0] == '-' || t[0] == '+')) {
        minus = t[0] == '-';
        t = t.mid(1).trimmed();
    }
    // The greater index is the separator that exists. With both in the text, as in "1.234,5", the
    // later one splits it and the other fails the digit check below, so thousands separators are
    // refused.
    const qsizetype sep = std::max(t.indexOf('.'), t.indexOf(','));
    const QByteArray whole = sep < 0 ? t : t.left(sep);
    const QByteArray decimals = sep < 0 ? QByteArray() : t.mid(sep + 1);
    // No scale shows more than nine digits; a longer run is line noise.
    if (whole.size() + decimals.size() > 9 || decimals.size() > 4 || (whole.isEmpty() && decimals.isEmpty()))
        return std::nullopt;
    // One side may be empty, so ".5" and "5." are accepted.
    if ((!whole.isEmpty() && !allDigits(whole)) || (!decimals.isEmpty() && !allDigits(decimals)))
        return std::nullopt;
    // The limit of nine digits above keeps toLongLong() far from overflowing.
    Currency value = sep < 0 ? Currency::fromScaled(whole.toLongLong(), impliedDecimals)
                             : Currency::fromScaled((whole + decimals).toLongLong(), int(decimals.size()));
    value = value.roundedTo(3);
    return minus ? -value : value;
}

// A signed weight: below zero is the negative state, anything else a weight.
ScaleReading weightOrNegative(Currency value, const QByteArray& reply)
{
    // The amount below zero is not kept; the caller gets the state alone.
    if (value.isNegative())
        return make(S::Negative, reply);
    return make(S::Weight, reply, value);
}

ScaleReading fromNumber(QByteArrayView text, int impliedDecimals, const QByteArray& reply)
{
    // The letters are tried first, because number() would turn "IIIII" into a bad reply.
    if (const auto state = letterState(text))
        return make(*state, reply);
    const auto value = number(text, impliedDecimals);
    return value ? weightOrNegative(*value, reply) : make(S::BadReply, reply);
}

// A negative `from` starts at the first byte; -1 means that none of `chars` was found.
qsizetype indexOfAny(const QByteArray& buffer, QByteArrayView chars, qsizetype from)
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < buffer.size(); ++i)
        if (chars.contains(buffer[i]))
            return i;
    return -1;
}

// A frame opened by one of `starts` and closed by one of `ends` (the closing byte included).
std::optional<Span> delimited(const QByteArray& b, qsizetype from, QByteArrayView starts, QByteArrayView ends)
{
    // Bytes before the start byte are skipped, and takeFrames() removes them together with the
    // frame.
    const qsizetype s = indexOfAny(b, starts, from);
    if (s < 0)
        return std::nullopt;
    const qsizetype e = indexOfAny(b, ends, s + 1);
    if (e < 0)
        return std::nullopt;
    return Span{s, e + 1};
}

// A frame of `length` bytes opened by one of `starts`.
std::optional<Span> fixed(const QByteArray& b, qsizetype from, QByteArrayView starts, qsizetype length)
{
    // Without start bytes the frame begins right at `from`, so a stray byte would shift the
    // fields. Such families depend on ScaleDriver clearing the input before it sends the request.
    const qsizetype s = starts.isEmpty() ? from : indexOfAny(b, starts, from);
    if (s < 0 || s + length > b.size())
        return std::nullopt;
    return Span{s, s + length};
}

// A line whose first bytes satisfy `header`, up to and with its LF. Lines
// that do not (the tail of a frame the read came in on) are skipped.
template <typename Header>
std::optional<Span> headedLine(const QByteArray& b, qsizetype from, qsizetype headerLength, Header header)
{
    // Moves byte by byte, so a header is found even behind the tail of a cut line. The loop
    // condition guarantees the callback its `headerLength` bytes.
    for (qsizetype s = from; s + headerLength <= b.size(); ++s) {
        if (!header(QByteArrayView(b).sliced(s, headerLength)))
            continue;
        const qsizetype e = b.indexOf(LF, s);
        // A header without its LF is a line still arriving: wait for more bytes.
        if (e < 0)
            return std::nullopt;
        return Span{s, e + 1};
    }
    return std::nullopt;
}

QByteArray withoutLineEnd(QByteArray line)
{
    // Removes CR, LF and ETX in whatever order they end the frame.
    while (!line.isEmpty() && (line.back() == LF || line.back() == CR || line.back() == ETX))
        line.chop(1);
    return line;
}

// STX weight ETX

ScaleReading readStxEtx(const Profile& profile, const QByteArray& f)
{
    // Drops the STX and the closing byte: STX 01250 ETX leaves "01250", which is 1.250 with 3
    // implied decimals.
    const QByteArray payload = f.mid(1, f.size() - 2).trimmed();
    if (payload.isEmpty())
        return make(S::BadReply, f);
    return fromNumber(payload, profile.impliedDecimals, f);
}

// Toledo status words

// Bytes between STX and CR: three status words and the weight, or with the
// tare after it; the weight takes 7 places on the indicators that keep a
// blank before it.
constexpr qsizetype kToledoBodies[] = {9, 15, 16};

std::optional<Span> findToledo(const QByteArray& b, qsizetype from)
{
    for (qsizetype s = b.indexOf(STX, from); s >= 0; s = b.indexOf(STX, s + 1)) {
        // The three status words must be there before their bits can be tested.
        if (s + 3 >= b.size())
            return std::nullopt;
        // Bit 5 of every status word is always set; a checksum byte that
        // happens to be STX is followed by the real STX, which has it clear.
        if (!(b[s + 1] & 0x20) || !(b[s + 2] & 0x20) || !(b[s + 3] & 0x20))
            continue;
        bool waiting = false;
        for (qsizetype body : kToledoBodies) {
            // For the shortest body, with STX at 0, the CR is expected at 10 and the frame is [0,
            // 11). Bytes after the CR are left for the next search, which skips to an STX.
            const qsizetype cr = s + 1 + body;
            if (cr >= b.size()) {
                // The lengths ascend, so once one lies past the buffer the longer ones do too. The
                // frame may still be arriving, and moving on to a later STX would lose it.
                waiting = true;
                break;
            }
            if (b[cr] == CR)
                return Span{s, cr + 1};
        }
        if (waiting)
            return std::nullopt;
    }
    return std::nullopt;
}

ScaleReading readToledo(const Profile&, const QByteArray& f)
{
    const QByteArray body = f.mid(1, f.size() - 2);
    // The mask takes off the top bit, which may be set when seven-bit characters are read as
    // eight.
    const int swa = body[0] & 0x7F;
    const int swb = body[1] & 0x7F;
    const int swc = body[2] & 0x7F;
    // What follows the status words is the weight, then perhaps six places of tare: a body of 15
    // leaves 15 - 9 = 6 places for the weight, one of 16 leaves 7.
    const QByteArray digits = body.mid(3, body.size() == 9 ? 6 : body.size() - 9).trimmed();
    if (!allDigits(digits))
        return make(S::BadReply, f);

    const bool negative = swb & 0x02;
    // Tested before the motion bit, so a scale both out of range and moving is reported as out of
    // range.
    if (swb & 0x04) // out of range: over capacity, or under zero when negative
        return make(negative ? S::Negative : S::Overload, f);
    if (swb & 0x08)
        return make(S::Unstable, f);

    // Status word A, bits 0-2: 0 and 1 are one or two dummy zeros, 2 to 7 are 0 to 5 decimals.
    const int code = swa & 0x07;
    // Code 5 gives 3 decimals, so 001250 is 1.250; code 1 stands for one dummy zero, so 000125
    // becomes 1250 with no decimals.
    std::int64_t count = digits.toLongLong();
    int decimals = code - 2;
    if (code < 2) {
        count *= code == 0 ? 100 : 10;
        decimals = 0;
    }
    if (!(swb & 0x10)) {    // not kilograms
        if (!(swc & 0x01)) // pounds: no price here is per pound
            return make(S::BadReply, f);
        // 1250 g with code 2 has 0 + 3 decimals and becomes 1.250 kg.
        decimals += 3;      // grams
    }
    const Currency value = Currency::fromScaled(count, decimals).roundedTo(3);
    return weightOrNegative(negative ? -value : value, f);
}

// Sign, weight, ETX

ScaleReading readSigned(const Profile& profile, const QByteArray& f)
{
    // The frame opens on the sign or the state letter itself, so the first byte belongs to the
    // text: "+01250" is 1.250 and "IIIII" is unstable.
    QByteArray text = withoutLineEnd(f);
    if (text.startsWith(STX))
        text.remove(0, 1);
    return fromNumber(text, profile.impliedDecimals, f);
}

// Toledo BCS

ScaleReading readBcs(const Profile& profile, const QByteArray& f)
{
    // After the STX come two characters of state and sign, then the weight: "S+01250" is 1.250. A
    // "D" is unstable whichever sign follows it.
    const QByteArray body = f.mid(1, f.size() - 2);
    const QByteArray head = body.left(2);
    if (head == "D+" || head == "D-")
        return make(S::Unstable, f);
    if (head == "S-")
        return make(S::Negative, f);
    if (head != "S+")
        return make(S::BadReply, f);
    const auto value = number(body.mid(2), profile.impliedDecimals);
    // A second minus sign inside an "S+" frame contradicts its head and makes the reply bad.
    return value && !value->isNegative() ? make(S::Weight, f, *value) : make(S::BadReply, f);
}

// Lider

ScaleReading readLider(const Profile& profile, const QByteArray& f)
{
    QByteArray body = f.mid(1, f.size() - 2);
    if (body.isEmpty())
        return make(S::BadReply, f);
    // The last byte before the closing STX is the state: "E" lets the weight through, "I" means it
    // is moving.
    const char state = body.back();
    body.chop(1);
    if (state == 'I')
        return make(S::Unstable, f);
    if (state != 'E')
        return make(S::BadReply, f);
    // The blanks after the point stand for zeros ("1.25 " is 1.250).
    body = body.trimmed().replace(' ', '0');
    // Trimming came first, so leading blanks do not turn into zeros. Blanks after a sign do,
    // without harm: "-  1.25" becomes "-001.25".
    const auto value = number(body, profile.impliedDecimals);
    return value ? weightOrNegative(*value, f) : make(S::BadReply, f);
}

// ST,GS

bool isStGsHeader(QByteArrayView h)
{
    // Accepts whatever capitals stand in the two pairs; readStGs() judges the first pair. `h` must
    // hold six bytes, which headedLine() ensures.
    return isUpper(h[0]) && isUpper(h[1]) && h[2] == ',' && isUpper(h[3]) && isUpper(h[4]) && h[5] == ',';
}

// Splits "+  1.250kg" into the number and its unit.
std::pair<QByteArray, QByteArray> numberAndUnit(const QByteArray& text)
{
    // Stops at the first character that cannot be part of a number, so "+  1.250kg" gives "+
    // 1.250" and "kg". Without a unit the second part is empty.
    qsizetype i = 0;
    while (i < text.size() && (isDigit(text[i]) || QByteArrayView("+-., ").contains(text[i])))
        ++i;
    return {text.left(i).trimmed(), text.mid(i).trimmed().toLower()};
}

// A weight and its unit as kilograms; pounds and unknown units are not read.
std::optional<Currency> inKilograms(const QByteArray& digits, const QByteArray& unit, int impliedDecimals)
{
    if (unit == "g") {
        const auto grams = number(digits, 0);
        if (!grams)
            return std::nullopt;
        // raw() counts ten-thousandths: 1250 g is 12500000, which with seven decimals is 1.25 kg.
        return Currency::fromScaled(grams->raw(), 7).roundedTo(3);
    }
    // A missing unit is taken as kilograms.
    if (!unit.isEmpty() && unit != "kg")
        return std::nullopt;
    return number(digits, impliedDecimals);
}

ScaleReading readStGs(const Profile&, const QByteArray& f)
{
    // In "ST,GS,+  1.250kg" the first two letters are the state and the weight starts at byte 6.
    // The second pair of letters is not looked at.
    const QByteArray line = withoutLineEnd(f);
    const QByteArray state = line.left(2);
    const QByteArray rest = line.mid(6);
    // Out of range with a minus sign is under zero, not over capacity.
    if (state == "OL")
        return make(rest.trimmed().startsWith('-') ? S::Negative : S::Overload, f);
    if (state == "US")
        return make(S::Unstable, f);
    if (state != "ST")
        return make(S::BadReply, f);
    const auto [digits, unit] = numberAndUnit(rest);
    // The weight carries its point; digits alone are whole units.
    const auto value = inKilograms(digits, unit, 0);
    return value ? weightOrNegative(*value, f) : make(S::BadReply, f);
}

// Weightech S,gross,tare,net

std::optional<Span> findWeightech25(const QByteArray& b, qsizetype from)
{
    // The header runs through both leading weights: one state digit, a comma, seven places of
    // gross, a comma, seven of tare and a comma make 18 bytes.
    return headedLine(b, from, 18, [](QByteArrayView h) {
        return (h[0] == '0' || h[0] == '1') && h[1] == ',' && h[9] == ',' && h[17] == ',';
    });
}

ScaleReading readWeightech25(const Profile& profile, const QByteArray& f)
{
    const QByteArray line = withoutLineEnd(f);
    // 18 bytes of header and 7 of net weight. In "0,0001500,0000250,0001250" the last field is
    // read, as 1.250.
    if (line.size() != 25)
        return make(S::BadReply, f);
    if (line[0] == '1')
        return make(S::Unstable, f);
    const auto value = number(line.mid(18, 7), profile.impliedDecimals); // the net weight
    return value ? weightOrNegative(*value, f) : make(S::BadReply, f);
}

// Weightech "EB,kg,B:..."

std::optional<Span> findWeightechEth(const QByteArray& b, qsizetype from)
{
    // Tests the fixed places of "EB,kg,B:"; the two bytes of the unit are left open for
    // readWeightechEth() to judge.
    return headedLine(b, from, 8, [](QByteArrayView h) {
        return (h[0] == 'E' || h[0] == 'I') && (h[1] == 'B' || h[1] == 'L') && h[2] == ',' && h[5] == ',' &&
               h[6] == 'B' && h[7] == ':';
    });
}

ScaleReading readWeightechEth(const Profile&, const QByteArray& f)
{
    const QList<QByteArray> fields = withoutLineEnd(f).split(',');
    if (fields.size() != 5)
        return make(S::BadReply, f);
    if (fields[0].startsWith('I'))
        return make(S::Unstable, f);
    // The weight the display shows: gross (B) or net (L).
    const QByteArray shown = fields[0].size() == 2 && fields[0][1] == 'L' ? fields[4] : fields[2];
    // Drops the letter and colon before the digits, as in "B:001250".
    const QByteArray text = shown.mid(2);
    // Must come before number(), which would accept 999999 as a weight.
    if (text.endsWith("999999"))
        return make(S::Overload, f);
    const QByteArray unit = fields[1].trimmed().toLower();
    // Six digits of whole kilograms, or of grams when the unit is not kg.
    const auto value = unit == "kg" ? number(text, 0) : unit == "g" ? number(text, 3) : std::nullopt;
    return value ? weightOrNegative(*value, f) : make(S::BadReply, f);
}

// Urano printer line

std::optional<Span> findTextUpTo(const QByteArray& b, qsizetype from, QByteArrayView label, QByteArrayView end,
                                 qsizetype before)
{
    // `before` widens the frame to the left of the label, as readUranoPrint() needs the mark two
    // places ahead of "PESO". It is limited to `from` so as not to reach into a frame already
    // taken.
    const qsizetype p = b.indexOf(label, from);
    if (p < 0)
        return std::nullopt;
    const qsizetype e = b.indexOf(end, p + label.size());
    if (e < 0)
        return std::nullopt;
    return Span{std::max(from, p - before), e + end.size()};
}

// Gives the text between the colon after `label` and `end`: "PESO L: 1.250kg" yields "1.250". A
// missing part and a blank value both come back empty, which the callers treat as a bad reply.
QByteArray valueAfterColon(const QByteArray& f, QByteArrayView label, QByteArrayView end)
{
    const qsizetype p = f.indexOf(label);
    const qsizetype colon = f.indexOf(':', p);
    const qsizetype e = f.indexOf(end, colon);
    // The misses are checked together after the searches, since a search started from a failed one
    // has no meaningful result.
    if (p < 0 || colon < 0 || e < 0)
        return {};
    return f.mid(colon + 1, e - colon - 1).trimmed();
}

ScaleReading readUranoPrint(const Profile& profile, const QByteArray& f)
{
    const qsizetype p = f.indexOf("PESO");
    // "* PESO" is a stable weight; a blank where the star goes, a moving one.
    if (p < 2 || f[p - 2] == ' ')
        return make(S::Unstable, f);
    const QByteArray value = valueAfterColon(f, "PESO", "kg");
    if (value.isEmpty())
        return make(S::BadReply, f);
    return fromNumber(value, profile.impliedDecimals, f);
}

// This line is read without a stability mark, so its frame starts at the label itself and a number
// in it is taken as the weight.
ScaleReading readUranoPop(const Profile& profile, const QByteArray& f)
{
    const QByteArray value = valueAfterColon(f, "PESO L", "kg");
    if (value.isEmpty())
        return make(S::BadReply, f);
    return fromNumber(value, profile.impliedDecimals, f);
}

// LucasTec ticket

// The number written just before `tag` ("1.25 kg B"), if the tag is there.
std::optional<Currency> taggedNumber(const QByteArray& text, QByteArrayView tag, bool* found)
{
    // `found` is kept apart from the value: a tag that is absent is legal for tare and net, while
    // a tag with an unreadable number spoils the ticket.
    const qsizetype t = text.indexOf(tag);
    *found = t >= 0;
    if (t < 0)
        return std::nullopt;
    const QByteArray before = text.left(t).trimmed();
    // The number is the last word before the tag. Without a blank the index is -1 and the whole
    // text is taken.
    const qsizetype blank = before.lastIndexOf(' ');
    return number(before.mid(blank + 1), 3);
}

ScaleReading readLucas(const Profile&, const QByteArray& f)
{
    bool hasGross = false, hasTare = false, hasNet = false;
    const auto gross = taggedNumber(f, "kg B", &hasGross);
    if (!hasGross)
        return make(S::Unstable, f); // the ticket of a moving scale has no gross weight
    const auto tare = taggedNumber(f, "kg T", &hasTare);
    const auto net = taggedNumber(f, "kg L", &hasNet);
    if (!gross || (hasTare && !tare) || (hasNet && !net))
        return make(S::BadReply, f);
    // More tare than gross means a net weight below zero.
    if (tare && *tare > *gross)
        return make(S::Negative, f);
    // The net weight is used when it is above zero, otherwise the gross: gross 1.25, tare 0.25 and
    // net 1.00 give 1.00.
    const Currency value = net && *net > Currency() ? *net : *gross;
    return weightOrNegative(value, f);
}

// Magna

ScaleReading readMagna(const Profile& profile, const QByteArray& f)
{
    const QByteArray line = withoutLineEnd(f);
    // The value lies between the first blank and the next "k". Without a blank it starts at the
    // beginning of the line, and without a "k" it runs to the end.
    const qsizetype blank = std::max<qsizetype>(line.indexOf(' '), 0);
    qsizetype k = line.indexOf('k', blank);
    if (k < 0)
        k = line.size();
    const QByteArray value = line.mid(blank, k - blank).trimmed();
    if (!value.isEmpty() && value[0] == 'N')
        return make(S::Negative, f);
    const auto v = number(value, profile.impliedDecimals);
    return v ? weightOrNegative(*v, f) : make(S::BadReply, f);
}

// Saturno

// Saturno sends seven-bit characters; read as eight bits, digits come with the high bit set.
char low7(char c)
{
    return char(c & 0x7F);
}

std::optional<Span> findSaturno(const QByteArray& b, qsizetype from)
{
    // The frame has no start mark: it runs from `from` to the state letter, so line ends left from
    // an earlier answer may stand at its head.
    for (qsizetype i = from; i < b.size(); ++i)
        if (low7(b[i]) == 'E' || low7(b[i]) == 'O')
            return Span{from, i + 1};
    return std::nullopt;
}

ScaleReading readSaturno(const Profile& profile, const QByteArray& f)
{
    QByteArray text;
    // Keeps the printable characters, which drops such line ends. A byte 0xB1 becomes 0x31, the
    // digit 1.
    for (char c : f)
        if (uchar(low7(c)) >= 0x20)
            text += low7(c);
    // The finder ends the frame on the state letter, so it is the last character. "O" is unstable;
    // with "E" the rest is read as the weight.
    const char state = text.isEmpty() ? 0 : text.back();
    text.chop(1);
    if (state == 'O')
        return make(S::Unstable, f);
    return fromNumber(text, profile.impliedDecimals, f);
}

// Reversed digits

ScaleReading readReversed(const Profile& profile, const QByteArray& f)
{
    // Skips the "=" and turns the eight characters round: "=05210000" becomes "00001250", which is
    // 1.250.
    QByteArray text = f.mid(1);
    std::reverse(text.begin(), text.end());
    return fromNumber(text, profile.impliedDecimals, f);
}

// Ten-byte answers

ScaleReading readMicheletti(const Profile& profile, const QByteArray& f)
{
    // The weight takes the last seven of the ten bytes; the first three are not examined.
    return fromNumber(f.mid(3, 7), profile.impliedDecimals, f);
}

ScaleReading readAlfa(const Profile& profile, const QByteArray& f)
{
    // The number is tried first, so the leading byte counts only when the six places hold none.
    // With 2 implied decimals 000125 is 1.25.
    if (const auto value = number(f.mid(4, 6), profile.impliedDecimals))
        return weightOrNegative(*value, f);
    if (const auto state = letterState(f.left(1)))
        return make(*state, f);
    return make(S::BadReply, f);
}

// Precision

bool isPrecisionStatus(char c)
{
    // The range from 0x40 to 0x5F holds the capitals and a few signs but no digit, blank or CR, so
    // a weight cannot be mistaken for a status.
    return c >= '@' && c <= '_';
}

std::optional<Span> findPrecision(const QByteArray& b, qsizetype from)
{
    for (qsizetype s = from; s < b.size(); ++s) {
        if (!isPrecisionStatus(b[s]))
            continue;
        const qsizetype cr = b.indexOf(CR, s + 1);
        if (cr < 0)
            return std::nullopt;
        // The status needs at least six bytes between it and the CR. A shorter piece is the tail
        // of a cut frame, and the search goes on behind it.
        if (cr - s > 6)
            return Span{s, cr + 1};
    }
    return std::nullopt;
}

ScaleReading readPrecision(const Profile& profile, const QByteArray& f)
{
    const char status = f[0];
    const QByteArray digits = f.mid(1, 6);
    // The digits are checked before the status, so a frame with a damaged weight is bad even when
    // its status is known.
    if (!allDigits(digits.trimmed()))
        return make(S::BadReply, f);
    if (QByteArrayView("A@").contains(status))
        return make(S::Unstable, f);
    if (QByteArrayView("HTMLI").contains(status))
        return make(S::Negative, f);
    // Reported as a weight of zero, whatever the digits say.
    if (QByteArrayView("GF").contains(status)) // nothing on the plate yet
        return make(S::Weight, f);
    // Any other status counts as a stable weight. No check for negatives is needed, as the text
    // holds digits alone.
    const auto value = number(digits, profile.impliedDecimals);
    return value ? make(S::Weight, f, *value) : make(S::BadReply, f);
}

// Digitron UL, Marel, Capital

ScaleReading readDigitronUl(const Profile& profile, const QByteArray& f)
{
    // The opening byte, one of "D", "F" or "@", is dropped without being judged: "D00125" with 2
    // implied decimals is 1.25.
    return fromNumber(withoutLineEnd(f).mid(1), profile.impliedDecimals, f);
}

ScaleReading readMarel(const Profile& profile, const QByteArray& f)
{
    // The last nine of the 23 bytes hold the weight. The model's profile implies 0 decimals, so
    // digits without a point are whole kilograms.
    return fromNumber(f.mid(14, 9), profile.impliedDecimals, f);
}

ScaleReading readCapital(const Profile& profile, const QByteArray& f)
{
    // "E", the weight, one byte that is not part of it, CR.
    return fromNumber(f.mid(1, f.size() - 3), profile.impliedDecimals, f);
}

// The table

using Finder = std::optional<Span> (*)(const QByteArray&, qsizetype);
using Reader = ScaleReading (*)(const Profile&, const QByteArray&);

// Plain function pointers, so the lambdas in familyOf() must capture nothing.
struct Family {
    Finder find;
    Reader read;
};

// Whichever of the two comes first closes the frame. When a scale sends both, the CR is left over
// and skipped by the next search for a start byte.
const QByteArray kEndEtxCr = QByteArray("\x03\x0d", 2);

// A new family must be added here before a profile uses it, because takeFrames() calls both
// pointers without checking them.
Family familyOf(ScaleFamily f)
{
    switch (f) {
    case ScaleFamily::StxEtx:
        return {[](const QByteArray& b, qsizetype from) { return delimited(b, from, "\x02", kEndEtxCr); },
                readStxEtx};
    case ScaleFamily::ToledoStatus:
        return {findToledo, readToledo};
    case ScaleFamily::SignedEtx:
        return {[](const QByteArray& b, qsizetype from) { return delimited(b, from, "+-INS", kEndEtxCr); },
                readSigned};
    case ScaleFamily::ToledoBcs:
        return {[](const QByteArray& b, qsizetype from) { return delimited(b, from, "\x02", "\x0d"); }, readBcs};
    case ScaleFamily::LiderSoh:
        return {[](const QByteArray& b, qsizetype from) { return delimited(b, from, "\x01", "\x02"); }, readLider};
    case ScaleFamily::StGs:
        return {[](const QByteArray& b, qsizetype from) { return headedLine(b, from, 6, isStGsHeader); }, readStGs};
    case ScaleFamily::Weightech25:
        return {findWeightech25, readWeightech25};
    case ScaleFamily::WeightechEth:
        return {findWeightechEth, readWeightechEth};
    case ScaleFamily::UranoPrint:
        return {[](const QByteArray& b, qsizetype from) { return findTextUpTo(b, from, "PESO", "kg", 2); },
                readUranoPrint};
    case ScaleFamily::UranoPop:
        return {[](const QByteArray& b, qsizetype from) { return findTextUpTo(b, from, "PESO L", "kg", 0); },
                readUranoPop};
    case ScaleFamily::LucasTicket:
        return {[](const QByteArray& b, qsizetype from) { return delimited(b, from, "\x02", "\x0d"); }, readLucas};
    case ScaleFamily::MagnaLine:
        return {[](const QByteArray& b, qsizetype from) -> std::optional<Span> {
                    // There is no header to look for, so whatever stands before an LF is a frame,
                    // and a cut line is left to readMagna() to judge.
                    const qsizetype e = b.indexOf(LF, from);
                    return e < 0 ? std::nullopt : std::optional<Span>(Span{from, e + 1});
                },
                readMagna};
    case ScaleFamily::Saturno:
        return {findSaturno, readSaturno};
    case ScaleFamily::Reversed:
        return {[](const QByteArray& b, qsizetype from) { return fixed(b, from, "=", 9); }, readReversed};
    case ScaleFamily::Micheletti10:
        return {[](const QByteArray& b, qsizetype from) { return fixed(b, from, {}, 10); }, readMicheletti};
    case ScaleFamily::Alfa10:
        return {[](const QByteArray& b, qsizetype from) { return fixed(b, from, {}, 10); }, readAlfa};
    case ScaleFamily::Precision:
        return {findPrecision, readPrecision};
    case ScaleFamily::DigitronUl:
        return {[](const QByteArray& b, qsizetype from) { return delimited(b, from, "DF@", "\x0d\x0a\x03"); },
                readDigitronUl};
    case ScaleFamily::Marel:
        return {[](const QByteArray& b, qsizetype from) { return fixed(b, from, "\x02", 23); }, readMarel};
    case ScaleFamily::Capital:
        return {[](const QByteArray& b, qsizetype from) { return delimited(b, from, "E", "\x0d"); }, readCapital};
    }
    return {nullptr, nullptr};
}

} // namespace

std::vector<ScaleReading> takeFrames(const Profile& profile, QByteArray& buffer)
{
    const Family family = familyOf(profile.family);
    std::vector<ScaleReading> out;
    qsizetype consumed = 0;
    // A finder must return an end beyond the position it was given, or this loop would not finish.
    while (const auto span = family.find(buffer, consumed)) {
        out.push_back(family.read(profile, buffer.mid(span->begin, span->end - span->begin)));
        consumed = span->end;
    }
    // Removes the frames and the bytes skipped between them in one go; an incomplete frame stays
    // at the front for the next bytes.
    buffer.remove(0, consumed);
    return out;
}

// Keeps the profile, which the driver reads right after resetting for a new read.
void Stream::reset()
{
    m_buffer.clear();
    m_weights.clear();
}

// The last frame decides when several arrive in one call. Nothing is returned while no frame is
// complete or the weights are still too few to compare.
std::optional<ScaleReading> Stream::feed(const QByteArray& bytes)
{
    m_buffer += bytes;
    std::optional<ScaleReading> verdict;
    for (ScaleReading& r : takeFrames(m_profile, m_buffer)) {
        if (m_profile.settleFrames <= 1 || r.status != ScaleReading::Status::Weight) {
            // A state such as Unstable breaks the row, so equal weights must be counted afresh.
            m_weights.clear();
            verdict = std::move(r);
            continue;
        }
        m_weights.push_back(r);
        const auto n = std::size_t(m_profile.settleFrames);
        if (m_weights.size() < n) {
            // Discards the verdict of an earlier frame in the same call, which this newer weight
            // has outdated.
            verdict.reset();
            continue;
        }
        // Compares the newest n weights. With n = 3, the weights 1.20, 1.25, 1.25 give Unstable; a
        // further 1.25 in the same call makes the last three equal and the verdict becomes 1.25.
        const bool settled = std::all_of(m_weights.end() - n, m_weights.end(),
                                         [&](const ScaleReading& w) { return w.weight == r.weight; });
        if (!settled)
            r = make(S::Unstable, r.reply);
        verdict = std::move(r);
    }
    return verdict;
}

// The driver writes this name to the log on activation; a value outside the enumeration gives an
// empty text.
QString familyName(ScaleFamily family)
{
    switch (family) {
    case ScaleFamily::StxEtx:
        return QStringLiteral("STX peso ETX");
    case ScaleFamily::ToledoStatus:
        return QStringLiteral("Toledo contínuo (palavras de estado)");
    case ScaleFamily::SignedEtx:
        return QStringLiteral("sinal e peso até ETX");
    case ScaleFamily::ToledoBcs:
        return QStringLiteral("Toledo BCS (S+/D+)");
    case ScaleFamily::LiderSoh:
        return QStringLiteral("Lider (SOH peso E/I STX)");
    case ScaleFamily::StGs:
        return QStringLiteral("ST,GS,peso");
    case ScaleFamily::Weightech25:
        return QStringLiteral("Weightech bruto, tara, líquido");
    case ScaleFamily::WeightechEth:
        return QStringLiteral("Weightech EB,kg");
    case ScaleFamily::UranoPrint:
        return QStringLiteral("Urano (linha de impressão)");
    case ScaleFamily::UranoPop:
        return QStringLiteral("Urano POP (PESO L:)");
    case ScaleFamily::LucasTicket:
        return QStringLiteral("LucasTec (tíquete B/T/L)");
    case ScaleFamily::MagnaLine:
        return QStringLiteral("Magna (linha)");
    case ScaleFamily::Saturno:
        return QStringLiteral("Saturno (peso E/O)");
    case ScaleFamily::Reversed:
        return QStringLiteral("= e peso invertido");
    case ScaleFamily::Micheletti10:
        return QStringLiteral("Micheletti (10 bytes)");
    case ScaleFamily::Alfa10:
        return QStringLiteral("Alfa (10 bytes)");
    case ScaleFamily::Precision:
        return QStringLiteral("Precision (estado e peso)");
    case ScaleFamily::DigitronUl:
        return QStringLiteral("Digitron UL (D e peso)");
    case ScaleFamily::Marel:
        return QStringLiteral("Marel (STX e 22 bytes)");
    case ScaleFamily::Capital:
        return QStringLiteral("Capital (E e peso)");
    }
    return {};
}

} // namespace scaleprotocol

QString readableReply(const QByteArray& bytes)
{
    QString out;
    for (char c : bytes) {
        // Goes through unsigned char so that a high byte gives 128 to 255 and not a negative
        // number.
        const int code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code <= 0x7E && c != '"' && c != '\'' && c != '`')
            out += QChar(code);
        else
            out += u'#' + QString::number(code);
        // The blank separates the characters: STX, "1", ETX reads "#2 1 #3 ". Quotes are written
        // as codes too, a double one as "#34".
        out += u' ';
    }
    return out;
}
