/*
 * Adds and deletes rows of FATURA with three fixed statements whose values go in as named
 * parameters. The writes run in the transaction the caller passes in, and nothing here commits or
 * rolls back, so a row is kept or lost together with the caller's other work. The deletions hand
 * back the count that execute reports, while the insertion returns nothing. The same three texts
 * are listed for the statement registry.
 */
#include "pos/SaleRecords.h"

#include "store/NamedStatement.h"

#include "platform/firebird/Connection.h"

namespace pos::salerecords {

namespace {

constexpr int kNameLength = 39;

// The new ID is drawn from the generator inside the statement, so insert has no ID to give back; a
// caller that needs it must read the row.
const QString kInsert =
    QStringLiteral("insert into FATURA (ID, NOTA, DATA, CLIENTE, VALOR, VENDEDOR, TERMINAL, HORA, TABELA, "
                   "FRETE, DESCONTOS, ACRESCIMO, CAIXA, DELYENTREGA, DELYTAXA) values (GEN_ID(FATURA, 1), :NOTA, :DATA, "
                   ":CLIENTE, :VALOR, :VENDEDOR, :TERMINAL, :HORA, :TABELA, :FRETE, :DESCONTOS, :ACRESCIMO, :CAIXA, "
                   ":DELYENTREGA, :DELYTAXA)");
// All four conditions must hold, so an ID paired with another number, register or terminal deletes
// nothing and the count is 0.
const QString kRemove =
    QStringLiteral("delete from FATURA where ID = :ID and NOTA = :NOTA and CAIXA = :CAIXA and TERMINAL = :TERMINAL");
const QString kRemoveRegister = QStringLiteral("delete from FATURA where TERMINAL = :TERMINAL and CAIXA = :CAIXA");

// Keeps "not set" apart from zero: an empty descontos is stored as NULL, while one holding 0.00 is
// stored as 0.00.
template <typename T>
fb::Value orNull(const std::optional<T>& v)
{
    return v ? fb::Value(*v) : fb::Value::null();
}

StatementList statements()
{
    return {{QStringLiteral("sales book: insert a sale"), kInsert},
            {QStringLiteral("sales book: remove a sale"), kRemove},
            {QStringLiteral("sales book: remove a register's sales"), kRemoveRegister}};
}

const statementregistry::Entry kStatements{"sales book", &statements};

} // namespace

void insert(fb::Transaction& t, const SaleRow& row)
{
    t.execute(kInsert, {{QStringLiteral("NOTA"), row.nota},
                        {QStringLiteral("DATA"), row.data},
                        {QStringLiteral("CLIENTE"), row.cliente.left(kNameLength)},
                        {QStringLiteral("VALOR"), row.valor},
                        {QStringLiteral("VENDEDOR"), row.vendedor},
                        {QStringLiteral("TERMINAL"), row.terminal},
                        {QStringLiteral("HORA"), row.hora},
                        {QStringLiteral("TABELA"), orNull(row.tabela)},
                        {QStringLiteral("FRETE"), row.frete},
                        {QStringLiteral("DESCONTOS"), orNull(row.descontos)},
                        {QStringLiteral("ACRESCIMO"), orNull(row.acrescimo)},
                        {QStringLiteral("CAIXA"), row.caixa},
                        {QStringLiteral("DELYENTREGA"), orNull(row.delyEntrega)},
                        {QStringLiteral("DELYTAXA"), orNull(row.delyTaxa)}});
}

int remove(fb::Transaction& t, qint64 id, std::int64_t nota, int caixa, int terminal)
{
    return t.execute(kRemove, {{QStringLiteral("ID"), id},
                               {QStringLiteral("NOTA"), nota},
                               {QStringLiteral("CAIXA"), caixa},
                               {QStringLiteral("TERMINAL"), terminal}});
}

int removeRegister(fb::Transaction& t, int caixa, int terminal)
{
    return t.execute(kRemoveRegister, {{QStringLiteral("CAIXA"), caixa}, {QStringLiteral("TERMINAL"), terminal}});
}

} // namespace pos::salerecords
