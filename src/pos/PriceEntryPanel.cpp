/*
 * Asks for one price in a panel laid over its parent and hands it back by signal. open() empties
 * the field, places the panel and gives it the focus; Enter and the button both end in confirm().
 * A refused price goes to the m_tell callback and leaves the panel open for another try.
 */
#include "pos/PriceEntryPanel.h"

#include "pos/FaturaShared.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace fatura;

namespace pos {

PriceEntryPanel::PriceEntryPanel(Tell tell, QWidget* parent) : OverlayPanel(parent), m_tell(std::move(tell))
{
    setObjectName(QStringLiteral("Panel38"));
    setFrameShape(QFrame::Box);
    auto* valuePanel = new QGridLayout(this);
    valuePanel->setContentsMargins(12, 10, 12, 12);
    auto* valueTitle = new QLabel(QStringLiteral("INFORME O VALOR DO PRODUTO"), this);
    QFont titleFont = valueTitle->font();
    titleFont.setBold(true);
    valueTitle->setFont(titleFont);
    valuePanel->addWidget(valueTitle, 0, 0, 1, 2);
    m_price = named(new QLineEdit(this), QStringLiteral("Edit9"));
    m_price->setAlignment(Qt::AlignRight);
    auto* confirmButton = named(new QPushButton(QStringLiteral("Confirmar"), this), QStringLiteral("BtConfirma38"));
    // In a dialog, an auto-default button is also clicked by Enter in the field, which would run
    // confirm() a second time.
    confirmButton->setAutoDefault(false);
    valuePanel->addWidget(m_price, 1, 0);
    valuePanel->addWidget(confirmButton, 1, 1);
    valuePanel->setColumnStretch(0, 1);
    hide();
    // Quantities and prices keep the keys typed: the one number reader takes
    // "1.234,56" and "1234,56" alike, and a lone point as the decimal point.
    connect(m_price, &QLineEdit::returnPressed, this, &PriceEntryPanel::confirm);
    connect(confirmButton, &QPushButton::clicked, this, &PriceEntryPanel::confirm);
}

void PriceEntryPanel::open()
{
    m_price->clear();
    // Sized by its own layout and kept inside the screen whatever its size.
    adjustSize();
    const QSize over = parentWidget() ? parentWidget()->size() : size();
    const QSize bounded = size().boundedTo(over);
    // Centred across, a third of the free height down: a 300 x 100 panel over 800 x 600 lands at
    // 250, 166.
    setGeometry(QRect(QPoint(std::max(0, (over.width() - bounded.width()) / 2),
                             std::max(0, (over.height() - bounded.height()) / 3)),
                      bounded));
    raise();
    show();
    m_price->setFocus();
}

void PriceEntryPanel::confirm()
{
    const std::optional<Currency> price = Currency::parse(m_price->text());
    if (!price || price->isNegative()) {
        m_tell(QStringLiteral("Valor inválido: ") + m_price->text());
        m_price->setFocus();
        m_price->selectAll();
        return;
    }
    // The field is rewritten in money2's format first, because the signal carries the field's
    // text, not the Currency. Hiding before the signal lets the receiver move the focus with the
    // panel already gone.
    m_price->setText(money2(*price));
    hide();
    emit confirmed(m_price->text());
}

} // namespace pos
