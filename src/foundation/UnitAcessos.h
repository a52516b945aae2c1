#pragma once

#include <QDialog>

namespace fb {
class Connection;
}
class QLineEdit;

// "Operação Restrita": another user confirms, with name and password, an
// operation the signed-in user may not do alone. Leaves the result in
// RestrictedOk, RestrictedUser and SessionPermissions.
class TFormAcessos : public QDialog {
    Q_OBJECT
public:
    explicit TFormAcessos(fb::Connection& db, QWidget* parent = nullptr);

private:
    void confirmar();

    fb::Connection& m_db;
    QLineEdit* m_nome;
    QLineEdit* m_senha;
};

// Asks for a supervisor's confirmation and decides one operation: allowed when
// the confirming user is a master, or (unless `masterOnly`) holds `bit`. The
// confirming user's rights last for this decision only: the signed-in user's
// own mask is back in force afterwards.
bool ConfirmRestrictedOperation(fb::Connection& db, int bit, bool masterOnly = false, QWidget* parent = nullptr);
