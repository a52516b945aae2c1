/*
 * Builds the SQL text of the stock listings and reads the answers into plain row structs, ready
 * for printing. Each reader derives the flags for its statement builder from the same filter that
 * decides which parameters it binds, so the placeholders in the text and the values supplied must
 * change together. Columns are read by position, which ties the order of every SELECT list to the
 * reader below it. Some readers sort again in memory, where the wanted order is not the one the
 * engine gives. The two money calculations work on scaled 128-bit integers, each with its own
 * rounding, and the statements are finally listed by name for the registry.
 */
#include "registers/StockListings.h"

#include "platform/firebird/Connection.h"

#include <algorithm>

namespace stocklistings {

namespace {

const QString kGroups = QStringLiteral("SELECT CODIGO, NOME FROM TIPOS ORDER BY CODIGO");

// A product's stock is read from the balances the ledger trigger keeps, one
// indexed look-up per product listed that finds its folded rows and the few
// deltas sold since the last fold, so the cost follows the products shown and
// not the years of ledger behind them.
const QString kStockOf =
    QStringLiteral("COALESCE((SELECT SUM(S.QUANT) FROM ESTSALDO S WHERE S.CODIGO = P.CODIGO), 0)");

// Keeps a null column apart from a stored 0, so a product without a supplier or group is not read
// as having code 0.
std::optional<int> optionalInt(const fb::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

// A null column becomes an empty string, so the readers can trim and compare the result without
// testing for null themselves.
QString text(const fb::Value& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

std::vector<Group> readGroups(fb::Connection& db)
{
    std::vector<Group> out;
    for (const fb::Row& r : db.query(kGroups))
        out.push_back({r.at(0).toInt(), text(r.at(1)).trimmed()});
    return out;
}

// Goods out by group

QString outgoingStatement(bool byTable, bool byGroup)
{
    // The inner join leaves out ledger rows whose product is not in PRODUTOS, while the left join
    // keeps products whose group is missing, with an empty group name. E.VALOR is part of the
    // grouping, so a product that left at 10,00 and at 12,00 gives two rows.
    QString sql = QStringLiteral(
        "SELECT P.CODIGO, P.NOME, COALESCE(P.CLASSE, 0) AS CLASSE, P.FORNECEDOR, COALESCE(P.CUSTO, 0) AS CUSTO, "
        "COALESCE(E.VALOR, 0) AS VALOR, COALESCE(T.NOME, '') AS GRUPO_NOME, "
        "COALESCE(SUM(E.SAIDA), 0) AS SAIDA "
        "FROM ESTFIC E "
        "INNER JOIN PRODUTOS P ON P.CODIGO = E.CODIGO "
        "LEFT JOIN TIPOS T ON T.CODIGO = P.CLASSE "
        "WHERE E.CAIXA BETWEEN :CAIXA_INICIAL AND :CAIXA_FINAL");
    if (byTable)
        sql += QStringLiteral(" AND E.TABELA = :TABELA");
    if (byGroup)
        sql += QStringLiteral(" AND P.CLASSE = :CLASSE");
    // HAVING drops combinations whose exits cancel out, such as 5 and -5. The 3 and the 6 in ORDER
    // BY are column positions, the group code and the ledger value, so a column inserted before
    // them would silently change the sort.
    sql += QStringLiteral(" GROUP BY P.CODIGO, P.NOME, P.CLASSE, P.FORNECEDOR, P.CUSTO, E.VALOR, T.NOME "
                          "HAVING COALESCE(SUM(E.SAIDA), 0) <> 0 "
                          "ORDER BY 3, P.NOME, P.CODIGO, 6");
    return sql;
}

std::vector<OutgoingRow> readOutgoing(fb::Connection& db, const OutgoingFilter& f)
{
    fb::Params params{{QStringLiteral("CAIXA_INICIAL"), f.caixaInicial}, {QStringLiteral("CAIXA_FINAL"), f.caixaFinal}};
    // Table 0 is a real choice, so the optional itself is tested and not its number; for the
    // group, 0 means no filter. The statement below is built from the same two tests.
    if (f.tabela)
        params.push_back({QStringLiteral("TABELA"), *f.tabela});
    if (f.grupo != 0)
        params.push_back({QStringLiteral("CLASSE"), f.grupo});
    std::vector<OutgoingRow> out;
    for (const fb::Row& r : db.query(outgoingStatement(f.tabela.has_value(), f.grupo != 0), params)) {
        OutgoingRow row;
        row.codigo = text(r.at(0)).trimmed();
        row.nome = text(r.at(1)).trimmed();
        row.classe = r.at(2).toInt();
        row.fornecedor = optionalInt(r.at(3));
        // Choosing the cost changes the figure shown but not the grouping: a product that left at
        // two ledger values still gives two rows, both then carrying the same cost.
        row.unitario = f.custo ? r.at(4).toCurrency() : r.at(5).toCurrency();
        row.grupoNome = text(r.at(6)).trimmed();
        row.saida = r.at(7).toCurrency();
        out.push_back(std::move(row));
    }
    // By group code, then by the name as the sort key upper-cases it.
    std::stable_sort(out.begin(), out.end(), [](const OutgoingRow& a, const OutgoingRow& b) {
        if (a.classe != b.classe)
            return a.classe < b.classe;
        // Names that differ just in case compare equal here and keep the order the statement gave
        // them, which is why the sort has to be stable.
        return a.nome.toUpper() < b.nome.toUpper();
    });
    return out;
}

// General product listing

QString listingStatement(bool byGroup, ListingOrder order)
{
    QString sql = QStringLiteral("SELECT P.CODIGO, P.NOME, P.UNIDADE, P.FORNECEDOR, COALESCE(P.CUSTO, 0) AS CUSTO, "
                                 "COALESCE(P.VALOR, 0) AS VALOR, COALESCE(P.CLASSE, 0) AS CLASSE, "
                                 "COALESCE(T.NOME, '') AS GRUPO "
                                 "FROM PRODUTOS P LEFT JOIN TIPOS T ON T.CODIGO = P.CLASSE");
    if (byGroup)
        sql += QStringLiteral(" WHERE P.CLASSE = :CLASSE");
    // readListing does not sort again, so this clause alone keeps the products of a group together
    // and in the order asked for.
    sql += order == ListingOrder::Codigo ? QStringLiteral(" ORDER BY P.CLASSE, P.CODIGO")
                                         : QStringLiteral(" ORDER BY P.CLASSE, P.NOME, P.CODIGO");
    return sql;
}

std::vector<ListingRow> readListing(fb::Connection& db, int grupo, ListingOrder order)
{
    fb::Params params;
    // Group 0 stands for every group: nothing is bound, and the statement is built without its
    // :CLASSE condition.
    if (grupo != 0)
        params.push_back({QStringLiteral("CLASSE"), grupo});
    std::vector<ListingRow> out;
    for (const fb::Row& r : db.query(listingStatement(grupo != 0, order), params)) {
        ListingRow row;
        row.codigo = text(r.at(0)).trimmed();
        row.nome = text(r.at(1)).trimmed();
        row.unidade = text(r.at(2)).trimmed();
        row.fornecedor = optionalInt(r.at(3));
        row.custo = r.at(4).toCurrency();
        row.valor = r.at(5).toCurrency();
        row.classe = r.at(6).toInt();
        row.grupo = text(r.at(7)).trimmed();
        out.push_back(std::move(row));
    }
    return out;
}

Currency margin(Currency custo, Currency valor)
{
    // This also keeps the divisor below above zero, so just the numerator can be negative, when
    // the price is under the cost.
    if (custo <= Currency() || valor <= Currency())
        return {};
    // (valor / custo - 1) × 100, to four decimals, half away from zero.
    const __int128 num = (__int128(valor.raw()) - custo.raw()) * 100 * Currency::Scale * 2;
    // Both sides are doubled, which leaves the quotient unchanged. For 10,00 to 15,00 the raw
    // values are 100000 and 150000, so num is 100000000000, den is 200000 and q is 500000, which
    // reads as 50,0000.
    const __int128 den = __int128(custo.raw()) * 2;
    __int128 q = num / den;
    const __int128 rest = num % den;
    // Division truncates toward zero and the remainder takes the sign of num, so each direction
    // needs its own step. From 3,00 to 5,00 q is 666666 with a rest of 40000 against a den of
    // 60000, and becomes 666667 (66,6667). From 3,00 to 1,00 the same figures come out negative,
    // and the second branch gives -66,6667.
    if (rest * 2 >= den)
        ++q;
    else if (rest * 2 <= -den)
        --q;
    return Currency::fromRaw(std::int64_t(q));
}

// Products by expiry date

QString expiryStatement(bool onlyPositive)
{
    // The stock at the end of the day: today's balance less what the rows
    // dated after it add, through the ledger's (CODIGO, DATA) index.
    const QString stock = QStringLiteral(
        "(COALESCE((SELECT SUM(S.QUANT) FROM ESTSALDO S WHERE S.CODIGO = P.CODIGO), 0) - "
        "COALESCE((SELECT SUM(COALESCE(E.ENTRADA, 0)) - SUM(COALESCE(E.SAIDA, 0)) FROM ESTFIC E "
        "WHERE E.CODIGO = P.CODIGO AND E.DATA > :DATA_MOVIMENTO), 0))");
    // With a balance of 10 today, and 3 in and 5 out after the date, the later rows add -2, so the
    // stock shown for the date is 12. Products without a matching group are kept and get a fixed
    // group name.
    QString sql = QStringLiteral("SELECT P.CODIGO, P.NOME, P.VALIDADE, COALESCE(P.CUSTO, 0) AS CUSTO, "
                                 "COALESCE(P.CLASSE, 0) AS CLASSE, "
                                 "COALESCE(T.NOME, 'SEM CENTRO DE CUSTO') AS CLASSE_NOME, "
                                 "COALESCE(P.FORNECEDOR, 0) AS FORNECEDOR, COALESCE(F.NOME, '') AS FORNECEDOR_NOME, ")
                  + stock
                  + QStringLiteral(" AS ESTOQUE_ATUAL "
                                   "FROM PRODUTOS P "
                                   "LEFT JOIN TIPOS T ON T.CODIGO = P.CLASSE "
                                   "LEFT JOIN FORNECEDOR F ON F.CODIGO = P.FORNECEDOR "
                                   "WHERE P.VALIDADE BETWEEN :DATA_MINIMA AND :DATA_VERIFICACAO");
    // A WHERE clause cannot use the alias ESTOQUE_ATUAL, so the whole expression is repeated.
    // :DATA_MOVIMENTO then occurs twice in the text, while readExpiry supplies it once by name.
    if (onlyPositive)
        sql += QStringLiteral(" AND ") + stock + QStringLiteral(" > 0");
    sql += QStringLiteral(" ORDER BY 5, P.VALIDADE, P.NOME, P.CODIGO");
    return sql;
}

std::vector<ExpiryRow> readExpiry(fb::Connection& db, const QDate& verificacao, bool onlyPositive)
{
    // One date plays two parts: it is the last expiry date listed, itself included, and the day
    // after which ledger rows are taken back out of the stock. A date before kFirstExpiry makes
    // the range empty and gives no rows.
    const fb::Params params{{QStringLiteral("DATA_MOVIMENTO"), verificacao},
                            {QStringLiteral("DATA_MINIMA"), kFirstExpiry},
                            {QStringLiteral("DATA_VERIFICACAO"), verificacao}};
    std::vector<ExpiryRow> out;
    for (const fb::Row& r : db.query(expiryStatement(onlyPositive), params)) {
        ExpiryRow row;
        row.codigo = text(r.at(0)).trimmed();
        row.nome = text(r.at(1)).trimmed();
        // Never null here, because the BETWEEN condition already leaves out products without an
        // expiry date.
        row.validade = r.at(2).toDate();
        row.custo = r.at(3).toCurrency();
        row.classe = r.at(4).toInt();
        row.classeNome = text(r.at(5)).trimmed();
        row.fornecedor = r.at(6).toInt();
        row.fornecedorNome = text(r.at(7)).trimmed();
        row.estoque = r.at(8).toCurrency();
        out.push_back(std::move(row));
    }
    return out;
}

Currency expiryTotal(Currency estoque, Currency custo)
{
    const __int128 product = __int128(estoque.raw()) * custo.raw(); // eight decimals
    const __int128 scale = Currency::Scale;
    __int128 q = product / scale;
    __int128 rest = product % scale;
    // Turns the truncated quotient into a floor, so that rest lies between 0 and scale - 1 for
    // negative stock too and one rounding test serves both signs.
    if (rest < 0) {
        rest += scale;
        --q;
    }
    // 2,5 × 3,3333 gives q 83332 with a rest of 5000, an exact half; q is even and stays, giving
    // 8,3332. With 3,3335 q is 83337, odd, and goes up to 8,3338. For -2,5 × 3,3333 the floor is
    // -83333, and stepping up gives -8,3332. The parity test compares with 0 because an odd
    // negative q leaves -1, not 1.
    if (rest * 2 > scale || (rest * 2 == scale && (q % 2 != 0)))
        ++q;
    return Currency::fromRaw(std::int64_t(q));
}

// Current stock print

QString stockPrintStatement(bool byGroup)
{
    QString sql = QStringLiteral("SELECT P.CODIGO, P.NOME, COALESCE(P.CUSTO, 0) AS CUSTO, COALESCE(P.VALOR, 0) AS VALOR, "
                                 "P.CLASSE, P.GRADE, P.GRADEROW, P.GRADECOL, COALESCE(T.NOME, '') AS GRUPO, ")
                  + kStockOf
                  + QStringLiteral(" AS ESTGERAL FROM PRODUTOS P LEFT JOIN TIPOS T ON T.CODIGO = P.CLASSE");
    if (byGroup)
        sql += QStringLiteral(" WHERE P.CLASSE = :CLASSE");
    sql += QStringLiteral(" ORDER BY P.CLASSE, P.CODIGO");
    return sql;
}

QString stockPrintCellsStatement(bool byGroup)
{
    // The test on GRADE ignores case and blanks just as readStockPrint does when it sets grade, so
    // both agree on what a grid product is. The inner join means that a grid product without
    // balance rows gets no cells at all.
    QString sql = QStringLiteral("SELECT S.CODIGO, S.GCOL, S.GROW, COALESCE(SUM(S.QUANT), 0) AS QUANT "
                                 "FROM PRODUTOS P INNER JOIN ESTSALDO S ON S.CODIGO = P.CODIGO "
                                 "WHERE UPPER(TRIM(P.GRADE)) = 'S'");
    if (byGroup)
        sql += QStringLiteral(" AND P.CLASSE = :CLASSE");
    // A cell can have several balance rows, the folded one and later deltas, so they are summed
    // into one quantity per column and row.
    sql += QStringLiteral(" GROUP BY S.CODIGO, S.GCOL, S.GROW");
    return sql;
}

StockPrintData readStockPrint(fb::Connection& db, std::optional<int> grupo)
{
    // No value means every product. A 0 would be bound as a group code here, unlike in
    // readListing, where 0 switches the filter off. The same parameters serve both statements
    // below.
    fb::Params params;
    if (grupo)
        params.push_back({QStringLiteral("CLASSE"), *grupo});
    StockPrintData data;
    for (const fb::Row& r : db.query(stockPrintStatement(grupo.has_value()), params)) {
        StockPrintProduct p;
        p.nome = text(r.at(1)).trimmed();
        // The cells statement does not test the name, so data.cells may hold a code that
        // data.products lacks.
        if (p.nome.isEmpty())
            continue;
        p.codigo = text(r.at(0)).trimmed();
        p.custo = r.at(2).toCurrency();
        p.valor = r.at(3).toCurrency();
        p.classe = optionalInt(r.at(4));
        p.grade = text(r.at(5)).trimmed().toUpper() == QLatin1String("S");
        p.gradeRow = text(r.at(6));
        p.gradeCol = text(r.at(7));
        p.grupo = text(r.at(8)).trimmed();
        p.estoque = r.at(9).toCurrency();
        data.products.push_back(std::move(p));
    }
    // Products without a group first, then by group code and product code,
    // whatever the engine's order of empty groups.
    std::stable_sort(data.products.begin(), data.products.end(),
                     [](const StockPrintProduct& a, const StockPrintProduct& b) {
                         const int ga = a.classe.value_or(0), gb = b.classe.value_or(0);
                         if (ga != gb)
                             return ga < gb;
                         // Codes compare as text, so "10" comes before "2".
                         return a.codigo < b.codigo;
                     });
    // The key is trimmed in the same way as a product's codigo, so the cells can be looked up by
    // it. A product's entry appears with its first cell, and a code without cells has no entry.
    for (const fb::Row& r : db.query(stockPrintCellsStatement(grupo.has_value()), params))
        data.cells[text(r.at(0)).trimmed()].push_back({optionalInt(r.at(1)), optionalInt(r.at(2)), r.at(3).toCurrency()});
    return data;
}

// Count sheet

QString countStatement(bool byGroup, CountOrder order)
{
    QString sql = QStringLiteral("SELECT P.CODIGO, P.NOME, P.LOCACAO, P.UNIDADE, P.CLASSE, ") + kStockOf
                  + QStringLiteral(" AS ESTOQUE_ATUAL FROM PRODUTOS P");
    // One group is read through the group's index and put in order here: an
    // ORDER BY on the code would walk the code's index over every product.
    if (byGroup)
        return sql + QStringLiteral(" WHERE P.CLASSE = :CLASSE");
    // readCountSheet sorts the rows again by group, so the engine's order decides just between
    // rows that its comparison finds equal.
    return sql + (order == CountOrder::Codigo ? QStringLiteral(" ORDER BY P.CODIGO")
                                              : QStringLiteral(" ORDER BY P.NOME, P.CODIGO"));
}

std::vector<CountRow> readCountSheet(fb::Connection& db, std::optional<int> grupo, bool onlyWithStock,
                                     CountOrder order)
{
    fb::Params params;
    if (grupo)
        params.push_back({QStringLiteral("CLASSE"), *grupo});
    std::vector<CountRow> out;
    for (const fb::Row& r : db.query(countStatement(grupo.has_value(), order), params)) {
        CountRow row;
        row.estoque = r.at(5).toCurrency();
        // Only a stock of exactly zero is left out; a negative one stays on the sheet to be
        // counted.
        if (onlyWithStock && row.estoque == Currency())
            continue;
        row.codigo = text(r.at(0)).trimmed();
        // The cut comes before the sort, so names that differ only after the 35th character count
        // as equal there and the product code decides.
        row.nome = text(r.at(1)).trimmed().left(35);
        row.locacao = text(r.at(2)).trimmed();
        row.unidade = text(r.at(3)).trimmed();
        // A product without a group gets an empty text, which sorts ahead of every group code.
        row.classe = r.at(4).isNull() ? QString() : QString::number(r.at(4).toInt());
        out.push_back(std::move(row));
    }
    // The sheet is kept in the text order of the group codes, as counters
    // are used to finding it.
    std::stable_sort(out.begin(), out.end(), [order](const CountRow& a, const CountRow& b) {
        if (a.classe != b.classe)
            return a.classe < b.classe;
        // By code, the name is skipped altogether. By name, the comparison is case-sensitive, so
        // "Zinco" comes before "arame", unlike in readOutgoing, which upper-cases first.
        if (order == CountOrder::Alfabetica && a.nome != b.nome)
            return a.nome < b.nome;
        return a.codigo < b.codigo;
    });
    return out;
}

StatementList statements()
{
    using O = ListingOrder;
    using C = CountOrder;
    // Every combination of flags that the builders accept has its entry, so a new flag or order
    // needs its variants added here as well. The two count sheet entries for one group share the
    // same text, since that order is made in memory.
    return {
        {QStringLiteral("stock listings: groups"), kGroups},
        {QStringLiteral("goods out by group: every table and group"), outgoingStatement(false, false)},
        {QStringLiteral("goods out by group: one table"), outgoingStatement(true, false)},
        {QStringLiteral("goods out by group: one group"), outgoingStatement(false, true)},
        {QStringLiteral("goods out by group: one table and group"), outgoingStatement(true, true)},
        {QStringLiteral("product listing: every product by code"), listingStatement(false, O::Codigo)},
        {QStringLiteral("product listing: every product by name"), listingStatement(false, O::Alfabetica)},
        {QStringLiteral("product listing: one group by code"), listingStatement(true, O::Codigo)},
        {QStringLiteral("product listing: one group by name"), listingStatement(true, O::Alfabetica)},
        {QStringLiteral("products by expiry date"), expiryStatement(false)},
        {QStringLiteral("products by expiry date: positive stock"), expiryStatement(true)},
        {QStringLiteral("current stock print: every product"), stockPrintStatement(false)},
        {QStringLiteral("current stock print: one group"), stockPrintStatement(true)},
        {QStringLiteral("current stock print: cells of every grid product"), stockPrintCellsStatement(false)},
        {QStringLiteral("current stock print: cells of one group's grid products"), stockPrintCellsStatement(true)},
        {QStringLiteral("count sheet: every product by code"), countStatement(false, C::Codigo)},
        {QStringLiteral("count sheet: every product by name"), countStatement(false, C::Alfabetica)},
        {QStringLiteral("count sheet: one group by code"), countStatement(true, C::Codigo)},
        {QStringLiteral("count sheet: one group by name"), countStatement(true, C::Alfabetica)},
    };
}

// Holds the address of the function and not its list. Being defined last, it is initialised after
// kGroups and kStockOf, which statements() reads.
const statementregistry::Entry kStatements{"stocklistings", &statements};

} // namespace stocklistings
