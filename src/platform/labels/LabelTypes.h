#pragma once

#include "platform/money/Currency.h"

#include <QColor>
#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <variant>
#include <vector>

// Label sheets: our own template format (docs beside the default templates),
// laid out page by page and drawn with QPainter. Every measure is in mm.
namespace labels {

// A template that cannot be read or used, a barcode that cannot be encoded,
// a file that cannot be written; the text is meant for the user.
class LabelError : public std::runtime_error {
public:
    explicit LabelError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

enum class Align { Left, Center, Right };
enum class Symbology { Ean13, Code93 };

// How a barcode prints: what a form's rule may change per label.
struct BarcodeSettings {
    Symbology type = Symbology::Code93;
    double zoom = 1;
    bool showText = false;
};

// One piece of a text box's expression: a literal, or a field of a dataset
// (empty dataset: the sheet's own) printed through an optional number format.
struct ExpressionPart {
    bool isField = false;
    QString literal;
    QString dataset;
    QString field;
    QString format; // "%2.2n", "%2.2f", "%d" or empty
};

struct Element {
    enum class Kind { Text, Rect, Barcode };
    Kind kind = Kind::Text;
    QRectF rect; // within the label, mm
    // Text
    std::vector<ExpressionPart> expression;
    QString family = QStringLiteral("Arial");
    double points = 8;
    bool bold = false;
    Align align = Align::Left;
    bool wrap = false;
    QColor color = Qt::black;
    // Rect
    QColor fill = Qt::black;
    // Barcode: the field it encodes, its settings as designed, and the width
    // of its narrowest bar at zoom 1.
    QString field;
    BarcodeSettings barcode;
    double module = 0.33;
    double textPoints = 8;
};

struct Template {
    QString name;
    QString dataset;
    QSizeF page{210, 297};
    double marginLeft = 0;
    double marginTop = 0;
    int across = 1;
    int down = 1;
    double pitchX = 0; // from one label's left to the next one's
    double pitchY = 0;
    QSizeF label;
    // One record fills one label, or a whole row of `across` labels.
    bool recordPerRow = false;
    std::vector<Element> elements;

    int recordsPerPage() const { return recordPerRow ? down : across * down; }
};

// Reads a template; faults name the line of the text.
Template parseTemplate(const QByteArray& xml);
// Reads a template file; faults name the file.
Template loadTemplate(const QString& path);

// A label's value: text, money, or nothing.
using Value = std::variant<std::monostate, QString, Currency>;

QString valueText(const Value& value, const QString& format = {});

// The label records in print order. A record repeated N times is held once
// with its count, so a run of many copies costs no memory per label.
class Records {
public:
    Records() = default;
    Records(QString dataset, QStringList fields);

    const QString& dataset() const { return m_dataset; }
    const QStringList& fields() const { return m_fields; }
    // Field names are matched with their case, as templates bind them.
    int fieldIndex(const QString& field) const { return m_fields.indexOf(field); }

    // One value per field; `copies` consecutive identical records.
    void append(std::vector<Value> row, std::int64_t copies = 1);
    std::int64_t count() const { return m_ends.empty() ? 0 : m_ends.back(); }
    const std::vector<Value>& record(std::int64_t index) const;
    int distinctRows() const { return int(m_rows.size()); }

    // A one-row dataset beside the records (the company row).
    void addSideDataset(const QString& dataset, QStringList fields, std::vector<Value> row);
    // The value of a side dataset's field; nullptr when there is no such field.
    const Value* sideValue(const QString& dataset, const QString& field) const;
    bool hasSideDataset(const QString& dataset) const { return m_sides.contains(dataset); }

    // Every record, one line each, fields as "name=value" (golden files).
    QString toText() const;

private:
    QString m_dataset;
    QStringList m_fields;
    std::vector<std::vector<Value>> m_rows;
    std::vector<std::int64_t> m_ends;
    struct Side {
        QStringList fields;
        std::vector<Value> row;
    };
    QHash<QString, Side> m_sides;
};

} // namespace labels
