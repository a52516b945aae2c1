/*
 * Keeps the register of kits in one dialog: a list on top and the code, name and price of one kit
 * below. Choosing a row reads the kit and display puts it in m_shown; startNew and newCodeLeft
 * lead instead to a draft in m_pendingNew, with m_shown cleared. Saving, deleting and opening the
 * components test these two fields to decide what they act on. After a write the list is reloaded,
 * and its chosen signal brings the stored values back to the fields.
 */
#include "registers/UnitKit.h"

#include "kit/FieldRules.h"
#include "kit/RegisterListPanel.h"
#include "kit/UpperCaseEdit.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "platform/firebird/Connection.h"
#include "platform/report/ReportPreview.h"
#include "registers/KitReports.h"
#include "registers/UnitKitItens.h"
#include "registers/UnitMovEstKit.h"
#include "registers/UnitVerKits.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kitlisting {

// Describes the kit list to the list panel; the grid name and price title are left to the caller.
// The lambdas hold the connection by reference, so it must outlive the panel using the setup.
RegisterListSetup listSetup(fb::Connection& db, const char* gridName, const QString& priceTitle)
{
    RegisterListSetup setup;
    setup.gridName = QString::fromLatin1(gridName);
    setup.keyColumn = QStringLiteral("CODIGO");
    setup.columns = {{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), kits::kCodeLength},
                     {QStringLiteral("NOME"), QStringLiteral("NOME"), 30},
                     {QStringLiteral("VALOT"), priceTitle, 0, SearchColumn::Money}};
    setup.columnWidths = {110, 330};
    setup.orders = {QStringLiteral("Codigo")};
    // The order index is ignored here and below, as setup.orders holds a single order.
    setup.query = [](int) { return kits::registerTable().pageQuery(); };
    setup.locate = [&db](int, const QString& code) -> std::optional<RegisterListSetup::Located> {
        const std::optional<kits::Kit> at = kits::byCode(db, code);
        if (!at)
            return std::nullopt;
        // The key comes from the row found and not from the text asked for, so the list is placed
        // on the code as stored.
        return RegisterListSetup::Located{at->codigo, fb::Value(at->codigo)};
    };
    setup.lastKey = [&db](int) -> std::optional<QString> {
        const auto last = kits::registerTable().lastInList(db);
        // With no last row there is no key, and the panel gets nothing instead of an empty code.
        return last ? std::optional<QString>(last->toString()) : std::nullopt;
    };
    setup.readFailure = QStringLiteral("Não foi possível ler a lista de kits.");
    setup.firstFailure = QStringLiteral("Não foi possível ler o primeiro kit.");
    setup.lastFailure = QStringLiteral("Não foi possível ler o último kit.");
    return setup;
}

} // namespace kitlisting

void TFormKit::run(fb::Connection& main, QWidget* parent)
{
    TFormKit form(main, parent);
    form.exec();
}

TFormKit::~TFormKit() = default;

TFormKit::TFormKit(fb::Connection& main, QWidget* parent)
    : HouseDialog(QStringLiteral("Composição de Produtos"), parent), m_db(main)
{
    setObjectName(QStringLiteral("FormKit"));
    setWindowTitle(QStringLiteral(".: Composição de Custo :."));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(8, 6, 8, 6);

    auto* menu = named(new QMenuBar(content()), "MainMenu");
    QAction* verKits = menu->addAction(QStringLiteral("&1-Visualizar Arquivos"));
    QMenu* reports = menu->addMenu(QStringLiteral("&2-Relatórios"));
    QAction* allKits = reports->addAction(QStringLiteral("&A-Relatorios dos Kits"));
    QAction* sheet = reports->addAction(QStringLiteral("&B-Imprimir Composição"));
    layout->setMenuBar(menu);

    m_list = new RegisterListPanel(m_db, kitlisting::listSetup(m_db, "DBGrid2", QStringLiteral("VALOR         .")), this);
    // With a single order there is nothing to switch, so the panel's order controls are hidden.
    m_list->orderLabel()->hide();
    m_list->orderSwitch()->hide();
    layout->addWidget(m_list->grid(), 1);
    auto* navigator = new QHBoxLayout;
    for (QPushButton* b : m_list->navigator())
        navigator->addWidget(b);
    navigator->addStretch();
    layout->addLayout(navigator);

    auto* fields = new QGridLayout;
    m_code = named(new QLineEdit(content()), "DBEdit1");
    // The code of an existing kit cannot be edited. m_newCode sits in the same box and takes its
    // place while a new code is typed.
    m_code->setEnabled(false);
    m_newCode = named(new QLineEdit(content()), "Edit1");
    fieldrules::makeTextField(m_newCode, kits::kCodeLength);
    m_newCode->setToolTip(QStringLiteral("Código do novo kit (até %1 caracteres)").arg(kits::kCodeLength));
    makeUpperCase(m_newCode);
    m_newCode->hide();
    whenLeft(m_newCode, [this] { newCodeLeft(); });
    auto* codeBox = new QHBoxLayout;
    codeBox->addWidget(m_code);
    codeBox->addWidget(m_newCode);
    fields->addWidget(new QLabel(QStringLiteral("Codigo"), content()), 0, 0);
    fields->addLayout(codeBox, 0, 1);
    m_name = named(new QLineEdit(content()), "DBEdit2");
    fieldrules::makeTextField(m_name, kits::registerTable().length(QStringLiteral("NOME")));
    makeUpperCase(m_name);
    addRow(fields, 1, 0, QStringLiteral("Nome"), m_name);
    m_price = named(new QLineEdit(content()), "DBEdit6");
    addRow(fields, 2, 0, QStringLiteral("Preço de Venda"), m_price);
    fields->setColumnStretch(1, 1);
    layout->addLayout(fields);

    auto* bar = new QHBoxLayout;
    m_newKit = houseButton("BitBtn1", QStringLiteral("&Novo Kit"));
    m_confirm = houseButton("BitBtn6", QStringLiteral("&Confirma"));
    auto* remove = houseButton("BitBtn2", QStringLiteral("&Excluir"));
    auto* items = houseButton("BitBtn3", QStringLiteral("Visualizar\n&Alterar\nComposição"));
    auto* leave = houseButton("SpeedButton7", QStringLiteral("&Retorno"));
    for (QPushButton* b : {m_newKit, m_confirm, remove, items, leave}) {
        b->setFixedHeight(62); // room for the three lines of "Visualizar Alterar Composição"
        bar->addWidget(b);
    }
    layout->addLayout(bar);

    QList<QWidget*> order{m_list->grid()};
    for (QPushButton* b : m_list->navigator())
        order << b;
    order << m_newCode << m_name << m_price << m_confirm << m_newKit << remove << items << leave;
    chainTabOrder(order);

    connect(m_list, &RegisterListPanel::chosen, this, [this](const QString& code) {
        if (m_pendingNew)
            return; // the new kit stays on screen until it is confirmed
        // An empty code stands for no kit, so the fields and m_shown are cleared without a read.
        if (code.isEmpty())
            return display(std::nullopt);
        // byCode runs before display, so a failed read leaves the previous kit on screen and in
        // m_shown.
        guarded(QStringLiteral("Não foi possível ler o kit."), [&] { display(kits::byCode(m_db, code)); });
    });
    connect(m_list->grid(), &QTableView::doubleClicked, this, &TFormKit::openComponents);
    connect(m_newKit, &QPushButton::clicked, this, &TFormKit::startNew);
    connect(m_confirm, &QPushButton::clicked, this, &TFormKit::confirm);
    connect(remove, &QPushButton::clicked, this, &TFormKit::remove);
    connect(items, &QPushButton::clicked, this, &TFormKit::openComponents);
    // Closing by Esc or "Retorno" asks before dropping a kit typed and not confirmed.
    trackChanges({m_name, m_price});
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    connect(verKits, &QAction::triggered, this, &TFormKit::openKitList);
    connect(allKits, &QAction::triggered, this, &TFormKit::printKits);
    connect(sheet, &QAction::triggered, this, &TFormKit::printSheet);

    // The first load waits until here because the kit reaches the fields through the chosen signal
    // connected above.
    guarded(QStringLiteral("Não foi possível ler os kits."), [&] { reloadAt(QString()); });
    resize(760, 600);
}

void TFormKit::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    m_list->grid()->setFocus();
}

// Besides the tracked name and price, two states count as unsaved: a draft whose fields may still
// be empty, and a new code typed but not yet left.
bool TFormKit::unsavedChanges() const
{
    return HouseDialog::unsavedChanges() || m_pendingNew
           || (m_newCode->isVisible() && !m_newCode->text().trimmed().isEmpty());
}

// Places the list and then announces its current row, which fills the fields through the chosen
// signal. That handler ignores rows while m_pendingNew is set, so callers must clear the draft
// first or the fields and m_shown will not follow.
void TFormKit::reloadAt(const QString& code)
{
    m_list->reload(code);
    m_list->chooseCurrent();
}

void TFormKit::display(const std::optional<kits::Kit>& kit)
{
    m_shown = kit;
    m_code->setText(kit ? kit->codigo.trimmed() : QString());
    m_name->setText(kit ? kit->nome.trimmed() : QString());
    m_price->setText(kit ? kit->valot.format(2) : QString());
    // Must come after the setText calls, since filling the tracked fields would otherwise leave
    // them marked as edited.
    changesSaved();
}

void TFormKit::startNew()
{
    // A new kit leaves the one shown: its name and price are no longer what closing would drop.
    changesSaved();
    m_newCode->clear();
    // Only the code fields change places here; m_shown and the name and price stay until
    // newCodeLeft accepts a code.
    m_newCode->show();
    m_code->hide();
    m_newCode->setFocus();
}

// Turns the typed code into a draft once the field is left. A refused or taken code, or a failed
// check, puts the operator back in the field and creates no draft.
void TFormKit::newCodeLeft()
{
    // m_leaving is set while reject runs, because a question box takes the focus from the field
    // and would start this check again.
    if (!m_newCode->isVisible() || m_leaving)
        return;
    const QString code = kits::normalisedCode(m_newCode->text());
    if (const QString refusal = fieldrules::refusal(m_newCode, QStringLiteral("Código")); !refusal.isEmpty()) {
        refuse(m_newCode, refusal);
        return;
    }
    if (code.isEmpty()) {
        // As the form always did: an empty new code closes it, creating nothing. A new kit
        // still waiting for "Confirma" is asked about first; kept, the code is asked again.
        m_leaving = true;
        reject();
        // Still visible means the operator chose not to close, so the flag is cleared for the
        // field to work again. Once closed, it stays set and late focus changes do nothing.
        if (isVisible()) {
            m_leaving = false;
            m_newCode->setFocus();
        }
        return;
    }
    bool taken = false;
    // taken is still false after a failed read, so the failure itself has to stop here; otherwise
    // an unchecked code would pass as free.
    if (!guarded(QStringLiteral("Não foi possível verificar o código do kit."), [&] { taken = kits::exists(m_db, code); }))
        return m_newCode->setFocus();
    if (taken) {
        ShowMessageDialog(kits::kCodeTaken, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        m_newCode->setFocus();
        return;
    }
    // Nothing is written yet: the draft lives in memory until confirm creates it. Clearing m_shown
    // keeps printSheet from printing the kit that was on screen before.
    m_pendingNew = kits::Kit{0, code, {}, {}};
    m_shown.reset();
    m_newCode->hide();
    m_code->show();
    m_code->setText(code);
    m_name->clear();
    m_price->clear();
    m_name->setFocus();
}

// Stores the draft if there is one, otherwise the edits to the kit shown. It gives true only after
// a write went through, which openComponents relies on before it goes on.
bool TFormKit::confirm()
{
    Currency price;
    if (!readRequired(m_price, QStringLiteral("Preço de Venda"), price))
        return false;
    if (const QString refusal = fieldrules::refusal(m_name, QStringLiteral("Nome")); !refusal.isEmpty()) {
        refuse(m_name, refusal);
        return false;
    }

    if (m_pendingNew) {
        // Works on a copy, so a failed attempt leaves the draft as it was for the next one.
        kits::Kit fresh = *m_pendingNew;
        fresh.nome = m_name->text().trimmed();
        fresh.valot = price;
        kits::CreateResult created;
        if (!guarded(QStringLiteral("O kit não foi gravado."), [&] { created = kits::create(m_db, fresh); }))
            return false;
        // create can decline without throwing, so a call that ran through does not prove the kit
        // is stored. The draft is kept in that case too.
        if (!created.created())
            return refuse(m_name, created.refusal);
        // Cleared before the reload, so the chosen handler accepts the new row and sets m_shown to
        // the stored kit. A failed reload still returns true, because the kit has been written.
        m_pendingNew.reset();
        guarded(QStringLiteral("Não foi possível ler os kits."), [&] { reloadAt(created.kit.codigo); });
        return true;
    }
    // With neither a draft nor a kit shown, as with an empty list, there is nothing to save.
    if (!m_shown)
        return false;
    // The edits go into a copy because saveChanged takes the kit as it was read beside the changed
    // one; m_shown must keep the read values until then.
    kits::Kit edited = *m_shown;
    edited.nome = m_name->text().trimmed();
    edited.valot = price;
    if (!guarded(QStringLiteral("O kit não foi gravado."),
                 [&] { kits::registerTable().saveChanged(m_db, *m_shown, edited); }))
        return false;
    guarded(QStringLiteral("Não foi possível ler os kits."), [&] { reloadAt(edited.codigo); });
    return true;
}

void TFormKit::remove()
{
    if (m_pendingNew) {
        // Nothing stored yet: the new kit is dropped.
        m_pendingNew.reset();
        guarded(QStringLiteral("Não foi possível ler os kits."), [&] { reloadAt(QString()); });
        return;
    }
    if (!m_shown)
        return;
    if (!AskDefaultNo(QStringLiteral("Excluir o kit %1 - %2?").arg(m_shown->codigo, m_shown->nome.trimmed()),
                      QStringLiteral("ATENÇÃO"), this))
        return;
    // Noted before the delete, since the reload below replaces the rows and loses the position.
    const int row = m_list->grid()->currentIndex().row();
    if (!guarded(QStringLiteral("O kit não foi excluído."), [&] { kits::remove(m_db, *m_shown); }))
        return;
    // Cleared before the reload, so that if reading the list fails, no button can act on the
    // deleted kit.
    m_shown.reset();
    guarded(QStringLiteral("Não foi possível ler os kits."), [&] {
        m_list->reload(QString());
        const int rows = m_list->model()->rowCount();
        // Keeps the selection near the deleted row. Deleting row 4 of five leaves rows 0 to 3, and
        // min(max(4, 0), 3) picks 3; deleting row 1 picks row 1 again, now the kit that followed.
        // No current row gives -1, which becomes 0.
        if (rows > 0)
            m_list->grid()->setCurrentIndex(m_list->model()->index(std::min(std::max(row, 0), rows - 1), 0));
        // Runs for an empty list too, so that the fields can be cleared.
        m_list->chooseCurrent();
    });
    m_list->grid()->setFocus();
}

void TFormKit::openComponents()
{
    // A draft has to be stored before its components can be opened. The reload in confirm sets
    // m_shown; if that reload failed, m_shown is still empty and the next check stops here.
    if (m_pendingNew && !confirm())
        return;
    if (!m_shown)
        return;
    // Code and name come from the kit as read, but the price is the text in the field, so an
    // unconfirmed price is passed on as typed.
    TFormKitItens::run({m_shown->codigo.trimmed(), m_shown->nome.trimmed(), m_price->text()}, m_db, this);
}

void TFormKit::openKitList()
{
    const std::optional<QString> picked = TFormVerKits::run(m_db, m_shown ? m_shown->codigo : QString(), this);
    // A pick made while a draft is waiting is ignored, so the draft stays on screen.
    if (picked && !m_pendingNew)
        guarded(QStringLiteral("Não foi possível ler os kits."), [&] { reloadAt(*picked); });
}

void TFormKit::printKits()
{
    // Reading the data and showing the preview share one guard, so a failure in either gives the
    // same message. The list does not depend on the kit shown.
    guarded(QStringLiteral("Não foi possível gerar o relatório."), [&] {
        auto r = kitreports::kitList(kits::company(m_db), kitreports::kitRows(m_db));
        report::previewReport(*r, this, {report::ExportFormat::Xlsx, report::ExportFormat::Rtf, report::ExportFormat::Text});
    });
}

void TFormKit::printSheet()
{
    // A draft has no m_shown and prints nothing. For a stored kit the sheet uses the values as
    // read, without edits still unconfirmed in the fields.
    if (!m_shown)
        return;
    guarded(QStringLiteral("Não foi possível gerar o relatório."), [&] {
        auto r = kitreports::technicalSheet(kits::company(m_db), *m_shown, kits::components(m_db, m_shown->codigo));
        report::previewReport(*r, this, {report::ExportFormat::Pdf, report::ExportFormat::Text});
    });
}

// Makes both windows available under their class names. Each takes its connection from the context
// when it is opened, so registering needs no database.
void registerKitWindows()
{
    windowregistry::add(QStringLiteral("TFormKit"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormKit::run(ctx.main, parent); });
    windowregistry::add(QStringLiteral("TFormMovEstKit"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormMovEstKit::run(ctx.main, parent); });
}
