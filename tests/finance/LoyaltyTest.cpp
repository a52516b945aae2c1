/*
 * Tests the loyalty points from the base value to the voucher: how a typed base is read and
 * rounded, how it is stored with or without a reset of the points, how a sale earns by it, and how
 * the report and the redemption window show the result. The base lives in EMPRESA.PONTOS and the
 * points in CLIENTES.PONTOS, where a customer may hold none at all, which differs from 0. Most
 * tests share a fixture with known points and compare what is stored afterwards. The window tests
 * type and click as a clerk would, while a watcher answers the dialogs and records their messages.
 */
#include "finance/Loyalty.h"
#include "finance/UnitFidelidade.h"
#include "finance/UnitRelFidalidade.h"
#include "platform/report/Export.h"
#include "pos/SaleWriter.h"
#include "registers/UnitPontos.h"
#include "support/FormTesting.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class Loyalty : public StoreTest {
protected:
    // ANA is given no points, so her column is NULL. The store already holds a customer with code
    // 1, so points() lists the codes 1, 7, 8 and 9, in that order; the tests that pick an entry by
    // index rely on it.
    Loyalty()
    {
        main.execute(QStringLiteral("UPDATE EMPRESA SET PONTOS = 10"));
        customer({.id = 2, .code = 7, .name = QStringLiteral("MARIA"), .points = 7.0});
        customer({.id = 3, .code = 8, .name = QStringLiteral("JOSE"), .points = 30.0});
        customer({.id = 4, .code = 9, .name = QStringLiteral("ANA")});
    }
    // Read as a double and then cut to a whole number, so a fraction in the column would go
    // unnoticed here.
    qint64 storedBase() { return qint64(main.queryFirst(QStringLiteral("SELECT PONTOS FROM EMPRESA"))->at(0).toDouble()); }
    // Every customer's points by code, "-" for none.
    QStringList points()
    {
        // Keeping NULL apart from 0 lets the tests tell a customer who was zeroed ("9:0") from one
        // who was not touched ("9:-").
        QStringList out;
        for (const fb::Row& r : main.query(QStringLiteral("SELECT CODIGO, PONTOS FROM CLIENTES ORDER BY CODIGO")))
            out << QStringLiteral("%1:%2").arg(r.at(0).toInt()).arg(r.at(1).isNull() ? QStringLiteral("-")
                                                                                    : QString::number(r.at(1).toDouble()));
        return out;
    }
    bool sawMessage(const QString& text) const
    {
        for (const QString& m : watcher.messages())
            if (m.contains(text))
                return true;
        return false;
    }
};

TEST(LoyaltyBase, TheBaseIsRoundedToAWholeNumberAndWhatIsNoUsableNumberIsRefused)
{
    // The stored value is compared only for accepted input; the 0 in a refused row is a filler. A
    // typed "0" is accepted while "0,49", which rounds to 0, is refused, so earning cannot be
    // switched off by rounding.
    const struct {
        const char* typed;
        qint64 stored;
        const char* refusal; // the start of it; empty: accepted
    } cases[] = {
        {"2,60", 3, ""},
        {"2,5", 3, ""},   // half away from zero
        {"2,49", 2, ""},
        {" 10 ", 10, ""},
        {"0", 0, ""},     // typed as 0: earning off, as asked
        {"0,50", 1, ""},
        {"0,49", 0, "O Valor Base R$ arredondado fica 0"},
        {"abc", 0, "O Valor Base R$ não é um número válido."},
        {"", 0, "O Valor Base R$ não é um número válido."},
        {"2.60", 3, ""}, // a lone point is the decimal point, never 260
        {"1.234,5", 1235, ""},
        {"-3", 0, "O Valor Base R$ não pode ser negativo."},
    };
    for (const auto& c : cases) {
        const loyalty::BaseValue b = loyalty::readBaseValue(QString::fromUtf8(c.typed));
        if (*c.refusal) {
            // Only the start is compared, because a sentence may go on after it.
            EXPECT_TRUE(b.refusal.startsWith(QString::fromUtf8(c.refusal))) << c.typed << " -> " << b.refusal.toStdString();
        }
        EXPECT_EQ(b.ok(), *c.refusal == 0) << c.typed;
        if (b.ok()) {
            EXPECT_EQ(b.value, c.stored) << c.typed;
        }
    }
}

// The sale closes earn by the base this window stores.
TEST_F(Loyalty, ASalePaying55AtBase10GivesACustomerWith7PointsTwelve)
{
    // 55 / 10 = 5,5 earns 5 whole points, and 7 + 5 = 12. The fraction is dropped, not rounded up
    // as it is when the base itself is read.
    loyalty::save(main, 10, false);
    main.inTransaction([](fb::Transaction& t) { pos::addLoyaltyPoints(t, 7, Currency::fromCents(5500)); });
    EXPECT_EQ(points().at(1), QStringLiteral("7:12"));
}

TEST_F(Loyalty, AResetZeroesEveryCustomerAndStoresTheBaseTogether)
{
    loyalty::save(main, 4, true);
    EXPECT_EQ(storedBase(), 4);
    // The customers without points end at 0 too, not at NULL.
    EXPECT_EQ(points(), (QStringList{"1:0", "7:0", "8:0", "9:0"}));
    // Without the reset only the base changes.
    main.execute(QStringLiteral("UPDATE CLIENTES SET PONTOS = 5 WHERE CODIGO = 8"));
    // JOSE was just given 5 points so that "left alone" can be told from "zeroed", which after the
    // reset above would look the same.
    loyalty::save(main, 6, false);
    EXPECT_EQ(storedBase(), 6);
    EXPECT_EQ(points(), (QStringList{"1:0", "7:0", "8:5", "9:0"}));
}

TEST_F(Loyalty, AResetThatFailsAtItsSecondStatementLeavesTheBaseAndThePointsAsTheyWere)
{
    // Taken before the trigger exists, as the picture that the failed reset has to leave intact.
    const QStringList before = points();
    main.execute(QStringLiteral("CREATE EXCEPTION FALHA_TESTE 'falha'"));
    // The trigger fails only on the row with code 8. Other customers may already have been zeroed
    // by then, so unchanged points for all of them show that the whole reset was undone. The
    // exception has to be created before the trigger that names it.
    main.execute(QStringLiteral("CREATE TRIGGER F FOR CLIENTES BEFORE UPDATE AS BEGIN "
                                "IF (NEW.CODIGO = 8) THEN EXCEPTION FALHA_TESTE 'falha nos pontos'; END"));
    try {
        loyalty::save(main, 3, true);
        ADD_FAILURE() << "the reset went through";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("falha nos pontos"))) << e.what();
    }
    // The base must still be 10, not the 3 that was to be stored together with the reset.
    EXPECT_EQ(storedBase(), 10);
    EXPECT_EQ(points(), before);
}

TEST_F(Loyalty, TheReportListsOnlyPointsAboveZeroMostFirstAndTiesByName)
{
    // ZECA ties with MARIA at 7 and must follow her by name. BIA with 0 and ANA with NULL must
    // both be left out.
    customer({.id = 5, .code = 10, .name = QStringLiteral("ZECA"), .points = 7.0});
    customer({.id = 6, .code = 11, .name = QStringLiteral("BIA"), .points = 0.0});
    std::vector<QString> listed;
    for (const loyalty::PointsRow& r : loyalty::customersWithPoints(main))
        listed.push_back(QStringLiteral("%1 %2").arg(r.nome).arg(r.pontos));
    EXPECT_EQ(listed, (std::vector<QString>{"JOSE 30", "MARIA 7", "ZECA 7"}));
}

// The report as the preview saves it, kept beside the build for a look.
TEST_F(Loyalty, ThePointsReportRendersToPdf)
{
    main.execute(QStringLiteral("UPDATE CLIENTES SET FONE = '(19) 3232-1010' WHERE CODIGO = 8"));
    // i % 5 deals out 0 to 4 points in turn, eight customers each. "CLIENTE FIEL 04" has 4 points
    // and is listed, while "CLIENTE FIEL 05" has 0 and is not. The number is padded to two digits,
    // so that neither name can be found inside another.
    for (int i = 0; i < 40; ++i)
        customer({.id = 100 + i, .code = 100 + i, .name = QStringLiteral("CLIENTE FIEL %1").arg(i, 2, 10, QLatin1Char('0')),
                  .points = double(i % 5)});
    auto report = TFormRelFidalidade::layout(QStringLiteral("MERCADINHO BOA VISTA"));
    report->report().setData(TFormRelFidalidade::table(loyalty::customersWithPoints(main)));
    const report::Document document = report->report().render();
    // Outside a build that sets the variable, the PDF goes to the test's own directory.
    const QString folder = qEnvironmentVariable("VENDIRO_BUILD_DIR", dir.path());
    const QString pdf = QDir(folder).filePath(QStringLiteral("loyalty-points-report.pdf"));
    report::exportTo(document, pdf, report::ExportFormat::Pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = pdfText(f.readAll());
    for (const char* expected : {"PONTOS DE FIDELIDADE", "MERCADINHO BOA VISTA", "Emitido em:", "Página:", "CÓDIGO",
                                 "CLIENTE", "TELEFONE", "PONTOS", "JOSE", "(19) 3232-1010", "CLIENTE FIEL 04"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("CLIENTE FIEL 05"))) << "0 points listed";
    // Most points first: 30 before the 4s, the 4s before MARIA's 7 would be wrong.
    EXPECT_LT(text.indexOf(QStringLiteral("JOSE")), text.indexOf(QStringLiteral("MARIA")));
    // With the check above this fixes the order 30, 7, 4 by the position of the names in the
    // extracted text.
    EXPECT_LT(text.indexOf(QStringLiteral("MARIA")), text.indexOf(QStringLiteral("CLIENTE FIEL 04")));
}

TEST_F(Loyalty, TheReportWithNobodyHoldingPointsSaysSoAndShowsNoPreview)
{
    main.execute(QStringLiteral("UPDATE CLIENTES SET PONTOS = 0"));
    int previews = 0;
    // Closes a preview should one open, so that a failure shows up as a count of 1 and not as a
    // test that hangs.
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
        ++previews;
        w->close();
    });
    TFormRelFidalidade::run(context, nullptr);
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(sawMessage(QStringLiteral("Nenhum cliente possui pontos de fidelidade."))) << watcher.messages().join(u'|').toStdString();
}

// TFormFidelidade: what "CONFIRMAR" stores for what was typed and answered.
TEST_F(Loyalty, TheSettingsWindowStoresTheRoundedBaseAndResetsOnlyAfterAYes)
{
    // Both kinds of refusal leave the window open and the base at 10: the "NÃO" to the question
    // and a base that cannot be used. With "doze" and "S" the base is refused and no answer to the
    // reset question is expected.
    const struct {
        const char* base;
        const char* reset;
        const char* answer; // to the reset question; empty: no question expected
        bool closes;
        qint64 storedBase;
        bool pointsZeroed;
        const char* message;
    } cases[] = {
        {"2,60", "N", "", true, 3, false, ""},
        {"5", "x", "", true, 5, false, ""},                  // anything but "S" is "N"
        {"4", "S", "NÃO", false, 10, false, ""},             // "NÃO" saves nothing, not even the base
        {"4", "s", "SIM", true, 4, true, ""},                // upper-cased as typed
        {"6", " s ", "SIM", true, 6, true, ""},              // blanks around the letter are no answer
        {"7", "sim", "", true, 7, false, ""},                // kept as typed, and it is not "S"
        {"doze", "S", "", false, 10, false, "O Valor Base R$ não é um número válido."},
        {"0,3", "N", "", false, 10, false, "O Valor Base R$ arredondado fica 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " / " + c.reset);
        // The cases share one database, so the base and JOSE's points are put back each time. His
        // are the only points checked, hence the only ones restored.
        main.execute(QStringLiteral("UPDATE EMPRESA SET PONTOS = 10"));
        main.execute(QStringLiteral("UPDATE CLIENTES SET PONTOS = 30 WHERE CODIGO = 8"));
        watcher.clear();
        // A case without an expected question still needs OK as its answer, for the message that a
        // refused base brings up.
        watcher.setAnswer(QString::fromUtf8(*c.answer ? c.answer : "OK"));
        TFormFidelidade form(context);
        form.show();
        // The window opens on the stored base and on "N", so confirming it unchanged resets
        // nothing.
        EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("10"));
        EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("N"));
        auto* base = child<QLineEdit>(form, "Edit1");
        base->setFocus();
        base->selectAll();
        typeText(base, QString::fromUtf8(c.base));
        auto* reset = child<QLineEdit>(form, "Edit2");
        reset->setFocus();
        reset->selectAll();
        // Typed, not set by setText, because the case of "s" depends on the letter being
        // upper-cased while it is typed.
        typeText(reset, QString::fromUtf8(c.reset));
        child<QPushButton>(form, "BitBtn2")->click();
        EXPECT_EQ(form.isVisible(), !c.closes);
        EXPECT_EQ(storedBase(), c.storedBase);
        EXPECT_EQ(points().at(2), c.pointsZeroed ? QStringLiteral("8:0") : QStringLiteral("8:30"));
        // One question is required where an answer is given, and none where the case expects
        // neither answer nor message. A refused base is checked by its sentence alone.
        const int questions = int(watcher.windowNames().count(QStringLiteral("FormMensagem")));
        if (*c.answer) {
            EXPECT_EQ(questions, 1);
            EXPECT_TRUE(sawMessage(QStringLiteral("Deseja zerar os pontos de todos os clientes?")));
        } else if (*c.message) {
            EXPECT_TRUE(sawMessage(QString::fromUtf8(c.message))) << watcher.messages().join(u'|').toStdString();
        } else {
            EXPECT_EQ(questions, 0);
        }
        // Refused cases leave the form open, so it is closed before the next case opens its own.
        form.close();
    }
}

// The redemption window of the customer register, on the cases its own tests leave out.
TEST_F(Loyalty, RedeemingFromEmptyPointsIsRefusedAnd25PointsPrintAs0025)
{
    captureViewer();
    // The order of the first two cases matters. The refusal must leave ANA's NULL as it is
    // ("9:-"), and redeeming 0 then turns it into 0; the other way round the first expectation
    // could not hold. JOSE goes from 30 to 30 - 25 = 5, and his voucher pads the amount to four
    // digits.
    const struct {
        int customer;
        const char* shown;
        const char* typed;
        const char* message; // empty: redeemed
        const char* stored;
        const char* voucher;
    } cases[] = {
        {9, "0", "1", "Valor superior ao pontos obtidos", "9:-", ""},
        {9, "0", "0", "", "9:0", " PONTOS RESGATADOS (0000)"},
        {8, "30", "25", "", "8:5", " PONTOS RESGATADOS (0025)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        watcher.clear();
        viewed.clear();
        QString shown;
        // Set before run(), as the handler works the window while run() is still waiting for it.
        watcher.handle(QStringLiteral("FormPontos"), [&](QWidget* w) {
            // Read before anything is redeemed, so it holds the points that the window opened
            // with.
            shown = child<QLabel>(w, "Label2")->text();
            auto* amount = child<QLineEdit>(w, "Edit1");
            amount->setFocus();
            amount->selectAll();
            typeText(amount, QString::fromLatin1(c.typed));
            child<QPushButton>(w, "BitBtn1")->click();
            // A refused redemption leaves the window open. It has to be left by its other button
            // or run() would not return.
            if (w->isVisible())
                child<QPushButton>(w, "BitBtn2")->click();
        });
        EXPECT_EQ(TFormPontos::run({c.customer, {}}, context, nullptr), *c.message == 0);
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        // This compares whole entries of the list, so "8:5" is not satisfied by "8:50".
        EXPECT_TRUE(points().contains(QString::fromLatin1(c.stored))) << points().join(u' ').toStdString();
        if (*c.message) {
            EXPECT_TRUE(sawMessage(QString::fromUtf8(c.message)));
            EXPECT_TRUE(viewed.isEmpty());
        } else {
            // Exactly one voucher must have been printed; asserting it first also guards
            // viewed[0].
            ASSERT_EQ(viewed.size(), 1);
            EXPECT_TRUE(viewed[0].contains(QString::fromLatin1(c.voucher))) << viewed[0].join(u'\n').toStdString();
        }
    }
}

} // namespace
