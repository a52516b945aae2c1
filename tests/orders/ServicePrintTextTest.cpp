/*
 * Checks the text pieces of the service order printout and the services report as plain function
 * calls, with no database and no PDF. Header lines, item lines with their totals, the technician
 * text and the commission each get inputs built in memory. The expected Portuguese strings are
 * written out whole, so a changed separator, accent or trailing blank fails here.
 */
#include "orders/ServicePrintText.h"

#include <gtest/gtest.h>

namespace sp = serviceprint;

namespace {

// The parse result is dereferenced unchecked, so the text must be one that Currency::parse
// accepts. Amounts are written with a decimal comma, as in 1.234,56.
Currency money(const char* text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

TEST(ServicePrintText, HeaderTexts)
{
    // Numbers are padded with zeros to six digits; a longer one is printed whole, never cut.
    EXPECT_EQ(sp::numberText(42), QStringLiteral("OS Nº 000042"));
    EXPECT_EQ(sp::numberText(1234567), QStringLiteral("OS Nº 1234567"));

    // A null date prints as "-", so all three labels stay in place whichever dates are missing.
    EXPECT_EQ(sp::datesLine(QDate(2026, 3, 2), QDate(2026, 3, 9), QDate()),
              QStringLiteral("Entrada: 02/03/2026   |   Conclusão: 09/03/2026   |   Retirada: -"));
    EXPECT_EQ(sp::datesLine(QDate(), QDate(), QDate()),
              QStringLiteral("Entrada: -   |   Conclusão: -   |   Retirada: -"));

    // Each defect is trimmed and blank ones are dropped before joining, so an empty middle one
    // leaves no double bar. When all three are blank, two spaces included, the default sentence
    // takes their place.
    const struct {
        const char *d1, *d2, *d3, *expected;
    } defects[] = {
        {"", "TELA", "", "TELA"},
        {"  ", "", "", "Não informado."},
        {" NAO LIGA ", "TELA", " BATERIA", "NAO LIGA | TELA | BATERIA"},
        {"NAO LIGA", "", "BATERIA", "NAO LIGA | BATERIA"},
    };
    for (const auto& d : defects)
        EXPECT_EQ(sp::defectsText(QString::fromUtf8(d.d1), QString::fromUtf8(d.d2), QString::fromUtf8(d.d3)),
                  QString::fromUtf8(d.expected));

    EXPECT_EQ(sp::customerLine(17, QStringLiteral("MARIA")), QStringLiteral("17 - MARIA"));
    // With neither code nor name the separator alone remains.
    EXPECT_EQ(sp::customerLine(std::nullopt, QString()), QStringLiteral(" - "));
    EXPECT_EQ(sp::contactLine(QStringLiteral("RUA A, 1"), QStringLiteral("CENTRO"), QStringLiteral("SANTOS"),
                              QStringLiteral("SP"), QStringLiteral("3222-1000")),
              QStringLiteral("RUA A, 1 - CENTRO - SANTOS/SP   Fone: 3222-1000"));

    // Captions are data: changing one alters only its label. A field left empty, like the last one
    // here, keeps its caption and the blank after the colon.
    serviceorders::EquipmentCaptions captions = serviceorders::EquipmentCaptions::orderDefaults();
    captions.equipamento = QStringLiteral("Aparelho");
    serviceorders::OrderRow order;
    order.equipamento = QStringLiteral("CELULAR");
    order.marca = QStringLiteral("ACME");
    order.modelo = QStringLiteral("X2");
    order.ano = QStringLiteral("2024");
    EXPECT_EQ(sp::equipmentLine(captions, order),
              QStringLiteral("Aparelho: CELULAR   |   Marca: ACME   |   Modelo: X2   |   Ano: 2024   |   Km / outros: "));

    // Only the first line counts and it is trimmed; the "x" is ignored. A blank or absent first
    // line gives an empty text, not a bare label.
    EXPECT_EQ(sp::phoneLine({QStringLiteral("  (13) 3222-1000 "), QStringLiteral("x")}),
              QStringLiteral("Telefone: (13) 3222-1000"));
    EXPECT_EQ(sp::phoneLine({QStringLiteral("   ")}), QString());
    EXPECT_EQ(sp::phoneLine({}), QString());
}

// Services 2 × 50,00 and parts 3 × 12,35; an order without items prints both
// headings with their "nothing" rows and zero totals.
TEST(ServicePrintText, LinhasAndTotals)
{
    serviceorderitems::Items items;
    items.services.push_back({1, QStringLiteral("TROCA DE TELA"), money("2"), money("50"), money("100")});
    items.parts.push_back({2, QStringLiteral("789"), QStringLiteral("PARAFUSO"), money("3"), money("12,35"), money("37,05")});
    // The order is heading, services, heading, parts, so one item of each makes four lines. The
    // size is asserted first because the checks below index into the vector.
    const std::vector<sp::Linha> l = sp::linhas(items);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].tipo, sp::Linha::Tipo::Heading);
    EXPECT_EQ(l[0].descricao, QStringLiteral("SERVIÇOS"));
    EXPECT_EQ(l[1].tipo, sp::Linha::Tipo::Item);
    EXPECT_EQ(l[1].codigo, QString());
    EXPECT_EQ(l[1].total, money("100"));
    EXPECT_EQ(l[2].descricao, QStringLiteral("PEÇAS E PRODUTOS"));
    EXPECT_EQ(l[3].codigo, QStringLiteral("789"));
    EXPECT_EQ(l[3].total, money("37,05"));

    const sp::TotalsTexts t = sp::totalsTexts(money("100"), money("37,05"));
    EXPECT_EQ(t.services, QStringLiteral("Serviços: R$ 100,00"));
    EXPECT_EQ(t.parts, QStringLiteral("Peças: R$ 37,05"));
    EXPECT_EQ(t.total, QStringLiteral("TOTAL DA OS: R$ 137,05"));

    // The "nothing" row stands where the items would be, so there are four lines here too.
    const std::vector<sp::Linha> none = sp::linhas({});
    ASSERT_EQ(none.size(), 4u);
    EXPECT_EQ(none[1].descricao, QStringLiteral("Nenhum serviço registrado."));
    EXPECT_EQ(none[3].descricao, QStringLiteral("Nenhuma peça registrada."));
    EXPECT_EQ(none[3].total, Currency());
    EXPECT_EQ(sp::totalsTexts({}, {}).total, QStringLiteral("TOTAL DA OS: R$ 0,00"));
}

TEST(ServicePrintText, ReportTechnician)
{
    // Both parts are trimmed, and without a name the separator goes as well.
    EXPECT_EQ(sp::reportTechnicianText(QStringLiteral("5 "), QStringLiteral("JOAO ")), QStringLiteral("5 - JOAO"));
    EXPECT_EQ(sp::reportTechnicianText(QStringLiteral("7"), QString()), QStringLiteral("7"));
}

// Commission 10 on 1.234,56 is 123,46 under its caption; 0 to 100 are taken,
// anything else refused, never read as 0.
TEST(ServicePrintText, Commission)
{
    // Point and comma both work as the decimal mark, and both limits, 0 and 100, are accepted.
    const struct {
        const char* typed;
        std::optional<Currency> read;
    } cases[] = {
        {"10", money("10")},   {"0", Currency()},       {"100", money("100")}, {"12,5", money("12,5")},
        {"12.5", money("12,5")}, {"101", std::nullopt}, {"-1", std::nullopt},  {"", std::nullopt},
        {"dez", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sp::readCommission(QString::fromLatin1(c.typed)), c.read) << c.typed;

    EXPECT_EQ(sp::commissionCaption(money("10")), QStringLiteral("COMISSAO SOBRE SERVICOS (10,00%)"));
    // 1.234,56 × 10 / 100 is 123,456, which rounds to 123,46.
    EXPECT_EQ(sp::commissionAmount(money("1.234,56"), money("10")), money("123,46"));
    EXPECT_EQ(sp::commissionAmount(money("0,05"), money("10")), money("0,01"));  // 0,005 rounds away from zero
    EXPECT_EQ(sp::commissionAmount(money("0,04"), money("10")), money("0"));     // 0,004
    EXPECT_EQ(sp::commissionAmount(money("999.999,99"), money("100")), money("999.999,99"));
}

} // namespace
