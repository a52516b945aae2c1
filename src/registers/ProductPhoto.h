#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// Product and customer photos: the picture scaled to fit a fixed canvas,
// centred on white, written as JPEG of quality 90.
namespace productphoto {

inline constexpr QSize kProductCanvas{177, 221};
inline constexpr QSize kCustomerCanvas{193, 237};
inline constexpr int kQuality = 90;

inline const QString kNotAPicture = QStringLiteral("O arquivo selecionado não contém uma imagem válida.");

// Where a picture of this size lands on the canvas: scaled to the canvas's
// width, or to its height when that is what limits it (halves to even).
QRect placement(QSize picture, QSize canvas);

// The canvas with the picture drawn in its place; a null image for a picture
// without pixels.
QImage compose(const QImage& picture, QSize canvas);

// Reads the picture, composes it and writes the JPEG (the folder is made when
// missing, an existing file replaced). The error text, or nothing when written.
std::optional<QString> store(const QString& sourceFile, const QString& targetFile, QSize canvas);

// The message the register shows for a failure of store().
QString failureMessage(const QString& error);

// The photo file of a product: the pictures folder, the code trimmed, ".jpg".
QString productPhotoPath(const QString& code);

} // namespace productphoto
