/*
 * Keeps customers' titles and current-account entries in RECARQ, where a NULL BAIXA means open and
 * a date there means settled. Titles come from a sale, from hand entry or as the rest of a partly
 * paid one; `settleTitle` closes them, and the totals and balances are summed from the rows at
 * each call. Functions taking a Transaction join the caller's unit of work, while `addHandTitle`
 * and `postAccountEntry` open their own and can check afterwards whether the row was stored. The
 * title readers share one column list, which `titleOf` decodes by position.
 */
#include "store/Receivables.h"

#include "platform/firebird/Connection.h"
#include "platform/firebird/LostCommit.h"

namespace receivables {

namespace {

// Strictly before today, so a title due today is not counted here, though it is in
// `kOverdueToday`. A NULL VENCIMENTO fails the comparison and is left out.
const QString kOverdue = QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) AS DEBX FROM RECARQ "
                                        "WHERE VENCIMENTO < :HOJE AND CODIGO = :CODIGO AND BAIXA IS NULL");
const QString kInsertSaleTitle =
    QStringLiteral("insert into RECARQ (ID, DUPLICATA, HORA, CODIGO, NOME, EMISSAO, VENCIMENTO, VENDEDOR, "
                   "BAIXA, VALOR, TERMINAL, CAIXA, NFISCAL) values (:ID, :DUPLICATA, :HORA, :CODIGO, :NOME, "
                   ":EMISSAO, :VENCIMENTO, :VENDEDOR, :BAIXA, :VALOR, :TERMINAL, :CAIXA, :NFISCAL)");
// Invoice number, register and terminal together pick out the sale. BAIXA is not tested, so its
// settled titles go as well as the open ones.
const QString kDeleteSaleTitles =
    QStringLiteral("delete from RECARQ where NFISCAL = :NOTA and CAIXA = :CAIXA and TERMINAL = :TERMINAL");
const QString kDeleteRegisterTitles =
    QStringLiteral("delete from RECARQ where TERMINAL = :TERMINAL and CAIXA = :CAIXA");

// Fixed at compile time: statements other files build at start-up read it too.
constexpr char kTitleColumns[] = "ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO, BANCO, "
                                 "VENDEDOR, CAIXA, TERMINAL, NFISCAL from RECARQ ";
// Should several titles share a number, the lowest ID wins. `ID + 0` keeps Firebird from walking
// the ID index for that order, which could mean passing over much of the table before meeting the
// number.
const QString kTitleByNumber = QStringLiteral("select first 1 ") + QLatin1String(kTitleColumns) +
                               QStringLiteral("where DUPLICATA = :DUPLICATA order by ID + 0");
const QString kTitleById = titleStatement(QStringLiteral("where ID = :ID"));
// DUPLICATA is text, so the order is by characters, not by numeric value. The expression keeps an
// index on DUPLICATA from being used for the sort, leaving the customer's condition to choose the
// rows.
const QString kOpenByNumber =
    titleStatement(QStringLiteral("where CODIGO = :CODIGO and BAIXA is null order by DUPLICATA || ''"));
const QString kOpenByDue =
    titleStatement(QStringLiteral("where CODIGO = :CODIGO and BAIXA is null order by VENCIMENTO, ID"));
// VALOR1 keeps the title's first amount: the right-hand VALOR is the one before this settlement.
const QString kSettleColumns =
    QStringLiteral("update RECARQ set BAIXA = :BAIXA, CAIXABAIXA = :CAIXABAIXA, TERMINALBAIXA = :TERMINALBAIXA, "
                   "VALOR1 = case when VALOR1 is null or VALOR1 = 0 then VALOR else VALOR1 end, "
                   "VALOR = :VALOR, VALOR3 = :VALOR, FPAGTO = :FPAGTO");
// The BAIXA test makes settling a one-time step: a second attempt, from this terminal or another,
// matches no row and leaves the first settlement's values alone.
const QString kSettleWhere = QStringLiteral(" where ID = :ID and BAIXA is null");
const QString kSettle = kSettleColumns + QStringLiteral(", JUROS = :JUROS") + kSettleWhere;
// A title settled without interest of its own keeps JUROS as it was.
const QString kSettleKeepingInterest = kSettleColumns + kSettleWhere;
// `:VENCIMENTO` is bound to both EMISSAO and VENCIMENTO, so the new title is issued on the due
// date it inherits, not on the day of payment.
const QString kInsertComplement =
    QStringLiteral("insert into RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, VALOR, VENDEDOR, CAIXA, "
                   "TERMINAL, NFISCAL) values (:ID, :DUPLICATA, :CODIGO, :NOME, :VENCIMENTO, :VENCIMENTO, :VALOR, "
                   ":VENDEDOR, :CAIXA, :TERMINAL, :NFISCAL)");
const QString kInsertHandTitle =
    QStringLiteral("insert into RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, VALOR, VENDEDOR) "
                   "values (:ID, :DUPLICATA, :CODIGO, :NOME, :EMISSAO, :VENCIMENTO, :VALOR, :VENDEDOR)");
// Together with `kOverdueToday` this splits a customer's open titles at today without overlap:
// with today the 10th, one due on the 10th is overdue and one due on the 11th is still to fall. An
// open title without a due date is in neither sum.
const QString kToFall = QStringLiteral("select coalesce(sum(VALOR), 0) from RECARQ "
                                       "where CODIGO = :CODIGO and BAIXA is null and VENCIMENTO > :HOJE");
const QString kOverdueToday = QStringLiteral("select coalesce(sum(VALOR), 0) from RECARQ "
                                             "where CODIGO = :CODIGO and BAIXA is null and VENCIMENTO <= :HOJE");

// Takes open rows and those without a due date, which is how `postAccountEntry` writes credits; a
// title with a due date drops out once settled. The left join keeps rows whose FPAGTO is NULL or
// matches no FORMAPAGA row, with an empty FORMA.
const QString kAccountStatement =
    QStringLiteral("select R.ID, R.NFISCAL, R.CAIXA, R.TERMINAL, R.EMISSAO, R.VENCIMENTO, R.BAIXA, R.NOME, R.VALOR, "
                   "coalesce(F.NOME, '') as FORMA from RECARQ R left join FORMAPAGA F on F.CD = R.FPAGTO "
                   "where R.CODIGO = :CODIGO and (R.BAIXA is null or R.VENCIMENTO is null) order by R.EMISSAO, R.ID");
// Same rows as `kAccountStatement`, so the balance agrees with the lines listed: open rows add,
// settled ones subtract. An open debit of 100.00 and a credit of 30.00 give 70.00 owed; a negative
// result is in the customer's favour.
const QString kAccountBalance =
    QStringLiteral("select coalesce(sum(case when BAIXA is null then VALOR else -VALOR end), 0) from RECARQ "
                   "where CODIGO = :CODIGO and (BAIXA is null or VENCIMENTO is null)");
// Compares with VALOR3 because settling writes the received amount there. Only the presence of a
// row matters, hence the constant 1 as its single column.
const QString kSettlementStored =
    QStringLiteral("select first 1 1 from RECARQ where ID = :ID and BAIXA = :BAIXA and CAIXABAIXA = :CAIXABAIXA "
                   "and TERMINALBAIXA = :TERMINALBAIXA and VALOR3 = :VALOR");
const QString kRowStored = QStringLiteral("select first 1 1 from RECARQ where ID = :ID");
const QString kNumberTaken = QStringLiteral("select first 1 ID from RECARQ where DUPLICATA = :DUPLICATA");
// A credit is settled on this register and terminal (what the closing lists);
// a debit is open, due on its date, and keeps the terminal it was posted at.
const QString kInsertAccountEntry =
    QStringLiteral("insert into RECARQ (ID, DUPLICATA, EMISSAO, VENCIMENTO, BAIXA, CAIXABAIXA, TERMINALBAIXA, VALOR, "
                   "TERMINAL, CODIGO, NOME, FPAGTO, HORA) values (:ID, :DUPLICATA, :EMISSAO, :VENCIMENTO, :BAIXA, "
                   ":CAIXABAIXA, :TERMINALBAIXA, :VALOR, :TERMINAL, :CODIGO, :NOME, :FPAGTO, :HORA)");
// Numbers typed by hand are never bare digits, but older data may hold some.
constexpr int kNumberTries = 100;

// The inserts that follow cut NOME to this many characters, so a longer name is stored shortened.
constexpr int kNameLength = 39;

// Keeps NULL apart from a real date, which matters most for BAIXA, where it tells an open title
// from a settled one.
std::optional<QDate> dateOf(const fb::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional(v.toDate());
}

// The positions follow `kTitleColumns`. A column added anywhere but at the end of that list shifts
// those after it, and the indices here must move with it.
Title titleOf(const fb::Row& r)
{
    Title t;
    t.id = r.at(0).toLongLong();
    t.duplicata = r.at(1).toString();
    t.codigo = r.at(2).toInt();
    t.nome = r.at(3).toString();
    t.emissao = dateOf(r.at(4));
    t.vencimento = dateOf(r.at(5));
    t.baixa = dateOf(r.at(6));
    t.valor = r.at(7).toCurrency();
    t.juros = r.at(8).toCurrency();
    t.tipo = r.at(9).toInt();
    t.banco = r.at(10).toString();
    t.vendedor = r.at(11).toInt();
    t.caixa = r.at(12).toInt();
    t.terminal = r.at(13).toInt();
    t.nfiscal = r.at(14).toLongLong();
    return t;
}

fb::Value dateValue(const std::optional<QDate>& d)
{
    return d ? fb::Value(*d) : fb::Value::null();
}

} // namespace

// Titles due today are not yet debt here, whereas `customerTotals` counts them as overdue.
Currency overdueDebt(fb::Connection& main, int customer, const QDate& today)
{
    const auto row = main.queryFirst(kOverdue, {{QStringLiteral("HOJE"), today}, {QStringLiteral("CODIGO"), customer}});
    return row ? row->at(0).toCurrency() : Currency();
}

// `where` is appended as it stands after the table name, so it must bring its own "where" keyword
// and may carry an "order by" too. Values belong in named parameters passed to `readTitles`, not
// in this text.
QString titleStatement(const QString& where)
{
    return QStringLiteral("select ") + QLatin1String(kTitleColumns) + where;
}

// The SQL must select the columns of `kTitleColumns` in their order, as a statement built by
// `titleStatement` does; otherwise `titleOf` would read the wrong fields.
std::vector<Title> readTitles(fb::Connection& main, const QString& sql, const fb::Params& params)
{
    std::vector<Title> out;
    main.forEach(sql, params, [&](const fb::Row& r) { out.push_back(titleOf(r)); });
    return out;
}

std::vector<Title> openTitles(fb::Connection& main, int customer, TitleOrder order)
{
    return readTitles(main, order == TitleOrder::ByDue ? kOpenByDue : kOpenByNumber,
                      {{QStringLiteral("CODIGO"), customer}});
}

// Form padded to two digits, a dot, then the ID padded to nine: form 3 and ID 1234 give
// "03.000001234". The widths are minimums, so a larger number lengthens the result and is not cut.
// `complementaryNumber` relies on the form standing in the first two characters.
QString titleNumber(int form, std::int64_t id)
{
    return QStringLiteral("%1.%2").arg(form, 2, 10, QLatin1Char('0')).arg(qlonglong(id), 9, 10, QLatin1Char('0'));
}

std::int64_t insertSaleTitle(fb::Transaction& t, const SaleTitle& title)
{
    // Drawn before the insert because the title's number is made from it.
    const std::int64_t id = t.nextValue(QStringLiteral("RECARQ"));
    t.execute(kInsertSaleTitle,
              {{QStringLiteral("ID"), id},
               {QStringLiteral("DUPLICATA"), titleNumber(title.form, id)},
               {QStringLiteral("HORA"), title.hora},
               {QStringLiteral("CODIGO"), title.codigo},
               {QStringLiteral("NOME"), title.nome.left(kNameLength)},
               {QStringLiteral("EMISSAO"), title.emissao},
               {QStringLiteral("VENCIMENTO"), title.vencimento},
               {QStringLiteral("VENDEDOR"), title.vendedor},
               {QStringLiteral("BAIXA"), title.baixa ? fb::Value(*title.baixa) : fb::Value::null()},
               {QStringLiteral("VALOR"), title.valor},
               {QStringLiteral("TERMINAL"), title.terminal},
               {QStringLiteral("CAIXA"), title.caixa},
               {QStringLiteral("NFISCAL"), title.nfiscal}});
    return id;
}

// Returns how many rows went; 0 means the sale had no titles, which is not treated as an error.
int deleteSaleTitles(fb::Transaction& t, std::int64_t nota, int caixa, int terminal)
{
    return t.execute(kDeleteSaleTitles, {{QStringLiteral("NOTA"), nota},
                                         {QStringLiteral("CAIXA"), caixa},
                                         {QStringLiteral("TERMINAL"), terminal}});
}

// Not limited to one sale or date: every title carrying this register and terminal goes, open or
// settled.
int deleteRegisterTitles(fb::Transaction& t, int caixa, int terminal)
{
    return t.execute(kDeleteRegisterTitles, {{QStringLiteral("CAIXA"), caixa}, {QStringLiteral("TERMINAL"), terminal}});
}

std::optional<Title> titleByNumber(fb::Connection& main, const QString& duplicata)
{
    const auto row = main.queryFirst(kTitleByNumber, {{QStringLiteral("DUPLICATA"), duplicata}});
    return row ? std::optional(titleOf(*row)) : std::nullopt;
}

// Reads inside the caller's transaction, so it sees that transaction's own uncommitted changes,
// unlike `titleByNumber`, which goes through the connection.
std::optional<Title> titleById(fb::Transaction& t, std::int64_t id)
{
    const auto row = t.queryFirst(kTitleById, {{QStringLiteral("ID"), id}});
    return row ? std::optional(titleOf(*row)) : std::nullopt;
}

// True only when exactly one row was updated; false means the ID is unknown or the title was
// already settled, and nothing was written. For a title of 100.00 with 60.00 received and VALOR1
// still empty, VALOR1 becomes 100.00 while VALOR and VALOR3 become 60.00. The missing 40.00 is not
// posted here: that takes `insertComplementaryTitle`, in the same transaction if both must stand
// or fall together.
bool settleTitle(fb::Transaction& t, const Settlement& s)
{
    // Absent and zero interest differ: absent leaves JUROS untouched, while an engaged zero
    // overwrites it with 0. The two statements are otherwise the same.
    if (!s.juros)
        return t.execute(kSettleKeepingInterest, {{QStringLiteral("BAIXA"), s.baixa},
                                                  {QStringLiteral("CAIXABAIXA"), s.caixaBaixa},
                                                  {QStringLiteral("TERMINALBAIXA"), s.terminalBaixa},
                                                  {QStringLiteral("VALOR"), s.received},
                                                  {QStringLiteral("FPAGTO"), s.fpagto},
                                                  {QStringLiteral("ID"), s.id}}) == 1;
    return t.execute(kSettle, {{QStringLiteral("BAIXA"), s.baixa},
                               {QStringLiteral("CAIXABAIXA"), s.caixaBaixa},
                               {QStringLiteral("TERMINALBAIXA"), s.terminalBaixa},
                               {QStringLiteral("VALOR"), s.received},
                               {QStringLiteral("JUROS"), *s.juros},
                               {QStringLiteral("FPAGTO"), s.fpagto},
                               {QStringLiteral("ID"), s.id}}) == 1;
}

// Asks whether this very settlement is in the table, not merely whether the title is closed: one
// made at another register or terminal, on another date or for another amount does not match.
// JUROS and FPAGTO are not compared.
bool settlementStored(fb::Connection& main, const Settlement& s)
{
    return main
        .queryFirst(kSettlementStored, {{QStringLiteral("ID"), s.id},
                                        {QStringLiteral("BAIXA"), s.baixa},
                                        {QStringLiteral("CAIXABAIXA"), s.caixaBaixa},
                                        {QStringLiteral("TERMINALBAIXA"), s.terminalBaixa},
                                        {QStringLiteral("VALOR"), s.received}})
        .has_value();
}

// Keeps the form digits of the settled title and replaces the rest: "03.000001234" with n = 57
// gives "03-0000057". The dash sets it apart from the dotted numbers of `titleNumber`. Seven
// digits is a minimum width, so a larger n is written whole.
QString complementaryNumber(const QString& settled, std::int64_t n)
{
    return settled.left(2) + u'-' + QStringLiteral("%1").arg(qlonglong(n), 7, 10, QLatin1Char('0'));
}

// `settled` should be the title as read before payment: customer, seller, due date and the sale's
// register, terminal and invoice number are copied from it, so `deleteSaleTitles` finds the
// complement along with the sale's other titles. The amount is `rest` exactly as given, with no
// check against the title's own.
QString insertComplementaryTitle(fb::Transaction& t, const Title& settled, const Currency& rest)
{
    const std::int64_t id = t.nextValue(QStringLiteral("RECARQ"));
    const QString number = complementaryNumber(settled.duplicata, id);
    t.execute(kInsertComplement, {{QStringLiteral("ID"), id},
                                  {QStringLiteral("DUPLICATA"), number},
                                  {QStringLiteral("CODIGO"), settled.codigo},
                                  {QStringLiteral("NOME"), settled.nome.left(kNameLength)},
                                  {QStringLiteral("VENCIMENTO"), dateValue(settled.vencimento)},
                                  {QStringLiteral("VALOR"), rest},
                                  {QStringLiteral("VENDEDOR"), settled.vendedor},
                                  {QStringLiteral("CAIXA"), settled.caixa},
                                  {QStringLiteral("TERMINAL"), settled.terminal},
                                  {QStringLiteral("NFISCAL"), settled.nfiscal}});
    return number;
}

// DUPLICATA is stored as given and not checked for being in use; if it repeats, `titleByNumber`
// returns the title with the lowest ID.
std::int64_t insertHandTitle(fb::Transaction& t, const HandTitle& title)
{
    const std::int64_t id = t.nextValue(QStringLiteral("RECARQ"));
    t.execute(kInsertHandTitle, {{QStringLiteral("ID"), id},
                                 {QStringLiteral("DUPLICATA"), title.duplicata},
                                 {QStringLiteral("CODIGO"), title.codigo},
                                 {QStringLiteral("NOME"), title.nome.left(kNameLength)},
                                 {QStringLiteral("EMISSAO"), title.emissao},
                                 {QStringLiteral("VENCIMENTO"), title.vencimento},
                                 {QStringLiteral("VALOR"), title.valor},
                                 {QStringLiteral("VENDEDOR"), title.vendedor}});
    return id;
}

std::int64_t addHandTitle(fb::Connection& main, const HandTitle& title)
{
    // Lives outside the transaction's lambda because the check needs the ID drawn inside it: when
    // the outcome of the commit is in doubt, a row with that ID shows that the title was stored.
    std::int64_t id = 0;
    fb::writeConfirmingLostCommit(
        main, [&] { main.inTransaction([&](fb::Transaction& t) { id = insertHandTitle(t, title); }); },
        [&](fb::Connection& c) { return c.queryFirst(kRowStored, {{QStringLiteral("ID"), id}}).has_value(); },
        kHandTitleOutcomeUnknown);
    return id;
}

CustomerTotals customerTotals(fb::Connection& main, int customer, const QDate& today)
{
    const fb::Params p{{QStringLiteral("CODIGO"), customer}, {QStringLiteral("HOJE"), today}};
    CustomerTotals out;
    // An aggregate without GROUP BY always yields one row, so the result is dereferenced untested;
    // for a customer without titles, coalesce turns the NULL sum into zero.
    out.toFall = main.queryFirst(kToFall, p)->at(0).toCurrency();
    out.overdue = main.queryFirst(kOverdueToday, p)->at(0).toCurrency();
    return out;
}

std::vector<AccountLine> accountStatement(fb::Connection& main, int customer)
{
    std::vector<AccountLine> out;
    main.forEach(kAccountStatement, {{QStringLiteral("CODIGO"), customer}}, [&](const fb::Row& r) {
        AccountLine l;
        l.id = r.at(0).toLongLong();
        // NULL is expected in these columns: a credit from `postAccountEntry`, for one, is stored
        // without a TERMINAL. It is shown as 0.
        l.nfiscal = r.at(1).isNull() ? 0 : r.at(1).toLongLong();
        l.caixa = r.at(2).isNull() ? 0 : r.at(2).toInt();
        l.terminal = r.at(3).isNull() ? 0 : r.at(3).toInt();
        l.emissao = dateOf(r.at(4));
        l.vencimento = dateOf(r.at(5));
        l.baixa = dateOf(r.at(6));
        l.nome = r.at(7).toString();
        l.valor = r.at(8).isNull() ? Currency() : r.at(8).toCurrency();
        l.forma = r.at(9).toString();
        out.push_back(std::move(l));
    });
    return out;
}

Currency accountBalance(fb::Connection& main, int customer)
{
    return main.queryFirst(kAccountBalance, {{QStringLiteral("CODIGO"), customer}})->at(0).toCurrency();
}

// The same sum seen from inside a transaction, so that `postAccountEntry` can take the balance and
// insert its entry as one unit.
Currency accountBalance(fb::Transaction& t, int customer)
{
    return t.queryFirst(kAccountBalance, {{QStringLiteral("CODIGO"), customer}})->at(0).toCurrency();
}

// Posts a debit or credit to the customer's current account and returns its ID with the balance
// before it. That balance is read ahead of the insert, so the entry itself is not in it: the new
// balance is the previous one plus `valor` for a debit, or minus `valor` for a credit.
PostedEntry postAccountEntry(fb::Connection& main, const AccountEntry& e)
{
    PostedEntry posted;
    const auto work = [&](fb::Transaction& t) {
        // Read here, so a posting made meanwhile at another terminal is counted.
        posted.previousBalance = accountBalance(t, e.codigo);
        std::int64_t id = 0;
        // The entry's number is its own ID in bare digits, so an older title already numbered
        // "1234" rules out ID 1234 and the next value is drawn. After `kNumberTries` taken numbers
        // the loop throws, which leaves the transaction before anything is inserted.
        for (int tries = 0;; ++tries) {
            if (tries == kNumberTries)
                throw fb::Error(QStringLiteral("Não há número livre para o lançamento."));
            id = t.nextValue(QStringLiteral("RECARQ"));
            if (!t.queryFirst(kNumberTaken, {{QStringLiteral("DUPLICATA"), QString::number(id)}}))
                break;
        }
        const fb::Value none = fb::Value::null();
        // Credits and debits fill opposite columns, and `kAccountBalance` tells them apart by this
        // alone. A credit has BAIXA and no VENCIMENTO, so it is listed and subtracted; a debit has
        // VENCIMENTO and no BAIXA, so it is open and added. Filling both dates would make the
        // entry vanish from the statement and the balance.
        t.execute(kInsertAccountEntry,
                  {{QStringLiteral("ID"), id},
                   {QStringLiteral("DUPLICATA"), QString::number(id)},
                   {QStringLiteral("EMISSAO"), e.date},
                   {QStringLiteral("VENCIMENTO"), e.credit ? none : fb::Value(e.date)},
                   {QStringLiteral("BAIXA"), e.credit ? fb::Value(e.date) : none},
                   {QStringLiteral("CAIXABAIXA"), e.credit ? fb::Value(e.caixa) : none},
                   {QStringLiteral("TERMINALBAIXA"), e.credit ? fb::Value(e.terminal) : none},
                   {QStringLiteral("VALOR"), e.valor},
                   {QStringLiteral("TERMINAL"), e.credit ? none : fb::Value(e.terminal)},
                   {QStringLiteral("CODIGO"), e.codigo},
                   {QStringLiteral("NOME"), e.nome.trimmed().left(kNameLength)},
                   {QStringLiteral("FPAGTO"), e.credit ? fb::Value(e.fpagto) : none},
                   {QStringLiteral("HORA"), e.hora}});
        // Set once the insert has gone through; the check below looks the row up by this ID.
        posted.id = id;
    };
    fb::writeConfirmingLostCommit(
        main, [&] { main.inTransaction(work); },
        [&](fb::Connection& c) { return c.queryFirst(kRowStored, {{QStringLiteral("ID"), posted.id}}).has_value(); },
        kEntryOutcomeUnknown);
    return posted;
}

// Lists the complete statements only: fragments such as `kSettleColumns` and `kSettleWhere` are
// not valid SQL alone and appear through the two settle statements. A new statement needs a line
// here to be known to the registry.
StatementList statements()
{
    return {
        {QStringLiteral("receivables: a title by number"), kTitleByNumber},
        {QStringLiteral("receivables: a title by ID"), kTitleById},
        {QStringLiteral("receivables: settle a title"), kSettle},
        {QStringLiteral("receivables: settle a title keeping its interest"), kSettleKeepingInterest},
        {QStringLiteral("receivables: insert a complementary title"), kInsertComplement},
        {QStringLiteral("receivables: insert a title typed by hand"), kInsertHandTitle},
        {QStringLiteral("receivables: a customer's titles to fall due"), kToFall},
        {QStringLiteral("receivables: a customer's titles due"), kOverdueToday},
        {QStringLiteral("receivables: a customer's overdue debt"), kOverdue},
        {QStringLiteral("receivables: a customer's open receivables"), kOpenByNumber},
        {QStringLiteral("receivables: a customer's open titles by due date"), kOpenByDue},
        {QStringLiteral("receivables: insert a sale's title"), kInsertSaleTitle},
        {QStringLiteral("receivables: delete a sale's titles"), kDeleteSaleTitles},
        {QStringLiteral("receivables: delete a register's titles"), kDeleteRegisterTitles},
        {QStringLiteral("receivables: a customer's current account"), kAccountStatement},
        {QStringLiteral("receivables: a customer's account balance"), kAccountBalance},
        {QStringLiteral("receivables: a title number in use"), kNumberTaken},
        {QStringLiteral("receivables: insert a current-account entry"), kInsertAccountEntry},
        {QStringLiteral("receivables: is a settlement stored"), kSettlementStored},
        {QStringLiteral("receivables: is a row stored"), kRowStored},
    };
}

// Must stay below the SQL constants: initialisation within a source file runs from top to bottom,
// so they are built before this entry.
const statementregistry::Entry kStatements{"receivables", &statements};

} // namespace receivables
