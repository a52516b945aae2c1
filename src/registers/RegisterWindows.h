#pragma once

// The register and stock windows the ribbon opens.
void registerRegisterWindows();
