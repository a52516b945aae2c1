#pragma once

#include "finance/BankBook.h"
#include "kit/HouseDialog.h"
#include "kit/WindowContext.h"

#include <optional>

class QLabel;
class QMenuBar;
class QPushButton;
class QStandardItemModel;
class RowGrid;

// ".: Controle de Caixa / C.Corrente :.": the entries of one account of the
// bank and cash book, its three entry dialogs, the accounts and entry-code
// registers and the book's two reports. The account shown is handed to each
// dialog and report, and the book shows it again when they close.
class TFormBan : public HouseDialog {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    TFormBan(const WindowContext& ctx, QWidget* parent = nullptr);
    ~TFormBan() override;

    const std::optional<bankbook::Account>& account() const { return m_account; }
    // The ID of the entry selected on the grid; nothing when none is.
    std::optional<qint64> selectedEntry() const;

    // Shows this account, or the first one when it is not in the book.
    void showAccount(std::optional<int> conta);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool accountRefused();
    void refreshEntries(std::optional<qint64> select = std::nullopt);
    void addEntries();
    void changeEntry();
    void deleteEntry();
    void openAccounts();
    void openCodes();
    void openStatement();
    void openCodesReport();

    WindowContext m_ctx;
    std::optional<bankbook::Account> m_account;
    QString m_previousTitle;

    QMenuBar* m_menu = nullptr;
    QLabel* m_caption = nullptr;
    RowGrid* m_grid = nullptr;
    QStandardItemModel* m_model = nullptr;
    QPushButton* m_contas = nullptr;
};

void registerBankBookWindows();
