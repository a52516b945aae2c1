/*
 * Turns a column's declared SQL type into limits on what a field may hold, applied both while the
 * user types and when a value is checked for storing. The type text becomes a ColumnShape, whose
 * length or digits the make functions pass to validators attached to the line edit. The refusal
 * functions test a value against the same limits and return a sentence for the user, empty when
 * they find nothing to refuse. Typing and checking share one character count, so they agree on a
 * text's length.
 */
#include "foundation/FieldRules.h"

#include "foundation/SchemaDef.h"
#include "platform/firebird/Error.h"
#include "platform/text/Cp1252.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

// The patterns are anchored only at the start, so anything after the closing parenthesis is
// ignored, while types without parentheses must match whole. "NUMERIC(18,4)" gives precision 18
// and scale 4, hence 14 integer digits. An unknown type stays Kind::Other with every size 0.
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
        // The largest SMALLINT is 32767, so 4 is the most digits that fit whatever their value;
        // INTEGER and BIGINT follow the same reasoning with 9 and 18.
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

// A surrogate pair advances the index twice but the count once: "A" and an emoji are 3 units and 2
// characters. A lone surrogate counts as one.
int characterCount(const QString& text)
{
    int n = 0;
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
        // A character is storable when it survives the trip to Windows-1252 and back unchanged.
        if (control || decodeCp1252(encodeCp1252(one)) != one)
            return one;
        if (pair)
            ++i;
    }
    return std::nullopt;
}

bool fitsLength(const QString& value, int length)
{
    // Length 0 means no limit, which is what the shape of a column that is not text carries.
    return length <= 0 || characterCount(value) <= length;
}

// Unlike columnShape, an unknown table or column does not throw here but counts as fitting.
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
    if (const auto bad = firstUnstorable(text)) {
        const QChar c = bad->at(0);
        // A control character or half of a broken pair shows nothing readable: its number instead.
        const bool unreadable = c.category() == QChar::Other_Control || (bad->size() == 1 && c.isSurrogate());
        // A tab, for instance, is shown as "U+0009".
        const QString shown = unreadable ? QStringLiteral("U+") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0')
                                         : *bad;
        return QStringLiteral("O campo %1 tem um caractere que o cadastro não guarda: %2").arg(caption, shown);
    }
    if (!fitsLength(text, length))
        return QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(caption).arg(length);
    return {};
}

QString numberRefusal(const QString& caption, const Currency& value, const ColumnShape& shape)
{
    if (shape.kind != ColumnShape::Kind::Number)
        return {};
    // The whole part must fit the column's digits; decimals beyond its scale are rounded by the engine.
    const std::int64_t whole = value.raw() / Currency::Scale;
    // The sign is dropped before counting digits. Zero still prints as one digit, so the minimum
    // of 1 lets 0,50 into a column with no integer digits, such as NUMERIC(4,4).
    if (QString::number(whole < 0 ? -whole : whole).size() > std::max(1, shape.integerDigits()))
        return QStringLiteral("O valor de %1 é grande demais para o cadastro.").arg(caption);
    return {};
}

int widthFor(const QLineEdit* field, int characters, QChar sample)
{
    const QFontMetrics fm(field->font());
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    static const QString typical = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
    const int n = std::max(1, characters);
    // The average width is multiplied before dividing, and the division rounds up, so the field
    // does not come out a pixel short.
    const int advance = sample.isNull() ? (fm.horizontalAdvance(typical) * n + typical.size() - 1) / typical.size()
                                        : fm.horizontalAdvance(QString(n, sample));
    const QSize text(advance + 2 * 2 + 4, fm.height());
    const QMargins m = field->textMargins();
    const QSize inner = text + QSize(m.left() + m.right(), 0);
    // The style adds its own frame and padding around the text, so the result is the width of the
    // whole widget.
    return field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, field).width();
}

void makeTextField(QLineEdit* field, int length)
{
    if (length <= 0)
        return;
    // Two UTF-16 units per character at most; the validator counts characters.
    field->setMaxLength(2 * length);
    // The field is the validator's parent because setValidator does not take ownership.
    field->setValidator(new TextLengthValidator(length, field));
    field->setMinimumWidth(widthFor(field, length));
}

void makeNumberField(QLineEdit* field, const ColumnShape& shape, bool negative)
{
    field->setValidator(new NumberFieldValidator(shape, negative, field));
    // The whole part grouped by dots, the comma and two decimals as the register shows them.
    const int whole = std::max(1, shape.integerDigits());
    // NUMERIC(9,2) has 7 whole digits: 7 + 2 dots + 3 for the comma and decimals = 12 characters,
    // as in "9.999.999,99".
    const int shown = whole + (whole - 1) / 3 + (shape.scale > 0 ? 3 : 0) + (negative ? 1 : 0);
    // Up to "9.999.999,99": wider figures scroll, as the register's amounts never reach them.
    field->setMinimumWidth(widthFor(field, std::min(shown, 12), u'0'));
}

void makeDateEntry(QLineEdit* field)
{
    // Each 9 takes a digit, and the space after the semicolon is what an unfilled position shows.
    field->setInputMask(QStringLiteral("99/99/9999; "));
    field->setMinimumWidth(widthFor(field, 10, u'0'));
}

QString dateText(const QLineEdit* field)
{
    QString typed = field->text();
    // The mask's slashes remain in the text of an untouched field, so only what is left without
    // them tells whether something was typed. A partly typed date is returned as it stands, for
    // the caller to judge.
    QString digits = typed;
    digits.remove(u'/').remove(u' ');
    return digits.isEmpty() ? QString() : typed.trimmed();
}

} // namespace fieldrules

NumberFieldValidator::NumberFieldValidator(const ColumnShape& shape, bool negative, QObject* parent)
    : QValidator(parent), m_integerDigits(std::max(1, shape.integerDigits())), m_decimals(shape.scale),
      m_negative(negative)
{
}

// Invalid makes the line edit refuse the change; Intermediate lets the user clear the field or
// begin with a minus sign, though neither is yet a number. With scale 2, "1.234,56" passes as 4
// whole digits and 2 decimals, while "1,234" is refused for its third decimal.
QValidator::State NumberFieldValidator::validate(QString& input, int&) const
{
    QString s = input.trimmed();
    if (s.isEmpty())
        return Intermediate;
    if (s.startsWith(u'-')) {
        if (!m_negative)
            return Invalid;
        s.remove(0, 1);
        if (s.isEmpty())
            return Intermediate;
    }
    const qsizetype comma = s.indexOf(u',');
    const QString whole = comma < 0 ? s : s.left(comma);
    const QString decimals = comma < 0 ? QString() : s.mid(comma + 1);
    if (comma >= 0 && m_decimals == 0)
        return Invalid;
    int digits = 0;
    for (QChar c : whole) {
        // Thousands points, as the register shows amounts, only before a comma: "1.234" alone reads as 1,234.
        if (c == u'.' && comma >= 0)
            continue;
        // isDigit() also accepts the digits of other scripts, so the code limit keeps only 0 to 9.
        if (!c.isDigit() || c.unicode() > 0x7F)
            return Invalid;
        ++digits;
    }
    if (digits > m_integerDigits)
        return Invalid;
    if (decimals.size() > m_decimals)
        return Invalid;
    // The split was at the first comma, so a second comma, or a point after it, ends up here and
    // is refused.
    for (QChar c : decimals)
        if (!c.isDigit() || c.unicode() > 0x7F)
            return Invalid;
    // Neither side of the comma needs a digit: "5," and ",5" are both accepted.
    return Acceptable;
}

TextLengthValidator::TextLengthValidator(int length, QObject* parent) : QValidator(parent), m_length(length) {}

// Checks length alone, and an empty text is accepted; characters the store cannot keep are left to
// textRefusal.
QValidator::State TextLengthValidator::validate(QString& input, int&) const
{
    return fieldrules::characterCount(input) <= m_length ? Acceptable : Invalid;
}
