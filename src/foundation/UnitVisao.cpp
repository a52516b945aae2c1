/*
 * Shows a finished text report in a read-only, fixed-width view, from which it can be printed or
 * saved as a rich text file named .doc. The caller fills the view with setLines() or setText().
 * Printing and saving both read the text back through lines() and take the font from the view, so
 * the output follows what is on the screen. The constructor chooses the printer and the font size
 * from settings files, falling back to defaults when they give nothing usable.
 */
#include "foundation/UnitVisao.h"

#include "foundation/AppPaths.h"
#include "foundation/HouseColours.h"
#include "foundation/uMensagem.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterText.h"
#include "platform/print/Printers.h"
#include "platform/print/RichTextFile.h"
#include "platform/text/SettingsFile.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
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

    // The cast is not checked at run time: it relies on the frame's title bar having a horizontal
    // box layout.
    auto* titleLayout = static_cast<QHBoxLayout*>(frame.titleBar->layout());
    m_printers = new QComboBox(frame.titleBar);
    m_printers->setObjectName(QStringLiteral("ComboImpressora"));
    m_printers->setEditable(false);
    m_printers->setMinimumContentsLength(18);
    auto* print = titleButton(QStringLiteral("Imprimir"), QStringLiteral("BtImprimir"),
                              QStringLiteral("Imprimir na impressora selecionada"), frame.titleBar);
    auto* save = titleButton(QStringLiteral("Salvar"), QStringLiteral("BtSalvar"),
                             QStringLiteral("Salvar como documento (.doc)"), frame.titleBar);
    auto* close = titleButton(QStringLiteral("X"), QStringLiteral("BtFechar"), QStringLiteral("Fechar"), frame.titleBar);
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
    layout->addWidget(ImpLudra);

    connect(print, &QToolButton::clicked, this, [this] { imprimir(); });
    connect(save, &QToolButton::clicked, this, &TFormVisao::salvar);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    // The list must be filled before the settings are read, because the stored printer is searched
    // for among its entries.
    m_printers->addItems(installedPrinterNames());
    // With no printer installed nothing is selected, and imprimir() then finds an empty name and
    // asks for the default printer.
    m_printers->setCurrentIndex(m_printers->count() > 0 ? 0 : -1);

    // Holds the lines of whichever file was read last. When fonte.INI exists it replaces those of
    // Cupom.ini completely, so a fonte.INI that is too short leads to the default size and not
    // back to Cupom.ini.
    QStringList settings;
    const QString cupom = apppaths::settingsFile(QStringLiteral("Cupom.ini"));
    if (QFileInfo::exists(cupom)) {
        settings = readSettingLines(cupom);
        // value() gives an empty string when the file has fewer than ten lines. An empty or
        // unlisted name leaves the first printer selected.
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
    // The size is the eleventh line. "9" gives 9, while a missing line, "abc" and "0" all end up
    // as the default of 7.
    int size = settings.value(10).trimmed().toInt(&ok);
    if (!ok || size < 1)
        size = kDefaultFontSize;
    ImpLudra->setFont(monospacePrintFont(size));

    resize(620, 680);
}

void TFormVisao::setLines(const QStringList& lines)
{
    ImpLudra->setPlainText(lines.join(u'\n'));
}

void TFormVisao::setText(const QString& text)
{
    ImpLudra->setPlainText(text);
}

// Reverses setLines(), except that a line which itself held a line break comes back as two. An
// empty view gives one empty line, not an empty list.
QStringList TFormVisao::lines() const
{
    return ImpLudra->toPlainText().split(u'\n');
}

// "venda.DOC" stays as it is, while "venda.txt" becomes "venda.txt.doc".
QString TFormVisao::docFileName(const QString& chosen)
{
    // A name already ending in ".doc" is taken as the user wrote it.
    return chosen.endsWith(QLatin1String(".doc"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".doc");
}

// Each obstacle is thrown as a PrintError, so a missing printer, one that is not ready and a
// failure while printing all reach the same error window and return false.
bool TFormVisao::imprimir()
{
    QString printer = m_printers->currentText();
    if (printer.isEmpty())
        printer = defaultPrinterName();
    try {
        if (printer.isEmpty())
            throw PrintError(QStringLiteral("Nenhuma impressora está instalada."));
        // Asked before any printing starts, so a printer that is not ready gets no job from here.
        if (const std::optional<QString> reason = printerNotReadyReason(printer))
            throw PrintError(*reason);
        PrintTextOnPrinter(printer, lines(), ImpLudra->font());
        return true;
    } catch (const PrintError& e) {
        ShowErrorDialog(QString(), e, this);
        return false;
    }
}

// Cancelling the dialog ends here without writing anything.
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

// Takes the path as an argument and opens no file dialog, so it can be called without one. A
// failure is shown to the user before false is returned.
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

void TFormVisao::keyPressEvent(QKeyEvent* event)
{
    // A key event that is not accepted travels on to the parent widget, which is why ignoring
    // these keys would not be enough. The others go to QDialog, which closes the window on Escape.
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

void TFormVisao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done at each showing and not in the constructor, so a viewer that is opened again is placed
    // afresh.
    centreOnMainWindow(this);
}
