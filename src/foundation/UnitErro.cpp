/*
 * Builds the modal window for a failed server connection: a heading, the server address handed in,
 * three hints and two buttons. It tries no connection itself; the user's answer is left in the
 * dialog result and in aborted(), which tells a deliberate "Abortar" from other ways of leaving.
 */
#include "foundation/UnitErro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormErro::TFormErro(const QString& serverAddress, QWidget* parent) : QDialog(parent)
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

    int n = 1;
    for (const QString& hint : {QStringLiteral("Verificar se o computador esta conectado a rede local "),
                                QStringLiteral("Se esse computador for o servidor click em Conectar"),
                                QStringLiteral("Se for um terminal aborte e verifique as conexão /hub e tente novamente")}) {
        auto* l = new QLabel(hint, this);
        l->setObjectName(QStringLiteral("LabelDica%1").arg(n++));
        layout->addWidget(l);
    }

    auto* buttons = new QHBoxLayout;
    auto* abort = new QPushButton(QStringLiteral("Abortar"), this);
    abort->setObjectName(QStringLiteral("BtAbortar"));
    // This local name hides QObject::connect for the rest of the constructor, so the signal
    // connections below must be written with the class name.
    auto* connect = new QPushButton(QStringLiteral("Conectar"), this);
    connect->setObjectName(QStringLiteral("BtConectar"));
    buttons->addStretch();
    buttons->addWidget(abort);
    buttons->addWidget(connect);
    layout->addLayout(buttons);

    // The flag is set before reject() ends the dialog, so aborted() is already true once exec()
    // returns. Escape rejects too, but leaves the flag false.
    QObject::connect(abort, &QPushButton::clicked, this, [this] {
        m_aborted = true;
        reject();
    });
    QObject::connect(connect, &QPushButton::clicked, this, &QDialog::accept);
}
