/*
 * Builds the modal window that a listing derives from and turns its GERAR button into a call of
 * the pure virtual gerar(). The constructor lays out the frame, an empty field area, a hidden
 * status label and the two buttons. The derived class then fills the field area, and showEvent()
 * fixes the Tab order once those fields exist. From gerar() the listing can check its input with
 * orderedDates() and warn(), then hand the work to runReport(), which updates the status label if
 * showStatusLine() was called before.
 */
#include "foundation/ReportFilterDialog.h"

#include "foundation/RegisterPicker.h"
#include "foundation/uMensagem.h"
#include "platform/widgets/FormControls.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Dynamic property that carries a field's EnterEnds value from setEnterEnds() to eventFilter().
const char* kEnterEnds = "reportFilterEnterEnds";

} // namespace

ReportFilterDialog::ReportFilterDialog(const Texts& texts, QWidget* parent) : QDialog(parent)
{
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, texts.heading);
    m_content = frame.content;
    auto* layout = new QVBoxLayout(frame.content);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    if (!texts.instruction.isEmpty()) {
        auto* instruction = new QLabel(texts.instruction, frame.content);
        instruction->setObjectName(QStringLiteral("LabelInstrucao"));
        layout->addWidget(instruction);
    }
    // Left empty here. Its place above the stretch is reserved now, so fields added later still
    // come before the status line and buttons.
    m_fields = new QVBoxLayout;
    m_fields->setSpacing(8);
    layout->addLayout(m_fields);
    layout->addStretch(1);

    m_status = new QLabel(frame.content);
    m_status->setObjectName(QStringLiteral("LabelStatus"));
    m_status->hide();
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    m_voltar = new QPushButton(QStringLiteral("VOLTAR"), frame.content);
    m_voltar->setObjectName(QStringLiteral("BtVoltar"));
    // A push button in a dialog is auto-default unless told otherwise and would take over Enter
    // while focused. This keeps m_gerar the default.
    m_voltar->setAutoDefault(false);
    m_gerar = new QPushButton(texts.generateCaption, frame.content);
    m_gerar->setObjectName(texts.generateName);
    m_gerar->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(m_voltar);
    buttons->addWidget(m_gerar);
    layout->addLayout(buttons);

    // The lambda delays the virtual call until a click, when the derived object is fully built.
    connect(m_gerar, &QPushButton::clicked, this, [this] { gerar(); });
    connect(m_voltar, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills only the given row. The caller must still add that row to fields(), whereas addDateRange()
// adds its own.
QLineEdit* ReportFilterDialog::addRegisterField(QHBoxLayout* row, const QString& objectName,
                                                const QString& pickerName, fb::Connection& db, int terminal)
{
    QLineEdit* field = formcontrols::digitsField(objectName, QStringLiteral("0"), m_content);
    auto* pick = new QToolButton(m_content);
    pick->setObjectName(pickerName);
    pick->setText(QStringLiteral("..."));
    registerpicker::attach(field, pick, registerpicker::verCaixa(db, terminal));
    row->addWidget(field, 1);
    row->addWidget(pick);
    return field;
}

ReportFilterDialog::DateRange ReportFilterDialog::addDateRange(const QDate& from, const QDate& to,
                                                              const QString& fromCaption, const QString& toCaption)
{
    const auto picker = [this](const QString& name, const QDate& date) {
        auto* d = new QDateEdit(date, m_content);
        d->setObjectName(name);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    const auto caption = [this](const QString& text, const QString& name, QWidget* buddy) {
        auto* l = new QLabel(text, m_content);
        l->setObjectName(name);
        l->setBuddy(buddy);
        return l;
    };
    DateRange range{picker(QStringLiteral("DataInicial"), from), picker(QStringLiteral("DataFinal"), to)};
    auto* row = new QHBoxLayout;
    row->addWidget(caption(fromCaption, QStringLiteral("LabelPeriodo"), range.from));
    row->addWidget(range.from, 1);
    row->addWidget(caption(toCaption, QStringLiteral("LabelA"), range.to));
    row->addWidget(range.to, 1);
    m_fields->addLayout(row);
    return range;
}

std::pair<QDate, QDate> ReportFilterDialog::orderedDates(const DateRange& range) const
{
    QDate from = range.from->date();
    QDate to = range.to->date();
    // With day 20 in the first picker and day 5 in the second, both pickers are rewritten to show
    // 5 and 20, and that pair is returned. Equal dates stay as they are.
    if (to < from) {
        std::swap(from, to);
        range.from->setDate(from);
        range.to->setDate(to);
    }
    return {from, to};
}

void ReportFilterDialog::setEnterEnds(QLineEdit* field, EnterEnds how)
{
    field->setProperty(kEnterEnds, int(how));
    field->installEventFilter(this);
}

bool ReportFilterDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const QVariant how = watched->property(kEnterEnds);
        const int key = static_cast<QKeyEvent*>(event)->key();
        // OnGenerate is stored as 0, so isValid() tells a registered field from one without the
        // property. Both the main and the keypad Enter count.
        if (how.isValid() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (EnterEnds(how.toInt()) == EnterEnds::Generating)
                gerar();
            else
                m_gerar->setFocus();
            // Consuming the key stops QDialog from also clicking the default button, which would
            // generate a second time or defeat OnGenerate.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReportFilterDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The buttons are made before the listing adds its fields, so by creation
    // order Tab (and Enter) from the last field would wrap round to "VOLTAR":
    // the operator who walks the fields with Enter must end on the button that
    // generates, with "VOLTAR" after it.
    QWidget* first = nullptr;
    QWidget* last = nullptr;
    // The focus chain is a ring, so the walk starts after m_voltar and ends on returning to it.
    // Hidden widgets and those Tab cannot reach are passed over.
    for (QWidget* w = m_voltar->nextInFocusChain(); w != m_voltar; w = w->nextInFocusChain())
        if (w != m_gerar && isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this)) {
            if (!first)
                first = w;
            last = w;
        }
    if (last)
        setTabOrder(last, m_gerar);
    setTabOrder(m_gerar, m_voltar);
    // The window opens on its first field unless the listing chose another.
    QWidget* focus = focusWidget();
    if (first && (!focus || focus == m_gerar || focus == m_voltar))
        first->setFocus(Qt::TabFocusReason);
}

void ReportFilterDialog::showStatusLine(const QString& resting)
{
    m_resting = resting;
    m_status->setText(resting);
    m_status->show();
}

QString ReportFilterDialog::statusText() const
{
    return m_status->text();
}

void ReportFilterDialog::setStatus(const QString& text)
{
    m_status->setText(text);
    // repaint() draws at once, so the text shows even if the work that follows keeps the event
    // loop waiting.
    m_status->repaint();
}

void ReportFilterDialog::warn(const QString& text, QWidget* field)
{
    ShowMessageDialog(text, QStringLiteral("Atenção"), QStringLiteral("1"), this);
    field->setFocus();
    // Other widgets, such as a date picker, give null here and only receive the focus. The field
    // itself must not be null.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

HouseRunResult ReportFilterDialog::runReport(HouseRun run, const QString& consulting)
{
    // The label is hidden until showStatusLine() is called, and without it the run goes through
    // unchanged.
    if (m_status->isHidden())
        return runHouseReport(run, m_gerar, this);
    setStatus(consulting);
    // The original builder is moved out before run.build is replaced, so the wrapper calls it and
    // not itself.
    auto build = std::move(run.build);
    run.build = [this, build = std::move(build)] {
        setStatus(QStringLiteral("Preparando o relatório..."));
        return build();
    };
    const HouseRunResult result = runHouseReport(run, m_gerar, this);
    setStatus(m_resting);
    return result;
}

