#include "orders/OrderWindows.h"

void registerOrdersWindows()
{
}
