/*
 * Runs two small registers, one for accounts and one for entry codes, both built on the common
 * RegisterWindow. accounts() and entryCodes() each fill a declaration with the table, fields,
 * buttons, texts, saving rules and list, and each constructor hands its declaration to the base
 * before adding what is special to its window. The static run() functions go through
 * runRegister(), which can open a given code first, shows the window modally and returns the code
 * left on screen.
 */
#include "finance/UnitCadBan.h"

#include "finance/BankBook.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kConta = QStringLiteral("CONTA");
const QString kNome = QStringLiteral("NOME");

// Builds the declaration by value for the base class of TFormCadBan. The lambdas stored in it
// capture nothing, so they stay valid after this function has returned.
registerwindow::Declaration accounts()
{
    registerwindow::Declaration d;
    d.table = kConta;
    d.codeColumn = kConta;
    d.codeName = "EditCodigo";
    d.fieldColumns = 1;
    d.fields = {{QStringLiteral("Nome"), kNome, registerwindow::FieldKind::Upper, QStringLiteral("Nome da conta"),
                 QStringLiteral("EditNome")}};
    // The row has six places, and a place with nothing to offer is kept as an empty entry so that
    // the others hold their position.
    d.buttons = {{"BtNovaConta", QStringLiteral("&Nova Conta"), QStringLiteral("Incluir nova conta")},
                 {},
                 {"BtExcluir", QStringLiteral("&Excluir"), QStringLiteral("Excluir lançamento atual")},
                 {"BtConfirme", QStringLiteral("&Confirme"), QStringLiteral("Confirmar lançamento/alteração")},
                 {"BtRetornar", QStringLiteral("&Retornar"), QStringLiteral("Retornar ao menu principal")},
                 {}};
    registerwindow::Texts& t = d.texts;
    t.title = QStringLiteral("CADASTRA CONTAS");
    t.windowTitle = QStringLiteral(".: Cadastra Conta Caixa :.");
    t.codeCaption = QStringLiteral("Codigo");
    t.discardToSearch = QStringLiteral("A conta em edição não foi confirmada.\r\nDeseja descartá-la e abrir outra?");
    t.discardToOpen = t.discardToSearch;
    t.readFailure = QStringLiteral("Não foi possível ler a conta.");
    t.nextCodeFailure = QStringLiteral("Não foi possível obter o número da nova conta.");
    t.saveFailure = QStringLiteral("Não foi possível gravar a conta.");
    t.deleteFailure = QStringLiteral("Não foi possível excluir a conta.");
    t.notFoundQuestion = [](int) { return QStringLiteral("Conta Nao cadastrada.. cadastra ?"); };
    t.deleteQuestion = [](const registerwindow::Row&) { return QStringLiteral("Deseja Excluir Este Registro ?"); };
    // The entries keep the number: they come back with an account of that number.
    d.rules = registerwindow::declare<bankbook::Account>(bankbook::accountTable(), &bankbook::saveAccount);
    // Set after declare(), whose result would otherwise overwrite it. An empty string means the
    // code is accepted: 99999 passes, 100000 gets kAccountRefused.
    d.rules.codeRefusal = [](int code) { return code > 99999 ? bankbook::kAccountRefused : QString(); };
    d.list = [](fb::Connection& db) {
        return listSetupOf(db, bankbook::accountTable().engine(),
                           {QStringLiteral("GridContas"),
                            {QStringLiteral("CONTA"), QStringLiteral("NOME")},
                            {80},
                            QStringLiteral("Não foi possível ler as contas."),
                            QStringLiteral("Não foi possível ler a primeira conta."),
                            QStringLiteral("Não foi possível ler a última conta.")});
    };
    return d;
}

// Sets no codeColumn and no codeRefusal of its own, unlike accounts(): they stay as Declaration
// and declare() leave them.
registerwindow::Declaration entryCodes()
{
    registerwindow::Declaration d;
    d.table = QStringLiteral("DESPESA");
    d.codeName = "EditCodigo";
    d.fieldColumns = 1;
    d.fields = {{QStringLiteral("Nome"), kNome, registerwindow::FieldKind::Upper, {}, QStringLiteral("EditNome")}};
    d.buttons = {{},
                 {},
                 {"BtExcluir", QStringLiteral("&Excluir"), QStringLiteral("Exclui codigo de despesa atual")},
                 {"BtConfirmar", QStringLiteral("&Confirmar"), QStringLiteral("Confirmar")},
                 {"BtRetornar", QStringLiteral("&Retornar"), QStringLiteral("Retornar ao menu principal")},
                 {}};
    registerwindow::Texts& t = d.texts;
    t.title = QStringLiteral("CODIGO DESPESAS");
    t.windowTitle = QStringLiteral("Codigos de Despesas/Creditos");
    t.codeCaption = QStringLiteral("Codigo");
    t.discardToSearch = QStringLiteral("O código em edição não foi confirmado.\r\nDeseja descartá-lo e abrir outro?");
    t.discardToOpen = t.discardToSearch;
    t.readFailure = QStringLiteral("Não foi possível ler o código.");
    // Codes are typed here rather than proposed, so this text repeats the read failure;
    // readFailure has to be set before this line.
    t.nextCodeFailure = t.readFailure;
    t.saveFailure = QStringLiteral("   Erro,.  verifique o preenchimento    ");
    t.deleteFailure = QStringLiteral("Não foi possível excluir o código.");
    t.notFoundQuestion = [](int code) {
        return QStringLiteral("O código %1 não está cadastrado.\r\nDeseja cadastrá-lo?").arg(code);
    };
    t.deleteQuestion = [](const registerwindow::Row&) { return QStringLiteral("Deseja Excluir Este Registro ?"); };
    d.rules = registerwindow::declare<bankbook::EntryCode>(bankbook::codeTable(), &bankbook::saveCode);
    d.list = [](fb::Connection& db) {
        return listSetupOf(db, bankbook::codeTable().engine(),
                           {QStringLiteral("GridCodigos"),
                            {QStringLiteral("CODIGO"), QStringLiteral("NOME")},
                            {80},
                            QStringLiteral("Não foi possível ler os códigos."),
                            QStringLiteral("Não foi possível ler o primeiro código."),
                            QStringLiteral("Não foi possível ler o último código.")});
    };
    return d;
}

// Needs a Form with a (connection, parent) constructor, openCode() and chosen(). The form lives on
// the stack, so chosen() is read before the return destroys it. The result of exec() is not looked
// at: the code shown is given back whether the window was accepted or rejected.
template <class Form>
std::optional<int> runRegister(fb::Connection& main, QWidget* parent, std::optional<int> openOn)
{
    Form form(main, parent);
    // Zero and negative codes are treated like no code: the register opens without asking for a
    // row.
    if (openOn && *openOn > 0)
        guarded(&form, QStringLiteral("Não foi possível ler o registro."), [&] { form.openCode(*openOn); });
    form.exec();
    return form.chosen();
}

std::optional<int> shownCode(const std::optional<registerwindow::Row>& shown)
{
    return shown ? std::optional(shown->code()) : std::nullopt;
}

} // namespace

std::optional<int> TFormCadBan::run(fb::Connection& main, QWidget* parent, std::optional<int> openOn)
{
    return runRegister<TFormCadBan>(main, parent, openOn);
}

// The double click accepts through a zero timer, so the window closes once control is back in the
// event loop, when the other handlers of the same click have finished and the chosen row can be on
// screen for chosen() to read. Closing at once could return the row shown before.
TFormCadBan::TFormCadBan(fb::Connection& main, QWidget* parent) : RegisterWindow(accounts(), main, parent)
{
    setObjectName(QStringLiteral("TFormCadBan"));
    list()->grid()->setToolTip(QStringLiteral("Arquivo com as contas"));
    // Choosing an account on the list also closes the register on it.
    connect(list()->grid(), &QTableView::doubleClicked, this, [this] { QTimer::singleShot(0, this, &QDialog::accept); });
    finishTabOrder();
    resize(640, 420);
}

std::optional<int> TFormCadBan::chosen() const
{
    return shownCode(shown());
}

std::optional<int> TFormDespesas::run(fb::Connection& main, QWidget* parent, std::optional<int> openOn)
{
    return runRegister<TFormDespesas>(main, parent, openOn);
}

// The add button is not part of the declaration, whose first button place is empty. It must exist
// before finishTabOrder() can take it into the tab order.
TFormDespesas::TFormDespesas(fb::Connection& main, QWidget* parent) : RegisterWindow(entryCodes(), main, parent)
{
    setObjectName(QStringLiteral("TFormDespesas"));
    list()->grid()->setToolTip(QStringLiteral("Arquivo com os codigos de despesas"));
    // Alt+C belongs to "&Confirmar"; one letter reaches one button.
    auto* add = houseButton("BtCadastrar", QStringLiteral("Ca&dastrar"), QStringLiteral("Cadastra novo codigo de despesa"));
    side()->addWidget(add);
    side()->addStretch();
    connect(add, &QPushButton::clicked, this, &TFormDespesas::emptyFields);
    finishTabOrder({add});
    resize(640, 420);
}

std::optional<int> TFormDespesas::chosen() const
{
    return shownCode(shown());
}

// The code box is cleared after open(0), so no number is left in it whatever open(0) put there,
// and the focus waits for the next code.
void TFormDespesas::emptyFields()
{
    open(0);
    codeBox()->clear();
    codeBox()->setFocus();
}
