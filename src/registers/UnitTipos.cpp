#include "registers/UnitTipos.h"

#include "foundation/RegisterListPanel.h"
#include "foundation/UpperCaseEdit.h"
#include "foundation/WindowContext.h"
#include "foundation/WindowRegistry.h"
#include "platform/firebird/Connection.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kListFailure = QStringLiteral("Não foi possível ler os grupos/famílias.");
const QString kReadFailure = QStringLiteral("Não foi possível ler o grupo/família.");

// A question whose usual answer is yes: the first button is the default.
bool askYes(const QString& message, QWidget* parent)
{
    TFormMensagem box(QStringLiteral("ATENÇÃO"), message, QStringLiteral("2"), parent, MessageKind::Question);
    centreOnMainWindow(&box);
    box.exec();
    return box.answer() == QLatin1String("S");
}

RegisterListSetup listSetup(fb::Connection& db)
{
    RegisterListSetup setup;
    setup.gridName = QStringLiteral("DBGrid1");
    setup.keyColumn = QStringLiteral("CODIGO");
    setup.columns = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 0, SearchColumn::Number},
                     {QStringLiteral("NOME"), QStringLiteral("Grupo / Família"), 20}};
    setup.columnWidths = {90};
    setup.orders = {QStringLiteral("Código")};
    setup.query = [](int) { return groups::registerTable().pageQuery(); };
    setup.locate = [&db](int, const QString& key) -> std::optional<RegisterListSetup::Located> {
        const std::optional<int> code = groups::parseCode(key);
        if (!code || !groups::byCode(db, *code))
            return std::nullopt;
        return RegisterListSetup::Located{QString::number(*code), fb::Value(*code)};
    };
    setup.lastKey = [&db](int) -> std::optional<QString> {
        const auto last = groups::registerTable().lastInList(db);
        return last ? std::optional<QString>(last->toString()) : std::nullopt;
    };
    setup.readFailure = kListFailure;
    setup.firstFailure = QStringLiteral("Não foi possível ler o primeiro grupo/família.");
    setup.lastFailure = QStringLiteral("Não foi possível ler o último grupo/família.");
    return setup;
}

} // namespace

void TFormTipos::run(fb::Connection& main, QWidget* parent)
{
    TFormTipos form(main, parent);
    form.exec();
}

TFormTipos::~TFormTipos() = default;

TFormTipos::TFormTipos(fb::Connection& main, QWidget* parent)
    : HouseDialog(QStringLiteral("Cadastro de grupos e famílias  "), parent), m_db(main)
{
    setObjectName(QStringLiteral("FormTipos"));
    setWindowTitle(QStringLiteral(".: Grupos / Família :."));
    auto* layout = new QHBoxLayout(content());
    layout->setContentsMargins(8, 6, 8, 8);

    m_list = new RegisterListPanel(m_db, listSetup(m_db), this);
    m_list->orderLabel()->hide();
    m_list->orderSwitch()->hide();
    for (QPushButton* b : m_list->navigator())
        b->hide();
    layout->addWidget(m_list->grid(), 1);

    auto* side = new QVBoxLayout;
    auto* fields = new QGridLayout;
    m_code = named(new QLineEdit(content()), "Edit1");
    m_code->setMaxLength(9);
    m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_code));
    m_code->setToolTip(QStringLiteral("Digite o código e pressione Enter para pesquisar"));
    m_code->installEventFilter(this);
    fields->addWidget(new QLabel(QStringLiteral("Código para consulta"), content()), 0, 0, 1, 2);
    fields->addWidget(m_code, 1, 0);
    m_search = houseButton("BtnPesquisarCodigo", QStringLiteral("&Pesquisar código"));
    fields->addWidget(m_search, 1, 1);
    m_name = named(new QLineEdit(content()), "Edit2");
    makeUpperCase(m_name);
    fields->addWidget(new QLabel(QStringLiteral("Nome do grupo/família"), content()), 2, 0, 1, 2);
    fields->addWidget(m_name, 3, 0, 1, 2);
    side->addLayout(fields);
    m_save = houseButton("BitBtn1", QStringLiteral("&Salvar alterações"));
    side->addWidget(m_save);
    side->addStretch();
    auto* newGroupButton = houseButton("SpeedButton1", QStringLiteral("&Novo grupo"));
    auto* remove = houseButton("SpeedButton3", QStringLiteral("&Excluir"));
    auto* leave = houseButton("SpeedButton7", QStringLiteral("&Retornar"));
    for (QPushButton* b : {newGroupButton, remove, leave})
        side->addWidget(b);
    layout->addLayout(side);

    chainTabOrder({m_code, m_name, m_search, m_list->grid(), m_save, newGroupButton, remove, leave});

    connect(m_name, &QLineEdit::textEdited, this, [this] {
        if (!m_busy)
            m_changed = true;
    });
    connect(m_list, &RegisterListPanel::chosen, this, &TFormTipos::rowChosen);
    connect(m_list->grid(), &QTableView::doubleClicked, this, [this] {
        m_list->chooseCurrent();
        m_name->setFocus();
    });
    connect(m_search, &QPushButton::clicked, this, &TFormTipos::searchCode);
    connect(m_save, &QPushButton::clicked, this, &TFormTipos::saveGroup);
    connect(newGroupButton, &QPushButton::clicked, this, &TFormTipos::proposeNew);
    connect(remove, &QPushButton::clicked, this, &TFormTipos::removeGroup);
    connect(leave, &QPushButton::clicked, this, &TFormTipos::reject);

    clearGroup();
    reloadList(0);
    resize(720, 480);
}

void TFormTipos::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    m_code->setFocus();
}

void TFormTipos::clearGroup()
{
    m_busy = true;
    m_code->clear();
    m_name->clear();
    m_busy = false;
    m_stored.reset();
    m_currentCode = 0;
    m_changed = false;
    m_isNew = false;
    m_proposed = false;
}

void TFormTipos::reloadList(int code)
{
    guarded(kListFailure, [&] { m_list->reload(code > 0 ? QString::number(code) : QString()); });
}

bool TFormTipos::loadGroup(int code)
{
    std::optional<groups::Group> found;
    if (!guarded(kReadFailure, [&] { found = groups::byCode(m_db, code); }))
        return false;
    m_busy = true;
    m_stored = found;
    if (found) {
        m_currentCode = found->codigo;
        m_code->setText(QString::number(found->codigo));
        m_name->setText(found->nome.trimmed());
        m_isNew = false;
        m_proposed = false;
    } else {
        m_currentCode = 0;
        m_name->clear();
        m_isNew = false;
    }
    m_busy = false;
    m_changed = false;
    return found.has_value();
}

void TFormTipos::newGroup(int code, bool proposed)
{
    m_busy = true;
    m_stored.reset();
    m_currentCode = code;
    m_code->setText(QString::number(code));
    m_name->clear();
    m_busy = false;
    m_isNew = true;
    m_proposed = proposed;
    m_changed = true;
    m_name->setFocus();
}

void TFormTipos::proposeNew()
{
    int code = 0;
    if (guarded(QStringLiteral("Não foi possível obter o próximo código."), [&] { code = groups::nextCode(m_db); }))
        newGroup(code, true);
}

void TFormTipos::searchCode()
{
    if (m_busy)
        return;
    const std::optional<int> code = groups::parseCode(m_code->text());
    if (!code) {
        refuse(m_code, groups::kCodeRefused);
        m_code->selectAll();
        return;
    }
    if (*code == m_currentCode && (m_stored || m_isNew)) {
        m_name->setFocus();
        return;
    }
    if (m_changed &&
        !AskDefaultNo(QStringLiteral("Existem alterações ainda não salvas.\r\nDeseja descartá-las e pesquisar outro "
                                     "grupo/família?"),
                      QStringLiteral("ATENÇÃO"), this)) {
        m_code->setText(m_currentCode > 0 ? QString::number(m_currentCode) : QString());
        m_code->setFocus();
        return;
    }
    if (loadGroup(*code)) {
        reloadList(*code);
        m_name->setFocus();
        return;
    }
    m_code->setText(QString::number(*code));
    if (askYes(QStringLiteral("O código %1 não existe.\r\nDeseja cadastrar um novo grupo/família?").arg(*code), this)) {
        newGroup(*code, false);
        return;
    }
    m_code->setFocus();
    m_code->selectAll();
}

void TFormTipos::rowChosen(const QString& key)
{
    const std::optional<int> code = groups::parseCode(key);
    if (!code || !isVisible())
        return;
    if (m_changed && *code == m_currentCode)
        return;
    if (!m_changed || AskDefaultNo(QStringLiteral("Existem alterações ainda não salvas.\r\nDeseja descartá-las e abrir o "
                                                  "registro selecionado?"),
                                   QStringLiteral("ATENÇÃO"), this)) {
        loadGroup(*code);
        return;
    }
    if (m_currentCode > 0)
        QTimer::singleShot(0, this, [this] { reloadList(m_currentCode); });
}

void TFormTipos::saveGroup()
{
    const std::optional<int> code = groups::parseCode(m_code->text());
    if (!code)
        return void(refuse(m_code, groups::kCodeRefused));
    const QString name = groups::storedName(m_name->text());
    if (name.isEmpty())
        return void(refuse(m_name, groups::kNameMissing));

    groups::Save request;
    request.stored = m_stored;
    request.edited = {m_stored ? m_stored->id : 0, *code, name};
    request.proposedCode = !m_stored && m_proposed && *code == m_currentCode;
    if (m_stored && *code != m_stored->codigo) {
        // Asked only once the new code is known to be free, naming what follows it.
        std::optional<groups::Group> holder;
        int products = 0;
        if (!guarded(kReadFailure, [&] {
                holder = groups::byCode(m_db, *code);
                products = groups::productCount(m_db, m_stored->codigo);
            }))
            return;
        if (holder)
            return void(refuse(m_code, groups::codeTakenMessage(*code)));
        if (!AskDefaultNo(groups::moveQuestion(m_stored->codigo, *code, products), QStringLiteral("ATENÇÃO"), this)) {
            m_code->setFocus();
            return;
        }
    }
    groups::SaveResult result;
    if (!guarded(QStringLiteral("Não foi possível salvar o grupo/família:"), [&] { result = groups::save(m_db, request); }))
        return;
    if (!result.ok())
        return void(refuse(result.refusal == groups::kNameMissing ? m_name : m_code, result.refusal));
    loadGroup(result.saved.codigo);
    reloadList(result.saved.codigo);
    ShowMessage(MessageKind::Information, QStringLiteral("Grupo/família salvo com sucesso."), this);
    m_name->setFocus();
}

void TFormTipos::removeGroup()
{
    if (!m_stored) {
        ShowMessage(MessageKind::Information, QStringLiteral("Pesquise um grupo/família antes de excluir."), this);
        return;
    }
    if (!AskDefaultNo(QStringLiteral("Excluir o grupo/família %1 - %2?").arg(m_code->text(), m_name->text()),
                      QStringLiteral("ATENÇÃO"), this))
        return;
    if (!guarded(QStringLiteral("Não foi possível excluir o grupo/família:"), [&] { groups::remove(m_db, *m_stored); }))
        return;
    clearGroup();
    reloadList(0);
    m_code->setFocus();
}

void TFormTipos::reject()
{
    if (m_closing)
        return;
    if (isVisible() && m_changed) {
        m_closing = true;
        const bool leave =
            AskDefaultNo(QStringLiteral("Existem alterações não salvas. Deseja fechar mesmo assim?"), QStringLiteral("ATENÇÃO"), this);
        m_closing = false;
        if (!leave)
            return;
    }
    QDialog::reject();
}

void TFormTipos::codeLeft()
{
    QWidget* now = QApplication::focusWidget();
    // The search button searches itself; the save button saves what the box holds.
    if (!isVisible() || m_busy || now == m_search || now == m_save || m_code->text().trimmed().isEmpty())
        return;
    searchCode();
}

bool TFormTipos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_code && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message window or a menu taking the focus is not leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            QTimer::singleShot(0, this, [this] { codeLeft(); });
    }
    return HouseDialog::eventFilter(watched, event);
}

void registerGroupWindows()
{
    windowregistry::add(QStringLiteral("TFormTipos"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormTipos::run(ctx.main, parent); });
}
