/*
 * Spells whole numbers and money amounts in Portuguese. integerWords cuts the number into groups
 * of three digits, has hundredsWords spell each one, adds the scale word and joins them.
 * NumberToWords splits an amount into reais and centavos, spells both through integerWords and
 * adds the currency words and the sign.
 */
#include "store/NumberToWords.h"

#include <QStringList>

#include <vector>

namespace {

const char16_t* const kUnits[] = {
    u"", u"um", u"dois", u"três", u"quatro", u"cinco", u"seis", u"sete", u"oito", u"nove",
    u"dez", u"onze", u"doze", u"treze", u"quatorze", u"quinze", u"dezesseis", u"dezessete",
    u"dezoito", u"dezenove",
};
const char16_t* const kTens[] = {
    u"", u"", u"vinte", u"trinta", u"quarenta", u"cinquenta", u"sessenta", u"setenta", u"oitenta", u"noventa",
};
// "cento" serves 101 to 199 only; hundredsWords answers an exact 100 with "cem" before it looks
// here.
const char16_t* const kHundreds[] = {
    u"", u"cento", u"duzentos", u"trezentos", u"quatrocentos", u"quinhentos", u"seiscentos",
    u"setecentos", u"oitocentos", u"novecentos",
};
// Scale words by group of three digits, from the thousands up; enough for any 64-bit value.
const char16_t* const kScaleOne[] = {u"mil", u"milhão", u"bilhão", u"trilhão", u"quatrilhão", u"quintilhão"};
const char16_t* const kScaleMany[] = {u"mil", u"milhões", u"bilhões", u"trilhões", u"quatrilhões", u"quintilhões"};

// 1 to 999.
QString hundredsWords(int n)
{
    if (n == 100)
        return QStringLiteral("cem");
    QString out;
    const int h = n / 100;
    const int du = n % 100;
    if (h > 0)
        out = QString::fromUtf16(kHundreds[h]);
    if (du == 0)
        return out;
    if (!out.isEmpty())
        out += QStringLiteral(" e ");
    // 1 to 19 have words of their own; above that tens and units are joined, so 21 takes kTens[2]
    // and kUnits[1]: "vinte e um".
    if (du < 20) {
        out += QString::fromUtf16(kUnits[du]);
    } else {
        out += QString::fromUtf16(kTens[du / 10]);
        if (du % 10 != 0)
            out += QStringLiteral(" e ") + QString::fromUtf16(kUnits[du % 10]);
    }
    return out;
}

} // namespace

QString integerWords(std::uint64_t n)
{
    if (n == 0)
        return QStringLiteral("zero");

    struct Group {
        QString words;
        int value;
    };
    std::vector<Group> parts; // highest group first
    std::vector<int> groups; // lowest group first
    // Lowest group first: 1550 gives 550, then 1. A 64-bit value has at most seven groups, which
    // the six scale words cover, as the lowest group needs none.
    for (std::uint64_t rest = n; rest > 0; rest /= 1000)
        groups.push_back(int(rest % 1000));
    for (int g = int(groups.size()) - 1; g >= 0; --g) {
        const int v = groups[size_t(g)];
        // An empty group is not spoken: 2000000 has groups 0, 0, 2 and gives just "dois milhões".
        if (v == 0)
            continue;
        // One thousand is "mil" without "um", while a million keeps it: "um milhão". The scale
        // tables start at the thousands, hence g - 1.
        QString words;
        if (g == 0)
            words = hundredsWords(v);
        else if (g == 1)
            words = v == 1 ? QStringLiteral("mil") : hundredsWords(v) + QStringLiteral(" mil");
        else
            words = hundredsWords(v) + u' '
                    + QString::fromUtf16(v == 1 ? kScaleOne[g - 1] : kScaleMany[g - 1]);
        parts.push_back({words, v});
    }

    // "e" joins the last group only when it is below a hundred or a round
    // hundred ("mil e vinte", "mil e quinhentos", but "mil, quinhentos e vinte").
    QString out = parts.front().words;
    for (size_t i = 1; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        // The last group is the last one spoken, whatever its scale: 1200000 ends in 200 and gives
        // "um milhão e duzentos mil", while 1550 ends in 550 and takes a comma.
        const bool joinWithE = last && (parts[i].value < 100 || parts[i].value % 100 == 0);
        out += (joinWithE ? QStringLiteral(" e ") : QStringLiteral(", ")) + parts[i].words;
    }
    return out;
}

QString NumberToWords(Currency amount)
{
    const std::int64_t cents = amount.toScaled(2);
    // Unsigned magnitude copes with the most negative value too.
    const std::uint64_t mag = cents < 0 ? 0ull - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    // Both parts come from the magnitude; the sign is put back only at the end.
    const std::uint64_t reais = mag / 100;
    const int centavos = int(mag % 100);

    QString out;
    if (reais > 0) {
        out = integerWords(reais);
        if (reais == 1)
            out += QStringLiteral(" real");
        else if (reais % 1000000 == 0)
            out += QStringLiteral(" de reais"); // "um milhão de reais"
        else
            out += QStringLiteral(" reais");
    }
    if (centavos > 0) {
        if (!out.isEmpty())
            out += QStringLiteral(" e ");
        out += integerWords(std::uint64_t(centavos))
               + (centavos == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
    }
    // Reached when the amount rounds to no cents at all, before the sign is added, so a tiny
    // negative amount does not read "menos zero reais".
    if (out.isEmpty())
        return QStringLiteral("zero reais");
    return cents < 0 ? QStringLiteral("menos ") + out : out;
}
