#pragma once

#include <QString>

#include <vector>

// A statement of a query module under a name a person can find it by. Each
// module lists every statement it runs, so that one test can prepare them all
// on a store of realistic size and refuse a plan that grows with the store.
struct NamedStatement {
    QString name;
    QString sql;
    bool local = false; // runs on this terminal's local database
};

using StatementList = std::vector<NamedStatement>;
