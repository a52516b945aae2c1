/*
 * Reads and writes the product register's rows in PRODUTOS, along with the company settings and
 * pick lists it uses. registerTable() describes the columns once and serves row reads, writes and
 * list pages, while the SQL constants cover code searches, locks and settings. A save runs inside
 * registerwait::write: it takes the turn lock, settles a proposed code, applies the productrules
 * checks with lookups bound to the same transaction, then inserts or updates. Refusals come back
 * in SaveResult, while database errors other than a unique violation are thrown to the caller.
 */
#include "registers/Products.h"

#include "kit/FieldRules.h"
#include "kit/PagedSearchModel.h"
#include "platform/firebird/Connection.h"
#include "registers/ProductRules.h"
#include "store/RegisterKit.h"
#include "store/StockBalance.h"
#include "store/StockLedger.h"

#include <vector>

namespace products {

namespace {

// Zero-padding to 14 characters makes the text order equal the numeric order: "000012" becomes
// "00000000000012" and sorts below "1000000", padded to "00000001000000". Without it "1000000" and
// "999999" would compare by their first digit. The SIMILAR TO test leaves out codes holding
// anything but digits.
const QString kGreatestNumeric = QStringLiteral(
    "SELECT FIRST 1 TRIM(CODIGO) FROM PRODUTOS WHERE LPAD(TRIM(CODIGO), 14, '0') <= '99999999999999' "
    "AND TRIM(CODIGO) SIMILAR TO '[0-9]+' ORDER BY LPAD(TRIM(CODIGO), 14, '0') DESC");
const QString kCodeInUse = QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE UPPER(TRIM(CODIGO)) = :VALOR AND ID <> :ID");
// NULLIF turns a blank barcode into NULL, which equals nothing, so products without a barcode
// never match one another.
const QString kBarcodeInUse =
    QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE NULLIF(UPPER(TRIM(CODBARRA)), '') = :VALOR AND ID <> :ID");
// Saves take turns on the one row every change of a code already locks, so
// two terminals cannot each store a code and a barcode that clash across the
// two columns, which no index sees.
const QString kSaveTurn = QStringLiteral("SELECT FIRST 1 N FROM PRODVERSAO WITH LOCK");
const QString kCompanyGrid = QStringLiteral("SELECT FIRST 1 GRADECOL, GRADEROW FROM EMPRESA");
// There is no WHERE, so every EMPRESA row gets the same pair and the FIRST 1 read above finds it
// whichever row it picks.
const QString kWriteCompanyGrid = QStringLiteral("UPDATE EMPRESA SET GRADECOL = :GRADECOL, GRADEROW = :GRADEROW");
const QString kGridTexts = QStringLiteral("UPDATE PRODUTOS SET GRADECOL = :GRADECOL, GRADEROW = :GRADEROW WHERE CODIGO = :CODIGO");
const QString kSuppliers = QStringLiteral("SELECT CODIGO, NOME FROM FORNECEDOR ORDER BY NOME");
const QString kGroups = QStringLiteral("SELECT CODIGO, NOME FROM TIPOS ORDER BY NOME");
const QString kListOrder = QStringLiteral("SELECT FIRST 1 CANHOTO FROM EMPRESA");
const QString kWriteListOrder = QStringLiteral("UPDATE EMPRESA SET CANHOTO = :ORDEM");
// Reads the table whole; it runs when the register opens, saves or deletes, never per key.
const QString kCount = QStringLiteral("SELECT COUNT(*) FROM PRODUTOS");

// The product row over PRODUTOS. MEDIO and the grid texts are read with the
// row but kept by purchases and the grid dialogs, never by a register save.
const RegisterTable<Product>& registerTable()
{
    // Built on the first call and shared by all later ones. The order of the two key lists
    // matters, because orderIndex() picks between them by position. A column moved from
    // readOnlyColumn to column would be written by saves too, and could then overwrite what
    // purchases or the grid dialogs keep.
    static const RegisterTable<Product> s(
        {QStringLiteral("products"), QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"),
         {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("UNIDADE"), QStringLiteral("CUSTO"),
          QStringLiteral("VALOR")},
         // By name, products of one name follow their codes.
         {{QStringLiteral("CODIGO")}, {QStringLiteral("NOME"), QStringLiteral("CODIGO")}},
         QStringLiteral("O produto %1 não está mais no cadastro.")},
        &Product::id,
        {
            column("CODIGO", &Product::codigo),
            column("CODBARRA", &Product::codbarra),
            column("REFERENCIA", &Product::referencia),
            column("NOME", &Product::nome),
            column("GRADE", &Product::grade),
            column("UNIDADE", &Product::unidade),
            column("LOCACAO", &Product::locacao),
            column("COR", &Product::cor),
            column("BALANCA", &Product::balanca),
            column("ETIQUETA", &Product::etiqueta),
            column("GARANTIA", &Product::garantia),
            column("NUMERO", &Product::numero),
            column("MARCA", &Product::marca),
            column("CLASSE", &Product::classe),
            column("FORNECEDOR", &Product::fornecedor),
            column("CUSTO", &Product::custo),
            column("VALOR", &Product::valor),
            column("VALOR1", &Product::valor1),
            column("VALOR2", &Product::valor2),
            column("MINIMO", &Product::minimo),
            column("CAIXA", &Product::caixa),
            column("COMISSAO", &Product::comissao),
            column("PESO", &Product::peso),
            column("VALIDADE", &Product::validade),
            readOnlyColumn("MEDIO", &Product::medio),
            readOnlyColumn("GRADECOL", &Product::gradecol),
            readOnlyColumn("GRADEROW", &Product::graderow),
        });
    return s;
}

// The numbers are positions in registerTable()'s key lists: 0 is CODIGO alone, 1 is NOME then
// CODIGO. Reordering those lists means changing this as well.
std::size_t orderIndex(ListOrder order)
{
    return order == ListOrder::ByName ? 1 : 0;
}

// A template so that the same search runs on a plain connection, for showing a proposal, or inside
// a save's transaction, after its turn lock is held. No row means no all-digit code exists yet,
// which nextCode() accepts as an empty optional.
template <typename Runner>
std::optional<QString> greatestNumeric(Runner& q)
{
    const auto row = q.queryFirst(kGreatestNumeric);
    return row ? std::optional<QString>(row->at(0).toString()) : std::nullopt;
}

// Shared by the code and barcode tests. The value is trimmed and upper-cased because the SQL does
// the same to the stored side: " ab1 " finds a stored "AB1". A blank value is reported as not in
// use, without asking the database.
bool inUse(fb::Transaction& t, const QString& sql, const QString& column, const QString& value, qint64 ownId)
{
    const QString v = value.trimmed().toUpper();
    // A barcode longer than any code cannot be one; bound where a code is
    // expected, the engine would refuse it instead of finding nothing.
    if (v.isEmpty() || !fieldrules::fitsLength(v, registerTable().length(column)))
        return false;
    return t.queryFirst(sql, {{QStringLiteral("VALOR"), v}, {QStringLiteral("ID"), ownId}}).has_value();
}

// The lambdas hold the transaction by reference, so the result must not outlive it. Binding them
// to the save's own transaction keeps the checks under the same turn lock as the write that
// follows.
productrules::Lookups lookupsIn(fb::Transaction& t)
{
    return {[&t](const QString& v, qint64 id) { return codeInUse(t, v, id); },
            [&t](const QString& v, qint64 id) { return barcodeInUse(t, v, id); }};
}

// A proposed code that is no longer free gives way to the next automatic one
// (and past any barcode that reads like a code).
QString freeProposedCode(fb::Transaction& t, const QString& proposed, qint64 ownId)
{
    // Both columns are tested, because a code that equals another product's barcode counts as
    // taken too.
    QString code = FormatProductCode(proposed);
    if (!codeInUse(t, code, ownId) && !barcodeInUse(t, code, ownId))
        return code;
    // The search starts again from the greatest code stored now. If "000013" was proposed and
    // another terminal has since stored it, the greatest is "000013" and the next candidate is
    // "000014".
    productrules::NextCode next = productrules::nextCode(greatestNumeric(t));
    // Each round steps one past a candidate that is taken: if "000014" is some product's barcode,
    // "000015" is tried. The loop ends when the number no longer fits the column, or after 1000
    // candidates, so a long run of taken values cannot hold the turn lock without limit.
    for (int guard = 0; next.ok() && guard < 1000; ++guard) {
        if (!codeInUse(t, next.code, ownId) && !barcodeInUse(t, next.code, ownId))
            return next.code;
        next = productrules::nextCode(next.code);
    }
    return code; // the checks then say why it cannot be stored
}

// Which of the register's unique indexes refused a write.
QString refusalFor(const fb::Error& e, const QString& code, const QString& barcode)
{
    // The decision rests on the engine's message text: a mention of CODBARRA means the barcode,
    // and anything else is reported as the code. The index on the barcode must keep that word in
    // its name.
    if (e.message().contains(QLatin1String("CODBARRA")))
        return QStringLiteral("O código de barras %1 já pertence a outro produto.").arg(barcode);
    return QStringLiteral("O código %1 já pertence a outro produto.").arg(code);
}

} // namespace

QString lockedMessage(const QString& code)
{
    return registerwait::heldMessage(QStringLiteral("O produto %1").arg(code.trimmed()));
}

// The code is normalised before the search, so "12" finds the product stored as "000012". One too
// long for the column gives nothing, without a query.
std::optional<Product> byCode(fb::Connection& db, const QString& code)
{
    const QString c = FormatProductCode(code);
    if (!fieldrules::fitsLength(c, registerTable().length(QStringLiteral("CODIGO"))))
        return std::nullopt;
    return registerTable().byCode(db, c);
}

ColumnShape shape(const QString& column)
{
    return registerTable().shape(column);
}

std::optional<QString> greatestNumericCode(fb::Connection& db)
{
    return greatestNumeric(db);
}

std::optional<QString> greatestNumericCode(fb::Transaction& t)
{
    return greatestNumeric(t);
}

// Only an offer: nothing is reserved, and two terminals may be shown the same code. save() settles
// which of them keeps it.
productrules::NextCode proposedCode(fb::Connection& db)
{
    return productrules::nextCode(greatestNumeric(db));
}

bool codeInUse(fb::Transaction& t, const QString& value, qint64 ownId)
{
    return inUse(t, kCodeInUse, QStringLiteral("CODIGO"), value, ownId);
}

bool barcodeInUse(fb::Transaction& t, const QString& value, qint64 ownId)
{
    return inUse(t, kBarcodeInUse, QStringLiteral("CODBARRA"), value, ownId);
}

// An early answer for the editor, from a short transaction of its own. Another terminal may take
// the code right after it, so save() repeats both tests under the turn lock.
bool codeTaken(fb::Connection& db, const QString& code, qint64 ownId)
{
    fb::Transaction t = db.begin(fb::Isolation::ReadCommitted, true);
    const bool taken = codeInUse(t, code, ownId) || barcodeInUse(t, code, ownId);
    t.commit();
    return taken;
}

QString codeInUseMessage(const QString& code)
{
    return QStringLiteral("O código %1 já está em uso.").arg(code);
}

QString deleteQuestion(const QString& code)
{
    return QStringLiteral("Excluir o produto %1 e seu histórico de estoque?").arg(code);
}

QString saveFailure(const QString& error)
{
    return QStringLiteral("Não foi possível salvar o produto:\r\n") + error;
}

QString deleteFailure(const QString& error)
{
    return QStringLiteral("Não foi possível excluir o produto:\r\n") + error;
}

GridTexts companyGridTexts(fb::Connection& db)
{
    const auto row = db.queryFirst(kCompanyGrid);
    if (!row)
        return {};
    return {row->at(0).toString(), row->at(1).toString()};
}

void writeCompanyGridTexts(fb::Connection& db, const GridTexts& texts)
{
    db.execute(kWriteCompanyGrid, {{QStringLiteral("GRADECOL"), texts.sizes}, {QStringLiteral("GRADEROW"), texts.colours}});
}

// Each text falls back by itself: a product with its own sizes and blank colours gets its sizes
// and the company's colours. Text of spaces alone counts as blank, and a product's own text is
// returned untrimmed.
GridTexts gridTextsWithDefault(const Product& product, const GridTexts& company)
{
    return {product.gradecol.trimmed().isEmpty() ? company.sizes : product.gradecol,
            product.graderow.trimmed().isEmpty() ? company.colours : product.graderow};
}

// Returns a refusal for anything the user can correct and throws for the rest. `before` matters
// only for an existing product, where it decides which columns are written; a new one is inserted
// from the checked copy of `after`.
SaveResult save(fb::Connection& db, const Product& before, const Product& after, CodeOrigin origin)
{
    // An existing product never has its code replaced, even when the caller passes Proposed.
    const bool proposed = origin == CodeOrigin::Proposed && after.id == 0;
    SaveResult result;
    // Kept outside the lambda so that the catch block and the final result see the values of the
    // last run.
    Product stored;
    try {
        // The retry mode differs by origin. For a proposed code a clash is worth another run,
        // since that run can pick a later code; a typed code would only clash again, so its
        // violation goes to the catch block.
        registerwait::write(
            db,
            [&](fb::Transaction& t) {
                // The body may run more than once, so each run starts from the caller's product
                // and an empty result. Otherwise a code picked or a refusal set by an abandoned
                // run would carry over.
                stored = after;
                result = {};
                // The turn comes before any read of codes. Taken later, two saves could both find
                // a value free and then both write it.
                t.queryFirst(kSaveTurn);
                if (proposed)
                    stored.codigo = freeProposedCode(t, after.codigo, after.id);
                // Passing stored.id keeps the product's own row out of the lookups, so saving it
                // with its code unchanged is not refused.
                const productrules::Checked c =
                    productrules::check(stored.codigo, stored.codbarra, stored.nome, stored.id, lookupsIn(t));
                const productrules::Prices prices{stored.custo, stored.valor, stored.valor1, stored.valor2};
                // A refusal leaves by a plain return rather than an exception, with nothing
                // written, and reaches the caller through `result`. Prices are looked at only
                // after these checks pass, so the user gets one warning at a time.
                if (!c.ok()) {
                    result = {c.refusal, c.field, 0, {}};
                    return;
                }
                if (const QString refusal = productrules::priceRefusal(prices); !refusal.isEmpty()) {
                    result = {refusal, productrules::negativePriceColumn(prices), 0, {}};
                    return;
                }
                // The normalised values are what the lookups compared, so they are also what must
                // be stored.
                stored.codigo = c.code;
                stored.codbarra = c.barcode;
                stored.nome = c.name;
                if (stored.id == 0)
                    registerTable().insert(t, stored);
                else
                    registerTable().saveChanged(t, before, stored);
            },
            lockedMessage(FormatProductCode(after.codigo)),
            proposed ? fb::Retry::ConflictsAndTakenCodes : fb::Retry::Conflicts);
    } catch (const fb::Error& e) {
        // Lock waits that ran out, lost connections and other errors are left to the caller; only
        // a value already taken becomes a refusal.
        if (!e.isUniqueViolation())
            throw;
        // Another terminal stored the same value between the check and the write.
        const bool barcode = e.message().contains(QLatin1String("CODBARRA"));
        return {refusalFor(e, FormatProductCode(stored.codigo), FormatProductBarcode(stored.codbarra)),
                barcode ? QStringLiteral("CODBARRA") : QStringLiteral("CODIGO"), 0, {}};
    }
    // After a refusal the id stays 0 and the code empty, so callers must test saved() before using
    // either.
    if (!result.saved())
        return result;
    result.id = stored.id;
    // May differ from after.codigo, through formatting or because a proposed code gave way, so the
    // editor should show this one.
    result.code = stored.codigo;
    return result;
}

// Ledger rows and product go in one transaction, so a failure in either keeps both. The fold comes
// after it and uses only the code, since the product row is gone by then.
void remove(fb::Connection& db, qint64 id, const QString& code)
{
    registerwait::write(
        db,
        [&](fb::Transaction& t) {
            stockledger::removeProduct(t, code);
            registerTable().remove(t, id, code);
        },
        lockedMessage(code));
    // Its deleted ledger left an opposite delta per row: folded away, and a
    // long one's rows collected here, not at a till.
    stockbalance::foldWritten(db, {code});
}

// Matches the code exactly as given, with no formatting, so callers pass the stored form. A code
// that matches no row changes nothing and raises no error.
void writeGridTexts(fb::Connection& db, const QString& code, const QString& sizeText, const QString& colourText)
{
    db.execute(kGridTexts, {{QStringLiteral("GRADECOL"), sizeText},
                            {QStringLiteral("GRADEROW"), colourText},
                            {QStringLiteral("CODIGO"), code}});
}

namespace {
// A NULL code becomes an empty optional instead of 0, so an entry without a code stays distinct
// from one whose code is 0.
std::vector<Choice> choices(fb::Connection& db, const QString& sql)
{
    std::vector<Choice> out;
    for (const fb::Row& r : db.query(sql))
        out.push_back({r.at(0).isNull() ? std::optional<int>() : std::optional<int>(int(r.at(0).toLongLong())),
                       r.at(1).toString().trimmed()});
    return out;
}
} // namespace

std::vector<Choice> suppliers(fb::Connection& db)
{
    return choices(db, kSuppliers);
}

std::vector<Choice> groups(fb::Connection& db)
{
    return choices(db, kGroups);
}

// Only "1" means by name; "0", NULL, any other text or a missing EMPRESA row all give the order by
// code.
ListOrder listOrder(fb::Connection& db)
{
    const auto r = db.queryFirst(kListOrder);
    return r && r->at(0).toString().trimmed() == QLatin1String("1") ? ListOrder::ByName : ListOrder::ByCode;
}

void writeListOrder(fb::Connection& db, ListOrder order)
{
    db.execute(kWriteListOrder,
               {{QStringLiteral("ORDEM"), order == ListOrder::ByName ? QStringLiteral("1") : QStringLiteral("0")}});
}

PageQuery listQuery(ListOrder order, std::optional<fb::Value> startAt)
{
    return registerTable().pageQuery(orderIndex(order), std::move(startAt));
}

std::optional<QString> lastInList(fb::Connection& db, ListOrder order)
{
    const auto code = registerTable().lastInList(db, orderIndex(order));
    return code ? std::optional<QString>(code->toString()) : std::nullopt;
}

qint64 count(fb::Connection& db)
{
    const auto r = db.queryFirst(kCount);
    return r ? r->at(0).toLongLong() : 0;
}

// Gathers the SQL under readable names, the kit's statements first and then this module's own.
StatementList statements()
{
    // By ID and code, insert, changed-column update, delete, the free ID and
    // the list's last product come from the register kit.
    StatementList out = registerTable().statements();
    const StatementList own = {
        {QStringLiteral("products: greatest numeric code"), kGreatestNumeric},
        {QStringLiteral("products: code in use"), kCodeInUse},
        {QStringLiteral("products: barcode in use"), kBarcodeInUse},
        {QStringLiteral("products: save turn"), kSaveTurn},
        {QStringLiteral("products: grid texts"), kGridTexts},
        {QStringLiteral("products: company grid"), kCompanyGrid},
        {QStringLiteral("products: write company grid"), kWriteCompanyGrid},
        {QStringLiteral("products: suppliers"), kSuppliers},
        {QStringLiteral("products: groups"), kGroups},
        {QStringLiteral("products: list order"), kListOrder},
        {QStringLiteral("products: write list order"), kWriteListOrder},
    };
    out.insert(out.end(), own.begin(), own.end());
    return out;
}

// Defined after the SQL constants because objects in one source file are initialised in order, so
// the texts exist before this entry is constructed.
const statementregistry::Entry kStatements{"products", &statements};

namespace {

// The product register's list, opened at a product so that it may read backwards too.
StatementList listStatements(fb::Connection& main)
{
    // Builds a real list model for each order and collects the SQL it produces, so the registered
    // statements match what the list runs.
    StatementList out;
    for (const auto order : {ListOrder::ByCode, ListOrder::ByName}) {
        const bool byName = order == ListOrder::ByName;
        // The keys "M" and "5" are only sample starting points for a name and a code; no product
        // needs to match them.
        const PagedSearchModel model(main, listQuery(order, fb::Value(byName ? QStringLiteral("M") : QStringLiteral("5"))));
        int n = 0;
        for (const QString& sql : model.statements())
            out.push_back({QStringLiteral("product register list by %1: page statement %2")
                               .arg(byName ? QStringLiteral("NOME") : QStringLiteral("CODIGO"))
                               .arg(++n),
                           sql});
    }
    return out;
}

const statementregistry::Entry kListStatements{"product register list", &listStatements};

} // namespace

} // namespace products
