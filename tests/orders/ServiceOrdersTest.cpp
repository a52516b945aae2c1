/*
 * Checks the rules that turn stored or typed service order data into what is shown, printed or
 * saved. The first groups feed tables of inputs to functions that need no database; the settings
 * group works on real files in a temporary folder; the last group inserts lines and a technician
 * into the store and reads them back. Much of it concerns input that is absent or out of range,
 * which must end in a fixed wording, a default or an empty result.
 */
#include "orders/ServiceOrders.h"

#include "platform/firebird/Connection.h"
#include "platform/text/Cp1252.h"
#include "store/AppPaths.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace serviceorders;
using testing_support::money;

namespace {

TEST(ServiceOrderStageTest, EachValueHasItsWordingsAndColour)
{
    // Blanks around the number are ignored, as " 8 " shows. Empty, "0", "9" and "X" all lead to
    // the same entry with code 0, so an unknown stage still has a wording and a colour.
    struct Case {
        const char* status;
        int code;
        const char* situation;
        const char* plain;
        QRgb colour;
    } cases[] = {
        {"1", 1, "Recebido para serviço", "01 - Entrada para servico", 0x1F4E78},
        {"2", 2, "Aguardando orçamento", "02 - Entrada para orcamento", 0x1F4E78},
        {"3", 3, "Orçamento aprovado", "03 - Servico autorizado", 0x1F4E78},
        {"4", 4, "Serviço em execução", "04 - Servico sendo executado", 0xF3B844},
        {"5", 5, "Aguardando peças", "05 - Aguardando pecas", 0xF3B844},
        {"6", 6, "Sem possibilidade de reparo", "06 - Sem conserto", 0xD65B5B},
        {"7", 7, "Orçamento concluído", "07 - Orcamento concluido", 0xF3B844},
        {" 8 ", 8, "Concluído / pronto para retirada", "08 - Servico concluido", 0x5CA363},
        {"", 0, "Etapa não informada", "00 - Nao informado", 0x808080},
        {"9", 0, "Etapa não informada", "00 - Nao informado", 0x808080},
        {"0", 0, "Etapa não informada", "00 - Nao informado", 0x808080},
        {"X", 0, "Etapa não informada", "00 - Nao informado", 0x808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const Stage& s = stage(QString::fromUtf8(c.status));
        EXPECT_EQ(s.code, c.code);
        EXPECT_EQ(s.situation, QString::fromUtf8(c.situation));
        EXPECT_EQ(s.numberedPlain, QString::fromUtf8(c.plain));
        // rgb() carries the alpha in its top byte, so 0xFF5CA363 has to be masked before it can
        // equal 0x5CA363.
        EXPECT_EQ(s.colour.rgb() & 0xFFFFFF, c.colour);
        // The chooser's printout is plain ASCII whatever the stage.
        for (QChar ch : s.numberedPlain)
            EXPECT_LT(ch.unicode(), 0x80);
    }
    // The choice text is a third wording, shorter than the situation. A missing stage has an empty
    // one.
    EXPECT_EQ(stage(QStringLiteral("8")).choice, QStringLiteral("Concluído"));
    EXPECT_TRUE(stage(QString()).choice.isEmpty());
}

TEST(ServiceOrderStageTest, ConclusionDateIsSetOnceByConcluido)
{
    const QDate today(2026, 3, 10);
    const QDate earlier(2026, 2, 1);
    struct Case {
        int stage;
        QDate current;
        QDate expected;
    } cases[] = {
        {8, QDate(), today},     // first "Concluído"
        {8, earlier, earlier},   // chosen again, or typed by hand: kept
        {4, earlier, earlier},   // leaving "Concluído" keeps it
        {4, QDate(), QDate()},   // no other stage sets it
        {7, QDate(), QDate()},
    };
    // An invalid QDate stands for no date, and two of them compare equal, which lets the table
    // expect "still none". With stage 8 and 1 February already set, the result is 1 February and
    // not 10 March.
    for (const Case& c : cases)
        EXPECT_EQ(conclusionDateAfter(c.stage, c.current, today), c.expected) << c.stage;
}

// The two functions fall back to different wordings: the name lookup to the accented text, the
// numbered form to the plain one.
TEST(ServiceOrderTechnicianTest, NameAndNumberedTexts)
{
    const std::vector<Technician> list{{5, QStringLiteral("ANA")}, {12, QStringLiteral("BRUNO")}};
    EXPECT_EQ(technicianName(QStringLiteral("5"), list), QStringLiteral("ANA"));
    EXPECT_EQ(technicianName(QStringLiteral("12"), list), QStringLiteral("BRUNO"));
    EXPECT_EQ(technicianName(QString(), list), QStringLiteral("Não informado"));
    EXPECT_EQ(technicianName(QStringLiteral("7"), list), QStringLiteral("Não informado"));

    // The number is padded to four digits and the name trimmed, so "5" with " ANA " gives "0005 -
    // ANA". A missing or blank name leaves the number alone, without the dash.
    EXPECT_EQ(technicianNumbered(QStringLiteral("5"), QStringLiteral(" ANA ")), QStringLiteral("0005 - ANA"));
    EXPECT_EQ(technicianNumbered(QStringLiteral("5"), std::nullopt), QStringLiteral("0005"));
    EXPECT_EQ(technicianNumbered(QStringLiteral("5"), QStringLiteral("  ")), QStringLiteral("0005"));
    EXPECT_EQ(technicianNumbered(QString(), std::nullopt), QStringLiteral("Nao informado"));
    // Zero and a text that is no number mean no technician, even when a name is supplied.
    EXPECT_EQ(technicianNumbered(QStringLiteral("0"), QStringLiteral("X")), QStringLiteral("Nao informado"));
    EXPECT_EQ(technicianNumbered(QStringLiteral("AB"), QStringLiteral("X")), QStringLiteral("Nao informado"));
}

// If there is a comma it is the decimal sign, and points before it separate thousands: "1.234,5"
// is 1234,5. Without a comma a single point is the decimal sign, so "2.5" is 2,5. A point after
// the comma, a second comma, or two points with no comma make the text ambiguous and it is
// refused, as are trailing letters.
TEST(ServiceOrderNumberTest, LerNumeroTakesAPointOrACommaAndThousandsBeforeTheComma)
{
    struct Case {
        const char* typed;
        const char* value; // nullptr: refused
    } cases[] = {
        {"2,5", "2,5"},  {"2.5", "2,5"}, {" 3 ", "3"},   {"-1", "-1"},  {"0", "0"},
        {"1.234,5", "1234,5"}, {"1,234.5", nullptr}, {"1,234,5", nullptr}, {"1.2.3", nullptr}, {"", nullptr}, {"abc", nullptr},
        {"2,5x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<Currency> v = LerNumero(QString::fromUtf8(c.typed));
        if (!c.value) {
            EXPECT_FALSE(v.has_value());
            continue;
        }
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, money(c.value));
    }
}

class ServiceOrderSettingsTest : public ::testing::Test {
protected:
    // The process id keeps two runs at the same time out of each other's folder. The folder is
    // also emptied before each test, so leftovers of an aborted run have no effect.
    QString folder = QDir::temp().filePath(QStringLiteral("os-settings-%1").arg(QCoreApplication::applicationPid()));
    void SetUp() override { QDir(folder).removeRecursively(); QDir().mkpath(folder); }
    void TearDown() override { QDir(folder).removeRecursively(); }
    void writeRaw(const QString& name, const QByteArray& bytes)
    {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives the same empty array as an empty file.
    QByteArray readRaw(const QString& name)
    {
        QFile f(QDir(folder).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ServiceOrderSettingsTest, EquipmentCaptionsFromShortEmptyLinedAndMissingFiles)
{
    const auto defaults = EquipmentCaptions::orderDefaults();
    // With no file at all the defaults come back untouched. The two sets of defaults differ, for
    // example "Km / outros" against "Km/Outros".
    EXPECT_EQ(readEquipmentCaptions(folder, defaults), defaults);
    EXPECT_EQ(readEquipmentCaptions(folder, EquipmentCaptions::settingsDefaults()).km, QStringLiteral("Km/Outros"));

    // Three lines: lines 0 to 2, the defaults for KM and MODELO.
    writeRaw(QStringLiteral("Equipamento.ini"), "Veiculo\r\nAno fab.\r\nMontadora\r\n");
    EquipmentCaptions c = readEquipmentCaptions(folder, defaults);
    EXPECT_EQ(c.lines(), (QStringList{"Veiculo", "Ano fab.", "Montadora", "Km / outros", "Modelo"}));

    // A present empty line is an empty caption; blanks are kept; found whatever its case.
    QFile::remove(QDir(folder).filePath(QStringLiteral("Equipamento.ini")));
    writeRaw(QStringLiteral("EQUIPAMENTO.INI"), "Aparelho\r\n\r\n\r\n Placa \r\nS\xe9rie\r\n");
    c = readEquipmentCaptions(folder, defaults);
    EXPECT_EQ(c.lines(), (QStringList{"Aparelho", "", "", " Placa ", QStringLiteral("Série")}));
}

TEST_F(ServiceOrderSettingsTest, FilesAreWrittenWholeInWindows1252WithCrLf)
{
    QString error;
    EquipmentCaptions c = EquipmentCaptions::settingsDefaults();
    // An emptied caption must still take up its line in the file, or the captions after it would
    // move up one position on the next reading.
    c.marca.clear();
    c.equipamento = QStringLiteral("Relógio");
    ASSERT_TRUE(writeEquipmentCaptions(folder, c, &error)) << error.toStdString();
    EXPECT_EQ(readRaw(QStringLiteral("Equipamento.ini")), QByteArray("Rel\xf3gio\r\nAno\r\n\r\nKm/Outros\r\nModelo\r\n"));
    // Reading with the other set of defaults gives back the same captions, so all five came from
    // the file.
    EXPECT_EQ(readEquipmentCaptions(folder, EquipmentCaptions::orderDefaults()), c);

    // No file is told apart from an empty text: the result has no value at all.
    EXPECT_FALSE(readWarrantyText(folder).has_value());
    const QStringList lines{QStringLiteral("Garantia de 90 dias."), QString(), QStringLiteral("Peças: 30 dias.")};
    ASSERT_TRUE(writeWarrantyText(folder, lines, &error)) << error.toStdString();
    // The literal is split after \xe7 because the "a" that follows is a hex digit and would be
    // taken into the escape.
    EXPECT_EQ(readRaw(QStringLiteral("Garantia.txt")), QByteArray("Garantia de 90 dias.\r\n\r\nPe\xe7" "as: 30 dias.\r\n"));
    EXPECT_EQ(readWarrantyText(folder), lines);
    // Only the written file is left: no temporary beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

class ServiceOrderItemsTest : public testing_support::StoreTest {
protected:
    // The order number is passed as text, as the line tables store it.
    void service(const QString& order, const char* name, const char* quant, const char* valor)
    {
        main.execute(QStringLiteral("insert into ORDARQSERV (ID, CODIGO, NOME, QUANT, VALOR) values "
                                    "(GEN_ID(ORDARQSERV, 1), :C, :N, :Q, :V)"),
                     {{QStringLiteral("C"), order}, {QStringLiteral("N"), QString::fromUtf8(name)},
                      {QStringLiteral("Q"), money(quant)}, {QStringLiteral("V"), money(valor)}});
    }
    // Inserted directly, without addPart, so a line can carry a product code that is not
    // registered.
    void part(const QString& order, const char* code, const char* quant, const char* valor)
    {
        main.execute(QStringLiteral("insert into ORDARQPROD (ID, CODIGO, CODPROD, QUANT, VALOR) values "
                                    "(GEN_ID(ORDARQPROD, 1), :C, :P, :Q, :V)"),
                     {{QStringLiteral("C"), order}, {QStringLiteral("P"), QString::fromUtf8(code)},
                      {QStringLiteral("Q"), money(quant)}, {QStringLiteral("V"), money(valor)}});
    }
};

// Parts: 3 x 12,35 = 37,05, plus 0,10 for the unregistered product, is 37,15. With 2 x 50,00 of
// services the total is 137,15. Order 70 is there to show that 7 is matched as a whole number and
// not as the beginning of one. No row in ORDSERVICO is needed, because the totals rest on the
// lines.
TEST_F(ServiceOrderItemsTest, TotalsAreExactAndShownAsTheStoreWritesMoney)
{
    product({.code = QStringLiteral("000123"), .name = QStringLiteral("CORREIA"), .price = money("12,35")});
    service(QStringLiteral("7"), "TROCA DE CORREIA", "2", "50,00");
    part(QStringLiteral("7"), "000123", "3", "12,35");
    part(QStringLiteral("7"), "999999", "1", "0,10"); // product deleted since: no name, still counted
    service(QStringLiteral("70"), "OUTRA ORDEM", "1", "1.000,00");

    const serviceorderitems::Items items = serviceorderitems::itemsAndTotals(main, 7);
    ASSERT_EQ(items.services.size(), 1u);
    ASSERT_EQ(items.parts.size(), 2u);
    EXPECT_EQ(items.parts[0].nome, QStringLiteral("CORREIA"));
    EXPECT_TRUE(items.parts[1].nome.isEmpty());
    EXPECT_EQ(serviceorderitems::moneyText(items.servicesTotal), QStringLiteral("R$ 100,00"));
    EXPECT_EQ(serviceorderitems::moneyText(items.partsTotal), QStringLiteral("R$ 37,15"));
    EXPECT_EQ(serviceorderitems::moneyText(items.total()), QStringLiteral("R$ 137,15"));
}

TEST_F(ServiceOrderItemsTest, TheIssueCaseAndAnOrderWithoutItems)
{
    service(QStringLiteral("3"), "MAO DE OBRA", "2", "50,00");
    part(QStringLiteral("3"), "000001", "3", "12,35");
    const auto items = serviceorderitems::itemsAndTotals(main, 3);
    EXPECT_EQ(serviceorderitems::moneyText(items.servicesTotal), QStringLiteral("R$ 100,00"));
    EXPECT_EQ(serviceorderitems::moneyText(items.partsTotal), QStringLiteral("R$ 37,05"));
    EXPECT_EQ(serviceorderitems::moneyText(items.total()), QStringLiteral("R$ 137,05"));

    // A number without lines gives empty lists and a zero total, not an error.
    const auto none = serviceorderitems::itemsAndTotals(main, 4);
    EXPECT_TRUE(none.services.empty() && none.parts.empty());
    EXPECT_EQ(serviceorderitems::moneyText(none.total()), QStringLiteral("R$ 0,00"));
}

TEST_F(ServiceOrderItemsTest, TechnicianNumberedReadsTheRegister)
{
    main.execute(QStringLiteral("insert into VENDEDOR (ID, CODIGO, NOME) values (1, 5, 'CARLA')"));
    // This overload looks the name up in VENDEDOR itself. Number 6 is not registered, so only its
    // padded number is shown.
    EXPECT_EQ(technicianNumbered(main, QStringLiteral("5")), QStringLiteral("0005 - CARLA"));
    EXPECT_EQ(technicianNumbered(main, QStringLiteral("6")), QStringLiteral("0006"));
    const auto list = technicians(main);
    EXPECT_EQ(technicianName(QStringLiteral("5"), list), QStringLiteral("CARLA"));
}

} // namespace
