#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace fb {
class Transaction;
}

// The stock ledger (ESTFIC): every module that moves stock writes its rows
// here, inside its own transaction, so the ledger has one set of statements
// and the balance trigger one kind of row to follow. The purge and the
// schema upgrade keep their own whole-table statements.
namespace stockledger {

// One ledger row. A column left empty is stored NULL: the registers' rows
// carry no register or seller, a sale's rows carry them all.
struct Row {
    QString codigo;
    QDate data;
    QString historico;
    std::optional<Currency> entrada = std::nullopt;
    std::optional<Currency> saida = std::nullopt;
    std::optional<int> gcol = std::nullopt;
    std::optional<int> grow = std::nullopt;
    std::optional<Currency> valor = std::nullopt;
    std::optional<Currency> custo = std::nullopt;
    std::optional<std::int64_t> nfiscal = std::nullopt;
    std::optional<int> vendedor = std::nullopt;
    std::optional<int> cliente = std::nullopt;
    std::optional<int> caixa = std::nullopt;
    std::optional<int> terminal = std::nullopt;
    std::optional<int> tabela = std::nullopt;
};

// Appends the row; the database numbers it.
void append(fb::Transaction& t, const Row& row);

// A row corrected by hand: its date, history and quantities. Returns the
// rows changed (0: gone meanwhile). The code keeps a row whose ID an old
// store gave twice to its own product.
int correct(fb::Transaction& t, std::int64_t id, const QString& code, const QDate& data, const QString& historico,
            const Currency& entrada, const Currency& saida);
// Removes one row of a product; returns the rows removed.
int remove(fb::Transaction& t, std::int64_t id, const QString& code);
// Removes every row of a product (the product itself is being deleted).
void removeProduct(fb::Transaction& t, const QString& code);
// Removes every row a sale wrote (exits, return entries, kit components and
// service-order parts alike); returns how many.
int removeSale(fb::Transaction& t, std::int64_t nota, int caixa, int terminal);
// Removes every row of one register of a terminal (its movement is being
// erased); returns how many.
int removeRegister(fb::Transaction& t, int caixa, int terminal);

// SQL condition true for a kit component's row (alias `E`). Components carry
// the sale's number so that a cancellation finds them, but readers that list
// what was sold must leave them out: the kit's own row already counts. The
// credit close may put its discount tag in front of the history.
inline constexpr const char* kKitComponentRow =
    "(E.CODIGO not starting with '/' and (coalesce(E.HISTORICO, '') starting with 'KIT: ' "
    "or coalesce(E.HISTORICO, '') like 'DSC:%KIT: %'))";

StatementList statements();

} // namespace stockledger
