#pragma once

#include "pos/ConcludedSale.h"
#include "store/CupomIni.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;
namespace fb {
class Connection;
}

// The 40-column text receipt of a concluded sale: built before the sale is
// written, sent only after it is committed.
struct Session;

namespace pos {

// What the receipt needs beyond the sale itself; loaded once per sale.
struct ReceiptContext {
    QString companyName, companyAddress, companyCity, companyState, companyCnpj;
    QString companyPhone;      // EMPRESA.TELEFONE
    QString operatorName;      // the signed-in user
    CfgCupomValues cupom;      // Cupom.INI as read for this receipt
    bool customerData = false; // Cupom.INI line 7 is "S"
    int copiesSetting = 1;     // line 16: 1 or 2
    QString destination;       // line 9, "Nao Imprimir" by default
    QStringList footer;        // Comanda.INI lines 0 to 3, trimmed, non-empty ones
    QDateTime now;             // the printed date and time
};

// Reads the company row, the session, Cupom.INI and Comanda.INI. A database
// error is raised: the sale cannot be written either.
ReceiptContext loadReceiptContext(fb::Connection& main, const Session& session, const QDateTime& now);

// The receipt's lines for one copy, down to the rule under the footer. The
// paper-advance lines are added by the print path (line 15), so the viewer
// shows them as well.
QStringList buildSaleReceipt(const ConcludedSale& sale, const ReceiptContext& context);

struct ReceiptCopy {
    QStringList lines;
    QString destination;
};

// The copies to send after the commit: two for a deferred payment or when
// line 16 says so, one otherwise. When `askEachCopy` (the sale's payment form
// is 1) every copy is offered with "Deseja Imprimir cupom?" and skipped unless
// the answer is "S". Copies bound for "Nao Imprimir" are not kept.
std::vector<ReceiptCopy> prepareSaleReceipts(const ConcludedSale& sale, const ReceiptContext& context,
                                             bool askEachCopy, QWidget* parent);

// Sends the kept copies: the viewer, or a printer by name. A printing error
// shows "Venda concluída, mas houve erro na impressão: " + the error and then
// the viewer; the sale is never undone by it, and the next copy still goes.
void printSaleReceipts(const std::vector<ReceiptCopy>& copies, QWidget* parent);

// Layout helpers shared with the credit close's receipt

// The text preceded by 20 - n/2 blanks (n its length, the half rounded up);
// a text of 39 characters or more gets none and is not cut.
QString centredReceiptLine(const QString& text);

// Adds the trimmed text in pieces of at most `width` characters, each cut
// after the last blank within the width (at the width when there is none),
// without the blanks around the cut.
void AddWrappedLines(QStringList& lines, const QString& text, int width);

} // namespace pos
