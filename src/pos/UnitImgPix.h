#pragma once

#include "pos/SalePictureChooser.h"

// Chooses the PIX QR code shown on the quick close (pix.jpg).
class TFormImgPix : public SalePictureChooser {
    Q_OBJECT
public:
    static constexpr int kLargestWidth = 266;
    static constexpr int kLargestHeight = 266;

    explicit TFormImgPix(QWidget* parent = nullptr);
};
