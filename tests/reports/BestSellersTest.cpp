// The best sellers: the ranking over sales the closes wrote (kits under their
// "/" code, components and returns left out, each line rounded to the cent),
// the 40-column text and where Cupom.INI sends it, and the banded report.

#include "reports/BestSellers.h"
#include "reports/UnitRelSaiABC.h"

#include "ReportSales.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "support/FormTesting.h"
#include "support/PrintTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace testing_support;

namespace {

using bestsellers::Row;

Row row(const char* code, const char* name, const char* quantity, const char* total)
{
    // One amount fills both money fields after the quantity, so rows built here cannot show a
    // mix-up between those two.
    return Row{QString::fromLatin1(code), QString::fromLatin1(name), money(quantity), money(total), money(total),
               QDate(2026, 3, 10)};
}

TEST(BestSellersFigures, TheAveragePriceIsTheTotalOverTheQuantityToTheCent)
{
    // The average is rounded to the cent after dividing: 20,00 / 3 = 6,666... gives 6,67, and
    // 4,5075 / 0,347 = 12,9899... gives 12,99. A zero quantity must yield 0,00 instead of a
    // division by zero, and two negative figures give a positive price.
    const struct {
        const char* total;
        const char* quantity;
        const char* average;
    } cases[] = {
        {"42,00", "4", "10,50"},       // 3 at 10,00 and 1 at 12,00
        {"10,00", "3", "3,33"},
        {"20,00", "3", "6,67"},        // half a cent and more goes up
        {"4,5075", "0,347", "12,99"},  // a weighed item at its price per kilo
        {"10,00", "0", "0,00"},        // nothing sold on balance
        {"0", "0", "0,00"},
        {"-30,00", "-3", "10,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.total) + " / " + c.quantity);
        EXPECT_EQ(bestsellers::averagePrice(money(c.total), money(c.quantity)), money(c.average));
    }
}

TEST(BestSellersText, LinesAreCentredAndCutAtForty)
{
    // The text is trimmed first and then padded on the left only, by half the free columns rounded
    // down: (40 - 3) / 2 = 18. At 39 characters that half is 0, and a text longer than 40 comes
    // back whole, so centred() does no cutting itself.
    EXPECT_EQ(bestsellers::centred(QStringLiteral("  ABC  ")), QString(18, u' ') + QStringLiteral("ABC"));
    EXPECT_EQ(bestsellers::centred(QString(39, u'X')), QString(39, u'X'));
    EXPECT_EQ(bestsellers::centred(QString(45, u'X')), QString(45, u'X'));

    // A line is the code in 14 columns, a space, the quantity right-aligned in 7, a space and the
    // name in what remains: 14 + 1 + 7 + 1 = 23, leaving 17 for the name. A ten-character quantity
    // such as 12345678,5 pushes the name three columns to the right instead of losing digits.
    const struct {
        Row row;
        const char* line;
    } cases[] = {
        {row("000101", "CAFE 500G", "4", "42"), "000101               4 CAFE 500G"},
        {row("000103", "QUEIJO KG", "0,347", "4,51"), "000103           0,347 QUEIJO KG"},
        // A code longer than 14 is cut; a name past column 40 is cut.
        {row("7891234567890123", "X", "1", "1"), "78912345678901       1 X"},
        {row("/K1", "PRODUTO NAO LOCALIZADO COM NOME MUITO LONGO", "3", "45"),
         "/K1                  3 PRODUTO NAO LOCALIZ"},
        // A quantity wider than seven is not cut.
        {row("000102", "ACUCAR", "12345678,5", "1"), "000102         12345678,5 ACUCAR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The expected text is cut at 40 as well, because the table's line for /K1 runs to 42
        // columns. What has to match there is the name as far as "PRODUTO NAO LOCAL".
        EXPECT_EQ(bestsellers::textLine(c.row), QString::fromLatin1(c.line).left(40));
        EXPECT_LE(bestsellers::textLine(c.row).size(), 40);
    }
}

TEST(BestSellersText, TheTotalsCloseTheTextWithoutThousandsPoints)
{
    const bestsellers::Heading h{QStringLiteral("MERCADINHO"), QStringLiteral("RUA A"), QStringLiteral(" ITAPEMA "),
                                 QStringLiteral("SC"), {QDate(2026, 3, 1), QDate(2026, 3, 31)}};
    const QStringList lines = bestsellers::text(h, {row("000101", "CAFE", "1000", "1234,5"), row("000102", "ACUCAR", "0,5", "1")});
    ASSERT_GE(lines.size(), 3);
    // City and state are joined by a space before trimming, so the city's own trailing space
    // survives and two spaces stand before SC. The 11 characters are then indented by (40 - 11) /
    // 2 = 14.
    EXPECT_EQ(lines[2], QString(14, u' ') + QStringLiteral("ITAPEMA  SC"));
    EXPECT_EQ(lines[5], QStringLiteral("Periodo: 01/03/2026 a 31/03/2026"));
    // 1000 + 0,5 and 1234,50 + 1,00. The quantity drops its trailing zeros, while the value keeps
    // two decimals.
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{QStringLiteral("Quantidade: 1000,5"), QStringLiteral("Valor total: 1235,50")}));
}

TEST(BestSellersPeriod, ReversedDatesAreRefusedWithoutAccents)
{
    const QDate d(2026, 3, 10);
    // The function returns the refusal text, or no value when the period is acceptable. Equal
    // dates are a valid one-day period, and a missing date is refused.
    EXPECT_EQ(bestsellers::periodRefusal(d, d.addDays(-1)),
              QStringLiteral("A data inicial nao pode ser maior que a data final."));
    EXPECT_EQ(bestsellers::periodRefusal(d, d), std::nullopt); // one day
    EXPECT_TRUE(bestsellers::periodRefusal(std::nullopt, d).has_value());
}

class BestSellers : public ReportSales {
protected:
    std::vector<Row> dayRanking(const QDate& day = kSaleDay)
    {
        // Both ends of the period are inclusive, so passing the same day twice selects the whole
        // of that day.
        return bestsellers::read(main, {day, day});
    }
};

struct Expected {
    const char* code;
    const char* name;
    const char* quantity;
    const char* total;
    const char* average;
};

// A failed ASSERT here leaves this helper but not the test that called it. The size check comes
// first because the loop indexes rows by the position of the expected entry.
void expectRanking(const std::vector<Row>& rows, std::initializer_list<Expected> expected)
{
    ASSERT_EQ(rows.size(), expected.size());
    size_t i = 0;
    for (const Expected& e : expected) {
        const Row& r = rows[i++];
        SCOPED_TRACE(e.code);
        EXPECT_EQ(r.codigo, QString::fromLatin1(e.code));
        EXPECT_EQ(r.nome, QString::fromLatin1(e.name));
        EXPECT_EQ(r.quantidade, money(e.quantity));
        EXPECT_EQ(r.total, money(e.total));
        EXPECT_EQ(r.valorMedio(), money(e.average));
    }
}

// Hand-computed: the kits 2 + 1 at 15,00; 000101 3 at 10,00 and 1 at 12,00;
// 000102 5 at 3,00 (its return and the kits' components not counted);
// 0,347 kg at 12,99 = 4,50753, printed and added as 4,51.
TEST_F(BestSellers, SalesOfBothClosesRankByValueKitsUnderTheirSlashCode)
{
    // The two calls write the sales this test reads, so removing the assertion would remove its
    // data too. Their equal numbers show that the ranking has to tell sales apart by more than the
    // number.
    ASSERT_EQ(quickSale(), creditSale()); // one sale number, two terminals
    quickSale(kSaleDay.addDays(1), 43);    // another day
    expectRanking(dayRanking(), {
                                    {"/K1", "PRODUTO NAO LOCALIZADO", "3", "45,00", "15,00"},
                                    {"000101", "CAFE 500G", "4", "42,00", "10,50"},
                                    {"000102", "ACUCAR 1KG", "5", "15,00", "3,00"},
                                    {"000103", "QUEIJO KG", "0,347", "4,51", "12,99"},
                                });
    // The later sale of number 43 lies outside this one-day period and must not move the date of
    // the last sale.
    EXPECT_EQ(dayRanking().front().ultimaData, kSaleDay);
    // Two days: the same products, the last sale the second day.
    const std::vector<Row> both = bestsellers::read(main, {kSaleDay, kSaleDay.addDays(1)});
    ASSERT_EQ(both.size(), 4u);
    // The second day's quick sale adds two kits at 15,00 to the 45,00 of the first day.
    EXPECT_EQ(both[0].total, money("75,00"));
    EXPECT_EQ(both[0].ultimaData, kSaleDay.addDays(1));
    EXPECT_TRUE(bestsellers::read(main, {kSaleDay.addDays(2), kSaleDay.addDays(9)}).empty());
}

TEST_F(BestSellers, OnlyTheFiftyHighestAreListedAndTiesGoByCode)
{
    pos::ConcludedSale s = cashSale(kSaleDay, 3, 7, 1, QStringLiteral("0"), {});
    // 51 products, one each, at 100,00 down to 50,00.
    for (int i = 0; i < 51; ++i) {
        // Codes run from 000300 to 000350 in step with the index, so s.lines[i] belongs to product
        // 300 + i. The price falls by one unit per product, which makes the value order and the
        // code order the same before the tie is set up.
        const QString code = QStringLiteral("%1").arg(300 + i, 6, 10, QLatin1Char('0'));
        product({.id = 10 + i, .code = code, .price = Currency::fromUnits(100 - i)});
        PedidoLine l = soldLine(i + 1, "", "1", "1");
        // soldLine() is given an empty code and a price of 1; both are replaced here by the values
        // of this round.
        l.Codigo = code;
        l.Valor = Currency::fromUnits(100 - i);
        s.lines.push_back(l);
    }
    // 000321 sold twice at 40,00 ties 000320's 80,00 and ranks after it by its code.
    s.lines[21].Quantidade = Currency::fromUnits(2);
    s.lines[21].Valor = Currency::fromUnits(40);
    pos::writeConcludedSale(main, s);

    const std::vector<Row> rows = dayRanking();
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows.front().codigo, QStringLiteral("000300"));
    EXPECT_EQ(rows[20].codigo, QStringLiteral("000320"));
    EXPECT_EQ(rows[21].codigo, QStringLiteral("000321"));
    EXPECT_EQ(rows[20].total, rows[21].total);
    EXPECT_EQ(rows[21].valorMedio(), money("40,00"));
    // 000349 is worth 51,00 and 000350 is worth 50,00, so the limit drops the cheapest product and
    // not just any one.
    EXPECT_EQ(rows.back().codigo, QStringLiteral("000349")); // 000350, the lowest, is the 51st
}

// The window: the text in the viewer, the same text on a port with the
// drawer kick after it, and the banded report.
class BestSellersWindow : public BestSellers {
protected:
    BestSellersWindow()
    {
        useNoPrintSystem();
        captureViewer();
        session.company.empresa = QStringLiteral("MERCADINHO BOA VISTA");
        session.company.endereco = QStringLiteral("RUA DAS FLORES 120");
        session.company.cidade = QStringLiteral("ITAPEMA");
        session.company.estado = QStringLiteral("SC");
        // A plain file plays the part of the printer port. It is created empty here, so whatever
        // it holds later was sent by the window.
        port = dir.file(QStringLiteral("porta-lpt"));
        QFile f(port);
        f.open(QIODevice::WriteOnly);
        // Both closes are written for the same day, giving the four products whose values add up
        // to 45,00 + 42,00 + 15,00 + 4,51 = 106,51 in the tests below.
        quickSale();
        creditSale();
    }

    void openOnTheSaleDay(TFormRelSaiABC& form)
    {
        watcher.ignore(&form);
        form.show();
        child<QLineEdit>(form, "Maskedit1")->setText(QStringLiteral("10/03/2026"));
        child<QLineEdit>(form, "Maskedit2")->setText(QStringLiteral("10/03/2026"));
    }

    QByteArray portBytes() const
    {
        QFile f(port);
        // A missing file gives a marker text instead of empty bytes; otherwise a port that had
        // vanished would look like one to which nothing was sent.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no port>");
    }

    // The messages shown, the viewer left out.
    QStringList messages() const
    {
        QStringList out;
        for (const QString& m : watcher.messages())
            if (!m.startsWith(QStringLiteral("Visualizador")))
                out << m;
        return out;
    }

    QString port;
};

TEST_F(BestSellersWindow, MatricialShowsTheTextInTheViewerAndSendsItToAPortWithTheDrawerKick)
{
    TFormRelSaiABC form(context);
    openOnTheSaleDay(form);
    child<QPushButton>(form, "BtMatricial")->click();
    ASSERT_EQ(viewed.size(), 1);
    const QByteArray text = viewed.front().join(QStringLiteral("\n")).toUtf8() + '\n';
    EXPECT_EQ(text, GOLDEN("best_sellers.txt", text));
    EXPECT_TRUE(form.isVisible()); // the window stays for another printout

    // The same window is used again after the settings change, so Cupom.INI has to be read at the
    // press of the button and not when the window opens. The paper advance of 7 is set to show
    // that the port output leaves it out.
    writeCupom({{cupomini::PrintMode, QStringLiteral("1")}, {cupomini::Destination, QStringLiteral("informa PORTA")},
                {cupomini::Port, port}, {cupomini::PaperAdvance, QStringLiteral("7")}});
    child<QPushButton>(form, "BtMatricial")->click();
    const QByteArray sent = portBytes();
    EXPECT_EQ(sent, GOLDEN("best_sellers_port.bin", sent));
    // No control byte and no paper advance on the port; the kick after the text.
    EXPECT_TRUE(sent.startsWith("          MERCADINHO BOA VISTA\r\n")) << sent.left(40).toStdString();
    // The total is followed by its line end and then the kick bytes, which get a line end of their
    // own. An advance or cut between them, or after them, would break this match.
    EXPECT_TRUE(sent.endsWith("Valor total: 106,51\r\n\x1B\x76\x8C\r\n")) << sent.right(40).toStdString();
    // Still the one viewer from the first press: output sent to the port does not open a second.
    EXPECT_EQ(viewed.size(), 1);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
}

// Where Cupom.INI sends the text: the file as written line by line, a
// missing file meaning the viewer.
TEST_F(BestSellersWindow, MatricialFollowsCupomIniWithItsOwnRules)
{
    // Nine empty strings before the destination put it at index 9, counted from 0. A file too
    // short to have that line counts as no choice and opens the viewer, while a line that is there
    // but empty prints nowhere.
    const struct {
        const char* name;
        QStringList lines;  // the file; none when empty
        bool viewer;        // the text shown
        const char* message; // "" when none
        bool toPort;
    } cases[] = {
        {"no file: the viewer", {}, true, "", false},
        {"nine lines: the viewer", QStringList(9, QStringLiteral("S")), true, "", false},
        {"an empty line 9: nowhere", QStringList(19, QString()), false, "", false},
        {"trimmed, any case", QStringList(9, QString()) << QStringLiteral("  VISUALIZAR  "), true, "", false},
        {"Nao Imprimir", QStringList(9, QString()) << QStringLiteral("nao imprimir"), false, "", false},
        {"a port without its line", QStringList(9, QString()) << QStringLiteral("Informa porta"), true,
         "Nao foi possivel gerar a impressao matricial.\nA porta de impressao nao esta configurada.", false},
        {"a printer not installed", QStringList(9, QString()) << QStringLiteral("Epson TM-T20"), true,
         "Nao foi possivel gerar a impressao matricial.\nImpressora Epson TM-T20 nao encontrada.", false},
    };
    TFormRelSaiABC form(context);
    openOnTheSaleDay(form);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file, and an empty list leaves it that way. The others write
        // raw lines, which allows files that are too short or blank.
        QFile::remove(cupomini::path());
        if (!c.lines.isEmpty()) {
            QFile f(QDir(apppaths::settingsFolder()).filePath(QStringLiteral("Cupom.INI")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write((c.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        }
        viewed.clear();
        watcher.clear();
        child<QPushButton>(form, "BtMatricial")->click();
        // When the port has no name or the printer is not found, the viewer still opens beside the
        // message, so the text is not lost to the user.
        EXPECT_EQ(viewed.size(), c.viewer ? 1 : 0);
        const QStringList expected = *c.message ? QStringList{QStringLiteral("ATENÇÃO\n") + QString::fromUtf8(c.message)}
                                                : QStringList{};
        EXPECT_EQ(messages(), expected);
        // The port file is not emptied between cases. No case here expects output on it, so a byte
        // sent by one of them would make the later ones fail too.
        EXPECT_EQ(portBytes().isEmpty(), !c.toPort);
        // The button has to be usable again after a failed print as well; the next case presses it
        // on the same window.
        EXPECT_TRUE(child<QPushButton>(form, "BtMatricial")->isEnabled());
    }
}

TEST_F(BestSellersWindow, ReversedDatesAndAnEmptyPeriodAreSaidAndNothingRuns)
{
    TFormRelSaiABC form(context);
    openOnTheSaleDay(form);
    // Moving the first date to the 11th puts it after the last date, still the 10th. The refusal
    // returns the focus to the first date box.
    child<QLineEdit>(form, "Maskedit1")->setText(QStringLiteral("11/03/2026"));
    child<QPushButton>(form, "BtRelatorio")->click();
    EXPECT_EQ(watcher.messages(), QStringList{QStringLiteral("ATENÇÃO\nA data inicial nao pode ser maior que a data final.")});
    EXPECT_EQ(form.focusWidget(), child<QLineEdit>(form, "Maskedit1"));

    watcher.clear();
    // With 11 to 12 March the period is valid, so this press gets past the date check and fails
    // for lack of sales instead.
    child<QLineEdit>(form, "Maskedit2")->setText(QStringLiteral("12/03/2026"));
    child<QPushButton>(form, "BtMatricial")->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("INFORMAÇÃO\nNao existem vendas no periodo informado.")});
    EXPECT_TRUE(viewed.isEmpty());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(BestSellersWindow, RelatorioPreviewsTheRankingWithItsTotalAndTheWindowCloses)
{
    TFormRelSaiABC form(context);
    openOnTheSaleDay(form);
    Previewed shown;
    // The capture has to be in place before the press, because the preview opens while the click
    // is being handled.
    capturePreview(QStringLiteral("best_sellers_report"), shown);
    child<QPushButton>(form, "BtRelatorio")->click();
    EXPECT_TRUE(shown.header.contains(QStringLiteral("50 PRODUTOS MAIS VENDIDOS")));
    EXPECT_TRUE(shown.header.contains(QStringLiteral("MERCADINHO BOA VISTA")));
    EXPECT_TRUE(shown.header.contains(QStringLiteral("PERÍODO: 10/03/2026 A 10/03/2026")));
    // The cells are code, name, last sale, quantity, average price and total, so the average
    // stands before the total: 3 kits at 15,00 make 45,00. The closing row adds up the four
    // totals.
    EXPECT_EQ(shown.body, (QStringList{
                        "/K1|PRODUTO NAO LOCALIZADO|10/03/2026|3|15,00|45,00",
                        "000101|CAFE 500G|10/03/2026|4|10,50|42,00",
                        "000102|ACUCAR 1KG|10/03/2026|5|3,00|15,00",
                        "000103|QUEIJO KG|10/03/2026|0,347|12,99|4,51",
                        "TOTAL GERAL:|106,51",
                    }));
    // A previewed report closes the window, unlike the matricial text, which leaves it open.
    EXPECT_FALSE(form.isVisible());
}

} // namespace
