#pragma once

#include "store/NamedStatement.h"
#include "store/RegisterKit.h"

#include <QString>

#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The employees, sellers and technicians (VENDEDOR) by their code, which
// sales, customers, service orders and advances store.
namespace employees {

struct Employee {
    qint64 id = 0; // 0 until inserted
    int codigo = 0;
    QString nome, endereco, cidade, estado, cep, cnpj, estadual, fone;
};

const RegisterTable<Employee>& registerTable();

QString codeTakenMessage(int code);
inline const QString kNameMissing = QStringLiteral("Informe o nome do funcionário.");
inline const QString kCodeRefused = QStringLiteral("Informe um código numérico maior que zero.");

// The highest code plus one (1 when there is none).
int nextCode(fb::Connection& db);
std::optional<Employee> byCode(fb::Connection& db, int code);
// Every employee by code, for the advance windows' choice.
std::vector<Employee> byCodeOrder(fb::Connection& db);

// What still names an employee's code: the deletion question says so.
struct Usage {
    int sales = 0;         // FATURA.VENDEDOR
    int customers = 0;     // CLIENTES.VEDEDOR
    int serviceOrders = 0; // ORDSERVICO.TECNICO
    int advances = 0;      // VALES.CODIGO
    bool any() const { return sales + customers + serviceOrders + advances > 0; }
};
Usage usage(fb::Connection& db, int code);
QString deleteQuestion(const Usage& usage);

// Inserts a new employee (`stored` empty) or writes the stored one by its
// changed columns. The code proposed by "Novo" is drawn again inside the
// saving transaction, so one another terminal stored meanwhile gives way to
// the next free one; a typed code another employee holds is refused. The
// unique index on the code keeps the rule when two terminals save at once.
Saved<Employee> save(fb::Connection& db, const std::optional<Employee>& stored, Employee edited, bool proposedCode);
void remove(fb::Connection& db, const Employee& employee);

StatementList statements();

} // namespace employees
