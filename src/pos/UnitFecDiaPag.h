#pragma once

#include "platform/money/Currency.h"
#include "pos/CashMovementReport.h"

#include <QDate>
#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace fb {
class Connection;
}
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace pos {

// One sale of the closing by payment form, with its stock-ledger lines.
struct PaymentFormSale {
    struct Product {
        QString nome;
        Currency saida;
        Currency valor;
    };
    std::int64_t nfiscal = 0;
    QDate data;     // the register's opening day; invalid when unknown
    Currency valor; // all its receivable rows together
    std::vector<Product> products;
};

// The sales of register `caixa` of `terminal` whose first receivable row (by
// ID) is of the payment form `formEntry` begins with ("01 DINHEIRO"), in sale
// number order; sales whose receivables add up to zero are left out.
// Database errors reach the caller.
std::vector<PaymentFormSale> readPaymentFormSales(fb::Connection& main, fb::Connection& local, int caixa,
                                                  int terminal, const QString& formEntry);

// The 38-column listing.
QStringList paymentFormClosingText(const std::vector<PaymentFormSale>& sales, const CashReportCompany& company,
                                   const QString& registerText, const QString& formEntry);

// Where the listing goes when "Visualizar o relatório" is cleared: line 15 of
// the sibling product's setup.INI through PrinterKindTag.
struct PaymentFormOutput {
    enum class Kind { Viewer, Printer, Port };
    Kind kind = Kind::Viewer;
    QString port;     // "LPT1", "COM3"... for a port
    int fontSize = 7; // fonte.INI line 0, for the printer
};
// The sibling product's settings folder, <base>/servira.
QString siblingSettingsFolder();
PaymentFormOutput paymentFormOutput(bool viewer);
// The port of a PrinterKindTag tag ("SM1" LPT1, "SM2" LPT2, "S1".."S7" COM1..COM7); empty for others.
QString portForTag(const QString& tag);

// Sends the listing. A printer or port that fails is reported with its error
// and the listing is shown in the viewer instead. True when it went out as asked.
bool sendPaymentFormClosing(const QStringList& lines, const PaymentFormOutput& output, QWidget* parent);

} // namespace pos

// "Fechamento por tipo de Pagamento": the sales of one register of this
// terminal paid with one payment form, as a 38-column listing.
struct Session;
struct WindowContext;

class TFormFecDiaPag : public QDialog {
    Q_OBJECT
public:
    TFormFecDiaPag(fb::Connection& main, fb::Connection& local, const Session& session, QWidget* parent = nullptr);

    // "Imprimir"; false when nothing was listed.
    bool imprimir();

private:

    fb::Connection& m_main;
    fb::Connection& m_local;
    const Session& m_session;
    QLineEdit* m_caixa = nullptr;
    QComboBox* m_forma = nullptr;
    QCheckBox* m_visualizar = nullptr;
};

// The billing screen's "Relatório Tipo Pagamento" button, once the supervisor
// confirmation has granted the cash-register bit.
void openPaymentFormClosingFromBillingScreen(const WindowContext& ctx, QWidget* parent);
