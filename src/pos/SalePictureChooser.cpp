/*
 * Lets the user replace one stored picture and see the result at the size it is shown. localizar()
 * asks choosePicture for a file and hands it to salepictures::store(), which decodes, scales,
 * converts to JPEG and swaps the target file in one step; the preview changes only after that
 * succeeds. The limits in Setup::largest serve both the scaling and the preview label. Failures to
 * read, scale or write come back as text in StoreResult, for the window to show.
 */
#include "pos/SalePictureChooser.h"

#include "kit/HouseColours.h"
#include "kit/UnitBiblioteca.h"
#include "kit/uMensagem.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// a / b to the nearest whole number, halves upward (both positive).
int roundedRatio(qint64 a, qint64 b)
{
    // Adding half the divisor before dividing does the rounding: 1000 / 400 becomes 2400 / 800 =
    // 3, and 900 / 400 becomes 2200 / 800 = 2. The 64-bit arguments leave room for the doubling.
    return int((2 * a + b) / (2 * b));
}

QString readError(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::FileNotFoundError:
        return QStringLiteral("o arquivo não foi encontrado.");
    case QImageReader::DeviceError:
        return QStringLiteral("o arquivo não pôde ser lido.");
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("o formato da imagem não é reconhecido.");
    case QImageReader::InvalidDataError:
        return QStringLiteral("a imagem está danificada ou incompleta.");
    default:
        return QStringLiteral("a imagem não pôde ser lida.");
    }
}

salepictures::StoreResult failure(const QString& error)
{
    // ok stays false by default. The added sentence promises that the old picture is still there,
    // so this is only for failures before the target is replaced.
    salepictures::StoreResult result;
    result.error = error + QStringLiteral("\nA imagem anterior foi mantida.");
    return result;
}

} // namespace

namespace salepictures {

QString logoPath()
{
    return settingsPath(apppaths::imagesFolder(), QStringLiteral("vendas.jpg"));
}

QString pixPath()
{
    return settingsPath(apppaths::imagesFolder(), QStringLiteral("pix.jpg"));
}

QPixmap load(const QString& path)
{
    QPixmap picture;
    if (QFileInfo::exists(path))
        picture.load(path);
    return picture;
}

QSize fittedSize(const QSize& picture, const QSize& largest)
{
    const int w = picture.width();
    const int h = picture.height();
    const int maxW = largest.width();
    const int maxH = largest.height();
    if (w <= 0 || h <= 0 || maxW <= 0 || maxH <= 0)
        return QSize();

    QSize byWidth(w, h);
    // The ratio is at least 1 here because w is over maxW, so it can be divided by.
    if (w > maxW)
        byWidth = QSize(maxW, roundedRatio(h, roundedRatio(w, maxW)));
    QSize result = byWidth;
    if (h > maxH) {
        // 1000 x 600 into 300 x 200: the width's ratio is 3 and gives 300 x 200; the height's
        // ratio is also 3 and gives 333 x 200. 333 is over 300 while the first result fits, so 300
        // x 200 is taken.
        const QSize byHeight(roundedRatio(w, roundedRatio(h, maxH)), maxH);
        // The height's whole ratio can leave a wide picture far wider than its
        // place; the width's result is the better fit then.
        result = byHeight.width() > maxW && byWidth.height() <= maxH ? byWidth : byHeight;
    }
    // A very flat picture can round to nothing: 10000 x 3 into 100 x 100 has a ratio of 100 and a
    // height of 0, raised to 1 here. The clamp needs limits of at least 1, which the test at the
    // top ensures.
    return QSize(std::clamp(result.width(), 1, maxW), std::clamp(result.height(), 1, maxH));
}

StoreResult store(const QString& chosen, const QString& target, const QSize& largest)
{
    QImageReader reader(chosen);
    // Applies the orientation stored in the file, so the size measured below is that of the
    // upright picture.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return failure(QStringLiteral("Não foi possível abrir a imagem %1: %2")
                           .arg(QDir::toNativeSeparators(chosen), readError(reader.error())));

    const QSize size = fittedSize(image.size(), largest);
    // JPEG has no transparency: transparent parts become white, which keeps a QR code readable.
    const QImage scaled = ResizeGraphic(image, size.width(), size.height(), QImage::Format_RGB32);
    if (scaled.isNull())
        return failure(QStringLiteral("Não foi possível ajustar o tamanho da imagem %1.")
                           .arg(QDir::toNativeSeparators(chosen)));

    // Only %1 is filled here; each failure below puts its own reason in the %2 that is left.
    const QString cannotWrite = QStringLiteral("Não foi possível gravar a imagem em %1: %2")
                                    .arg(QDir::toNativeSeparators(target));
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        return failure(cannotWrite.arg(QStringLiteral("a pasta não pôde ser criada.")));

    // The new picture is written beside the old one and renamed over it only when complete.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return failure(cannotWrite.arg(file.errorString()));
    QImageWriter writer(&file, "jpg");
    writer.setQuality(90);
    if (!writer.write(scaled)) {
        // Marks the temporary file to be dropped, so a half-written picture cannot replace the
        // target.
        file.cancelWriting();
        return failure(cannotWrite.arg(writer.errorString()));
    }
    // Up to this call the target is untouched; a write error can still show up only here.
    if (!file.commit())
        return failure(cannotWrite.arg(file.errorString()));

    StoreResult result;
    result.ok = true;
    result.stored = scaled;
    return result;
}

} // namespace salepictures

SalePictureChooser::SalePictureChooser(const Setup& setup, QWidget* parent) : QDialog(parent), m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(QStringLiteral(".: Logo da empresa em vendas :."));
    setModal(true);
    // CustomizeWindowHint drops the default title bar buttons, so a close button is there only
    // when the setup asks for one.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (setup.closeGlyph)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    paintHouseBackground(this, houseColoursFor(this).background);

    choosePicture = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Localizar"), QString(), fileFilter());
    };

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("Image1"));
    // The same limits store() scales to, so a picture stored from here needs no shrinking.
    m_preview->setFixedSize(setup.largest);
    m_preview->setAlignment(Qt::AlignCenter);
    // The grey the guidance asks a logo's background to be, so its edges show here.
    paintHouseBackground(m_preview, QColor(128, 128, 128));
    layout->addWidget(m_preview, 0, Qt::AlignTop);

    auto* side = new QVBoxLayout;
    auto* title = new QLabel(setup.title, this);
    title->setObjectName(QStringLiteral("LabelTitulo"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    side->addWidget(title);
    side->addSpacing(8);
    int n = 0;
    for (const QString& line : setup.guidance) {
        auto* label = new QLabel(line, this);
        label->setObjectName(QStringLiteral("Label%1").arg(++n));
        side->addWidget(label);
    }
    side->addStretch(1);

    m_localizar = new QPushButton(QStringLiteral("Localizar"), this);
    m_localizar->setObjectName(QStringLiteral("BtLocalizar"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one from elsewhere in the window; both are switched off.
    m_localizar->setAutoDefault(false);
    m_confirmar = new QPushButton(QStringLiteral("Confirmar/Sair"), this);
    m_confirmar->setObjectName(QStringLiteral("BtConfirmar"));
    m_confirmar->setAutoDefault(false);
    side->addWidget(m_localizar);
    side->addWidget(m_confirmar);
    layout->addLayout(side);

    connect(m_localizar, &QPushButton::clicked, this, &SalePictureChooser::localizar);
    // The picture was already written by "Localizar"; closing only leaves.
    connect(m_confirmar, &QPushButton::clicked, this, &QDialog::accept);

    showPreview(salepictures::load(setup.target));
}

QString SalePictureChooser::fileFilter()
{
    return QStringLiteral("JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp)");
}

void SalePictureChooser::localizar()
{
    // An empty answer, or no choosePicture at all, changes nothing. After a failure the preview
    // keeps the earlier picture.
    const QString chosen = choosePicture ? choosePicture() : QString();
    if (chosen.isEmpty())
        return;
    const salepictures::StoreResult result = salepictures::store(chosen, m_setup.target, m_setup.largest);
    if (!result.ok) {
        ShowMessageDialog(result.error, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        return;
    }
    showPreview(QPixmap::fromImage(result.stored));
}

// Pictures are only made smaller here: a small one stays at its own size, centred, and a null
// pixmap empties the label.
void SalePictureChooser::showPreview(const QPixmap& picture)
{
    // An older file may be larger than the place; the preview shows it whole.
    if (!picture.isNull() && (picture.width() > m_preview->width() || picture.height() > m_preview->height()))
        m_preview->setPixmap(picture.scaled(m_preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_preview->setPixmap(picture);
}
