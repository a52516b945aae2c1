/*
 * Turns the code field's text into a product's weighing flag, unit and box content, and words the
 * texts of the quantity field. findQuantityProduct first reduces the text through productCodeOf,
 * and only a non-empty code reaches the database. The text functions work on their arguments
 * alone.
 */
#include "pos/QuantityEntry.h"

#include "kit/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"
#include "pos/ItemCode.h"

namespace {

// findQuantityProduct reads these columns by position, so their order must change together with
// its indexes.
const QString kWeighing = QStringLiteral("SELECT FIRST 1 BALANCA, UNIDADE, CAIXA FROM PRODUTOS WHERE CODIGO = :C");

} // namespace

namespace quantityentry {

QString productCodeOf(const QString& codeField)
{
    QString code = codeField.trimmed();
    // The mark is cut before the checks below, so they apply to returns too: " dev# 123 " leaves
    // "123", while "DEV#0" stands for no product.
    if (code.startsWith(QLatin1String("DEV#"), Qt::CaseInsensitive))
        code = code.mid(4).trimmed();
    if (code.isEmpty() || code == QLatin1String("0") || code.startsWith(u'/') || code.startsWith(u'\\'))
        return {};
    return itemcode::normalizeCode(code);
}

std::optional<QuantityProduct> findQuantityProduct(fb::Connection& db, const QString& codeField)
{
    const QString code = productCodeOf(codeField);
    if (code.isEmpty())
        return std::nullopt;
    const auto row = db.queryFirst(kWeighing, {{QStringLiteral("C"), code}});
    // An unknown code gives the same empty result as a text that names no product; callers cannot
    // tell the two apart.
    if (!row)
        return std::nullopt;
    QuantityProduct p;
    p.weighed = row->at(0).toString().trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    p.unit = row->at(1).toString().trimmed().toUpper();
    p.boxContent = row->at(2).toCurrency();
    return p;
}

QString boxMessage(Currency boxContent, Currency requested, std::int64_t boxes)
{
    return QStringLiteral("Caixa contendo ") + formatNumber(QStringLiteral("0.000"), boxContent) + QStringLiteral("m2") +
           QString(14, u' ') + QStringLiteral("\n\r") + QStringLiteral("Quant Solicitada ") +
           formatNumber(QStringLiteral("0.000"), requested) + QStringLiteral("m2") + QStringLiteral("\n\r") +
           QStringLiteral("Arredondado para ") + QString::number(boxes) + QStringLiteral(" Caixa");
}

QString boxQuantityText(Currency quantity)
{
    return formatNumber(QStringLiteral("0.##"), quantity);
}

bool isGoToPrice(const QString& quantityText)
{
    return quantityText.trimmed().compare(QLatin1String("V"), Qt::CaseInsensitive) == 0;
}

StatementList statements()
{
    return {
        {QStringLiteral("quantity entry: a product's weighing flags"), kWeighing},
    };
}

const statementregistry::Entry kStatements{"quantity entry", &statements};

} // namespace quantityentry
