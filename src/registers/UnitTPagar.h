#pragma once

#include "kit/HouseDialog.h"
#include "registers/IncomingInvoice.h"

#include <vector>

namespace fb {
class Connection;
}
class QLabel;
class QLineEdit;
class QPushButton;
class RowGrid;

// "Contas a Pagar": the payment titles of the invoice being entered. They
// belong to the invoice screen that opened the dialog and come back to it
// however the dialog closes; nothing is written until the invoice is posted.
class TFormTPagar : public HouseDialog {
    Q_OBJECT
public:
    // `party` names the supplier the titles are owed to, for the questions.
    static std::vector<incominginvoice::Title> run(const std::vector<incominginvoice::Title>& titles,
                                                   const QString& party, fb::Connection& main, QWidget* parent);

    TFormTPagar(const std::vector<incominginvoice::Title>& titles, fb::Connection& main, QWidget* parent = nullptr,
                const QString& party = {});
    const std::vector<incominginvoice::Title>& titles() const { return m_titles; }

protected:
    void showEvent(QShowEvent* event) override;
    bool unsavedChanges() const override { return false; }

private:
    void confirm();
    void remove();
    void refill();

    fb::Connection& m_db;
    std::vector<incominginvoice::Title> m_titles;
    QString m_party;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_due = nullptr;
    QLineEdit* m_value = nullptr;
    RowGrid* m_grid = nullptr;
    QLabel* m_total = nullptr;
};
