/*
 * Edits the payment forms kept in FORMAPAGA. Most of the behaviour belongs to RegisterWindow:
 * declaration() describes the table, fields, buttons, texts and rules to it, and the rules pass
 * the work on to the paymentformregister functions. The form itself adds a read-only note and the
 * order of the keyboard, and it brings the focus back to the code box after a new record, a
 * deletion or a save. That last part relies on its click handlers being connected after those of
 * the base window.
 */
#include "registers/UnitFPaga.h"

#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "registers/PaymentFormRegister.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <stdexcept>
#include <utility>

namespace pf = paymentformregister;
using registerwindow::Row;

namespace {

// The line breaks inside the sentences are part of the text shown in Memo1, in addition to any
// wrapping the box does itself.
const QString kNotes = QStringLiteral(
    "Considerações:\n\n"
    "- Nunca mude o codigo 01 - Dinheiro, 02-Cheques Pre pois \no \nsistema reservou esses codigos para essas forma de "
    "\npagamentos\n\n"
    "- BX - Marcar S para os tipos como cartão e outras formas \nde \npagamenos, assim o sistema lanca um debito e um "
    "credito \nao \nmesmo tempo na conta do cliente\n\n"
    "- BX - Marcar N para os casos como conta corrente, assim \no \nvalor fica em aberto na conta do cliente\n\n"
    "- Cuidado ao excluir forma de pagamento, pois se ja houver \npagamentos realizados com esse codigo, isso poderá "
    "trazer \nerro \nnos relatorios\n\n"
    "- O codigo da forma de pagamento não pode ultrapassar 2 \ndigitos");

// Built as a complete value because the RegisterWindow constructor needs it before the body of
// TFormFPaga runs. The lambdas in it capture nothing and get the connection or row as an argument,
// so they do not depend on the window.
registerwindow::Declaration declaration()
{
    using registerwindow::FieldKind;
    registerwindow::Declaration d;
    d.table = QStringLiteral("FORMAPAGA");
    d.codeColumn = QStringLiteral("CD");
    d.codeName = "Edit1";
    d.codeIsField = true; // "Confirme" writes the code typed
    d.fieldColumns = 1;
    // The column names are also the keys by which the constructor asks for the fields, as in
    // field("NOME"), so a column renamed here must be renamed there.
    d.fields = {{QStringLiteral("Nome"), QStringLiteral("NOME"), FieldKind::Upper, {}, QStringLiteral("Edit2")},
                {QStringLiteral("Baixa automatica"), QStringLiteral("BX"), FieldKind::Upper, {}, QStringLiteral("Edit3")},
                {QStringLiteral(" DAV (S/N)"), QStringLiteral("DAV"), FieldKind::Upper, {}, QStringLiteral("Edit4")}};
    // The empty entries hold their places in the row of buttons. The constructor finds the buttons
    // by these object names; with a changed name findChild() returns null, and the handlers and
    // the tab order lose their button.
    d.buttons = {{"SpeedButton1", QStringLiteral("&Novo")},      {},
                 {"SpeedButton3", QStringLiteral("&Excluir")},   {"BitBtn1", QStringLiteral("&Confirme")},
                 {"SpeedButton7", QStringLiteral("&Retornar")},  {}};
    registerwindow::Texts& t = d.texts;
    t.title = QStringLiteral("Formas de Pagamento");
    t.windowTitle = QStringLiteral(":: Formas de Pagamentos ::");
    t.codeCaption = pf::kCodeCaption;
    t.discardToSearch = QStringLiteral("Existem alterações ainda não salvas.\r\nDeseja descartá-las e pesquisar outra "
                                       "forma de pagamento?");
    t.discardToOpen = QStringLiteral("Existem alterações ainda não salvas.\r\nDeseja descartá-las e abrir o registro "
                                     "selecionado?");
    t.closeQuestion = QStringLiteral("Existem alterações não salvas. Deseja fechar mesmo assim?");
    t.nothingToDelete = QStringLiteral("Pesquise uma forma de pagamento antes de excluir.");
    t.readFailure = QStringLiteral("Não foi possível ler a forma de pagamento.");
    t.nextCodeFailure = QStringLiteral("Não foi possível obter o próximo código.");
    t.saveFailure = QStringLiteral("A forma de pagamento não foi gravada.");
    t.deleteFailure = QStringLiteral("A forma de pagamento não foi excluída.");
    t.notFoundQuestion = [](int cd) {
        return QStringLiteral("O código %1 não existe.\r\nDeseja cadastrar uma nova forma de pagamento?")
            .arg(pf::codeText(cd));
    };
    t.deleteQuestion = [](const Row&) { return QStringLiteral("Deseja Excluir Este Registro ?"); };
    // This assigns the whole set of rules, so it must come before the single rules replaced below;
    // placed after them it would discard them.
    d.rules = registerwindow::declare<pf::PaymentForm>(
        pf::registerTable(), [](fb::Connection& db, const std::optional<pf::PaymentForm>& stored,
                                const pf::PaymentForm& typed, bool proposedCode) {
            return pf::save(db, stored, typed, proposedCode);
        });
    // Codes keep to 01–99: "Novo" offers the first free one there.
    d.rules.nextCode = [](fb::Connection& db) {
        // The rule has to return a plain int, so having no free code left can only be told by
        // throwing. The exception carries the text of kNoFreeCode.
        const std::optional<int> cd = pf::proposedCode(db);
        if (!cd)
            throw std::runtime_error(pf::kNoFreeCode.toStdString());
        return *cd;
    };
    d.rules.codeRefusal = &pf::codeRefusal;
    d.rules.deleteRefusal = [](const Row& r) { return pf::deleteRefusal(r.code()); };
    d.rules.remove = [](fb::Connection& db, const Row& r) {
        pf::remove(db, r.code());
        return QString();
    };
    // The list shows four columns but gives widths for the first three only; DAV has none set
    // here.
    d.list = [](fb::Connection& db) {
        return listSetupOf(db, pf::registerTable().engine(),
                           {QStringLiteral("DBGrid1"),
                            {QStringLiteral("CD"), QStringLiteral("NOME"), QStringLiteral("BX"), QStringLiteral("DAV")},
                            {50, 200, 40},
                            QStringLiteral("Não foi possível ler as formas de pagamento."),
                            QStringLiteral("Não foi possível ler a primeira forma de pagamento."),
                            QStringLiteral("Não foi possível ler a última forma de pagamento.")});
    };
    return d;
}

} // namespace

void TFormFPaga::run(fb::Connection& main, QWidget* parent)
{
    // The window lives on the stack, which works because exec() returns only once it is closed.
    TFormFPaga form(main, parent);
    form.exec();
}

TFormFPaga::TFormFPaga(fb::Connection& main, QWidget* parent) : RegisterWindow(declaration(), main, parent)
{
    setObjectName(QStringLiteral("FormFPaga"));
    auto* notes = named(new QPlainTextEdit(kNotes, content()), "Memo1");
    notes->setReadOnly(true);
    notes->setFocusPolicy(Qt::NoFocus);
    // rowCount() is the first row after those in use, so the note lands below the fields and spans
    // both columns. Adding a field to the declaration moves it down by itself.
    fieldsGrid()->addWidget(notes, fieldsGrid()->rowCount(), 0, 1, 2);

    // The road of the keyboard: the code, its three fields, "Confirme", then the bar.
    const auto button = [this](const char* name) { return content()->findChild<QPushButton*>(QLatin1String(name)); };
    chainTabOrder({codeBox(), field(QStringLiteral("NOME")), field(QStringLiteral("BX")), field(QStringLiteral("DAV")),
                   saveButton(), button("SpeedButton1"), button("SpeedButton3"), button("SpeedButton7"),
                   list()->grid()});
    // Connected after the window's own steps: "Novo", "Excluir" and a save leave the focus in the code box.
    connect(button("SpeedButton1"), &QPushButton::clicked, this, [this] {
        // A click that did not end in insert mode leaves the focus alone. After a real "Novo" the
        // caret goes behind the proposed code without selecting it.
        if (mode() == Mode::Insert)
            backToCode(false);
    });
    // Runs after each click on "Excluir", whether or not the record was deleted, and selects the
    // code so that the next one typed replaces it.
    connect(button("SpeedButton3"), &QPushButton::clicked, this, [this] { backToCode(true); });
    // Its key leaves the focus where it was: a code typed in the box is looked up first, as leaving the box does.
    connect(button("SpeedButton3"), &QPushButton::pressed, this, [this, b = button("SpeedButton3")] {
        if (codeBox()->hasFocus())
            b->setFocus();
    });
    connect(saveButton(), &QPushButton::clicked, this, [this] {
        // The flag is read and cleared in one step. Each save thus moves the focus once, and a
        // later click that saves nothing does not act on an old flag.
        if (std::exchange(m_saved, false))
            backToCode(true);
    });
    resize(860, 560);
}

// A code box holding 3 is rewritten as 03. In mode None the box is left as it is, because toInt()
// turns an empty text into 0 and the box would then show a code nobody typed.
void TFormFPaga::refreshed()
{
    // Sales and quotes carry the code in two digits, and so the box shows it.
    if (mode() != Mode::None)
        codeBox()->setText(pf::codeText(codeBox()->text().toInt()));
}

// The zero timer puts the focus change behind the events already waiting. Having this window as
// its context, the call is dropped if the window is destroyed first.
void TFormFPaga::backToCode(bool selectAll)
{
    // After what leaving the box has queued, or the box would send the focus on to the name.
    QTimer::singleShot(0, this, [this, selectAll] {
        codeBox()->setFocus();
        if (selectAll)
            codeBox()->selectAll();
        else
            codeBox()->end(false);
    });
}

void registerPaymentFormWindows()
{
    // The window is registered under its class name, and opening it runs it modally on the main
    // connection of the context.
    windowregistry::add(QStringLiteral("TFormFPaga"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormFPaga::run(ctx.main, parent); });
}
