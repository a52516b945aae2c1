// The field kit's rule through the declared registers, on a real database: a
// text that does not fit and a number its field does not take are refused
// naming the field and nothing is written; blanks around a text do not count.

#include "foundation/WindowRegistry.h"
#include "registers/Groups.h"
#include "registers/RegisterWindows.h"
#include "registers/UnitCliente.h"
#include "registers/UnitTipos.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

// Drives the group window and the customer window by keystrokes and checks both the message shown
// and the row left in the table. Each test seeds a row, opens and shows its form, retypes fields,
// clicks the save button and queries the table again, so a refusal passes only if the old values
// are still there. Clearing the watcher before a click ties what told() finds to that click. The
// constructor empties the window registry before registering, and the destructor empties it again,
// so no registration outlasts a test.
class FieldKitRegister : public StoreTest {
protected:
    FieldKitRegister()
    {
        windowregistry::clear();
        registerRegisterWindows();
    }
    ~FieldKitRegister() override { windowregistry::clear(); }

    void show(QWidget& form)
    {
        // The form is a window too, so the watcher must pass over it before it appears.
        watcher.ignore(&form);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    static void type(QWidget& form, const char* field, const QString& text)
    {
        auto* e = child<QLineEdit>(form, field);
        e->setFocus();
        // With everything selected the first key replaces the old content; without it the new text
        // would be added to the old.
        e->selectAll();
        QTest::keyClicks(e, text);
        EXPECT_EQ(e->text(), text) << field << ": every key is kept";
    }
    bool told(const QString& text) const { return !watcher.messages().filter(text).isEmpty(); }
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }
};

TEST_F(FieldKitRegister, AGroupNameOnePastItsColumnIsRefusedNamingTheFieldNeverCut)
{
    groups::Group g{0, 3, QStringLiteral("FRIOS")};
    groups::registerTable().insert(main, g);
    TFormTipos form(main);
    show(form);
    type(form, "Edit1", QStringLiteral("3"));
    // type() left the focus on Edit1, so Return goes to the code field and the stored group is
    // loaded; Edit2 showing FRIOS proves it before anything is changed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(100);
    ASSERT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("FRIOS")) << seen();

    const QString twentyOne = QStringLiteral("FRIOS E LATICINIOS FI");
    type(form, "Edit2", twentyOne);
    watcher.clear();
    watcher.setAnswer(QStringLiteral("OK"));
    child<QPushButton>(form, "BitBtn1")->click();
    QTest::qWait(50);
    EXPECT_TRUE(told(QStringLiteral("O campo Nome do grupo/família aceita no máximo 20 caracteres."))) << seen();
    EXPECT_EQ(groups::byCode(main, 3)->nome.trimmed(), QStringLiteral("FRIOS"));

    // Typed as 22 characters, of which the 20 between the blanks are exactly what the column
    // takes.
    type(form, "Edit2", QStringLiteral(" ") + twentyOne.left(20) + QStringLiteral(" "));
    watcher.clear();
    child<QPushButton>(form, "BitBtn1")->click();
    QTest::qWait(50);
    EXPECT_TRUE(told(QStringLiteral("Grupo/família salvo com sucesso."))) << seen();
    EXPECT_EQ(groups::byCode(main, 3)->nome.trimmed(), twentyOne.left(20)) << "blanks around do not count";
}

TEST_F(FieldKitRegister, ACpfTypedWithBlanksIsStoredWholeAndANegativeLimitIsRefused)
{
    customer({.id = 2, .code = 42, .name = QStringLiteral("ANA"), .limit = Currency::fromUnits(100)});
    TFormCliente form({QStringLiteral("42")}, context);
    show(form);
    ASSERT_EQ(child<QLineEdit>(form, "EditNOME")->text(), QStringLiteral("ANA"));
    watcher.setAnswer(QStringLiteral("OK"));

    type(form, "EditTIPOFISJUR", QStringLiteral("J"));
    type(form, "EditCNPJ", QStringLiteral(" 98.765.432/0001-10 "));
    // The CNPJ typed above is acceptable, yet one refused field must stop the whole save, so the
    // CNPJ has to stay empty in the row as well.
    type(form, "EditLIMITE", QStringLiteral("-500,00"));
    watcher.clear();
    child<QPushButton>(form, "SpeedButton6")->click();
    QTest::qWait(50);
    EXPECT_TRUE(told(QStringLiteral("O valor de Limite Crédido ('0'  p/ilimitado) não pode ser negativo."))) << seen();
    const auto refused = main.queryFirst(QStringLiteral("SELECT CNPJ, LIMITE FROM CLIENTES WHERE CODIGO = 42"));
    EXPECT_TRUE(refused->at(0).isNull() || refused->at(0).toString().trimmed().isEmpty());
    EXPECT_EQ(refused->at(1).toCurrency(), Currency::fromUnits(100));

    // Only the limit is typed again: the CNPJ field still holds its blanks from the first attempt,
    // and the untrimmed comparison below shows that they were not stored.
    type(form, "EditLIMITE", QStringLiteral("500,00"));
    watcher.clear();
    child<QPushButton>(form, "SpeedButton6")->click();
    QTest::qWait(50);
    const auto stored = main.queryFirst(QStringLiteral("SELECT CNPJ, LIMITE FROM CLIENTES WHERE CODIGO = 42"));
    EXPECT_EQ(stored->at(0).toString(), QStringLiteral("98.765.432/0001-10")) << seen();
    EXPECT_EQ(stored->at(1).toCurrency(), Currency::fromUnits(500));
}

} // namespace
