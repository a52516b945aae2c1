#pragma once

#include "platform/money/Currency.h"
#include "registers/GridText.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}

// Stock moved by hand: one ledger row for a plain product, one per grid cell
// for a grid product; an entry also brings the product's average cost, cost,
// sale price and expiry date up to date, in the same transaction.
namespace stockmovement {

inline const QString kProductNotFound = QStringLiteral("        Produto Nao Localizado          ");
inline const QString kSupplierNotFound = QStringLiteral("        Fornecedor não Localizado          ");
inline const QString kDateOrQuantity = QStringLiteral(" Data e ou quantidade obrigatorias.. ");
inline const QString kKindRequired = QStringLiteral("Informe o tipo de movimento: (0) Saida / (1) Entrada");
inline const QString kKindCaption = QStringLiteral("(0) Saida / (1) Entrada");

// What the ledger keeps of the typed history.
inline constexpr int kHistoryLength = 39;
QString cutHistory(const QString& typed);

// The code as the field leaves it: a whole number with at least six digits,
// anything else trimmed and upper-cased.
QString normaliseCode(const QString& typed);

enum class Kind { Exit, Entry };
// "0" an exit, "1" an entry; nothing for anything else (empty included).
std::optional<Kind> kindOf(const QString& typed);

struct Movement {
    QString code;
    QDate date;
    QString history;
    qint64 invoice = 0;
    Kind kind = Kind::Entry;
    bool grid = false;
    Currency quantity;                                // plain product
    std::vector<gridtext::Sheet::Quantity> cells;     // grid product: only cells with a quantity
    Currency cost;                                    // for an exit, the product's own
    std::optional<Currency> price;                    // nothing: the sale price stays as it is
    std::optional<QDate> expiry;                      // nothing: VALIDADE stays as it is
};

// One ledger row as this window writes it.
struct LedgerRow {
    QString code;
    std::optional<int> gcol, grow;
    qint64 nfiscal = 0;
    Currency valor;
    Currency custo;
    QDate data;
    QString historico;
    Currency saida, entrada;
    bool operator==(const LedgerRow&) const = default;
};
// Plain rows carry the cost in VALOR, grid rows the sale price.
std::vector<LedgerRow> rowsOf(const Movement& m);

// The product's figures an entry reads, taken with its row locked.
struct ProductFigures {
    Currency stock;                 // before this movement
    std::optional<Currency> medio;  // empty column: nothing
    Currency custo;
};

// What an entry writes to the product.
struct ProductUpdate {
    std::optional<Currency> medio;   // nothing: unchanged
    std::optional<QDate> validade;   // nothing: unchanged
    Currency custo;
    std::optional<Currency> valor;   // nothing: unchanged
    bool operator==(const ProductUpdate&) const = default;
};
// The weighted average (S × M + Q × C) / (Q + S) at four decimals, half away
// from zero; a product without an average cost averages against its cost,
// and a stock below zero counts as none.
// Nothing when Q + S is 0, or for a grid movement (no single quantity).
std::optional<Currency> averageCost(const ProductFigures& before, const Movement& m);
ProductUpdate updateFor(const ProductFigures& before, const Movement& m);

// The sale price proposed from a cost: cost × (1 + percent / 100) to the cent;
// nothing for 0 %, which means "do not calculate".
std::optional<Currency> proposedPrice(Currency cost, int percent);
// The percentage as typed ("50", "12,5" rounded to a whole percent); nothing
// for a text that is not a number or a negative one.
std::optional<int> percentOf(const QString& typed);

struct Product {
    QString code, name;
    Currency custo, valor;
    std::optional<int> fornecedor;
    bool grid = false;
};
// Read by its code, through the unique index; nothing when there is none.
std::optional<Product> product(fb::Connection& db, const QString& code);
std::optional<QString> supplierName(fb::Connection& db, int code);

int salePercent(fb::Connection& db);
void writeSalePercent(fb::Connection& db, int percent);

struct Applied {
    std::vector<LedgerRow> rows;
    std::optional<ProductUpdate> update; // entries only
};
// The ledger rows and, for an entry, the product update, in one transaction:
// all of it or nothing. The stock and the average are read inside it with the
// product row locked, so two entries of one product average one after the
// other. A product deleted meanwhile throws and writes nothing.
Applied apply(fb::Connection& db, const Movement& m);

// The pieces of apply, for a posting that moves several products in a
// transaction of its own (the incoming invoice).
// The product's figures with its row locked; nothing when it is not registered.
std::optional<ProductFigures> lockFigures(fb::Transaction& t, const QString& code);
void writeRow(fb::Transaction& t, const LedgerRow& r);
void writeUpdate(fb::Transaction& t, const QString& code, const ProductUpdate& u);

StatementList statements();

} // namespace stockmovement
