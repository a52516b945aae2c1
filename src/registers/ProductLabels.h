#pragma once

#include "platform/labels/LabelSheet.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// What the six label forms share: typed codes, the barcode rule, where the
// templates are, the product reads and the label records each form publishes.
namespace productlabels {

// The two ways the label forms tidy a typed product code.
enum class CodeForm {
    Numeric,  // a whole number >= 0 written with at least six digits (0000123 -> 000123)
    ZeroFill, // digits only and shorter than six: zeros on the left (0000123 stays)
};
QString NormalizeProductCode(const QString& typed, CodeForm form);

// Exactly 13 digits once the blanks around are removed.
bool IsEan13Code(const QString& code);

// What each form lets its barcodes change.
enum class BarcodeVariant {
    TypeOnly,       // EAN-13 or Code 93; zoom and text as the template has them
    Zoom15WithText, // shelf labels
    Zoom12WithText, // tear-off labels
    Zoom12NoText,   // custom label
};
// EAN-13 for a code IsEan13Code accepts whose check digit is right; Code 93
// otherwise, so a wrong check digit still scans as the product's own code.
void ApplyBarcodeType(BarcodeVariant variant, const QString& code, labels::BarcodeSettings& barcode);
labels::BarcodeRule barcodeRule(BarcodeVariant variant);

// The program's folder, then the working folder; throws labels::LabelError
// "O modelo do relatório não foi encontrado: <working folder path>" (without
// accents when `plainWords`).
QString FindLabelTemplate(const QString& name, bool plainWords = false);
QString FindLabelTemplate(const QString& name, const QString& programFolder, const QString& workingFolder,
                          bool plainWords = false);

// The price line of the simple labels: "<code>  R$ 1.234,50", or the code alone.
QString priceLine(const QString& code, Currency price, bool withPrice);

struct Product {
    QString code;
    QString name;
    Currency price;  // VALOR, 0 when null
    Currency price1; // VALOR1, 0 when null
    QString reference;
};

// The smallest and the largest code, by text; empty when there is none.
std::pair<QString, QString> codeRange(fb::Connection& db);
std::vector<Product> productsBetween(fb::Connection& db, const QString& from, const QString& to);

constexpr int kLines = 15;
// The products of the filled lines (1-based line number, normalised code), in
// line order; a code named twice gives its product twice.
std::vector<Product> productsOfLines(fb::Connection& db, const std::vector<std::pair<int, QString>>& lines);
// The statement of those lines: one select per filled line, its number in ORDEM
// and in the name of its parameter.
QString linesStatement(const std::vector<int>& lineNumbers);

// One product, or every product (empty code), in code order.
std::vector<Product> shelfProducts(fb::Connection& db, const QString& code);
std::optional<Product> product(fb::Connection& db, const QString& code);

// The company row as the simple labels publish it (frxDBEmpresa).
void addCompanyRow(fb::Connection& db, labels::Records& records);

// The records of each form, N consecutive copies per product; `progress`
// hears (products done, products) after each product.
using Progress = std::function<void(std::size_t done, std::size_t total)>;
labels::Records simpleRecords(const std::vector<Product>& products, std::int64_t copies, bool withPrice,
                              const Progress& progress = {});
labels::Records shelfRecords(const std::vector<Product>& products, std::int64_t copies, const Progress& progress = {});
labels::Records tearOffRecords(const Product& product, std::int64_t copies);
labels::Records customRecords(const Product& product, std::int64_t copies, const QString& companyName);

// The 62 x 40 mm tear-off label, one record per page.
labels::Template tearOffDesign();

// A run that would print more than this many labels asks first.
constexpr std::int64_t kAskAbove = 5000;
QString manyLabelsQuestion(std::int64_t count);

StatementList statements();

} // namespace productlabels
