#pragma once

// The finance windows (receivables, current account, points, payables, bank
// book, employees) the ribbon opens.
void registerFinanceWindows();
