/*
 * Drives the order-choosing window through its widgets, against a store that holds three orders in
 * different stages. The tests build the form, show it, click or type, and then read the grid and
 * the texts the watcher has recorded. Windows opened by the form are met by the watcher, so an
 * answer has to be prepared before the click that needs it. The expected lists depend on the
 * orders inserted by the fixture's constructor.
 */
#include "orders/UnitImpServ.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace testing_support;

namespace {

// Orders 10 (stage 1, ZECA), 11 (no stage, ANA), 12 (stage 8, BRUNO).
class ServiceOrderChooser : public StoreTest {
protected:
    ServiceOrderChooser()
    {
        const struct {
            int code;
            const char *status, *customer;
        } orders[] = {{10, "1", "ZECA"}, {11, "", "ANA"}, {12, "8", "BRUNO"}};
        // NULLIF turns the empty status of order 11 into NULL, so that order really has no stage.
        // ID and CODIGO take the same bound number.
        for (const auto& o : orders)
            main.execute(QStringLiteral("INSERT INTO ORDSERVICO (ID, CODIGO, STATUS, CLIENTE, EQUIPAMENTO) "
                                        "VALUES (:ID, :ID, NULLIF(:STATUS, ''), :CLIENTE, 'CELULAR')"),
                         {{QStringLiteral("ID"), o.code}, {QStringLiteral("STATUS"), QString::fromLatin1(o.status)},
                          {QStringLiteral("CLIENTE"), QString::fromLatin1(o.customer)}});
    }
    void show(QWidget& form)
    {
        // The form is excluded before it becomes visible, so that the record is about the windows
        // it opens and not about itself.
        watcher.ignore(&form);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    static QStringList listed(QWidget& form)
    {
        auto* grid = child<QTableView>(form, "DBGrid1");
        QStringList out;
        // Rows are read from top to bottom, so a comparison checks the sorting as well as the
        // content.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, 0).data().toString();
        return out;
    }
    // The answer typed into the search's input window.
    void answerSearchWith(const QString& answer)
    {
        // The answer is captured by value because the handler runs after this function has
        // returned, once the input window appears.
        watcher.handle(QStringLiteral("FormMensInput"), [answer](QWidget* w) {
            child<QLineEdit>(w, "editBox")->setText(answer);
            child<QPushButton>(w, "confirmButton")->click();
        });
    }
    // The messages shown (without their title), leaving out the input window and the preview.
    QStringList told() const
    {
        // Names and messages are matched by index. Each message is copied first, since remove()
        // edits the string in place.
        QStringList out;
        for (int i = 0; i < watcher.windowNames().size(); ++i)
            if (!QStringList{QStringLiteral("FormMensInput"), QStringLiteral("ReportPreview")}.contains(
                    watcher.windowNames()[i]))
                out << QString(watcher.messages()[i]).remove(QStringLiteral("ATENÇÃO\n"));
        return out;
    }
};

TEST_F(ServiceOrderChooser, ListsTheOpenOrdersInEitherOrderAndTheNumberFollowsTheRow)
{
    TFormImpServ form(context);
    show(form);
    // Order 12 is at stage 8 and stays out, while order 11, with a NULL stage, counts as open.
    EXPECT_EQ(listed(form), (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("10"));

    // By customer, ANA (11) comes before ZECA (10), so the list turns round. Down then ends on the
    // second row, which is order 10.
    child<QRadioButton>(form, "RadioCliente")->click();
    EXPECT_EQ(listed(form), (QStringList{QStringLiteral("11"), QStringLiteral("10")}));
    auto* grid = child<QTableView>(form, "DBGrid1");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("10"));
}

// A concluded order is not listed but found by its number; a number nobody
// holds is told and the open orders come back; a text is refused.
TEST_F(ServiceOrderChooser, TheSearchFindsAnyOrderByItsNumber)
{
    TFormImpServ form(context);
    show(form);
    const struct {
        const char* answer;
        QStringList listed;
        QStringList told;
    } cases[] = {
        {"12", {QStringLiteral("12")}, {}},
        {"99", {QStringLiteral("10"), QStringLiteral("11")}, {QStringLiteral("Ordem de servico nao encontrada.")}},
        {"abc", {QStringLiteral("10"), QStringLiteral("11")}, {QStringLiteral("Informe um numero de ordem valido.")}},
        {"0", {QStringLiteral("10"), QStringLiteral("11")}, {QStringLiteral("Informe um numero de ordem valido.")}},
    };
    // One form serves all the cases, so "99" also shows that a list narrowed to order 12 goes back
    // to 10 and 11.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        child<QRadioButton>(form, "RadioNumero")->click();
        watcher.clear();
        answerSearchWith(QString::fromLatin1(c.answer));
        child<QPushButton>(form, "BtnLocalizar")->click();
        EXPECT_EQ(listed(form), c.listed);
        EXPECT_EQ(told(), c.told);
    }
}

// GERAR RELATÓRIO: no valid number refused before anything is read; a number
// typed that no order holds is told; an order found opens the preview.
TEST_F(ServiceOrderChooser, PrintingTakesTheTypedNumber)
{
    TFormImpServ form(context);
    show(form);
    const struct {
        const char* typed;
        QStringList told;
        bool preview;
    } cases[] = {
        {"", {QStringLiteral("Informe uma ordem de servico valida.")}, false},
        {"x1", {QStringLiteral("Informe uma ordem de servico valida.")}, false},
        {"98", {QStringLiteral("Ordem de servico nao encontrada.")}, false},
        {"12", {}, true},
    };
    // Order 12 is not among the open orders in the grid, yet it prints, because the number comes
    // from Edit1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        watcher.clear();
        child<QLineEdit>(form, "Edit1")->setText(QString::fromLatin1(c.typed));
        child<QPushButton>(form, "BtnGerar")->click();
        // Events are processed for a moment so that a window opened after the click returns is
        // recorded too.
        QTest::qWait(50);
        EXPECT_EQ(watcher.windowNames().contains(QStringLiteral("ReportPreview")), c.preview);
        EXPECT_EQ(told(), c.told);
        EXPECT_TRUE(child<QPushButton>(form, "BtnGerar")->isEnabled());
    }
}

} // namespace
