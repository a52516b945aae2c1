/*
 * Builds the toolbar and scroll area of a page preview inside a dialog and wires the buttons to
 * callbacks the caller supplies. The code here stores no page number: the navigation buttons work
 * out their target from page() and pageCount() at the click, and showPosition() has to be told the
 * position to refresh the label and the buttons. Pages count from 0 in the code and from 1 on
 * screen. Scaling, key mapping and the suggested file name are helpers that only return a result
 * for the caller to apply.
 */
#include "platform/widgets/PreviewFrame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// SP_CustomBase as the icon means none, and the button shows its text. With a real icon only the
// icon is drawn, though the text stays set on the button.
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

PreviewFrame::PreviewFrame(QDialog* window, const Texts& texts, Actions actions)
{
    auto* bar = new QHBoxLayout;
    m_first = toolButton(window, "BtPrimeira", QStringLiteral("Primeira"), QStringLiteral("Primeira página (Home)"),
                         QStyle::SP_MediaSkipBackward);
    m_previous = toolButton(window, "BtAnterior", QStringLiteral("Anterior"), QStringLiteral("Página anterior (PgUp)"),
                            QStyle::SP_MediaSeekBackward);
    m_pageLabel = new QLabel(window);
    m_pageLabel->setObjectName(QStringLiteral("LbPagina"));
    m_pageLabel->setMinimumWidth(texts.pageLabelWidth);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_next = toolButton(window, "BtProxima", QStringLiteral("Próxima"), QStringLiteral("Próxima página (PgDn)"),
                        QStyle::SP_MediaSeekForward);
    m_last = toolButton(window, "BtUltima", QStringLiteral("Última"), QStringLiteral("Última página (End)"),
                        QStyle::SP_MediaSkipForward);
    auto* width = toolButton(window, "BtLarguraPagina", QStringLiteral("Largura da página"),
                             QStringLiteral("Ajusta a página à largura da janela"));
    auto* whole = toolButton(window, "BtPaginaInteira", QStringLiteral("Página inteira"),
                             QStringLiteral("Mostra a página inteira"));
    auto* print = toolButton(window, "BtImprimir", texts.print, texts.printTip);
    m_save = toolButton(window, "BtSalvar", texts.save, texts.saveTip);
    auto* close = toolButton(window, "BtFechar", QStringLiteral("Fechar"), QStringLiteral("Fecha a visualização (Esc)"));
    for (QWidget* w : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_pageLabel),
                       static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_last)})
        bar->addWidget(w);
    bar->addSpacing(16);
    bar->addWidget(width);
    bar->addWidget(whole);
    bar->addSpacing(16);
    bar->addWidget(print);
    bar->addWidget(m_save);
    bar->addStretch();
    bar->addWidget(close);

    m_scroll = new QScrollArea(window);
    m_scroll->setObjectName(QStringLiteral("AreaPagina"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    // Each lambda keeps its own copy of the actions, so it does not depend on the constructor's
    // parameter; with window as the context, the connections end with the dialog.
    QObject::connect(m_first, &QToolButton::clicked, window, [a = actions] { a.showPage(0); });
    QObject::connect(m_previous, &QToolButton::clicked, window, [a = actions] { a.showPage(a.page() - 1); });
    QObject::connect(m_next, &QToolButton::clicked, window, [a = actions] { a.showPage(a.page() + 1); });
    QObject::connect(m_last, &QToolButton::clicked, window, [a = actions] { a.showPage(a.pageCount() - 1); });
    QObject::connect(width, &QToolButton::clicked, window, [a = actions] { a.setFitWidth(true); });
    QObject::connect(whole, &QToolButton::clicked, window, [a = actions] { a.setFitWidth(false); });
    QObject::connect(print, &QToolButton::clicked, window, actions.print);
    QObject::connect(m_save, &QToolButton::clicked, window, actions.save);
    // QDialog answers Esc with reject() as well, so both ways of closing give the same result.
    QObject::connect(close, &QToolButton::clicked, window, &QDialog::reject);
}

void PreviewFrame::showPosition(std::int64_t page, std::int64_t count)
{
    // Page 0 of 3 reads "Página 1 de 3" with only next and last enabled; page 0 with a count of 0
    // leaves all four navigation buttons disabled.
    m_pageLabel->setText(count == 0 ? QStringLiteral("Sem páginas")
                                    : QStringLiteral("Página %1 de %2").arg(page + 1).arg(count));
    m_first->setEnabled(page > 0);
    m_previous->setEnabled(page > 0);
    m_next->setEnabled(page + 1 < count);
    m_last->setEnabled(page + 1 < count);
}

double PreviewFrame::fitScale(const QSizeF& page, bool fitWidth, double minimum, double maximum) const
{
    // Keeps 16 pixels of the viewport free in each direction. A viewport of 816 x 616 leaves 800 x
    // 600, so a 400 x 600 page scales to 2.0 by width or 1.0 when shown whole, before clamping.
    // The page needs a non-zero size, and std::clamp requires that minimum not exceed maximum.
    const QSize room = m_scroll->viewport()->size() - QSize(16, 16);
    double scale = room.width() / page.width();
    if (!fitWidth)
        scale = std::min(scale, room.height() / page.height());
    return std::clamp(scale, minimum, maximum);
}

// The number returned is not held to the valid range: PageUp on page 0 gives -1, as does End with
// a count of 0. An empty result means the key does not turn pages.
std::optional<std::int64_t> PreviewFrame::pageForKey(int key, std::int64_t page, std::int64_t count)
{
    switch (key) {
    case Qt::Key_PageDown:
        return page + 1;
    case Qt::Key_PageUp:
        return page - 1;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return count - 1;
    default:
        return std::nullopt;
    }
}

QString PreviewFrame::suggestedPath(const QString& title, const QString& fallback, const QString& suffix)
{
    QString base = title.isEmpty() ? fallback : title;
    // Replaces path separators and the other characters Windows refuses in file names, so a title
    // cannot add a folder to the path: "Nota 1/2" becomes "Nota 1_2".
    base.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder + u'/' + base + u'.' + suffix;
}
