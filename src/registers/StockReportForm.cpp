/*
 * Gives the parameter windows of the stock reports their common frame: a body layout with the
 * field grid on top, date and list fields, checked reading of what was typed, and the start of the
 * report. A derived window fills the grid and calls buttons for the bottom row, where only the
 * back button is connected; the generate button is left to the caller. The reading methods return
 * nothing after a refusal, and the caller has to stop there.
 */
#include "registers/StockReportForm.h"

#include "foundation/ReportHouse.h"
#include "platform/firebird/Connection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kGenerateHint = QStringLiteral("Imprimir Relatório\rCaso haja problema com a impressão\r"
                                             "talvez seja necessário configurar a impressora\r"
                                             "no menu \"Configuração da impressora\"");

} // namespace

StockReportForm::StockReportForm(fb::Connection& main, const char* objectName, const QString& caption, QWidget* parent)
    : HouseDialog(caption.toUpper(), parent), m_main(main)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    m_body = new QVBoxLayout(content());
    m_body->setContentsMargins(16, 12, 16, 12);
    m_body->setSpacing(8);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(8);
    m_body->addLayout(m_grid);
}

QLineEdit* StockReportForm::dateField(const char* name, const QDate& day)
{
    auto* f = named(new QLineEdit(content()), name);
    makeDateField(f);
    f->setText(day.toString(QStringLiteral("dd/MM/yyyy")));
    f->setMinimumWidth(110);
    return f;
}

// Returns nothing both for text that readDate turns down and for an emptied field; only the
// emptied one is refused here, with `missing`.
std::optional<QDate> StockReportForm::readDay(QLineEdit* field, const QString& missing)
{
    std::optional<QDate> day;
    if (!readDate(field, QStringLiteral("A data"), day))
        return std::nullopt;
    if (!day) {
        refuse(field, missing);
        return std::nullopt;
    }
    return day;
}

std::optional<std::pair<QDate, QDate>> StockReportForm::readPeriod(QLineEdit* from, QLineEdit* to,
                                                                 QWidget* outOfOrderFocus)
{
    std::optional<QDate> a, b;
    // The second field is read only when the first one passed, so at most one of them is turned
    // down at a time.
    if (!readDate(from, QStringLiteral("A data inicial"), a) || !readDate(to, QStringLiteral("A data final"), b))
        return std::nullopt;
    if (const auto refusal = stockreports::periodRefusal(a, b)) {
        // With a date missing, the focus goes to the first empty field: `from` when it is empty,
        // even if both are, otherwise `to`.
        refuse(*refusal == stockreports::kDatesMissing ? (a ? to : from) : outOfOrderFocus, *refusal);
        return std::nullopt;
    }
    // Both dates are dereferenced unchecked, which relies on periodRefusal refusing whenever
    // either one is empty.
    return std::pair{*a, *b};
}

QComboBox* StockReportForm::choiceList(const char* name, const std::vector<stockreports::Choice>& choices)
{
    auto* list = named(new QComboBox(content()), name);
    for (const stockreports::Choice& c : choices)
        list->addItem(c.text, c.code);
    list->setCurrentIndex(0);
    return list;
}

int StockReportForm::chosenCode(const QComboBox* list)
{
    // An empty list has index -1 and gives 0, the same answer as a choice whose code is 0.
    return list->currentIndex() < 0 ? 0 : list->currentData().toInt();
}

std::pair<QPushButton*, QPushButton*> StockReportForm::buttons(const char* generateName, const char* backName)
{
    auto* row = new QHBoxLayout;
    auto* note = new QLabel(QStringLiteral("O processamento pode levar alguns instantes."), content());
    note->setObjectName(QStringLiteral("LabelAviso"));
    QPushButton* generate = houseButton(generateName, QStringLiteral("GERAR RELATÓRIO"), kGenerateHint);
    QPushButton* back = houseButton(backName, QStringLiteral("VOLTAR"), QStringLiteral("Retorna ao menu Principal"));
    for (QPushButton* b : {generate, back})
        b->setMinimumHeight(34);
    row->addWidget(note, 1);
    row->addWidget(generate);
    row->addWidget(back);
    m_body->addSpacing(6);
    m_body->addLayout(row);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    return {generate, back};
}

QString StockReportForm::companyFrom(fb::Connection& db) const
{
    // Reads over the connection handed in, which need not be m_main.
    return reportCompanyName(db);
}

stockreportrun::Result StockReportForm::runReport(stockreportrun::Run run, QPushButton* button)
{
    return stockreportrun::run(run, m_main.settings(), button, this);
}
