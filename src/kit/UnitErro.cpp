/*
 * Builds the modal dialog shown when the database connection fails. The constructor stacks a
 * heading, the server address, the hints that hintsFor() picks for the problem and, when there is
 * one, the engine's message. The two buttons only close the dialog with a result, so connecting
 * again is up to whoever shows it.
 */
#include "kit/UnitErro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Unreachable leaves the switch and gets the network hints after it, so a problem added without a
// case of its own would get them too.
QStringList hintsFor(TFormErro::Problem problem)
{
    switch (problem) {
    case TFormErro::Problem::LoginRefused:
        return {QStringLiteral("O servidor recusou o usuário ou a senha do banco de dados."),
                QStringLiteral("Confira a senha do banco de dados na segunda linha do arquivo Instalacao.ini "
                               "deste computador."),
                QStringLiteral("Corrija a senha e abra o programa novamente.")};
    case TFormErro::Problem::OpenFailed:
        return {QStringLiteral("O servidor respondeu, mas não abriu o banco de dados."),
                QStringLiteral("Verifique se o banco de dados existe no servidor, na pasta informada abaixo."),
                QStringLiteral("Se esse computador for o servidor click em Conectar")};
    case TFormErro::Problem::Unreachable:
        break;
    }
    return {QStringLiteral("Verificar se o computador esta conectado a rede local "),
            QStringLiteral("Se esse computador for o servidor click em Conectar"),
            QStringLiteral("Se for um terminal aborte e verifique as conexão /hub e tente novamente")};
}

} // namespace

TFormErro::TFormErro(const QString& serverAddress, Problem problem, const QString& engineMessage, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormErro"));
    setWindowTitle(QStringLiteral(".: Problema da Conexão :."));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Erro ao Conectar com o servidor"), this);
    heading->setObjectName(QStringLiteral("LabelTitulo"));
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    heading->setFont(f);
    layout->addWidget(heading);

    auto* address = new QLabel(QStringLiteral("IP do servidor : ") + serverAddress, this);
    address->setObjectName(QStringLiteral("LabelIP"));
    layout->addWidget(address);

    // Numbers the labels' object names from 1: three hints become LabelDica1 to LabelDica3.
    int n = 1;
    for (const QString& hint : hintsFor(problem)) {
        auto* l = new QLabel(hint, this);
        l->setObjectName(QStringLiteral("LabelDica%1").arg(n++));
        l->setWordWrap(true);
        layout->addWidget(l);
    }

    // The engine's own words tell the technician what actually failed.
    if (!engineMessage.trimmed().isEmpty()) {
        auto* caption = new QLabel(QStringLiteral("Mensagem do banco de dados:"), this);
        caption->setObjectName(QStringLiteral("LabelMensagemTitulo"));
        layout->addSpacing(6);
        layout->addWidget(caption);
        auto* engine = new QLabel(engineMessage.trimmed(), this);
        engine->setObjectName(QStringLiteral("LabelMensagem"));
        engine->setWordWrap(true);
        // With Qt's automatic format, a message that looks like markup would be rendered as rich
        // text instead of shown literally.
        engine->setTextFormat(Qt::PlainText);
        engine->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // However long the engine's words, the window and its buttons stay on the screen: they scroll.
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("RolagemMensagem"));
        // The label follows the viewport's width, so long text wraps and grows downwards; without
        // this, text could be cut off at the side, where no scroll bar is shown.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(engine);
        // The stretch of 1 gives spare height to the message, as the other rows have none.
        layout->addWidget(scroll, 1);
    }

    auto* buttons = new QHBoxLayout;
    auto* abort = new QPushButton(QStringLiteral("Abortar"), this);
    abort->setObjectName(QStringLiteral("BtAbortar"));
    auto* connect = new QPushButton(QStringLiteral("Conectar"), this);
    connect->setObjectName(QStringLiteral("BtConectar"));
    buttons->addStretch();
    buttons->addWidget(abort);
    buttons->addWidget(connect);
    layout->addLayout(buttons);
    setMinimumWidth(520);
    // With no screen known the height stays unlimited; with 1040 pixels available the limit is
    // 992.
    if (const QScreen* shownOn = screen())
        setMaximumHeight(shownOn->availableGeometry().height() - 48); // room for a window manager's title bar

    // The local button named connect hides the inherited function, so these calls need the
    // QObject:: prefix. Abortar ends exec() with Rejected, as Esc does, and Conectar with
    // Accepted.
    QObject::connect(abort, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(connect, &QPushButton::clicked, this, &QDialog::accept);
}
