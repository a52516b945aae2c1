#pragma once

#include "kit/WindowContext.h"
#include "platform/widgets/FieldReturn.h"
#include "pos/CreditPlan.h"
#include "pos/CreditPrintouts.h"
#include "pos/CreditSaleWriter.h"
#include "pos/LostSaleWatch.h"
#include "pos/SaleClose.h"
#include "store/TabPedido.h"

#include <QDateTime>
#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

namespace fb {
class Connection;
}
struct Session;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

// "Fecha Venda a prazo": ends a counter sale paid partly or wholly later, with
// an optional down payment and up to twelve instalments that become
// receivables. A concluded sale is written and printed before the form closes
// itself; the billing screen empties its own sale from the result.
class TFormFecVenPraz : public QDialog {
    Q_OBJECT
public:
    // Shows the close modally over `parent` and tells what became of the sale.
    static CloseResult run(const CreditCloseInput& input, const WindowContext& ctx, QWidget* parent = nullptr);

    TFormFecVenPraz(const CreditCloseInput& input, const WindowContext& ctx, QWidget* parent = nullptr);
    ~TFormFecVenPraz() override;

    CloseResult closeResult() const { return m_result; }
    // TabPrazo: the plan the grid shows.
    const pos::InstalmentPlan& plan() const { return m_plan.instalments(); }
    // The register's next sequence number as "Numero Nota" shows it.
    int nextSequence() const { return m_nextSequence; }

    // The customer's open receivables as the viewer lists them, headed by `companyName`.
    static QStringList debtListing(fb::Connection& main, const QString& companyName, const QString& customerCode,
                                   const QDate& today);

    // Opens the due-date panel for a row of the plan (the grid's double click).
    void editDueDate(int row);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void formCreate();
    void formShow();
    void loadQuote();
    bool handleKey(QObject* watched, QKeyEvent* key); // true when consumed
    void fieldExit(QWidget* field);

    // Customer: found, blocked, credit limit. False when the focus goes back.
    bool edit24Exit();
    void bitBtn4Click();
    void edit26Exit();
    void edit8Exit();
    bool recalcSubtotal(QLineEdit* left);
    void edit6Exit();
    void comboBox3Enter();
    void comboBox3Exit();
    void edit1Exit();
    void bitBtn3Click();
    bool computePlan(bool announceRefusal);
    void showPlan();
    // "Falta.."/"Faltando.."/"Troco.." and the difference; both hidden while the caption is empty.
    void showCoverage(const QString& caption, const QString& difference);
    void timerTick();
    void confirmDueDate();
    void closeDueDatePanel();
    void toggleKeyboard();
    void retornarVendas();
    void verDebito();
    void bitBtn6Click();
    void confirm();
    // After the sale is written (or found written): receipts, carnê, promissory notes.
    void finishCreditSale();
    // Esc and the close glyph: while a sale's outcome is unknown, the server is asked first.
    void leaveUnlessSaleUnknown();
    // The server answered for the sale whose commit lost its answer.
    void lostSaleAnswered(bool stored);

    // The sub-total (Label16) from the discount and surcharge amounts.
    void showSubtotal(Currency discount, Currency surcharge);
    int openCash() const;
    QDate today() const;
    // The refusal told, then the focus back on the field, unless the field is being left.
    void showProblem(QWidget* field, const QString& message);
    bool leavingByTab() const { return m_exitReason != Qt::OtherFocusReason; }
    void message(const QString& text);
    std::optional<Currency> readField(QLineEdit* field, const QString& name);

    QLabel* Label20 = nullptr;   // purchase value, gross
    QLabel* Label16 = nullptr;   // sub-total, net
    QLineEdit* Edit24 = nullptr; // customer code
    QLineEdit* Edit3 = nullptr;  // seller code
    QLabel* Label32 = nullptr;   // "Cliente: " + name
    QLabel* Label4 = nullptr;    // seller name

    QPushButton* BitBtn4 = nullptr;  // "Busca" (customer search)
    QComboBox* ComboBox3 = nullptr;  // type of sale
    QLineEdit* Edit2 = nullptr;      // "Numero Nota"
    QLineEdit* Edit26 = nullptr;     // discount %
    QLineEdit* Edit7 = nullptr;      // discount amount
    QLineEdit* Edit8 = nullptr;      // surcharge %
    QLineEdit* Edit5 = nullptr;      // surcharge amount
    QLineEdit* Edit6 = nullptr;      // down payment
    QComboBox* ComboBox4 = nullptr;  // down payment's payment form
    QComboBox* ComboBox1 = nullptr;  // instalments: AV, 01..12
    QLineEdit* Edit1 = nullptr;      // interval in days
    QPushButton* BitBtn3 = nullptr;  // "Calcular Parcelas"
    QTableWidget* DBGrid1 = nullptr; // the plan
    QLabel* Label21 = nullptr;       // "Falta..", "Faltando.." or "Troco.."
    QLabel* Label25 = nullptr;       // the difference
    QLineEdit* Edit4 = nullptr;      // receipt message
    QCheckBox* CheckBox1 = nullptr;  // instalments on the receipt
    QCheckBox* CheckBox2 = nullptr;  // carnê after the receipt
    QCheckBox* CheckBox3 = nullptr;  // promissory notes after the receipt
    QPushButton* BitBtn6 = nullptr;  // "&X - Confirmar/Fechar"
    QLabel* LabelVendaPendente = nullptr; // the wait for the server, shown while a sale is unknown
    QPushButton* SpeedButton7 = nullptr; // title bar close
    QPushButton* SpeedButton2 = nullptr; // on-screen keyboard on/off
    QFrame* TouchKeyboard1 = nullptr;
    QAction* RetornarVendas = nullptr;   // "Retornar a tela de Vendas"
    QAction* VerDebito = nullptr;        // "Ver debito do cliente"
    QAction* CadastroClientes = nullptr; // "Cadastro de clientes"
    QLabel* Label54 = nullptr;       // overdue debt (hidden)
    QLineEdit* Edit23 = nullptr;     // down payment at confirmation (hidden)
    QLineEdit* MaskEdit1 = nullptr;  // sale date (hidden)
    QFrame* Panel6 = nullptr;        // "Confirme a nova data"
    QLineEdit* MaskEdit3 = nullptr;
    QPushButton* BitBtn5 = nullptr;  // "Confirmar"
    QPushButton* BitBtn7 = nullptr;  // "Retornar"

    CreditCloseInput m_input;
    Currency m_overdueDebt; // Label54: the customer's overdue receivables
    CloseResult m_result;
    const WindowContext m_ctx; // handed on to the customer register
    fb::Connection& m_main;
    Session& m_session;
    fb::Connection& m_local;
    // The purchase value, sub-total (Label16), down payment and instalments the fields have made.
    pos::CreditPlan m_plan;
    int m_nextSequence = 1;
    int m_editedRow = -1;
    bool m_shown = false;
    bool m_operatorActed = false; // a key or a click reached the form since it was shown
    bool m_busy = false;
    bool m_concluded = false;
    bool m_hooked = false;
    QString m_blockedApproved; // the blocked customer a master let through
    // The sale being written, kept for its printouts while its outcome is unknown.
    struct CreditWrite {
        pos::CreditSale credit;
        pos::CreditSaleWritten written;
        pos::CreditReceiptSettings settings;
        QString customerCode;
        QString customerName;
        Currency total;
        Currency down;
        QDateTime now;
        bool saleTypeSettles = false;
    } m_write;
    pos::LostSaleWatch* m_lostSale = nullptr;
    QTimer* m_confirmTimer = nullptr;
    FieldReturn m_return;
    Qt::FocusReason m_exitReason = Qt::OtherFocusReason; // how the field being left was left
};
