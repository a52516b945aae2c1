/*
 * Checks encodeCp1252 and decodeCp1252 against each other in a round trip. Fixed byte values are
 * compared as well, since a mistake made alike in both directions would survive the trip. Text
 * outside the code page is no error: such a character is encoded as a question mark.
 */
#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, PortugueseTextRoundTripsOneBytePerLetter)
{
    const QString text = QStringLiteral("Ação, Pão de Açúcar, coração, pé, avô, à vista — "
                                        "ÁÂÃÀÇÉÊÍÓÔÕÚÜ áâãàçéêíóôõúü nº 5ª");
    const QByteArray bytes = encodeCp1252(text);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(decodeCp1252(bytes), text);
    EXPECT_EQ(encodeCp1252(QStringLiteral("çãé")), QByteArray("\xE7\xE3\xE9"));
    EXPECT_EQ(decodeCp1252(QByteArray("Balc\xE3o")), QStringLiteral("Balcão"));
}

struct HighCase {
    unsigned char byte;
    char16_t unicode;
};

TEST(Cp1252, TheEightiesAndNinetiesMapToTheirTypographicCharacters)
{
    const HighCase cases[] = {
        {0x80, u'€'}, {0x82, u'‚'}, {0x83, u'ƒ'}, {0x84, u'„'}, {0x85, u'…'}, {0x8C, u'Œ'},
        {0x91, u'‘'}, {0x92, u'’'}, {0x93, u'“'}, {0x94, u'”'}, {0x95, u'•'}, {0x96, u'–'},
        {0x97, u'—'}, {0x99, u'™'}, {0x9C, u'œ'}, {0x9E, u'ž'}, {0x9F, u'Ÿ'},
    };
    for (const auto& c : cases) {
        // Goes through int, or the byte would print as a character and not in hex.
        SCOPED_TRACE(testing::Message() << std::hex << int(c.byte));
        const QByteArray byte(1, char(c.byte));
        EXPECT_EQ(decodeCp1252(byte), QString(QChar(c.unicode)));
        EXPECT_EQ(encodeCp1252(QString(QChar(c.unicode))), byte);
    }
    EXPECT_EQ(encodeCp1252(QStringLiteral("“Promoção” – 10 €")), QByteArray("\x93Promo\xE7\xE3o\x94 \x96 10 \x80"));
}

// Leaves out the five bytes that Windows-1252 does not define, so 251 bytes are decoded, one
// character each. Byte 0 is among them, so neither direction may stop at it.
TEST(Cp1252, EveryDefinedByteSurvivesDecodeAndEncode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            all += char(b);
    const QString text = decodeCp1252(all);
    EXPECT_EQ(text.size(), all.size());
    EXPECT_EQ(encodeCp1252(text), all);
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // The last literal is split because \x801 would be read as one hex escape.
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Ω"), "?"},
        {QStringLiteral("ł"), "?"},
        {QStringLiteral("a→b"), "a?b"},
        {QStringLiteral("中文"), "??"},
        {QString(QChar(0x0085)), "?"}, // a C1 control, not the ellipsis
        {QStringLiteral("R$ 5 ≈ €1"), "R$ 5 ? \x80" "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(encodeCp1252(c.text), c.bytes);
    }
}

TEST(Cp1252, CharacterBeyondTheBasicPlaneBecomesOneQuestionMark)
{
    EXPECT_EQ(encodeCp1252(QStringLiteral("a\U0001F600b")), QByteArray("a?b"));
}

} // namespace
