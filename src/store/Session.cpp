#include "store/Session.h"

bool hasPermission(int mask, int bit)
{
    // Only the bit asked for counts: no stray high bits or odd values grant anything.
    const bool oneOfTheBits = bit > 0 && bit <= perm::SomenteBalcao && (bit & (bit - 1)) == 0;
    return oneOfTheBits && mask >= 0 && (mask & bit) != 0;
}

QString HasPermission(int mask, int bit)
{
    return hasPermission(mask, bit) ? QStringLiteral("S") : QStringLiteral("N");
}
