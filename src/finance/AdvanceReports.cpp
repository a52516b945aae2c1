/*
 * Turns data already read by the caller into two printable reports; nothing here touches the
 * database. The receipt is a fixed A4 form drawn wholly in the title band, with labels at set
 * positions. The ledger is a Letter table: its rows go into a report table whose field names tie
 * them to the columns, and the summary band closes it with the final balance.
 */
#include "finance/AdvanceReports.h"

#include "kit/UnitBiblioteca.h"

namespace advancereports {

namespace {

// Each column is placed from the one before it, so widening one pushes those on its right. The
// widths alone add up to 680, and the assertion stops the build if the last column passes the
// printable band.
constexpr ColumnSpan kData = firstColumn(80);
constexpr ColumnSpan kHistorico = kData.then(250);
constexpr ColumnSpan kDebito = kHistorico.then(110);
constexpr ColumnSpan kCredito = kDebito.then(110);
constexpr ColumnSpan kSaldo = kCredito.then(130);
static_assert(kSaldo.right() <= kLetterPortraitBand);

const QString kAmountMask = QStringLiteral("##0.00");

// The box is 560 wide whatever the text, so boxes on one line overlap and only the left positions
// keep texts apart: "Recebemos da" starts at 40 and the company at 136, which leaves the caption
// 96.
report::Element& receiptLabel(report::Band& band, int left, int top, const QString& text, double points = 10)
{
    return band.label({left, top, 560, 30}, text).family(QStringLiteral("Arial")).size(points).keepBlanks();
}

} // namespace

std::unique_ptr<report::Report> receiptReport(const ReceiptA4& r)
{
    auto out = std::make_unique<report::Report>();
    out->name = QStringLiteral("Recibo");
    out->page.paper = report::Paper::A4;
    out->page.orientation = report::Orientation::Portrait;
    // The receipt has no data rows, only a title band, and must print all the same.
    out->printIfEmpty = true;
    report::Band& t = out->title;
    t.setHeight(387).setColor(Qt::white);
    constexpr double kBig = 15; // 20 pixels
    receiptLabel(t, 288, 24, QStringLiteral("R E C I B O"), kBig).name(QStringLiteral("QRLabel1"));
    receiptLabel(t, 528, 56, QStringLiteral("R$ ") + formatNumber(QStringLiteral("0.00"), r.amount), kBig)
        .name(QStringLiteral("QRValor"));
    receiptLabel(t, 40, 128, QStringLiteral("Recebemos da"));
    receiptLabel(t, 136, 128, r.company).name(QStringLiteral("QREmpresa"));
    receiptLabel(t, 40, 160, QStringLiteral("Referente a"));
    receiptLabel(t, 120, 160, r.history).name(QStringLiteral("QRHistorico"));
    receiptLabel(t, 192, 216, r.city + QStringLiteral("-") + r.state + u' ' + r.date.toString(QStringLiteral("dd/MM/yy")))
        .name(QStringLiteral("QRData"));
    t.line({192, 276, 400, 0}, Qt::black);
    receiptLabel(t, 192, 280, r.employee).name(QStringLiteral("QRFuncionario"));
    return out;
}

std::unique_ptr<HouseReport> ledgerReport(const advances::LedgerPrint& p)
{
    auto out = std::make_unique<HouseReport>(QStringLiteral("Ficha de Controle de Funcionário"), report::Paper::Letter,
                                             report::Orientation::Portrait);
    out->setCompanyName(p.company);
    // The name and the date go in through one call, so a percent sign followed by a digit inside
    // the name is not taken for a placeholder.
    out->setFilterLine(QStringLiteral("Funcionario: %1 - %2   |   A partir de %3")
                           .arg(p.employeeCode)
                           .arg(p.employee, p.start.toString(QStringLiteral("dd/MM/yyyy"))));
    // The columns below find their values by these names, and addRow must give its values in this
    // same order.
    report::Table data({QStringLiteral("DATA"), QStringLiteral("HIST"), QStringLiteral("DEBITO"),
                        QStringLiteral("CREDITO"), QStringLiteral("SALDO")});
    // One balance for each ledger row, read by the same index as the row.
    const std::vector<Currency> running = p.ledger.running();
    for (size_t i = 0; i < p.ledger.rows.size(); ++i) {
        const advances::LedgerRow& row = p.ledger.rows[i];
        data.addRow({row.date.toString(QStringLiteral("dd/MM/yyyy")), row.history, row.debit, row.credit, running[i]});
    }
    out->report().setData(std::move(data));
    out->textColumn(QStringLiteral("Data"), kData.left, kData.width, QStringLiteral("DATA"));
    out->textColumn(QStringLiteral("Historico"), kHistorico.left, kHistorico.width, QStringLiteral("HIST"));
    out->numberColumn(QStringLiteral("Débito"), kDebito.left, kDebito.width, QStringLiteral("DEBITO"), kAmountMask);
    out->numberColumn(QStringLiteral("Crédito"), kCredito.left, kCredito.width, QStringLiteral("CREDITO"), kAmountMask);
    out->numberColumn(QStringLiteral("Saldo"), kSaldo.left, kSaldo.width, QStringLiteral("SALDO"), kAmountMask);
    // The caption sits in the credit column, just left of the closing figure under the balances.
    report::Band& summary = out->summary(QStringLiteral("Total"), kCredito.left, kCredito.width);
    const Currency closing = p.ledger.closing();
    // The closing balance is captured by value because the expression is evaluated when the report
    // is drawn, when the caller's ledger may be gone.
    summary.expr({kSaldo.left, 14, kSaldo.width, 16}, [closing](const report::BandContext&) -> report::Value { return closing; })
        .name(QStringLiteral("QRTotal"))
        .mask(QStringLiteral("#0.00"))
        .bold()
        .color(out->look().summaryText)
        .right();
    return out;
}

} // namespace advancereports
