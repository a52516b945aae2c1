/*
 * Asks for the name and password of a user entitled to a restricted operation. The dialog only
 * establishes who the user is: confirmar() stores the name, master flag and permissions in
 * m_confirmation and accepts. Whether that user may go ahead is decided afterwards in
 * confirmOperation(), so an accepted dialog is not yet a permission. ConfirmRestrictedOperation()
 * reduces the answer to yes or no.
 */
#include "foundation/UnitAcessos.h"

#include "kit/FieldRules.h"
#include "kit/UpperCaseEdit.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "store/Passwords.h"
#include "store/Session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormAcessos::TFormAcessos(fb::Connection& db, QWidget* parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("FormAcessos"));
    setWindowTitle(QStringLiteral("Operação Restrita"));
    setWindowFlag(Qt::FramelessWindowHint);
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("Confirmação de Acesso"));
    frame.caption->setText(QStringLiteral("Confirmação de Acesso")); // shown as written, not upper-cased
    auto* layout = new QVBoxLayout(frame.content);
    layout->addWidget(new QLabel(QStringLiteral("Informe um usúario com permissão para esse procedimento"), this));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("USUÁRIO"), this), 0, 0);
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("EditNome"));
    // The limit comes from the shape of the column itself, whereas the sign-in window uses a
    // constant because it may be shown before the databases are open.
    fieldrules::makeTextField(m_nome, columnShape(QStringLiteral("MIRTUSO"), QStringLiteral("NOME")).length);
    makeUpperCase(m_nome);
    grid->addWidget(m_nome, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("SENHA"), this), 1, 0);
    m_senha = new QLineEdit(this);
    m_senha->setObjectName(QStringLiteral("EditSenha"));
    m_senha->setEchoMode(QLineEdit::Password);
    makeUpperCase(m_senha);
    grid->addWidget(m_senha, 1, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("CONFIRMAR"), this);
    confirmar->setObjectName(QStringLiteral("BtConfirmar"));
    // Keeps Enter in the name field from clicking this button through QDialog's default-button
    // handling, so it only moves on to the password.
    confirmar->setAutoDefault(false);
    auto* voltar = new QPushButton(QStringLiteral("VOLTAR"), this);
    voltar->setObjectName(QStringLiteral("BtVoltar"));
    voltar->setAutoDefault(false);
    buttons->addWidget(confirmar);
    buttons->addWidget(voltar);
    layout->addLayout(buttons);

    connect(m_nome, &QLineEdit::returnPressed, m_senha, [this] { m_senha->setFocus(); });
    connect(m_senha, &QLineEdit::returnPressed, this, &TFormAcessos::confirmar);
    connect(confirmar, &QPushButton::clicked, this, &TFormAcessos::confirmar);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    m_nome->setFocus();
}

void TFormAcessos::confirmar()
{
    // Cleared first, so an attempt that is refused or fails cannot leave an earlier user's
    // confirmation in place.
    m_confirmation.reset();
    if (const QString r = fieldrules::refusal(m_nome, QStringLiteral("USUÁRIO")); !r.isEmpty()) {
        ShowMessageDialog(r, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        m_nome->setFocus();
        return;
    }
    std::optional<UserRecord> user;
    try {
        // A database error leaves the confirmation empty and the window open, so the operator can
        // try again or go back.
        user = authenticateUser(m_db, m_nome->text(), m_senha->text(), MatchRule::First);
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar os usuários."), e, this);
        return;
    }
    if (!user) {
        ShowMessageDialog(QStringLiteral("Usuário ou Senha -> Está Incorreta"), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), this);
        m_nome->setFocus();
        m_nome->selectAll();
        return;
    }
    // Only an exact "S" makes a master.
    m_confirmation = SupervisorConfirmation{user->name, user->master == QLatin1String("S"), user->permissions};
    accept();
}

std::optional<SupervisorConfirmation> confirmOperation(fb::Connection& db, int bit, bool masterOnly, QWidget* parent)
{
    TFormAcessos form(db, parent);
    // The result of exec() is not needed: after "VOLTAR" the confirmation is empty, and that is
    // what is tested below.
    form.exec();
    // A master passes whatever the bit. Anyone else needs masterOnly to be false and the
    // permission for the bit, so with masterOnly set even a user who holds that permission is
    // refused.
    const auto& c = form.confirmation();
    if (c && (c->master || (!masterOnly && hasPermission(c->permissions, bit))))
        return c;
    // Cancelling and lacking the permission give the same empty result, without a message; a
    // caller that wants to explain a refusal must do so itself.
    return std::nullopt;
}

bool ConfirmRestrictedOperation(fb::Connection& db, int bit, bool masterOnly, QWidget* parent)
{
    return confirmOperation(db, bit, masterOnly, parent).has_value();
}
