/*
 * Checks the dialog TFormSConfBal, which edits two columns of the company row: the label layout in
 * CONFIGBALANCA and the yes or no answer in USARBALANCA. A test stores a starting state, builds
 * the form, which reads that state when it is constructed, moves the radio buttons and clicks
 * Confirmar or Retornar. The row is then read again over the same connection, so the checks see
 * what was really stored and not what the form shows.
 */
#include "foundation/UnitSConfBal.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

using namespace testing_support;

namespace {

class ScaleLabelSetup : public StoreTest {
protected:
    // There is no WHERE, and nothing is inserted: the company row must already exist, and the form
    // must be built after this call to see the values.
    void store(const fb::Value& layout, const fb::Value& use)
    {
        db.execute(QStringLiteral("UPDATE EMPRESA SET CONFIGBALANCA = :C, USARBALANCA = :U"),
                   {{QStringLiteral("C"), layout}, {QStringLiteral("U"), use}});
    }

    // The result is dereferenced unchecked, so this may be called only while EMPRESA has a row;
    // the test that deletes the row counts the rows first.
    fb::Row company() { return *db.queryFirst(QStringLiteral("SELECT CONFIGBALANCA, USARBALANCA FROM EMPRESA")); }
    int companyRows() { return db.query(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).front().at(0).toInt(); }

    static QRadioButton* radio(QWidget& form, const QString& name)
    {
        auto* r = form.findChild<QRadioButton*>(name);
        // ASSERT_NE would not compile here, because it returns without a value and this function
        // returns a pointer.
        EXPECT_NE(r, nullptr) << name.toStdString();
        return r;
    }
    static QRadioButton* layoutRadio(QWidget& form, int i) { return radio(form, QStringLiteral("RadioConfig%1").arg(i)); }
    static void click(QWidget& form, const char* name)
    {
        form.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }

    fb::Connection& db = main;
};

// A missing layout opens as 0, while 9, for which there is no button, leaves all six unchecked and
// is reported as -1. Only S selects RadioSim; N, X and a null all select RadioNao.
TEST_F(ScaleLabelSetup, OpensWithTheStoredLayoutAndAnswer)
{
    const struct {
        fb::Value layout;
        fb::Value use;
        int checked;
        bool sim;
    } cases[] = {
        {3, QStringLiteral("S"), 3, true},
        {5, QStringLiteral("N"), 5, false},
        {fb::Value(), QStringLiteral(""), 0, false},
        {fb::Value(), fb::Value(), 0, false},
        {1, QStringLiteral("X"), 1, false},
        {9, QStringLiteral("S"), -1, true},
    };
    for (const auto& c : cases) {
        store(c.layout, c.use);
        TFormSConfBal form(db);
        EXPECT_EQ(form.chosenLayout(), c.checked) << c.checked;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(layoutRadio(form, i)->isChecked(), i == c.checked) << i;
        EXPECT_EQ(radio(form, QStringLiteral("RadioSim"))->isChecked(), c.sim);
        EXPECT_EQ(radio(form, QStringLiteral("RadioNao"))->isChecked(), !c.sim);
    }
}

TEST_F(ScaleLabelSetup, ConfirmarStoresTheChoiceAndCloses)
{
    store(0, QStringLiteral("S"));
    TFormSConfBal form(db);
    watcher.ignore(&form);
    form.show();
    layoutRadio(form, 4)->setChecked(true);
    radio(form, QStringLiteral("RadioNao"))->setChecked(true);
    click(form, "BtConfirmar");

    EXPECT_EQ(company()[QStringLiteral("CONFIGBALANCA")].toInt(), 4);
    EXPECT_EQ(company()[QStringLiteral("USARBALANCA")].toString(), QStringLiteral("N"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    // The form itself is ignored by the watcher, so zero windows means that saving brought up no
    // message.
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

TEST_F(ScaleLabelSetup, RetornarLeavesTheCompanyRowAsItWas)
{
    store(2, QStringLiteral("S"));
    TFormSConfBal form(db);
    watcher.ignore(&form);
    form.show();
    layoutRadio(form, 5)->setChecked(true);
    radio(form, QStringLiteral("RadioNao"))->setChecked(true);
    click(form, "BtRetornar");

    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(company()[QStringLiteral("CONFIGBALANCA")].toInt(), 2);
    EXPECT_EQ(company()[QStringLiteral("USARBALANCA")].toString(), QStringLiteral("S"));
}

TEST_F(ScaleLabelSetup, ADatabaseErrorIsShownAndTheChoiceStaysOnScreen)
{
    store(0, QStringLiteral("S"));
    TFormSConfBal form(db);
    db.execute(QStringLiteral("CREATE EXCEPTION E_SEM_GRAVAR 'gravação recusada'"));
    db.execute(QStringLiteral("CREATE TRIGGER T_SEM_GRAVAR FOR EMPRESA BEFORE UPDATE OR INSERT AS BEGIN "
                              "EXCEPTION E_SEM_GRAVAR; END"));
    // store() has already run an UPDATE of EMPRESA on this connection. Clearing the cache keeps a
    // statement prepared before the trigger existed from being used again.
    db.clearStatementCache();
    watcher.ignore(&form);
    form.show();
    layoutRadio(form, 4)->setChecked(true);
    click(form, "BtConfirmar");

    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("A configuração da etiqueta não foi gravada.")));
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("gravação recusada")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.chosenLayout(), 4);
    // The refused update must leave the stored 0 alone while the form still holds the 4, so the
    // user can try again without choosing anew.
    EXPECT_EQ(company()[QStringLiteral("CONFIGBALANCA")].toInt(), 0);
    form.reject();
}

// The trigger-free insert path: with no row to read, the form opens on layout 0, and Confirmar has
// to add a row because an UPDATE alone would change nothing.
TEST_F(ScaleLabelSetup, WithoutACompanyRowTheChoiceIsStoredInANewOne)
{
    db.execute(QStringLiteral("DELETE FROM EMPRESA"));
    TFormSConfBal form(db);
    EXPECT_EQ(form.chosenLayout(), 0);
    layoutRadio(form, 2)->setChecked(true);
    radio(form, QStringLiteral("RadioSim"))->setChecked(true);
    click(form, "BtConfirmar");

    ASSERT_EQ(companyRows(), 1);
    EXPECT_EQ(company()[QStringLiteral("CONFIGBALANCA")].toInt(), 2);
    EXPECT_EQ(company()[QStringLiteral("USARBALANCA")].toString(), QStringLiteral("S"));
}

TEST_F(ScaleLabelSetup, AStoredLayoutOutsideTheListIsNotReplacedUnasked)
{
    // With 9 stored no layout button is checked, so Confirmar has nothing to save and must ask for
    // a choice instead of writing 0 or -1 over the 9.
    store(9, QStringLiteral("S"));
    TFormSConfBal form(db);
    watcher.ignore(&form);
    form.show();
    click(form, "BtConfirmar");

    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Escolha a configuração da etiqueta.")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(company()[QStringLiteral("CONFIGBALANCA")].toInt(), 9);
    form.reject();
}

} // namespace
