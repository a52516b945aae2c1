#pragma once

#include "platform/money/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace fb {
class Connection;
class Transaction;
}

// The products query module: one product row at a time, by code; the codes
// the register proposes; saving with its checks and deleting with the ledger.
namespace products {

struct Product {
    qint64 id = 0; // 0 until saved
    QString codigo, codbarra, referencia, nome, grade, unidade, locacao, cor, balanca, etiqueta, garantia, numero,
        marca;
    std::optional<int> classe, fornecedor;
    Currency custo, valor, valor1, valor2, minimo, caixa, comissao, peso;
    std::optional<QDate> validade;
    Currency medio; // shown, never written by the register
    QString gradecol, graderow;

    bool hasGrid() const { return grade == QLatin1String("S"); }
};

// The product with this code (normalised first), or nothing.
std::optional<Product> byCode(fb::Connection& db, const QString& code);

// The greatest code made of digits only, compared as a number.
std::optional<QString> greatestNumericCode(fb::Connection& db);
std::optional<QString> greatestNumericCode(fb::Transaction& t);

// Whether another product (any but ownId; 0 counts every product) holds the
// value, trimmed and upper-cased, as its code / as its barcode.
bool codeInUse(fb::Transaction& t, const QString& value, qint64 ownId);
bool barcodeInUse(fb::Transaction& t, const QString& value, qint64 ownId);

// Where a new product's code came from: the register proposed it (the next
// automatic code) or the user typed it.
enum class CodeOrigin { Proposed, Typed };

struct SaveResult {
    QString refusal; // the warning that stopped the save; empty when saved
    qint64 id = 0;
    QString code;    // the code stored, which for a proposed code may be a later one
    bool saved() const { return refusal.isEmpty(); }
};

// Checks and writes in one transaction. A new product (id 0) takes its ID from
// the generator; a proposed code that another terminal took meanwhile gives way
// to the next free one. An existing product has only the columns that differ
// from `before` written, so what others changed in the rest survives.
SaveResult save(fb::Connection& db, const Product& before, const Product& after,
                CodeOrigin origin = CodeOrigin::Typed);

// Deletes the product and its ledger rows in one transaction; throws, and
// keeps both, when either fails.
void remove(fb::Connection& db, qint64 id, const QString& code);

// The grid texts of a product, written with bound values.
void writeGridTexts(fb::Connection& db, const QString& code, const QString& sizeText, const QString& colourText);

QStringList statements();

} // namespace products
