/*
 * Turns values into the text of printouts, forms and SQL statements, and typed text back into
 * numbers and dates. A number mask is first parsed into tokens and then rendered by one section of
 * it, chosen by the sign of the value. Typed text is trimmed, checked for plain digits and only
 * then converted. The validity checks and the SQL literals made from typed dates go through the
 * same parsers as the conversions, so they accept the same input. No function keeps state, so
 * calls may come in any order.
 */
#include "kit/UnitBiblioteca.h"

#include <QPainter>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// QChar::isDigit would also accept the decimal digits of other scripts; only 0 to 9 pass here.
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// An empty text passes, so callers that need at least one digit test for emptiness themselves, as
// parseNumber and NumberToWords do for the whole and decimal parts together.
bool allDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// Zero or less gives 1. The unsigned 64-bit result holds powers up to 19; formatSection asks for 4
// at most.
std::uint64_t pow10u(int n)
{
    std::uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// A count of zero or less gives an empty text, so the alignment functions can pass width minus
// length unchecked and a longer text comes out whole.
QString blanks(int count)
{
    return count > 0 ? QString(count, u' ') : QString();
}

// Number masks

struct MaskToken {
    enum Kind { Zero, Hash, Point, Comma, Literal } kind;
    QString text; // for Literal
};

// Splits a mask into sections at ';' outside quotes, each as tokens.
std::vector<std::vector<MaskToken>> parseMask(const QString& mask)
{
    // Starts with one empty section, so formatNumber can read sections[0] even for an empty mask.
    std::vector<std::vector<MaskToken>> sections(1);
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        auto& tokens = sections.back();
        if (c == u'\'' || c == u'"') {
            const qsizetype end = mask.indexOf(c, i + 1);
            // A quote left open takes the rest of the mask as its text. An empty pair of quotes
            // still adds a token, so its section does not count as empty: with "0;;''" a zero
            // prints as nothing.
            const qsizetype stop = end < 0 ? mask.size() : end;
            tokens.push_back({MaskToken::Literal, mask.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u';') {
            sections.emplace_back();
        } else if (c == u'0') {
            tokens.push_back({MaskToken::Zero, {}});
        } else if (c == u'#') {
            tokens.push_back({MaskToken::Hash, {}});
        } else if (c == u'.') {
            tokens.push_back({MaskToken::Point, {}});
        } else if (c == u',') {
            tokens.push_back({MaskToken::Comma, {}});
        } else {
            tokens.push_back({MaskToken::Literal, QString(c)});
        }
    }
    return sections;
}

bool isPlaceholder(const MaskToken& t)
{
    return t.kind == MaskToken::Zero || t.kind == MaskToken::Hash;
}

// Formats the magnitude of `value` with one section; `withSign` puts a minus
// in front of a negative value that does not round to zero.
QString formatSection(const std::vector<MaskToken>& tokens, Currency value, bool withSign)
{
    // Without a decimal point in the mask this stays at the end of the tokens, so all placeholders
    // count as integer places and no decimal part is written.
    size_t point = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == MaskToken::Point) {
            point = i;
            break;
        }

    bool grouping = false;
    int intPlaces = 0;
    int minInt = 0;
    for (size_t i = 0; i < point; ++i) {
        if (tokens[i].kind == MaskToken::Comma)
            grouping = true;
        if (isPlaceholder(tokens[i])) {
            ++intPlaces;
            // From the first '0' on, later places count whether they are '0' or '#': both "#000"
            // and "0##" pad to 3 digits.
            if (tokens[i].kind == MaskToken::Zero && minInt == 0)
                minInt = 1; // counting starts at the first '0'
            else if (minInt > 0)
                ++minInt;
        }
    }
    int maxDec = 0;
    int minDec = 0;
    for (size_t i = point + 1; i < tokens.size(); ++i) {
        if (isPlaceholder(tokens[i])) {
            ++maxDec;
            // The last '0' fixes how many decimals stay: "0.0#" keeps at least one and shows up to
            // two.
            if (tokens[i].kind == MaskToken::Zero)
                minDec = maxDec;
        }
    }

    // Currency holds four decimals; places beyond them are zeros.
    const int exact = std::min(maxDec, 4);
    const std::int64_t scaled = value.toScaled(exact);
    // Negating in unsigned arithmetic also gives the right magnitude for the lowest 64-bit value,
    // which has no positive counterpart as a signed number.
    const std::uint64_t mag = scaled < 0 ? 0ull - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    const std::uint64_t div = pow10u(exact);

    // A whole part of zero starts as no digits at all, and only a '0' in the mask brings one back:
    // 0.5 gives ",5" with "#.##" and "0,5" with "0.##".
    QString digits = mag / div == 0 ? QString() : QString::number(mag / div);
    if (digits.size() < minInt)
        digits = QString(minInt - digits.size(), u'0') + digits;
    QString frac = exact > 0 ? QString::number(mag % div).rightJustified(exact, u'0') : QString();
    frac += QString(maxDec - exact, u'0');
    // Trailing zeros go, down to the places the mask demands: 1.5 with "0.###" starts as "500" and
    // ends as "5". For the value 2 nothing is left, and the separator is then omitted as well.
    while (frac.size() > minDec && frac.endsWith(u'0'))
        frac.chop(1);

    QString out;
    if (withSign && scaled < 0)
        out += u'-';

    const qsizetype len = digits.size();
    // The points depend on how many digits remain to the right, not on where the comma stands in
    // the mask. In 1234567 they follow the 1 and the 4, giving "1.234.567".
    auto emitDigit = [&](qsizetype idx) {
        out += digits[idx];
        const qsizetype after = len - 1 - idx;
        if (grouping && after > 0 && after % 3 == 0)
            out += programformat::ThousandSeparator;
    };
    int placeholder = 0;
    for (size_t i = 0; i < point; ++i) {
        const MaskToken& t = tokens[i];
        if (t.kind == MaskToken::Literal) {
            out += t.text;
        } else if (isPlaceholder(t)) {
            if (placeholder == 0) // digits beyond the mask's places go before the first one
                for (qsizetype idx = 0; idx < len - intPlaces; ++idx)
                    emitDigit(idx);
            // Lines the digits up with the places from the right. With 4 places, the number 12
            // gives -2, -1, 0, 1, so the first two places write nothing; for 1234567 the first
            // three digits are already out and this starts at 3.
            const qsizetype idx = len - intPlaces + placeholder;
            if (idx >= 0)
                emitDigit(idx);
            ++placeholder;
        }
    }
    // A section with no integer places, such as ".00", would otherwise lose the whole part: 12.5
    // gives "12,50".
    if (intPlaces == 0)
        for (qsizetype idx = 0; idx < len; ++idx)
            emitDigit(idx);

    if (point < tokens.size()) {
        if (!frac.isEmpty())
            out += programformat::DecimalSeparator;
        int place = 0;
        for (size_t i = point + 1; i < tokens.size(); ++i) {
            const MaskToken& t = tokens[i];
            if (t.kind == MaskToken::Literal) {
                out += t.text;
            } else if (isPlaceholder(t)) {
                // Places whose zeros were trimmed write nothing, yet literals after them are still
                // copied: 1.5 with "0.##%" gives "1,5%".
                if (place < frac.size())
                    out += frac[place];
                ++place;
            }
        }
    }
    return out;
}

// Dates

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

QDate requireDate(const QString& text)
{
    const std::optional<QDate> date = parseDate(text);
    if (!date)
        throw ConversionError(QStringLiteral("\"%1\" não é uma data válida.").arg(text));
    return *date;
}

} // namespace

QString trimText(const QString& text)
{
    // Unlike QString::trimmed, this also cuts control characters that are not white space and
    // keeps a no-break space.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString formatNumber(const QString& mask, Currency value)
{
    const auto sections = parseMask(mask);
    // The negative section gets the magnitude without a minus and must show the sign itself: -5
    // with "0;(0)" gives "(5)". An empty section falls back to the first one, which adds the
    // minus.
    if (value.isNegative() && sections.size() >= 2 && !sections[1].empty())
        return formatSection(sections[1], -value, false);
    // Tested on the exact value, so 0.001 uses the first section even when two decimals print it
    // as "0,00".
    if (value.isZero() && sections.size() >= 3 && !sections[2].empty())
        return formatSection(sections[2], value, false);
    return formatSection(sections[0], value, true);
}

QString FormatRightAligned(const QString& mask, int width, Currency value)
{
    const QString formatted = formatNumber(mask, value);
    return blanks(width - int(formatted.size())) + formatted;
}

QString FormatRightAligned(const QString& mask, int width, std::int64_t value)
{
    return FormatRightAligned(mask, width, Currency::fromUnits(value));
}

QString AlignRight(const QString& text, int width)
{
    const QString t = trimText(text);
    return blanks(width - int(t.size())) + t;
}

QString AlignRightCopy(const QString& text, int width)
{
    return AlignRight(text, width);
}

QString AlignLeft(const QString& text, int width)
{
    const QString t = trimText(text);
    return t + blanks(width - int(t.size()));
}

QString PadRight(const QString& text, int width)
{
    if (width <= 0)
        return QString();
    return text.size() >= width ? text.left(width) : text + blanks(width - int(text.size()));
}

QString RepeatText(const QString& text, int count)
{
    return count > 0 ? text.repeated(count) : QString();
}

QString CenterText10(const QString& text)
{
    const QString t = trimText(text);
    const int room = 10 - int(t.size());
    if (room <= 0)
        return t;
    // For "ABC" the 7 blanks split into 4 in front and 3 behind.
    const int front = (room + 1) / 2; // the odd blank goes in front
    return blanks(front) + t + blanks(room - front);
}

QString TwoColumnLine(const QString& left, const QString& right)
{
    const QString r = trimText(right);
    // A right text of 10 characters leaves 24 for the left one: 24 + 2 + 10 = 36.
    return PadRight(trimText(left), 34 - int(r.size())) + QStringLiteral("  ") + r;
}

QString NumberToWords(const QString& number)
{
    const QString t = trimText(number);
    const qsizetype comma = t.indexOf(programformat::DecimalSeparator);
    QString whole = comma < 0 ? t : t.left(comma);
    const QString decimals = comma < 0 ? QString() : t.mid(comma + 1);
    if ((whole.isEmpty() && decimals.isEmpty()) || !allDigits(whole) || !allDigits(decimals))
        throw ConversionError(QStringLiteral("\"%1\" não é um número válido.").arg(number));
    // Leading zeros go before the length test, so they do not count towards the 15 digits. A whole
    // part made of zeros becomes empty and is read as 0 below.
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.size() > 15)
        throw ConversionError(QStringLiteral("\"%1\" tem mais de 15 algarismos.").arg(number));

    // Two decimal places at most, read as hundredths: ",5" is fifty.
    const int hundredths = decimals.isEmpty() ? 0 : decimals.left(2).leftJustified(2, u'0').toInt();
    const std::uint64_t value = whole.isEmpty() ? 0 : whole.toULongLong();

    // With no whole part the hundredths are spoken alone: "0,50" gives just the words for 50.
    if (value == 0)
        return hundredths == 0 ? integerWords(0) : integerWords(std::uint64_t(hundredths));
    QString out = integerWords(value);
    if (hundredths > 0)
        out += QStringLiteral(" e ") + integerWords(std::uint64_t(hundredths));
    return out;
}

QString MonthName(const QDate& date)
{
    static const char16_t* const names[] = {
        u"Janeiro", u"Fevereiro", u"Março", u"Abril", u"Maio", u"Junho",
        u"Julho", u"Agosto", u"Setembro", u"Outubro", u"Novembro", u"Dezembro",
    };
    return date.isValid() ? QString::fromUtf16(names[date.month() - 1]) : QString();
}

int DatePart(int which, const QDate& date)
{
    // For an invalid date QDate gives 0 for the three known parts, so -1 stays the mark of an
    // unknown part.
    switch (which) {
    case 1:
        return date.day();
    case 2:
        return date.month();
    case 3:
        return date.year();
    default:
        return -1;
    }
}

std::optional<QDate> parseDate(const QString& text, const QDate& today)
{
    const QStringList parts = trimText(text).split(programformat::DateSeparator);
    if (parts.size() != 3)
        return std::nullopt;
    int values[3];
    for (int i = 0; i < 3; ++i) {
        const QString p = trimText(parts[i]);
        // Day and month may have one digit, as in "5/3/2024". The loop only limits the year to
        // four digits; its exact length is checked afterwards, which refuses one and three.
        const qsizetype maxLen = i < 2 ? 2 : 4;
        if (p.isEmpty() || p.size() > maxLen || !allDigits(p))
            return std::nullopt;
        values[i] = p.toInt();
    }
    const QString yearText = trimText(parts[2]);
    if (yearText.size() != 2 && yearText.size() != 4)
        return std::nullopt;
    int year = values[2];
    if (yearText.size() == 2) {
        // Within 50 years of today: in 2025, "74" is 2074 and "75" is 1975.
        const int base = today.year() - 50;
        // Puts the two digits in the century of base; a result before base moves on by 100 years,
        // so the years reached run from base to base + 99.
        year += base / 100 * 100;
        if (year < base)
            year += 100;
    }
    // QDate refuses days that the month lacks, such as 31/04, or 29/02 outside a leap year.
    const QDate date(year, values[1], values[0]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString IsValidDate(const QString& text)
{
    return parseDate(text) ? QStringLiteral("S") : QStringLiteral("N");
}

std::optional<Currency> parseNumber(const QString& text)
{
    QString t = trimText(text);
    bool negative = false;
    // One sign is allowed, directly before the number: "--5" and "- 5" fail the digit test below,
    // and so does a thousands point as in "1.234".
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    const qsizetype comma = t.indexOf(programformat::DecimalSeparator);
    QString whole = comma < 0 ? t : t.left(comma);
    const QString frac = comma < 0 ? QString() : t.mid(comma + 1);
    if ((whole.isEmpty() && frac.isEmpty()) || !allDigits(whole) || !allDigits(frac))
        return std::nullopt;
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.size() > 15)
        return std::nullopt;

    // Read five decimals so the fourth can be rounded half away from zero.
    const QString five = frac.left(5).leftJustified(5, u'0');
    const std::int64_t fifth = five.toLongLong();
    const std::int64_t wholeValue = whole.isEmpty() ? 0 : whole.toLongLong();
    // Adding 5 to the five-digit fraction and dividing by 10 rounds the fourth decimal, with a
    // carry into the whole part: "0,99995" gives 100000 / 10 = 10000, which is 1. The product
    // needs 128 bits because 15 whole digits times the scale can exceed a signed 64-bit integer.
    const __int128 raw = __int128(wholeValue) * Currency::Scale + (fifth + 5) / 10;
    if (raw > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    const Currency value = Currency::fromRaw(std::int64_t(raw));
    return negative ? -value : value;
}

QString IsValidNumber(const QString& text)
{
    return parseNumber(text) ? QStringLiteral("S") : QStringLiteral("N");
}

QString sqlQuoted(const QString& text)
{
    QString doubled = text;
    // O'NEIL becomes 'O''NEIL'; undoubled, the inner quote would end the literal early.
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

QString SqlDateLiteral(const QDate& date)
{
    if (!date.isValid())
        throw ConversionError(QStringLiteral("Data inválida."));
    // The month comes first, unlike in typed dates: 5 March 2024 is '03/05/2024'.
    return u'\'' + twoDigits(date.month()) + u'/' + twoDigits(date.day()) + u'/'
           + QString::number(date.year()).rightJustified(4, u'0') + u'\'';
}

QString SqlDateLiteral(const QString& dateText)
{
    return SqlDateLiteral(requireDate(dateText));
}

QString SqlDateShortLiteral(const QString& dateText)
{
    const QDate date = requireDate(dateText);
    // The century is dropped: "05/03/1998" gives '03/05/98'.
    return u'\'' + twoDigits(date.month()) + u'/' + twoDigits(date.day()) + u'/' + twoDigits(date.year() % 100)
           + u'\'';
}

QString SqlDecimal3(Currency value)
{
    return value.toPlainString(3);
}

QString GridTitle(const QString& definition, int n)
{
    const qsizetype at = definition.indexOf(u'@');
    if (at <= 0)
        return QString();
    // A garbled count reads as a grid without titles rather than stopping a
    // sale or a receipt half-way.
    bool ok = false;
    const int count = trimText(definition.left(at)).toInt(&ok);
    if (!ok || n < 1 || n > count)
        return QString();

    QString rest = trimText(definition.mid(at + 1));
    // Each round cuts one title off the front. For n = 2 in "3@P@M@G@" the first round leaves
    // "M@G@" and the second returns "M". A title counts only when an '@' follows it, so the last
    // one needs its closing '@'.
    for (int i = 1; i <= n; ++i) {
        const qsizetype next = rest.indexOf(u'@');
        if (next < 0)
            return QString(); // fewer titles than the count says
        if (i == n)
            return rest.left(next);
        rest = trimText(rest.mid(next + 1));
    }
    return QString();
}

QImage ResizeGraphic(const QImage& source, int width, int height, QImage::Format format)
{
    if (source.isNull() || width <= 0 || height <= 0)
        return QImage();
    const QImage::Format target = format == QImage::Format_Invalid ? source.format() : format;
    const bool opaque = QImage::toPixelFormat(target).alphaUsage() != QPixelFormat::UsesAlpha;

    // Painted on a 32-bit canvas since QPainter cannot draw on every format.
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the canvas is filled before the source is drawn over
    // it.
    canvas.fill(opaque ? Qt::white : Qt::transparent);
    {
        // The inner block ends the painter before the canvas is converted.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, width, height), source);
    }
    return canvas.convertToFormat(target);
}

QString RemoveAccents(const QString& text)
{
    // Decomposition splits Ç into C and a combining cedilla, and the loop drops the combining
    // mark. Letters without such a decomposition, such as Ø, pass unchanged.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out.normalized(QString::NormalizationForm_C);
}

void CenterPanel(QWidget* form, QWidget* panel)
{
    if (!form || !panel)
        return;
    // The position is in the coordinates of the panel's parent, so this centres a direct child of
    // the form: 800 and 300 wide give 400 - 150 = 250.
    panel->move(form->width() / 2 - panel->width() / 2, panel->y());
    panel->repaint();
    form->repaint();
}
