#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"
#include "store/TabPedido.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// Billing a programmed order or a quote typed as "*" + its number at the
// billing screen. Nothing here touches a widget: the screen passes what it
// has and applies what comes back.
//
// The order is claimed with a conditional update inside the same transaction
// that reads its header, lines and products, so two terminals can never both
// load it, and an error while reading leaves the order unbilled. The claim
// marks the order with the claiming terminal (ORCAPED.FATURADOPOR), so that a
// sale abandoned on that terminal can give the order back without touching a
// claim made anywhere else.
namespace orderbilling {

// Messages, shown by the caller with ShowMessageDialog, title "ATENÇÃO", type "1".
QString cashClosedMessage();     // " Caixa Fechado, Abrir caixa primeiro  "
QString notFoundMessage();       // "  Pedido não Localizado...   "
QString alreadyBilledMessage();  // "  Pedido ja Faturado   "
// Another terminal claimed the order between this terminal's read and its claim.
QString billedElsewhereMessage();
// The order's discount (ORCAPED.CODIGO) is not a percentage between 0 and 100.
QString invalidDiscountMessage();

enum class Outcome {
    Billed,           // lines and parties below are to be applied; the order is flagged "X"
    CashClosed,       // nothing read or changed
    NotFound,         // nothing changed
    AlreadyBilled,    // nothing changed
    BilledElsewhere,  // nothing changed: another terminal got it first
    InvalidDiscount,  // nothing changed: the order is left unbilled
};

// "*25" → 25. The text after "*" (at most 14 characters) as a whole number;
// anything else (letters, blanks, out of range) is 0, which finds no order.
std::int64_t orderNumberOf(const QString& codeText);

// The order's discount from ORCAPED.CODIGO: 0 when it equals the order's ID.
// nullopt when it is not a percentage from 0 to 100 (an order caught while
// being created, or a corrupt row), which would give negative prices.
std::optional<std::int64_t> discountPercentOf(std::int64_t id, std::optional<std::int64_t> codigo);

// VALOR less `percent` per cent, rounded to cents; VALOR as stored when 0.
Currency discountedPrice(Currency valor, std::int64_t percent);

struct BilledOrder {
    Outcome outcome = Outcome::NotFound;
    QString message;            // empty when Billed; else the text to show

    std::int64_t number = 0;    // → pos::SaleDesk::prevenda

    // Lines to append to TabPedido, in order, already numbered: ID = Linha =
    // the sale's last Linha + 1, + 2, … . Codigo, Nome, Quantidade, Valor
    // (discounted, in cents), SEMDESCONTO (list price of the chosen table; 0 for
    // a product not found), Vendedor, GCOL and GROW are set; the rest is empty.
    std::vector<PedidoLine> lines;

    // The screen's fields to take over.
    QString cliente;            // → Cliente: the customer's code, "01" when not found
    QString nomeCliente;        // → NomeCliente: its name, "CONSUMIDOR" when not found
    QString vendedor;           // → Vendedor: the seller's code, "01" when not found
    QString nomeVendedor;       // → NomeVendedor: its name, "VENDEDOR" when not found
    QString fpagto;             // → fpagto: characters 1-2 of ORCAPED.PRAZO
    QString nomeFpagto;         // → Nomefpagto: characters 4-23 of PRAZO, trimmed
    QString sellerText;         // → the hidden seller field Edit4: ORCAPED.VENDEDOR as text ("0" when empty)
};

// One entry of a quote line's cell list (ORCAITEM.GRADE "col,row,qty:").
struct CellQuantity {
    int gcol = 0;
    int grow = 0;
    Currency quantity;
    bool operator==(const CellQuantity&) const = default;
};

// The cells a quote line is sold by: its cell list when every entry reads and
// the quantities add up to the line's quantity, else nothing (the line is sold
// whole, without a cell). Entries of zero pieces are left out.
std::vector<CellQuantity> cellsOfLine(const QString& grade, Currency lineQuantity);

// The two roads into the same claim: "*" + number typed at the billing screen,
// and the quote list's "[F7]-Faturar Orçamento".
enum class Road {
    Star,      // SEMDESCONTO from the chosen price table; fpagto as PRAZO's first two characters
    QuoteList, // SEMDESCONTO = VALOR (no line discount); fpagto as a number without leading zeros
};

// Loads order `number` into a sale, claiming it for `terminal`. Both roads go
// through here: an order without lines is not found and stays unclaimed; a
// grid line whose cell list covers its quantity becomes one line per cell.
BilledOrder billOrder(fb::Connection& main, std::int64_t number, Road road, int openCashNumber, int terminal,
                      const TabPedido& sale, int priceTableIndex);

// "Informe o número do orçamento."
QString numberMissingMessage();

// The quote list's F7: the number box as typed. An empty box is refused with
// numberMissingMessage() (Outcome::NotFound, nothing read); text that is no
// whole number finds no quote.
BilledOrder billQuoteByNumber(fb::Connection& main, const QString& numberText, int openCashNumber, int terminal,
                              const TabPedido& sale);

// Deletes a quote, its lines and header together; nothing when it fails
// (fb::Error thrown, nothing deleted). A quote another terminal holds is
// waited for as a register is; when the wait runs out or the user gives up,
// RowLockedError naming the quote by its number and `customer`.
void deleteQuote(fb::Connection& main, std::int64_t id, const QString& customer);
// "Deseja excluir o orçamento 51 - MARIA DAS DORES?"
QString deleteQuestion(std::int64_t id, const QString& customer);

// An open quote as the quote list shows it.
struct OpenQuote {
    std::int64_t id = 0;
    QString cliente; // the customer's name, empty when no customer has the code
    QDate data;
    std::optional<std::int64_t> vendedor;
};
// Open quotes (not billed, customer set), newest first, at most `limit`.
std::vector<OpenQuote> openQuotes(fb::Connection& main, int limit);

// The "*" + number handler (SpeedButton14).
//   main            the main database connection (Conecta)
//   codeText        the code field Edit1 as typed, "*" included
//   openCashNumber  this terminal's open register (pos::SaleDesk::openCashNumber); 0 → CashClosed
//   terminal        this terminal's number, written with the claim
//   sale            the current sale, read only for its last Linha
//   priceTableIndex RadioGroup1's choice (0, 1, 2) for SEMDESCONTO, the same
//                   columns item entry uses (VALOR, VALOR1, VALOR2)
// On Billed the caller appends `lines` to TabPedido (appendTo), sets the fields
// above and prevenda, recomputes the gross total Label2 from TabPedido
// (Quantidade × Valor of every line), empties Edit1 and Edit3, sets Edit2 to
// "1" and focuses Edit1. On any other outcome it shows `message` and changes
// nothing. Database errors are thrown (fb::Error) with the order left unbilled.
BilledOrder billOrderByNumber(fb::Connection& main, const QString& codeText, int openCashNumber, int terminal,
                              const TabPedido& sale, int priceTableIndex);

// Appends a billed order's lines to the sale.
void appendTo(TabPedido& sale, const BilledOrder& order);

// An order this terminal claimed for the sale on its screen.
struct OrderClaim {
    std::int64_t number = 0;
    int terminal = 0;
};

// Gives back the order of a sale that was abandoned instead of concluded: it is
// unbilled again only while it still carries this terminal's claim, so a claim
// by another terminal, or a flag set by the order maintenance, stays. True when
// the order was given back. Database errors are thrown (fb::Error).
bool releaseClaim(fb::Connection& main, const OrderClaim& claim);

// The terms the credit close takes over from the quote being billed.
struct QuoteTerms {
    std::int64_t vendedor = 0;
    QString forma;
    QString nparcela;
    Currency desconto;
    std::optional<std::int64_t> codCliente;
    QString observacao;
};
std::optional<QuoteTerms> quoteTerms(fb::Connection& main, std::int64_t id);

StatementList statements();

} // namespace orderbilling
