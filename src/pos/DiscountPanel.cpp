/*
 * Asks for a discount percentage over the parent window and reports it as typed. Calling open()
 * shows the price and puts the focus on the percentage; the panel then ends by hiding itself and
 * emitting either calculated() or closed(). Nothing here parses or range-checks the text, so the
 * receiver must.
 */
#include "pos/DiscountPanel.h"

#include "pos/FaturaShared.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace fatura;

namespace pos {

DiscountPanel::DiscountPanel(QWidget* parent) : OverlayPanel(parent)
{
    setObjectName(QStringLiteral("Panel36"));
    setFrameShape(QFrame::Box);
    auto* discount = new QGridLayout(this);
    discount->addWidget(new QLabel(QStringLiteral("Desconto (%)"), this), 0, 0);
    m_close = named(new QPushButton(QStringLiteral("X"), this), QStringLiteral("BtFecha36"));
    discount->addWidget(m_close, 0, 1);
    m_price = named(new QLabel(this), QStringLiteral("Label36"));
    discount->addWidget(m_price, 1, 0, 1, 2);
    m_percent = named(new QLineEdit(QStringLiteral("0"), this), QStringLiteral("Edit8"));
    discount->addWidget(m_percent, 2, 0);
    auto* calculate = named(new QPushButton(QStringLiteral("Calcula"), this), QStringLiteral("BtCalcula"));
    discount->addWidget(calculate, 2, 1);
    resize(260, 110);
    hide();
    connect(m_percent, &QLineEdit::returnPressed, calculate, &QPushButton::click);
    connect(calculate, &QPushButton::clicked, this, [this] {
        hide();
        emit calculated(m_percent->text());
    });
    connect(m_close, &QPushButton::clicked, this, [this] {
        hide();
        emit closed();
    });
}

void DiscountPanel::open(const QString& price)
{
    m_price->setText(QStringLiteral("Valor R$ ") + price);
    const int over = parentWidget() ? parentWidget()->width() : width();
    // Centred across the parent: a 260-wide panel over a 1000-wide parent starts at x = 370. A
    // parent narrower than the panel gives 0, not a negative position.
    move(std::max(0, (over - width()) / 2), 230);
    raise();
    show();
    m_percent->setFocus();
    m_percent->selectAll();
}

void DiscountPanel::dismiss()
{
    // Goes through the button so that hiding and closed() happen exactly as on a click.
    m_close->click();
}

} // namespace pos
