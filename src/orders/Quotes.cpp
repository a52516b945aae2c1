/*
 * Keeps quotes and their lines in Firebird and returns them together with a tally that takes the
 * promotions and the discount into account. create() must come first, since it numbers the quote
 * and inserts the row that later writes address by id. Every change after that goes through
 * write(), which runs the caller's work on the shared lines document. Changes to lines end in
 * storeValue(), so the VALOR stored and the Contents handed back come from one and the same tally.
 * The rest fills the choice lists and names the SQL for the statement registry.
 */
#include "orders/Quotes.h"

#include "platform/firebird/Connection.h"
#include "pos/PaymentForms.h"
#include "registers/PriceTitles.h"
#include "store/RegisterKit.h"

namespace quotes {

namespace {

// RDB$DATABASE has exactly one row, so the generator steps once per query. A generator is not
// rolled back: a create() that fails leaves a gap in the numbers, and two stations never draw the
// same one.
const QString kNumber = QStringLiteral("SELECT GEN_ID(ORCAPED, 1) FROM RDB$DATABASE");
// The one parameter fills both columns, so CODIGO starts equal to ID; the other columns wait for
// the first header write.
const QString kInsertHeader = QStringLiteral("INSERT INTO ORCAPED (ID, CODIGO) VALUES (:ID, :ID)");
// The lines with what the tally needs of their products, in one statement;
// sorted after the read ("+ 0"), so the ID index is not walked end to end.
const QString kLines = QStringLiteral(
    "SELECT I.ID, I.CODIGO, I.NOME, I.QUANTIDADE, I.VALOR, I.GRADE, P.NOME AS PNOME, P.VALOR AS PVALOR, "
    "P.VLRPROM, P.QUANTPROM, P.ATIVAPROM FROM ORCAITEM I LEFT JOIN PRODUTOS P ON P.CODIGO = I.CODIGO "
    "WHERE I.ORCA = :ORCA ORDER BY I.ID + 0");
const QString kSellers = QStringLiteral("SELECT CODIGO, NOME FROM VENDEDOR ORDER BY CODIGO");

// The header's columns each write stores, as the windows have always written them.
const QStringList kConfirmColumns{QStringLiteral("PRAZO"),      QStringLiteral("CODCLIENTE"), QStringLiteral("DATA"),
                                  QStringLiteral("VENDEDOR"),   QStringLiteral("OBSERVACAO"), QStringLiteral("DESCONTO"),
                                  QStringLiteral("INTERVALO")};
// The only one of the three lists with PARCELA, the text writePlan() receives.
const QStringList kPlanColumns{QStringLiteral("TABELA"),   QStringLiteral("VENDEDOR"),   QStringLiteral("CODCLIENTE"),
                               QStringLiteral("DATA"),     QStringLiteral("PRAZO"),      QStringLiteral("FORMA"),
                               QStringLiteral("OBSERVACAO"), QStringLiteral("INTERVALO"), QStringLiteral("DESCONTO"),
                               QStringLiteral("NPARCELA"), QStringLiteral("PARCELA")};
// DATA, PRAZO and PARCELA are absent, so closing leaves them as earlier writes stored them.
const QStringList kCloseColumns{QStringLiteral("TABELA"),   QStringLiteral("VENDEDOR"),   QStringLiteral("CODCLIENTE"),
                                QStringLiteral("NPARCELA"), QStringLiteral("FORMA"),      QStringLiteral("OBSERVACAO"),
                                QStringLiteral("INTERVALO"), QStringLiteral("DESCONTO")};

// Fills two lists in one pass, in the same order: the lines to show and what the tally needs of
// each. The discount is the caller's, not the DESCONTO stored.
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
        // Padding and case don't matter: "s " counts as S. The join is a LEFT one, so a line whose
        // product is gone from PRODUTOS still comes back, just without a promotion.
        tl.promoted = r[QStringLiteral("ATIVAPROM")].toString().trimmed().toUpper() == QLatin1String("S");
        if (tl.promoted) {
            tl.name = r[QStringLiteral("PNOME")].toString();
            tl.listPrice = r[QStringLiteral("PVALOR")].toCurrency();
            tl.promoPrice = r[QStringLiteral("VLRPROM")].toCurrency();
            tl.threshold = r[QStringLiteral("QUANTPROM")].toCurrency();
        }
        // The line is moved away only now, after its code, quantity and price were copied into the
        // tally line.
        c.lines.push_back(std::move(l));
        tallyLines.push_back(std::move(tl));
    });
    c.tally = quoterules::tally(tallyLines, discount);
    return c;
}

} // namespace

const LinesDocument<Header, Line>& document()
{
    // Built on the first call and kept for the whole run. FORMA is written from paymentForm but
    // ignored on reading, so PRAZO alone decides the field. The names in the column lists above
    // must exist here.
    static const RegisterTable<Header> header(
        {QStringLiteral("quote headers"), QStringLiteral("ORCAPED"), QString(), {}, {},
         QStringLiteral("O orçamento%1 não está mais no cadastro.")}, // no code: %1 stays empty
        &Header::id,
        {column("CODCLIENTE", &Header::customer), column("VENDEDOR", &Header::seller), column("DATA", &Header::date),
         column("PRAZO", &Header::paymentForm),
         // FORMA holds the payment-form entry PRAZO holds.
         accessorColumn<QString, Header>(
             "FORMA", [](const Header& h) { return h.paymentForm; }, [](Header&, const QString&) {}),
         column("OBSERVACAO", &Header::notes), column("DESCONTO", &Header::discount),
         column("INTERVALO", &Header::interval), column("TABELA", &Header::table),
         column("NPARCELA", &Header::instalments), column("VALOR", &Header::value), column("PARCELA", &Header::plan)});
    // A null GRADE reads back as an empty string, so callers test only for emptiness.
    static const RegisterTable<Line> lines(
        {QStringLiteral("quote lines"), QStringLiteral("ORCAITEM"), QString(),
         {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR")},
         {{QStringLiteral("ORCA")}},
         QStringLiteral("O item%1 não está mais no orçamento.")}, // no code: %1 stays empty
        &Line::id,
        {column("ORCA", &Line::quote), column("CODIGO", &Line::code), column("NOME", &Line::name),
         column("QUANTIDADE", &Line::quantity), column("VALOR", &Line::price),
         // An empty cell list is stored as none.
         accessorColumn<std::optional<QString>, Line>(
             "GRADE", [](const Line& l) { return l.grade.isEmpty() ? std::nullopt : std::optional<QString>(l.grade); },
             [](Line& l, const std::optional<QString>& g) { l.grade = g.value_or(QString()); })});
    static const LinesDocument<Header, Line> d(header, lines, QStringLiteral("ORCA"), quoterules::quoteGoneMessage());
    return d;
}

std::int64_t create(fb::Connection& main)
{
    std::int64_t id = 0;
    main.inTransaction([&](fb::Transaction& t) {
        // Number and insert share one transaction, so the id is returned only once its row is
        // committed.
        id = t.queryFirst(kNumber)->at(0).toLongLong();
        t.execute(kInsertHeader, {{QStringLiteral("ID"), id}});
    });
    return id;
}

QString heldMessage(std::int64_t id)
{
    return registerwait::heldMessage(QStringLiteral("O orçamento %1").arg(id));
}

void write(fb::Connection& main, std::int64_t id, const std::function<void(Write&)>& work)
{
    try {
        document().write(main, id, work);
    } catch (const RowLockedError&) {
        // Replaces the lock's message with one naming the quote; other exceptions pass through
        // unchanged.
        throw RowLockedError(heldMessage(id));
    }
}

// Stores nothing, so a discount just typed can be tried on the lines before it is saved.
Contents contents(fb::Connection& main, std::int64_t id, int discount)
{
    Contents c;
    main.inTransaction([&](fb::Transaction& t) { c = read(t, id, discount); });
    return c;
}

namespace {

// The lines read and VALOR stored with the header's other columns, in the
// write that must touch the header.
Contents storeValue(Write& w, const Header& header, const QStringList& columns)
{
    // Reads through the write's own transaction, so it already sees the line just added, changed
    // or removed.
    Contents c = read(w.t, header.id, header.discount);
    Header h = header;
    h.value = c.tally.stored();
    // With an empty column list only VALOR is written.
    w.header(h, QStringList(columns) << QStringLiteral("VALOR"));
    return c;
}

} // namespace

// Works inside a write the caller has already opened. Without a line it only stores the header
// columns and recomputes VALOR.
Contents confirmLine(Write& w, const Header& h, const QStringList& columns, const std::optional<NewLine>& line)
{
    if (line) {
        // The id is 0 because the row doesn't exist yet. Quantity and price keep three decimals:
        // 2.3456 is stored as 2.346.
        Line l{0, h.id, line->code, line->name, line->quantity.roundedTo(3), line->price.roundedTo(3), line->grade};
        w.add(l);
    }
    return storeValue(w, h, columns);
}

Contents confirmLine(fb::Connection& main, const Header& h, const std::optional<NewLine>& line)
{
    Contents c;
    write(main, h.id, [&](Write& w) { c = confirmLine(w, h, kConfirmColumns, line); });
    return c;
}

Contents deleteLine(fb::Connection& main, std::int64_t id, std::int64_t lineId, int discount)
{
    // This header carries just the id and the discount. Its other fields are blank, so
    // storeValue() gets no further columns, or the blanks would overwrite the stored customer,
    // seller and notes.
    Contents c;
    Header h;
    h.id = id;
    h.discount = discount;
    write(main, id, [&](Write& w) {
        w.remove(lineId);
        c = storeValue(w, h, {});
    });
    return c;
}

// Only name, quantity and price are changed; a different code or GRADE in `line` is ignored.
Contents correctLine(fb::Connection& main, std::int64_t id, const Line& line, int discount)
{
    Contents c;
    Header h;
    h.id = id;
    h.discount = discount;
    write(main, id, [&](Write& w) {
        w.change(line.id, {{QStringLiteral("NOME"), line.name},
                           {QStringLiteral("QUANTIDADE"), line.quantity.roundedTo(3)},
                           {QStringLiteral("VALOR"), line.price.roundedTo(3)}});
        c = storeValue(w, h, {});
    });
    return c;
}

// `parcela` takes the place of whatever plan the header passed in carries.
void writePlan(fb::Connection& main, const Header& header, const QString& parcela)
{
    Header h = header;
    h.plan = parcela;
    write(main, h.id, [&](Write& w) { w.header(h, kPlanColumns); });
}

void close(fb::Connection& main, const Header& h)
{
    write(main, h.id, [&](Write& w) { w.header(h, kCloseColumns); });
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
        // A seller without a code is left out, as toInt() would list it under a number it doesn't
        // have.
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
    // Starts from the statements the document supplies and adds this file's own; a new SQL
    // constant above needs its entry here too.
    StatementList out = document().statements();
    out.push_back({QStringLiteral("quote: number"), kNumber});
    out.push_back({QStringLiteral("quote: new header"), kInsertHeader});
    out.push_back({QStringLiteral("quote: lines and their promotions"), kLines});
    out.push_back({QStringLiteral("quote: sellers"), kSellers});
    return out;
}

const statementregistry::Entry kStatements{"quotes", &statements};

} // namespace quotes
