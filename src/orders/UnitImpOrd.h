#pragma once

#include "orders/ServiceOrders.h"
#include "orders/ServicePrintText.h"
#include "store/NamedStatement.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;
struct WindowContext;
namespace fb {
class Connection;
}
namespace report {
class Report;
}
struct CompanyRow;

// "Impressão da ordem de serviço": the A4 service order handed to the
// customer, with its own layout (not the listings' house style): the company
// with its logo, the order's number, stage, customer, equipment, dates and
// reported defects, its services and parts, the totals bar, the warranty
// conditions and two signature lines.
namespace impord {

// Everything the page prints, already worded.
struct Printout {
    QImage logo; // none: no picture
    QString companyName, addressLine, phoneLine;
    QString numberText;     // "OS Nº 000042"
    QString stageLine;      // "Etapa: …"
    QString technicianLine; // "Técnico responsável: …"
    QString customerLine, contactLine, equipmentLine, datesLine, defectsText;
    std::vector<serviceprint::Linha> linhas;
    serviceprint::TotalsTexts totals;
    QStringList warranty;
};

// What the settings folder gives every printout: the logo named by the first
// line of templogo.ini (when that file exists), the phone line of telefone.db
// and the warranty of Garantia.txt (or its two default lines). Missing files,
// lines and pictures give the defaults without a word.
struct SettingsFiles {
    QImage logo;
    QString phoneLine;
    QStringList warranty;
};
SettingsFiles readSettingsFiles(const QString& settingsFolder);

// The report over the printout: the same content however many times it is
// previewed, printed or exported. The title band grows with a long defect
// text, the summary with a long warranty.
std::unique_ptr<report::Report> orderReport(const Printout& p);

// The preview: maximised at the page width; saving offers PDF first, then
// RTF, spreadsheet and text.
void preview(report::Report& r, QWidget* parent);

// The printout of the stored order `request.number` with the stage and
// technician wordings and the totals its caller gives: its row, its items,
// its customer's contact, the company of the session and the settings
// folder's files; null when no order has that number. Errors reach the caller.
std::unique_ptr<report::Report> orderReport(fb::Connection& main, const serviceorders::PrintRequest& request,
                                            const CompanyRow& company, const QString& settingsFolder);
// orderReport() previewed; false when no order has that number.
bool printOrder(const serviceorders::PrintRequest& request, const WindowContext& ctx, QWidget* parent);

StatementList statements();

} // namespace impord
