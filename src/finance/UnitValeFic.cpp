/*
 * Prints an employee's advances from a start date on, as text in the viewer or as a banded report
 * in the preview. The employee list, the print choice and the balance row come from the base
 * dialog; only the date field and the buttons are added here. print validates the employee and
 * then the date, reads the ledger once and hands the same filled structure to whichever output was
 * chosen, so both work from the same figures.
 */
#include "finance/UnitValeFic.h"

#include "finance/AdvanceReports.h"
#include "kit/PrintText.h"
#include "kit/WindowContext.h"
#include "platform/report/ReportPreview.h"
#include "store/Session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

void TFormValeFic::run(const WindowContext& ctx, QWidget* parent)
{
    TFormValeFic form(ctx, parent);
    form.exec();
}

TFormValeFic::TFormValeFic(const WindowContext& ctx, QWidget* parent)
    : AdvanceDialog(ctx, QStringLiteral("Ficha de Débito"), parent)
{
    setObjectName(QStringLiteral("FormValeFic"));
    setWindowTitle(QStringLiteral(".: Ficha de acompanhamento de débito :."));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(16, 12, 16, 12);
    auto* grid = new QGridLayout;

    addRow(grid, 0, 0, QStringLiteral("Selecione um Funcionario"), employeeList(), 2);

    DateTimePicker1 = named(new QLineEdit(content()), "DateTimePicker1");
    makeDateField(DateTimePicker1);
    DateTimePicker1->setToolTip(QStringLiteral("Selecione uma data"));
    // The period starts 30 days back by default: opened on 31/03/2024, the field shows 01/03/2024.
    DateTimePicker1->setText(QDate::currentDate().addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    addRow(grid, 1, 0, QStringLiteral("Período a partir de "), DateTimePicker1);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    layout->addWidget(printChoice());
    layout->addLayout(balanceRow());

    auto* buttons = new QHBoxLayout;
    auto* printButton = houseButton("BtnImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir a ficha"));
    auto* back = houseButton("BtnRetornar", QStringLiteral("&Retornar"));
    buttons->addStretch(1);
    buttons->addWidget(printButton);
    buttons->addWidget(back);
    layout->addLayout(buttons);

    chainTabOrder({employeeList(), DateTimePicker1, firstChoice(),
                   secondChoice(), printButton, back});
    connect(printButton, &QPushButton::clicked, this, &TFormValeFic::print);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormValeFic::print()
{
    // Code 0 means that no employee is chosen.
    const int code = chosenEmployee();
    if (code == 0)
        return;
    std::optional<QDate> start;
    // An unreadable date stops here. An empty field can pass with start still unset, so it is
    // refused separately below; without that check the dereference of start further down would be
    // invalid.
    if (!readDate(DateTimePicker1, QStringLiteral("A data inicial"), start))
        return;
    if (!start) {
        refuse(DateTimePicker1, QStringLiteral("Informe a data inicial."));
        return;
    }
    advances::LedgerPrint p;
    p.company = m_ctx.session.company.empresa.trimmed();
    p.employeeCode = code;
    p.employee = chosenName();
    p.start = *start;
    p.today = QDate::currentDate();
    // A failed read ends the print, so an empty ledger is not shown as if the employee had no
    // advances.
    if (!guarded(QStringLiteral("Não foi possível ler os vales do funcionário."),
                 [&] { p.ledger = advances::ledger(m_ctx.main, code, *start); }))
        return;
    if (!onPaper()) {
        ShowTextInViewer(advances::ledgerText(p), this);
        return;
    }
    guarded(QStringLiteral("Não foi possível mostrar a ficha."), [&] {
        // The form owns the report that the preview receives by reference, so it has to stay in
        // scope until previewReport returns.
        const auto form = advancereports::ledgerReport(p);
        report::previewReport(form->report(), this,
                              {report::ExportFormat::Pdf, report::ExportFormat::Xlsx, report::ExportFormat::Html,
                               report::ExportFormat::Rtf, report::ExportFormat::Text},
                              report::ExportFormat::Pdf);
    });
}
