#pragma once

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QPushButton;

// The two pictures of the point of sale, kept in the pictures folder.
namespace salepictures {

QString logoPath(); // the store's logo on the billing screen, vendas.jpg
QString pixPath();  // the PIX QR code on the quick close, pix.jpg

// The picture at `path`, or a null pixmap when it is missing or unreadable:
// the screens showing it simply stay empty then.
QPixmap load(const QString& path);

// The size a picture is stored at so it fits `largest`. A side above its limit
// is divided by a whole ratio (width or height over the limit, rounded half
// up); when both sides are over, the height decides, unless that leaves the
// picture wider than its place. Never above the limits, never below 1 pixel.
QSize fittedSize(const QSize& picture, const QSize& largest);

struct StoreResult {
    bool ok = false;
    QString error;  // in Portuguese, for the user, when not ok
    QImage stored;  // the picture as written, when ok
};

// Reads `chosen`, scales it to fittedSize and writes it as a JPEG to `target`
// through a temporary file in the same folder renamed over the old one, so
// the old picture stays as it was unless the new one is written whole.
StoreResult store(const QString& chosen, const QString& target, const QSize& largest);

} // namespace salepictures

// The small window shared by the logo and PIX choosers: a preview of the
// current picture, a title, a few lines of guidance, "Localizar" to replace
// the picture with a chosen one and "Confirmar/Sair" to close.
class SalePictureChooser : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QString objectName;
        QString target;       // the file the picture is kept in
        QSize largest;        // the place it is shown in
        QString title;
        QStringList guidance;
        bool closeGlyph = false; // a close button in the window's title bar
    };

    SalePictureChooser(const Setup& setup, QWidget* parent = nullptr);

    // Asks for the picture to use; an empty text means the user cancelled.
    // The file dialog by default; tests put their own answer here.
    std::function<QString()> choosePicture;

    // The file-dialog filter offered by the default choosePicture.
    static QString fileFilter();

    QString target() const { return m_setup.target; }
    QSize largest() const { return m_setup.largest; }

    void localizar();

private:
    void showPreview(const QPixmap& picture);

    Setup m_setup;
    QLabel* m_preview = nullptr;
    QPushButton* m_localizar = nullptr;
    QPushButton* m_confirmar = nullptr;
};
