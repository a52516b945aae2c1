#pragma once

#include "pos/SalePictureChooser.h"

// Chooses the store's logo shown on the billing screen (vendas.jpg).
class TFormImgProd : public SalePictureChooser {
    Q_OBJECT
public:
    static constexpr int kLargestWidth = 266;
    static constexpr int kLargestHeight = 458;

    explicit TFormImgProd(QWidget* parent = nullptr);
};
