/*
 * Runs the SQL for the RECARQ table with named parameters. The two reads take a connection and see
 * just the rows whose BAIXA is null. The insert and the deletes take the caller's transaction and
 * leave its commit or rollback to the caller. The deletes find titles by the CAIXA, TERMINAL and
 * NFISCAL values stored at insert.
 */
#include "foundation/Receivables.h"

#include "platform/firebird/Connection.h"

namespace receivables {

namespace {

// SUM over no rows is NULL, so COALESCE turns it into 0. The date test is strict: with HOJE on 10
// March, a title due on the 9th counts and one due on the 10th does not.
const QString kOverdue = QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) AS DEBX FROM RECARQ "
                                        "WHERE VENCIMENTO < :HOJE AND CODIGO = :CODIGO AND BAIXA IS NULL");
// openReceivables reads these columns by position, so a change of order here must be made there
// too. The sort key is an expression, not the bare column, so Firebird cannot take the order from
// a plain index on DUPLICATA.
const QString kOpen =
    QStringLiteral("SELECT DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO, BANCO "
                   "FROM RECARQ WHERE CODIGO = :CODIGO AND BAIXA IS NULL ORDER BY DUPLICATA || ''");
const QString kInsertSaleTitle =
    QStringLiteral("insert into RECARQ (ID, DUPLICATA, HORA, CODIGO, NOME, EMISSAO, VENCIMENTO, VENDEDOR, "
                   "BAIXA, VALOR, TERMINAL, CAIXA, NFISCAL) values (:ID, :DUPLICATA, :HORA, :CODIGO, :NOME, "
                   ":EMISSAO, :VENCIMENTO, :VENDEDOR, :BAIXA, :VALOR, :TERMINAL, :CAIXA, :NFISCAL)");
const QString kDeleteSaleTitles =
    QStringLiteral("delete from RECARQ where NFISCAL = :NOTA and CAIXA = :CAIXA and TERMINAL = :TERMINAL");
// Has no sale number and no BAIXA condition, so settled titles of the register go too.
const QString kDeleteRegisterTitles =
    QStringLiteral("delete from RECARQ where TERMINAL = :TERMINAL and CAIXA = :CAIXA");

constexpr int kNameLength = 39;

// Keeps a NULL date apart from a real one as an empty optional.
std::optional<QDate> dateOf(const fb::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional(v.toDate());
}

} // namespace

Currency overdueDebt(fb::Connection& main, int customer, const QDate& today)
{
    const auto row = main.queryFirst(kOverdue, {{QStringLiteral("HOJE"), today}, {QStringLiteral("CODIGO"), customer}});
    return row ? row->at(0).toCurrency() : Currency();
}

std::vector<OpenReceivable> openReceivables(fb::Connection& main, int customer)
{
    std::vector<OpenReceivable> out;
    for (const fb::Row& r : main.query(kOpen, {{QStringLiteral("CODIGO"), customer}})) {
        OpenReceivable o;
        o.duplicata = r.at(0).toString();
        o.codigo = r.at(1).toLongLong();
        o.nome = r.at(2).toString();
        o.emissao = dateOf(r.at(3));
        o.vencimento = dateOf(r.at(4));
        // Always empty here, since kOpen selects rows with a null BAIXA.
        o.baixa = dateOf(r.at(5));
        o.valor = r.at(6).toCurrency();
        o.juros = r.at(7).toCurrency();
        o.tipo = r.at(8).toLongLong();
        o.banco = r.at(9).toString();
        out.push_back(o);
    }
    return out;
}

QString titleNumber(int form, std::int64_t id)
{
    // Form 3 and id 1234 give "03.000001234". The zeros make text order follow id order within a
    // form; the widths are minimums, so an id above 999999999 makes a longer number.
    return QStringLiteral("%1.%2").arg(form, 2, 10, QLatin1Char('0')).arg(qlonglong(id), 9, 10, QLatin1Char('0'));
}

std::int64_t insertSaleTitle(fb::Transaction& t, const SaleTitle& title)
{
    // Drawn before the insert because both ID and DUPLICATA are built from it.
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

int deleteSaleTitles(fb::Transaction& t, std::int64_t nota, int caixa, int terminal)
{
    return t.execute(kDeleteSaleTitles, {{QStringLiteral("NOTA"), nota},
                                         {QStringLiteral("CAIXA"), caixa},
                                         {QStringLiteral("TERMINAL"), terminal}});
}

int deleteRegisterTitles(fb::Transaction& t, int caixa, int terminal)
{
    return t.execute(kDeleteRegisterTitles, {{QStringLiteral("CAIXA"), caixa}, {QStringLiteral("TERMINAL"), terminal}});
}

StatementList statements()
{
    return {
        {QStringLiteral("receivables: a customer's overdue debt"), kOverdue},
        {QStringLiteral("receivables: a customer's open receivables"), kOpen},
        {QStringLiteral("receivables: insert a sale's title"), kInsertSaleTitle},
        {QStringLiteral("receivables: delete a sale's titles"), kDeleteSaleTitles},
        {QStringLiteral("receivables: delete a register's titles"), kDeleteRegisterTitles},
    };
}

// Stays below the SQL constants: objects in one source file are initialised in order, so the
// strings exist before this entry is made.
const statementregistry::Entry kStatements{"receivables", &statements};

} // namespace receivables
