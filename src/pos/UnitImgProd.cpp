/*
 * Configures the shared picture chooser for the store's logo and adds no behaviour of its own.
 */
#include "pos/UnitImgProd.h"

// The size is stated twice, by the constants and in the instruction text "266 x 458", so a change
// to one must be made in the other.
TFormImgProd::TFormImgProd(QWidget* parent)
    : SalePictureChooser({QStringLiteral("FormImgProd"),
                          salepictures::logoPath(),
                          QSize(kLargestWidth, kLargestHeight),
                          QStringLiteral("Imagem da Empresa"),
                          {QStringLiteral("Edite a sua logo de forma que fique"),
                           QStringLiteral("deve ser 266 x 458 (+/-)  "),
                           QStringLiteral("Cor do fundo (R128 G128 B128)"),
                           QStringLiteral("selecione no seu computador a"),
                           QStringLiteral(" a imagem a ser utilizada em venda")},
                          false},
                         parent)
{
}
