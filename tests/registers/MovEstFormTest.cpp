#include "registers/StockMovement.h"
#include "registers/UnitMovEst.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

class MovEstForm : public StoreTest {
protected:
    MovEstForm()
    {
        product({.id = 1, .code = QStringLiteral("000042"), .name = QStringLiteral("CAFE"), .price = money("9"),
                 .cost = money("6")});
        product({.id = 2, .code = QStringLiteral("000043"), .name = QStringLiteral("CAMISA"), .price = money("30"),
                 .cost = money("10"), .grid = true});
        form.show();
        watcher.ignore(&form);
        QTest::qWait(20);
    }

    QLineEdit* edit(const char* name) { return child<QLineEdit>(form, name); }
    // The field typed over and left by Tab, as the user leaves it.
    void fill(const char* name, const QString& text)
    {
        // Back from a message window, as the user is.
        if (!form.isActiveWindow()) {
            form.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        }
        QLineEdit* e = edit(name);
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        if (!text.isEmpty())
            QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        QTest::qWait(20);
    }
    int ledgerRows()
    {
        return int(main.query(QStringLiteral("SELECT ID FROM ESTFIC")).size());
    }
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }

    TFormMovEst form{main};
};

TEST_F(MovEstForm, RefusalsNameTheFieldAndWriteNothing)
{
    const struct {
        const char* field;
        const char* typed;
        QString message;
    } cases[] = {
        {"MaskEdit2", "", stockmovement::kKindRequired},
        {"MaskEdit1", "", stockmovement::kDateOrQuantity},
        {"MaskEdit1", "3112", QStringLiteral("A Data do movimento não é uma data válida.")},
        {"Edit3", "", stockmovement::kDateOrQuantity},
        {"Edit3", "dez", QStringLiteral("O valor de Quantidade não é um número válido.")},
        {"Edit4", "abc", QStringLiteral("O valor de Custo não é um número válido.")},
        {"Edit4", "", QStringLiteral("O valor de Custo não é um número válido.")},
        {"Edit5", "1,2,3", QStringLiteral("O valor de Venda não é um número válido.")},
        {"Edit7", "NF12", QStringLiteral("O valor de Nota Fiscal não é um número válido.")},
    };
    for (const auto& c : cases) {
        fill("Edit1", QStringLiteral("42"));
        ASSERT_EQ(child<QLabel>(form, "Label2")->text(), QStringLiteral("CAFE")) << seen();
        fill("MaskEdit1", QStringLiteral("101226"));
        fill("MaskEdit2", QStringLiteral("1"));
        fill("Edit3", QStringLiteral("10"));
        fill("Edit4", QStringLiteral("8"));
        fill(c.field, QString::fromLatin1(c.typed));
        watcher.clear();
        child<QPushButton>(form, "SpeedButton6")->click();
        QTest::qWait(20);
        ASSERT_FALSE(watcher.messages().isEmpty()) << c.field << " " << c.typed;
        EXPECT_TRUE(watcher.messages().last().contains(c.message)) << c.field << " '" << c.typed << "': " << seen();
        EXPECT_EQ(form.focusWidget(), edit(c.field)) << c.field << ": the focus is where the correction goes";
        EXPECT_EQ(ledgerRows(), 0) << c.field;
    }
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT CUSTO FROM PRODUTOS WHERE CODIGO = '000042'"))->at(0).toCurrency(),
              money("6"));
}

TEST_F(MovEstForm, TheFormFollowsTheProductAndTheKindOfMovement)
{
    fill("Edit1", QStringLiteral("99"));
    ASSERT_FALSE(watcher.messages().isEmpty());
    EXPECT_TRUE(watcher.messages().last().contains(stockmovement::kProductNotFound)) << seen();
    EXPECT_EQ(edit("Edit1")->text(), QStringLiteral("000099"));

    fill("Edit1", QStringLiteral("43"));
    EXPECT_EQ(child<QLabel>(form, "Label2")->text(), QStringLiteral("CAMISA"));
    EXPECT_EQ(edit("Edit4")->text(), QStringLiteral("10,00"));
    EXPECT_EQ(edit("Edit5")->text(), QStringLiteral("30,00"));
    EXPECT_FALSE(edit("Edit3")->isVisible()) << "a grid product is moved cell by cell";
    EXPECT_TRUE(child<QPushButton>(form, "Button1")->isVisible());

    fill("MaskEdit2", QStringLiteral("0"));
    EXPECT_EQ(child<QLabel>(form, "Label11")->text(), QStringLiteral("Saida"));
    EXPECT_FALSE(edit("Edit4")->isVisible());
    EXPECT_FALSE(edit("Edit6")->isVisible());
    EXPECT_FALSE(edit("MaskEdit3")->isEnabled());
    fill("MaskEdit2", QStringLiteral("1"));
    EXPECT_EQ(child<QLabel>(form, "Label11")->text(), QStringLiteral("Entrada"));
    EXPECT_TRUE(edit("Edit4")->isVisible());
    EXPECT_TRUE(edit("MaskEdit3")->isEnabled());

    // "ENTRADAS NF" opens the incoming invoice.
    watcher.clear();
    child<QPushButton>(form, "SpeedButton5")->click();
    EXPECT_TRUE(watcher.windowNames().contains(QStringLiteral("FormNFEntrada")));
}

TEST_F(MovEstForm, ThePercentageProposesTheSalePriceAndIsKept)
{
    fill("Edit1", QStringLiteral("42"));
    fill("Edit4", QStringLiteral("10"));
    fill("Edit8", QStringLiteral("50"));
    EXPECT_EQ(edit("Edit5")->text(), QStringLiteral("15,00"));
    EXPECT_EQ(stockmovement::salePercent(main), 50);

    // 0 means "do not calculate": the price stays.
    fill("Edit5", QStringLiteral("11,90"));
    fill("Edit8", QStringLiteral("0"));
    EXPECT_EQ(edit("Edit5")->text(), QStringLiteral("11,90"));
    EXPECT_EQ(stockmovement::salePercent(main), 0);

    // A text that is not a number is refused and the stored percentage stays.
    watcher.clear();
    fill("Edit8", QStringLiteral("abc"));
    ASSERT_FALSE(watcher.messages().isEmpty());
    EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("Calcular Preço Venda"))) << seen();
    EXPECT_EQ(stockmovement::salePercent(main), 0);
}

} // namespace
