#include "pos/ReceiptBox.h"

#include "kit/UnitBiblioteca.h"
#include "pos/FaturaShared.h"
#include "store/TabPedido.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace fatura;

namespace {

const QStringList& receiptFamilies()
{
    // Consolas where the store has it; any fixed-pitch face keeps the columns otherwise.
    static const QStringList families = {QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"),
                                         QStringLiteral("Liberation Mono"), QStringLiteral("monospace")};
    return families;
}

QFont receiptFont(int pointSize)
{
    QFont f;
    f.setFamilies(receiptFamilies());
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSize(std::max(pointSize, 1));
    return f;
}

QTextCharFormat receiptFormat(const QColor& colour, int size, bool bold)
{
    QTextCharFormat f;
    f.setFontFamilies(receiptFamilies());
    f.setFontStyleHint(QFont::TypeWriter);
    f.setFontFixedPitch(true);
    f.setForeground(colour);
    f.setFontPointSize(std::max(size, 1));
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

// A tab, then the widest line of an item (its figures): what must fit across the line box.
constexpr int kReceiptColumns = 4 + 66;
// Every line of an item in navy at one size, the figures as readable as the name.
const QColor kReceiptInk(0x00, 0x00, 0x80);
// The rule between items: set off from the text, yet visible on white.
const QColor kReceiptRule(0xA0, 0xA0, 0xA0);

// a × b / c rounded half up, for the positive sizes of the screen.
int roundedRatio(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return int((2 * a * b + c) / (2 * c));
}

} // namespace

namespace pos {

ReceiptBox::ReceiptBox(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PanelCupom"));
    setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    m_heading = named(new QTextEdit(this), QStringLiteral("RichEdit1"));
    m_items = named(new QTextEdit(this), QStringLiteral("RichEdit2"));
    for (auto* r : {m_heading, m_items}) {
        r->setReadOnly(true);
        r->setFocusPolicy(Qt::NoFocus);
    }
    layout->addWidget(m_heading, 1);
    layout->addWidget(m_items, 4);
}

std::pair<int, int> ReceiptBox::fontSizes(int panelWidth)
{
    const int w = std::max(panelWidth, 0);
    return {roundedRatio(7, w, 452), roundedRatio(9, w, 452)};
}

int ReceiptBox::fittedFont(int pointSize, int width)
{
    // The size the panel's width gives, lowered until a whole line of figures fits across.
    int size = std::max(pointSize, 1);
    while (size > 5 && QFontMetrics(receiptFont(size)).horizontalAdvance(QString(kReceiptColumns, u'-')) > width)
        --size;
    return size;
}

void ReceiptBox::fitToWidth()
{
    const auto [small, large] = fontSizes(width());
    const int lineWidth = m_items->viewport()->width() - 2 * int(m_items->document()->documentMargin());
    // The item lines are all at the large size; it is the one that must fit.
    m_large = fittedFont(large, lineWidth);
    m_small = std::min(small, m_large);
}

void ReceiptBox::style()
{
    setContentsMargins(8, 8, 8, 8);
    for (QTextEdit* box : {m_heading, m_items}) {
        box->setFrameShape(QFrame::NoFrame);
        box->setFont(receiptFont(m_small));
        // Receipt columns are laid out in characters: a line that wrapped would break them.
        box->setLineWrapMode(QTextEdit::NoWrap);
        box->setTabStopDistance(4 * QFontMetricsF(receiptFont(m_small)).horizontalAdvance(u' '));
    }
    m_heading->setTextColor(QColor(0x00, 0x00, 0x80));
    m_heading->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_heading->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_items->setTextColor(Qt::black);
    m_items->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_items->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void ReceiptBox::drawHeading()
{
    style();
    m_heading->setUpdatesEnabled(false);
    m_heading->clear();
    QTextCursor c(m_heading->document());
    const QColor navy(0x00, 0x00, 0x80);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("Venda de Mercadorias"), receiptFormat(navy, m_large, true));
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    c.insertBlock(left);
    // At the size of the item lines below, so the column titles stand over their figures.
    c.insertText(QStringLiteral("\tDescrição do Produto"), receiptFormat(navy, m_large, false));
    c.insertBlock(left);
    QTextCharFormat titles = receiptFormat(navy, m_large, false);
    titles.setFontUnderline(true);
    c.insertText(QStringLiteral("\tCodigo                    Qtd     Und    Vlr Unit.       Total"), titles);
    m_heading->setCurrentCharFormat(receiptFormat(navy, m_small, false));
    // The heading box is as tall as its three lines, so none of them is cut off.
    m_heading->document()->setDocumentMargin(2);
    const int height = int(std::ceil(m_heading->document()->size().height())) + 2 * m_heading->frameWidth();
    m_heading->setFixedHeight(height);
    m_heading->setUpdatesEnabled(true);
}

void ReceiptBox::showItems(const std::vector<ReceiptItem>& items)
{
    m_items->clear();
    for (const ReceiptItem& item : items)
        drawItem(*item.line, item.unitPrice, item.total);
}

void ReceiptBox::clearItems()
{
    m_items->clear();
}

void ReceiptBox::drawItem(const PedidoLine& line, Currency unitPrice, Currency total)
{
    // The printed amounts are those charged, so the lines add up to the total shown.
    QTextCursor c(m_items->document());
    c.movePosition(QTextCursor::End);
    const auto add = [&](const QString& text, const QColor& colour, int size, bool bold) {
        if (!m_items->document()->isEmpty())
            c.insertBlock();
        QTextBlockFormat b;
        b.setAlignment(Qt::AlignLeft);
        c.setBlockFormat(b);
        c.insertText(text, receiptFormat(colour, size, bold));
    };
    add(FormatRightAligned(QStringLiteral("000"), 0, std::int64_t(line.Linha)) + u'\t' + line.Nome.left(70),
        kReceiptInk, m_large, true);
    const QString totalText = money2(total) == QLatin1String("0,00")
        ? QString(12, u' ')
        : PadRight(FormatRightAligned(QStringLiteral("0.00"), 12, total), 12);
    add(u'\t' + PadRight(line.Codigo, 21) + PadRight(FormatRightAligned(QStringLiteral("0.000"), 12, line.Quantidade), 12) +
            QStringLiteral("  ") + PadRight(line.Ludra, 3) +
            PadRight(FormatRightAligned(QStringLiteral("0.00"), 12, unitPrice), 12) + totalText,
        kReceiptInk, m_large, false);
    add(u'\t' + QString(kReceiptColumns - 4, u'-'), kReceiptRule, m_large, false);
    m_items->moveCursor(QTextCursor::End);
    m_items->verticalScrollBar()->setValue(m_items->verticalScrollBar()->maximum());
    m_items->horizontalScrollBar()->setValue(0);
}

} // namespace pos
