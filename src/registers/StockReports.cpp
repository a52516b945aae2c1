/*
 * Builds the SQL of the stock reports, runs it and turns the result rows into report lines. For
 * the balances and the minimum stock, a call without a side first asks nearerSide which stretch of
 * the ledger is shorter, then goes to the overload that takes the side, on to the SQL builder, and
 * last to the function that reads the rows. The card, the entries and the exits have no such
 * choice and go straight from filter to statement to rows. A filter of 0 or an empty code means
 * "all": it drops both the condition from the SQL text and its parameter, so the two must change
 * together. Nothing is kept between calls; the file's shared data are constant SQL fragments.
 */
#include "registers/StockReports.h"

#include "platform/firebird/Connection.h"

#include <algorithm>
#include <limits>

namespace stockreports {
namespace {

// Takes the address of statements() and not its result: this object is built before the SQL
// strings defined below it, so the list can only be asked for once the static objects of this file
// are initialised.
const statementregistry::Entry kStatements{"stock reports", &statements};

// A report on a past day finds each product's stock then from whichever side
// of the day holds fewer rows: today's stock (kept by the ledger's trigger)
// less the rows after the day, or the rows up to the day added from nothing.
// The oldest year then reads about what the latest does; a year in the middle
// of the ledger reads at most half of it.
const QString kStockNow = QStringLiteral("(select coalesce(sum(s.quant), 0) from estsaldo s where s.codigo = p.codigo)");
// The inner coalesce lets a row with only one of the two columns filled still count; null minus a
// number would be null and drop out of the sum. The outer one gives 0 for a product that the left
// join matched with no row. It expects the ledger under the alias e.
const QString kRowsSum = QStringLiteral("coalesce(sum(coalesce(e.entrada, 0) - coalesce(e.saida, 0)), 0)");
// Rows without a date are in today's stock and after no day, so reading
// forward counts them in every opening, as reading back does.
const QString kUndated = QStringLiteral(
    "(select coalesce(sum(coalesce(u.entrada, 0) - coalesce(u.saida, 0)), 0) from estfic u "
    "where u.codigo = p.codigo and u.data is null)");
// The rows up to a day, read from the ledger's first: a bound on the date as
// well as the code, so the index is read between two keys of the product.
const QString kFromTheFirstDay = QStringLiteral("e.data >= date '0001-01-01' and ");

// Opening (before the start), entries and exits (start to end, both days) of
// every product, from its rows of the start date on.
const QString kBalanceSums = kStockNow + QStringLiteral(" - ") + kRowsSum + QStringLiteral(
    " as anterior, "
    "coalesce(sum(case when e.data <= :data_final then e.entrada else 0 end), 0) as entrada, "
    "coalesce(sum(case when e.data <= :data_final then e.saida else 0 end), 0) as saida ");
// The same figures from the rows up to the end date.
const QString kBalanceSumsForward = kUndated + QStringLiteral(
    " + coalesce(sum(case when e.data < :data_inicial then coalesce(e.entrada, 0) - coalesce(e.saida, 0) else 0 end), 0)"
    " as anterior, "
    "coalesce(sum(case when e.data >= :data_inicial then e.entrada else 0 end), 0) as entrada, "
    "coalesce(sum(case when e.data >= :data_inicial then e.saida else 0 end), 0) as saida ");

// Must be used with balanceJoin of the same side, because each text leaves one end of the period
// to the join. Take 50 in stock now, 40 before the period, 20 in and 5 out during it, and 5 out
// afterwards. Reading back, the rows from the start add up to 20 - 5 - 5 = 10, so the opening is
// 50 - 10 = 40. Reading forward, the rows before the start give the same 40.
QString balanceSums(LedgerSide side)
{
    return side == LedgerSide::AfterTheDay ? kBalanceSums : kBalanceSumsForward;
}

// The date bounds stand in the join's own condition, not in a where clause, so a product with
// stock but no rows in the range is still returned with its opening. Each fragment ends in a space
// because the next one is appended directly.
QString balanceJoin(LedgerSide side)
{
    return side == LedgerSide::AfterTheDay
               ? QStringLiteral("left join estfic e on e.codigo = p.codigo and e.data >= :data_inicial ")
               : QStringLiteral("left join estfic e on e.codigo = p.codigo and ") + kFromTheFirstDay +
                     QStringLiteral("e.data <= :data_final ");
}

// Both sides name :data_inicial and :data_final, one in the sums and the other in the join, so the
// caller binds the same two dates either way. :classe is in the text only when oneGroup is set.
// The stock subqueries depend on p.codigo alone, which is grouped, so they may stand beside the
// sums.
QString balanceSql(bool oneGroup, LedgerSide side)
{
    return QStringLiteral("select p.codigo, p.nome, p.referencia, p.classe, p.fornecedor, p.custo, p.medio, ") +
           balanceSums(side) + QStringLiteral("from produtos p ") + balanceJoin(side) +
           (oneGroup ? QStringLiteral("where p.classe = :classe ") : QString()) +
           QStringLiteral("group by p.codigo, p.nome, p.referencia, p.classe, p.fornecedor, p.custo, p.medio "
                          "order by p.classe, p.nome, p.codigo");
}

// The supplier is joined from the left, so a product without one, or with a code that fornecedor
// lacks, stays in the report with an empty name. The filter tests the product's own supplier code,
// and f.nome has to be in the group by because it is selected outside a sum.
QString supplierSql(bool oneSupplier, LedgerSide side)
{
    // A product without rows up to the end sums to nothing and is left out by
    // the balance's own rule, as an inner join of the ledger would.
    return QStringLiteral("select p.codigo, p.nome, p.referencia, p.classe, p.fornecedor, p.custo, p.medio, "
                          "coalesce(f.nome, '') as fornecedor_nome, ") +
           balanceSums(side) + QStringLiteral("from produtos p ") + balanceJoin(side) +
           QStringLiteral("left join fornecedor f on f.codigo = p.fornecedor ") +
           (oneSupplier ? QStringLiteral("where p.fornecedor = :fornecedor ") : QString()) +
           QStringLiteral("group by p.codigo, p.nome, p.referencia, p.classe, p.fornecedor, p.custo, p.medio, f.nome "
                          "order by p.fornecedor, p.nome, p.codigo");
}

// The ledger's first and last day, each read at one end of a date index.
const QString kLedgerDaysSql = QStringLiteral(
    "select (select first 1 a.data from estfic a where a.data >= date '0001-01-01' order by a.data) as primeiro, "
    "(select first 1 z.data from estfic z order by z.data desc) as ultimo from rdb$database");

// The opening balance is today's balance (kept by the ledger's trigger) less
// what the rows from the start date on add, so the card reads the product's
// rows of the period and after it, never its whole history.
const QString kCardSql = QStringLiteral(
    "select 0 as parte, cast(null as date) as data, cast(null as integer) as id, "
    "cast(null as varchar(50)) as historico, "
    "(select coalesce(sum(s.quant), 0) from estsaldo s where s.codigo = :codigo) - "
    "(select coalesce(sum(coalesce(a.entrada, 0) - coalesce(a.saida, 0)), 0) from estfic a "
    "where a.codigo = :codigo and a.data >= :data_inicial) as entrada, "
    "cast(0 as numeric(18,4)) as saida, cast(null as bigint) as nfiscal "
    "from rdb$database "
    "union all "
    "select 1, e.data, e.id, e.historico, e.entrada, e.saida, e.nfiscal "
    "from estfic e where e.codigo = :codigo and e.data between :data_inicial and :data_final "
    "order by 1, 2, 3");

const QString kProductSql = QStringLiteral("select first 1 codigo, nome from produtos where codigo = :codigo");

// Reading back takes the rows strictly after the day and reading forward those up to and including
// it, so movements of the day itself count in the stock on both sides. With 12 in stock now and 5
// in and 3 out after the day, the stock on the day was 12 - 2 = 10.
QString minimumSql(bool oneGroup, bool onlyBelow, LedgerSide side)
{
    // Each product's stock on the day: its stock now less its rows after the
    // day, or its rows up to the day; "below the minimum" is a condition on
    // that figure.
    const bool back = side == LedgerSide::AfterTheDay;
    // One text serves both the selected column and the having clause, so the figure shown and the
    // figure compared with the minimum cannot drift apart. The comparison is in having because it
    // contains a sum.
    const QString stock = (back ? kStockNow + QStringLiteral(" - ") : kUndated + QStringLiteral(" + ")) + kRowsSum;
    return QStringLiteral("select p.codigo, p.nome, p.unidade, p.fornecedor, p.custo, p.classe, "
                          "coalesce(p.minimo, 0) as minimo, coalesce(t.nome, '') as grupo_nome, ") +
           stock +
           QStringLiteral(" as estoque "
                          "from produtos p ") +
           (back ? QStringLiteral("left join estfic e on e.codigo = p.codigo and e.data > :data_estoque ")
                 : QStringLiteral("left join estfic e on e.codigo = p.codigo and ") + kFromTheFirstDay +
                       QStringLiteral("e.data <= :data_estoque ")) +
           QStringLiteral("left join tipos t on t.codigo = p.classe ") +
           (oneGroup ? QStringLiteral("where p.classe = :classe ") : QString()) +
           QStringLiteral("group by p.codigo, p.nome, p.unidade, p.fornecedor, p.custo, p.classe, p.minimo, t.nome ") +
           (onlyBelow ? QStringLiteral("having ") + stock + QStringLiteral(" < coalesce(p.minimo, 0) ") : QString()) +
           QStringLiteral("order by p.classe, p.nome, p.codigo");
}

// The ledger's cost is part of the grouping, so entries of the same product, day and invoice at
// two costs stay on two lines, each valued at its own. It is renamed custo_lancamento because the
// product's custo is selected too. Rows without a date fail the between, and rows whose product is
// not in produtos fall out with the inner join.
QString entriesSql(bool oneInvoice)
{
    return QStringLiteral("select e.codigo, e.nfiscal, e.data, e.custo as custo_lancamento, p.medio, p.custo, p.nome, "
                          "p.classe, coalesce(sum(e.entrada), 0) as entrada "
                          "from estfic e inner join produtos p on p.codigo = e.codigo "
                          "where e.data between :data_inicial and :data_final ") +
           (oneInvoice ? QStringLiteral("and e.nfiscal = :nfiscal ") : QString()) +
           QStringLiteral("group by e.codigo, e.custo, e.nfiscal, e.data, p.medio, p.custo, p.nome, p.classe "
                          "having coalesce(sum(e.entrada), 0) <> 0 "
                          "order by p.classe, p.nome, e.data");
}

// The document number and the full history are both grouping keys, so exits of one product on one
// day are merged only when both agree. Exits that are cancelled by an equal negative exit in the
// same group sum to 0 and are left out by the having clause.
QString exitsSql(bool oneInvoice, bool oneProduct)
{
    return QStringLiteral("select e.codigo, e.nfiscal, e.data, e.historico, p.nome, p.classe, "
                          "coalesce(sum(e.saida), 0) as saida "
                          "from estfic e inner join produtos p on p.codigo = e.codigo "
                          "where e.data between :data_inicial and :data_final ") +
           (oneInvoice ? QStringLiteral("and e.nfiscal = :nfiscal ") : QString()) +
           (oneProduct ? QStringLiteral("and p.codigo = :codigo ") : QString()) +
           QStringLiteral("group by e.codigo, e.nfiscal, e.data, e.historico, p.nome, p.classe "
                          "having coalesce(sum(e.saida), 0) <> 0 "
                          "order by p.classe, p.nome, e.data, e.historico");
}

const QString kGroupsSql = QStringLiteral("select codigo, nome from tipos order by codigo");
const QString kSuppliersSql = QStringLiteral("select codigo, nome from fornecedor order by nome");

// Keeps a null cost apart from a number, so balanceCost and entryCost can pass over it to the next
// candidate.
std::optional<Currency> optionalMoney(const fb::Value& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toCurrency();
}

// Null becomes 0, the value the balance rows use for "no group" and "no supplier"; a stored 0
// reads the same afterwards.
int intOr0(const fb::Value& v)
{
    return v.isNull() ? 0 : v.toInt();
}

QString text(const fb::Row& row, const QString& column)
{
    const fb::Value& v = row[column];
    return v.isNull() ? QString() : v.toString();
}

// Only the case is evened out. The comparison is by character code and not by the rules of a
// language, so "Água" sorts after "Zinco".
QString sortName(const QString& name)
{
    return name.toUpper();
}

} // namespace

// The missing-date test has to come first, since the comparison below it reads through both
// optionals.
std::optional<QString> periodRefusal(const std::optional<QDate>& from, const std::optional<QDate>& to)
{
    if (!from || !to || !from->isValid() || !to->isValid())
        return kDatesMissing;
    if (*to < *from)
        return kDatesOutOfOrder;
    return std::nullopt;
}

// Nothing and 0 mean different things to the caller: nothing is a refusal, 0 is no filter. A typed
// "0" therefore also asks for every document. "3000000000" does not fit the 32-bit conversion and
// is refused like letters are.
std::optional<qint64> invoiceFilter(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// Six is a minimum width, so "1234567" stays whole, while surplus zeros go: "00000123" becomes
// "000123". Text, negative numbers and numbers too long for 64 bits come back trimmed only. Empty
// stays empty, which stockExits takes as every product.
QString productCodeFilter(const QString& typed)
{
    const QString t = typed.trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (t.isEmpty() || !ok)
        return t;
    return n < 0 ? t : QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Only null and zero pass on to the cost; a negative average is used as it is, unlike in
// entryCost. With neither value the cost is 0.
Currency balanceCost(const std::optional<Currency>& medio, const std::optional<Currency>& custo)
{
    if (medio && !medio->isZero())
        return *medio;
    return custo.value_or(Currency());
}

// Rounding happens per line, before any total: 2.5 at 3.333 is 8.3325 and gives 8.33, so three
// such lines total 24.99 and not the 25.00 of their exact sum.
Currency lineValue(Currency quantity, Currency unitCost)
{
    return quantity.multipliedTo(unitCost, 2);
}

// Stock on a past day

LedgerSide nearerSide(const std::optional<QDate>& firstDay, const std::optional<QDate>& lastDay, const QDate& through,
                      const QDate& from)
{
    // Without both ends of the ledger there are no spans to compare, and the dates below could not
    // be read.
    if (!firstDay || !lastDay)
        return LedgerSide::AfterTheDay;
    // Days each side spans inside the ledger; a side outside it reads nothing.
    const qint64 forward = std::max<qint64>(0, firstDay->daysTo(std::min(through, *lastDay)) + 1);
    // For a ledger from 1 January to 31 December 2021 and a period of March, forward spans 1
    // January to 31 March, 90 days, and back spans 1 March to 31 December, 306 days, so the report
    // reads forward. The + 1 counts both end days, and the max turns the negative span of a day
    // outside the ledger into 0.
    const qint64 back = std::max<qint64>(0, std::max(from, *firstDay).daysTo(*lastDay) + 1);
    // Equal spans read back. The choice rests on days and not on counted rows, so it affects how
    // much is read and not the figures.
    return forward < back ? LedgerSide::UpToTheDay : LedgerSide::AfterTheDay;
}

LedgerSide nearerSide(fb::Connection& db, const QDate& through, const QDate& from)
{
    // The statement selects from the one-row table rdb$database, so an empty ledger gives a row
    // with two nulls and not an empty result; both cases end as a missing day.
    const auto row = db.queryFirst(kLedgerDaysSql);
    // Columns are asked for in capitals here and in the readers below, because Firebird folds
    // unquoted names to upper case.
    const auto dayOf = [&row](const char* column) -> std::optional<QDate> {
        if (!row || (*row)[QLatin1String(column)].isNull())
            return std::nullopt;
        return (*row)[QLatin1String(column)].toDate();
    };
    return nearerSide(dayOf("PRIMEIRO"), dayOf("ULTIMO"), through, from);
}

// Balance

std::vector<BalanceRow> balanceRows(const fb::Rows& rows, BalanceOrder order)
{
    std::vector<BalanceRow> out;
    for (const fb::Row& r : rows) {
        BalanceRow b;
        b.anterior = r[QStringLiteral("ANTERIOR")].toCurrency();
        b.entrada = r[QStringLiteral("ENTRADA")].toCurrency();
        b.saida = r[QStringLiteral("SAIDA")].toCurrency();
        // All three must be zero. A product with nothing at the start, 5 in and 5 out is kept, as
        // is one with an opening and no movement.
        if (b.anterior.isZero() && b.entrada.isZero() && b.saida.isZero())
            continue;
        b.codigo = text(r, QStringLiteral("CODIGO"));
        b.nome = text(r, QStringLiteral("NOME"));
        // Tested first because the same reader serves results with different columns:
        // FORNECEDOR_NOME, for one, is selected by the supplier statement and not by the group
        // one.
        if (r.has(QStringLiteral("REFERENCIA")))
            b.referencia = text(r, QStringLiteral("REFERENCIA"));
        b.classe = intOr0(r[QStringLiteral("CLASSE")]);
        b.fornecedor = intOr0(r[QStringLiteral("FORNECEDOR")]);
        if (r.has(QStringLiteral("FORNECEDOR_NOME")))
            b.fornecedorNome = text(r, QStringLiteral("FORNECEDOR_NOME"));
        b.custo = balanceCost(optionalMoney(r[QStringLiteral("MEDIO")]), optionalMoney(r[QStringLiteral("CUSTO")]));
        out.push_back(std::move(b));
    }
    // The supplier report keeps names to 30 characters, and sorts by them.
    if (order == BalanceOrder::BySupplier)
        for (BalanceRow& b : out)
            b.nome = b.nome.left(30);
    // Sorts again although the SQL has an order, since the names are compared here without case
    // and, by supplier, after the cut to 30 characters. The stable sort leaves ties in the
    // statement's order, so names that differ only after the cut still follow their full text, and
    // equal names their code.
    std::stable_sort(out.begin(), out.end(), [order](const BalanceRow& a, const BalanceRow& b) {
        const int ka = order == BalanceOrder::ByGroup ? a.classe : a.fornecedor;
        const int kb = order == BalanceOrder::ByGroup ? b.classe : b.fornecedor;
        if (ka != kb)
            return ka < kb;
        return sortName(a.nome) < sortName(b.nome);
    });
    return out;
}

namespace {

// The balance by group (one or all) or by supplier (one or all): `f.grupo` is
// the group's or the supplier's code, 0 for all.
std::vector<BalanceRow> balance(fb::Connection& db, const BalanceFilter& f, LedgerSide side, BalanceOrder order)
{
    const bool byGroup = order == BalanceOrder::ByGroup;
    fb::Params p{{QStringLiteral("data_inicial"), f.inicio}, {QStringLiteral("data_final"), f.fim}};
    // The same test on f.grupo picks the SQL text below, so :classe or :fornecedor is bound
    // exactly when the statement names it.
    if (f.grupo != 0)
        p.push_back({byGroup ? QStringLiteral("classe") : QStringLiteral("fornecedor"), f.grupo});
    const QString sql = byGroup ? balanceSql(f.grupo != 0, side) : supplierSql(f.grupo != 0, side);
    return balanceRows(db.query(sql, p), order);
}

} // namespace

std::vector<BalanceRow> monthlyBalance(fb::Connection& db, const BalanceFilter& f, LedgerSide side)
{
    return balance(db, f, side, BalanceOrder::ByGroup);
}

std::vector<BalanceRow> monthlyBalance(fb::Connection& db, const BalanceFilter& f)
{
    // The end date is the forward limit and the start date the backward one, because balanceJoin
    // reads up to the end or from the start. Swapping them would not change the balance, only make
    // the choice of side a poor one.
    return monthlyBalance(db, f, nearerSide(db, f.fim, f.inicio));
}

std::vector<BalanceRow> supplierBalance(fb::Connection& db, const BalanceFilter& f, LedgerSide side)
{
    return balance(db, f, side, BalanceOrder::BySupplier);
}

std::vector<BalanceRow> supplierBalance(fb::Connection& db, const BalanceFilter& f)
{
    return supplierBalance(db, f, nearerSide(db, f.fim, f.inicio));
}

// Card

QString cardHistory(const CardLine& line)
{
    // 0 stands for no document, whether the ledger held null or 0.
    if (line.nfiscal == 0)
        return line.historico;
    const QString number = QString::number(line.nfiscal);
    const QString tag = QStringLiteral("NF: ") + number;
    // An invoice posting writes its number into the history ("NF:4455 OBS:...");
    // the tag takes its place, so the number is read once.
    QString rest = line.historico.trimmed();
    // Recognises the prefix in any case and with or without a space after the colon, so "nf: 4455"
    // is matched as well.
    if (rest.startsWith(QStringLiteral("NF:"), Qt::CaseInsensitive)) {
        const QString after = rest.mid(3).trimmed();
        // The digit test keeps a longer number from being taken for this one: with document 4455,
        // the history "NF:44556" begins with 4455 but goes on with a 6, so it is left whole and
        // printed as "NF: 4455 - NF:44556".
        if (after.startsWith(number) && (after.size() == number.size() || !after.at(number.size()).isDigit())) {
            rest = after.mid(number.size()).trimmed();
            return rest.isEmpty() ? tag : tag + QStringLiteral(" - ") + rest;
        }
    }
    return tag + QStringLiteral(" - ") + line.historico;
}

// Adds the period's lines only; the opening is kept apart and joined in saldoFinal. With an
// opening of 10, entries of 20 and exits of 5, the final balance is 25.
Currency Card::totalEntradas() const
{
    Currency t;
    for (const CardLine& l : lines)
        t += l.entrada;
    return t;
}

Currency Card::totalSaidas() const
{
    Currency t;
    for (const CardLine& l : lines)
        t += l.saida;
    return t;
}

Card cardOf(const fb::Rows& rows)
{
    Card card;
    for (const fb::Row& r : rows) {
        // PARTE 0 marks the opening row, which carries its balance in the ENTRADA column and has
        // null for its date. It has to be set aside before the fields of a line are read, or it
        // would be counted among the entries.
        if (r[QStringLiteral("PARTE")].toInt() == 0) {
            card.saldoInicial = r[QStringLiteral("ENTRADA")].toCurrency();
            continue;
        }
        CardLine l;
        l.data = r[QStringLiteral("DATA")].toDate();
        l.historico = text(r, QStringLiteral("HISTORICO"));
        l.entrada = r[QStringLiteral("ENTRADA")].toCurrency();
        l.saida = r[QStringLiteral("SAIDA")].toCurrency();
        l.nfiscal = r[QStringLiteral("NFISCAL")].isNull() ? 0 : r[QStringLiteral("NFISCAL")].toLongLong();
        card.lines.push_back(std::move(l));
    }
    return card;
}

// Each parameter is given once by name although the statement uses :codigo three times and
// :data_inicial twice. An end before the start gives a card with its opening and no lines, so the
// order of the dates is for the caller to check.
Card movementCard(fb::Connection& db, const CardFilter& f)
{
    return cardOf(db.query(kCardSql, {{QStringLiteral("codigo"), f.codigo},
                                      {QStringLiteral("data_inicial"), f.inicio},
                                      {QStringLiteral("data_final"), f.fim}}));
}

// The code is not padded as productCodeFilter does it: "123" is searched as "123" and not as
// "000123". An empty entry returns nothing without a query, the same answer as an unknown code.
std::optional<ProductName> findProduct(fb::Connection& db, const QString& typed)
{
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    const auto row = db.queryFirst(kProductSql, {{QStringLiteral("codigo"), code}});
    if (!row)
        return std::nullopt;
    return ProductName{text(*row, QStringLiteral("CODIGO")), text(*row, QStringLiteral("NOME"))};
}

// Minimum stock

std::vector<MinimumRow> minimumRows(const fb::Rows& rows)
{
    std::vector<MinimumRow> out;
    out.reserve(rows.size());
    for (const fb::Row& r : rows) {
        MinimumRow m;
        m.codigo = text(r, QStringLiteral("CODIGO"));
        m.nome = text(r, QStringLiteral("NOME"));
        m.unidade = text(r, QStringLiteral("UNIDADE"));
        m.fornecedor = intOr0(r[QStringLiteral("FORNECEDOR")]);
        // Unlike in the balance, a null group stays empty and does not become 0, so products
        // without a group sort apart from a group whose code is 0.
        if (!r[QStringLiteral("CLASSE")].isNull())
            m.classe = r[QStringLiteral("CLASSE")].toInt();
        m.grupoNome = text(r, QStringLiteral("GRUPO_NOME"));
        m.estoque = r[QStringLiteral("ESTOQUE")].toCurrency();
        m.minimo = r[QStringLiteral("MINIMO")].toCurrency();
        m.custo = r[QStringLiteral("CUSTO")].toCurrency();
        out.push_back(std::move(m));
    }
    // The group code is sorted as text, as the listing always has: 10 before 2.
    const auto key = [](const MinimumRow& m) { return m.classe ? QString::number(*m.classe) : QString(); };
    // Groups 2 and 10 and a product without a group come out as none, "10", "2". Names are
    // compared here with regard to case, unlike in the balance, so "Zinco" comes before "abacate".
    std::stable_sort(out.begin(), out.end(), [&key](const MinimumRow& a, const MinimumRow& b) {
        const QString ka = key(a), kb = key(b);
        if (ka != kb)
            return ka < kb;
        return a.nome < b.nome;
    });
    return out;
}

std::vector<MinimumRow> minimumStock(fb::Connection& db, const MinimumFilter& f, LedgerSide side)
{
    fb::Params p{{QStringLiteral("data_estoque"), f.data}};
    // The group is the only optional parameter; the "below minimum" condition compares two figures
    // inside the statement and binds nothing.
    if (f.grupo != 0)
        p.push_back({QStringLiteral("classe"), f.grupo});
    return minimumRows(db.query(minimumSql(f.grupo != 0, f.onlyBelow, side), p));
}

std::vector<MinimumRow> minimumStock(fb::Connection& db, const MinimumFilter& f)
{
    // Reading back starts the day after, because minimumSql then takes only rows later than the
    // day. For 31 March the choice is between the rows up to 31 March and those from 1 April on. A
    // day at or past the end of the ledger spans nothing backwards, so today's stock answers
    // alone.
    return minimumStock(db, f, nearerSide(db, f.data, f.data.addDays(1)));
}

// Entries and exits

Currency entryCost(std::optional<double> ledgerCost, const std::optional<Currency>& medio,
                   const std::optional<Currency>& custo)
{
    // Tested twice, before and after the conversion: a tiny cost such as 0.00001 is above 0 as a
    // double but becomes 0 at four decimals, and the line then takes the product's average cost.
    if (ledgerCost && *ledgerCost > 0) {
        const fb::Value v(*ledgerCost);
        const Currency c = v.toCurrency();
        if (c > Currency())
            return c;
    }
    if (medio && *medio > Currency())
        return *medio;
    if (custo && *custo > Currency())
        return *custo;
    return {};
}

std::vector<EntryRow> entryRows(const fb::Rows& rows)
{
    std::vector<EntryRow> out;
    out.reserve(rows.size());
    for (const fb::Row& r : rows) {
        EntryRow e;
        e.codigo = text(r, QStringLiteral("CODIGO"));
        e.nome = text(r, QStringLiteral("NOME"));
        e.data = r[QStringLiteral("DATA")].toDate();
        e.nfiscal = r[QStringLiteral("NFISCAL")].isNull() ? 0 : r[QStringLiteral("NFISCAL")].toLongLong();
        e.entrada = r[QStringLiteral("ENTRADA")].toCurrency();
        // The ledger's cost is read as a double, unlike the product's two costs, and only
        // entryCost turns it into money. Null becomes nothing, so the choice moves on to the
        // product.
        const fb::Value& ledger = r[QStringLiteral("CUSTO_LANCAMENTO")];
        e.custo = entryCost(ledger.isNull() ? std::nullopt : std::optional<double>(ledger.toDouble()),
                            optionalMoney(r[QStringLiteral("MEDIO")]), optionalMoney(r[QStringLiteral("CUSTO")]));
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<EntryRow> stockEntries(fb::Connection& db, const MovementFilter& f)
{
    fb::Params p{{QStringLiteral("data_inicial"), f.inicio}, {QStringLiteral("data_final"), f.fim}};
    // Decides with the same test as the call to entriesSql below. f.codigo is not looked at here;
    // it narrows the exits only.
    if (f.nfiscal != 0)
        p.push_back({QStringLiteral("nfiscal"), f.nfiscal});
    return entryRows(db.query(entriesSql(f.nfiscal != 0), p));
}

std::vector<ExitRow> exitRows(const fb::Rows& rows)
{
    std::vector<ExitRow> out;
    out.reserve(rows.size());
    for (const fb::Row& r : rows) {
        ExitRow x;
        x.codigo = text(r, QStringLiteral("CODIGO"));
        x.nome = text(r, QStringLiteral("NOME"));
        x.data = r[QStringLiteral("DATA")].toDate();
        // The cut comes after the SQL has grouped by the full history, so two lines may show the
        // same 30 characters and still be different exits; they are not merged.
        x.historico = text(r, QStringLiteral("HISTORICO")).left(kExitHistoryLength);
        x.saida = r[QStringLiteral("SAIDA")].toCurrency();
        out.push_back(std::move(x));
    }
    return out;
}

std::vector<ExitRow> stockExits(fb::Connection& db, const MovementFilter& f)
{
    fb::Params p{{QStringLiteral("data_inicial"), f.inicio}, {QStringLiteral("data_final"), f.fim}};
    if (f.nfiscal != 0)
        p.push_back({QStringLiteral("nfiscal"), f.nfiscal});
    // The code is matched exactly as given, so a typed one has to go through productCodeFilter
    // beforehand to get its leading zeros.
    if (!f.codigo.isEmpty())
        p.push_back({QStringLiteral("codigo"), f.codigo});
    return exitRows(db.query(exitsSql(f.nfiscal != 0, !f.codigo.isEmpty()), p));
}

// Choices

std::vector<Choice> groupChoices(fb::Connection& db, int digits, const QString& separator)
{
    std::vector<Choice> out{{QString(digits, QLatin1Char('0')) + separator + QStringLiteral("Todos"), 0}};
    for (const fb::Row& r : db.query(kGroupsSql)) {
        const int code = intOr0(r[QStringLiteral("CODIGO")]);
        // The width is a minimum, so a code longer than `digits` is shown whole. The name is
        // appended after arg() has run, so a "%1" inside a name stays plain text.
        out.push_back({QStringLiteral("%1").arg(code, digits, 10, QLatin1Char('0')) + separator +
                           text(r, QStringLiteral("NOME")),
                       code});
    }
    return out;
}

std::vector<Choice> supplierChoices(fb::Connection& db)
{
    std::vector<Choice> out{{QStringLiteral("00000 - Todos"), 0}};
    for (const fb::Row& r : db.query(kSuppliersSql)) {
        const int code = intOr0(r[QStringLiteral("CODIGO")]);
        out.push_back({QStringLiteral("%1 - ").arg(code, 5, 10, QLatin1Char('0')) + text(r, QStringLiteral("NOME")),
                       code});
    }
    return out;
}

// Lists each text the builders can give, with every combination of their flags and both ledger
// sides, beside the fixed statements. A new flag or statement needs its own entries here, since
// nothing derives them from the builders.
StatementList statements()
{
    return {
        {QStringLiteral("stock reports: balance of every group"), balanceSql(false, LedgerSide::AfterTheDay)},
        {QStringLiteral("stock reports: balance of one group"), balanceSql(true, LedgerSide::AfterTheDay)},
        {QStringLiteral("stock reports: balance of every supplier"), supplierSql(false, LedgerSide::AfterTheDay)},
        {QStringLiteral("stock reports: balance of one supplier"), supplierSql(true, LedgerSide::AfterTheDay)},
        {QStringLiteral("stock reports: movement card"), kCardSql},
        {QStringLiteral("stock reports: card product"), kProductSql},
        {QStringLiteral("stock reports: minimum of every group"), minimumSql(false, false, LedgerSide::AfterTheDay)},
        {QStringLiteral("stock reports: below minimum of every group"), minimumSql(false, true, LedgerSide::AfterTheDay)},
        {QStringLiteral("stock reports: minimum of one group"), minimumSql(true, false, LedgerSide::AfterTheDay)},
        {QStringLiteral("stock reports: below minimum of one group"), minimumSql(true, true, LedgerSide::AfterTheDay)},
        {QStringLiteral("stock reports: balance of every group, read forward"), balanceSql(false, LedgerSide::UpToTheDay)},
        {QStringLiteral("stock reports: balance of one group, read forward"), balanceSql(true, LedgerSide::UpToTheDay)},
        {QStringLiteral("stock reports: balance of every supplier, read forward"), supplierSql(false, LedgerSide::UpToTheDay)},
        {QStringLiteral("stock reports: balance of one supplier, read forward"), supplierSql(true, LedgerSide::UpToTheDay)},
        {QStringLiteral("stock reports: minimum of every group, read forward"), minimumSql(false, false, LedgerSide::UpToTheDay)},
        {QStringLiteral("stock reports: below minimum of every group, read forward"),
         minimumSql(false, true, LedgerSide::UpToTheDay)},
        {QStringLiteral("stock reports: minimum of one group, read forward"), minimumSql(true, false, LedgerSide::UpToTheDay)},
        {QStringLiteral("stock reports: below minimum of one group, read forward"),
         minimumSql(true, true, LedgerSide::UpToTheDay)},
        {QStringLiteral("stock reports: ledger's first and last day"), kLedgerDaysSql},
        {QStringLiteral("stock reports: entries"), entriesSql(false)},
        {QStringLiteral("stock reports: entries of one invoice"), entriesSql(true)},
        {QStringLiteral("stock reports: exits"), exitsSql(false, false)},
        {QStringLiteral("stock reports: exits of one document"), exitsSql(true, false)},
        {QStringLiteral("stock reports: exits of one product"), exitsSql(false, true)},
        {QStringLiteral("stock reports: exits of one document and product"), exitsSql(true, true)},
        {QStringLiteral("stock reports: groups"), kGroupsSql},
        {QStringLiteral("stock reports: suppliers"), kSuppliersSql},
    };
}

} // namespace stockreports
