#include "platform/scale/ScaleModels.h"

namespace ScaleModels {

const QStringList& names()
{
    static const QStringList list = {
        QStringLiteral("balNenhum"),
        QStringLiteral("balFilizola"),
        QStringLiteral("balToledo"),
        QStringLiteral("balToledo2090"),
        QStringLiteral("balToledo2180"),
        QStringLiteral("balUrano"),
        QStringLiteral("balLucasTec"),
        QStringLiteral("balMagna"),
        QStringLiteral("balDigitron"),
        QStringLiteral("balMagellan"),
        QStringLiteral("balUranoPOP"),
        QStringLiteral("balLider"),
        QStringLiteral("balRinnert"),
        QStringLiteral("balMuller"),
        QStringLiteral("balSaturno"),
        QStringLiteral("balAFTS"),
        QStringLiteral("balGenerica"),
        QStringLiteral("balLibratek"),
        QStringLiteral("balMicheletti"),
        QStringLiteral("balAlfa"),
        QStringLiteral("balToledo9091_8530_8540"),
        QStringLiteral("balWeightechWT1000"),
        QStringLiteral("balMarelCG62XL"),
        QStringLiteral("balWeightechWT3000_ABS"),
        QStringLiteral("balToledo2090N"),
        QStringLiteral("balToledoBCS21"),
        QStringLiteral("balPrecision"),
        QStringLiteral("balDigitron_UL"),
        QStringLiteral("balLibratekWT3000IR"),
        QStringLiteral("balToledoTi420"),
        QStringLiteral("balWeightechWT27R_ETH"),
        QStringLiteral("balCapital"),
        QStringLiteral("balMarte"),
    };
    return list;
}

Protocol protocolOf(int index)
{
    // Only the counter scales whose answer is the plain STX-weight-ETX frame;
    // the others frame their answers differently and would be misread.
    static const QStringList enqFamily = {
        QStringLiteral("balFilizola"),
        QStringLiteral("balToledo"),
        QStringLiteral("balGenerica"),
    };
    if (index <= 0 || index >= names().size())
        return Protocol::None;
    return enqFamily.contains(names()[index]) ? Protocol::EnqStxEtx : Protocol::Unsupported;
}

bool isSupported(int index)
{
    return protocolOf(index) == Protocol::EnqStxEtx;
}

QStringList supportedNames()
{
    QStringList out;
    for (int i = 0; i < names().size(); ++i)
        if (isSupported(i))
            out << names()[i];
    return out;
}

} // namespace ScaleModels
