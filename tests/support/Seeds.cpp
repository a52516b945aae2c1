#include "support/Seeds.h"

#include <QStringList>

namespace testing_support {

namespace {

fb::Value orNull(const QString& v)
{
    return v.isEmpty() ? fb::Value() : fb::Value(v);
}

template <typename T>
fb::Value orNull(const std::optional<T>& v)
{
    return v ? fb::Value(*v) : fb::Value();
}

fb::Value yesNo(bool v)
{
    return v ? QStringLiteral("S") : QStringLiteral("N");
}

// One row of `table`, each value bound to the parameter named after its column.
void insert(fb::Connection& db, const char* table, const fb::Params& columns)
{
    QStringList names;
    QStringList params;
    for (const fb::Param& c : columns) {
        names << c.name;
        params << QStringLiteral(":") + c.name;
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(QString::fromLatin1(table), names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
               columns);
}

} // namespace

void seedProduct(fb::Connection& db, const ProductSeed& p)
{
    insert(db, "PRODUTOS",
           {{QStringLiteral("ID"), p.id},
            {QStringLiteral("CODIGO"), p.code},
            {QStringLiteral("NOME"), p.name.isEmpty() ? QStringLiteral("PRODUTO ") + p.code : p.name},
            {QStringLiteral("VALOR"), p.price},
            {QStringLiteral("VALOR1"), p.price1.value_or(p.price)},
            {QStringLiteral("VALOR2"), p.price2.value_or(p.price)},
            {QStringLiteral("CUSTO"), orNull(p.cost)},
            {QStringLiteral("MEDIO"), orNull(p.average)},
            {QStringLiteral("UNIDADE"), p.unit},
            {QStringLiteral("CODBARRA"), orNull(p.barcode)},
            {QStringLiteral("ATIVAPROM"), yesNo(false)},
            {QStringLiteral("ETIQUETA"), p.label},
            {QStringLiteral("BALANCA"), p.weighed},
            {QStringLiteral("GRADE"), yesNo(p.grid)},
            {QStringLiteral("CAIXA"), orNull(p.box)},
            {QStringLiteral("REFERENCIA"), orNull(p.reference)},
            {QStringLiteral("CLASSE"), orNull(p.group)},
            {QStringLiteral("GRADECOL"), orNull(p.gridColumns)},
            {QStringLiteral("GRADEROW"), orNull(p.gridRows)}});
}

void seedCustomer(fb::Connection& db, const CustomerSeed& c)
{
    insert(db, "CLIENTES",
           {{QStringLiteral("ID"), c.id},
            {QStringLiteral("CODIGO"), c.code},
            {QStringLiteral("NOME"), c.name.isEmpty() ? QStringLiteral("CLIENTE %1").arg(c.code) : c.name},
            {QStringLiteral("ENDERECO"), orNull(c.address)},
            {QStringLiteral("FONE"), orNull(c.phone)},
            {QStringLiteral("BLOQUEADO"), yesNo(c.blocked)},
            {QStringLiteral("LIMITE"), orNull(c.limit)},
            {QStringLiteral("PONTOS"), orNull(c.points)},
            {QStringLiteral("ULTCOMPRA"), orNull(c.lastPurchase)}});
}

void seedPaymentForm(fb::Connection& db, const PaymentFormSeed& f)
{
    insert(db, "FORMAPAGA",
           {{QStringLiteral("ID"), f.id},
            {QStringLiteral("CD"), f.code},
            {QStringLiteral("NOME"), f.name},
            {QStringLiteral("BX"), f.settles ? yesNo(*f.settles) : fb::Value()}});
}

void seedGroup(fb::Connection& db, const GroupSeed& g)
{
    insert(db, "TIPOS", {{QStringLiteral("ID"), g.id}, {QStringLiteral("CODIGO"), g.code}, {QStringLiteral("NOME"), g.name}});
}

void seedSupplier(fb::Connection& db, const SupplierSeed& s)
{
    insert(db, "FORNECEDOR",
           {{QStringLiteral("ID"), s.id}, {QStringLiteral("CODIGO"), s.code}, {QStringLiteral("NOME"), s.name}});
}

void seedCostCentre(fb::Connection& db, const CostCentreSeed& c)
{
    insert(db, "CENTROCUSTO",
           {{QStringLiteral("ID"), c.id},
            {QStringLiteral("CODIGO"), c.code},
            {QStringLiteral("NOME"), c.name},
            {QStringLiteral("TIPO"), c.type}});
}

void seedLedger(fb::Connection& db, const LedgerSeed& l)
{
    insert(db, "ESTFIC",
           {{QStringLiteral("CODIGO"), l.code},
            {QStringLiteral("DATA"), l.date},
            {QStringLiteral("HISTORICO"), l.history},
            {QStringLiteral("ENTRADA"), l.in},
            {QStringLiteral("SAIDA"), l.out},
            {QStringLiteral("NFISCAL"), orNull(l.invoice)},
            {QStringLiteral("GCOL"), orNull(l.gridColumn)},
            {QStringLiteral("GROW"), orNull(l.gridRow)}});
}

void seedQuote(fb::Connection& db, const QuoteSeed& q)
{
    insert(db, "ORCAPED",
           {{QStringLiteral("ID"), q.id},
            {QStringLiteral("CODIGO"), q.code == 0 ? q.id : q.code},
            {QStringLiteral("CODCLIENTE"), orNull(q.customer)},
            {QStringLiteral("VENDEDOR"), q.seller},
            {QStringLiteral("DATA"), q.date},
            {QStringLiteral("PRAZO"), q.term},
            {QStringLiteral("TABELA"), orNull(q.priceTable)},
            {QStringLiteral("NPARCELA"), q.instalments},
            {QStringLiteral("INTERVALO"), orNull(q.interval)},
            {QStringLiteral("DESCONTO"), orNull(q.discount)},
            {QStringLiteral("FATURADO"), orNull(q.billed)},
            {QStringLiteral("VALOR"), orNull(q.value)}});
}

void seedQuoteLine(fb::Connection& db, const QuoteLineSeed& l)
{
    insert(db, "ORCAITEM",
           {{QStringLiteral("ID"), l.id},
            {QStringLiteral("ORCA"), l.quote},
            {QStringLiteral("CODIGO"), l.code},
            {QStringLiteral("NOME"), l.name},
            {QStringLiteral("QUANTIDADE"), l.quantity},
            {QStringLiteral("VALOR"), l.price},
            {QStringLiteral("GRADE"), orNull(l.cells)}});
}

void seedCashMovement(fb::Connection& db, const CashMovementSeed& m)
{
    insert(db, "SANGRIA",
           {{QStringLiteral("ID"), m.id},
            {QStringLiteral("CAIXA"), m.cashRegister},
            {QStringLiteral("VALOR"), m.value},
            {QStringLiteral("DC"), m.topUp ? QStringLiteral("2") : QStringLiteral("1")},
            {QStringLiteral("HISTORICO"), m.history},
            {QStringLiteral("TERMINAL"), m.terminal}});
}

void seedSale(fb::Connection& db, const SaleSeed& s)
{
    insert(db, "FATURA",
           {{QStringLiteral("ID"), s.id},
            {QStringLiteral("NOTA"), s.receipt},
            {QStringLiteral("CAIXA"), s.cashRegister},
            {QStringLiteral("DATA"), s.date},
            {QStringLiteral("HORA"), orNull(s.time)},
            {QStringLiteral("CLIENTE"), orNull(s.customer)},
            {QStringLiteral("VENDEDOR"), s.seller},
            {QStringLiteral("VALOR"), s.value},
            {QStringLiteral("DESCONTOS"), orNull(s.discount)},
            {QStringLiteral("TERMINAL"), s.terminal}});
}

void seedReceivable(fb::Connection& db, const ReceivableSeed& r)
{
    insert(db, "RECARQ",
           {{QStringLiteral("ID"), r.id},
            {QStringLiteral("DUPLICATA"), r.title},
            {QStringLiteral("EMISSAO"), r.issued},
            {QStringLiteral("VENCIMENTO"), r.due.value_or(r.issued)},
            {QStringLiteral("VALOR"), r.value},
            {QStringLiteral("CAIXA"), r.cashRegister},
            {QStringLiteral("TERMINAL"), r.terminal}});
}

void seedRegisterOpening(fb::Connection& local, const RegisterOpeningSeed& o)
{
    insert(local, "CONTDATA",
           {{QStringLiteral("ID"), o.id},
            {QStringLiteral("CAIXA"), o.cashRegister},
            {QStringLiteral("DATA"), o.date},
            {QStringLiteral("ABERTURA"), o.amount},
            {QStringLiteral("OPERADOR"), o.cashier}});
}

} // namespace testing_support
