/*
 * Writes, corrects and deletes rows of ESTFIC through fixed SQL texts. Each writing function binds
 * its arguments by name and runs one statement on the caller's transaction; nothing here commits
 * or rolls back, so the change stands or falls with the rest of the caller's work. Rows are added
 * without an ID and later found by ID and product, by product, by sale or by register. The same
 * texts are listed by statements(), so what the registry is given is exactly what is run.
 */
#include "store/StockLedger.h"

#include "platform/firebird/Connection.h"

namespace stockledger {

namespace {

// The ledger's trigger numbers every row from its generator.
const QString kAppend = QStringLiteral(
    "INSERT INTO ESTFIC (CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, GCOL, GROW, VALOR, CUSTO, NFISCAL, VENDEDOR, "
    "CLIENTE, CAIXA, TERMINAL, TABELA) VALUES (:CODIGO, :DATA, :HISTORICO, :ENTRADA, :SAIDA, :GCOL, :GROW, :VALOR, "
    ":CUSTO, :NFISCAL, :VENDEDOR, :CLIENTE, :CAIXA, :TERMINAL, :TABELA)");
// Only these four columns change. Price, cost, sale number and the other references stay as append
// wrote them.
const QString kCorrect = QStringLiteral(
    "UPDATE ESTFIC SET DATA = :DATA, HISTORICO = :HISTORICO, ENTRADA = :ENTRADA, SAIDA = :SAIDA "
    "WHERE ID = :ID AND CODIGO = :C");
const QString kRemove = QStringLiteral("DELETE FROM ESTFIC WHERE ID = :ID AND CODIGO = :C");
const QString kRemoveProduct = QStringLiteral("DELETE FROM ESTFIC WHERE CODIGO = :C");
// The sale number is matched together with register and terminal, so an equal number from another
// terminal keeps its rows.
const QString kRemoveSale =
    QStringLiteral("DELETE FROM ESTFIC WHERE NFISCAL = :NOTA AND CAIXA = :CAIXA AND TERMINAL = :TERMINAL");
const QString kRemoveRegister = QStringLiteral("DELETE FROM ESTFIC WHERE TERMINAL = :TERMINAL AND CAIXA = :CAIXA");

// Keeps "not given" apart from zero: an empty optional is bound as NULL, while an optional holding
// 0 is stored as 0.
template <typename T>
fb::Value orNull(const std::optional<T>& v)
{
    return v ? fb::Value(*v) : fb::Value::null();
}

} // namespace

void append(fb::Transaction& t, const Row& r)
{
    // The names must match the placeholders of kAppend one for one. An invalid QDate plays the
    // part of an empty optional here and becomes NULL.
    t.execute(kAppend, {{QStringLiteral("CODIGO"), r.codigo},
                        {QStringLiteral("DATA"), r.data.isValid() ? fb::Value(r.data) : fb::Value::null()},
                        {QStringLiteral("HISTORICO"), r.historico},
                        {QStringLiteral("ENTRADA"), orNull(r.entrada)},
                        {QStringLiteral("SAIDA"), orNull(r.saida)},
                        {QStringLiteral("GCOL"), orNull(r.gcol)},
                        {QStringLiteral("GROW"), orNull(r.grow)},
                        {QStringLiteral("VALOR"), orNull(r.valor)},
                        {QStringLiteral("CUSTO"), orNull(r.custo)},
                        {QStringLiteral("NFISCAL"), orNull(r.nfiscal)},
                        {QStringLiteral("VENDEDOR"), orNull(r.vendedor)},
                        {QStringLiteral("CLIENTE"), orNull(r.cliente)},
                        {QStringLiteral("CAIXA"), orNull(r.caixa)},
                        {QStringLiteral("TERMINAL"), orNull(r.terminal)},
                        {QStringLiteral("TABELA"), orNull(r.tabela)}});
}

int correct(fb::Transaction& t, std::int64_t id, const QString& code, const QDate& data, const QString& historico,
            const Currency& entrada, const Currency& saida)
{
    // The quantities are plain Currency values, not optionals, so a side left at zero is written
    // as zero and not as the NULL that append gives an empty one.
    return t.execute(kCorrect, {{QStringLiteral("DATA"), data},
                                {QStringLiteral("HISTORICO"), historico},
                                {QStringLiteral("ENTRADA"), entrada},
                                {QStringLiteral("SAIDA"), saida},
                                {QStringLiteral("ID"), id},
                                {QStringLiteral("C"), code}});
}

int remove(fb::Transaction& t, std::int64_t id, const QString& code)
{
    return t.execute(kRemove, {{QStringLiteral("ID"), id}, {QStringLiteral("C"), code}});
}

void removeProduct(fb::Transaction& t, const QString& code)
{
    t.execute(kRemoveProduct, {{QStringLiteral("C"), code}});
}

int removeSale(fb::Transaction& t, std::int64_t nota, int caixa, int terminal)
{
    return t.execute(kRemoveSale, {{QStringLiteral("NOTA"), nota},
                                   {QStringLiteral("CAIXA"), caixa},
                                   {QStringLiteral("TERMINAL"), terminal}});
}

int removeRegister(fb::Transaction& t, int caixa, int terminal)
{
    return t.execute(kRemoveRegister, {{QStringLiteral("CAIXA"), caixa}, {QStringLiteral("TERMINAL"), terminal}});
}

StatementList statements()
{
    return {{QStringLiteral("stock ledger: append"), kAppend},
            {QStringLiteral("stock ledger: correct"), kCorrect},
            {QStringLiteral("stock ledger: remove a row"), kRemove},
            {QStringLiteral("stock ledger: remove a product's rows"), kRemoveProduct},
            {QStringLiteral("stock ledger: remove a sale's rows"), kRemoveSale},
            {QStringLiteral("stock ledger: remove a register's rows"), kRemoveRegister}};
}

// Defined after the SQL texts on purpose of order: objects of one source file are initialized from
// top to bottom, so the texts exist by the time this entry is built.
const statementregistry::Entry kStatements{"stock ledger", &statements};

} // namespace stockledger
