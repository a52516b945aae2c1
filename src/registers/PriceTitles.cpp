#include "registers/PriceTitles.h"

#include "platform/firebird/Connection.h"

#include <QStringList>

namespace pricetitles {

namespace {
const QString kRead = QStringLiteral("SELECT FIRST 1 CHAVE FROM EMPRESA");
const QString kWrite = QStringLiteral("UPDATE EMPRESA SET CHAVE = :CHAVE");
} // namespace

QString pack(const Titles& titles)
{
    QString out;
    for (const QString& t : titles)
        out += t.left(kWidth).leftJustified(kWidth, u' ');
    return out;
}

Titles pieces(const QString& chave)
{
    return {chave.mid(0, kWidth), chave.mid(kWidth, kWidth), chave.mid(2 * kWidth, kWidth)};
}

Titles withDefaults(const QString& chave)
{
    Titles out = pieces(chave);
    for (size_t i = 0; i < out.size(); ++i) {
        // Trailing padding is not part of the name the user typed.
        while (out[i].endsWith(u' '))
            out[i].chop(1);
        if (out[i].trimmed().isEmpty())
            out[i] = kDefaults[i];
    }
    return out;
}

QString read(fb::Connection& db)
{
    const auto row = db.queryFirst(kRead);
    return row ? row->at(0).toString() : QString();
}

void write(fb::Connection& db, const Titles& titles)
{
    db.execute(kWrite, {{QStringLiteral("CHAVE"), pack(titles)}});
}

StatementList statements()
{
    return {{QStringLiteral("price titles: read"), kRead}, {QStringLiteral("price titles: write"), kWrite}};
}

const statementregistry::Entry kStatements{"price titles", &statements};

} // namespace pricetitles
