#include "finance/UnitBusDup.h"

#include "foundation/WindowContext.h"

std::optional<QString> pickReceivable(const WindowContext&, QWidget*)
{
    return std::nullopt;
}
