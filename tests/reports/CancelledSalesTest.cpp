/*
 * Writes sales to a test store, cancels them through the same functions the store uses, and checks
 * what the log of cancelled sales then gives. The rows from cs::read() pass through cs::table()
 * into the layout, and the rendered document is compared by text, position and colour. The order
 * of the cancellations in the fixture matters, because it decides the log ids that settle ties
 * between equal dates. The last test goes through the window's opener, once with rows and once
 * with an empty log.
 */
#include "orders/ServicePrintTesting.h"
#include "platform/firebird/Connection.h"
#include "platform/report/ReportPreview.h"
#include "pos/SaleCancellation.h"
#include "pos/SaleWriter.h"
#include "reports/CancelledSales.h"
#include "reports/UnitExcluidos.h"
#include "support/Money.h"
#include "support/ReportBands.h"
#include "support/SaleFixtures.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace testing_support;
namespace cs = cancelledsales;

namespace {

// Three sales of register 5 written by the sale writer and cancelled by the
// cancellation: two of 15/03/2024, the second of them cancelled first, and one
// of the next day. An old log row carries no date.
class CancelledSales : public StoreTest {
protected:
    void SetUp() override
    {
        product({.id = 1, .code = QStringLiteral("000101"), .name = QStringLiteral("ARROZ 5KG"),
                 .price = money("100,00")});
        sale(42, QDate(2024, 3, 15), "100,00");
        sale(43, QDate(2024, 3, 15), "12,50");
        sale(44, QDate(2024, 3, 16), "1.234,56");
        // Sale 43 is cancelled before 42, so 42 gets the later log row. With the cancellations in
        // sale order, sorting by log row and sorting by sale number would give the same list.
        cancel(43, QStringLiteral("ANA"));
        cancel(42, QStringLiteral("GERENTE"));
        cancel(44, QStringLiteral("GERENTE"));
        // This row is written last and so has the highest id, yet it must come last in the list: a
        // row without a date sorts after the dated ones.
        main.execute(QStringLiteral("INSERT INTO EXCLUIDOS (ID, DATA, USUARIO, CUPOM, VALOR) VALUES "
                                    "(GEN_ID(EXCLUIDOS, 1), NULL, 'ANTIGO', 'CP:1 CX:1 Term:1', 3.3)"));
    }

    void sale(std::int64_t tipbaixa, const QDate& date, const char* amount)
    {
        pos::ConcludedSale s = registerFiveSale();
        s.tipbaixa = tipbaixa;
        s.nota = pos::saleNumber(5, tipbaixa).value();
        s.date = date;
        s.confirmedAt = QDateTime(date, QTime(10, 0));
        s.lines = {saleItem(1, "000101", "ARROZ 5KG", "1", amount, amount)};
        s.amount = money(amount);
        // Replaces the first payment of the base sale so that it matches the new amount;
        // registerFiveSale() must therefore supply at least one.
        s.payments[0] = salePayment("01S - DINHEIRO", amount, amount);
        pos::writeConcludedSale(main, s);
    }

    void cancel(std::int64_t tipbaixa, const QString& user)
    {
        const std::int64_t nota = pos::saleNumber(5, tipbaixa).value();
        // Cancelling needs the listed form of the sale, so it is looked up by number among those
        // of terminal 3. If none matches, nothing is cancelled and the missing row shows up in the
        // tests' row counts.
        for (const pos::SaleToCancel& s : pos::listSales(main, 3, pos::SaleListing::All))
            if (s.nota == nota)
                pos::cancelSale(main, s, user);
    }

    // The text expected in the log for a cancelled sale; register 5 and terminal 3 are those of
    // the base sale.
    static QString cupom(std::int64_t tipbaixa)
    {
        return QStringLiteral("CP:%1 CX:5 Term:3").arg(pos::saleNumber(5, tipbaixa).value());
    }
};

TEST_F(CancelledSales, NewestFirstAndOfOneDateTheLaterLogRowFirst)
{
    const std::vector<cs::Cancelled> rows = cs::read(main);
    const struct {
        std::optional<QDate> data;
        QString cupom;
        const char* usuario;
        const char* valor;
    } expected[] = {{QDate(2024, 3, 16), cupom(44), "GERENTE", "1.234,56"},
                    {QDate(2024, 3, 15), cupom(42), "GERENTE", "100,00"},
                    {QDate(2024, 3, 15), cupom(43), "ANA", "12,50"},
                    {std::nullopt, QStringLiteral("CP:1 CX:1 Term:1"), "ANTIGO", "3,30"}};
    // Asserted, not just expected, because the loop below indexes both lists by the same position.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].data, expected[i].data) << i;
        EXPECT_EQ(rows[i].cupom, expected[i].cupom) << i;
        EXPECT_EQ(rows[i].usuario, QString::fromLatin1(expected[i].usuario)) << i;
        EXPECT_EQ(rows[i].valor, money(expected[i].valor)) << i;
    }
    EXPECT_GT(rows[1].id, rows[2].id);
}

TEST_F(CancelledSales, ColumnsFromTheBandWidthAlternatingFromWhite)
{
    auto r = cs::layout(QStringLiteral("MERCADINHO SAO JUDAS"));
    ASSERT_EQ(r->width(), 718); // A4 portrait inside 10 mm margins
    r->report().setData(cs::table(cs::read(main)));
    const report::Document d = r->report().render();
    // The undated row keeps its date cell, left empty, so its line starts with the bar.
    EXPECT_EQ(bodyLines(d), (QStringList{QStringLiteral("16/03/2024|") + cupom(44) + QStringLiteral("|GERENTE|1.234,56"),
                                         QStringLiteral("15/03/2024|") + cupom(42) + QStringLiteral("|GERENTE|100,00"),
                                         QStringLiteral("15/03/2024|") + cupom(43) + QStringLiteral("|ANA|12,50"),
                                         QStringLiteral("|CP:1 CX:1 Term:1|ANTIGO|3,30")}));

    const report::Page& page = d.pages.at(0);
    QMap<QString, QRectF> captions;
    QList<QColor> stripes;
    for (const report::PlacedBand& b : page.bands) {
        if (b.kind == report::BandKind::Detail)
            stripes << b.color;
        if (b.kind == report::BandKind::ColumnHeader) {
            EXPECT_EQ(b.rect.height(), 25);
            for (int i = 0; i < b.itemCount; ++i) {
                const report::Item& it = page.items[size_t(b.firstItem + i)];
                // Positions are taken relative to the band's corner, so the figures below do not
                // depend on the margins or on the height of what is printed above.
                captions[it.text] = it.rect.translated(-b.rect.topLeft());
            }
        }
    }
    // V = 718 − 120 = 598 and U = V − 172 = 426.
    EXPECT_EQ(captions.value(QStringLiteral("DATA")), QRectF(8, 5, 70, 16));
    // Each column ends 12 before the next begins: 426 - 12 - 90 = 324 here and 598 - 12 - 426 =
    // 160 for the user. The value column stops 8 short of the right edge: 718 - 8 - 598 = 112.
    EXPECT_EQ(captions.value(QStringLiteral("CUPOM / HISTÓRICO")), QRectF(90, 5, 324, 16));
    EXPECT_EQ(captions.value(QStringLiteral("USUÁRIO")), QRectF(426, 5, 160, 16));
    EXPECT_EQ(captions.value(QStringLiteral("VALOR")), QRectF(598, 5, 112, 16));
    EXPECT_EQ(stripes, (QList<QColor>{Qt::white, QColor(0xF5, 0xF8, 0xFB), Qt::white, QColor(0xF5, 0xF8, 0xFB)}));
    for (const report::PlacedBand& b : page.bands)
        EXPECT_NE(b.kind, report::BandKind::Summary) << "no totals";

    const QString text = savedAndRead(d, QStringLiteral("vendas-excluidas"));
    for (const char* shown : {"RELATÓRIO DE VENDAS EXCLUÍDAS", "MERCADINHO SAO JUDAS", "Emitido em:", "Página:",
                              "CUPOM / HISTÓRICO", "USUÁRIO", "1.234,56"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
}

TEST_F(CancelledSales, TheRibbonOpenerPreviewsTheLogOrSaysItIsEmpty)
{
    QStringList shown;
    // Registered before run(), which opens the preview. The rows are copied out before the window
    // is closed, and the cast relies on the widget of that name being a ReportPreview.
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
        shown = bodyLines(static_cast<report::ReportPreview*>(w)->document());
        w->close();
    });
    TFormExcluidos::run(context, nullptr);
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("16/03/2024|")));

    main.execute(QStringLiteral("DELETE FROM EXCLUIDOS"));
    watcher.clear();
    // The handler stays registered, so clearing the list is what lets an empty result show that no
    // preview with rows was opened the second time.
    shown.clear();
    TFormExcluidos::run(context, nullptr);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(std::any_of(watcher.messages().cbegin(), watcher.messages().cend(), [](const QString& m) {
        return m.contains(QStringLiteral("Nenhuma venda excluída foi encontrada."));
    })) << watcher.messages().join(u'|').toStdString();
}

} // namespace
