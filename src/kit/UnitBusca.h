#pragma once

#include "platform/firebird/Connection.h"
#include "store/SearchStatements.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QVBoxLayout;

// One column of a search grid.
struct SearchColumn {
    enum Kind { Text, Number, Money };
    QString field;
    QString title;
    int size = 0; // declared length of a text field, for the grid's column sizing
    Kind kind = Text;
};

// What a search grid shows of `row` in `column` for `role`: the value (money
// with two decimals), its alignment, nothing for a missing field.
QVariant searchCellData(const SearchColumn& column, const fb::Row& row, int role);
// The grid's title and sizing share of a column.
QVariant searchHeaderData(const SearchColumn& column, int role);

// Read-only rows of a search, as the grids show them.
class SearchRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setColumns(const QList<SearchColumn>& columns);
    void setColumnTitle(int column, const QString& title);
    void setRows(fb::Rows rows);
    const fb::Rows& rows() const { return m_rows; }
    // The field of a row as text; empty for a row that does not exist.
    QString text(int row, const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<SearchColumn> m_columns;
    fb::Rows m_rows;
};

// Runs the searches typed in a screen on a thread of its own, with a
// connection of its own, so that typing never waits for the database. Only
// the newest request counts: one not yet started is replaced by a newer one,
// and a search done by code stops when a newer one arrives.
class BackgroundSearch : public QObject {
    Q_OBJECT
public:
    explicit BackgroundSearch(fb::ConnectionSettings settings, QObject* parent = nullptr);
    // Waits for nothing: a statement still running finishes on its thread,
    // which then closes its connection and ends; its answer is dropped.
    ~BackgroundSearch() override;

    // Queues a statement, replacing one not yet started; `ticket` comes back with its result.
    void submit(int ticket, SearchStatement statement);
    // Statements run so far.
    int statementsRun() const;

    // Called on this object's thread with a statement's rows, or its error
    // (`error` set, rows empty).
    std::function<void(int ticket, fb::Rows rows, std::optional<QString> error)> onDone;

    // Waits for the threads of searches already destroyed (the program's end, a test's).
    static void finishAll();
    // Called on a search's thread before each statement; a slow hook makes a slow statement.
    static void setBeforeStatement(std::function<void()> hook);

    // Its thread, its connection and the request waiting (UnitBusca.cpp); it
    // outlives the search until its thread has ended.
    struct Worker;

private:
    std::shared_ptr<Worker> m_worker;
};

// What the five search dialogs share: the house frame with a close button in
// its title bar, an upper-case search box, a read-only grid, and a search
// that runs a moment after the typing stops, in the background, for the
// latest text only.
class TFormPesquisa : public QDialog {
    Q_OBJECT
public:
    // Pause after the last keystroke before the search runs: a burst of
    // typing costs one query.
    static constexpr int kTypingPauseMs = 120;

    // Starts the search of the box's text at once when it still waits for the
    // typing pause; its rows come from the background like any other's.
    void searchNow();
    // A search of typed text whose rows are not shown yet.
    bool searchPending() const { return m_typingPause.isActive() || m_awaited != 0; }
    // Searches run in the background so far.
    int backgroundSearches() const { return m_background ? m_background->statementsRun() : 0; }

    SearchRowsModel* rowsModel() const { return m_model; }

    // The code the user chose, trimmed; nothing when none was.
    std::optional<QString> picked() const;

protected:
    TFormPesquisa(fb::Connection& db, const QString& title, const QString& name, QWidget* parent);

    // The statement that searches `text`.
    virtual SearchStatement statementFor(const QString& text) const = 0;
    // After new rows are shown.
    virtual void rowsLoaded() {}
    // The text whose rows the grid shows (empty for a first page).
    const QString& shownText() const { return m_shownText; }

    // Searches `text` in the background at once, dropping any search waiting or running.
    void runSearch(const QString& text);
    // The rows of an empty text, read here: for a window being made, before any key.
    void showFirstRows();
    // Runs `then` once the rows of the box's text are shown, at once when they
    // are: Enter and closing need the rows of what was typed, and the window
    // keeps painting meanwhile. Keys typed before the rows come are kept and
    // then given, in order, to whatever has the focus, as they would have been
    // had the rows come at once. Another search drops `then`.
    void whenSearched(std::function<void()> then);
    // Replaces the grid's rows with the result of a statement. A database
    // error is shown to the user and the grid keeps its rows; returns false then.
    bool load(const SearchStatement& statement);

    // The row the grid's cursor is on, or -1.
    int currentRow() const;

    // The columns sized to the window, the text columns by their fields' lengths.
    void showEvent(QShowEvent* event) override;

    // Shows a dialog modally and gives back its pick.
    template <typename Dialog>
    static std::optional<QString> pickWith(fb::Connection& db, QWidget* parent)
    {
        Dialog search(db, parent);
        search.exec();
        return search.picked();
    }

    fb::Connection& m_db;
    QVBoxLayout* m_body = nullptr; // the content panel's layout, search box and grid already in it
    QString m_picked;
    QLineEdit* m_edit = nullptr;
    QTableView* m_grid = nullptr;
    SearchRowsModel* m_model = nullptr;

private:
    void startBackground();
    void searchInBackground(const QString& text);
    void backgroundDone(int ticket, fb::Rows rows, const std::optional<QString>& error);
    void showError(const QString& message);

    QTimer m_typingPause;
    BackgroundSearch* m_background = nullptr;
    int m_ticket = 0;
    int m_awaited = 0; // ticket of the background search whose rows are wanted, 0 for none
    QString m_awaitedText;
    QString m_shownText;
    void dropAfterSearch();

    std::function<void()> m_afterSearch; // what waits for the awaited rows
    QObject* m_keysHeld = nullptr;       // keeps the keys typed while it waits
};

// "Pesquisa de Clientes": a customer by name, address or telephone. The code
// of the last row touched in the grid is the pick; none leaves no pick.
class TFormBusca : public TFormPesquisa {
    Q_OBJECT
public:
    static constexpr int kLimit = 78;

    explicit TFormBusca(fb::Connection& db, QWidget* parent = nullptr);

    // The customer code chosen, or nothing.
    static std::optional<QString> pick(fb::Connection& db, QWidget* parent = nullptr);

protected:
    SearchStatement statementFor(const QString& text) const override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void touch();

    QComboBox* m_choice = nullptr;
};

// The supplier, seller and payment-form searches: one searched column, and
// whatever way the dialog closes, the code of the grid's current row is the
// pick (none when the list is empty).
class TFormBuscaSimples : public TFormPesquisa {
    Q_OBJECT
public:
    struct Config {
        QString title;
        QString name;         // objectName of the dialog
        QString table;
        QString firstOrder;   // column the first page is ordered by
        QString resultField;  // column whose value is the pick
        QList<SearchColumn> columns;
    };
    static constexpr int kLimit = 30;

    TFormBuscaSimples(fb::Connection& db, Config config, QWidget* parent = nullptr);

    void done(int result) override;

protected:
    SearchStatement statementFor(const QString& text) const override;
    void rowsLoaded() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString selectList() const;

    Config m_config;
};
