#pragma once

#include "pos/TillMovements.h"

#include <QDialog>
#include <QString>

#include <optional>

namespace fb {
class Connection;
}
class QLineEdit;

// Erasing the whole movement of one cash register of one terminal.
namespace pos {

// A register or terminal number as typed: rounded to a whole number (half
// away from zero); nothing for a text that is no number or is negative.
std::optional<int> movementNumber(const QString& text);

struct RegisterMovementDeleted : tillmovements::MovementRowsDeleted {
    int abertura = 0;          // CONTDATA rows of this computer
    bool localChecked = false; // the register belongs to this computer's terminal

    int total() const { return estfic + fatura + recarq + sangria + despesas + abertura; }
};

// Deletes every ESTFIC, FATURA, RECARQ, SANGRIA and DESPLOJA row of register
// `caixa` on `terminal` in one transaction of the main database and, only
// when `terminal` is this computer's own, the register's opening row in the
// local database. The local deletion commits after the main one, so a failure
// of either leaves both databases as they were. CONTCAIXA is not touched.
RegisterMovementDeleted deleteRegisterMovement(fb::Connection& main, fb::Connection& local, int caixa, int terminal,
                                               int thisTerminal);

} // namespace pos

// ":: Excluir Mov Caixa ::": deletes a register's movement for good, after a
// question, and tells what was deleted.
struct Session;

class TFormExcMovCai : public QDialog {
    Q_OBJECT
public:
    TFormExcMovCai(fb::Connection& main, fb::Connection& local, const Session& session, QWidget* parent = nullptr);

    void confirmar();

private:
    fb::Connection& m_main;
    fb::Connection& m_local;
    const Session& m_session;
    QLineEdit* m_caixa;
    QLineEdit* m_terminal;
};
