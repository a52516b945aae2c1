/*
 * Checks the services report at three levels: the query that selects and sums the orders, the
 * printed layout, and the window where the filters are entered. The fixture seeds four orders that
 * all the tests share. Query tests look at the table from sr::read, while the print test hands
 * that table to sr::layout and then to renderedText. The window tests work the widgets as a user
 * would and catch messages and previews through the watcher.
 */
#include "orders/ServicePrintTesting.h"
#include "orders/ServicesReport.h"
#include "orders/UnitRelserv.h"
#include "platform/report/ReportPreview.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;
namespace sr = servicesreport;

namespace {

// The report over its rows, as the listing run gives it its data, saved and read back.
QString renderedText(HouseReport& r, const report::Table& rows, const QString& name)
{
    // The data must be set before render. It is the same table that sr::layout was given, so
    // layout and rows agree.
    r.report().setData(rows);
    return savedAndRead(r.report().render(), name);
}

// Orders 1 and 4 have no conclusion date; 2 and 3 are at stage 8, concluded on 10 and 20 March
// 2026. Order 3 names technician 7, who is not added to the register, and order 4 has neither
// technician nor items. The expected lists and sums in the tests depend on these rows, so a change
// here touches nearly all of them.
class ServicesReport : public StoreTest {
protected:
    ServicesReport()
    {
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 5, 'JOAO TECNICO')"));
        order(1, QStringLiteral("1"), {}, QStringLiteral("5"), QStringLiteral("MARIA"));
        order(2, QStringLiteral("8"), QDate(2026, 3, 10), QStringLiteral("5"), QStringLiteral("ANA"));
        order(3, QStringLiteral("8"), QDate(2026, 3, 20), QStringLiteral("7"), QStringLiteral("PEDRO"));
        order(4, QStringLiteral("3"), {}, QString(), QStringLiteral("ZECA"));
        // Order 1 comes to 2 × 50 = 100,00 in services and 3 × 12,35 = 37,05 in parts.
        service(1, 2, QStringLiteral("50"));
        part(1, 3, QStringLiteral("12.35"));
        service(2, 1, QStringLiteral("1234.56"));
        // Two lines of 0,333 make 0,666, which rounds to 0,67. Rounding each line first would give
        // 0,33 + 0,33 = 0,66, so this pair shows where the rounding takes place.
        part(3, 1, QStringLiteral("0.333"));
        part(3, 1, QStringLiteral("0.333"));
    }
    // The code serves as both ID and CODIGO. An invalid date, as {} gives, is stored as NULL and
    // stands for an order not yet concluded.
    void order(int code, const QString& status, QDate concluded, const QString& tech, const QString& customer)
    {
        main.execute(QStringLiteral("INSERT INTO ORDSERVICO (ID, CODIGO, STATUS, TECNICO, DATACONCLUSAO, CLIENTE) "
                                    "VALUES (:ID, :CODIGO, :STATUS, :TECNICO, :DATA, :CLIENTE)"),
                     {{QStringLiteral("ID"), code}, {QStringLiteral("CODIGO"), code}, {QStringLiteral("STATUS"), status},
                      {QStringLiteral("TECNICO"), tech},
                      {QStringLiteral("DATA"), concluded.isValid() ? fb::Value(concluded) : fb::Value::null()},
                      {QStringLiteral("CLIENTE"), customer}});
    }
    // The ID comes from the generator, so repeated calls do not collide. The order number is
    // stored as text, and the value must be one that Currency::parse accepts, since the result is
    // dereferenced unchecked.
    void service(int order, int quant, const QString& value)
    {
        main.execute(QStringLiteral("INSERT INTO ORDARQSERV (ID, CODIGO, NOME, QUANT, VALOR) "
                                    "VALUES (GEN_ID(ORDARQSERV, 1), :CODIGO, 'SERVICO', :QUANT, :VALOR)"),
                     {{QStringLiteral("CODIGO"), QString::number(order)}, {QStringLiteral("QUANT"), quant},
                      {QStringLiteral("VALOR"), *Currency::parse(value)}});
    }
    // Each part line names product '1', which this fixture does not add to the register; the sums
    // are expected to come out all the same.
    void part(int order, int quant, const QString& value)
    {
        main.execute(QStringLiteral("INSERT INTO ORDARQPROD (ID, CODIGO, CODPROD, QUANT, VALOR) "
                                    "VALUES (GEN_ID(ORDARQPROD, 1), :CODIGO, '1', :QUANT, :VALOR)"),
                     {{QStringLiteral("CODIGO"), QString::number(order)}, {QStringLiteral("QUANT"), quant},
                      {QStringLiteral("VALOR"), *Currency::parse(value)}});
    }
    // Relies on the order number being the first column, held as a 64-bit integer; std::get throws
    // on another type.
    static std::vector<std::int64_t> codes(const report::Table& t)
    {
        std::vector<std::int64_t> out;
        for (int i = 0; i < t.rowCount(); ++i)
            out.push_back(std::get<std::int64_t>(t.row(i)[0]));
        return out;
    }
};

TEST_F(ServicesReport, FiltersAndOrder)
{
    const std::pair period{QDate(2026, 3, 1), QDate(2026, 3, 15)};
    // The filters are stage, technician and period, where 0 or nullopt leaves that one open. In
    // the period of 1 to 15 March, stage 8 keeps order 2 (10 March) and drops order 3 (20 March).
    // Both dates of a period belong to it, as the case from 10 to 20 March shows.
    const struct {
        const char* what;
        sr::Filters filters;
        std::vector<std::int64_t> expected;
    } cases[] = {
        // Orders without conclusion date first, then by that date and number.
        {"everything", {}, {1, 4, 2, 3}},
        {"stage 3", {3, 0, std::nullopt}, {4}},
        {"stage 8", {8, 0, std::nullopt}, {2, 3}},
        {"stage 8 in a period", {8, 0, period}, {2}},
        {"both ends included", {8, 0, std::pair{QDate(2026, 3, 10), QDate(2026, 3, 20)}}, {2, 3}},
        // The period counts only for concluded orders.
        {"stage 1 with a period", {1, 0, period}, {1}},
        {"technician 5", {0, 5, std::nullopt}, {1, 2}},
        {"technician 7, gone from the register", {0, 7, std::nullopt}, {3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codes(sr::read(main, c.filters)), c.expected) << c.what;
}

// Rows keep their sums to the cent, and the general total is the sum of the
// two as printed: parts of 0,333 twice print 0,67.
TEST_F(ServicesReport, RowsAndTotals)
{
    const report::Table t = sr::read(main, {});
    // Finds the column by name, so these checks do not depend on column positions. The row does go
    // by position: unfiltered, the orders come as 1, 4, 2, 3, so row 0 is order 1, row 1 is order
    // 4 and row 3 is order 3.
    const auto money = [&](int row, const char* column) {
        return std::get<Currency>(t.row(row)[size_t(t.requireColumn(QString::fromLatin1(column)))]);
    };
    EXPECT_EQ(money(0, "TOTAL_SERVICOS"), Currency::fromUnits(100));
    EXPECT_EQ(money(0, "TOTAL_PECAS"), Currency::fromCents(3705));
    EXPECT_EQ(money(0, "TOTAL_GERAL"), Currency::fromCents(13705));
    // Order 4 has no items, and its total must be a zero amount, not null, as std::get would throw
    // on a value that holds no Currency.
    EXPECT_EQ(money(1, "TOTAL_GERAL"), Currency());
    EXPECT_EQ(money(3, "TOTAL_PECAS"), Currency::fromCents(67));
}

TEST_F(ServicesReport, PrintedWithTheCommissionOnlyWhenAsked)
{
    // Stage 8 picks orders 2 and 3: services of 1.234,56 and parts of 0,67.
    const sr::Filters concluded{8, 0, std::nullopt};
    // The filter line is only text for the heading. Its dates select nothing here, as the rows are
    // read without a period.
    const QString line = sr::filterLine(QStringLiteral("08 - Serviço concluído"), QStringLiteral("0000 - Todos os tecnicos"),
                                        std::pair{QDate(2026, 3, 20), QDate(2026, 3, 21)});
    EXPECT_EQ(line, QStringLiteral("STATUS: 08 - Serviço concluído   |   TECNICO: 0000 - Todos os tecnicos   |   "
                                   "PERIODO: 20/03/26 A 21/03/26"));
    const report::Table rows = sr::read(main, concluded);

    // The commission is taken on services alone: 10% of 1.234,56 is 123,46, whereas 10% of the
    // general total 1.235,23 would be 123,52.
    std::unique_ptr<HouseReport> with = sr::layout(QStringLiteral("LOJA TESTE"), line, Currency::fromUnits(10), rows);
    const QString text = renderedText(*with, rows, QStringLiteral("services-report-commission"));
    EXPECT_TRUE(text.contains(QStringLiteral("RELATORIO DE SERVICOS"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("000002"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("5 - JOAO TECNICO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Concluido"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TOTAIS DO RELATÓRIO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1.235,23"))) << text.toStdString(); // 1.234,56 + 0,67
    EXPECT_TRUE(text.contains(QStringLiteral("COMISSAO SOBRE SERVICOS (10,00%)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("123,46"))) << text.toStdString();

    // A zero commission means none was asked for, so its caption is left out altogether instead of
    // printing 0,00.
    std::unique_ptr<HouseReport> without = sr::layout(QStringLiteral("LOJA TESTE"), line, Currency(), rows);
    const QString plain = renderedText(*without, rows, QStringLiteral("services-report"));
    EXPECT_TRUE(plain.contains(QStringLiteral("TOTAIS DO RELATÓRIO"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("COMISSAO"))) << plain.toStdString();
}

// The window: the period and the commission only for stage 08; a commission
// outside 0 to 100 refused before anything runs; a period typed the wrong way
// round swapped on the window; the commission in the preview.
TEST_F(ServicesReport, TheWindowChecksTheCommissionAndSwapsAReversedPeriod)
{
    TFormRelServ form(context);
    watcher.ignore(&form);
    form.show();
    auto* status = child<QComboBox>(form, "ComboStatus");
    auto* commission = child<QLineEdit>(form, "EditComissao");
    auto* from = child<QDateEdit>(form, "DataInicial");
    auto* to = child<QDateEdit>(form, "DataFinal");
    // The position in the list doubles as the stage number: entry 3 is stage 03, and entry 8,
    // chosen below, is stage 08.
    ASSERT_EQ(status->count(), 9);
    EXPECT_EQ(status->itemText(3), QStringLiteral("03 - Serviço autorizado"));
    EXPECT_EQ(child<QComboBox>(form, "ComboTecnico")->itemText(1), QStringLiteral("0005 - JOAO TECNICO"));
    // No stage is chosen yet, so the commission and the period are locked; choosing stage 08
    // unlocks them.
    EXPECT_FALSE(commission->isEnabled());
    EXPECT_FALSE(from->isEnabled());
    status->setCurrentIndex(8);
    EXPECT_TRUE(commission->isEnabled());
    EXPECT_TRUE(to->isEnabled());

    QStringList previews;
    // Keeps the text of each preview and closes it, so the size of previews also counts how often
    // one was opened. The cast relies on the watcher passing only the window of that name. The
    // handler must be in place before the first click on BtGerar.
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
        auto* preview = static_cast<report::ReportPreview*>(w);
        previews << report::toText(preview->document()).simplified();
        preview->reject();
    });
    auto* gerar = child<QPushButton>(form, "BtGerar");
    // Too high, negative and not a number all get the same message. The watcher is cleared each
    // time, so the count of one belongs to this click alone.
    for (const char* refused : {"101", "-1", "dez"}) {
        watcher.clear();
        commission->setText(QString::fromLatin1(refused));
        gerar->click();
        EXPECT_EQ(watcher.messages().size(), 1) << refused;
        EXPECT_TRUE(watcher.messages().value(0).contains(QStringLiteral("Informe uma comissao entre 0 e 100 por cento.")))
            << refused;
        EXPECT_TRUE(previews.isEmpty());
    }

    commission->setText(QStringLiteral("10"));
    // The first date is later than the last. After the click the fields themselves must show 1 to
    // 21 March, and orders 2 and 3 both fall within that period.
    from->setDate(QDate(2026, 3, 21));
    to->setDate(QDate(2026, 3, 1));
    watcher.clear();
    gerar->click();
    EXPECT_EQ(from->date(), QDate(2026, 3, 1));
    EXPECT_EQ(to->date(), QDate(2026, 3, 21));
    ASSERT_EQ(previews.size(), 1) << watcher.messages().join(u'|').toStdString();
    EXPECT_TRUE(previews[0].contains(QStringLiteral("PERIODO: 01/03/26 A 21/03/26"))) << previews[0].toStdString();
    // Only order 2 has services, so the commission is again 10% of 1.234,56.
    EXPECT_TRUE(previews[0].contains(QStringLiteral("COMISSAO SOBRE SERVICOS (10,00%) 123,46"))) << previews[0].toStdString();

    // Nothing in the period: told, and no preview.
    from->setDate(QDate(2025, 1, 1));
    to->setDate(QDate(2025, 1, 2));
    watcher.clear();
    gerar->click();
    // The one preview counted is still the one from the click before.
    EXPECT_EQ(previews.size(), 1);
    EXPECT_TRUE(watcher.messages().value(0).contains(
        QStringLiteral("Nenhuma ordem de servico foi encontrada para os filtros informados.")))
        << watcher.messages().join(u'|').toStdString();
}

// The period as a clerk types it: the first date, Tab past its tick, the last
// date; each date is the one typed. Alt+P goes to the first date and leaves its tick.
TEST_F(ServicesReport, ThePeriodIsTypedDateByDateWithTabBetween)
{
    TFormRelServ form(context);
    watcher.ignore(&form);
    form.show();
    form.activateWindow();
    // Shortcuts and focus work only in the active window, so the keys must wait until it is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Stage 08 has to be chosen first, as a disabled date field cannot take the focus.
    child<QComboBox>(form, "ComboStatus")->setCurrentIndex(8);
    auto* from = child<QDateEdit>(form, "DataInicial");
    auto* to = child<QDateEdit>(form, "DataFinal");
    auto* fromTicked = child<QCheckBox>(form, "CheckDataInicial");

    QTest::keyClick(&form, Qt::Key_P, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), from);
    EXPECT_TRUE(fromTicked->isChecked());
    // Only digits are typed, day, month, year, and the field places them between its separators:
    // 01032026 is 1 March 2026.
    QTest::keyClicks(from, QStringLiteral("01032026"));
    QTest::keyClick(from, Qt::Key_Tab);
    // Sent to whichever widget now has the focus. As the next check expects the last date, exactly
    // one stop lies between the two fields.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), to);
    QTest::keyClicks(to, QStringLiteral("21032026"));
    QTest::keyClick(to, Qt::Key_Tab);
    // Both dates are read after the last field is left, so a change made to the first one while
    // the second was typed would show.
    EXPECT_EQ(from->date(), QDate(2026, 3, 1));
    EXPECT_EQ(to->date(), QDate(2026, 3, 21));
    EXPECT_TRUE(watcher.messages().isEmpty()) << watcher.messages().join(u'|').toStdString();
}

} // namespace
