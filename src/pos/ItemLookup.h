#pragma once

#include "platform/money/Currency.h"
#include "pos/ItemCode.h"
#include "pos/SaleArithmetic.h"
#include "store/NamedStatement.h"
#include "store/SearchStatements.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>


// The billing screen's reads of products, kits, service orders and stock.
// Every value is bound; nothing here touches a widget.
namespace itemlookup {

struct Product {
    QString codigo;  // trimmed
    QString nome;
    QString unidade;
    pos::ProductPrices prices;
    pos::Promotion promotion;
    int promotionLimit = 0; // QUANTPROM, a whole number of units
    QString ativaProm;      // ATIVAPROM as stored, upper case
    bool weighed = false;   // BALANCA = "S"
    bool grid = false;      // GRADE = "S"
    bool label = false;     // ETIQUETA = "S": a 13-digit code of it is a scale label
};

std::optional<Product> findProductByCode(fb::Connection& db, const QString& code);
std::optional<Product> findProductByBarcode(fb::Connection& db, const QString& barcode);

struct Kit {
    QString codigo;
    QString nome;
    Currency valot;
};

std::optional<Kit> findKit(fb::Connection& db, const QString& code);

bool serviceOrderExists(fb::Connection& db, std::int64_t number);

// SUM(ENTRADA) - SUM(SAIDA) of the product's ledger rows, read from the
// balances the ledger keeps (a cost that does not grow with the ledger).
Currency stockBalance(fb::Connection& db, const QString& code);

// The company's scale-label rule (EMPRESA.USARBALANCA and CONFIGBALANCA);
// without a company row the rule is off.
itemcode::LabelSettings companyLabelSettings(fb::Connection& db);

// "%" and "_" typed by the operator are matched literally.
QString likeContains(const QString& text);

// Products found by name: code (trimmed) and name.
using NamesFound = std::vector<std::pair<QString, QString>>;

// Up to 100 products whose name contains `text`, by name: from the names held
// in memory, or, while they are not held yet, by the statement they replace
// (hundreds of milliseconds on a large catalogue). Nothing when `cancelled`
// said a newer search was asked for.
std::optional<NamesFound> searchByName(fb::Connection& db, const QString& text,
                                       const std::function<bool()>& cancelled = {});
// The same search only when the names are held (an answer within a
// millisecond); nothing while they are not, for a window that then runs
// nameSearch on a thread of its own.
std::optional<NamesFound> searchHeldNames(fb::Connection& db, const QString& text);
// searchByName for a BackgroundSearch: rows of CODIGO (trimmed) and NOME.
SearchStatement nameSearch(const QString& text);
NamesFound namesFrom(const fb::Rows& rows);

StatementList statements();

} // namespace itemlookup
