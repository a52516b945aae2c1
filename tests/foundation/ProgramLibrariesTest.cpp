#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

// The libraries the program names itself: each is loaded, with all it needs,
// before main and so before the sign-in window. Printing, spreadsheet export
// and password hashing load or need none of these at start.
QStringList neededLibraries(const QString& program)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
    if (!readelf.waitForFinished(30000) || readelf.exitCode() != 0)
        return {};
    QStringList names;
    const QRegularExpression needed(QStringLiteral(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])"));
    for (auto it = needed.globalMatch(QString::fromLocal8Bit(readelf.readAllStandardOutput())); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

TEST(ProgramStart, TheProgramDoesNotLinkWhatOnlyPrintingExportOrNetworkingNeed)
{
    const QString program = QDir(qEnvironmentVariable("VENDIRO_BUILD_DIR")).filePath(QStringLiteral("src/vendiro26"));
    ASSERT_TRUE(QFileInfo::exists(program)) << qPrintable(program);
    const QStringList names = neededLibraries(program);
    ASSERT_TRUE(names.contains(QStringLiteral("libQt6Widgets.so.6"))) << qPrintable(names.join(u' '));
    for (const char* unwanted : {"libcups", "libxlsxwriter", "libQt6Network"})
        EXPECT_FALSE(names.join(u' ').contains(QLatin1String(unwanted))) << unwanted << " is linked";
}

} // namespace
