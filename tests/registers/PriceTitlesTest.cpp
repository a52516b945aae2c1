/*
 * Checks how three price titles share one text of 39 characters, 13 to a title. Packing cuts or
 * pads each title; one reader returns the padded pieces, the other trims them and puts a default
 * name in place of a blank. The stored test sends the packed text through the database and back.
 */
#include "registers/PriceTitles.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using namespace testing_support;
using pricetitles::Titles;

namespace {

TEST(PriceTitles, PackingAndTheTwoReaders)
{
    const struct {
        const char* name;
        Titles typed;
        const char* packed;
        Titles pieces;
        Titles shown;
    } cases[] = {
        {"three titles", {"VAREJO", "ATACADO", "CARTAO"}, "VAREJO       ATACADO      CARTAO       ",
         {"VAREJO       ", "ATACADO      ", "CARTAO       "}, {"VAREJO", "ATACADO", "CARTAO"}},
        {"a title of 20 characters keeps its first 13", {"PRECO DE VAREJO 2026", "B", "C"},
         "PRECO DE VAREB            C            ", {"PRECO DE VARE", "B            ", "C            "},
         {"PRECO DE VARE", "B", "C"}},
        {"blanks read as the defaults", {"", "  ", ""}, "                                       ",
         {"             ", "             ", "             "}, {"Varejo", "Atacado", "Promocao"}},
        {"a quote is kept", {"D'AGUA", "", "X"}, "D'AGUA                    X            ",
         {"D'AGUA       ", "             ", "X            "}, {"D'AGUA", "Atacado", "X"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString packed = pricetitles::pack(c.typed);
        EXPECT_EQ(packed.size(), 39);
        // The titles are found by position alone, so a short one must keep its padding: without it
        // "B" would pull the third title forward.
        EXPECT_EQ(packed, QString::fromUtf8(c.packed).left(39));
        EXPECT_EQ(pricetitles::pieces(packed), c.pieces);
        EXPECT_EQ(pricetitles::withDefaults(packed), c.shown);
    }
    EXPECT_EQ(pricetitles::withDefaults(QString()), pricetitles::kDefaults) << "a column never written";
}

class PriceTitlesStored : public StoreTest {};

TEST_F(PriceTitlesStored, WithABoundValue)
{
    fb::Connection& db = main;
    // Ç counts as one character, so the cut still falls after "PREÇO DE VARE". The quotes would
    // end a text literal if the value were pasted into the statement.
    const Titles typed = {QStringLiteral("PREÇO DE VAREJO 2026"), QStringLiteral("O'BRIEN"), QStringLiteral("'; DROP")};
    pricetitles::write(db, typed);
    const QString stored = pricetitles::read(db);
    EXPECT_EQ(stored, pricetitles::pack(typed));
    EXPECT_EQ(pricetitles::withDefaults(stored),
              (Titles{QStringLiteral("PREÇO DE VARE"), QStringLiteral("O'BRIEN"), QStringLiteral("'; DROP")}));
    // Writing changes the company's row and adds none.
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).front().at(0).toInt(), 1);
}

} // namespace
