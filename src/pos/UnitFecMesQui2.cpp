/*
 * Lays out the takings report: a landscape line per date and register with eight payment-form
 * amounts and their total, closed by a row of sums. The constructor reads the form titles, places
 * the header and detail cells and hooks the sums into printing: onStart clears them, beforePrint
 * adds each line and the summary band shows them. The sums and the operator names sit behind
 * shared pointers that the print lambdas hold, so the report still works once takeReport() has
 * moved it out and this object is gone.
 */
#include "pos/UnitFecMesQui2.h"
#include "kit/uMensagem.h"
#include "pos/PaymentForms.h"
#include "store/RegisterOpenings.h"

#include "platform/firebird/Connection.h"

namespace {

// Across the 980 of a Letter landscape band: date, register, operator, eight
// payment forms and the total.
constexpr int kDataLeft = 8, kDataWidth = 62;
constexpr int kCaixaLeft = 74, kCaixaWidth = 40;
constexpr int kOperLeft = 118, kOperWidth = 112;
// Amount column i starts at 234 + 82 * i, which leaves a gap of 8 after each 74-wide cell. The
// total takes index 8: 234 + 656 = 890, ending at 964 and so inside the 980.
constexpr int kFirstAmount = 234;
constexpr int kAmountWidth = 74;
constexpr int kAmountStep = 82;

int amountLeft(int column)
{
    return kFirstAmount + column * kAmountStep;
}

const QString kColumns[8] = {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"), QStringLiteral("F4"),
                             QStringLiteral("F5"), QStringLiteral("F6"), QStringLiteral("F7"), QStringLiteral("F8")};

report::Font arial7(bool bold)
{
    report::Font f;
    f.family = QStringLiteral("Arial");
    f.points = 7;
    f.bold = bold;
    return f;
}

// Amounts are rounded before they are shown or summed, so the totals agree with the printed
// figures: two amounts of 0.004 print as 0.00 and add up to 0.00, not to 0.01.
Currency cents(const report::BandContext& c, int column)
{
    return c.money(kColumns[column]).roundedToCents();
}

Currency rowTotal(const report::BandContext& c)
{
    Currency total;
    for (int i = 0; i < 8; ++i)
        total += cents(c, i);
    return total;
}

} // namespace

TFormFecMesQui2::TFormFecMesQui2(fb::Connection& main, fb::Connection& local)
    : m_house(std::make_unique<HouseReport>(main, QStringLiteral("FECHAMENTO POR PERÍODO"), report::Paper::Letter,
                                            report::Orientation::Landscape))
{
    HouseReport& r = *m_house;
    report::Report& rep = r.report();
    rep.name = QStringLiteral("Fechamento por periodo");

    // The bare numbers stand in until the forms are read, so a code absent from the table still
    // heads its column, as "03".
    for (int i = 0; i < 7; ++i)
        m_titles << QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    // Form code n titles index n - 1. Codes outside 1 to 7 get no title of their own; the eighth
    // column is OUTROS.
    for (const pos::PaymentFormRow& f : pos::paymentForms(main))
        if (f.cd >= 1 && f.cd <= 7)
            m_titles[f.cd - 1] = QStringLiteral("%1 %2")
                                     .arg(f.cd, 2, 10, QLatin1Char('0'))
                                     .arg(f.nome.trimmed().left(9));
    m_titles << QStringLiteral("OUTROS");

    const QColor white(Qt::white);
    const QColor detailText(45, 45, 45);
    const auto column = [&](const QString& title, int left, int width, report::Align align, report::Expr value,
                            const QString& mask) {
        rep.columnHeader.label({left, 6, width, 16}, title).font(arial7(true)).color(white).align(align);
        report::Element& e =
            rep.detail.expr({left, 4, width, 14}, std::move(value)).font(arial7(false)).color(detailText).align(align);
        if (!mask.isEmpty())
            e.mask(mask);
    };
    column(QStringLiteral("DATA"), kDataLeft, kDataWidth, report::Align::Left,
           [](const report::BandContext& c) { return c.value(QStringLiteral("DATA")); }, QStringLiteral("dd/MM/yyyy"));
    column(QStringLiteral("CAIXA"), kCaixaLeft, kCaixaWidth, report::Align::Left,
           [](const report::BandContext& c) { return c.value(QStringLiteral("CAIXA")); }, QStringLiteral("00000"));
    column(QStringLiteral("OPERADOR"), kOperLeft, kOperWidth, report::Align::Left,
           [ops = m_operators](const report::BandContext& c) -> report::Value {
               // The map is still empty when this lambda is made. Both share it, and the lookup
               // happens at printing, after the constructor has filled it with plain register
               // numbers as keys ("12").
               return ops->value(report::valueText(c.value(QStringLiteral("CAIXA"))), QStringLiteral("-"));
           },
           {});
    for (int i = 0; i < 8; ++i)
        column(m_titles[i], amountLeft(i), kAmountWidth, report::Align::Right,
               [i](const report::BandContext& c) -> report::Value { return cents(c, i); }, report::kMoneyMask);
    column(QStringLiteral("TOTAL"), amountLeft(8), kAmountWidth, report::Align::Right,
           [](const report::BandContext& c) -> report::Value { return rowTotal(c); }, report::kMoneyMask);

    rep.detail.beforePrint = [sums = m_sums](report::BandContext& c) {
        for (int i = 0; i < 8; ++i)
            sums->columns[size_t(i)] += cents(c, i);
        sums->grand += rowTotal(c);
    };

    report::Band& s = r.summary(QStringLiteral("TOTAIS DO RELATÓRIO"), kDataLeft, kOperLeft + kOperWidth - kDataLeft);
    const int top = (s.height() - 16) / 2;
    for (int i = 0; i <= 8; ++i)
        s.expr({amountLeft(i), top, kAmountWidth, 16},
               [sums = m_sums, i](const report::BandContext&) -> report::Value {
                   return i < 8 ? sums->columns[size_t(i)] : sums->grand;
               })
            .font(arial7(true))
            .color(white)
            .mask(report::kMoneyMask)
            .right();

    // Without this reset a second rendering would add its lines to the sums of the first.
    rep.onStart = [sums = m_sums] { *sums = Sums{}; };

    // Registers opened elsewhere are not in this terminal's database; they show "-".
    try {
        for (const auto& [caixa, name] : registeropenings::operators(local))
            m_operators->insert(QString::number(caixa), name.trimmed());
    } catch (const fb::Error& e) {
        // The names only decorate the report: it is told, and every register shows "-".
        m_operators->clear();
        ShowErrorDialog(QStringLiteral("Não foi possível ler os operadores dos caixas."), e);
    }
}

void TFormFecMesQui2::ConfigurarPeriodo(const QDate& inicial, const QDate& final)
{
    // After takeReport() there is no report left to head, and the call does nothing.
    if (!m_house)
        return;
    const QString format = QStringLiteral("dd/MM/yy");
    m_house->setFilterLine(QStringLiteral("PERIODO: ") + inicial.toString(format) + QStringLiteral(" A ") +
                           final.toString(format));
}
