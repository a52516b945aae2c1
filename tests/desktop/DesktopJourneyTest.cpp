// The built program on a fresh base folder, under a private X server, typed at
// as a cashier types: real key events through xdotool, no mouse. What it
// stored is read from its databases once it has ended.

#include "foundation/AppPaths.h"
#include "platform/firebird/Connection.h"
#include "support/Money.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <iterator>
#include <memory>

using namespace testing_support;

namespace {

// Runs the built program on its own X server and base folder, works it with synthetic keys and
// compares the resulting database rows with what was typed. The fixture prepares the databases,
// then starts the display, the keyboard helper and the program in that order, since each needs the
// one before. Journeys alternate key presses with polling for the window that holds the keyboard,
// up to the limit below. A failed wait or key press returns an assertion result carrying the
// current step, a screenshot and the program's output. Databases are queried only after the
// program has ended.
constexpr int kWindowTimeoutMs = 20000;

struct ScreenSize {
    int width;
    int height;
    // For example "1366x768". The same text sets the size of the X screen, prefixes the picture
    // names and names the test instance.
    QString tag() const { return QStringLiteral("%1x%2").arg(width).arg(height); }
};

// A private X server on the first free display, gone with the object.
class PrivateDisplay {
public:
    // Does not throw. On failure display() stays empty and error() says why, so the caller has to
    // test display() before using the object. The last argument becomes, for example,
    // "1366x768x24", where 24 is the colour depth.
    explicit PrivateDisplay(const ScreenSize& size)
    {
        // -displayfd 1: the server picks a free display and writes its number on standard output.
        m_server.start(QStringLiteral("Xvfb"), QStringLiteral("-displayfd 1 -nolisten tcp -screen 0").split(u' ')
                                                   << size.tag() + QStringLiteral("x24"));
        if (!m_server.waitForStarted(10000)) {
            m_error = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
            return;
        }
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        // The number can arrive in pieces, such as "1" and then "01" with the line end, so reading
        // goes on until the newline. The loop also gives up after ten seconds or as soon as the
        // server stops running.
        while (!out.contains('\n') && clock.elapsed() < 10000 && m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(200);
            out += m_server.readAllStandardOutput();
        }
        bool ok = false;
        // Empty output makes toInt fail, which covers a server that ended or stayed silent.
        const int number = out.trimmed().toInt(&ok);
        if (!ok) {
            m_error = QStringLiteral("Xvfb gave no display number: ") +
                      QString::fromUtf8(m_server.readAllStandardError());
            return;
        }
        m_display = QStringLiteral(":%1").arg(number);
    }
    ~PrivateDisplay()
    {
        // A server that never started or has already ended needs no stopping. Otherwise it is
        // asked to terminate and is killed only if it is still there after five seconds.
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(2000);
        }
    }
    QString display() const { return m_display; }
    QString error() const { return m_error; }

private:
    QProcess m_server;
    QString m_display;
    QString m_error;
};

// The keyboard, the window list and the camera of one display.
class Desk {
public:
    Desk(const QString& display, const QString& outputDir) : m_outputDir(outputDir)
    {
        // DISPLAY is changed only in this copy, which is handed to the tools. The test process
        // keeps its own environment.
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("DISPLAY"), display);
    }

    // Key names as xdotool knows them, separated by blanks: "shift+Tab Down Return".
    bool keys(const QString& keys) const
    {
        // Each key name becomes an argument of its own. Separate the names by exactly one blank,
        // because split() turns a double blank into an empty argument.
        return xdotool(QStringLiteral("key --delay 40").split(u' ') + keys.split(u' ')).has_value();
    }
    bool type(const QString& text) const
    {
        // The text is appended as one argument, so its blanks are typed instead of separating
        // words as they do in keys().
        return xdotool(QStringLiteral("type --delay 30").split(u' ') << text).has_value();
    }

    // Both members are empty when no focused window could be read. The id is kept as the text
    // xdotool prints and is only compared or passed back.
    struct Window {
        QString id;
        QString name;
    };
    // The window that has the keyboard.
    Window focused() const
    {
        const auto id = xdotool({QStringLiteral("getwindowfocus")});
        if (!id)
            return {};
        // The window may close between the two calls. The result then keeps its id with an empty
        // name, and a polling caller simply asks again.
        const auto name = xdotool({QStringLiteral("getwindowname"), id->trimmed()});
        return {id->trimmed(), name ? name->trimmed() : QString()};
    }
    bool anyVisible(const QRegularExpression& name) const
    {
        // The pattern text goes to xdotool, which matches it with its own regular expressions, so
        // it has to be valid there as well as in Qt. The result is also false when xdotool itself
        // fails.
        const auto out = xdotool(QStringLiteral("search --onlyvisible --name").split(u' ') << name.pattern());
        return out && !out->trimmed().isEmpty();
    }

    QString screenshot(const QString& name) const
    {
        QDir().mkpath(m_outputDir);
        const QString path = QDir(m_outputDir).filePath(name + QStringLiteral(".png"));
        // Removing the old picture first means that a failed capture cannot leave an earlier one
        // under the same name. The caller gets the path on success and an empty string otherwise.
        QFile::remove(path);
        return tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}, 20000) ? path
                                                                                                       : QString();
    }

private:
    std::optional<QString> xdotool(const QStringList& args) const { return tool(QStringLiteral("xdotool"), args); }

    std::optional<QString> tool(const QString& program, const QStringList& args, int timeoutMs = 10000) const
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(program, args);
        // A tool that did not start, ran too long, crashed or returned a nonzero code gives no
        // value. A tool that succeeded without printing gives an empty string, which is a
        // different result. The call blocks until the tool is done, so key presses are sent in the
        // order of the calls.
        if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            p.kill();
            p.waitForFinished(1000);
            return std::nullopt;
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QProcessEnvironment m_env;
    QString m_outputDir;
};

QString outputDir()
{
    const QString dir = qEnvironmentVariable("VENDIRO_DESKTOP_OUTPUT");
    return dir.isEmpty() ? QDir::temp().filePath(QStringLiteral("desktop-output")) : dir;
}

// The display, desk and program pointers are null until startProgram() succeeds. The key and
// window methods use them without a test, so a journey must assert startProgram() first.
// prepareStore() has to come before it, because the program is given the base folder that
// prepareStore() fills.
class DesktopJourney : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override
    {
        m_tag = GetParam().tag();
        // What is in the output folder comes from the last run only.
        QDir out(outputDir());
        // Only this screen size's pictures are deleted, so the run at 1366x768 leaves those of
        // 1024x768 in place. The second pattern must match the file names built in failed().
        const QStringList shots = {m_tag + QStringLiteral("-*.png"), QStringLiteral("FAILED-%1-*.png").arg(m_tag)};
        for (const QString& old : out.entryList(shots))
            out.remove(old);
        m_base = m_dir.filePath(QStringLiteral("loja"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("home")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("runtime")));
        // A runtime directory is expected to be open to its owner alone, hence the explicit
        // permissions.
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override
    {
        // Reached after failed assertions too, when the program may still be running. It gets ten
        // seconds to close by itself before it is killed.
        if (m_app && m_app->state() != QProcess::NotRunning) {
            m_app->terminate();
            if (!m_app->waitForFinished(10000)) {
                m_app->kill();
                m_app->waitForFinished(2000);
            }
        }
        // The program goes before the X server, which it needs for as long as it lives.
        m_app.reset();
        m_desk.reset();
        m_display.reset();
    }

    QString mainDatabase() const { return databasePath(true); }
    QString localDatabase() const { return databasePath(false); }

    QString databasePath(bool main) const
    {
        // The base folder is a setting of the whole test process. It is switched just long enough
        // to let the program's own code build the path, then put back, so the path rules are not
        // repeated here.
        const QString saved = apppaths::baseFolder();
        apppaths::setBaseFolder(m_base);
        const QString path = main ? apppaths::mainDatabasePath() : apppaths::localDatabasePath();
        apppaths::setBaseFolder(saved);
        return path;
    }

    // The databases a first start creates, with the store's products and a
    // customer who buys on credit; nothing else.
    void prepareStore()
    {
        QDir().mkpath(QFileInfo(mainDatabase()).absolutePath());
        copyMainDatabase(mainDatabase());
        copyLocalDatabase(localDatabase());
        // This connection lives until the function returns, which is before the journey starts the
        // program.
        fb::Connection main(settingsFor(mainDatabase()));
        // Fills the three price columns with the same amount, since :V is named three times and
        // bound once. A journey that changes one price can then tell from the others that they
        // were left alone.
        const auto product = [&](int id, const char* code, const char* name, const char* price, const char* cost) {
            main.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, VALOR1, VALOR2, CUSTO, "
                                        "UNIDADE, ATIVAPROM, ETIQUETA, BALANCA, GRADE) "
                                        "VALUES (:ID, :C, :N, :V, :V, :V, :K, 'UN', 'N', 'N', 'N', 'N')"),
                         {{QStringLiteral("ID"), id},
                          {QStringLiteral("C"), QString::fromLatin1(code)},
                          {QStringLiteral("N"), QString::fromLatin1(name)},
                          {QStringLiteral("V"), money(price)},
                          {QStringLiteral("K"), money(cost)}});
        };
        // Codes are stored with leading zeros but typed without them: "123" finds 000123. 000789
        // is the highest, so the journeys that register a product expect 000790.
        product(1, "000123", "ARROZ TIPO 1 5KG", "24,90", "18,00");
        product(2, "000456", "FEIJAO CARIOCA 1KG", "8,49", "5,00");
        product(3, "000789", "CAFE TORRADO 500G", "15,90", "9,00");
        // The credit sale picks this entry with one Down, and its number returns as the "04." that
        // starts the DUPLICATA values.
        main.execute(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (4, 4, 'CARNE', 'N')"));
        // ID and CODIGO differ on purpose of the check: the journey types 7, and the receivables
        // must carry 7 rather than 2. The limit of 1.000,00 leaves room for the sale of 58,29.
        main.execute(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, BLOQUEADO, LIMITE) "
                                    "VALUES (2, 7, 'JOAQUINA DAS DORES', 'N', :L)"),
                     {{QStringLiteral("L"), money("1.000,00")}});
    }

    bool startProgram()
    {
        // The display comes first because its number is needed both by the desk and in the
        // program's environment.
        m_display = std::make_unique<PrivateDisplay>(GetParam());
        if (m_display->display().isEmpty()) {
            m_problem = m_display->error();
            return false;
        }
        m_desk = std::make_unique<Desk>(m_display->display(), outputDir());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // As installed: its own engine set-up, its own base folder, the X server only.
        for (const char* name : {"FIREBIRD", "FIREBIRD_LOCK", "FIREBIRD_TMP", "VENDIRO_BASE", "QT_QPA_PLATFORM",
                                 "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER"})
            env.remove(QString::fromLatin1(name));
        // Set after the removals above, which would otherwise take QT_QPA_PLATFORM out again.
        env.insert(QStringLiteral("DISPLAY"), m_display->display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Temporary, home and runtime folders all lie in the test's own directory, so the user's
        // settings do not influence the run.
        env.insert(QStringLiteral("TMPDIR"), m_dir.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        m_app = std::make_unique<QProcess>();
        m_app->setProcessEnvironment(env);
        // Joins standard error to standard output, so that failed() gets both with one readAll().
        m_app->setProcessChannelMode(QProcess::MergedChannels);
        const QString program = qEnvironmentVariable("VENDIRO_APP");
        m_app->start(program, {QStringLiteral("--base"), m_base});
        if (!m_app->waitForStarted(10000)) {
            m_problem = QStringLiteral("%1 did not start: %2").arg(program, m_app->errorString());
            return false;
        }
        return true;
    }

    // The name stays in force until the next call and labels every failure in between, so set it
    // before the first key of a step.
    void step(const char* name) { m_step = QString::fromUtf8(name); }

    ::testing::AssertionResult failed(const QString& what)
    {
        QString slug = m_step;
        // Turns each run of other characters into one hyphen: "register opening: Alt+A, date"
        // becomes "register-opening-Alt-A-date", which can serve as a file name.
        slug.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        // Taken at once, while the window that caused the failure is still on the screen. There is
        // no desk yet if the display did not start, and then no picture.
        const QString shot = m_desk ? m_desk->screenshot(QStringLiteral("FAILED-%1-%2").arg(m_tag, slug)) : QString();
        QString output;
        if (m_app)
            output = QString::fromUtf8(m_app->readAll());
        return ::testing::AssertionFailure()
               << "[" << m_tag.toStdString() << "] step \"" << m_step.toStdString() << "\": " << what.toStdString()
               << "\n  screenshot: " << (shot.isEmpty() ? std::string("(none)") : shot.toStdString())
               << (output.isEmpty() ? std::string() : "\n  program output:\n" + output.toStdString());
    }

    // Polls until a window whose name matches has the keyboard (and is not
    // the window `other`, for a second message right after a first one).
    ::testing::AssertionResult keyboardIn(const QString& pattern, Desk::Window* seen = nullptr,
                                          const QString& other = QString())
    {
        const QRegularExpression name(pattern);
        QElapsedTimer clock;
        clock.start();
        Desk::Window w;
        while (clock.elapsed() < kWindowTimeoutMs) {
            // Checked in each round, so a program that ended is reported straight away with its
            // exit code instead of after the full wait.
            if (m_app->state() == QProcess::NotRunning)
                return failed(QStringLiteral("the program ended (exit code %1)").arg(m_app->exitCode()));
            w = m_desk->focused();
            // The match may lie anywhere in the title, so a pattern needs its own ^ to be tied to
            // the beginning. With other left empty, the id test does not exclude a focused window.
            if (name.match(w.name).hasMatch() && w.id != other) {
                if (seen)
                    *seen = w;
                return ::testing::AssertionSuccess();
            }
            QThread::msleep(50);
        }
        // Names the window seen last, which tells a key that went to the wrong place from a window
        // that never opened.
        return failed(QStringLiteral("no window named /%1/ took the keyboard within %2 s; it is in \"%3\"")
                          .arg(pattern)
                          .arg(kWindowTimeoutMs / 1000)
                          .arg(w.name));
    }

    ::testing::AssertionResult gone(const QString& pattern)
    {
        const QRegularExpression name(pattern);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kWindowTimeoutMs) {
            // Complements keyboardIn(): another window having the focus does not prove that this
            // one has closed.
            if (!m_desk->anyVisible(name))
                return ::testing::AssertionSuccess();
            QThread::msleep(50);
        }
        return failed(QStringLiteral("the window /%1/ is still open").arg(pattern));
    }

    ::testing::AssertionResult press(const char* keys)
    {
        // Success means that the keys were sent, not that the program has acted on them. Follow a
        // key that changes windows with keyboardIn().
        if (!m_desk->keys(QString::fromUtf8(keys)))
            return failed(QStringLiteral("xdotool key failed"));
        return ::testing::AssertionSuccess();
    }

    // The first user's sign-in with one Enter, up to the main window.
    ::testing::AssertionResult signInAsMaster();

    ::testing::AssertionResult type(const char* text)
    {
        if (!m_desk->type(QString::fromUtf8(text)))
            return failed(QStringLiteral("xdotool type failed"));
        return ::testing::AssertionSuccess();
    }

    // A button's mnemonic clicks it with Qt's animated click, 100 ms after the
    // key; nothing outside the program shows when, so the next key waits that long.
    ::testing::AssertionResult mnemonic(const char* key)
    {
        if (!m_desk->keys(QString::fromUtf8(key)))
            return failed(QStringLiteral("xdotool key failed"));
        // Well above the 100 ms of the animated click, to leave time for the click's effect too.
        QThread::msleep(250);
        return ::testing::AssertionSuccess();
    }

    // Kept for review, not checked.
    void picture(const char* name)
    {
        // The result is dropped, so a failed capture does not fail the journey.
        m_desk->screenshot(QStringLiteral("%1-%2").arg(m_tag, QString::fromLatin1(name)));
    }

    ::testing::AssertionResult ended()
    {
        if (!m_app->waitForFinished(kWindowTimeoutMs))
            return failed(QStringLiteral("the program is still running"));
        // A crash and a nonzero exit code both count as failures, even when the window closed as
        // expected.
        if (m_app->exitStatus() != QProcess::NormalExit || m_app->exitCode() != 0)
            return failed(QStringLiteral("the program ended with code %1").arg(m_app->exitCode()));
        return ::testing::AssertionSuccess();
    }

    // Removed together with its contents when the fixture is destroyed. TearDown() has stopped the
    // program by then, so nothing is still writing to it.
    QTemporaryDir m_dir;
    QString m_base;
    QString m_tag;
    QString m_step;
    // Holds the reason when startProgram() returns false. The journeys print it with their
    // assertion.
    QString m_problem;
    std::unique_ptr<PrivateDisplay> m_display;
    std::unique_ptr<Desk> m_desk;
    std::unique_ptr<QProcess> m_app;
};

// Window names (the title the program gives each window).
const QString kSignIn = QStringLiteral("^Acesso sistema");
// Without ^, because this text need not be at the start of the main window's title.
const QString kMain = QStringLiteral("Terminal de N\\. ");

::testing::AssertionResult DesktopJourney::signInAsMaster()
{
    // Each key waits for the one before it to have been taken.
    if (auto r = keyboardIn(kSignIn); !r)
        return r;
    // An AssertionResult does not stop anything by itself, so each failure is returned at once.
    // Going on would type into the wrong window and hide the first cause.
    if (auto r = type("MASTER"); !r)
        return r;
    if (auto r = press("Return"); !r)
        return r;
    if (auto r = type("vendiro"); !r)
        return r;
    if (auto r = press("Return"); !r)
        return r;
    return keyboardIn(kMain);
}
const QString kSupervisor = QStringLiteral("^Operação Restrita");
const QString kRegister = QStringLiteral("^Abertura e Fechamento Movimento do Caixa");
const QString kBilling = QStringLiteral("^Vendiro 26 / ");
const QString kQuickClose = QStringLiteral("^Fechamento rápido de venda");
const QString kCreditClose = QStringLiteral("^Fecha Venda a prazo");
// The program's messages share this title. Two in a row can be told apart only by window id, which
// is what the third argument of keyboardIn() is for.
const QString kMessage = QStringLiteral("^ATENÇÃO");

TEST_P(DesktopJourney, ACashierOpensTheRegisterAndSellsForCashAndOnCreditByKeyboardOnly)
{
    ASSERT_TRUE(QFile::exists(qEnvironmentVariable("VENDIRO_APP"))) << "VENDIRO_APP: the built vendiro26";
    prepareStore();
    ASSERT_TRUE(startProgram()) << m_problem.toStdString();

    step("sign-in: MASTER, password, one Enter");
    ASSERT_TRUE(keyboardIn(kSignIn));
    picture("01-acesso");
    ASSERT_TRUE(type("MASTER"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("vendiro"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("ribbon: tab Venda, Abrir Mov Caixa, supervisor");
    // The ribbon opens on "Cadastros"; Ctrl+Shift+Tab walks back to "Venda",
    // whose second button opens the register.
    ASSERT_TRUE(press("Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kSupervisor));
    ASSERT_TRUE(type("MASTER"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("vendiro"));
    ASSERT_TRUE(press("Return"));

    step("register opening: Alt+A, date, amount, CONFIRMAR");
    ASSERT_TRUE(keyboardIn(kRegister));
    ASSERT_TRUE(mnemonic("alt+a"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("150,00"));
    ASSERT_TRUE(press("Return"));
    picture("02-abertura-caixa");
    ASSERT_TRUE(press("Return"));
    Desk::Window notice;
    ASSERT_TRUE(keyboardIn(kMessage, &notice)); // "Foi Aberto Novo Caixa"
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("point of sale: PDV Vendas");
    // The focus is back on the ribbon's second button, which opened the register, so one step back
    // is the first button, "PDV Vendas".
    ASSERT_TRUE(press("shift+Tab space"));
    ASSERT_TRUE(keyboardIn(kBilling));
    picture("03-faturamento");

    step("items: 123, 456, 789 at a changed price");
    ASSERT_TRUE(type("123"));
    // The first Enter leads from the code to the quantity, the second accepts the line with the
    // quantity 1.
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(type("456"));
    ASSERT_TRUE(press("Return Return"));
    // "V" in the quantity leads to the price with quantity 1.
    ASSERT_TRUE(type("789"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("V"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("12,00"));
    ASSERT_TRUE(press("Return"));
    picture("04-faturamento-itens");

    step("quick close: F3, 50,00 in cash, F3");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kQuickClose));
    // Covers the total of 45,39, which uses the changed price of 12,00 for the third item instead
    // of 15,90.
    ASSERT_TRUE(type("50,00"));
    ASSERT_TRUE(press("Return"));
    picture("05-fechamento-rapido");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kMessage, &notice)); // "Deseja Imprimir cupom?"
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kBilling));

    step("credit sale items: 2*123, 456");
    // Quantity and code in one entry: two units of 123.
    ASSERT_TRUE(type("2*123"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(type("456"));
    ASSERT_TRUE(press("Return Return"));

    step("credit close: F11, customer 7, CARNE, three instalments");
    ASSERT_TRUE(press("F11"));
    ASSERT_TRUE(keyboardIn(kCreditClose));
    ASSERT_TRUE(type("7"));
    // Back to the type of sale, one down to 04-CARNE, Enter to the customer
    // and on through discount, surcharge and down payment to the instalments.
    ASSERT_TRUE(press("shift+Tab Down Return Return Return Return Return Return Return"));
    // "01" to "03", Enter to the interval, Enter to "Calcular Parcelas", Enter to press it.
    ASSERT_TRUE(press("Down Down Return Return Return"));
    picture("06-venda-a-prazo");
    ASSERT_TRUE(press("Return"));               // "&X - Confirmar/Fechar" has the focus
    ASSERT_TRUE(keyboardIn(kMessage, &notice)); // "Deseja Imprimir cupom?", the store's copy
    ASSERT_TRUE(press("F3"));
    // Passing the first message's id makes the wait skip it while it is still closing. Otherwise
    // the second F3 could be sent before the customer's question is up.
    ASSERT_TRUE(keyboardIn(kMessage, nullptr, notice.id)); // and the customer's
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(gone(kCreditClose));

    step("leaving: Alt+S, supervisor, Sair do Sistema");
    ASSERT_TRUE(mnemonic("alt+s"));
    ASSERT_TRUE(keyboardIn(kSupervisor));
    ASSERT_TRUE(type("MASTER"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("vendiro"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMain));
    // Back on "PDV Vendas": past the ribbon's tabs to the page's last button.
    ASSERT_TRUE(press("shift+Tab shift+Tab space"));
    ASSERT_TRUE(ended());

    // What the two sales left in the databases
    const QDate today = QDate::currentDate();
    fb::Connection local(settingsFor(localDatabase()));
    const fb::Rows registers = local.query(QStringLiteral("SELECT CAIXA, ABERTURA, OPERADOR FROM CONTDATA"));
    ASSERT_EQ(registers.size(), 1u);
    // The register number comes from the local database. The sales, receivables and stock lines in
    // the main database must all carry the same one.
    const int caixa = registers[0].at(0).toInt();
    EXPECT_GT(caixa, 0);
    EXPECT_EQ(registers[0].at(1).toCurrency(), money("150,00"));
    EXPECT_EQ(registers[0].at(2).toString().trimmed(), QStringLiteral("MASTER"));

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows sales = main.query(
        QStringLiteral("SELECT NOTA, CLIENTE, VALOR, CAIXA, TERMINAL, DATA FROM FATURA ORDER BY NOTA"));
    ASSERT_EQ(sales.size(), 2u);
    // Ordered by NOTA, the cash sale comes first because it was made first. Both numbers are kept
    // to link the rows of the other tables to their sale.
    const std::int64_t cashNota = sales[0].at(0).toLongLong();
    const std::int64_t creditNota = sales[1].at(0).toLongLong();
    EXPECT_EQ(sales[0].at(1).toString().trimmed(), QStringLiteral("CONSUMIDOR"));
    EXPECT_EQ(sales[0].at(2).toCurrency(), money("45,39")); // 24,90 + 8,49 + 12,00
    EXPECT_EQ(sales[1].at(1).toString().trimmed(), QStringLiteral("JOAQUINA DAS DORES"));
    EXPECT_EQ(sales[1].at(2).toCurrency(), money("58,29")); // 2 x 24,90 + 8,49
    for (const fb::Row& s : sales) {
        EXPECT_EQ(s.at(3).toInt(), caixa);
        EXPECT_EQ(s.at(4).toInt(), 1);
        EXPECT_EQ(s.at(5).toDate(), today);
    }

    // The cash sale is settled on the spot; the credit sale owes 58,29 in
    // three monthly instalments, whole amounts after the first.
    struct Receivable {
        std::int64_t nota;
        int customer;
        const char* value;
        int days; // due after the sale
        bool settled;
        const char* kind;
    };
    // 58,29 in three parts would be 19,43 each. The second and third are cut to 19,00, and the
    // first takes the rest: 58,29 - 38,00 = 20,29. They fall due 30, 60 and 90 days after the
    // sale.
    const Receivable expected[] = {
        {cashNota, 1, "45,39", 30, true, "01."},
        {creditNota, 7, "20,29", 30, false, "04."},
        {creditNota, 7, "19,00", 60, false, "04."},
        {creditNota, 7, "19,00", 90, false, "04."},
    };
    const fb::Rows receivables = main.query(QStringLiteral(
        "SELECT NFISCAL, CODIGO, VALOR, VENCIMENTO, BAIXA, DUPLICATA, CAIXA, TERMINAL FROM RECARQ ORDER BY ID"));
    // Has to be an ASSERT: the loop below uses the row index for the expected array as well, and
    // extra rows would read past its end.
    ASSERT_EQ(receivables.size(), std::size(expected));
    for (size_t i = 0; i < receivables.size(); ++i) {
        SCOPED_TRACE(i);
        const fb::Row& r = receivables[i];
        EXPECT_EQ(r.at(0).toLongLong(), expected[i].nota);
        EXPECT_EQ(r.at(1).toInt(), expected[i].customer);
        EXPECT_EQ(r.at(2).toCurrency(), money(expected[i].value));
        EXPECT_EQ(r.at(3).toDate(), today.addDays(expected[i].days));
        // BAIXA holds the settlement date, so it must be null exactly for the rows that are still
        // owed.
        EXPECT_EQ(r.at(4).isNull(), !expected[i].settled);
        if (expected[i].settled) {
            EXPECT_EQ(r.at(4).toDate(), today);
        }
        const QString doc = r.at(5).toString();
        EXPECT_TRUE(doc.startsWith(QString::fromLatin1(expected[i].kind))) << doc.toStdString();
        EXPECT_EQ(r.at(6).toInt(), caixa);
        EXPECT_EQ(r.at(7).toInt(), 1);
    }

    // One stock-ledger line per sold line, at the price it was sold for.
    struct Movement {
        std::int64_t nota;
        const char* code;
        const char* quantity;
        const char* price;
    };
    // Listed in the order in which the items were sold, since the query below sorts by ID and the
    // rows are compared one by one.
    const Movement lines[] = {
        {cashNota, "000123", "1", "24,90"},   {cashNota, "000456", "1", "8,49"},
        {cashNota, "000789", "1", "12,00"},   {creditNota, "000123", "2", "24,90"},
        {creditNota, "000456", "1", "8,49"},
    };
    const fb::Rows ledger = main.query(QStringLiteral(
        "SELECT NFISCAL, CODIGO, ENTRADA, SAIDA, VALOR, CAIXA, TERMINAL, DATA FROM ESTFIC ORDER BY ID"));
    ASSERT_EQ(ledger.size(), std::size(lines));
    for (size_t i = 0; i < ledger.size(); ++i) {
        SCOPED_TRACE(i);
        const fb::Row& r = ledger[i];
        EXPECT_EQ(r.at(0).toLongLong(), lines[i].nota);
        EXPECT_EQ(r.at(1).toString().trimmed(), QString::fromLatin1(lines[i].code));
        // A sale brings nothing in: the quantity sold stands in SAIDA alone.
        EXPECT_EQ(r.at(2).toCurrency(), Currency());
        EXPECT_EQ(r.at(3).toCurrency(), money(lines[i].quantity));
        EXPECT_EQ(r.at(4).toCurrency(), money(lines[i].price));
        EXPECT_EQ(r.at(5).toInt(), caixa);
        EXPECT_EQ(r.at(6).toInt(), 1);
        EXPECT_EQ(r.at(7).toDate(), today);
    }
}

const QString kPriceTitles = QStringLiteral("^:: Titulos da tabela de vendas ::");

TEST_P(DesktopJourney, TheStoreNamesItsPriceTablesFromTheRibbonByKeyboardOnly)
{
    ASSERT_TRUE(QFile::exists(qEnvironmentVariable("VENDIRO_APP"))) << "VENDIRO_APP: the built vendiro26";
    prepareStore();
    ASSERT_TRUE(startProgram()) << m_problem.toStdString();

    step("sign-in: MASTER, password, one Enter");
    ASSERT_TRUE(signInAsMaster());

    step("ribbon: Cadastros, Titulo da tabela de venda");
    // From the ribbon's tabs, back past "Sair Sistema" to the last button of "Cadastros".
    ASSERT_TRUE(press("shift+Tab shift+Tab space"));
    ASSERT_TRUE(keyboardIn(kPriceTitles));
    picture("07-titulos-tabela");

    step("titles: each typed over the one shown, Enter to the next, Enter on Confirme Alteração");
    ASSERT_TRUE(type("loja"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("d'agua"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("promocao de natal"));
    ASSERT_TRUE(press("Return"));
    picture("08-titulos-tabela-digitados");
    // The focus is on the confirm button by now, so this Enter stores the titles and closes the
    // dialog.
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(gone(kPriceTitles));

    step("the dialog again shows what was stored; Esc writes nothing");
    // Closing the dialog returns the focus to its ribbon button, so space alone opens it again.
    ASSERT_TRUE(press("space"));
    ASSERT_TRUE(keyboardIn(kPriceTitles));
    picture("09-titulos-tabela-reaberto");
    // Typed over the first title and then abandoned. The query at the end would show NADA in place
    // of LOJA if Esc stored anything.
    ASSERT_TRUE(type("nada"));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(press("Tab space"));
    ASSERT_TRUE(ended());

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows company = main.query(QStringLiteral("SELECT CHAVE FROM EMPRESA"));
    ASSERT_EQ(company.size(), 1u);
    // The three titles share one column, in capitals and 13 characters each: LOJA is padded with 9
    // blanks, D'AGUA with 7, and "promocao de natal" is cut to its first 13. The apostrophe also
    // checks that such a title survives being written by SQL.
    EXPECT_EQ(company[0].at(0).toString(), QStringLiteral("LOJA         D'AGUA       PROMOCAO DE N"));
}

const QString kProducts = QStringLiteral("^Cadastro de Produtos");
const QString kInitialStock = QStringLiteral("^Estoque Inicial");

TEST_P(DesktopJourney, ANewProductIsRegisteredWithItsInitialStockFromTheRibbonByKeyboardOnly)
{
    ASSERT_TRUE(QFile::exists(qEnvironmentVariable("VENDIRO_APP"))) << "VENDIRO_APP: the built vendiro26";
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // Turns on the bit of value 8 and leaves the others as they were: 5 becomes 13, and 8
        // stays 8. COALESCE is needed because a null CODVEND would make the whole result null.
        main.execute(QStringLiteral(
            "UPDATE MIRTUSO SET CODVEND = BIN_OR(COALESCE(CODVEND, 0), 8) WHERE NOME = 'MASTER'"));
    }
    ASSERT_TRUE(startProgram()) << m_problem.toStdString();

    step("sign-in: MASTER, password, one Enter");
    ASSERT_TRUE(signInAsMaster());

    step("ribbon: Cadastros, Cadastro produtos");
    ASSERT_TRUE(press("Tab Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kProducts));
    picture("10-cadastro-produtos");

    step("Cod. Auto, name, cost and price, Enter in the third price saves");
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(press("Tab Tab Tab"));
    ASSERT_TRUE(type("sabao em po"));
    // Past the lists and the stock and detail fields to the cost.
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab"));
    // Typed with a point, while the price below has a comma. The stored 3,20 and 5,50 show that
    // both are read as decimals.
    ASSERT_TRUE(type("3.2"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("5,5"));
    ASSERT_TRUE(press("Tab Tab"));
    picture("11-cadastro-produtos-novo");
    ASSERT_TRUE(press("Return"));

    step("initial stock: 10, Enter to Confirme, Enter");
    ASSERT_TRUE(keyboardIn(kInitialStock));
    picture("12-estoque-inicial");
    ASSERT_TRUE(type("10"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kProducts));
    ASSERT_TRUE(gone(kInitialStock));

    step("F2: 'cafe' by name, Enter to the result, Enter picks it");
    ASSERT_TRUE(press("F2"));
    ASSERT_TRUE(type("cafe"));
    QThread::msleep(700); // the search runs once typing pauses
    picture("14-pesquisa");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(press("Return"));

    step("to the third price, 16,90, Enter saves; it has no stock yet, so 4 of it");
    // Code, barcode, reference, name, the lists, the stock and detail fields, cost, two prices.
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab"));
    ASSERT_TRUE(type("16,90"));
    picture("15-preco-alterado");
    ASSERT_TRUE(press("Return"));
    // The dialog also opens for this existing product, because prepareStore() adds products
    // without any stock line.
    ASSERT_TRUE(keyboardIn(kInitialStock));
    ASSERT_TRUE(type("4"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kProducts));
    ASSERT_TRUE(gone(kInitialStock));

    step("Ver Estoque, then Esc leaves the register");
    ASSERT_TRUE(mnemonic("alt+v"));
    picture("13-ver-estoque");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(press("Tab Tab Tab space"));
    ASSERT_TRUE(ended());

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows saved = main.query(
        QStringLiteral("SELECT CODIGO, NOME, CUSTO, VALOR, UNIDADE, GRADE FROM PRODUTOS WHERE CODIGO = '000790'"));
    ASSERT_EQ(saved.size(), 1u) << "the code after 000789";
    EXPECT_EQ(saved[0].at(1).toString().trimmed(), QStringLiteral("SABAO EM PO"));
    EXPECT_EQ(saved[0].at(2).toCurrency(), money("3,20"));
    EXPECT_EQ(saved[0].at(3).toCurrency(), money("5,50"));
    EXPECT_EQ(saved[0].at(4).toString().trimmed(), QStringLiteral("UN"));
    EXPECT_EQ(saved[0].at(5).toString().trimmed(), QStringLiteral("N"));
    const fb::Rows ledger =
        main.query(QStringLiteral("SELECT HISTORICO, ENTRADA, SAIDA, DATA FROM ESTFIC WHERE CODIGO = '000790'"));
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].at(0).toString().trimmed(), QStringLiteral("Estoque Inicial"));
    EXPECT_EQ(ledger[0].at(1).toCurrency(), money("10"));
    // An initial stock line leaves SAIDA null, the reverse of a sale, where the quantity is in
    // SAIDA.
    EXPECT_TRUE(ledger[0].at(2).isNull());
    EXPECT_EQ(ledger[0].at(3).toDate(), QDate::currentDate());

    const fb::Rows found = main.query(QStringLiteral("SELECT VALOR, VALOR2 FROM PRODUTOS WHERE CODIGO = '000789'"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].at(0).toCurrency(), money("15,90")) << "the other prices stay";
    // The third price on the screen is VALOR2. Prices were seeded alike at 15,90, so exactly this
    // column must differ now.
    EXPECT_EQ(found[0].at(1).toCurrency(), money("16,90"));
    const fb::Rows started =
        main.query(QStringLiteral("SELECT ENTRADA FROM ESTFIC WHERE CODIGO = '000789' AND HISTORICO = 'Estoque Inicial'"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].at(0).toCurrency(), money("4"));
}

const QString kGridRegistration = QStringLiteral("^Movimenta Estoque / Grade");

TEST_P(DesktopJourney, AGridProductGetsItsInitialStockPerCellByKeyboardOnly)
{
    ASSERT_TRUE(QFile::exists(qEnvironmentVariable("VENDIRO_APP"))) << "VENDIRO_APP: the built vendiro26";
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // Gives the grid the columns P, M and G and the rows AZUL and PRETO. Their positions are
        // what the stock lines refer to: M is column 2 and PRETO is row 2.
        main.execute(QStringLiteral("UPDATE EMPRESA SET GRADECOL = :C, GRADEROW = :R"),
                     {{QStringLiteral("C"), QStringLiteral("4@P@M@G@\r\n")},
                      {QStringLiteral("R"), QStringLiteral("3@AZUL@PRETO@\r\n")}});
    }
    ASSERT_TRUE(startProgram()) << m_problem.toStdString();

    step("sign-in: MASTER, password, one Enter");
    ASSERT_TRUE(signInAsMaster());

    step("ribbon: Cadastros, Cadastro produtos");
    ASSERT_TRUE(press("Tab Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kProducts));

    step("Cod. Auto, name, grid S, cost and price, Enter in the third price saves");
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(press("Tab Tab Tab"));
    ASSERT_TRUE(type("camisa polo"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("S"));
    // One Tab fewer than in the journey without a grid, because the Tab from the name to the grid
    // field was already pressed.
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab"));
    ASSERT_TRUE(type("20"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("39,9"));
    ASSERT_TRUE(press("Tab Tab Return"));

    step("grid: 1 in P AZUL, 2 in M PRETO, Esc");
    // With the grid set to S, saving leads to this window rather than to the single initial stock
    // figure.
    ASSERT_TRUE(keyboardIn(kGridRegistration));
    picture("16-grade-estoque-inicial");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("1"));
    // Enter closes the first cell, Right and Down move diagonally from P AZUL to M PRETO, and the
    // last Enter opens that cell for typing.
    ASSERT_TRUE(press("Return Right Down Return"));
    ASSERT_TRUE(type("2"));
    ASSERT_TRUE(press("Return"));
    picture("17-grade-preenchida");
    // Esc only closes this window. Both quantities are expected in the ledger afterwards, so it
    // does not discard the cells already entered.
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kProducts));

    step("leaving the register and the program");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(press("Tab Tab Tab space"));
    ASSERT_TRUE(ended());

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows saved = main.query(QStringLiteral("SELECT GRADE FROM PRODUTOS WHERE CODIGO = '000790'"));
    ASSERT_EQ(saved.size(), 1u) << "the code after 000789";
    EXPECT_EQ(saved[0].at(0).toString().trimmed(), QStringLiteral("S"));
    const fb::Rows ledger = main.query(QStringLiteral(
        "SELECT GCOL, GROW, ENTRADA, HISTORICO FROM ESTFIC WHERE CODIGO = '000790' ORDER BY ID"));
    // The grid has six cells, three columns by two rows, and only the two that were filled get a
    // stock line.
    ASSERT_EQ(ledger.size(), 2u);
    EXPECT_EQ(ledger[0].at(0).toInt(), 1);
    EXPECT_EQ(ledger[0].at(1).toInt(), 1);
    EXPECT_EQ(ledger[0].at(2).toCurrency(), money("1"));
    EXPECT_EQ(ledger[1].at(0).toInt(), 2);
    EXPECT_EQ(ledger[1].at(1).toInt(), 2);
    EXPECT_EQ(ledger[1].at(2).toCurrency(), money("2"));
    EXPECT_EQ(ledger[1].at(3).toString().trimmed(), QStringLiteral("Estoque Inicial"));
}

// Runs each journey of this fixture once per screen size. Every run has a new fixture object and
// so its own display, base folder and databases, and no journey depends on another.
INSTANTIATE_TEST_SUITE_P(Screens, DesktopJourney, ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, which a tag such as 1024x768 satisfies.
                             return info.param.tag().toStdString();
                         });

} // namespace
