/*
 * Turns a stored order or quote into sale lines and marks it as billed. The two ByNumber functions
 * parse the typed number and pick the road, then billOrder reads the header and lines, claims the
 * header and builds the result inside one transaction. It only reads the sale it is given:
 * appendTo adds the lines afterwards, and releaseClaim can take the claim back. The rest lists
 * open quotes, deletes one and reads its terms.
 */
#include "pos/OrderBilling.h"

#include "platform/firebird/Connection.h"
#include "pos/ItemLookup.h"
#include "pos/SaleArithmetic.h"
#include "pos/SaleParties.h"
#include "store/Customers.h"
#include "store/RegisterKit.h"

#include <QStringList>

#include <limits>

namespace orderbilling {

namespace {

const QString kOrderHead =
    QStringLiteral("SELECT FIRST 1 ID, CODIGO, FATURADO, VENDEDOR, CODCLIENTE, PRAZO FROM ORCAPED WHERE ID = :ID");
// The condition on FATURADO makes check and claim a single step: the number of rows changed tells
// whether this terminal got the order. The IS NULL part is needed because NULL <> 'X' is not true
// in SQL. FATURADOPOR records the terminal so that kRelease can recognise its own claim.
const QString kClaim = QStringLiteral("UPDATE ORCAPED SET FATURADO = 'X', FATURADOPOR = :TERMINAL "
                                      "WHERE ID = :ID AND (FATURADO IS NULL OR FATURADO <> 'X')");
// ID + 0 is an expression, so the ID index cannot serve the sort; the lines still come in ID
// order, which is the order they are numbered in.
const QString kOrderLines = QStringLiteral(
    "SELECT CODIGO, NOME, QUANTIDADE, VALOR, GCOL, GROW, GRADE FROM ORCAITEM WHERE ORCA = :ORCA ORDER BY ID + 0");
const QString kDeleteLines = QStringLiteral("DELETE FROM ORCAITEM WHERE ORCA = :ORCA");
const QString kDeleteHead = QStringLiteral("DELETE FROM ORCAPED WHERE ID = :ID");
// The customer's name joins by code; a quote of a customer since deleted is
// listed with an empty name. "Not billed" is written as ranges around 'X' so
// the flag's index finds the open quotes without reading the billed ones.
const QString kOpenQuotes = QStringLiteral(
    "SELECT FIRST :N P.ID, P.DATA, P.VENDEDOR, C.NOME FROM ORCAPED P "
    "LEFT JOIN CLIENTES C ON C.CODIGO = P.CODCLIENTE "
    "WHERE (P.FATURADO IS NULL OR P.FATURADO < 'X' OR P.FATURADO > 'X') AND P.CODCLIENTE IS NOT NULL "
    "ORDER BY P.ID + 0 DESC"); // the open quotes by FATURADO, then sorted: never along the ID index
const QString kRelease = QStringLiteral("UPDATE ORCAPED SET FATURADO = NULL, FATURADOPOR = NULL "
                                        "WHERE ID = :ID AND FATURADO = 'X' AND FATURADOPOR = :TERMINAL");
const QString kQuoteTerms = QStringLiteral(
    "SELECT FIRST 1 VENDEDOR, FORMA, NPARCELA, DESCONTO, CODCLIENTE, OBSERVACAO FROM ORCAPED WHERE ID = :ID");

} // namespace

QString cashClosedMessage()
{
    return QStringLiteral(" Caixa Fechado, Abrir caixa primeiro  ");
}

QString notFoundMessage()
{
    return QStringLiteral("  Pedido não Localizado...   ");
}

QString alreadyBilledMessage()
{
    return QStringLiteral("  Pedido ja Faturado   ");
}

QString billedElsewhereMessage()
{
    return QStringLiteral("  Pedido ja Faturado em outro terminal   ");
}

QString invalidDiscountMessage()
{
    return QStringLiteral("  Desconto do Pedido inválido, pedido não faturado   ");
}

// Skips the first character, whatever it is, and reads at most 14 after it: "/1250" gives 1250.
// Text that is not a number, or is out of range, gives 0.
std::int64_t orderNumberOf(const QString& codeText)
{
    bool ok = false;
    const qlonglong n = codeText.mid(1, 14).toLongLong(&ok);
    // ORCAPED.ID is an INTEGER: a longer number can name no order.
    if (!ok || n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        return 0;
    return n;
}

// Reads the discount percentage kept in CODIGO. Null, or the order's own number, means no
// discount: order 57 with CODIGO 57 gives 0, with CODIGO 10 gives 10, and with CODIGO 120 gives
// nothing, which billOrder refuses. The comparison with the number comes before the range check,
// or order 1500 with CODIGO 1500 would be refused.
std::optional<std::int64_t> discountPercentOf(std::int64_t id, std::optional<std::int64_t> codigo)
{
    const std::int64_t d = codigo.value_or(0);
    if (d == id)
        return 0;
    if (d < 0 || d > 100)
        return std::nullopt;
    return d;
}

Currency discountedPrice(Currency valor, std::int64_t percent)
{
    // Without a discount the price is returned as stored and is not rounded to cents.
    if (percent == 0)
        return valor;
    // valor × (100 − percent) in hundredths of a raw unit, rounded once, half
    // away from zero, to cents (10 000 of those hundredths).
    const std::int64_t scaled = valor.raw() * (100 - percent);
    constexpr std::int64_t perCent = 100 * 100;
    std::int64_t cents = scaled / perCent;
    const std::int64_t rest = scaled % perCent;
    // Integer division cuts toward zero and the rest keeps the sign, so its size is compared and
    // the correction follows the sign. For 0.30 less 15%, 3000 × 85 = 255000 gives 25 cents and a
    // rest of 5000; twice that reaches 10000, so the price is 0.26.
    if (2 * (rest < 0 ? -rest : rest) >= perCent)
        cents += scaled < 0 ? -1 : 1;
    return Currency::fromCents(cents);
}

namespace {

QString header(const fb::Row& row, const char* column)
{
    return row[QString::fromLatin1(column)].toString();
}

} // namespace

// Splits a line into its grid cells, written as column,row,quantity and joined by colons.
// "1,2,3:2,1,2" with a line quantity of 5 gives 3 pieces in column 1, row 2 and 2 pieces in column
// 2, row 1. An empty result tells billOrder to keep the line whole; it never gets part of a list.
std::vector<CellQuantity> cellsOfLine(const QString& grade, Currency lineQuantity)
{
    std::vector<CellQuantity> cells;
    Currency sum;
    const QStringList entries = grade.split(u':', Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        if (entry.trimmed().isEmpty())
            continue;
        const QStringList parts = entry.split(u',');
        // One unreadable entry and the list cannot say where the pieces are.
        if (parts.size() != 3)
            return {};
        bool okCol = false, okRow = false;
        const int gcol = parts[0].trimmed().toInt(&okCol);
        const int grow = parts[1].trimmed().toInt(&okRow);
        const std::optional<Currency> parsed = Currency::parse(parts[2]);
        if (!okCol || !okRow || gcol < 1 || grow < 1 || !parsed.has_value())
            return {};
        const Currency qty = parsed.value();
        if (qty.isNegative())
            return {};
        // A zero cell must still be well formed, but makes no sale line of its own.
        if (qty.isZero())
            continue;
        sum += qty;
        cells.push_back({gcol, grow, qty});
    }
    // The cells must add up exactly to the line: the list above with a line quantity of 6 is
    // dropped, since splitting by it would bill 5 pieces instead of 6.
    if (cells.empty() || sum != lineQuantity)
        return {};
    return cells;
}

QString numberMissingMessage()
{
    return QStringLiteral("Informe o número do orçamento.");
}

BilledOrder billOrder(fb::Connection& main, std::int64_t number, Road road, int openCashNumber, int terminal,
                      const TabPedido& sale, int priceTableIndex)
{
    BilledOrder out;
    // Refused before the database is touched; the message is set here because this return bypasses
    // the switch at the end.
    if (openCashNumber <= 0) {
        out.outcome = Outcome::CashClosed;
        out.message = cashClosedMessage();
        return out;
    }

    // New lines continue the sale's numbering: after a last Linha of 7 they get 8, 9 and so on; an
    // empty sale starts at 1.
    const int lastLinha = sale.isEmpty() ? 0 : sale.lines().back().Linha;
    // An index that names no price table falls back to Valor.
    const pos::PriceTable table = pos::priceTableAt(priceTableIndex).value_or(pos::PriceTable::Valor);
    const fb::Params id{{QStringLiteral("ID"), number}};

    // Set once any attempt has seen the order unbilled: a later refusal then
    // means another terminal claimed it in between.
    bool sawUnbilled = false;

    main.inTransaction([&](fb::Transaction& t) {
        // Each attempt starts from an empty result, or lines built by an earlier one would be
        // delivered twice. sawUnbilled lives outside so that it survives the reset.
        out = BilledOrder{};
        out.number = number;

        // The returns from here on leave only the lambda; the outcome set before them is turned
        // into a message after the transaction.
        const auto head = t.queryFirst(kOrderHead, id);
        if (!head) {
            out.outcome = Outcome::NotFound;
            return;
        }
        if (header(*head, "FATURADO").trimmed() == QLatin1String("X")) {
            out.outcome = sawUnbilled ? Outcome::BilledElsewhere : Outcome::AlreadyBilled;
            return;
        }
        // Read before the claim: an order without lines (a quote window left
        // at once) is not found, and stays open.
        const fb::Rows rows = t.query(kOrderLines, {{QStringLiteral("ORCA"), number}});
        if (rows.empty()) {
            out.outcome = Outcome::NotFound;
            return;
        }
        sawUnbilled = true;

        const fb::Value& codigo = (*head)[QStringLiteral("CODIGO")];
        // Checked before the claim, so an order with an unusable discount is refused while still
        // unbilled.
        const auto percent =
            discountPercentOf(number, codigo.isNull() ? std::nullopt : std::optional<std::int64_t>(codigo.toLongLong()));
        if (!percent) {
            out.outcome = Outcome::InvalidDiscount;
            return;
        }

        // The claim: only the terminal whose update finds the order unbilled gets it.
        const int claimed = t.execute(kClaim, {{QStringLiteral("ID"), number}, {QStringLiteral("TERMINAL"), terminal}});
        if (claimed != 1) {
            out.outcome = Outcome::BilledElsewhere;
            return;
        }

        const fb::Value& seller = (*head)[QStringLiteral("VENDEDOR")];
        const int sellerCode = seller.isNull() ? 0 : seller.toInt();
        out.sellerText = QString::number(sellerCode);
        // An unknown seller gets a default code and name, but sellerText and the lines keep the
        // code stored in the order. With a seller 7 no longer found they hold 7, while vendedor is
        // "01" on the Star road and "1" on the quote list.
        if (const auto s = parties::findSeller(main, sellerCode)) {
            out.vendedor = s->code;
            out.nomeVendedor = s->name;
        } else {
            out.vendedor = road == Road::Star ? QStringLiteral("01") : QStringLiteral("1");
            out.nomeVendedor = QStringLiteral("VENDEDOR");
        }

        const fb::Value& customer = (*head)[QStringLiteral("CODCLIENTE")];
        if (const auto c = customers::find(main, customer.isNull() ? 0 : customer.toInt())) {
            out.cliente = c->code;
            out.nomeCliente = c->name;
        } else {
            out.cliente = QStringLiteral("01");
            out.nomeCliente = QStringLiteral("CONSUMIDOR");
        }

        // PRAZO is cut by position: two characters for the payment form, one skipped, then up to
        // 20 for its name. "02 A PRAZO" gives the name "A PRAZO" and the form "02" on the Star
        // road, but "2" on the quote list, where a form that is not a number, or is negative,
        // becomes "1".
        const QString prazo = header(*head, "PRAZO");
        if (road == Road::Star) {
            out.fpagto = prazo.left(2);
        } else {
            bool ok = false;
            const int form = prazo.left(2).toInt(&ok);
            out.fpagto = ok && form >= 0 ? QString::number(form) : QStringLiteral("1");
        }
        out.nomeFpagto = prazo.mid(3, 20).trimmed();

        int n = lastLinha;
        for (const fb::Row& r : rows) {
            PedidoLine line;
            line.Codigo = r[QStringLiteral("CODIGO")].toString().trimmed();
            line.Nome = r[QStringLiteral("NOME")].toString();
            line.Quantidade = r[QStringLiteral("QUANTIDADE")].toCurrency();
            const Currency valor = r[QStringLiteral("VALOR")].toCurrency();
            line.Valor = discountedPrice(valor, *percent);
            line.Vendedor = sellerCode;
            line.GCOL = r[QStringLiteral("GCOL")].toInt();
            line.GROW = r[QStringLiteral("GROW")].toInt();
            // The quote list compares against the quote's own price before the discount; the Star
            // road takes the product's current price from the chosen table.
            if (road == Road::QuoteList) {
                line.SEMDESCONTO = valor;
            } else if (const auto p = itemlookup::findProductByCode(main, line.Codigo)) {
                // A product no longer registered keeps its line, without a list price.
                line.SEMDESCONTO = pos::tablePrice(p->prices, table);
            }
            // Sold by cell, so that the sale lowers each cell's stock.
            const auto cells = cellsOfLine(r[QStringLiteral("GRADE")].toString(), line.Quantidade);
            // A line without usable cells stays one line with the GCOL and GROW of its own row. It
            // is moved into the result, so nothing may read it after the push.
            if (cells.empty()) {
                ++n;
                line.ID = line.Linha = n;
                out.lines.push_back(std::move(line));
                continue;
            }
            for (const CellQuantity& c : cells) {
                PedidoLine cellLine = line;
                ++n;
                cellLine.ID = cellLine.Linha = n;
                cellLine.Quantidade = c.quantity;
                cellLine.GCOL = c.gcol;
                cellLine.GROW = c.grow;
                out.lines.push_back(std::move(cellLine));
            }
        }
        // Set last, so Billed means that the claim succeeded and all lines were built.
        out.outcome = Outcome::Billed;
    });

    switch (out.outcome) {
    case Outcome::Billed:
        break;
    case Outcome::CashClosed:
        out.message = cashClosedMessage();
        break;
    case Outcome::NotFound:
        out.message = notFoundMessage();
        break;
    case Outcome::AlreadyBilled:
        out.message = alreadyBilledMessage();
        break;
    case Outcome::BilledElsewhere:
        out.message = billedElsewhereMessage();
        break;
    case Outcome::InvalidDiscount:
        out.message = invalidDiscountMessage();
        break;
    }
    // A refused order carries no lines or party data, only its number, outcome and message, so
    // nothing of it can slip into the sale.
    if (out.outcome != Outcome::Billed) {
        out.lines.clear();
        out.cliente.clear();
        out.nomeCliente.clear();
        out.vendedor.clear();
        out.nomeVendedor.clear();
        out.fpagto.clear();
        out.nomeFpagto.clear();
        out.sellerText.clear();
    }
    return out;
}

BilledOrder billOrderByNumber(fb::Connection& main, const QString& codeText, int openCashNumber, int terminal,
                              const TabPedido& sale, int priceTableIndex)
{
    return billOrder(main, orderNumberOf(codeText), Road::Star, openCashNumber, terminal, sale, priceTableIndex);
}

BilledOrder billQuoteByNumber(fb::Connection& main, const QString& numberText, int openCashNumber, int terminal,
                              const TabPedido& sale)
{
    // The hint about the missing number appears only with the cash open; with it closed, the call
    // goes on so that billOrder answers with the closed-cash message first.
    if (openCashNumber > 0 && numberText.trimmed().isEmpty()) {
        BilledOrder out;
        out.outcome = Outcome::NotFound;
        out.message = numberMissingMessage();
        return out;
    }
    bool ok = false;
    const qlonglong n = numberText.trimmed().toLongLong(&ok);
    const bool fits = ok && n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
    // A number that cannot be read or is too long goes on as 0. The price table index is 0 because
    // this road does not look up list prices.
    return billOrder(main, fits ? n : 0, Road::QuoteList, openCashNumber, terminal, sale, 0);
}

void deleteQuote(fb::Connection& main, std::int64_t id, const QString& customer)
{
    const QString locked = QStringLiteral("O orçamento %1 - %2 está em uso em outro terminal; nada foi excluído.")
                               .arg(id)
                               .arg(customer.trimmed());
    // Lines and header go in one transaction, lines first, so no lines are left behind without
    // their header.
    registerwait::write(
        main,
        [&](fb::Transaction& t) {
            t.execute(kDeleteLines, {{QStringLiteral("ORCA"), id}});
            t.execute(kDeleteHead, {{QStringLiteral("ID"), id}});
        },
        locked);
}

QString deleteQuestion(std::int64_t id, const QString& customer)
{
    // The customer's name is put in last, so a "%1" inside the name is not taken for a
    // placeholder.
    return QStringLiteral("Deseja excluir o orçamento %1 - %2?").arg(id).arg(customer.trimmed());
}

// Lists at most `limit` open quotes, highest ID first. A null date becomes an invalid QDate, and a
// null seller leaves the field at its default.
std::vector<OpenQuote> openQuotes(fb::Connection& main, int limit)
{
    std::vector<OpenQuote> out;
    for (const fb::Row& r : main.query(kOpenQuotes, {{QStringLiteral("N"), limit}})) {
        OpenQuote q;
        q.id = r[QStringLiteral("ID")].toLongLong();
        q.cliente = r[QStringLiteral("NOME")].toString();
        q.data = r[QStringLiteral("DATA")].isNull() ? QDate() : r[QStringLiteral("DATA")].toDate();
        if (!r[QStringLiteral("VENDEDOR")].isNull())
            q.vendedor = r[QStringLiteral("VENDEDOR")].toLongLong();
        out.push_back(std::move(q));
    }
    return out;
}

// The lines already carry numbers counted from the last line of the sale that was given to
// billOrder.
void appendTo(TabPedido& sale, const BilledOrder& order)
{
    for (const PedidoLine& line : order.lines)
        sale.append(line);
}

// Returns false when no row matched: the order is gone, is already open again, or was claimed by
// another terminal. Calling it twice does no harm, as the second call changes nothing.
bool releaseClaim(fb::Connection& main, const OrderClaim& claim)
{
    int released = 0;
    // Touches the order only while it carries the very claim this terminal set.
    main.inTransaction([&](fb::Transaction& t) {
        // Assigned, not added up, so a repeated attempt counts only its own rows.
        released =
            t.execute(kRelease, {{QStringLiteral("ID"), claim.number}, {QStringLiteral("TERMINAL"), claim.terminal}});
    });
    return released == 1;
}

// Returns nothing when the quote does not exist. Columns are read by position and must follow
// kQuoteTerms. A null seller becomes 0 and a null discount becomes zero, while a null customer
// leaves codCliente at its default.
std::optional<QuoteTerms> quoteTerms(fb::Connection& main, std::int64_t id)
{
    const auto r = main.queryFirst(kQuoteTerms, {{QStringLiteral("ID"), qlonglong(id)}});
    if (!r)
        return std::nullopt;
    QuoteTerms q;
    q.vendedor = r->at(0).isNull() ? 0 : r->at(0).toLongLong();
    q.forma = r->at(1).toString();
    q.nparcela = r->at(2).toString();
    q.desconto = r->at(3).isNull() ? Currency() : r->at(3).toCurrency();
    if (!r->at(4).isNull())
        q.codCliente = r->at(4).toLongLong();
    q.observacao = r->at(5).toString();
    return q;
}

StatementList statements()
{
    return {
        {QStringLiteral("order billing: the order's header"), kOrderHead},
        {QStringLiteral("order billing: claim"), kClaim},
        {QStringLiteral("order billing: the order's lines"), kOrderLines},
        {QStringLiteral("order billing: release the claim"), kRelease},
        {QStringLiteral("credit close: a quote's terms"), kQuoteTerms},
        {QStringLiteral("quote list: delete a quote's lines"), kDeleteLines},
        {QStringLiteral("quote list: delete a quote"), kDeleteHead},
        {QStringLiteral("quote list: the open quotes"), kOpenQuotes},
    };
}

const statementregistry::Entry kStatements{"order billing", &statements};

} // namespace orderbilling
