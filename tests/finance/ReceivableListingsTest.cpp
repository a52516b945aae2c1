/*
 * Covers the receivables listings from the SQL condition up to the windows that run them. A
 * fixture seeds six titles whose dates, numbers, sellers and payments are chosen so that a filter
 * takes some and leaves others. Filters become a query of SQL and bound values, rl::read turns the
 * query into a table, and a report renders the table into a document whose bands are read back as
 * text. The window tests drive the listings through the widgets and catch the preview. Changing
 * one seeded row therefore shifts expected lists and totals in several tests.
 */
#include "finance/BandTexts.h"
#include "finance/ReceivableFilters.h"
#include "finance/ReceivableListingWindows.h"
#include "finance/ReceivableListings.h"
#include "finance/ReceivableRows.h"
#include "orders/ServicePrintTesting.h"
#include "platform/report/ReportPreview.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace testing_support;
namespace rl = receivablelistings;

namespace {

QDate march(int day)
{
    return QDate(2026, 3, day);
}

// Sale titles of forms 3 and 12, a complementary title of form 3, two
// current-account credits whose bare numbers begin with "03" and "12", and a
// title issued before March; sellers 2 and 5; customers 7 and 9.
class ReceivableListings : public StoreTest {
protected:
    // The customers' names do not reach the titles: title() passes no name, so seedTitle writes
    // "CLIENTE 7" or "CLIENTE 9". A test can thus tell a name stored in the title from one looked
    // up by customer code.
    ReceivableListings()
    {
        customer({1, 7, QStringLiteral("MARIA DAS DORES")});
        customer({2, 9, QStringLiteral("JOSE PEREIRA")});
        title({1, "03.000000001", 7, march(1), march(31), {}, "100", 2});
        title({2, "03-0000002", 9, march(10), QDate(2026, 4, 10), {}, "40,5", 0});
        title({3, "0345", 7, march(5), {}, march(5), "30", 0});
        // The one title with interest, and the one sale title that is settled. Its payment falls
        // on 31 March, the last day of the period, so it drops out of the settled listing if the
        // end day is not included.
        title({4, "12.000000004", 9, march(15), QDate(2026, 4, 15), march(31), "25,25", 2, "1,75"});
        // Issued on 27 February but due on 20 March: it belongs to March by due date and not by
        // issue date. It is also the only title of seller 5.
        title({5, "01.000000005", 7, QDate(2026, 2, 27), march(20), {}, "60", 5});
        title({6, "120", 9, march(20), {}, march(20), "12", 0});
    }
    // Amounts are text with a decimal comma and must parse, because title() dereferences the
    // parsed result. An empty baixa means the title is open, and an empty vencimento marks a
    // credit.
    struct Title {
        int id;
        const char* duplicata;
        int codigo;
        QDate emissao;
        std::optional<QDate> vencimento;
        std::optional<QDate> baixa;
        const char* valor;
        int vendedor;
        // Left null, the interest is stored as NULL, not as zero, and the reports are expected to
        // print it as 0,00.
        const char* juros = nullptr;
    };
    // Inserts the row through seedTitle, then adds seller and interest with an update by ID, since
    // the shared seed has no fields for them.
    void title(const Title& t)
    {
        seedTitle(main, {t.id, QString::fromLatin1(t.duplicata), t.codigo, {}, t.emissao, t.vencimento, t.baixa,
                         *Currency::parse(QString::fromLatin1(t.valor))});
        main.execute(QStringLiteral("update RECARQ set VENDEDOR = :V, JUROS = :J where ID = :ID"),
                     {{QStringLiteral("V"), t.vendedor},
                      {QStringLiteral("J"), t.juros ? fb::Value(*Currency::parse(QString::fromLatin1(t.juros)))
                                                    : fb::Value::null()},
                      {QStringLiteral("ID"), t.id}});
    }
    // Runs the query and keeps the first column, which has to hold the title number as a QString
    // or std::get throws. The order of the rows is kept, so comparing the result checks sorting as
    // well as selection.
    QStringList numbers(const rl::Query& q)
    {
        const report::Table t = rl::read(main, q);
        QStringList out;
        for (int i = 0; i < t.rowCount(); ++i)
            out << std::get<QString>(t.row(i)[0]);
        return out;
    }
};

TEST(ReceivableFilters, APaymentFormIsItsCodeFollowedByItsSeparator)
{
    // The code is padded to two digits and matched with each of the two separators, so form 3
    // accepts "03." and "03-". The bare number "0345" begins with neither and stays out.
    const receivablefilters::Condition c = receivablefilters::paymentForm(3, QStringLiteral("X.DUPLICATA"));
    EXPECT_EQ(c.sql, QStringLiteral("(X.DUPLICATA starting with :PREFIXO_VENDA or X.DUPLICATA starting with :PREFIXO_RESTO)"));
    ASSERT_EQ(c.params.size(), 2u);
    EXPECT_EQ(c.params[0].value.toString(), QStringLiteral("03."));
    EXPECT_EQ(c.params[1].value.toString(), QStringLiteral("03-"));
    EXPECT_EQ(receivablefilters::paymentFormPrefix(12), QStringLiteral("12"));
}

// Each filter on the real store: which titles, in which order. The payment
// form takes its sale and complementary titles, never a current-account entry
// whose bare number begins with the same digits; the end day is whole.
TEST_F(ReceivableListings, EachListingSelectsItsTitles)
{
    // Both ends belong to the period.
    const rl::Period m{march(1), march(31)};
    using S = rl::Situation;
    using D = rl::DateColumn;
    // Issue-date cases follow the issue day, so 0345 of 5 March comes before 03-0000002 of 10
    // March. Due-date cases follow the due day: title 01.000000005, due on the 20th, precedes the
    // one due on the 31st. The settled listing goes by payment day: 5, 20 and 31 March. Zero as
    // seller or customer means all of them, and an empty form means every form.
    const struct {
        const char* what;
        rl::Query query;
        // The customer listing takes open titles only, grouped by customer code: the two of
        // customer 7 come first, then 03-0000002 of customer 9. Starting from 25 March drops
        // 01.000000005, which was due on the 20th.
        QStringList expected;
    } cases[] = {
        {"issued in March", rl::issuedQuery({m, D::Issue, 0, S::All, {}}),
         {"03.000000001", "0345", "03-0000002", "12.000000004", "120"}},
        {"issued, form 3: sale and complementary titles, not the credit 0345",
         rl::issuedQuery({m, D::Issue, 0, S::All, 3}), {"03.000000001", "03-0000002"}},
        {"issued, form 12: not the credit 120", rl::issuedQuery({m, D::Issue, 0, S::All, 12}), {"12.000000004"}},
        {"issued, seller 2", rl::issuedQuery({m, D::Issue, 2, S::All, {}}), {"03.000000001", "12.000000004"}},
        {"issued, open", rl::issuedQuery({m, D::Issue, 0, S::Open, {}}), {"03.000000001", "03-0000002"}},
        {"issued, settled", rl::issuedQuery({m, D::Issue, 0, S::Settled, {}}), {"0345", "12.000000004", "120"}},
        {"falling due in March: credits have no due date",
         rl::issuedQuery({m, D::Due, 0, S::All, {}}), {"01.000000005", "03.000000001"}},
        {"one day, the last", rl::issuedQuery({{march(31), march(31)}, D::Due, 0, S::All, {}}), {"03.000000001"}},
        {"settled in March, the end day whole", rl::settledQuery({m, 0, {}}), {"0345", "120", "12.000000004"}},
        {"settled, form 12", rl::settledQuery({m, 0, 12}), {"12.000000004"}},
        {"settled, seller 2", rl::settledQuery({m, 2, {}}), {"12.000000004"}},
        {"open, every customer by code", rl::customerQuery({0, {}}),
         {"01.000000005", "03.000000001", "03-0000002"}},
        {"open, customer 9", rl::customerQuery({9, {}}), {"03-0000002"}},
        {"open, due from 25 March", rl::customerQuery({0, march(25)}), {"03.000000001", "03-0000002"}},
        {"by period of due dates, form 3, open", rl::periodQuery({{march(1), QDate(2026, 4, 30)}, D::Due, 0, S::Open, 3}),
         {"03.000000001", "03-0000002"}},
        {"by period of issue dates, form 12, all", rl::periodQuery({m, D::Issue, 0, S::All, 12}), {"12.000000004"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numbers(c.query), c.expected) << c.what;
        // What the user chose is bound, never written into the statement.
        EXPECT_FALSE(c.query.sql.contains(QStringLiteral("2026"))) << c.what;
        // An apostrophe would mean that a text literal, such as a number prefix, had been built
        // into the SQL.
        EXPECT_FALSE(c.query.sql.contains(QStringLiteral("'"))) << c.what;
    }
}

// The four reports over the fixture: groups, their totals and the grand
// totals added by hand, "-" for an empty date, 0,00 for no interest.
TEST_F(ReceivableListings, ReportsGroupAndTotalInCurrency)
{
    const rl::Period m{march(1), march(31)};
    {
        const rl::IssuedFilters f{m, rl::DateColumn::Issue, 0, rl::Situation::All, {}};
        // The filters go to the report for its heading and, below, to the query for its rows. The
        // same object serves both, so the heading describes the rows shown. Seller and form come
        // as display texts besides.
        auto r = rl::issuedReport(QStringLiteral("LOJA TESTE"), f, {QStringLiteral("0"), QStringLiteral("TT - Todas as formas")});
        // The data has to be set before render(), which lays out the bands from it.
        r->report().setData(rl::read(main, rl::issuedQuery(f)));
        const report::Document d = r->report().render();
        const QString text = savedAndRead(d, QStringLiteral("receivable-issued"));
        EXPECT_TRUE(text.contains(QStringLiteral("RELATÓRIO DE TÍTULOS EMITIDOS"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("PERÍODO DE EMISSÃO: 01/03/26 a 31/03/26"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("VENDEDOR: TODOS | SITUAÇÃO: TODOS | FORMA: TT - Todas as formas")))
            << text.toStdString();
        // Five titles on five different issue days give five groups, in date order.
        EXPECT_EQ(bandTexts(d, report::BandKind::GroupHeader),
                  (QStringList{"EMITIDOS EM  01/03/26", "EMITIDOS EM  05/03/26", "EMITIDOS EM  10/03/26",
                               "EMITIDOS EM  15/03/26", "EMITIDOS EM  20/03/26"}));
        // Index 3 is the fourth group, 15 March, which holds only the title of 25,25 with 1,75
        // interest. value() yields an empty string when the group is absent, so the check fails
        // without a crash.
        EXPECT_EQ(bandTexts(d, report::BandKind::GroupFooter).value(3), QStringLiteral("TOTAL DO GRUPO|25,25|1,75"));
        // 100 + 30 + 40,50 + 25,25 + 12; interest only on the title of form 12.
        EXPECT_EQ(bandTexts(d, report::BandKind::Summary), QStringList{QStringLiteral("TOTAL GERAL|207,75|1,75")});
        const QStringList rows = bandTexts(d, report::BandKind::Detail);
        // Second row, the credit paid on 5 March: it has no due date, shown as "-", and its NULL
        // interest shows as 0,00. The name is the one stored in the title.
        EXPECT_TRUE(rows.value(1).startsWith(QStringLiteral("0345|7|CLIENTE 7|05/03/2026|-|05/03/2026|30,00|0,00")))
            << rows.value(1).toStdString();
    }
    {
        // Seller 2 has two titles, but only 12.000000004 is of form 12 and settled, so the report
        // comes down to one day and one row.
        const rl::SettledFilters f{m, 2, 12};
        auto r = rl::settledReport(QString(), f, {QStringLiteral("2"), QStringLiteral("12 - CREDIARIO")});
        r->report().setData(rl::read(main, rl::settledQuery(f)));
        const report::Document d = r->report().render();
        const QString text = savedAndRead(d, QStringLiteral("receivable-settled"));
        // No company name was given, and the heading says so instead of staying blank.
        EXPECT_TRUE(text.contains(QStringLiteral("EMPRESA NÃO INFORMADA"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("VENDEDOR: 2 | FORMA: 12 - CREDIARIO"))) << text.toStdString();
        EXPECT_EQ(bandTexts(d, report::BandKind::GroupHeader), QStringList{QStringLiteral("BAIXA EM  31/03/26")});
        EXPECT_EQ(bandTexts(d, report::BandKind::GroupFooter), QStringList{QStringLiteral("TOTAL DO DIA|25,25|1,75")});
    }
    {
        // Customer 0 without a starting date asks for the open titles of all customers.
        const rl::CustomerFilters f{0, std::nullopt};
        auto r = rl::customerReport(QStringLiteral("LOJA TESTE"), f, QStringLiteral("0"), QStringLiteral("Todos os clientes"));
        r->report().setData(rl::read(main, rl::customerQuery(f)));
        const report::Document d = r->report().render();
        const QString text = savedAndRead(d, QStringLiteral("receivable-per-customer"));
        EXPECT_TRUE(text.contains(QStringLiteral("VENCIMENTOS: TODAS AS DATAS"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("CLIENTE: 0 - Todos os clientes | SITUAÇÃO: EM ABERTO")))
            << text.toStdString();
        // Customer 7 owes 60 + 100 = 160,00 and customer 9 owes 40,50. The credits and the title
        // of form 12 are settled and add nothing.
        EXPECT_EQ(bandTexts(d, report::BandKind::GroupFooter),
                  (QStringList{"TOTAL DO CLIENTE|160,00", "TOTAL DO CLIENTE|40,50"}));
        // 160,00 + 40,50. This report totals the amount alone, with no interest column.
        EXPECT_EQ(bandTexts(d, report::BandKind::Summary), QStringList{QStringLiteral("TOTAL GERAL|200,50")});
    }
    {
        // Issue-date order: each due date opens its own group, so a day may
        // come back in another group with its own total.
        const rl::PeriodFilters f{{march(1), QDate(2026, 4, 30)}, rl::DateColumn::Issue, 0, rl::Situation::All, 3};
        // The heading dates are passed as finished text, apart from the filters, so the two have
        // to be kept in step by hand.
        auto r = rl::periodReport(QStringLiteral("LOJA TESTE"), QStringLiteral("01/03/26"), QStringLiteral("30/04/26"));
        r->report().setData(rl::read(main, rl::periodQuery(f)));
        const report::Document d = r->report().render();
        const QString text = savedAndRead(d, QStringLiteral("receivable-by-period"));
        EXPECT_TRUE(text.contains(QStringLiteral("PERIODO: 01/03/26 A 30/04/26"))) << text.toStdString();
        EXPECT_EQ(bandTexts(d, report::BandKind::GroupHeader),
                  (QStringList{"DATA DO VENCIMENTO  31/03/26", "DATA DO VENCIMENTO  10/04/26"}));
        // 100 + 40,50 for the two titles of form 3, neither of which has interest.
        EXPECT_EQ(bandTexts(d, report::BandKind::Summary).value(0), QStringLiteral("TOTAL GERAL|140,50|0,00"));
    }
}

// The issued-titles window: refusals before any query, nothing found told,
// the preview carrying the filters; the window stays open for another run.
TEST_F(ReceivableListings, TheIssuedWindowChecksItsFieldsBeforeTheQuery)
{
    // Added before the window is created, so that its list of forms can include it.
    paymentForm({1, 3, QStringLiteral("CREDIARIO")});
    TFormRelEmi form(context);
    watcher.ignore(&form);
    form.show();
    auto* from = child<QDateEdit>(form, "DataInicial");
    auto* to = child<QDateEdit>(form, "DataFinal");
    auto* seller = child<QLineEdit>(form, "Edit1");
    auto* forms = child<QComboBox>(form, "ComboBox1");
    // The new store's form 1 and the fixture's form 3, after "every form".
    ASSERT_EQ(forms->count(), 3);
    EXPECT_EQ(forms->itemText(0), QStringLiteral("TT - Todas as formas"));
    EXPECT_EQ(forms->itemText(2), QStringLiteral("03 - CREDIARIO"));
    EXPECT_EQ(from->date(), QDate::currentDate().addDays(-30));

    QStringList previews;
    // Collects the text of each preview and then rejects it, so the preview is closed when the
    // test goes on. simplified() turns runs of blanks and line breaks into single spaces, which
    // lets a check span neighbouring cells.
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
        auto* preview = static_cast<report::ReportPreview*>(w);
        previews << report::toText(preview->document()).simplified();
        preview->reject();
    });
    auto* gerar = child<QPushButton>(form, "BtGerar");
    // Each row breaks one rule and keeps to the others, so the message can only come from that
    // rule. "-1" is a number and is still refused, and January 2025 is a valid period that lies
    // before all the seeded titles.
    const struct {
        QDate from, to;
        const char* seller;
        const char* message;
    } refused[] = {
        {march(31), march(1), "0", "A data inicial não pode ser maior que a data final."},
        {march(1), march(31), "abc", "Informe um código de vendedor válido ou zero para todos."},
        {march(1), march(31), "-1", "Informe um código de vendedor válido ou zero para todos."},
        {QDate(2025, 1, 1), QDate(2025, 1, 31), "0", "Nenhum título foi encontrado para os filtros informados."},
    };
    for (const auto& c : refused) {
        from->setDate(c.from);
        to->setDate(c.to);
        seller->setText(QString::fromLatin1(c.seller));
        // Drops the messages of the previous row, since exactly one is expected for each click.
        watcher.clear();
        gerar->click();
        EXPECT_EQ(watcher.messages().size(), 1) << c.message;
        EXPECT_TRUE(watcher.messages().value(0).contains(QString::fromUtf8(c.message)))
            << watcher.messages().join(u'|').toStdString();
        // The list is not emptied between rows, so this also confirms that no earlier row opened a
        // preview.
        EXPECT_TRUE(previews.isEmpty());
    }

    from->setDate(march(1));
    to->setDate(march(31));
    seller->setText(QStringLiteral("0"));
    // Index 2 is "03 - CREDIARIO", as checked when the window opened.
    forms->setCurrentIndex(2);
    watcher.clear();
    gerar->click();
    // Ends the test if there is no preview, because previews[0] is read next.
    ASSERT_EQ(previews.size(), 1) << watcher.messages().join(u'|').toStdString();
    EXPECT_TRUE(previews[0].contains(QStringLiteral("SITUAÇÃO: TODOS | FORMA: 03 - CREDIARIO")))
        << previews[0].toStdString();
    // Form 3: its sale and complementary titles, not the credit 0345.
    EXPECT_TRUE(previews[0].contains(QStringLiteral("03-0000002"))) << previews[0].toStdString();
    EXPECT_FALSE(previews[0].contains(QStringLiteral("0345"))) << previews[0].toStdString();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(gerar->isEnabled());
}

// The per-customer window: the name under the code as it is left, an unknown
// customer refused before the query, the date ignored on request.
TEST_F(ReceivableListings, ThePerCustomerWindowNamesTheCustomerAndRefusesAnUnknownOne)
{
    TFormRelPorCli form(context);
    watcher.ignore(&form);
    form.show();
    auto* code = child<QLineEdit>(form, "Edit1");
    auto* name = child<QLabel>(form, "Label4");
    auto* date = child<QDateEdit>(form, "maskedit1");
    auto* ignore = child<QCheckBox>(form, "CheckBox1");
    // Covers the four outcomes of leaving the code field: a known customer, text that is no
    // number, zero for all, and a number without a customer.
    const struct {
        const char* typed;
        const char* shown;
    } leaves[] = {{"7", "MARIA DAS DORES"}, {"x", "Código inválido"}, {"0", "Todos os clientes"},
                  {"55", "Cliente não encontrado"}};
    for (const auto& c : leaves) {
        // The name is refreshed when the code loses the focus. The code therefore needs the focus
        // first in each pass, and moving it to the date is what sets off the lookup.
        code->setFocus();
        code->setText(QString::fromLatin1(c.typed));
        date->setFocus();
        // Lets pending focus events run before the label is read.
        QApplication::processEvents();
        EXPECT_EQ(name->text(), QString::fromUtf8(c.shown)) << c.typed;
    }

    QStringList previews;
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
        previews << report::toText(static_cast<report::ReportPreview*>(w)->document()).simplified();
        static_cast<QDialog*>(w)->reject();
    });
    // Only the message of the coming click may be at index 0 below.
    watcher.clear();
    code->setText(QStringLiteral("55"));
    child<QPushButton>(form, "BtGerar")->click();
    // The leading line break requires the refusal to be a whole last line of the message.
    EXPECT_TRUE(watcher.messages().value(0).endsWith(QStringLiteral("\nO cliente informado não foi encontrado.")))
        << watcher.messages().join(u'|').toStdString();
    EXPECT_TRUE(previews.isEmpty());

    ignore->setChecked(true);
    // Ticking the box disables the date at once, before any run.
    EXPECT_FALSE(date->isEnabled());
    code->setText(QStringLiteral("7"));
    watcher.clear();
    child<QPushButton>(form, "BtGerar")->click();
    ASSERT_EQ(previews.size(), 1) << watcher.messages().join(u'|').toStdString();
    EXPECT_TRUE(previews[0].contains(QStringLiteral("VENCIMENTOS: TODAS AS DATAS"))) << previews[0].toStdString();
    EXPECT_TRUE(previews[0].contains(QStringLiteral("CLIENTE: 7 - MARIA DAS DORES"))) << previews[0].toStdString();
    // The open titles of customer 7, 100 + 60. The credit 0345 is settled and is left out.
    EXPECT_TRUE(previews[0].contains(QStringLiteral("TOTAL GERAL 160,00"))) << previews[0].toStdString();
}

// The listing by period: a date that is none is refused before the query; a
// run shows the listing (empty ones too, with zero totals) and closes the window.
TEST_F(ReceivableListings, TheListingByPeriodRefusesABadDateAndClosesAfterARun)
{
    paymentForm({1, 3, QStringLiteral("CREDIARIO")});
    TFormRelPeriodo form(context);
    watcher.ignore(&form);
    form.show();
    auto* from = child<QLineEdit>(form, "MaskEdit1");
    auto* to = child<QLineEdit>(form, "MaskEdit2");
    // An empty field still shows the slashes of its mask, so they are removed before testing for
    // emptiness.
    EXPECT_TRUE(from->text().remove(u'/').trimmed().isEmpty());
    auto* forms = child<QComboBox>(form, "ComboBox1");
    EXPECT_EQ(forms->currentIndex(), 0);
    // This window writes the form without blanks around the dash, unlike the issued-titles window.
    // findText() returns -1 when nothing matches, which would clear the selection; the check of
    // the current text catches that.
    forms->setCurrentIndex(forms->findText(QStringLiteral("03-CREDIARIO")));
    ASSERT_EQ(forms->currentText(), QStringLiteral("03-CREDIARIO"));
    child<QRadioButton>(form, "RadioGroup11")->setChecked(true);

    QStringList previews;
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
        previews << report::toText(static_cast<report::ReportPreview*>(w)->document()).simplified();
        static_cast<QDialog*>(w)->reject();
    });
    // March has no day 32, while the end date is valid, so the refusal is due to the start date
    // alone.
    from->setText(QStringLiteral("32/03/2026"));
    to->setText(QStringLiteral("30/04/2026"));
    child<QPushButton>(form, "BtImprimir")->click();
    EXPECT_TRUE(watcher.messages().value(0).contains(QStringLiteral("Erro no relatório, verifique as datas")))
        << watcher.messages().join(u'|').toStdString();
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(form.isVisible());

    // Only the start date is corrected; the end date and the form are kept from the refused run.
    from->setText(QStringLiteral("01/03/2026"));
    watcher.clear();
    child<QPushButton>(form, "BtImprimir")->click();
    ASSERT_EQ(previews.size(), 1) << watcher.messages().join(u'|').toStdString();
    // 100 + 40,50 for form 3, then the interest, zero for both titles.
    EXPECT_TRUE(previews[0].contains(QStringLiteral("TOTAL GERAL 140,50 0,00"))) << previews[0].toStdString();
    // The window closes as accepted even though the preview itself was rejected.
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

} // namespace
