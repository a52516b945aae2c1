/*
 * Builds the frame shared by the label forms and drives one label run from click to preview. A
 * click on the generate button enters generate(), which checks the fields added through
 * addCodeField(), asks the derived form for its job through buildJob(), turns that into a sheet
 * and shows the preview modally. The run happens in the GUI thread under an override cursor. Qt
 * keeps those cursors on a stack, so code that opens a dialog during the run pops the cursor first
 * and pushes it back afterwards.
 */
#include "registers/LabelRun.h"

#include "foundation/UnitLcProd.h"
#include "kit/FieldRules.h"
#include "kit/UpperCaseEdit.h"
#include "kit/uMensagem.h"
#include "platform/labels/LabelPreview.h"
#include "platform/widgets/EnterAsTab.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

LabelForm::LabelForm(fb::Connection& db, const QString& caption, const QString& title, const QString& subtitle,
                     QWidget* parent)
    : HouseDialog(caption, parent), m_db(db)
{
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(8);
    auto* heading = named(new QLabel(title, content()), "LbTitulo");
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() + 3);
    heading->setFont(big);
    layout->addWidget(heading);
    layout->addWidget(named(new QLabel(subtitle, content()), "LbSubtitulo"));
    // Placed above the buttons while still empty, so whatever a derived form adds later lands
    // between subtitle and buttons.
    m_body = new QVBoxLayout;
    m_body->setSpacing(8);
    layout->addLayout(m_body);
    layout->addSpacing(6);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_generate = houseButton("BitBtn2", QStringLiteral("GERAR ETIQUETAS"));
    m_generate->setDefault(true);
    m_back = houseButton("BitBtn1", QStringLiteral("VOLTAR"));
    m_generate->setMinimumWidth(150);
    m_back->setMinimumWidth(110);
    buttons->addWidget(m_generate);
    buttons->addWidget(m_back);
    layout->addLayout(buttons);
    connect(m_generate, &QPushButton::clicked, this, &LabelForm::generate);
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);

    // Enter in a field presses "GERAR ETIQUETAS" rather than moving on.
    SetEnterAsTab(this, false);
}

void LabelForm::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnMainWindow(this);
}

QLineEdit* LabelForm::addCodeField(QGridLayout* grid, int row, int column, const QString& caption, const char* name,
                                   const char* buttonName, bool upperCase)
{
    auto* field = named(new QLineEdit(content()), name);
    fieldrules::makeTextField(field, 14); // PRODUTOS.CODIGO
    // The "&" only marks the shortcut letter, so it is dropped from the name used in messages:
    // "&Codigo" is told as "Codigo".
    m_codeFields.append({field, QString(caption).remove(u'&')});
    field->setMinimumWidth(150);
    if (upperCase)
        makeUpperCase(field);
    auto* pick = houseButton(buttonName, QStringLiteral("..."), QStringLiteral("Pesquisa de produtos"));
    pick->setFixedWidth(44);
    auto* label = new QLabel(caption, content());
    label->setBuddy(field);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
    grid->addWidget(pick, row, column + 2);
    // A cancelled or blank pick keeps the text already typed. Focus and selection come back either
    // way, so the next keystroke replaces the code.
    connect(pick, &QPushButton::clicked, this, [this, field] {
        const std::optional<QString> picked = TFormLcPro::pick(m_db, this);
        if (picked && !picked->trimmed().isEmpty())
            field->setText(picked->trimmed());
        field->setFocus();
        field->selectAll();
    });
    return field;
}

// Optional: without this call m_progress stays null, which setProgress() and generate() both test
// for.
QProgressBar* LabelForm::addProgressBar()
{
    m_progress = named(new QProgressBar(content()), "ProgressBar1");
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_body->addWidget(m_progress);
    return m_progress;
}

void LabelForm::setProgress(std::size_t done, std::size_t total)
{
    if (!m_progress || total == 0)
        return;
    // Multiplying before dividing keeps the fraction: 7 of 200 gives 700 / 200 = 3, while 7 / 200
    // first would give 0.
    const int value = int(done * 100 / total);
    if (value != m_progress->value()) {
        m_progress->setValue(value);
        // Lets the bar repaint while the run holds the GUI thread. User input stays queued, so a
        // click cannot re-enter the form in mid-run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void LabelForm::information(const QString& message, QWidget* focus)
{
    refuse(focus, message, MessageKind::Information);
}

bool LabelForm::confirmCount(std::int64_t labels)
{
    // A count equal to the limit still passes without a question.
    if (labels <= productlabels::kAskAbove)
        return true;
    // Expects the run's wait cursor to be in place, and pushes it again after the answer so that
    // generate() still has one to pop.
    QApplication::restoreOverrideCursor();
    const bool go = AskDefaultNo(productlabels::manyLabelsQuestion(labels), QStringLiteral("ATENÇÃO"), this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return go;
}

void LabelForm::generate()
{
    m_generate->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_progress)
        m_progress->setValue(0);
    // Covers every way out, early returns included. It pops exactly one cursor, so each path must
    // leave one pushed.
    auto restore = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        m_generate->setEnabled(true);
    });
    const QString failed = m_plain ? QStringLiteral("Nao foi possivel gerar as etiquetas.")
                                   : QStringLiteral("Não foi possível gerar as etiquetas.");
    // Declared outside the try block because the preview uses the sheet after it.
    std::optional<labels::Sheet> sheet;
    try {
        if (refusedCode())
            return;
        std::optional<LabelJob> job = buildJob();
        if (!job)
            return;
        const productlabels::BarcodeVariant variant = job->variant;
        if (job->design) {
            sheet.emplace(*job->design, std::move(job->records), productlabels::barcodeRule(variant));
            labels::pageImage(*sheet, 0, 12);
        } else {
            // Outside the inner try, so a failed look-up is reported without the path prefix.
            const QString path = productlabels::FindLabelTemplate(job->templateFile, m_plain);
            try {
                sheet.emplace(labels::loadTemplate(path), std::move(job->records), productlabels::barcodeRule(variant));
                // The first page drawn once here, so a barcode the template cannot
                // print fails the run instead of the preview.
                labels::pageImage(*sheet, 0, 12);
            } catch (const labels::LabelError& e) {
                // The path is put in front only when the message does not already start with it.
                throw labels::LabelError(e.message().startsWith(path) ? e.message() : path + QStringLiteral(": ") + e.message());
            }
        }
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        ShowErrorDialog(failed, e, this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    QApplication::restoreOverrideCursor();
    labels::LabelPreview preview(*sheet, sheet->layout().name, this);
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Reached once the preview is closed; a refused or failed run returns earlier and leaves the
    // flag alone.
    m_previewed = true;
    if (!m_staysOpen)
        accept();
}

bool LabelForm::refusedCode()
{
    for (const auto& [field, caption] : std::as_const(m_codeFields))
        if (const QString refusal = fieldrules::refusal(field, caption); !refusal.isEmpty()) {
            information(refusal, field);
            return true;
        }
    return false;
}
