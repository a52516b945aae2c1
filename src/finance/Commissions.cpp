/*
 * Reads the sale lines of a period and computes the commission on each. read first loads the
 * period's sales through readSales, then goes through the ledger rows, finds each row's sale by
 * its four-part key and hands both to commission::computeLine. The rows are taken by column
 * position, so the select lists and the r.at() numbers must change together. The statements and
 * params share their placeholder names and the same Filters. table and filterLine then shape the
 * result for the report.
 */
#include "finance/Commissions.h"

#include "platform/firebird/Connection.h"
#include "store/StockLedger.h"

#include <QStringList>

namespace commissions {

namespace {

const QString kSellers =
    QStringLiteral("select CODIGO, NOME from VENDEDOR where CODIGO is not null order by NOME, CODIGO");

} // namespace

std::vector<Seller> sellers(fb::Connection& main)
{
    std::vector<Seller> out{{0, kAllSellers}};
    for (const fb::Row& r : main.query(kSellers)) {
        const int code = r.at(0).toInt();
        // Codes are padded with zeros to six digits. The name goes in last, so a percent sign
        // followed by a digit inside it is not taken for a placeholder.
        out.push_back({code, QStringLiteral("%1 - %2").arg(code, 6, 10, QLatin1Char('0')).arg(r.at(1).toString().trimmed())});
    }
    return out;
}

QString lineStatement(bool oneSeller)
{
    // Left joins keep a line whose product or seller is no longer registered; its name then comes
    // back empty. A null TERMINAL becomes 0 here and in saleStatement alike, so that such a line
    // and its sale still meet under one key.
    QStringList sql = {
        QStringLiteral("select"),
        QStringLiteral("  E.ID, E.CAIXA, E.DATA as DATA_MOVIMENTO,"),
        QStringLiteral("  E.NFISCAL, E.VENDEDOR,"),
        QStringLiteral("  coalesce(V.NOME, '') as VENDEDOR_NOME,"),
        QStringLiteral("  E.CODIGO, coalesce(P.NOME, '') as PRODUTO_NOME,"),
        QStringLiteral("  E.HISTORICO, coalesce(E.SAIDA, 0) as QUANTIDADE,"),
        QStringLiteral("  coalesce(E.VALOR, 0) as VALOR_UNITARIO,"),
        QStringLiteral("  coalesce(P.COMISSAO, 0) as COMISSAO_PRODUTO,"),
        QStringLiteral("  coalesce(E.TERMINAL, 0) as TERMINAL"),
        QStringLiteral("from ESTFIC E"),
        QStringLiteral("left join PRODUTOS P on P.CODIGO = E.CODIGO"),
        QStringLiteral("left join VENDEDOR V on V.CODIGO = E.VENDEDOR"),
        QStringLiteral("where E.DATA between :DATA_INICIAL and :DATA_FINAL"),
        // Kept off the sale index, whose first column this would walk whole.
        QStringLiteral("  and E.NFISCAL + 0 > 0"),
        QStringLiteral("  and not ") + QLatin1String(stockledger::kKitComponentRow),
    };
    // This placeholder exists only in the one-seller text, and params supplies its value only for
    // a seller other than 0; the two conditions must stay in step.
    if (oneSeller)
        sql << QStringLiteral("  and E.VENDEDOR = :VENDEDOR");
    // The day is the selection; the registers only narrow it.
    sql << QStringLiteral("  and E.CAIXA + 0 between :CAIXA_INICIAL and :CAIXA_FINAL")
        << QStringLiteral("order by E.VENDEDOR, V.NOME, E.DATA, E.CAIXA, E.NFISCAL, E.ID");
    return sql.join(u'\n');
}

QString saleStatement()
{
    // ID comes along because a sale may have several rows and SaleMap picks the highest. No order
    // by is needed for that.
    return QStringList{
        QStringLiteral("select F.ID, F.NOTA, F.CAIXA, F.DATA, coalesce(F.TERMINAL, 0) as TERMINAL,"),
        QStringLiteral("  coalesce(F.DESCONTOS, 0) as DESCONTOS, coalesce(F.VALOR, 0) as VALOR"),
        QStringLiteral("from FATURA F"),
        QStringLiteral("where F.DATA between :DATA_INICIAL and :DATA_FINAL"),
        QStringLiteral("  and F.CAIXA + 0 between :CAIXA_INICIAL and :CAIXA_FINAL"),
    }
        .join(u'\n');
}

// Goes with both statements, but a set seller adds VENDEDOR, which saleStatement has no place for.
fb::Params params(const Filters& f)
{
    fb::Params p;
    p.push_back({QStringLiteral("DATA_INICIAL"), f.from});
    p.push_back({QStringLiteral("DATA_FINAL"), f.to});
    p.push_back({QStringLiteral("CAIXA_INICIAL"), f.firstRegister});
    p.push_back({QStringLiteral("CAIXA_FINAL"), f.lastRegister});
    if (f.seller != 0)
        p.push_back({QStringLiteral("VENDEDOR"), f.seller});
    return p;
}

commission::SaleMap readSales(fb::Connection& main, const Filters& f)
{
    Filters period = f;
    // Clearing the seller leaves VENDEDOR out of the parameters, since the sales are read for all
    // sellers.
    period.seller = 0;
    commission::SaleMap sales;
    main.forEach(saleStatement(), params(period), [&](const fb::Row& r) {
        // The key takes NOTA, CAIXA, DATA and TERMINAL in SaleKey's order. The amounts are swapped
        // against the select: VALOR is column 6 and DESCONTOS column 5, while SaleAmounts wants
        // the value first.
        sales.add({r.at(1).toLongLong(), r.at(2).toInt(), r.at(3).toDate(), r.at(4).toInt()}, r.at(0).toLongLong(),
                  {r.at(6).toCurrency(), r.at(5).toCurrency()});
    });
    return sales;
}

std::vector<Line> read(fb::Connection& main, const Filters& f)
{
    // Loaded whole before the lines are read, so that pairing a line with its sale costs a map
    // lookup and not another query.
    const commission::SaleMap sales = readSales(main, f);
    std::vector<Line> out;
    main.forEach(lineStatement(f.seller != 0), params(f), [&](const fb::Row& r) {
        Line l;
        l.caixa = r.at(1).toInt();
        l.data = r.at(2).toDate();
        l.nota = r.at(3).toLongLong();
        l.vendedor = r.at(4).toInt();
        l.vendedorNome = r.at(5).toString().trimmed();
        l.codigo = r.at(6).toString().trimmed();
        const QString name = r.at(7).toString().trimmed();
        const QString historico = r.at(8).toString();
        // A code such as "/12" is a kit, described by its history even if a product name was
        // found. The full history is printed, including a "DSC:" tag at its front.
        l.descricao = l.codigo.startsWith(u'/') || name.isEmpty() ? historico.trimmed() : name;
        l.quantidade = r.at(9).toCurrency();
        // Filled by position: unit price, quantity, history, rate. The rate is the product's own
        // or the one fixed for the whole report, never a mix, and computeLine turns one outside 0
        // to 100 into 0.
        const commission::LineInput in{r.at(10).toCurrency(), l.quantidade, historico,
                                       f.productRates ? r.at(11).toCurrency() : f.fixedRate};
        // find gives null when the period holds no such sale, and the line then keeps only its
        // item discount.
        l.figures = commission::computeLine(in, sales.find({l.nota, l.caixa, l.data, r.at(12).toInt()}));
        out.push_back(std::move(l));
    });
    return out;
}

report::Table table(const std::vector<Line>& lines)
{
    report::Table t({QStringLiteral("CAIXA"), QStringLiteral("DATA_MOVIMENTO"), QStringLiteral("NFISCAL"),
                     QStringLiteral("VENDEDOR"), QStringLiteral("VENDEDOR_NOME"), QStringLiteral("CODIGO"),
                     QStringLiteral("DESCRICAO"), QStringLiteral("QUANTIDADE"), QStringLiteral("VENDA_LIQUIDA"),
                     QStringLiteral("PERCENTUAL"), QStringLiteral("COMISSAO")});
    // Cells follow the order of the headings above. Net and commission go in with their four
    // decimals, not as shownNet and shownCommission.
    for (const Line& l : lines)
        t.addRow({std::int64_t(l.caixa), l.data, l.nota, std::int64_t(l.vendedor), l.vendedorNome, l.codigo,
                  l.descricao, l.quantidade, l.figures.net, l.figures.percent, l.figures.commission});
    return t;
}

QString filterLine(const Filters& f, const QString& sellerText)
{
    const QString day = QStringLiteral("dd/MM/yyyy");
    // Both dates are put in by one call and the seller text by the last, so nothing inserted
    // earlier is searched again for the seller's own percent signs.
    return QStringLiteral("PERÍODO: %1 A %2  |  CAIXAS: %3 A %4  |  %5")
        .arg(f.from.toString(day), f.to.toString(day))
        .arg(f.firstRegister)
        .arg(f.lastRegister)
        .arg(sellerText);
}

StatementList statements()
{
    // lineStatement is listed in both forms, because the seller condition makes them two different
    // texts.
    return {
        {QStringLiteral("commissions: sellers"), kSellers},
        {QStringLiteral("commissions: lines of every seller"), lineStatement(false)},
        {QStringLiteral("commissions: lines of one seller"), lineStatement(true)},
        {QStringLiteral("commissions: sales of the period"), saleStatement()},
    };
}

const statementregistry::Entry kStatements{"commissions", &statements};

} // namespace commissions
