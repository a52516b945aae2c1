#pragma once

#include "kit/RegisterListPanel.h"
#include "kit/RegisterSearchPanel.h"
#include "registers/Products.h"

// The product register's list and search as the shared panels read them:
// what the grid shows, its orders, where a code stands, and the F2 search.
namespace productlisting {

// The list's orders as the order switch numbers them: 0 by code, 1 by name.
products::ListOrder listOrderOf(int order);
int orderIndex(products::ListOrder order);

RegisterListSetup listSetup(fb::Connection& db);
RegisterSearchSetup searchSetup(fb::Connection& db);

} // namespace productlisting
