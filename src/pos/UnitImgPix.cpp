/*
 * Configures the shared picture chooser for the PIX QR code: the constructor passes the window
 * name, picture path, 266 x 266 size, title and instruction lines to SalePictureChooser and adds
 * no behaviour of its own.
 */
#include "pos/UnitImgPix.h"

TFormImgPix::TFormImgPix(QWidget* parent)
    : SalePictureChooser({QStringLiteral("FormImgPix"),
                          salepictures::pixPath(),
                          QSize(kLargestWidth, kLargestHeight),
                          QStringLiteral("Imagem do QrCode PIX"),
                          {QStringLiteral("Utilize o app do seu "),
                           QStringLiteral("banco para "),
                           QStringLiteral("gerar uma imagem do "),
                           QStringLiteral("QrCode do "),
                           QStringLiteral("seu pix ")},
                          true},
                         parent)
{
}
