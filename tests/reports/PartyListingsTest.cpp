/*
 * Checks the customer and supplier listings from the query to the window that prints them. Every
 * test starts from the same small store, whose codes and names are out of step with the order of
 * insertion, so that a listing comes out right only if the query sorts it. The path is the same
 * throughout: read() gives a table in the order asked for, layout() gives an empty report, and the
 * report is rendered once the table is set on it. The tests look in turn at the order of the rows,
 * the place of each value on the page, the text of the saved PDF and the behaviour of the two
 * windows.
 */
#include "orders/ServicePrintTesting.h"
#include "platform/firebird/Connection.h"
#include "platform/report/ReportPreview.h"
#include "reports/PartyListings.h"
#include "reports/UnitRelCli.h"
#include "support/FormTesting.h"
#include "support/ReportBands.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace testing_support;
namespace pt = partylistings;
using pt::Order;
using pt::Party;

namespace {

const QString kLongName = QStringLiteral("DISTRIBUIDORA DE ALIMENTOS E BEBIDAS LTD"); // the column's 40

// Customers (beside the new store's CONSUMIDOR, code 1) and suppliers with
// names shared by two codes each, one name as long as the column allows, and
// an address, city and documents on one.
class PartyListings : public StoreTest {
protected:
    // MARIA with code 12 goes in before MARIA with 7, and ACME with 4 before ACME with 2. Rows
    // returned in order of insertion or id would therefore fail both the order by code and the
    // ties by name.
    PartyListings()
    {
        customer({.id = 1, .code = 12, .name = QStringLiteral("MARIA")});
        customer({.id = 2, .code = 3, .name = QStringLiteral("JOSE")});
        customer({.id = 3, .code = 7, .name = QStringLiteral("MARIA")});
        customer({.id = 4, .code = 5, .name = kLongName, .address = QStringLiteral("RUA DAS FLORES 120"),
                  .phone = QStringLiteral("(47) 3368-1234")});
        // Fills the columns the customer above was not given, for code 5 alone. All its values
        // differ from one another, which the layout test relies on when it looks items up by their
        // text.
        main.execute(QStringLiteral("UPDATE CLIENTES SET CIDADE = :CIDADE, ESTADO = 'SC', CEP = '88220-000', "
                                    "CNPJ = :CNPJ, ESTADUAL = '254.123.987', FAX = '(47) 3368-9999' WHERE CODIGO = 5"),
                     {{QStringLiteral("CIDADE"), QStringLiteral("ITAPEMA")},
                      {QStringLiteral("CNPJ"), QStringLiteral("12.345.678/0001-90")}});
        seedSupplier(main, {.id = 1, .code = 9, .name = QStringLiteral("ZETA")});
        seedSupplier(main, {.id = 2, .code = 4, .name = QStringLiteral("ACME")});
        seedSupplier(main, {.id = 3, .code = 2, .name = QStringLiteral("ACME")});
    }

    static QList<qint64> codes(const report::Table& t)
    {
        QList<qint64> out;
        // The column is found by name, so the statement may move it. std::get throws if the code
        // is held as anything but a std::int64_t.
        for (int i = 0; i < t.rowCount(); ++i)
            out << std::get<std::int64_t>(t.row(i).at(size_t(t.requireColumn(QStringLiteral("CODIGO")))));
        return out;
    }

    report::Document rendered(Party party, Order order)
    {
        auto r = pt::layout(party, QStringLiteral("MERCADINHO SAO JUDAS"));
        // The table has to be set before render(), since the detail bands are made from its rows.
        r->report().setData(pt::read(main, party, order));
        return r->report().render();
    }
};

TEST_F(PartyListings, ByCodeOrByNameWithTiesByCode)
{
    const struct {
        Party party;
        Order order;
        // Codes sort as numbers: as text, 12 would come before 3. By name the customers run
        // CONSUMIDOR, DISTRIBUIDORA, JOSE and the two MARIA, 7 before 12. The suppliers give 2, 4,
        // 9 in both orders, because the two ACME come before ZETA and also have the lower codes.
        QList<qint64> codes;
    } cases[] = {{Party::Customers, Order::Code, {1, 3, 5, 7, 12}},
                 {Party::Customers, Order::Alphabetic, {1, 5, 3, 7, 12}},
                 {Party::Suppliers, Order::Code, {2, 4, 9}},
                 {Party::Suppliers, Order::Alphabetic, {2, 4, 9}}};
    for (const auto& c : cases)
        EXPECT_EQ(codes(pt::read(main, c.party, c.order)), c.codes) << pt::statement(c.party, c.order).toStdString();
}

TEST_F(PartyListings, ThreeLinesPerEntryTintedFirstAndLongNamesCut)
{
    const report::Document d = rendered(Party::Customers, Order::Alphabetic);
    const report::Page& page = d.pages.at(0);
    // The pointers refer to bands inside `d`, so the document must outlive them.
    std::vector<const report::PlacedBand*> details;
    for (const report::PlacedBand& b : page.bands)
        if (b.kind == report::BandKind::Detail)
            details.push_back(&b);
    // Four customers and the store's own CONSUMIDOR. The check is fatal because the lines below
    // index into the list.
    ASSERT_EQ(details.size(), 5u);
    EXPECT_EQ(details[0]->color, QColor(0xF8, 0xFA, 0xFC));
    EXPECT_EQ(details[1]->color, QColor(Qt::white));
    EXPECT_EQ(details[2]->color, QColor(0xF8, 0xFA, 0xFC));

    // The long-named entry (after CONSUMIDOR): its values on three lines, each cut at its column.
    const report::PlacedBand& first = *details[1];
    // The three lines start at 4, 20 and 36 and are 14 high, so the last ends at 50 and 2 are left
    // below it.
    EXPECT_EQ(first.rect.height(), 52);
    QMap<QString, QRectF> at;
    for (int i = 0; i < first.itemCount; ++i) {
        const report::Item& it = page.items[size_t(first.firstItem + i)];
        // Positions are taken relative to the band, so the expected rectangles hold wherever on
        // the page the entry falls. The map is keyed by text, so two equal texts in one band would
        // overwrite each other.
        at[it.text] = it.rect.translated(-first.rect.topLeft());
        EXPECT_FALSE(d.styles[size_t(it.style)].wrap) << it.text.toStdString();
    }
    const struct {
        QString text;
        QRectF rect;
    } expected[] = {{QStringLiteral("5"), {6, 4, 52, 14}},
                    {kLongName, {70, 4, 300, 14}},
                    {QStringLiteral("RUA DAS FLORES 120"), {380, 4, 330, 14}},
                    {QStringLiteral("ITAPEMA"), {6, 20, 190, 14}},
                    {QStringLiteral("SC"), {210, 20, 32, 14}},
                    {QStringLiteral("88220-000"), {250, 20, 82, 14}},
                    {QStringLiteral("12.345.678/0001-90"), {344, 20, 132, 14}},
                    {QStringLiteral("254.123.987"), {486, 20, 132, 14}},
                    {QStringLiteral("(47) 3368-1234"), {6, 36, 180, 14}},
                    {QStringLiteral("(47) 3368-9999"), {210, 36, 180, 14}}};
    for (const auto& e : expected) {
        // This must stop the test, because QMap's operator[] would insert an empty rectangle for
        // an absent text and the comparison below would report a wrong position instead.
        ASSERT_TRUE(at.contains(e.text)) << e.text.toStdString();
        EXPECT_EQ(at[e.text], e.rect) << e.text.toStdString();
    }
}

TEST_F(PartyListings, BothListingsAsPdf)
{
    const struct {
        Party party;
        const char* name;
        QStringList shown;
    } cases[] = {{Party::Customers, "listagem-clientes",
                  {QStringLiteral("LISTAGEM DE CLIENTES"), QStringLiteral("NOME DO CLIENTE"), QStringLiteral("JOSE"),
                   QStringLiteral("INSCRIÇÃO ESTADUAL"), QStringLiteral("CPF / CNPJ"), QStringLiteral("ITAPEMA")}},
                 {Party::Suppliers, "listagem-fornecedores",
                  {QStringLiteral("LISTAGEM DE FORNECEDORES"), QStringLiteral("NOME DO FORNECEDOR"),
                   QStringLiteral("ACME"), QStringLiteral("ZETA")}}};
    for (const auto& c : cases) {
        // The document is saved as a PDF and its text read back, so accented captions such as
        // INSCRIÇÃO ESTADUAL have to survive the fonts and encoding of the file.
        const QString text = savedAndRead(rendered(c.party, Order::Code), QString::fromLatin1(c.name));
        for (const QString& s : c.shown)
            EXPECT_TRUE(text.contains(s)) << c.name << ": " << s.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("MERCADINHO SAO JUDAS"))) << c.name;
    }
}

TEST_F(PartyListings, TheWindowOpensOnCodeAndClosesAfterThePreview)
{
    TFormRelCli form(context);
    watcher.ignore(&form);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Relação de Clientes"));
    EXPECT_TRUE(child<QRadioButton>(form, "RadioOrdem1")->isChecked());
    QStringList names;
    // The handler has to be in place before the click, and it closes the preview itself. Of each
    // body line it keeps the first two fields, code and name, which is enough to show the order.
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
        for (const QString& line : bodyLines(static_cast<report::ReportPreview*>(w)->document()))
            names << line.section(u'|', 0, 1);
        w->close();
    });
    child<QPushButton>(form, "BtGerar")->click();
    EXPECT_EQ(names, (QStringList{QStringLiteral("1|CONSUMIDOR"), QStringLiteral("3|JOSE"), QStringLiteral("5|") + kLongName,
                                  QStringLiteral("7|MARIA"), QStringLiteral("12|MARIA")}));
    // A report that was shown ends the window with Accepted, unlike the empty listing below, which
    // leaves it open.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(PartyListings, AnEmptyRegisterIsSaidAndTheWindowStays)
{
    main.execute(QStringLiteral("DELETE FROM FORNECEDOR"));
    TFormRelFor form(context);
    watcher.ignore(&form);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Relatório de Fornecedores"));
    child<QRadioButton>(form, "RadioOrdem0")->setChecked(true);
    child<QPushButton>(form, "BtGerar")->click();
    // Looks for the text in any of the messages, so the test does not depend on how many there
    // are.
    EXPECT_TRUE(std::any_of(watcher.messages().cbegin(), watcher.messages().cend(), [](const QString& m) {
        return m.contains(QStringLiteral("Nenhum fornecedor foi encontrado para o relatório."));
    })) << watcher.messages().join(u'|').toStdString();
    EXPECT_FALSE(watcher.windowNames().contains(QStringLiteral("ReportPreview")));
    // With nothing to print, the window stays open and its button enabled, so the user can try
    // again.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(child<QPushButton>(form, "BtGerar")->isEnabled());
}

} // namespace
