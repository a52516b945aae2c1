#pragma once

namespace fb {
class Connection;
}
class HouseTheme;
struct Session;
class TabPedido;
class TFormSetupBal;

// What a window works with: both connections, the signed-in session, this
// terminal's current sale, the house theme and the scale window. Built once
// in main and handed on by every opener, so no window reaches for a global.
struct WindowContext {
    fb::Connection& main;
    fb::Connection& local;
    Session& session;
    TabPedido& currentSale;
    // The house colours, which the appearance set-up may change while the program runs.
    HouseTheme& style;
    // The scale window that lives for the whole run; none where no scale is used (tests).
    TFormSetupBal* scale = nullptr;
};
