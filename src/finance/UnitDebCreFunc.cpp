/*
 * Builds the modal dialog that records one debit or credit for an employee and then offers a
 * receipt for it. confirm() checks the employee, the amount, the date and the history in that
 * order and writes nothing until all four pass. The recorded movement then fills a receipt job,
 * which goes to m_output; that leads to showReceipt() unless setReceiptOutput() has put something
 * else there. Recording and printing are separate steps, so a failed receipt leaves the movement
 * stored. The dialog stays open afterwards, ready for the next movement.
 */
#include "finance/UnitDebCreFunc.h"

#include "kit/FieldRules.h"
#include "kit/PrintText.h"
#include "kit/UpperCaseEdit.h"
#include "kit/WindowContext.h"
#include "kit/uMensagem.h"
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

namespace {

const QString kDebit = QStringLiteral("Debitar ");
// confirm() recognises a credit by comparing the combo box text with this constant, so the list
// must be filled from it. Any other text is recorded as a debit.
const QString kCredit = QStringLiteral("Creditar");

} // namespace

void TFormDebCreFunc::run(const WindowContext& ctx, QWidget* parent)
{
    TFormDebCreFunc form(ctx, parent);
    form.exec();
}

void TFormDebCreFunc::showReceipt(const AdvanceReceiptJob& job, QWidget* parent)
{
    if (!job.a4) {
        ShowTextInViewer(advances::receiptText(job.text), parent);
        return;
    }
    const auto form = advancereports::receiptReport(job.paper);
    report::previewReport(*form, parent, {report::ExportFormat::Pdf, report::ExportFormat::Html,
                                          report::ExportFormat::Rtf, report::ExportFormat::Text},
                          report::ExportFormat::Pdf);
}

// The default output captures this, so the receipt windows open with the dialog as their parent.
TFormDebCreFunc::TFormDebCreFunc(const WindowContext& ctx, QWidget* parent)
    : AdvanceDialog(ctx, QStringLiteral("Controle de Debito Funcionarios"), parent),
      m_output([this](const AdvanceReceiptJob& job) { showReceipt(job, this); })
{
    setObjectName(QStringLiteral("FormDebCreFunc"));
    setWindowTitle(QStringLiteral(".: Controle de débito de funcionário :."));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(16, 12, 16, 12);
    auto* grid = new QGridLayout;

    addRow(grid, 0, 0, QStringLiteral("Selecione um Funcionario"), employeeList(), 3);

    DateTimePicker1 = named(new QLineEdit(content()), "DateTimePicker1");
    makeDateField(DateTimePicker1);
    // Starts on the current day, written like 05/03/2024, so a movement of the day needs no
    // typing.
    DateTimePicker1->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    addRow(grid, 1, 0, QStringLiteral("Data"), DateTimePicker1);

    EditHistorico = named(new QLineEdit(content()), "EditHistorico");
    makeUpperCase(EditHistorico);
    // confirm() passes the same limit to readText(), so the field and the check agree on the
    // longest history.
    makeTextField(EditHistorico, advances::kHistoryLength);
    addRow(grid, 2, 0, QStringLiteral("Histórico"), EditHistorico, 3);

    EditValor = named(new QLineEdit(QStringLiteral("0"), content()), "EditValor");
    // What is typed stays as typed; an amount that does not read is refused on confirming.
    makeNumberField(EditValor, ColumnShape::ofType(QStringLiteral("NUMERIC(11,2)")));
    EditValor->setAlignment(Qt::AlignRight);
    EditValor->setMaximumWidth(fieldrules::widthFor(EditValor, 14));
    addRow(grid, 3, 0, QStringLiteral("Valor"), EditValor);

    ComboBox1 = named(new QComboBox(content()), "ComboBox1");
    ComboBox1->addItems({kDebit, kCredit});
    addRow(grid, 4, 0, QStringLiteral("Movimento (D/C)"), ComboBox1);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    layout->addWidget(printChoice());
    layout->addLayout(balanceRow());

    auto* buttons = new QHBoxLayout;
    BtnConfirme = houseButton("BtnConfirme", QStringLiteral("Confirme"), QStringLiteral("Registrar o movimento"));
    auto* back = houseButton("BtnRetornar", QStringLiteral("&Retornar"));
    buttons->addStretch(1);
    buttons->addWidget(BtnConfirme);
    buttons->addWidget(back);
    layout->addLayout(buttons);

    chainTabOrder({employeeList(), DateTimePicker1, EditHistorico, EditValor, ComboBox1, firstChoice(),
                   secondChoice(), BtnConfirme, back});
    connect(BtnConfirme, &QPushButton::clicked, this, &TFormDebCreFunc::confirm);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormDebCreFunc::confirm()
{
    // Zero means there is no employee to record against, and nothing else is looked at.
    const int code = chosenEmployee();
    if (code == 0)
        return;
    const advances::AmountEntry amount = advances::readAmount(EditValor->text());
    // An amount that cannot be used comes back empty with the reason in refusal. The dereference
    // that fills m.amount relies on this test.
    if (!amount.amount) {
        refuse(EditValor, amount.refusal);
        EditValor->selectAll();
        return;
    }
    std::optional<QDate> date;
    if (!readDate(DateTimePicker1, QStringLiteral("A data"), date))
        return;
    // A blank date gets past readDate() with nothing in the optional, so it needs its own refusal
    // here.
    if (!date) {
        refuse(DateTimePicker1, QStringLiteral("Informe a data do movimento."));
        return;
    }
    QString history;
    if (!readText(EditHistorico, QStringLiteral("Histórico"), advances::kHistoryLength, history))
        return;
    advances::Movement m;
    m.employee = code;
    m.date = *date;
    m.history = history.trimmed();
    m.amount = *amount.amount;
    m.kind = ComboBox1->currentText() == kCredit ? advances::Kind::Credit : advances::Kind::Debit;
    // A failed write returns with the fields as typed, so the clerk can confirm again without
    // filling them in anew.
    if (!guarded(QStringLiteral("O movimento não foi registrado."), [&] { advances::record(m_ctx.main, m); }))
        return;

    if (ShowMessageDialog(QStringLiteral("Deseja Imprimir recibo?"), QStringLiteral("ATENÇÃO"), QStringLiteral("2"), this) ==
        QLatin1String("S")) {
        const CompanyRow& company = m_ctx.session.company;
        AdvanceReceiptJob job;
        job.a4 = onPaper();
        // Both forms are filled whichever was chosen, because the text form also serves as the
        // fallback when the A4 one fails. The values come from m, so the receipt shows what was
        // recorded and not what the fields hold.
        job.text = {company.empresa.trimmed(), chosenName(), QDateTime::currentDateTime(), m.date,
                    m.history, m.amount};
        job.paper = {company.empresa.trimmed(), company.cidade.trimmed(), company.estado.trimmed(),
                     chosenName(), m.date, m.history, m.amount};
        // An empty m_output also ends in the handler below, since calling it throws
        // std::bad_function_call, which is a std::exception.
        try {
            m_output(job);
        } catch (const std::exception& e) {
            // The row stands: saying so keeps the user from recording it again.
            ShowMessageDialog(QStringLiteral("O movimento foi registrado, mas a impressão do recibo falhou.\n") + errorText(e),
                              QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
            ShowTextInViewer(advances::receiptText(job.text), this);
        }
    }
    // The balance on screen dates from before this movement, so it is blanked. The date and the
    // debit or credit choice stay, which suits a series of similar movements: only employee,
    // history and amount need attention.
    balance()->clear();
    EditHistorico->clear();
    EditValor->clear();
    employeeList()->setFocus();
}
