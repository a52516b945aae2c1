// The cash listings from the ribbon's "Relatórios" by keyboard only: each
// window walked round by Tab with its focus in view, its fields filled, run to
// its preview, and the preview saved as text and read against the seeded store.

#include "FocusWalkJourney.h"

#include "platform/firebird/Connection.h"

#include <QDir>
#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

const QString kTakings = QStringLiteral("^Fechamento por período");
const QString kTakingsPreview = QStringLiteral("^Fechamento por periodo");
// These listings' previews carry their form's name.
const QString kReturns = QStringLiteral("^Relatório de mercadorias devolvidas");
const QString kRegisterSales = QStringLiteral("^Vendas por caixa");
const QString kWithdrawals = QStringLiteral("^Sangrias e reforços de caixa");
const QString kOpenings = QStringLiteral("^Valores de abertura dos caixas");

class CashListings : public FocusWalkJourney {
protected:
    // One listing from its ribbon menu: pictured, walked round by Tab, filled
    // (`fill`: keys, or "=text" typed), run to its preview, pictured and saved;
    // back to the main window by Esc from the preview and from the form.
    struct Listing {
        const char* menu;
        const char* caption;
        QString form;
        QString preview; // empty: the form's name, which the preview carries
        int stops;
        QList<const char*> fill;
        const char* shot;
    };
    QString run(const Listing& l, const char* shown)
    {
        const auto ok = [](const ::testing::AssertionResult& r) {
            if (!r)
                ADD_FAILURE() << r.message();
            return bool(r);
        };
        Window form;
        Window preview;
        step(l.caption);
        if (!ok(ribbonMenuFromTabs("Relatórios", l.menu, l.caption, shown)) || !ok(keyboardIn(l.form, &form)))
            return QString();
        picture(l.shot);
        if (!ok(tabWalk(l.stops)))
            return QString();
        for (const char* keys : l.fill)
            if (!ok(keys[0] == '=' ? type(keys + 1) : press(keys)))
                return QString();
        if (!ok(keyboardIn(l.preview.isEmpty() ? l.form : l.preview, &preview, form.id)))
            return QString();
        picture((QByteArray(l.shot) + "-previa").constData());
        const QString text = savedPreview(l.shot);
        const bool back = ok(press("Escape")) && ok(keyboardIn(l.form, nullptr, preview.id)) && ok(press("Escape"))
                          && ok(keyboardIn(kMain)) && ok(backToTabs("Relatórios", l.menu));
        return back ? text : QString();
    }
};

const QDate kToday = QDate::currentDate();

TEST_P(CashListings, TakingsReturnsAndRegisterSalesArePreviewedByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // Takings: two forms of payment on one day, one register the next day, one before the period.
        seedReceivable(main, {.id = 1, .title = QStringLiteral("01-000001"), .issued = kToday.addDays(-2),
                              .value = money("30,00")});
        seedReceivable(main, {.id = 2, .title = QStringLiteral("04-000001"), .issued = kToday.addDays(-2),
                              .value = money("20,00")});
        seedReceivable(main, {.id = 3, .title = QStringLiteral("01-000002"), .issued = kToday.addDays(-1),
                              .value = money("12,50"), .cashRegister = 2});
        seedReceivable(main, {.id = 4, .title = QStringLiteral("01-000003"), .issued = kToday.addDays(-45),
                              .value = money("99,00")});
        // Returns of two products: the listing is asked for one.
        seedLedger(main, {.code = QStringLiteral("000123"), .date = kToday.addDays(-1),
                          .history = QStringLiteral("DEV#000045"), .in = money("2")});
        seedLedger(main, {.code = QStringLiteral("000456"), .date = kToday.addDays(-1),
                          .history = QStringLiteral("DEV#000046"), .in = money("1")});
        // Sales of register 3 and one of register 4.
        seedSale(main, {.id = 1, .receipt = 101, .cashRegister = 3, .customer = QStringLiteral("MARIA LUZ"),
                        .value = money("45,90")});
        seedSale(main, {.id = 2, .receipt = 102, .cashRegister = 3, .value = money("10,00"), .discount = 1.5});
        seedSale(main, {.id = 3, .receipt = 201, .cashRegister = 4, .customer = QStringLiteral("OUTRO CAIXA"),
                        .value = money("77,70")});
    }
    ASSERT_TRUE(startSignedIn());
    const char* cash = "Relatórios de Caixa";
    // Both dates and the two buttons; the first date typed whole with a two-digit year (44 days back, the
    // title of 45 days still out), one Tab past each date to VISUALIZAR RELATÓRIO.
    const QDate from = kToday.addDays(-44);
    const QByteArray typedFrom = "=" + from.toString(QStringLiteral("ddMMyy")).toLatin1();
    const QString takings = run({cash, "Faturamento por período", kTakings, kTakingsPreview, 4,
                                 {typedFrom.constData(), "Tab Tab space"}, "70-faturamento-periodo"}, "Cadastros");
    ASSERT_FALSE(HasFailure());
    // The code, both dates and the two buttons; code 123, one Tab past each date to GERAR RELATÓRIO.
    const QString returns = run({cash, "Relatório mercadorias devolvidas", kReturns, {}, 5,
                                 {"=123", "Tab Tab Tab space"}, "72-mercadorias-devolvidas"},
                                "Relatórios");
    ASSERT_FALSE(HasFailure());
    // The register, its picker and the two buttons; register 3, Enter to GERAR RELATÓRIO, Enter.
    const QString sales = run({cash, "Venda do dia", kRegisterSales, {}, 4, {"ctrl+a", "=3", "Return Return"},
                               "74-vendas-por-caixa"}, "Relatórios");
    ASSERT_FALSE(HasFailure());
    step("leaving: from the tabs one Shift+Tab to the page's last button, Sair Sistema");
    ASSERT_TRUE(press("shift+Tab space"));
    ASSERT_TRUE(ended());

    // What each preview showed against the rows seeded.
    const QString period = QStringLiteral("PERIODO: %1 A %2")
                               .arg(from.toString(QStringLiteral("dd/MM/yy")), kToday.toString(QStringLiteral("dd/MM/yy")));
    EXPECT_TRUE(takings.contains(period)) << "the date typed is the period's start\n" << takings.toStdString();
    EXPECT_TRUE(takings.contains(kToday.addDays(-2).toString(QStringLiteral("dd/MM/yyyy")))) << takings.toStdString();
    for (const char* amount : {"30,00", "20,00", "12,50", "62,50"}) // the last the report's total
        EXPECT_TRUE(takings.contains(QString::fromLatin1(amount))) << amount << '\n' << takings.toStdString();
    EXPECT_FALSE(takings.contains(QStringLiteral("99,00"))) << "a day before the period";
    EXPECT_TRUE(returns.contains(QStringLiteral("000123"))) << returns.toStdString();
    EXPECT_FALSE(returns.contains(QStringLiteral("000456"))) << "another product's return";
    EXPECT_TRUE(sales.contains(QStringLiteral("MARIA LUZ"))) << sales.toStdString();
    for (const char* amount : {"45,90", "10,00", "8,50", "54,40"}) // the last the register's net total
        EXPECT_TRUE(sales.contains(QString::fromLatin1(amount))) << amount << '\n' << sales.toStdString();
    EXPECT_FALSE(sales.contains(QStringLiteral("OUTRO CAIXA"))) << "another register's sale";
}

TEST_P(CashListings, WithdrawalsAndOpeningsArePreviewedByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedCashMovement(main, {.id = 1, .cashRegister = 1, .value = money("15,00"), .history = QStringLiteral("SANGRIA UM")});
        seedCashMovement(main, {.id = 2, .cashRegister = 1, .value = money("7,00"), .topUp = true,
                                .history = QStringLiteral("REFORCO UM")});
        seedCashMovement(main, {.id = 3, .cashRegister = 2, .value = money("9,50"), .history = QStringLiteral("SANGRIA DOIS")});
        seedCashMovement(main, {.id = 4, .cashRegister = 3, .value = money("4,00"), .history = QStringLiteral("SANGRIA TRES")});
        fb::Connection local(settingsFor(localDatabase()));
        seedRegisterOpening(local, {.id = 1, .cashRegister = 1, .amount = money("100,00"), .cashier = QStringLiteral("ANA")});
        seedRegisterOpening(local, {.id = 2, .cashRegister = 2, .amount = money("0"), .cashier = QStringLiteral("BRUNO")});
        seedRegisterOpening(local, {.id = 3, .cashRegister = 3, .amount = money("50,00"), .cashier = QStringLiteral("CARLA")});
        seedRegisterOpening(local, {.id = 4, .cashRegister = 4, .amount = money("80,00"), .cashier = QStringLiteral("DIANA")});
    }
    ASSERT_TRUE(startSignedIn());
    const char* managers = "Relatórios Gerenciais";
    // Both registers and their pickers, the kind and the two buttons; registers 1 to 2, withdrawals only.
    const QString withdrawals = run({managers, "Listagem de sangrias/reforços", kWithdrawals, {}, 7,
                                     {"ctrl+a", "=1", "Tab Tab ctrl+a", "=2", "Tab Tab Down Tab space"},
                                     "76-sangrias-reforcos"}, "Cadastros");
    ASSERT_FALSE(HasFailure());
    // Both registers and their pickers, the box and the two buttons; registers 1 to 3, amounts other than zero.
    const QString openings = run({managers, "Listagem abertura dos caixas", kOpenings, {}, 7,
                                  {"ctrl+a", "=1", "Tab Tab ctrl+a", "=3", "Tab Tab space Tab space"},
                                  "78-abertura-caixas"}, "Relatórios");
    ASSERT_FALSE(HasFailure());
    step("leaving: from the tabs one Shift+Tab to the page's last button, Sair Sistema");
    ASSERT_TRUE(press("shift+Tab space"));
    ASSERT_TRUE(ended());

    for (const char* shown : {"SANGRIA UM", "15,00", "SANGRIA DOIS", "9,50"})
        EXPECT_TRUE(withdrawals.contains(QString::fromLatin1(shown))) << shown << '\n' << withdrawals.toStdString();
    EXPECT_FALSE(withdrawals.contains(QStringLiteral("REFORCO UM"))) << "a top-up";
    EXPECT_FALSE(withdrawals.contains(QStringLiteral("SANGRIA TRES"))) << "a register past the range";
    for (const char* shown : {"ANA", "100,00", "CARLA", "50,00"})
        EXPECT_TRUE(openings.contains(QString::fromLatin1(shown))) << shown << '\n' << openings.toStdString();
    EXPECT_FALSE(openings.contains(QStringLiteral("BRUNO"))) << "an opening of zero";
    EXPECT_FALSE(openings.contains(QStringLiteral("DIANA"))) << "a register past the range";
}

INSTANTIATE_TEST_SUITE_P(Screens, CashListings, ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return info.param.tag().toStdString(); });

} // namespace
} // namespace desktop
