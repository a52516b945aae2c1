/*
 * Fits a picture onto a fixed white canvas and saves it as a JPEG. The work runs from store, which
 * reads the file, through compose, which draws it, to placement, which does the arithmetic. Errors
 * travel back as text, and an empty optional means success.
 */
#include "registers/ProductPhoto.h"

#include "store/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <cmath>

namespace productphoto {

// On the 177 x 221 canvas, a 400 x 300 picture scales by 0.4425 to 177 x 133 at (0, 44). A 100 x
// 400 one would be 708 high by width, so height decides: 55 x 221 at (61, 0).
QRect placement(QSize picture, QSize canvas)
{
    if (picture.width() < 1 || picture.height() < 1)
        return {};
    double s = double(canvas.width()) / picture.width();
    if (picture.height() * s > canvas.height())
        s = double(canvas.height()) / picture.height();
    // nearbyint rounds halves to the even neighbour.
    const int w = int(std::nearbyint(picture.width() * s));
    const int h = int(std::nearbyint(picture.height() * s));
    return QRect((canvas.width() - w) / 2, (canvas.height() - h) / 2, w, h);
}

QImage compose(const QImage& picture, QSize canvas)
{
    const QRect target = placement(picture.size(), canvas);
    // Also catches very thin pictures: 1000 x 1 scales to a height of 0.177, which rounds to 0.
    if (target.isEmpty())
        return {};
    QImage out(canvas, QImage::Format_RGB888);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    painter.end();
    return out;
}

std::optional<QString> store(const QString& sourceFile, const QString& targetFile, QSize canvas)
{
    QImageReader reader(sourceFile);
    // Applies the orientation stored in the file, and must be set before read().
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return kNotAPicture;
    const QImage composed = compose(picture, canvas);
    if (composed.isNull())
        return kNotAPicture;
    const QString folder = QFileInfo(targetFile).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(folder));
    // Written beside and renamed over the old one: a failed write leaves the
    // photo that was there.
    QSaveFile file(targetFile);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(kQuality);
    if (!writer.write(composed))
        return writer.errorString();
    // Until commit() the target is untouched; the earlier returns drop the temporary file.
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

QString failureMessage(const QString& error)
{
    return QStringLiteral("Não foi possível salvar a imagem:\r\n") + error;
}

QString productPhotoPath(const QString& code)
{
    return QDir(apppaths::imagesFolder()).filePath(code.trimmed() + QStringLiteral(".jpg"));
}

} // namespace productphoto
