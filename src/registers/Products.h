#pragma once

#include "kit/FieldRules.h"
#include "kit/PagedSearchModel.h"
#include "store/NamedStatement.h"

#include "platform/money/Currency.h"
#include "registers/ProductRules.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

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

// What a field of that PRODUTOS column may hold.
ColumnShape shape(const QString& column);

// The greatest code made of digits only, compared as a number.
std::optional<QString> greatestNumericCode(fb::Connection& db);
std::optional<QString> greatestNumericCode(fb::Transaction& t);

// The code "Cod. Auto" offers: after the greatest all-digit code.
productrules::NextCode proposedCode(fb::Connection& db);

// Whether another product (any but ownId; 0 counts every product) holds the
// value, trimmed and upper-cased, as its code / as its barcode.
bool codeInUse(fb::Transaction& t, const QString& value, qint64 ownId);
bool barcodeInUse(fb::Transaction& t, const QString& value, qint64 ownId);

// The code field's test on leaving it: is the code any other product's code
// or barcode?
bool codeTaken(fb::Connection& db, const QString& code, qint64 ownId);

// Messages of the register around its saves and deletions.
inline const QString kNothingToSave = QStringLiteral("Não há alterações para salvar.");
inline const QString kNotFound =
    QStringLiteral("Produto não localizado. Use \u201cCódigo automático\u201d ou \u201cCódigo manual\u201d para cadastrar.");
QString codeInUseMessage(const QString& code);      // a new product's code field
inline const QString kCodeOfAnotherProduct = QStringLiteral("Este código já está em uso por outro produto.");
QString deleteQuestion(const QString& code);
QString saveFailure(const QString& error);
QString deleteFailure(const QString& error);
// Another terminal kept the product (or the products' turn) for the whole wait.
QString lockedMessage(const QString& code);

// Where a new product's code came from: the register proposed it (the next
// automatic code) or the user typed it.
enum class CodeOrigin { Proposed, Typed };

struct SaveResult {
    QString refusal; // the warning that stopped the save; empty when saved
    QString field;   // the column the refusal is about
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

// Size and colour titles: the company's default pair (EMPRESA.GRADECOL and
// GRADEROW), used where a product has none of its own.
struct GridTexts {
    QString sizes, colours;
};
GridTexts companyGridTexts(fb::Connection& db);
void writeCompanyGridTexts(fb::Connection& db, const GridTexts& texts);
// The registration and quantity dialogs: each of the product's texts, or the
// company's when the product's is blank.
GridTexts gridTextsWithDefault(const Product& product, const GridTexts& company);

// The register's pick lists: the code stored and the name shown.
struct Choice {
    std::optional<int> code;
    QString name;
};
std::vector<Choice> suppliers(fb::Connection& db);
std::vector<Choice> groups(fb::Connection& db);

// The order of the register's list, kept for the store in EMPRESA.CANHOTO.
enum class ListOrder { ByCode, ByName };
ListOrder listOrder(fb::Connection& db);
void writeListOrder(fb::Connection& db, ListOrder order);

qint64 count(fb::Connection& db);
// What the register's list reads in that order, beginning at a key when given:
// by name, products of one name follow their codes.
PageQuery listQuery(ListOrder order, std::optional<fb::Value> startAt = std::nullopt);
// The code of the list's last product in that order; nothing for an empty table.
std::optional<QString> lastInList(fb::Connection& db, ListOrder order);

StatementList statements();

} // namespace products
