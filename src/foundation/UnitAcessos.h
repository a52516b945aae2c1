#pragma once

#include "store/Session.h"

#include <QDialog>
#include <QString>

#include <optional>

namespace fb {
class Connection;
}
class QLineEdit;

// "Operação Restrita": another user confirms, with name and password, an
// operation the signed-in user may not do alone. The session keeps its own
// rights: the confirmation is the window's result and nothing else.
class TFormAcessos : public QDialog {
    Q_OBJECT
public:
    explicit TFormAcessos(fb::Connection& db, QWidget* parent = nullptr);

    // The confirming user; nothing after "VOLTAR" or a refused password.
    const std::optional<SupervisorConfirmation>& confirmation() const { return m_confirmation; }

private:
    void confirmar();

    fb::Connection& m_db;
    QLineEdit* m_nome;
    QLineEdit* m_senha;
    std::optional<SupervisorConfirmation> m_confirmation;
};

// Asks for a supervisor's confirmation and decides one operation: allowed when
// the confirming user is a master, or (unless `masterOnly`) holds `bit`. The
// confirming user's rights decide this operation only; the signed-in user's own
// mask stays in force.
bool ConfirmRestrictedOperation(fb::Connection& db, int bit, bool masterOnly = false, QWidget* parent = nullptr);
// The same, answering who confirmed when the operation is allowed.
std::optional<SupervisorConfirmation> confirmOperation(fb::Connection& db, int bit, bool masterOnly = false,
                                                       QWidget* parent = nullptr);
