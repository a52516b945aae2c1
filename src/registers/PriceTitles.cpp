#include "registers/PriceTitles.h"

#include "kit/FieldRules.h"
#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"

#include <QStringList>

namespace pricetitles {

namespace {
const QString kRead = QStringLiteral("SELECT FIRST 1 CHAVE FROM EMPRESA");
const QString kWrite = QStringLiteral("UPDATE EMPRESA SET CHAVE = :CHAVE");
// The first `n` characters of `text` (an emoji is one, not two UTF-16 units).
QString leftCharacters(const QString& text, int n)
{
    qsizetype end = 0;
    for (int taken = 0; end < text.size() && taken < n; ++taken)
        end += text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate() ? 2 : 1;
    return text.left(end);
}

// The `n` characters from the character at `from`.
QString midCharacters(const QString& text, int from, int n)
{
    const QString head = leftCharacters(text, from);
    return leftCharacters(text.mid(head.size()), n);
}

} // namespace

QString pack(const Titles& titles)
{
    QString out;
    for (const QString& t : titles) {
        const QString piece = leftCharacters(t, kWidth);
        out += piece + QString(kWidth - fieldrules::characterCount(piece), u' ');
    }
    return out;
}

Titles pieces(const QString& chave)
{
    return {midCharacters(chave, 0, kWidth), midCharacters(chave, kWidth, kWidth), midCharacters(chave, 2 * kWidth, kWidth)};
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
    const QString chave = pack(titles);
    // The company row also keeps the store's counters, which other terminals
    // hold while they draw a number.
    registerwait::write(
        db, [&](fb::Transaction& t) { t.execute(kWrite, {{QStringLiteral("CHAVE"), chave}}); },
        registerwait::heldMessage(QStringLiteral("O cadastro da empresa")));
}

StatementList statements()
{
    return {{QStringLiteral("price titles: read"), kRead}, {QStringLiteral("price titles: write"), kWrite}};
}

const statementregistry::Entry kStatements{"price titles", &statements};

} // namespace pricetitles
