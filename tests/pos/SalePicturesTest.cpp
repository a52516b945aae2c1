/*
 * Checks how a chosen picture is scaled, stored and previewed by the two chooser forms. The first
 * part calls salepictures::fittedSize directly with a table of sizes. The rest opens a real form
 * whose file dialog is replaced by a fixed answer, clicks its button, and then looks at the
 * pictures folder, the preview label and the messages shown. Both forms run through the same
 * success and failure cases, where a failure or a cancel must leave the earlier picture untouched.
 */
#include "pos/UnitImgPix.h"
#include "pos/UnitImgProd.h"

#include "store/AppPaths.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <functional>
#include <memory>
#include <ostream>

using namespace testing_support;

namespace {

// The size a picture is stored at

struct FitCase {
    const char* name;
    QSize largest;
    QSize picture;
    QSize stored;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside the struct; without
// it a failing case would be printed as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

class FittedSize : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedSize, FitsThePlace)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(salepictures::fittedSize(c.picture, c.largest), c.stored);
}

// The stored sizes expected from the real forms further down rest on the same limits, so a changed
// limit touches both tables.
const QSize kPix(266, 266);
const QSize kLogo(266, 458);

// The ratio is rounded to a whole number before it divides the other side. For 532 x 400 in 266 x
// 266 the height gives 400 / 266 = 1.5, taken as 2, and 532 / 2 = 266, so the shape may change.
// For 1000 x 300 the height's ratio is 1 and the width stays too large, so the width decides
// instead: 1000 / 266 is taken as 4 and 300 / 4 = 75. For 390 x 390 both ratios round to 1,
// nothing shrinks, and each side is cut to its limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, FittedSize,
    ::testing::Values(
        // Both sides over: the height's ratio decides.
        FitCase{"PixBothOver", kPix, {532, 400}, {266, 266}},
        FitCase{"PixTall", kPix, {400, 800}, {133, 266}},
        // A whole ratio of 1 leaves the other side as it was.
        FitCase{"PixSlightlyWide", kPix, {300, 200}, {266, 200}},
        FitCase{"LogoTall", kLogo, {200, 1000}, {100, 458}},
        FitCase{"WithinLimits", kLogo, {120, 80}, {120, 80}},
        FitCase{"ExactlyTheLimits", kLogo, {266, 458}, {266, 458}},
        // 399 / 266 = 1.5 and 101 / 2 = 50.5: halves go up.
        FitCase{"HalvesUp", kPix, {399, 101}, {266, 51}},
        // The height's ratio of 1 would keep 1000 pixels of width; the width's result fits.
        FitCase{"WidePictureNotLeftWide", kPix, {1000, 300}, {266, 75}},
        FitCase{"WideLogoKeepsItsShape", kLogo, {2000, 1000}, {266, 125}},
        // Neither rule fits on its own: the place bounds the picture.
        FitCase{"NeitherRuleFits", kPix, {390, 390}, {266, 266}},
        // 1 / 7 rounds to nothing; a picture keeps at least one pixel.
        FitCase{"ThinSideKeepsAPixel", kLogo, {1, 3000}, {1, 458}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// The chooser forms

using FormFactory = std::function<std::unique_ptr<SalePictureChooser>()>;

struct FormCase {
    const char* name;
    // A factory and not a finished form, because the cases are built when the tests are
    // registered, and a widget needs the application object and the test's own folders first.
    FormFactory make;
    const char* fileName;
};

void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.name;
}

FormCase logoForm()
{
    return {"Logo", [] { return std::unique_ptr<SalePictureChooser>(new TFormImgProd); }, "vendas.jpg"};
}

FormCase pixForm()
{
    return {"Pix", [] { return std::unique_ptr<SalePictureChooser>(new TFormImgPix); }, "pix.jpg"};
}

// Gives the chooser tests their picture files, a form with a scripted file dialog, and the helpers
// that read back the folder and the preview. The temporary directory and the message watcher come
// from StoreTest.
class ChooserTest : public StoreTest {
protected:

    QString images() const { return apppaths::imagesFolder(); }
    QString imagePath(const char* name) const { return QDir(images()).filePath(QString::fromLatin1(name)); }

    // A picture of the given size, left half red and right half blue; with
    // `transparentCorner` its top-left 10 x 10 is fully transparent.
    QString writePng(const QString& name, QSize size, bool transparentCorner = false)
    {
        // The format needs an alpha channel, or the transparent corner could not be written.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        {
            // The painter lives in its own block so that it has finished with the image before
            // save() reads it.
            QPainter p(&image);
            p.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
            if (transparentCorner) {
                // With the default mode, painting a transparent colour changes nothing; Source
                // replaces the pixels, alpha included.
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.fillRect(0, 0, 10, 10, Qt::transparent);
            }
        }
        const QString path = dir.file(name);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // An existing picture in the pictures folder; returns its bytes.
    QByteArray writeOldPicture(const QString& name)
    {
        // QImage::save does not create missing folders.
        QDir().mkpath(images());
        QImage old(40, 30, QImage::Format_RGB32);
        old.fill(Qt::green);
        const QString path = QDir(images()).filePath(name);
        EXPECT_TRUE(old.save(path, "JPG"));
        return readBytes(path);
    }

    static QByteArray readBytes(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty, so a comparison with a real picture's bytes
        // then fails as it should.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot is
    // also noticed.
    QStringList folderEntries() const { return QDir(images()).entryList(QDir::Files | QDir::Hidden); }

    std::unique_ptr<SalePictureChooser> open(const FormCase& c, const QString& answer)
    {
        auto form = c.make();
        // Done before show(), because the tests expect no messages from the watcher while this
        // form is open.
        watcher.ignore(form.get());
        // Takes the place of the file dialog; an empty answer means the user cancelled. It counts
        // through the fixture, so the form must not outlive the test body.
        form->choosePicture = [this, answer] {
            ++chooserCalls;
            return answer;
        };
        form->show();
        return form;
    }

    static void clickLocalizar(SalePictureChooser& form)
    {
        child<QPushButton>(form, "BtLocalizar")->click();
        // Lets events queued by the click run before the test looks at the result.
        QCoreApplication::processEvents();
    }

    static bool previewEmpty(SalePictureChooser& form)
    {
        return child<QLabel>(form, "Image1")->pixmap().isNull();
    }

    int chooserCalls = 0;
};

struct StoreCase {
    FormCase form;
    QSize picture;
    QSize stored;
};

void PrintTo(const StoreCase& c, std::ostream* os)
{
    *os << c.form.name << ' ' << c.picture.width() << 'x' << c.picture.height();
}

// ChooserTest also serves plain TEST_F cases, so the parameter is mixed in here and not in the
// base.
class GoodPicture : public ChooserTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(GoodPicture, BecomesAJpegInThePicturesFolderScaledToFit)
{
    const StoreCase& c = GetParam();
    const QString chosen = writePng(QStringLiteral("escolhida.png"), c.picture, true);
    auto form = open(c.form, chosen);
    // Nothing is stored yet, so a preview found after the click must come from the chosen file.
    ASSERT_TRUE(previewEmpty(*form));

    clickLocalizar(*form);

    EXPECT_EQ(chooserCalls, 1);
    EXPECT_TRUE(watcher.messages().isEmpty()) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(folderEntries(), QStringList{QString::fromLatin1(c.form.fileName)}) << "no temporary file is left";
    const QString stored = imagePath(c.form.fileName);
    EXPECT_EQ(form->target(), stored);
    QImageReader reader(stored);
    // The chosen file was a PNG, so this shows that it was encoded again and not just copied under
    // a .jpg name.
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), c.stored);

    // Stretched, not cropped: red on the left, blue on the right, and the
    // transparent corner white (JPEG keeps no transparency).
    const QColor left = image.pixelColor(image.width() / 4, image.height() / 2);
    // Samples lie in the middle of each half: at a stored width of 100 they are at 25 and 75, and
    // the colours meet at 50.
    const QColor right = image.pixelColor(image.width() * 3 / 4, image.height() / 2);
    const QColor corner = image.pixelColor(0, 0);
    // Bounds and not exact colours, because JPEG compression shifts them slightly.
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 60);
    EXPECT_GT(right.blue(), 200);
    EXPECT_LT(right.red(), 60);
    // The smallest channel must be high, which holds for white but not for the red around the
    // corner. Scaled from 200 x 1000, the 10 x 10 corner is still about 5 x 4 pixels, so pixel (0,
    // 0) lies inside it.
    EXPECT_GT(std::min({corner.red(), corner.green(), corner.blue()}), 200);

    EXPECT_EQ(child<QLabel>(*form, "Image1")->pixmap().size(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Forms, GoodPicture,
                         ::testing::Values(StoreCase{logoForm(), {200, 1000}, {100, 458}},
                                           StoreCase{pixForm(), {532, 400}, {266, 266}},
                                           StoreCase{pixForm(), {120, 80}, {120, 80}}),
                         [](const ::testing::TestParamInfo<StoreCase>& info) {
                             // The index keeps the names unique, as one form appears twice: Logo0,
                             // Pix1, Pix2.
                             return std::string(info.param.form.name) + std::to_string(info.index);
                         });

// Failures and cancelling leave the old picture

class OldPicture : public ChooserTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(OldPicture, BrokenFileLeavesTheOldPictureAndSaysWhy)
{
    const FormCase& c = GetParam();
    const QByteArray old = writeOldPicture(QString::fromLatin1(c.fileName));
    // The first 20 bytes of a valid PNG keep its signature, so the file looks like a picture and
    // fails only when it is decoded.
    QByteArray png = readBytes(writePng(QStringLiteral("boa.png"), {300, 300}));
    const QString broken = dir.file(QStringLiteral("quebrada.png"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png.left(20) + QByteArray(200, 'x')); // a PNG header over garbage
    f.close();

    auto form = open(c, broken);
    // The stored picture is already shown on opening, before any click.
    ASSERT_FALSE(previewEmpty(*form));
    const QImage shownBefore = child<QLabel>(*form, "Image1")->pixmap().toImage();
    clickLocalizar(*form);

    // Fatal, because first() below must not be called on an empty list.
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages().first().contains(QStringLiteral("Não foi possível abrir a imagem")))
        << watcher.messages().first().toStdString();
    EXPECT_TRUE(watcher.messages().first().contains(QStringLiteral("A imagem anterior foi mantida.")));
    // Comparing bytes also catches a picture that was decoded and saved again, which would look
    // the same.
    EXPECT_EQ(readBytes(imagePath(c.fileName)), old);
    EXPECT_EQ(folderEntries(), QStringList{QString::fromLatin1(c.fileName)});
    EXPECT_EQ(child<QLabel>(*form, "Image1")->pixmap().toImage(), shownBefore);
}

TEST_P(OldPicture, CancellingTheChooserChangesNothing)
{
    const FormCase& c = GetParam();
    const QByteArray old = writeOldPicture(QString::fromLatin1(c.fileName));

    auto form = open(c, QString());
    clickLocalizar(*form);

    EXPECT_EQ(chooserCalls, 1);
    EXPECT_TRUE(watcher.messages().isEmpty());
    EXPECT_EQ(readBytes(imagePath(c.fileName)), old);
    EXPECT_EQ(folderEntries(), QStringList{QString::fromLatin1(c.fileName)});
    EXPECT_FALSE(previewEmpty(*form));
}

INSTANTIATE_TEST_SUITE_P(Forms, OldPicture, ::testing::Values(logoForm(), pixForm()),
                         [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

TEST_F(ChooserTest, CancellingWithNoPictureCreatesNone)
{
    auto form = open(pixForm(), QString());
    clickLocalizar(*form);

    EXPECT_TRUE(watcher.messages().isEmpty());
    // Neither opening the form nor cancelling may create the folder.
    EXPECT_FALSE(QDir(images()).exists());
}

TEST_F(ChooserTest, UnwritableFolderIsReportedAndLeftAsItWas)
{
    // Something that is no folder stands where the pictures folder should be.
    QDir().mkpath(apppaths::settingsFolder());
    // A plain file under the folder's name makes creating the folder fail even for a user with
    // full rights.
    QFile blocker(images());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    const QString chosen = writePng(QStringLiteral("logo.png"), {100, 100});

    auto form = open(logoForm(), chosen);
    clickLocalizar(*form);

    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages().first().contains(QStringLiteral("Não foi possível gravar a imagem")))
        << watcher.messages().first().toStdString();
    // The form may not remove the obstacle to make room for its picture.
    EXPECT_EQ(readBytes(images()), QByteArray("not a folder"));
    EXPECT_TRUE(previewEmpty(*form));
}

TEST_F(ChooserTest, ReplacesTheExistingFileWhateverTheCaseOfItsName)
{
    // The form's own name for this file is pix.jpg. Where case matters in file names, saving under
    // that name would leave two pictures side by side.
    writeOldPicture(QStringLiteral("PIX.JPG"));
    const QString chosen = writePng(QStringLiteral("qr.png"), {100, 100});

    auto form = open(pixForm(), chosen);
    clickLocalizar(*form);

    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("PIX.JPG")});
    // The old picture was 40 x 30, so this size shows that the content was replaced while the name
    // stayed.
    EXPECT_EQ(QImage(imagePath("PIX.JPG")).size(), QSize(100, 100));
}

TEST_F(ChooserTest, BrokenCurrentPictureLeavesThePreviewEmpty)
{
    QDir().mkpath(images());
    QFile f(imagePath("vendas.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
    f.close();

    auto form = open(logoForm(), QString());

    EXPECT_TRUE(previewEmpty(*form));
    // An unreadable file loads as a null image, the same as no picture, and opening the form
    // reports nothing.
    EXPECT_TRUE(salepictures::load(salepictures::logoPath()).isNull());
    EXPECT_TRUE(watcher.messages().isEmpty());
}

} // namespace
