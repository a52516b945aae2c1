#include "DesktopKit.h"
#include "PrivateDisplay.h"

#include "app/SubsystemWindows.h"
#include "foundation/RibbonCommands.h"
#include "foundation/UnitPrincipal.h"
#include "kit/WindowRegistry.h"
#include "platform/firebird/Connection.h"
#include "registers/GridText.h"
#include "store/AppPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <optional>

using namespace testing_support;

namespace desktop {

namespace {

// A bound on a hang, not a speed check: a journey that passes never waits it
// out, and a busy machine (a full test run beside the builds) can take seconds
// to open a window that writes to the database first.
constexpr int kWindowTimeoutMs = 40000;
// The first window comes after the embedded engine has started, which a busy machine makes slow.
constexpr int kFirstWindowTimeoutMs = 60000;

QString outputDir()
{
    const QString dir = qEnvironmentVariable("VENDIRO_DESKTOP_OUTPUT");
    return dir.isEmpty() ? QDir::temp().filePath(QStringLiteral("desktop-output")) : dir;
}

// The Tab stops of a ribbon page in this build, with every window the program registers.
QStringList tabStops(const QString& tab)
{
    static const bool registered = [] {
        windowregistry::clear();
        registerFoundationWindows();
        registerSubsystemWindows();
        return true;
    }();
    Q_UNUSED(registered);
    return ribbonTabStops(tab);
}

QString repeated(const QString& key, qsizetype times)
{
    QStringList keys;
    for (qsizetype i = 0; i < times; ++i)
        keys << key;
    return keys.join(u' ');
}

} // namespace

void seedShirtQuote(fb::Connection& main)
{
    const QString shirt = QStringLiteral("CAMISETA GOLA V");
    seedProduct(main, {.id = 10, .code = QStringLiteral("000300"), .name = shirt, .price = money("39,90"),
                       .cost = money("20"), .grid = true,
                       .gridColumns = gridtext::encode({QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("G")}),
                       .gridRows = gridtext::encode({QStringLiteral("AZUL")})});
    seedQuote(main, {.id = 25, .customer = 7});
    seedQuoteLine(main, {.id = 251, .quote = 25, .code = QStringLiteral("000300"), .name = shirt,
                         .quantity = money("5"), .price = money("39,90"), .cells = QStringLiteral("2,1,3:3,1,2:")});
    seedQuoteLine(main, {.id = 252, .quote = 25, .code = QStringLiteral("000456"),
                         .name = QStringLiteral("FEIJAO CARIOCA 1KG"), .quantity = money("2"), .price = money("8,49"),
                         .cells = QString()});
}

// A server that does not come up is the machine's trouble, not the program's:
// it is tried again, and what each try said is kept.
PrivateDisplay::PrivateDisplay(const ScreenSize& size)
{
    for (int attempt = 1; attempt <= 3 && m_display.isEmpty(); ++attempt) {
        if (attempt > 1)
            stopServer();
        if (const QString why = start(size); !why.isEmpty())
            m_error += QStringLiteral("Xvfb, try %1: %2\n").arg(attempt).arg(why);
    }
    if (!m_display.isEmpty())
        m_error.clear();
}

PrivateDisplay::~PrivateDisplay()
{
    stopServer();
}

// The display's number once the server listens; else why not.
QString PrivateDisplay::start(const ScreenSize& size)
{
    // -displayfd 1: the server picks a free display and writes its number on standard output.
    // -noreset: an X server resets when its last client leaves, and drops a client still
    // connecting then. The journey's xdotool polls come and go while the program starts,
    // so now and then the program met that reset and ended at once ("could not connect
    // to display"), before any window.
    m_server.start(QStringLiteral("Xvfb"), QStringLiteral("-displayfd 1 -noreset -nolisten tcp -screen 0").split(u' ')
                                               << size.tag() + QStringLiteral("x24"));
    if (!m_server.waitForStarted(30000))
        return QStringLiteral("did not start: ") + m_server.errorString();
    // Generous: on a machine busy with builds a server may take seconds to listen.
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (!out.contains('\n') && clock.elapsed() < 30000 && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(200);
        out += m_server.readAllStandardOutput();
    }
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("gave no display number within %1 ms (%2): %3")
            .arg(clock.elapsed())
            .arg(m_server.state() == QProcess::Running ? QStringLiteral("still running") : QStringLiteral("ended"))
            .arg(QString::fromUtf8(m_server.readAllStandardError()));
    m_display = QStringLiteral(":%1").arg(number);
    return {};
}

void PrivateDisplay::stopServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(2000);
    }
}

// The keyboard, the window list and the camera of one display.
class Desk {
public:
    Desk(const QString& display, const QString& outputDir) : m_outputDir(outputDir)
    {
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("DISPLAY"), display);
    }

    // Key names as xdotool knows them, separated by blanks: "shift+Tab Down Return".
    bool keys(const QString& keys) const
    {
        return xdotool(QStringLiteral("key --delay 40").split(u' ') + keys.split(u' ')).has_value();
    }
    // xdotool types a letter missing from the keymap (an accented one) by
    // binding it to a spare key for that one press; the program re-reads the
    // keymap on its own time, so such a letter goes alone and its binding is
    // held for 400 ms (with less, a letter now and then never arrived).
    bool type(const QString& text) const
    {
        const auto send = [&](const QString& part, int delayMs) {
            return part.isEmpty() ||
                   xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs),
                            QStringLiteral("--"), part})
                       .has_value();
        };
        QString plain;
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                plain += c;
                continue;
            }
            if (!send(plain, 30) || !send(QString(c), 400))
                return false;
            plain.clear();
        }
        return send(plain, 30);
    }

    // The window that has the keyboard.
    Window focused() const
    {
        const auto id = xdotool({QStringLiteral("getwindowfocus")});
        if (!id)
            return {};
        const auto name = xdotool({QStringLiteral("getwindowname"), id->trimmed()});
        return {id->trimmed(), name ? name->trimmed() : QString()};
    }
    bool anyVisible(const QRegularExpression& name) const
    {
        const auto out = xdotool(QStringLiteral("search --onlyvisible --name").split(u' ') << name.pattern());
        return out && !out->trimmed().isEmpty();
    }

    // Every window the server holds, with its name and size, mapped or not.
    QString windowTree() const
    {
        return tool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}).value_or(
            QStringLiteral("(xwininfo failed)"));
    }

    QString screenshot(const QString& name) const
    {
        QDir().mkpath(m_outputDir);
        const QString path = QDir(m_outputDir).filePath(name + QStringLiteral(".png"));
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


DesktopJourney::DesktopJourney() = default;
DesktopJourney::~DesktopJourney() = default;

void DesktopJourney::SetUp()
{
    m_tag = GetParam().tag();
    // What is in the output folder comes from the last run only: cleared before
    // the first journey at each size, so the later journeys keep the earlier ones' pictures.
    // Shards run side by side in processes of their own, so CTest clears it once before them.
    static QSet<QString> cleared;
    if (qEnvironmentVariableIsEmpty("GTEST_TOTAL_SHARDS") && !cleared.contains(m_tag)) {
        cleared.insert(m_tag);
        QDir out(outputDir());
        const QStringList shots = {m_tag + QStringLiteral("-*.png"), QStringLiteral("FAILED-%1-*.png").arg(m_tag)};
        for (const QString& old : out.entryList(shots))
            out.remove(old);
    }
    m_base = m_dir.filePath(QStringLiteral("loja"));
    QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));
    QDir().mkpath(m_dir.filePath(QStringLiteral("home")));
    QDir().mkpath(m_dir.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void DesktopJourney::TearDown()
{
    if (m_app && m_app->state() != QProcess::NotRunning) {
        m_app->terminate();
        if (!m_app->waitForFinished(10000)) {
            m_app->kill();
            m_app->waitForFinished(2000);
        }
    }
    m_app.reset();
    m_desk.reset();
    m_display.reset();
}

QString DesktopJourney::databasePath(bool main) const
{
    const QString saved = apppaths::baseFolder();
    apppaths::setBaseFolder(m_base);
    const QString path = main ? apppaths::mainDatabasePath() : apppaths::localDatabasePath();
    apppaths::setBaseFolder(saved);
    return path;
}

void DesktopJourney::prepareStore()
{
    QDir().mkpath(QFileInfo(mainDatabase()).absolutePath());
    copyMainDatabase(mainDatabase());
    copyLocalDatabase(localDatabase());
    fb::Connection main(settingsFor(mainDatabase()));
    seedProduct(main, {.id = 1, .code = QStringLiteral("000123"), .name = QStringLiteral("ARROZ TIPO 1 5KG"),
                       .price = money("24,90"), .cost = money("18,00")});
    seedProduct(main, {.id = 2, .code = QStringLiteral("000456"), .name = QStringLiteral("FEIJAO CARIOCA 1KG"),
                       .price = money("8,49"), .cost = money("5,00")});
    seedProduct(main, {.id = 3, .code = QStringLiteral("000789"), .name = QStringLiteral("CAFE TORRADO 500G"),
                       .price = money("15,90"), .cost = money("9,00")});
    seedPaymentForm(main, {.id = 4, .code = 4, .name = QStringLiteral("CARNE"), .settles = false});
    seedCustomer(main, {.id = 2, .code = 7, .name = QStringLiteral("JOAQUINA DAS DORES"), .limit = money("1.000,00")});
}

bool DesktopJourney::startProgram()
{
    m_display = std::make_unique<PrivateDisplay>(GetParam());
    if (m_display->display().isEmpty()) {
        m_problem = m_display->error();
        return false;
    }
    m_desk = std::make_unique<Desk>(m_display->display(), outputDir());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // As installed: its own engine set-up, its own base folder, the X server only. The engine's lock
    // folder stays the test's own (tests/CMakeLists.txt): the program and the test attach the same
    // databases, so they must lock them in one place, and no process elsewhere can hold that place.
    for (const char* name : {"FIREBIRD", "FIREBIRD_TMP", "VENDIRO_BASE", "QT_QPA_PLATFORM",
                             "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("DISPLAY"), m_display->display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TMPDIR"), m_dir.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
    m_app = std::make_unique<QProcess>();
    m_app->setProcessEnvironment(env);
    m_app->setProcessChannelMode(QProcess::MergedChannels);
    const QString program = qEnvironmentVariable("VENDIRO_APP");
    if (!QFile::exists(program)) {
        m_problem = QStringLiteral("VENDIRO_APP (\"%1\") is not the built vendiro26").arg(program);
        return false;
    }
    m_app->start(program, {QStringLiteral("--base"), m_base});
    if (!m_app->waitForStarted(10000)) {
        m_problem = QStringLiteral("%1 did not start: %2").arg(program, m_app->errorString());
        return false;
    }
    return true;
}

::testing::AssertionResult DesktopJourney::startSignedIn()
{
    if (!startProgram())
        return ::testing::AssertionFailure() << m_problem.toStdString();
    step("sign-in: MASTER, password, one Enter");
    return signInAsMaster();
}

namespace {

// What every thread of a running program is doing, read by attaching gdb for a moment.
QString threadStacks(qint64 pid)
{
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"),
                                      QStringLiteral("-nx"), QStringLiteral("-ex"), QStringLiteral("set pagination off"),
                                      QStringLiteral("-ex"), QStringLiteral("thread apply all bt 40")});
    if (!gdb.waitForStarted(10000))
        return QStringLiteral("(gdb did not start: %1)").arg(gdb.errorString());
    if (!gdb.waitForFinished(90000)) {
        gdb.kill();
        gdb.waitForFinished(2000);
        return QStringLiteral("(gdb did not finish in 90 s)\n") + QString::fromUtf8(gdb.readAll());
    }
    // Only the stacks: gdb's notes on symbols and the threads it attached to say nothing here.
    const QString all = QString::fromUtf8(gdb.readAll());
    QStringList kept;
    for (const QString& line : all.split(u'\n')) {
        if (line.startsWith(u'#') || line.startsWith(QStringLiteral("Thread ")) || line.isEmpty())
            kept << line;
    }
    // No stack at all: gdb's own words say why (a process already gone, an attach refused).
    if (kept.join(QString()).trimmed().isEmpty())
        return QStringLiteral("(no stacks; gdb said:)\n") + all.right(2000);
    return kept.join(u'\n');
}

// Whether the program is still there. QProcess learns of a child's end from
// the event loop, which a journey's waits do not run; asking reaps it now.
bool stillRunning(QProcess& app)
{
    return app.state() != QProcess::NotRunning && !app.waitForFinished(0);
}

QString howItEnded(const QProcess& app)
{
    return app.exitStatus() == QProcess::CrashExit
               ? QStringLiteral("the program crashed (signal %1)").arg(app.exitCode())
               : QStringLiteral("the program ended (exit code %1)").arg(app.exitCode());
}

} // namespace

::testing::AssertionResult DesktopJourney::stuck(const QString& what)
{
    // A wait that ran out says what the program was doing, not only what the screen showed.
    QString detail;
    if (m_desk)
        detail += QStringLiteral("\n  windows on the display:\n") + m_desk->windowTree();
    if (m_app && stillRunning(*m_app))
        detail += QStringLiteral("\n  the program's threads:\n") + threadStacks(m_app->processId());
    else if (m_app)
        detail += QStringLiteral("\n  ") + howItEnded(*m_app);
    return failed(what + detail);
}

::testing::AssertionResult DesktopJourney::failed(const QString& what)
{
    QString slug = m_step;
    slug.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    const QString shot = m_desk ? m_desk->screenshot(QStringLiteral("FAILED-%1-%2").arg(m_tag, slug)) : QString();
    QString output;
    if (m_app) {
        // What the program wrote is read from its pipe only when asked for.
        while (m_app->state() != QProcess::NotRunning && m_app->waitForReadyRead(200)) {
        }
        output = QString::fromUtf8(m_app->readAll());
    }
    return ::testing::AssertionFailure()
           << "[" << m_tag.toStdString() << "] step \"" << m_step.toStdString() << "\": " << what.toStdString()
           << "\n  screenshot: " << (shot.isEmpty() ? std::string("(none)") : shot.toStdString())
           << (output.isEmpty() ? std::string() : "\n  program output:\n" + output.toStdString());
}

::testing::AssertionResult DesktopJourney::keyboardIn(const QString& pattern, Window* seen, const QString& other)
{
    return keyboardWithin(pattern, kWindowTimeoutMs, seen, other);
}

::testing::AssertionResult DesktopJourney::keyboardWithin(const QString& pattern, int timeoutMs, Window* seen,
                                                          const QString& other)
{
    const QRegularExpression name(pattern);
    QElapsedTimer clock;
    clock.start();
    Window w;
    while (clock.elapsed() < timeoutMs) {
        if (!stillRunning(*m_app))
            return failed(howItEnded(*m_app));
        w = m_desk->focused();
        if (name.match(w.name).hasMatch() && w.id != other) {
            if (seen)
                *seen = w;
            return ::testing::AssertionSuccess();
        }
        QThread::msleep(50);
    }
    return stuck(QStringLiteral("no window named /%1/ took the keyboard within %2 s; it is in \"%3\"")
                      .arg(pattern)
                      .arg(timeoutMs / 1000)
                      .arg(w.name));
}

::testing::AssertionResult DesktopJourney::gone(const QString& pattern)
{
    const QRegularExpression name(pattern);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kWindowTimeoutMs) {
        if (!m_desk->anyVisible(name))
            return ::testing::AssertionSuccess();
        QThread::msleep(50);
    }
    return stuck(QStringLiteral("the window /%1/ is still open").arg(pattern));
}

::testing::AssertionResult DesktopJourney::press(const char* keys)
{
    if (!m_desk->keys(QString::fromUtf8(keys)))
        return failed(QStringLiteral("xdotool key failed"));
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DesktopJourney::type(const char* text)
{
    if (!m_desk->type(QString::fromUtf8(text)))
        return failed(QStringLiteral("xdotool type failed"));
    return ::testing::AssertionSuccess();
}

// A button's mnemonic clicks it with Qt's animated click, 100 ms after the
// key; nothing outside the program shows when, so the next key waits that long.
::testing::AssertionResult DesktopJourney::mnemonic(const char* key)
{
    if (!m_desk->keys(QString::fromUtf8(key)))
        return failed(QStringLiteral("xdotool key failed"));
    QThread::msleep(250);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DesktopJourney::ribbonFromTabs(const char* tab, const char* caption, const char* shown)
{
    const QStringList tabs = ribbonTabs();
    const qsizetype from = tabs.indexOf(QString::fromUtf8(shown));
    const qsizetype to = tabs.indexOf(QString::fromUtf8(tab));
    const QStringList stops = tabStops(QString::fromUtf8(tab));
    const qsizetype at = stops.indexOf(QString::fromUtf8(caption));
    if (from < 0 || to < 0 || at < 0)
        return failed(QStringLiteral("the ribbon has no usable \"%1\" on \"%2\"").arg(QString::fromUtf8(caption), QString::fromUtf8(tab)));
    QStringList keys;
    if (to != from)
        keys << repeated(to > from ? QStringLiteral("Right") : QStringLiteral("Left"), qAbs(to - from));
    // Shift+Tab from the tabs goes to the page's last button.
    const qsizetype back = stops.size() - at;
    keys << (at + 1 <= back ? repeated(QStringLiteral("Tab"), at + 1) : repeated(QStringLiteral("shift+Tab"), back));
    keys << QStringLiteral("space");
    return press(keys.join(u' ').toUtf8().constData());
}

::testing::AssertionResult DesktopJourney::ribbonMenuFromTabs(const char* tab, const char* dropDown, const char* caption,
                                                              const char* shown)
{
    tabStops(QString::fromUtf8(tab)); // every window registered, as in the program
    // A menu opened from the keyboard has no item marked; each Down goes to the next usable one.
    qsizetype downs = 0;
    bool found = false;
    for (const RibbonEntry& e : ribbonEntries()) {
        if (e.tab != QString::fromUtf8(tab) || e.dropDown != QString::fromUtf8(dropDown) || !ribbonEntryAvailable(e))
            continue;
        ++downs;
        if (e.caption == QString::fromUtf8(caption)) {
            found = true;
            break;
        }
    }
    if (!found)
        return failed(QStringLiteral("the menu \"%1\" has no usable \"%2\"").arg(QString::fromUtf8(dropDown), QString::fromUtf8(caption)));
    if (auto r = ribbonFromTabs(tab, dropDown, shown); !r)
        return r;
    return press((repeated(QStringLiteral("Down"), downs) + QStringLiteral(" Return")).toUtf8().constData());
}

::testing::AssertionResult DesktopJourney::ribbonFrom(const char* tab, const char* from, const char* caption)
{
    const QStringList stops = tabStops(QString::fromUtf8(tab));
    const qsizetype here = stops.indexOf(QString::fromUtf8(from));
    const qsizetype there = stops.indexOf(QString::fromUtf8(caption));
    if (here < 0 || there < 0)
        return failed(QStringLiteral("the ribbon's \"%1\" has no usable \"%2\" or \"%3\"")
                          .arg(QString::fromUtf8(tab), QString::fromUtf8(from), QString::fromUtf8(caption)));
    QStringList keys;
    if (there != here)
        keys << repeated(there > here ? QStringLiteral("Tab") : QStringLiteral("shift+Tab"), qAbs(there - here));
    keys << QStringLiteral("space");
    return press(keys.join(u' ').toUtf8().constData());
}

::testing::AssertionResult DesktopJourney::openFromTabs(const char* tab, const char* caption, const QString& window,
                                                        const char* shown)
{
    if (auto r = ribbonFromTabs(tab, caption, shown); !r)
        return r;
    return keyboardIn(window);
}

::testing::AssertionResult DesktopJourney::openFrom(const char* tab, const char* from, const char* caption,
                                                    const QString& window)
{
    if (auto r = ribbonFrom(tab, from, caption); !r)
        return r;
    return keyboardIn(window);
}

::testing::AssertionResult DesktopJourney::backToTabs(const char* tab, const char* from)
{
    const qsizetype here = tabStops(QString::fromUtf8(tab)).indexOf(QString::fromUtf8(from));
    if (here < 0)
        return failed(QStringLiteral("the ribbon's \"%1\" has no usable \"%2\"").arg(QString::fromUtf8(tab), QString::fromUtf8(from)));
    return press(repeated(QStringLiteral("shift+Tab"), here + 1).toUtf8().constData());
}

::testing::AssertionResult DesktopJourney::leaveFrom(const char* tab, const char* from)
{
    const QStringList stops = tabStops(QString::fromUtf8(tab));
    if (stops.isEmpty())
        return failed(QStringLiteral("the ribbon has no tab \"%1\"").arg(QString::fromUtf8(tab)));
    if (auto r = ribbonFrom(tab, from, stops.last().toUtf8().constData()); !r)
        return r;
    return ended();
}

::testing::AssertionResult DesktopJourney::quickCloseInCash(const char* amount)
{
    if (auto r = press("F3"); !r)
        return r;
    if (auto r = keyboardIn(kQuickClose); !r)
        return r;
    if (auto r = type(amount); !r)
        return r;
    if (auto r = press("Return"); !r)
        return r;
    if (auto r = press("F3"); !r)
        return r;
    if (auto r = keyboardIn(kMessage); !r) // "Deseja Imprimir cupom?"
        return r;
    if (auto r = press("F3"); !r)
        return r;
    return keyboardIn(kBilling);
}

::testing::AssertionResult DesktopJourney::leaveTheBillingScreen()
{
    if (auto r = mnemonic("alt+s"); !r)
        return r;
    if (auto r = supervisor(); !r)
        return r;
    if (auto r = keyboardIn(kMain); !r)
        return r;
    return leaveFrom("Venda", "PDV Vendas");
}

::testing::AssertionResult DesktopJourney::signInAsMaster(const char* shot)
{
    // Each key waits for the one before it to have been taken.
    if (auto r = keyboardWithin(kSignIn, kFirstWindowTimeoutMs); !r)
        return r;
    if (shot)
        picture(shot);
    if (auto r = asMaster(); !r)
        return r;
    return keyboardIn(kMain);
}

::testing::AssertionResult DesktopJourney::supervisor()
{
    if (auto r = keyboardIn(kSupervisor); !r)
        return r;
    return asMaster();
}

// The first user's name and password, each with its Enter.
::testing::AssertionResult DesktopJourney::asMaster()
{
    if (auto r = type("MASTER"); !r)
        return r;
    if (auto r = press("Return"); !r)
        return r;
    if (auto r = type("vendiro"); !r)
        return r;
    return press("Return");
}

::testing::AssertionResult DesktopJourney::openCashRegister(const char* amount, const char* shot)
{
    if (auto r = ribbonFromTabs("Venda", "Abrir Mov Caixa"); !r)
        return r;
    return cashRegisterOpening(amount, shot);
}

::testing::AssertionResult DesktopJourney::cashRegisterOpening(const char* amount, const char* shot)
{
    if (auto r = supervisor(); !r)
        return r;
    if (auto r = keyboardIn(kCashRegister); !r)
        return r;
    // Alt+A opens a new register; Enter takes the date to the amount.
    if (auto r = mnemonic("alt+a"); !r)
        return r;
    if (auto r = press("Return"); !r)
        return r;
    if (auto r = type(amount); !r)
        return r;
    // Enter past the amount to CONFIRMAR, Enter on it.
    if (shot) {
        if (auto r = press("Return"); !r)
            return r;
        picture(shot);
        if (auto r = press("Return"); !r)
            return r;
    } else if (auto r = press("Return Return"); !r) {
        return r;
    }
    if (auto r = keyboardIn(kMessage); !r) // "Foi Aberto Novo Caixa"
        return r;
    if (auto r = press("Return"); !r)
        return r;
    return keyboardIn(kMain);
}

QString DesktopJourney::picture(const char* name)
{
    return m_desk->screenshot(QStringLiteral("%1-%2").arg(m_tag, QString::fromLatin1(name)));
}

::testing::AssertionResult DesktopJourney::ended()
{
    if (!m_app->waitForFinished(kWindowTimeoutMs))
        return stuck(QStringLiteral("the program is still running"));
    if (m_app->exitStatus() != QProcess::NormalExit || m_app->exitCode() != 0)
        return failed(howItEnded(*m_app));
    return ::testing::AssertionSuccess();
}

// Every journey, in whichever file, at both screen sizes.
INSTANTIATE_TEST_SUITE_P(Screens, DesktopJourney, ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return info.param.tag().toStdString();
                         });

} // namespace desktop
