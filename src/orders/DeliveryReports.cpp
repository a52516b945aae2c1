/*
 * Produces two reports from the FATURA sales, each in two forms: plain text lines and a
 * HouseReport page layout. commissionRows and salesRows query the main database and return tables;
 * the text functions walk such a table once, adding up the totals as they print. The page
 * functions set up columns by field name and attach no rows themselves, so the field names in the
 * queries, the fallback column lists and both layouts have to agree. The queries run are also
 * listed in statements() at the end.
 */
#include "orders/DeliveryReports.h"

#include "kit/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"

namespace deliveryreports {

namespace {

const QString kCouriers = QStringLiteral("select ID, NOME from DELICAD order by NOME");
const QString kRegisters = QStringLiteral("select first 100 CAIXA, DATA from CONTDATA order by CAIXA desc");
const QString kRegisterDate = QStringLiteral("select first 1 DATA from CONTDATA where CAIXA = :CAIXA");
// The fee column is floating: read to four places, as money. Sorted, not
// walked along the sale-number index, which would read every sale.
const QString kCommission = QStringLiteral(
    "select F.NOTA, F.DATA, F.CAIXA, cast(coalesce(F.DELYTAXA, 0) as numeric(18,4)) as TAXA from FATURA F "
    "where F.DELYENTREGA = :COURIER and F.CAIXA between :FIRST and :LAST order by F.NOTA + 0");
// VENDA is VALOR less the fee, so VENDA and TAXA add up to VALOR again: a VALOR of 57.00 with a
// fee of 7.00 gives 50.00 and 7.00. The coalesce keeps VENDA from turning null when the fee is
// null. The left join keeps a sale whose courier row is gone, with a null ENTREGADOR, while the
// test on DELYENTREGA drops sales with 0 or null there.
const QString kSales = QStringLiteral(
    "select F.NOTA, F.DATA, F.CLIENTE, F.VALOR - cast(coalesce(F.DELYTAXA, 0) as numeric(18,4)) as VENDA, "
    "cast(coalesce(F.DELYTAXA, 0) as numeric(18,4)) as TAXA, M.NOME as ENTREGADOR from FATURA F "
    "left join DELICAD M on M.ID = F.DELYENTREGA where F.CAIXA = :CAIXA and F.DELYENTREGA > 0 order by F.NOTA + 0");

const QString kRule = QString(37, u'=');

QString text(const report::Table& t, int row, const char* column)
{
    // The column is found by name, so the order of the fields in the select can change without
    // touching the layouts.
    return report::valueText(t.row(row).at(size_t(t.requireColumn(QString::fromLatin1(column)))));
}

Currency money(const report::Table& t, int row, const char* column)
{
    return report::toMoney(t.row(row).at(size_t(t.requireColumn(QString::fromLatin1(column)))));
}

// A value that is not a date, such as null, gives an invalid QDate, which shortDate turns into an
// empty string, so the report prints a blank date.
QDate date(const report::Table& t, int row, const char* column)
{
    const report::Value& v = t.row(row).at(size_t(t.requireColumn(QString::fromLatin1(column))));
    if (const auto* d = std::get_if<QDate>(&v))
        return *d;
    return {};
}

QString shortDate(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}

// An empty result still makes its report, whose columns must be there.
report::Table withColumns(report::Table rows, const QStringList& columns)
{
    // The test is for missing columns, not missing rows: a result that has its columns but no rows
    // is passed on as it is.
    return rows.columns().isEmpty() ? report::Table(columns) : rows;
}

QStringList headingLines(const Heading& h)
{
    // City and state are centred as one text. Since centred() measures the trimmed text, the blank
    // left behind by an empty state does not shift the city.
    return {centred(h.name), centred(h.address), centred(h.city + QStringLiteral(" ") + h.state)};
}

// The label takes 27 characters, then a blank and 8 for the amount, so amounts end in column 36
// under one another as long as label and amount fit their widths.
QString amountLine(const QString& label, Currency value)
{
    return PadRight(label, 27) + QStringLiteral(" ") + FormatRightAligned(QStringLiteral("0.00"), 8, value);
}

} // namespace

std::vector<Courier> couriers(fb::Connection& main)
{
    std::vector<Courier> out;
    main.forEach(kCouriers, {}, [&out](const fb::Row& r) {
        // Fields are read by position here: ID and NOME must stay first and second in kCouriers.
        out.push_back({r.at(0).toInt(), r.at(1).toString().trimmed()});
    });
    return out;
}

std::vector<RegisterOpening> registers(fb::Connection& local)
{
    std::vector<RegisterOpening> out;
    local.forEach(kRegisters, {}, [&out](const fb::Row& r) { out.push_back({r.at(0).toInt(), r.at(1).toDate()}); });
    return out;
}

// The result can go straight to salesText, which prints no date for an empty one.
std::optional<QDate> registerDate(fb::Connection& local, int caixa)
{
    const auto r = local.queryFirst(kRegisterDate, {{QStringLiteral("CAIXA"), caixa}});
    if (!r)
        return std::nullopt;
    return r->at(0).toDate();
}

// Both ends of the range are included: equal numbers select one register, and a `first` above
// `last` selects nothing. The column list repeats the names in kCommission and has to change with
// it.
report::Table commissionRows(fb::Connection& main, int courier, int first, int last)
{
    return withColumns(houseQuery(main, kCommission,
                                  {{QStringLiteral("COURIER"), courier},
                                   {QStringLiteral("FIRST"), first},
                                   {QStringLiteral("LAST"), last}}),
                       {QStringLiteral("NOTA"), QStringLiteral("DATA"), QStringLiteral("CAIXA"), QStringLiteral("TAXA")});
}

report::Table salesRows(fb::Connection& main, int caixa)
{
    // The list holds the aliases VENDA, TAXA and ENTREGADOR, because those are the names the
    // layouts ask for.
    return withColumns(houseQuery(main, kSales, {{QStringLiteral("CAIXA"), caixa}}),
                       {QStringLiteral("NOTA"), QStringLiteral("DATA"), QStringLiteral("CLIENTE"), QStringLiteral("VENDA"),
                        QStringLiteral("TAXA"), QStringLiteral("ENTREGADOR")});
}

QString centred(const QString& text)
{
    const QString t = text.trimmed();
    // A text of 7 characters counts as 4 and gets 14 blanks. From 35 characters on the result is 0
    // or negative, and the max below starts the text at the left margin.
    const int blanks = 18 - int((t.size() + 1) / 2);
    return QString(std::max(blanks, 0), u' ') + text;
}

QStringList commissionText(const Heading& heading, const QString& courierName, const report::Table& rows)
{
    QStringList out;
    out << QStringLiteral("  Relatorio de Comissão de Entrega") << QStringLiteral("           Delivery")
        << headingLines(heading) << QStringLiteral("Entregador:") + courierName << kRule
        << QStringLiteral("DATA      NOTA      CAIXA     VALOR") << kRule;
    Currency total;
    for (int i = 0; i < rows.rowCount(); ++i) {
        // The total adds the fees as read, not as printed, so the printed lines need not add up to
        // it: three fees of 3.3333 print as 3.33 each while their sum is 9.9999.
        const Currency fee = money(rows, i, "TAXA");
        total += fee;
        // The widths use up the 40 columns: 10 + 1 + 8 + 3 + 8 + 2 + 8. Widening one piece means
        // narrowing another.
        out << PadRight(shortDate(date(rows, i, "DATA")), 10) + QStringLiteral(" ") + PadRight(text(rows, i, "NOTA"), 8) +
                   QStringLiteral("   ") + PadRight(text(rows, i, "CAIXA"), 8) + QStringLiteral("  ") +
                   PadRight(formatNumber(QStringLiteral("0.00"), fee), 8);
    }
    out << kRule << TwoColumnLine(QStringLiteral("Total"), formatNumber(QStringLiteral("######0.00"), total));
    for (int i = 0; i < 8; ++i)
        out << QString();
    return out;
}

// Each line shows the sale without its fee; the fees appear only in the closing sums. Sales of
// 50.00 and 30.00 with fees of 7.00 and 3.00 close with a sub-total of 80.00, fees of 10.00 and a
// total of 90.00.
QStringList salesText(const Heading& heading, int caixa, const std::optional<QDate>& opened,
                      const report::Table& rows)
{
    QStringList out;
    out << QStringLiteral("  RELATÓRIO DE VENDA  - DELIVERY") << headingLines(heading)
        << QStringLiteral("Caixa n.") + QString::number(caixa) + QStringLiteral("  ") +
               (opened ? shortDate(*opened) : QString())
        << kRule << QStringLiteral("NOTA   CLIENTES              VALOR") << kRule;
    Currency sales, fees;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const Currency value = money(rows, i, "VENDA");
        sales += value;
        fees += money(rows, i, "TAXA");
        // The sale number is read as money only because FormatRightAligned takes a Currency; the
        // format "0" prints it without decimals. Its 6 places and the blank leave 20 characters
        // for the customer after the cut to 27.
        const QString left = FormatRightAligned(QStringLiteral("0"), 6, money(rows, i, "NOTA")) + QStringLiteral(" ") +
                             text(rows, i, "CLIENTE").trimmed();
        out << amountLine(left.left(27), value);
    }
    out << kRule << amountLine(QStringLiteral("SUB-TOTAL"), sales) << amountLine(QStringLiteral("VALOR ENTREGAS"), fees)
        << amountLine(QStringLiteral("TOTAL"), sales + fees);
    for (int i = 0; i < 8; ++i)
        out << QString();
    return out;
}

// The range and the courier only fill the heading lines here, so the rows shown must come from
// commissionRows with the same arguments.
std::unique_ptr<HouseReport> commissionReport(fb::Connection& main, int first, int last, const Courier& courier)
{
    auto r = std::make_unique<HouseReport>(main, QStringLiteral("Relatorio de Comissão de Entrega"),
                                           report::Paper::Letter, report::Orientation::Portrait);
    r->setFilterLine(QStringLiteral("PERIODO DE %1 A %2").arg(first).arg(last));
    r->setSecondFilterLine(QStringLiteral("Codigo/Nome %1 %2").arg(courier.id).arg(courier.name));
    constexpr ColumnSpan kData = firstColumn(110);
    // Each span starts from the one before it, so changing a width moves the columns to its right.
    constexpr ColumnSpan kNota = kData.then(140);
    constexpr ColumnSpan kCaixa = kNota.then(110);
    constexpr ColumnSpan kTaxa = kCaixa.then(140);
    r->textColumn(QStringLiteral("DATA"), kData.left, kData.width, QStringLiteral("DATA"));
    r->numberColumn(QStringLiteral("Nota"), kNota.left, kNota.width, QStringLiteral("NOTA"), QStringLiteral("0"));
    r->numberColumn(QStringLiteral("Caixa"), kCaixa.left, kCaixa.width, QStringLiteral("CAIXA"), QStringLiteral("0"));
    r->moneyColumn(QStringLiteral("Total Comissão"), kTaxa.left, kTaxa.width, QStringLiteral("TAXA"));
    r->total(r->summary(QStringLiteral("Total"), kCaixa.left, kCaixa.width), QStringLiteral("TAXA"), kTaxa.left,
             kTaxa.width);
    return r;
}

std::unique_ptr<HouseReport> salesReport(fb::Connection& main, int caixa)
{
    auto r = std::make_unique<HouseReport>(main, QStringLiteral("RELATÓRIO DE VENDA  - DELIVERY"),
                                           report::Paper::Letter, report::Orientation::Portrait);
    r->setFilterLine(QStringLiteral("Caixa de Numero.:%1").arg(caixa));
    constexpr ColumnSpan kNota = firstColumn(70);
    constexpr ColumnSpan kData = kNota.then(80);
    constexpr ColumnSpan kCliente = kData.then(200);
    constexpr ColumnSpan kValor = kCliente.then(90);
    constexpr ColumnSpan kEntregador = kValor.then(140);
    constexpr ColumnSpan kTaxa = kEntregador.then(80);
    // Stops the build when a changed width pushes the last column past the printable band.
    static_assert(kTaxa.right() <= kLetterPortraitBand);
    r->numberColumn(QStringLiteral("NOTA"), kNota.left, kNota.width, QStringLiteral("NOTA"), QStringLiteral("0"));
    r->textColumn(QStringLiteral("DATA"), kData.left, kData.width, QStringLiteral("DATA"));
    r->textColumn(QStringLiteral("CLIENTE"), kCliente.left, kCliente.width, QStringLiteral("CLIENTE"));
    // The column headed VALOR shows VENDA, the value without the fee, which has its own column and
    // its own total.
    r->moneyColumn(QStringLiteral("VALOR"), kValor.left, kValor.width, QStringLiteral("VENDA"));
    r->textColumn(QStringLiteral("ENTREGADOR"), kEntregador.left, kEntregador.width, QStringLiteral("ENTREGADOR"));
    r->moneyColumn(QStringLiteral("TAXA"), kTaxa.left, kTaxa.width, QStringLiteral("TAXA"));
    report::Band& total = r->summary(QStringLiteral("Total"), kCliente.left, kCliente.width);
    r->total(total, QStringLiteral("VENDA"), kValor.left, kValor.width);
    r->total(total, QStringLiteral("TAXA"), kTaxa.left, kTaxa.width);
    return r;
}

StatementList statements()
{
    // The flag `true` marks the two statements that run on the terminal's local connection; the
    // others run on the main one.
    return {
        {QStringLiteral("delivery reports: the couriers"), kCouriers},
        {QStringLiteral("delivery reports: this terminal's registers"), kRegisters, true},
        {QStringLiteral("delivery reports: a register's opening"), kRegisterDate, true},
        {QStringLiteral("delivery reports: a courier's sales"), kCommission},
        {QStringLiteral("delivery reports: a register's delivery sales"), kSales},
    };
}

// Stands below the query constants because objects in one source file are initialised in the order
// they are defined, so statements() already finds them filled.
const statementregistry::Entry kStatements{"delivery reports", &statements};

} // namespace deliveryreports
