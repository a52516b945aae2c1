#pragma once

#include "kit/HouseDialog.h"
#include "registers/LedgerCorrections.h"

#include <QDate>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

namespace fb {
class Connection;
}
class QLineEdit;
class QPushButton;
class RowGrid;

// "Altera Lançamento": the product and the period whose ledger rows are to be
// corrected.
class TFormAltLan : public HouseDialog {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);

    TFormAltLan(fb::Connection& main, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool codeLeft();
    void search();
    void confirm();

    fb::Connection& m_db;
    QString m_found; // the code whose name is shown
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* MaskEdit2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
};

// "Altera Lancamento": the rows listed; one at a time changed or deleted.
// After every change the list is read again from the database. The rows are
// read as the window is made: a failed read throws.
class TFormAltLan2 : public HouseDialog {
    Q_OBJECT
public:
    static void run(fb::Connection& main, const QString& code, const QDate& from, const QDate& to, QWidget* parent);

    TFormAltLan2(fb::Connection& main, const QString& code, const QDate& from, const QDate& to,
                 QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Reads the rows again and stands on the one with this ID (else the nearest place).
    void reload(qint64 keepId, int fallbackRow);
    void showCurrent();
    void setEditing(bool on);
    void go(int row);
    const ledgercorrections::Line* current() const;
    void startEditing();
    void confirm();
    void remove();

    fb::Connection& m_db;
    QString m_code;
    QDate m_from, m_to;
    std::vector<ledgercorrections::Line> m_lines;
    RowGrid* DBGrid1 = nullptr;
    QList<QPushButton*> m_navigator;
    QLineEdit* DBEdit1 = nullptr;
    QLineEdit* DBEdit2 = nullptr;
    QLineEdit* DBEdit3 = nullptr;
    QLineEdit* DBEdit4 = nullptr;
    QLineEdit* DBEdit5 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    // Where the focus was before it came to the list, to go back to when the typing is kept.
    QPointer<QWidget> m_leftFrom;
    // The click that brought the focus to the list, once the typing was kept: it moves no row.
    bool m_dropClick = false;
};
