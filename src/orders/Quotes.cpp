#include "orders/Quotes.h"

#include "platform/firebird/Connection.h"
#include "pos/PaymentForms.h"
#include "registers/PriceTitles.h"

namespace quotes {

namespace {

const QString kNumber = QStringLiteral("SELECT GEN_ID(ORCAPED, 1) FROM RDB$DATABASE");
const QString kInsertHeader = QStringLiteral("INSERT INTO ORCAPED (ID, CODIGO) VALUES (:ID, :ID)");
const QString kHeader = QStringLiteral(
    "UPDATE ORCAPED SET PRAZO = :PRAZO, CODCLIENTE = :CODCLIENTE, DATA = :DATA, VENDEDOR = :VENDEDOR, "
    "OBSERVACAO = :OBSERVACAO, DESCONTO = :DESCONTO, INTERVALO = :INTERVALO WHERE ID = :ID");
const QString kInsertLine = QStringLiteral(
    "INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR, GRADE) "
    "VALUES (GEN_ID(ORCAITEM, 1), :ORCA, :CODIGO, :NOME, :QUANTIDADE, :VALOR, :GRADE)");
// The lines with what the tally needs of their products, in one statement;
// sorted after the read ("+ 0"), so the ID index is not walked end to end.
const QString kLines = QStringLiteral(
    "SELECT I.ID, I.CODIGO, I.NOME, I.QUANTIDADE, I.VALOR, I.GRADE, P.NOME AS PNOME, P.VALOR AS PVALOR, "
    "P.VLRPROM, P.QUANTPROM, P.ATIVAPROM FROM ORCAITEM I LEFT JOIN PRODUTOS P ON P.CODIGO = I.CODIGO "
    "WHERE I.ORCA = :ORCA ORDER BY I.ID + 0");
const QString kValor = QStringLiteral("UPDATE ORCAPED SET VALOR = :VALOR WHERE ID = :ID");
const QString kDeleteLine = QStringLiteral("DELETE FROM ORCAITEM WHERE ID = :ID AND ORCA = :ORCA");
const QString kCorrectLine = QStringLiteral(
    "UPDATE ORCAITEM SET NOME = :NOME, QUANTIDADE = :QUANTIDADE, VALOR = :VALOR WHERE ID = :ID AND ORCA = :ORCA");
const QString kPlan = QStringLiteral(
    "UPDATE ORCAPED SET TABELA = :TABELA, VENDEDOR = :VENDEDOR, CODCLIENTE = :CODCLIENTE, DATA = :DATA, "
    "PRAZO = :FORMA, FORMA = :FORMA, OBSERVACAO = :OBSERVACAO, INTERVALO = :INTERVALO, DESCONTO = :DESCONTO, "
    "NPARCELA = :NPARCELA, PARCELA = :PARCELA WHERE ID = :ID");
const QString kClose = QStringLiteral(
    "UPDATE ORCAPED SET TABELA = :TABELA, VENDEDOR = :VENDEDOR, CODCLIENTE = :CODCLIENTE, NPARCELA = :NPARCELA, "
    "FORMA = :FORMA, OBSERVACAO = :OBSERVACAO, INTERVALO = :INTERVALO, DESCONTO = :DESCONTO WHERE ID = :ID");
const QString kSellers = QStringLiteral("SELECT CODIGO, NOME FROM VENDEDOR ORDER BY CODIGO");

fb::Value textOrNull(const QString& s)
{
    return s.isEmpty() ? fb::Value::null() : fb::Value(s);
}

void mustTouchTheQuote(int rows)
{
    if (rows != 1)
        throw QuoteGone();
}

Contents read(fb::Transaction& t, std::int64_t id, int discount)
{
    Contents c;
    std::vector<quoterules::TallyLine> tallyLines;
    t.forEach(kLines, {{QStringLiteral("ORCA"), id}}, [&](const fb::Row& r) {
        Line l;
        l.id = r[QStringLiteral("ID")].toLongLong();
        l.code = r[QStringLiteral("CODIGO")].toString().trimmed();
        l.name = r[QStringLiteral("NOME")].toString();
        l.quantity = r[QStringLiteral("QUANTIDADE")].toCurrency();
        l.price = r[QStringLiteral("VALOR")].toCurrency();
        l.grade = r[QStringLiteral("GRADE")].toString();
        quoterules::TallyLine tl{l.code, l.quantity, l.price};
        tl.promoted = r[QStringLiteral("ATIVAPROM")].toString().trimmed().toUpper() == QLatin1String("S");
        if (tl.promoted) {
            tl.name = r[QStringLiteral("PNOME")].toString();
            tl.listPrice = r[QStringLiteral("PVALOR")].toCurrency();
            tl.promoPrice = r[QStringLiteral("VLRPROM")].toCurrency();
            tl.threshold = r[QStringLiteral("QUANTPROM")].toCurrency();
        }
        c.lines.push_back(std::move(l));
        tallyLines.push_back(std::move(tl));
    });
    c.tally = quoterules::tally(tallyLines, discount);
    return c;
}

} // namespace

QuoteGone::QuoteGone() : std::runtime_error(quoterules::quoteGoneMessage().toStdString()) {}

std::int64_t create(fb::Connection& main)
{
    std::int64_t id = 0;
    main.inTransaction([&](fb::Transaction& t) {
        id = t.queryFirst(kNumber)->at(0).toLongLong();
        t.execute(kInsertHeader, {{QStringLiteral("ID"), id}});
    });
    return id;
}

Contents contents(fb::Connection& main, std::int64_t id, int discount)
{
    Contents c;
    main.inTransaction([&](fb::Transaction& t) { c = read(t, id, discount); });
    return c;
}

void insertLine(fb::Transaction& t, std::int64_t id, const NewLine& line)
{
    t.execute(kInsertLine, {{QStringLiteral("ORCA"), id},
                            {QStringLiteral("CODIGO"), line.code},
                            {QStringLiteral("NOME"), line.name},
                            {QStringLiteral("QUANTIDADE"), line.quantity.roundedTo(3)},
                            {QStringLiteral("VALOR"), line.price.roundedTo(3)},
                            {QStringLiteral("GRADE"), textOrNull(line.grade)}});
}

Contents storeValue(fb::Transaction& t, std::int64_t id, int discount)
{
    Contents c = read(t, id, discount);
    mustTouchTheQuote(
        t.execute(kValor, {{QStringLiteral("VALOR"), c.tally.stored()}, {QStringLiteral("ID"), id}}));
    return c;
}

Contents confirmLine(fb::Connection& main, const Header& h, const std::optional<NewLine>& line)
{
    Contents c;
    main.inTransaction([&](fb::Transaction& t) {
        mustTouchTheQuote(t.execute(kHeader, {{QStringLiteral("PRAZO"), h.paymentForm},
                                              {QStringLiteral("CODCLIENTE"), h.customer},
                                              {QStringLiteral("DATA"), h.date ? fb::Value(*h.date) : fb::Value()},
                                              {QStringLiteral("VENDEDOR"), h.seller},
                                              {QStringLiteral("OBSERVACAO"), h.notes},
                                              {QStringLiteral("DESCONTO"), h.discount},
                                              {QStringLiteral("INTERVALO"), h.interval},
                                              {QStringLiteral("ID"), h.id}}));
        if (line)
            insertLine(t, h.id, *line);
        c = storeValue(t, h.id, h.discount);
    });
    return c;
}

Contents deleteLine(fb::Connection& main, std::int64_t id, std::int64_t lineId, int discount)
{
    Contents c;
    main.inTransaction([&](fb::Transaction& t) {
        t.execute(kDeleteLine, {{QStringLiteral("ID"), lineId}, {QStringLiteral("ORCA"), id}});
        c = storeValue(t, id, discount);
    });
    return c;
}

Contents correctLine(fb::Connection& main, std::int64_t id, const Line& line, int discount)
{
    Contents c;
    main.inTransaction([&](fb::Transaction& t) {
        t.execute(kCorrectLine, {{QStringLiteral("NOME"), line.name},
                                 {QStringLiteral("QUANTIDADE"), line.quantity.roundedTo(3)},
                                 {QStringLiteral("VALOR"), line.price.roundedTo(3)},
                                 {QStringLiteral("ID"), line.id},
                                 {QStringLiteral("ORCA"), id}});
        c = storeValue(t, id, discount);
    });
    return c;
}

void writePlan(fb::Connection& main, const Header& h, const QString& parcela)
{
    main.inTransaction([&](fb::Transaction& t) {
        mustTouchTheQuote(t.execute(kPlan, {{QStringLiteral("TABELA"), h.table},
                                            {QStringLiteral("VENDEDOR"), h.seller},
                                            {QStringLiteral("CODCLIENTE"), h.customer},
                                            {QStringLiteral("DATA"), h.date ? fb::Value(*h.date) : fb::Value()},
                                            {QStringLiteral("FORMA"), h.paymentForm},
                                            {QStringLiteral("OBSERVACAO"), h.notes},
                                            {QStringLiteral("INTERVALO"), h.interval},
                                            {QStringLiteral("DESCONTO"), h.discount},
                                            {QStringLiteral("NPARCELA"), h.instalments},
                                            {QStringLiteral("PARCELA"), parcela},
                                            {QStringLiteral("ID"), h.id}}));
    });
}

void close(fb::Connection& main, const Header& h)
{
    main.inTransaction([&](fb::Transaction& t) {
        mustTouchTheQuote(t.execute(kClose, {{QStringLiteral("TABELA"), h.table},
                                             {QStringLiteral("VENDEDOR"), h.seller},
                                             {QStringLiteral("CODCLIENTE"), h.customer},
                                             {QStringLiteral("NPARCELA"), h.instalments},
                                             {QStringLiteral("FORMA"), h.paymentForm},
                                             {QStringLiteral("OBSERVACAO"), h.notes},
                                             {QStringLiteral("INTERVALO"), h.interval},
                                             {QStringLiteral("DESCONTO"), h.discount},
                                             {QStringLiteral("ID"), h.id}}));
    });
}

QStringList paymentFormEntries(fb::Connection& main)
{
    QStringList l;
    for (const pos::PaymentFormRow& f : pos::paymentForms(main))
        l << quoterules::listEntry(f.cd, f.nome);
    return l;
}

QStringList sellerEntries(fb::Connection& main)
{
    QStringList l;
    main.forEach(kSellers, {}, [&](const fb::Row& r) {
        if (!r.at(0).isNull())
            l << quoterules::listEntry(r.at(0).toInt(), r.at(1).toString());
    });
    return l;
}

QStringList priceTableEntries(fb::Connection& main)
{
    const pricetitles::Titles t = pricetitles::pieces(pricetitles::read(main));
    return {QStringLiteral("A ") + t[0], QStringLiteral("B ") + t[1], QStringLiteral("C ") + t[2]};
}

StatementList statements()
{
    return {
        {QStringLiteral("quote: number"), kNumber},
        {QStringLiteral("quote: new header"), kInsertHeader},
        {QStringLiteral("quote: header"), kHeader},
        {QStringLiteral("quote: new line"), kInsertLine},
        {QStringLiteral("quote: lines and their promotions"), kLines},
        {QStringLiteral("quote: total"), kValor},
        {QStringLiteral("quote: delete a line"), kDeleteLine},
        {QStringLiteral("quote: correct a line"), kCorrectLine},
        {QStringLiteral("quote: instalment plan"), kPlan},
        {QStringLiteral("quote: closing header"), kClose},
        {QStringLiteral("quote: sellers"), kSellers},
    };
}

const statementregistry::Entry kStatements{"quotes", &statements};

} // namespace quotes
