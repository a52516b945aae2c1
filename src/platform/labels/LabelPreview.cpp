#include "platform/labels/LabelPreview.h"

#include <QFileDialog>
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

namespace labels {

// The page on screen, laid out when it is painted.
class SheetView : public QWidget {
public:
    SheetView(const Sheet& sheet, QWidget* parent) : QWidget(parent), m_sheet(sheet)
    {
        setObjectName(QStringLiteral("PaginaEtiquetas"));
    }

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
        if (m_page < 0 || m_page >= m_sheet.pageCount())
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(m_scale, m_scale);
        try {
            paintPage(painter, m_sheet, m_page);
        } catch (const std::exception& e) {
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

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& tip,
                        QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::TabFocus);
    if (icon != QStyle::SP_CustomBase) {
        b->setIcon(parent->style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    return b;
}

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

    auto* bar = new QHBoxLayout;
    m_first = toolButton(this, "BtPrimeira", QStringLiteral("Primeira"), QStringLiteral("Primeira página (Home)"),
                         QStyle::SP_MediaSkipBackward);
    m_previous = toolButton(this, "BtAnterior", QStringLiteral("Anterior"), QStringLiteral("Página anterior (PgUp)"),
                            QStyle::SP_MediaSeekBackward);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("LbPagina"));
    m_pageLabel->setMinimumWidth(140);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_next = toolButton(this, "BtProxima", QStringLiteral("Próxima"), QStringLiteral("Próxima página (PgDn)"),
                        QStyle::SP_MediaSeekForward);
    m_last = toolButton(this, "BtUltima", QStringLiteral("Última"), QStringLiteral("Última página (End)"),
                        QStyle::SP_MediaSkipForward);
    auto* width = toolButton(this, "BtLarguraPagina", QStringLiteral("Largura da página"),
                             QStringLiteral("Ajusta a página à largura da janela"));
    auto* whole = toolButton(this, "BtPaginaInteira", QStringLiteral("Página inteira"),
                             QStringLiteral("Mostra a página inteira"));
    auto* print = toolButton(this, "BtImprimir", QStringLiteral("&Imprimir"), QStringLiteral("Imprime as etiquetas (Alt+I)"));
    auto* save = toolButton(this, "BtSalvar", QStringLiteral("&Salvar PDF"), QStringLiteral("Salva as etiquetas num arquivo PDF (Alt+S)"));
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
    m_view = new SheetView(m_sheet, m_scroll);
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
    connect(print, &QToolButton::clicked, this, &LabelPreview::askPrint);
    connect(save, &QToolButton::clicked, this, &LabelPreview::askSave);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    resize(1000, 700);
    updateZoom();
    updateControls();
}

LabelPreview::~LabelPreview() = default;

void LabelPreview::showPage(std::int64_t index)
{
    if (pageCount() == 0)
        return;
    m_page = std::clamp<std::int64_t>(index, 0, pageCount() - 1);
    updateZoom();
    m_scroll->verticalScrollBar()->setValue(0);
    updateControls();
}

void LabelPreview::setFitWidth(bool fitWidth)
{
    m_fitWidth = fitWidth;
    updateZoom();
}

void LabelPreview::updateZoom()
{
    const QSizeF page = m_sheet.layout().page;
    const QSize room = m_scroll->viewport()->size() - QSize(16, 16);
    double scale = room.width() / page.width();
    if (!m_fitWidth)
        scale = std::min(scale, room.height() / page.height());
    // A small label is not blown up to fill a wide screen.
    scale = std::clamp(scale, 0.5, 12.0);
    m_view->show(m_page, scale);
}

void LabelPreview::updateControls()
{
    const std::int64_t count = pageCount();
    m_pageLabel->setText(count == 0 ? QStringLiteral("Sem páginas")
                                    : QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
}

void LabelPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        return;
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        showPage(pageCount() - 1);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void LabelPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    updateZoom();
}

void LabelPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    updateZoom();
}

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
    QString base = m_title.isEmpty() ? QStringLiteral("etiquetas") : m_title;
    base.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar etiquetas"), folder + u'/' + base + QStringLiteral(".pdf"),
                                                QStringLiteral("Arquivo PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    save(path);
}

void LabelPreview::askPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, int(std::min<std::int64_t>(pageCount(), 999999)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (printer.printRange() == QPrinter::PageRange)
        print(printer, printer.fromPage(), printer.toPage());
    else
        print(printer);
}

} // namespace labels
