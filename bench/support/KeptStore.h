#pragma once

#include "platform/firebird/Connection.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <functional>

// A benchmark store whose data is the same for the same sizes: generated once
// in a folder named after the sizes and kept there between runs, a marker file
// `complete` saying the generation finished.
namespace benchsupport {

struct KeptStore {
    fb::ConnectionSettings settings;
    QString error;                // empty when the store is ready
    double generationSeconds = 0; // 0 when an earlier run's store was reused
};

struct KeptStoreRecipe {
    QString folder;
    QString fileName;
    // What the "generating <this> in <folder>" line on stderr names.
    QString generating;
    // Fills the new database, which already holds the main schema.
    std::function<void(const fb::ConnectionSettings&)> generate;
    // Runs on a kept store about to be reused (to read or tidy it); may be empty.
    std::function<void(fb::Connection&)> reusing = {};
};

// Reuses the kept store when it is complete and its schema is current;
// otherwise empties the folder and generates the store again.
void openKeptStore(KeptStore& store, const KeptStoreRecipe& recipe);

// Empties the folder and generates the store there, whatever it held.
void generateStore(KeptStore& store, const QString& folder, const QString& fileName,
                   const std::function<void(const fb::ConnectionSettings&)>& generate);

// False, with the benchmark skipped and the reason given, when the store
// could not be built; `what` names it in that reason.
bool ready(benchmark::State& state, const KeptStore& store, const char* what = "store");

} // namespace benchsupport
