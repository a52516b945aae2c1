#pragma once

#include <QDialog>
#include <QString>

namespace fb {
class Connection;
}
class QLineEdit;
class QPushButton;
class QLabel;

// "Estoque Inicial": the quantity a new plain product starts with, written as
// its first ledger row. Closing by any means writes the row; a text that is
// not a number keeps the dialog open, so a typing slip never becomes a 0 row.
class TFormEstIni : public QDialog {
    Q_OBJECT
public:
    // True when the row was written.
    static bool run(const QString& code, fb::Connection& main, QWidget* parent);

    TFormEstIni(const QString& code, fb::Connection& main, QWidget* parent = nullptr);
    bool written() const { return m_written; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_code;
    fb::Connection& m_db;
    QWidget* m_outer = nullptr;
    QWidget* m_titleBar = nullptr;
    QWidget* m_content = nullptr;
    QLineEdit* m_quantity = nullptr;
    QPushButton* m_confirm = nullptr;
    bool m_written = false;
    bool m_closing = false;
};
