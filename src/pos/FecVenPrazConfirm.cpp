// The credit close's confirmation: the checks before the sale is written, the
// writing and the printouts; and the customer's debt listing.

#include "pos/FecVenPrazShared.h"
#include "pos/OrderBilling.h"
#include "pos/PaymentForms.h"
#include "pos/UnitFecVenPraz.h"
#include "store/Company.h"
#include "store/Receivables.h"
#include "store/RegisterOpenings.h"

#include "foundation/UnitAcessos.h"
#include "kit/FieldRules.h"
#include "kit/HouseColours.h"
#include "kit/PrintText.h"
#include "kit/UnitBiblioteca.h"
#include "kit/UnitBusca.h"
#include "kit/UpperCaseEdit.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/text/SettingsFile.h"
#include "platform/widgets/FormControls.h"
#include "pos/CreditPrintouts.h"
#include "pos/QuickClosePayments.h"
#include "pos/SaleParties.h"
#include "pos/SaleWriter.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "store/Customers.h"
#include "store/Session.h"
#include "store/TabPedido.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace fecvenpraz;

// The column widths carry over from heading to rows to totals, so change them together. The
// customer code takes 6 places plus 2 blanks to fill its 8, and an amount takes 13 plus one blank
// to fill its 14. A code that codeOf does not accept still gives a listing, with its heading, no
// rows and totals of zero.
QStringList TFormFecVenPraz::debtListing(fb::Connection& main, const QString& companyName, const QString& customerCode,
                                         const QDate& today)
{
    QStringList out;
    const QString rule = RepeatText(QStringLiteral("-"), 130);
    out << QStringLiteral("Contas a Receber - Relatorio de Titulos por Cliente");
    out << QStringLiteral("Data.:") + today.toString(QStringLiteral("dd/MM/yy"));
    out << QStringLiteral("Empresa:") + companyName;
    out << rule;
    out << PadRight(QStringLiteral("Duplicata"), 12) + PadRight(QStringLiteral("Codigo"), 8) +
               PadRight(QStringLiteral("Cliente"), 40) + PadRight(QStringLiteral("Emissao"), 11) +
               PadRight(QStringLiteral("Vencimento"), 11) + PadRight(QStringLiteral("Baixa"), 11) +
               PadRight(QStringLiteral("Valor"), 14) + PadRight(QStringLiteral("Juros"), 14) + PadRight(QStringLiteral("Tipo"), 10);
    out << rule;
    Currency values;
    Currency interest;
    if (const std::optional<int> code = parties::codeOf(customerCode)) {
        const auto date = [](const std::optional<QDate>& d) {
            return d ? d->toString(QStringLiteral("dd/MM/yy")) : QString();
        };
        for (const receivables::Title& r : receivables::openTitles(main, *code, receivables::TitleOrder::ByNumber)) {
            const Currency valor = r.valor;
            const Currency juros = r.juros;
            out << PadRight(r.duplicata, 12) + FormatRightAligned(QStringLiteral("000000"), 6, std::int64_t(r.codigo)) +
                       QStringLiteral("  ") + PadRight(r.nome, 40) + PadRight(date(r.emissao), 11) +
                       PadRight(date(r.vencimento), 11) + PadRight(date(r.baixa), 11) +
                       FormatRightAligned(QStringLiteral("0.00"), 13, valor) + u' ' +
                       FormatRightAligned(QStringLiteral("0.00"), 13, juros) + u' ' +
                       formatNumber(QStringLiteral("000"), Currency::fromUnits(r.tipo)) + u' ' + r.banco;
            values += valor;
            interest += juros;
        }
    }
    out << rule;
    // 93 blanks are the columns ahead of Valor, 12 + 8 + 40 + 11 + 11 + 11, so the totals stand
    // under Valor and Juros.
    out << RepeatText(QStringLiteral(" "), 93) + FormatRightAligned(QStringLiteral("0.00"), 13, values) + u' ' +
               FormatRightAligned(QStringLiteral("0.00"), 13, interest) + u' ';
    return out;
}

void TFormFecVenPraz::verDebito()
{
    // The listing is gathered in full before the viewer opens, so a failed query shows its message
    // and no half-filled viewer.
    QStringList lines;
    try {
        lines = debtListing(m_main, m_session.company.empresa, Edit24->text(), today());
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao listar o débito do cliente."), e, this);
        return;
    }
    ShowTextInViewer(lines, this);
}

// Confirmation

void TFormFecVenPraz::bitBtn6Click()
{
    // confirm() shows dialogs, and events are still handled while one is open. m_busy turns away a
    // second press meanwhile, and m_concluded one after the sale is stored.
    if (m_busy || m_concluded)
        return;
    m_busy = true;
    confirm();
    // Cleared before timerTick, which reads it. timerTick then sets the button's state afresh,
    // whichever of its exits confirm() took.
    m_busy = false;
    timerTick();
}

// Runs the checks in a fixed order and returns at the first refusal; the sale is written only by
// writeCreditSale near the end. Later steps lean on earlier ones: the plan needs the amounts just
// read, and the payment-form checks need the fresh plan rows. What the printouts need is left in
// m_write, because they may have to wait until after this method has returned.
void TFormFecVenPraz::confirm()
{
    // 1. The amounts as they stand, also one still being typed in.
    if (!readField(Edit6, QStringLiteral("Valor da entrada")) || !recalcSubtotal(nullptr))
        return;
    // Checked this early because the text is stored as the sale's observation and printed on the
    // receipt.
    if (const QString r = fieldrules::refusal(Edit4, QStringLiteral("Mensagem Cupom")); !r.isEmpty()) {
        showProblem(Edit4, r);
        return;
    }
    // The plan holds the discount and the surcharge just read.
    if (const QString r = m_plan.discountRefusal(); !r.isEmpty()) {
        showProblem(Edit7, r);
        return;
    }

    // 2. The plan afresh; due dates edited by hand stay while nothing it depends on changed.
    if (!computePlan(true))
        return;

    // 3. The customer as the database holds it now.
    std::optional<CreditCustomer> customer;
    std::optional<pos::SaleCustomerRow> customerRow;
    std::vector<pos::PaymentFormRow> forms;
    try {
        customer = findCreditCustomer(m_main, Edit24->text());
        // The full row is asked for only when the look-up found someone. Both are needed further
        // on: the look-up for the block and the code, the row for the name stored with the sale.
        customerRow = customer ? pos::OpenCustomerRow(m_main, customer->codigo) : std::nullopt;
        // Read once here, so that settles() can be asked for each row and for both lists without
        // going back to the database.
        forms = pos::paymentForms(m_main);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o cliente e as formas de pagamento."), e, this);
        return;
    }
    // Receivables need someone who owes them.
    if (!customer || !customerRow) {
        showProblem(Edit24, kCustomerNotFound);
        return;
    }
    // A block set since the customer was typed counts too.
    if (customer->blocked && m_blockedApproved != customer->codigo) {
        message(kCustomerBlocked);
        // The operator sees why first, then the authorization is asked for. A refusal ends the
        // confirmation with nothing written.
        if (!ConfirmRestrictedOperation(m_main, 0, true, this)) {
            showProblem(Edit24, pos::kSupervisorRefusal);
            return;
        }
        // Remembered by customer code: pressing confirm again for the same customer does not ask a
        // second time, while another blocked customer does.
        m_blockedApproved = customer->codigo;
    }
    // Has three answers: nothing for an unknown form, otherwise whether the form settles at once.
    // Only the first two characters count, so it takes a list text as well as a row's DOC:
    // "03215000701" is looked up as form 3. Text that does not start with a number matches no
    // form.
    const auto settles = [&forms](const QString& code) {
        bool ok = false;
        const int cd = code.left(2).toInt(&ok);
        for (const pos::PaymentFormRow& f : forms)
            if (ok && f.cd == cd)
                return std::optional<bool>(f.settlesAtOnce());
        return std::optional<bool>();
    };
    // Customer code 1 stands for the anonymous consumer.
    const bool consumer = parties::codeOf(customer->codigo) == 1;
    // When the down payment covers everything the plan has no rows, and this loop then checks
    // nothing about the type of sale.
    for (const pos::Instalment& row : plan().rows) {
        const std::optional<bool> settled = settles(row.doc);
        if (!settled) {
            message(pos::kInvalidForm + ComboBox3->currentText());
            return;
        }
        // Nobody can be charged later for an anonymous sale.
        if (consumer && !*settled) {
            message(kConsumerDeferred);
            return;
        }
    }

    // 4 and 5.
    BitBtn6->setEnabled(false);
    const QString seller = Edit3->text().trimmed();
    // A seller text that is no code stops the sale here, before any record is built from it.
    if (!parties::codeOf(seller)) {
        message(QStringLiteral("Vendedor: \"%1\" não é um código válido.").arg(seller));
        Edit3->setFocus();
        return;
    }
    Edit7->setText(pos::amountText(m_plan.discount()));

    // 6.
    if (!m_plan.discountTag()) {
        showProblem(Edit7, pos::kNoPurchaseForDiscount);
        return;
    }

    // 7 to 9.
    const Currency total = m_plan.subtotal();
    // The optional is dereferenced without a test, so the readField check of Edit6 at the top has
    // to stay ahead of this line.
    const Currency down = *pos::readAmount(Edit6->text(), QString()).value;
    if (Edit24->text().trimmed() == QLatin1String("0"))
        Edit24->setText(QStringLiteral("1"));
    Edit23->setText(pos::amountText(down));

    // 10.
    if (!m_plan.covers(down)) {
        // The last refusal before the writing. The down payment field is shown and focused because
        // raising that amount is one way to cover the sale.
        BitBtn6->setEnabled(true);
        message(pos::kNotCovered);
        Edit6->setVisible(true);
        Edit6->setFocus();
        return;
    }

    // Writing.
    const QDateTime now = m_input.clock ? m_input.clock() : QDateTime::currentDateTime();
    MaskEdit1->setText(now.date().toString(QStringLiteral("dd/MM/yy")));
    pos::CreditSale credit;
    pos::ConcludedSale& sale = credit.sale;
    // The date, the confirmation time and the due date come from one clock reading, and w.now
    // keeps it for the printouts. A close that runs past midnight therefore cannot carry two dates
    // among them.
    sale.date = now.date();
    sale.confirmedAt = now;
    sale.dueDate = now.date();
    sale.terminal = m_session.terminal;
    sale.openCash = openCash();
    sale.customerCode = Edit24->text().trimmed();
    sale.customerName = customerRow->nome;
    sale.customerRow = customerRow;
    sale.seller = seller;
    sale.sellerName = m_input.sellerName;
    sale.priceTable = m_input.priceTable;
    sale.observation = Edit4->text().toUpper();
    sale.lines = m_input.lines;
    // The amounts, the sub-total and the instalments the plan shows are the ones stored.
    m_plan.fill(credit, down);
    // Text without a leading two-digit number gives 0 here. The check ahead of writeCreditSale
    // stops such a form whenever a down payment is actually taken.
    credit.downForm = ComboBox4->currentText().left(2).toInt();

    // A member and not a local: if the outcome of the writing is unknown, finishCreditSale runs
    // later, from lostSaleAnswered, and works from this record.
    CreditWrite& w = m_write;
    // Emptied first, so that nothing of an earlier failed attempt, such as its written note
    // number, is left over.
    w = CreditWrite{};
    w.credit = credit;
    w.customerCode = customer->codigo;
    w.customerName = customerRow->nome;
    w.total = total;
    w.down = down;
    w.now = now;
    // An unknown type can get this far only with a plan without rows; it then counts as not
    // settling at once.
    w.saleTypeSettles = settles(ComboBox3->currentText()).value_or(false);
    try {
        // The service orders and the receipt settings are read before the writing. If either read
        // fails, the sale has not been stored yet.
        w.credit.sale.serviceOrders = pos::loadServiceOrders(m_main, w.credit.sale.lines);
        w.settings = pos::loadCreditReceiptSettings(m_main, m_session, now);
        // Thrown instead of returned, so that this refusal takes the same failure path as the
        // writing. The form matters only when some down payment is taken.
        if (w.credit.downTaken > Currency() && !settles(ComboBox4->currentText()))
            throw fb::Error(pos::kInvalidForm + ComboBox4->currentText());
        // w.written is handed over by address, so the handler below can use the note number and
        // reference filled in before an exception.
        pos::writeCreditSale(m_main, w.credit, &w.written);
    } catch (const std::exception& e) {
        // Stored or not, nobody could tell: a second press might charge twice.
        const bool unknown = pos::saleOutcomeUnknown(e);
        // A failure with a known outcome gives the button back for another try; an unknown one
        // keeps it locked.
        BitBtn6->setEnabled(!unknown);
        ShowMessageDialog(pos::saleFailureMessage(e), QStringLiteral("Vendiro 26"), QStringLiteral("1"), this);
        if (unknown) {
            // Asked again until the server answers; the sale and its printouts wait here.
            m_lostSale->watch(m_main, w.written.nota, w.credit.sale.openCash, w.credit.sale.terminal,
                              w.written.reference);
            LabelVendaPendente->setText(pos::lostSaleWaitingMessage(w.written.reference));
            LabelVendaPendente->show();
        }
        // The form stays open in both cases. After an unknown outcome the work goes on in
        // lostSaleAnswered.
        return;
    }
    finishCreditSale();
}

// Picks up a confirmation whose outcome was unknown. If the sale was stored, it finishes from
// m_write just as confirm() would have; if not, the operator may confirm again.
void TFormFecVenPraz::lostSaleAnswered(bool stored)
{
    LabelVendaPendente->hide();
    const QString reference = m_lostSale->reference();
    if (!stored) {
        ShowMessageDialog(pos::lostSaleNotStoredMessage(reference), QStringLiteral("Vendiro 26"), QStringLiteral("1"),
                          this);
        // Ahead of setFocus, because a disabled button does not take the focus.
        timerTick();
        BitBtn6->setFocus(Qt::OtherFocusReason);
        return;
    }
    ShowMessageDialog(pos::lostSaleStoredMessage(reference), QStringLiteral("Vendiro 26"), QStringLiteral("1"), this);
    finishCreditSale();
}

// The common end of both ways to a stored sale: straight from confirm(), or after the wait for a
// lost answer. It takes the sale from m_write and some texts and choices from the controls. Errors
// caught while reading or printing are reported, and the form still closes as accepted.
void TFormFecVenPraz::finishCreditSale()
{
    const CreditWrite& w = m_write;
    // Set before any dialog or preview opens, so that the confirm button stays off while they are
    // shown.
    m_concluded = true;
    m_result = CloseResult{true, w.written.nota, w.customerName};
    BitBtn6->setEnabled(false);

    // After the commit only printing happens; a failure there never undoes the sale.
    pos::CreditReceiptInput receipt;
    // A pointer into m_write, not a copy: m_write must not change until the printing is over.
    receipt.credit = &w.credit;
    receipt.written = w.written;
    receipt.message = Edit4->text().toUpper();
    const pos::Coverage cover = pos::planCoverage(w.total, w.down, plan());
    // A surplus is change. With a total of 100.00, 120.00 paid down and no instalments, the change
    // is 20.00; a sale left short gives none.
    receipt.change = cover.short_ ? Currency() : cover.difference;
    receipt.saleTypeText = ComboBox3->currentText();
    receipt.saleTypeSettles = w.saleTypeSettles;
    try {
        // If this read fails, the list stays empty and the printouts below go ahead with it.
        receipt.receivables =
            pos::saleReceivables(m_main, w.written.nota, w.credit.sale.openCash, w.credit.sale.terminal);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Venda concluída, mas os títulos não puderam ser lidos para a impressão."), e, this);
    }
    pos::printCreditReceipts(receipt, w.settings, this);

    if (CheckBox2->isChecked() || CheckBox3->isChecked()) {
        // One try covers both printouts, so an error in the booklet also skips the promissory
        // notes.
        try {
            const pos::PrintoutParties parties = pos::loadPrintoutParties(m_main, w.customerCode);
            if (CheckBox2->isChecked()) {
                pos::TFormImpCarne2 carne(parties, pos::printoutRows(receipt.receivables, parties, w.now.date()));
                carne.QRLabel16->text(QStringLiteral("Nota.: ") + Edit2->text());
                pos::previewPrintout(carne.report(), this);
            }
            if (CheckBox3->isChecked()) {
                // A copy, so that the company details from the session go on the promissory notes
                // alone; the booklet uses the parties as loaded.
                pos::PrintoutParties notes = parties;
                notes.companyName = m_session.company.empresa;
                notes.companyAddress = m_session.company.endereco;
                notes.companyCity = m_session.company.cidade;
                notes.companyState = m_session.company.estado;
                pos::TFormImpProm2 prom(notes, pos::printoutRows(receipt.receivables, notes, w.now.date()),
                                        w.now.date());
                pos::previewPrintout(prom.report(), this);
            }
        } catch (const std::exception& e) {
            // The credit close's own wording: the reason follows on the same line.
            message(QStringLiteral("Erro na impressão: ") + errorText(e));
        }
    }

    Edit6->clear();
    // Comes last, as the previews above use this form as their parent.
    accept();
}
