/*
 * Turns what is typed for a quote into codes, quantities, prices, totals and an instalment plan,
 * each function working from its arguments alone. A refusal comes back as a text to show, so the
 * caller has to look at it before using the figures. Money is rounded to cents at fixed points:
 * each line in lineTotal, the percentage in percentOf, the regular instalment in plan. tally and
 * plan then add and subtract those rounded cents, so the parts shown add up to the totals.
 */
#include "orders/QuoteRules.h"

#include "kit/FieldRules.h"

#include <algorithm>

namespace quoterules {

QString productNotFoundMessage()
{
    return QStringLiteral("       Produto não Localizado        ");
}

QString missingPriceMessage()
{
    return QStringLiteral(" Cadastro de produto faltando informar o valor   ");
}

QString wrongQuantityMessage(const QString& typed)
{
    return QStringLiteral(" saida informada incorreta -> ") + typed;
}

QString fillErrorMessage()
{
    return QStringLiteral("|       Erro no Preenchimento       |");
}

QString deleteLineQuestion(const QString& code, const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Excluir Item %1?").arg(code.trimmed());
    return QStringLiteral("Excluir Item %1 - %2?").arg(code.trimmed(), name.trimmed());
}

QString wholeNumberOnlyMessage()
{
    return QStringLiteral("  Somente numero inteiro..   ");
}

// failedLine and failedPlan in the window recognise this failure by comparing the whole text, so
// code that raises it has to take the sentence from here.
QString quoteGoneMessage()
{
    return QStringLiteral("Este orçamento foi excluído em outro terminal.");
}

QString invalidPlanMessage()
{
    return QStringLiteral("Informe parcelas e intervalo válidos.");
}

QString zeroInstalmentMessage()
{
    return QStringLiteral("Parcelas inválidas: nenhuma parcela pode ficar zerada ou negativa. "
                          "Diminua o número de parcelas.");
}

QString cellListTooLongMessage()
{
    return QStringLiteral("A grade deste item tem células demais para um só item do orçamento. "
                          "Lance o produto em mais de um item.");
}

bool mayBeLabel(const QString& text)
{
    const QString t = text.trimmed();
    return t.size() == 13 && t.startsWith(u'2');
}

CodeEntry parseCode(const QString& text, int layout)
{
    CodeEntry e;
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return e;
    if (mayBeLabel(t)) {
        const itemcode::LabelResult r = itemcode::decodeScaleLabel(t, layout);
        if (r.label) {
            e.kind = CodeEntry::Label;
            e.code = r.label->lookupCode;
            e.label = r.label;
            return e;
        }
    }
    e.kind = CodeEntry::Code;
    e.code = itemcode::normalizeCode(t);
    return e;
}

// The zero price is stopped before labelLine because a price label is divided by it: 12,50 at 5,00
// gives 2,500. After a refusal `quantity` stays empty, which is what the window tests.
LabelQuantity labelQuantity(const itemcode::ScaleLabel& label, Currency tableA)
{
    LabelQuantity q;
    if (label.valueKind == itemcode::LabelValue::PriceCents && tableA.isZero()) {
        q.error = missingPriceMessage();
        return q;
    }
    const itemcode::LabelLine line = itemcode::labelLine(label, tableA);
    if (!line.error.isEmpty())
        q.error = line.error;
    else
        q.quantity = line.quantity;
    return q;
}

std::optional<Currency> readNumber(const QString& text)
{
    return Currency::parse(text);
}

// The length is counted on the trimmed text and tested before the number, so "123456" is refused
// with the message though it is a number, while "12345" stays. "0" and "-1" are numbers and stay
// too; confirm turns them down later.
QuantityLeave leaveQuantity(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.size() >= 6)
        return {QStringLiteral("1"), wrongQuantityMessage(typed)};
    if (!readNumber(t))
        return {QStringLiteral("1"), {}};
    return {typed, {}};
}

bool quantityTooLongToConfirm(const QString& typed)
{
    return typed.trimmed().size() >= 7;
}

QString unitPriceRefusal(const QString& caption, Currency price)
{
    if (const QString r = fieldrules::numberRefusal(caption, price, columnShape(QStringLiteral("ORCAITEM"),
                                                                                QStringLiteral("VALOR")));
        !r.isEmpty())
        return r;
    if (price > MaxUnitPrice)
        return QStringLiteral("O valor de %1 passa de %2 por unidade; confira o que foi digitado.")
            .arg(caption, MaxUnitPrice.format(2));
    return {};
}

QString labelQuantityText(Currency quantity)
{
    return quantity.roundedTo(3).toPlainString(3).replace(u'.', u',').rightJustified(8);
}

namespace {

// Half away from zero, to whole units.
std::int64_t wholeUnits(Currency c)
{
    return c.roundedTo(0).raw() / Currency::Scale;
}

// "0.00" with the decimal comma and no grouping.
QString plainCents(Currency c)
{
    return c.roundedToCents().toPlainString(2).replace(u'.', u',');
}

} // namespace

QString cellList(const std::vector<gridtext::Sheet::Quantity>& cells)
{
    QString s;
    for (const auto& c : cells) {
        if (c.quantity.isZero())
            continue;
        s += QStringLiteral("%1,%2,%3:").arg(c.gcol).arg(c.grow).arg(wholeUnits(c.quantity));
    }
    return s;
}

Currency cellsTotal(const std::vector<gridtext::Sheet::Quantity>& cells)
{
    Currency sum;
    for (const auto& c : cells)
        sum += c.quantity;
    return sum;
}

QString listEntry(int code, const QString& name)
{
    return QStringLiteral("%1-%2").arg(code, 2, 10, QLatin1Char('0')).arg(name.trimmed());
}

// The cut is at the first dash, so "03-CARTAO-LOJA" gives 3 and "CARTAO-LOJA". Without a dash the
// whole text must be the code, and "-5" is nothing because no code stands before the dash.
std::optional<EntryParts> paymentFormOf(const QString& entry)
{
    const QString t = entry.trimmed();
    if (t.isEmpty())
        return EntryParts{1, QStringLiteral("DINHEIRO")};
    const qsizetype dash = t.indexOf(u'-');
    bool ok = false;
    const int code = (dash < 0 ? t : t.left(dash)).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return EntryParts{code, dash < 0 ? QString() : t.mid(dash + 1).trimmed()};
}

int sellerCodeOf(const QString& entry)
{
    const QString t = entry.trimmed();
    if (t.isEmpty())
        return 0;
    const qsizetype dash = t.indexOf(u'-');
    bool ok = false;
    const int code = (dash < 0 ? t : t.left(dash)).trimmed().toInt(&ok);
    return ok ? code : 0;
}

int wholeNumberOr0(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// "150", "-5" and "10,5" all become 0 instead of the nearest limit. The window therefore runs
// wholeNumberRefusal first wherever the discount is stored.
int discountPercent(const QString& text)
{
    const int d = wholeNumberOr0(text);
    return d < 0 || d > 100 ? 0 : d;
}

QString wholeNumberRefusal(const QString& caption, const QString& text, int lowest, int highest)
{
    const QString t = text.trimmed();
    if (t.isEmpty() && lowest == 0)
        return {};
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return QStringLiteral("O valor de %1 não é um número válido.").arg(caption);
    if (n < lowest || n > highest)
        return QStringLiteral("O valor de %1 deve ser um número inteiro de %2 a %3.").arg(caption).arg(lowest).arg(highest);
    return {};
}

// Works on the raw integer in 128 bits, since the product with the percentage may not fit in 64.
// Dividing by perCent leaves whole cents and a rest with the sign of the value: 5% of 10,50 is
// 52.5 cents and gives 0,53, and -10,50 gives -0,53.
Currency percentOf(Currency value, int percent)
{
    const __int128 scaled = __int128(value.raw()) * percent;
    constexpr std::int64_t perCent = 100 * (Currency::Scale / 100);
    __int128 cents = scaled / perCent;
    const __int128 rest = scaled % perCent;
    if (2 * (rest < 0 ? -rest : rest) >= perCent)
        cents += scaled < 0 ? -1 : 1;
    return Currency::fromCents(std::int64_t(cents));
}

Currency lineTotal(Currency quantity, Currency price)
{
    return quantity.multipliedTo(price, 2);
}

// Promotions are summed only after all lines are in, because the threshold counts the product's
// whole quantity. Lines of 3 and 2 pieces with threshold 5, list price 10,00 and promotional price
// 8,00 make one row of 5 with a reduction of 10,00. Codes are compared exactly, and the first line
// of a product supplies the row's name and prices.
Tally tally(const std::vector<TallyLine>& lines, int discountPercent)
{
    Tally t;
    for (const TallyLine& l : lines) {
        t.subtotal += lineTotal(l.quantity, l.price);
        if (!l.promoted)
            continue;
        auto row = std::find_if(t.rows.begin(), t.rows.end(), [&](const PromotionRow& r) { return r.code == l.code; });
        if (row != t.rows.end())
            row->quantity += l.quantity;
        else
            t.rows.push_back({l.code, l.name, l.listPrice, l.promoPrice, l.threshold, l.quantity});
    }
    for (const PromotionRow& r : t.rows)
        t.promotion += r.reduction();
    // The percentage is taken from the full subtotal, not from what the promotions leave: 50,00
    // with 10% and a promotion of 10,00 is 50,00 - 5,00 - 10,00 = 35,00.
    t.percentDiscount = percentOf(t.subtotal, discountPercent);
    return t;
}

QString totalText(Currency value)
{
    return plainCents(value).rightJustified(12);
}

// An entry's position is its number of instalments, "AV" being 0 and "03" being 3; plan relies on
// this order.
const QStringList& instalmentChoices()
{
    static const QStringList s = [] {
        QStringList l{QStringLiteral("AV")};
        for (int i = 1; i <= 12; ++i)
            l << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        return l;
    }();
    return s;
}

// The first instalment takes the rounding difference, so the rows add up to the total exactly:
// 100,00 in 3 gives a regular 33,33 and a first of 100,00 - 66,66 = 33,34. "AV" returns before the
// interval is read, with one row due today.
QuotePlan plan(Currency total, const QString& choice, const QString& interval, const QDate& today)
{
    QuotePlan p;
    const QString c = choice.trimmed();
    if (c == QLatin1String("AV")) {
        p.rows.push_back({today, total});
        return p;
    }
    const qsizetype at = instalmentChoices().indexOf(c);
    bool ok = false;
    const int days = interval.trimmed().toInt(&ok);
    if (at < 1 || !ok || days < 1 || days > 999) {
        p.error = invalidPlanMessage();
        return p;
    }
    const int n = int(at);
    // total ÷ n to cents, half away from zero, worked on the raw value.
    const std::int64_t perCent = Currency::Scale / 100;
    std::int64_t cents = total.raw() / (n * perCent);
    const std::int64_t rest = total.raw() % (n * perCent);
    if (2 * (rest < 0 ? -rest : rest) >= n * perCent)
        cents += total.isNegative() ? -1 : 1;
    const Currency regular = Currency::fromCents(cents);
    const Currency first = total - regular * (n - 1);
    // Rounding up can use up a small total: 0,02 in 3 gives a regular 0,01 and leaves 0,00 for the
    // first.
    if (regular <= Currency() || first <= Currency()) {
        p.error = zeroInstalmentMessage();
        return p;
    }
    for (int k = 1; k <= n; ++k) {
        const PlanRow row{today.addDays(qint64(k) * days), k == 1 ? first : regular};
        p.rows.push_back(row);
        // The date takes 8 characters and the amount 10; the 30 blanks are more than enough for
        // the cut at CellWidth to give a full cell. instalmentsOf finds the cells by position, so
        // none may come out shorter or longer.
        const QString cell = row.due.toString(QStringLiteral("dd/MM/yy"))
                             + plainCents(row.value).rightJustified(10)
                             + QString(30, u' ');
        p.text += cell.left(CellWidth);
    }
    return p;
}

} // namespace quoterules
