#include "pos/CreditSaleWriter.h"
#include "pos/PaymentForms.h"
#include "pos/TillMovements.h"
#include "store/Receivables.h"

#include "platform/firebird/LostCommit.h"

#include "platform/firebird/Connection.h"
#include "pos/SaleWriter.h"

#include <QHash>

namespace pos {

namespace {

// FATURA.CLIENTE of a credit sale keeps the first 30 characters of the name.
constexpr int kSaleCustomerLength = 30;

const QString kReturnPrefix = QStringLiteral("DEV#");

// The commission report reads the discount share from the front of the
// history; a return keeps "DEV#" first so the returned-goods report still finds it.
void tagRow(StockRow& row, const QString& tag)
{
    if (row.historico.startsWith(kReturnPrefix))
        row.historico = kReturnPrefix + tag + row.historico.mid(kReturnPrefix.size());
    else
        row.historico = tag + row.historico;
}

// The rows of one line come in a fixed order: a service order's parts, its
// services, then the line's own row. Services are not goods sold at a
// discount, so they alone go untagged.
void tagRowsOfLine(std::vector<StockRow>& rows, const ServiceOrderDetail* order, const QString& tag)
{
    if (tag.isEmpty())
        return;
    const size_t parts = order ? order->parts.size() : 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool service = order && i >= parts && i + 1 < rows.size();
        if (!service)
            tagRow(rows[i], tag);
    }
}

} // namespace

QString creditSaleReference(int openCash, std::int64_t tipbaixa)
{
    return QStringLiteral("Cx:%1 Num:%2")
        .arg(openCash, 2, 10, QLatin1Char('0'))
        .arg(qlonglong(tipbaixa), 4, 10, QLatin1Char('0'));
}

CreditSaleWritten writeCreditSaleRows(fb::Transaction& t, const CreditSale& credit)
{
    const ConcludedSale& sale = credit.sale;
    CreditSaleWritten out;

    // The number is drawn inside the transaction, right before the rows.
    out.tipbaixa = NextGeneratorValue(t, QStringLiteral("TIPBAIXA"));
    const auto nota = saleNumber(sale.openCash, out.tipbaixa);
    if (!nota)
        throw fb::Error(QStringLiteral("O número da venda %1 não cabe no campo NOTA.")
                            .arg(saleNumberText(sale.openCash, out.tipbaixa)));
    out.nota = *nota;
    out.reference = creditSaleReference(sale.openCash, out.tipbaixa);

    if (!sale.discount.isZero())
        tillmovements::insertDiscountRow(t, sale.date, sale.openCash, sale.terminal, QStringLiteral("Desconto Cupom") + out.reference,
                          sale.discount);

    const int typedCustomer = storedCode(sale.customerCode);
    const int customer = sale.customerRow ? storedCode(sale.customerRow->codigo) : 0;
    const QString name = sale.customerRow ? sale.customerRow->nome : QStringLiteral("CONSUMIDOR");
    const int seller = storedCode(sale.seller);
    const QHash<int, QString> settles = paymentFormSettlement(t);

    auto receivable = [&](int form, const QDate& due, Currency value, bool settledAnyway) {
        if (!settles.contains(form))
            throw fb::Error(QStringLiteral("Forma de pagamento inválida: %1").arg(form, 2, 10, QLatin1Char('0')));
        if (value <= Currency())
            throw fb::Error(QStringLiteral("Parcela sem valor: %1").arg(value.format()));
        const bool settles_ = settledAnyway || settles.value(form) == QLatin1String("S");
        receivables::SaleTitle r;
        r.form = form;
        r.hora = sale.confirmedAt.time().toString(QStringLiteral("HH:mm:ss"));
        r.codigo = customer;
        r.nome = name;
        r.emissao = sale.date;
        r.vencimento = due;
        r.vendedor = seller;
        if (settles_)
            r.baixa = sale.date;
        r.valor = value;
        r.terminal = sale.terminal;
        r.caixa = sale.openCash;
        r.nfiscal = out.nota;
        receivables::insertSaleTitle(t, r);
        return settles_;
    };

    // The down payment is money in hand: always settled, due on the sale date.
    if (credit.downTaken > Currency())
        receivable(credit.downForm, sale.date, credit.downTaken, true);

    for (const Instalment& row : credit.plan) {
        bool ok = false;
        const int form = row.doc.left(2).toInt(&ok);
        if (!ok)
            throw fb::Error(QStringLiteral("Forma de pagamento inválida: %1").arg(row.doc.left(2)));
        if (!receivable(form, row.due, row.value, false))
            out.deferred = true;
    }

    setLastPurchase(t, typedCustomer, sale.date);
    // Points are earned on the sub-total, after discount and surcharge.
    addLoyaltyPoints(t, typedCustomer, credit.subtotal);

    // The sub-total already has the discount and surcharge in it; only the
    // surcharge is kept apart, as freight. No price table, discount or
    // surcharge column: that is how a credit sale is told from a quick one.
    salerecords::insert(t, saleRow(sale, out.nota, name.left(kSaleCustomerLength), credit.subtotal, seller));

    StockRowContext c;
    c.data = sale.date;
    c.vendedor = seller;
    c.cliente = typedCustomer;
    c.customerRowCode = sale.customerRow ? sale.customerRow->codigo : QStringLiteral("0");
    c.caixa = sale.openCash;
    c.terminal = sale.terminal;
    c.tabela = sale.priceTable;
    c.nota = out.nota;
    ProductCosts costs;
    QStringList codes;
    for (const PedidoLine& line : sale.lines)
        if (const auto code = costCodeOfLine(line))
            codes << *code;
    costs.prefetch(t, codes);
    for (const PedidoLine& line : sale.lines) {
        const ServiceOrderDetail* order = line.isServiceOrder() ? sale.serviceOrder(line.Codigo) : nullptr;
        std::vector<StockRow> rows = stockRowsOfLine(t, c, line, order, costs);
        tagRowsOfLine(rows, order, credit.discountTag);
        for (const StockRow& r : rows)
            appendStockRow(t, r);
    }
    markServiceOrdersBilled(t, sale.lines, out.nota, sale.openCash, sale.terminal);
    return out;
}

CreditSaleWritten writeCreditSale(fb::Connection& main, const CreditSale& credit, CreditSaleWritten* drawn)
{
    CreditSaleWritten own;
    CreditSaleWritten& written = drawn ? *drawn : own;
    // A retried transaction draws its numbers again; the last run is the one kept.
    fb::writeConfirmingLostCommit(
        main, [&] { main.inTransaction([&](fb::Transaction& t) { written = writeCreditSaleRows(t, credit); }); },
        [&](fb::Connection& c) { return saleIsStored(c, written.nota, credit.sale.openCash, credit.sale.terminal); },
        kSaleOutcomeUnknown);
    return written;
}

} // namespace pos
