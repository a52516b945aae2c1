#include "kit/RegisterListPanel.h"

#include "kit/HouseDialog.h"
#include "store/RegisterKit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>

namespace {

// Pages read from the top before the list gives up showing the rows above the
// row looked for and starts at the row itself.
constexpr int kPagesBeforeStartingAtTheRow = 3;

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

void RegisterListPanel::showGridOnly()
{
    m_orderLabel->hide();
    m_orderSwitch->hide();
    for (QPushButton* b : std::as_const(m_navigator))
        b->hide();
}

RegisterListSetup listSetupOf(fb::Connection& db, const RegisterEngine& table, const ListCaptions& captions)
{
    const RegisterDefinition& def = table.definition();
    RegisterListSetup setup;
    setup.gridName = captions.gridName;
    setup.keyColumn = def.codeColumn;
    for (int i = 0; i < def.listColumns.size(); ++i) {
        const QString& name = def.listColumns[i];
        const bool number = table.shape(name).kind == ColumnShape::Kind::Number;
        setup.columns << SearchColumn{name, captions.titles.value(i, name), table.length(name),
                                      number ? SearchColumn::Number : SearchColumn::Text};
    }
    setup.columnWidths = captions.widths;
    for (const RegisterOrder& o : def.orders)
        setup.orders << captions.titles.value(int(def.listColumns.indexOf(o.column)), o.column);
    const bool numericCode = table.shape(def.codeColumn).kind == ColumnShape::Kind::Number;
    setup.query = [&table](int order) { return table.pageQuery(std::size_t(order)); };
    setup.locate = [&db, &table, numericCode](int order, const QString& key) -> std::optional<RegisterListSetup::Located> {
        bool number = false;
        const int code = key.trimmed().toInt(&number);
        if (numericCode && !number)
            return std::nullopt;
        const fb::Value value = numericCode ? fb::Value(code) : fb::Value(key.trimmed());
        const std::optional<fb::Row> row = db.queryFirst(table.byCodeStatement(), {{QStringLiteral("CODIGO"), value}});
        if (!row)
            return std::nullopt;
        // The row's value in the order's column, where a list started at it begins (ID first, then the columns).
        const QString column = table.definition().orders.at(std::size_t(order)).column;
        int at = 0;
        for (std::size_t i = 0; i < table.columns().size(); ++i)
            if (table.columns()[i].name == column)
                at = int(i) + 1;
        return RegisterListSetup::Located{numericCode ? QString::number(code) : key.trimmed(), row->at(at)};
    };
    setup.lastKey = [&db, &table](int order) -> std::optional<QString> {
        const auto last = table.lastInList(db, std::size_t(order));
        return last ? std::optional<QString>(last->toString()) : std::nullopt;
    };
    setup.readFailure = captions.readFailure;
    setup.firstFailure = captions.firstFailure;
    setup.lastFailure = captions.lastFailure;
    return setup;
}

RegisterListPanel::RegisterListPanel(fb::Connection& db, RegisterListSetup setup, QWidget* owner)
    : QObject(owner), m_db(db), m_setup(std::move(setup)), m_owner(owner)
{
    const struct {
        const char* name;
        const char* text;
        QString hint;
    } buttons[] = {{"BtPrimeiro", "|<", QStringLiteral("Primeiro")},
                   {"BtAnterior", "<", QStringLiteral("Anterior")},
                   {"BtProximo", ">", QStringLiteral("Próximo")},
                   {"BtUltimo", ">|", QStringLiteral("Último")}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), owner);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(b.hint);
        button->setAutoDefault(false);
        button->setFixedHeight(48);
        button->setFixedWidth(44);
        m_navigator << button;
    }
    connect(m_navigator[0], &QPushButton::clicked, this, &RegisterListPanel::goToFirst);
    connect(m_navigator[1], &QPushButton::clicked, this, [this] { move(-1); });
    connect(m_navigator[2], &QPushButton::clicked, this, [this] { move(1); });
    connect(m_navigator[3], &QPushButton::clicked, this, &RegisterListPanel::goToLast);

    m_orderLabel = new QLabel(QStringLiteral("| Ordem |"), owner);
    m_orderSwitch = new QComboBox(owner);
    m_orderSwitch->setObjectName(QStringLiteral("ComboOrdem"));
    m_orderSwitch->addItems(m_setup.orders);
    connect(m_orderSwitch, &QComboBox::currentIndexChanged, this, [this](int order) {
        if (m_settingOrder || m_selecting)
            return;
        m_order = order;
        emit orderSwitched(order);
    });

    m_grid = new QTableView(owner);
    m_grid->setObjectName(m_setup.gridName);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the next control; rows are walked with the arrows.
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->installEventFilter(this);
    m_grid->setMinimumHeight(110);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { chooseCurrent(); });
}

RegisterListPanel::~RegisterListPanel() = default;

void RegisterListPanel::setOrder(int order)
{
    m_order = order;
    m_settingOrder = true;
    m_orderSwitch->setCurrentIndex(order);
    m_settingOrder = false;
}

std::unique_ptr<PagedSearchModel> RegisterListPanel::makeModel(const PageQuery& query)
{
    auto model = std::make_unique<PagedSearchModel>(m_db, query);
    // A page the list cannot read is told at once, also while a row is looked for.
    connect(model.get(), &PagedSearchModel::readFailed, this, [this](const QString& message) {
        ShowFailure(m_setup.readFailure, fb::Error(message), m_owner);
    });
    return model;
}

void RegisterListPanel::reload(const QString& key, bool nearTheTop)
{
    // Whatever happens, list events choose rows again afterwards.
    m_selecting = true;
    const auto selected = qScopeGuard([this] { m_selecting = false; });
    // A row no longer there leaves the highlight where the user had it, not on the first row.
    const int userRow = m_model ? m_grid->currentIndex().row() : -1;
    PageQuery query = m_setup.query(m_order);
    std::optional<RegisterListSetup::Located> at;
    if (!key.isEmpty())
        at = m_setup.locate(m_order, key);
    const auto rowOf = [&](const PagedSearchModel& model) {
        for (int i = 0; at && i < model.rowCount(); ++i)
            if (model.row(i)[m_setup.keyColumn].toString().trimmed() == at->key.trimmed())
                return i;
        return -1;
    };
    // A row near the top is shown among the rows above it; one further down
    // starts the list, so the cost never grows with the register, and the rows
    // above it are read backwards as the user goes up.
    std::unique_ptr<PagedSearchModel> model;
    int row = -1;
    if (nearTheTop || !at) {
        model = makeModel(query);
        row = rowOf(*model);
    }
    for (int pages = 1; model && at && row < 0 && pages < kPagesBeforeStartingAtTheRow && model->canFetchMore({});
         ++pages) {
        model->fetchMore({});
        row = rowOf(*model);
    }
    if (at && row < 0) {
        query.startAt = at->startAt;
        model = makeModel(query);
        row = rowOf(*model);
    }
    model->setColumns(m_setup.columns);
    m_grid->setModel(model.get());
    m_model = std::move(model);
    for (int c = 0; c < m_setup.columnWidths.size(); ++c)
        m_grid->setColumnWidth(c, m_setup.columnWidths[c]);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { chooseCurrent(); });
    // The user scrolling (wheel, arrow or drag) to the top of a list that begins
    // further down reads what is above; positioning the list itself reads nothing.
    // Queued: the scroll bar settles its own position first.
    auto* bar = m_grid->verticalScrollBar();
    connect(
        bar, &QScrollBar::actionTriggered, m_model.get(),
        [this, bar] {
            if (bar->value() == bar->minimum() && m_model->canFetchBefore())
                fetchBefore();
        },
        Qt::QueuedConnection);
    if (row < 0 && !key.isEmpty() && userRow >= 0) {
        while (userRow >= m_model->rowCount() && m_model->canFetchMore({}))
            m_model->fetchMore({});
        row = std::min(userRow, m_model->rowCount() - 1);
    }
    if (m_model->rowCount() > 0) {
        m_grid->setCurrentIndex(m_model->index(std::max(row, 0), 0));
        m_grid->scrollTo(m_grid->currentIndex(), QAbstractItemView::PositionAtCenter);
    }
}

void RegisterListPanel::chooseCurrent()
{
    if (m_selecting || !m_model || m_model->rowCount() == 0) {
        if (m_model && m_model->rowCount() == 0)
            emit chosen(QString());
        return;
    }
    const int row = std::max(0, m_grid->currentIndex().row());
    emit chosen(m_model->row(row)[m_setup.keyColumn].toString());
}

void RegisterListPanel::move(int step)
{
    if (!m_model || m_model->rowCount() == 0)
        return;
    if (m_grid->currentIndex().row() + step < 0)
        fetchBefore();
    const int row = std::clamp(m_grid->currentIndex().row() + step, 0, m_model->rowCount() - 1);
    m_grid->setCurrentIndex(m_model->index(row, 0));
    chooseCurrent();
}

bool RegisterListPanel::fetchBefore()
{
    if (!m_model || !m_model->canFetchBefore())
        return false;
    // Rows inserted above would push the rows in view down by as many.
    auto* bar = m_grid->verticalScrollBar();
    const int before = m_model->rowCount();
    const int top = m_grid->rowAt(0);
    const bool selecting = m_selecting;
    m_selecting = true;
    m_model->fetchBefore();
    m_selecting = selecting;
    const int added = m_model->rowCount() - before;
    if (added > 0)
        m_grid->doItemsLayout(); // the scroll range takes the new rows now, not at the next paint
    if (added > 0 && top >= 0)
        m_grid->scrollTo(m_model->index(top + added, 0), QAbstractItemView::PositionAtTop);
    else if (added > 0)
        bar->setValue(bar->value() + added);
    return added > 0;
}

void RegisterListPanel::goToFirst()
{
    // A list that already begins at the top only moves there.
    if (m_model && !m_model->canFetchBefore()) {
        move(-m_model->rowCount());
        return;
    }
    guarded(m_owner, m_setup.firstFailure, [this] {
        reload(QString());
        chooseCurrent();
    });
}

void RegisterListPanel::goToLast()
{
    if (!m_model || !m_model->canFetchMore({})) {
        move(1 << 20);
        return;
    }
    guarded(m_owner, m_setup.lastFailure, [this] {
        if (const auto key = m_setup.lastKey(m_order)) {
            reload(*key, false);
            chooseCurrent();
        }
    });
}

bool RegisterListPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_grid || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (isEnter(key)) {
        chooseCurrent();
        return true;
    }
    // The grid's own Ctrl+Home and Ctrl+End know only the rows read so far.
    if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
        key->key() == Qt::Key_Home ? goToFirst() : goToLast();
        return true;
    }
    // Going up past the first row read reads the page before it; the grid
    // then moves on as it would have.
    if (m_model && m_model->canFetchBefore() && key->modifiers() == Qt::NoModifier) {
        const int row = m_grid->currentIndex().row();
        const int pageRows = std::max(1, m_grid->viewport()->height() / std::max(1, m_grid->rowHeight(0)));
        if ((key->key() == Qt::Key_Up && row <= 0) || (key->key() == Qt::Key_PageUp && row < pageRows))
            fetchBefore();
    }
    return QObject::eventFilter(watched, event);
}
