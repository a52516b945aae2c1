/*
 * Shows a label sheet page by page in a dialog and sends it to a PDF file or a printer. Buttons
 * and keys lead to showPage, which sets the current page and passes it on through updateZoom to
 * the view, where the page is laid out on paint. Saving and printing work from the sheet itself,
 * not from what is on screen, and their failures meet in one reporting method. Dialog and view
 * both refer to the caller's sheet without copying it, so it must outlive them.
 */
#include "platform/labels/LabelPreview.h"

#include "platform/widgets/PreviewFrame.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace labels {

// The page on screen, laid out when it is painted.
class SheetView : public QWidget {
public:
    SheetView(const Sheet& sheet, QWidget* parent) : QWidget(parent), m_sheet(sheet)
    {
        setObjectName(QStringLiteral("PaginaEtiquetas"));
    }

    // Takes the page and scale together, since the widget's size follows from the scale: a 100 mm
    // page at 4 pixels per mm is 400 pixels wide. The explicit update is needed because a new page
    // at the same size would not cause a repaint. This overload hides QWidget::show() for calls
    // made through SheetView.
    void show(std::int64_t page, double pixelsPerMm)
    {
        m_page = page;
        m_scale = pixelsPerMm;
        setFixedSize((m_sheet.layout().page * pixelsPerMm).toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // Covers an empty sheet, whose page 0 does not exist: the paper stays blank.
        if (m_page < 0 || m_page >= m_sheet.pageCount())
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(m_scale, m_scale);
        // Qt does not support exceptions leaving an event handler, so a layout or barcode error is
        // written on the page itself.
        try {
            paintPage(painter, m_sheet, m_page);
        } catch (const std::exception& e) {
            // Back to pixels, because the message rectangle is in widget coordinates and not in
            // mm.
            painter.resetTransform();
            painter.setPen(Qt::red);
            painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::TextWordWrap, QString::fromUtf8(e.what()));
        }
    }

private:
    const Sheet& m_sheet;
    std::int64_t m_page = 0;
    double m_scale = 1;
};

namespace {

// One handler shared by the previews, created empty on first use, so it can be set at any point of
// start-up.
std::function<void(QWidget*, const QString&)>& defaultHandler()
{
    static std::function<void(QWidget*, const QString&)> handler;
    return handler;
}

} // namespace

void LabelPreview::setDefaultErrorHandler(std::function<void(QWidget*, const QString&)> handler)
{
    defaultHandler() = std::move(handler);
}

LabelPreview::LabelPreview(const Sheet& sheet, const QString& title, QWidget* parent)
    : QDialog(parent), m_sheet(sheet), m_title(title)
{
    setObjectName(QStringLiteral("LabelPreview"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Visualização das etiquetas")
                                   : QStringLiteral("Visualização das etiquetas - ") + title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // The callbacks capture `this`; the frame is owned by the dialog and so does not outlive it.
    m_frame = std::make_unique<PreviewFrame>(
        this,
        PreviewFrame::Texts{.print = QStringLiteral("&Imprimir"),
                            .printTip = QStringLiteral("Imprime as etiquetas (Alt+I)"),
                            .save = QStringLiteral("&Salvar PDF"),
                            .saveTip = QStringLiteral("Salva as etiquetas num arquivo PDF (Alt+S)"),
                            .pageLabelWidth = 140},
        PreviewFrame::Actions{.showPage = [this](std::int64_t page) { showPage(page); },
                              .page = [this] { return m_page; },
                              .pageCount = [this] { return pageCount(); },
                              .setFitWidth = [this](bool fit) { setFitWidth(fit); },
                              .print = [this] { askPrint(); },
                              .save = [this] { askSave(); }});
    m_scroll = m_frame->scroll();
    m_view = new SheetView(m_sheet, m_scroll);
    m_scroll->setWidget(m_view);

    // Resizing leads to updateZoom, which uses both m_frame and m_view, so it comes after they are
    // set.
    resize(1000, 700);
    updateZoom();
    updateControls();
}

// Defined here because the header only declares PreviewFrame, and unique_ptr needs the complete
// type to delete it.
LabelPreview::~LabelPreview() = default;

void LabelPreview::showPage(std::int64_t index)
{
    // With no pages the upper bound below would be -1, under the lower one, which std::clamp does
    // not allow.
    if (pageCount() == 0)
        return;
    // An index past either end goes to the nearest page, so callers need not check it.
    m_page = std::clamp<std::int64_t>(index, 0, pageCount() - 1);
    updateZoom();
    // A new page starts at its top, even when the previous one was scrolled down.
    m_scroll->verticalScrollBar()->setValue(0);
    updateControls();
}

void LabelPreview::setFitWidth(bool fitWidth)
{
    m_fitWidth = fitWidth;
    updateZoom();
}

// Also the way a changed m_page reaches the view, so it must run after the page is set.
void LabelPreview::updateZoom()
{
    // A small label is not blown up to fill a wide screen.
    m_view->show(m_page, m_frame->fitScale(m_sheet.layout().page, m_fitWidth, 0.5, 12.0));
}

void LabelPreview::updateControls()
{
    m_frame->showPosition(m_page, pageCount());
}

void LabelPreview::keyPressEvent(QKeyEvent* event)
{
    if (const std::optional<std::int64_t> page = PreviewFrame::pageForKey(event->key(), m_page, pageCount()))
        showPage(*page);
    else
        QDialog::keyPressEvent(event);
}

void LabelPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    updateZoom();
}

void LabelPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The scroll area gets its final size when the dialog is laid out for showing, so the scale
    // computed in the constructor may no longer fit.
    updateZoom();
}

// The preview's own onError comes first, then the shared default handler, and a message box when
// neither is set.
void LabelPreview::fail(const QString& sentence, const QString& detail)
{
    const QString message = sentence + QStringLiteral("\r\n") + detail;
    if (onError)
        onError(message);
    else if (defaultHandler())
        defaultHandler()(this, message);
    else
        QMessageBox::critical(this, windowTitle(), message);
}

bool LabelPreview::save(const QString& path)
{
    try {
        writePdf(m_sheet, path, m_title);
        return true;
    } catch (const std::exception& e) {
        fail(QStringLiteral("Não foi possível salvar as etiquetas."), QString::fromUtf8(e.what()));
    }
    return false;
}

// `first` and `last` count from 1, and 0 leaves that end open, so the defaults print the whole
// sheet.
bool LabelPreview::print(QPrinter& printer, int first, int last)
{
    try {
        printSheet(m_sheet, printer, first, last);
        return true;
    } catch (const std::exception& e) {
        fail(QStringLiteral("Não foi possível imprimir as etiquetas."), QString::fromUtf8(e.what()));
    }
    return false;
}

void LabelPreview::askSave()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar etiquetas"),
                                                PreviewFrame::suggestedPath(m_title, QStringLiteral("etiquetas"),
                                                                            QStringLiteral("pdf")),
                                                QStringLiteral("Arquivo PDF (*.pdf)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // The typed name may lack the extension: "lote" becomes "lote.pdf", while "lote.PDF" is kept.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    save(path);
}

void LabelPreview::askPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // The page count is 64-bit and the dialog takes an int; the cap keeps the cast in range.
    dialog.setMinMax(1, int(std::min<std::int64_t>(pageCount(), 999999)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The printer's page numbers are meaningful when a range was chosen; otherwise the whole sheet
    // is printed.
    if (printer.printRange() == QPrinter::PageRange)
        print(printer, printer.fromPage(), printer.toPage());
    else
        print(printer);
}

} // namespace labels
