#include "finance/FinanceWindows.h"

// No finance window yet: the payables module is the first of the subsystem.
// Its windows register here, as the other subsystems' do.
void registerFinanceWindows() {}
