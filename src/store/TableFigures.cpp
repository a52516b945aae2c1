/*
 * Derives two figures from stored values.
 */
#include "store/TableFigures.h"

std::optional<qint64> NotaNua(const QString& nota, const QString& caixa)
{
    bool ok = false;
    // CAIXA "3" and NOTA "3000125" give 125; an empty rest gives nullopt.
    const qint64 v = nota.mid(caixa.size(), 12).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

Currency pedCompTotal(const fb::Row& line)
{
    return line[QStringLiteral("QUANT")].toCurrency().multipliedTo(line[QStringLiteral("CUSTO")].toCurrency(), 2);
}
