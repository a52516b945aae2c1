/*
 * Boils a reading down to one number for callers that test codes.
 */
#include "platform/scale/ScaleReading.h"

int ScaleReading::code() const
{
    switch (status) {
    case Status::Weight:
        // The fraction is cut: 0,750 kg gives 0, equal to TimeoutCode.
        return int(weight.raw() / Currency::Scale);
    case Status::Unstable:
        return UnstableCode;
    case Status::Negative:
        return NegativeCode;
    case Status::Overload:
        return OverloadCode;
    case Status::Timeout:
        return TimeoutCode;
    case Status::BadReply:
        return BadReplyCode;
    case Status::PortError:
        return PortErrorCode;
    }
    return TimeoutCode;
}
