#pragma once

#include "platform/report/Report.h"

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

// The cells of the first sheet of an .xlsx file: row → column → text or number.
using Sheet = QMap<int, QMap<int, QVariant>>;
Sheet readSheet(const QString& xlsxPath, QString* error);
// The runs of a program's standard output; empty and an error when it failed.
QByteArray runTool(const QString& program, const QStringList& arguments, QString* error);

} // namespace report_sample
