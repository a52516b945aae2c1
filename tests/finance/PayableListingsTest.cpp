/*
 * Checks the payable listings from the query up to the windows that print them. One fixture seeds
 * five titles, and the same query and read path feeds both the plain row checks and the rendered
 * reports, so selection, order, totals and colours are judged on the same data. Reports are
 * inspected as bands and as text read back from a saved file. The last tests drive the windows,
 * looking at how supplier codes are refused or tidied and at how a finished report closes its
 * window.
 */
#include "finance/BandTexts.h"
#include "finance/PayableListingWindows.h"
#include "finance/PayableListings.h"
#include "orders/ServicePrintTesting.h"
#include "platform/report/ReportPreview.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace testing_support;
namespace pl = payablelistings;

namespace {

// The year is fixed, so the dates in the expected texts do not depend on the day of the run.
QDate day(int month, int d)
{
    return QDate(2026, month, d);
}

// Takes the first band of the kind on the first page. If there is none, an invalid colour comes
// back, which differs from the colours the tests expect and so fails the comparison.
QColor bandColour(const report::Document& d, report::BandKind kind)
{
    for (const report::PlacedBand& b : d.pages.at(0).bands)
        if (b.kind == kind)
            return b.color;
    return {};
}

// Three due days (2, 3 and 5 March), open and settled titles, two suppliers
// and a title whose supplier has no row (and no issue date).
class PayableListings : public StoreTest {
protected:
    // Suppliers and settlement types go in beside titles that refer to them by code. Title 5 names
    // supplier 99, which gets no row, to show that a listing does not lose such a title.
    PayableListings()
    {
        seedSupplier(main, {1, 10, QStringLiteral("ALFA MATERIAIS")});
        seedSupplier(main, {2, 20, QStringLiteral("BETA DISTRIBUIDORA")});
        main.execute(QStringLiteral("insert into TIPBAIXA (ID, CODIGO, NOME) values (1, 1, 'DINHEIRO')"));
        main.execute(QStringLiteral("insert into TIPBAIXA (ID, CODIGO, NOME) values (2, 2, 'CHEQUE')"));
        title(1, "NF100-1", 10, day(2, 20), day(3, 2), {}, "100", nullptr, 0);
        title(2, "NF200-1", 20, day(2, 25), day(3, 2), day(3, 3), "50,25", "1,5", 1);
        title(3, "NF100-2", 10, day(2, 20), day(3, 3), {}, "200,10", nullptr, 0);
        title(4, "NF200-2", 20, day(2, 25), day(3, 5), day(3, 5), "10", "0,35", 2);
        title(5, "AVULSO", 99, {}, day(3, 5), {}, "5,55", nullptr, 0);
    }
    // Amounts are written with a decimal comma. A null interest and a type of 0 are stored as
    // NULL, as is a date that is absent or invalid.
    void title(int id, const char* number, int supplier, QDate issued, QDate due, std::optional<QDate> settled,
               const char* value, const char* interest, int type)
    {
        // The validity test matters for the issue date: it arrives as a plain QDate, so an empty
        // one becomes an optional that holds an invalid date rather than an empty optional.
        const auto date = [](const std::optional<QDate>& d) { return d && d->isValid() ? fb::Value(*d) : fb::Value::null(); };
        main.execute(QStringLiteral("insert into PAGARQ (ID, DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, "
                                    "TIPO) values (:ID, :D, :C, :E, :V, :B, :VALOR, :J, :T)"),
                     {{QStringLiteral("ID"), id},
                      {QStringLiteral("D"), QString::fromLatin1(number)},
                      {QStringLiteral("C"), supplier},
                      {QStringLiteral("E"), date(issued)},
                      {QStringLiteral("V"), due},
                      {QStringLiteral("B"), date(settled)},
                      {QStringLiteral("VALOR"), *Currency::parse(QString::fromLatin1(value))},
                      {QStringLiteral("J"), interest ? fb::Value(*Currency::parse(QString::fromLatin1(interest)))
                                                     : fb::Value::null()},
                      {QStringLiteral("T"), type ? fb::Value(type) : fb::Value::null()}});
    }
    // Column 0 of the table must be the title number as text; std::get throws if it holds another
    // type. The row order is kept, so the order of the query is tested too.
    QStringList numbers(pl::Member m, const pl::Filters& f)
    {
        const report::Table t = pl::read(main, pl::query(m, f));
        QStringList out;
        for (int i = 0; i < t.rowCount(); ++i)
            out << std::get<QString>(t.row(i)[0]);
        return out;
    }
    // Runs the same query as numbers() but sends it through the member's layout, giving the
    // finished pages.
    report::Document rendered(pl::Member m, const pl::Filters& f, const QString& subtitle)
    {
        auto r = pl::layout(m, QStringLiteral("LOJA TESTE"), subtitle);
        r->report().setData(pl::read(main, pl::query(m, f)));
        return r->report().render();
    }
};

TEST_F(PayableListings, EachMemberSelectsByItsDateColumnAndFilters)
{
    using M = pl::Member;
    using S = pl::Situation;
    // The filters read: from, to, settlement type, supplier, situation, with 0 meaning no
    // restriction. The range applies to a different column for each kind of listing: due date,
    // settlement date or issue date. For example, title 1 is issued on 20 February and due on 2
    // March, so it appears under both ranges but through different columns. Title 5 has no issue
    // date and is absent from the issued rows.
    const QDate a = day(3, 1), b = day(3, 5);
    const struct {
        const char* what;
        M member;
        pl::Filters filters;
        QStringList expected;
    } cases[] = {
        {"falling due, all; a supplier without a row first among its day", M::ByDue, {a, b, 0, 0, S::All},
         {"NF100-1", "NF200-1", "NF100-2", "AVULSO", "NF200-2"}},
        {"falling due, open", M::ByDue, {a, b, 0, 0, S::Open}, {"NF100-1", "NF100-2", "AVULSO"}},
        {"falling due, settled", M::ByDue, {a, b, 0, 0, S::Settled}, {"NF200-1", "NF200-2"}},
        {"falling due, supplier 10", M::ByDue, {a, b, 0, 10, S::All}, {"NF100-1", "NF100-2"}},
        {"one day: the whole of it", M::ByDue, {day(3, 3), day(3, 3), 0, 0, S::All}, {"NF100-2"}},
        {"per supplier gives the same rows", M::PerSupplier, {a, b, 0, 0, S::Open}, {"NF100-1", "NF100-2", "AVULSO"}},
        {"settled, every type", M::Settled, {a, b, 0, 0, S::All}, {"NF200-1", "NF200-2"}},
        {"settled, type 2", M::Settled, {a, b, 2, 0, S::All}, {"NF200-2"}},
        {"issued", M::Issued, {day(2, 1), day(2, 28), 0, 0, S::All}, {"NF100-1", "NF100-2", "NF200-1", "NF200-2"}},
        {"issued by supplier 20", M::Issued, {day(2, 1), day(2, 28), 0, 20, S::All}, {"NF200-1", "NF200-2"}},
    };
    // The description is printed on failure, as the cases share this one check.
    for (const auto& c : cases)
        EXPECT_EQ(numbers(c.member, c.filters), c.expected) << c.what;
}

// Group and grand totals worked out by hand: 2 March 100,00 + 50,25 and
// interest 1,50; 3 March 200,10; 5 March 5,55 + 10,00 and 0,35; in all
// 365,90 and 1,85.
TEST_F(PayableListings, GroupsByTheDateColumnWithDayAndGrandTotals)
{
    // Both ends of the range are included: 5 March is the last day and its two titles make up the
    // third group.
    const pl::Filters all{day(3, 1), day(3, 5), 0, 0, pl::Situation::All};
    const QString subtitle = pl::subtitle(pl::Member::ByDue, all.from, all.to, QStringLiteral("Todos"),
                                          QStringLiteral("Todos"));
    EXPECT_EQ(subtitle, QStringLiteral("Período: 01/03/2026 a 05/03/2026   |   Fornecedor: Todos   |   Situação: Todos"));
    const report::Document d = rendered(pl::Member::ByDue, all, subtitle);
    // Group headers show a two-digit year, while the detail rows below show four digits.
    EXPECT_EQ(bandTexts(d, report::BandKind::GroupHeader),
              (QStringList{"DATA DO VENCIMENTO  02/03/26", "DATA DO VENCIMENTO  03/03/26", "DATA DO VENCIMENTO  05/03/26"}));
    // The group of 3 March has one title with a null interest, and its total still prints 0,00
    // rather than a blank.
    EXPECT_EQ(bandTexts(d, report::BandKind::GroupFooter),
              (QStringList{"TOTAL DO VENCIMENTO|150,25|1,50", "TOTAL DO VENCIMENTO|200,10|0,00",
                           "TOTAL DO VENCIMENTO|15,55|0,35"}));
    EXPECT_EQ(bandTexts(d, report::BandKind::Summary), QStringList{QStringLiteral("TOTAL GERAL|365,90|1,85")});
    const QStringList rows = bandTexts(d, report::BandKind::Detail);
    // Guards the indexing below; rows[3] is the title without a supplier row, which comes first
    // among those due on 5 March.
    ASSERT_EQ(rows.size(), 5);
    // Only the start of the row is compared, so columns after these may change without breaking
    // the test.
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("NF100-1|10|ALFA MATERIAIS|20/02/2026|02/03/2026|--/--/----|100,00|0,00")))
        << rows[0].toStdString();
    // No supplier row: an empty name, still listed; no issue date: dashes.
    EXPECT_TRUE(rows[3].startsWith(QStringLiteral("AVULSO|99||--/--/----|05/03/2026|--/--/----|5,55")))
        << rows[3].toStdString();

    // With settled titles left out, 100,00 + 200,10 + 5,55 = 305,65 remains. The interest falls to
    // 0,00 because both titles that carry one are settled.
    const pl::Filters open{day(3, 1), day(3, 5), 0, 0, pl::Situation::Open};
    const report::Document o = rendered(pl::Member::ByDue, open, QString());
    EXPECT_EQ(bandTexts(o, report::BandKind::Summary), QStringList{QStringLiteral("TOTAL GERAL|305,65|0,00")});
}

// Each member to PDF with its header: light for settled and issued, dark with
// the page number for the other two; the first row tinted, the second white.
TEST_F(PayableListings, EachMemberPrintsWithItsHeader)
{
    // The settled range holds exactly two titles, the fewest that let the row colours below be
    // compared, so the seeded settlement dates cannot be thinned out freely.
    const struct {
        pl::Member member;
        pl::Filters filters;
        const char* file;
        QColor header;
        bool pageNumber;
        const char* title;
    } members[] = {
        {pl::Member::Settled, {day(3, 1), day(3, 5)}, "payable-settled", QColor(0xF5, 0xF8, 0xFC), false,
         "Contas a Pagar - Relatório de Baixa"},
        {pl::Member::Issued, {day(2, 1), day(2, 28)}, "payable-issued", QColor(0xF5, 0xF8, 0xFC), false,
         "Contas a Pagar - Títulos Emitidos"},
        {pl::Member::ByDue, {day(3, 1), day(3, 5)}, "payable-by-due-date", QColor(0x1F, 0x4E, 0x79), true,
         "Contas a Pagar - Títulos por Período"},
        {pl::Member::PerSupplier, {day(3, 1), day(3, 5)}, "payable-per-supplier", QColor(0x1F, 0x4E, 0x79), true,
         "Contas a Pagar - Títulos por Fornecedor"},
    };
    for (const auto& m : members) {
        pl::Filters f = m.filters;
        // Set here because the table gives just the dates and leaves the other filters at their
        // defaults.
        f.situation = pl::Situation::All;
        const QString subtitle = pl::subtitle(m.member, f.from, f.to, QStringLiteral("Todos"), QStringLiteral("Todos"));
        const report::Document d = rendered(m.member, f, subtitle);
        // The text comes from the saved output, not from the document in memory, so it shows what
        // a reader of the file would get.
        const QString text = savedAndRead(d, QString::fromLatin1(m.file));
        EXPECT_TRUE(text.contains(QString::fromUtf8(m.title))) << m.file << text.toStdString();
        // Both sides have their runs of white space collapsed, as text read back from a page may
        // be spaced differently from the subtitle.
        EXPECT_TRUE(text.simplified().contains(subtitle.simplified())) << m.file << text.toStdString();
        EXPECT_EQ(bandColour(d, report::BandKind::PageHeader), m.header) << m.file;
        // Compares presence with the expected flag, so a page number on the light headers fails as
        // surely as a missing one on the dark ones.
        EXPECT_EQ(text.contains(QStringLiteral("Página:")), m.pageNumber) << m.file;
        EXPECT_EQ(bandColour(d, report::BandKind::ColumnHeader), QColor(0x1F, 0x4E, 0x79)) << m.file;
        // Collected from the first page in placing order, which makes index 0 the first printed
        // row and index 1 the second.
        std::vector<QColor> details;
        for (const report::PlacedBand& b : d.pages.at(0).bands)
            if (b.kind == report::BandKind::Detail)
                details.push_back(b.color);
        ASSERT_GE(details.size(), 2u) << m.file;
        EXPECT_EQ(details[0], QColor(0xF7, 0xF9, 0xFC)) << m.file;
        EXPECT_EQ(details[1], QColor(Qt::white)) << m.file;
    }
}

// The issued window: a supplier code that is no number is refused (never "all
// suppliers"), an unknown one too; a known one heads the report as "code -
// name", and the window closes after the report.
TEST_F(PayableListings, TheIssuedWindowRefusesASupplierThatIsNoNumberAndClosesAfterTheReport)
{
    // The range is set to February, where supplier 10 has titles, so the refusals that follow come
    // from the supplier code and not from an empty result.
    TFormRelEmiX form(context);
    watcher.ignore(&form);
    form.show();
    child<QDateEdit>(form, "DataInicial")->setDate(day(2, 1));
    child<QDateEdit>(form, "DataFinal")->setDate(day(2, 28));
    auto* supplier = child<QLineEdit>(form, "EditFornecedor");
    QStringList previews;
    // Takes the preview's text while the window exists and then dismisses it, leaving the texts to
    // be examined after the click.
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
        previews << report::toText(static_cast<report::ReportPreview*>(w)->document()).simplified();
        static_cast<QDialog*>(w)->reject();
    });
    auto* gerar = child<QPushButton>(form, "BtGerar");
    // "12x" starts with digits but must not be read as 12. "55" is a proper number without a
    // supplier row, hence the different message.
    const struct {
        const char* typed;
        const char* message;
    } refused[] = {{"abc", "Informe um código de fornecedor válido ou zero para todos."},
                   {"12x", "Informe um código de fornecedor válido ou zero para todos."},
                   {"55", "Fornecedor não encontrado."}};
    for (const auto& c : refused) {
        supplier->setText(QString::fromLatin1(c.typed));
        watcher.clear();
        gerar->click();
        // Exactly one message is expected, and the list must hold one before its first element is
        // read.
        ASSERT_EQ(watcher.messages().size(), 1) << c.typed;
        // The message box text has something before the last line, so only its ending is compared.
        EXPECT_TRUE(watcher.messages()[0].endsWith(u'\n' + QString::fromUtf8(c.message)))
            << c.typed << watcher.messages()[0].toStdString();
        EXPECT_TRUE(previews.isEmpty());
        EXPECT_TRUE(form.isVisible());
    }

    // Nothing issued in the range: told, and the window stays.
    child<QDateEdit>(form, "DataInicial")->setDate(day(1, 1));
    // The seeded issue dates are all in February, so January finds no title even for a known
    // supplier.
    child<QDateEdit>(form, "DataFinal")->setDate(day(1, 31));
    supplier->setText(QStringLiteral(" 010"));
    watcher.clear();
    gerar->click();
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].endsWith(
        QStringLiteral("\nNão foram encontrados títulos emitidos para os filtros informados.")))
        << watcher.messages()[0].toStdString();
    // The code typed as " 010" is rewritten as 10, without the blank and the leading zero, even
    // though no report came out.
    EXPECT_EQ(supplier->text(), QStringLiteral("10"));

    child<QDateEdit>(form, "DataInicial")->setDate(day(2, 1));
    child<QDateEdit>(form, "DataFinal")->setDate(day(2, 28));
    watcher.clear();
    // The supplier field still holds the tidied 10 from the step before.
    gerar->click();
    ASSERT_EQ(previews.size(), 1) << watcher.messages().join(u'|').toStdString();
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Fornecedor: 10 - ALFA MATERIAIS"))) << previews[0].toStdString();
    // Supplier 10 has 100,00 and 200,10, together 300,10, and neither title carries interest.
    EXPECT_TRUE(previews[0].contains(QStringLiteral("TOTAL GERAL 300,10 0,00"))) << previews[0].toStdString();
    // The preview was dismissed with reject(), yet the window itself still ends as accepted.
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// The settled window lists the settlement types; the per-supplier window
// puts "0" back in a supplier code left holding no number.
TEST_F(PayableListings, TypeListAndSupplierCodeLeft)
{
    // Never shown: the list of types is already filled once the window is constructed.
    TFormRelBaixaX settled(context);
    auto* types = child<QComboBox>(settled, "ComboTipo");
    QStringList items;
    for (int i = 0; i < types->count(); ++i)
        items << types->itemText(i);
    // Codes are padded to three digits, and entry 000 stands for every type, in line with the 0 of
    // the filters.
    EXPECT_EQ(items, (QStringList{"000 Todos", "001 DINHEIRO", "002 CHEQUE"}));

    TFormRelPorCliX form(context);
    watcher.ignore(&form);
    form.show();
    // The window has to be active for focus changes to reach the field.
    QApplication::setActiveWindow(&form);
    auto* supplier = child<QLineEdit>(form, "EditFornecedor");
    supplier->setFocus();
    supplier->setText(QStringLiteral("x1"));
    // Moving the focus to another control makes the supplier field check what it was left with.
    child<QRadioButton>(form, "RadioSituacao0")->setFocus();
    // Lets pending focus events run before the messages are counted.
    QApplication::processEvents();
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].endsWith(QStringLiteral("\nInforme um código de fornecedor válido ou zero para todos.")))
        << watcher.messages()[0].toStdString();
    // 0 is the code for all suppliers, so the field ends up holding a value the window accepts.
    EXPECT_EQ(supplier->text(), QStringLiteral("0"));
}

} // namespace
