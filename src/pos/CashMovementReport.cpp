#include "pos/CashMovementReport.h"
#include "pos/SaleWriter.h"

#include "kit/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"
#include "store/Session.h"
#include "store/StockLedger.h"

#include <QMap>

namespace pos {

namespace {

const QString kMoney = QStringLiteral("#,##0.00");
const QString kPlain = QStringLiteral("0.00");

fb::Params registerParams(int caixa, int terminal)
{
    return {{QStringLiteral("CAIXA"), caixa}, {QStringLiteral("TERMINAL"), terminal}};
}

QString L(const QString& text, int width)
{
    return PadRight(text, width);
}

QString R(const QString& mask, int width, Currency value)
{
    return FormatRightAligned(mask, width, value);
}

// The payment form a receivable number begins with; 1 (cash) when it begins
// with no number.
int formOfReceivable(const QString& duplicata)
{
    bool ok = false;
    const int code = duplicata.trimmed().left(2).toInt(&ok);
    return ok ? code : 1;
}

const QString kOpening =
    QStringLiteral("select first 1 ABERTURA, OPERADOR, MENSAGEM1, MENSAGEM2 from CONTDATA where CAIXA = :CAIXA");
const QString kHighestRegister = QStringLiteral("select first 1 CAIXA from FATURA order by CAIXA desc");

} // namespace

CashOpening readCashOpening(fb::Connection& local, int caixa)
{
    CashOpening o;
    const auto row = local.queryFirst(kOpening, {{QStringLiteral("CAIXA"), caixa}});
    if (!row)
        return o;
    o.amount = row->at(0).toCurrency();
    o.operador = row->at(1).toString().trimmed();
    for (int i = 2; i <= 3; ++i) {
        const QString m = row->at(i).toString();
        if (!m.trimmed().isEmpty())
            o.messages << m;
    }
    return o;
}

const CashReportStatements& cashReportStatements()
{
    static const CashReportStatements s{
        // "+ 0" keeps the engine off the sale-number and date indexes, whose
        // walk from the first sale grows with the store's history; the
        // register's own index serves every statement here.
        QStringLiteral("select min(DATA + 0) as DATA from ESTFIC where CAIXA = :CAIXA and TERMINAL = :TERMINAL and "
                       "NFISCAL + 0 > 0"),
        QStringLiteral("select coalesce(sum(ENTRADA * VALOR), 0) as TOTAL from ESTFIC where CAIXA = :CAIXA and "
                       "TERMINAL = :TERMINAL and HISTORICO starting with 'DEV#'"),
        // A kit's components carry the sale number too (a cancellation must
        // find them), but the kit's own row already holds what was charged:
        // counting them again would inflate the sales. The kit is joined on
        // its bare code so that its index serves the join.
        QStringLiteral("select E.CODIGO, coalesce(P.NOME, K.NOME, E.CODIGO) as PRODUTO, "
                       "sum(coalesce(E.SAIDA, 0) + coalesce(E.ENTRADA, 0)) as QUANT, "
                       "sum((coalesce(E.SAIDA, 0) + coalesce(E.ENTRADA, 0)) * coalesce(E.VALOR, 0)) as TOTAL "
                       "from ESTFIC E left join PRODUTOS P on P.CODIGO = E.CODIGO "
                       "left join KITMASTER K on E.CODIGO starting with '/' and "
                       "K.CODIGO = substring(E.CODIGO from 2) "
                       "where E.CAIXA = :CAIXA and E.TERMINAL = :TERMINAL and E.NFISCAL + 0 > 0 and not ") +
            QLatin1String(stockledger::kKitComponentRow) + QStringLiteral(" group by E.CODIGO, P.NOME, K.NOME order by 2"),
        QStringLiteral("select coalesce(sum(FRETE), 0) as FRETE from FATURA where CAIXA = :CAIXA and TERMINAL = :TERMINAL"),
        QStringLiteral("select CD, NOME from FORMAPAGA order by CD"),
        QStringLiteral("select DUPLICATA, VALOR, JUROS from RECARQ where CAIXA = :CAIXA and TERMINAL = :TERMINAL and "
                       "NFISCAL + 0 > 0"),
        QStringLiteral("select HISTORICO, VALOR from DESPLOJA where CAIXA = :CAIXA and TERMINAL = :TERMINAL"),
        QStringLiteral("select R.ID, R.FPAGTO, R.CODIGO, C.NOME as CLIENTE, F.NOME as FORMA, R.VENCIMENTO, "
                       "(case when coalesce(R.VALOR3, 0) <> 0 then R.VALOR3 else R.VALOR end + coalesce(R.JUROS, 0)) "
                       "as TOTAL from RECARQ R left join CLIENTES C on C.CODIGO = R.CODIGO "
                       "left join FORMAPAGA F on F.CD = R.FPAGTO "
                       "where R.CAIXABAIXA = :CAIXA and R.TERMINALBAIXA = :TERMINAL order by R.FPAGTO, R.ID"),
        QStringLiteral("select DC, HISTORICO, VALOR from SANGRIA where CAIXA = :CAIXA and TERMINAL = :TERMINAL"),
        QStringLiteral("select F.VENDEDOR, max(V.NOME) as NOME, count(*) as QUANTIDADE from FATURA F "
                       "left join VENDEDOR V on V.CODIGO = F.VENDEDOR where F.CAIXA = :CAIXA and "
                       "F.TERMINAL = :TERMINAL group by F.VENDEDOR order by 2"),
    };
    return s;
}

CashReportFigures readCashReportFigures(fb::Connection& main, int caixa, int terminal, bool complete,
                                        const QDate& today)
{
    const CashReportStatements& sql = cashReportStatements();
    CashReportFigures f;
    f.caixa = caixa;
    f.terminal = terminal;
    const fb::Params both = registerParams(caixa, terminal);

    const auto first = main.queryFirst(sql.firstSaleDay, both);
    f.reportDate = first && !first->at(0).isNull() ? first->at(0).toDate() : today;

    const auto returns = main.queryFirst(sql.returns, both);
    f.returns = returns->at(0).toCurrency().roundedToCents();
    if (f.returns.isNegative())
        f.returns = -f.returns;

    if (complete) {
        main.forEach(sql.products, both, [&](const fb::Row& r) {
            CashReportFigures::Product p{r.at(1).toString(), r.at(2).toCurrency(), r.at(3).toCurrency().roundedToCents()};
            f.productsTotal += p.total;
            f.products.push_back(std::move(p));
        });
    }

    const auto freight = main.queryFirst(sql.freight, both);
    f.freight = freight->at(0).toCurrency().roundedToCents();

    // Every registered form in code order, then codes met only in payments.
    QMap<int, size_t> index;
    main.forEach(sql.forms, {}, [&](const fb::Row& r) {
        const int code = r.at(0).toInt();
        if (index.contains(code))
            return;
        index.insert(code, f.forms.size());
        f.forms.push_back({code, r.at(1).toString().trimmed(), Currency()});
    });
    main.forEach(sql.salePayments, both, [&](const fb::Row& r) {
        const int code = formOfReceivable(r.at(0).toString());
        auto it = index.find(code);
        if (it == index.end()) {
            it = index.insert(code, f.forms.size());
            f.forms.push_back({code, QStringLiteral("Forma %1").arg(code), Currency()});
        }
        f.forms[*it].amount += (r.at(1).toCurrency() + r.at(2).toCurrency()).roundedToCents();
    });
    for (const auto& form : f.forms) {
        if (form.amount > Currency())
            f.salesTotal += form.amount;
        if (form.code == 1)
            f.cashSold = form.amount;
    }

    main.forEach(sql.expenses, both, [&](const fb::Row& r) {
        const QString historico = r.at(0).toString();
        const Currency value = r.at(1).toCurrency().roundedToCents();
        if (historico.left(14).compare(QLatin1String("Desconto Cupom"), Qt::CaseInsensitive) == 0) {
            f.discounts.push_back({historico.mid(14, 25).trimmed(), value});
            f.discountsTotal += value;
        } else {
            f.expenses.push_back({historico, value});
            f.expensesTotal += value;
        }
    });

    main.forEach(sql.receipts, both, [&](const fb::Row& r) {
        CashReportFigures::Receipt rc;
        rc.form = r.at(1).toInt();
        rc.customer = r.at(3).toString().trimmed();
        if (rc.customer.isEmpty())
            rc.customer = QStringLiteral("Cliente ") + r.at(2).toString();
        rc.dueOrForm =
            r.at(5).isNull() ? r.at(4).toString().trimmed() : r.at(5).toDate().toString(QStringLiteral("dd/MM/yy"));
        rc.total = r.at(6).toCurrency().roundedToCents();
        f.receivedTotal += rc.total;
        if (rc.form == 1)
            f.cashSold += rc.total;
        f.receipts.push_back(std::move(rc));
    });

    main.forEach(sql.movements, both, [&](const fb::Row& r) {
        CashReportFigures::Movement m;
        m.withdrawal = r.at(0).toString().trimmed() == QLatin1String("1");
        m.historico = r.at(1).toString();
        m.value = r.at(2).toCurrency().roundedToCents();
        (m.withdrawal ? f.withdrawals : f.topUps) += m.value;
        f.movements.push_back(std::move(m));
    });

    main.forEach(sql.sellers, both, [&](const fb::Row& r) {
        QString name = r.at(1).toString().trimmed();
        if (name.isEmpty())
            name = QStringLiteral("Vendedor ") + r.at(0).toString();
        f.sellers.push_back({name, r.at(2).toLongLong()});
    });
    return f;
}

CashReportCompany CashReportCompany::of(const Session& session)
{
    const CompanyRow& c = session.company;
    return {c.empresa, c.endereco, c.cidade, c.estado};
}

QStringList cashReportText(const CashReportFigures& f, const CashReportCompany& company, bool complete,
                           const QDateTime& issuedAt)
{
    const QString equals = RepeatText(QStringLiteral("="), 38);
    const QString dashes = RepeatText(QStringLiteral("-"), 38);
    QStringList t;

    t << QStringLiteral("MOVIMENTO DO CAIXA - NAO FISCAL") << equals << QStringLiteral("Emp: ") + company.name
      << QStringLiteral("End: ") + company.address
      << QStringLiteral("Cid: ") + company.city + QStringLiteral(" Estado: ") + company.state
      << QStringLiteral("Cx.:%1 Data:%2 Ter.:%3")
             .arg(f.caixa, 7, 10, QLatin1Char('0'))
             .arg(f.reportDate.toString(QStringLiteral("dd/MM/yy")))
             .arg(f.terminal)
      << QStringLiteral("Operador: ") + f.opening.operador
      << QStringLiteral("Emissão: ") + issuedAt.toString(QStringLiteral("dd/MM/yyyy hh:mm"))
      << QStringLiteral("Observações");
    t << f.opening.messages;
    t << dashes;

    if (complete) {
        for (const auto& p : f.products)
            t << L(p.name, 21) + R(QStringLiteral("0.0##"), 8, p.quantity) + R(kPlain, 9, p.total);
        t << dashes;
        t << L(QStringLiteral("Vendas"), 29) + R(kPlain, 9, f.productsTotal);
        if (!f.freight.isZero()) {
            t << L(QStringLiteral("Taxa de Entrega"), 29) + R(kPlain, 9, f.freight);
            t << L(QStringLiteral("Total"), 29) + R(kPlain, 9, f.productsTotal + f.freight);
        }
        t << QString();
    }

    for (const auto& form : f.forms)
        if (form.amount > Currency())
            t << L(form.name, 26) + R(kMoney, 12, form.amount);
    t << L(QStringLiteral(" "), 25) + RepeatText(QStringLiteral("-"), 13);
    t << L(QStringLiteral("Total da Venda"), 25) + R(kMoney, 13, f.salesTotal) << QString();

    t << QStringLiteral("Despesas Gerais") << dashes << QStringLiteral("Histórico                        Valor") << dashes;
    for (const auto& e : f.expenses)
        t << L(e.text, 25) + R(kMoney, 13, e.value);
    t << dashes << L(QStringLiteral("Total das Despesas"), 25) + R(kMoney, 13, f.expensesTotal) << QString();
    t << QStringLiteral("Descontos") << dashes;
    for (const auto& d : f.discounts)
        t << L(d.text, 25) + R(kMoney, 13, d.value);
    t << dashes << L(QStringLiteral("Total Descontos"), 25) + R(kMoney, 13, f.discountsTotal) << QString();

    t << QStringLiteral("Clientes      F.Pagto/Venc.       Valor") << dashes;
    Currency subtotal;
    for (size_t i = 0; i < f.receipts.size(); ++i) {
        const auto& r = f.receipts[i];
        if (i > 0 && r.form != f.receipts[i - 1].form) {
            t << L(QStringLiteral("Sub-Total"), 25) + R(kMoney, 13, subtotal) << QString();
            subtotal = Currency();
        }
        t << L(r.customer, 14) + QStringLiteral(" ") + L(r.dueOrForm, 10) + R(kMoney, 14, r.total);
        subtotal += r.total;
    }
    if (!f.receipts.empty())
        t << L(QStringLiteral("Sub-Total"), 25) + R(kMoney, 13, subtotal);
    t << dashes << L(QStringLiteral("Total recebido"), 25) + R(kMoney, 13, f.receivedTotal) << QString();

    for (const auto& m : f.movements)
        t << L((m.withdrawal ? QStringLiteral("S-") : QStringLiteral("R-")) + m.historico, 25) + R(kMoney, 13, m.value);
    t << dashes << L(QStringLiteral("Sangria"), 25) + R(kMoney, 13, f.withdrawals)
      << L(QStringLiteral("Reforço"), 25) + R(kMoney, 13, f.topUps) << QString();

    t << QStringLiteral("P/Dep(Av.+Cobr-Desp.-Carnet)") << L(QStringLiteral("Total"), 25) + R(kMoney, 13, f.toDeposit())
      << L(QStringLiteral("Reserva do Caixa"), 25) + R(kMoney, 13, f.opening.amount)
      << L(QStringLiteral("Total c/reserva"), 25) + R(kMoney, 13, f.toDeposit() + f.opening.amount) << QString();

    if (!f.returns.isZero())
        t << QStringLiteral("Devolução de Mercadoria (R$)")
          << L(QStringLiteral("Total Devolução"), 25) + R(kMoney, 13, f.returns) << QString();

    t << QStringLiteral("Atendimentos                    Quant.") << dashes;
    for (const auto& s : f.sellers)
        t << L(s.name, 25) + FormatRightAligned(QStringLiteral("#,##0"), 13, s.sales);
    t << QString();
    return t;
}

// Ordered by "ID + 0": ordered by the bare ID the engine walks the whole ID
// index, from the store's first row, and filters it by the register's index.
QString paymentFormReceivablesStatement()
{
    return QStringLiteral("select NFISCAL, DUPLICATA, VALOR from RECARQ where CAIXA = :CAIXA and TERMINAL = :TERMINAL "
                          "order by ID + 0");
}

QString paymentFormSaleLinesStatement()
{
    return QStringLiteral("select E.SAIDA, E.VALOR, P.NOME from ESTFIC E left join PRODUTOS P on E.CODIGO = P.CODIGO "
                          "where E.NFISCAL = :NOTA and E.CAIXA = :CAIXA and E.TERMINAL = :TERMINAL and not ") +
           QLatin1String(stockledger::kKitComponentRow) + QStringLiteral(" order by E.ID + 0");
}

std::optional<int> highestRegister(fb::Connection& main)
{
    const auto row = main.queryFirst(kHighestRegister);
    return row && !row->at(0).isNull() ? std::optional(row->at(0).toInt()) : std::nullopt;
}

namespace cashreport {

StatementList statements()
{
    const CashReportStatements& cash = cashReportStatements();
    return {
        {QStringLiteral("cash report: first sale day"), cash.firstSaleDay},
        {QStringLiteral("cash report: returns"), cash.returns},
        {QStringLiteral("cash report: products"), cash.products},
        {QStringLiteral("cash report: freight"), cash.freight},
        {QStringLiteral("cash report: payment forms"), cash.forms},
        {QStringLiteral("cash report: sale payments"), cash.salePayments},
        {QStringLiteral("cash report: expenses"), cash.expenses},
        {QStringLiteral("cash report: settled receivables"), cash.receipts},
        {QStringLiteral("cash report: withdrawals"), cash.movements},
        {QStringLiteral("cash report: sellers"), cash.sellers},
        {QStringLiteral("cash report: the register's opening"), kOpening, true},
        {QStringLiteral("cash report: the highest register"), kHighestRegister},
        {QStringLiteral("closing by payment form: receivables"), paymentFormReceivablesStatement()},
        {QStringLiteral("closing by payment form: a sale's ledger rows"), paymentFormSaleLinesStatement()},
    };
}

const statementregistry::Entry kStatements{"cash reports", &statements};

} // namespace cashreport

} // namespace pos
