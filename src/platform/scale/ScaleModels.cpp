#include "platform/scale/ScaleModels.h"

#include <array>

namespace ScaleModels {

namespace {

using ScaleProtocol::Spec;
using F = ScaleFamily;

const QByteArray kEnq(1, ScaleProtocol::ENQ);
const QByteArray kNothing; // the scale transmits by itself

struct Model {
    const char* name;
    std::optional<Spec> spec;
};

Spec spec(F family, const QByteArray& request = kEnq, int impliedDecimals = 3, int settleFrames = 1)
{
    return Spec{family, request, impliedDecimals, settleFrames};
}

// Index = position in the list, as Balanca.INI stores it.
const std::array<Model, 33>& models()
{
    static const std::array<Model, 33> list = {{
        {"balNenhum", std::nullopt},
        {"balFilizola", spec(F::StxEtx)},
        {"balToledo", spec(F::StxEtx)},
        {"balToledo2090", spec(F::ToledoStatus)},
        {"balToledo2180", spec(F::ToledoStatus)},
        {"balUrano", spec(F::UranoPrint)},
        // No stable flag in its ticket: three equal weights in a row are stable.
        {"balLucasTec", spec(F::LucasTicket, kEnq, 3, 3)},
        {"balMagna", spec(F::MagnaLine, "P")},
        {"balDigitron", spec(F::StxEtx, kEnq, 2)},
        {"balMagellan", spec(F::StxEtx, "W")},
        {"balUranoPOP", spec(F::UranoPop)},
        {"balLider", spec(F::LiderSoh, kNothing)},
        {"balRinnert", spec(F::SignedEtx)},
        {"balMuller", spec(F::SignedEtx)},
        {"balSaturno", spec(F::Saturno)},
        {"balAFTS", spec(F::Reversed)},
        {"balGenerica", spec(F::StxEtx)},
        {"balLibratek", spec(F::StGs, kNothing)},
        {"balMicheletti", spec(F::Micheletti10)},
        {"balAlfa", spec(F::Alfa10, kEnq, 2)},
        {"balToledo9091_8530_8540", spec(F::ToledoStatus)},
        {"balWeightechWT1000", spec(F::Weightech25)},
        {"balMarelCG62XL", spec(F::Marel, kEnq, 0)},
        {"balWeightechWT3000_ABS", spec(F::StGs)},
        {"balToledo2090N", spec(F::ToledoStatus)},
        {"balToledoBCS21", spec(F::ToledoBcs)},
        {"balPrecision", spec(F::Precision, kNothing)},
        {"balDigitron_UL", spec(F::DigitronUl, kEnq, 2)},
        {"balLibratekWT3000IR", spec(F::StGs)},
        {"balToledoTi420", spec(F::ToledoStatus)},
        {"balWeightechWT27R_ETH", spec(F::WeightechEth)},
        {"balCapital", spec(F::Capital)},
        // It is asked with "D05", but no public description of its answer was found.
        {"balMarte", std::nullopt},
    }};
    return list;
}

bool inList(int index)
{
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

std::optional<Spec> specOf(int index)
{
    return inList(index) ? models()[index].spec : std::nullopt;
}

bool isChosen(int index)
{
    return inList(index) && index > 0;
}

bool isSupported(int index)
{
    return specOf(index).has_value();
}

QString unsupportedReason(int index)
{
    if (!isChosen(index) || isSupported(index))
        return {};
    return QStringLiteral("o formato da resposta desta balança não é conhecido");
}

} // namespace ScaleModels
