#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"
#include "store/RegisterKit.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}

// The kits query module: a kit (KITMASTER) is a bundle with its own code,
// name and price, made of components (KITPROD), each a product and its
// quantity in one kit. Its stock-down writes one ledger exit per component.
namespace kits {

// What the kit code holds (KITMASTER.CODIGO).
inline constexpr int kCodeLength = 10;
// What fits in the ledger's history after "Kit/".
inline constexpr int kHistoryLength = 46;

struct Kit {
    qint64 id = 0; // 0 until inserted
    QString codigo, nome;
    Currency valot;
};

struct Component {
    qint64 id = 0;
    QString codigo;  // the kit's code
    QString codprod; // the product's code
    double quant = 0;
};

// A component as the kit's forms and sheet show it: the product's name and
// cost, or an empty name and no cost when the product is gone.
struct ComponentLine {
    qint64 id = 0;
    QString codprod;
    double quant = 0;
    bool productFound = false;
    QString nome;
    Currency custo;
    Currency lineCost; // custo × quant, to cents
};

const RegisterTable<Kit>& registerTable();
const RegisterTable<Component>& componentTable();

// One component's cost: its product's cost times its quantity, to cents.
Currency lineCost(Currency custo, double quant);
// The kit's cost: the sum of its lines' costs, so a printed sheet adds up.
Currency kitCost(const std::vector<ComponentLine>& lines);

// A kit's components in the order they were added.
std::vector<ComponentLine> components(fb::Connection& db, const QString& kitCode);

std::optional<Kit> byCode(fb::Connection& db, const QString& code);
bool exists(fb::Connection& db, const QString& code);

// The code as stored: trimmed and upper-cased.
QString normalisedCode(const QString& typed);

inline const QString kCodeTaken = QStringLiteral("         Codigo Ja Existe, escolha outro..       ");

struct CreateResult {
    QString refusal; // the message that stopped it; empty when created
    Kit kit;
    bool created() const { return refusal.isEmpty(); }
};
// A new kit with this code: refused when the code is empty, too long, or
// another kit (of this terminal or of another one, meanwhile) holds it.
CreateResult create(fb::Connection& db, const Kit& kit);

// The kit and its components in one transaction. Components stay when
// another kit row still holds the same code (a store from before the codes
// were kept unique), since they are that kit's too.
void remove(fb::Connection& db, const Kit& kit);

// A component row appended to the kit.
Component addComponent(fb::Connection& db, const QString& kitCode, const QString& productCode, double quant);
void removeComponent(fb::Connection& db, const Component& component);

// The kit stock-down.
inline const QString kHistoryPrefix = QStringLiteral("Kit/");
// "Kit/" and the history, cut so both fit the ledger's 50 characters.
QString ledgerHistory(const QString& typed);
// The ledger quantity of one component: the kit quantity times its quantity
// per kit, to three decimals (0,1 × 3 is 0,3).
Currency ledgerQuantity(Currency kitQuantity, double quant);

struct StockDown {
    QString kitCode;
    QDate date;
    QString history;
    Currency quantity;
};
struct StockDownResult {
    int rows = 0;
    QStringList missingProducts; // components whose product is not in the register
};
// One exit per component and every ESTGERAL lowered by a relative update, in
// one transaction: all of it or nothing.
StockDownResult stockDown(fb::Connection& db, const StockDown& down);
void stockDown(fb::Transaction& t, const StockDown& down, StockDownResult& result);

// What the user is told after a stock-down that found no product for some components.
QString missingProductsMessage(const QStringList& codes);

// An empty sale-price percentage (EMPRESA.VENDA) becomes 0.
void settleSalePercentage(fb::Connection& db);

// The company row the reports print in their headers.
struct Company {
    QString empresa, endereco, cidade, estado, cnpj;
};
Company company(fb::Connection& db);

StatementList statements();

} // namespace kits
