#include "registers/RegisterWindows.h"

#include "registers/UnitTitTab.h"

void registerRegisterWindows()
{
    registerPriceTitleWindows();
}
