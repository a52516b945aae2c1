#include "pos/UnregisteredProductPanel.h"

#include "kit/FieldRules.h"
#include "pos/FaturaShared.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace fatura;

namespace pos {

UnregisteredProductPanel::UnregisteredProductPanel(Tell tell, QWidget* parent)
    : OverlayPanel(parent), m_tell(std::move(tell))
{
    setObjectName(QStringLiteral("Panel11"));
    setFrameShape(QFrame::Box);
    auto* unregistered = new QGridLayout(this);
    unregistered->addWidget(new QLabel(QStringLiteral("Produto não Cadastrado"), this), 0, 0, 1, 2);
    m_name = named(new QLineEdit(QStringLiteral("PRODUTO NAO CADASTRADO"), this), QStringLiteral("Edit5"));
    // The name typed is kept; one longer than a line's name is refused on "Confirmar".
    fieldrules::makeTextField(m_name, 39); // PedidoLine::Nome
    m_price = named(new QLineEdit(this), QStringLiteral("Edit6"));
    m_confirm = named(new QPushButton(QStringLiteral("Confirmar"), this), QStringLiteral("BtConfirma11"));
    // Enter on the button is handled here, so it never becomes the screen's default button.
    m_confirm->setAutoDefault(false);
    unregistered->addWidget(m_name, 1, 0, 1, 2);
    unregistered->addWidget(m_price, 2, 0);
    unregistered->addWidget(m_confirm, 2, 1);
    resize(420, 120);
    hide();
    connect(m_name, &QLineEdit::returnPressed, this, [this] { m_price->setFocus(); });
    connect(m_price, &QLineEdit::returnPressed, this, [this] { m_confirm->setFocus(); });
    connect(m_confirm, &QPushButton::clicked, this, &UnregisteredProductPanel::confirm);
    m_confirm->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &UnregisteredProductPanel::focusChanged);
}

void UnregisteredProductPanel::open()
{
    // The code stays in the code field; the panel gives the line its name and price.
    m_name->clear();
    m_price->setText(QStringLiteral("0"));
    const int over = parentWidget() ? parentWidget()->width() : width();
    move(std::max(0, (over - width()) / 2), 200);
    raise();
    show();
    m_name->setFocus();
}

void UnregisteredProductPanel::confirm()
{
    if (const QString r = fieldrules::refusal(m_name, QStringLiteral("Produto não Cadastrado")); !r.isEmpty()) {
        m_tell(r);
        m_name->setFocus();
        return;
    }
    const auto price = Currency::parse(m_price->text());
    if (!price || price->isNegative()) {
        m_tell(QStringLiteral("Valor do produto inválido: ") + m_price->text());
        m_price->setFocus();
        m_price->selectAll();
        return;
    }
    hide();
    emit confirmed(m_name->text(), *price);
}

void UnregisteredProductPanel::focusChanged(QWidget* old, QWidget* now)
{
    // Leaving the panel for another field of the screen gives it up.
    if (isHidden() || !old || !isAncestorOf(old))
        return;
    if (!now || now->window() != window() || isAncestorOf(now))
        return;
    hide();
    emit abandoned();
}

bool UnregisteredProductPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_confirm && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_confirm->click();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace pos
