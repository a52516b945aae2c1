#pragma once

#include "kit/RegisterWindow.h"
#include "registers/PartyRegister.h"

namespace fb {
class Connection;
}

// The object names and captions of a party register's buttons.
struct PartyButtons {
    const char* newName;
    QString newText;
    const char* findName;
    QString findText;
    const char* deleteName;
    QString deleteText;
    const char* saveName;
    const char* closeName;
    const char* codeSearchName; // the button beside the code box
};

// The customer and supplier registers on the declared register window: the
// kind's fields, its sentences and rules, and the checks as CPF/CNPJ and the
// person type are left. Typed changes are dropped without a question by
// "Novo", "Localizar", "Excluir" and closing; only a search by another typed
// code asks first.
class PartyForm : public RegisterWindow {
    Q_OBJECT
protected:
    PartyForm(const partyregister::Kind& kind, const QString& title, const PartyButtons& buttons, fb::Connection& db,
              QWidget* parent);

    const partyregister::Kind& m_kind;

private:
    void cnpjLeft();
    void typeLeft();
};
