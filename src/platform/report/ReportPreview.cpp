/*
 * Shows a rendered report one page at a time in a dialog, and prints or saves it. The window keeps
 * the first rendering for the screen alone: keys and the frame's callbacks change the page or the
 * fit, updateZoom() works out the scale, and the page widget paints through a pointer to the
 * window's own document. Printing and saving use the Report again instead, and send a new document
 * to the printer or the file. Failures there end in fail(), which picks how to show them, while
 * those of the first rendering leave previewReport() before a window exists.
 */
#include "platform/report/ReportPreview.h"

#include "platform/widgets/PreviewFrame.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace report {

// The page on screen.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("PaginaRelatorio")); }

    // Hides QWidget::show() by name. Only a pointer is kept, so the document must stay in place
    // while the widget can paint; the window passes its own member. The fixed size gives the
    // scroll area its range: Letter portrait, 816 by 1056, becomes 408 by 528 at zoom 0.5.
    void show(const Document* document, int page, double zoom)
    {
        m_document = document;
        m_page = page;
        m_zoom = zoom;
        setFixedSize((document->setup.pageSize() * zoom).toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // A null document means nothing was handed over yet, and an empty report has no page 0;
        // either way a blank white sheet stays.
        if (!m_document || m_page < 0 || m_page >= m_document->pageCount())
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The page is laid out in report pixels, so the painter does the zooming and the layout
        // does not change with the scale.
        painter.scale(m_zoom, m_zoom);
        paintPage(painter, *m_document, m_page);
    }

private:
    const Document* m_document = nullptr;
    int m_page = 0;
    double m_zoom = 1;
};

ReportPreview::ReportPreview(Report& report, Document document, QWidget* parent)
    : QDialog(parent), m_report(report), m_document(std::move(document))
{
    setObjectName(QStringLiteral("ReportPreview"));
    // Reads the member, because the parameter has been moved from by now.
    setWindowTitle(m_document.title.isEmpty() ? QStringLiteral("Visualização do relatório") : m_document.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    m_frame = std::make_unique<PreviewFrame>(
        this,
        PreviewFrame::Texts{.print = QStringLiteral("Imprimir"),
                            .printTip = QStringLiteral("Imprime o relatório"),
                            .save = QStringLiteral("Salvar"),
                            .saveTip = QStringLiteral("Salva o relatório num arquivo"),
                            .pageLabelWidth = 120},
        PreviewFrame::Actions{.showPage = [this](std::int64_t page) { showPage(int(page)); },
                              .page = [this] { return std::int64_t(m_page); },
                              .pageCount = [this] { return std::int64_t(pageCount()); },
                              .setFitWidth = [this](bool fit) { setFitWidth(fit); },
                              .print = [this] { askPrint(); },
                              .save = [this] { askSave(); }});
    m_scroll = m_frame->scroll();
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Must exist before updateZoom() below, which hands it the document.
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);

    // The buttons would take the arrows to move between themselves, leaving
    // the part of a page below the window out of the keyboard's reach.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);

    // Maximised over the main window. The screen's area is given first, as
    // the main window's is: without a window manager maximising does nothing,
    // and a fixed size would leave most of a large screen unused.
    if (const QScreen* shownOn = screen())
        setGeometry(shownOn->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    updateZoom();
    updateControls();
}

// Defined here because the header only forward-declares PreviewFrame, and unique_ptr needs the
// full type to delete it.
ReportPreview::~ReportPreview() = default;

void ReportPreview::setFormats(const QList<ExportFormat>& formats, std::optional<ExportFormat> preselected)
{
    m_formats = formats;
    m_preselected = preselected;
    m_frame->saveButton()->setEnabled(!formats.isEmpty());
}

void ReportPreview::showPage(int index)
{
    // With no pages the clamp below would get an upper bound of -1, under its lower bound, which
    // std::clamp does not allow. Otherwise an index out of range lands on the nearest page: 99 in
    // a report of 5 pages gives index 4.
    if (pageCount() == 0)
        return;
    m_page = std::clamp(index, 0, pageCount() - 1);
    m_view->show(&m_document, m_page, m_zoom);
    m_scroll->verticalScrollBar()->setValue(0);
    updateControls();
}

void ReportPreview::setFitWidth(bool fitWidth)
{
    m_fitWidth = fitWidth;
    updateZoom();
}

void ReportPreview::updateZoom()
{
    // The scale depends on the window's size and the fit mode, so this runs again whenever either
    // changes; the current page is kept.
    m_zoom = m_frame->fitScale(m_document.setup.pageSize(), m_fitWidth, 0.1, 8.0);
    m_view->show(&m_document, m_page, m_zoom);
}

void ReportPreview::updateControls()
{
    m_frame->showPosition(m_page, pageCount());
}

bool ReportPreview::previewKey(const QKeyEvent& key)
{
    // Keypad keys carry KeypadModifier, so it is ignored; with Ctrl, Shift or Alt held the key is
    // left to the other handlers.
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    // An eighth of the window a press: a page is crossed in a few presses, never skipped over.
    const auto scroll = [](QScrollBar* bar, int direction) {
        // A window 800 pixels high moves 100 a press, unless the single step is larger. setValue()
        // stops at the ends, and the key still counts as taken there, so it does not start moving
        // the focus.
        bar->setValue(bar->value() + direction * std::max(bar->singleStep(), bar->pageStep() / 8));
        return true;
    };
    if (const std::optional<std::int64_t> page = PreviewFrame::pageForKey(key.key(), m_page, pageCount())) {
        showPage(int(*page));
        return true;
    }
    switch (key.key()) {
    case Qt::Key_Down:
        return scroll(m_scroll->verticalScrollBar(), 1);
    case Qt::Key_Up:
        return scroll(m_scroll->verticalScrollBar(), -1);
    case Qt::Key_Right:
        return scroll(m_scroll->horizontalScrollBar(), 1);
    case Qt::Key_Left:
        return scroll(m_scroll->horizontalScrollBar(), -1);
    default:
        return false;
    }
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Runs before the focused control sees the key, and true stops it there. A key not taken goes
    // on to the control, and may reach keyPressEvent() if the control ignores it.
    if (event->type() == QEvent::KeyPress && previewKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    // Keys the preview does not use keep their dialog meaning, such as Escape closing the window.
    if (!previewKey(*event))
        QDialog::keyPressEvent(event);
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    updateZoom();
}

void ReportPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The constructor measured a window not yet shown, so the scale is worked out again here.
    updateZoom();
}

namespace {

ReportPreview::ErrorHandler& defaultErrorHandler()
{
    // One handler shared by the whole program, built at the first call, so it does not depend on
    // the order in which static objects are initialised.
    static ReportPreview::ErrorHandler handler;
    return handler;
}

} // namespace

void ReportPreview::setDefaultErrorHandler(ErrorHandler handler)
{
    defaultErrorHandler() = std::move(handler);
}

void ReportPreview::fail(const QString& sentence, const QString& detail)
{
    const QString message = sentence + QStringLiteral("\r\n") + detail;
    // An empty function counts as not set: the window's own handler comes first, then the
    // installed one, then the message box.
    if (onError)
        onError(message);
    else if (defaultErrorHandler())
        defaultErrorHandler()(this, windowTitle(), message);
    else
        QMessageBox::critical(this, windowTitle(), message);
}

bool ReportPreview::save(const QString& path, ExportFormat format)
{
    // ReportError is caught ahead of its base std::exception, to show its QString message
    // directly. Rendering finishes before exportTo() starts, so a hook that throws leaves the file
    // untouched.
    try {
        exportTo(m_report.render(), path, format);
        return true;
    } catch (const ReportError& e) {
        fail(QStringLiteral("Não foi possível salvar o relatório."), e.message());
    } catch (const std::exception& e) {
        fail(QStringLiteral("Não foi possível salvar o relatório."), QString::fromUtf8(e.what()));
    }
    return false;
}

bool ReportPreview::print(QPrinter& printer)
{
    try {
        printDocument(m_report.render(), printer);
        return true;
    } catch (const ReportError& e) {
        fail(QStringLiteral("Não foi possível imprimir o relatório."), e.message());
    } catch (const std::exception& e) {
        fail(QStringLiteral("Não foi possível imprimir o relatório."), QString::fromUtf8(e.what()));
    }
    return false;
}

void ReportPreview::askSave()
{
    if (m_formats.isEmpty())
        return;
    QStringList filters;
    for (ExportFormat f : m_formats)
        filters << formatFilter(f);
    // A preselected format counts only when it is among those offered; otherwise the first one
    // starts. The list is not empty here, as front() requires.
    const ExportFormat start = m_preselected && m_formats.contains(*m_preselected) ? *m_preselected : m_formats.front();
    QString selected = formatFilter(start);
    // `selected` goes in as the starting filter and comes back as the one the user chose. An empty
    // path means the dialog was cancelled.
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Salvar relatório"),
        PreviewFrame::suggestedPath(m_document.title, QStringLiteral("relatorio"), formatSuffix(start)),
        filters.join(QStringLiteral(";;")), &selected);
    if (path.isEmpty())
        return;
    // The dialog returns the filter's text, so the format is found by comparing texts, and `start`
    // stays if none matches. A suffix that names no offered format is kept as part of the name,
    // with the chosen suffix added after it.
    ExportFormat format = start;
    for (ExportFormat f : m_formats)
        if (formatFilter(f) == selected)
            format = f;
    // A suffix that names another offered format wins; no suffix gets the chosen one's.
    if (auto named = formatForPath(path); named && m_formats.contains(*named))
        format = *named;
    else
        path += u'.' + formatSuffix(format);
    save(path, format);
}

void ReportPreview::askPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // An empty report would give a maximum of 0, below the minimum of 1.
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (dialog.exec() == QDialog::Accepted)
        print(printer);
}

void previewReport(Report& report, QWidget* parent, const QList<ExportFormat>& formats,
                   std::optional<ExportFormat> preselected, std::function<void(const QString&)> onError)
{
    // Rendered before the window is built. The formats and the error handler must be set before
    // exec(), which returns only when the window closes.
    ReportPreview preview(report, report.render(), parent);
    preview.setFormats(formats, preselected);
    preview.onError = std::move(onError);
    preview.exec();
}

} // namespace report
