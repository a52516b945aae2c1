/*
 * Turns a concluded sale into database rows and finds out afterwards whether they were stored. The
 * number is drawn, and the customer and service orders are read, on the connection before the
 * transaction starts. Then writeConcludedSale writes the receivables, points, discount, last
 * purchase, sales book row and stock rows in one transaction, so a throw from any step stops the
 * rest. A commit whose answer is lost is settled by looking for the sale's row by number, register
 * and terminal. The message functions keep three outcomes apart: stored, not stored and not known.
 */
#include "pos/SaleWriter.h"
#include "pos/PaymentForms.h"
#include "pos/TillMovements.h"
#include "store/Company.h"
#include "store/LoyaltyPoints.h"
#include "store/Receivables.h"
#include "store/ServiceOrderHook.h"

#include "platform/firebird/LostCommit.h"

#include "platform/firebird/Connection.h"
#include "pos/ItemCode.h"
#include "pos/SaleParties.h"

#include <QHash>

namespace {

// The left join keeps a component whose product row is missing, with null price and cost. Adding 0
// to K.ID keeps Firebird from using an index on that column for the sort.
const QString kKitComponents =
    QStringLiteral("SELECT K.CODPROD, K.QUANT, P.VALOR, P.CUSTO FROM KITPROD K "
                   "LEFT JOIN PRODUTOS P ON P.CODIGO = K.CODPROD WHERE K.CODIGO = :CODIGO ORDER BY K.ID + 0");
const QString kSaleCustomer =
    QStringLiteral("SELECT FIRST 1 CODIGO, NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, FONE FROM CLIENTES "
                   "WHERE CODIGO = :CODIGO");
const QString kProductAmounts = QStringLiteral("SELECT FIRST 1 VALOR, CUSTO FROM PRODUTOS WHERE CODIGO = :CODIGO");
// "is distinct from" also counts NULL as different, so a customer with no earlier date gets one;
// with <> the comparison would give NULL and the row would stay unchanged.
const QString kLastPurchase = QStringLiteral("update CLIENTES set ULTCOMPRA = :ULTCOMPRA where CODIGO = :CODIGO "
                                             "and ULTCOMPRA is distinct from :ULTCOMPRA");
// A fixed number of parameters keeps one prepared statement for every sale;
// a short batch repeats its last code.
constexpr int kBatch = 16;
// Builds the markers :C0 to :C15 once. ProductCosts::prefetch fills the same names, so both loops
// must run to kBatch.
const QString kCostBatch = [] {
    QStringList marks;
    for (int i = 0; i < kBatch; ++i)
        marks << QStringLiteral(":C%1").arg(i);
    return QStringLiteral("SELECT CODIGO, CUSTO FROM PRODUTOS WHERE CODIGO IN (%1)").arg(marks.join(u','));
}();
// Only the presence of a row matters; the selected 1 is never read.
const QString kSaleWritten = QStringLiteral("select first 1 1 from FATURA where NOTA = :NOTA and CAIXA = :CAIXA "
                                            "and TERMINAL = :TERMINAL");

} // namespace

namespace pos {

namespace {

constexpr int kHistoryLength = 39;
constexpr int kNameLength = 39;
const QString kReturnPrefix = QStringLiteral("DEV#");

// The generator's own name, or an error for any generator a sale may not draw.
QString allowedGenerator(const QString& name)
{
    // The name is compared without outer blanks and in upper case, so " tipbaixa " passes as
    // TIPBAIXA. The result is put straight into SQL text, where a parameter cannot stand for a
    // generator name, so this list of two is what limits that text.
    const QString upper = name.trimmed().toUpper();
    if (upper != QLatin1String("RECARQ") && upper != QLatin1String("TIPBAIXA"))
        throw fb::Error(QStringLiteral("Gerador não autorizado: %1").arg(name));
    return upper;
}

// Stored code of a stock row's product: a whole number with at least six
// digits, as the product register writes it.
QString returnedProductCode(const QString& lineCode)
{
    // Skips the four characters of the prefix and takes at most 14 after it: "DEV#123" hands "123"
    // to normalizeCode.
    return itemcode::normalizeCode(lineCode.mid(kReturnPrefix.size(), 14).trimmed());
}

bool isReturnLine(const PedidoLine& line)
{
    return line.Codigo.startsWith(kReturnPrefix, Qt::CaseInsensitive);
}

bool isKitLine(const PedidoLine& line)
{
    return line.Codigo.startsWith(u'/');
}

// The service-order number as typed after the backslash ("0012").
QString serviceOrderNumber(const QString& lineCode)
{
    return lineCode.trimmed().mid(1, 14);
}

// Fills what all rows of one sale share. Product, history, quantities and amounts stay at the
// constructor's zero or empty values until the caller sets them. The customer row's code is not
// copied here, because it goes into the history text instead.
StockRow stockRow(const StockRowContext& c)
{
    StockRow r;
    r.data = c.data;
    r.vendedor = c.vendedor;
    r.cliente = c.cliente;
    r.caixa = c.caixa;
    r.terminal = c.terminal;
    r.tabela = c.tabela;
    r.nfiscal = c.nota;
    return r;
}

// Adds one outgoing row for each part and for each service with a positive quantity. Part rows
// leave custo at zero, while service rows share the code SERVICO and take the cost of the line's
// own product. The line's own row is added afterwards by stockRowsOfLine.
void appendServiceOrderRows(const StockRowContext& c, const PedidoLine& line, const ServiceOrderDetail& order,
                            Currency lineProductCost, std::vector<StockRow>& out)
{
    const QString code = line.Codigo.trimmed();
    for (const ServiceOrderItem& part : order.parts) {
        StockRow r = stockRow(c);
        r.codigo = part.codprod;
        r.historico = QStringLiteral("OS: ") + code;
        r.saida = part.quant;
        r.valor = part.valor;
        out.push_back(r);
    }
    for (const ServiceOrderItem& service : order.services) {
        if (service.quant <= Currency())
            continue;
        StockRow r = stockRow(c);
        r.codigo = QStringLiteral("SERVICO");
        r.historico = QStringLiteral("OS:") + code + u' ' + service.nome;
        r.saida = service.quant;
        r.valor = service.valor;
        r.custo = lineProductCost;
        out.push_back(r);
    }
}

// Writes the kit itself first, under its code with the slash and with zero cost, then one row per
// component under the component's own code. Price and cost of the components come from the product
// table, not from the sale line.
void appendKitRows(fb::Transaction& t, const StockRowContext& c, const PedidoLine& line, std::vector<StockRow>& out)
{
    const QString kitCode = line.Codigo.mid(1).trimmed();
    StockRow kit = stockRow(c);
    kit.codigo = line.Codigo.trimmed();
    kit.historico = QStringLiteral("KIT: ") + line.Nome;
    kit.saida = line.Quantidade;
    kit.valor = line.Valor;
    out.push_back(kit);

    const fb::Rows components = t.query(kKitComponents, {{QStringLiteral("CODIGO"), kitCode}});
    for (const fb::Row& k : components) {
        StockRow r = stockRow(c);
        r.codigo = k.at(0).toString().trimmed();
        r.historico = QStringLiteral("KIT: ") + kitCode + line.Nome;
        // Component quantities are per kit: 2 kits with 3 units of a component take out 6.
        r.saida = line.Quantidade * k.at(1).toCurrency();
        r.valor = k.at(2).toCurrency();
        r.custo = k.at(3).toCurrency();
        // Components carry the sale's number too, so a cancellation finds them.
        out.push_back(r);
    }
}

} // namespace

// Numbers

std::int64_t NextGeneratorValue(fb::Connection& main, const QString& name)
{
    // The check comes first, so a refused name throws before any statement is built and no number
    // is used up.
    const QString generator = allowedGenerator(name);
    // RDB$DATABASE always holds one row, so the generator moves exactly once.
    const auto row = main.queryFirst(
        QStringLiteral("SELECT GEN_ID(%1, 1) AS NOVO_ID FROM RDB$DATABASE").arg(generator));
    return row->at(0).toLongLong();
}

std::int64_t NextGeneratorValue(fb::Transaction& t, const QString& name)
{
    return t.nextValue(allowedGenerator(name));
}

// Pads the register to two digits and the sequence to four, so 3 and 57 give "030057". The widths
// are minimums: sequence 12345 gives "0312345", with nothing cut.
QString saleNumberText(int openCash, std::int64_t tipbaixa)
{
    return QStringLiteral("%1%2")
        .arg(openCash, 2, 10, QLatin1Char('0'))
        .arg(qlonglong(tipbaixa), 4, 10, QLatin1Char('0'));
}

namespace {

// Turns the empty result of saleNumber into an error that shows the number as text, so callers get
// a usable number or an exception.
std::int64_t checkedSaleNumber(int openCash, std::int64_t tipbaixa)
{
    const auto nota = saleNumber(openCash, tipbaixa);
    if (!nota)
        throw fb::Error(QStringLiteral("O número da venda %1 não cabe no campo NOTA.")
                            .arg(saleNumberText(openCash, tipbaixa)));
    return *nota;
}

} // namespace

// The draw must come first, since both the number and the reference are built from it. Firebird
// does not take back a generator step on rollback, so a sale that is later refused or abandoned
// leaves a gap in the sequence.
SaleNumbering drawSaleNumber(fb::Connection& main, int openCash)
{
    SaleNumbering n;
    n.tipbaixa = NextGeneratorValue(main, QStringLiteral("TIPBAIXA"));
    n.nota = checkedSaleNumber(openCash, n.tipbaixa);
    n.reference = saleReference(openCash, n.tipbaixa);
    return n;
}

// A text without a valid code becomes 0, so writeSaleRows stores 0 for such a customer or seller
// instead of failing.
int storedCode(const QString& text)
{
    return parties::codeOf(text).value_or(0);
}

QString receivableNumber(int formCode, std::int64_t id)
{
    return receivables::titleNumber(formCode, id);
}

// Reads before the transaction

std::optional<SaleCustomerRow> OpenCustomerRow(fb::Connection& main, const QString& code)
{
    // Text that holds no code is answered without a query. An unknown code gives the same empty
    // result, so the caller cannot tell the two apart.
    const auto number = parties::codeOf(code);
    if (!number)
        return std::nullopt;
    const auto row = main.queryFirst(kSaleCustomer, {{QStringLiteral("CODIGO"), *number}});
    if (!row)
        return std::nullopt;
    SaleCustomerRow c;
    c.codigo = row->at(0).toString();
    c.nome = row->at(1).toString();
    c.endereco = row->at(2).toString();
    c.bairro = row->at(3).toString();
    c.cidade = row->at(4).toString();
    c.estado = row->at(5).toString();
    c.fone = row->at(6).toString();
    return c;
}

// Gives one entry per distinct line code, in the order of the lines, so an order billed on two
// lines is read once. Codes are compared as text: the numbers 0012 and 12 make two entries here,
// although markServiceOrdersBilled treats them as one order.
std::vector<ServiceOrderDetail> loadServiceOrders(fb::Connection& main, const std::vector<PedidoLine>& lines)
{
    std::vector<ServiceOrderDetail> out;
    for (const PedidoLine& line : lines) {
        if (!line.isServiceOrder())
            continue;
        bool seen = false;
        for (const auto& o : out)
            seen = seen || o.lineCode == line.Codigo;
        if (seen)
            continue;
        ServiceOrderDetail order;
        order.lineCode = line.Codigo;
        // The items as the order window shows them, read by the order's number.
        bool numeric = false;
        const qlonglong number = serviceOrderNumber(line.Codigo).trimmed().toLongLong(&numeric);
        if (numeric) {
            const serviceorderitems::Items items = serviceorderitems::itemsAndTotals(main, number);
            for (const auto& p : items.parts)
                order.parts.push_back({p.codprod, p.nome, p.quant, p.valor});
            for (const auto& sv : items.services)
                order.services.push_back({QString(), sv.nome, sv.quant, sv.valor});
        }
        // The entry is added even when the number is not numeric, with no parts or services. An
        // order that was looked at thus differs from one that was never loaded, which
        // stockRowsOfLine refuses.
        out.push_back(std::move(order));
    }
    return out;
}

// Rows

StockRow::StockRow()
{
    gcol = grow = vendedor = cliente = caixa = terminal = tabela = 0;
    entrada = saida = valor = custo = Currency();
    nfiscal = 0;
}

void appendStockRow(fb::Transaction& t, StockRow row)
{
    // The row is taken by value, so the cut does not touch the caller's copy. A return's history
    // with a six-digit customer code is exactly 39 characters (4 + 4 + 6 + 25); a longer code
    // loses the end of the text.
    row.historico = row.historico.left(kHistoryLength);
    stockledger::append(t, row);
}

// A product that is not found gives default amounts instead of an error, so a sale line with an
// unregistered code can still be written.
ProductAmounts OpenProductRow(fb::Transaction& t, const QString& code)
{
    const auto row = t.queryFirst(kProductAmounts, {{QStringLiteral("CODIGO"), code}});
    if (!row)
        return {};
    return {row->at(0).toCurrency(), row->at(1).toCurrency()};
}

// Loads the costs of many products with few queries. Codes already known or repeated are dropped
// first, and an empty list runs no query.
void ProductCosts::prefetch(fb::Transaction& t, const QStringList& codes)
{
    const QString& sql = kCostBatch;
    QStringList wanted;
    for (const QString& code : codes)
        if (!m_known.contains(code) && !wanted.contains(code))
            wanted << code;
    for (qsizetype from = 0; from < wanted.size(); from += kBatch) {
        fb::Params params;
        // With 20 wanted codes, the first round sends 0 to 15 and the second sends 16 to 19, then
        // repeats the last one 12 times. A repeated value in an IN list returns no extra rows.
        for (int i = 0; i < kBatch; ++i)
            params.push_back({QStringLiteral("C%1").arg(i), wanted.at(std::min(from + i, wanted.size() - 1))});
        // Every code of the batch starts at zero, so a product the query does not return counts as
        // known and cost() does not ask for it again. This must come before the query, or it would
        // wipe the costs just read.
        for (qsizetype i = from; i < std::min(from + kBatch, wanted.size()); ++i)
            m_known.insert(wanted.at(i), Currency());
        for (const fb::Row& r : t.query(sql, params)) {
            // The comparison ignores trailing blanks, so a stored "A " answers for "A".
            QString code = r.at(0).toString();
            while (code.endsWith(u' '))
                code.chop(1);
            m_known.insert(code, r.at(1).toCurrency());
        }
    }
}

// Falls back to a single read for a code that was not prefetched and remembers the answer, so all
// lines of one product in a sale get the same cost.
Currency ProductCosts::cost(fb::Transaction& t, const QString& code)
{
    auto it = m_known.constFind(code);
    if (it != m_known.constEnd())
        return *it;
    const Currency c = OpenProductRow(t, code).custo;
    m_known.insert(code, c);
    return c;
}

// Must name the same code that stockRowsOfLine later passes to cost(); a mismatch would cost an
// extra query per product. Kits have none, because their components bring their cost from the kit
// query.
std::optional<QString> costCodeOfLine(const PedidoLine& line)
{
    if (isReturnLine(line))
        return returnedProductCode(line.Codigo);
    if (isKitLine(line))
        return std::nullopt;
    return line.Codigo.trimmed();
}

// Builds the rows of one line without storing them; the caller passes each to appendStockRow.
// Returns are tested first and kits second, and both end there, so only ordinary and service-order
// lines reach the last part. The returned order matters where rows are appended in turn: order
// parts, order services, then the line itself.
std::vector<StockRow> stockRowsOfLine(fb::Transaction& t, const StockRowContext& c, const PedidoLine& line,
                                      const ServiceOrderDetail* serviceOrder, ProductCosts& costs)
{
    std::vector<StockRow> out;
    const QString cli = QStringLiteral("Cli:") + c.customerRowCode;

    // Its parts and services are read before the sale, with its receipt; a line
    // without them would move no stock for them.
    if (line.isServiceOrder() && !serviceOrder)
        throw fb::Error(QStringLiteral("Ordem de serviço %1 não foi lida antes da venda.").arg(line.Codigo.trimmed()));

    if (isReturnLine(line)) {
        const QString code = returnedProductCode(line.Codigo);
        StockRow r = stockRow(c);
        r.codigo = code;
        r.historico = kReturnPrefix + cli + QStringLiteral(" Devolucao de Mercadorio ");
        // A return is the one case that fills entrada; the other rows built here use saida. The
        // quantity is copied without changing its sign.
        r.entrada = line.Quantidade;
        r.valor = line.Valor;
        r.custo = costs.cost(t, code);
        r.gcol = line.GCOL;
        r.grow = line.GROW;
        out.push_back(r);
        return out;
    }
    if (isKitLine(line)) {
        appendKitRows(t, c, line, out);
        return out;
    }

    const QString code = line.Codigo.trimmed();
    const Currency cost = costs.cost(t, code);
    if (serviceOrder)
        appendServiceOrderRows(c, line, *serviceOrder, cost, out);
    StockRow r = stockRow(c);
    r.codigo = code;
    r.historico = cli;
    r.saida = line.Quantidade;
    r.valor = line.Valor;
    r.custo = cost;
    r.gcol = line.GCOL;
    r.grow = line.GROW;
    out.push_back(r);
    return out;
}

std::vector<StockRow> stockRowsOfLine(fb::Transaction& t, const StockRowContext& c, const PedidoLine& line,
                                      const ServiceOrderDetail* serviceOrder)
{
    // The cache lives for this one line, so a caller with many lines does better to share one
    // through the other overload.
    ProductCosts costs;
    return stockRowsOfLine(t, c, line, serviceOrder, costs);
}

// Customer code 1 earns nothing, and the rate is not even read for it. For others, an empty result
// from earned means no write.
void addLoyaltyPoints(fb::Transaction& t, int customer, Currency amount)
{
    if (customer == 1)
        return;
    if (const auto earned = loyaltypoints::earned(amount, companyPointsRate(t)))
        loyaltypoints::add(t, customer, *earned);
}

void setLastPurchase(fb::Transaction& t, int customer, const QDate& date)
{
    // Written only when it changes: every terminal's cash sales name the same
    // walk-in customer, and a write of the same date would make them queue
    // and conflict on that one row all day.
    t.execute(kLastPurchase, {{QStringLiteral("ULTCOMPRA"), date}, {QStringLiteral("CODIGO"), customer}});
}

// Leaves tabela, descontos, acrescimo and the two delivery fields empty, which are stored as NULL.
// A caller that wants them must set them after this call, as writeSaleRows does.
SaleRow saleRow(const ConcludedSale& sale, std::int64_t nota, const QString& customer, Currency valor, int seller)
{
    SaleRow f;
    f.nota = nota;
    f.data = sale.date;
    f.cliente = customer;
    f.valor = valor;
    f.vendedor = seller;
    f.terminal = sale.terminal;
    f.hora = sale.confirmedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    f.frete = sale.surcharge;
    f.caixa = sale.openCash;
    return f;
}

// The sale

void markServiceOrdersBilled(fb::Transaction& t, const std::vector<PedidoLine>& lines, std::int64_t nota, int caixa,
                             int terminal)
{
    // Orders are remembered by number, so lines for 0012 and 12 mark order 12 once. Codes that are
    // not numeric are passed over without an error.
    QList<qlonglong> marked;
    for (const PedidoLine& line : lines) {
        bool numeric = false;
        const qlonglong number = serviceOrderNumber(line.Codigo).trimmed().toLongLong(&numeric);
        if (!line.isServiceOrder() || !numeric || marked.contains(number))
            continue;
        serviceorderbilling::markBilled(t, number, {nota, caixa, terminal});
        marked << number;
    }
}

// Writes every row of the sale inside the caller's transaction and does not commit. An exception
// halfway leaves earlier rows pending, so the caller must let it end the transaction.
void writeSaleRows(fb::Transaction& t, const ConcludedSale& sale)
{
    // The number is worked out again from register and sequence, because all rows and the later
    // check for a stored sale rely on it. A mismatch throws before the first row is written.
    const std::int64_t nota = checkedSaleNumber(sale.openCash, sale.tipbaixa);
    if (nota != sale.nota)
        throw fb::Error(QStringLiteral("O número da venda %1 não confere com a sequência %2.")
                            .arg(sale.nota)
                            .arg(sale.tipbaixa));
    const int customer = storedCode(sale.customerCode);
    const int seller = storedCode(sale.seller);
    const QString name = sale.customerName.left(kNameLength);

    // 1. One receivable per payment line with something left after the change.
    const QHash<int, QString> settles = paymentFormSettlement(t);
    for (const SalePayment& p : sale.payments) {
        // A line whose money went back entirely as change has a net of zero or less and is skipped
        // before its form is checked, so an unknown form there does not stop the sale.
        if (p.net <= Currency())
            continue;
        const auto form = p.formCode();
        if (!form || !settles.contains(*form))
            throw fb::Error(QStringLiteral("Forma de pagamento inválida: %1").arg(p.text));
        receivables::SaleTitle r;
        r.form = *form;
        r.hora = sale.confirmedAt.time().toString(QStringLiteral("HH:mm:ss"));
        r.codigo = customer;
        r.nome = name;
        r.emissao = sale.date;
        r.vencimento = sale.dueDate;
        r.vendedor = seller;
        // A form marked "S" gets the sale's own date in baixa; for any other mark the field keeps
        // its default.
        if (settles.value(*form) == QLatin1String("S"))
            r.baixa = sale.date;
        r.valor = p.net;
        r.terminal = sale.terminal;
        r.caixa = sale.openCash;
        r.nfiscal = nota;
        receivables::insertSaleTitle(t, r);
    }

    // 2. Points are earned on the amount before surcharge and discount.
    addLoyaltyPoints(t, customer, sale.amount);

    // 3.
    if (!sale.discount.isZero())
        tillmovements::insertDiscountRow(t, sale.date, sale.openCash, sale.terminal,
                          QStringLiteral("Desconto Cupom ") + saleNumberText(sale.openCash, sale.tipbaixa),
                          sale.discount);

    // 4.
    setLastPurchase(t, customer, sale.date);

    // 5.
    SaleRow f = saleRow(sale, nota, name, sale.amount, seller);
    // These set the fields that saleRow left empty. A sale without discount stores 0 here, not
    // NULL, and readers rely on that to tell the two closes apart. The surcharge goes to both
    // FRETE and ACRESCIMO.
    f.tabela = sale.priceTable;
    f.descontos = sale.discount;
    f.acrescimo = sale.surcharge;
    f.delyEntrega = sale.deliveryCourier;
    f.delyTaxa = sale.deliveryFee;
    salerecords::insert(t, f);

    // 6.
    StockRowContext c;
    c.data = sale.date;
    c.vendedor = seller;
    c.cliente = customer;
    // Without a customer row the history reads just "Cli:", while cliente still carries the code
    // from the sale.
    c.customerRowCode = sale.customerRow ? sale.customerRow->codigo : QString();
    c.caixa = sale.openCash;
    c.terminal = sale.terminal;
    c.tabela = sale.priceTable;
    c.nota = nota;
    // One cache serves the whole sale. The codes of all lines are collected first, so that the
    // loop below rarely needs a query per product.
    ProductCosts costs;
    QStringList codes;
    for (const PedidoLine& line : sale.lines)
        if (const auto code = costCodeOfLine(line))
            codes << *code;
    costs.prefetch(t, codes);
    for (const PedidoLine& line : sale.lines) {
        if (line.Codigo.trimmed().isEmpty())
            continue;
        // Null is normal for other lines. For a service order it means its details were not
        // loaded, and stockRowsOfLine then throws instead of writing the sale without its parts.
        const ServiceOrderDetail* order = line.isServiceOrder() ? sale.serviceOrder(line.Codigo) : nullptr;
        for (const StockRow& r : stockRowsOfLine(t, c, line, order, costs))
            appendStockRow(t, r);
    }
    markServiceOrdersBilled(t, sale.lines, nota, sale.openCash, sale.terminal);
}

void writeConcludedSale(fb::Connection& main, const ConcludedSale& sale,
                        const std::function<void(fb::Transaction&)>& withinSale)
{
    // Refused before the transaction: a number the columns cannot hold writes nothing.
    checkedSaleNumber(sale.openCash, sale.tipbaixa);
    // Takes the write, a check and a message. When the commit's answer is lost, the check looks
    // for the sale's row, so a sale that did get stored need not be reported as failed.
    fb::writeConfirmingLostCommit(
        main,
        [&] {
            // The caller's extra work runs after the sale's rows and in the same transaction, so
            // its exception fails the sale too. It may be left empty, and calling an empty
            // std::function would throw.
            main.inTransaction([&](fb::Transaction& t) {
                writeSaleRows(t, sale);
                if (withinSale)
                    withinSale(t);
            });
        },
        [&](fb::Connection& c) { return saleIsStored(c, sale.nota, sale.openCash, sale.terminal); },
        kSaleOutcomeUnknown);
}

QString saleNotConcludedMessage(const QString& error)
{
    return QStringLiteral("A venda não foi concluída. Nenhum lançamento local foi mantido.\n") + error;
}

bool saleIsStored(fb::Connection& main, std::int64_t nota, int openCash, int terminal)
{
    return main
        .queryFirst(kSaleWritten, {{QStringLiteral("NOTA"), nota},
                                   {QStringLiteral("CAIXA"), openCash},
                                   {QStringLiteral("TERMINAL"), terminal}})
        .has_value();
}

// Makes one attempt on a new connection of its own. The settings are copied so that the zero
// reconnect wait applies to this attempt alone and the caller's settings stay as they are.
LostSale lookUpLostSale(const fb::ConnectionSettings& settings, std::int64_t nota, int openCash, int terminal)
{
    fb::ConnectionSettings once = settings;
    once.reconnectWaitSeconds = 0;
    try {
        fb::Connection db(once);
        return saleIsStored(db, nota, openCash, terminal) ? LostSale::Stored : LostSale::NotStored;
    } catch (const fb::Error&) {
        // Down, starting or refusing: either way not an answer about the sale.
        return LostSale::Unreachable;
    }
}

QString lostSaleWaitingMessage(const QString& reference)
{
    return QStringLiteral("Aguardando o servidor para conferir se a venda %1 foi gravada. Não cobre de novo.")
        .arg(reference);
}

QString lostSaleStoredMessage(const QString& reference)
{
    return QStringLiteral("O servidor voltou a responder: a venda %1 FOI GRAVADA. Não cobre de novo; "
                          "o cupom será impresso.")
        .arg(reference);
}

// True only after a LostSale::NotStored answer, since it tells the operator that nothing was
// charged.
QString lostSaleNotStoredMessage(const QString& reference)
{
    return QStringLiteral("O servidor voltou a responder: a venda %1 NÃO foi gravada e nada foi cobrado. "
                          "Ela continua na tela para ser concluída.")
        .arg(reference);
}

QString lostSaleLeaveQuestion(const QString& reference)
{
    return QStringLiteral("O servidor ainda não respondeu e não se sabe se a venda %1 foi gravada. "
                          "Sair assim mesmo?")
        .arg(reference);
}

// The cast gives null for an exception that is not an fb::Error, so such errors count as a known
// failure.
bool saleOutcomeUnknown(const std::exception& e)
{
    const auto* db = dynamic_cast<const fb::Error*>(&e);
    return db && db->commitOutcomeUnknown();
}

// An unknown outcome gets its own text, because the usual message promises that nothing was kept,
// which nobody can say after a lost commit.
QString saleFailureMessage(const std::exception& e)
{
    return saleOutcomeUnknown(e) ? kSaleOutcomeUnknown : saleNotConcludedMessage(QString::fromUtf8(e.what()));
}

namespace salewriter {

// Lists the six fixed texts from the top. The generator query is not among them, since its text is
// put together with the name at each call.
StatementList statements()
{
    return {
        {QStringLiteral("sale writer: a kit's components"), kKitComponents},
        {QStringLiteral("sale writer: the sale's customer"), kSaleCustomer},
        {QStringLiteral("sale writer: a product's price and cost"), kProductAmounts},
        {QStringLiteral("sale writer: costs of a batch of products"), kCostBatch},
        {QStringLiteral("sale writer: last purchase"), kLastPurchase},
        {QStringLiteral("sale writer: is the sale written"), kSaleWritten},
    };
}

const statementregistry::Entry kStatements{"sale writers", &statements};

} // namespace salewriter

} // namespace pos
