#pragma once

#include "platform/money/Currency.h"
#include "pos/ItemCode.h"
#include "registers/GridText.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The quote window's rules, apart from its widgets and the database: what a
// typed code asks for, which quantities are taken, the cell list of a grid
// line, the promotion tally and the instalment plan. All money is Currency.
namespace quoterules {

QString productNotFoundMessage();   // "       Produto não Localizado        "
QString missingPriceMessage();      // " Cadastro de produto faltando informar o valor   "
QString wrongQuantityMessage(const QString& typed); // " saida informada incorreta -> " + typed
QString fillErrorMessage();         // "|       Erro no Preenchimento       |"
QString deleteLineQuestion(const QString& code, const QString& name); // "Excluir Item 000300 - CAMISETA?"
QString wholeNumberOnlyMessage();   // "  Somente numero inteiro..   "
QString quoteGoneMessage();         // the quote's header is gone (deleted at another terminal)
QString invalidPlanMessage();       // instalment count or interval that is no plan
QString zeroInstalmentMessage();    // some instalment would be zero or negative
QString cellListTooLongMessage();   // more cells than ORCAITEM.GRADE holds

// ---- the product code field -------------------------------------------------

struct CodeEntry {
    enum Kind { Empty, Code, Label };
    Kind kind = Empty;
    QString code; // Code: normalised ("123" → "000123"); Label: the code cut from the label, normalised
    std::optional<itemcode::ScaleLabel> label;
};

// What leaving the code field with `text` asks for. A 13-character text that
// starts with "2" is cut as a scale label of `layout` (0 to 5, the company's
// CONFIGBALANCA); one that cannot be cut is an ordinary code.
CodeEntry parseCode(const QString& text, int layout);
// Whether parseCode may cut `text` as a label (so the layout is worth reading).
bool mayBeLabel(const QString& text);

// The quantity and price a scale label gives a product whose table-A price is
// `tableA`: weight labels (layouts 3 to 5) give the weight in kilograms, price
// labels (0 to 2) the label's amount ÷ the price, to three decimals. A price
// label of a product without a price is refused (missingPriceMessage).
struct LabelQuantity {
    std::optional<Currency> quantity;
    QString error;
};
LabelQuantity labelQuantity(const itemcode::ScaleLabel& label, Currency tableA);

// ---- quantities ---------------------------------------------------------------

// The quantity field as a number, read as Currency::parse reads it; nothing
// for an empty text or one that is no number.
std::optional<Currency> readNumber(const QString& text);

// Leaving the quantity field: a text of 6 or more characters is refused with
// wrongQuantityMessage and becomes "1"; a shorter text that is no number
// becomes "1" without a word; anything else stays.
struct QuantityLeave {
    QString text;
    QString message; // empty: nothing to say
};
QuantityLeave leaveQuantity(const QString& typed);

// "Confirmar" refuses a quantity text of 7 or more characters (a weight label's
// "12,345" passes).
bool quantityTooLongToConfirm(const QString& typed);

// ---- prices ---------------------------------------------------------------------

// No store sells one unit of anything for more: a price beyond it is a code or
// a label typed into the price field, and is refused, never stored.
inline constexpr Currency MaxUnitPrice = Currency::fromUnits(1000000);

// Why the unit price typed in the field captioned `caption` cannot make a
// line: more than ORCAITEM.VALOR holds, or more than MaxUnitPrice. Empty when it can.
QString unitPriceRefusal(const QString& caption, Currency price);

// A quantity as the field shows it after a label ("#0.000" in 8 characters).
QString labelQuantityText(Currency quantity);

// ---- grid lines ---------------------------------------------------------------

// ORCAITEM.GRADE holds at most this many characters.
inline constexpr int MaxCellListLength = 512;

// "column,row,quantity:" for every cell with a quantity, in the order given,
// the quantity a whole number (half away from zero): "1,2,3:2,2,2:".
QString cellList(const std::vector<gridtext::Sheet::Quantity>& cells);
// The cells' quantities added up.
Currency cellsTotal(const std::vector<gridtext::Sheet::Quantity>& cells);

// ---- list entries ---------------------------------------------------------------

// "03-CARTAO": the code with at least two digits, "-", the name.
QString listEntry(int code, const QString& name);

// The payment form an entry stored in PRAZO or FORMA names: the code before
// "-", the name after it. An empty entry is the billing screen's default,
// 1 "DINHEIRO"; an entry without a readable code is nothing.
struct EntryParts {
    int code = 0;
    QString name;
};
std::optional<EntryParts> paymentFormOf(const QString& entry);

// The seller code of the seller list's entry, its whole code before "-" (codes
// above 99 included); 0 when there is no seller or the code is no number.
int sellerCodeOf(const QString& entry);

// A whole number typed in the customer or discount field; 0 when it is not one.
int wholeNumberOr0(const QString& text);
// The discount percentage typed: a whole number from 0 to 100, else no discount.
int discountPercent(const QString& text);
// Why a whole number typed in the field captioned `caption` is refused: not a
// whole number, or outside `lowest`..`highest`; empty when it is taken. An
// empty field is taken when `lowest` is 0 (it is 0).
QString wholeNumberRefusal(const QString& caption, const QString& text, int lowest, int highest);

// ---- totals -------------------------------------------------------------------

// value × percent / 100, to cents, half away from zero.
Currency percentOf(Currency value, int percent);

// A line's amount, rounded to cents.
Currency lineTotal(Currency quantity, Currency price);

// A quote line as the tally sees it, with its product's promotion when the
// product exists.
struct TallyLine {
    QString code{};
    Currency quantity{};
    Currency price{};
    bool promoted = false;  // PRODUTOS.ATIVAPROM = "S"
    QString name{};           // PRODUTOS.NOME
    Currency listPrice{};     // PRODUTOS.VALOR (table A)
    Currency promoPrice{};    // PRODUTOS.VLRPROM
    Currency threshold{};     // PRODUTOS.QUANTPROM
};

struct PromotionRow {
    QString code;
    QString name;
    Currency listPrice;
    Currency promoPrice;
    Currency threshold;
    Currency quantity; // over all lines of the quote

    // At or above the threshold every piece gets the promotional price.
    bool reached() const { return quantity >= threshold; }
    Currency reduction() const { return reached() ? quantity.multipliedTo(listPrice - promoPrice, 2) : Currency(); }
};

struct Tally {
    Currency subtotal;        // sum of the lines, each rounded to cents
    Currency percentDiscount; // subtotal × percent / 100, to cents
    Currency promotion;       // reduction of the promotions reached
    std::vector<PromotionRow> rows;

    Currency discount() const { return percentDiscount + promotion; }
    Currency total() const { return subtotal - discount(); }
    // What ORCAPED.VALOR stores: the total without promotions.
    Currency stored() const { return subtotal - percentDiscount; }
};

// The promotion tally: per promoted product, its quantity over the lines; once
// it reaches the threshold the whole quantity gets the promotional price,
// measured against the table-A price.
Tally tally(const std::vector<TallyLine>& lines, int discountPercent);

// "#####0.00" right-aligned in 12 characters, as the totals show.
QString totalText(Currency value);

// ---- instalment plan ------------------------------------------------------------

// "AV", "01" .. "12".
const QStringList& instalmentChoices();

// One instalment cell of PARCELA: the due date (dd/mm/yy), the amount
// right-aligned in 10 characters and blanks, 22 characters in all.
inline constexpr int CellWidth = 22;

struct PlanRow {
    QDate due;
    Currency value;
};

struct QuotePlan {
    std::vector<PlanRow> rows; // in due order
    QString text;              // PARCELA; empty for "AV"
    QString error;             // refused: no rows, nothing to store
    bool refused() const { return !error.isEmpty(); }
};

// The plan of `total` for the instalment choice and the interval in days, both
// as typed. The count and the interval are checked before anything else and a
// plan in which any instalment is zero or less is refused whole.
QuotePlan plan(Currency total, const QString& choice, const QString& interval, const QDate& today);

} // namespace quoterules
