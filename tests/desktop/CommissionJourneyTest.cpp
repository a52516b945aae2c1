// The seller commission report from the ribbon by keyboard only: the registers
// and the fixed rate typed, the report previewed, saved as text and read
// against the sales seeded.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

using namespace testing_support;

namespace desktop {
namespace {

const QString kForm = QStringLiteral("^Relatório de comissão —");
const QString kPreview = QStringLiteral("^Relatório de comissão de vendedores");
const QString kSaveReport = QStringLiteral("^Salvar relatório");

// A sale line of the ledger as the closes write it.
void ledgerLine(fb::Connection& main, const char* code, const char* history, const char* quantity, const char* price,
                int seller, int caixa, std::int64_t nota, const QDate& day)
{
    seedLedger(main, {.code = QString::fromLatin1(code), .date = day, .history = QString::fromLatin1(history),
                      .out = money(quantity), .price = money(price), .seller = seller, .cashRegister = caixa,
                      .terminal = 1, .invoice = nota});
}

TEST_P(DesktopJourney, CommissionReportIsPreviewedByKeyboardOnly)
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedSeller(main, {.id = 1, .code = 7, .name = QStringLiteral("MARIA")});
        seedSeller(main, {.id = 2, .code = 8, .name = QStringLiteral("JOAO")});
        // MARIA: 3 x 10,00 with 3,00 off the sale; JOAO: a line of 4,00 at a tenth off (credit close),
        // and a kit whose component row pays nothing.
        seedSale(main, {.id = 1, .receipt = 30001, .cashRegister = 3, .date = yesterday, .seller = 7,
                        .value = money("30,00"), .discount = 3.0});
        ledgerLine(main, "000123", "Cli:1", "3", "10,00", 7, 3, 30001, yesterday);
        seedSale(main, {.id = 2, .receipt = 30002, .cashRegister = 3, .date = yesterday, .seller = 8,
                        .value = money("18,00")});
        ledgerLine(main, "000456", "DSC:0,100  Cli:1", "5", "4,00", 8, 3, 30002, yesterday);
        ledgerLine(main, "/K1", "KIT: CESTA", "1", "2,00", 8, 3, 30002, yesterday);
        ledgerLine(main, "000789", "KIT: K1CESTA", "1", "9,99", 8, 3, 30002, yesterday);
        // Another register's sale, outside the range typed.
        seedSale(main, {.id = 3, .receipt = 90001, .cashRegister = 9, .date = yesterday, .seller = 7,
                        .value = money("77,70")});
        ledgerLine(main, "000123", "Cli:1", "7", "11,10", 7, 9, 90001, yesterday);
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Relatórios, Relatórios Gerenciais, Comissão vendedor");
    ASSERT_TRUE(ribbonMenuFromTabs("Relatórios", "Relatórios Gerenciais", "Comissão vendedor"));
    Window form;
    ASSERT_TRUE(keyboardIn(kForm, &form));
    picture("90-comissao");

    step("registers 1 to 3, a fixed 5 %, Enter to GERAR RELATÓRIO and Enter");
    ASSERT_TRUE(mnemonic("alt+i"));
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("1"));
    ASSERT_TRUE(mnemonic("alt+f"));
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("3"));
    ASSERT_TRUE(mnemonic("alt+x"));
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("5"));
    picture("91-comissao-preenchida");
    ASSERT_TRUE(press("Return Return"));
    Window preview;
    ASSERT_TRUE(keyboardIn(kPreview, &preview, form.id));
    picture("92-comissao-previa");

    step("the preview saved as text");
    // The page buttons of a one-page report are off: page width, whole page, print, save.
    ASSERT_TRUE(press("Tab Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kSaveReport));
    const QString path = QDir(m_base).filePath(QStringLiteral("comissao.txt"));
    ASSERT_TRUE(type(path.toUtf8().constData()));
    ASSERT_TRUE(press("Return"));
    QFile file(path);
    for (QDeadlineTimer wait(5000); !file.exists() && !wait.hasExpired();)
        QThread::msleep(100);
    QThread::msleep(200); // written whole
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString text = QString::fromUtf8(file.readAll());

    step("back: Esc from the preview and from the form, Sair Sistema");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kForm, nullptr, preview.id));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(backToTabs("Relatórios", "Relatórios Gerenciais"));
    ASSERT_TRUE(press("shift+Tab space"));
    ASSERT_TRUE(ended());

    // MARIA: 30,00 less a tenth, 5 %. JOAO: 20,00 less a tenth and the kit's 2,00, 5 %.
    for (const char* shown : {"VENDEDOR 000007 - MARIA", "27,00", "1,35", "VENDEDOR 000008 - JOAO", "18,00", "0,90",
                              "2,00", "0,10", "20,00", "1,00", "47,00", "2,35"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << '\n' << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("9,99"))) << "a kit component";
    EXPECT_FALSE(text.contains(QStringLiteral("90001"))) << "a register past the range";
}

} // namespace
} // namespace desktop
