// Every banded listing laid out over the widest values its columns meet in a
// store: no caption or value is cut at its column or runs into the next one.
// A long name wraps in its column; a code, a number, a date or a title's
// number never does, so its column must hold it whole.

#include "finance/PayableListings.h"
#include "finance/ReceivableListings.h"
#include "finance/UnitRelFidalidade.h"
#include "platform/report/LayoutCheck.h"
#include "registers/StockListingReports.h"
#include "registers/StockReportPrints.h"
#include "reports/BestSellers.h"
#include "reports/CancelledSales.h"
#include "reports/ExpensesReport.h"
#include "reports/PartyListings.h"
#include "reports/PriceList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The widest values a column holds in practice.
const QString kCompany = QStringLiteral("SUPERMERCADO E MATERIAIS DE CONSTRUÇÃO SÃO JOSÉ DOS CAMPOS LTDA");
// Forty characters, the full length of a name in the customer listing. It also stands in for
// suppliers, cost centres and sellers' filters, so whichever of these a layout prints meets the
// same long text.
const QString kPersonName = QStringLiteral("WANDERLEY APARECIDO DOS SANTOS MAGALHÃES");
const QString kProductName = QStringLiteral("REFRIGERANTE GUARANÁ ANTÁRTICA ZERO AÇÚCAR PET 2L");
const QString kBarcode = QStringLiteral("17891234567892"); // a product code's 14 digits
// Payable rows alternate this typed title with the longer kInvoiceTitle, so both shapes pass
// through the same column.
const QString kTitle = QStringLiteral("ALUGUEL-03");         // payable titles as the store types them
const QString kInvoiceTitle = QStringLiteral("123456789-12");
const QString kSaleTitle = QStringLiteral("03.000004521");   // a sale's receivable
// Day and month both take two digits, and thirty days on is 27/01/2029, so periods built from this
// date cross the end of a year.
const QDate kDate(2028, 12, 28);
// A line's amount; six of them make a total just under a million.
const Currency kMoney = Currency::fromCents(9999999);
// A product's stock and its unit cost: a line's value under a million.
const Currency kQuantity = Currency::fromScaled(9999999, 3); // 9.999,999
// Times kQuantity this gives a line of 999.899,90, and six such lines total 5.999.399,40. The
// total therefore needs two characters more than a line, and its column is tried with that width
// too.
const Currency kCost = Currency::fromCents(9999);            // 99,99

// Wraps the amount as a report::Value so that it can stand in a row's braces beside texts and
// dates. Six of them add up to 599.999,94, as many characters as 999.999,99.
report::Value money()
{
    return kMoney;
}
// The parameter type settles which kind of value a code becomes. Plain int literals are widened
// here, so the cells hold std::int64_t.
report::Value whole(std::int64_t n)
{
    return n;
}

// Rows under `columns`, each row the same widest values, on three days so
// that group bands and their totals print.
report::Table rows(const QStringList& columns, const std::function<std::vector<report::Value>(int)>& row)
{
    // The values `row` returns must follow the order of `columns`, because they are added by
    // position and carry no names of their own.
    report::Table t(columns);
    for (int i = 0; i < 6; ++i)
        t.addRow(row(i));
    return t;
}

report::Table payableRows()
{
    return rows({QStringLiteral("DUPLICATA"), QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("EMISSAO"),
                 QStringLiteral("VENCIMENTO"), QStringLiteral("BAIXA"), QStringLiteral("VALOR"), QStringLiteral("JUROS"),
                 QStringLiteral("TIPO")},
                [](int i) -> std::vector<report::Value> {
                    // i / 2 runs 0, 0, 1, 1, 2, 2, so the rows fall on 28, 29 and 30 December, two
                    // on each. Issue, due and settlement date share the day, so the groups break
                    // at the same rows whichever of the three a listing goes by.
                    const QDate day = kDate.addDays(i / 2);
                    return {i % 2 ? kTitle : kInvoiceTitle, whole(999999), kPersonName, day, day, day, money(), money(),
                            whole(999)};
                });
}

report::Table receivableRows()
{
    return rows({QStringLiteral("DUPLICATA"), QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("EMISSAO"),
                 QStringLiteral("VENCIMENTO"), QStringLiteral("BAIXA"), QStringLiteral("VALOR"), QStringLiteral("JUROS"),
                 QStringLiteral("TIPO"), QStringLiteral("VENDEDOR")},
                [](int i) -> std::vector<report::Value> {
                    const QDate day = kDate.addDays(i / 2);
                    // The customer changes between the third and fourth rows, which share 29
                    // December. A listing grouped by customer thus breaks at another place than
                    // one grouped by day.
                    return {kSaleTitle, whole(i < 3 ? 999999 : 888888), kPersonName, day, day, day, money(), money(),
                            whole(99), whole(9999)};
                });
}

report::Table priceRows()
{
    return rows({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("UNIDADE"), QStringLiteral("REFERENCIA"),
                 QStringLiteral("CLASSE"), QStringLiteral("CLASSE_NOME"), QStringLiteral("VALOR"), QStringLiteral("VALOR1"),
                 QStringLiteral("VALOR2")},
                [](int i) -> std::vector<report::Value> {
                    // 9999 - i / 3 gives three rows of class 9999 and three of 9998, so the
                    // listing by cost centre has two groups to print, both with four-digit codes.
                    // The plain price table takes the same rows.
                    return {kBarcode, kProductName, QStringLiteral("UNID"), QStringLiteral("REF-1234567"),
                            whole(9999 - i / 3), kPersonName, money(), money(), money()};
                });
}

report::Table partyRows()
{
    // One set of rows serves customers and suppliers alike, since both layouts bind the same
    // column names. The row index is left unnamed because no value depends on it.
    return rows({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("ENDERECO"), QStringLiteral("CIDADE"),
                 QStringLiteral("ESTADO"), QStringLiteral("CEP"), QStringLiteral("CNPJ"), QStringLiteral("ESTADUAL"),
                 QStringLiteral("FONE"), QStringLiteral("FAX")},
                [](int) -> std::vector<report::Value> {
                    return {whole(999999), kPersonName, QStringLiteral("AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK 4000 W"),
                            QStringLiteral("SÃO JOSÉ DO RIO PRETO"), QStringLiteral("SP"), QStringLiteral("99999-999"),
                            QStringLiteral("99.999.999/9999-99"), QStringLiteral("999.999.999.999"),
                            QStringLiteral("(99) 99999-9999"), QStringLiteral("(99) 99999-9999")};
                });
}

report::Table cancelledRows()
{
    // The rows go through cancelledsales::table rather than a column list written here, so the
    // names the layout binds to come from the report's own module.
    std::vector<cancelledsales::Cancelled> list;
    for (int i = 0; i < 6; ++i)
        list.push_back({i, kDate, QStringLiteral("CP:999999 CX:9999 Term:99"), QStringLiteral("ADMINISTRADOR W"),
                        kMoney});
    return cancelledsales::table(list);
}

report::Table pointsRows()
{
    std::vector<loyalty::PointsRow> list;
    for (int i = 0; i < 6; ++i)
        list.push_back({999999, kPersonName, QStringLiteral("(99) 99999-9999"), 999999999});
    // As with the cancelled sales, the report's own code turns typed rows into the table, and the
    // column names are not repeated here.
    return TFormRelFidalidade::table(list);
}

// Rows of a typed listing: six copies of its widest row.
template <class Row>
std::vector<Row> six(const Row& row)
{
    return std::vector<Row>(6, row);
}


// One listing to be checked. The layout is held as a function, so it is built when its test runs
// and not while the static table of cases is being set up. The name also becomes part of the
// test's name and must be unique in that table.
struct LayoutCase {
    const char* name;
    // The layout with its rows set.
    std::function<std::unique_ptr<HouseReport>()> build;
};

// GoogleTest finds this through the type's namespace and prints the case by name instead of
// dumping the bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

// Joins a layout that starts out without data to a function that supplies its table, so that it
// ends up like the cases whose layout call takes typed rows directly.
template <class Make>
LayoutCase withRows(const char* name, Make make, std::function<report::Table()> data)
{
    // Both functions are captured by value because the case outlives this call. Capturing them by
    // reference would leave build() with dangling references.
    return {name, [make, data] {
                std::unique_ptr<HouseReport> r = make();
                r->report().setData(data());
                return r;
            }};
}

std::unique_ptr<HouseReport> payable(payablelistings::Member m)
{
    // The subtitle is made for the same member as the layout and filled with the long supplier
    // name and a full period, so the heading is tried at its width together with the columns.
    const QString subtitle = payablelistings::subtitle(m, kDate, kDate.addDays(30), kPersonName,
                                                       QStringLiteral("Todas"));
    return payablelistings::layout(m, kCompany, subtitle);
}

const receivablelistings::Period kPeriod{kDate, kDate.addDays(30)};
// These are the texts printed for the seller and payment filters. The codes 9999 and 99 passed to
// the reports below agree with them.
const receivablelistings::IssuedHeader kHeader{QStringLiteral("9999"), QStringLiteral("99 - CARTÃO DE CRÉDITO PARCELADO")};

// Cases come in two forms: withRows for layouts that are given a table afterwards, and plain
// entries for those that take typed rows when they are built. A new listing needs one entry here,
// with a name of letters, digits and spaces only.
const LayoutCase kCases[] = {
    withRows("price table", [] { return pricelist::layout(kCompany, false, pricelist::filterLine({}, pricelist::Order::Alphabetic)); },
             priceRows),
    withRows("price table by cost centre",
             [] { return pricelist::layout(kCompany, true, pricelist::filterLine(kPersonName, pricelist::Order::Code)); },
             priceRows),
    withRows("payables settled", [] { return payable(payablelistings::Member::Settled); }, payableRows),
    withRows("payables issued", [] { return payable(payablelistings::Member::Issued); }, payableRows),
    withRows("payables by due date", [] { return payable(payablelistings::Member::ByDue); }, payableRows),
    withRows("payables per supplier", [] { return payable(payablelistings::Member::PerSupplier); }, payableRows),
    withRows("receivables issued",
             [] {
                 // The filter values shape the report but select nothing here. The rows come from
                 // receivableRows, which ignores them.
                 return receivablelistings::issuedReport(kCompany, {kPeriod, receivablelistings::DateColumn::Due, 9999,
                                                                    receivablelistings::Situation::All, 99},
                                                         kHeader);
             },
             receivableRows),
    withRows("receivables settled",
             [] { return receivablelistings::settledReport(kCompany, {kPeriod, 9999, 99}, kHeader); }, receivableRows),
    withRows("receivables per customer",
             [] { return receivablelistings::customerReport(kCompany, {999999, kDate}, QStringLiteral("999999"), kPersonName); },
             receivableRows),
    withRows("receivables by period",
             [] { return receivablelistings::periodReport(kCompany, QStringLiteral("28/12/2028"), QStringLiteral("27/01/2029")); },
             receivableRows),
    withRows("customers", [] { return partylistings::layout(partylistings::Party::Customers, kCompany); }, partyRows),
    withRows("suppliers", [] { return partylistings::layout(partylistings::Party::Suppliers, kCompany); }, partyRows),
    withRows("cancelled sales", [] { return cancelledsales::layout(kCompany); }, cancelledRows),
    {"stock leaving by cost centre",
     [] {
         return stocklistingreports::outgoing(
             kCompany, six(stocklistings::OutgoingRow{kBarcode, kProductName, 9999, 999999, kPersonName, kCost, kQuantity}),
             true, kPersonName);
     }},
    {"stock leaving by supplier",
     [] {
         // The same row as in the case before, with the flag turned off: the two groupings share
         // one function but may print different captions and group lines, so each is laid out.
         return stocklistingreports::outgoing(
             kCompany, six(stocklistings::OutgoingRow{kBarcode, kProductName, 9999, 999999, kPersonName, kCost, kQuantity}),
             false, kPersonName);
     }},
    {"products",
     [] {
         return stocklistingreports::listing(kCompany, six(stocklistings::ListingRow{kBarcode, kProductName, QStringLiteral("UNID"),
                                                                                   999999, kCost, kCost, 9999, kPersonName}));
     }},
    {"products by expiry",
     [] {
         // The long name appears twice in the row, after the four-digit code and after the
         // six-digit one, so both descriptions are tried at full length.
         return stocklistingreports::expiry(kCompany,
                                            six(stocklistings::ExpiryRow{kBarcode, kProductName, kDate, kCost, 9999, kPersonName,
                                                                         999999, kPersonName, kQuantity}),
                                            kDate, false);
     }},
    {"stock count sheet",
     [] {
         // This sheet is tried with a name of 35 characters: left(35) ends the text after
         // REFRIGERANTE GUARANÁ ANTÁRTICA ZERO. The five W fill the next value because W is among
         // the widest letters in a proportional font.
         return stocklistingreports::countSheet(kCompany, six(stocklistings::CountRow{kBarcode, kProductName.left(35),
                                                                                    QStringLiteral("WWWWW"),
                                                                                    QStringLiteral("9999"), QStringLiteral("UNID"),
                                                                                    kQuantity}));
     }},
    {"monthly stock balance",
     [] {
         return stockprints::monthlyBalance(kCompany, six(stockreports::BalanceRow{kBarcode, kProductName, QStringLiteral("REF-1234567"),
                                                                                 9999, 999999, kPersonName, kCost, kQuantity,
                                                                                 kQuantity, Currency()}));
     }},
    {"stock per supplier",
     [] {
         // Uses the same values as the monthly balance, since both layouts take a BalanceRow.
         return stockprints::supplierBalance(kCompany, six(stockreports::BalanceRow{kBarcode, kProductName, QStringLiteral("REF-1234567"),
                                                                                  9999, 999999, kPersonName, kCost, kQuantity,
                                                                                  kQuantity, Currency()}));
     }},
    {"minimum stock",
     [] {
         return stockprints::minimumStock(kCompany, {kDate, 0, false},
                                          six(stockreports::MinimumRow{kBarcode, kProductName, QStringLiteral("UNID"), 999999,
                                                                       9999, kPersonName, kQuantity, kQuantity, kCost}));
     }},
    {"stock entries",
     [] {
         return stockprints::stockEntries(kCompany, {kDate, kDate.addDays(30), 0, {}}, QString(),
                                          six(stockreports::EntryRow{kBarcode, kProductName, kDate, 999999999, kQuantity, kCost}));
     }},
    {"stock exits",
     [] {
         // The history is held to 30 characters, so the text tried here is no longer than that.
         return stockprints::stockExits(kCompany, {kDate, kDate.addDays(30), 0, {}}, QString(),
                                        six(stockreports::ExitRow{kBarcode, kProductName, kDate,
                                                                  QStringLiteral("VENDA CUPOM 999999 CAIXA 9999 W").left(30), kQuantity}));
     }},
    {"product movement card",
     [] {
         // A card has a quantity of its own ahead of its lines, so it cannot be made with six()
         // and its lines are added one by one. Six are enough to match the other listings.
         stockreports::Card card{kQuantity, {}};
         for (int i = 0; i < 6; ++i)
             card.lines.push_back({kDate, QStringLiteral("NF: 999999999 - COMPRA FORNECEDOR W"), kQuantity, kQuantity, 999999999});
         return stockprints::movementCard(kCompany, {kBarcode, kProductName}, {kBarcode, kDate, kDate.addDays(30)}, card);
     }},
    {"best sellers",
     [] {
         return bestsellers::layout(kCompany, {kDate, kDate.addDays(30)},
                                    six(bestsellers::Row{kBarcode, kProductName, kQuantity, kMoney, kMoney, kDate}));
     }},
    {"till expenses",
     [] {
         // Two nine-digit numbers go into the heading, so the text above the columns is tried at
         // its width as well as the expense lines.
         return expensesreport::layout(kCompany, {999999999, 999999999},
                                       six(expensesreport::Expense{kDate, 9999, 9999, kPersonName,
                                                                   QStringLiteral("PAGAMENTO DE FRETE DA TRANSPORTADORA W"), kMoney}));
     }},
    withRows("loyalty points", [] { return TFormRelFidalidade::layout(kCompany); }, pointsRows),
};

class ListingLayouts : public ::testing::TestWithParam<LayoutCase> {};

// Builds the layout, renders it in memory and lets layoutFaults look at the placed texts. Each
// fault is one line of text, and they are printed together, so a single run shows everything wrong
// with a listing.
TEST_P(ListingLayouts, NoTextIsCutOrRunsIntoItsNeighbour)
{
    std::unique_ptr<HouseReport> r = GetParam().build();
    // The clock must be replaced before render() is called. Fixing it keeps the run's own date and
    // time out of the document, and 31/12/2028 23:59:59 has two digits in every part except the
    // year's four.
    r->report().clock = [] { return QDateTime(QDate(2028, 12, 31), QTime(23, 59, 59)); };
    const report::Document d = r->report().render();
    // A document without pages has no texts and so no faults, and would pass the check below
    // without having shown anything.
    ASSERT_GT(d.pageCount(), 0);
    const QStringList faults = report::layoutFaults(d);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so "price table"
// becomes price_table. Two names that end up equal would be refused at start-up.
INSTANTIATE_TEST_SUITE_P(Every, ListingLayouts, ::testing::ValuesIn(kCases), [](const auto& info) {
    QString name = QString::fromLatin1(info.param.name);
    name.replace(u' ', u'_');
    return name.toStdString();
});

} // namespace
