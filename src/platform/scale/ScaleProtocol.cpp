#include "platform/scale/ScaleProtocol.h"

namespace EnqProtocol {

namespace {

bool allOf(const QByteArray& text, char c)
{
    for (char x : text)
        if (x != c)
            return false;
    return true;
}

bool isDigits(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (char x : text)
        if (x < '0' || x > '9')
            return false;
    return true;
}

ScaleReading make(ScaleReading::Status status, const QByteArray& reply, Currency weight = {})
{
    ScaleReading r;
    r.status = status;
    r.weight = weight;
    r.reply = reply;
    return r;
}

} // namespace

QByteArray request()
{
    return QByteArray(1, ENQ);
}

std::optional<ScaleReading> takeReply(QByteArray& buffer)
{
    const qsizetype start = buffer.indexOf(STX);
    if (start < 0)
        return std::nullopt;
    const qsizetype end = buffer.indexOf(ETX, start + 1);
    if (end < 0)
        return std::nullopt;
    const QByteArray reply = buffer.mid(start, end - start + 1);
    const QByteArray payload = buffer.mid(start + 1, end - start - 1);
    buffer.remove(0, end + 1);
    return readPayload(payload, reply);
}

ScaleReading readPayload(const QByteArray& payload, const QByteArray& reply)
{
    using S = ScaleReading::Status;
    const QByteArray text = payload.trimmed();
    if (text.isEmpty())
        return make(S::BadReply, reply);
    if (allOf(text, 'I'))
        return make(S::Unstable, reply);
    if (allOf(text, 'N'))
        return make(S::Negative, reply);
    if (allOf(text, 'S'))
        return make(S::Overload, reply);

    QByteArray number = text;
    const bool minus = number.startsWith('-');
    if (minus)
        number.remove(0, 1);
    // Weights never carry more than 9 digits; a longer run is line noise.
    if (number.isEmpty() || number.size() > 10)
        return make(S::BadReply, reply);

    Currency weight;
    const qsizetype sep = std::max(number.indexOf('.'), number.indexOf(','));
    if (sep < 0) {
        if (!isDigits(number))
            return make(S::BadReply, reply);
        weight = Currency::fromScaled(number.toLongLong(), 3); // grams
    } else {
        const QByteArray whole = number.left(sep);
        const QByteArray decimals = number.mid(sep + 1);
        if ((!whole.isEmpty() && !isDigits(whole)) || !isDigits(decimals) || decimals.size() > 4)
            return make(S::BadReply, reply);
        weight = Currency::fromScaled((whole + decimals).toLongLong(), int(decimals.size())).roundedTo(3);
    }
    if (minus && !weight.isZero())
        return make(S::Negative, reply);
    return make(S::Weight, reply, weight);
}

} // namespace EnqProtocol

QString readableReply(const QByteArray& bytes)
{
    QString out;
    for (char c : bytes) {
        const int code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code <= 0x7E && c != '"' && c != '\'' && c != '`')
            out += QChar(code);
        else
            out += u'#' + QString::number(code);
        out += u' ';
    }
    return out;
}
