#include "platform/report/ReportPreview.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace report {

// The page on screen.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("PaginaRelatorio")); }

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
        if (!m_document || m_page < 0 || m_page >= m_document->pageCount())
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(m_zoom, m_zoom);
        paintPage(painter, *m_document, m_page);
    }

private:
    const Document* m_document = nullptr;
    int m_page = 0;
    double m_zoom = 1;
};

namespace {

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& tip,
                        QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
    // Reached by Tab too; the page keys work wherever the focus is.
    b->setFocusPolicy(Qt::TabFocus);
    if (icon != QStyle::SP_CustomBase) {
        b->setIcon(parent->style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    return b;
}

} // namespace

ReportPreview::ReportPreview(Report& report, Document document, QWidget* parent)
    : QDialog(parent), m_report(report), m_document(std::move(document))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(m_document.title.isEmpty() ? QStringLiteral("Visualização do relatório") : m_document.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto* bar = new QHBoxLayout;
    m_first = toolButton(this, "BtPrimeira", QStringLiteral("Primeira"), QStringLiteral("Primeira página (Home)"),
                         QStyle::SP_MediaSkipBackward);
    m_previous = toolButton(this, "BtAnterior", QStringLiteral("Anterior"), QStringLiteral("Página anterior (PgUp)"),
                            QStyle::SP_MediaSeekBackward);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("LbPagina"));
    m_pageLabel->setMinimumWidth(120);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_next = toolButton(this, "BtProxima", QStringLiteral("Próxima"), QStringLiteral("Próxima página (PgDn)"),
                        QStyle::SP_MediaSeekForward);
    m_last = toolButton(this, "BtUltima", QStringLiteral("Última"), QStringLiteral("Última página (End)"),
                        QStyle::SP_MediaSkipForward);
    auto* width = toolButton(this, "BtLarguraPagina", QStringLiteral("Largura da página"),
                             QStringLiteral("Ajusta a página à largura da janela"));
    auto* whole = toolButton(this, "BtPaginaInteira", QStringLiteral("Página inteira"),
                             QStringLiteral("Mostra a página inteira"));
    auto* print = toolButton(this, "BtImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprime o relatório"));
    auto* save = toolButton(this, "BtSalvar", QStringLiteral("Salvar"), QStringLiteral("Salva o relatório num arquivo"));
    auto* close = toolButton(this, "BtFechar", QStringLiteral("Fechar"), QStringLiteral("Fecha a visualização (Esc)"));
    for (QWidget* w : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_pageLabel),
                       static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_last)})
        bar->addWidget(w);
    bar->addSpacing(16);
    bar->addWidget(width);
    bar->addWidget(whole);
    bar->addSpacing(16);
    bar->addWidget(print);
    bar->addWidget(save);
    bar->addStretch();
    bar->addWidget(close);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("AreaPagina"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(width, &QToolButton::clicked, this, [this] { setFitWidth(true); });
    connect(whole, &QToolButton::clicked, this, [this] { setFitWidth(false); });
    connect(print, &QToolButton::clicked, this, &ReportPreview::askPrint);
    connect(save, &QToolButton::clicked, this, &ReportPreview::askSave);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    // The buttons would take the arrows to move between themselves, leaving
    // the part of a page below the window out of the keyboard's reach.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);

    resize(1000, 760);
    updateZoom();
    updateControls();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::setFormats(const QList<ExportFormat>& formats, std::optional<ExportFormat> preselected)
{
    m_formats = formats;
    m_preselected = preselected;
    if (auto* save = findChild<QToolButton*>(QStringLiteral("BtSalvar")))
        save->setEnabled(!formats.isEmpty());
}

void ReportPreview::showPage(int index)
{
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
    const QSizeF page = m_document.setup.pageSize();
    const QSize room = m_scroll->viewport()->size() - QSize(16, 16);
    double zoom = room.width() / page.width();
    if (!m_fitWidth)
        zoom = std::min(zoom, room.height() / page.height());
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    m_view->show(&m_document, m_page, m_zoom);
}

void ReportPreview::updateControls()
{
    const int count = pageCount();
    m_pageLabel->setText(count == 0 ? QStringLiteral("Sem páginas")
                                    : QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
}

bool ReportPreview::previewKey(const QKeyEvent& key)
{
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    // An eighth of the window a press: a page is crossed in a few presses, never skipped over.
    const auto scroll = [](QScrollBar* bar, int direction) {
        bar->setValue(bar->value() + direction * std::max(bar->singleStep(), bar->pageStep() / 8));
        return true;
    };
    switch (key.key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        return true;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        return true;
    case Qt::Key_Home:
        showPage(0);
        return true;
    case Qt::Key_End:
        showPage(pageCount() - 1);
        return true;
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
    if (event->type() == QEvent::KeyPress && previewKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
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
    updateZoom();
}

namespace {

ReportPreview::ErrorHandler& defaultErrorHandler()
{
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
    if (onError)
        onError(message);
    else if (defaultErrorHandler())
        defaultErrorHandler()(this, windowTitle(), message);
    else
        QMessageBox::critical(this, windowTitle(), message);
}

bool ReportPreview::save(const QString& path, ExportFormat format)
{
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
    const ExportFormat start = m_preselected && m_formats.contains(*m_preselected) ? *m_preselected : m_formats.front();
    QString selected = formatFilter(start);
    QString base = m_document.title.isEmpty() ? QStringLiteral("relatorio") : m_document.title;
    base.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar relatório"),
                                                folder + u'/' + base + u'.' + formatSuffix(start), filters.join(QStringLiteral(";;")),
                                                &selected);
    if (path.isEmpty())
        return;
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
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (dialog.exec() == QDialog::Accepted)
        print(printer);
}

void previewReport(Report& report, QWidget* parent, const QList<ExportFormat>& formats,
                   std::optional<ExportFormat> preselected, std::function<void(const QString&)> onError)
{
    ReportPreview preview(report, report.render(), parent);
    preview.setFormats(formats, preselected);
    preview.onError = std::move(onError);
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

} // namespace report
