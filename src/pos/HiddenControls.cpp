/*
 * Builds a hidden widget whose child controls are created with object names, so that code can find
 * a step's button by its name and click it. Each step given to the constructor is connected to its
 * function there, while a command added later comes back unconnected for the caller to wire.
 */
#include "pos/HiddenControls.h"

#include "pos/FaturaShared.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace fatura;

namespace pos {

HiddenControls::HiddenControls(const Steps& steps, QWidget* parent) : QWidget(parent)
{
    hide();
    m_footer = named(new QPlainTextEdit(this), QStringLiteral("Memo2"));
    m_footer->hide();
    auto* levels = named(new QComboBox(this), QStringLiteral("ComboBox1"));
    levels->hide();
    levels->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    levels->setCurrentIndex(0);
    auto* printing = named(new QComboBox(this), QStringLiteral("ComboBox4"));
    printing->hide();
    printing->addItems({QStringLiteral("Nao Imprimir"), QStringLiteral("Visualizar")});
    for (const auto& [name, run] : steps)
        connect(hiddenButton(name, this), &QPushButton::clicked, this, run);
}

QPushButton* HiddenControls::step(const QString& name) const
{
    // Null when no direct child button has that name. Buttons made by addCommand are found as
    // well.
    return findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
}

QPushButton* HiddenControls::addCommand(const QString& name)
{
    return hiddenButton(name, this);
}

void HiddenControls::showFooter(const QStringList& lines)
{
    m_footer->setPlainText(lines.join(u'\n'));
}

} // namespace pos
