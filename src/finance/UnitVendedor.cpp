/*
 * Declares the employee register and leaves the editing, searching and saving to the generic
 * RegisterWindow. declaration describes the table, fields, buttons, messages, rules and list; the
 * constructor passes it to the base class and then adds one button of its own. Deleting takes two
 * linked steps: the refusal check counts the records that use the employee, and the question is
 * then worded from that count.
 */
#include "finance/UnitVendedor.h"

#include "finance/Employees.h"
#include "kit/uMensagem.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Runs before the base window exists, so it can only describe the window and cannot touch its
// widgets. The connection is kept by reference in the delete check and must outlive the window.
registerwindow::Declaration declaration(fb::Connection& db)
{
    using registerwindow::FieldKind;
    registerwindow::Declaration d;
    d.table = QStringLiteral("VENDEDOR");
    d.codeName = "Edit1";
    d.codeIsField = true;
    d.fieldColumns = 1;
    d.enterInLastFieldSaves = true;
    // Each entry pairs a caption with its column, and the two can differ: CPF is stored in CNPJ
    // and RG in ESTADUAL. The constructor looks up NOME by its column name, so renaming that entry
    // would leave its button without effect.
    d.fields = {{QStringLiteral("Vendedor"), QStringLiteral("NOME"), FieldKind::Upper, {}, QStringLiteral("EditNome")},
                {QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), FieldKind::Upper, {}, QStringLiteral("EditEndereco")},
                {QStringLiteral("Cidade"), QStringLiteral("CIDADE"), FieldKind::Upper, {}, QStringLiteral("EditCidade")},
                {QStringLiteral("Estado"), QStringLiteral("ESTADO"), FieldKind::Upper, {}, QStringLiteral("EditEstado")},
                {QStringLiteral("CEP"), QStringLiteral("CEP"), FieldKind::Upper, {}, QStringLiteral("EditCEP")},
                {QStringLiteral("CPF"), QStringLiteral("CNPJ"), FieldKind::Upper, {}, QStringLiteral("EditCNPJ")},
                {QStringLiteral("RG"), QStringLiteral("ESTADUAL"), FieldKind::Upper, {}, QStringLiteral("EditEstadual")},
                {QStringLiteral("Telefone"), QStringLiteral("FONE"), FieldKind::Upper, {}, QStringLiteral("EditFone")}};
    // The entries are positional, so the empty ones must stay to keep the others in their slots.
    // BtAlterar is not among them; the constructor adds it.
    d.buttons = {{"BtNovo", QStringLiteral("&Novo")},
                 {},
                 {"BtExcluir", QStringLiteral("&Excluir")},
                 {"BtConfirmar", QStringLiteral("&Confirmar Cadastro Alteração")},
                 {"BtRetornar", QStringLiteral("&Retornar")},
                 {}};
    // A reference into d, so every text set through t, including the delete question further down,
    // ends up in the returned declaration.
    registerwindow::Texts& t = d.texts;
    t.title = QStringLiteral("Cadastro de Vendedores");
    t.windowTitle = QStringLiteral(".:  Cadastro de Funcionario / Vendedores :.");
    t.codeCaption = QStringLiteral("Codigo");
    t.discardToSearch = QStringLiteral("Existem alterações ainda não salvas.\r\nDeseja descartá-las e pesquisar outro funcionário?");
    t.discardToOpen = QStringLiteral("Existem alterações ainda não salvas.\r\nDeseja descartá-las e abrir o funcionário selecionado?");
    t.nothingToDelete = QStringLiteral("Escolha um funcionário antes de excluir.");
    t.readFailure = QStringLiteral("Não foi possível ler o funcionário.");
    t.nextCodeFailure = QStringLiteral("Não foi possível obter o próximo código.");
    t.saveFailure = QStringLiteral("Não foi possível salvar o funcionário:");
    t.deleteFailure = QStringLiteral("Não foi possível excluir o funcionário:");
    t.notFoundQuestion = [](int) { return QStringLiteral("Deseja cadastrar este Vendedor ?"); };
    // Has to come before deleteRefusal is set, because this assignment replaces the whole rules
    // object.
    d.rules = registerwindow::declare<employees::Employee>(employees::registerTable(), &employees::save);
    // The records that still name the code are counted before the question;
    // a count that fails is shown and nothing is deleted.
    auto usage = std::make_shared<employees::Usage>();
    // An empty string lets the deletion go on to its question; other text is the reason for
    // refusing. The count is written to the shared object, which both lambdas hold by value and so
    // keep alive after this function returns.
    d.rules.deleteRefusal = [&db, usage](const registerwindow::Row& r) {
        try {
            *usage = employees::usage(db, r.code());
            return QString();
        } catch (const std::exception& e) {
            return QStringLiteral("Não foi possível excluir o funcionário:\n") + errorText(e);
        }
    };
    // Reads the count left by deleteRefusal, so it depends on that check having run first for the
    // same row.
    t.deleteQuestion = [usage](const registerwindow::Row&) { return employees::deleteQuestion(*usage); };
    // Uses the connection handed to it rather than capturing db. Three widths are given for the
    // four columns, leaving ESTADO without one.
    d.list = [](fb::Connection& c) {
        return listSetupOf(c, employees::registerTable().engine(),
                           {QStringLiteral("DBGrid1"),
                            {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CIDADE"),
                             QStringLiteral("ESTADO")},
                            {66, 150, 100},
                            QStringLiteral("Não foi possível ler os funcionários."),
                            QStringLiteral("Não foi possível ler o primeiro funcionário."),
                            QStringLiteral("Não foi possível ler o último funcionário.")});
    };
    return d;
}

} // namespace

void TFormVendedor::run(fb::Connection& main, QWidget* parent)
{
    TFormVendedor form(main, parent);
    form.exec();
}

TFormVendedor::TFormVendedor(fb::Connection& main, QWidget* parent) : RegisterWindow(declaration(main), main, parent)
{
    setObjectName(QStringLiteral("FormVendedor"));
    // "&Alterar" only leads to the name: editing happens in the fields.
    auto* change = houseButton("BtAlterar", QStringLiteral("&Alterar"), QStringLiteral("Alterar o funcionário mostrado"));
    side()->addWidget(change);
    side()->addStretch(1);
    connect(change, &QPushButton::clicked, this, [this] {
        // The lookup may find no field, in which case the click does nothing.
        if (QLineEdit* name = field(QStringLiteral("NOME")))
            name->setFocus(Qt::OtherFocusReason);
    });
    finishTabOrder({change});
    resize(900, 520);
}
