#pragma once

#include "platform/money/Currency.h"
#include "store/NumberToWords.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>

#include <concepts>
#include <cstdint>
#include <exception>
#include <optional>

class QWidget;

// Shared text, number and date routines of printouts, receipts and reports.
// None touches the database or keeps state.

// The program's number and date settings (pt-BR), fixed so that output never
// depends on the machine's regional settings.
namespace programformat {
inline constexpr char16_t DecimalSeparator = u',';
inline constexpr char16_t ThousandSeparator = u'.';
inline constexpr char16_t DateSeparator = u'/';
} // namespace programformat

// A text that does not convert to the number or date asked for.
class ConversionError : public std::exception {
public:
    explicit ConversionError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const char* what() const noexcept override { return m_utf8.constData(); }
    const QString& message() const { return m_message; }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Text layout (40-column slips)

// Removes blanks and control characters (anything up to U+0020) from both ends.
QString trimText(const QString& text);

// A number written with a mask in the style of "#,##0.00", "000", "0.###":
// '0' a digit always shown, '#' a digit shown when significant, the first '.'
// the decimal comma, any ',' groups thousands with points; other characters
// and quoted text are copied. "pos;neg;zero" sections are honoured. Rounds
// half away from zero; a value that rounds to zero has no minus sign.
QString formatNumber(const QString& mask, Currency value);

// The value formatted with the mask and preceded by blanks up to `width`;
// a formatted text of `width` characters or more is returned unchanged.
QString FormatRightAligned(const QString& mask, int width, Currency value);
QString FormatRightAligned(const QString& mask, int width, std::int64_t value);
// Amounts are Currency; a double would otherwise slip into the integer overload.
template <std::floating_point T>
QString FormatRightAligned(const QString& mask, int width, T value) = delete;

// The trimmed text preceded (AlignRight) or followed (AlignLeft) by blanks up
// to `width`; a longer text is returned whole.
QString AlignRight(const QString& text, int width);
QString AlignRightCopy(const QString& text, int width);
QString AlignLeft(const QString& text, int width);
// The untrimmed text cut or filled with blanks to exactly `width` characters.
QString PadRight(const QString& text, int width);
QString RepeatText(const QString& text, int count);
// The trimmed text centred in 10 characters, the odd blank in front; longer text whole.
QString CenterText10(const QString& text);
// A 36-character slip line: the left text cut or filled to leave room for two
// blanks and the right text. A right text of 35 characters or more is shown alone.
QString TwoColumnLine(const QString& left, const QString& right);

// Numbers and dates

// Portuguese words of a number written as text ("21", "2024", "12,50"), for
// the day and the year on promissory notes: "vinte e um", "dois mil e vinte e
// quatro", "doze e cinquenta". Throws ConversionError for anything but digits
// with an optional decimal comma, or more than 15 whole digits.
// NumberToWords(Currency), from NumberToWords.h, writes an amount in reais.
QString NumberToWords(const QString& number);

// "Janeiro" to "Dezembro"; empty for an invalid date.
QString MonthName(const QDate& date);
// 1 the day, 2 the month, 3 the four-digit year; -1 for any other `which`.
int DatePart(int which, const QDate& date);

// A date typed as day/month/year, the year with two or four digits; a
// two-digit year is taken within 50 years of `today`'s year.
std::optional<QDate> parseDate(const QString& text, const QDate& today = QDate::currentDate());
// "S" when parseDate accepts the text, else "N".
QString IsValidDate(const QString& text);

// A number typed with the decimal comma and no thousands points ("12", "-0,5",
// "1234,567"); more than four decimals are rounded half away from zero.
std::optional<Currency> parseNumber(const QString& text);
// "S" when parseNumber accepts the text, else "N".
QString IsValidNumber(const QString& text);

// SQL literals
// These compose values into statement text and remain for the statements that
// older forms build that way. New code binds every value as a parameter.

// The text in single quotes with each single quote inside doubled.
QString sqlQuoted(const QString& text);
// A typed date (see parseDate) as 'MM/DD/YYYY'; throws ConversionError when it is no date.
QString SqlDateLiteral(const QString& dateText);
QString SqlDateLiteral(const QDate& date);
// A typed date as 'MM/DD/YY'; throws ConversionError when it is no date.
QString SqlDateShortLiteral(const QString& dateText);
// Three decimals and a decimal point, no grouping, unquoted: 12.500, -3.000.
QString SqlDecimal3(Currency value);

// Other helpers

// Title n (from 1) of a size or colour grid definition "3@P@M@G@"; empty when
// n is outside 1 to the count or the definition is missing or garbled.
QString GridTitle(const QString& definition, int n);

// A new picture holding the source stretched to width × height. `format` is
// the pixel format of the result (the source's own when Invalid); an opaque
// format, as for a JPEG, gets white behind transparent pixels. Null when the
// source is null or the size is not positive.
QImage ResizeGraphic(const QImage& source, int width, int height,
                     QImage::Format format = QImage::Format_Invalid);

// The text with diacritics taken off its letters ("AÇÚCAR" → "ACUCAR"), so
// names print on devices without accented characters.
QString RemoveAccents(const QString& text);

// Moves the panel horizontally to the middle of the form and repaints both.
void CenterPanel(QWidget* form, QWidget* panel);
