/*
 * Drives the network setup window with simulated clicks and keys, then checks the small text file
 * it leaves on disk, the messages it raises and whether it asks for the program to end. The
 * fixture points the application at a temporary base folder, so a test that needs an existing file
 * has to write it before opening the window. The end-of-program callback is replaced by a counter,
 * which lets a successful save be observed without stopping the test run. Typed addresses go
 * through one parameterised test, and the closing tests make reading or saving fail by placing the
 * wrong kind of entry on the disk.
 */
#include "foundation/UnitSetupRede.h"
#include "store/AppPaths.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace testing_support;

namespace {

// The house message window shows its title above the text.
const QString kTitle = QStringLiteral("CONFIGURAÇÃO DE REDE\n");
// These texts are built from kTitle during static initialisation, which runs from top to bottom
// within a source file, so kTitle has to stay above them.
const QString kSaved = kTitle + QStringLiteral("Configuração de rede salva com sucesso.\nO sistema será encerrado para aplicar a "
                                      "nova configuração.");
const QString kEmpty = kTitle + QStringLiteral("Informe o endereço IPv4 do computador servidor.");
const QString kInvalid = kTitle + QStringLiteral("O endereço informado não é um IPv4 válido.\nUse quatro números entre 0 e 255, "
                                        "por exemplo: 192.168.1.10.");
const QString kItself = kTitle + QStringLiteral("Esse endereço aponta para o próprio terminal.\nInforme o IPv4 do computador "
                                       "servidor na rede local.");

class SetupRede : public ::testing::Test {
protected:
    // The old base folder is read in the initialiser list, before the body replaces it. The
    // destructor puts it back while dir still exists, because members are destroyed after the
    // destructor's body has run.
    SetupRede() : m_previousBase(apppaths::baseFolder())
    {
        // This names a folder without creating it; one test relies on that to put a plain file at
        // the same path.
        apppaths::setBaseFolder(dir.file(QStringLiteral("Mirtuso")));
    }
    ~SetupRede() override { apppaths::setBaseFolder(m_previousBase); }

    QString iniPath() const { return QDir(apppaths::settingsFolder()).filePath(QStringLiteral("SetupRede.ini")); }

    // Takes raw bytes so that a test controls line ends and blanks exactly. A failed ASSERT here
    // leaves this helper but not the calling test.
    void writeIni(const QByteArray& bytes)
    {
        // QFile does not create missing folders, so the path has to exist before the file is
        // opened.
        QDir().mkpath(apppaths::settingsFolder());
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray iniBytes()
    {
        QFile f(iniPath());
        // The marker keeps a missing or unreadable file distinct from one that exists but is
        // empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }

    // Opens the window as its opener would, watching its messages and the end of the program.
    std::unique_ptr<TFormSetupRede> open()
    {
        auto form = std::make_unique<TFormSetupRede>();
        // Set before the window is shown and used. The callback captures the fixture, which
        // outlives the window because tests hold the form in a local variable.
        form->endProgram = [this] { ++programEnds; };
        // Excluding the form itself leaves just the windows it raises, which is what lets a test
        // expect windowsSeen() to be 0.
        watcher.ignore(form.get());
        form->show();
        return form;
    }


    // Looking the child up as QAbstractButton lets one helper press both push buttons and radio
    // buttons by object name.
    static void click(QWidget& form, const char* name) { QTest::mouseClick(child<QAbstractButton>(form, name), Qt::LeftButton); }

    TempDir dir;
    ModalWatcher watcher{QStringLiteral("OK")};
    // A count rather than a flag, so a save that ended the program twice would fail the checks for
    // 1.
    int programEnds = 0;

private:
    QString m_previousBase;
};

TEST_F(SetupRede, WithoutAFileTheServerRoleIsShownAndSaved)
{
    auto form = open();
    auto* ip = child<QLineEdit>(*form, "EditIP");
    EXPECT_TRUE(child<QRadioButton>(*form, "RadioServidor")->isChecked());
    EXPECT_EQ(ip->text(), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(ip->isEnabled());
    EXPECT_FALSE(child<QLabel>(*form, "LabelIP")->isEnabled());
    EXPECT_EQ(child<QLabel>(*form, "LabelModoTitulo")->text(), QStringLiteral("Computador servidor"));
    EXPECT_EQ(child<QLabel>(*form, "LabelDica")->text(), QStringLiteral("Endereço local definido automaticamente."));
    EXPECT_EQ(form->focusWidget(), child<QPushButton>(*form, "BtSalvar"));

    click(*form, "BtSalvar");

    // The first line holds the address and the second the role, 1 for server and 0 for terminal,
    // each ended by CR LF.
    EXPECT_EQ(iniBytes(), QByteArray("127.0.0.1\r\n1\r\n"));
    EXPECT_EQ(watcher.messages(), QStringList{kSaved});
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SetupRede, ATerminalAddressSurvivesASwitchToServerAndBack)
{
    writeIni("192.168.0.20\r\n0\r\n");
    auto form = open();
    auto* ip = child<QLineEdit>(*form, "EditIP");
    EXPECT_TRUE(child<QRadioButton>(*form, "RadioTerminal")->isChecked());
    EXPECT_EQ(ip->text(), QStringLiteral("192.168.0.20"));
    EXPECT_TRUE(ip->isEnabled());
    EXPECT_EQ(child<QLabel>(*form, "LabelModoTitulo")->text(), QStringLiteral("Computador terminal"));
    EXPECT_EQ(child<QLabel>(*form, "LabelDica")->text(), QStringLiteral("Exemplo: 192.168.1.10"));

    click(*form, "RadioServidor");
    EXPECT_EQ(ip->text(), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(ip->isEnabled());

    click(*form, "RadioTerminal");
    // Pending events run before focus and selection are checked, so the test also holds if the
    // window queues that step until after the click.
    QCoreApplication::processEvents();
    EXPECT_EQ(ip->text(), QStringLiteral("192.168.0.20"));
    EXPECT_TRUE(ip->isEnabled());
    EXPECT_EQ(form->focusWidget(), ip);
    EXPECT_EQ(ip->selectedText(), QStringLiteral("192.168.0.20"));
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

TEST_F(SetupRede, ChangingTheRoleWithTheArrowKeysHandsTheFocusToTheAddress)
{
    writeIni("192.168.0.20\r\n0\r\n");
    auto form = open();
    // Arrow keys move between the role buttons only in the active window.
    form->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), form.get());
    auto* terminal = child<QRadioButton>(*form, "RadioTerminal");
    terminal->setFocus();
    QTest::keyClick(terminal, Qt::Key_Right);
    ASSERT_TRUE(child<QRadioButton>(*form, "RadioServidor")->isChecked());

    // The second key goes to the server button because the first moved the choice there. An arrow
    // key normally leaves focus on the newly chosen radio button; here the window must pass it on
    // to the address.
    QTest::keyClick(child<QRadioButton>(*form, "RadioServidor"), Qt::Key_Left);
    QCoreApplication::processEvents();
    ASSERT_TRUE(terminal->isChecked());
    auto* ip = child<QLineEdit>(*form, "EditIP");
    EXPECT_EQ(form->focusWidget(), ip);
    EXPECT_EQ(ip->selectedText(), QStringLiteral("192.168.0.20"));
}

TEST_F(SetupRede, ChoosingServerOnATerminalSavesTheLocalAddress)
{
    writeIni("10.0.0.7\r\n0\r\n");
    auto form = open();
    click(*form, "RadioServidor");
    click(*form, "BtSalvar");
    EXPECT_EQ(iniBytes(), QByteArray("127.0.0.1\r\n1\r\n"));
    EXPECT_EQ(programEnds, 1);
}

// A missing role line means terminal, unlike a missing file, which means server. Blanks around the
// address are dropped on reading.
TEST_F(SetupRede, AFileOfOneLineOpensAsTerminal)
{
    writeIni(" 10.1.1.9 \r\n");
    auto form = open();
    EXPECT_TRUE(child<QRadioButton>(*form, "RadioTerminal")->isChecked());
    EXPECT_EQ(child<QLineEdit>(*form, "EditIP")->text(), QStringLiteral("10.1.1.9"));
}

// A null savedAs selects the refusal branch, the one place where message is read, so accepted
// cases can leave message null.
struct AddressCase {
    const char* typed;
    const char* savedAs; // nullptr: refused
    const QString* message;
};

// GoogleTest finds this overload by argument type and uses it to describe a case; otherwise a
// failure would show the struct as raw bytes.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class SetupRedeAddress : public SetupRede, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(SetupRedeAddress, TypedAddressIsNormalisedOrRefused)
{
    const AddressCase& c = GetParam();
    auto form = open();
    // With no file the window starts as server and its address field is disabled, so the role must
    // change before typing. The remembered terminal address is then empty, which makes the typed
    // text the whole content.
    click(*form, "RadioTerminal");
    QCoreApplication::processEvents();
    auto* ip = child<QLineEdit>(*form, "EditIP");
    ASSERT_EQ(form->focusWidget(), ip);
    QTest::keyClicks(ip, QString::fromLatin1(c.typed));
    QTest::keyClick(ip, Qt::Key_Return);

    if (c.savedAs) {
        EXPECT_EQ(iniBytes(), QByteArray(c.savedAs) + "\r\n0\r\n");
        EXPECT_EQ(ip->text(), QString::fromLatin1(c.savedAs));
        EXPECT_EQ(form->terminalAddress(), QString::fromLatin1(c.savedAs));
        EXPECT_EQ(watcher.messages(), QStringList{kSaved});
        EXPECT_EQ(programEnds, 1);
        EXPECT_EQ(form->result(), QDialog::Accepted);
    } else {
        EXPECT_FALSE(QFile::exists(iniPath()));
        EXPECT_EQ(watcher.messages(), QStringList{*c.message});
        EXPECT_EQ(programEnds, 0);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->focusWidget(), ip);
        // Pointers are compared, not texts, so a case must refer to kEmpty itself. An empty field
        // has nothing to select.
        if (c.message != &kEmpty) {
            EXPECT_EQ(ip->selectedText(), QString::fromLatin1(c.typed));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SetupRedeAddress,
    ::testing::Values(AddressCase{"192.168.0.20", "192.168.0.20", nullptr},
                      AddressCase{"010.000.000.001", "10.0.0.1", nullptr},
                      AddressCase{"192.168.001.010", "192.168.1.10", nullptr},
                      AddressCase{"0001.2.3.4", "1.2.3.4", nullptr},
                      AddressCase{"255.255.255.254", "255.255.255.254", nullptr},
                      AddressCase{"", nullptr, &kEmpty},
                      AddressCase{"192.168.1", nullptr, &kInvalid},
                      AddressCase{"192.168.1.1.5", nullptr, &kInvalid},
                      AddressCase{"192.168.1.256", nullptr, &kInvalid},
                      AddressCase{"192..1.1", nullptr, &kInvalid},
                      AddressCase{".168.1.1", nullptr, &kInvalid},
                      AddressCase{"192.168.1.", nullptr, &kInvalid},
                      AddressCase{"99999.1.1.1", nullptr, &kInvalid},
                      AddressCase{"127.0.0.5", nullptr, &kItself},
                      AddressCase{"127.000.000.001", nullptr, &kItself},
                      AddressCase{"0.0.0.0", nullptr, &kItself},
                      AddressCase{"255.255.255.255", nullptr, &kItself}));

// The field keeps every key typed; saving refuses what is no address, or is
// longer than one, with the text kept and selected for correction.
TEST_F(SetupRede, TheFieldKeepsEveryKeyAndSavingRefusesWhatIsNoAddress)
{
    // An empty address with role 0 opens directly as terminal with an empty field, and gives each
    // refusal known bytes to be compared against.
    writeIni("\r\n0\r\n");
    auto form = open();
    auto* ip = child<QLineEdit>(*form, "EditIP");
    // The first text is exactly 15 characters, so it passes the length limit and is refused for
    // its form. The last has 16 and gets the length message, although its groups would normalise
    // to 192.168.0.20.
    const struct {
        const char* typed;
        QString message;
    } cases[] = {
        {"a1b9-2 ,1x6/8.0", kInvalid},
        {"192,168,0,20", kInvalid},
        {"192.168.000.0020", kTitle + QStringLiteral("O campo IPv4 do computador servidor aceita no máximo 15 caracteres.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        watcher.clear();
        // A refused text stays in the field, so it is selected for the next case's keys to replace
        // it.
        ip->selectAll();
        QTest::keyClicks(ip, QString::fromLatin1(c.typed));
        EXPECT_EQ(ip->text(), QString::fromLatin1(c.typed));
        QTest::keyClick(ip, Qt::Key_Return);
        EXPECT_EQ(watcher.messages(), QStringList{c.message});
        EXPECT_EQ(ip->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(ip->selectedText(), QString::fromLatin1(c.typed));
        EXPECT_EQ(iniBytes(), QByteArray("\r\n0\r\n"));
        EXPECT_EQ(programEnds, 0);
    }
}

TEST_F(SetupRede, APastedAddressWithBlanksAroundIsTrimmedAndNormalised)
{
    writeIni("\r\n0\r\n");
    auto form = open();
    auto* ip = child<QLineEdit>(*form, "EditIP");
    QApplication::clipboard()->setText(QStringLiteral(" 010.0.00.001 "));
    QTest::keyClick(ip, Qt::Key_V, Qt::ControlModifier);
    // Checked before saving to show that the blanks survive the paste and that trimming belongs to
    // the save. With them the text has 14 characters, within the limit.
    ASSERT_EQ(ip->text(), QStringLiteral(" 010.0.00.001 "));
    click(*form, "BtSalvar");
    EXPECT_EQ(iniBytes(), QByteArray("10.0.0.1\r\n0\r\n"));
    EXPECT_EQ(programEnds, 1);
}

TEST_F(SetupRede, VoltarWritesNothing)
{
    writeIni("192.168.0.20\r\n0\r\n");
    auto form = open();
    auto* ip = child<QLineEdit>(*form, "EditIP");
    ip->selectAll();
    QTest::keyClicks(ip, QStringLiteral("10.0.0.1"));
    // Leaving with an edited address raises no question and discards the edit.
    click(*form, "BtVoltar");
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(iniBytes(), QByteArray("192.168.0.20\r\n0\r\n"));
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

TEST_F(SetupRede, AnUnreadableFileShowsTheServerDefaultAndAFailedSaveKeepsTheWindowOpen)
{
    // A folder where the file should be: it can be neither read nor replaced.
    ASSERT_TRUE(QDir().mkpath(iniPath()));
    auto form = open();
    // The read failure is reported while the window opens, before anything is clicked. Only the
    // fixed start and end of the text are compared, as the reason between them comes from the
    // failure.
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].startsWith(kTitle + QStringLiteral("Não foi possível ler a configuração de rede.\n\n")))
        << watcher.messages()[0].toStdString();
    EXPECT_TRUE(watcher.messages()[0].endsWith(QStringLiteral("\n\nA configuração padrão de servidor será exibida.")));
    EXPECT_TRUE(child<QRadioButton>(*form, "RadioServidor")->isChecked());
    EXPECT_EQ(child<QLineEdit>(*form, "EditIP")->text(), QStringLiteral("127.0.0.1"));

    click(*form, "BtSalvar");
    ASSERT_EQ(watcher.messages().size(), 2);
    EXPECT_TRUE(
        watcher.messages()[1].startsWith(kTitle + QStringLiteral("Não foi possível salvar a configuração de rede.\n\n")));
    // A longer message than the fixed part proves that some reason follows it, without tying the
    // test to its wording.
    EXPECT_GT(watcher.messages()[1].size(),
              (kTitle + QStringLiteral("Não foi possível salvar a configuração de rede.\n\n")).size());
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(SetupRede, ASettingsFolderThatCannotBeCreatedIsReported)
{
    // The base folder is a plain file, so no folder can be made inside it.
    QFile blocker(dir.file(QStringLiteral("Mirtuso")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto form = open();
    click(*form, "BtSalvar");
    // The whole list is compared, so opening must have raised nothing: a settings file beneath a
    // plain file counts as absent, not as unreadable.
    EXPECT_EQ(watcher.messages(),
              QStringList{kTitle + QStringLiteral("Não foi possível salvar a configuração de rede.\n\nNão foi possível "
                                                  "criar a pasta de configuração %1.")
                                       .arg(QDir::toNativeSeparators(apppaths::settingsFolder()))});
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(form->isVisible());
}

} // namespace
