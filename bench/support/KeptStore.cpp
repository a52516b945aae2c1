/*
 * Builds a benchmark database in a folder, or takes over the one an earlier run left there.
 * openKeptStore compares the marker's text with the current schema version and calls build on a
 * mismatch, while generateStore calls build every time. Failures are kept as text in store.error,
 * which ready turns into a skipped benchmark.
 */
#include "support/KeptStore.h"

#include "store/SchemaDef.h"
#include "store/SchemaUpgrade.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <string>

namespace benchsupport {

namespace {

QString markerOf(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("complete"));
}

void pointAt(KeptStore& store, const QString& folder, const QString& fileName)
{
    store.settings.database = QDir(folder).filePath(fileName);
    store.settings.password = QStringLiteral("brintoval");
}

void build(KeptStore& store, const QString& folder, const std::function<void(const fb::ConnectionSettings&)>& generate)
{
    // The marker goes with the folder, so a generation that stops half-way leaves none and the
    // next openKeptStore starts over.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QElapsedTimer timer;
    timer.start();
    UpgradeReport report;
    createMainDatabase(store.settings, &report);
    if (!report.ok()) {
        store.error = report.errors.join(u'\n');
        return;
    }
    generate(store.settings);
    store.generationSeconds = double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

void openKeptStore(KeptStore& store, const KeptStoreRecipe& recipe)
{
    pointAt(store, recipe.folder, recipe.fileName);
    const QString marker = markerOf(recipe.folder);
    // The marker names the schema the store was made with: a changed schema
    // sends it back to be rebuilt, without upgrading a store about to be dropped.
    const QByteArray schema = schemaVersion(mainSchema()).toUtf8();
    try {
        QFile kept(marker);
        if (kept.open(QIODevice::ReadOnly) && kept.readAll() == schema) {
            if (recipe.reusing) {
                fb::Connection db(store.settings);
                db.connect();
                recipe.reusing(db);
            }
            return;
        }
        // Closed before build removes the folder, since Windows may refuse to delete a file that
        // is still open.
        kept.close();
        std::fprintf(stderr, "generating %s in %s\n", qPrintable(recipe.generating), qPrintable(recipe.folder));
        build(store, recipe.folder, recipe.generate);
        if (!store.error.isEmpty())
            return;
        // Written last, once build has returned without an error, so that a matching marker stands
        // for a whole store.
        QFile done(marker);
        if (!done.open(QIODevice::WriteOnly) || done.write(schema) != schema.size())
            store.error = QStringLiteral("cannot write %1").arg(marker);
    } catch (const fb::Error& e) {
        store.error = e.message();
    }
}

// Writes no marker itself, so a later openKeptStore on the same folder does not take this store
// for a kept one.
void generateStore(KeptStore& store, const QString& folder, const QString& fileName,
                   const std::function<void(const fb::ConnectionSettings&)>& generate)
{
    pointAt(store, folder, fileName);
    try {
        build(store, folder, generate);
    } catch (const fb::Error& e) {
        store.error = e.message();
    }
}

bool ready(benchmark::State& state, const KeptStore& store, const char* what)
{
    if (store.error.isEmpty())
        return true;
    state.SkipWithError(("cannot build the " + std::string(what) + ": " + store.error.toStdString()).c_str());
    return false;
}

} // namespace benchsupport
