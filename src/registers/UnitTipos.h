#pragma once

#include "foundation/HouseDialog.h"
#include "registers/Groups.h"

#include <optional>

namespace fb {
class Connection;
}
class QLineEdit;
class QPushButton;
class RegisterListPanel;

// ".: Grupos / Família :.": the product groups, one edited at a time beside
// the list of all of them. A stored group given another code takes its
// products along.
class TFormTipos : public HouseDialog {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);

    TFormTipos(fb::Connection& main, QWidget* parent = nullptr);
    ~TFormTipos() override;

    void reject() override;

protected:
    bool unsavedChanges() const override { return m_changed; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void clearGroup();
    void reloadList(int code);
    bool loadGroup(int code);
    void newGroup(int code, bool proposed);
    void proposeNew();
    void searchCode();
    void rowChosen(const QString& key);
    void saveGroup();
    void removeGroup();
    void codeLeft();

    fb::Connection& m_db;
    RegisterListPanel* m_list = nullptr;
    QLineEdit* m_code = nullptr; // Edit1
    QLineEdit* m_name = nullptr; // Edit2
    QPushButton* m_search = nullptr;
    QPushButton* m_save = nullptr;
    std::optional<groups::Group> m_stored; // the group shown, as read
    int m_currentCode = 0;                 // shown or being created; 0 for none
    bool m_changed = false;
    bool m_isNew = false;
    bool m_proposed = false; // the new group's code came from "Novo grupo"
    bool m_busy = false;     // the form itself is filling the fields
    bool m_closing = false;
};

void registerGroupWindows();
