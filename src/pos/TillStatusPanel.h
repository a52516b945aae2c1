#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace pos {

// The till's status on the billing screen (PanelStatus): the open register's
// number and state with the terminal, the operator and how many lines the sale holds.
class TillStatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit TillStatusPanel(QWidget* parent);

    // "[Cx N. 000007]" and "CAIXA LIVRE!  [T:012]", or "CAIXA FECHADO!" while none is open (0).
    void showRegister(int openCashNumber, int terminal);
    void showOperator(const QString& user);
    void showItemCount(int count);

private:
    QLabel* m_number = nullptr;   // Label4
    QLabel* m_operator = nullptr; // Label7
    QLabel* m_state = nullptr;    // Label15
    QLabel* m_items = nullptr;    // Label11
};

} // namespace pos
