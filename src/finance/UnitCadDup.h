#pragma once

#include "finance/TitleWindow.h"
#include "kit/WindowContext.h"
#include "store/Receivables.h"

#include <QDateTime>
#include <QHash>

#include <cstdint>

#include <functional>
#include <optional>

class FunctionKeys;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Arquivo de Duplicatas": one receivable title looked up by number, with its
// interest preview and its customer's open totals; settled (F6, F7) in full
// or in part on this terminal's open register, with a payment receipt; a
// title typed by hand; the sale that wrote it. The title on screen is a
// value the window edits (see TitleWindow::bind).
class TFormCadDup : public TitleWindow {
    Q_OBJECT
public:
    // The title as on screen; a field left empty holds no value.
    struct Edited {
        QString duplicata;
        std::optional<std::int64_t> codigo;
        QString nome;
        std::optional<QDate> emissao;
        std::optional<QDate> vencimento;
        std::optional<QDate> baixa;
        std::optional<Currency> valor;
        std::optional<Currency> juros;
        std::optional<std::int64_t> tipo;
        QString banco;
        std::optional<std::int64_t> vendedor;
        std::optional<std::int64_t> fpagto = 1; // the payment form a settlement comes in: cash unless typed

        bool operator==(const Edited&) const = default;
    };

    using Clock = std::function<QDateTime()>;
    // Shows the sale of FATURA row `faturaId` (the point of sale's reprint).
    using SaleViewer = std::function<void(const WindowContext& ctx, std::int64_t faturaId, QWidget* parent)>;

    TFormCadDup(const WindowContext& ctx, SaleViewer showSale, QWidget* parent = nullptr);
    static void run(const WindowContext& ctx, QWidget* parent, SaleViewer showSale);

    // Today and the receipt's moment; the system clock unless a test sets one.
    void setClock(Clock clock);

    const Edited& edited() const { return m_edited; }

protected:
    bool unsavedChanges() const override;

private:
    void build();
    void bindFields();
    void readRegisterState();
    void enterInto(QLineEdit* field);
    void setNewTitle(bool on);
    // Puts `value` on screen whole, `stored` being the row it was read from (none: a new title).
    void replace(const Edited& value, const std::optional<receivables::Title>& stored);
    // Whether what is on screen may give way to another title: unchanged, or the user lets it go.
    bool mayDiscard();
    void showPreview();
    QDate today() const;

    void resetPreview();
    void lookUp();
    void showTotals();
    void searchTitle();
    void searchCustomer();
    bool takeCustomer();
    void startSettlement();
    void confirm();
    bool registerByHand();
    bool settle();
    void showSettledMeanwhile(const receivables::Title& now);
    void printReceipt(const receivables::Title& t, const Currency& received, const Currency& interest, int caixa);
    void clearTitle();
    void showSale();
    void keepRate();

    const WindowContext& m_ctx;
    Clock m_clock;
    SaleViewer m_showSale;
    FunctionKeys* m_keys = nullptr;

    QLineEdit* m_type = nullptr;      // Edit7
    QLineEdit* m_bank = nullptr;      // Edit8
    QComboBox* m_types = nullptr;     // ComboBox1
    QLineEdit* m_seller = nullptr;    // Edit6
    QLineEdit* m_form = nullptr;      // the payment form received in
    QLineEdit* m_rate = nullptr;      // Edit9
    QLabel* m_days = nullptr;         // Label19
    QLabel* m_totalRate = nullptr;    // Label18
    QLabel* m_previewInterest = nullptr; // Label14
    QLabel* m_toFall = nullptr;       // Label21
    QLabel* m_overdue = nullptr;      // Label23
    QLabel* m_total = nullptr;        // Label26
    QLabel* m_register = nullptr;     // Label13
    QPushButton* m_start = nullptr;   // BitBtn2
    QPushButton* m_confirm = nullptr; // BitBtn3
    QPushButton* m_close = nullptr;   // BitBtn4
    QPushButton* m_sale = nullptr;    // BitBtn5

    std::optional<receivables::Title> m_title; // the title on screen, as read
    Edited m_edited;                           // the title on screen, as edited
    bool m_newTitle = false;
    bool m_showOnly = false; // the register is closed
    bool m_settling = false;
    QHash<QLineEdit*, QLineEdit*> m_enterRoad; // where Enter in a field goes; none: the save
    QString m_lastRate;
};
