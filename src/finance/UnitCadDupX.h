#pragma once

#include "finance/Payables.h"
#include "finance/TitleWindow.h"
#include "kit/WindowContext.h"

#include <optional>

class FunctionKeys;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Arquivo de Duplicatas" of the payables: one title looked up by number (or
// found by the title search), created with its "D" entry, edited, settled
// with its "C" entry (F6, then F7), reopened, or deleted with its entries
// after a master's confirmation. Every operation acts on the title whose
// number is on screen; the modes belong to this window and start cleared.
// The title on screen is a value the window edits (see TitleWindow::bind).
class TFormCadDupX : public TitleWindow {
    Q_OBJECT
public:
    enum class Mode { Browse, NewTitle, Settling };

    explicit TFormCadDupX(const WindowContext& ctx, QWidget* parent = nullptr);
    static void run(const WindowContext& ctx, QWidget* parent);

    Mode mode() const { return m_mode; }
    // The title as edited on screen, and the one stored it was read from.
    const payables::Title& edited() const { return m_edited; }

protected:
    bool unsavedChanges() const override;

private:
    void build();
    void bindFields();
    void setMode(Mode mode);
    // Puts `value` on screen whole, `stored` being the row it was read from (none: a new title).
    void replace(const payables::Title& value, const std::optional<payables::Title>& stored);
    // Whether what is on screen may give way to another title: unchanged, or the user lets it go.
    bool mayDiscard();

    void lookUp();
    bool titleOnScreen();
    void clearTitle();
    void searchTitle();
    void searchSupplier();
    bool takeSupplier();
    void startSettlement();
    void confirm();
    void create(const QString& number, const payables::Columns& columns);
    void save(const payables::Columns& changed);
    void settle(const payables::Columns& changed);
    void clearSettlement();
    void remove();
    bool outcomeShown(payables::Outcome outcome);

    const WindowContext& m_ctx;
    FunctionKeys* m_keys = nullptr;
    Mode m_mode = Mode::Browse;
    std::optional<payables::Title> m_title; // the title on screen, as read
    payables::Title m_edited;               // the title on screen, as edited

    QLineEdit* m_obs = nullptr;               // Edit6
    QPushButton* m_confirm = nullptr;         // BitBtn1
    QPushButton* m_settle = nullptr;          // BitBtn2
    QPushButton* m_close = nullptr;           // BitBtn3
    QComboBox* m_types = nullptr;             // ComboBox1
    QLineEdit* m_bank = nullptr;              // Edit8
    QLineEdit* m_type = nullptr;              // Edit7
    QPushButton* m_clearSettlement = nullptr; // BitBtn4
    QPushButton* m_delete = nullptr;          // BitBtn5
};
