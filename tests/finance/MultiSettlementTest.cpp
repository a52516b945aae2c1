/*
 * Exercises the form that settles several titles of one customer in a single payment, through its
 * widgets and against real database rows. The fixture opens the register, answers questions with
 * SIM and collects the receipts; a test then seeds titles, and a helper drives the form up to its
 * confirmation group. From there Sim() does the writing, so tests can change the database between
 * the two steps. Results are read back from RECARQ, the message watcher and the captured receipt.
 * The last test leaves settlement aside and follows the interest rate into its settings file.
 */
#include "finance/ReceivableRows.h"
#include "finance/UnitCR2.h"
#include "store/AppPaths.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/Rows.h"
#include "support/StoreTest.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Settling several titles of customer 57 at register 7 of terminal 1; the
// titles were sold at terminal 3.
class MultiSettlement : public StoreTest {
protected:
    // Seeding order matters: the customer must exist before a form loads code 57, and the register
    // must be open before a confirmation is accepted.
    MultiSettlement()
    {
        customer({.id = 1, .code = 57, .name = QStringLiteral("MARIA APARECIDA"),
                  .address = QStringLiteral("RUA DAS FLORES, 10"), .phone = QStringLiteral("3232-4545")});
        // An UPDATE on an empty CONTCAIXA would change no row and leave no register open, so a row
        // is inserted first when there is none.
        if (local.query(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")).empty())
            local.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (0, 0)"));
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 7"));
        watcher.setAnswer(QStringLiteral("SIM"));
        captureViewer();
    }

    // Due dates are relative to today: -30 is thirty days overdue, 5 is still five days ahead. The
    // sale's register 2 and terminal 3 differ from the settling 7 and 1, so a settlement that
    // wrote the wrong pair would show up.
    void title(int id, int dueInDays, const char* value)
    {
        seedTitle(main, {.id = id, .codigo = 57, .nome = QStringLiteral("MARIA APARECIDA"),
                         .vencimento = today.addDays(dueInDays), .valor = money(value), .caixa = 2,
                         .terminal = 3});
    }

    // The form with customer 57 loaded, every title marked and `amount` typed.
    std::unique_ptr<TFormCR2> confirmed(const QString& rate, const QString& amount)
    {
        // The form is returned still open at its confirmation group, so the caller decides what
        // happens before Sim().
        auto form = std::make_unique<TFormCR2>(context);
        watcher.ignore(form.get());
        form->show();
        // The rate goes in before the customer is loaded and the titles marked, so the proposed
        // amount is worked out with it.
        child<QLineEdit>(form, "Edit3")->setText(rate);
        child<QLineEdit>(form, "Edit1")->setText(QStringLiteral("57"));
        form->CarregarCliente();
        form->MarcarTodas();
        // An empty amount leaves Edit2 alone, which lets a test see the sum the form proposes by
        // itself.
        if (!amount.isEmpty())
            child<QLineEdit>(form, "Edit2")->setText(amount);
        form->Confirmar();
        return form;
    }

    // Reads the settlement columns beside the sale's own TERMINAL, in ID order whatever the order
    // of insertion. A null column shows as "-".
    QStringList settled()
    {
        return rowsOf(main, QStringLiteral("SELECT ID, BAIXA, CAIXABAIXA, TERMINALBAIXA, TERMINAL, VALOR, VALOR3, "
                                           "JUROS FROM RECARQ ORDER BY ID"));
    }
    // Same form as the dates in the rows read back, so it can be put straight into an expected
    // line.
    QString day() const { return today.toString(QStringLiteral("yyyy-MM-dd")); }
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }

    // Both the seeded due dates and the expected settlement date come from this one value.
    const QDate today = QDate::currentDate();
};

TEST_F(MultiSettlement, InterestOnTheOverdueTitleIsProposedAndTheExcessIsTheLaterTitlesInterest)
{
    // Principal is 100 + 200 = 300. At rate 3 the overdue 100 brings 3,00 and the title not yet
    // due brings none, so 303,00 is proposed.
    title(1, -30, "100");
    title(2, 5, "200");
    auto form = confirmed(QStringLiteral("3"), {});
    EXPECT_EQ(child<QLabel>(form, "Label3")->text(), QStringLiteral("300,00"));
    EXPECT_EQ(child<QLabel>(form, "Label15")->text(), QStringLiteral("3,00"));
    EXPECT_EQ(child<QLabel>(form, "Label18")->text(), QStringLiteral("303,00"));
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("303,00"));
    // Stops here if the confirmation was refused, printing the messages, since the checks after
    // Sim() would say little.
    ASSERT_TRUE(child<QGroupBox>(form, "GroupBox1")->isVisible()) << seen();
    form->Sim();
    // The 3,00 above the principal is stored on title 2, which falls due last, although title 1 is
    // the one that was overdue. Title 1 keeps a null JUROS.
    EXPECT_EQ(settled(), (QStringList{
                             QStringLiteral("1|%1|7|1|3|100.0000|100.0000|-").arg(day()),
                             QStringLiteral("2|%1|7|1|3|200.0000|200.0000|3.0000").arg(day()),
                         }));
    // Each title keeps its first amount.
    EXPECT_EQ(rowsOf(main, QStringLiteral("SELECT ID, VALOR1 FROM RECARQ ORDER BY ID")),
              (QStringList{QStringLiteral("1|100.0000"), QStringLiteral("2|200.0000")}));
    EXPECT_TRUE(watcher.messages().join(u'|').contains(QStringLiteral("2 título(s) baixado(s) com sucesso.")))
        << seen();
    // Must hold before viewed[0] is read.
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("JUROS: R$ 3,00")));
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("VALOR PAGO: R$ 303,00")));
    // Settled titles leave the list; the customer stays loaded.
    EXPECT_TRUE(form->lines().empty());
    EXPECT_FALSE(child<QGroupBox>(form, "GroupBox1")->isVisible());
}

TEST_F(MultiSettlement, OfTwoTitlesDueTheSameDayTheHigherIdTakesTheExcess)
{
    // The higher ID is inserted first, so insertion order cannot explain the result. The excess is
    // 110 - 100 = 10, and with equal due dates it goes to title 9.
    title(9, -2, "50");
    title(4, -2, "50");
    auto form = confirmed(QStringLiteral("0"), QStringLiteral("110"));
    form->Sim();
    EXPECT_EQ(settled(), (QStringList{
                             QStringLiteral("4|%1|7|1|3|50.0000|50.0000|-").arg(day()),
                             QStringLiteral("9|%1|7|1|3|50.0000|50.0000|10.0000").arg(day()),
                         }));
}

TEST_F(MultiSettlement, PayingThePrincipalWritesNoInterestAndTheReceiptHasNoInterestLine)
{
    title(1, -30, "100");
    title(2, 5, "200");
    // Rate 3 would propose 303, but the typed 300 replaces it. It equals the principal, so there
    // is no excess to store.
    auto form = confirmed(QStringLiteral("3"), QStringLiteral("300"));
    form->Sim();
    EXPECT_EQ(rowsOf(main, QStringLiteral("SELECT ID, JUROS, BAIXA FROM RECARQ ORDER BY ID")),
              (QStringList{QStringLiteral("1|-|%1").arg(day()), QStringLiteral("2|-|%1").arg(day())}));
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_TRUE(viewed[0].filter(QStringLiteral("JUROS: R$ ")).isEmpty()) << viewed[0].join(u'\n').toStdString();
}

// Only the title that takes the excess is given interest; the others keep
// what their JUROS held, so a title that holds one keeps it.
TEST_F(MultiSettlement, TheTitlesWithoutTheExcessKeepTheirInterest)
{
    // The payment of 304 exceeds the principal of 300 by 4, which goes to title 3 as the last one
    // due. Title 2 is settled with its earlier 1,25 untouched, and title 1 stays null.
    title(1, -30, "100");
    title(2, -20, "100");
    title(3, 5, "100");
    main.execute(QStringLiteral("UPDATE RECARQ SET JUROS = 1.25 WHERE ID = 2"));
    auto form = confirmed(QStringLiteral("0"), QStringLiteral("304"));
    form->Sim();
    EXPECT_EQ(rowsOf(main, QStringLiteral("SELECT ID, JUROS, BAIXA FROM RECARQ ORDER BY ID")),
              (QStringList{QStringLiteral("1|-|%1").arg(day()), QStringLiteral("2|1.2500|%1").arg(day()),
                           QStringLiteral("3|4.0000|%1").arg(day())}));
}

TEST_F(MultiSettlement, ATitleSettledMeanwhileRollsEveryTitleBackAndIsNamed)
{
    title(1, -30, "100");
    // Seeded directly rather than through title(), because the refusal names the title by its
    // DUPLICATA.
    seedTitle(main, {.id = 2, .duplicata = QStringLiteral("05.000000002"), .codigo = 57,
                     .vencimento = today.addDays(5), .valor = money("200"), .terminal = 3});
    auto form = confirmed(QStringLiteral("0"), QStringLiteral("300"));
    // Another terminal settles the later title between the confirmation and "&Sim".
    main.execute(QStringLiteral("UPDATE RECARQ SET BAIXA = '2026-01-01', CAIXABAIXA = 99 WHERE ID = 2"));
    form->Sim();
    // Title 1 could have been settled by itself, yet it stays open, and title 2 keeps the date and
    // register 99 of the other terminal.
    EXPECT_EQ(rowsOf(main, QStringLiteral("SELECT ID, BAIXA, CAIXABAIXA FROM RECARQ ORDER BY ID")),
              (QStringList{QStringLiteral("1|-|-"), QStringLiteral("2|2026-01-01|99")}));
    EXPECT_TRUE(watcher.messages().join(u'|').contains(
        QStringLiteral("O título 05.000000002 já foi baixado ou não existe mais.")))
        << seen();
    EXPECT_TRUE(viewed.isEmpty());
    // The confirmation stays open for another try or "&Nao".
    EXPECT_TRUE(child<QGroupBox>(form, "GroupBox1")->isVisible());
    EXPECT_TRUE(child<QPushButton>(form, "BtnSim")->isEnabled());
}

TEST_F(MultiSettlement, EachCheckOfTheConfirmationRefusesAndWritesNothing)
{
    title(1, -30, "100");
    title(2, 5, "200");
    // A null date leaves the form's own date in place. Apart from the field under test, a case
    // holds acceptable input, so the expected message can come from one check; 299,99 is one cent
    // below the principal of 300.
    struct Case {
        const char* amount;
        const char* date;
        bool mark;
        bool open;
        const char* message;
    } cases[] = {
        {"300", nullptr, false, true, "Marque ao menos um título para realizar a baixa."},
        {"300", "31/02/2026", true, true, "Informe uma data válida para a baixa."},
        {"abc", nullptr, true, true, "Informe um valor de pagamento maior que zero."},
        {"0", nullptr, true, true, "Informe um valor de pagamento maior que zero."},
        {"299,99", nullptr, true, true,
         "O valor informado é inferior ao total principal dos títulos selecionados."},
        {"300", nullptr, true, false, "Abra o caixa antes de realizar a baixa."},
    };
    for (const Case& c : cases) {
        // Register 0 stands for a closed one. It is set again on each pass, so a case does not
        // depend on the one before it.
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :C"), {{QStringLiteral("C"), c.open ? 7 : 0}});
        watcher.clear();
        TFormCR2 form(context);
        watcher.ignore(&form);
        form.show();
        child<QLineEdit>(&form, "Edit1")->setText(QStringLiteral("57"));
        form.CarregarCliente();
        if (c.mark)
            form.MarcarTodas();
        child<QLineEdit>(&form, "Edit2")->setText(QString::fromUtf8(c.amount));
        if (c.date)
            child<QLineEdit>(&form, "MaskEdit1")->setText(QString::fromLatin1(c.date));
        form.Confirmar();
        EXPECT_FALSE(child<QGroupBox>(&form, "GroupBox1")->isVisible()) << c.message;
        EXPECT_TRUE(watcher.messages().join(u'|').contains(QString::fromUtf8(c.message))) << c.message << " " << seen();
        form.Sim(); // nothing marked for it: the group was never shown
    }
    // Checked once after the loop, since the cases share the same two titles and a stray
    // settlement in one of them would still be there.
    EXPECT_EQ(rowsOf(main, QStringLiteral("SELECT COUNT(*) FROM RECARQ WHERE BAIXA IS NOT NULL")),
              QStringList{QStringLiteral("0")});
}

TEST_F(MultiSettlement, ARegisterClosedBeforeSimCancelsTheSettlement)
{
    title(1, -30, "100");
    auto form = confirmed(QStringLiteral("0"), QStringLiteral("100"));
    // The register was open when the confirmation was accepted, so the refusal shows that Sim()
    // looks at it again before writing.
    local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    form->Sim();
    EXPECT_TRUE(watcher.messages().join(u'|').contains(QStringLiteral("O caixa foi fechado. A baixa foi cancelada.")))
        << seen();
    EXPECT_EQ(child<QLabel>(form, "Label13")->text(), QStringLiteral("|    Caixa Fechado      |"));
    EXPECT_EQ(rowsOf(main, QStringLiteral("SELECT BAIXA FROM RECARQ")), QStringList{QStringLiteral("-")});
}

TEST_F(MultiSettlement, TheRateIsKeptInItsFileWholeAndABadOneBecomesZero)
{
    const QString file = apppaths::settingsFile(QStringLiteral("CrJuros.ini"));
    // A point is accepted as the decimal sign and kept as a comma, a third decimal is rounded
    // (1,255 becomes 1,26), and negative or unreadable input becomes 0.
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {{"2.5", "2,5"}, {"-1", "0"}, {"abc", "0"}, {"1,255", "1,26"}};
    for (const Case& c : cases) {
        TFormCR2 form(context);
        watcher.ignore(&form);
        form.show();
        // Focus events need an active window; without one, leaving the field might not be noticed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        auto* rate = child<QLineEdit>(&form, "Edit3");
        rate->setFocus();
        rate->setText(QString::fromLatin1(c.typed));
        // Tab takes the focus away from the field, and that is what makes the form tidy and store
        // the rate.
        QTest::keyClick(rate, Qt::Key_Tab);
        EXPECT_TRUE(QTest::qWaitFor([&] { return rate->text() == QString::fromUtf8(c.kept); }, 2000))
            << c.typed << " kept as " << rate->text().toStdString();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.typed;
        // The file holds just the value and a CRLF, with no section or key in spite of its .ini
        // name.
        EXPECT_EQ(f.readAll(), QByteArray(c.kept) + "\r\n") << c.typed;
        f.close();
        // The next window starts with what was kept.
        TFormCR2 next(context);
        EXPECT_EQ(child<QLineEdit>(&next, "Edit3")->text(), QString::fromUtf8(c.kept));
    }
}

} // namespace
