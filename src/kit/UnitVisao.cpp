/*
 * Shows a report as read-only text in a fixed-width font and sends the same text to a printer or
 * to a rich-text file. The constructor chooses the printer and the font size with the help of two
 * settings files; setLines or setText then fills ImpLudra, which is the only store of the
 * document. imprimir and saveTo read the lines and the font back from it, so screen, paper and
 * file start from the same content. Paging buttons and paging keys both end in move, the keys
 * arriving by way of eventFilter.
 */
#include "kit/UnitVisao.h"

#include "kit/HouseColours.h"
#include "kit/uMensagem.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterText.h"
#include "platform/print/Printers.h"
#include "platform/print/RichTextFile.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kDefaultFontSize = 7;

QToolButton* titleButton(const QString& text, const QString& name, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; padding: 2px 8px; }"));
    return b;
}

} // namespace

TFormVisao::TFormVisao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormVisao"));
    setWindowTitle(QStringLiteral("Visualizador Mirtuso"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QString());
    frame.caption->setText(QStringLiteral("Visualizador Relatório "));
    frame.caption->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);

    // The cast relies on the frame giving its title bar a QHBoxLayout; addSpacing below is not
    // part of plain QLayout.
    auto* titleLayout = static_cast<QHBoxLayout*>(frame.titleBar->layout());
    m_printers = new QComboBox(frame.titleBar);
    m_printers->setObjectName(QStringLiteral("ComboImpressora"));
    m_printers->setEditable(false);
    m_printers->setMinimumContentsLength(18);
    auto* print = titleButton(QStringLiteral("Imprimir"), QStringLiteral("BtImprimir"),
                              QStringLiteral("Imprimir na impressora selecionada"), frame.titleBar);
    auto* save = titleButton(QStringLiteral("Salvar"), QStringLiteral("BtSalvar"),
                             QStringLiteral("Salvar como documento (.doc)"), frame.titleBar);
    auto* close = titleButton(QStringLiteral("X"), QStringLiteral("BtFechar"), QStringLiteral("Fechar (Esc)"), frame.titleBar);
    // Paging by keyboard works from the text itself; the buttons say which keys.
    auto* top = titleButton(QStringLiteral("Início"), QStringLiteral("BtInicio"),
                            QStringLiteral("Início do relatório (Ctrl+Home)"), frame.titleBar);
    auto* up = titleButton(QStringLiteral("▲ Pág."), QStringLiteral("BtPaginaAnterior"),
                           QStringLiteral("Página anterior (PgUp)"), frame.titleBar);
    auto* down = titleButton(QStringLiteral("▼ Pág."), QStringLiteral("BtProximaPagina"),
                             QStringLiteral("Próxima página (PgDn)"), frame.titleBar);
    auto* bottom = titleButton(QStringLiteral("Fim"), QStringLiteral("BtFim"),
                               QStringLiteral("Fim do relatório (Ctrl+End)"), frame.titleBar);
    for (QToolButton* b : {top, up, down, bottom})
        titleLayout->addWidget(b);
    titleLayout->addSpacing(12);
    titleLayout->addWidget(m_printers);
    titleLayout->addWidget(print);
    titleLayout->addWidget(save);
    titleLayout->addWidget(close);

    auto* layout = new QVBoxLayout(frame.content);
    layout->setContentsMargins(6, 6, 6, 6);
    ImpLudra = new QPlainTextEdit(frame.content);
    ImpLudra->setObjectName(QStringLiteral("ImpLudra"));
    ImpLudra->setReadOnly(true);
    // Columns of a report must stay as they were laid out.
    ImpLudra->setLineWrapMode(QPlainTextEdit::NoWrap);
    ImpLudra->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ImpLudra->setFocusPolicy(Qt::StrongFocus);
    ImpLudra->setTabChangesFocus(true);
    ImpLudra->installEventFilter(this);
    layout->addWidget(ImpLudra);
    // The text first: the keys that scroll it work as soon as the viewer opens.
    setTabOrder(ImpLudra, top);
    // Each call places its second widget right after its first, so the pairs must run in this
    // order to form one chain.
    setTabOrder(top, up);
    setTabOrder(up, down);
    setTabOrder(down, bottom);
    setTabOrder(bottom, m_printers);
    setTabOrder(m_printers, print);
    setTabOrder(print, save);
    setTabOrder(save, close);

    connect(top, &QToolButton::clicked, this, [this] { move(Move::Top); });
    connect(up, &QToolButton::clicked, this, [this] { move(Move::PageUp); });
    connect(down, &QToolButton::clicked, this, [this] { move(Move::PageDown); });
    connect(bottom, &QToolButton::clicked, this, [this] { move(Move::Bottom); });

    connect(print, &QToolButton::clicked, this, [this] { imprimir(); });
    connect(save, &QToolButton::clicked, this, &TFormVisao::salvar);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    m_printers->addItems(installedPrinterNames());
    // The first printer, unless the settings name another; -1 when none is listed, which makes
    // currentText empty and sends imprimir to the default printer.
    m_printers->setCurrentIndex(m_printers->count() > 0 ? 0 : -1);

    // One list serves two files. The printer is taken from Cupom.ini before fonte.INI, if present,
    // replaces the whole list, so the font size then comes from fonte.INI alone.
    QStringList settings;
    const QString cupom = apppaths::settingsFile(QStringLiteral("Cupom.ini"));
    if (QFileInfo::exists(cupom)) {
        settings = readSettingLines(cupom);
        // Entry 9, counted from zero; a list that is too short gives an empty string. The match is
        // exact to the letter case, so a name written otherwise leaves the first printer selected.
        const QString destination = settings.value(9).trimmed();
        const int index = destination.isEmpty() ? -1 : m_printers->findText(destination, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_printers->setCurrentIndex(index);
    }
    // fonte.INI exists only to give the viewer a size of its own.
    const QString fonte = apppaths::settingsFile(QStringLiteral("fonte.INI"));
    if (QFileInfo::exists(fonte))
        settings = readSettingLines(fonte);
    bool ok = false;
    // Entry 10. Missing, non-numeric or below 1 gives 7: "12" stays 12, "0" and "abc" become 7. A
    // fonte.INI without a usable entry does not go back to the size in Cupom.ini.
    int size = settings.value(10).trimmed().toInt(&ok);
    if (!ok || size < 1)
        size = kDefaultFontSize;
    // This font is also what imprimir prints with and what saveTo passes on by family and point
    // size.
    ImpLudra->setFont(monospacePrintFont(size));

    resize(620, 680);
}

// Replaces the whole document. An empty list becomes an empty text, which lines() gives back as
// one empty line, not as no lines.
void TFormVisao::setLines(const QStringList& lines)
{
    ImpLudra->setPlainText(lines.join(u'\n'));
}

void TFormVisao::setText(const QString& text)
{
    ImpLudra->setPlainText(text);
}

// Empty lines are kept, so blank lines of a report survive, and a text ending in a line break
// yields a last empty entry.
QStringList TFormVisao::lines() const
{
    return ImpLudra->toPlainText().split(u'\n');
}

// "venda" becomes "venda.doc", "venda.DOC" stays and "venda.txt" becomes "venda.txt.doc".
QString TFormVisao::docFileName(const QString& chosen)
{
    // A name already ending in ".doc" is taken as the user wrote it.
    return chosen.endsWith(QLatin1String(".doc"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".doc");
}

// Problems found before printing are thrown as PrintError too, so they share one catch with those
// raised by PrintTextOnPrinter: the error is shown and false returned.
bool TFormVisao::imprimir()
{
    QString printer = m_printers->currentText();
    if (printer.isEmpty())
        printer = defaultPrinterName();
    try {
        if (printer.isEmpty())
            throw PrintError(QStringLiteral("Nenhuma impressora está instalada."));
        // A value here is the reason the printer cannot take the job; checking first means nothing
        // is sent to it.
        if (const std::optional<QString> reason = printerNotReadyReason(printer))
            throw PrintError(*reason);
        PrintTextOnPrinter(printer, lines(), ImpLudra->font());
        return true;
    } catch (const PrintError& e) {
        ShowErrorDialog(QString(), e, this);
        return false;
    }
}

// Only asks for the name; cancelling writes nothing. saveTo adds the extension and reports errors.
void TFormVisao::salvar()
{
    QFileDialog dialog(this, QStringLiteral("Salvar como"));
    dialog.setObjectName(QStringLiteral("DialogSalvar"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Arquivo Word (*.Doc)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    saveTo(dialog.selectedFiles().constFirst());
}

bool TFormVisao::saveTo(const QString& chosen)
{
    const QString target = docFileName(chosen);
    QString error;
    if (writeRtfFile(target, lines(), ImpLudra->font().family(), ImpLudra->font().pointSize(), &error))
        return true;
    ShowMessageDialog(QStringLiteral("Não foi possível salvar o arquivo %1.\n%2").arg(QDir::toNativeSeparators(target), error),
                      QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    return false;
}

// Hides QWidget::move inside this class. The scroll bar keeps its value within its range, so
// paging past either end stops there.
void TFormVisao::move(Move where)
{
    QScrollBar* bar = ImpLudra->verticalScrollBar();
    switch (where) {
    case Move::Top: bar->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case Move::PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Move::PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Move::Bottom: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
    }
}

int TFormVisao::firstVisibleLine() const
{
    // A plain text edit scrolls by whole lines: the bar's value is the first one shown.
    return ImpLudra->verticalScrollBar()->value();
}

// Only key presses meant for the text are taken. Modifiers are not looked at, so Home and
// Ctrl+Home both go to the start; keys not listed, such as Ctrl+C, go on to the text.
bool TFormVisao::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ImpLudra || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // The text is read-only and shows no cursor, so the keys scroll the view itself.
    const auto* key = static_cast<QKeyEvent*>(event);
    QScrollBar* across = ImpLudra->horizontalScrollBar();
    QScrollBar* down = ImpLudra->verticalScrollBar();
    switch (key->key()) {
    case Qt::Key_Up: down->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    case Qt::Key_Down: down->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    case Qt::Key_Left: across->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    case Qt::Key_Right: across->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    case Qt::Key_PageUp: move(Move::PageUp); return true;
    case Qt::Key_PageDown:
    case Qt::Key_Space: move(Move::PageDown); return true;
    case Qt::Key_Home: move(Move::Top); return true;
    case Qt::Key_End: move(Move::Bottom); return true;
    default: return QDialog::eventFilter(watched, event);
    }
}

// Escape goes to QDialog, which rejects the window.
void TFormVisao::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F6:
        // Kept here so they never reach the forms below.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Runs on each show. The base class goes first, so the focus set here on the text is the last
// word.
void TFormVisao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnMainWindow(this);
    ImpLudra->setFocus(Qt::OtherFocusReason);
}
