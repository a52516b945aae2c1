#include "reports/ReportWindows.h"

// No listing lives here yet; each registers here as it arrives, as the other
// subsystems' windows do.
void registerReportsWindows() {}
