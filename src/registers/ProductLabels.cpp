/*
 * Turns product codes into the records and barcode settings that label templates print. Typed
 * codes are normalised first and then bound to reads of PRODUTOS, whose rows all pass through
 * productOf to become Product values. The record builders lay those values out under the dataset
 * and field names a template refers to, so these names and their order form a contract with the
 * templates. Barcode choice is separate: a rule takes a code and adjusts the settings for it.
 * Nothing is kept between calls except the constant SQL texts, which statements() also lists for
 * the registry.
 */
#include "registers/ProductLabels.h"

#include "platform/firebird/Connection.h"
#include "platform/labels/Barcode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace productlabels {

namespace {

// A null CODIGO never satisfies the comparison, so products without a code cannot become an end of
// the range.
const QString kFirstCode =
    QStringLiteral("select first 1 CODIGO from PRODUTOS where CODIGO > '' order by CODIGO");
const QString kLastCode =
    QStringLiteral("select first 1 CODIGO from PRODUTOS where CODIGO > '' order by CODIGO desc");
const QString kBetween = QStringLiteral("select CODIGO, NOME, coalesce(VALOR, 0) as VALOR from PRODUTOS "
                                        "where CODIGO between :CODIGO_INICIAL and :CODIGO_FINAL order by CODIGO");
const QString kLine = QStringLiteral("select %1 as ORDEM, P.CODIGO, P.NOME, coalesce(P.VALOR, 0) as VALOR "
                                     "from PRODUTOS P where P.CODIGO = :CODIGO_%1");
// The trailing newline lets shelfProducts append either the where clause or the order clause
// directly.
const QString kShelfHead = QStringLiteral("select CODIGO, NOME, coalesce(VALOR, 0) as VALOR,        "
                                          "coalesce(VALOR1, 0) as VALOR1 from PRODUTOS \n");
const QString kShelfOne = QStringLiteral("where CODIGO = :CODIGO\n");
const QString kShelfOrder = QStringLiteral("order by CODIGO");
const QString kOne = QStringLiteral("select CODIGO, NOME, coalesce(VALOR, 0) as VALOR,        "
                                    "coalesce(VALOR1, 0) as VALOR1, REFERENCIA from PRODUTOS where CODIGO = :CODIGO");
const QString kCompany = QStringLiteral("select first 1 * from EMPRESA");

// Accepts ASCII digits only, unlike QChar::isDigit, which also takes digits of other scripts.
// Empty text is refused, which keeps NormalizeProductCode from padding a blank entry into 000000.
bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// One mapper serves all the product reads. CODIGO, NOME and VALOR must be in the select; VALOR1
// and REFERENCIA are tested first because several statements leave them out, and the member then
// keeps its default.
Product productOf(const fb::Row& row)
{
    Product p;
    p.code = row[QStringLiteral("CODIGO")].toString();
    p.name = row[QStringLiteral("NOME")].toString();
    p.price = row[QStringLiteral("VALOR")].toCurrency();
    if (row.has(QStringLiteral("VALOR1")))
        p.price1 = row[QStringLiteral("VALOR1")].toCurrency();
    if (row.has(QStringLiteral("REFERENCIA")))
        p.reference = row[QStringLiteral("REFERENCIA")].toString();
    return p;
}

QString reais(Currency value)
{
    return QStringLiteral("R$ ") + value.format(2);
}

} // namespace

// Text that is not purely digits comes back merely trimmed, so "12A" stays "12A" and a blank entry
// stays empty. For digits, both forms turn "123" into "000123" and leave "1234567" alone, as
// padding never shortens. They differ on surplus zeros, which Numeric loses by going through a
// number.
QString NormalizeProductCode(const QString& typed, CodeForm form)
{
    const QString text = typed.trimmed();
    if (!allDigits(text))
        return text;
    if (form == CodeForm::ZeroFill)
        return text.size() < 6 ? text.rightJustified(6, u'0') : text;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok)
        return text; // beyond 64 bits: not a number the forms rewrite
    return QString::number(number).rightJustified(6, u'0');
}

// Tests the shape only; ApplyBarcodeType adds the check digit test before it chooses the
// symbology.
bool IsEan13Code(const QString& code)
{
    const QString text = code.trimmed();
    return text.size() == 13 && allDigits(text);
}

// Outside TypeOnly, zoom and showText are assigned on both outcomes, so settings reused for the
// next code keep nothing from the previous one. With Zoom15WithText, 1234567890128 has a right
// check digit (weighted sum 92, so 8) and gives EAN-13 at zoom 1.5 with text; 1234567890123 gives
// Code 93 at zoom 1 without text.
void ApplyBarcodeType(BarcodeVariant variant, const QString& code, labels::BarcodeSettings& barcode)
{
    // libzint refuses an EAN-13 whose check digit is wrong; Code 93 still carries the code.
    const bool ean = IsEan13Code(code) && labels::hasValidEan13CheckDigit(code.trimmed());
    barcode.type = ean ? labels::Symbology::Ean13 : labels::Symbology::Code93;
    switch (variant) {
    case BarcodeVariant::TypeOnly:
        return;
    case BarcodeVariant::Zoom15WithText:
        barcode.zoom = ean ? 1.5 : 1;
        barcode.showText = ean;
        return;
    case BarcodeVariant::Zoom12WithText:
        barcode.zoom = ean ? 1.2 : 1;
        barcode.showText = ean;
        return;
    case BarcodeVariant::Zoom12NoText:
        barcode.zoom = ean ? 1.2 : 1;
        barcode.showText = false;
        return;
    }
}

// The variant is captured by value, so the rule stays valid after this call returns.
labels::BarcodeRule barcodeRule(BarcodeVariant variant)
{
    return [variant](const QString& code, labels::BarcodeSettings& barcode) { ApplyBarcodeType(variant, code, barcode); };
}

// The program folder's copy wins when both folders have one. A folder that happens to bear the
// template's name does not count as found, and an absolute name is tried as it is, since
// QDir::filePath does not prefix it.
QString FindLabelTemplate(const QString& name, const QString& programFolder, const QString& workingFolder, bool plainWords)
{
    const QString inProgram = QDir(programFolder).filePath(name);
    if (QFileInfo(inProgram).isFile())
        return inProgram;
    const QString inWorking = QDir(workingFolder).filePath(name);
    if (QFileInfo(inWorking).isFile())
        return inWorking;
    throw labels::LabelError((plainWords ? QStringLiteral("O modelo do relatorio nao foi encontrado: %1")
                                         : QStringLiteral("O modelo do relatório não foi encontrado: %1"))
                                 .arg(inWorking));
}

// The working folder is read at each call, so a change of current directory affects the next
// lookup.
QString FindLabelTemplate(const QString& name, bool plainWords)
{
    return FindLabelTemplate(name, QCoreApplication::applicationDirPath(), QDir::currentPath(), plainWords);
}

QString priceLine(const QString& code, Currency price, bool withPrice)
{
    return withPrice ? code + QStringLiteral("  R$ ") + price.format(2) : code;
}

// The two ends come from separate reads, and each falls back to an empty string by itself when its
// read returns no row.
std::pair<QString, QString> codeRange(fb::Connection& db)
{
    const auto first = db.queryFirst(kFirstCode);
    const auto last = db.queryFirst(kLastCode);
    return {first ? first->at(0).toString().trimmed() : QString(), last ? last->at(0).toString().trimmed() : QString()};
}

// Both ends are included. If from sorts after to, the SQL between matches nothing and the list is
// empty.
std::vector<Product> productsBetween(fb::Connection& db, const QString& from, const QString& to)
{
    std::vector<Product> out;
    db.forEach(kBetween, {{QStringLiteral("CODIGO_INICIAL"), from}, {QStringLiteral("CODIGO_FINAL"), to}},
               [&](const fb::Row& row) { out.push_back(productOf(row)); });
    return out;
}

QString linesStatement(const std::vector<int>& lineNumbers)
{
    QStringList selects;
    for (int line : lineNumbers)
        selects << kLine.arg(line);
    return selects.join(QStringLiteral("\nunion all\n")) + QStringLiteral("\norder by 1");
}

// Line numbers must differ, since each one names a parameter. A code that matches no product
// yields no row, so the result can be shorter than the input and its positions must not be taken
// as line numbers.
std::vector<Product> productsOfLines(fb::Connection& db, const std::vector<std::pair<int, QString>>& lines)
{
    std::vector<int> numbers;
    fb::Params params;
    // Numbers and parameters are filled in the same pass so that every placeholder linesStatement
    // writes has its value here.
    for (const auto& [line, code] : lines) {
        numbers.push_back(line);
        params.push_back({QStringLiteral("CODIGO_%1").arg(line), code});
    }
    std::vector<Product> out;
    db.forEach(linesStatement(numbers), params, [&](const fb::Row& row) { out.push_back(productOf(row)); });
    return out;
}

// The same select serves both cases; an empty code just drops the where clause and reads the whole
// table.
std::vector<Product> shelfProducts(fb::Connection& db, const QString& code)
{
    std::vector<Product> out;
    const auto add = [&](const fb::Row& row) { out.push_back(productOf(row)); };
    if (code.isEmpty())
        db.forEach(kShelfHead + kShelfOrder, {}, add);
    else
        db.forEach(kShelfHead + kShelfOne + kShelfOrder, {{QStringLiteral("CODIGO"), code}}, add);
    return out;
}

// Among the product reads here, this is the one that selects REFERENCIA, so Product::reference is
// filled only through it.
std::optional<Product> product(fb::Connection& db, const QString& code)
{
    const auto row = db.queryFirst(kOne, {{QStringLiteral("CODIGO"), code}});
    if (!row)
        return std::nullopt;
    return productOf(*row);
}

// Field names and values are appended in step, one pair per column, whatever columns EMPRESA has.
// Without a company row the dataset is still added, with no fields.
void addCompanyRow(fb::Connection& db, labels::Records& records)
{
    QStringList fields;
    std::vector<labels::Value> values;
    if (const auto row = db.queryFirst(kCompany)) {
        for (int i = 0; i < row->size(); ++i) {
            const fb::Value& v = row->at(i);
            fields << row->columns().names().at(i);
            // Nulls and binary columns are published as empty values. This test comes first so
            // that a null decimal is not converted to an amount.
            if (v.isNull() || v.isBytes())
                values.emplace_back(std::monostate{});
            else if (v.isDecimal())
                values.emplace_back(v.toCurrency());
            else
                values.emplace_back(v.toString());
        }
    }
    records.addSideDataset(QStringLiteral("frxDBEmpresa"), fields, values);
}

// The field VALOR receives the finished text of priceLine, not an amount, and without a price it
// repeats the code. The values must follow the order of the field names above them. With no
// products, progress is never called.
labels::Records simpleRecords(const std::vector<Product>& products, std::int64_t copies, bool withPrice,
                              const Progress& progress)
{
    labels::Records r(QStringLiteral("frxDBEtiqueta"), {QStringLiteral("codigo"), QStringLiteral("Nome"), QStringLiteral("VALOR")});
    for (std::size_t i = 0; i < products.size(); ++i) {
        const Product& p = products[i];
        r.append({p.code, p.name, priceLine(p.code, p.price, withPrice)}, copies);
        if (progress)
            progress(i + 1, products.size());
    }
    return r;
}

// VALOR and RSVALOR carry the same text, while Atacado takes price1. Amounts are already formatted
// here, so 1234.50 arrives as "R$ 1.234,50".
labels::Records shelfRecords(const std::vector<Product>& products, std::int64_t copies, const Progress& progress)
{
    labels::Records r(QStringLiteral("frxDBEtiqueta"), {QStringLiteral("codigo"), QStringLiteral("Nome"), QStringLiteral("VALOR"),
                                                       QStringLiteral("RSVALOR"), QStringLiteral("Atacado")});
    for (std::size_t i = 0; i < products.size(); ++i) {
        const Product& p = products[i];
        r.append({p.code, p.name, reais(p.price), reais(p.price), reais(p.price1)}, copies);
        if (progress)
            progress(i + 1, products.size());
    }
    return r;
}

// Prices stay as Currency because the design formats them itself. Price1 goes with the fields
// ending in 1, price with the unnumbered ones, and those ending in 2 are published empty.
labels::Records tearOffRecords(const Product& p, std::int64_t copies)
{
    labels::Records r(QStringLiteral("frxDBDataset1"),
                      {QStringLiteral("Valor1"), QStringLiteral("Codigo1"), QStringLiteral("Nome1"), QStringLiteral("Valor"),
                       QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Valor2"), QStringLiteral("Codigo2"),
                       QStringLiteral("Nome2"), QStringLiteral("referencia"), QStringLiteral("observacao")});
    r.append({p.price1, p.code, p.name, p.price, p.code, p.name, std::monostate{}, std::monostate{}, std::monostate{},
              p.reference, QString()},
             copies);
    return r;
}

labels::Records customRecords(const Product& p, std::int64_t copies, const QString& companyName)
{
    labels::Records r(QStringLiteral("frxDBDataset1"), {QStringLiteral("Valor"), QStringLiteral("Codigo"), QStringLiteral("Nome"),
                                                       QStringLiteral("Valor1"), QStringLiteral("referencia"),
                                                       QStringLiteral("Empresa")});
    r.append({p.price, p.code, p.name, p.price1, p.reference, companyName}, copies);
    return r;
}

// The measures fill the page exactly: 2 + 58 + 2 = 62 across and 2 + 36 + 2 = 40 down. The dataset
// name and the fields Nome, Valor and Codigo must match those tearOffRecords publishes.
labels::Template tearOffDesign()
{
    labels::Template t;
    t.name = QStringLiteral("Etiquetas de código de barras");
    t.dataset = QStringLiteral("frxDBDataset1");
    t.page = QSizeF(62, 40);
    t.marginLeft = 2;
    t.marginTop = 2;
    t.label = QSizeF(58, 36);
    t.pitchX = 58;
    t.pitchY = 36;

    labels::Element name;
    name.rect = QRectF(1, 1, 56, 8);
    name.points = 9;
    name.bold = true;
    name.align = labels::Align::Center;
    name.wrap = true;
    name.expression = {{true, {}, {}, QStringLiteral("Nome"), {}}};
    t.elements.push_back(name);

    labels::Element price;
    price.rect = QRectF(14, 10, 30, 6);
    price.points = 12;
    price.bold = true;
    price.align = labels::Align::Center;
    // The expression joins two parts: a fixed text, then the Valor field with its own number
    // format.
    price.expression = {{false, QStringLiteral("R$ "), {}, {}, {}}, {true, {}, {}, QStringLiteral("Valor"), QStringLiteral("%2.2n")}};
    t.elements.push_back(price);

    labels::Element bars;
    bars.kind = labels::Element::Kind::Barcode;
    // Centred in the 58 wide label, as 5 + 48 + 5 = 58, and it ends at 34 of the 36 available.
    bars.rect = QRectF(5, 18, 48, 16);
    bars.field = QStringLiteral("Codigo");
    bars.barcode = {labels::Symbology::Code93, 1, false};
    bars.module = 0.26;
    bars.textPoints = 8;
    t.elements.push_back(bars);
    return t;
}

// The locale is fixed, so 12000 reads "12.000" whatever the system's settings are.
QString manyLabelsQuestion(std::int64_t count)
{
    return QStringLiteral("Serão geradas %1 etiquetas. Deseja continuar?").arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(qlonglong(count)));
}

// Uses the same constants and builder as the reads, so the listed text cannot drift from what is
// run. The line statement appears at its shortest and at the full kLines length.
StatementList statements()
{
    return {{QStringLiteral("labels: first code"), kFirstCode},
            {QStringLiteral("labels: last code"), kLastCode},
            {QStringLiteral("labels: code range"), kBetween},
            {QStringLiteral("labels: one line"), linesStatement({1})},
            {QStringLiteral("labels: fifteen lines"), linesStatement({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})},
            {QStringLiteral("labels: shelf, one product"), kShelfHead + kShelfOne + kShelfOrder},
            {QStringLiteral("labels: one product"), kOne},
            {QStringLiteral("labels: company row"), kCompany}};
}

// Stands below the SQL constants because a file's globals are initialised from top to bottom;
// statements() finds them ready even if called from here on.
const statementregistry::Entry kStatements{"product labels", &statements};

} // namespace productlabels
