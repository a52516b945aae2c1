/*
 * Lays a quote out as fixed-width text, for the 40-column slip and for the body of the A4 form,
 * and works out the totals and instalments printed with it. totalsOf passes the lines to
 * quoterules::tally and keeps the promotions reached; miniText prints the result. instalmentsOf
 * reads back the cells written by quoterules::plan, and instalmentSummary sets them in pairs. The
 * functions share no state, and stored texts that cannot be read are skipped instead of stopping
 * the print.
 */
#include "orders/QuotePrint.h"
#include "orders/QuoteRules.h"

#include "kit/UnitBiblioteca.h"

#include <algorithm>
#include <map>
#include <set>

namespace quoteprint {

namespace {

// Each line rounded to cents, so the printed lines add up to the printed total.
Currency lineAmount(const Line& l)
{
    return quoterules::lineTotal(l.quantidade, l.valor);
}

QString blanks(int n)
{
    return QString(std::max(0, n), u' ');
}

} // namespace

Currency Totals::total() const
{
    Currency t = subtotal - percentDiscount;
    for (const Promotion& p : promotions)
        t -= p.reduction;
    return t;
}

Totals totalsOf(const Quote& q)
{
    // The same tally the quote window shows, so screen and paper agree.
    std::vector<quoterules::TallyLine> lines;
    Totals t;
    for (const Line& l : q.lines) {
        // The values are matched by position, so their order must follow the fields of TallyLine.
        // The code is trimmed because tally compares codes exactly: "000300 " and "000300" have to
        // count towards one threshold.
        lines.push_back({l.codigo.trimmed(), l.quantidade, l.valor, l.promotion, l.productName, l.listPrice,
                         l.promoPrice, l.promoFrom});
        t.quantity += l.quantidade;
    }
    const quoterules::Tally tally = quoterules::tally(lines, int(q.discountPercent));
    t.subtotal = tally.subtotal;
    t.percentDiscount = tally.percentDiscount;
    // Rows below their threshold are dropped here, which is why Totals::total can subtract each
    // promotion without a test.
    for (const quoterules::PromotionRow& r : tally.rows)
        if (r.reached())
            t.promotions.push_back({r.name, r.reduction()});
    return t;
}

std::vector<Instalment> instalmentsOf(const Quote& q, Currency cashTotal, const QDate& today)
{
    std::vector<Instalment> plan;
    if (q.nparcela.trimmed() == QLatin1String("AV") || q.parcela.trimmed().isEmpty()) {
        if (q.nparcela.trimmed() == QLatin1String("AV"))
            plan.push_back({today.toString(QStringLiteral("dd/MM/yy")), cashTotal});
        return plan;
    }
    // Must equal quoterules::CellWidth: with another step the cells after the first would be cut
    // in the middle of a date or an amount.
    constexpr int kCell = 22;
    for (qsizetype i = 0; i < q.parcela.size(); i += kCell) {
        // simplified reduces the padding to single blanks, leaving date and amount as two parts. A
        // cell with fewer parts or an unreadable amount is left out.
        const QStringList parts = q.parcela.mid(i, kCell).simplified().split(u' ', Qt::SkipEmptyParts);
        if (parts.size() < 2)
            continue;
        if (const auto amount = Currency::parse(parts[1]))
            plan.push_back({parts[0], *amount});
    }
    return plan;
}

QStringList miniText(const Quote& q, const Company& company, const QDateTime& now, Layout layout)
{
    QStringList out;
    out << QStringLiteral("O R C A M E N T O   - N.") + FormatRightAligned(QStringLiteral("#0"), 10, q.id);
    out << trimText(company.name).left(38) << trimText(company.address)
        << trimText(company.city + QStringLiteral("  -  ") + company.state) << QStringLiteral("CNPJ ") + company.cnpj;
    out << q.customer.nome.left(38);
    out << now.date().toString(QStringLiteral("dd/MM/yy")) + QStringLiteral("  -  ") +
               now.time().toString(QStringLiteral("hh:mm:ss"));
    out << QStringLiteral("Pagamento :") + q.prazo;
    const QString rule = QString(40, u'=');
    out << rule << QStringLiteral("Descricao       Valor    Qtdes     Total") << rule;
    for (const Line& l : q.lines) {
        out << trimText(l.codigo + u' ' + l.nome).left(layout == Layout::Reprint ? 38 : 35);
        // The widths add up to 15 + 1 + 7 + 1 + 6 + 1 + 8 = 39 columns, the right edge that
        // amountLine reaches with 27 + 12.
        out << blanks(15) + u' ' + FormatRightAligned(QStringLiteral("####0.00"), 7, l.valor) + u' ' +
                   FormatRightAligned(QStringLiteral("####0.0"), 6, l.quantidade) + u' ' +
                   FormatRightAligned(QStringLiteral("####0.00"), 8, lineAmount(l));
    }
    const Totals t = totalsOf(q);
    const auto amountLine = [](const QString& caption, Currency value) {
        return PadRight(caption, 27) + FormatRightAligned(QStringLiteral("#0.00"), 12, value);
    };
    out << QString(40, u'-') << amountLine(QStringLiteral("Total"), t.subtotal);
    // Without a discount the Total above is the last line. With 5,00 of percentage and 10,00 of
    // promotion on 50,00 the slip shows Desconto 15,00, Desc 10,00 and Total 35,00. With
    // promotions alone there is no "Desconto" line and the "Desc" lines explain the difference.
    if (q.discountPercent > 0 || !t.promotions.empty()) {
        // "Desconto" is the window's discount, the percentage and the promotions
        // reached together; the "Desc" lines only tell which promotions are inside it.
        if (q.discountPercent > 0)
            out << amountLine(QStringLiteral("Desconto"), t.discount());
        for (const Totals::Promotion& p : t.promotions)
            out << amountLine(QStringLiteral("Desc ") + p.nome, p.reduction);
        out << amountLine(QStringLiteral("Total"), t.total());
    }
    for (int i = 0; i < 9; ++i)
        out << QString();
    return out;
}

// Only columns and rows that hold pieces are printed, in ascending order: "1,2,3:4,2,5:" gives
// columns 1 and 4 and the single row 2. Entries that are not three readable parts are skipped, and
// of two entries for one cell the later counts. Without any cell the result is empty, so a4Body
// adds no table.
QStringList gridMatrix(const QString& grade, const QString& gradeColumns, const QString& gradeRows)
{
    std::map<std::pair<int, int>, QString> cells; // (column, row) → quantity as written
    std::set<int> columns, rows;
    for (const QString& entry : grade.split(u':', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(u',');
        if (parts.size() != 3)
            continue;
        bool okC = false, okR = false;
        const int c = parts[0].trimmed().toInt(&okC);
        const int r = parts[1].trimmed().toInt(&okR);
        const auto qty = Currency::parse(parts[2]);
        if (!okC || !okR || c < 1 || r < 1 || !qty)
            continue;
        // A cell without pieces is no reason to print its column or row.
        if (qty->isZero())
            continue;
        cells[{c, r}] = parts[2].trimmed();
        columns.insert(c);
        rows.insert(r);
    }
    if (cells.empty())
        return {};

    // Each column is 10 characters and a bar, plus one such column for the row titles: two columns
    // give 2 + 33 = 35 characters, as long as the title line.
    const QString rule = QStringLiteral("#-") + QString(11 * (int(columns.size()) + 1), u'-');
    QStringList out;
    QString titles = QStringLiteral("#|") + CenterText10(QString()) + u'|';
    for (int c : columns)
        titles += CenterText10(GridTitle(gradeColumns, c)) + u'|';
    out << rule << titles;
    for (int r : rows) {
        QString line = QStringLiteral("#|") + CenterText10(GridTitle(gradeRows, r)) + u'|';
        for (int c : columns) {
            const auto it = cells.find({c, r});
            line += CenterText10(it == cells.end() ? QString() : it->second) + u'|';
        }
        out << rule << line;
    }
    out << rule;
    return out;
}

QStringList a4Body(const Quote& q, bool production, Layout layout)
{
    const int quantityWidth = layout == Layout::Reprint ? 9 : 8;
    QStringList out;
    const QString separator = QStringLiteral(" -").repeated(51);
    for (const Line& l : q.lines) {
        QString text = PadRight(trimText(l.codigo + u' ' + l.nome).left(46), 47) + blanks(5);
        // For production the 9 blanks fill the place of the price, so the quantity stays in the
        // same column in both forms; the amount is left off the end.
        if (production)
            text += blanks(9) + u' ' + FormatRightAligned(QStringLiteral("####0.##"), quantityWidth, l.quantidade);
        else
            text += FormatRightAligned(QStringLiteral("####0.00"), 9, l.valor) + u' ' +
                    FormatRightAligned(QStringLiteral("####0.##"), quantityWidth, l.quantidade) + u' ' +
                    FormatRightAligned(QStringLiteral("####0.00"), 9, lineAmount(l));
        out << text;
        out << gridMatrix(l.grade, l.gradeColumns, l.gradeRows);
        out << separator;
    }
    // The reprint's body lines hold 140 characters; a wide grid table is cut there.
    if (layout == Layout::Reprint)
        for (QString& line : out)
            line.truncate(140);
    return out;
}

QStringList instalmentSummary(const std::vector<Instalment>& plan)
{
    QStringList out;
    const auto one = [](QChar letter, const Instalment& p) {
        return QStringLiteral("Par:") + letter + u'-' + p.due + QStringLiteral(" R$ ") +
               formatNumber(QStringLiteral("0.00"), p.amount);
    };
    for (size_t i = 0; i < plan.size(); i += 2) {
        // The letter follows the position in the whole plan, not in the pair: of three instalments
        // A and B share a line and C stands alone.
        const QChar letter(u'A' + char16_t(i));
        QString line = one(letter, plan[i]);
        if (i + 1 < plan.size())
            line += QStringLiteral("| ") + one(QChar(u'A' + char16_t(i + 1)), plan[i + 1]);
        out << line;
    }
    return out;
}

} // namespace quoteprint
