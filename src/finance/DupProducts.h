#pragma once

#include "platform/firebird/Value.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The receivables listed with the products of the sale behind each title:
// a 124-column text for the viewer.
namespace dupproducts {

enum class Order { Emissao, Vencimento };
enum class Status { Open, Settled, All };

struct Filter {
    QDate from;
    QDate to;
    Order order = Order::Emissao;
    Status status = Status::Open;
    int seller = 0;        // 0: every seller
    int customer = 0;      // 0: every customer
    std::optional<int> paymentForm{}; // none: every form
};

// The "Tipo" list: one entry per payment form in table order, its code as
// "00", "-" and its name.
QStringList paymentFormChoices(fb::Connection& db);

// The payment form a "Tipo" text asks for: the code its first two characters
// give, or every form when the text begins with "T". Any other text asks for
// nothing the listing can filter by (valid false).
struct FormChoice {
    bool valid = true;
    std::optional<int> form; // none: every form
};
FormChoice paymentFormOf(const QString& typeText);

// The titles' statement for the filter, with its values bound.
struct Statement {
    QString sql;
    fb::Params params;
};
Statement titlesStatement(const Filter& filter);

struct ProductLine {
    QString codigo;
    QString nome;
    Currency saida;
    Currency valor; // a unit's price
};

struct Title {
    qint64 id = 0;
    QString duplicata;
    int codigo = 0;
    QString nome;
    std::optional<QDate> emissao, vencimento, baixa;
    Currency valor;
    Currency juros;
    std::vector<ProductLine> lines;
};

// The titles of the filter in its order, each with its sale's lines.
std::vector<Title> read(fb::Connection& db, const Filter& filter);

// The listing's text, line by line.
QStringList listing(const std::vector<Title>& titles, const QString& company, const QDate& from, const QDate& to);

StatementList statements();

} // namespace dupproducts
