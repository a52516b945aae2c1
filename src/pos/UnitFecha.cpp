/*
 * Collects a register number, a terminal number and a report type, then turns them into a text
 * report that is printed or shown. The constructor builds the fields and proposes a register;
 * gerar validates both numbers, reads the figures, formats them as lines and hands these to
 * PrintTextOrView. m_busy covers that whole run and makes gerar, VOLTAR and done ignore further
 * requests, so the dialog stays open while gerar is still using it. The dialog is opened modally
 * either through the window registry or by a direct call from the billing screen.
 */
#include "pos/UnitFecha.h"

#include "kit/ChoiceBox.h"
#include "platform/widgets/FormControls.h"

#include "kit/HouseColours.h"
#include "kit/PrintText.h"
#include "kit/RegisterPicker.h"
#include "kit/UnitAguardeRelatorio.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "pos/CashMovementReport.h"
#include "store/CupomIni.h"
#include "store/Session.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


} // namespace

// The connections and the session are kept as references, so they must outlive the dialog.
TFormFecha::TFormFecha(fb::Connection& main, fb::Connection& local, const Session& session, QWidget* parent)
    : QDialog(parent), m_main(main), m_local(local), m_session(session)
{
    setObjectName(QStringLiteral("FormFecha"));
    setWindowTitle(QStringLiteral("Fechamento do Caixa"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("FECHAMENTO DO CAIXA"));
    auto* layout = new QVBoxLayout(frame.content);
    layout->setContentsMargins(16, 12, 16, 12);
    auto* heading = new QLabel(QStringLiteral("Fechamento do Caixa - Não Fiscal"), frame.content);
    heading->setObjectName(QStringLiteral("LabelTitulo"));
    layout->addWidget(heading);

    auto* fields = new QHBoxLayout;
    auto* caixaBox = new QVBoxLayout;
    caixaBox->addWidget(new QLabel(QStringLiteral("Numero do caixa"), frame.content));
    auto* caixaRow = new QHBoxLayout;
    m_caixa = formcontrols::digitsField(QStringLiteral("EditCaixa"), QStringLiteral("0"), frame.content);
    auto* pick = new QToolButton(frame.content);
    pick->setObjectName(QStringLiteral("BtVerCaixa"));
    pick->setText(QStringLiteral("..."));
    caixaRow->addWidget(m_caixa);
    caixaRow->addWidget(pick);
    caixaBox->addLayout(caixaRow);
    auto* terminalBox = new QVBoxLayout;
    terminalBox->addWidget(new QLabel(QStringLiteral("Numero do terminal"), frame.content));
    m_terminal = formcontrols::digitsField(QStringLiteral("EditTerminal"), QString::number(m_session.terminal), frame.content);
    terminalBox->addWidget(m_terminal);
    fields->addLayout(caixaBox);
    fields->addLayout(terminalBox);
    layout->addLayout(fields);

    auto* tipo = new QGroupBox(QStringLiteral("| Tipo de relatório |"), frame.content);
    tipo->setObjectName(QStringLiteral("RadioGroup1"));
    auto* tipoLayout = new QVBoxLayout(tipo);
    m_resumido = new QRadioButton(QStringLiteral("1- Rel. Resumido 40 colunas"), tipo);
    m_resumido->setObjectName(QStringLiteral("RadioResumido"));
    m_completo = new QRadioButton(QStringLiteral("2- Rel. Completo 40 Colunas"), tipo);
    m_completo->setObjectName(QStringLiteral("RadioCompleto"));
    m_resumido->setChecked(true);
    tipoLayout->addWidget(m_resumido);
    tipoLayout->addWidget(m_completo);
    choiceGroup({m_resumido, m_completo}, tipo);
    layout->addWidget(tipo);

    m_visualizar = new QCheckBox(QStringLiteral("    Visualizar Relatório"), frame.content);
    m_visualizar->setObjectName(QStringLiteral("CheckVisualizar"));
    layout->addWidget(m_visualizar);

    auto* buttons = new QHBoxLayout;
    m_voltar = new QPushButton(QStringLiteral("VOLTAR"), frame.content);
    m_voltar->setObjectName(QStringLiteral("BtVoltar"));
    // Push buttons in a QDialog are auto-default, which would let Enter press one of them. That is
    // switched off because Enter in the number fields is handled by eventFilter.
    m_voltar->setAutoDefault(false);
    m_gerar = new QPushButton(QStringLiteral("GERAR RELATÓRIO"), frame.content);
    m_gerar->setObjectName(QStringLiteral("BtGerar"));
    m_gerar->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(m_voltar);
    buttons->addWidget(m_gerar);
    layout->addLayout(buttons);

    m_caixa->installEventFilter(this);
    m_terminal->installEventFilter(this);
    // Enter in the number runs the report; F2 or the button picks the register.
    registerpicker::attach(m_caixa, pick, registerpicker::verCaixa(m_main, m_session.terminal), false);
    connect(m_gerar, &QPushButton::clicked, this, &TFormFecha::gerar);
    connect(m_voltar, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            reject();
    });
    resize(420, 330);
    // Needs m_caixa to exist, and a failed read shows its error with this dialog as parent, so it
    // runs after everything is built.
    suggestRegister();
}

// Replaces the initial "0" with the highest register found, for example "12". If there is none, or
// it is not above zero, the "0" stays. A failed read is reported but does not stop the dialog from
// opening.
void TFormFecha::suggestRegister()
{
    try {
        if (const auto highest = pos::highestRegister(m_main); highest && *highest > 0)
            m_caixa->setText(QString::number(*highest));
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível sugerir o último caixa."), e, this);
    }
}

bool TFormFecha::eventFilter(QObject* watched, QEvent* event)
{
    // Covers both the main Return key and the keypad Enter. Returning true consumes the key press,
    // so neither the field nor the dialog acts on it a second time.
    if ((watched == m_caixa || watched == m_terminal) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            gerar();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Focus and selection are set after the message, so the next thing typed replaces the refused
// text.
void TFormFecha::warn(const QString& text, QLineEdit* field)
{
    ShowMessageDialog(text, QStringLiteral("Atenção"), QStringLiteral("1"), this);
    field->setFocus();
    field->selectAll();
}

void TFormFecha::gerar()
{
    // Disabling the button does not cover Enter in the fields, which calls this method directly,
    // so the flag is what keeps a second run from starting inside the first.
    if (m_busy)
        return;
    const auto caixa = formcontrols::positiveNumber(m_caixa->text());
    if (!caixa) {
        warn(QStringLiteral("Informe um número de caixa válido."), m_caixa);
        return;
    }
    const auto terminal = formcontrols::positiveNumber(m_terminal->text());
    if (!terminal) {
        warn(QStringLiteral("Informe um número de terminal válido."), m_terminal);
        return;
    }

    m_busy = true;
    m_gerar->setEnabled(false);
    m_voltar->setEnabled(false);
    // Runs on every way out from here: the early return after an error, an exception that leaves
    // the method, and the normal end. The dialog therefore stays locked until PrintTextOrView has
    // returned, and cannot remain locked afterwards.
    const auto restore = qScopeGuard([this] {
        m_busy = false;
        m_gerar->setEnabled(true);
        m_voltar->setEnabled(true);
    });

    const bool complete = m_completo->isChecked();
    // The clock is read once. The same moment gives the date for the query and the time for the
    // text, so a run that crosses midnight does not mix two days.
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    QStringList lines;
    try {
        // The local database holds this terminal's openings only: another
        // terminal's register of the same number is a different register.
        pos::CashOpening opening;
        // With session terminal 2 and terminal 3 typed, this read is skipped and the report is
        // built with a default CashOpening.
        if (*terminal == m_session.terminal)
            opening = pos::readCashOpening(m_local, *caixa);
        // The figures are read on the connection passed to the lambda, not on m_main. Capturing by
        // reference works because the call returns the finished figures while these locals still
        // exist.
        pos::CashReportFigures figures =
            RunWithWaitWindow(QStringLiteral("Gerando o relatorio de estoque atual..."), m_main.settings(),
                              [&](fb::Connection& db) {
                                  return pos::readCashReportFigures(db, *caixa, *terminal, complete, now.date());
                              });
        // The opening comes from the local database and the other figures from the connection
        // above, so the two are joined here, before the text is made.
        figures.opening = opening;
        lines = pos::cashReportText(figures, pos::CashReportCompany::of(m_session), complete, now);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível gerar o fechamento do caixa."), e, this);
        return;
    }
    // A port or printer that fails is reported and the report stays in the viewer.
    const auto failed = [this](const QString& error) {
        ShowMessageDialog(QStringLiteral("Não foi possível gerar o fechamento do caixa.\r\n") + error, QStringLiteral("Erro"),
                          QStringLiteral("1"), this);
    };
    PrintTextOrView(TextPrintout::CashMovementReport, lines, failed, {m_visualizar->isChecked(), this});
}

// QDialog sends accept, reject and the Escape key through done, so this one check holds the dialog
// open during a run whichever of them is used.
void TFormFecha::done(int result)
{
    if (m_busy)
        return;
    QDialog::done(result);
}

void registerCashReportWindows()
{
    // The context arrives with each opening, so nothing is captured. The form lives on the stack
    // and exec blocks until it closes, which keeps the references it holds valid for its lifetime.
    windowregistry::add(QStringLiteral("TFormFecha"), [](const WindowContext& ctx, QWidget* parent) {
        TFormFecha form(ctx.main, ctx.local, ctx.session, parent);
        form.exec();
    });
}

// Opens the same dialog as the registry entry, without a lookup by name.
void openCashReportFromBillingScreen(const WindowContext& ctx, QWidget* parent)
{
    TFormFecha form(ctx.main, ctx.local, ctx.session, parent);
    form.exec();
}
