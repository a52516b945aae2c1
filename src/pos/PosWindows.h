#pragma once

// Registers the point-of-sale windows the ribbon and the start-up routes open.
void registerPosWindows();
