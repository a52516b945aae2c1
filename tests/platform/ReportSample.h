#pragma once

#include "platform/report/Report.h"
#include "support/XlsxSheet.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

// A sales listing for the report tests: three categories of thirty products,
// grouped with subtotals, a summary and a page footer, over three Letter pages.
namespace report_sample {

inline const QColor kDark(0x1F, 0x4E, 0x79);
inline const QColor kBlue(0x2F, 0x54, 0x96);
inline const QColor kGroup(0xDD, 0xE6, 0xF2);
inline const QColor kStripe(0xF8, 0xFA, 0xFC);

QDateTime fixedClock();
report::Table table();
// Every value the listing sums, by category.
struct Expected {
    QMap<QString, Currency> valueByCategory;
    QMap<QString, double> quantityByCategory;
    Currency value;
    double quantity = 0;
    int rows = 0;
};
Expected expected(const report::Table& rows);
void build(report::Report& r);

using testing_support::readSheet;
using testing_support::runTool;
using testing_support::Sheet;

} // namespace report_sample
