#pragma once

#include "foundation/HouseDialog.h"
#include "registers/StockReportRun.h"
#include "registers/StockReports.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
namespace fb {
class Connection;
}

// What the parameter windows of the stock reports share: typed date fields
// that may be emptied, the period check, lists that carry their codes, and
// the common run with its wait window.
class StockReportForm : public HouseDialog {
    Q_OBJECT
protected:
    StockReportForm(fb::Connection& main, const char* objectName, const QString& caption, QWidget* parent);

    QVBoxLayout* body() const { return m_body; }
    QGridLayout* grid() const { return m_grid; }

    // A date typed over "  /  /    ", holding `day`.
    QLineEdit* dateField(const char* name, const QDate& day);
    // The period of two date fields, or the refusal shown (an emptied date
    // focuses itself, dates out of order focus `outOfOrderFocus`).
    std::optional<std::pair<QDate, QDate>> readPeriod(QLineEdit* from, QLineEdit* to, QWidget* outOfOrderFocus);
    // One date; an emptied one is refused with `missing`.
    std::optional<QDate> readDay(QLineEdit* field, const QString& missing);

    // A drop-down list of choices, each carrying its code.
    QComboBox* choiceList(const char* name, const std::vector<stockreports::Choice>& choices);
    static int chosenCode(const QComboBox* list);

    // "GERAR RELATÓRIO" and "VOLTAR" on the bottom row.
    std::pair<QPushButton*, QPushButton*> buttons(const char* generateName, const char* backName);

    stockreportrun::Result runReport(stockreportrun::Run run, QPushButton* button);

    QString companyFrom(fb::Connection& db) const;

    fb::Connection& m_main;

private:
    QVBoxLayout* m_body = nullptr;
    QGridLayout* m_grid = nullptr;
};
