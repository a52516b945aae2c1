#include "pos/ReceiptReprint.h"

#include "foundation/PrintText.h"
#include "foundation/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"
#include "pos/ItemLookup.h"
#include "pos/QuickClosePayments.h"
#include "pos/SaleArithmetic.h"
#include "pos/SaleParties.h"
#include "pos/SaleWriter.h"
#include "pos/UnitFatura.h"
#include "pos/UnitRECUPOM.h"

#include <QHash>

#include <limits>

namespace pos {

namespace {

const QString kReturnPrefix = QStringLiteral("DEV#");
const QString kTagPrefix = QStringLiteral("DSC:");
const QString kCustomerPrefix = QStringLiteral("Cli:");

struct FormInfo {
    QString bx;
    QString nome;
    bool settles() const { return bx.trimmed() == QLatin1String("S"); }
};

struct FaturaData {
    std::int64_t nota = 0;
    QDate data;
    QString cliente;
    Currency valor;
    int vendedor = 0;
    int caixa = 0;
    int terminal = 0;
    QString hora;
    std::optional<Currency> descontos;
    std::optional<Currency> acrescimo;
    Currency frete;
    std::optional<int> tabela; // empty for a credit sale
};

struct LedgerRow {
    QString codigo;
    QString historico;
    Currency entrada;
    Currency saida;
    Currency valor;
    int gcol = 0;
    int grow = 0;
    int cliente = 0;
    int tabela = 0;
};

struct PaymentRow {
    QString duplicata;
    int codigo = 0;
    QDate emissao;
    QDate vencimento;
    bool settled = false;
    Currency valor;

    std::optional<int> form() const { return paymentLineCode(duplicata); }
};

// FLOAT columns hold typed amounts, which have cents at most.
std::optional<Currency> floatAmount(const fb::Value& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toCurrency().roundedToCents();
}

// A credit sale's histories may start with its discount share, "DSC:0,100  ".
QString withoutDiscountTag(const QString& history)
{
    if (!history.startsWith(kTagPrefix))
        return history;
    const qsizetype end = history.indexOf(QStringLiteral("  "), kTagPrefix.size());
    return end < 0 ? QString() : history.mid(end + 2);
}

bool isReturnRow(const LedgerRow& r)
{
    return r.historico.startsWith(kReturnPrefix);
}

// The history without the return mark and the discount tag.
QString historyBody(const LedgerRow& r)
{
    return withoutDiscountTag(isReturnRow(r) ? r.historico.mid(kReturnPrefix.size()) : r.historico);
}

// Rows written for a line's parts rather than for the line: kit components,
// service-order parts and services. The line's own row is the one that counts.
bool isInnerRow(const LedgerRow& r)
{
    if (isReturnRow(r) || r.codigo.startsWith(u'/'))
        return false;
    const QString body = historyBody(r);
    if (body.startsWith(QStringLiteral("KIT: ")) || body.startsWith(QStringLiteral("OS: ")))
        return true;
    return r.codigo == QLatin1String("SERVICO") && body.startsWith(QStringLiteral("OS:"));
}

// "cust" of the "Cli:" histories: the customer row found at the sale, empty
// when none was. Nothing when no row of the sale carries it.
std::optional<QString> customerOfHistories(const std::vector<LedgerRow>& rows)
{
    for (const LedgerRow& r : rows) {
        if (isInnerRow(r) || r.codigo.startsWith(u'/'))
            continue;
        const QString body = historyBody(r);
        if (!body.startsWith(kCustomerPrefix))
            continue;
        const QString rest = body.mid(kCustomerPrefix.size());
        return rest.left(rest.indexOf(u' ')).trimmed();
    }
    return std::nullopt;
}

FaturaData readFatura(fb::Connection& main, std::int64_t id)
{
    const auto row = main.queryFirst(
        QStringLiteral("SELECT NOTA, DATA, CLIENTE, VALOR, VENDEDOR, CAIXA, TERMINAL, HORA, DESCONTOS, ACRESCIMO, "
                       "FRETE, TABELA FROM FATURA WHERE ID = :ID"),
        {{QStringLiteral("ID"), id}});
    if (!row)
        throw fb::Error(QStringLiteral("Venda não encontrada."));
    FaturaData f;
    f.nota = row->at(0).toLongLong();
    f.data = row->at(1).toDate();
    f.cliente = row->at(2).toString();
    f.valor = row->at(3).toCurrency();
    f.vendedor = row->at(4).toInt();
    f.caixa = row->at(5).toInt();
    f.terminal = row->at(6).toInt();
    f.hora = row->at(7).toString().trimmed();
    f.descontos = floatAmount(row->at(8));
    f.acrescimo = floatAmount(row->at(9));
    f.frete = floatAmount(row->at(10)).value_or(Currency());
    if (!row->at(11).isNull())
        f.tabela = row->at(11).toInt();
    return f;
}

fb::Params saleKey(const FaturaData& f)
{
    return {{QStringLiteral("NFISCAL"), f.nota}, {QStringLiteral("CAIXA"), f.caixa}, {QStringLiteral("TERMINAL"), f.terminal}};
}

std::vector<LedgerRow> readLedger(fb::Connection& main, const FaturaData& f)
{
    std::vector<LedgerRow> out;
    for (const fb::Row& r : main.query(QStringLiteral("SELECT CODIGO, HISTORICO, ENTRADA, SAIDA, VALOR, GCOL, GROW, CLIENTE, "
                                                      "TABELA FROM ESTFIC WHERE NFISCAL = :NFISCAL AND CAIXA = :CAIXA AND "
                                                      "TERMINAL = :TERMINAL ORDER BY ID"),
                                       saleKey(f)))
        out.push_back({r.at(0).toString().trimmed(), r.at(1).toString(), r.at(2).toCurrency(), r.at(3).toCurrency(),
                       r.at(4).toCurrency(), r.at(5).toInt(), r.at(6).toInt(), r.at(7).toInt(), r.at(8).toInt()});
    return out;
}

std::vector<PaymentRow> readPayments(fb::Connection& main, const FaturaData& f)
{
    std::vector<PaymentRow> out;
    for (const fb::Row& r : main.query(QStringLiteral("SELECT DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, BAIXA, VALOR FROM RECARQ "
                                                      "WHERE NFISCAL = :NFISCAL AND CAIXA = :CAIXA AND "
                                                      "TERMINAL = :TERMINAL ORDER BY ID"),
                                       saleKey(f)))
        out.push_back({r.at(0).toString().trimmed(), r.at(1).toInt(), r.at(2).toDate(), r.at(3).toDate(),
                       !r.at(4).isNull(), r.at(5).toCurrency()});
    return out;
}

QHash<int, FormInfo> readForms(fb::Connection& main)
{
    QHash<int, FormInfo> forms;
    for (const fb::Row& r : main.query(QStringLiteral("SELECT CD, BX, NOME FROM FORMAPAGA ORDER BY ID")))
        if (!r.at(0).isNull() && !forms.contains(r.at(0).toInt()))
            forms.insert(r.at(0).toInt(), {r.at(1).toString(), r.at(2).toString()});
    return forms;
}

// The discount row a credit close writes under its sale reference.
std::optional<Currency> creditDiscount(fb::Connection& main, const FaturaData& f, std::int64_t tipbaixa)
{
    const auto row = main.queryFirst(
        QStringLiteral("SELECT FIRST 1 VALOR FROM DESPLOJA WHERE CAIXA = :CAIXA AND TERMINAL = :TERMINAL AND "
                       "HISTORICO = :HISTORICO ORDER BY ID"),
        {{QStringLiteral("CAIXA"), f.caixa},
         {QStringLiteral("TERMINAL"), f.terminal},
         {QStringLiteral("HISTORICO"), QStringLiteral("Desconto Cupom") + creditSaleReference(f.caixa, tipbaixa)}});
    if (!row)
        return std::nullopt;
    return row->at(0).toCurrency();
}

// The sale lines, one per row the line itself wrote, in the order written.
std::vector<PedidoLine> rebuildLines(fb::Connection& main, const std::vector<LedgerRow>& rows, int priceTable)
{
    std::vector<PedidoLine> lines;
    const PriceTable table = priceTableAt(priceTable).value_or(PriceTable::Valor);
    for (const LedgerRow& r : rows) {
        if (isInnerRow(r))
            continue;
        PedidoLine line;
        line.Linha = line.ID = int(lines.size()) + 1;
        line.ATIVAPROM = QStringLiteral("N");
        line.GCOL = r.gcol;
        line.GROW = r.grow;
        line.Valor = r.valor;
        QString name;
        if (isReturnRow(r)) {
            line.Codigo = kReturnPrefix + r.codigo;
            line.Quantidade = r.entrada;
            if (const auto product = itemlookup::findProductByCode(main, r.codigo))
                name = TFormFatura::productDescription(product->nome);
        } else if (r.codigo.startsWith(u'/')) {
            line.Codigo = r.codigo;
            line.Quantidade = r.saida;
            if (const auto kit = itemlookup::findKit(main, r.codigo.mid(1)))
                name = TFormFatura::productDescription(kit->nome);
            else
                name = historyBody(r).mid(5); // "KIT: " + the name as sold
        } else if (r.codigo.startsWith(u'\\')) {
            line.Codigo = r.codigo;
            line.Quantidade = r.saida;
            name = QStringLiteral("Ordem de Serviço N.") + r.codigo.mid(1);
        } else {
            line.Codigo = r.codigo;
            line.Quantidade = r.saida;
            if (const auto product = itemlookup::findProductByCode(main, r.codigo)) {
                name = TFormFatura::productDescription(product->nome);
                line.UNIDADE = product->unidade;
                line.SEMDESCONTO = tablePrice(product->prices, table);
                line.PROMOCAO = product->promotion.price;
                line.LIMITE = product->promotionLimit;
                line.ATIVAPROM = product->ativaProm;
            }
        }
        line.Nome = PadRight(name.left(39), 39);
        lines.push_back(line);
    }
    return lines;
}

std::optional<SaleCustomerRow> rebuildCustomer(fb::Connection& main, const std::vector<LedgerRow>& ledger,
                                               const std::vector<PaymentRow>& payments)
{
    if (const auto cust = customerOfHistories(ledger))
        return cust->isEmpty() ? std::nullopt : OpenCustomerRow(main, *cust);
    // A sale of kits alone keeps no "Cli:" history: the stored code stands in.
    int code = payments.empty() ? 0 : payments.front().codigo;
    if (code == 0 && !ledger.empty())
        code = ledger.front().cliente;
    return code == 0 ? std::nullopt : OpenCustomerRow(main, QString::number(code));
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The quick close always fills DESCONTOS and ACRESCIMO; the credit close
// leaves both empty.
SaleCloseKind closeKindOf(const FaturaData& f)
{
    return !f.descontos && !f.acrescimo ? SaleCloseKind::Credit : SaleCloseKind::Quick;
}

} // namespace

std::optional<std::int64_t> tipbaixaOfSale(std::int64_t nota, int caixa)
{
    if (nota < 0 || caixa < 0)
        return std::nullopt;
    // NOTA is the register ("#00") followed by the value in at least four
    // digits; each width of the value gives a range of its own.
    std::int64_t scale = 10000;
    for (int digits = 4; digits <= 18; ++digits, scale *= 10) {
        if (caixa > 0 && scale > std::numeric_limits<std::int64_t>::max() / caixa)
            break;
        const std::int64_t value = nota - std::int64_t(caixa) * scale;
        if (value < 0)
            break;
        if (value < scale && (digits == 4 || value >= scale / 10))
            return value;
    }
    return std::nullopt;
}

RebuiltSale rebuildSale(fb::Connection& main, std::int64_t faturaId)
{
    const FaturaData f = readFatura(main, faturaId);
    const std::vector<LedgerRow> ledger = readLedger(main, f);
    const std::vector<PaymentRow> payments = readPayments(main, f);
    const QHash<int, FormInfo> forms = readForms(main);
    const std::optional<std::int64_t> tipbaixa = tipbaixaOfSale(f.nota, f.caixa);

    RebuiltSale out;
    out.kind = closeKindOf(f);

    ConcludedSale& s = out.sale;
    s.date = f.data;
    s.confirmedAt = QDateTime::fromString(f.hora, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!s.confirmedAt.isValid())
        s.confirmedAt = QDateTime(f.data, QTime(0, 0));
    s.dueDate = f.data.addDays(30);
    // A number that is not of its register still prints whole after "Num:".
    s.tipbaixa = tipbaixa.value_or(f.nota);
    s.nota = f.nota;
    s.terminal = f.terminal;
    s.openCash = f.caixa;
    s.customerRow = rebuildCustomer(main, ledger, payments);
    s.customerCode = s.customerRow ? s.customerRow->codigo : QString::number(payments.empty() ? 0 : payments.front().codigo);
    s.customerName = f.cliente;
    s.seller = QString::number(f.vendedor);
    const auto seller = parties::findSeller(main, f.vendedor);
    s.sellerName = seller ? seller->name : QStringLiteral("LOJA");
    // The credit close keeps the price table on the stock rows only.
    s.priceTable = f.tabela ? *f.tabela : (ledger.empty() ? 0 : ledger.front().tabela);
    s.lines = rebuildLines(main, ledger, s.priceTable);
    s.serviceOrders = loadServiceOrders(main, s.lines);

    const auto settles = [&forms](const PaymentRow& p) {
        const auto form = p.form();
        return form && forms.contains(*form) ? forms.value(*form).settles() : p.settled;
    };

    if (out.kind == SaleCloseKind::Quick) {
        s.surcharge = f.acrescimo.value_or(Currency());
        s.discount = f.descontos.value_or(Currency());
        s.amount = f.valor;
        // Only the net amounts are kept: a cash line shows what stayed in the till.
        for (size_t i = 0; i < payments.size() && i < s.payments.size(); ++i) {
            const PaymentRow& p = payments[i];
            const int code = p.form().value_or(0);
            const FormInfo form = forms.value(code, FormInfo{QString(), QStringLiteral("Outros")});
            s.payments[i] = SalePayment{paymentItemText({code, form.bx, form.nome}).value_or(p.duplicata.left(2)),
                                        p.valor, p.valor};
            s.totalReceived += p.valor;
            s.deferred = s.deferred || !settles(p);
        }
        return out;
    }

    CreditSale& credit = out.credit;
    s.surcharge = f.frete;
    s.discount = tipbaixa ? creditDiscount(main, f, *tipbaixa).value_or(Currency()) : Currency();
    credit.subtotal = f.valor;
    s.amount = f.valor - s.surcharge + s.discount;
    // The down payment is written first, due and settled on the sale date.
    size_t first = 0;
    if (!payments.empty() && payments.front().vencimento == f.data && payments.front().settled) {
        credit.downTaken = credit.downTyped = payments.front().valor;
        credit.downForm = payments.front().form().value_or(1);
        first = 1;
    }
    for (size_t i = first; i < payments.size(); ++i) {
        const PaymentRow& p = payments[i];
        credit.plan.push_back({p.duplicata.left(2), p.vencimento, p.valor});
        out.written.deferred = out.written.deferred || !settles(p);
    }
    out.written.tipbaixa = s.tipbaixa;
    out.written.nota = f.nota;
    out.written.reference = creditSaleReference(f.caixa, s.tipbaixa);
    credit.sale = s;
    out.receivables = saleReceivables(main, f.nota, f.caixa, f.terminal);
    return out;
}

QStringList buildReprint(fb::Connection& main, const RebuiltSale& rebuilt)
{
    const QDateTime printedAt = rebuilt.sale.confirmedAt;
    if (rebuilt.kind == SaleCloseKind::Quick)
        return buildSaleReceipt(rebuilt.sale, loadReceiptContext(main, printedAt));

    const QHash<int, FormInfo> forms = readForms(main);
    CreditReceiptInput in;
    in.credit = &rebuilt.credit;
    in.written = rebuilt.written;
    in.receivables = rebuilt.receivables;
    // The type of sale is the instalments' payment form (the down payment's without any).
    const int saleType = rebuilt.credit.plan.empty() ? rebuilt.credit.downForm
                                                     : rebuilt.credit.plan.front().doc.left(2).toInt();
    const FormInfo form = forms.value(saleType, FormInfo{QString(), QStringLiteral("Outros")});
    in.saleTypeText = twoDigits(saleType) + u'-' + form.nome;
    in.saleTypeSettles = forms.contains(saleType) && form.settles();
    return buildCreditReceipt(in, loadCreditReceiptSettings(main, printedAt));
}

void ShowReceiptReprint(fb::Connection& main, std::int64_t faturaId, QWidget* parent)
{
    const RebuiltSale rebuilt = rebuildSale(main, faturaId);
    QStringList lines = buildReprint(main, rebuilt);
    TextPrintRequest request;
    request.forceViewer = true;
    request.parent = parent;
    // The close's own print rule adds its paper advance, as on the original.
    PrintTextDocument(rebuilt.kind == SaleCloseKind::Quick ? TextPrintout::QuickCloseReceipt
                                                           : TextPrintout::CreditCloseReceipt,
                      lines, request);
}

void OpenReceiptReprint(fb::Connection& main, QWidget* parent)
{
    TFormReCupom form(main, parent);
    form.exec();
}

} // namespace pos
