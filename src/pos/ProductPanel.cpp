/*
 * Stacks one label over a row of command buttons; the label holds either a product's name or the
 * standing prompt, each overwriting the other.
 */
#include "pos/ProductPanel.h"

#include "pos/CommandPages.h"
#include "pos/FaturaShared.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace fatura;

namespace pos {

ProductPanel::ProductPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PanelProduto"));
    setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    m_product = named(new QLabel(this), QStringLiteral("Label18"));
    layout->addWidget(m_product);
    m_buttons = new QHBoxLayout;
    layout->addLayout(m_buttons);
    // The stretch goes in first, so the buttons addCommand appends gather at the right edge in
    // call order.
    m_buttons->addStretch(1);
}

const QString& ProductPanel::prompt()
{
    static const QString prompt = QStringLiteral("Digite Codigo,Referência ou nome ou (0)zero p/pesquisa");
    return prompt;
}

QString ProductPanel::product() const
{
    // After showPrompt this returns the prompt's text, not an empty string.
    return m_product->text();
}

void ProductPanel::showProduct(const QString& name)
{
    m_product->setText(name);
}

void ProductPanel::showPrompt()
{
    m_product->setText(prompt());
}

QPushButton* ProductPanel::addCommand(const FaturaCommand& command)
{
    QPushButton* b = newCommandButton(command, this);
    m_buttons->addWidget(b);
    return b;
}

} // namespace pos
