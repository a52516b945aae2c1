/*
 * Extends PartyForm into a customer register with a side panel for the photo, the balance and the
 * loyalty points. The panel follows the customer through overrides: refreshed() repaints it,
 * pick() takes a customer from the search window, and saved() writes a photo that was chosen
 * before the customer could be saved. That photo waits in m_pendingPhoto, which choosePhoto()
 * fills and saved() empties. The balance is read only on request, and the points are read again
 * after a redemption. The registration at the end remembers the last code shown, so that the next
 * opening starts from it.
 */
#include "registers/UnitCliente.h"

#include "foundation/UnitAcessos.h"
#include "kit/UnitBusca.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "registers/PointsRedemption.h"
#include "registers/ProductPhoto.h"
#include "registers/UnitPontos.h"
#include "store/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The letters after "&" are the Alt shortcuts: N, L and E here, with O, C and R taken by the side
// panel's buttons. A new caption needs a letter outside this set, or Alt would no longer point to
// one button.
const PartyButtons kButtons{"SpeedButton1", QStringLiteral("&Novo cliente"),     "SpeedButton2",
                            QStringLiteral("&Localizar cliente"), "SpeedButton3", QStringLiteral("&Excluir cliente"),
                            "SpeedButton6", "SpeedButton4", "SpeedButton8"};

QString photoFailure(const QString& error)
{
    return QStringLiteral("Não foi possível salvar a foto:\r\n") + error;
}

} // namespace

ClienteResult TFormCliente::run(const ClienteInput& input, const WindowContext& ctx, QWidget* parent)
{
    TFormCliente form(input, ctx, parent);
    form.exec();
    return form.result();
}

// Keeps ctx as a reference, so the context must outlive the form; run() meets this by staying in
// exec() until the form closes.
TFormCliente::TFormCliente(const ClienteInput& input, const WindowContext& ctx, QWidget* parent)
    : PartyForm(partyregister::customers(), QStringLiteral("Cadastro de clientes"), kButtons, ctx.main, parent),
      m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormCliente"));

    m_photo = named(new QLabel(this), "Image1");
    m_photo->setFixedSize(productphoto::kCustomerCanvas);
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setToolTip(QStringLiteral("Clique para selecionar a foto do cliente"));
    // A QLabel has no clicked signal, so its mouse release is caught in eventFilter(). The balance
    // value below works the same way.
    m_photo->installEventFilter(this);
    side()->addWidget(m_photo);
    auto* photoButton = houseButton("SpeedButton5", QStringLiteral("Selecionar f&oto (193 x 237)"));
    side()->addWidget(photoButton);

    auto* balanceRow = new QHBoxLayout;
    auto* balanceButton = houseButton("LabelSaldo", QStringLiteral("Saldo (&clique)"),
                                      QStringLiteral("Clique para consultar o saldo deste cliente"));
    m_balance = named(new QLabel(QStringLiteral("--"), this), "LabelValorSaldo");
    m_balance->setToolTip(balanceButton->toolTip());
    m_balance->setMinimumWidth(90);
    m_balance->installEventFilter(this);
    balanceRow->addWidget(balanceButton);
    balanceRow->addWidget(m_balance);
    side()->addLayout(balanceRow);

    auto* pointsRow = new QHBoxLayout;
    pointsRow->addWidget(new QLabel(QStringLiteral("Pontos Fidelidade"), this));
    m_points = named(new QLabel(this), "LabelPontos");
    m_points->setMinimumWidth(50);
    pointsRow->addWidget(m_points);
    auto* redeem = houseButton("SpeedButton7", QStringLiteral("&Resgatar"),
                               QStringLiteral("Resgatar pontos de fidelidade do cliente"));
    pointsRow->addWidget(redeem);
    side()->addLayout(pointsRow);
    side()->addStretch();

    finishTabOrder({photoButton, balanceButton, redeem});
    connect(photoButton, &QPushButton::clicked, this, &TFormCliente::choosePhoto);
    connect(balanceButton, &QPushButton::clicked, this, &TFormCliente::showBalance);
    connect(redeem, &QPushButton::clicked, this, &TFormCliente::redeemPoints);

    bool number = false;
    // Opening a customer comes last, because refreshed() writes to the side labels without
    // checking that they exist. " 42 " is trimmed and opens 42; "abc" leaves number false and
    // opens nothing.
    const int code = input.pickedCode.trimmed().toInt(&number);
    guarded(QStringLiteral("Não foi possível ler o cadastro de clientes."), [&] {
        if (number && code > 0)
            open(code);
    });
}

ClienteResult TFormCliente::result() const
{
    return {shown() ? QString::number(shown()->code()) : QString()};
}

QString TFormCliente::photoPath(int code)
{
    return QDir(apppaths::imagesFolder()).filePath(QStringLiteral("C%1.jpg").arg(code));
}

void TFormCliente::refreshed()
{
    // A balance belongs to the customer it was read for, so it goes back to "--" until
    // showBalance() is asked again.
    m_balance->setText(QStringLiteral("--"));
    // The row on the screen, a new one included.
    const bool any = mode() != Mode::None;
    // Without a customer the label stays blank; a row whose PONTOS is empty shows 0 instead.
    m_points->setText(any ? current().text(QStringLiteral("PONTOS")) : QString());
    if (m_points->text().isEmpty() && any)
        m_points->setText(QStringLiteral("0"));
    showPhoto(any ? photoPath(current().code()) : QString());
}

void TFormCliente::showPhoto(const QString& file)
{
    // Clearing first means that a missing or unreadable file leaves an empty frame, not the
    // previous picture.
    m_photo->clear();
    if (file.isEmpty() || !QFile::exists(file))
        return;
    const QPixmap picture(file);
    // The picture keeps its proportions inside the label: in 193 x 237, one of 386 x 400 becomes
    // 193 x 200.
    if (!picture.isNull())
        m_photo->setPixmap(picture.scaled(m_photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

std::optional<QString> TFormCliente::pick()
{
    return TFormBusca::pick(m_db, this);
}

// A customer being browsed already has a code to name the file, so the photo is stored at once. In
// the editing modes the choice only waits for saved().
void TFormCliente::choosePhoto()
{
    if (mode() == Mode::None) {
        refuse(nullptr, QStringLiteral("Pesquise ou cadastre um cliente antes de selecionar a foto."),
               MessageKind::Information);
        return;
    }
    QFileDialog dialog(this, QStringLiteral("Selecionar foto do cliente"), QString(),
                       QStringLiteral("Arquivos de imagem (*.jpg *.jpeg *.bmp *.png);;JPEG (*.jpg *.jpeg);;"
                                      "Bitmap (*.bmp);;PNG (*.png)"));
    dialog.setObjectName(QStringLiteral("DialogFoto"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();
    if (mode() == Mode::Browse) {
        // store() returns an error text on failure and nothing on success, so entering this branch
        // means the photo was not saved.
        if (const auto error = productphoto::store(file, photoPath(shown()->code()), productphoto::kCustomerCanvas)) {
            refuse(nullptr, photoFailure(*error), MessageKind::Error);
            return;
        }
        showPhoto(photoPath(shown()->code()));
        refuse(nullptr, QStringLiteral("Foto salva em 193 × 237 pixels."), MessageKind::Information);
        return;
    }
    // Written under the customer's code once the customer is saved.
    m_pendingPhoto = file;
    // Previews the chosen file itself, as nothing has been written under the customer's code yet.
    showPhoto(file);
    refuse(nullptr, QStringLiteral("Foto selecionada. Ela será gravada ao salvar o cliente."), MessageKind::Information);
}

void TFormCliente::saved()
{
    if (m_pendingPhoto.isEmpty() || !shown())
        return;
    // The pending path is taken out before writing and put back if that fails, so the next save
    // tries the same photo again.
    const QString file = std::exchange(m_pendingPhoto, QString());
    if (const auto error = productphoto::store(file, photoPath(shown()->code()), productphoto::kCustomerCanvas)) {
        m_pendingPhoto = file;
        refuse(nullptr, QStringLiteral("O cliente foi salvo, mas não foi possível gravar a foto:\r\n") + *error,
               MessageKind::Error);
        return;
    }
    showPhoto(photoPath(shown()->code()));
}

void TFormCliente::showBalance()
{
    // This value stays when no customer is shown.
    m_balance->setText(QStringLiteral("0,00"));
    if (!shown())
        return;
    guarded(QStringLiteral("Não foi possível consultar o saldo."),
            [this] { m_balance->setText(partyregister::balance(m_db, shown()->code()).format(2)); });
}

void TFormCliente::redeemPoints()
{
    // The supervisor's confirmation comes before any other check, and the same confirmation is
    // handed on to the redemption window.
    const std::optional<SupervisorConfirmation> confirmed = confirmOperation(m_db, 0, true, this);
    if (!confirmed) {
        refuse(nullptr, QStringLiteral("Usuário não autorizado."));
        return;
    }
    if (!shown()) {
        refuse(nullptr, QStringLiteral("Pesquise um cliente antes de resgatar os pontos."), MessageKind::Information);
        return;
    }
    const int code = shown()->code();
    TFormPontos::run({code, *confirmed}, m_ctx, this);
    // Points change elsewhere too: what is shown now is what is stored.
    guarded(QStringLiteral("Não foi possível ler os pontos do cliente."),
            [&] { m_points->setText(QString::number(pointsredemption::available(m_db, code))); });
}

bool TFormCliente::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the handling of the click here; every other event goes on to PartyForm.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_photo) {
            choosePhoto();
            return true;
        }
        if (watched == m_balance) {
            showBalance();
            return true;
        }
    }
    return PartyForm::eventFilter(watched, event);
}

void registerCustomerWindows()
{
    // The register opens again on the customer it showed last, from whichever window opens it.
    auto lastShown = std::make_shared<QString>();
    // The lambda holds the shared pointer by value, so the remembered code lives as long as the
    // registered entry and is shared by all its openings. Closing with no customer shown keeps the
    // earlier code.
    windowregistry::add(QStringLiteral("TFormCliente"), [lastShown](const WindowContext& ctx, QWidget* parent) {
        const ClienteResult result = TFormCliente::run({*lastShown}, ctx, parent);
        if (!result.pickedCode.isEmpty())
            *lastShown = result.pickedCode;
    });
}
