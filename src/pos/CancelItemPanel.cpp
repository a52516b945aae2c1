#include "pos/CancelItemPanel.h"

#include "pos/FaturaShared.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace fatura;

namespace pos {

CancelItemPanel::CancelItemPanel(QWidget* parent) : OverlayPanel(parent)
{
    setObjectName(QStringLiteral("Panel4"));
    auto* cancel = new QGridLayout(this);
    cancel->addWidget(new QLabel(QStringLiteral("CANCELAR ITEM"), this), 0, 0, 1, 2);
    // Alt+S is "Sair" from anywhere on the screen: "Sim" takes its second letter.
    m_number = named(new QLineEdit(this), QStringLiteral("Edit16"));
    auto* yes = named(new QPushButton(QStringLiteral("S&im"), this), QStringLiteral("BtCancelaSim"));
    auto* no = named(new QPushButton(QStringLiteral("&Não"), this), QStringLiteral("BtCancelaNao"));
    cancel->addWidget(m_number, 1, 0, 1, 2);
    cancel->addWidget(yes, 2, 0);
    cancel->addWidget(no, 2, 1);
    setFrameShape(QFrame::Box);
    hide();
    connect(m_number, &QLineEdit::returnPressed, this, [yes] { yes->setFocus(); });
    connect(yes, &QPushButton::clicked, this, &CancelItemPanel::confirmed);
    connect(no, &QPushButton::clicked, this, &CancelItemPanel::refused);
}

void CancelItemPanel::open(const QRect& area, const QSize& bound)
{
    m_number->clear();
    adjustSize();
    const QSize size(std::max(width(), area.width()), std::max(height(), area.height()));
    setGeometry(QRect(area.topLeft(), size.boundedTo(bound)));
    raise();
    show();
    m_number->setFocus();
}

QString CancelItemPanel::number() const
{
    return m_number->text();
}

} // namespace pos
