/*
 * Keeps the state of one sale at the till and answers the window's questions about it with plain
 * outcome values. The desk shares its lines with the TabPedido it is given and its receipt
 * settings with the session, while register, counters, claimed orders and customer credit live in
 * its own members. Orders enter through billOrder or takeOrder, and their claims end in one of two
 * ways: releaseAbandonedOrders gives them back once the sale is empty, or concluded forgets them
 * because they were sold. A customer check should come before closeRequest, which hands on the
 * limit and credit that the last check stored.
 */
#include "pos/SaleDesk.h"

#include "kit/AccessRules.h"
#include "platform/firebird/Connection.h"
#include "platform/text/SettingsFile.h"
#include "pos/ItemLookup.h"
#include "pos/PaymentForms.h"
#include "pos/PriceLookup.h"
#include "pos/SaleParties.h"
#include "store/AppPaths.h"
#include "store/Company.h"
#include "store/Customers.h"
#include "store/Session.h"
#include "store/TabPedido.h"

#include <QFile>

#include <algorithm>

namespace pos {

namespace {

// `exists` lets a caller tell a missing file from one whose lines are blank.
QStringList cupomLines(bool* exists = nullptr)
{
    const QString path = apppaths::settingsFile(QStringLiteral("Cupom.INI"));
    if (exists)
        *exists = QFile::exists(path);
    return readSettingLines(path);
}

FaturaCupomCopy cupomCopyFrom(const QStringList& lines)
{
    FaturaCupomCopy copy;
    copy.values = CfgCupomValues::fromLines(lines);
    const QString line11 = lines.value(cupomini::Edit6).trimmed();
    if (!line11.isEmpty())
        copy.line11 = line11;
    return copy;
}

} // namespace

// The connections, the sale and the session are held by reference and must outlive the desk.
// Nothing is read here: until the refresh and reload methods run, no register is open, the counter
// is 1 and the receipt settings are defaults.
SaleDesk::SaleDesk(fb::Connection& main, fb::Connection& local, TabPedido& sale, Session& session, Asks asks)
    : m_main(main), m_local(local), m_sale(sale), m_session(session), m_asks(std::move(asks))
{
}

void SaleDesk::refreshRegister()
{
    // Without the local database no register counts as open, so item entry stays refused.
    m_openCash = 0;
    m_openCash = openRegisterNumber(m_local);
}

void SaleDesk::readSaleCounter()
{
    // A garbled counter must not keep the till from opening.
    bool ok = false;
    const std::int64_t n =
        readSettingLines(apppaths::settingsFile(QStringLiteral("Contador.INI"))).value(0).trimmed().toLongLong(&ok);
    // Text that is no number, 0 and negative numbers all become 1; "57" gives 57.
    m_saleCounter = ok && n >= 1 ? n : 1;
}

bool SaleDesk::priceOpen() const
{
    // The permission is a restriction, so holding it locks the price field; hence the negation.
    return !m_session.may(perm::BloquearValorVenda);
}

QString SaleDesk::unregisteredName(const QString& typed)
{
    // A line needs a name on the receipt even when none was typed.
    const QString name = typed.trimmed();
    return name.isEmpty() ? QStringLiteral("PRODUTO NAO CADASTRADO") : name;
}

bool SaleDesk::usableQuantity(const QString& text)
{
    const auto q = Currency::parse(text);
    return q && !q->isZero();
}

void SaleDesk::setPriceTable(int index)
{
    // An index priceTableAt does not accept is ignored and the earlier choice stays.
    if (priceTableAt(index))
        m_priceTable = index;
}

QStringList SaleDesk::priceTableTitles() const
{
    QString chave;
    if (const auto company = readCompany(m_main))
        chave = company->chave;
    // Without titles in the company row the till keeps its own names rather than blank choices.
    if (chave.trimmed().isEmpty())
        return {};
    QStringList titles;
    // The three titles sit side by side in one text, at positions 0, 13 and 26. A shorter text
    // still gives three entries, the later ones cut short or empty, and padding blanks are kept.
    for (int i = 0; i < 3; ++i)
        titles << chave.mid(13 * i, 13);
    return titles;
}

void SaleDesk::reloadCupom()
{
    setCupomCopy(cupomCopyFrom(cupomLines()));
}

void SaleDesk::setCupomCopy(const FaturaCupomCopy& copy)
{
    m_cupom = copy;
    m_session.cupom = copy.values;
}

bool SaleDesk::stockCheckOn() const
{
    bool exists = false;
    const QStringList lines = cupomLines(&exists);
    // The file is read afresh on each call and wins whenever it exists, so a blank flag there
    // means off even if the copy in memory says "S". The copy counts only when there is no file.
    const QString flag = exists ? lines.value(cupomini::CheckStock).trimmed() : m_cupom.values.checkStock;
    return flag == QLatin1String("S");
}

CancelOutcome SaleDesk::cancelLine(const QString& typedNumber)
{
    bool ok = false;
    int number = typedNumber.trimmed().toInt(&ok);
    if (!ok)
        number = 0;
    CancelOutcome out;
    const auto& lines = m_sale.lines();
    out.removed = std::any_of(lines.begin(), lines.end(), [number](const PedidoLine& l) { return l.Linha == number; });
    if (!out.removed)
        return out;
    reloadCupom();
    m_sale.removeLinha(number);
    // Deleting every line abandons the sale, and with it any order it took.
    out.release = releaseAbandonedOrders();
    return out;
}

orderbilling::BilledOrder SaleDesk::billOrder(const QString& typed)
{
    orderbilling::BilledOrder order =
        orderbilling::billOrderByNumber(m_main, typed, m_openCash, m_session.terminal, m_sale, m_priceTable);
    if (order.outcome == orderbilling::Outcome::Billed)
        takeOrder(order);
    return order;
}

void SaleDesk::takeOrder(const orderbilling::BilledOrder& order)
{
    // One claim for "*" and the quote list: whichever road claimed it, the
    // order is given back if its sale is abandoned.
    orderbilling::appendTo(m_sale, order);
    m_orderClaims.push_back({order.number, m_session.terminal});
    m_prevenda = order.number;
}

// Works from the newest claim back and drops each one only after its release succeeded. With
// claims 12 and 15, a failure on 15 keeps both and reports 15; if 15 goes through and 12 fails,
// only 12 is left for the next call. The error is returned, not thrown, so cancelLine can still
// report its line as removed.
std::optional<ReleaseFailure> SaleDesk::releaseAbandonedOrders()
{
    if (!m_sale.isEmpty())
        return std::nullopt;
    while (!m_orderClaims.empty()) {
        const orderbilling::OrderClaim claim = m_orderClaims.back();
        try {
            orderbilling::releaseClaim(m_main, claim);
        } catch (const std::exception&) {
            // Kept, so that the next reset tries again; until then the order stays billed.
            return ReleaseFailure{claim.number, std::current_exception()};
        }
        m_orderClaims.pop_back();
        // The credit close must not take a sale's terms from an order it no longer bills.
        if (m_prevenda == claim.number)
            m_prevenda = 0;
    }
    return std::nullopt;
}

void SaleDesk::concluded()
{
    m_orderClaims.clear(); // the orders were sold: they stay billed
    m_itemCount = 0;
    m_saleCounter += 1;
    m_prevenda = 0;
}

void SaleDesk::closeEnded(bool concluded)
{
    // `this->` is needed because the parameter hides the method of the same name.
    if (concluded)
        this->concluded();
    m_itemCount = 0;
}

void SaleDesk::dropOrderOfEmptySale()
{
    // Only the number is dropped; claims stay listed until releaseAbandonedOrders or concluded
    // deals with them.
    if (m_sale.isEmpty())
        m_prevenda = 0;
}

// Customer, seller and payment form

CustomerCheck SaleDesk::checkCustomer(const QString& typed)
{
    CustomerCheck out;
    // Text that is not a whole number, blank included, is looked up as customer 1, so the "not
    // found" message appears only if that lookup fails too.
    const QString text = itemcode::isWholeNumber(typed.trimmed()) ? typed : QStringLiteral("1");
    const auto code = parties::codeOf(text);
    const auto customer = code ? customers::find(m_main, *code) : std::nullopt;
    Currency limit;
    // Cleared before the receivables are read, so that an error there leaves no credit rather than
    // the previous customer's.
    m_customerLimit = Currency();
    m_availableCredit = Currency();
    if (customer) {
        out.code = customer->code;
        out.name = customer->name;
        limit = customer->limit;
    } else {
        out.message = QStringLiteral(" Cliente não Localizado.... ");
        out.code = QStringLiteral("01");
        out.name = QStringLiteral("CONSUMIDOR");
    }
    // Without a limit nothing is checked, so the receivables need not be read.
    out.creditText = QStringLiteral("0");
    if (!limit.isZero()) {
        const auto receivables = parties::creditReceivables(m_main, parties::codeOf(out.code).value_or(0));
        out.creditText = parties::availableCreditText(limit, receivables);
        m_customerLimit = limit;
        m_availableCredit = pos::availableCredit(limit, receivables).value_or(Currency());
    }
    // The credit becomes part of the name: an unknown customer shows as "CONSUMIDOR  (L R$ 0 )".
    out.name += QStringLiteral("  (L R$ ") + out.creditText + QStringLiteral(" )");
    return out;
}

PartyCheck SaleDesk::checkSeller(const QString& typed)
{
    const QString text = itemcode::isWholeNumber(typed.trimmed()) ? typed : QStringLiteral("1");
    const auto code = parties::codeOf(text);
    if (const auto seller = code ? parties::findSeller(m_main, *code) : std::nullopt)
        return {seller->code, seller->name, {}};
    return {QStringLiteral("01"), QStringLiteral("LOJA"), QStringLiteral(" Vendedor não Localizado.... ")};
}

PartyCheck SaleDesk::checkPaymentForm(const QString& typed)
{
    // Unlike the customer and seller checks, a form that is not found falls back to cash without a
    // message.
    const auto code = parties::codeOf(typed);
    if (const auto form = code ? paymentForm(m_main, *code) : std::nullopt)
        return {form->code(), form->nome, {}};
    return {kCashPaymentForm, QStringLiteral("DINHEIRO"), {}};
}

// Leaves the stored limit and credit as they were; only checkCustomer updates them for the new
// customer.
PartyCheck SaleDesk::pickedCustomer(const QString& picked)
{
    const auto code = parties::codeOf(picked);
    const auto customer = code ? customers::find(m_main, *code) : std::nullopt;
    return {customer ? customer->code : QStringLiteral("01"), customer ? customer->name : QStringLiteral("CONSUMIDOR"),
            {}};
}

PartyCheck SaleDesk::pickedSeller(const QString& picked)
{
    const auto code = parties::codeOf(picked);
    const auto seller = code ? parties::findSeller(m_main, *code) : std::nullopt;
    return {seller ? seller->code : QStringLiteral("01"), seller ? seller->name : QStringLiteral("LOJA"), {}};
}

PartyCheck SaleDesk::pickedPaymentForm(const QString& picked)
{
    const auto code = parties::codeOf(picked);
    const auto form = code ? paymentForm(m_main, *code) : std::nullopt;
    return {form ? form->code() : kCashPaymentForm, form ? form->nome : QStringLiteral("DINHEIRO"), {}};
}

PartyCheck SaleDesk::firstCustomer()
{
    const auto c = customers::first(m_main);
    return {c ? c->code : QStringLiteral("01"), c ? c->name : QStringLiteral("VENDA CONSUMIDOR"), {}};
}

PartyCheck SaleDesk::firstSeller()
{
    const auto s = parties::firstSeller(m_main);
    return {s ? s->code : QStringLiteral("01"), s ? s->name : QStringLiteral("LOJA"), {}};
}

PartyCheck SaleDesk::firstPaymentForm()
{
    const auto form = pos::firstPaymentForm(m_main);
    return {form ? form->code() : kCashPaymentForm, form ? form->nome : QStringLiteral("DINHEIRO"), {}};
}

QString SaleDesk::paymentSettles(int code)
{
    const auto form = paymentForm(m_main, code);
    return form ? form->bx.trimmed() : QString();
}

// Closes

QString SaleDesk::closePaymentForm(const QString& typed)
{
    return itemcode::isWholeNumber(typed.trimmed()) ? typed : kCashPaymentForm;
}

CloseRequest SaleDesk::closeRequest(const CloseParties& parties, const QString& pendingCode)
{
    CloseRequest r;
    HandOffFacts& facts = r.facts;
    facts.customer = parties::codeOf(parties.customer);
    facts.customerLimit = m_customerLimit;
    facts.availableCredit = m_availableCredit;
    facts.paymentForm = parties::codeOf(closePaymentForm(parties.paymentForm)).value_or(1);
    facts.paymentSettles = paymentSettles(facts.paymentForm);
    // What the customer will pay, from the lines themselves, never read back from a label.
    facts.grossTotal = totals().net;
    facts.sessionMaster = m_session.master;
    facts.pendingCode = pendingCode;
    facts.saleEmpty = m_sale.isEmpty();
    r.step = checkHandOff(facts);

    // The quick close is given the customer code without blanks; the credit close as the field holds it.
    r.quick = {.lines = m_sale.lines(),
               .amount = facts.grossTotal,
               .customer = parties.customer.trimmed(),
               .availableCredit = m_availableCredit,
               .paymentForm = facts.paymentForm,
               .seller = parties.seller,
               .sellerName = parties.sellerName,
               .priceTable = m_priceTable,
               .openCash = m_openCash};
    // Both inputs are filled whatever `step` says, so the caller must look at `step` before using
    // either. Only the credit close receives the order number.
    r.credit = {.lines = m_sale.lines(),
                .amount = facts.grossTotal,
                .customer = parties.customer,
                .customerCaption = parties.customerName,
                .seller = parties.seller,
                .sellerName = parties.sellerName,
                .priceTable = m_priceTable,
                .openCash = m_openCash,
                .quote = m_prevenda};
    return r;
}

// Totals

Currency SaleDesk::plainTotal() const
{
    // The same rounded line amounts the receipt prints, so the totals agree with it.
    Currency s;
    for (const PedidoLine& line : m_sale.lines())
        s += amountInCents(line.Quantidade, line.Valor);
    return s;
}

namespace {

LineAmounts amountsOf(const PedidoLine& l)
{
    // For a service order, the part of its total beyond quantity times price is passed on
    // separately: 1 x 50.00 with a total of 80.00 passes 30.00. Other lines pass zero. Both
    // callers recompute the sale first, so the total read here is current.
    return lineAmounts(l, l.isServiceOrder() ? l.Tot - amountInCents(l.Quantidade, l.Valor) : Currency());
}

} // namespace

SaleTotals SaleDesk::totals()
{
    m_sale.recompute(m_main);
    std::vector<LineAmounts> amounts;
    for (const PedidoLine& l : m_sale.lines())
        amounts.push_back(amountsOf(l));
    return saleTotals(amounts);
}

std::vector<ReceiptItem> SaleDesk::receiptItems()
{
    m_sale.recompute(m_main);
    std::vector<ReceiptItem> items;
    for (const PedidoLine& l : m_sale.lines()) {
        const LineAmounts a = amountsOf(l);
        // The item points at the sale's own line instead of copying it, so the list must not be
        // used after the sale's lines change.
        items.push_back({&l, a.unitPrice, a.total});
    }
    return items;
}

std::optional<std::vector<std::pair<QString, QString>>> SaleDesk::searchHeldNames(const QString& text)
{
    return itemlookup::searchHeldNames(m_main, text);
}

SearchStatement SaleDesk::nameSearch(const QString& text)
{
    return itemlookup::nameSearch(text);
}

SearchStatement SaleDesk::priceSearch(const QString& text)
{
    return priceLookUpSearch(text);
}

const fb::ConnectionSettings& SaleDesk::searchSettings() const
{
    return m_main.settings();
}

} // namespace pos
