#pragma once

#include "platform/money/Currency.h"
#include "platform/widgets/FieldReturn.h"
#include "pos/LostSaleWatch.h"
#include "pos/QuickClosePayments.h"
#include "pos/SaleClose.h"
#include "pos/SaleReceipt.h"
#include "store/TabPedido.h"

#include <QDateTime>
#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}
struct Session;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Fechamento rápido de venda": ends a counter sale paid now, in up to four
// payment lines, with change out of cash only. A concluded sale is written and
// printed before the form closes itself; leaving without a sale closes it with
// a result that is not concluded. The lines are the input's: the caller empties
// its own sale from the result.
class TFormVenRapida : public QDialog {
    Q_OBJECT
public:
    // Shows the close modally over `parent` and tells what became of the sale.
    static CloseResult run(const QuickCloseInput& input, fb::Connection& main, const Session& session,
                           QWidget* parent = nullptr);

    TFormVenRapida(const QuickCloseInput& input, fb::Connection& main, const Session& session,
                   QWidget* parent = nullptr);

    CloseResult closeResult() const { return m_result; }

public slots:
    void done(int result) override;
    // While a sale's outcome is unknown, leaving first asks the server again.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void formShow();
    void loadPixPicture();
    void speedButton1Click();
    bool handleKey(QKeyEvent* key); // true when consumed
    void fieldExit(QWidget* field);
    void edit15Exit();
    void edit14Exit();
    void edit1Exit();
    void edit12Exit();
    void confirmDiscount(bool percentage);

    pos::QuickCloseTexts texts() const;
    QLineEdit* fieldOf(pos::QuickCloseField field) const;
    // Rewrites the fields and the balance; false (after a message naming the
    // field) when some field cannot be read.
    bool RecalcBalance();
    void showProblem(QWidget* field, const QString& message);
    void message(const QString& text);

    void BitBtn1Click();
    void conclude();
    // The server answered for the sale whose commit lost its answer.
    void lostSaleAnswered(bool stored);

    QLabel* Label4 = nullptr;    // amount to pay, "123,45"
    QLineEdit* Edit24 = nullptr; // customer code (hidden)
    QLabel* Label3 = nullptr;    // available credit as the billing screen showed it (hidden)
    QLineEdit* Edit15 = nullptr; // surcharge %
    QLineEdit* Edit14 = nullptr; // surcharge value
    QLabel* Label7 = nullptr;    // subtotal
    std::array<QComboBox*, 4> ComboBoxes{};
    std::array<QLineEdit*, 4> Amounts{}; // Edit2 .. Edit5
    QLabel* Label8 = nullptr;
    QPushButton* SpeedButton1 = nullptr; // PIX picture
    QLabel* Image1 = nullptr;
    QLineEdit* Edit1 = nullptr;  // discount %
    QLineEdit* Edit12 = nullptr; // discount value
    QLabel* LabelLiquido = nullptr; // subtotal less the discount: what is to be paid
    QLabel* Panel4 = nullptr;    // "   TROCO" / "   FALTA"
    QLabel* Label5 = nullptr;    // the balance's value
    QLineEdit* Edit13 = nullptr; // observation
    QPushButton* BitBtn1 = nullptr;      // F3 CONCLUIR VENDA
    QPushButton* SpeedButton4 = nullptr; // close glyph: leaves without a sale
    QLabel* LabelVendaPendente = nullptr; // the wait for the server, shown while a sale is unknown

    QuickCloseInput m_input;
    fb::Connection& m_main;
    const Session& m_session;
    bool m_shown = false;
    bool m_concluded = false;
    CloseResult m_result;
    bool m_busy = false;
    bool m_closing = false; // fields losing the focus to a closing form are not being left
    pos::QuickCloseAmounts m_amounts;
    // A sale whose commit lost its answer, with what its conclusion still owes.
    pos::LostSaleWatch* m_lostSale = nullptr;
    std::vector<pos::ReceiptCopy> m_lostCopies;
    CloseResult m_lostResult;
    FieldReturn m_return;
    QWidget* m_leaving = nullptr; // the field whose leaving is being handled
};
