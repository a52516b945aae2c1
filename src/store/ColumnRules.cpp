/*
 * Turns the column types declared in the schema into limits, and checks field values against them
 * before a statement is run. ColumnShape::ofType reads a type's text into a kind and sizes,
 * columnShape finds the column first, and the fieldrules functions compare texts and Currency
 * values with the result. The refusal functions answer a message for the user, empty when the
 * value is acceptable, while columnShape throws for a name the schema lacks.
 */
#include "store/ColumnRules.h"

#include "platform/firebird/Error.h"
#include "platform/text/Cp1252.h"
#include "store/SchemaDef.h"

#include <QRegularExpression>

// Both patterns are anchored only at the start, so whatever follows the closing bracket is
// ignored, while the plain names must match whole. "NUMERIC(18,4)" gives precision 18 and scale 4,
// hence 14 integer digits; "DECIMAL(12)" gets scale 0. A type not recognised here stays Other with
// every size 0, which the checks below treat as no limit.
ColumnShape ColumnShape::ofType(const QString& type)
{
    const QString t = type.trimmed().toUpper();
    static const QRegularExpression text(QStringLiteral("^(?:VAR)?CHAR(?:ACTER)?(?:\\s+VARYING)?\\s*\\((\\d+)\\)"));
    static const QRegularExpression exact(QStringLiteral("^(?:NUMERIC|DECIMAL)\\s*\\((\\d+)\\s*(?:,\\s*(\\d+))?\\)"));
    ColumnShape s;
    if (const auto m = text.match(t); m.hasMatch()) {
        s.kind = Kind::Text;
        s.length = m.captured(1).toInt();
    } else if (const auto n = exact.match(t); n.hasMatch()) {
        s.kind = Kind::Number;
        s.precision = n.captured(1).toInt();
        s.scale = n.captured(2).isEmpty() ? 0 : n.captured(2).toInt();
    } else if (t == QLatin1String("DOUBLE PRECISION") || t == QLatin1String("FLOAT")) {
        // Rates and quantities, read through Currency: its 14 digits and 4 decimals.
        s = {Kind::Number, 0, 18, 4};
    } else if (t == QLatin1String("SMALLINT")) {
        // The integer types get one digit less than their largest value has, so that every number
        // of that many digits fits: SMALLINT ends at 32767, so 4 digits, and INTEGER at
        // 2147483647, so 9.
        s = {Kind::Number, 0, 4, 0};
    } else if (t == QLatin1String("INTEGER")) {
        s = {Kind::Number, 0, 9, 0};
    } else if (t == QLatin1String("BIGINT")) {
        s = {Kind::Number, 0, 18, 0};
    } else if (t == QLatin1String("DATE")) {
        s.kind = Kind::Date;
    }
    return s;
}

ColumnShape columnShape(const SchemaDef& schema, const QString& table, const QString& column)
{
    const TableDef* t = schema.table(table);
    if (!t)
        throw fb::Error(QStringLiteral("Tabela %1 não existe.").arg(table));
    for (const ColumnDef& c : t->columns())
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return ColumnShape::ofType(c.type);
    throw fb::Error(QStringLiteral("A tabela %1 não tem a coluna %2.").arg(t->name, column));
}

ColumnShape columnShape(const QString& table, const QString& column)
{
    return columnShape(mainSchema(), table, column);
}

namespace fieldrules {

int characterCount(const QString& text)
{
    int n = 0;
    // A surrogate without its partner counts as one character by itself.
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return n;
}

std::optional<QString> firstUnstorable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString one = text.mid(i, pair ? 2 : 1);
        // Control characters would not show, nor survive a receipt line.
        const bool control = !pair && text[i].category() == QChar::Other_Control;
        // A character is storable when it comes back unchanged from a trip through Windows-1252.
        // Pairs make the trip whole, so an emoji is reported as one character and not as half of
        // one. Tabs and line breaks are control characters and are refused too.
        if (control || decodeCp1252(encodeCp1252(one)) != one)
            return one;
        if (pair)
            ++i;
    }
    return std::nullopt;
}

bool fitsLength(const QString& value, int length)
{
    // Length 0 means no limit: ofType leaves it so for columns that are not text, and fitsColumn
    // then accepts any value for them.
    return length <= 0 || characterCount(value) <= length;
}

bool fitsColumn(const QString& value, const QString& table, const QString& column)
{
    const TableDef* t = mainSchema().table(table);
    if (!t)
        return true; // not a column this rule knows: the statement decides
    for (const ColumnDef& c : t->columns())
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return fitsLength(value, ColumnShape::ofType(c.type).length);
    return true;
}

QString textRefusal(const QString& caption, const QString& text, int length)
{
    // This check sees the text untrimmed, so a tab at the end is refused although the length check
    // below ignores it. A tab is shown as "U+0009".
    if (const auto bad = firstUnstorable(text)) {
        const QChar c = bad->at(0);
        // A control character or half of a broken pair shows nothing readable: its number instead.
        const bool unreadable = c.category() == QChar::Other_Control || (bad->size() == 1 && c.isSurrogate());
        const QString shown = unreadable ? QStringLiteral("U+") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0')
                                         : *bad;
        return QStringLiteral("O campo %1 tem um caractere que o cadastro não guarda: %2").arg(caption, shown);
    }
    if (!fitsLength(text.trimmed(), length))
        return length == 1 ? QStringLiteral("O campo %1 aceita só um caractere.").arg(caption)
                           : QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(caption).arg(length);
    return {};
}

QString numberRefusal(const QString& caption, const Currency& value, const ColumnShape& shape, bool negative)
{
    if (shape.kind != ColumnShape::Kind::Number)
        return {};
    if (value.isNegative() && !negative)
        return QStringLiteral("O valor de %1 não pode ser negativo.").arg(caption);
    const std::int64_t whole = value.raw() / Currency::Scale;
    // A whole part of 0 still prints as one digit, so the minimum of 1 lets a column with no
    // integer digits, such as NUMERIC(4,4), take 0,5.
    if (QString::number(whole < 0 ? -whole : whole).size() > std::max(1, shape.integerDigits()))
        return QStringLiteral("O valor de %1 é grande demais para o cadastro.").arg(caption);
    // Decimals the column does not keep would be rounded away: 2,5 points are not 2 nor 3.
    std::int64_t unit = 1;
    // The raw value counts ten-thousandths, and unit is the smallest step the column keeps. For
    // scale 2 it is 100: 2,50 is 25000 and passes, 2,505 is 25050 and leaves 50. From scale 4 on
    // it stays 1 and nothing is refused.
    for (int i = std::max(0, shape.scale); i < 4; ++i)
        unit *= 10;
    if (value.raw() % unit != 0) {
        if (shape.scale <= 0)
            return QStringLiteral("O valor de %1 deve ser um número inteiro.").arg(caption);
        return QStringLiteral("O valor de %1 aceita no máximo %2 casas decimais.").arg(caption).arg(shape.scale);
    }
    return {};
}

QString typedNumberRefusal(const QString& caption, const QString& typed, const ColumnShape& shape, bool negative)
{
    const QString t = typed.trimmed();
    const std::optional<Currency> value = t.isEmpty() ? Currency() : Currency::parse(t);
    if (!value)
        return QStringLiteral("O valor de %1 não é um número válido.").arg(caption);
    return numberRefusal(caption, *value, shape, negative);
}

} // namespace fieldrules
