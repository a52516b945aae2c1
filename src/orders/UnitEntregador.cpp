/*
 * Describes the courier register as data and leaves running the window to RegisterWindow.
 * declaration() gathers the table, fields, buttons, wordings, record rules and list setup, and the
 * constructor passes the result straight to the base class. Reading, saving and the wording of the
 * delete question come from the couriers functions, reached through callbacks stored in the
 * declaration.
 */
#include "orders/UnitEntregador.h"

#include "orders/DeliveryRegisters.h"

namespace {

// The delete question captures db by reference, so the connection must outlive the returned
// declaration and the window that keeps it.
registerwindow::Declaration declaration(fb::Connection& db)
{
    using registerwindow::FieldKind;
    registerwindow::Declaration d;
    d.table = QStringLiteral("DELICAD");
    d.codeName = "EditCodigo";
    d.codeIsField = true;
    d.fieldColumns = 1;
    // An entry joins a caption, its column and the object name of its edit. All five are Upper,
    // the phone included.
    d.fields = {{QStringLiteral("Entregador"), QStringLiteral("NOME"), FieldKind::Upper, {}, QStringLiteral("EditNome")},
                {QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), FieldKind::Upper, {}, QStringLiteral("EditEndereco")},
                {QStringLiteral("Cidade"), QStringLiteral("CIDADE"), FieldKind::Upper, {}, QStringLiteral("EditCidade")},
                {QStringLiteral("Estado"), QStringLiteral("ESTADO"), FieldKind::Upper, {}, QStringLiteral("EditEstado")},
                {QStringLiteral("Fone"), QStringLiteral("FONE"), FieldKind::Upper, {}, QStringLiteral("EditFone")}};
    // The order counts: the empty braces hold the second and sixth places, so the entries after
    // the first gap keep theirs.
    d.buttons = {{"BtNovo", QStringLiteral("&Novo")},
                 {},
                 {"BtExcluir", QStringLiteral("&Excluir")},
                 {"BtConfirmar", QStringLiteral("&Confirmar Cadastro Alteração")},
                 {"BtRetornar", QStringLiteral("&Retornar")},
                 {}};
    // A reference into d, so the wordings assigned through it, including deleteQuestion further
    // down, are part of what is returned.
    registerwindow::Texts& t = d.texts;
    t.title = QStringLiteral("| Entregador |");
    t.windowTitle = QStringLiteral(".:  Cadastro de Entregador  :.");
    t.caption = QStringLiteral("Cadastro de Entregador");
    t.codeCaption = QStringLiteral("Codigo");
    t.discardToSearch = QStringLiteral("Existem alterações ainda não salvas.\r\nDeseja descartá-las e pesquisar outro entregador?");
    t.discardToOpen = QStringLiteral("Existem alterações ainda não salvas.\r\nDeseja descartá-las e abrir o entregador selecionado?");
    t.nothingToDelete = QStringLiteral("Escolha um entregador antes de excluir.");
    t.readFailure = QStringLiteral("Não foi possível ler o entregador.");
    t.nextCodeFailure = QStringLiteral("Não foi possível obter o próximo código.");
    t.saveFailure = QStringLiteral("Não foi possível salvar o entregador:");
    t.deleteFailure = QStringLiteral("Não foi possível excluir o entregador:");
    // The code is padded to six digits: 42 is shown as 000042.
    t.notFoundQuestion = [](int code) {
        return QStringLiteral("O código %1 não existe.\r\nDeseja cadastrar um novo entregador?").arg(code, 6, 10, QLatin1Char('0'));
    };
    // The record type given here is the one deleteQuestion asks for with as<couriers::Courier>();
    // the two have to change together.
    d.rules = registerwindow::declare<couriers::Courier>(couriers::registerTable(), &couriers::save);
    // Asked naming how many open orders would lose their courier.
    t.deleteQuestion = [&db](const registerwindow::Row& r) {
        const couriers::Courier& c = r.as<couriers::Courier>();
        // The open orders are counted when the question is put, not when the window opens, so the
        // number reflects the orders at that moment.
        return couriers::deleteQuestion(c, couriers::openOrders(db, c.id));
    };
    // Works on the connection it is handed, not on the db captured by the delete question.
    d.list = [](fb::Connection& c) {
        return listSetupOf(c, couriers::registerTable().engine(),
                           {QStringLiteral("DBGrid1"),
                            {QStringLiteral("CODIGO"), QStringLiteral("NOME")},
                            {90},
                            QStringLiteral("Não foi possível ler os entregadores."),
                            QStringLiteral("Não foi possível ler o primeiro entregador."),
                            QStringLiteral("Não foi possível ler o último entregador.")});
    };
    return d;
}

} // namespace

void TFormEntregador::run(fb::Connection& main, QWidget* parent)
{
    TFormEntregador form(main, parent);
    form.exec();
}

// The declaration is built while the base class is being initialised, before this object's own
// part exists; that works because declaration() is a free function that needs only the connection.
TFormEntregador::TFormEntregador(fb::Connection& main, QWidget* parent) : RegisterWindow(declaration(main), main, parent)
{
    setObjectName(QStringLiteral("FormEntregador"));
    finishTabOrder();
    resize(760, 500);
}
