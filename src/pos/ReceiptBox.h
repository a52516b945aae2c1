#pragma once

#include "platform/money/Currency.h"
#include "pos/SaleDesk.h"

#include <QFrame>

#include <utility>
#include <vector>

class QTextEdit;
struct PedidoLine;

namespace pos {

// The receipt box of the billing screen: the heading (RichEdit1) and the sale's
// items as they will be printed (RichEdit2), at sizes that follow the panel's width.
class ReceiptBox : public QFrame {
    Q_OBJECT
public:
    explicit ReceiptBox(QWidget* parent);

    // Small and large font sizes for a panel width.
    static std::pair<int, int> fontSizes(int panelWidth);
    // The largest size not above pointSize at which an item's line of figures fits `width` pixels.
    static int fittedFont(int pointSize, int width);

    // Takes the sizes from the panel's width now; drawn at the next redraw.
    void fitToWidth();
    // The heading, at the sizes in force; the items stay as they are.
    void drawHeading();
    // The items, replacing those shown.
    void showItems(const std::vector<ReceiptItem>& items);
    // No item shown.
    void clearItems();

private:
    void style();
    void drawItem(const PedidoLine& line, Currency unitPrice, Currency total);

    QTextEdit* m_heading = nullptr; // RichEdit1
    QTextEdit* m_items = nullptr;   // RichEdit2
    int m_large = 9;
    int m_small = 7;
};

} // namespace pos
