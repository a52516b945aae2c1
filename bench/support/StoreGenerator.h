#pragma once

#include "platform/firebird/Connection.h"

#include <QDate>
#include <QString>

#include <cstdint>

// The stores every benchmark runs on: a young one (half a year) and an old
// one (five years), four terminals each, generated once and kept under the
// build folder until the generator or the schema changes.
namespace benchdata {

// A register whose content is the same in every store (same sales, same
// seed), so a report on it can be compared between a young and an old store.
struct BenchRegister {
    int caixa = 0;
    int terminal = 1;
    int sales = 0;
    QDate day;
};

struct Store {
    QString name;
    fb::ConnectionSettings main;
    fb::ConnectionSettings local; // terminal 1's local database
    BenchRegister bench;
    QDate firstDay, lastDay;
    std::int64_t registers = 0, sales = 0, ledgerRows = 0, receivables = 0, products = 0;
    double generationSeconds = 0; // 0 when reused
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The engine must be configured (fb::prepareEmbeddedEngine) before the first call.
const Store& youngStore();
const Store& oldStore();

// Sales of an ordinary register, 60 by default (a store of 250 a register
// takes a quarter of an hour to generate here); the benchmark register has
// 250 whatever this says. VENDIRO_BENCH_SALES_PER_REGISTER overrides it.
int salesPerRegister();

} // namespace benchdata
