#pragma once

#include "platform/labels/LabelTypes.h"

#include <QImage>

#include <functional>

class QPainter;
class QPrinter;

namespace labels {

// A printed thing of one page, placed on the page (mm), before painting.
struct Box {
    Element::Kind kind = Element::Kind::Text;
    QRectF rect;
    const Element* element = nullptr;
    QString text;             // a text's words, a barcode's data
    BarcodeSettings barcode;  // as the form's rule left it for this label
};

// Called for every barcode before it prints, with the label's code: the
// place where a form chooses the symbology, zoom and text.
using BarcodeRule = std::function<void(const QString& code, BarcodeSettings& barcode)>;

// A template bound to its records: pages are laid out one at a time, when
// they are shown or written, so a run of many labels costs its pages only
// when they are drawn.
class Sheet {
public:
    // Throws LabelError when the template names a dataset or a field the
    // records do not have.
    Sheet(Template layout, Records records, BarcodeRule rule = {});

    const Template& layout() const { return m_template; }
    const Records& records() const { return m_records; }
    std::int64_t pageCount() const;
    std::vector<Box> layoutPage(std::int64_t page) const;

    // One line per box: kind, position and size in mm, text (golden files).
    static QString describe(const std::vector<Box>& boxes);

private:
    QString expressionText(const Element& e, const std::vector<Value>& row) const;

    Template m_template;
    Records m_records;
    BarcodeRule m_rule;
};

// Paints one page onto a painter whose units are mm.
void paintPage(QPainter& painter, const Sheet& sheet, std::int64_t page);
// One page as a picture at `dpi`.
QImage pageImage(const Sheet& sheet, std::int64_t page, double dpi = 96);
// Writes every page as a PDF of the template's paper. Throws LabelError when
// the file cannot be written; half a file is removed.
void writePdf(const Sheet& sheet, const QString& path, const QString& title = {});
// Sends the pages to the printer (from `first` to `last`, 1-based; 0: all).
void printSheet(const Sheet& sheet, QPrinter& printer, int first = 0, int last = 0);

} // namespace labels
