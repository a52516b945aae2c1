#pragma once

// The order windows (quotes and their billing) the ribbon and the billing screen open.
void registerOrdersWindows();
