/*
 * Works out what several titles of one customer cost to settle together, settles them and composes
 * the receipt as lines of text. totals() adds up the marked lines with their interest, and
 * lastMarked() picks the line that can carry the excess. settle() turns its lines into single
 * settlements and writes them in one transaction, with a check for a commit whose answer was lost.
 * receipt() does no arithmetic on money: it prints the figures it is given.
 */
#include "finance/MultiSettlement.h"

#include "finance/TitleListText.h"
#include "kit/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"
#include "store/CupomIni.h"
#include "store/Receivables.h"
#include "store/RegisterKit.h"

#include <algorithm>
#include <stdexcept>

namespace multisettlement {

namespace {

constexpr int kWidth = 40;

QString centred(const QString& text)
{
    // Cut to the width first, so the padding cannot go negative. The 19 letters of "RECIBO DE
    // PAGAMENTO" get (40 - 19) / 2 = 10 spaces before them.
    const QString t = text.trimmed().left(kWidth);
    return QString((kWidth - int(t.size())) / 2, u' ') + t;
}

QString labelled(const QString& label, const QString& value)
{
    return (label + value).left(kWidth);
}

QString money(Currency v)
{
    return formatNumber(QStringLiteral("#,##0.00"), v);
}

// Rounds num / den to the nearest whole number, ties to even; den > 0.
std::int64_t dividedHalfEven(__int128 num, __int128 den)
{
    __int128 q = num / den;
    __int128 r = num % den;
    // Division truncates toward zero, so a negative remainder is moved into the range 0 to den
    // first. For -7 / 2, q = -3 and r = -1 become q = -4 and r = 1; that is a tie and -4 is even,
    // so it stays. For 7 / 2, the tie at q = 3 goes up to 4.
    if (r < 0) {
        r += den;
        q -= 1;
    }
    if (2 * r > den || (2 * r == den && (q % 2 != 0)))
        q += 1;
    return std::int64_t(q);
}

} // namespace

std::optional<Currency> readAmount(const QString& text)
{
    return Currency::parse(text);
}

Currency readRate(const QString& text)
{
    const std::optional<Currency> rate = readAmount(text);
    if (!rate || rate->isNegative())
        return {};
    return *rate;
}

Currency titleInterest(Currency value, const std::optional<QDate>& due, Currency monthlyRate, const QDate& today)
{
    if (!due || monthlyRate <= Currency())
        return {};
    // Counted from the due date to today, so a title due today gives 0 and one due later a
    // negative count; neither earns interest.
    const qint64 days = due->daysTo(today);
    if (days <= 0)
        return {};
    // Both figures carry four decimals: the product carries eight, and the
    // result keeps four after the month's 3000.
    const __int128 num = __int128(value.raw()) * monthlyRate.raw() * days;
    // 1000,00 at 3 percent for 10 days is 10000000 × 30000 × 10 / 30000000 = 100000 raw, which is
    // 10,0000. The 128-bit product leaves room that 64 bits would not for large values.
    return Currency::fromRaw(dividedHalfEven(num, __int128(3000) * Currency::Scale));
}

Totals totals(const std::vector<Line>& lines, const QString& rateText, const QDate& today)
{
    const std::optional<Currency> rate = readAmount(rateText);
    Totals t;
    for (const Line& l : lines) {
        if (!l.marked)
            continue;
        t.principal += l.valor;
        // Interest is rounded title by title to four decimals before it is added, so the sum can
        // differ slightly from interest worked out on the whole principal.
        if (rate)
            t.interest += titleInterest(l.valor, l.vencimento, *rate, today);
    }
    return t;
}

std::optional<std::size_t> lastMarked(const std::vector<Line>& lines)
{
    // The index is unsigned, so it is compared before it is decremented; an empty list ends at
    // once instead of wrapping round.
    for (std::size_t i = lines.size(); i-- > 0;)
        if (lines[i].marked)
            return i;
    return std::nullopt;
}

QStringList receipt(const ReceiptInput& in)
{
    const QString rule = QString(kWidth, u'=');
    QStringList out;
    out << centred(QStringLiteral("RECIBO DE PAGAMENTO")) << centred(in.company) << centred(in.address)
        << centred(in.city.trimmed() + QStringLiteral(" - ") + in.state.trimmed()) << rule
        << labelled(QStringLiteral("CLIENTE: "), QStringLiteral("%1 - %2").arg(in.customerCode).arg(in.nome))
        << labelled(QStringLiteral("ENDEREÇO: "), in.endereco)
        << labelled(QStringLiteral("CIDADE: "), in.cidade + QStringLiteral(" - ") + in.estado)
        << labelled(QStringLiteral("FONE: "), in.fone)
        << labelled(QStringLiteral("DATA: "), in.now.toString(QStringLiteral("dd/MM/yyyy HH:mm")))
        << labelled(QStringLiteral("CAIXA/TERMINAL: "), QStringLiteral("%1 / %2").arg(in.caixa).arg(in.terminal))
        << rule;
    for (const Line& l : in.titles) {
        out << labelled(QStringLiteral("TÍTULO: "), l.duplicata);
        out << labelled(QStringLiteral("  VENC.: "),
                        shortTitleDay(l.vencimento) + QStringLiteral("  VALOR: ") + money(l.valor));
    }
    out << QString(kWidth, u'-') << labelled(QStringLiteral("PAGAMENTO: "), in.typedDate)
        << labelled(QStringLiteral("PRINCIPAL: R$ "), money(in.principal));
    if (in.excess > Currency())
        out << labelled(QStringLiteral("JUROS: R$ "), money(in.excess));
    out << labelled(QStringLiteral("VALOR PAGO: R$ "), money(in.amount)) << rule << QString()
        << QStringLiteral("DATA/LOCAL ____________________________") << QString()
        << QStringLiteral("ASS. CAIXA ___________________________");
    // Without a setting three blank lines follow the signature; 0 or a negative number adds none.
    const int advance = in.paperAdvance.value_or(3);
    for (int i = 0; i < advance; ++i)
        out << QString();
    return out;
}

void settle(fb::Connection& main, const Settlement& s)
{
    QStringList numbers;
    for (const Line& l : s.titles)
        numbers << l.duplicata.trimmed();
    std::vector<receivables::Settlement> each;
    for (const Line& l : s.titles) {
        receivables::Settlement one;
        one.id = l.id;
        one.baixa = s.date;
        one.received = l.valor; // in full: VALOR stays, VALOR3 takes it
        // Only the title that takes the excess gets interest; the others' JUROS stays as it was.
        if (l.id == s.excessTitle && s.excess > Currency())
            one.juros = s.excess;
        one.caixaBaixa = s.caixa;
        one.terminalBaixa = s.terminal;
        each.push_back(one);
    }
    const auto work = [&](fb::Transaction& t) {
        // each was filled from s.titles in the same order, so the index also finds the number for
        // the message. The throw abandons the transaction, and with it the titles already settled
        // in this loop.
        for (std::size_t i = 0; i < each.size(); ++i)
            if (!receivables::settleTitle(t, each[i]))
                throw std::runtime_error(QStringLiteral("O título %1 já foi baixado ou não existe mais.")
                                             .arg(s.titles[i].duplicata)
                                             .toStdString());
    };
    const QString held =
        registerwait::heldMessage((numbers.size() == 1 ? QStringLiteral("O título ") : QStringLiteral("Um dos títulos ")) +
                                      numbers.join(QStringLiteral(", ")),
                                  QStringLiteral("Nenhum título foi baixado"));
    // All or nothing: the titles settled as this settlement settles them are its proof.
    registerwait::writeConfirmed(
        main, work, held,
        [&](fb::Connection& c) {
            // all_of is true for an empty list, so without the first test a settlement of no
            // titles would count as proven.
            return !each.empty() && std::all_of(each.begin(), each.end(), [&](const receivables::Settlement& one) {
                return receivables::settlementStored(c, one);
            });
        },
        kOutcomeUnknown);
}

std::optional<int> paperAdvanceSetting()
{
    bool ok = false;
    // Text that is not a whole number gives nothing, which receipt() takes as three lines; a
    // written 0 is kept as 0.
    const int n = cupomini::line(cupomini::PaperAdvance, QString()).toInt(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

} // namespace multisettlement

