/*
 * Maintains the users of the system: name, password, master flag and a permission mask made of
 * check boxes and one access profile. reload() reads all users into m_users and fills the grid and
 * the combo in the same order, so one index serves all three, and showUser() copies one entry into
 * the fields. m_currentId says what "Confirmar" writes: 0 means a new user, anything else the
 * stored user shown. Saving and deleting end in another reload(), so the window shows what the
 * database holds.
 */
#include "foundation/UnitManSen.h"
#include "kit/ChoiceBox.h"
#include "store/Users.h"

#include "kit/FieldRules.h"
#include "kit/UpperCaseEdit.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/GridSizing.h"
#include "store/Passwords.h"
#include "store/Session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each entry ties one permission bit to its check box, and the list order is the order on screen.
// currentMask() builds the mask from these boxes and the profile buttons alone, so a new
// permission needs an entry here or saving a user would drop its bit. The profile bits are left
// out because they exclude one another.
const QList<QPair<int, QString>> kBoxes = {
    {perm::AbrirFecharCaixa, QStringLiteral("Fechar/Abrir Caixa")},
    {perm::ImprimirCaixa, QStringLiteral("Imprimir Caixa")},
    {perm::CadastroProdutos, QStringLiteral("Acessar Cadastro de Produtos")},
    {perm::ContasReceber, QStringLiteral("Acessar Contas a Receber")},
    {perm::ContasPagar, QStringLiteral("Acessar Contas a Pagar")},
    {perm::MovimentarEstoque, QStringLiteral("Movimentar Estoque (entrada/Saida)")},
    {perm::SangriaReforco, QStringLiteral("Sangria e Reforço Caixa)")},
    {perm::BloquearValorVenda, QStringLiteral("Bloquear valor tela de venda")},
    {perm::CancelarItem, QStringLiteral("Cancelar Item em Vendas")},
    {perm::SairVendasSemSenha, QStringLiteral("Não Exigir senha para sair de vendas")},
    {perm::FecharTelaVenda, QStringLiteral("Fechar a tela de venda")},
};

const QStringList kHelp = {
    QStringLiteral("É Obrigatório deixar uma senha com o tipo "), QStringLiteral("MASTER, pois "),
    QStringLiteral("somente uma senha do "), QStringLiteral("tipo MASTER é que é possivel cadastrar "),
    QStringLiteral("novas "), QStringLiteral("senhas e "), QStringLiteral("acessar determinadas areas "),
    QStringLiteral("do sistema"), QStringLiteral("TIPOS DE SENHAS"), QStringLiteral("  S - Master  (Acesso a todo o sistema"),
    QStringLiteral("  N - Não master acesso ao sistema  com "), QStringLiteral("restruição a "),
    QStringLiteral("determidadas areas"), QStringLiteral("AS SENHAS NÃO PODEM SER REPETIDAS"),
};

using formcontrols::button;

constexpr int kPasswordLength = 10; // MIRTUSO.SENHA, the plain column passwords came from

} // namespace

// The list is built from kBoxes on the first call and kept, so the returned reference stays valid
// for the life of the program.
const QList<int>& TFormManSen::boxBits()
{
    static const QList<int> bits = [] {
        QList<int> out;
        for (const auto& b : kBoxes)
            out << b.first;
        return out;
    }();
    return bits;
}

TFormManSen::TFormManSen(fb::Connection& db, QWidget* parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("FormManSen"));
    setWindowTitle(QStringLiteral("Manutenção de Senha"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("Cadastro de Usuário"));
    frame.caption->setText(QStringLiteral("Cadastro de Usuário")); // shown as written, not upper-cased
    auto* layout = new QVBoxLayout(frame.content);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Nome"), this), 0, 0);
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("EditNome"));
    fieldrules::makeTextField(m_nome, columnShape(QStringLiteral("MIRTUSO"), QStringLiteral("NOME")).length);
    makeUpperCase(m_nome);
    fields->addWidget(m_nome, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Senha"), this), 1, 0);
    m_senha = new QLineEdit(this);
    m_senha->setObjectName(QStringLiteral("EditSenha"));
    m_senha->setEchoMode(QLineEdit::Password);
    // The stored password is not shown; an empty field means "keep it", which confirmar() honours
    // for users already stored.
    m_senha->setPlaceholderText(QStringLiteral("(mantida se vazia)"));
    makeUpperCase(m_senha);
    fields->addWidget(m_senha, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Master (S/N)"), this), 2, 0);
    m_master = new QLineEdit(this);
    m_master->setObjectName(QStringLiteral("EditMaster"));
    fieldrules::makeTextField(m_master, columnShape(QStringLiteral("MIRTUSO"), QStringLiteral("MASTER")).length);
    makeUpperCase(m_master);
    fields->addWidget(m_master, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("Pesquisa cadastrado"), this), 3, 0);
    m_pesquisa = new QComboBox(this);
    m_pesquisa->setObjectName(QStringLiteral("ComboPesquisa"));
    m_pesquisa->setEditable(false);
    fields->addWidget(m_pesquisa, 3, 1);
    left->addLayout(fields);

    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("GridUsuarios"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("NOME"), QStringLiteral("MASTER"), QStringLiteral("CRIPTY")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    left->addWidget(m_grid);
    body->addLayout(left);

    auto* rights = new QVBoxLayout;
    for (const auto& [bit, caption] : kBoxes) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QStringLiteral("CheckBit%1").arg(bit));
        m_boxes.insert(bit, box);
        rights->addWidget(box);
    }
    auto* profile = new QGroupBox(QStringLiteral("Esse Usuario tem acesso a"), this);
    profile->setObjectName(QStringLiteral("RadioPerfil"));
    auto* profileLayout = new QVBoxLayout(profile);
    m_retaguarda = new QRadioButton(QStringLiteral("Acesso Completo / Retaguarda"), profile);
    m_retaguarda->setObjectName(QStringLiteral("RadioRetaguarda"));
    m_venda = new QRadioButton(QStringLiteral("Acesso somente a Venda"), profile);
    m_venda->setObjectName(QStringLiteral("RadioVenda"));
    m_balcao = new QRadioButton(QStringLiteral("Acesso somente Balcão/Pedido"), profile);
    m_balcao->setObjectName(QStringLiteral("RadioBalcao"));
    for (auto* r : {m_retaguarda, m_venda, m_balcao})
        profileLayout->addWidget(r);
    // One profile is chosen from the start, so currentMask() has a profile bit to add even before
    // any user is loaded.
    m_retaguarda->setChecked(true);
    choiceGroup({m_retaguarda, m_venda, m_balcao}, profile);
    rights->addWidget(profile);
    rights->addWidget(new QLabel(
        QStringLiteral("Para que as alterações sejam reconhecidas pelo sistema. fazer novo Logon ao programa"), this));
    body->addLayout(rights);

    auto* help = new QLabel(kHelp.join(u'\n'), this);
    help->setObjectName(QStringLiteral("MemoAjuda"));
    body->addWidget(help);
    layout->addLayout(body);

    auto* buttons = new QHBoxLayout;
    auto* novoBt = button(QStringLiteral("&Novo"), QStringLiteral("BtNovo"), this);
    auto* excluirBt = button(QStringLiteral("&Excluir"), QStringLiteral("BtExcluir"), this);
    auto* confirmarBt = button(QStringLiteral("&Confirmar"), QStringLiteral("BtConfirmar"), this);
    auto* retornarBt = button(QStringLiteral("&Retornar"), QStringLiteral("BtRetornar"), this);
    for (auto* b : {novoBt, excluirBt, confirmarBt, retornarBt})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(novoBt, &QPushButton::clicked, this, &TFormManSen::novo);
    connect(confirmarBt, &QPushButton::clicked, this, &TFormManSen::confirmar);
    connect(excluirBt, &QPushButton::clicked, this, &TFormManSen::excluir);
    connect(retornarBt, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_nome, &QLineEdit::returnPressed, m_senha, [this] { m_senha->setFocus(); });
    connect(m_senha, &QLineEdit::returnPressed, m_master, [this] { m_master->setFocus(); });
    // activated fires for a choice by the user and not for setCurrentIndex(), so showUser() can
    // move the combo without being called again.
    connect(m_pesquisa, &QComboBox::activated, this, [this](int index) { showUser(index); });
    // Unlike activated, this signal also fires when code moves the cursor, which is why reload()
    // and showUser() block the grid's signals. The row is -1 when the grid has no current cell,
    // hence the range check.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 0 && row < m_users.size())
            showUser(row);
    });

    m_nome->setEnabled(false);
    reload();
}

// Rereads the users and then shows one: the user with id keepId if still present, otherwise the
// one at fallbackRow. A keepId of 0 stands for no preference, as stored users have other ids.
void TFormManSen::reload(qint64 keepId, int fallbackRow)
{
    m_users.clear();
    for (const users::UserRow& r : users::allUsers(m_db))
        m_users << User{r.id, r.nome, r.master, r.mask};

    // Without the blockers, changing the row count could move the current cell and call showUser()
    // while the grid is half filled.
    const QSignalBlocker gridBlock(m_grid);
    const QSignalBlocker comboBlock(m_pesquisa);
    m_grid->setRowCount(int(m_users.size()));
    m_pesquisa->clear();
    for (int i = 0; i < m_users.size(); ++i) {
        const User& u = m_users[i];
        // The table owns its items: setItem() deletes the one it replaces, so refilling the same
        // rows leaks nothing.
        m_grid->setItem(i, 0, new QTableWidgetItem(u.name));
        m_grid->setItem(i, 1, new QTableWidgetItem(u.master));
        m_grid->setItem(i, 2, new QTableWidgetItem(QString::number(u.mask)));
        m_pesquisa->addItem(u.name);
    }
    AutoSizeGridColumns(m_grid);
    // The row is held inside the new list: after deleting the last of 5 users, row 4 becomes 3.
    // The empty list is handled first because clamp() needs its upper bound not below the lower
    // one. -1 makes showUser() empty the fields.
    int at = m_users.isEmpty() ? -1 : std::clamp(fallbackRow, 0, int(m_users.size()) - 1);
    for (int i = 0; keepId != 0 && i < m_users.size(); ++i)
        if (m_users[i].id == keepId)
            at = i;
    showUser(at);
}

void TFormManSen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    AutoSizeGridColumns(m_grid);
}

// Opening a user locks the name and empties the password field, so a password typed for one user
// cannot be saved for the next. An index outside the list, as with no users at all, sets
// m_currentId to 0, and then excluir() does nothing.
void TFormManSen::showUser(int index)
{
    m_senha->clear();
    m_nome->setEnabled(false);
    if (index < 0 || index >= m_users.size()) {
        m_currentId = 0;
        m_nome->clear();
        m_master->clear();
        loadMask(0);
        return;
    }
    const User& u = m_users[index];
    m_currentId = u.id;
    m_nome->setText(u.name);
    m_master->setText(u.master);
    loadMask(u.mask);
    // Both widgets are moved to the same index whichever of them was used; the grid must stay
    // silent here or its signal would call this method again.
    const QSignalBlocker gridBlock(m_grid);
    const QSignalBlocker comboBlock(m_pesquisa);
    m_grid->setCurrentCell(index, 0);
    m_pesquisa->setCurrentIndex(index);
}

void TFormManSen::loadMask(int mask)
{
    for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it)
        it.value()->setChecked(hasPermission(mask, it.key()));
    // In this order, so that the last profile bit set stays chosen.
    if (hasPermission(mask, perm::Retaguarda))
        m_retaguarda->setChecked(true);
    if (hasPermission(mask, perm::SomenteVenda))
        m_venda->setChecked(true);
    if (hasPermission(mask, perm::SomenteBalcao))
        m_balcao->setChecked(true);
}

// The else chain stores a single profile bit. A mask read with both Retaguarda and SomenteBalcao
// shows SomenteBalcao, and saving it again writes that one alone.
int TFormManSen::currentMask() const
{
    int mask = 0;
    for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it)
        if (it.value()->isChecked())
            mask |= it.key();
    if (m_retaguarda->isChecked())
        mask |= perm::Retaguarda;
    else if (m_venda->isChecked())
        mask |= perm::SomenteVenda;
    else if (m_balcao->isChecked())
        mask |= perm::SomenteBalcao;
    return mask;
}

void TFormManSen::novo()
{
    // The row is written when the new user is confirmed, so an abandoned
    // "Novo" never leaves a nameless user without a password behind.
    m_currentId = 0;
    // This is the one place that unlocks the name, so it can be typed for a new user and stays
    // fixed for a stored one.
    m_nome->setEnabled(true);
    m_nome->clear();
    m_senha->clear();
    m_master->setText(QStringLiteral("N"));
    loadMask(0);
    m_nome->setFocus();
}

// Works on m_users as last read, without asking the database. If user 3 is the sole "S", (3,
// false) finds no other master and returns true; with user 7 also "S" it returns false. The second
// loop lets changes through when the user was not a master anyway, even if the list has no master
// at all.
bool TFormManSen::wouldLeaveNoMaster(qint64 changedId, bool stillMaster)
{
    if (stillMaster)
        return false;
    for (const User& u : m_users)
        if (u.id != changedId && u.master == QLatin1String("S"))
            return false;
    for (const User& u : m_users)
        if (u.id == changedId && u.master == QLatin1String("S"))
            return true;
    return false;
}

// The checks run before anything is written, and each one returns with the typed values still in
// place, so the user can correct them and confirm again.
void TFormManSen::confirmar()
{
    const QString name = m_nome->text().trimmed().toUpper();
    const QString master = m_master->text().trimmed().toUpper();
    const QString password = m_senha->text();
    const int mask = currentMask();

    if (name.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Informe o nome do usuário."), QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        return;
    }
    // What is typed is kept; what the user row cannot hold is refused naming the field.
    for (const auto& [field, caption] :
         {std::pair{m_nome, QStringLiteral("Nome")}, std::pair{m_master, QStringLiteral("Master (S/N)")}})
        if (const QString r = fieldrules::refusal(field, caption); !r.isEmpty()) {
            ShowMessageDialog(r, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
            field->setFocus();
            return;
        }
    // Stored hashed, so any character is kept; a password longer than the field ever took is refused, not cut.
    if (fieldrules::characterCount(password.trimmed()) > kPasswordLength) {
        ShowMessageDialog(QStringLiteral("O campo Senha aceita no máximo %1 caracteres.").arg(kPasswordLength),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        m_senha->setFocus();
        return;
    }
    // A new user is exempt, because adding a row cannot take the last master away.
    if (m_currentId != 0 && wouldLeaveNoMaster(m_currentId, master == QLatin1String("S"))) {
        ShowMessageDialog(QStringLiteral("É obrigatório manter um usuário MASTER."), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), this);
        return;
    }
    // The condition before the question mark is the whole "new user or password typed" test, since
    // || binds tighter than ?:. A new user therefore gets a hash in any case, while an empty
    // string goes to users::save() for a stored user whose field was left blank.
    try {
        // An empty password field keeps a stored user's password.
        users::save(m_db, {m_currentId, name, master, mask},
                    m_currentId == 0 || !password.isEmpty() ? passwords::hash(password) : QString());
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("O usuário não foi gravado."), e, this);
        return;
    }
    reload();
}

void TFormManSen::excluir()
{
    if (m_currentId == 0)
        return;
    // After "NÃO", a refusal or a failure the highlight stays on the user chosen.
    const qint64 chosen = m_currentId;
    // The row is noted before deleting. Afterwards the chosen id is gone from the list, so
    // reload() falls back to this row, where the next user has moved up.
    const int row = m_grid->currentRow();
    if (AskDefaultNo(QStringLiteral("Excluir o usuário %1?").arg(m_nome->text().trimmed()), QStringLiteral("ATENÇÃO"),
                     this)) {
        if (wouldLeaveNoMaster(m_currentId, false)) {
            ShowMessageDialog(QStringLiteral("É obrigatório manter um usuário MASTER."), QStringLiteral("ATENÇÃO"),
                              QStringLiteral("1"), this);
        } else {
            try {
                users::deleteUser(m_db, m_currentId);
            } catch (const fb::Error& e) {
                ShowErrorDialog(QStringLiteral("O usuário não foi excluído."), e, this);
            }
        }
    }
    // This runs after "NÃO" as well, so edits not yet confirmed are replaced by the stored values.
    reload(chosen, row);
}
