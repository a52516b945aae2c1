#pragma once

#include "kit/PagedSearchModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class RegisterEngine;
class QLabel;
class QPushButton;
class QTableView;

// What a register's list panel needs from its register; nothing else of the
// register reaches the panel. Orders are numbered as the switch lists them.
struct RegisterListSetup {
    QString gridName;   // the grid's objectName
    QString keyColumn;  // the column that names a row, e.g. CODIGO
    QList<SearchColumn> columns;
    QList<int> columnWidths; // of the first columns; the last one stretches
    QStringList orders;      // the order switch's captions
    // The whole list in an order, from its top.
    std::function<PageQuery(int order)> query;
    // The row with this key: its key as the list holds it and the value of the
    // order's column, where a list started at it begins; nothing for no row.
    struct Located {
        QString key;
        fb::Value startAt;
    };
    std::function<std::optional<Located>(int order, const QString& key)> locate;
    // The key of the last row of the whole list in an order.
    std::function<std::optional<QString>(int order)> lastKey;
    // What did not happen, for a page that could not be read and for the ends.
    QString readFailure;
    QString firstFailure;
    QString lastFailure;
};

// The captions a register's list adds to its table: the grid's name, a title
// for each of the table's list columns, the widths of the first ones, and
// what did not happen when a page or an end of the list could not be read.
struct ListCaptions {
    QString gridName = QStringLiteral("DBGrid1");
    QStringList titles;
    QList<int> widths;
    QString readFailure, firstFailure, lastFailure;
};

// The list of a register with a code, derived from its table: its list
// columns (sized and aligned by their schema types), an order for each of the
// table's orders (captioned by its column's title), located by code.
RegisterListSetup listSetupOf(fb::Connection& db, const RegisterEngine& table, const ListCaptions& captions);

// A register's list: a grid read a page at a time, its navigator (first,
// prior, next, last), the order switch, a start at any key with the rows above
// it read backwards as the user goes up, and Ctrl+Home/Ctrl+End to the ends
// of the whole list. The form places the widgets and shows the row chosen.
class RegisterListPanel : public QObject {
    Q_OBJECT
public:
    // The widgets are the owner's; failures are shown over it.
    RegisterListPanel(fb::Connection& db, RegisterListSetup setup, QWidget* owner);
    ~RegisterListPanel() override;

    QTableView* grid() const { return m_grid; }
    // |< < > >|, named BtPrimeiro, BtAnterior, BtProximo, BtUltimo.
    QList<QPushButton*> navigator() const { return m_navigator; }
    QLabel* orderLabel() const { return m_orderLabel; }
    QComboBox* orderSwitch() const { return m_orderSwitch; }
    PagedSearchModel* model() const { return m_model.get(); }

    // Only the grid is shown: a short list without the navigator and the order switch.
    void showGridOnly();

    int order() const { return m_order; }
    // Sets the order without telling anyone and without reading the list.
    void setOrder(int order);

    // Reads the list again with the row of `key` current (the first row when
    // none). `nearTheTop`: look for the row among the first pages before
    // starting the list at it (the last row never is). Errors reach the caller.
    void reload(const QString& key, bool nearTheTop = true);
    // Tells which row is current through chosen().
    void chooseCurrent();
    // Moves the current row by `step` rows, reading the page above when needed.
    void move(int step);
    // The first and the last row of the whole list, not only of the rows read.
    void goToFirst();
    void goToLast();

signals:
    // The key of the current row; empty when the list has no rows.
    void chosen(const QString& key);
    // The user switched the order; the owner keeps it and reloads.
    void orderSwitched(int order);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the page before the list's first row, the rows in view staying in
    // view; false when nothing was added.
    bool fetchBefore();
    std::unique_ptr<PagedSearchModel> makeModel(const PageQuery& query);

    fb::Connection& m_db;
    RegisterListSetup m_setup;
    QWidget* m_owner;
    QTableView* m_grid = nullptr;
    QList<QPushButton*> m_navigator;
    QLabel* m_orderLabel = nullptr;
    QComboBox* m_orderSwitch = nullptr;
    std::unique_ptr<PagedSearchModel> m_model;
    int m_order = 0;
    bool m_selecting = false;
    bool m_settingOrder = false;
};
