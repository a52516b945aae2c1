#pragma once

#include "kit/HouseDialog.h"
#include "registers/Kits.h"

#include <optional>

namespace fb {
class Connection;
}
class QLineEdit;
class QPushButton;
class RegisterListPanel;

// ".: Composição de Custo :.": the kits, each created, renamed, priced and
// deleted here, and the way to their components, the kit list and the two
// printouts. A kit is read and saved a row at a time; the list a page at a time.
class TFormKit : public HouseDialog {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);

    TFormKit(fb::Connection& main, QWidget* parent = nullptr);
    ~TFormKit() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Also a new kit's code typed, or a new kit not yet confirmed.
    bool unsavedChanges() const override;

private:
    void display(const std::optional<kits::Kit>& kit);
    void reloadAt(const QString& code);
    void startNew();
    void newCodeLeft();
    bool confirm();
    void remove();
    void openComponents();
    void openKitList();
    void printKits();
    void printSheet();

    fb::Connection& m_db;
    std::optional<kits::Kit> m_shown;      // as read
    std::optional<kits::Kit> m_pendingNew; // a new kit until "Confirma"
    RegisterListPanel* m_list = nullptr;
    QLineEdit* m_code = nullptr;    // DBEdit1
    QLineEdit* m_name = nullptr;    // DBEdit2
    QLineEdit* m_price = nullptr;   // DBEdit6
    QLineEdit* m_newCode = nullptr; // Edit1
    QPushButton* m_confirm = nullptr;
    QPushButton* m_newKit = nullptr;
    bool m_leaving = false;
};

// The kits' list setup for the panels of TFormKit and TFormVerKits.
struct RegisterListSetup;
namespace kitlisting {
RegisterListSetup listSetup(fb::Connection& db, const char* gridName, const QString& priceTitle);
}

// Registers the kit windows (and the kit stock-down) with the ribbon.
void registerKitWindows();
