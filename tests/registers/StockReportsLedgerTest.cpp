/*
 * Checks the stock reports from the ledger to the printed page on one store whose rows are worked
 * out by hand for March 2026. The fixture's constructor posts them through the program's own
 * writers; each test then queries rows with a filter, compares them as joined text, and passes
 * them to the matching print to compare its bands. The tests share those figures, so a row added
 * to the constructor changes the expected values of many of them. Tests that need other rows add
 * them themselves, mostly in months the constructor leaves free. The last ones check that reading
 * the ledger forwards or backwards gives the same report.
 */
#include "pos/SaleWriter.h"
#include "registers/InitialStock.h"
#include "registers/Kits.h"
#include "registers/StockMovement.h"
#include "registers/StockReportPrints.h"
#include "registers/StockReports.h"
#include "store/StockBalance.h"
#include "store/StockLedger.h"

#include "platform/report/Export.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <set>

using namespace testing_support;
using namespace stockreports;
using report::BandKind;

namespace {

// Fixes the year, so the expected figures do not depend on the day the tests run.
QDate day(int d, int m)
{
    return QDate(2026, m, d);
}

// The period most tests use. Rows are posted on both of these days, so that a report which leaves
// out either end gives wrong figures.
const QDate kStart = day(1, 3);
const QDate kEnd = day(31, 3);

// Gives one string per band of the wanted kind, in page order, with its texts joined by a bar.
QStringList bandTexts(const report::Document& d, BandKind kind)
{
    QStringList out;
    for (const report::Page& p : d.pages)
        for (const report::PlacedBand& b : p.bands)
            if (b.kind == kind) {
                QStringList texts;
                // A band holds no items itself: it points at a run of itemCount entries from
                // firstItem in the list of its page. Lines, boxes and empty texts are skipped, so
                // a blank field leaves no gap between bars.
                for (int i = 0; i < b.itemCount; ++i)
                    if (const report::Item& it = p.items[size_t(b.firstItem + i)];
                        it.kind == report::Item::Kind::Text && !it.text.isEmpty())
                        texts << it.text;
                out << texts.join(u'|');
            }
    return out;
}

// Every band in printing order, with its kind, for the shape of a report.
QStringList printed(const report::Document& d)
{
    QStringList out;
    for (const report::Page& p : d.pages)
        for (const report::PlacedBand& b : p.bands) {
            // Page and column headers are left out so that the list shows groups, details and
            // totals only. A band without text is kept as an empty string.
            if (b.kind == BandKind::PageHeader || b.kind == BandKind::ColumnHeader)
                continue;
            QStringList texts;
            for (int i = 0; i < b.itemCount; ++i)
                if (const report::Item& it = p.items[size_t(b.firstItem + i)];
                    it.kind == report::Item::Kind::Text && !it.text.isEmpty())
                    texts << it.text;
            out << texts.join(u'|');
        }
    return out;
}

// One row as text, so that a failed comparison shows every figure. The cost has four decimals and
// the total two, which lets a test see that 2 x 3,3333 was rounded only at the end, to 6,67.
QString text(const BalanceRow& b)
{
    return QStringList{b.codigo,
                       b.nome,
                       QString::number(b.classe),
                       QString::number(b.fornecedor),
                       b.anterior.format(3),
                       b.entrada.format(3),
                       b.saida.format(3),
                       b.atual().format(3),
                       b.custo.format(4),
                       b.total().format(2)}
        .join(u'|');
}

// A store whose ledger was written by the program's own writers: initial
// stock, hand movements (one of them an invoice posting), a kit stock-down,
// and the sales of two terminals on registers of the same number.
class StockReportsLedger : public StoreTest {
protected:
    // Posts the whole history the tests rely on. In March 000001 opens at 10, gains 5 and loses 3;
    // 000002 gains 3 and loses 1; 000003 opens at 4 and loses 6. The other three products have no
    // row in March.
    StockReportsLedger()
    {
        main.execute(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'MERCADINHO BOA VISTA'"));
        main.execute(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (1, 1, 'MERCEARIA')"));
        // Codes 1, 10 and 2 sort differently as numbers and as text, so a test can tell which
        // order a report uses.
        main.execute(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (2, 10, 'BEBIDAS')"));
        main.execute(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (3, 2, 'LIMPEZA')"));
        // By name this supplier comes before the next one, by code after it, so the two orders
        // cannot be mistaken for each other.
        main.execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (1, 7, 'ATACADO SUL')"));
        main.execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (2, 3, 'DISTRIBUIDORA NORTE')"));
        seed(1, "000001", "ARROZ TIPO 1 5KG", "10", 1, 7, "12");
        // ABD in capitals and abc in small letters: comparing the raw letters puts ABD first,
        // comparing them in capitals puts abc first.
        seed(2, "000002", "ABD LIMPADOR", "3,3333", 2, 3, "5");
        seed(3, "000003", "abc detergente", "2", 2, 3, nullptr);
        seed(4, "000004", "SEM MOVIMENTO", "1", 10, 0, "1");
        seed(5, "000005", "CANCELA", "1", 10, 0, nullptr);
        seed(6, "000006", "REFRIGERANTE", "4", 10, 0, nullptr);

        initialstock::writePlain(main, QStringLiteral("000001"), money("10"), day(15, 2));
        // Opening stock from January, so this product has an opening in February as well as in
        // March.
        initialstock::writePlain(main, QStringLiteral("000003"), money("4"), day(1, 1));
        // The invoice posting: its number in NFISCAL and in its history.
        hand("000001", day(5, 3), "NF:4455 OBS:COMPRA", 4455, stockmovement::Kind::Entry, "5", "13");
        // Posted on the first day of the period, to show that it counts as an entry of March and
        // not as opening stock.
        hand("000002", kStart, "COMPRA", 0, stockmovement::Kind::Entry, "3", "3,3333");
        // Takes out 6 where only 4 are left, so the stock ends at -2 and the reports have a
        // negative value to print.
        hand("000003", day(20, 3), "QUEBRA", 0, stockmovement::Kind::Exit, "6", "2");
        hand("000005", day(2, 2), "COMPRA", 0, stockmovement::Kind::Entry, "2", "1");
        // Takes the February entry out again. The product opens March at 0 with no movement, and
        // so has to disappear from the balance.
        hand("000005", day(3, 2), "DEVOLVIDO", 0, stockmovement::Kind::Exit, "2", "1");
        hand("000006", day(2, 4), "COMPRA", 0, stockmovement::Kind::Entry, "6", "4");
        // After the period: counts for no report of March.
        hand("000001", day(1, 4), "AJUSTE", 0, stockmovement::Kind::Exit, "1", "11");

        EXPECT_TRUE(kits::create(main, {0, QStringLiteral("K1"), QStringLiteral("KIT LIMPEZA"), money("10")}).created());
        kits::addComponent(main, QStringLiteral("K1"), QStringLiteral("000002"), 1);
        // One kit holds one unit of 000002, so the ledger gets a single exit of 1, dated on the
        // last day of the period.
        EXPECT_EQ(kits::stockDown(main, {QStringLiteral("K1"), kEnd, QStringLiteral("PROMO"), money("1")}).rows, 1);

        // Terminals 1 and 2 each on their register 5.
        sale(1, 5000010, "Cli:0 Cx:05", "2");
        sale(2, 5000011, "Cli:12 Cx:05", "1");
    }

    // Creates a product and then sets its supplier and minimum with a statement of its own.
    void seed(int id, const char* code, const char* name, const char* cost, int group, int supplier, const char* minimum)
    {
        product({.id = id, .code = QString::fromLatin1(code), .name = QString::fromLatin1(name), .price = money("20"),
                 .cost = money(cost), .group = group});
        // A supplier of 0 and a null minimum are stored as NULL and not as 0, so the reports meet
        // products that really have neither.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET FORNECEDOR = :F, MINIMO = :M WHERE CODIGO = :C"),
                     {{QStringLiteral("F"), supplier ? fb::Value(supplier) : fb::Value::null()},
                      {QStringLiteral("M"), minimum ? fb::Value(money(minimum)) : fb::Value::null()},
                      {QStringLiteral("C"), QString::fromLatin1(code)}});
    }

    // Posts a movement with every field given, the document number included. Pass invoice 0 for a
    // movement without a document.
    void hand(const char* code, QDate when, const char* history, qint64 invoice, stockmovement::Kind kind,
              const char* quantity, const char* cost)
    {
        stockmovement::Movement m;
        m.code = QString::fromLatin1(code);
        m.date = when;
        m.history = QString::fromLatin1(history);
        m.invoice = invoice;
        m.kind = kind;
        m.quantity = money(quantity);
        m.cost = money(cost);
        stockmovement::apply(main, m);
    }

    // Appends a ledger row the way a sale does, always for 000001 on 10 March at register 5. Only
    // the terminal, the sale number, the history and the quantity vary.
    void sale(int terminal, qint64 nota, const char* history, const char* quantity)
    {
        // The row is appended inside a transaction of its own, so that it is in the ledger before
        // the next sale or report.
        main.inTransaction([&](fb::Transaction& t) {
            pos::StockRow r;
            r.data = day(10, 3);
            r.historico = QString::fromLatin1(history);
            r.codigo = QStringLiteral("000001");
            r.saida = money(quantity);
            r.valor = money("20");
            r.custo = money("11");
            r.caixa = 5;
            r.terminal = terminal;
            r.nfiscal = nota;
            pos::appendStockRow(t, r);
        });
    }

    // The rendering kept beside the build for a look, and its text.
    QString sample(const report::Document& d, const QString& name)
    {
        const QByteArray build = qgetenv("VENDIRO_BUILD_DIR");
        // Without the variable the files go to the test's own folder.
        const QString folder = build.isEmpty() ? dir.path() : QString::fromLocal8Bit(build);
        report::exportPdf(d, QDir(folder).filePath(name + QStringLiteral(".pdf")));
        EXPECT_TRUE(report::pageImage(d, 0, 1.5).save(QDir(folder).filePath(name + QStringLiteral(".png"))));
        return report::toText(d);
    }

    // Renders with the clock held at one moment, so that a printed date or time is the same on
    // every run and cannot upset the comparison with the stored text.
    static report::Document render(HouseReport& r)
    {
        r.report().clock = [] { return QDateTime(QDate(2026, 4, 2), QTime(9, 30)); };
        return r.report().render();
    }
};

} // namespace

TEST_F(StockReportsLedger, MonthlyBalanceByGroupWithItsTotals)
{
    // The last field is the group, and 0 stands for all of them.
    const auto rows = monthlyBalance(main, {kStart, kEnd, 0});
    QStringList lines;
    for (const BalanceRow& b : rows)
        lines << text(b);
    // 000001: 10 before March, 5 in (the invoice) and 2 + 1 out (two terminals'
    // register 5), valued at its average (10 x 10 + 5 x 13) / 15 = 11.
    // 000003 sorts before 000002 by its name in capitals and ends at -2, a
    // negative value. 000004 has no rows, 000005's rows cancel out before
    // March, 000006 moves only after it.
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("000001|ARROZ TIPO 1 5KG|1|7|10,000|5,000|3,000|12,000|11,0000|132,00"),
                         QStringLiteral("000003|abc detergente|2|3|4,000|0,000|6,000|-2,000|2,0000|-4,00"),
                         QStringLiteral("000002|ABD LIMPADOR|2|3|0,000|3,000|1,000|2,000|3,3333|6,67"),
                     }));

    // The printed cost has two decimals, but the value does not come from it: 000002 shows 3,33
    // and still 6,67. A negative value lowers the totals, so group 2 comes to -4,00 + 6,67 = 2,67
    // and the report to 132,00 + 2,67 = 134,67.
    auto r = stockprints::monthlyBalance(QStringLiteral("MERCADINHO BOA VISTA"), rows);
    const report::Document d = render(*r);
    EXPECT_EQ(printed(d), (QStringList{
                              QStringLiteral("GRUPO / FAMÍLIA: 1"),
                              QStringLiteral("000001|ARROZ TIPO 1 5KG|7|10,000|5,000|3,000|12,000|11,00|132,00"),
                              QStringLiteral("TOTAL DO GRUPO|5,000|3,000|132,00"),
                              QStringLiteral("GRUPO / FAMÍLIA: 2"),
                              QStringLiteral("000003|abc detergente|3|4,000|0,000|6,000|-2,000|2,00|-4,00"),
                              QStringLiteral("000002|ABD LIMPADOR|3|0,000|3,000|1,000|2,000|3,33|6,67"),
                              QStringLiteral("TOTAL DO GRUPO|3,000|7,000|2,67"),
                              QStringLiteral("TOTAL GERAL|134,67"),
                          }));
    // The whole text, headers included, is compared with a stored copy, which covers what the list
    // of bands above leaves out.
    const QByteArray exported = sample(d, QStringLiteral("stock-monthly-balance")).toUtf8();
    EXPECT_EQ(exported, GOLDEN("stock_monthly_balance.txt", exported));

    // One group: its products only.
    const auto cleaning = monthlyBalance(main, {kStart, kEnd, 2});
    // An assert, because the two rows are then read by index.
    ASSERT_EQ(cleaning.size(), 2u);
    EXPECT_EQ(cleaning[0].codigo, QStringLiteral("000003"));
    EXPECT_EQ(cleaning[1].codigo, QStringLiteral("000002"));
}

// Moves the ends of the period around the rows of the ledger to show where each row is counted:
// before the start it belongs to the opening, from the start to the end, both included, to entries
// or exits, and after the end to nothing. 000005 is listed in February although it ends at 0,
// because it moved in that month; March, with no opening and no movement, leaves it out.
TEST_F(StockReportsLedger, BalancePeriodEdges)
{
    struct Case {
        const char* name;
        QDate from, to;
        QStringList codesAndFigures; // code|opening|entries|exits
    } cases[] = {
        // The start day is in the period, not in the opening.
        {"the first of March alone", kStart, kStart, {QStringLiteral("000001|10,000|0,000|0,000"),
                                                      QStringLiteral("000003|4,000|0,000|0,000"),
                                                      QStringLiteral("000002|0,000|3,000|0,000")}},
        // The end day is in the period.
        {"the last of March alone", kEnd, kEnd, {QStringLiteral("000001|12,000|0,000|0,000"),
                                                 QStringLiteral("000003|-2,000|0,000|0,000"),
                                                 QStringLiteral("000002|3,000|0,000|1,000")}},
        // Only the opening of 000001 and 000003 before March; 000005 came and went.
        {"February", day(1, 2), day(28, 2), {QStringLiteral("000001|0,000|10,000|0,000"),
                                            QStringLiteral("000003|4,000|0,000|0,000"),
                                            QStringLiteral("000005|0,000|2,000|2,000")}},
    };
    for (const Case& c : cases) {
        QStringList got;
        // Every case asks for all groups, so a product that should be absent would show up as an
        // extra line.
        for (const BalanceRow& b : monthlyBalance(main, {c.from, c.to, 0}))
            got << b.codigo + u'|' + b.anterior.format(3) + u'|' + b.entrada.format(3) + u'|' + b.saida.format(3);
        EXPECT_EQ(got, c.codesAndFigures) << c.name;
    }
}

TEST_F(StockReportsLedger, SupplierBalanceByCodeWithoutTheOpening)
{
    // Suppliers come in the order of their codes, 3 before 7. Within one of them the names are
    // compared in capitals, as in the monthly balance.
    const auto rows = supplierBalance(main, {kStart, kEnd, 0});
    QStringList lines;
    for (const BalanceRow& b : rows)
        lines << text(b) + u'|' + b.fornecedorNome;
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("000003|abc detergente|2|3|4,000|0,000|6,000|-2,000|2,0000|-4,00|DISTRIBUIDORA NORTE"),
                         QStringLiteral("000002|ABD LIMPADOR|2|3|0,000|3,000|1,000|2,000|3,3333|6,67|DISTRIBUIDORA NORTE"),
                         QStringLiteral("000001|ARROZ TIPO 1 5KG|1|7|10,000|5,000|3,000|12,000|11,0000|132,00|ATACADO SUL"),
                     }));
    // The rows carry the opening but the print leaves it out. That is why 000003 shows no entries
    // and 6 out beside a stock of -2: the 4 it opened with is not on the page.
    auto r = stockprints::supplierBalance(QStringLiteral("MERCADINHO BOA VISTA"), rows);
    EXPECT_EQ(r->report().page.paper, report::Paper::A4);
    const report::Document d = render(*r);
    EXPECT_EQ(printed(d), (QStringList{
                              QStringLiteral("FORNECEDOR: 00003 - DISTRIBUIDORA NORTE"),
                              QStringLiteral("000003|00003|abc detergente|0,000|6,000|-2,000|2,00|-4,00"),
                              QStringLiteral("000002|00003|ABD LIMPADOR|3,000|1,000|2,000|3,33|6,67"),
                              QStringLiteral("TOTAL DO FORNECEDOR|3,000|7,000|2,67"),
                              QStringLiteral("FORNECEDOR: 00007 - ATACADO SUL"),
                              QStringLiteral("000001|00007|ARROZ TIPO 1 5KG|5,000|3,000|12,000|11,00|132,00"),
                              QStringLiteral("TOTAL DO FORNECEDOR|5,000|3,000|132,00"),
                              QStringLiteral("TOTAL GERAL|134,67"),
                          }));
    sample(d, QStringLiteral("stock-supplier-balance"));
    // Supplier 7 has one product only, so a filter that was ignored would give three rows.
    EXPECT_EQ(supplierBalance(main, {kStart, kEnd, 7}).size(), 1u);
}

TEST_F(StockReportsLedger, MovementCardOfTheProductSoldByTwoTerminals)
{
    // The final balance is not read from anywhere: it is the opening of 10 plus 5 in and less 3
    // out, which gives 12.
    const Card card = movementCard(main, {QStringLiteral("000001"), kStart, kEnd});
    EXPECT_EQ(card.saldoInicial, money("10"));
    EXPECT_EQ(card.totalEntradas(), money("5"));
    EXPECT_EQ(card.totalSaidas(), money("3"));
    EXPECT_EQ(card.saldoFinal(), money("12"));

    auto r = stockprints::movementCard(QStringLiteral("MERCADINHO BOA VISTA"),
                                       {QStringLiteral("000001"), QStringLiteral("ARROZ TIPO 1 5KG")}, {QStringLiteral("000001"), kStart, kEnd},
                                       card);
    const report::Document d = render(*r);
    // The posting of 5 March carried its invoice number in both the field and the history, and
    // prints it once. The histories of the sales hold no document, so the sale number is put in
    // front of them.
    EXPECT_EQ(bandTexts(d, BandKind::Detail), (QStringList{
                                                  QStringLiteral("05/03/26|NF: 4455 - OBS:COMPRA|5,000|0,000"),
                                                  QStringLiteral("10/03/26|NF: 5000010 - Cli:0 Cx:05|0,000|2,000"),
                                                  QStringLiteral("10/03/26|NF: 5000011 - Cli:12 Cx:05|0,000|1,000"),
                                              }));
    EXPECT_EQ(bandTexts(d, BandKind::Summary),
              QStringList{QStringLiteral("TOTAIS DO PERÍODO|5,000|3,000|SALDO FINAL|12,000")});
    // The product, the period and the opening are printed in the page header, and are looked for
    // on the first page.
    EXPECT_TRUE(bandTexts(d, BandKind::PageHeader)
                    .first()
                    .contains(QStringLiteral("PRODUTO: 000001 - ARROZ TIPO 1 5KG|PERÍODO: 01/03/26 a 31/03/26   |   "
                                             "SALDO INICIAL: 10,000")));
    const QByteArray exported = sample(d, QStringLiteral("stock-movement-card")).toUtf8();
    EXPECT_EQ(exported, GOLDEN("stock_movement_card.txt", exported));

    // A period without rows: the opening is the final balance; a product
    // without any row opens at 0.
    const Card quiet = movementCard(main, {QStringLiteral("000001"), day(11, 3), day(30, 3)});
    EXPECT_TRUE(quiet.lines.empty());
    EXPECT_EQ(quiet.saldoInicial, money("12"));
    EXPECT_EQ(quiet.saldoFinal(), money("12"));
    EXPECT_EQ(movementCard(main, {QStringLiteral("000004"), kStart, kEnd}).saldoInicial, Currency());
    // Start and end days belong to the period.
    const Card edges = movementCard(main, {QStringLiteral("000002"), kStart, kEnd});
    EXPECT_EQ(edges.lines.size(), 2u);
    EXPECT_EQ(edges.saldoInicial, Currency());
}

// Stock as it stood at the end of one day. Unlike the balance, this report lists products without
// any movement as well, since an item that never came in can be below its minimum too.
TEST_F(StockReportsLedger, MinimumStockOnADay)
{
    // The group is optional in a row, so it is tested before it is read; a product without one
    // would leave the place empty.
    const auto show = [](const std::vector<MinimumRow>& rows) {
        QStringList out;
        for (const MinimumRow& m : rows)
            out << m.codigo + u'|' + (m.classe ? QString::number(*m.classe) : QString()) + u'|' + m.estoque.format(3) +
                       u'|' + m.minimo.format(3) + (m.belowMinimum() ? QStringLiteral("|abaixo") : QString());
        return out;
    };
    // Groups in the text order of their codes: 1, 10, 2. 000001 at its
    // minimum is not below it; 000003 at -2 without a minimum is.
    EXPECT_EQ(show(minimumStock(main, {kEnd, 0, false})), (QStringList{
                                                              QStringLiteral("000001|1|12,000|12,000"),
                                                              QStringLiteral("000005|10|0,000|0,000"),
                                                              QStringLiteral("000006|10|0,000|0,000"),
                                                              QStringLiteral("000004|10|0,000|1,000|abaixo"),
                                                              QStringLiteral("000002|2|2,000|5,000|abaixo"),
                                                              QStringLiteral("000003|2|-2,000|0,000|abaixo"),
                                                          }));
    // The narrowed list holds exactly the rows marked above, in the same order.
    EXPECT_EQ(show(minimumStock(main, {kEnd, 0, true})), (QStringList{
                                                             QStringLiteral("000004|10|0,000|1,000|abaixo"),
                                                             QStringLiteral("000002|2|2,000|5,000|abaixo"),
                                                             QStringLiteral("000003|2|-2,000|0,000|abaixo"),
                                                         }));
    // The rows after the day do not count: on 9 March 000001 had 15.
    const auto before = minimumStock(main, {day(9, 3), 1, false});
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].estoque, money("15"));

    // The print gets the filter as well as the rows, because its header states the day and whether
    // all items are listed.
    auto r = stockprints::minimumStock(QStringLiteral("MERCADINHO BOA VISTA"), {kEnd, 0, false},
                                       minimumStock(main, {kEnd, 0, false}));
    const report::Document d = render(*r);
    const QStringList bands = printed(d);
    // The third band has no text, hence the empty string. The cost printed for 000001 is 13,00,
    // that of its latest entry, and not the average of 11 that values it in the balance.
    EXPECT_EQ(bands.mid(0, 3), (QStringList{QStringLiteral("GRUPO / FAMÍLIA: 1 - MERCEARIA"),
                                            QStringLiteral("000001|ARROZ TIPO 1 5KG|UN|7|12,000|12,000|13,00"),
                                            QString()}));
    EXPECT_TRUE(bands.contains(QStringLiteral("000003|abc detergente|UN|3|-2,000|0,000|2,00")));
    // The stock below its minimum in dark red and bold, the rest in the detail colour.
    int styled = 0;
    for (const report::Page& p : d.pages)
        for (const report::Item& it : p.items)
            if (it.text == QStringLiteral("-2,000") || it.text == QStringLiteral("12,000")) {
                // An item holds only the index of its style; the colour and font are in the list
                // of the document.
                const report::TextStyle& s = d.styles[size_t(it.style)];
                const bool below = it.text == QStringLiteral("-2,000");
                EXPECT_EQ(s.color, below ? QColor(0xC0, 0x00, 0x00) : QColor(0x2D, 0x2D, 0x2D)) << it.text.toStdString();
                EXPECT_EQ(s.font.bold, below) << it.text.toStdString();
                ++styled;
            }
    // Without this count the loop would pass even if no text had matched.
    EXPECT_EQ(styled, 3);
    EXPECT_TRUE(bandTexts(d, BandKind::PageHeader).first().contains(QStringLiteral("POSIÇÃO EM 31/03/2026  |  TODOS OS ITENS")));
    sample(d, QStringLiteral("stock-minimum"));
}

TEST_F(StockReportsLedger, EntriesAtTheirLineCostAndByInvoice)
{
    const auto show = [](const std::vector<EntryRow>& rows) {
        QStringList out;
        for (const EntryRow& e : rows)
            out << e.codigo + u'|' + e.data.toString(Qt::ISODate) + u'|' + QString::number(e.nfiscal) + u'|' +
                       e.entrada.format(3) + u'|' + e.custo.format(4) + u'|' + e.total().format(2);
        return out;
    };
    // An invoice of 0 and an empty product code both mean no restriction. The sales, the breakage
    // and the kit are exits and do not appear.
    const auto all = stockEntries(main, {kStart, kEnd, 0, QString()});
    // Each line is valued at the cost of its own entry, 13 and not the average of 11. The order is
    // by product before date, as 5 March of 000001 comes ahead of 1 March of 000002. 3 x 3,3333 is
    // 9,9999 and becomes 10,00.
    EXPECT_EQ(show(all), (QStringList{QStringLiteral("000001|2026-03-05|4455|5,000|13,0000|65,00"),
                                      QStringLiteral("000002|2026-03-01|0|3,000|3,3333|10,00")}));
    // The invoice posting is found by its number.
    EXPECT_EQ(show(stockEntries(main, {kStart, kEnd, 4455, QString()})),
              QStringList{QStringLiteral("000001|2026-03-05|4455|5,000|13,0000|65,00")});
    // The number next to a real one finds nothing, so the filter looks for that number exactly.
    EXPECT_TRUE(stockEntries(main, {kStart, kEnd, 4456, QString()}).empty());

    auto r = stockprints::stockEntries(QStringLiteral("MERCADINHO BOA VISTA"), {kStart, kEnd, 0, QString()}, QString(), all);
    const report::Document d = render(*r);
    EXPECT_EQ(printed(d), (QStringList{QStringLiteral("000001|05/03/26|ARROZ TIPO 1 5KG|5,000|13,00|65,00"),
                                       QStringLiteral("000002|01/03/26|ABD LIMPADOR|3,000|3,33|10,00"),
                                       QStringLiteral("TOTAL GERAL|75,00")}));
    EXPECT_TRUE(bandTexts(d, BandKind::PageHeader)
                    .first()
                    .contains(QStringLiteral("PERÍODO: 01/03/2026 A 31/03/2026  |  TODAS AS NOTAS FISCAIS")));
    sample(d, QStringLiteral("stock-entries"));
}

TEST_F(StockReportsLedger, ExitsPerDocumentAndHistory)
{
    const auto show = [](const std::vector<ExitRow>& rows) {
        QStringList out;
        for (const ExitRow& x : rows)
            out << x.codigo + u'|' + x.data.toString(Qt::ISODate) + u'|' + x.historico + u'|' + x.saida.format(3);
        return out;
    };
    const auto all = stockExits(main, {kStart, kEnd, 0, QString()});
    // The two terminals' sales stay two lines: their sale numbers differ.
    const QStringList expected{
        QStringLiteral("000001|2026-03-10|Cli:0 Cx:05|2,000"),
        QStringLiteral("000001|2026-03-10|Cli:12 Cx:05|1,000"),
        QStringLiteral("000002|2026-03-31|") + kits::ledgerHistory(QStringLiteral("PROMO")).left(30) +
            QStringLiteral("|1,000"),
        QStringLiteral("000003|2026-03-20|QUEBRA|6,000"),
    };
    EXPECT_EQ(show(all), expected);
    // A sale number picks out the sale of one terminal, though both used the same register on the
    // same day.
    EXPECT_EQ(show(stockExits(main, {kStart, kEnd, 5000011, QString()})),
              QStringList{QStringLiteral("000001|2026-03-10|Cli:12 Cx:05|1,000")});
    // The product is given as a user would type it; the rule turns 3 into 000003 before the query
    // sees it.
    EXPECT_EQ(show(stockExits(main, {kStart, kEnd, 0, productCodeFilter(QStringLiteral("3"))})),
              QStringList{QStringLiteral("000003|2026-03-20|QUEBRA|6,000")});

    auto r = stockprints::stockExits(QStringLiteral("MERCADINHO BOA VISTA"), {kStart, kEnd, 0, QString()}, QString(), all);
    const report::Document d = render(*r);
    // 2 and 1 sold, 1 in the kit and 6 broken make 10.
    EXPECT_EQ(bandTexts(d, BandKind::Summary), QStringList{QStringLiteral("TOTAL DE SAÍDAS|10,000")});
    EXPECT_TRUE(bandTexts(d, BandKind::PageHeader)
                    .first()
                    .contains(QStringLiteral("PERÍODO: 01/03/2026 A 31/03/2026  |  TODAS AS NOTAS  |  TODOS OS PRODUTOS")));
    sample(d, QStringLiteral("stock-exits"));
}

// Lines that sum to nothing, entries of one day and cost, and the cost order,
// on ledger rows as older versions left them (no cost, or 0).
TEST_F(StockReportsLedger, EntryAndExitLinesThatAddUpOrCancelOut)
{
    // Inserts straight into the ledger table, past the writers, so that a row can have no cost, a
    // cost of 0 or a negative quantity. The dates are in May, where the fixture has no rows, so
    // nothing else gets into the lists.
    const auto row = [this](const char* code, int d, const char* history, qint64 nf, const char* in, const char* out,
                            std::optional<double> cost) {
        main.execute(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, NFISCAL, ENTRADA, SAIDA, CUSTO) "
                                    "VALUES (0, :C, :D, :H, :N, :E, :S, :K)"),
                     {{QStringLiteral("C"), QString::fromLatin1(code)},
                      {QStringLiteral("D"), day(d, 5)},
                      {QStringLiteral("H"), QString::fromLatin1(history)},
                      {QStringLiteral("N"), nf},
                      {QStringLiteral("E"), money(in)},
                      {QStringLiteral("S"), money(out)},
                      {QStringLiteral("K"), cost ? fb::Value(*cost) : fb::Value::null()}});
    };
    row("000001", 2, "A", 9, "2", "0", 4.0);
    row("000001", 2, "B", 9, "3", "0", 4.0);  // same day, invoice and cost: one line of 5
    row("000001", 2, "C", 9, "1", "0", 6.0);  // another cost: a line of its own
    row("000006", 3, "D", 0, "5", "0", 0.0);
    row("000006", 3, "E", 0, "-5", "0", 0.0); // cancels out: no line
    row("000003", 4, "F", 0, "2", "0", std::nullopt); // no ledger cost, no average: its cost 2
    row("000003", 5, "G", 0, "0", "3", std::nullopt);
    row("000003", 5, "G", 0, "0", "-3", std::nullopt); // an exit and its reversal: no line
    row("000003", 6, "UMA HISTORIA BEM MAIS LONGA QUE TRINTA LETRAS", 0, "0", "1", std::nullopt);

    QStringList entries;
    for (const EntryRow& e : stockEntries(main, {day(1, 5), day(31, 5), 0, QString()}))
        entries << e.codigo + u'|' + e.entrada.format(3) + u'|' + e.custo.format(2) + u'|' + e.total().format(2);
    // The ledger costs come first; two lines of one product and day have no order of their own.
    entries.sort();
    // 2 + 3 at cost 4 make one line of 5 worth 20,00, and the 1 at cost 6 stays apart. 000006 is
    // absent because 5 and -5 add up to 0, and 000003 falls back on the product's cost: 2 x 2 =
    // 4,00.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("000001|1,000|6,00|6,00"), QStringLiteral("000001|5,000|4,00|20,00"),
                                    QStringLiteral("000003|2,000|2,00|4,00")}));
    QStringList exits;
    for (const ExitRow& x : stockExits(main, {day(1, 5), day(31, 5), 0, QString()}))
        exits << x.historico;
    // Exactly the first 30 characters remain. The exit of 3 and its reversal of -3 have the same
    // product, day and history, add up to 0 and leave no line.
    EXPECT_EQ(exits, QStringList{QStringLiteral("UMA HISTORIA BEM MAIS LONGA QU")});
}

TEST_F(StockReportsLedger, EmptyReportsStillPrintTheirHeadersAndTotals)
{
    // A day after the last row of the ledger. That is enough to empty the entries and exits, but
    // the balances would still list the products with an opening, so they are also given a group
    // and a supplier 99 that no product has.
    const QDate quiet = day(1, 6);
    struct Case {
        const char* name;
        std::unique_ptr<HouseReport> report;
        QString summary;
    };
    // The cases own their reports and so can be moved but not copied, which is why they are pushed
    // one by one and not given as a list.
    std::vector<Case> cases;
    cases.push_back({"balance", stockprints::monthlyBalance(QString(), monthlyBalance(main, {quiet, quiet, 99})),
                     QStringLiteral("TOTAL GERAL|0,00")});
    cases.push_back({"supplier", stockprints::supplierBalance(QString(), supplierBalance(main, {quiet, quiet, 99})),
                     QStringLiteral("TOTAL GERAL|0,00")});
    cases.push_back({"entries",
                     stockprints::stockEntries(QString(), {quiet, quiet, 0, QString()}, QString(),
                                               stockEntries(main, {quiet, quiet, 0, QString()})),
                     QStringLiteral("TOTAL GERAL|0,00")});
    cases.push_back({"exits",
                     stockprints::stockExits(QString(), {quiet, quiet, 0, QString()}, QString(),
                                             stockExits(main, {quiet, quiet, 0, QString()})),
                     QStringLiteral("TOTAL DE SAÍDAS|0,000")});
    // Not const, because rendering sets the clock of the report. An empty report still has one
    // page, its column header and a zero total, and no detail lines.
    for (Case& c : cases) {
        const report::Document d = render(*c.report);
        EXPECT_EQ(d.pageCount(), 1) << c.name;
        EXPECT_EQ(bandTexts(d, BandKind::Detail), QStringList{}) << c.name;
        EXPECT_EQ(bandTexts(d, BandKind::Summary), QStringList{c.summary}) << c.name;
        EXPECT_EQ(bandTexts(d, BandKind::ColumnHeader).size(), 1) << c.name;
    }
}

TEST_F(StockReportsLedger, ChoicesCarryTheirCodes)
{
    main.execute(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (4, 123456, 'GRANDE')"));
    main.execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (3, 123456, 'ACME')"));
    // Shows each entry with the code it stands for, so that a selection can be checked without
    // reading the code back out of the text.
    const auto show = [](const std::vector<Choice>& choices) {
        QStringList out;
        for (const Choice& c : choices)
            out << c.text + u'=' + QString::number(c.code);
        return out;
    };
    // The groups come in the order of their codes as numbers, 2 before 10, and the width is a
    // minimum: six digits are shown in full where five were asked for.
    EXPECT_EQ(show(groupChoices(main, 5, QStringLiteral("-"))),
              (QStringList{QStringLiteral("00000-Todos=0"), QStringLiteral("00001-MERCEARIA=1"), QStringLiteral("00002-LIMPEZA=2"),
                           QStringLiteral("00010-BEBIDAS=10"), QStringLiteral("123456-GRANDE=123456")}));
    EXPECT_EQ(show(groupChoices(main, 4, QStringLiteral(" - "))).first(), QStringLiteral("0000 - Todos=0"));
    // The suppliers come in the order of their names, so the codes run 123456, 7, 3; the entry for
    // all of them stays first.
    EXPECT_EQ(show(supplierChoices(main)),
              (QStringList{QStringLiteral("00000 - Todos=0"), QStringLiteral("123456 - ACME=123456"),
                           QStringLiteral("00007 - ATACADO SUL=7"), QStringLiteral("00003 - DISTRIBUIDORA NORTE=3")}));
    // A group of six digits selects itself.
    main.execute(QStringLiteral("UPDATE PRODUTOS SET CLASSE = 123456 WHERE CODIGO = '000001'"));
    // The product just moved must be the only one found. A code cut to five digits, as 12345,
    // would match nothing.
    const auto big = monthlyBalance(main, {kStart, kEnd, 123456});
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(big[0].codigo, QStringLiteral("000001"));
}

// Checks the choice between reading the ledger from its first day forwards and from its last day
// back. For the oldest year, forwards covers one year and backwards five, so forwards wins; for
// the latest year it is the other way round.
TEST(StockReportSides, TheSideThatSpansFewerDaysOfTheLedger)
{
    const QDate first(2021, 1, 1), last(2025, 12, 31);
    struct Case {
        const char* name;
        std::optional<QDate> first, last;
        // Only the part of each reading that lies within the ledger can count. In the period over
        // all of it, 2021 to 2030 would otherwise look shorter than 2000 to 2025; cut to the
        // ledger both cover all of it, and a tie reads back.
        QDate through, from; // forward reads up to `through`, back reads from `from` on
        LedgerSide side;
    } cases[] = {
        {"the oldest year", first, last, QDate(2021, 12, 31), QDate(2021, 1, 1), LedgerSide::UpToTheDay},
        {"the latest year", first, last, QDate(2025, 12, 31), QDate(2025, 1, 1), LedgerSide::AfterTheDay},
        {"a day near the start", first, last, QDate(2021, 3, 1), QDate(2021, 3, 2), LedgerSide::UpToTheDay},
        {"a day near the end", first, last, QDate(2025, 3, 1), QDate(2025, 3, 2), LedgerSide::AfterTheDay},
        // Equal spans read back, as every report did before.
        {"the middle day", QDate(2021, 1, 1), QDate(2021, 1, 3), QDate(2021, 1, 2), QDate(2021, 1, 2),
         LedgerSide::AfterTheDay},
        {"before the ledger began", first, last, QDate(2020, 12, 31), QDate(2020, 1, 1), LedgerSide::UpToTheDay},
        {"after its last day", first, last, QDate(2026, 12, 31), QDate(2026, 1, 1), LedgerSide::AfterTheDay},
        {"a period over all of it", first, last, QDate(2030, 1, 1), QDate(2000, 1, 1), LedgerSide::AfterTheDay},
        {"an empty ledger", std::nullopt, std::nullopt, QDate(2021, 12, 31), QDate(2021, 1, 1), LedgerSide::AfterTheDay},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearerSide(c.first, c.last, c.through, c.from), c.side) << c.name;
}

// Both sides of every period give the same rows, whichever the reports choose:
// periods before the ledger, inside it, on its edges and after it, with a row
// without a date (today's stock counts it, and so must every opening).
TEST_F(StockReportsLedger, EitherSideOfAPeriodGivesTheSameRows)
{
    main.inTransaction([](fb::Transaction& t) {
        // The empty date makes this the row without a day; it adds 7 to the stock of 000002.
        stockledger::append(t, {QStringLiteral("000002"), QDate(), QStringLiteral("SEM DATA"), money("7"), {}, {}, {}});
    });
    // An entry from the year before puts the start of the ledger far from March, so that some
    // periods lie closer to its beginning and others to its end.
    hand("000006", QDate(2025, 6, 1), "COMPRA ANTIGA", 0, stockmovement::Kind::Entry, "9", "4");

    const auto balance = [](const std::vector<BalanceRow>& rows) {
        QStringList out;
        for (const BalanceRow& b : rows)
            out << text(b) + u'|' + b.fornecedorNome;
        return out;
    };
    // Quantities and costs are compared with four decimals, so a small difference between the two
    // readings is not hidden by rounding.
    const auto minimum = [](const std::vector<MinimumRow>& rows) {
        QStringList out;
        for (const MinimumRow& m : rows)
            out << QStringList{m.codigo, m.nome, m.grupoNome, m.estoque.format(4), m.minimo.format(4), m.custo.format(4)}
                       .join(u'|');
        return out;
    };
    struct Period {
        const char* name;
        QDate from, to;
    } periods[] = {
        {"before the first row", QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {"the old purchase alone", QDate(2025, 6, 1), QDate(2025, 6, 1)},
        {"January", day(1, 1), day(31, 1)},
        {"February", day(1, 2), day(28, 2)},
        {"March", kStart, kEnd},
        {"the first of March", kStart, kStart},
        {"April", day(1, 4), day(30, 4)},
        {"after the last row", day(1, 5), day(31, 12)},
        {"the whole ledger", QDate(2025, 1, 1), day(31, 12)},
    };
    // Collects the side chosen for each period, to prove at the end that the list of periods led
    // to both.
    std::set<LedgerSide> chosen;
    int balanceLines = 0, minimumLines = 0;
    for (const Period& p : periods) {
        SCOPED_TRACE(p.name);
        // Once without a filter and once with one, as the side is chosen from the dates alone but
        // the filter has to hold on both.
        for (const int group : {0, 2}) {
            const BalanceFilter f{p.from, p.to, group};
            // The backward reading serves as the reference. The forward one is compared with it,
            // and then the call without a side, which lets the report choose.
            const QStringList back = balance(monthlyBalance(main, f, LedgerSide::AfterTheDay));
            EXPECT_EQ(balance(monthlyBalance(main, f, LedgerSide::UpToTheDay)), back);
            EXPECT_EQ(balance(monthlyBalance(main, f)), back);
            balanceLines += int(back.size());
            // Group 2 has no matching supplier code, so its turn uses supplier 3, that of the same
            // two products.
            const BalanceFilter s{p.from, p.to, group == 0 ? 0 : 3};
            const QStringList supplierBack = balance(supplierBalance(main, s, LedgerSide::AfterTheDay));
            EXPECT_EQ(balance(supplierBalance(main, s, LedgerSide::UpToTheDay)), supplierBack);
            EXPECT_EQ(balance(supplierBalance(main, s)), supplierBack);
            for (const bool onlyBelow : {false, true}) {
                // This report knows a single day, so only the end of the period is used.
                const MinimumFilter m{p.to, group, onlyBelow};
                const QStringList minBack = minimum(minimumStock(main, m, LedgerSide::AfterTheDay));
                EXPECT_EQ(minimum(minimumStock(main, m, LedgerSide::UpToTheDay)), minBack) << onlyBelow;
                EXPECT_EQ(minimum(minimumStock(main, m)), minBack) << onlyBelow;
                minimumLines += int(minBack.size());
            }
        }
        chosen.insert(nearerSide(main, p.to, p.from));
    }
    // The comparisons had rows to compare, and the periods reached both sides.
    EXPECT_GT(balanceLines, 20);
    EXPECT_GT(minimumLines, 40);
    EXPECT_EQ(chosen, (std::set<LedgerSide>{LedgerSide::AfterTheDay, LedgerSide::UpToTheDay}));

    // The undated row is in every opening: 000002 opens March with its 7.
    const auto march = monthlyBalance(main, {kStart, kEnd, 2}, LedgerSide::UpToTheDay);
    const auto abd = std::find_if(march.begin(), march.end(), [](const BalanceRow& b) { return b.codigo == QStringLiteral("000002"); });
    // Stops the test before the iterator is read if the product is not in the list.
    ASSERT_NE(abd, march.end());
    // 000002 has no dated row before 1 March, so its whole opening is the undated 7.
    EXPECT_EQ(abd->anterior, money("7"));
}
