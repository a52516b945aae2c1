#include "PrivateDisplay.h"

#include <QProcess>

#include <optional>

namespace desktop {
namespace {

// xprop on `display`: what it printed, or nothing when it failed (it could not connect, say).
std::optional<QString> xprop(const QString& display, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xprop"), args);
    if (!p.waitForFinished(15000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A journey's X server sees short-lived clients all the time (every xdotool
// the kit runs). A server that reset each time the last of them left dropped
// the program when it was connecting just then: it ended before any window. A
// reset also empties the root window, which is what is looked at here: a
// property one client sets must still be there for the next one.
TEST(PrivateDisplay, KeepsWhatItsLastClientLeftForTheNextOne)
{
    const PrivateDisplay x(ScreenSize{1024, 768});
    ASSERT_FALSE(x.display().isEmpty()) << x.error().toStdString();
    for (const QString& mark : {QStringLiteral("primeira"), QStringLiteral("segunda")}) {
        ASSERT_TRUE(xprop(x.display(), {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("VENDIRO_MARCA"),
                                        QStringLiteral("8s"), QStringLiteral("-set"), QStringLiteral("VENDIRO_MARCA"),
                                        mark}))
            << "xprop could not set the mark " << mark.toStdString();
        const auto read = xprop(x.display(), {QStringLiteral("-root"), QStringLiteral("VENDIRO_MARCA")});
        ASSERT_TRUE(read) << "the next client could not connect";
        EXPECT_EQ(read->toStdString(), QStringLiteral("VENDIRO_MARCA(STRING) = \"%1\"").arg(mark).toStdString());
    }
}

} // namespace
} // namespace desktop
