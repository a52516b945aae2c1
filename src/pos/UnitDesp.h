#pragma once

#include "kit/HouseDialog.h"
#include "platform/money/Currency.h"
#include "pos/TillVouchers.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace fb {
class Connection;
}
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// A DESPLOJA row written by a sale close for the sale's discount: its history
// starts with "Desconto Cupom" (letter case ignored, as the cash report tells
// them apart). Such rows belong to the sale, not to the expense form.
bool isSaleDiscountRow(const QString& historico);

// "Despesas Diarias": the till expenses of this terminal's open cash register,
// by cost centre, with the receipt of one of them. The sale-discount rows of
// the register are listed too, but only the sale closes and the sale
// cancellation change them.
struct Session;

class TFormDesp : public HouseDialog {
    Q_OBJECT
public:
    static constexpr int kHistoricoColumn = 40;

    TFormDesp(fb::Connection& main, fb::Connection& local, const Session& session, QWidget* parent = nullptr);

    void setClock(TillClock clock) { m_clock = std::move(clock); }

    int registerNumber() const { return m_caixa; }
    // The expense loaded for a change, 0 while a new one is prepared.
    std::int64_t editingId() const { return m_editId; }

    void novo();
    void alterar();
    void excluir();
    void imprimir();
    void confirmar();

private:
    struct Expense {
        std::int64_t id = 0;
        QDate data;
        int ccusto = 0;
        QString historico;
        Currency valor;
        bool discount = false;
    };

    void readCostCentres();
    void readList(std::int64_t selectId = 0);
    const Expense* currentExpense() const;
    // Loads the list's current row; false (and the fields untouched) for a sale discount.
    bool loadCurrent();
    void clearFields();
    void selectCostCentre(int code);

    void warn(const QString& text, QWidget* focus = nullptr);
    void inform(const QString& text);
    void error(const QString& text);
    bool ask(const QString& text);
    void refuseDiscount();

    fb::Connection& m_main;
    fb::Connection& m_local;
    const Session& m_session;
    TillClock m_clock;
    int m_caixa = 0;
    std::int64_t m_editId = 0;
    QDate m_editDate;
    std::vector<Expense> m_rows;

    QLabel* m_caixaLabel;
    QComboBox* m_ccusto;
    QLineEdit* m_valor;
    QLineEdit* m_historico;
    QTableWidget* m_grid;
    QPushButton* m_btNovo;
    QPushButton* m_btAlterar;
    QPushButton* m_btExcluir;
    QPushButton* m_btImprimir;
    QPushButton* m_btRetornar;
    QPushButton* m_btConfirmar;
};

// Registers the till windows the main window's ribbon opens ("Controle de
// Despesas"), to be called once at start beside the other registrations.
void registerTillWindows();

// The billing screen's "Despesas no Caixa" button: the form, without a
// confirmation (it refuses to record while no register is open).
void openDespFromBillingScreen(QWidget* parent, fb::Connection& main, fb::Connection& local, const Session& session);
