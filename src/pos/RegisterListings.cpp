/*
 * Builds the SQL text behind the register listings and runs none of it. Each function collects the
 * statement as a list of lines, adds the optional filter lines before the order by, and joins the
 * lines with newlines. Periods, registers and product codes stay named parameters, so the caller
 * binds them and no value is pasted into the text. The list at the end names every variant the
 * functions can produce and is handed to the statement registry by a namespace-scope object.
 */
#include "pos/RegisterListings.h"

#include <QStringList>

// Turns receivable rows into columns: one result row per issue date and register, with the amounts
// spread over F1 to F8 by the first two characters of DUPLICATA. Receivables without a due date
// are left out of all eight sums.
QString takingsStatement()
{
    QStringList sql = {
        QStringLiteral("select"),
        QStringLiteral("  R.EMISSAO as DATA,"),
        QStringLiteral("  coalesce(R.CAIXA, 0) as CAIXA,"),
    };
    // The form number is written twice, padded for the comparison and plain for the column name: i
    // = 3 gives "= '03'" and "as F3".
    for (int i = 1; i <= 7; ++i)
        sql << QStringLiteral("  sum(case when substring(trim(R.DUPLICATA) from 1 for 2) = '%1' then "
                              "coalesce(R.VALOR, 0) else 0 end) as F%2,")
                   .arg(i, 2, 10, QLatin1Char('0'))
                   .arg(i);
    // F8 takes what the loop did not. The coalesce matters: in SQL a null compared with "not in"
    // is not true, so a receivable with a null DUPLICATA would be in no column at all. The list
    // must match the loop's range, or a form is counted twice or dropped.
    sql << QStringLiteral("  sum(case when coalesce(substring(trim(R.DUPLICATA) from 1 for 2), '') not in ('01', "
                          "'02', '03', '04', '05', '06', '07') then coalesce(R.VALOR, 0) else 0 end) as F8")
        << QStringLiteral("from RECARQ R") << QStringLiteral("where R.EMISSAO between :DATA_INICIAL and :DATA_FINAL")
        << QStringLiteral("and R.VENCIMENTO is not null") << QStringLiteral("group by R.EMISSAO, R.CAIXA")
        << QStringLiteral("order by R.EMISSAO, R.CAIXA");
    return sql.join(u'\n');
}

// The left join keeps ledger entries whose product no longer exists in PRODUTOS; they appear with
// the placeholder name. The total is quantity times the price stored on the entry, so 2 returned
// at 5.00 shows 10.00.
QString returnedGoodsStatement(bool oneProduct)
{
    QStringList sql = {
        QStringLiteral("select"),
        QStringLiteral("  FC.DATA as DATA_MOVIMENTO,"),
        QStringLiteral("  FC.CODIGO,"),
        QStringLiteral("  coalesce(PD.NOME, 'PRODUTO NÃO CADASTRADO') as PRODUTO,"),
        QStringLiteral("  coalesce(FC.ENTRADA, 0) as QUANTIDADE,"),
        QStringLiteral("  coalesce(FC.HISTORICO, '') as HISTORICO,"),
        QStringLiteral("  FC.NFISCAL as NOTA_FISCAL,"),
        QStringLiteral("  coalesce(FC.VALOR, 0) as VALOR_UNITARIO,"),
        QStringLiteral("  coalesce(FC.ENTRADA, 0) *"),
        QStringLiteral("    coalesce(FC.VALOR, 0) as VALOR_TOTAL,"),
        QStringLiteral("  coalesce(FC.CAIXA, 0) as CAIXA"),
        QStringLiteral("from ESTFIC FC"),
        QStringLiteral("left join PRODUTOS PD on PD.CODIGO = FC.CODIGO"),
        QStringLiteral("where FC.DATA between :DATA_INICIAL and :DATA_FINAL"),
        // A fixed pattern: nothing the user types reaches this LIKE.
        QStringLiteral("  and FC.HISTORICO like 'DEV#%'"),
    };
    // This line must precede the order by. The parameter CODIGO_PRODUTO exists only in this
    // variant, so the caller binds it only when oneProduct is set.
    if (oneProduct)
        sql << QStringLiteral("  and FC.CODIGO = :CODIGO_PRODUTO");
    sql << QStringLiteral("order by FC.DATA, FC.CODIGO, FC.NFISCAL");
    return sql.join(u'\n');
}

QString registerSalesStatement()
{
    // HORA_VENDA is the text after the first space. In "05/03/2020 14:30:00" the space is at
    // position 11, so the text is cut from 12; in "14:30:00" position() gives 0 and the cut starts
    // at 1, which keeps it whole.
    return QStringList{
        QStringLiteral("select"),
        QStringLiteral("  F.ID,"),
        QStringLiteral("  F.NOTA,"),
        QStringLiteral("  F.DATA as DATA_VENDA,"),
        // The closes store the date and the time ("dd/mm/yyyy hh:mm:ss"); older rows the time alone.
        QStringLiteral(
            "  trim(substring(coalesce(F.HORA, '') from position(' ' in coalesce(F.HORA, '')) + 1)) as HORA_VENDA,"),
        QStringLiteral("  coalesce(F.CLIENTE, '') as CLIENTE,"),
        QStringLiteral("  coalesce(F.VENDEDOR, 0) as VENDEDOR,"),
        QStringLiteral("  coalesce(F.VALOR, 0) as VALOR_BRUTO,"),
        QStringLiteral("  coalesce(F.DESCONTOS, 0) as DESCONTOS,"),
        QStringLiteral("  coalesce(F.VALOR, 0) -"),
        QStringLiteral("    coalesce(F.DESCONTOS, 0) as VALOR_LIQUIDO"),
        QStringLiteral("from FATURA F"),
        QStringLiteral("where F.CAIXA = :CAIXA"),
        QStringLiteral("order by F.DATA, F.HORA, F.NOTA, F.ID"),
    }
        .join(u'\n');
}

// Each row carries its amount in VALOR and again in the column of its kind, with zero in the
// other, so the two kinds can be summed apart even when they are listed together.
QString withdrawalListingStatement(WithdrawalKind kind)
{
    QStringList sql = {
        QStringLiteral("select"),
        QStringLiteral("  S.ID, S.CAIXA,"),
        QStringLiteral("  coalesce(S.TERMINAL, 0) as TERMINAL,"),
        QStringLiteral("  coalesce(S.HISTORICO, '') as HISTORICO,"),
        QStringLiteral("  coalesce(S.DC, '') as TIPO,"),
        QStringLiteral("  coalesce(S.VALOR, 0) as VALOR,"),
        QStringLiteral("  case when S.DC = '1' then coalesce(S.VALOR, 0) else 0 end as SANGRIA_VALOR,"),
        QStringLiteral("  case when S.DC = '2' then coalesce(S.VALOR, 0) else 0 end as REFORCO_VALOR"),
        QStringLiteral("from SANGRIA S"),
        QStringLiteral("where S.CAIXA between :CAIXA_INICIAL and :CAIXA_FINAL"),
    };
    // All adds no filter, so rows whose DC is neither '1' nor '2' are listed too, with zero in
    // both kind columns.
    if (kind == WithdrawalKind::Withdrawals)
        sql << QStringLiteral("  and S.DC = '1'");
    else if (kind == WithdrawalKind::TopUps)
        sql << QStringLiteral("  and S.DC = '2'");
    sql << QStringLiteral("order by S.CAIXA, S.ID");
    return sql.join(u'\n');
}

QString openingListingStatement(bool nonZeroOnly)
{
    QStringList sql = {
        QStringLiteral("select"),
        QStringLiteral("  ID, CAIXA, DATA,"),
        QStringLiteral("  coalesce(ABERTURA, 0) as ABERTURA,"),
        QStringLiteral("  coalesce(NUMERADOR, 0) as NUMERADOR,"),
        QStringLiteral("  coalesce(OPERADOR, '') as OPERADOR"),
        QStringLiteral("from CONTDATA"),
        QStringLiteral("where CAIXA between :CAIXA_INICIAL and :CAIXA_FINAL"),
    };
    // The coalesce makes a missing opening amount count as zero, so such rows are left out here
    // just like a stored 0.
    if (nonZeroOnly)
        sql << QStringLiteral("  and coalesce(ABERTURA, 0) <> 0");
    sql << QStringLiteral("order by CAIXA, ID");
    return sql.join(u'\n');
}

namespace registerlistings {

// A flag or kind changes the text, so each combination has its own entry; a new variant needs one
// here as well.
StatementList statements()
{
    return {
        {QStringLiteral("takings by period"), takingsStatement()},
        {QStringLiteral("returned goods of every product"), returnedGoodsStatement(false)},
        {QStringLiteral("returned goods of one product"), returnedGoodsStatement(true)},
        {QStringLiteral("sales of one register"), registerSalesStatement()},
        {QStringLiteral("withdrawal listing: all"), withdrawalListingStatement(WithdrawalKind::All)},
        {QStringLiteral("withdrawal listing: withdrawals"), withdrawalListingStatement(WithdrawalKind::Withdrawals)},
        {QStringLiteral("withdrawal listing: top-ups"), withdrawalListingStatement(WithdrawalKind::TopUps)},
        {QStringLiteral("opening listing: all"), openingListingStatement(false), true},
        {QStringLiteral("opening listing: with an amount"), openingListingStatement(true), true},
    };
}

// Passes the function rather than a finished list.
const statementregistry::Entry kStatements{"register listings", &statements};

} // namespace registerlistings
