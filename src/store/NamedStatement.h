#pragma once

#include <QString>

#include <vector>

namespace fb {
class Connection;
}

// A statement of a query module under a name a person can find it by. Each
// module lists every statement it runs, so that one test can prepare them all
// on a store of realistic size and refuse a plan that grows with the store.
struct NamedStatement {
    QString name;
    QString sql;
    bool local = false; // runs on this terminal's local database
};

using StatementList = std::vector<NamedStatement>;

// Every query module is `namespace <name> { StatementList statements(); }` and
// registers that list once, from its own .cpp:
//     const statementregistry::Entry kStatements{"products", &statements};
// so the plan test finds a new module without being told of it. The project's
// libraries are linked whole (src/CMakeLists.txt), so no module's entry is
// left out for being referenced by nothing.
namespace statementregistry {

using Source = StatementList (*)();
// For the few modules whose statements are built from the store itself
// (the register tables read their columns from it).
using StoreSource = StatementList (*)(fb::Connection& main);

struct Entry {
    Entry(const char* module, Source statements);
    Entry(const char* module, StoreSource statements);
};

struct Module {
    QString name;
    Source source = nullptr;
    StoreSource storeSource = nullptr;

    // The module's statements; `main` is the store the statements are built from.
    StatementList statements(fb::Connection& main) const;
};

// Every registered module, by name. A name registered twice is a mistake,
// thrown as std::logic_error.
std::vector<Module> modules();

} // namespace statementregistry
