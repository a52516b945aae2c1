/*
 * Checks how the two database connection strings are built from the networked flag and the lines
 * of SetupRede.ini, and how the installation settings are read, written and kept private. The
 * connection cases are rows of one table run through a parameterised test, each in its own
 * temporary folder. The settings tests put a file in such a folder, call the code under test, then
 * look at the values read back and at the mode bits on disk. The last test goes through
 * ConnectAtStart, so the closing of the file is also seen as part of start-up.
 */
#include "foundation/Login.h"
#include "platform/text/SettingsFile.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

using testing_support::TempDir;

namespace {

// networked and setupRede are the inputs, the three strings the expected results. The name becomes
// part of the test's name, so it must be unique and hold no blanks or punctuation.
struct ChoiceCase {
    const char* name;
    bool networked;
    std::optional<QStringList> setupRede; // nullopt: no file
    const char* server;
    const char* mainPrefix; // main string = prefix + main path
    const char* localPrefix;
};

class ConnectionChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ConnectionChoice, BuildsBothDatabaseStrings)
{
    const ChoiceCase& c = GetParam();
    TempDir dir;
    if (c.setupRede) {
        ASSERT_TRUE(writeSettingsFile(dir.file(QStringLiteral("SetupRede.ini")), *c.setupRede));
    }
    const QString mainPath = QStringLiteral("/loja/vdados/VENDIRODB26.FDB");
    const QString localPath = QStringLiteral("/loja/vdados/VendiroLocal26.FDB");

    const DatabaseChoice got = chooseDatabases(c.networked, dir.path(), mainPath, localPath);

    EXPECT_EQ(got.serverAddress, QString::fromUtf8(c.server));
    EXPECT_EQ(got.mainDatabase, QString::fromUtf8(c.mainPrefix) + mainPath);
    EXPECT_EQ(got.localDatabase, QString::fromUtf8(c.localPrefix) + localPath);
}

const ChoiceCase kCases[] = {
    {"SingleComputerUsesBarePaths", false, std::nullopt, "", "", ""},
    {"SingleComputerIgnoresSetupRede", false, QStringList{"10.0.0.5", "1"}, "", "", ""},
    {"NetworkedWithoutFileUsesLoopback", true, std::nullopt, "127.0.0.1", "127.0.0.1:", ""},
    {"EightCharacterAddressIsUsed", true, QStringList{"10.0.0.5"}, "10.0.0.5", "10.0.0.5:", ""},
    {"AddressIsTrimmed", true, QStringList{"  192.168.1.10  ", "0"}, "192.168.1.10", "192.168.1.10:", ""},
    {"SevenCharacterAddressIsCleared", true, QStringList{"1.2.3.4"}, "", "", ""},
    {"HostNameIsCleared", true, QStringList{"servidor-loja"}, "", "", ""},
    {"EmptyLineZeroKeepsLoopbackAndRoleOneUsesServerForLocal", true, QStringList{"", "1"}, "127.0.0.1", "127.0.0.1:",
     "127.0.0.1:"},
    {"RoleTwoCountsAsTerminal", true, QStringList{"10.0.0.5", "2"}, "10.0.0.5", "10.0.0.5:", ""},
    {"RoleTextCountsAsTerminal", true, QStringList{"10.0.0.5", "servidor"}, "10.0.0.5", "10.0.0.5:", ""},
    {"RoleOneWithBlanks", true, QStringList{"10.0.0.5", " 1 "}, "10.0.0.5", "10.0.0.5:", "127.0.0.1:"},
    {"ClearedAddressKeepsServerRole", true, QStringList{"abc", "1"}, "", "", "127.0.0.1:"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionChoice, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstallationSettings, DefaultsToSingleComputerAndHousePassword)
{
    TempDir dir;
    InstallationSettings s = readInstallationSettings(dir.path());
    EXPECT_FALSE(s.networked);
    EXPECT_EQ(s.databasePassword, QStringLiteral("brintoval"));

    // The spelling differs from the Instalacao.ini of the other tests: the reader must find the
    // file whatever the case of its name.
    ASSERT_TRUE(writeSettingsFile(dir.file(QStringLiteral("instalacao.INI")), {QStringLiteral("1"), QStringLiteral("outra")}));
    s = readInstallationSettings(dir.path());
    EXPECT_TRUE(s.networked);
    EXPECT_EQ(s.databasePassword, QStringLiteral("outra"));
}

// The mode bits of a file, as `ls -l` shows them.
unsigned modeOf(const QString& path)
{
    struct stat st {};
    // The mask keeps real modes at 07777 or below, so 0xFFFF can only mean that stat failed and
    // never equals an expected mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
}

TEST(InstallationSettings, WrittenAndKeptReadableByItsOwnerOnly)
{
    TempDir dir;
    const QString file = dir.file(QStringLiteral("Instalacao.ini"));
    InstallationSettings s;
    s.networked = true;
    s.databasePassword = QStringLiteral("segredo");
    ASSERT_TRUE(writeInstallationSettings(dir.path(), s));
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(readSettingLines(file), (QStringList{QStringLiteral("1"), QStringLiteral("segredo")}));

    // A copy someone left readable by everybody is closed before it is rewritten.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    // Changing the flag lets the last check prove that the second write reached the file.
    s.networked = false;
    ASSERT_TRUE(writeInstallationSettings(dir.path(), s));
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_FALSE(readInstallationSettings(dir.path()).networked);
}

TEST(InstallationSettings, StartUpClosesAFileOthersCouldRead)
{
    TempDir dir;
    const QString base = dir.file(QStringLiteral("loja"));
    const QString file = base + QStringLiteral("/vdados/Instalacao.ini");
    ASSERT_TRUE(writeSettingsFile(file, {QStringLiteral("0"), QStringLiteral("segredo")}));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    // The folder holds a local database but no main one: start-up stops, the file is closed all the same.
    testing_support::copyLocalDatabase(base + QStringLiteral("/vdados/VendiroLocal26.FDB"));
    TLogon logon;
    QStringList errors;
    logon.onError = [&](const QString& m) { errors << m; };
    EXPECT_FALSE(ConnectAtStart(logon, base, readInstallationSettings(base + QStringLiteral("/vdados"))));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(modeOf(file), 0600u);
    // Closing the file changes its mode and leaves its lines as they were.
    EXPECT_EQ(readSettingLines(file), (QStringList{QStringLiteral("0"), QStringLiteral("segredo")}));
}

} // namespace
