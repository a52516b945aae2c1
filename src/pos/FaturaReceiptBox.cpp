#include "pos/UnitFatura.h"

#include "foundation/TabPedido.h"
#include "foundation/UnitBiblioteca.h"
#include "foundation/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "pos/FaturaShared.h"
#include "pos/SaleArithmetic.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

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

} // namespace

void TFormFatura::styleReceiptPanels()
{
    m_receiptPanel->setContentsMargins(8, 8, 8, 8);
    for (QTextEdit* box : {RichEdit1, RichEdit2}) {
        box->setFrameShape(QFrame::NoFrame);
        box->setFont(receiptFont(ReceiptFontSmall));
        // Receipt columns are laid out in characters: a line that wrapped would break them.
        box->setLineWrapMode(QTextEdit::NoWrap);
        box->setTabStopDistance(4 * QFontMetricsF(receiptFont(ReceiptFontSmall)).horizontalAdvance(u' '));
    }
    RichEdit1->setTextColor(QColor(0x00, 0x00, 0x80));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit2->setTextColor(Qt::black);
    RichEdit2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit2->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, Qt::white);
        e->setPalette(p);
    }
}

void TFormFatura::drawReceiptHeading()
{
    RichEdit1->setUpdatesEnabled(false);
    RichEdit1->clear();
    QTextCursor c(RichEdit1->document());
    const QColor navy(0x00, 0x00, 0x80);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("Venda de Mercadorias"), receiptFormat(navy, ReceiptFontLarge, true));
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    c.insertBlock(left);
    // At the size of the item lines below, so the column titles stand over their figures.
    c.insertText(QStringLiteral("\tDescrição do Produto"), receiptFormat(navy, ReceiptFontLarge, false));
    c.insertBlock(left);
    QTextCharFormat titles = receiptFormat(navy, ReceiptFontLarge, false);
    titles.setFontUnderline(true);
    c.insertText(QStringLiteral("\tCodigo                    Qtd     Und    Vlr Unit.       Total"), titles);
    RichEdit1->setCurrentCharFormat(receiptFormat(navy, ReceiptFontSmall, false));
    // The heading box is as tall as its three lines, so none of them is cut off.
    RichEdit1->document()->setDocumentMargin(2);
    const int height = int(std::ceil(RichEdit1->document()->size().height())) + 2 * RichEdit1->frameWidth();
    RichEdit1->setFixedHeight(height);
    RichEdit1->setUpdatesEnabled(true);
}

void TFormFatura::redrawReceipt()
{
    styleReceiptPanels();
    drawReceiptHeading();
    if (m_sale.isEmpty())
        return;
    std::vector<pos::ReceiptItem> items;
    try {
        items = m_desk.receiptItems();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao somar a venda."), e, this);
        return;
    }
    RichEdit2->clear();
    for (const pos::ReceiptItem& item : items)
        drawReceiptItem(*item.line, item.unitPrice, item.total);
}

int TFormFatura::fittedReceiptFont(int pointSize, int width)
{
    // The size the panel's width gives, lowered until a whole line of figures fits across.
    int size = std::max(pointSize, 1);
    while (size > 5 && QFontMetrics(receiptFont(size)).horizontalAdvance(QString(kReceiptColumns, u'-')) > width)
        --size;
    return size;
}

void TFormFatura::drawReceiptItem(const PedidoLine& line, Currency unitPrice, Currency total)
{
    // The printed amounts are those charged, so the lines add up to the total shown.
    QTextCursor c(RichEdit2->document());
    c.movePosition(QTextCursor::End);
    const auto add = [&](const QString& text, const QColor& colour, int size, bool bold) {
        if (!RichEdit2->document()->isEmpty())
            c.insertBlock();
        QTextBlockFormat b;
        b.setAlignment(Qt::AlignLeft);
        c.setBlockFormat(b);
        c.insertText(text, receiptFormat(colour, size, bold));
    };
    add(FormatRightAligned(QStringLiteral("000"), 0, std::int64_t(line.Linha)) + u'\t' + line.Nome.left(70),
        kReceiptInk, ReceiptFontLarge, true);
    const QString totalText = money2(total) == QLatin1String("0,00")
        ? QString(12, u' ')
        : PadRight(FormatRightAligned(QStringLiteral("0.00"), 12, total), 12);
    add(u'\t' + PadRight(line.Codigo, 21) + PadRight(FormatRightAligned(QStringLiteral("0.000"), 12, line.Quantidade), 12) +
            QStringLiteral("  ") + PadRight(line.Ludra, 3) +
            PadRight(FormatRightAligned(QStringLiteral("0.00"), 12, unitPrice), 12) + totalText,
        kReceiptInk, ReceiptFontLarge, false);
    add(u'\t' + QString(kReceiptColumns - 4, u'-'), kReceiptRule, ReceiptFontLarge, false);
    RichEdit2->moveCursor(QTextCursor::End);
    RichEdit2->verticalScrollBar()->setValue(RichEdit2->verticalScrollBar()->maximum());
    RichEdit2->horizontalScrollBar()->setValue(0);
}
