#include "foundation/UnitPrincipal.h"
#include "kit/HouseColours.h"
#include "kit/WindowRegistry.h"
#include "platform/text/SettingsFile.h"
#include "platform/widgets/Ribbon.h"
#include "store/AppPaths.h"
#include "store/Passwords.h"
#include "store/Session.h"
#include "support/ModalWatcher.h"
#include "support/SignIn.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>

using namespace testing_support;

namespace {

// The master flag counts only as a capital "S": "s" with mask 8192 still goes to the counter, and
// so does "N". When both 4096 and 8192 are set, billing wins.
TEST(StartRoute, RestrictedProfilesGetTheirOneScreenButAMasterAlwaysTheRibbon)
{
    const struct {
        const char* master;
        int mask;
        StartRoute route;
    } cases[] = {
        {"N", 4096, StartRoute::Billing},       {"N", 8192, StartRoute::Counter},
        {"N", 4096 + 8192, StartRoute::Billing}, {"S", 4096, StartRoute::Ribbon},
        {"S", 8192, StartRoute::Ribbon},        {"B", 4096 + 8, StartRoute::Billing},
        {"N", 4 + 8 + 64, StartRoute::Ribbon},  {"s", 8192, StartRoute::Counter},
    };
    for (const auto& c : cases)
        EXPECT_EQ(routeFor(QString::fromLatin1(c.master), c.mask), c.route) << c.master << ' ' << c.mask;
}

TEST(CentralPicture, FitsInTheScreenKeepingItsShape)
{
    // The picture is scaled by the tighter side of a 1024 x 768 box and rounded: 1500 x 1000 gives
    // 1000 * 1024 / 1500 = 682.67, so 683; 800 x 1000 gives 800 * 768 / 1000 = 614.4, so 614. A
    // smaller picture is not enlarged.
    const struct {
        QSize in, out;
    } cases[] = {
        {{2048, 1536}, {1024, 768}}, {{1500, 1000}, {1024, 683}}, {{800, 1000}, {614, 768}},
        {{640, 480}, {640, 480}},    {{1024, 768}, {1024, 768}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(centralPictureSize(c.in), c.out) << c.in.width() << 'x' << c.in.height();
}

// The main window on a new installation's databases.
class MainWindow : public StoreTest {
protected:
    // Moves the program folder into the test's own folder and creates it, so that a terminal.ini
    // can be written beside the program without touching the real one.
    MainWindow()
    {
        apppaths::setProgramFolder(dir.file(QStringLiteral("programa")));
        QDir().mkpath(apppaths::programFolder());
    }
    // The program folder is a process-wide setting, so the old value is put back for the tests
    // that follow.
    ~MainWindow() override { apppaths::setProgramFolder(m_previousProgram); }
    void SetUp() override { windowregistry::clear(); }
    void TearDown() override { windowregistry::clear(); }

    // Starts the program and signs `name` in by its sign-in window, with the
    // given master flag and mask: the main window, not shown, or null.
    std::unique_ptr<TFormPrincipal> start(const QString& name, const QString& master, int mask)
    {
        // The id is the same at each call, so a test that starts the program several times, with
        // other masters or masks, relies on seedUser taking an id that is already there.
        seedUser(main,
                 {.id = 90, .name = name, .password = QStringLiteral("123"), .master = master, .permissions = mask});
        auto w = startSignedIn(context, watcher, {name, QStringLiteral("123")});
        if (!w)
            return w;
        // Counts the requests to end the program, so that the test process goes on running.
        w->endProgram = [this] { ++ended; };
        // Takes the place of the supervisor's window. It records what was asked for, then answers
        // as confirmAnswer says at the moment of the click: nullopt is a refusal, otherwise the
        // user CHEFE confirms. A test may therefore change confirmAnswer after the start.
        w->confirm = [this](int bit, bool masterOnly) -> std::optional<SupervisorConfirmation> {
            confirmations << qMakePair(bit, masterOnly);
            if (!confirmAnswer)
                return std::nullopt;
            return SupervisorConfirmation{QStringLiteral("CHEFE"), true, 0};
        };
        return w;
    }

    // Registers a stand-in for a window so that its button can open it.
    void stub(const QString& cls)
    {
        // Opening the window only notes its class name in `opened`. Registering also matters to
        // the ribbon, since the button of an unregistered window is disabled.
        windowregistry::add(cls, [this, cls](const WindowContext&, QWidget*) { opened << cls; });
    }

    // Initialised before the constructor's body runs, so it holds the folder from before the
    // change and the destructor can restore it.
    QString m_previousProgram = apppaths::programFolder();
    // These recorders add up over a whole test; a test that loops over cases clears the ones it
    // reads at the top of each round.
    int ended = 0;
    bool confirmAnswer = true;
    QList<QPair<int, bool>> confirmations;
    QStringList opened;
};

TEST_F(MainWindow, TerminalNumberCaptionAndStatusBar)
{
    // The title shows the number as the file has it, while the status bar pads it to three digits:
    // "7" gives "N. 7" and "N. 007". nullopt means no file at all, "" a file whose line is empty;
    // both fall back to terminal 01.
    const struct {
        std::optional<const char*> file;
        const char* caption;
        const char* status;
    } cases[] = {
        {std::nullopt, ": Vendiro 26 : Terminal de N. 01", "Terminal de Caixa N. 001"},
        {"7", ": Vendiro 26 : Terminal de N. 7", "Terminal de Caixa N. 007"},
        {"12", ": Vendiro 26 : Terminal de N. 12", "Terminal de Caixa N. 012"},
        {"abc", ": Vendiro 26 : Terminal de N. 01", "Terminal de Caixa N. 001"}, // garbled: the default
        {"", ": Vendiro 26 : Terminal de N. 01", "Terminal de Caixa N. 001"},
    };
    for (const auto& c : cases) {
        const QString file = QDir(apppaths::baseFolder()).filePath(QStringLiteral("terminal.ini"));
        // Removed first, or the case without a file would read one left from before.
        QFile::remove(file);
        if (c.file) {
            ASSERT_TRUE(writeSettingsFile(file, {QString::fromLatin1(*c.file)}));
        }
        const auto w = start(QStringLiteral("ANA"), QStringLiteral("N"), 0);
        ASSERT_TRUE(w);
        w->show();
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(w->statusText().contains(QString::fromLatin1(c.status))) << w->statusText().toStdString();
        EXPECT_TRUE(w->statusText().contains(QStringLiteral("  Operador: ANA  ")));
    }
    // A started program must have its PORTA.INI among the settings files.
    EXPECT_TRUE(QFile::exists(apppaths::settingsFile(QStringLiteral("PORTA.INI"))));
}

// terminal.ini is kept in the base folder; an older installation's copy beside
// the program counts only while the base folder holds none.
TEST_F(MainWindow, TerminalNumberFromTheBaseFolderElseFromBesideTheProgram)
{
    const struct {
        std::optional<const char*> inBase;
        std::optional<const char*> besideProgram;
        const char* caption;
    } cases[] = {
        {"4", "9", ": Vendiro 26 : Terminal de N. 4"},
        {std::nullopt, "9", ": Vendiro 26 : Terminal de N. 9"},
        {"4", std::nullopt, ": Vendiro 26 : Terminal de N. 4"},
        {"abc", "9", ": Vendiro 26 : Terminal de N. 01"}, // the base folder's file wins, garbled or not
    };
    const QString inBase = QDir(apppaths::baseFolder()).filePath(QStringLiteral("terminal.ini"));
    const QString besideProgram = QDir(apppaths::programFolder()).filePath(QStringLiteral("terminal.ini"));
    for (const auto& c : cases) {
        // Both files are removed and written anew for each row, so a row with nullopt really has
        // no file in that place.
        for (const auto& [file, line] : {std::pair{inBase, c.inBase}, std::pair{besideProgram, c.besideProgram}}) {
            QFile::remove(file);
            if (line) {
                ASSERT_TRUE(writeSettingsFile(file, {QString::fromLatin1(*line)}));
            }
        }
        const auto w = start(QStringLiteral("ANA"), QStringLiteral("N"), 0);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
    }
}

// A refused password, then "Sair": nobody signed in, no main window is built
// and the start tells the program to end.
TEST_F(MainWindow, NobodySignedInEndsTheProgram)
{
    // Calls startSignedIn directly, since start() would sign in with the right password. The
    // seeded password is 123 and 321 is typed.
    seedUser(main, {.id = 90, .name = QStringLiteral("ANA"), .password = QStringLiteral("123")});
    EXPECT_FALSE(startSignedIn(context, watcher, {QStringLiteral("ANA"), QStringLiteral("321")}));
    const QString seen = watcher.messages().join(u'|');
    EXPECT_TRUE(seen.contains(QStringLiteral("Usuário ou senha incorretos."))) << seen.toStdString();
    // A refused sign-in must leave no user name behind in the session.
    EXPECT_TRUE(session.user.isEmpty());
}

TEST_F(MainWindow, MasterSeesAllNineTabs)
{
    // The mask is 0, so the tabs come from the master flag alone.
    const auto w = start(QStringLiteral("GERENTE"), QStringLiteral("S"), 0);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->ribbon()->count(), 9);
    const QStringList expected = {"Venda", "Ord de Serviço", "Relatórios", "Funcionarios", "Cadastros",
                                  "Estoque", "C. Pagar", "C. Receber", "Configuração"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(w->ribbon()->tabText(i), expected[i]);
    // The ribbon opens on "Cadastros", the fifth tab, not on the first.
    EXPECT_EQ(w->ribbon()->tabText(w->ribbon()->currentIndex()), QStringLiteral("Cadastros"));
}

TEST_F(MainWindow, ButtonsOfWindowsNotYetBuiltAreDisabled)
{
    // The one window registered here is the company's, so its button is enabled while those of
    // other windows are not. "Remover Acentos" is enabled without any registration, as it opens no
    // registered window.
    stub(QStringLiteral("TFormEmpresa"));
    const auto w = start(QStringLiteral("MASTER"), QStringLiteral("S"), 0);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->ribbonButton(QStringLiteral("Cadastro da empresa"))->isEnabled());
    EXPECT_FALSE(w->ribbonButton(QStringLiteral("Cadastro Clientes"))->isEnabled());
    EXPECT_TRUE(w->ribbonButton(QStringLiteral("Remover Acentos"))->isEnabled());
    EXPECT_FALSE(w->ribbonMenuItem(QStringLiteral("Curva ABC"))->isEnabled());
}

TEST_F(MainWindow, AccessRulesAllowAndRefuse)
{
    // All the windows used below are registered, so that a command which opens nothing was stopped
    // by its access rule and not by a disabled button.
    for (const char* cls : {"TFormMovEst", "TFormVenDia", "TFormAbrFec", "TFormManSen", "TFormDesp", "TFormEmpresa"})
        stub(QString::fromLatin1(cls));
    // Each row gives the user's rights, the supervisor's answer and the outcome; the notes at the
    // side name the rule. 16383 sets the fourteen lowest bits, yet "Venda do dia" still refuses it
    // without the master flag. For "Manutenção de senhas" the confirmation is needed even from a
    // master.
    const struct {
        const char* caption;
        const char* master;
        int mask;
        bool confirmAnswer;
        bool opens;
        const char* refusal;
    } cases[] = {
        {"Cadastro da empresa", "N", 0, false, true, nullptr},                    // none
        {"Mov Estoque (Ent/Sai)", "N", 64, false, true, nullptr},                 // bit
        {"Mov Estoque (Ent/Sai)", "N", 8, false, false, "Usuario não autorizado"},
        {"Venda do dia", "S", 0, false, true, nullptr},                           // master
        {"Venda do dia", "N", 16383, false, false, "Usuario não autorizado"},
        {"Abrir Mov Caixa", "N", 0, true, true, nullptr},                         // confirm + bit
        {"Abrir Mov Caixa", "N", 1, false, false, "Usuario não autorizado"},
        {"Manutenção de senhas", "N", 0, true, true, nullptr},                    // confirm + master
        {"Manutenção de senhas", "S", 0, false, false, "Usuario não autorizado"},
        {"Controle de Despesas", "S", 16383, false, false, "Caixa Fechado, Abrir primeiro o caixa"}, // open register
    };
    for (const auto& c : cases) {
        opened.clear();
        confirmations.clear();
        confirmAnswer = c.confirmAnswer;
        const auto w = start(QStringLiteral("OPERADOR"), QString::fromLatin1(c.master), c.mask);
        ASSERT_TRUE(w);
        // The watcher keeps its messages from earlier rounds, so the check compares with the
        // number seen before the click.
        const int before = int(watcher.messages().size()); // the sign-in window is one
        const QString caption = QString::fromUtf8(c.caption);
        // Some commands are buttons and others are items in a button's menu; a null button means
        // the caption is to be looked up among the menu items.
        if (QAbstractButton* b = w->ribbonButton(caption))
            b->click();
        else
            w->ribbonMenuItem(caption)->trigger();
        EXPECT_EQ(!opened.isEmpty(), c.opens) << c.caption << " mask " << c.mask;
        if (c.refusal) {
            // A refusal shows one message and no more; a permitted command shows none, as the
            // other branch checks.
            ASSERT_EQ(watcher.messages().size(), before + 1) << c.caption;
            EXPECT_TRUE(watcher.messages().last().contains(QString::fromUtf8(c.refusal))) << c.caption;
        } else {
            EXPECT_EQ(watcher.messages().size(), before) << c.caption;
        }
    }

    // With an open register the expenses window opens.
    local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 3"));
    opened.clear();
    // This operator has no master flag and mask 0, while the row above refused a master with
    // 16383. The rule looks at the register alone, which CAIXA = 3 marks as open.
    const auto w = start(QStringLiteral("OPERADOR"), QStringLiteral("N"), 0);
    ASSERT_TRUE(w);
    w->ribbonButton(QStringLiteral("Controle de Despesas"))->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("TFormDesp")});
}

// The sign-in leaves who signed in, with the company row and the receipt
// settings, in the session the windows are handed.
TEST_F(MainWindow, SigningInBuildsTheSession)
{
    // The user is seeded here and not by start(), because the name is typed in another case than
    // the stored one. The session must hold the stored spelling.
    seedUser(main, {.id = 90,
                    .name = QStringLiteral("ANA"),
                    .password = QStringLiteral("123"),
                    .master = QStringLiteral("B"),
                    .permissions = perm::CadastroProdutos | perm::CancelarItem});
    main.execute(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'MERCADINHO BOA VISTA', CIDADE = 'LAGES'"));
    ASSERT_TRUE(writeSettingsFile(QDir(apppaths::baseFolder()).filePath(QStringLiteral("terminal.ini")),
                                  {QStringLiteral("4")}));
    // The file is read by position: counting from 0, entry 8 is the "2" expected as the print mode
    // below.
    ASSERT_TRUE(writeSettingsFile(apppaths::settingsFile(QStringLiteral("Cupom.INI")),
                                  {"N", "N", "J", "V", "S", "20", "S", "S", "2"}));
    // Typed in lower case, as a user types it.
    const auto w = startSignedIn(context, watcher, {QStringLiteral("ana"), QStringLiteral("123")});
    EXPECT_TRUE(w) << "the program goes on to its main window";
    EXPECT_EQ(session.user, QStringLiteral("ANA"));
    EXPECT_EQ(session.master, QStringLiteral("B"));
    // "B" is kept in the session as it is but does not make a master.
    EXPECT_FALSE(session.isMaster());
    EXPECT_EQ(session.permissions, perm::CadastroProdutos | perm::CancelarItem);
    EXPECT_EQ(session.terminal, 4);
    EXPECT_EQ(session.company.empresa, QStringLiteral("MERCADINHO BOA VISTA"));
    EXPECT_EQ(session.company.cidade, QStringLiteral("LAGES"));
    EXPECT_EQ(session.cupom.checkStock, QStringLiteral("S"));
    EXPECT_EQ(session.cupom.printMode, QStringLiteral("2"));
}

// A window that records who confirmed its command is handed that user by the
// ribbon, and opens through nothing else.
TEST_F(MainWindow, TheConfirmingUserReachesTheWindowTheConfirmationOpened)
{
    QStringList confirmedBy;
    // The window is registered with the form of opener that receives the confirmation, so the test
    // can see whose name arrives.
    windowregistry::addConfirmed(QStringLiteral("TFormCancel"),
                                 [&](const WindowContext&, QWidget*, const SupervisorConfirmation& by) { confirmedBy << by.user; });
    const auto w = start(QStringLiteral("OPERADOR"), QStringLiteral("N"), 0);
    ASSERT_TRUE(w);
    // Finds the command wherever the ribbon keeps it, as a button or as a menu item.
    const auto cancel = [&] {
        if (QAbstractButton* b = w->ribbonButton(QStringLiteral("Cancelar Vendas")))
            b->click();
        else
            w->ribbonMenuItem(QStringLiteral("Cancelar Vendas"))->trigger();
    };
    // Without a confirmation the opener must not run at all, so no name is recorded.
    confirmAnswer = false;
    cancel();
    EXPECT_TRUE(confirmedBy.isEmpty());
    confirmAnswer = true;
    cancel();
    EXPECT_EQ(confirmedBy, QStringList{QStringLiteral("CHEFE")});
    // Opening the class by the plain call has no confirmation to hand over: it returns false and
    // the opener does not run, which the unchanged size shows.
    EXPECT_FALSE(windowregistry::open(QStringLiteral("TFormCancel"), context, w.get()));
    EXPECT_EQ(confirmedBy.size(), 1);
    // The supervisor confirms one command but is not signed in by it; the operator stays the
    // session's user.
    EXPECT_EQ(session.user, QStringLiteral("OPERADOR"));
}

TEST_F(MainWindow, ConfirmedRightsLastForOneCommandOnly)
{
    stub(QStringLiteral("TFormMovEst"));
    const auto w = start(QStringLiteral("OPERADOR"), QStringLiteral("N"), 0);
    ASSERT_TRUE(w);
    // Run the real confirmation window: a supervisor with every right confirms.
    w->confirm = [](int bit, bool masterOnly) -> std::optional<SupervisorConfirmation> {
        // This answer would grant any bit in the mask as long as the master flag is not demanded.
        const SupervisorConfirmation supervisor{QStringLiteral("CHEFE"), false, 16383}; // every right
        if (hasPermission(supervisor.permissions, bit) && !masterOnly)
            return supervisor;
        return std::nullopt;
    };
    // The command is ruled by the operator's own bit 64. With mask 0 the click opens nothing,
    // whatever the callback above would grant, and the session's mask stays 0.
    w->ribbonButton(QStringLiteral("Mov Estoque (Ent/Sai)"))->click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(session.permissions, 0);
}

TEST_F(MainWindow, AccentFollowsTheCompanyRow)
{
    // The accent comes from CORMENU. "-1" and an empty code both give the default blue.
    const struct {
        const char* code;
        QColor colour;
    } cases[] = {
        {"3", QColor(0x70, 0x30, 0xA0)}, {"1", QColor(0x38, 0x76, 0x1D)},
        {"-1", QColor(0x2F, 0x54, 0x96)}, {"", QColor(0x2F, 0x54, 0x96)},
    };
    for (const auto& c : cases) {
        // The three other colours hold the same values in each round, so a changed accent can only
        // come from CORMENU.
        main.execute(QStringLiteral("UPDATE EMPRESA SET CORBORDA = '9726208', CORFUNDO = '13427178', "
                                             "CORTITULO = '9726208', CORMENU = :M"),
                              {{QStringLiteral("M"), QString::fromLatin1(c.code)}});
        const auto w = start(QStringLiteral("ANA"), QStringLiteral("N"), 0);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->ribbon()->accent(), c.colour) << c.code;
    }
}

TEST_F(MainWindow, RemoveAccentsAsksFirstThenCleansNames)
{
    main.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (1, '000001', :N)"),
                          {{QStringLiteral("N"), QStringLiteral("Pão de açúcar")}});
    main.execute(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (2, 2, :N)"),
                          {{QStringLiteral("N"), QStringLiteral("José Araújo")}});
    const auto w = start(QStringLiteral("ANA"), QStringLiteral("N"), 0);
    ASSERT_TRUE(w);

    // The watcher gives this answer to the question the command asks. With NÃO the names must stay
    // as they were.
    watcher.setAnswer(QStringLiteral("NÃO"));
    w->ribbonButton(QStringLiteral("Remover Acentos"))->click();
    EXPECT_EQ(main.query(QStringLiteral("SELECT NOME FROM PRODUTOS")).front().at(0).toString(),
              QStringLiteral("Pão de açúcar"));

    // After SIM the names lose their accents and are also put in capitals, in both products and
    // customers.
    watcher.setAnswer(QStringLiteral("SIM"));
    w->ribbonButton(QStringLiteral("Remover Acentos"))->click();
    EXPECT_EQ(main.query(QStringLiteral("SELECT NOME FROM PRODUTOS")).front().at(0).toString(),
              QStringLiteral("PAO DE ACUCAR"));
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT NOME FROM CLIENTES WHERE CODIGO = 2"))->at(0).toString(),
              QStringLiteral("JOSE ARAUJO"));
}

TEST_F(MainWindow, TerminalNumberCommand)
{
    // An older installation's number beside the program; the new one goes to the base folder.
    const QString besideProgram = QDir(apppaths::programFolder()).filePath(QStringLiteral("terminal.ini"));
    ASSERT_TRUE(writeSettingsFile(besideProgram, {QStringLiteral("05")}));
    const QString file = QDir(apppaths::baseFolder()).filePath(QStringLiteral("terminal.ini"));
    // The rows run in order and build on the same file. "3" is stored with two digits as "03" and
    // "123" stays as it is. "abc" is not stored, so "123" remains, but the program is still asked
    // to end. Without the confirmation nothing is stored and the program goes on.
    const struct {
        bool confirmed;
        const char* answer;
        const char* stored;
        int ends;
    } cases[] = {
        {true, "3", "03", 1}, {true, "123", "123", 1}, {true, "abc", "123", 1}, {false, "9", "123", 0},
    };
    for (const auto& c : cases) {
        // The counter belongs to the fixture, so it is reset to count the requests of this row
        // alone.
        ended = 0;
        confirmAnswer = c.confirmed;
        const auto w = start(QStringLiteral("ANA"), QStringLiteral("N"), 0);
        ASSERT_TRUE(w);
        // Set before the click because the input window appears while the click is being handled;
        // the handler types the answer and confirms it.
        watcher.handle(QStringLiteral("FormMensInput"), [&](QWidget* input) {
            auto* edit = input->findChild<QLineEdit*>(QStringLiteral("editBox"));
            edit->setText(QString::fromLatin1(c.answer));
            input->findChild<QAbstractButton*>(QStringLiteral("confirmButton"))->click();
        });
        w->ribbonButton(QStringLiteral("Configura terminal de Rede"))->click();
        EXPECT_EQ(ReadSettingLine(file, 0), QString::fromLatin1(c.stored)) << c.answer;
        EXPECT_EQ(ended, c.ends) << c.answer;
    }
    // The older copy beside the program must be left untouched by the command.
    EXPECT_EQ(ReadSettingLine(besideProgram, 0), QStringLiteral("05"));
}

TEST_F(MainWindow, NewCentralPictureIsStoredAndRemembered)
{
    const QString source = dir.file(QStringLiteral("foto.png"));
    // Twice the 1024 x 768 limit on both sides, so the stored picture must come out at exactly
    // half the size.
    QImage image(2048, 1536, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(source));
    const auto w = start(QStringLiteral("ANA"), QStringLiteral("N"), 0);
    ASSERT_TRUE(w);
    // Replaces the choice of a file by the user with the path of the picture made above.
    w->choosePicture = [&] { return source; };
    w->ribbonButton(QStringLiteral("Altera Imagem Central do Sistema"))->click();

    // The first line of templogo.ini remembers where the picture was put. It is stored as
    // TempLogo.jpg in the images folder, although the source is a PNG.
    const QString stored = ReadSettingLine(apppaths::settingsFile(QStringLiteral("templogo.ini")), 0);
    EXPECT_EQ(stored, QDir(apppaths::imagesFolder()).filePath(QStringLiteral("TempLogo.jpg")));
    EXPECT_EQ(QImage(stored).size(), QSize(1024, 768));
}

} // namespace
