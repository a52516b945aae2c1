#pragma once

#include "kit/AccessRules.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The billing screen's commands, kept as one table like the ribbon's: the
// button each one is, where it sits, its icon, the function key that clicks
// it, the rule checked before it runs and what the operator is told on a refusal.
namespace pos {

// Checks that are the screen's own rather than an access rule.
enum class FaturaCheck {
    Rule,          // `rule` decides
    Leave,         // bit 1024 or 2048 of the mask in force, else a master confirms
    PriceUnlocked, // only while the price field takes a price
    HandOff,       // the close's own checks, before the close opens
};

struct FaturaCommand {
    QString button;  // objectName of the button
    QString page;    // page of the page control; "Status", "Produto" or "Logo" for the panels; empty when hidden
    QString caption; // as set at creation, "\r" for a line break
    // A name of assets/icons/icons.txt; shared only with commands that do the same
    // (the ribbon's button for the same window).
    QString icon;
    int key = 0;     // the function key that clicks it (Qt::Key), 0 for none
    FaturaCheck check = FaturaCheck::Rule;
    AccessRule rule;
    QString refusal;       // told when the rule refuses
    bool plainBox = false; // the refusal goes to the platform's standard box
    // A window of a later subsystem opened through the window registry; the
    // button stays disabled until that window is registered.
    QString window;
    // The opener of the window asks for the confirmation itself.
    bool confirmedByOpener = false;
    // Alt + this letter presses the button while its page is in sight; none
    // for the buttons that have a function key.
    QChar mnemonic;
    // The command opens a window (or refuses with a message): when it is
    // over, the operator goes on typing codes.
    bool backToCode = false;
};

const std::vector<FaturaCommand>& faturaCommands();
const FaturaCommand* faturaCommandByButton(const QString& button);
const FaturaCommand* faturaCommandByKey(int key);
// The page buttons in their table order.
QStringList faturaPages();

// Whether a command may run, given the mask in force; `confirm` asks a
// supervisor (bit, master only) and decides. HandOff and PriceUnlocked are
// decided by the screen and pass here.
bool faturaCommandAllowed(const FaturaCommand& command, int mask,
                          const std::function<bool(int bit, bool masterOnly)>& confirm);

} // namespace pos
