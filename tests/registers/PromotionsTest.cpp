/*
 * Checks product promotions at three levels: the bare validation of typed price and quantity, the
 * store after a promotion is applied, and the form and report that present it. The fixture seeds
 * groups and products into the test store, switches promotions on through the same apply call the
 * tests examine, and reads the results back with fresh queries. The form tests drive real widgets,
 * so answers and window handlers must be registered with the watcher before the click or key that
 * opens a window. Prices and quantities travel as typed text, which is why the comma and the point
 * matter throughout.
 */
#include "kit/HouseDialog.h"
#include "platform/report/Export.h"
#include "registers/Groups.h"
#include "registers/Promotions.h"
#include "registers/UnitPromocao.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace testing_support;

namespace {

// Adds to the store fixture the few steps these tests share. The validation test above the others
// needs no store and so is a plain TEST.
class PromotionsTest : public StoreTest {
protected:
    // Products point at a group by the code given here, as `.group = 3` does further down, so each
    // test must use the same number in both places.
    void group(int code, const QString& name)
    {
        groups::Group g{0, code, name};
        groups::registerTable().insert(main, g);
    }
    // Goes through the typed-text path, so price and quantity follow the rules of the form's
    // fields. The ASSERT leaves just this helper: the failure is recorded, but the calling test
    // runs on.
    void activate(const QString& code, const char* price, const char* quantity)
    {
        const auto r = promotions::apply(main, {code, QString::fromLatin1(price), QString::fromLatin1(quantity), true});
        ASSERT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    }
    // The product search answers with its first row, as Enter on it does.
    void pickTheFirstProductSearched()
    {
        // Must be registered before the search is opened, because the handler acts while the
        // search window is up. The row is made current before Enter is sent, so the key has a
        // product to choose; the search must therefore list at least one.
        watcher.handle(QStringLiteral("FormLcPro"), [](QWidget* w) {
            auto* grid = w->findChild<QTableView*>(QStringLiteral("GridProdutos"));
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, 0));
            QTest::keyClick(grid, Qt::Key_Return);
        });
    }
    // Keeps the order in which the list returns the products, so comparisons check order as well
    // as content. Group 0 stands for all groups.
    QStringList listedCodes(int group)
    {
        QStringList out;
        for (const promotions::Listed& l : promotions::listed(main, group))
            out << l.codigo;
        return out;
    }
};

TEST(PromotionChange, RefusalsNameTheFieldAndNoProductGoesOnPromotionAtZero)
{
    // Activating demands a price above zero, while switching off accepts zero but still refuses
    // text and negatives. A blank price counts as zero, hence "maior que zero" and not "não é um
    // número válido". The quantity may be zero even when activating, as the row "4.5" / "0" shows;
    // that row also has a point accepted as the decimal mark.
    const struct {
        const char* price;
        const char* quantity;
        bool activate;
        const char* refusal; // empty: accepted
    } cases[] = {
        {"abc", "3", true, "O valor de Promoção Rapida não é um número válido."},
        {"0", "3", true, "O valor de Promoção Rapida deve ser maior que zero."},
        {"0,00", "3", true, "O valor de Promoção Rapida deve ser maior que zero."},
        {"-1,50", "3", true, "O valor de Promoção Rapida deve ser maior que zero."},
        {"", "3", true, "O valor de Promoção Rapida deve ser maior que zero."},
        {"4,50", "x", true, "O valor de Apos vender Quant? não é um número válido."},
        {"4,50", "-2", true, "O valor de Apos vender Quant? não pode ser negativo."},
        {"abc", "3", false, "O valor de Promoção Rapida não é um número válido."},
        {"-1", "3", false, "O valor de Promoção Rapida não pode ser negativo."},
        {"0,00", "0", false, ""},
        {"4,50", "3", true, ""},
        {"4.5", "0", true, ""},
    };
    for (const auto& c : cases) {
        // Calls the check alone, without a database, so the product code is just a filler here and
        // need not exist.
        const promotions::Checked r =
            promotions::check({QStringLiteral("000001"), QString::fromLatin1(c.price), QString::fromLatin1(c.quantity),
                               c.activate});
        // The expected texts hold accents and are decoded as UTF-8, while the inputs are plain
        // ASCII. Price and quantity are printed because they tell which row of the table failed.
        EXPECT_EQ(r.refusal, QString::fromUtf8(c.refusal)) << c.price << " / " << c.quantity;
    }
}

TEST_F(PromotionsTest, ActivatingStoresPriceAndQuantityAndARefusalWritesNothing)
{
    product({.id = 1, .code = QStringLiteral("000001"), .price = money("6,00")});
    activate(QStringLiteral("000001"), "4,50", "3");
    // The result is a value taken at this moment, so it is read again after each later change; an
    // old copy would hide what was written.
    auto p = promotions::product(main, QStringLiteral("000001"));
    ASSERT_TRUE(p.has_value());
    EXPECT_TRUE(p->active);
    EXPECT_EQ(p->vlrprom, money("4,50"));
    EXPECT_EQ(p->quantprom, money("3"));
    EXPECT_EQ(listedCodes(0), QStringList{QStringLiteral("000001")});

    // The quantity 5 is acceptable and differs from the stored 3. Were the fields written one by
    // one, the refused price would still let the 5 through, and the check on quantprom below would
    // see it.
    const auto refused = promotions::apply(main, {QStringLiteral("000001"), QStringLiteral("0"), QStringLiteral("5"), true});
    EXPECT_FALSE(refused.refusal.isEmpty());
    p = promotions::product(main, QStringLiteral("000001"));
    EXPECT_EQ(p->vlrprom, money("4,50"));
    EXPECT_EQ(p->quantprom, money("3"));

    // Switched off, the product keeps its price and quantity and leaves the list.
    promotions::apply(main, {QStringLiteral("000001"), QStringLiteral("4,50"), QStringLiteral("3"), false});
    p = promotions::product(main, QStringLiteral("000001"));
    // The product is looked up directly, since it is gone from the list once inactive; the lookup
    // finds it either way.
    EXPECT_FALSE(p->active);
    EXPECT_EQ(p->vlrprom, money("4,50"));
    EXPECT_TRUE(listedCodes(0).isEmpty());
}

// The choice carries the group's code: group 3 is not group 30, and a code of
// five digits picks its own group.
TEST_F(PromotionsTest, TheGroupIsChosenByItsCode)
{
    group(3, QStringLiteral("FRIOS"));
    group(30, QStringLiteral("BEBIDAS"));
    // The codes are picked to collide when cut: the first four characters of "10003 - ESPECIAIS"
    // give 1000, the last four digits give 0003, which is group 3.
    group(10003, QStringLiteral("ESPECIAIS"));
    product({.id = 1, .code = QStringLiteral("000001"), .group = 3});
    product({.id = 2, .code = QStringLiteral("000002"), .group = 30});
    product({.id = 3, .code = QStringLiteral("000003"), .group = 10003});
    for (const char* code : {"000001", "000002", "000003"})
        activate(QString::fromLatin1(code), "1,00", "2");

    // Built after groups and products are in the store, as nothing later tells the form to read
    // them again. It is never shown; choice and grid work without that.
    TFormPromocao form(main);
    auto* choice = child<QComboBox>(form, "CbGrupo");
    const auto* grid = child<QTableView>(form, "cxGrid1");
    // Codes are padded to four digits, so 3 shows as "0003", but a longer code keeps all its
    // digits. The rows must stand in the order of the choice, since both are walked with one
    // index.
    const struct {
        const char* text;
        QStringList codes;
    } cases[] = {
        {"0000 - Todos", {QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003")}},
        {"0003 - FRIOS", {QStringLiteral("000001")}},
        {"0030 - BEBIDAS", {QStringLiteral("000002")}},
        {"10003 - ESPECIAIS", {QStringLiteral("000003")}},
    };
    // Stops the test if the count differs: the loop below indexes `cases` by the entries of the
    // choice, and a fifth entry would read past the array.
    ASSERT_EQ(choice->count(), 4);
    for (int i = 0; i < choice->count(); ++i) {
        // Selecting the index already current emits no change signal in Qt, so if the form opens
        // on the first entry, the first round checks the list as it was opened.
        choice->setCurrentIndex(i);
        EXPECT_EQ(choice->currentText(), QString::fromLatin1(cases[i].text));
        QStringList shown;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            shown << grid->model()->index(r, 0).data().toString();
        EXPECT_EQ(shown, cases[i].codes) << cases[i].text;
    }
}

// Ativar or Desativar chosen and not confirmed is a change as a price typed is: Esc asks
// first, NÃO keeps the window and the choice, SIM closes with the promotion as it was.
TEST_F(PromotionsTest, EscWithAStatusChosenAndNotConfirmedAsksFirstAndWritesNothing)
{
    product({.id = 1, .code = QStringLiteral("000001"), .price = money("6,00")});
    activate(QStringLiteral("000001"), "4,50", "3");
    pickTheFirstProductSearched();
    // The first round is the counterpart: a product merely loaded is not a change, so Esc must
    // close without asking. Both rounds leave the product active, which the next one needs.
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "Desativar chosen" : "nothing chosen");
        TFormPromocao form(main);
        watcher.ignore(&form);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // The search runs its course inside this click, with the handler choosing the product, so
        // the radio buttons can be read on return.
        child<QPushButton>(&form, "BtnPesquisa")->click();
        auto* off = child<QRadioButton>(&form, "RbDesativar");
        // The stored state must be Ativar, otherwise choosing Desativar below would change nothing
        // and no question would be due.
        ASSERT_TRUE(child<QRadioButton>(&form, "RbAtivar")->isChecked()) << "the product as stored";
        if (chosen)
            QTest::mouseClick(off, Qt::LeftButton);
        // Forgets the search window just used, so that the counts below, 1 and 0, are those of the
        // Esc alone.
        watcher.clear();
        watcher.setAnswer(QStringLiteral("NÃO"));
        QTest::keyClick(form.focusWidget(), Qt::Key_Escape);
        QTest::qWait(20);
        if (chosen) {
            ASSERT_EQ(watcher.windowsSeen(), 1);
            EXPECT_TRUE(watcher.messages().last().contains(HouseDialog::kDiscardQuestion));
            EXPECT_TRUE(form.isVisible());
            EXPECT_TRUE(off->isChecked()) << "the choice stays";
            // The record is not cleared between the two answers, so the second question brings the
            // count from 1 to 2.
            watcher.setAnswer(QStringLiteral("SIM"));
            QTest::keyClick(form.focusWidget(), Qt::Key_Escape);
            QTest::qWait(20);
            EXPECT_EQ(watcher.windowsSeen(), 2);
        } else {
            EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();
        }
        EXPECT_FALSE(form.isVisible());
        // Matters most in the second round, where Desativar was still chosen when the window
        // closed.
        EXPECT_TRUE(promotions::product(main, QStringLiteral("000001"))->active) << "closing writes nothing";
    }
}

// A quantity with a fraction is shown with the comma, in the field and in the list, so
// that confirming the product again as shown keeps it (a point would read as thousands).
TEST_F(PromotionsTest, AFractionalQuantityIsShownWithTheCommaAndConfirmedAgainUnchanged)
{
    product({.id = 1, .code = QStringLiteral("000001"), .price = money("6,00")});
    // Entered with a point and read as one and a half; the checks below expect it back with a
    // comma.
    activate(QStringLiteral("000001"), "4,50", "1.5");
    pickTheFirstProductSearched();
    TFormPromocao form(main);
    watcher.ignore(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(child<QTableView>(&form, "cxGrid1")->model()->index(0, 2).data().toString(), QStringLiteral("1,5"));
    child<QPushButton>(&form, "BtnPesquisa")->click();
    EXPECT_EQ(child<QLineEdit>(&form, "EdtQuant")->text(), QStringLiteral("1,5"));
    // Confirmed with no field touched, so what is parsed is the very text the form put there.
    child<QPushButton>(&form, "BtnConfirmar")->click();
    EXPECT_EQ(promotions::product(main, QStringLiteral("000001"))->quantprom, money("1,5"));
}

TEST_F(PromotionsTest, TheListPrintsToPdfAndAnEmptyListPrintsItsHeaders)
{
    product({.id = 1, .code = QStringLiteral("000001"), .name = QStringLiteral("REFRIGERANTE 2L"), .price = money("9,90")});
    product({.id = 2, .code = QStringLiteral("000002"), .name = QStringLiteral("SABAO EM PO"), .price = money("15,00")});
    activate(QStringLiteral("000001"), "8,49", "6");
    activate(QStringLiteral("000002"), "12,90", "2");

    auto full = promotions::listReport(QStringLiteral("LOJA TESTE"), promotions::listed(main, 0));
    // Rendered once and used for both the text and the PDF, so the words checked are those of the
    // document exported.
    const report::Document printed = full->render();
    const QString text = report::toText(printed);
    for (const char* expected : {"Relatório de Produtos em Promoção", "LOJA TESTE", "CODIGO", "PRODUTOS", "PROMOÇÃO",
                                 "QTD PROM", "REFRIGERANTE 2L", "9,90", "8,49", "12,90"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // Relative to the working directory. mkpath also succeeds when the directory is already there.
    QDir().mkpath(QStringLiteral("tests/registers-output"));
    report::exportPdf(printed, QStringLiteral("tests/registers-output/promotions.pdf"));
    // QFileInfo gives size 0 for a file that does not exist, so this covers a missing file as well
    // as an empty one.
    EXPECT_GT(QFileInfo(QStringLiteral("tests/registers-output/promotions.pdf")).size(), 0);

    // With no products the heading must still come out, which tells an empty list from a report
    // that failed to render.
    auto empty = promotions::listReport(QStringLiteral("LOJA TESTE"), {});
    const QString emptyText = report::toText(empty->render());
    EXPECT_TRUE(emptyText.contains(QStringLiteral("PROMOÇÃO")));
    EXPECT_FALSE(emptyText.contains(QStringLiteral("REFRIGERANTE")));
}

} // namespace
