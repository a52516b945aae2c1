#pragma once

#include "kit/HouseDialog.h"
#include "registers/IncomingInvoice.h"

#include <optional>
#include <vector>

namespace fb {
class Connection;
}
class QLabel;
class QLineEdit;
class QPushButton;
class RowGrid;

// ".: Entrada N. Fiscais :.": a supplier's invoice typed or imported from a
// purchase order, with its payment titles, posted by "CONFIRMAR" in one
// transaction. Lines and titles live in this window until then; a failed
// posting leaves them here for another try.
class TFormNFEntrada : public HouseDialog {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);

    TFormNFEntrada(fb::Connection& main, QWidget* parent = nullptr);

    const std::vector<incominginvoice::Line>& lines() const { return m_invoice.lines; }
    const std::vector<incominginvoice::Title>& titles() const { return m_invoice.titles; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Lines or titles typed and not posted.
    bool unsavedChanges() const override;

private:
    void supplierLeft();
    void searchSupplier();
    void productEntered();
    void productLeft();
    bool lookUpProduct(const QString& code);
    void searchProduct();
    void addLine();
    void removeLine();
    void viewOrders();
    void importOrder();
    void openTitles();
    void openProducts();
    void post();
    void refillLines();
    void resetAfterPosting();

    fb::Connection& m_db;
    incominginvoice::Invoice m_invoice;
    QString m_lookedUp;                           // the product code last shown
    std::optional<int> m_lastProductSupplier;     // of the product last looked up here
    QLineEdit* m_number = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_obs = nullptr;
    QLineEdit* m_supplier = nullptr;
    QLabel* m_supplierName = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_quant = nullptr;
    QLineEdit* m_cost = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_order = nullptr;
    RowGrid* m_grid = nullptr;
    QLabel* m_total = nullptr;
    QPushButton* m_searchSupplier = nullptr;
    QPushButton* m_searchProduct = nullptr;
    QPushButton* m_add = nullptr;
};
