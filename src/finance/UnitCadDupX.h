#pragma once

#include "finance/Payables.h"
#include "finance/TitleWindow.h"
#include "foundation/WindowContext.h"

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
class TFormCadDupX : public TitleWindow {
    Q_OBJECT
public:
    enum class Mode { Browse, NewTitle, Settling };

    explicit TFormCadDupX(const WindowContext& ctx, QWidget* parent = nullptr);
    static void run(const WindowContext& ctx, QWidget* parent);

    Mode mode() const { return m_mode; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool unsavedChanges() const override;

private:
    void build();
    void setMode(Mode mode);

    void lookUp();
    bool titleOnScreen();
    void showTitle(const payables::Title& t);
    void clearTitle();
    void searchTitle();
    void searchSupplier();
    void checkSupplier();
    void startSettlement();
    void confirm();
    bool readColumns(payables::Columns& out);
    void create(const QString& number, const payables::Columns& columns);
    void save(const payables::Columns& columns);
    void settle(const payables::Columns& columns);
    void clearSettlement();
    void remove();
    bool outcomeShown(payables::Outcome outcome);

    const WindowContext& m_ctx;
    FunctionKeys* m_keys = nullptr;
    Mode m_mode = Mode::Browse;
    std::optional<payables::Title> m_title; // the title on screen, as read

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
