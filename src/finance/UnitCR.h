#pragma once

#include "finance/CurrentAccountText.h"
#include "kit/HouseDialog.h"

struct WindowContext;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// "Conta-corrente do cliente": one customer's running account (open titles
// are debits, payments posted here are credits) and the posting of a credit
// or a debit on this terminal's open register, each with its voucher. A
// statement line of a sale reprints that sale's receipt (double click, or
// Enter on the line). The statement carries its own column heading.
class TFormCR : public HouseDialog {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    TFormCR(const WindowContext& ctx, QWidget* parent = nullptr);

    void CarregarExtrato();
    // The confirm button: the checks, the posting in its own transaction, the voucher.
    void Confirmar();
    // The receipt of the sale on statement line `line`, in the viewer.
    void reprintLine(int line);

    const currentaccount::Statement& statement() const { return m_statement; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool unsavedChanges() const override { return false; }

private:
    bool CarregarFormaPagamento(const QString& code);
    void formaLeft();
    void kindChanged();
    bool credit() const;
    int openRegister();

    const WindowContext& m_ctx;
    QString FClienteCarregado;
    struct LoadedCustomer {
        int code = 0;
        QString nome, endereco, cidade, estado;
    } m_customer;
    std::vector<receivables::AccountLine> m_rows;
    currentaccount::Statement m_statement;

    QLineEdit* Edit1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QLabel* Label13 = nullptr;
    QPlainTextEdit* ImpLudra = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label20 = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* m_credit = nullptr;
    QRadioButton* m_debit = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* fpagto = nullptr;
    QPushButton* SpeedButton9 = nullptr;
    QLabel* Nomefpagto = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
};
