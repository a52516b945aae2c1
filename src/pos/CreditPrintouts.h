#pragma once

#include "platform/report/Report.h"
#include "pos/CreditSaleWriter.h"
#include "pos/SaleReceipt.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;
namespace fb {
class Connection;
}

// What the credit close prints once its sale is committed: the text receipt
// (40 or 80 columns), the carnê and the promissory notes.
struct Session;

namespace pos {

// One receivable of a sale as the printouts list it.
struct SaleReceivable {
    QString duplicata;
    QDate vencimento;
    Currency valor;
};

// The receivables of the sale (the down payment included), by due date and
// then as written. The register and the terminal are part of the look-up:
// another terminal's sale may carry the same number.
std::vector<SaleReceivable> saleReceivables(fb::Connection& main, std::int64_t nota, int caixa, int terminal);

// Receipt

struct CreditReceiptSettings {
    ReceiptContext base;
    bool wide = false;      // Cupom.INI line 8 other than "1": 80 columns
    int advance = 5;        // line 15: empty lines after the receipt
    QString phoneFile;      // telefone.db line 0, the wide receipt's telephone
};

// The shared receipt context plus the credit close's own settings.
CreditReceiptSettings loadCreditReceiptSettings(fb::Connection& main, const Session& session, const QDateTime& now);

// The credit close's values that the receipt prints beside the sale.
struct CreditReceiptInput {
    const CreditSale* credit = nullptr;
    CreditSaleWritten written;
    std::vector<SaleReceivable> receivables;
    QString message;         // "Mensagem Cupom", upper case
    Currency change;         // the coverage difference when it reads "Troco.."
    QString saleTypeText;    // the type of sale as listed, "04-CARNE"
    bool saleTypeSettles = false; // that payment form's BX is "S"
};

QStringList buildCreditReceiptNarrow(const CreditReceiptInput& in, const CreditReceiptSettings& settings);
QStringList buildCreditReceiptWide(const CreditReceiptInput& in, const CreditReceiptSettings& settings);
QStringList buildCreditReceipt(const CreditReceiptInput& in, const CreditReceiptSettings& settings);

// One pass, or two for a sale with open instalments; each pass asks
// "Deseja Imprimir cupom?" and, on "S", sends the receipt where Cupom.INI
// line 9 says. A printing error shows "Erro na impressão: " + the error, then
// the viewer; the sale stands and the next pass still goes.
void printCreditReceipts(const CreditReceiptInput& in, const CreditReceiptSettings& settings, QWidget* parent);

// Carnê and promissory notes

// The note's text for a receivable of `value` due on `due`, issued `today`.
QString promissoryNoteText(Currency value, const QDate& due, const QDate& today, const QString& companyName,
                           const QString& companyCnpj, const QString& companyCity);

// The company and the sale's customer as both printouts show them.
struct PrintoutParties {
    QString companyName;     // EMPRESA.EMPRESA
    QString companyAddress;
    QString companyCity;
    QString companyState;
    QString companyCnpj;
    QString customerName;
    QString customerCnpj;
    QString customerAddress;
    QString customerCity;
    QString customerState;
};

// The company row and the customer `code` (missing rows leave blanks).
PrintoutParties loadPrintoutParties(fb::Connection& main, const QString& customerCode);

// TabPrazo as the printouts read it: one row per receivable with its note text.
report::Table printoutRows(const std::vector<SaleReceivable>& receivables, const PrintoutParties& parties,
                           const QDate& today);

// The carnê: one payment coupon per receivable, a stub and a part separated
// by a vertical line.
class TFormImpCarne2 {
public:
    TFormImpCarne2(const PrintoutParties& parties, report::Table rows);
    report::Report& report() { return *m_report; }
    // "Nota.: " + the form's "Numero Nota".
    report::Element* QRLabel16 = nullptr;

private:
    std::unique_ptr<report::Report> m_report;
};

// The promissory notes: one note per receivable.
class TFormImpProm2 {
public:
    TFormImpProm2(const PrintoutParties& parties, report::Table rows, const QDate& issued);
    report::Report& report() { return *m_report; }
    report::Element* QRLabel9 = nullptr;  // company name
    report::Element* QRLabel4 = nullptr;  // address
    report::Element* QRLabel6 = nullptr;  // city
    report::Element* QRLabel7 = nullptr;  // state
    report::Element* QRLabel10 = nullptr; // CNPJ

private:
    std::unique_ptr<report::Report> m_report;
};

// The preview window over a printout (print and save from there).
void previewPrintout(report::Report& report, QWidget* parent);

namespace creditprintouts {
StatementList statements();
} // namespace creditprintouts

} // namespace pos
