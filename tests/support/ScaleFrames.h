/*
 * Holds one table of sample frames, each paired with the model that sends it and with the status
 * and grams a decoder should make of it. b() turns each literal into bytes, and frames() hands the
 * same list to every caller. A test can walk the list, decode bytes for the given model and
 * compare both results. Rows whose status is not Weight expect 0 grams, even where the frame
 * carries digits, so status has to be compared first.
 */
#pragma once

// What the scale of each protocol family sends, as its public description
// gives it: a stable weight, the states, zero and a garbled frame. Shared by
// the protocol tests and the scale window's tests.

#include "platform/scale/ScaleReading.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace testing_support::scale_frames {

using Status = ScaleReading::Status;

// One model per family (two where a model changes the request or the decimals).
enum Model {
    // Five characters between STX and ETX. Bare digits are grams, so 01250 is 1250, but a comma
    // makes them kilograms, so 1,25 is 1250 as well. Bytes ahead of STX are skipped.
    Filizola = 1,
    // Opens with STX like the model above, but here CR closes the frame and the point marks
    // kilograms: 01.250 is 1250 g.
    Toledo = 2,
    // Three status characters come before the weight, and the first sets the scaling: the digits
    // 001250 are 1250 g after "-" but 12500 g after ",". After "!" a zero is added to whole
    // kilograms, so 000125 is 1250 kg, or 1250000 g.
    Toledo2090 = 3,
    // The leading asterisk marks a stable weight; the same text with a blank in its place is
    // unstable.
    Urano = 5,
    // The reading is the last weight, marked L: 1.50 B less 0.25 T gives 1.25. A tare above the
    // gross is negative although L shows 0.00, and a damaged B field spoils the frame even when L
    // is readable. A line without weights is unstable.
    LucasTec = 6,
    // Kilograms with a point and the unit, or grams after a leading P: 01.250kg and P 01250 both
    // give 1250.
    Magna = 7,
    // Framed like model 1, but the digits count hundredths of a kilogram: 00125 is 1.25 kg, or
    // 1250 g.
    Digitron = 8,
    // States replace the digits with repeated letters, while the label and the unit stay in place.
    UranoPop = 10,
    Lider = 11,
    // There is no start byte: the sign or a run of state letters comes first, and ETX ends the
    // frame.
    Rinnert = 12,
    // The last character gives the state, E for stable and O for oscillating, so the weight cannot
    // be judged before it arrives.
    Saturno = 14,
    // The minus sign arrives last, since the whole text is reversed: 053.000- stands for -000.350.
    Afts = 15,
    // The first field gives the state. OL alone does not decide the result: with a plus it is an
    // overload, with a minus it is a negative reading. Grams and kilograms are converted, pounds
    // are refused.
    Libratek = 17,
    Micheletti = 18,
    // Ten characters with no closing byte. The digits are hundredths of a kilogram, so 000125 is
    // 1250 g.
    Alfa = 19,
    // A flag comes first, 0 for stable and 1 for unstable, then three weights. The last one is the
    // reading: 1.500 less 0.250 leaves 1.250.
    WeightechWt1000 = 21,
    // The decimal point decides the unit: 1.250 is 1250 g, while 1250 without a point is whole
    // kilograms, or 1250000 g.
    Marel = 22,
    // S or D before the sign tells stable from unstable; another letter there makes the reply bad.
    ToledoBcs21 = 25,
    // The leading letter gives the state, and the six digits are already grams.
    Precision = 26,
    // A fixed D starts the frame, and the digits are hundredths of a kilogram, as for model 8.
    DigitronUl = 27,
    // The L field is the reading: with B 5 and T 1 it is 4 kg, or 4000 g.
    WeightechWt27r = 30,
    Capital = 31,
    Marte = 32,
};

// One row of the table: what arrives and what should be read from it.
struct Frame {
    // A plain int, to which the unscoped Model values convert without a cast.
    int model;
    // Names the case in a failure message. Labels such as "stable" recur across models, so the
    // model is needed to tell rows apart.
    const char* what;
    QByteArray bytes;
    Status status;
    // Grams whatever unit the frame uses. A true zero is also 0 here, and only the status
    // separates it from a failed reading.
    std::int64_t grams;
};

inline QByteArray b(const char* text)
{
    // The length is taken up to the first NUL, so a frame holding a zero byte cannot be built this
    // way.
    return QByteArray(text);
}

// What each protocol sends, as its public description gives it. A family
// whose scales never say "overload" (or "unstable") has no such row.
inline const std::vector<Frame>& frames()
{
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid between tests.
    static const std::vector<Frame> list = {
        {Filizola, "stable", b("\x02" "01250\x03"), Status::Weight, 1250},
        {Filizola, "unstable", b("\x02IIIII\x03"), Status::Unstable, 0},
        {Filizola, "overload", b("\x02SSSSS\x03"), Status::Overload, 0},
        {Filizola, "negative", b("\x02NNNNN\x03"), Status::Negative, 0},
        {Filizola, "zero", b("\x02" "00000\x03"), Status::Weight, 0},
        {Filizola, "garbled", b("\x02" "12A45\x03"), Status::BadReply, 0},
        {Filizola, "kilograms with a comma", b("\x02" "1,25\x03"), Status::Weight, 1250},
        {Filizola, "a minus sign", b("\x02-00125\x03"), Status::Negative, 0},
        {Filizola, "noise before STX", b("\x15\x02" "03075\x03"), Status::Weight, 3075},
        {Toledo, "ended by CR", b("\x02" "01.250\r"), Status::Weight, 1250},
        {Digitron, "hundredths", b("\x02" "00125\x03"), Status::Weight, 1250},
        {Digitron, "unstable", b("\x02IIIII\x03"), Status::Unstable, 0},

        // SWA "-": XXX.XXX; SWB "p": kg (motion "x", negative "r", out of range "t"); SWC "`".
        {Toledo2090, "stable", b("\x02-p`001250000000\r"), Status::Weight, 1250},
        {Toledo2090, "unstable", b("\x02-x`001250000000\r"), Status::Unstable, 0},
        {Toledo2090, "overload", b("\x02-t`000000000000\r"), Status::Overload, 0},
        {Toledo2090, "negative", b("\x02-r`000350000000\r"), Status::Negative, 0},
        {Toledo2090, "under zero", b("\x02-v`000000000000\r"), Status::Negative, 0},
        {Toledo2090, "zero", b("\x02-p`000000000000\r"), Status::Weight, 0},
        {Toledo2090, "garbled", b("\x02-p`00A250000000\r"), Status::BadReply, 0},
        {Toledo2090, "short form, two decimals", b("\x02,0 001250\r"), Status::Weight, 12500},
        {Toledo2090, "grams", b("\x02*\x20!001250000000\r"), Status::Weight, 1250},
        {Toledo2090, "pounds", b("\x02-\x20\x20" "001250000000\r"), Status::BadReply, 0},
        {Toledo2090, "seven places", b("\x02-p` 001250000000\r"), Status::Weight, 1250},
        {Toledo2090, "a dummy zero", b("\x02!0 000125\r"), Status::Weight, 1250000},

        {Rinnert, "stable", b("+001.250\x03"), Status::Weight, 1250},
        {Rinnert, "unstable", b("IIIIIII\x03"), Status::Unstable, 0},
        {Rinnert, "overload", b("SSSSSSS\x03"), Status::Overload, 0},
        {Rinnert, "negative", b("-000.350\x03"), Status::Negative, 0},
        {Rinnert, "zero", b("+000.000\x03"), Status::Weight, 0},
        {Rinnert, "garbled", b("+0A1.250\x03"), Status::BadReply, 0},

        {ToledoBcs21, "stable", b("\x02S+ 001.250\r"), Status::Weight, 1250},
        {ToledoBcs21, "unstable", b("\x02" "D+ 001.250\r"), Status::Unstable, 0},
        {ToledoBcs21, "negative", b("\x02S- 000.350\r"), Status::Negative, 0},
        {ToledoBcs21, "zero", b("\x02S+ 000.000\r"), Status::Weight, 0},
        {ToledoBcs21, "garbled", b("\x02X+ 001.250\r"), Status::BadReply, 0},

        {Lider, "stable", b("\x01" "01.250 E\x02"), Status::Weight, 1250},
        {Lider, "unstable", b("\x01" "01.250 I\x02"), Status::Unstable, 0},
        {Lider, "negative", b("\x01-00.350 E\x02"), Status::Negative, 0},
        {Lider, "zero", b("\x01" "00.000 E\x02"), Status::Weight, 0},
        {Lider, "garbled", b("\x01" "01.2#0 E\x02"), Status::BadReply, 0},
        {Lider, "leading blanks", b("\x01" "  1.25 E\x02"), Status::Weight, 1250},

        {Libratek, "stable", b("ST,GS,+  1.250kg\r\n"), Status::Weight, 1250},
        {Libratek, "unstable", b("US,GS,+  1.250kg\r\n"), Status::Unstable, 0},
        {Libratek, "overload", b("OL,GS,+         kg\r\n"), Status::Overload, 0},
        {Libratek, "negative", b("ST,NT,-  0.350kg\r\n"), Status::Negative, 0},
        {Libratek, "under range", b("OL,GS,-         kg\r\n"), Status::Negative, 0},
        {Libratek, "zero", b("ST,NT,+  0.000kg\r\n"), Status::Weight, 0},
        {Libratek, "garbled", b("ST,GS,+  1.2#0kg\r\n"), Status::BadReply, 0},
        {Libratek, "grams", b("ST,GS,+   1250 g\r\n"), Status::Weight, 1250},
        {Libratek, "pounds", b("ST,GS,+  2.756lb\r\n"), Status::BadReply, 0},
        {Libratek, "unit after blanks", b("ST,GS,+   0.298  kg\r\n"), Status::Weight, 298},

        {WeightechWt1000, "stable", b("0,001.500,000.250,001.250\r\n"), Status::Weight, 1250},
        {WeightechWt1000, "unstable", b("1,001.250,000.000,001.250\r\n"), Status::Unstable, 0},
        {WeightechWt1000, "negative", b("0,-00.350,000.000,-00.350\r\n"), Status::Negative, 0},
        {WeightechWt1000, "zero", b("0,000.000,000.000,000.000\r\n"), Status::Weight, 0},
        {WeightechWt1000, "garbled", b("0,001.250,000.000,0A1.250\r\n"), Status::BadReply, 0},

        // Six digits of whole kilograms (grams when the unit is "g").
        {WeightechWt27r, "stable", b("EB,kg,B: 000002,T:000000,L: 000002\r\n"), Status::Weight, 2000},
        {WeightechWt27r, "unstable", b("IB,kg,B: 000002,T:000000,L: 000002\r\n"), Status::Unstable, 0},
        {WeightechWt27r, "overload", b("EB,kg,B: 999999,T:000000,L: 999999\r\n"), Status::Overload, 0},
        {WeightechWt27r, "negative", b("EB,kg,B:-000003,T:000000,L:-000003\r\n"), Status::Negative, 0},
        {WeightechWt27r, "zero", b("EB,kg,B: 000000,T:000000,L: 000000\r\n"), Status::Weight, 0},
        {WeightechWt27r, "garbled", b("EB,kg,B: 00A002,T:000000,L: 00A002\r\n"), Status::BadReply, 0},
        {WeightechWt27r, "net shown", b("EL,kg,B: 000005,T:000001,L: 000004\r\n"), Status::Weight, 4000},
        {WeightechWt27r, "grams", b("EB,g ,B: 001250,T:000000,L: 001250\r\n"), Status::Weight, 1250},

        {Urano, "stable", b("* PESO: 1,250kg"), Status::Weight, 1250},
        {Urano, "unstable", b("  PESO: 1,250kg"), Status::Unstable, 0},
        {Urano, "negative", b("* PESO:-0,350kg"), Status::Negative, 0},
        {Urano, "zero", b("* PESO: 0,000kg"), Status::Weight, 0},
        {Urano, "garbled", b("* PESO: 1,2#0kg"), Status::BadReply, 0},

        {UranoPop, "stable", b("PESO L: 01,250kg"), Status::Weight, 1250},
        {UranoPop, "unstable", b("PESO L: IIIIIIkg"), Status::Unstable, 0},
        {UranoPop, "negative", b("PESO L: NNNNNNkg"), Status::Negative, 0},
        {UranoPop, "zero", b("PESO L: 00,000kg"), Status::Weight, 0},
        {UranoPop, "garbled", b("PESO L: 01,2#0kg"), Status::BadReply, 0},

        {LucasTec, "stable", b("\x02" "0000 000001 20/06/05  1.50 kg B  0.25 kg T  1.25 kg L\r"), Status::Weight, 1250},
        {LucasTec, "unstable", b("\x02" "0000 000001 20/06/05\r"), Status::Unstable, 0},
        {LucasTec, "negative", b("\x02" "0000 000001 20/06/05  0.20 kg B  0.50 kg T  0.00 kg L\r"), Status::Negative,
         0},
        {LucasTec, "zero", b("\x02" "0000 000001 20/06/05  0.00 kg B  0.00 kg T  0.00 kg L\r"), Status::Weight, 0},
        {LucasTec, "garbled", b("\x02" "0000 000001 20/06/05  1.#0 kg B  0.25 kg T  1.25 kg L\r"), Status::BadReply,
         0},

        {Magna, "stable", b(" 01.250kg\r\n"), Status::Weight, 1250},
        {Magna, "negative", b(" NNNNNN\r\n"), Status::Negative, 0},
        {Magna, "zero", b(" 00.000kg\r\n"), Status::Weight, 0},
        {Magna, "garbled", b(" 01.2#0kg\r\n"), Status::BadReply, 0},
        {Magna, "grams", b("P 01250\r\n"), Status::Weight, 1250},

        {Saturno, "stable", b("01.250E"), Status::Weight, 1250},
        {Saturno, "oscillating", b("01.250O"), Status::Unstable, 0},
        {Saturno, "overload", b("SSSSSSE"), Status::Overload, 0},
        {Saturno, "negative", b("-0.350E"), Status::Negative, 0},
        {Saturno, "zero", b("00.000E"), Status::Weight, 0},
        {Saturno, "garbled", b("01.2#0E"), Status::BadReply, 0},
        {Saturno, "seven-bit digits", b("\xb0\xb1\xae\xb2\xb5\xb0\xc5"), Status::Weight, 1250},

        // The displayed "0001.250" written from its last character.
        {Afts, "stable", b("=052.1000"), Status::Weight, 1250},
        {Afts, "negative", b("=053.000-"), Status::Negative, 0},
        {Afts, "zero", b("=000.0000"), Status::Weight, 0},
        {Afts, "garbled", b("=05#.1000"), Status::BadReply, 0},

        {Micheletti, "stable", b("PB:001.250"), Status::Weight, 1250},
        {Micheletti, "negative", b("PB:-00.350"), Status::Negative, 0},
        {Micheletti, "zero", b("PB:000.000"), Status::Weight, 0},
        {Micheletti, "garbled", b("PB:0#1.250"), Status::BadReply, 0},

        {Alfa, "stable", b("    000125"), Status::Weight, 1250},
        {Alfa, "unstable", b("IIIIIIIIII"), Status::Unstable, 0},
        {Alfa, "overload", b("SSSSSSSSSS"), Status::Overload, 0},
        {Alfa, "negative", b("NNNNNNNNNN"), Status::Negative, 0},
        {Alfa, "zero", b("    000000"), Status::Weight, 0},
        {Alfa, "garbled", b("    00#125"), Status::BadReply, 0},

        {Precision, "stable", b("B001250\r"), Status::Weight, 1250},
        {Precision, "unstable", b("A001250\r"), Status::Unstable, 0},
        {Precision, "negative", b("H000350\r"), Status::Negative, 0},
        {Precision, "zero", b("F000000\r"), Status::Weight, 0},
        {Precision, "garbled", b("B00#250\r"), Status::BadReply, 0},

        {DigitronUl, "stable", b("D000125\r"), Status::Weight, 1250},
        {DigitronUl, "unstable", b("DIIIIII\r"), Status::Unstable, 0},
        {DigitronUl, "overload", b("DSSSSSS\r"), Status::Overload, 0},
        {DigitronUl, "negative", b("DNNNNNN\r"), Status::Negative, 0},
        {DigitronUl, "zero", b("D000000\r"), Status::Weight, 0},
        {DigitronUl, "garbled", b("D00#125\r"), Status::BadReply, 0},

        {Marel, "stable", b("\x02" "CG62XL NET       1.250"), Status::Weight, 1250},
        {Marel, "unstable", b("\x02" "CG62XL NET   IIIIIIIII"), Status::Unstable, 0},
        {Marel, "overload", b("\x02" "CG62XL NET   SSSSSSSSS"), Status::Overload, 0},
        {Marel, "negative", b("\x02" "CG62XL NET      -0.350"), Status::Negative, 0},
        {Marel, "zero", b("\x02" "CG62XL NET       0.000"), Status::Weight, 0},
        {Marel, "garbled", b("\x02" "CG62XL NET       1.2#0"), Status::BadReply, 0},
        {Marel, "whole kilograms", b("\x02" "CG62XL NET        1250"), Status::Weight, 1250000},

        {Capital, "stable", b("E 1.250k\r"), Status::Weight, 1250},
        {Capital, "negative", b("E-0.350k\r"), Status::Negative, 0},
        {Capital, "zero", b("E 0.000k\r"), Status::Weight, 0},
        {Capital, "garbled", b("E 1.2#0k\r"), Status::BadReply, 0},
    };
    return list;
}

} // namespace testing_support::scale_frames
