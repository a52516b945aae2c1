#pragma once

#include "store/NamedStatement.h"
#include "store/ServiceOrderHook.h"

// A service order is billed once: the concluded sale's transaction marks it
// (ORDSERVICO.FATURADO with NOTAFAT, CAIXAFAT, TERMINALFAT naming the sale)
// through an update that must touch its one row, and cancelling that sale
// clears the mark. Nothing is claimed while the line is only typed, so an
// abandoned sale leaves nothing to release. The sale reaches the mark and the
// order's items through serviceorderbilling:: and serviceorderitems::
// (store/ServiceOrderHook.h), whose slots this module fills.
namespace serviceorderbilling {

StatementList statements();

} // namespace serviceorderbilling

// Fills the service-order hook with this module's billing marks and the
// items' reader (orders/ServiceOrderItems.h); the orders' start-up calls it.
void registerServiceOrderHook();
