#include "registers/UnitTipos.h"

#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "registers/Groups.h"

#include <QLineEdit>

namespace {

const QString kReadFailure = QStringLiteral("Não foi possível ler o grupo/família.");

registerwindow::Declaration declaration()
{
    registerwindow::Declaration d;
    d.table = QStringLiteral("TIPOS");
    d.codeName = "Edit1";
    d.codeIsField = true;
    d.fieldColumns = 1;
    d.fields = {{QStringLiteral("Nome do grupo/família"), QStringLiteral("NOME"), registerwindow::FieldKind::Upper, {},
                 QStringLiteral("Edit2")}};
    d.buttons = {{"SpeedButton1", QStringLiteral("&Novo grupo")},       {},
                 {"SpeedButton3", QStringLiteral("&Excluir")},          {"BitBtn1", QStringLiteral("&Salvar alterações")},
                 {"SpeedButton7", QStringLiteral("&Retornar")},         {"BtnPesquisarCodigo", QStringLiteral("&Pesquisar código")}};
    registerwindow::Texts& t = d.texts;
    t.title = QStringLiteral("Cadastro de grupos e famílias  ");
    t.windowTitle = QStringLiteral(".: Grupos / Família :.");
    t.codeCaption = QStringLiteral("Código para consulta");
    t.discardToSearch = QStringLiteral("Existem alterações ainda não salvas.\r\nDeseja descartá-las e pesquisar outro "
                                       "grupo/família?");
    t.discardToOpen = QStringLiteral("Existem alterações ainda não salvas.\r\nDeseja descartá-las e abrir o registro "
                                     "selecionado?");
    t.closeQuestion = QStringLiteral("Existem alterações não salvas. Deseja fechar mesmo assim?");
    t.nothingToDelete = QStringLiteral("Pesquise um grupo/família antes de excluir.");
    t.savedNotice = QStringLiteral("Grupo/família salvo com sucesso.");
    t.readFailure = kReadFailure;
    t.nextCodeFailure = QStringLiteral("Não foi possível obter o próximo código.");
    t.saveFailure = QStringLiteral("Não foi possível salvar o grupo/família:");
    t.deleteFailure = QStringLiteral("Não foi possível excluir o grupo/família:");
    t.notFoundQuestion = [](int code) {
        return QStringLiteral("O código %1 não existe.\r\nDeseja cadastrar um novo grupo/família?").arg(code);
    };
    t.deleteQuestion = [](const registerwindow::Row& r) {
        return QStringLiteral("Excluir o grupo/família %1 - %2?").arg(r.code()).arg(r.text(QStringLiteral("NOME")));
    };
    // A code changed takes the group's products along (groups::save).
    d.rules = registerwindow::declare<groups::Group>(
        groups::registerTable(), [](fb::Connection& db, const std::optional<groups::Group>& stored,
                                    const groups::Group& edited, bool proposedCode) {
            const groups::SaveResult r = groups::save(db, {stored, edited, proposedCode});
            return Saved<groups::Group>{r.refusal, r.column, r.saved};
        });
    d.list = [](fb::Connection& db) {
        return listSetupOf(db, groups::registerTable().engine(),
                           {QStringLiteral("DBGrid1"),
                            {QStringLiteral("Código"), QStringLiteral("Grupo / Família")},
                            {90},
                            QStringLiteral("Não foi possível ler os grupos/famílias."),
                            QStringLiteral("Não foi possível ler o primeiro grupo/família."),
                            QStringLiteral("Não foi possível ler o último grupo/família.")});
    };
    return d;
}

} // namespace

void TFormTipos::run(fb::Connection& main, QWidget* parent)
{
    TFormTipos form(main, parent);
    form.exec();
}

TFormTipos::TFormTipos(fb::Connection& main, QWidget* parent) : RegisterWindow(declaration(), main, parent)
{
    setObjectName(QStringLiteral("FormTipos"));
    finishTabOrder();
    resize(720, 480);
}

bool TFormTipos::confirmSave(const std::optional<Row>& stored, const Row& after)
{
    if (groups::storedName(after.text(QStringLiteral("NOME"))).isEmpty())
        return refuse(field(QStringLiteral("NOME")), groups::kNameMissing);
    if (!stored || after.code() == stored->code())
        return true;
    const Row& before = *stored;
    // Asked only once the new code is known to be free, naming what follows it.
    std::optional<groups::Group> holder;
    int products = 0;
    if (!guarded(kReadFailure, [&] {
            holder = groups::byCode(m_db, after.code());
            products = groups::productCount(m_db, before.code());
        }))
        return false;
    if (holder)
        return refuse(codeBox(), groups::codeTakenMessage(after.code()));
    if (!AskDefaultNo(groups::moveQuestion(before.code(), after.code(), products), QStringLiteral("ATENÇÃO"), this)) {
        codeBox()->setFocus();
        return false;
    }
    return true;
}

void registerGroupWindows()
{
    windowregistry::add(QStringLiteral("TFormTipos"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormTipos::run(ctx.main, parent); });
}
