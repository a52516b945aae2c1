#include "pos/OrderBilling.h"

#include "foundation/Customers.h"
#include "platform/firebird/Connection.h"
#include "pos/ItemLookup.h"
#include "pos/SaleArithmetic.h"
#include "pos/SaleParties.h"

#include <limits>

namespace orderbilling {

namespace {

const QString kOrderHead =
    QStringLiteral("SELECT FIRST 1 ID, CODIGO, FATURADO, VENDEDOR, CODCLIENTE, PRAZO FROM ORCAPED WHERE ID = :ID");
const QString kClaim = QStringLiteral("UPDATE ORCAPED SET FATURADO = 'X', FATURADOPOR = :TERMINAL "
                                      "WHERE ID = :ID AND (FATURADO IS NULL OR FATURADO <> 'X')");
const QString kOrderLines = QStringLiteral(
    "SELECT CODIGO, NOME, QUANTIDADE, VALOR, GCOL, GROW FROM ORCAITEM WHERE ORCA = :ORCA ORDER BY ID + 0");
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

std::int64_t orderNumberOf(const QString& codeText)
{
    bool ok = false;
    const qlonglong n = codeText.mid(1, 14).toLongLong(&ok);
    // ORCAPED.ID is an INTEGER: a longer number can name no order.
    if (!ok || n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        return 0;
    return n;
}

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
    if (percent == 0)
        return valor;
    // valor × (100 − percent) in hundredths of a raw unit, rounded once, half
    // away from zero, to cents (10 000 of those hundredths).
    const std::int64_t scaled = valor.raw() * (100 - percent);
    constexpr std::int64_t perCent = 100 * 100;
    std::int64_t cents = scaled / perCent;
    const std::int64_t rest = scaled % perCent;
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

BilledOrder billOrderByNumber(fb::Connection& main, const QString& codeText, int openCashNumber, int terminal,
                              const TabPedido& sale, int priceTableIndex)
{
    BilledOrder out;
    if (openCashNumber <= 0) {
        out.outcome = Outcome::CashClosed;
        out.message = cashClosedMessage();
        return out;
    }

    const std::int64_t number = orderNumberOf(codeText);
    const int lastLinha = sale.isEmpty() ? 0 : sale.lines().back().Linha;
    const pos::PriceTable table = pos::priceTableAt(priceTableIndex).value_or(pos::PriceTable::Valor);
    const fb::Params id{{QStringLiteral("ID"), number}};

    // Set once any attempt has seen the order unbilled: a later refusal then
    // means another terminal claimed it in between.
    bool sawUnbilled = false;

    main.inTransaction([&](fb::Transaction& t) {
        out = BilledOrder{};
        out.number = number;

        const auto head = t.queryFirst(kOrderHead, id);
        if (!head) {
            out.outcome = Outcome::NotFound;
            return;
        }
        if (header(*head, "FATURADO").trimmed() == QLatin1String("X")) {
            out.outcome = sawUnbilled ? Outcome::BilledElsewhere : Outcome::AlreadyBilled;
            return;
        }
        sawUnbilled = true;

        const fb::Value& codigo = (*head)[QStringLiteral("CODIGO")];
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
        if (const auto s = parties::findSeller(main, sellerCode)) {
            out.vendedor = s->code;
            out.nomeVendedor = s->name;
        } else {
            out.vendedor = QStringLiteral("01");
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

        const QString prazo = header(*head, "PRAZO");
        out.fpagto = prazo.left(2);
        out.nomeFpagto = prazo.mid(3, 20).trimmed();

        int n = lastLinha;
        for (const fb::Row& r : t.query(kOrderLines, {{QStringLiteral("ORCA"), number}})) {
            PedidoLine line;
            ++n;
            line.ID = n;
            line.Linha = n;
            line.Codigo = r[QStringLiteral("CODIGO")].toString().trimmed();
            line.Nome = r[QStringLiteral("NOME")].toString();
            line.Quantidade = r[QStringLiteral("QUANTIDADE")].toCurrency();
            line.Valor = discountedPrice(r[QStringLiteral("VALOR")].toCurrency(), *percent);
            line.Vendedor = sellerCode;
            line.GCOL = r[QStringLiteral("GCOL")].toInt();
            line.GROW = r[QStringLiteral("GROW")].toInt();
            // A product no longer registered keeps its line, without a list price.
            if (const auto p = itemlookup::findProductByCode(main, line.Codigo))
                line.SEMDESCONTO = pos::tablePrice(p->prices, table);
            out.lines.push_back(std::move(line));
        }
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

void appendTo(TabPedido& sale, const BilledOrder& order)
{
    for (const PedidoLine& line : order.lines)
        sale.append(line);
}

bool releaseClaim(fb::Connection& main, const OrderClaim& claim)
{
    int released = 0;
    // Touches the order only while it carries the very claim this terminal set.
    main.inTransaction([&](fb::Transaction& t) {
        released =
            t.execute(kRelease, {{QStringLiteral("ID"), claim.number}, {QStringLiteral("TERMINAL"), claim.terminal}});
    });
    return released == 1;
}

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
    };
}

const statementregistry::Entry kStatements{"order billing", &statements};

} // namespace orderbilling
