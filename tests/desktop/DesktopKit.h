#pragma once

// The desktop kit: the built program on a fresh base folder, under a private X
// server, typed at as a cashier types (real key events through xdotool, no
// mouse). Every journey file writes TEST_P(DesktopJourney, ...) and runs at
// both screen sizes; what the program stored is read once it has ended.

#include "support/Money.h"
#include "support/Seeds.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace desktop {

struct ScreenSize {
    int width;
    int height;
    QString tag() const { return QStringLiteral("%1x%2").arg(width).arg(height); }
};

// A top-level window as the X server names it.
struct Window {
    QString id;
    QString name;
};

// Product 000300, a shirt sold by cell (P, M, G × AZUL), and quote 25 of
// customer 7: line 251, 3 shirts in M AZUL and 2 in G AZUL; line 252, 2 × 000456.
void seedShirtQuote(fb::Connection& main);

class PrivateDisplay;
class Desk;

// Window names (the title the program gives each window) that more than one journey passes through.
inline const QString kSignIn = QStringLiteral("^Acesso sistema");
inline const QString kMain = QStringLiteral("Terminal de N\\. ");
inline const QString kMessage = QStringLiteral("^ATENÇÃO");
inline const QString kSupervisor = QStringLiteral("^Operação Restrita");
inline const QString kCashRegister = QStringLiteral("^Abertura e Fechamento Movimento do Caixa");
inline const QString kBilling = QStringLiteral("^Vendiro 26 / ");
inline const QString kQuickClose = QStringLiteral("^Fechamento rápido de venda");

class DesktopJourney : public ::testing::TestWithParam<ScreenSize> {
protected:
    DesktopJourney();
    ~DesktopJourney() override;
    void SetUp() override;
    void TearDown() override;

    // The databases a first start creates, with the store's products (000123,
    // 000456, 000789), payment form 4 CARNE and customer 7 who buys on credit;
    // nothing else. A journey adds its own rows (support/Seeds.h) before startProgram().
    void prepareStore();
    QString mainDatabase() const { return databasePath(true); }
    QString localDatabase() const { return databasePath(false); }

    // vendiro26 (VENDIRO_APP) on the base folder under a new private X server;
    // false with m_problem saying why.
    bool startProgram();
    // startProgram(), then signInAsMaster().
    ::testing::AssertionResult startSignedIn();

    // Names the step a failure message and its screenshot are filed under.
    void step(const char* name) { m_step = QString::fromUtf8(name); }

    // The first user's sign-in with one Enter, up to the main window; `shot`
    // names the picture of the sign-in window as it first shows.
    ::testing::AssertionResult signInAsMaster(const char* shot = nullptr);
    // The supervisor's confirmation ("Operação Restrita") a guarded command asks for, answered by MASTER.
    ::testing::AssertionResult supervisor();
    // From the tabs after sign-in: "Venda" → "Abrir Mov Caixa" and cashRegisterOpening(). The focus is
    // back on "Abrir Mov Caixa".
    ::testing::AssertionResult openCashRegister(const char* amount, const char* shot = nullptr);
    // Once "Abrir Mov Caixa" is pressed: the supervisor; Alt+A, the date, `amount`, CONFIRMAR; the
    // notice "Foi Aberto Novo Caixa"; back in the main window. `shot` names the picture of the filled
    // opening, taken before CONFIRMAR.
    ::testing::AssertionResult cashRegisterOpening(const char* amount, const char* shot = nullptr);

    // Key names as xdotool knows them, separated by blanks: "shift+Tab Down Return".
    ::testing::AssertionResult press(const char* keys);
    // UTF-8 text, accents included, typed key by key.
    ::testing::AssertionResult type(const char* text);
    // A button's mnemonic ("alt+c"), waiting out Qt's animated click before the next key.
    ::testing::AssertionResult mnemonic(const char* key);

    // The ribbon, counted over the buttons this build enables (the program's own
    // table), so a window registered later does not move a journey's road.
    // From the tabs showing `shown` (Cadastros after sign-in): to `tab`, to its
    // button `caption`, pressed (a drop-down opens its menu).
    ::testing::AssertionResult ribbonFromTabs(const char* tab, const char* caption, const char* shown = "Cadastros");
    // From the tabs showing `shown`: to the drop-down `dropDown` of `tab`, its
    // menu opened, down to its usable item `caption`, chosen with Enter.
    ::testing::AssertionResult ribbonMenuFromTabs(const char* tab, const char* dropDown, const char* caption,
                                                  const char* shown = "Cadastros");
    // From the button `from` of `tab`, where the focus is back once the window
    // it opened has closed: to `caption` of the same page, pressed.
    ::testing::AssertionResult ribbonFrom(const char* tab, const char* from, const char* caption);
    // ribbonFromTabs(), then the window it opens (its name, a regular expression) has the keyboard.
    ::testing::AssertionResult openFromTabs(const char* tab, const char* caption, const QString& window,
                                            const char* shown = "Cadastros");
    // ribbonFrom(), then the window it opens has the keyboard.
    ::testing::AssertionResult openFrom(const char* tab, const char* from, const char* caption, const QString& window);
    // From the button `from` of `tab` back to the tabs (then ribbonFromTabs with `tab` shown).
    ::testing::AssertionResult backToTabs(const char* tab, const char* from);
    // From the button `from` of `tab`: that page's last button, "Sair Sistema", and the program ends.
    ::testing::AssertionResult leaveFrom(const char* tab, const char* from);
    // On the billing screen with items: F3, `amount` in cash, F3, F3 on "Deseja Imprimir cupom?"; back
    // on the billing screen.
    ::testing::AssertionResult quickCloseInCash(const char* amount);
    // From the billing screen: Alt+S, the supervisor, and "Sair Sistema" from "PDV Vendas".
    ::testing::AssertionResult leaveTheBillingScreen();

    // Polls until a window whose name matches has the keyboard (and is not
    // the window `other`, for a second message right after a first one).
    ::testing::AssertionResult keyboardIn(const QString& pattern, Window* seen = nullptr,
                                          const QString& other = QString());
    // Polls until no visible window's name matches.
    ::testing::AssertionResult gone(const QString& pattern);
    // The program ended by itself with code 0.
    ::testing::AssertionResult ended();

    // The screen as `<size>-<name>.png`, kept for review; its path (empty when
    // it could not be taken), for a journey that compares two screens.
    QString picture(const char* name);

    // A failure naming the size and step, with a screenshot and the program's output.
    ::testing::AssertionResult failed(const QString& what);
    // failed(), for a wait that ran out: with the display's windows and the program's thread stacks.
    ::testing::AssertionResult stuck(const QString& what);

    QTemporaryDir m_dir;
    QString m_base;
    QString m_tag;
    QString m_step;
    QString m_problem;

private:
    QString databasePath(bool main) const;
    ::testing::AssertionResult asMaster();
    ::testing::AssertionResult keyboardWithin(const QString& pattern, int timeoutMs, Window* seen = nullptr,
                                              const QString& other = QString());

    std::unique_ptr<PrivateDisplay> m_display;
    std::unique_ptr<Desk> m_desk;
    std::unique_ptr<QProcess> m_app;
};

} // namespace desktop
