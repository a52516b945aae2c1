/*
 * Turns the XML of a label template into a checked Template, renders single values as text, and
 * holds the records the labels print. parseTemplate() walks the start tags once: the root sets the
 * page grid, and a later tag becomes an Element whose attributes go through Reader and whose text
 * goes through parseExpression(). Faults found on the way are thrown as LabelError with a line
 * number, and loadTemplate() puts the path in front. Records keeps a repeated row once beside a
 * running total, which record() searches to turn a label's index into its row.
 */
#include "platform/labels/LabelTypes.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace labels {

namespace {

// Typed access to the attributes of the tag the XML reader stands on. It shares the reader with
// parseTemplate() and holds no position of its own, so its getters must be called before the
// reader moves past the start tag.
class Reader {
public:
    explicit Reader(QXmlStreamReader& xml) : m_xml(xml) {}

    // Being noreturn, it can end functions that return a value, as flag() and alignment() do,
    // without a dummy return.
    [[noreturn]] void fail(const QString& fault) const
    {
        // The fault goes in last, so a percent sign it quotes from the template, as in
        // "[x:%2.2q]", is not taken for a placeholder.
        throw LabelError(QStringLiteral("linha %1: %2").arg(m_xml.lineNumber()).arg(fault));
    }

    bool has(const char* name) const { return m_xml.attributes().hasAttribute(QLatin1String(name)); }
    // The fallback stands for an absent attribute; one that is present but empty comes back empty,
    // so x="" is a fault in number() and not the default.
    QString text(const char* name, const QString& fallback = {}) const
    {
        return has(name) ? m_xml.attributes().value(QLatin1String(name)).toString() : fallback;
    }

    // Without a fallback the attribute is required. The fallback is returned as given, without the
    // check against `min`, which is itself an accepted value: by default 0 passes and -1 does not.
    double number(const char* name, std::optional<double> fallback = std::nullopt, double min = 0) const
    {
        if (!has(name)) {
            if (!fallback)
                fail(QStringLiteral("falta o atributo %1 em <%2>").arg(QLatin1String(name), m_xml.name()));
            return *fallback;
        }
        QString t = text(name).trimmed();
        t.replace(u',', u'.');
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || v < min)
            fail(QStringLiteral("o atributo %1 de <%2> não é um número válido: \"%3\"")
                     .arg(QLatin1String(name), m_xml.name(), text(name)));
        return v;
    }

    // For counts such as across and down: the smallest accepted value is 1, since the grid
    // arithmetic uses count - 1 and a page needs at least one label.
    int whole(const char* name, int fallback) const
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const int v = text(name).trimmed().toInt(&ok);
        if (!ok || v < 1)
            fail(QStringLiteral("o atributo %1 de <%2> deve ser um número inteiro maior que zero: \"%3\"")
                     .arg(QLatin1String(name), m_xml.name(), text(name)));
        return v;
    }

    bool flag(const char* name, bool fallback) const
    {
        if (!has(name))
            return fallback;
        const QString t = text(name).trimmed().toLower();
        if (t == u"sim" || t == u"yes" || t == u"true" || t == u"1")
            return true;
        if (t == u"nao" || t == u"não" || t == u"no" || t == u"false" || t == u"0")
            return false;
        fail(QStringLiteral("o atributo %1 de <%2> deve ser sim ou não: \"%3\"").arg(QLatin1String(name), m_xml.name(), text(name)));
    }

    QColor colour(const char* name, QColor fallback) const
    {
        if (!has(name))
            return fallback;
        const QColor c = QColor::fromString(text(name).trimmed());
        if (!c.isValid())
            fail(QStringLiteral("cor inválida em %1: \"%2\"").arg(QLatin1String(name), text(name)));
        return c;
    }

    QRectF box() const
    {
        // One at a time, so a fault names the first attribute missing.
        const double x = number("x", 0.0);
        const double y = number("y", 0.0);
        const double w = number("width");
        const double h = number("height");
        return QRectF(x, y, w, h);
    }

private:
    QXmlStreamReader& m_xml;
};

// Splits a text into literals and fields in reading order. "[[" stands for one "[", and a "]"
// outside a field is plain text. "[[x] [db.price:%2.2n]" gives the literal "[x] " and then a field
// with dataset "db", name "price" and format "%2.2n".
std::vector<ExpressionPart> parseExpression(const QString& text, const Reader& reader)
{
    // Group 1 is the dataset, 2 the field and 3 the format. An optional group that did not take
    // part is captured as an empty string, which is how ExpressionPart marks the sheet's own
    // dataset or no format. Static, so the pattern is built once.
    static const QRegularExpression field(
        QStringLiteral("^(?:([A-Za-z_][A-Za-z0-9_]*)\\.)?([A-Za-z_][A-Za-z0-9_]*)(?::(%-?\\d*(?:\\.\\d+)?[nfd]))?$"));
    std::vector<ExpressionPart> parts;
    QString literal;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'[' && i + 1 < text.size() && text[i + 1] == u'[') {
            literal += u'[';
            ++i;
            continue;
        }
        if (text[i] != u'[') {
            literal += text[i];
            continue;
        }
        const qsizetype end = text.indexOf(u']', i);
        if (end < 0)
            reader.fail(QStringLiteral("campo sem \"]\" no texto \"%1\"").arg(text));
        const QString inside = text.mid(i + 1, end - i - 1).trimmed();
        const auto m = field.match(inside);
        if (!m.hasMatch())
            reader.fail(QStringLiteral("campo inválido \"[%1]\"").arg(inside));
        // Text gathered so far goes out before the field to keep the order; adjacent fields leave
        // no empty literal between them.
        if (!literal.isEmpty())
            parts.push_back({false, literal, {}, {}, {}});
        literal.clear();
        parts.push_back({true, {}, m.captured(1), m.captured(2), m.captured(3)});
        // Lands on the "]", and the loop's own increment then steps past it.
        i = end;
    }
    if (!literal.isEmpty())
        parts.push_back({false, literal, {}, {}, {}});
    return parts;
}

Align alignment(const Reader& r)
{
    const QString a = r.text("align", QStringLiteral("left")).trimmed().toLower();
    if (a == u"left" || a == u"esquerda")
        return Align::Left;
    if (a == u"center" || a == u"centro")
        return Align::Center;
    if (a == u"right" || a == u"direita")
        return Align::Right;
    r.fail(QStringLiteral("alinhamento desconhecido \"%1\"").arg(a));
}

} // namespace

// Takes the first start tag as the root and the ones after it as elements, checking sizes as it
// goes, so a Template that is returned has its grid inside the page and its boxes inside the
// label, within 0.01 mm.
Template parseTemplate(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    Reader r(xml);
    Template t;
    bool root = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // A copy, because name() is a view of the reader's current token, and readElementText()
        // below moves the reader before the tag is used again in the final check.
        const QString tag = xml.name().toString();
        if (!root) {
            if (tag != u"labels")
                r.fail(QStringLiteral("o modelo deve começar por <labels>, não por <%1>").arg(tag));
            root = true;
            t.name = r.text("name");
            t.dataset = r.text("dataset").trimmed();
            if (t.dataset.isEmpty())
                r.fail(QStringLiteral("falta o atributo dataset em <labels>"));
            // Read in a statement of its own: the order in which arguments are evaluated is not
            // fixed, and this way a template lacking both sizes is told about page-width first.
            // The label's sizes follow the same pattern.
            const double pageWidth = r.number("page-width", std::nullopt, 1);
            t.page = QSizeF(pageWidth, r.number("page-height", std::nullopt, 1));
            t.marginLeft = r.number("margin-left", 0.0);
            t.marginTop = r.number("margin-top", 0.0);
            t.across = r.whole("across", 1);
            t.down = r.whole("down", 1);
            // By default the label fills the page between equal margins: 210 wide with margin-left
            // 5 gives 200. That suits a single column; with more columns at the default pitch, the
            // fit check below refuses it.
            const double labelWidth = r.number("label-width", t.page.width() - 2 * t.marginLeft, 1);
            t.label = QSizeF(labelWidth, r.number("label-height", t.page.height() - 2 * t.marginTop, 1));
            // The pitch defaults to the label's own size, so neighbouring labels touch with no
            // gap.
            t.pitchX = r.number("pitch-x", t.label.width());
            t.pitchY = r.number("pitch-y", t.label.height());
            const QString fill = r.text("fill", QStringLiteral("label")).trimmed().toLower();
            if (fill != u"label" && fill != u"row")
                r.fail(QStringLiteral("fill deve ser label ou row, não \"%1\"").arg(fill));
            t.recordPerRow = fill == u"row";
            // The far edge of the last label, with no gap counted after it: margin 5, 3 across,
            // pitch 68 and width 64 give 5 + 2 * 68 + 64 = 205, which fits a 210 page. The 0.01 mm
            // of slack below absorbs decimal rounding.
            const double right = t.marginLeft + (t.across - 1) * t.pitchX + t.label.width();
            const double bottom = t.marginTop + (t.down - 1) * t.pitchY + t.label.height();
            if (right > t.page.width() + 0.01 || bottom > t.page.height() + 0.01)
                r.fail(QStringLiteral("as etiquetas não cabem na página (%1 x %2 mm)")
                           .arg(right, 0, 'f', 1)
                           .arg(bottom, 0, 'f', 1));
            continue;
        }
        Element e;
        if (tag == u"text") {
            e.kind = Element::Kind::Text;
            e.rect = r.box();
            e.family = r.text("font", e.family);
            e.points = r.number("size", 8.0, 1);
            e.bold = r.flag("bold", false);
            e.wrap = r.flag("wrap", false);
            e.align = alignment(r);
            e.color = r.colour("color", Qt::black);
            // Must come after the attributes are read, since readElementText() advances to the end
            // tag, where they are no longer available.
            e.expression = parseExpression(xml.readElementText(), r);
        } else if (tag == u"rect") {
            e.kind = Element::Kind::Rect;
            e.rect = r.box();
            e.fill = r.colour("color", Qt::black);
        } else if (tag == u"barcode") {
            e.kind = Element::Kind::Barcode;
            e.rect = r.box();
            e.field = r.text("field").trimmed();
            if (e.field.isEmpty())
                r.fail(QStringLiteral("falta o atributo field em <barcode>"));
            const QString type = r.text("type", QStringLiteral("code93")).trimmed().toLower();
            if (type == u"code93")
                e.barcode.type = Symbology::Code93;
            else if (type == u"ean13")
                e.barcode.type = Symbology::Ean13;
            else
                r.fail(QStringLiteral("tipo de código de barras desconhecido \"%1\"").arg(type));
            e.barcode.zoom = r.number("zoom", 1.0);
            e.barcode.showText = r.flag("text", false);
            e.module = r.number("module", 0.33);
            e.textPoints = r.number("text-size", 8.0, 1);
            // number() lets 0 through with its default minimum, so zero is refused here.
            if (e.barcode.zoom <= 0 || e.module <= 0)
                r.fail(QStringLiteral("zoom e module devem ser maiores que zero"));
        } else {
            r.fail(QStringLiteral("elemento desconhecido <%1>").arg(tag));
        }
        // Testing the right and bottom edges is enough: box() refuses negative x and y, so a box
        // cannot start left of or above the label.
        if (e.rect.right() > t.label.width() + 0.01 || e.rect.bottom() > t.label.height() + 0.01)
            r.fail(QStringLiteral("<%1> sai da etiqueta (%2 x %3 mm)").arg(tag).arg(t.label.width()).arg(t.label.height()));
        t.elements.push_back(std::move(e));
    }
    // A parse error also ends the loop above, so it has to be looked for here. It comes before the
    // root test so that malformed text gets the parser's own message.
    if (xml.hasError())
        throw LabelError(QStringLiteral("linha %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    if (!root)
        throw LabelError(QStringLiteral("o arquivo está vazio"));
    return t;
}

Template loadTemplate(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LabelError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    try {
        return parseTemplate(file.readAll());
    } catch (const LabelError& e) {
        // The line number is already in the message, so the user reads path, line and fault in
        // that order.
        throw LabelError(QStringLiteral("%1: %2").arg(path, e.message()));
    }
}

// Text ignores the format, and an empty value prints as nothing. For money, 1234.56 gives
// "1.234,56" with "%2.2n", "1234,56" with "%2.2f" and "1235" with "%d".
QString valueText(const Value& value, const QString& format)
{
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    const auto* money = std::get_if<Currency>(&value);
    if (!money)
        return {};
    if (format.isEmpty())
        return money->format(2);
    static const QRegularExpression numberFormat(QStringLiteral("^%-?\\d*(?:\\.(\\d+))?([nfd])$"));
    const auto m = numberFormat.match(format);
    // No precision, or a format the pattern does not match, means two decimals; more than four are
    // cut to the four that Currency holds.
    const int decimals = m.captured(1).isEmpty() ? 2 : std::min(4, m.captured(1).toInt());
    const QChar kind = m.hasMatch() ? m.captured(2).at(0) : u'n';
    if (kind == u'd')
        return money->format(0).remove(u'.');
    QString out = money->format(decimals);
    if (kind == u'f')
        out.remove(u'.');
    return out;
}

Records::Records(QString dataset, QStringList fields) : m_dataset(std::move(dataset)), m_fields(std::move(fields)) {}

// Records the running total of labels after each row: 3 copies and then 2 make m_ends {3, 5}.
// Skipping counts of zero or less keeps the totals strictly rising, which record() depends on.
void Records::append(std::vector<Value> row, std::int64_t copies)
{
    if (copies <= 0)
        return;
    // A short row is padded with empty values and a long one cut, so later code can index a row by
    // field position.
    row.resize(size_t(m_fields.size()));
    m_rows.push_back(std::move(row));
    m_ends.push_back(count() + copies);
}

const std::vector<Value>& Records::record(std::int64_t index) const
{
    // Finds the first total greater than the index. With totals {3, 5}, index 2 gives row 0, index
    // 3 gives row 1, and index 5 runs off the end and throws. A negative index would land on row
    // 0, hence its own test.
    const auto it = std::upper_bound(m_ends.begin(), m_ends.end(), index);
    if (index < 0 || it == m_ends.end())
        throw LabelError(QStringLiteral("registro %1 fora dos %2 da etiqueta").arg(index).arg(count()));
    return m_rows[size_t(it - m_ends.begin())];
}

// Adding a dataset under a name already present replaces the earlier one.
void Records::addSideDataset(const QString& dataset, QStringList fields, std::vector<Value> row)
{
    row.resize(size_t(fields.size()));
    m_sides.insert(dataset, Side{std::move(fields), std::move(row)});
}

// The pointer leads into the stored row, so it must not be kept once that dataset is replaced or
// this object is gone. A field that exists but holds nothing gives a valid pointer to an empty
// value, not nullptr.
const Value* Records::sideValue(const QString& dataset, const QString& field) const
{
    const auto it = m_sides.constFind(dataset);
    if (it == m_sides.cend())
        return nullptr;
    const int i = it->fields.indexOf(field);
    return i < 0 ? nullptr : &it->row[size_t(i)];
}

// Walks label indexes, not distinct rows, so a row with 3 copies gives 3 lines. Money shows four
// decimals so that no stored digit is hidden, and "(nulo)" tells an empty value from an empty
// text.
QString Records::toText() const
{
    QString out;
    for (std::int64_t i = 0; i < count(); ++i) {
        const auto& row = record(i);
        QStringList cells;
        for (int f = 0; f < m_fields.size(); ++f) {
            const Value& v = row[size_t(f)];
            cells << m_fields[f] + u'=' +
                         (std::holds_alternative<std::monostate>(v) ? QStringLiteral("(nulo)") : valueText(v, QStringLiteral("%0.4n")));
        }
        out += cells.join(QStringLiteral(" | ")) + u'\n';
    }
    return out;
}

} // namespace labels
