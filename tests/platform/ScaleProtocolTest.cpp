/*
 * Tests how the bytes sent by a scale become readings, with no serial port involved. A model's
 * index leads to a Profile; takeFrames() uses it to cut whole frames out of a buffer, and a Stream
 * does the same across several reads, keeping the unfinished rest and waiting for equal weights
 * where a scale has no stable flag. The shared table of sample frames drives the first three
 * tests. The others cover the list of models, the text form of a reply, and the mapping of port
 * names to devices.
 */
#include "platform/scale/ScaleModels.h"
#include "platform/scale/ScaleProtocol.h"
#include "platform/scale/ScaleSerialSettings.h"
#include "support/ScaleFrames.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace testing_support::scale_frames;
using Status = ScaleReading::Status;
using scaleprotocol::Profile;
using scaleprotocol::Stream;

std::string label(const Frame& f)
{
    return scalemodels::names()[f.model].toStdString() + " / " + f.what;
}

// On a model without a protocol this records a failure and returns a default Profile, so the
// caller never reads an empty optional.
Profile profileOf(int model)
{
    const auto profile = scalemodels::profileOf(model);
    EXPECT_TRUE(profile) << model;
    return profile.value_or(Profile{});
}

TEST(ScaleProtocol, EachFamilysFramesGiveTheirStateWeightAndCode)
{
    for (const Frame& f : frames()) {
        // takeFrames() removes what it reads from the buffer it is given, so it works on a copy
        // and f.bytes stays whole for the checks below.
        QByteArray buffer = f.bytes;
        const auto readings = scaleprotocol::takeFrames(profileOf(f.model), buffer);
        ASSERT_EQ(readings.size(), 1u) << label(f);
        const ScaleReading& r = readings[0];
        EXPECT_EQ(r.status, f.status) << label(f);
        // Grams are read as kilograms with three decimals: 1250 becomes 1.250.
        EXPECT_EQ(r.weight, Currency::fromScaled(f.grams, 3)) << label(f);
        // For a weight the code is its whole kilograms, with the rest cut off: 1250 g gives 1. The
        // other states have fixed codes, and a status not named here is expected to give
        // BadReplyCode.
        const int code = f.status == Status::Weight ? int(f.grams / 1000)
                         : f.status == Status::Unstable ? ScaleReading::UnstableCode
                         : f.status == Status::Negative ? ScaleReading::NegativeCode
                         : f.status == Status::Overload ? ScaleReading::OverloadCode
                                                        : ScaleReading::BadReplyCode;
        EXPECT_EQ(r.code(), code) << label(f);
        // The reply may leave out bytes at the start of the sample, but it must be a non-empty
        // tail of it.
        EXPECT_TRUE(f.bytes.endsWith(r.reply) && !r.reply.isEmpty()) << label(f);
        EXPECT_TRUE(buffer.isEmpty()) << label(f);
    }
}

TEST(ScaleProtocol, EveryFamilyOfTheListHasItsFramesInTheTable)
{
    std::set<ScaleFamily> inTable;
    for (const Frame& f : frames())
        inTable.insert(profileOf(f.model).family);
    // Starts at 1 because entry 0 stands for no scale. Models without a profile are passed over. A
    // new family added to the list without a sample frame fails here.
    for (int i = 1; i < scalemodels::names().size(); ++i) {
        if (const auto profile = scalemodels::profileOf(i)) {
            EXPECT_TRUE(inTable.count(profile->family)) << scalemodels::names()[i].toStdString();
        }
    }
}

// Every frame, cut anywhere in two reads, is read once its last byte is in.
TEST(ScaleProtocol, AFrameCutInTwoReadsIsReadWhenItsRestArrives)
{
    for (const Frame& f : frames()) {
        const Profile profile = profileOf(f.model);
        // Runs from 1 to size - 1, so neither of the two pieces is empty.
        for (qsizetype cut = 1; cut < f.bytes.size(); ++cut) {
            // A new stream for each cut, so nothing is left from the one before. With settleFrames
            // at 3, two whole frames go in first and the cut frame is the third, which completes
            // the reading.
            Stream stream(profile);
            // A scale without a stable flag needs its weight repeated first.
            for (int i = 1; f.status == Status::Weight && i < profile.settleFrames; ++i)
                ASSERT_FALSE(stream.feed(f.bytes)) << label(f);
            EXPECT_FALSE(stream.feed(f.bytes.left(cut))) << label(f) << " cut at " << cut;
            const auto r = stream.feed(f.bytes.mid(cut));
            ASSERT_TRUE(r) << label(f) << " cut at " << cut;
            EXPECT_EQ(r->status, f.status) << label(f) << " cut at " << cut;
            EXPECT_EQ(r->weight, Currency::fromScaled(f.grams, 3)) << label(f) << " cut at " << cut;
        }
    }
}

TEST(ScaleProtocol, AContinuousStreamGivesItsLastCompleteFrame)
{
    // The frames weigh 1.000, 1.250 and 2.000 kg. Afts sends its digits backwards: 052.1000 read
    // from the end is 0001.250.
    const struct {
        int model;
        QByteArray first;
        QByteArray second;
        QByteArray third;
    } cases[] = {
        {Libratek, "ST,GS,+  1.000kg\r\n", "ST,GS,+  1.250kg\r\n", "ST,GS,+  2.000kg\r\n"},
        // The checksum after each CR is not a frame of its own, even when it is an STX.
        {Toledo2090, "\x02-p`001000000000\r\x02", "\x02-p`001250000000\r\x7f", "\x02-p`002000000000\r\x11"},
        {Lider, "\x01" "01.000 E\x02", "\x01" "01.250 E\x02", "\x01" "02.000 E\x02"},
        {Precision, "B001000\r", "B001250\r", "B002000\r"},
        {Afts, "=000.1000", "=052.1000", "=000.2000"},
    };
    for (const auto& c : cases) {
        // The first read holds the tail of a frame, two whole frames and five bytes of the third.
        // For Libratek it begins with "GS,+  1.000kg" and ends with "ST,GS". The newest whole
        // frame wins, so 1.250 is expected and not 1.000.
        Stream stream(profileOf(c.model));
        // The read starts in the middle of a frame: that tail is not a weight.
        const auto r = stream.feed(c.first.mid(3) + c.first + c.second + c.third.left(5));
        ASSERT_TRUE(r) << c.model;
        EXPECT_EQ(r->weight, Currency::fromScaled(1250, 3)) << c.model;
        // The reply may end before the frame's last bytes, such as a checksum, so only as much as
        // it holds is compared.
        EXPECT_EQ(r->reply, c.second.left(r->reply.size())) << c.model;
        // Only the missing bytes are sent, so this works only if the five bytes from before were
        // kept.
        const auto next = stream.feed(c.third.mid(5));
        ASSERT_TRUE(next) << c.model;
        EXPECT_EQ(next->weight, Currency::fromScaled(2000, 3)) << c.model;
    }
}

TEST(ScaleProtocol, AScaleWithoutAStableFlagSettlesOnThreeEqualWeights)
{
    // Builds a ticket with the same weight in its B and L fields and zero in T. The literal is
    // split after \x02 because a hex escape takes in all the hex digits that follow it.
    auto ticket = [](const char* net) {
        return QByteArray("\x02" "0000 000001 20/06/05  ") + net + " kg B  0.00 kg T  " + net + " kg L\r";
    };
    // The last three weights decide. With 1.10, 1.25, 1.25 they differ, so the result is unstable
    // with a weight of zero; a fourth frame of 1.25 pushes the 1.10 out and the weight is
    // accepted.
    const struct {
        const char* name;
        std::vector<const char*> nets;
        Status status;
        std::int64_t grams;
    } cases[] = {
        {"three equal", {"1.25", "1.25", "1.25"}, Status::Weight, 1250},
        {"still moving", {"1.10", "1.25", "1.25"}, Status::Unstable, 0},
        {"settled after moving", {"1.10", "1.25", "1.25", "1.25"}, Status::Weight, 1250},
    };
    for (const auto& c : cases) {
        Stream stream(profileOf(LucasTec));
        QByteArray all;
        for (const char* net : c.nets)
            all += ticket(net);
        const auto r = stream.feed(all);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->status, c.status) << c.name;
        EXPECT_EQ(r->weight, Currency::fromScaled(c.grams, 3)) << c.name;
    }
    // Two frames are not enough to tell.
    Stream stream(profileOf(LucasTec));
    EXPECT_FALSE(stream.feed(ticket("1.25") + ticket("1.25")));
    // The weight seen so far can still be had from unsettled(), so a caller need not lose it when
    // no third frame comes.
    ASSERT_TRUE(stream.unsettled());
    EXPECT_EQ(stream.unsettled()->weight, Currency::fromScaled(1250, 3));
}

TEST(ScaleProtocol, BytesThatNeverMakeAFrameStayPending)
{
    Stream stream(profileOf(Filizola));
    EXPECT_FALSE(stream.feed("PESO: 1,250kg\r\n"));
    // Unrecognised bytes are kept as they came, so that they can be shown to the user; reset() is
    // what drops them.
    EXPECT_EQ(stream.pending(), QByteArray("PESO: 1,250kg\r\n"));
    stream.reset();
    EXPECT_TRUE(stream.pending().isEmpty());
}

TEST(ScaleModels, TheListKeepsItsStoredOrder)
{
    // A model is known by its position in this list. Inserting or moving a name would make a
    // stored number mean another scale, so new names belong at the end.
    const QStringList& names = scalemodels::names();
    ASSERT_EQ(names.size(), 33);
    EXPECT_EQ(names[0], QStringLiteral("balNenhum"));
    EXPECT_EQ(names[1], QStringLiteral("balFilizola"));
    EXPECT_EQ(names[2], QStringLiteral("balToledo"));
    EXPECT_EQ(names[16], QStringLiteral("balGenerica"));
    EXPECT_EQ(names[20], QStringLiteral("balToledo9091_8530_8540"));
    EXPECT_EQ(names[29], QStringLiteral("balToledoTi420"));
    EXPECT_EQ(names[32], QStringLiteral("balMarte"));
}

TEST(ScaleModels, EveryModelButOneHasItsProtocol)
{
    // Valid choices run from 1 to 32; the numbers just outside that range and the "none" entry are
    // refused.
    EXPECT_FALSE(scalemodels::isChosen(-1));
    EXPECT_FALSE(scalemodels::isChosen(0));
    EXPECT_FALSE(scalemodels::isChosen(33));
    for (int i = 1; i < 33; ++i) {
        EXPECT_TRUE(scalemodels::isChosen(i)) << i;
        EXPECT_EQ(scalemodels::isSupported(i), i != Marte) << i;
        EXPECT_EQ(scalemodels::unsupportedReason(i).isEmpty(), i != Marte) << i;
    }
    EXPECT_EQ(scalemodels::unsupportedReason(Marte),
              QStringLiteral("o formato da resposta desta balança não é conhecido"));
    // With no model chosen there is nothing to explain, so the reason is empty.
    EXPECT_TRUE(scalemodels::unsupportedReason(0).isEmpty());
}

TEST(ScaleModels, EachModelAsksAsItsScaleExpects)
{
    // An empty request means that the scale sends its weight without being asked.
    const struct {
        int model;
        QByteArray request;
    } cases[] = {
        {Filizola, "\x05"}, {Toledo2090, "\x05"}, {Magna, "P"}, {9, "W"},         {Lider, ""},
        {Libratek, ""},     {Precision, ""},      {23, "\x05"}, {ToledoBcs21, "\x05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profileOf(c.model).request, c.request) << c.model;
}

TEST(ReadableReply, PrintableBytesStayAndOthersBecomeTheirCodes)
{
    // Each byte is followed by a space, including the last one.
    EXPECT_EQ(readableReply(QByteArray("\x02" "12")), QStringLiteral("#2 1 2 "));
    // A space stays a space and gets its own separator, which makes three in a row after the "a".
    // Both kinds of quote and the backtick are printable but are still written as codes.
    EXPECT_EQ(readableReply(QByteArray("a \"'`~\x7f")), QStringLiteral("a   #34 #39 #96 ~ #127 "));
    // Bytes count as unsigned: 0xE9 is 233, where a signed char would give -23.
    EXPECT_EQ(readableReply(QByteArray("\xe9\x03")), QStringLiteral("#233 #3 "));
    EXPECT_EQ(readableReply(QByteArray()), QString());
}

// COM ports count from 1 and the ttyS devices from 0, so COM8 is ttyS7. Case and surrounding
// spaces do not matter. COM0 has no device below it and is returned unchanged, like any name that
// is not a COM port.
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
