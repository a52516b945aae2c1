#include "reports/ReportWindows.h"

#include "foundation/WindowRegistry.h"
#include "reports/UnitAted.h"

// Each listing registers here as it arrives, as the other subsystems' windows do.
void registerReportsWindows()
{
    windowregistry::add(QStringLiteral("TFormAten"), &TFormAten::run);
}
