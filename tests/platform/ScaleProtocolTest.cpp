#include "platform/scale/ScaleModels.h"
#include "platform/scale/ScaleProtocol.h"
#include "platform/scale/ScaleSerialSettings.h"

#include <gtest/gtest.h>

namespace {

using Status = ScaleReading::Status;

QByteArray frame(const char* payload)
{
    return QByteArray("\x02") + payload + "\x03";
}

TEST(EnqProtocol, PayloadsGiveTheirStateWeightAndCode)
{
    const struct {
        const char* payload;
        Status status;
        std::int64_t grams;
        int code;
    } cases[] = {
        {"01250", Status::Weight, 1250, 1},
        {"00500", Status::Weight, 500, 0},
        {"12345", Status::Weight, 12345, 12},
        {"00000", Status::Weight, 0, 0},
        {"01.250", Status::Weight, 1250, 1},
        {"1,25", Status::Weight, 1250, 1},
        {"2.0005", Status::Weight, 2001, 2}, // a fourth decimal rounds to grams
        {" 01250 ", Status::Weight, 1250, 1},
        {"IIIII", Status::Unstable, 0, -1},
        {"NNNNN", Status::Negative, 0, -2},
        {"-00125", Status::Negative, 0, -2},
        {"-00000", Status::Weight, 0, 0},
        {"SSSSS", Status::Overload, 0, -10},
        {"", Status::BadReply, 0, -3},
        {"12A45", Status::BadReply, 0, -3},
        {"1.2.3", Status::BadReply, 0, -3},
        {"INS", Status::BadReply, 0, -3},
        {"1.23456", Status::BadReply, 0, -3},
    };
    for (const auto& c : cases) {
        QByteArray buffer = frame(c.payload);
        const auto r = EnqProtocol::takeReply(buffer);
        ASSERT_TRUE(r) << c.payload;
        EXPECT_EQ(r->status, c.status) << c.payload;
        EXPECT_EQ(r->weight, Currency::fromScaled(c.grams, 3)) << c.payload;
        EXPECT_EQ(r->code(), c.code) << c.payload;
        EXPECT_EQ(r->reply, frame(c.payload)) << c.payload;
        EXPECT_TRUE(buffer.isEmpty()) << c.payload;
    }
}

TEST(EnqProtocol, AnswersAreTakenOnlyWhenComplete)
{
    QByteArray buffer("\x15\x02" "012");
    EXPECT_FALSE(EnqProtocol::takeReply(buffer));
    buffer += "50\x03\x02IIIII";
    const auto first = EnqProtocol::takeReply(buffer);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->weight, Currency::fromScaled(1250, 3));
    // Noise before STX is not part of the answer.
    EXPECT_EQ(first->reply, QByteArray("\x02" "01250\x03"));
    EXPECT_EQ(buffer, QByteArray("\x02IIIII"));
    EXPECT_FALSE(EnqProtocol::takeReply(buffer));
    buffer += "\x03";
    EXPECT_EQ(EnqProtocol::takeReply(buffer)->status, Status::Unstable);
}

TEST(EnqProtocol, TheRequestIsOneEnq)
{
    EXPECT_EQ(EnqProtocol::request(), QByteArray("\x05"));
}

TEST(ReadableReply, PrintableBytesStayAndOthersBecomeTheirCodes)
{
    EXPECT_EQ(readableReply(QByteArray("\x02" "12")), QStringLiteral("#2 1 2 "));
    EXPECT_EQ(readableReply(QByteArray("a \"'`~\x7f")), QStringLiteral("a   #34 #39 #96 ~ #127 "));
    EXPECT_EQ(readableReply(QByteArray("\xe9\x03")), QStringLiteral("#233 #3 "));
    EXPECT_EQ(readableReply(QByteArray()), QString());
}

TEST(ScaleModels, TheListKeepsItsStoredOrder)
{
    const QStringList& names = ScaleModels::names();
    ASSERT_EQ(names.size(), 33);
    EXPECT_EQ(names[0], QStringLiteral("balNenhum"));
    EXPECT_EQ(names[1], QStringLiteral("balFilizola"));
    EXPECT_EQ(names[2], QStringLiteral("balToledo"));
    EXPECT_EQ(names[16], QStringLiteral("balGenerica"));
    EXPECT_EQ(names[20], QStringLiteral("balToledo9091_8530_8540"));
    EXPECT_EQ(names[32], QStringLiteral("balMarte"));
}

TEST(ScaleModels, OnlyTheEnqFamilyIsSupported)
{
    EXPECT_EQ(ScaleModels::protocolOf(-1), ScaleModels::Protocol::None);
    EXPECT_EQ(ScaleModels::protocolOf(0), ScaleModels::Protocol::None);
    EXPECT_EQ(ScaleModels::protocolOf(33), ScaleModels::Protocol::None);
    EXPECT_EQ(ScaleModels::protocolOf(1), ScaleModels::Protocol::EnqStxEtx);
    EXPECT_EQ(ScaleModels::protocolOf(5), ScaleModels::Protocol::Unsupported); // balUrano
    EXPECT_EQ(ScaleModels::supportedNames(),
              QStringList({QStringLiteral("balFilizola"), QStringLiteral("balToledo"), QStringLiteral("balGenerica")}));
}

TEST(SerialDevicePath, ComPortsAreTheirTtysAndPathsStay)
{
    const struct {
        const char* port;
        const char* device;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},     {"com8", "/dev/ttyS7"},       {" COM10 ", "/dev/ttyS9"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"ttyACM0", "ttyACM0"}, {"COM0", "COM0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serialDevicePath(QString::fromLatin1(c.port)), QString::fromLatin1(c.device)) << c.port;
}

} // namespace
