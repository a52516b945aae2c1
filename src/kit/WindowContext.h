#pragma once

namespace fb {
class Connection;
}
class HouseTheme;
struct Session;
class TFormSetupBal;

// What a window works with: both connections, the signed-in session, the
// house theme and the scale window. Built once in main and handed on by every
// opener, so no window reaches for a global. The sale being made is no part of
// it: the billing screen owns its sale and hands the lines to a close.
struct WindowContext {
    fb::Connection& main;
    fb::Connection& local;
    Session& session;
    // The house colours, which the appearance set-up may change while the program runs.
    HouseTheme& style;
    // The scale window that lives for the whole run; none where no scale is used (tests).
    TFormSetupBal* scale = nullptr;
    // Set by the billing screen for the windows it opens while it holds a sale: a
    // window that would make a sale of its own (delivery billing) refuses, one sale at a time.
    bool saleInProgress = false;
};
