/*
 * Runs search dialogs in which typed text becomes a statement, its rows fill a grid and the chosen
 * row gives the result. Each change of the text restarts a pause timer; when it runs out, a
 * numbered request goes to a worker thread with its own database connection. The answer comes back
 * through the event loop, and one whose number is no longer awaited is ignored. Enter or closing
 * can wait for that answer, with keys typed meanwhile held back. The first page is loaded directly
 * on the form's own connection instead.
 */
#include "kit/UnitBusca.h"

#include "kit/FieldRules.h"
#include "kit/UnitBiblioteca.h"
#include "kit/UpperCaseEdit.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/GridSizing.h"
#include "store/Customers.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// SearchRowsModel

void SearchRowsModel::setColumns(const QList<SearchColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

// Signals only the header, so the rows and the current cell stay as they are, which a model reset
// would not allow. An unknown column is ignored.
void SearchRowsModel::setColumnTitle(int column, const QString& title)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void SearchRowsModel::setRows(fb::Rows rows)
{
    // The reset clears the grid's current cell, so currentRow gives -1 after new rows until one is
    // chosen again; TFormBuscaSimples does that in rowsLoaded.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Gives an empty text for a row outside the grid, including the -1 of currentRow, and for a field
// the rows lack. Callers build on this: an empty code makes picked report no choice.
QString SearchRowsModel::text(int row, const QString& field) const
{
    if (row < 0 || row >= int(m_rows.size()) || !m_rows[size_t(row)].has(field))
        return {};
    return m_rows[size_t(row)][field].toString();
}

int SearchRowsModel::rowCount(const QModelIndex& parent) const
{
    // Qt expects a table model to report no rows or columns under a valid parent, since cells have
    // no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SearchRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant searchCellData(const SearchColumn& column, const fb::Row& row, int role)
{
    if (role == Qt::TextAlignmentRole)
        return column.kind == SearchColumn::Text ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                 : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole || !row.has(column.field))
        return {};
    const fb::Value& v = row[column.field];
    // A null is shown as an empty cell and must be caught before the conversion to an amount.
    if (v.isNull())
        return QString();
    // Two decimals with a comma and no thousands points: 1234.5 gives "1234,50".
    if (column.kind == SearchColumn::Money)
        return formatNumber(QStringLiteral("0.00"), v.toCurrency());
    return v.toString();
}

QVariant searchHeaderData(const SearchColumn& column, int role)
{
    if (role == Qt::DisplayRole)
        return column.title;
    // Only text columns report their size; the other kinds report 0.
    if (role == FieldSizeRole)
        return column.kind == SearchColumn::Text ? column.size : 0;
    return {};
}

QVariant SearchRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()) || index.column() >= m_columns.size())
        return {};
    return searchCellData(m_columns[index.column()], m_rows[size_t(index.row())], role);
}

QVariant SearchRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return searchHeaderData(m_columns[section], role);
}

// BackgroundSearch

struct BackgroundSearch::Worker {
    explicit Worker(fb::ConnectionSettings s) : settings(std::move(s)) {}
    void work();

    // Set before the thread starts and only read afterwards, so it needs no lock.
    fb::ConnectionSettings settings;
    // Guards next, stop, run and owner, which the user-interface thread and the worker share.
    std::mutex mutex;
    std::condition_variable wake;
    // The one request waiting, as ticket and statement; a newer one replaces it.
    std::optional<std::pair<int, SearchStatement>> next;
    bool stop = false;
    // Counts the requests taken up, including those given up or failed later.
    int run = 0;
    // Cleared, under the mutex, when the search is destroyed: an answer then has nobody to go to.
    BackgroundSearch* owner = nullptr;
    // Atomic because the destructor of a search reads it under the lock of the retired list, not
    // under this worker's mutex.
    std::atomic<bool> ended{false};
    // Started by the first submit, so a search that never submits has no thread to join.
    std::thread thread;
};

namespace {

// Workers of destroyed searches, kept until their thread is joined; those
// left at the process's end are joined then (a thread left joinable would end it).
struct Retired {
    std::mutex mutex;
    std::vector<std::shared_ptr<BackgroundSearch::Worker>> workers;

    ~Retired()
    {
        for (const auto& w : workers)
            w->thread.join();
    }
};

Retired& retired()
{
    static Retired r;
    return r;
}

std::mutex g_hookMutex;
std::function<void()> g_beforeStatement;

} // namespace

BackgroundSearch::BackgroundSearch(fb::ConnectionSettings settings, QObject* parent)
    : QObject(parent), m_worker(std::make_shared<Worker>(std::move(settings)))
{
    m_worker->owner = this;
    // A statement still running when the program ends is waited for once the windows are gone.
    static const bool atEnd = [] {
        // The local static registers the routine once per process, however many searches are made.
        // Qt runs it while the application object is being destroyed.
        qAddPostRoutine(&BackgroundSearch::finishAll);
        return true;
    }();
    Q_UNUSED(atEnd);
}

BackgroundSearch::~BackgroundSearch()
{
    {
        // After this block the worker can post nothing more to this object, since it reads owner
        // under the same mutex. Answers already queued are discarded by Qt together with their
        // receiver.
        const std::lock_guard lock(m_worker->mutex);
        m_worker->stop = true;
        m_worker->next.reset();
        m_worker->owner = nullptr;
    }
    m_worker->wake.notify_all();
    // Without a thread there is nothing to retire, and joining a thread that was never started
    // would throw.
    if (!m_worker->thread.joinable())
        return;
    // The thread may be in the middle of a statement, so closing a dialog does not wait for it.
    // The retired list takes a share of the Worker instead, which keeps it alive for the thread
    // that uses it through a raw pointer.
    std::vector<std::shared_ptr<Worker>> ended;
    {
        Retired& r = retired();
        const std::lock_guard lock(r.mutex);
        r.workers.push_back(m_worker);
        // Those whose thread has ended are joined now, so the list stays short.
        const auto gone = std::partition(r.workers.begin(), r.workers.end(),
                                         [](const std::shared_ptr<Worker>& w) { return !w->ended; });
        ended.assign(std::make_move_iterator(gone), std::make_move_iterator(r.workers.end()));
        r.workers.erase(gone, r.workers.end());
    }
    // Joined outside the list's lock. These threads have passed their last step, so the wait is
    // short.
    for (const auto& w : ended)
        w->thread.join();
}

void BackgroundSearch::finishAll()
{
    // The destructor of each listed worker's search has told it to stop, so a join waits at most
    // for the statement in progress. Emptying the list first leaves nothing for the destructor of
    // Retired to join a second time.
    std::vector<std::shared_ptr<Worker>> all;
    {
        Retired& r = retired();
        const std::lock_guard lock(r.mutex);
        all.swap(r.workers);
    }
    for (const auto& w : all)
        w->thread.join();
}

void BackgroundSearch::setBeforeStatement(std::function<void()> hook)
{
    // The hook is shared by the workers of all searches. A worker that has already copied the old
    // one still calls it once.
    const std::lock_guard lock(g_hookMutex);
    g_beforeStatement = std::move(hook);
}

void BackgroundSearch::submit(int ticket, SearchStatement statement)
{
    {
        // Only the latest request is kept: if tickets 4, 5 and 6 arrive while 3 is running, 6
        // replaces the other two and is run next. The thread is also started under the lock, and
        // it finds the request already stored when it first looks.
        const std::lock_guard lock(m_worker->mutex);
        m_worker->next.emplace(ticket, std::move(statement));
        if (!m_worker->thread.joinable())
            m_worker->thread = std::thread([w = m_worker.get()] { w->work(); });
    }
    m_worker->wake.notify_all();
}

int BackgroundSearch::statementsRun() const
{
    const std::lock_guard lock(m_worker->mutex);
    return m_worker->run;
}

void BackgroundSearch::Worker::work()
{
    {
        // The connection belongs to this thread from its opening to its end.
        fb::Connection db(settings);
        for (;;) {
            std::pair<int, SearchStatement> request;
            {
                std::unique_lock lock(mutex);
                // The condition is tested before sleeping, so a request stored before the thread
                // got here is not missed. Stop wins over a request still waiting.
                wake.wait(lock, [this] { return stop || next.has_value(); });
                if (stop)
                    break;
                request = std::move(*next);
                next.reset();
                ++run;
            }
            std::function<void()> hook;
            {
                // Copied under the lock but called outside it, so a hook that blocks does not hold
                // up setBeforeStatement.
                const std::lock_guard lock(g_hookMutex);
                hook = g_beforeStatement;
            }
            if (hook)
                hook();
            fb::Rows rows;
            std::optional<QString> error;
            try {
                // The callback tells whether the rows have lost their use, by a stop or a newer
                // request. It locks the mutex itself, so the mutex must not be held during this
                // call.
                auto found = request.second.execute(db, [this] {
                    const std::lock_guard lock(mutex);
                    return stop || next.has_value();
                });
                if (!found)
                    continue; // typed over: its rows would be dropped anyway
                rows = std::move(*found);
            } catch (const fb::Error& e) {
                error = e.message();
                db.disconnect(); // the next search attaches again
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
            // Held from the test of owner until the answer is posted, so the destructor cannot
            // clear owner and free the object in between. The queued call runs in the thread of
            // owner, where the grid may be touched.
            const std::lock_guard lock(mutex);
            if (!owner)
                continue; // its screen is gone; the next wake stops this thread
            QMetaObject::invokeMethod(
                owner,
                [owner = owner, ticket = request.first, rows = std::move(rows), error] {
                    if (owner->onDone)
                        owner->onDone(ticket, rows, error);
                },
                Qt::QueuedConnection);
        }
    }
    // Set after the block, when the connection is already closed, so joining a worker marked as
    // ended involves no more database work.
    ended = true;
}

// TFormPesquisa

TFormPesquisa::TFormPesquisa(fb::Connection& db, const QString& title, const QString& name, QWidget* parent)
    : QDialog(parent), m_db(db)
{
    setObjectName(name);
    setWindowTitle(title);
    setModal(true);
    resize(640, 480);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, title);
    frame.outer->setObjectName(QStringLiteral("PanelBorda"));
    frame.titleBar->setObjectName(QStringLiteral("PanelTitulo"));
    frame.content->setObjectName(QStringLiteral("PanelConteudo"));
    frame.caption->setText(title);


    m_body = new QVBoxLayout(frame.content);
    m_body->setContentsMargins(10, 8, 10, 10);
    m_edit = new QLineEdit(frame.content);
    m_edit->setObjectName(QStringLiteral("EditPesquisa"));
    makeUpperCase(m_edit);
    m_body->addWidget(m_edit);

    m_model = new SearchRowsModel(this);
    m_grid = new QTableView(frame.content);
    m_grid->setObjectName(QStringLiteral("GridPesquisa"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_body->addWidget(m_grid, 1);

    // The house frame has no window border, so the title bar carries the close
    // button; made after the search box and the grid, it comes after them for Tab.
    auto* close = new QToolButton(frame.titleBar);
    close->setObjectName(QStringLiteral("BtFechar"));
    close->setText(QStringLiteral("X"));
    close->setToolTip(QStringLiteral("Fechar (Esc)"));
    close->setAutoRaise(true);
    close->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; }"));
    frame.titleBar->layout()->addWidget(close);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    // Each change of the text starts the pause again, so a word typed quickly causes one search,
    // for its final text.
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(kTypingPauseMs);
    connect(&m_typingPause, &QTimer::timeout, this, &TFormPesquisa::startBackground);
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        // The rows of the text typed over, and what waited for them, are of no use.
        m_awaited = 0;
        dropAfterSearch();
        m_typingPause.start();
    });
}

void TFormPesquisa::startBackground()
{
    searchInBackground(m_edit->text());
}

void TFormPesquisa::searchInBackground(const QString& text)
{
    // Made at the first search, so a dialog closed before any typing starts no second connection.
    // As a child of the form it goes with the form, which keeps the captured pointer valid
    // whenever an answer is delivered.
    if (!m_background) {
        m_background = new BackgroundSearch(m_db.settings(), this);
        m_background->onDone = [this](int ticket, fb::Rows rows, std::optional<QString> error) {
            backgroundDone(ticket, std::move(rows), error);
        };
    }
    // A new ticket makes answers to earlier ones stale. The text is kept beside it so that
    // m_shownText can follow once its rows arrive.
    m_awaited = ++m_ticket;
    m_awaitedText = text;
    m_background->submit(m_awaited, statementFor(m_awaitedText));
}

void TFormPesquisa::backgroundDone(int ticket, fb::Rows rows, const std::optional<QString>& error)
{
    // Rows of a text typed over since are of no use.
    if (ticket != m_awaited)
        return;
    m_awaited = 0;
    // The action is moved out first, so it can run only once. The guard returns the held keys when
    // the function ends, after the action has moved the focus or closed the dialog: Enter and then
    // Down, typed during a search, makes Down reach the grid.
    const std::function<void()> then = std::exchange(m_afterSearch, nullptr);
    const auto keys = qScopeGuard([this] { dropAfterSearch(); });
    if (error) {
        showError(*error);
    } else {
        m_model->setRows(std::move(rows));
        m_shownText = m_awaitedText;
        rowsLoaded();
    }
    // A failed search leaves the grid as it was, and Enter or the close goes on with it.
    if (then)
        then();
}

void TFormPesquisa::searchNow()
{
    // A running timer means the box holds text not searched yet. Otherwise there is nothing to
    // bring forward.
    if (!m_typingPause.isActive())
        return;
    m_typingPause.stop();
    startBackground();
}

namespace {

// Keeps the key events sent to a widget, and gives them back, in order, to
// whatever has the focus when it is destroyed.
class KeysHeld : public QObject {
public:
    // Qt calls the filter installed last first, so this one takes the keys before the dialog's own
    // filter on the same box. The watched widget is the parent and deletes this object if it goes
    // first.
    explicit KeysHeld(QWidget* watched) : QObject(watched) { watched->installEventFilter(this); }
    ~KeysHeld() override
    {
        // Queued, so that each goes where the focus is by then (a dialog that
        // closed has given it back to the window beneath).
        for (QEvent* e : m_kept)
            QMetaObject::invokeMethod(
                qApp,
                [e] {
                    // With no widget in focus the key is dropped. The clone is deleted here in
                    // both cases, because sendEvent does not take ownership.
                    if (QWidget* focus = QApplication::focusWidget())
                        QCoreApplication::sendEvent(focus, e);
                    delete e;
                },
                Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            event->accept(); // the key comes as a key press, to be kept
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Cloned because the original event lives only until its delivery ends.
            m_kept.push_back(event->clone());
            return true;
        default:
            return false;
        }
    }

private:
    std::vector<QEvent*> m_kept;
};

} // namespace

void TFormPesquisa::whenSearched(std::function<void()> then)
{
    // Text still in its typing pause is sent now, so the action waits for the rows of the current
    // text instead of using older ones. A further call while waiting replaces the stored action
    // but keeps the same key holder, so keys already held are not lost.
    searchNow();
    if (!searchPending()) {
        then();
        return;
    }
    m_afterSearch = std::move(then);
    if (!m_keysHeld)
        m_keysHeld = new KeysHeld(m_edit);
}

void TFormPesquisa::dropAfterSearch()
{
    m_afterSearch = nullptr;
    // The member is null before the holder is destroyed. Its destructor queues the held keys, so
    // dropping the action does not lose them.
    delete std::exchange(m_keysHeld, nullptr);
}

void TFormPesquisa::runSearch(const QString& text)
{
    // Skips the typing pause and searches even when the text is unchanged, as a new choice of
    // column in TFormBusca needs. An action waiting for the earlier search is dropped.
    m_typingPause.stop();
    dropAfterSearch();
    searchInBackground(text);
}

void TFormPesquisa::showFirstRows()
{
    // Runs in the calling thread. After an error m_shownText stays as it was, so it still matches
    // the rows in the grid.
    if (load(statementFor(QString()))) {
        m_shownText.clear();
        rowsLoaded();
    }
}

bool TFormPesquisa::load(const SearchStatement& statement)
{
    fb::Rows rows;
    try {
        // Uses the form's own connection and blocks until the rows are there; a call that yields
        // no row set counts as no rows. On an error the grid keeps what it had.
        rows = statement.execute(m_db).value_or(fb::Rows());
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível pesquisar."), e, this);
        return false;
    }
    m_model->setRows(std::move(rows));
    return true;
}

void TFormPesquisa::showError(const QString& message)
{
    ShowMessageDialog(QStringLiteral("Não foi possível pesquisar.\n") + message, QStringLiteral("ATENÇÃO"),
                      QStringLiteral("1"), this);
}

int TFormPesquisa::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::optional<QString> TFormPesquisa::picked() const
{
    // Blanks around the code, such as the padding of a CHAR column, are cut. An empty code means
    // that nothing was picked.
    const QString code = m_picked.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    return code;
}

// TFormBusca

namespace {

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

TFormBusca::TFormBusca(fb::Connection& db, QWidget* parent)
    : TFormPesquisa(db, QStringLiteral("Pesquisa de Clientes"), QStringLiteral("FormBusca"), parent)
{
    m_choice = new QComboBox(this);
    m_choice->setObjectName(QStringLiteral("ComboPesquisa"));
    // The position in this list is passed to customers::search and customers::searchedLength, so
    // its order must agree with theirs. The change signal is connected only later, so filling the
    // list starts no search.
    m_choice->addItems({QStringLiteral("Nome"), QStringLiteral("Endereço"), QStringLiteral("Telefone")});
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Pesquisar por"), this));
    top->addWidget(m_choice);
    // Moves the search box out of the column where the base class put it; a widget sits in one
    // layout at a time.
    top->addWidget(m_edit, 1);
    m_body->insertLayout(0, top);
    m_grid->setObjectName(QStringLiteral("GridClientes"));

    m_model->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Código"), 0, SearchColumn::Number},
                         {QStringLiteral("NOME"), QStringLiteral("Nome"), 40},
                         {QStringLiteral("ENDERECO"), QStringLiteral("Endereço"), 50},
                         {QStringLiteral("FONE"), QStringLiteral("Telefone"), 15}});
    // A new choice searches the text already typed in its column.
    connect(m_choice, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_edit->text().isEmpty())
            runSearch(m_edit->text());
    });
    connect(m_grid, &QTableView::clicked, this, [this] { touch(); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        touch();
        accept();
    });
    m_edit->installEventFilter(this);
    m_grid->installEventFilter(this);

    load(customers::searchFirstPage());
}

std::optional<QString> TFormBusca::pick(fb::Connection& db, QWidget* parent)
{
    return pickWith<TFormBusca>(db, parent);
}

SearchStatement TFormBusca::statementFor(const QString& text) const
{
    return customers::search(m_choice->currentIndex(), text);
}

void TFormBusca::showEvent(QShowEvent* event)
{
    TFormPesquisa::showEvent(event);
    m_edit->setFocus();
}

void TFormBusca::touch()
{
    // Records the code of the current row. Without a current row the earlier choice stays, so new
    // rows that clear the cursor do not clear what was picked. Loading rows alone picks nothing.
    const int row = currentRow();
    if (row >= 0)
        m_picked = m_model->text(row, QStringLiteral("CODIGO"));
}

bool TFormBusca::eventFilter(QObject* watched, QEvent* event)
{
    // The search box and the grid share this filter; events other than key presses and releases go
    // straight on.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return TFormPesquisa::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_edit && event->type() == QEvent::KeyPress && isEnter(key)) {
        // Kept as typed; a text its column cannot hold finds nothing, and Enter says why.
        if (const QString r = fieldrules::textRefusal(m_choice->currentText(), m_edit->text(),
                                                      customers::searchedLength(m_choice->currentIndex()));
            !r.isEmpty()) {
            ShowMessageDialog(r, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
            m_edit->setFocus();
            return true;
        }
        // The focus moves only once the search for the typed text has ended, so the cursor does
        // not enter rows about to be replaced.
        whenSearched([this] { m_grid->setFocus(); });
        return true;
    }
    if (watched == m_grid) {
        if (event->type() == QEvent::KeyPress && isEnter(key)) {
            touch();
            accept();
            return true;
        }
        // Any key in the grid takes the row the cursor is on, once the grid has moved it.
        if (event->type() == QEvent::KeyRelease)
            touch();
    }
    return TFormPesquisa::eventFilter(watched, event);
}

void TFormPesquisa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done at each showing, when the constructor of the derived dialog has already set the
    // columns.
    AutoSizeGridColumns(m_grid);
}

// TFormBuscaSimples

TFormBuscaSimples::TFormBuscaSimples(fb::Connection& db, Config config, QWidget* parent)
    : TFormPesquisa(db, config.title, config.name, parent), m_config(std::move(config))
{
    // The base class reads the title and the name before config is moved into m_config, because
    // bases are initialised before members.
    m_model->setColumns(m_config.columns);
    connect(m_grid, &QTableView::doubleClicked, this, &QDialog::accept);
    m_edit->installEventFilter(this);
    m_grid->installEventFilter(this);
    // load only fills the model, so the first row is made current by a separate call, and only
    // when loading succeeded.
    if (load(searchstatements::simpleFirstPage(selectList(), m_config.table, m_config.firstOrder)))
        rowsLoaded();
}

QString TFormBuscaSimples::selectList() const
{
    QStringList fields;
    for (const SearchColumn& c : m_config.columns)
        fields << c.field;
    // The result field is fetched even when no column shows it, because done reads it from the
    // chosen row. Columns CODIGO and NOME with the result CODIGO give "CODIGO, NOME"; a result
    // field outside the columns is added at the end.
    if (!fields.contains(m_config.resultField))
        fields << m_config.resultField;
    return fields.join(QStringLiteral(", "));
}

SearchStatement TFormBuscaSimples::statementFor(const QString& text) const
{
    return searchstatements::simpleSearch(selectList(), m_config.table, text);
}

void TFormBuscaSimples::rowsLoaded()
{
    // With no rows this index is invalid, which leaves the grid without a current row.
    m_grid->setCurrentIndex(m_model->index(0, 0));
}

// QDialog sends both accept and reject through here, so Enter, a double click, Esc and the close
// button take a row alike. The dialog stays open while a search is pending, and a later close
// replaces the result of the one waiting.
void TFormBuscaSimples::done(int result)
{
    // Closing by any way takes the row under the grid's cursor, among the rows of what was typed.
    whenSearched([this, result] {
        int row = currentRow();
        // With rows but no cursor the first row counts. An empty grid leaves -1, for which text
        // gives an empty code and picked then reports no choice.
        if (row < 0 && m_model->rowCount() > 0)
            row = 0;
        m_picked = m_model->text(row, m_config.resultField);
        // Calls the base class directly; going through this override again would only ask to wait
        // again.
        TFormPesquisa::done(result);
    });
}

bool TFormBuscaSimples::eventFilter(QObject* watched, QEvent* event)
{
    // Enter means the same in the box and in the grid: it accepts, and done waits for a search
    // still pending.
    if ((watched == m_edit || watched == m_grid) && event->type() == QEvent::KeyPress &&
        isEnter(static_cast<QKeyEvent*>(event))) {
        accept();
        return true;
    }
    return TFormPesquisa::eventFilter(watched, event);
}
