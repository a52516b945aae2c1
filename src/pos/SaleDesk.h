#pragma once

#include "platform/money/Currency.h"
#include "pos/ItemCode.h"
#include "pos/OrderBilling.h"
#include "pos/QuantityEntry.h"
#include "pos/SaleArithmetic.h"
#include "pos/SaleClose.h"
#include "pos/SaleHandOff.h"
#include "registers/GridStock.h"
#include "store/CupomIni.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace fb {
class Connection;
struct ConnectionSettings;
}
struct SearchStatement;
class TabPedido;
struct PedidoLine;
struct Session;

// One line of a programmed order or quote loaded for billing.
struct PedidoGridLine {
    int item = 0;
    QString codigo; // 16
    QString nome;   // 40
    Currency qtde;
    Currency valor;
    Currency total;
    int id = 0;
};

// One product of a quote's discount list.
struct DescontoLine {
    QString codigo; // 15
    QString nome;   // 40
    Currency valor;
    Currency desconto;
    Currency limite;
    Currency quant;
};

// The receipt lines the till keeps in memory: the session's receipt settings
// and line 11.
struct FaturaCupomCopy {
    CfgCupomValues values;
    QString line11 = QStringLiteral("S");
};

namespace pos {

// Texts of the till that more than one of its steps tells.
inline const QString kClosedRegister =
    QStringLiteral("|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |");
inline const QString kNotAuthorized = QStringLiteral("     Usuario não autorizado      ");
// The payment form every fallback gives: code 1 written as a found CD is
// written, so the field reads the same whichever way it got there.
inline const QString kCashPaymentForm = QStringLiteral("1");

// Where the operator goes once a rule has answered.
enum class DeskField {
    Stay,           // the focus stays where it is
    Code,           // the code field
    BackToCode,     // the code field with its text selected, or where Tab was sending the focus
    Quantity,       // the quantity field
    BackToQuantity, // the quantity field with its text selected
    Price,          // the price field
    BackToPrice,    // the price field with its text selected
};

// What a typed entry became: what the entry fields show (nothing: the field
// keeps its text), what the operator is told and where the focus goes.
struct EntryOutcome {
    enum class Kind {
        Cleared,         // nothing to sell; the code field is emptied
        Refused,         // `message` (when any) is told
        Ready,           // the line waits in the fields for its quantity or price
        AddNow,          // the line is added at once
        BillOrder,       // "*" + number: the order or quote is billed
        AskUnregistered, // no product has the code: sell it anyway under a typed name and price?
    };
    Kind kind = Kind::Cleared;
    QString message;
    DeskField field = DeskField::Stay;
    std::optional<QString> code;
    std::optional<QString> name;
    std::optional<QString> price;
    std::optional<QString> quantity;
};

// The entry fields as the operator left them when the line is to be added.
struct LineRequest {
    QString code;
    QString price;
    QString quantity;
    QString name;   // the product panel's description
    QString seller; // the hidden seller field
};

struct AddOutcome {
    enum class Kind {
        Added,
        Refused,      // `message` (when any) is told
        PriceMissing, // the line has no price: the price is asked when there is a code
    };
    Kind kind = Kind::Refused;
    QString message;
    DeskField field = DeskField::Stay;
    bool askPrice = false;  // PriceMissing: a code waits for its price
    bool salesPage = false; // past the price checks: the sales page comes to the front
    std::optional<QString> quantity; // what the quantity field is set to
    std::optional<QString> seller;   // what the hidden seller field is set to
};

// An order the desk could not give back: kept, so that the next reset tries again.
struct ReleaseFailure {
    std::int64_t number = 0;
    std::exception_ptr error;
};

struct CancelOutcome {
    bool removed = false;
    std::optional<ReleaseFailure> release;
};

// What the quantity field's exit check decided.
struct QuantityCheck {
    QString message;                 // told first when not empty
    std::optional<QString> quantity; // the field's new text
    std::optional<QString> price;    // the price field's new text
    bool checked = true;             // the field's text passed; false: the add refuses it itself
    std::exception_ptr lookupError;  // the product could not be read: no box rounding, told after `message`
};

// The customer, seller or payment form a field names, as the till shows it.
struct PartyCheck {
    QString code;
    QString name;
    QString message; // told when the field named nobody
};

// The customer and what is left of their credit.
struct CustomerCheck {
    QString code;
    QString name;       // with the credit after it
    QString creditText; // the credit left, "0" without a limit
    QString message;    // told when the field named nobody
};

// The customer, seller and payment form as their fields hold them when a close is asked.
struct CloseParties {
    QString customer;
    QString customerName;
    QString seller;
    QString sellerName;
    QString paymentForm;
};

// A close asked for: what the hand-off checks and found, and what either close is handed once it goes.
struct CloseRequest {
    HandOffFacts facts;
    HandOffStep step = HandOffStep::Go;
    QuickCloseInput quick;
    CreditCloseInput credit;
};

// One item of the receipt box with the amounts it is charged.
struct ReceiptItem {
    const PedidoLine* line = nullptr;
    Currency unitPrice;
    Currency total;
};

// The sale being made at the till, without its window: its lines, customer,
// price table, register, counters and the orders it claimed, with the rules of
// what a typed entry means, what it costs, what may be sold and what cancelling
// an item does. Every rule answers with a plain outcome that the window shows;
// the messages are the till's own. Database errors are thrown (fb::Error) with
// the sale unchanged, unless a rule says otherwise.
class SaleDesk {
public:
    // What the desk asks a person: a supervisor's confirmation (permission bit,
    // master only) and a grid product's size and colour (nothing: no cell).
    struct Asks {
        std::function<bool(int bit, bool masterOnly)> confirm;
        std::function<std::optional<GridPick>(const QString& productCode)> pickGrid;
    };

    SaleDesk(fb::Connection& main, fb::Connection& local, TabPedido& sale, Session& session, Asks asks = {});

    // The lines of the sale being made.
    const TabPedido& sale() const { return m_sale; }

    // The register: this terminal's open register, 0 when none.
    int openCashNumber() const { return m_openCash; }
    void setOpenCashNumber(int number) { m_openCash = number; }
    // Re-reads the open register; on an error none counts as open and the error is thrown.
    void refreshRegister();

    // Lines added since the till opened or the last sale ended.
    int saleItemCount() const { return m_itemCount; }
    void setSaleItemCount(int count) { m_itemCount = count; }
    // Contador.INI line 0.
    std::int64_t saleCounter() const { return m_saleCounter; }
    void setSaleCounter(std::int64_t counter) { m_saleCounter = counter; }
    // Reads the counter from Contador.INI: a whole number of at least 1; anything else, or no file, is 1.
    void readSaleCounter();
    // The quote or delivery order being billed, 0 when none.
    std::int64_t prevenda() const { return m_prevenda; }
    void setPrevenda(std::int64_t number) { m_prevenda = number; }

    // The price table chosen (0 VALOR, 1 VALOR1, 2 VALOR2).
    int priceTable() const { return m_priceTable; }
    void setPriceTable(int index);
    // The table titles the company names (13 characters each), none when it names none.
    QStringList priceTableTitles() const;

    // The price field takes a price, unless the user's mask locks it (permission 256).
    bool priceOpen() const;

    const FaturaCupomCopy& cupomCopy() const { return m_cupom; }
    // Re-reads Cupom.INI into the desk and the session.
    void reloadCupom();
    void setCupomCopy(const FaturaCupomCopy& copy);
    // Cupom.INI's stock flag: when on, a product is sold only while its stock lasts.
    bool stockCheckOn() const;

    const std::vector<PedidoGridLine>& pedidoGrid() const { return m_pedidoGrid; }
    std::vector<PedidoGridLine>& pedidoGrid() { return m_pedidoGrid; }
    // The screen was reset for a new sale: no order's lines are loaded for billing.
    void clearPedidoGrid() { m_pedidoGrid.clear(); }
    const std::vector<DescontoLine>& descontos() const { return m_descontos; }
    void clearDescontos() { m_descontos.clear(); }

    // Item entry
    // What a typed code, barcode, "3*code", scale label, "DEV#" return, "/" kit,
    // "\" service order or "*" order number means. `automaticSale`: a product
    // not weighed is added at once.
    EntryOutcome resolveEntry(const QString& typed, bool automaticSale);
    // Adds the line the fields hold; refuses a bad price or quantity, an
    // unconfirmed return and, with the stock check on, what the stock lacks.
    AddOutcome addLine(const LineRequest& request);
    // The "DEV#" code a supervisor confirmed, until it is added.
    const QString& confirmedReturn() const { return m_confirmedReturn; }
    // The size and colour picked for the code now in the code field.
    const std::optional<GridPick>& gridPick() const { return m_gridPick; }
    // The code field was entered again: a size and colour picked is forgotten.
    void forgetGridPick();
    // The product a code field text stands for, as the quantity field needs it.
    std::optional<quantityentry::QuantityProduct> quantityProduct(const QString& codeField);
    // Where Enter in the quantity field sends the sale: the price field ("=" typed,
    // a weighed product while the price is open, or confirming quantity and price),
    // the code (automatic sale, or no code), else the line is added. `priceOpen`:
    // the price field takes a price. A product that cannot be read is thrown.
    enum class AfterQuantity { Price, Code, Add };
    AfterQuantity afterQuantityEnter(const QString& quantityText, const QString& code, bool priceOpen,
                                     bool automaticSale, bool confirmQuantity);
    // The quantity field's exit check: blank or "V" is 1, box rounding, the limit.
    QuantityCheck checkQuantity(const QString& quantityText, const QString& codeField, const QString& priceText,
                                bool adding);
    // "CANCELAR ITEM": deletes the line of that number; the others keep theirs.
    CancelOutcome cancelLine(const QString& typedNumber);

    // Orders and quotes
    // Bills "*" + number for this sale; on success the lines, parties and number are taken.
    orderbilling::BilledOrder billOrder(const QString& typed);
    // Takes a billed order's lines and claims it, whichever road billed it.
    void takeOrder(const orderbilling::BilledOrder& order);
    const std::vector<orderbilling::OrderClaim>& orderClaims() const { return m_orderClaims; }
    // Gives back the orders claimed once the sale has no lines; while it has lines, nothing.
    std::optional<ReleaseFailure> releaseAbandonedOrders();
    // The sale was concluded: its orders stay billed and the counters move on.
    void concluded();
    // A close is over, `concluded` or left: the lines added are counted afresh either way.
    void closeEnded(bool concluded);
    // A sale with no line bills no order any more (another window billed one of its own).
    void dropOrderOfEmptySale();

    // Customer, seller and payment form
    CustomerCheck checkCustomer(const QString& typed);
    // What the last customer check found: the limit (zero for none) and the credit left.
    Currency customerLimit() const { return m_customerLimit; }
    Currency availableCredit() const { return m_availableCredit; }
    PartyCheck checkSeller(const QString& typed);
    PartyCheck checkPaymentForm(const QString& typed);
    // A customer, seller or payment form picked in a search window.
    PartyCheck pickedCustomer(const QString& picked);
    PartyCheck pickedSeller(const QString& picked);
    PartyCheck pickedPaymentForm(const QString& picked);
    // The first customer, seller and payment form, the defaults of a new sale.
    PartyCheck firstCustomer();
    PartyCheck firstSeller();
    PartyCheck firstPaymentForm();
    // The settlement flag (BX) of a payment form, empty when none.
    QString paymentSettles(int paymentForm);

    // Closes
    // The payment form a close goes with: the field's text when it is a whole number, else cash.
    static QString closePaymentForm(const QString& typed);
    // A close of the sale as it stands, the customer checked and `pendingCode` left in the code field: the
    // amount is the lines' net total. A sale or payment form that cannot be read is thrown.
    CloseRequest closeRequest(const CloseParties& parties, const QString& pendingCode);

    // Totals
    // The line amounts the receipt prints, without reading service orders.
    Currency plainTotal() const;
    // Recomputes the lines and adds them up.
    SaleTotals totals();
    std::vector<ReceiptItem> receiptItems();

    // Name searches of the code field (see itemlookup): at once from the names
    // held, else by the statement, run on a thread of its own.
    std::optional<std::vector<std::pair<QString, QString>>> searchHeldNames(const QString& text);
    static SearchStatement nameSearch(const QString& text);
    // The price look-up's statements (see pos::priceLookUpSearch).
    static SearchStatement priceSearch(const QString& text);
    // Where a search on a thread of its own connects: the store's main database.
    const fb::ConnectionSettings& searchSettings() const;

    // The name a product sold without a register goes by on the receipt: the typed one, else a name of its own.
    static QString unregisteredName(const QString& typed);
    // Whether the quantity field holds a quantity a new code can start with: a number other than zero.
    static bool usableQuantity(const QString& text);

    // "quantity*code" → "quantity"; no prefix → empty.
    static QString quantityPrefix(const QString& typed);
    // First 30 characters of a product's name and a blank.
    static QString productDescription(const QString& nome);

private:
    EntryOutcome resolveProduct(const itemcode::Entry& entry, bool automaticSale);
    EntryOutcome resolveReturn(const itemcode::Entry& entry);
    EntryOutcome resolveServiceOrder(const itemcode::Entry& entry);
    EntryOutcome productLabel(const QString& text);
    EntryOutcome companyLabel(const itemcode::ScaleLabel& label);
    void pickGridFor(const QString& productCode, const QString& lineCode);
    Currency chosenPrice(const ProductPrices& prices) const;

    fb::Connection& m_main;
    fb::Connection& m_local;
    TabPedido& m_sale;
    Session& m_session;
    Asks m_asks;

    int m_openCash = 0;
    int m_itemCount = 0;
    std::int64_t m_saleCounter = 1;
    std::int64_t m_prevenda = 0;
    int m_priceTable = 0;
    FaturaCupomCopy m_cupom;
    std::vector<PedidoGridLine> m_pedidoGrid; // kept in ID order
    std::vector<DescontoLine> m_descontos;
    QString m_confirmedReturn;
    std::optional<GridPick> m_gridPick;
    QString m_gridPickCode;
    std::vector<orderbilling::OrderClaim> m_orderClaims;
    Currency m_customerLimit;
    Currency m_availableCredit;
};

} // namespace pos
