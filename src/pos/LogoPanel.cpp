/*
 * Stacks a centred picture and the command buttons added later in one vertical layout. The picture
 * is loaded from its stored path on every showLogo call, so a changed logo appears after calling
 * it again.
 */
#include "pos/LogoPanel.h"

#include "pos/CommandPages.h"
#include "pos/FaturaShared.h"
#include "pos/SalePictureChooser.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace fatura;

namespace pos {

LogoPanel::LogoPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PanelLogo"));
    setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    m_image = named(new QLabel(this), QStringLiteral("Image1"));
    m_image->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_image);
}

void LogoPanel::showLogo()
{
    m_image->setPixmap(salepictures::load(salepictures::logoPath()));
}

QPushButton* LogoPanel::addCommand(const FaturaCommand& command)
{
    QPushButton* b = newCommandButton(command, this);
    // The panel owns the button, so the returned pointer must not be deleted by the caller.
    layout()->addWidget(b);
    return b;
}

} // namespace pos
