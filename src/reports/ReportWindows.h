#pragma once

// The listing and export windows the ribbon opens.
void registerReportsWindows();
