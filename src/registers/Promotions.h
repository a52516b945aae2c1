#pragma once

#include "platform/money/Currency.h"
#include "platform/report/Report.h"
#include "store/NamedStatement.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// Quantity promotions: a product's promotional unit price (VLRPROM) from a
// quantity bought (QUANTPROM), on while ATIVAPROM is "S".
namespace promotions {

inline const QString kPriceCaption = QStringLiteral("Promoção Rapida");
inline const QString kQuantityCaption = QStringLiteral("Apos vender Quant?");

struct Product {
    QString codigo, nome;
    Currency valor, vlrprom, quantprom;
    bool active = false;
};
std::optional<Product> product(fb::Connection& db, const QString& code);

// A line of the list: a product whose promotion is on.
struct Listed {
    QString codigo, nome;
    Currency quantprom, valor, vlrprom, custo;
};
// The promotions that are on, of every group (0) or of one group's code.
std::vector<Listed> listed(fb::Connection& db, int groupCode);

// An entry of the group choice: its text and the group's code it stands for
// (0 for "0000 - Todos"), so a code of five digits still picks its group.
struct GroupChoice {
    QString text;
    int code = 0;
};
std::vector<GroupChoice> groupChoices(fb::Connection& db);

struct Change {
    QString code;
    QString price, quantity; // as typed
    bool activate = false;
};
struct Checked {
    QString refusal;        // empty when the change may be written
    bool quantityField = false; // the refusal names the quantity
    Currency price;         // to cents
    double quantity = 0;
};
// A price that is not a number, or not above zero when the promotion is
// switched on, and a quantity that is not a number or is negative, are
// refused naming their field: no product goes on promotion at 0,00.
Checked check(const Change& change);
// Writes the flag, price and quantity of that product; false when the change
// was refused (nothing written) or no product has the code.
Checked apply(fb::Connection& db, const Change& change);

// "Relatório de Produtos em Promoção": the list as shown, A4 portrait.
report::Table reportRows(const std::vector<Listed>& rows);
std::unique_ptr<report::Report> listReport(const QString& company, const std::vector<Listed>& rows);
QString companyName(fb::Connection& db);

StatementList statements();

} // namespace promotions
