/*
 * Shows the modal sign-in window, which may appear while the databases are still opening, and
 * turns a name and password into the user data its caller reads after it closes. entrar() waits
 * for the opening, reads the company row, checks the length of the name and only then looks up the
 * user. Success accepts the dialog. "Sair", a failed opening and too many wrong attempts all
 * reject it, and m_terminate alone tells the last two from a plain "Sair".
 */
#include "foundation/UnSenha.h"
#include "kit/FieldRules.h"
#include "store/Company.h"

#include "foundation/Login.h"
#include "kit/HouseColours.h"
#include "kit/UpperCaseEdit.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/text/SettingsFile.h"
#include "platform/widgets/RoundedCorners.h"
#include "store/AppPaths.h"
#include "store/Passwords.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
// Three titles padded to 13 characters each, 39 in all. The spaces count: code that cuts titles
// out by position depends on them.
const QString kDefaultPriceTitles = QStringLiteral("Varejo       Atacado      Promocao     ");
} // namespace

TFormProtecao::TFormProtecao(fb::Connection& db, QWidget* parent, DatabaseOpening* opening)
    : QDialog(parent), m_db(db), m_opening(opening)
{
    setObjectName(QStringLiteral("FormProtecao"));
    setWindowTitle(QStringLiteral("Acesso sistema"));
    setWindowFlag(Qt::FramelessWindowHint);
    setModal(true);

    auto* outer = new QHBoxLayout(this);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("ImageLogo"));
    m_picture->setMinimumSize(260, 220);
    m_picture->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_picture);

    auto* panel = new QWidget(this);
    m_panel = panel;
    panel->setObjectName(QStringLiteral("PanelAcesso"));
    auto* form = new QVBoxLayout(panel);
    auto* heading = new QLabel(QStringLiteral("Acesso sistema"), panel);
    heading->setObjectName(QStringLiteral("LabelTitulo"));
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    heading->setFont(f);
    form->addWidget(heading);
    form->addWidget(new QLabel(QStringLiteral("Escolha o usuario e digite a senha a Vendiro."), panel));

    form->addWidget(new QLabel(QStringLiteral("👤 Usuário"), panel));
    m_nome = new QLineEdit(panel);
    m_nome->setObjectName(QStringLiteral("EditNome"));
    fieldrules::makeTextField(m_nome, 15); // MIRTUSO.NOME: a constant, so the first window reads no schema
    makeUpperCase(m_nome);
    form->addWidget(m_nome);

    form->addWidget(new QLabel(QStringLiteral("🔒 Senha"), panel));
    m_senha = new QLineEdit(panel);
    m_senha->setObjectName(QStringLiteral("EditSenha"));
    m_senha->setEchoMode(QLineEdit::Password);
    makeUpperCase(m_senha);
    form->addWidget(m_senha);

    auto* buttons = new QHBoxLayout;
    auto* entrar = new QPushButton(QStringLiteral("Entrar"), panel);
    entrar->setObjectName(QStringLiteral("BtEntrar"));
    // Without this, QDialog may treat the button as its default, and Enter in the name field would
    // click it instead of only moving on to the password.
    entrar->setAutoDefault(false);
    auto* sair = new QPushButton(QStringLiteral("Sair"), panel);
    sair->setObjectName(QStringLiteral("BtSair"));
    sair->setAutoDefault(false);
    buttons->addWidget(entrar);
    buttons->addWidget(sair);
    form->addLayout(buttons);
    outer->addWidget(panel);

    connect(m_nome, &QLineEdit::returnPressed, m_senha, [this] { m_senha->setFocus(); });
    connect(m_senha, &QLineEdit::returnPressed, this, &TFormProtecao::entrar);
    connect(entrar, &QPushButton::clicked, this, &TFormProtecao::entrar);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);

    // The central picture is a nicety: any problem leaves the area empty.
    const QString logo = ReadSettingLine(apppaths::settingsFile(QStringLiteral("templogo.ini")), 0);
    if (!logo.isEmpty() && QFileInfo::exists(logo)) {
        // Scaled to fit 260 x 220 with its proportions kept: a 520 x 220 picture becomes 260 x
        // 110. A file that does not load as a picture leaves the label empty.
        QPixmap pix(logo);
        if (!pix.isNull())
            m_picture->setPixmap(pix.scaled(m_picture->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // Painted once now so the window has colours while the databases open; the done handler below
    // paints again.
    paintColours();
    RoundPanelCorners(panel, 25);
    RoundPanelCorners(m_picture, 25);
    RoundFormCorners(this, 20);
    m_nome->setFocus();
    // An opening still running is followed through its done signal. One that has already failed is
    // handled in the branch below, and one that has succeeded, or none at all, needs nothing.
    if (m_opening && !m_opening->finished())
        connect(m_opening, &DatabaseOpening::done, this, [this](bool opened) {
            if (opened) {
                paintColours(); // the store's, read as the databases opened
                return;
            }
            m_terminate = true;
            reject();
        });
    else if (m_opening && !m_opening->succeeded())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Queued so that it runs once the dialog's event loop is going. A reject() made
                // straight from the constructor would be lost, because exec() would still show the
                // window afterwards.
                m_terminate = true;
                reject();
            },
            Qt::QueuedConnection);
}

void TFormProtecao::paintColours()
{
    const HouseColours colours = houseColoursFor(this);
    paintHouseBackground(this, colours.panel);
    paintHouseBackground(m_panel, colours.background);
    paintHouseBackground(m_picture, colours.background);
}

void TFormProtecao::prepareCompanyRow()
{
    // Without a company row m_company keeps what it held before. A database error raised here is
    // caught in entrar(), which ends the attempt.
    auto company = readCompany(m_db);
    if (!company)
        return;
    // The first 26 characters are the first two 13-character titles. When both are blank the whole
    // default is stored, replacing a third title if there was one.
    if (company->chave.left(26).trimmed().isEmpty()) {
        saveCompany(m_db, {{QStringLiteral("CHAVE"), kDefaultPriceTitles}});
        // Mirrors the value just saved, so m_company agrees with the database without a second
        // read.
        company->chave = kDefaultPriceTitles;
    }
    m_company = *company;
}

void TFormProtecao::entrar()
{
    // Enter pressed again while the databases open is the same sign-in.
    if (m_entering)
        return;
    // Set before wait(), during which the window still answers keys, so another Enter can call
    // this method again. The guard below clears it on every way out, early returns included.
    m_entering = true;
    const auto entered = qScopeGuard([this] { m_entering = false; });
    if (m_opening && !m_opening->wait()) {
        m_terminate = true;
        reject();
        return;
    }
    std::optional<UserRecord> user;
    try {
        // Runs before the name and password are checked, so company() is filled even when the
        // sign-in is then refused.
        prepareCompanyRow();
        m_found = QStringLiteral("N");
        // A name longer than any user's is refused before the look-up, which could not bind it;
        // no attempt is counted.
        if (const QString r = fieldrules::refusal(m_nome, QStringLiteral("Usuário")); !r.isEmpty()) {
            ShowMessageDialog(r, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
            m_nome->setFocus();
            return;
        }
        // Passes MatchRule::Last, whereas the restricted-operation window in UnitAcessos passes
        // MatchRule::First.
        user = authenticateUser(m_db, m_nome->text(), m_senha->text(), MatchRule::Last);
    } catch (const fb::Error& e) {
        // A database error is not a wrong password: m_failures stays as it was and the window
        // remains open for another try.
        ShowErrorDialog(QStringLiteral("Erro ao consultar os usuários."), e, this);
        return;
    }

    if (user) {
        m_found = QStringLiteral("S");
        m_userName = user->name;
        m_userMaster = user->master;
        m_userPermissions = user->permissions;
        accept();
        return;
    }

    ++m_failures;
    ShowMessageDialog(QStringLiteral("Usuário ou senha incorretos."), QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    m_nome->setFocus();
    m_nome->selectAll();
    // With MaxFailures at 3, the first three wrong attempts leave the window open and the fourth
    // ends the program, as 4 > 3. The count is not reset while the window lives.
    if (m_failures > MaxFailures) {
        QApplication::beep();
        ShowMessageDialog(QStringLiteral("Número de tentativas esgotado. O programa será encerrado."),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        m_terminate = true;
        reject();
    }
}
