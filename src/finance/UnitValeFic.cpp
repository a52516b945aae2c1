#include "finance/UnitValeFic.h"

#include "finance/AdvanceReports.h"
#include "finance/Employees.h"
#include "foundation/PrintText.h"
#include "foundation/Session.h"
#include "foundation/WindowContext.h"
#include "platform/report/ReportPreview.h"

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
    : HouseDialog(QStringLiteral("Ficha de Débito"), parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormValeFic"));
    setWindowTitle(QStringLiteral(".: Ficha de acompanhamento de débito :."));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(16, 12, 16, 12);
    auto* grid = new QGridLayout;

    DBLookupComboBox1 = named(new QComboBox(content()), "DBLookupComboBox1");
    DBLookupComboBox1->addItem(QString(), 0);
    guarded(QStringLiteral("Não foi possível ler os funcionários."), [&] {
        for (const employees::Employee& e : employees::byCodeOrder(ctx.main))
            DBLookupComboBox1->addItem(e.nome.isEmpty() ? QString::number(e.codigo) : e.nome, e.codigo);
    });
    DBLookupComboBox1->setMinimumWidth(320);
    addRow(grid, 0, 0, QStringLiteral("Selecione um Funcionario"), DBLookupComboBox1, 2);

    DateTimePicker1 = named(new QLineEdit(content()), "DateTimePicker1");
    makeDateField(DateTimePicker1);
    DateTimePicker1->setToolTip(QStringLiteral("Selecione uma data"));
    DateTimePicker1->setText(QDate::currentDate().addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    addRow(grid, 1, 0, QStringLiteral("Período a partir de "), DateTimePicker1);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    auto* where = named(new QGroupBox(QStringLiteral("Imprimir Onde?"), content()), "RadioGroup1");
    auto* whereLayout = new QHBoxLayout(where);
    RadioCupom = named(new QRadioButton(QStringLiteral("Na fita cupom"), where), "RadioCupom");
    RadioA4 = named(new QRadioButton(QStringLiteral("No papel A4"), where), "RadioA4");
    RadioCupom->setChecked(true);
    whereLayout->addWidget(RadioCupom);
    whereLayout->addWidget(RadioA4);
    whereLayout->addStretch(1);
    layout->addWidget(where);

    auto* balanceRow = new QHBoxLayout;
    auto* balanceCaption = new QLabel(QStringLiteral("Saldo Devedor"), content());
    LabelSaldo = named(new QLabel(content()), "LabelSaldo");
    QFont big = LabelSaldo->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    balanceCaption->setFont(big);
    LabelSaldo->setFont(big);
    LabelSaldo->setMinimumWidth(160);
    LabelSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balanceRow->addWidget(balanceCaption);
    balanceRow->addWidget(LabelSaldo);
    balanceRow->addStretch(1);
    layout->addLayout(balanceRow);

    auto* buttons = new QHBoxLayout;
    auto* printButton = houseButton("BtnImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir a ficha"));
    auto* back = houseButton("BtnRetornar", QStringLiteral("&Retornar"));
    buttons->addStretch(1);
    buttons->addWidget(printButton);
    buttons->addWidget(back);
    layout->addLayout(buttons);

    chainTabOrder({DBLookupComboBox1, DateTimePicker1, RadioCupom, RadioA4, printButton, back});
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, &TFormValeFic::showBalance);
    connect(printButton, &QPushButton::clicked, this, &TFormValeFic::print);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormValeFic::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    DBLookupComboBox1->setFocus();
}

void TFormValeFic::showBalance()
{
    const int code = DBLookupComboBox1->currentData().toInt();
    if (code == 0) {
        LabelSaldo->clear();
        return;
    }
    guarded(QStringLiteral("Não foi possível ler o saldo do funcionário."),
            [&] { LabelSaldo->setText(advances::balanceText(advances::balance(m_ctx.main, code))); });
}

void TFormValeFic::print()
{
    const int code = DBLookupComboBox1->currentData().toInt();
    if (code == 0)
        return;
    std::optional<QDate> start;
    if (!readDate(DateTimePicker1, QStringLiteral("A data inicial"), start))
        return;
    if (!start) {
        refuse(DateTimePicker1, QStringLiteral("Informe a data inicial."));
        return;
    }
    advances::LedgerPrint p;
    p.company = m_ctx.session.company.empresa.trimmed();
    p.employeeCode = code;
    p.employee = DBLookupComboBox1->currentText();
    p.start = *start;
    p.today = QDate::currentDate();
    if (!guarded(QStringLiteral("Não foi possível ler os vales do funcionário."),
                 [&] { p.ledger = advances::ledger(m_ctx.main, code, *start); }))
        return;
    if (RadioCupom->isChecked()) {
        ShowTextInViewer(advances::ledgerText(p), this);
        return;
    }
    guarded(QStringLiteral("Não foi possível mostrar a ficha."), [&] {
        const auto form = advancereports::ledgerReport(p);
        report::previewReport(form->report(), this,
                              {report::ExportFormat::Pdf, report::ExportFormat::Xlsx, report::ExportFormat::Html,
                               report::ExportFormat::Rtf, report::ExportFormat::Text},
                              report::ExportFormat::Pdf);
    });
}
