#include "support/FakeScale.h"

#include "platform/scale/ScaleDriver.h"
#include "platform/scale/ScaleModels.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

using namespace testing_support;

namespace {

constexpr int kToledo = 2;
constexpr int kMarte = 32; // its answer is not known

class ScaleSerial : public ::testing::Test {
protected:
    ScaleSerial()
    {
        ScaleSerialSettings s;
        s.port = scale.path();
        driver.setSerialSettings(s);
        driver.setModel(kToledo);
        QObject::connect(&driver, &ScaleDriver::weightRead,
                         [this](const ScaleReading& r) { readings.push_back(r); });
    }

    // Asks once and waits for the answer.
    ScaleReading readOnce(int timeoutMs = 2000)
    {
        const size_t before = readings.size();
        QString error;
        EXPECT_TRUE(driver.requestWeight(timeoutMs, &error)) << error.toStdString();
        EXPECT_TRUE(waitUntil([&] { return readings.size() > before; }));
        return readings.empty() ? ScaleReading{} : readings.back();
    }

    FakeScale scale;
    ScaleDriver driver;
    std::vector<ScaleReading> readings;
};

TEST_F(ScaleSerial, EachAnswerOfTheScaleIsReadThroughTheSerialPort)
{
    using S = ScaleReading::Status;
    const struct {
        const char* name;
        QByteArray reply;
        S status;
        std::int64_t grams;
        int code;
    } cases[] = {
        {"stable", QByteArray("\x02" "01250\x03"), S::Weight, 1250, 1},
        {"unstable", QByteArray("\x02IIIII\x03"), S::Unstable, 0, -1},
        {"overload", QByteArray("\x02SSSSS\x03"), S::Overload, 0, -10},
        {"negative", QByteArray("\x02NNNNN\x03"), S::Negative, 0, -2},
        {"silence", QByteArray(), S::Timeout, 0, 0},
        {"foreign protocol", QByteArray("PESO: 1,250kg\r\n"), S::BadReply, 0, -3},
    };
    driver.setMonitoring(false);
    QString error;
    ASSERT_TRUE(driver.activate(&error)) << error.toStdString();
    for (const auto& c : cases) {
        scale.answerWith(c.reply);
        const int asked = scale.enquiries();
        // Only the silent and the foreign scale wait out the time-out, so keep it short.
        const ScaleReading r = readOnce(c.status == S::Timeout || c.status == S::BadReply ? 150 : 2000);
        EXPECT_EQ(scale.enquiries(), asked + 1) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.weight, Currency::fromScaled(c.grams, 3)) << c.name;
        EXPECT_EQ(r.code(), c.code) << c.name;
        EXPECT_EQ(r.reply, c.reply) << c.name;
        EXPECT_EQ(driver.lastReading().code(), c.code) << c.name;
    }
    EXPECT_EQ(readings.size(), std::size(cases));
}

TEST_F(ScaleSerial, AnAnswerInPiecesAfterNoiseIsOneReading)
{
    driver.setMonitoring(false);
    ASSERT_TRUE(driver.activate());
    scale.splitReplies(true);
    scale.answerWith(QByteArray("\x15\x02" "03075\x03"));
    const ScaleReading r = readOnce();
    EXPECT_EQ(r.status, ScaleReading::Status::Weight);
    EXPECT_EQ(r.weight, Currency::fromScaled(3075, 3));
}

TEST_F(ScaleSerial, TheSerialSettingsReachTheLine)
{
    // A pseudo-terminal always keeps eight bits without parity, so those two
    // are left at their defaults here.
    ScaleSerialSettings s;
    s.port = scale.path();
    s.baudRate = 4800;
    s.stopBits = 2; // two
    s.handshake = ScaleSerialSettings::RtsCts;
    driver.setSerialSettings(s);
    QString error;
    ASSERT_TRUE(driver.activate(&error)) << error.toStdString();
    termios t = scale.lineSettings();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B4800));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(t.c_cflag & CRTSCTS);

    s.baudRate = 19200;
    s.stopBits = 0;
    s.handshake = ScaleSerialSettings::XonXoff;
    driver.setSerialSettings(s);
    // Activating an active scale starts again with the new settings.
    ASSERT_TRUE(driver.activate(&error)) << error.toStdString();
    t = scale.lineSettings();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    EXPECT_TRUE(t.c_iflag & IXON);
}

TEST_F(ScaleSerial, ActivationRefusesWhatCannotBeRead)
{
    const struct {
        int model;
        QString port;
        const char* says;
    } cases[] = {
        {-1, scale.path(), "Nenhum modelo de balança escolhido."},
        {0, scale.path(), "Nenhum modelo de balança escolhido."},
        {kMarte, scale.path(),
         "O modelo de balança balMarte não é suportado por este sistema: o formato da resposta desta balança não "
         "é conhecido."},
        {kToledo, QStringLiteral("/dev/nao-existe-balanca"), "Não foi possível abrir a porta /dev/nao-existe-balanca"},
    };
    for (const auto& c : cases) {
        driver.setModel(c.model);
        ScaleSerialSettings s;
        s.port = c.port;
        driver.setSerialSettings(s);
        QString error;
        EXPECT_FALSE(driver.activate(&error)) << c.says;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_FALSE(driver.isActive());
        EXPECT_FALSE(driver.requestWeight(100, &error));
        EXPECT_EQ(error, QStringLiteral("A balança não está ativa."));
    }
    EXPECT_EQ(scale.enquiries(), 0);
}

TEST_F(ScaleSerial, MonitoringReportsEachChangeOnce)
{
    driver.setPollInterval(20);
    driver.setMonitoring(true);
    scale.answerWith(QByteArray("\x02IIIII\x03"));
    ASSERT_TRUE(driver.activate());
    ASSERT_TRUE(waitUntil([&] { return readings.size() == 1; }));
    EXPECT_EQ(readings[0].status, ScaleReading::Status::Unstable);

    // The same answer again and again is not reported again.
    const int asked = scale.enquiries();
    ASSERT_TRUE(waitUntil([&] { return scale.enquiries() >= asked + 5; }));
    EXPECT_EQ(readings.size(), 1u);

    scale.answerWith(QByteArray("\x02" "00750\x03"));
    ASSERT_TRUE(waitUntil([&] { return readings.size() == 2; }));
    EXPECT_EQ(readings[1].weight, Currency::fromScaled(750, 3));

    // A read asked for is reported even when nothing changed.
    EXPECT_EQ(readOnce().weight, Currency::fromScaled(750, 3));
    EXPECT_EQ(readings.size(), 3u);
}

TEST_F(ScaleSerial, AScaleThatGoesAwayIsReportedAndDisconnected)
{
    driver.setMonitoring(false);
    ASSERT_TRUE(driver.activate());
    scale.hangUp();
    QString error;
    driver.requestWeight(300, &error);
    ASSERT_TRUE(waitUntil([&] { return !readings.empty(); }));
    EXPECT_EQ(readings.back().status, ScaleReading::Status::PortError) << int(readings.back().status) << readings.back().error.toStdString();
    EXPECT_EQ(readings.back().code(), ScaleReading::PortErrorCode);
    EXPECT_FALSE(readings.back().error.isEmpty());
    EXPECT_FALSE(driver.isActive());
}

TEST_F(ScaleSerial, TheLogShowsWhatWentAndCame)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("BalLog.txt"));
    driver.setLogFile(log);
    driver.setMonitoring(false);
    ASSERT_TRUE(driver.activate());
    scale.answerWith(QByteArray("\x02" "01250\x03"));
    readOnce();
    driver.deactivate();

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("TX: #5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("RX: #2 0 1 2 5 0 #3"))) << text.toStdString();
}

} // namespace
