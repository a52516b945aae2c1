/*
 * Checks how a photo is fitted onto a white canvas and written as a JPEG, how a product's photo
 * path is built and what a failed store leaves behind. The fit is checked twice: as the rectangle
 * placement returns, and by measuring the dark area of the file store wrote. Each test works with
 * files in its own temporary folder.
 */
#include "registers/ProductPhoto.h"
#include "store/AppPaths.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <QColor>
#include <QFile>
#include <QImageReader>

using namespace testing_support;

namespace {

// Dark where the picture is, white around it; the JPEG's small ringing stays
// far from the half-way mark.
bool dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Both ends are inclusive, and -1 in both means no dark pixel was met.
struct Extent {
    int first = -1, last = -1;
};

// Walks one column from the top: the first dark pixel fixes the start and later ones push the end
// on, so a white gap between them would not show.
Extent darkRows(const QImage& image, int x)
{
    Extent e;
    for (int y = 0; y < image.height(); ++y)
        if (dark(image, x, y)) {
            if (e.first < 0)
                e.first = y;
            e.last = y;
        }
    return e;
}

Extent darkColumns(const QImage& image, int y)
{
    Extent e;
    for (int x = 0; x < image.width(); ++x)
        if (dark(image, x, y)) {
            if (e.first < 0)
                e.first = x;
            e.last = x;
        }
    return e;
}

TEST(ProductPhoto, PictureIsScaledAndCentredOnTheWrittenJpeg)
{
    // The picture is scaled until one side fills the canvas, then centred. For 300 x 100 on 177 x
    // 221 the factor is 177/300 = 0.59, so the height is 59 and the top is (221 - 59) / 2 = 81.
    const struct {
        const char* name;
        QSize picture;
        QSize canvas;
        QRect expected; // where the dark picture lands
    } cases[] = {
        {"wide", {300, 100}, productphoto::kProductCanvas, {0, 81, 177, 59}},
        {"tall", {100, 400}, productphoto::kProductCanvas, {61, 0, 55, 221}},
        {"exact size fills", {177, 221}, productphoto::kProductCanvas, {0, 0, 177, 221}},
        {"small pictures are enlarged", {10, 10}, productphoto::kProductCanvas, {0, 22, 177, 177}},
        {"customer canvas", {300, 100}, productphoto::kCustomerCanvas, {0, 86, 193, 64}},
        {"customer photo twice the canvas, no borders", {386, 474}, productphoto::kCustomerCanvas, {0, 0, 193, 237}},
        {"customer square photo, 22 white rows above and below", {100, 100}, productphoto::kCustomerCanvas,
         {0, 22, 193, 193}},
        {"customer wide photo, 96.5 rows round to even", {400, 200}, productphoto::kCustomerCanvas, {0, 70, 193, 96}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(productphoto::placement(c.picture, c.canvas), c.expected);

        TempDir dir;
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::black);
        const QString source = dir.file(QStringLiteral("in.png"));
        ASSERT_TRUE(picture.save(source));
        const QString target = dir.file(QStringLiteral("imagens/000012.jpg")); // the folder is made
        const auto error = productphoto::store(source, target, c.canvas);
        ASSERT_FALSE(error.has_value()) << error->toStdString();

        QImageReader reader(target);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        const QImage written = reader.read();
        // Must hold before pixels are read, because the sampling points below are taken from the
        // canvas coordinates.
        ASSERT_EQ(written.size(), c.canvas);
        // Sampled through the middle of the expected picture. For the first case rows 81 to 139
        // are dark, and bottom() is also 81 + 59 - 1 = 139.
        const Extent rows = darkRows(written, c.expected.center().x());
        EXPECT_EQ(rows.first, c.expected.top());
        EXPECT_EQ(rows.last, c.expected.bottom());
        const Extent cols = darkColumns(written, c.expected.center().y());
        EXPECT_EQ(cols.first, c.expected.left());
        EXPECT_EQ(cols.last, c.expected.right());
        // The smallest border above is 22 rows, so row 2 lies well away from the picture's edge.
        if (c.expected.top() > 0) {
            EXPECT_GT(qGray(written.pixel(c.expected.center().x(), 2)), 240) << "white above";
        }
    }
}

TEST(ProductPhoto, AProductFindsItsPhotoByItsTrimmedCode)
{
    TempDir dir;
    // The base folder is shared by the whole process, so the old one is captured before the change
    // and put back however the test ends.
    const auto restore = qScopeGuard([was = apppaths::baseFolder()] { apppaths::setBaseFolder(was); });
    apppaths::setBaseFolder(dir.file(QStringLiteral("loja")));
    EXPECT_EQ(productphoto::productPhotoPath(QStringLiteral(" 000012 ")), dir.file(QStringLiteral("loja/vdados/imagens/000012.jpg")));
}

TEST(ProductPhoto, QualityNinety)
{
    // A detailed picture: quality 90 lands between what 80 and 98 would write.
    TempDir dir;
    // Already the size of the product canvas, so no scaling alters the detail that makes the file
    // size depend on the quality.
    QImage picture(177, 221, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (y * 53) % 256));
    const QString source = dir.file(QStringLiteral("in.png"));
    ASSERT_TRUE(picture.save(source));
    ASSERT_FALSE(productphoto::store(source, dir.file(QStringLiteral("p.jpg")), productphoto::kProductCanvas));
    // Writes the same composed picture at a chosen quality, to compare its file size with what
    // store produced.
    const auto sizeAt = [&](int quality) {
        const QString f = dir.file(QStringLiteral("q%1.jpg").arg(quality));
        productphoto::compose(picture, productphoto::kProductCanvas).save(f, "jpeg", quality);
        return QFile(f).size();
    };
    EXPECT_EQ(QFile(dir.file(QStringLiteral("p.jpg"))).size(), sizeAt(90));
    // Shows that the size tells qualities apart, without which the equality above would prove
    // little.
    EXPECT_NE(sizeAt(90), sizeAt(80));
}

TEST(ProductPhoto, FailuresKeepThePhotoThatWasThere)
{
    TempDir dir;
    const QString target = dir.file(QStringLiteral("000012.jpg"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old photo");
    old.close();

    // The name ends in .jpg but the content is text, so the refusal has to come from reading the
    // file.
    const QString notAPicture = dir.file(QStringLiteral("notes.jpg"));
    QFile text(notAPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();

    EXPECT_EQ(productphoto::store(notAPicture, target, productphoto::kProductCanvas), productphoto::kNotAPicture);
    EXPECT_EQ(productphoto::store(dir.file(QStringLiteral("missing.jpg")), target, productphoto::kProductCanvas),
              productphoto::kNotAPicture);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old photo"));
    EXPECT_EQ(productphoto::failureMessage(QStringLiteral("x")), QStringLiteral("Não foi possível salvar a imagem:\r\nx"));
}

} // namespace
