/*
 * Drives the TFormSetCup dialog and checks what it leaves in the settings folder and in
 * session.cupom. Most tests follow one path: put files in the folder, construct the form, which
 * loads them, change some boxes, confirm, and read the files again. Files therefore have to be in
 * place before the form is constructed. A save covers Cupom.INI and three companions, imprede.ini,
 * Tecprima.ini and ar5461.INI, and existing files are found whatever the case of their names. The
 * last test leaves the form out and loads CfgCupomValues directly.
 */
#include "support/PrintTestSupport.h"

#include "foundation/UnitSetCup.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

class CupomSetupFiles : public StoreTest {
protected:
    // Runs before any test body builds a form, so the printer list does not depend on the machine
    // running the tests: without printers the form starts on "Informa porta".
    CupomSetupFiles() { useNoPrintSystem(); }

    QString file(const QString& name) const { return QDir(apppaths::settingsFolder()).filePath(name); }

    // Bytes go in untouched, so a test controls line ends and stray blanks itself. The ASSERT
    // leaves only this helper: after a failed open the test goes on without the file.
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A missing file gives a marker text instead of an empty array, so a comparison can tell it
    // from a file that exists but is empty.
    QByteArray bytes(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }


    // Selecting by index emits the combo's change signals when the index differs, so the form
    // reacts as it does to a clerk's choice. An item not in the list fails the test and leaves the
    // combo as it was.
    static void choose(QWidget& form, const char* combo, const QString& item)
    {
        auto* c = child<QComboBox>(form, combo);
        const int index = c->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        c->setCurrentIndex(index);
    }

    static void confirm(QWidget& form) { QTest::mouseClick(child<QPushButton>(form, "BtConfirmar"), Qt::LeftButton); }

};

TEST_F(CupomSetupFiles, ConfirmingUntouchedWithoutFilesWritesTheDefaults)
{
    TFormSetCup form(session);
    // The form itself is kept out of the watcher's count, so the zero expected at the end means
    // that confirming opened no message.
    watcher.ignore(&form);
    form.show();
    EXPECT_EQ(child<QComboBox>(form, "ComboImpressora")->currentText(), QStringLiteral("Informa porta"));
    EXPECT_TRUE(child<QLineEdit>(form, "EditPorta")->isEnabled());
    confirm(form);

    EXPECT_EQ(form.result(), QDialog::Accepted);
    const QByteArray cupom = bytes(QStringLiteral("Cupom.INI"));
    EXPECT_EQ(cupom, GOLDEN("cupom-defaults.ini", cupom));
    // With nothing to store the file is still written, as one empty line.
    EXPECT_EQ(bytes(QStringLiteral("imprede.ini")), QByteArray("\r\n"));
    EXPECT_EQ(bytes(QStringLiteral("Tecprima.ini")), QByteArray("COM1\r\nG\r\n"));
    EXPECT_EQ(bytes(QStringLiteral("ar5461.INI")), QByteArray("00\r\n"));
    EXPECT_EQ(session.cupom, CfgCupomValues());
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

TEST_F(CupomSetupFiles, WithPrintersInstalledTheFirstIsTheDefaultDestination)
{
    // The queues are given out of alphabetical order on purpose: Termica comes first here, yet
    // Laser heads the list and is what an untouched confirm saves as the destination.
    PrivateCups cups({{QStringLiteral("Termica"), QStringLiteral("socket://127.0.0.1:9")},
                      {QStringLiteral("Laser"), QStringLiteral("socket://127.0.0.1:9")}});
    ASSERT_TRUE(cups.ok()) << cups.error().toStdString();
    TFormSetCup form(session);
    auto* list = child<QComboBox>(form, "ComboImpressora");
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    // The print system lists its queues by name.
    EXPECT_EQ(items, (QStringList{QStringLiteral("Laser"), QStringLiteral("Termica"), QStringLiteral("Informa porta"),
                                  QStringLiteral("Nao Imprimir"), QStringLiteral("Visualizar")}));
    EXPECT_FALSE(child<QLineEdit>(form, "EditPorta")->isEnabled());
    EXPECT_TRUE(form.confirmar());
    EXPECT_EQ(readSettingLines(file(QStringLiteral("Cupom.INI"))).value(9), QStringLiteral("Laser"));
}

// Every line the form cannot show is carried over; values outside their
// choices come back to them.
TEST_F(CupomSetupFiles, LoadingNormalisesAndSavingWritesEveryLine)
{
    // Twenty lines, the last one beyond those the program knows, with stray blanks, a lower-case s
    // and a mode of 3 among them. The file names are spelt unlike the defaults, to show that a
    // save goes back to the file found.
    write(QStringLiteral("cupom.ini"), "X\r\n N \r\nD\r\nF\r\ns\r\n 22\r\nT\r\nS\r\n3\r\n Minha Laser \r\n 9\r\nOUTRO\r\nsim\r\n"
                                       "x\r\n/dev/usb/lp1\r\n9\r\n3\r\n12\r\nN\r\nlinha a mais\r\n");
    write(QStringLiteral("TECPRIMA.INI"), "USB\r\nG\r\n");
    write(QStringLiteral("imprede.ini"), "\\\\192.168.0.9\\epson\r\n");
    write(QStringLiteral("ar5461.INI"), " 123 \r\n");
    TFormSetCup form(session);
    // The blanks around the name are trimmed. No such printer is installed here, so the combo has
    // to show a text that is not in its list.
    EXPECT_EQ(child<QComboBox>(form, "ComboImpressora")->currentText(), QStringLiteral("Minha Laser"));
    EXPECT_EQ(child<QComboBox>(form, "ComboFonte")->currentText(), QStringLiteral("9"));
    // The mode stored is 3, neither 1 nor 2, so it falls back to 1.
    EXPECT_EQ(child<QComboBox>(form, "ComboModo")->currentText(), QStringLiteral("1 cupom"));
    EXPECT_EQ(child<QComboBox>(form, "ComboVerificaEstoque")->currentText(), QStringLiteral("Não"));
    EXPECT_EQ(child<QComboBox>(form, "ComboDadosCliente")->currentText(), QStringLiteral("Sim"));
    EXPECT_EQ(child<QComboBox>(form, "ComboPularLinha")->currentText(), QStringLiteral("Não"));
    EXPECT_EQ(child<QComboBox>(form, "ComboAvanco")->currentText(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(form, "EditPorta")->text(), QStringLiteral("/dev/usb/lp1"));
    // The in-memory copy is loaded when the form opens, the mode kept to 1 or 2.
    EXPECT_EQ(session.cupom.flag0, QStringLiteral("X"));
    EXPECT_EQ(session.cupom.printerType, QStringLiteral("D"));
    EXPECT_EQ(session.cupom.printMode, QStringLiteral("1"));
    ASSERT_TRUE(form.confirmar());

    const QByteArray cupom = bytes(QStringLiteral("cupom.ini"));
    EXPECT_EQ(cupom, GOLDEN("cupom-normalised.ini", cupom));
    EXPECT_EQ(bytes(QStringLiteral("TECPRIMA.INI")), QByteArray("USB\r\nG\r\n"));
    EXPECT_EQ(bytes(QStringLiteral("imprede.ini")), QByteArray("\\\\192.168.0.9\\epson\r\n"));
    // Digits are kept once trimmed: " 123 " becomes 123, whereas the 12a of the next test is
    // replaced by 00.
    EXPECT_EQ(bytes(QStringLiteral("ar5461.INI")), QByteArray("123\r\n"));
    // This comparison is case-sensitive, so it would catch a second file created under the default
    // spelling beside cupom.ini.
    EXPECT_FALSE(QDir(apppaths::settingsFolder()).entryList().contains(QStringLiteral("Cupom.INI")));
    // The type loaded as D is T after the save: session.cupom takes what was saved and does not
    // keep what was loaded.
    EXPECT_EQ(session.cupom.printerType, QStringLiteral("T"));
    EXPECT_EQ(session.cupom.customerData, QStringLiteral("S"));
}

TEST_F(CupomSetupFiles, AnOlderShortFileLoadsTheMissingLinesAsDefaults)
{
    // Ten lines, ending at the destination; whatever follows, the port included, has to come from
    // the defaults.
    write(QStringLiteral("Cupom.INI"), "S\r\nS\r\nO\r\nV\r\nS\r\n15\r\nN\r\nN\r\n\r\nVisualizar\r\n");
    // Unlike the USB of the test above, LPT9 is not kept: the save puts COM1 in its place and adds
    // the missing second line.
    write(QStringLiteral("Tecprima.ini"), "LPT9\r\n");
    write(QStringLiteral("ar5461.INI"), "12a\r\n");
    TFormSetCup form(session);
    EXPECT_FALSE(child<QLineEdit>(form, "EditPorta")->isEnabled());
    ASSERT_TRUE(form.confirmar());
    const QByteArray cupom = bytes(QStringLiteral("Cupom.INI"));
    EXPECT_EQ(cupom, GOLDEN("cupom-older-file.ini", cupom));
    EXPECT_EQ(bytes(QStringLiteral("Tecprima.ini")), QByteArray("COM1\r\nG\r\n"));
    EXPECT_EQ(bytes(QStringLiteral("ar5461.INI")), QByteArray("00\r\n"));
}

TEST_F(CupomSetupFiles, TheChoicesOfTheFormAreWritten)
{
    TFormSetCup form(session);
    watcher.ignore(&form);
    form.show();
    choose(form, "ComboVerificaEstoque", QStringLiteral("Sim"));
    choose(form, "ComboDadosCliente", QStringLiteral("Sim"));
    choose(form, "ComboModo", QStringLiteral("2 Papel A4"));
    choose(form, "ComboAvanco", QStringLiteral("7"));
    choose(form, "ComboPularLinha", QStringLiteral("Não"));
    choose(form, "ComboFonte", QStringLiteral("12"));
    auto* printer = child<QComboBox>(form, "ComboImpressora");
    // Selecting everything first makes the typed name replace the current text instead of joining
    // it.
    printer->lineEdit()->selectAll();
    typeText(printer->lineEdit(), QStringLiteral("Impressora Não Instalada"));
    auto* port = child<QLineEdit>(form, "EditPorta");
    EXPECT_FALSE(port->isEnabled());
    confirm(form);

    const QStringList lines = readSettingLines(file(QStringLiteral("Cupom.INI")));
    // Has to stop the test on failure, as the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(lines.size(), cupomini::LineCount);
    EXPECT_EQ(lines[cupomini::CheckStock], QStringLiteral("S"));
    EXPECT_EQ(lines[cupomini::CustomerData], QStringLiteral("S"));
    EXPECT_EQ(lines[cupomini::PrintMode], QStringLiteral("2"));
    EXPECT_EQ(lines[cupomini::PaperAdvance], QStringLiteral("7"));
    EXPECT_EQ(lines[cupomini::SkipLine], QStringLiteral("N"));
    EXPECT_EQ(lines[cupomini::FontSize], QStringLiteral("12"));
    EXPECT_EQ(lines[cupomini::Destination], QStringLiteral("Impressora Não Instalada"));
    // The port box is disabled at this point, but its text is saved all the same.
    EXPECT_EQ(lines[cupomini::Port], QStringLiteral("LPT1"));
    EXPECT_EQ(session.cupom.checkStock, QStringLiteral("S"));
    EXPECT_EQ(session.cupom.printMode, QStringLiteral("2"));
}

TEST_F(CupomSetupFiles, ThePortFieldIsOpenOnlyForInformaPortaAndAlwaysSaved)
{
    TFormSetCup form(session);
    watcher.ignore(&form);
    form.show();
    auto* port = child<QLineEdit>(form, "EditPorta");
    ASSERT_TRUE(port->isEnabled());
    // Typed while the box is open, COM2 has to survive the box being disabled, enabled and
    // disabled again before the save.
    port->setText(QStringLiteral("COM2"));
    choose(form, "ComboImpressora", QStringLiteral("Visualizar"));
    EXPECT_FALSE(port->isEnabled());
    choose(form, "ComboImpressora", QStringLiteral("Informa porta"));
    EXPECT_TRUE(port->isEnabled());
    choose(form, "ComboImpressora", QStringLiteral("Nao Imprimir"));
    ASSERT_TRUE(form.confirmar());
    const QStringList lines = readSettingLines(file(QStringLiteral("Cupom.INI")));
    EXPECT_EQ(lines.value(cupomini::Destination), QStringLiteral("Nao Imprimir"));
    EXPECT_EQ(lines.value(cupomini::Port), QStringLiteral("COM2"));
}

TEST_F(CupomSetupFiles, ChoiceListsIgnoreTypedCharacters)
{
    TFormSetCup form(session);
    watcher.ignore(&form);
    form.show();
    auto* stock = child<QComboBox>(form, "ComboVerificaEstoque");
    auto* advance = child<QComboBox>(form, "ComboAvanco");
    stock->setFocus();
    // A plain combo box would jump to "Sim" on this key through its keyboard search; here the
    // choice must stay.
    QTest::keyClicks(stock, QStringLiteral("S"));
    EXPECT_EQ(stock->currentText(), QStringLiteral("Não"));
    QTest::keyClicks(advance, QStringLiteral("5"));
    EXPECT_EQ(advance->currentText(), QStringLiteral("0"));
    // The arrows still move the choice, from 0 to 1, so the list stays usable from the keyboard.
    QTest::keyClick(advance, Qt::Key_Down);
    EXPECT_EQ(advance->currentText(), QStringLiteral("1"));
}

TEST_F(CupomSetupFiles, AFileThatCannotBeWrittenStopsTheSaveThere)
{
    // A folder where Cupom.INI should be: it cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("Cupom.INI"))));
    TFormSetCup form(session);
    watcher.ignore(&form);
    form.show();
    confirm(form);
    ASSERT_EQ(watcher.messages().size(), 1);
    // Only the start is compared; the text after the last line break is left open.
    EXPECT_TRUE(watcher.messages()[0].startsWith(QStringLiteral("ATENÇÃO\nNão foi possível gravar o arquivo Cupom.INI.\n")))
        << watcher.messages()[0].toStdString();
    // A failed save leaves the form open and not accepted, so the choices made are still there for
    // another try.
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The companions come first and stay written.
    EXPECT_EQ(bytes(QStringLiteral("Tecprima.ini")), QByteArray("COM1\r\nG\r\n"));
    EXPECT_EQ(session.cupom, CfgCupomValues());
}

TEST_F(CupomSetupFiles, ClosingWithoutConfirmarWritesNothing)
{
    TFormSetCup form(session);
    watcher.ignore(&form);
    form.show();
    // A change is pending when the form is rejected, so a form that saved on closing would leave a
    // file behind. The empty folder also shows that opening the form writes nothing.
    choose(form, "ComboVerificaEstoque", QStringLiteral("Sim"));
    form.reject();
    EXPECT_TRUE(QDir(apppaths::settingsFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(CupomSetupFiles, TheInMemoryCopyComesFromTheFileOrTheDefaults)
{
    // Set beforehand so that the load has a value to replace; without a file the result must equal
    // a freshly built CfgCupomValues.
    session.cupom.customerData = QStringLiteral("S");
    session.cupom = CfgCupomValues::load();
    EXPECT_EQ(session.cupom, CfgCupomValues());

    // An empty line and one of blanks only both count as missing: the second line gives the
    // default S and the sixth the default 15, while the lines around them keep what is stored.
    write(QStringLiteral("CUPOM.INI"), "N\r\n\r\nJ\r\nV\r\nS\r\n  \r\nS\r\nS\r\n2\r\n");
    session.cupom = CfgCupomValues::load();
    EXPECT_EQ(session.cupom.flag0, QStringLiteral("N"));
    EXPECT_EQ(session.cupom.flag1, QStringLiteral("S"));
    EXPECT_EQ(session.cupom.printerType, QStringLiteral("J"));
    EXPECT_EQ(session.cupom.checkStock, QStringLiteral("S"));
    EXPECT_EQ(session.cupom.value5, QStringLiteral("15"));
    EXPECT_EQ(session.cupom.customerData, QStringLiteral("S"));
    EXPECT_EQ(session.cupom.printMode, QStringLiteral("2"));
    EXPECT_EQ(cupomini::line(cupomini::CheckStock, QStringLiteral("N")), QStringLiteral("S"));
    // The file ends before the port line, so the fallback passed in comes back. The call above
    // passes N but gets the stored S, as its line exists.
    EXPECT_EQ(cupomini::line(cupomini::Port, QStringLiteral("LPT1")), QStringLiteral("LPT1"));
}

} // namespace
