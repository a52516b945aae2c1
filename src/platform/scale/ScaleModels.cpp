/*
 * Holds the table that ties a model's index to its name and protocol profile. The lookups all go
 * through models(), and names() is built from it, so one index fits both. An index off the list
 * yields no profile instead of an error.
 */
#include "platform/scale/ScaleModels.h"

#include <array>

namespace scalemodels {

namespace {

using scaleprotocol::Profile;
using F = ScaleFamily;

const QByteArray kEnq(1, scaleprotocol::ENQ);
const QByteArray kNothing; // the scale transmits by itself

// An empty profile marks an entry that can be listed but not read.
struct Model {
    const char* name;
    std::optional<Profile> profile;
};

// With 3 implied decimals the digits 01250 are 1.250 kg; with 2, 00125 is 1.25 kg. A settleFrames
// of 1 takes a weight from its first frame.
Profile profile(F family, const QByteArray& request = kEnq, int impliedDecimals = 3, int settleFrames = 1)
{
    return Profile{family, request, impliedDecimals, settleFrames};
}

// Index = position in the list, as Balanca.INI stores it.
const std::array<Model, 33>& models()
{
    // Inserting or reordering entries would make a stored index mean another model. The array size
    // must match the entries: a larger one would leave models with a null name.
    static const std::array<Model, 33> list = {{
        {"balNenhum", std::nullopt},
        {"balFilizola", profile(F::StxEtx)},
        {"balToledo", profile(F::StxEtx)},
        {"balToledo2090", profile(F::ToledoStatus)},
        {"balToledo2180", profile(F::ToledoStatus)},
        {"balUrano", profile(F::UranoPrint)},
        // No stable flag in its ticket: three equal weights in a row are stable.
        {"balLucasTec", profile(F::LucasTicket, kEnq, 3, 3)},
        {"balMagna", profile(F::MagnaLine, "P")},
        {"balDigitron", profile(F::StxEtx, kEnq, 2)},
        {"balMagellan", profile(F::StxEtx, "W")},
        {"balUranoPOP", profile(F::UranoPop)},
        {"balLider", profile(F::LiderSoh, kNothing)},
        {"balRinnert", profile(F::SignedEtx)},
        {"balMuller", profile(F::SignedEtx)},
        {"balSaturno", profile(F::Saturno)},
        {"balAFTS", profile(F::Reversed)},
        {"balGenerica", profile(F::StxEtx)},
        {"balLibratek", profile(F::StGs, kNothing)},
        {"balMicheletti", profile(F::Micheletti10)},
        {"balAlfa", profile(F::Alfa10, kEnq, 2)},
        {"balToledo9091_8530_8540", profile(F::ToledoStatus)},
        {"balWeightechWT1000", profile(F::Weightech25)},
        {"balMarelCG62XL", profile(F::Marel, kEnq, 0)},
        {"balWeightechWT3000_ABS", profile(F::StGs)},
        {"balToledo2090N", profile(F::ToledoStatus)},
        {"balToledoBCS21", profile(F::ToledoBcs)},
        {"balPrecision", profile(F::Precision, kNothing)},
        {"balDigitron_UL", profile(F::DigitronUl, kEnq, 2)},
        {"balLibratekWT3000IR", profile(F::StGs)},
        {"balToledoTi420", profile(F::ToledoStatus)},
        {"balWeightechWT27R_ETH", profile(F::WeightechEth)},
        {"balCapital", profile(F::Capital)},
        // It is asked with "D05", but no public description of its answer was found.
        {"balMarte", std::nullopt},
    }};
    return list;
}

bool inList(int index)
{
    // The sign is checked before the index is used on the array.
    return index >= 0 && index < int(models().size());
}

} // namespace

const QStringList& names()
{
    static const QStringList list = [] {
        QStringList out;
        for (const Model& m : models())
            out << QString::fromLatin1(m.name);
        return out;
    }();
    return list;
}

std::optional<Profile> profileOf(int index)
{
    return inList(index) ? models()[index].profile : std::nullopt;
}

bool isChosen(int index)
{
    // Index 0 is "balNenhum", which is in the list but is no choice.
    return inList(index) && index > 0;
}

bool isSupported(int index)
{
    return profileOf(index).has_value();
}

QString unsupportedReason(int index)
{
    // Empty both when nothing is chosen and when the model can be read, so an empty text alone
    // does not mean supported. In this table the text is for index 32, "balMarte".
    if (!isChosen(index) || isSupported(index))
        return {};
    return QStringLiteral("o formato da resposta desta balança não é conhecido");
}

} // namespace scalemodels
