/*
 * Runs the scale driver against a fake scale at the other end of a serial line, from the request
 * going out to the reading coming back. The fixture points the driver at the fake's port and
 * collects each weightRead signal in readings, the list the tests wait on. A test first sets the
 * model, the line settings and the monitoring, then calls activate(), and only then asks for a
 * weight. Most tests turn monitoring off, so that the requests counted by the fake are just those
 * the test made.
 */
#include "support/FakeScale.h"

#include "platform/scale/ScaleDriver.h"
#include "platform/scale/ScaleModels.h"
#include "platform/scale/ScaleProtocol.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

using namespace testing_support;

namespace {

constexpr int kToledo = 2;
constexpr int kMarte = 32; // its answer is not known

// Leaves the driver set up but not active, so each test can change settings before it opens the
// port. The scale is declared before the driver, so at the end the driver is destroyed while its
// scale still exists.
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
        // Remembers how many readings there were, so the wait ends on a new one and not on an
        // earlier answer. If none comes, the wait fails the test and the last reading, or an empty
        // one, is returned so that the caller can go on.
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
    // The code of a stable weight is its whole kilograms, so 01250 gives 1. The other states carry
    // no weight, and silence differs from a foreign answer both in status and in code.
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
    // Polling would add requests and readings of its own and upset the exact counts below.
    driver.setMonitoring(false);
    QString error;
    ASSERT_TRUE(driver.activate(&error)) << error.toStdString();
    for (const auto& c : cases) {
        scale.answerWith(c.reply);
        // The fake's counter runs through the whole test, so each case compares it with its value
        // just before the request.
        const int asked = scale.enquiries();
        // Only the silent and the foreign scale wait out the time-out, so keep it short.
        const ScaleReading r = readOnce(c.status == S::Timeout || c.status == S::BadReply ? 150 : 2000);
        EXPECT_EQ(scale.enquiries(), asked + 1) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.weight, Currency::fromScaled(c.grams, 3)) << c.name;
        EXPECT_EQ(r.code(), c.code) << c.name;
        // Even an answer that cannot be read is handed over byte by byte, which lets the user see
        // what the scale really sent.
        EXPECT_EQ(r.reply, c.reply) << c.name;
        EXPECT_EQ(driver.lastReading().code(), c.code) << c.name;
    }
    // One reading for each request: nothing extra was reported between the cases.
    EXPECT_EQ(readings.size(), std::size(cases));
}

// A stable weight of every model, as its scale sends it: asked with the
// model's request, or transmitted by the scale without being asked.
TEST_F(ScaleSerial, EveryModelReadsAWeightThroughTheSerialPort)
{
    const QByteArray toledo("\x02-p`001250000000\r");
    const QByteArray stGs("ST,GS,+  1.250kg\r\n");
    // Each frame says 1.250 kg in its own way. The place of the decimal point depends on the
    // model: 01250 counts in grams, while the 00125 of model 8 has two decimals. Model 15 sends
    // its digits backwards.
    const struct {
        int model;
        QByteArray frame;
    } cases[] = {
        {1, "\x02" "01250\x03"},
        {2, "\x02" "01250\x03"},
        {3, toledo},
        {4, toledo},
        {5, "\x1b" "B * PESO: 1,250kg\x1b" "E"},
        {6, "\x02" "0000 000001 20/06/05  1.25 kg B  0.00 kg T  1.25 kg L\r"},
        {7, " 01.250kg\r\n"},
        {8, "\x02" "00125\x03"},
        {9, "\x02" "01250\x03"},
        {10, "PESO L: 01,250kg"},
        {11, "\x01" "01.250 E\x02"},
        {12, "\x02+001.250\x03"},
        {13, "+001.250\x03"},
        {14, "01.250E\r\n"},
        {15, "=052.1000"},
        {16, "\x02" "01250\x03"},
        {17, stGs},
        {18, "PB:001.250"},
        {19, "    000125"},
        {20, toledo},
        {21, "0,001.250,000.000,001.250\r\n"},
        {22, "\x02" "CG62XL NET       1.250"},
        {23, stGs},
        {24, toledo},
        {25, "\x02S+ 001.250\r"},
        {26, "\x02" "B001250\r"},
        {27, "D000125\r\n"},
        {28, stGs},
        {29, toledo},
        {30, "EB,g ,B: 001250,T:000000,L: 001250\r\n"},
        {31, "E 1.250k\r"},
    };
    driver.setMonitoring(false);
    for (const auto& c : cases) {
        const std::string name = scalemodels::names()[c.model].toStdString();
        const auto profile = scalemodels::profileOf(c.model);
        ASSERT_TRUE(profile) << name;
        // Scales without a stable flag, and those that need no request, stream their frames.
        const bool continuous = profile->request.isEmpty() || profile->settleFrames > 1;
        // For a model that needs no request the fake listens for \x05, and the check further down
        // expects that its count does not move.
        scale.askedWith(profile->request.isEmpty() ? QByteArray("\x05") : profile->request);
        // A scale that streams gives no answer to the request itself, so that the reading can come
        // only from the stream.
        scale.answerWith(continuous ? QByteArray() : c.frame);
        if (continuous)
            scale.transmitContinuously(c.frame);
        else
            scale.stopTransmitting();

        // The model is changed while the driver is inactive: each pass ends with deactivate(), and
        // the next activate() starts with the new protocol.
        driver.setModel(c.model);
        QString error;
        ASSERT_TRUE(driver.activate(&error)) << name << " " << error.toStdString();
        const int asked = scale.enquiries();
        const ScaleReading r = readOnce();
        // On failure the message shows the raw reply in readable form, which tells a wrong frame
        // from a missing one.
        EXPECT_EQ(r.status, ScaleReading::Status::Weight) << name << " " << readableReply(r.reply).toStdString();
        EXPECT_EQ(r.weight, Currency::fromScaled(1250, 3)) << name;
        // One request is enough even for a scale that must repeat its weight: the driver waits for
        // more frames and does not ask again.
        EXPECT_EQ(scale.enquiries(), asked + (profile->request.isEmpty() ? 0 : 1)) << name;
        driver.deactivate();
    }
    scale.stopTransmitting();
}

TEST_F(ScaleSerial, AContinuousScaleIsReadFromItsStreamEvenWhenFramesArriveCut)
{
    // Libratek, one of the models that send without being asked.
    constexpr int kLibratek = 17;
    driver.setModel(kLibratek);
    driver.setMonitoring(false);
    scale.splitReplies(true);
    scale.transmitContinuously("US,GS,+  1.100kg\r\n", 60);
    ASSERT_TRUE(driver.activate());
    // The first frames say US, so the answer is unstable although they carry a weight of 1.100 kg.
    EXPECT_EQ(readOnce().status, ScaleReading::Status::Unstable);

    scale.transmitContinuously("ST,GS,+  1.250kg\r\n", 60);
    // Frames already on their way may still say unstable; the scale settles within a few.
    ASSERT_TRUE(waitUntil([&] { return readOnce().status == ScaleReading::Status::Weight; }));
    EXPECT_EQ(readings.back().weight, Currency::fromScaled(1250, 3));
    EXPECT_EQ(readings.back().reply, QByteArray("ST,GS,+  1.250kg\r\n"));
    // Neither a request nor any other byte may reach a scale that sends by itself.
    EXPECT_EQ(scale.enquiries(), 0);
    EXPECT_TRUE(scale.received().isEmpty());
}

TEST_F(ScaleSerial, AnAnswerInPiecesAfterNoiseIsOneReading)
{
    driver.setMonitoring(false);
    ASSERT_TRUE(driver.activate());
    scale.splitReplies(true);
    // The stray \x15 comes before the start byte and must be skipped. 03075 is 3.075 kg, and the
    // driver has to put it together from the pieces.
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
    // termios holds the speed as a constant and not as a number, hence B4800 in place of 4800.
    EXPECT_EQ(cfgetospeed(&t), speed_t(B4800));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(t.c_cflag & CRTSCTS);

    // Every value is turned round from the first setup, so a setting that stayed from before would
    // be seen: two stop bits become one, and the hardware handshake gives way to XON/XOFF.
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
    // The first three cases have a good port and a model that cannot be read; the last has a good
    // model and a port that does not exist.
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
        // Only the beginning is compared, because the message about the port may go on with the
        // system's own reason.
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_FALSE(driver.isActive());
        // A failed activation leaves the driver inactive, so a request is refused at once with its
        // own message and does not wait for the time-out.
        EXPECT_FALSE(driver.requestWeight(100, &error));
        EXPECT_EQ(error, QStringLiteral("A balança não está ativa."));
    }
    // None of the refused attempts sent anything to the scale.
    EXPECT_EQ(scale.enquiries(), 0);
}

TEST_F(ScaleSerial, MonitoringReportsEachChangeOnce)
{
    // A short interval keeps the waits below brief.
    driver.setPollInterval(20);
    driver.setMonitoring(true);
    scale.answerWith(QByteArray("\x02IIIII\x03"));
    ASSERT_TRUE(driver.activate());
    ASSERT_TRUE(waitUntil([&] { return readings.size() == 1; }));
    EXPECT_EQ(readings[0].status, ScaleReading::Status::Unstable);

    // The same answer again and again is not reported again.
    const int asked = scale.enquiries();
    // Five more requests prove that the driver kept polling; without this wait, an unchanged count
    // could just mean that nothing had happened yet.
    ASSERT_TRUE(waitUntil([&] { return scale.enquiries() >= asked + 5; }));
    EXPECT_EQ(readings.size(), 1u);

    scale.answerWith(QByteArray("\x02" "00750\x03"));
    ASSERT_TRUE(waitUntil([&] { return readings.size() == 2; }));
    // 00750 is 750 g.
    EXPECT_EQ(readings[1].weight, Currency::fromScaled(750, 3));

    // A read asked for is reported even when nothing changed.
    EXPECT_EQ(readOnce().weight, Currency::fromScaled(750, 3));
    // The two changes and the one read that was asked for.
    EXPECT_EQ(readings.size(), 3u);
}

TEST_F(ScaleSerial, AScaleThatGoesAwayIsReportedAndDisconnected)
{
    driver.setMonitoring(false);
    ASSERT_TRUE(driver.activate());
    // The line is cut only after the driver is active, so the loss meets an open port and not a
    // failed activation.
    scale.hangUp();
    QString error;
    // The result is not checked: the loss may be noticed while sending or only later. Either way a
    // reading with the port error must arrive.
    driver.requestWeight(300, &error);
    ASSERT_TRUE(waitUntil([&] { return !readings.empty(); }));
    EXPECT_EQ(readings.back().status, ScaleReading::Status::PortError) << int(readings.back().status) << readings.back().error.toStdString();
    EXPECT_EQ(readings.back().code(), ScaleReading::PortErrorCode);
    EXPECT_FALSE(readings.back().error.isEmpty());
    // The driver switches itself off; deactivate() was not called.
    EXPECT_FALSE(driver.isActive());
}

TEST_F(ScaleSerial, TheLogShowsWhatWentAndCame)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("BalLog.txt"));
    // The log is named before activation, so the first exchange is already in it.
    driver.setLogFile(log);
    driver.setMonitoring(false);
    ASSERT_TRUE(driver.activate());
    scale.answerWith(QByteArray("\x02" "01250\x03"));
    readOnce();
    // The file is read once the driver is no longer active.
    driver.deactivate();

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The log writes bytes as readableReply() does: the request \x05 appears as #5, and the start
    // and end bytes of the answer as #2 and #3 around its digits.
    EXPECT_TRUE(text.contains(QStringLiteral("TX: #5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("RX: #2 0 1 2 5 0 #3"))) << text.toStdString();
}

} // namespace
