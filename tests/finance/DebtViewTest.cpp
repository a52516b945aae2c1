/*
 * Checks what a customer owes, first as the query that computes the balance and then as the window
 * that shows it. The first test seeds receivable titles and compares the sums; the second types
 * codes into the window and reads its labels back.
 */
#include "finance/ReceivableLookups.h"
#include "finance/ReceivableRows.h"
#include "finance/UnitVerDebito.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// One date serves as both due and settlement day: the cases differ in which of the two is set, not
// in its value.
const QDate kDay{2026, 11, 20};

class DebtView : public StoreTest {};

TEST_F(DebtView, TheBalanceIsTheOpenTitlesLessThePaymentsPostedToTheAccount)
{
    struct Case {
        const char* what;
        std::vector<TitleSeed> rows;
        const char* balance;
    } cases[] = {
        {"nothing", {}, "0"},
        {"open titles, due or not",
         {{.vencimento = kDay, .valor = money("100,10")}, {.valor = money("0,05")}},
         "100,15"},
        {"payments above the titles",
         {{.vencimento = kDay, .valor = money("50")}, {.baixa = kDay, .valor = money("80")}},
         "-30"},
        {"a settled title with a due date is neither",
         {{.vencimento = kDay, .valor = money("50")}, {.vencimento = kDay, .baixa = kDay, .valor = money("999")}},
         "50"},
    };
    // Ids run on across the cases and each case gets its own customer, from 101 up, because rows
    // seeded by earlier cases stay in the table and would otherwise enter the next balance.
    int id = 0;
    int code = 100;
    for (const Case& c : cases) {
        ++code;
        for (TitleSeed t : c.rows) {
            t.id = ++id;
            t.codigo = code;
            seedTitle(main, t);
        }
        // Unsettled titles count as debt even without a due date, and settled entries without one
        // are payments: 50 - 80 = -30. The 999 has both dates, so it changes nothing.
        EXPECT_EQ(receivablelookups::balance(main, code), money(c.balance)) << c.what;
    }
}

TEST_F(DebtView, AnEmptyCodeIsCustomerZeroAndLettersAreRefused)
{
    customer({.id = 1, .code = 12, .name = QStringLiteral("ANA LUIZA")});
    seedTitle(main, {.id = 1, .codigo = 12, .valor = money("1.234,5")});
    seedTitle(main, {.id = 2, .codigo = 0, .valor = money("7")});
    TFormVerDebito form(context);
    watcher.ignore(&form);
    form.show();
    auto* code = child<QLineEdit>(&form, "Edit24");
    auto* name = child<QLabel>(&form, "Label2");
    auto* balance = child<QLabel>(&form, "Label3");
    EXPECT_EQ(code->text(), QStringLiteral("0"));

    code->setText(QStringLiteral("12"));
    form.VerDebito();
    EXPECT_EQ(name->text(), QStringLiteral("ANA LUIZA"));
    EXPECT_EQ(balance->text(), QStringLiteral("Saldo  1234,50"));

    // An empty field is read as code 0, which has a title of 7 but no customer row, hence a
    // balance beside a blank name.
    code->clear();
    form.VerDebito();
    EXPECT_EQ(name->text(), QString());
    EXPECT_EQ(balance->text(), QStringLiteral("Saldo  7,00"));

    code->setText(QStringLiteral("12b"));
    form.VerDebito();
    // The refused code leaves the earlier balance on display and the typed text in place to be
    // corrected.
    EXPECT_EQ(balance->text(), QStringLiteral("Saldo  7,00"));
    EXPECT_TRUE(watcher.messages().join(u'|').contains(QStringLiteral("O código do cliente deve ser um número inteiro.")));
    EXPECT_EQ(code->text(), QStringLiteral("12b"));
}

} // namespace
