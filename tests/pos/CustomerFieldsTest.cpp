#include "pos/UnitFatura.h"

#include "foundation/AppPaths.h"
#include "foundation/Session.h"
#include "foundation/TabPedido.h"
#include "support/ModalWatcher.h"
#include "support/TestDatabases.h"
#include "support/Money.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

using namespace testing_support;

namespace {

class CustomerFields : public ::testing::Test {
protected:
    CustomerFields()
        : main(settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb"))))),
          local(settingsFor(copyLocalDatabase(dir.file(QStringLiteral("l.fdb")))))
    {
        savedBase = AppPaths::baseFolder();
        AppPaths::setBaseFolder(dir.file(QStringLiteral("loja")));
        QDir().mkpath(AppPaths::settingsFolder());
        for (const char* table : {"CLIENTES", "VENDEDOR", "FORMAPAGA", "RECARQ"})
            main.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        customer(1, 1, "VENDA CONSUMIDOR", "0");
        customer(2, 7, "MARIA DAS DORES", "1000");
        customer(3, 8, "JOSE SEM LIMITE", "0");
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 1, 'LOJA')"));
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (2, 4, 'ANA')"));
        main.execute(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME) VALUES (1, 1, 'DINHEIRO')"));
        main.execute(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME) VALUES (2, 3, 'CARTAO')"));
        // Customer 7: 300 and 150 open, 50 settled without due date (a credit), 999 paid.
        receivable(1, 7, "300", false, true);
        receivable(2, 7, "150", false, true);
        receivable(3, 7, "50", true, false);
        receivable(4, 7, "999", true, true);
        receivable(5, 8, "80", false, true);
    }
    ~CustomerFields() override { AppPaths::setBaseFolder(savedBase); }

    void customer(int id, int code, const char* name, const char* limit)
    {
        main.execute(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, LIMITE) VALUES (:I, :C, :N, :L)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("C"), code},
                      {QStringLiteral("N"), QString::fromUtf8(name)},
                      {QStringLiteral("L"), money(limit)}});
    }

    void receivable(int id, int code, const char* value, bool settled, bool dueDate)
    {
        const QDate day(2024, 5, 10);
        main.execute(QStringLiteral("INSERT INTO RECARQ (ID, CODIGO, EMISSAO, VALOR, BAIXA, VENCIMENTO) "
                                    "VALUES (:I, :C, :E, :V, :B, :D)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("C"), code},
                      {QStringLiteral("E"), day},
                      {QStringLiteral("V"), money(value)},
                      {QStringLiteral("B"), settled ? fb::Value(day) : fb::Value()},
                      {QStringLiteral("D"), dueDate ? fb::Value(day.addDays(30)) : fb::Value()}});
    }

    std::unique_ptr<TFormFatura> showForm()
    {
        auto form = std::make_unique<TFormFatura>(main, local, sale);
        watcher.ignore(form.get());
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    TempDir dir;
    fb::Connection main;
    fb::Connection local;
    TabPedido sale;
    ModalWatcher watcher;
    QString savedBase;
};

TEST_F(CustomerFields, TheCustomerLookUpFillsTheNameAndTheAvailableCredit)
{
    const struct {
        const char* typed;
        const char* code;
        const char* name;
        const char* credit;
        const char* message; // empty: none
    } cases[] = {
        {"7", "7", "MARIA DAS DORES  (L R$ 600,00 )", "600,00", ""},
        {"0008", "8", "JOSE SEM LIMITE  (L R$ 0 )", "0", ""},
        {"abc", "1", "VENDA CONSUMIDOR  (L R$ 0 )", "0", ""},
        {"99", "01", "CONSUMIDOR  (L R$ 0 )", "0", "ATENÇÃO\n Cliente não Localizado.... "},
    };
    const auto form = showForm();
    for (const auto& c : cases) {
        const int before = watcher.messages().size();
        form->Cliente->setText(QString::fromUtf8(c.typed));
        form->VerDebito->click();
        EXPECT_EQ(form->Cliente->text(), QString::fromUtf8(c.code)) << c.typed;
        EXPECT_EQ(form->NomeCliente->text(), QString::fromUtf8(c.name)) << c.typed;
        EXPECT_EQ(form->Label25->text(), QString::fromUtf8(c.credit)) << c.typed;
        EXPECT_EQ(watcher.messages().mid(before).join(u'|'), QString::fromUtf8(c.message)) << c.typed;
    }
}

// Leaving a field runs its check; the focus event is sent straight to the field.
void leave(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

TEST_F(CustomerFields, LeavingTheSellerAndPaymentFieldsChecksThem)
{
    const struct {
        bool seller;
        const char* typed;
        const char* code;
        const char* name;
        const char* message; // empty: none
    } cases[] = {
        {true, "4", "4", "ANA", ""},
        {true, "99", "01", "LOJA", "ATENÇÃO\n Vendedor não Localizado.... "},
        {true, "x", "1", "LOJA", ""},
        {false, "3", "3", "CARTAO", ""},
        {false, "99", "01", "DINHEIRO", ""},
        {false, "abc", "01", "DINHEIRO", ""},
    };
    const auto form = showForm();
    for (const auto& c : cases) {
        const int before = watcher.messages().size();
        QLineEdit* field = c.seller ? form->Vendedor : form->fpagto;
        QLabel* name = c.seller ? form->NomeVendedor : form->Nomefpagto;
        field->setText(QString::fromUtf8(c.typed));
        leave(field);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.code)) << c.typed;
        EXPECT_EQ(name->text(), QString::fromUtf8(c.name)) << c.typed;
        EXPECT_EQ(watcher.messages().mid(before).join(u'|'), QString::fromUtf8(c.message)) << c.typed;
    }
}

} // namespace
