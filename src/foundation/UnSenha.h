#pragma once

#include "store/Company.h"

#include <QDialog>

namespace fb {
class Connection;
}
class DatabaseOpening;
class QLabel;
class QLineEdit;
class QPushButton;

// The sign-in window. After it closes the caller reads the result; an empty
// user means nobody signed in, and terminateRequested() that the program must end.
class TFormProtecao : public QDialog {
    Q_OBJECT
public:
    // With `opening` the databases are still opening when the window shows:
    // "Entrar" waits for them (the window answering keys meanwhile), the
    // store's colours are painted once they are open, and a failure to open
    // them closes the window as one that ends the program.
    explicit TFormProtecao(fb::Connection& db, QWidget* parent = nullptr, DatabaseOpening* opening = nullptr);

    QString found() const { return m_found; }
    QString userName() const { return m_userName; }
    QString userMaster() const { return m_userMaster; }
    int userPermissions() const { return m_userPermissions; }
    // The company row as the last click of "Entrar" read it.
    const CompanyRow& company() const { return m_company; }
    int loginFailures() const { return m_failures; }
    bool terminateRequested() const { return m_terminate; }

    static constexpr int MaxFailures = 3;

    // Paints the colours of the style this window, or a window above it, holds.
    void paintColours();

private:
    void entrar();
    void prepareCompanyRow();

    fb::Connection& m_db;
    DatabaseOpening* m_opening = nullptr;
    QLineEdit* m_nome;
    QLineEdit* m_senha;
    QLabel* m_picture;
    QWidget* m_panel;
    QString m_found = QStringLiteral("N");
    QString m_userName;
    QString m_userMaster;
    int m_userPermissions = 0;
    CompanyRow m_company;
    int m_failures = 0;
    bool m_terminate = false;
    bool m_entering = false;
};
