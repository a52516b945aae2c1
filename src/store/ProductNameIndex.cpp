#include "store/ProductNameIndex.h"
#include "store/ProductNameIndexRead.h"
#include "store/ProductNameIndexSorted.h"

#include "platform/firebird/Connection.h"
#include "store/ColumnRules.h"
#include "store/KeptFile.h"
#include "store/SearchStatements.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>

#include <malloc.h>

namespace {

const QString kVersion = QStringLiteral("SELECT N FROM PRODVERSAO");
const QString kCreated = QStringLiteral("SELECT MON$CREATION_DATE FROM MON$DATABASE");
// The codes and names as the index holds them: their UTF-8 bytes as stored,
// with no conversion to text and back on the way (widths: 4 bytes a character).
const QString kAllNames =
    QStringLiteral("SELECT CAST(CODIGO AS VARCHAR(56) CHARACTER SET OCTETS), CAST(NOME AS VARCHAR(160) CHARACTER SET "
                   "OCTETS) FROM PRODBUSCA WHERE CODIGO IS NOT NULL AND NOME IS NOT NULL");
const QString kTrimChanges = QStringLiteral("DELETE FROM PRODMUDA WHERE SEQ <= :S");
const QString kChanges = QStringLiteral("SELECT M.CODIGO, B.NOME FROM PRODMUDA M "
                                        "LEFT JOIN PRODBUSCA B ON B.CODIGO = M.CODIGO "
                                        "WHERE M.SEQ > :DE AND M.SEQ <= :ATE AND M.CODIGO IS NOT NULL");
// What a search asks while the names are not held: the statement the names replace.
// FIRST is the caller's limit, a number the program writes.
QString containsStatement(int limit)
{
    return QStringLiteral("SELECT FIRST %1 CODIGO, NOME FROM PRODBUSCA WHERE CODIGO IS NOT NULL AND "
                          "NOME LIKE CAST(:P AS VARCHAR(250)) ESCAPE '\\' ORDER BY NOME, CODIGO")
        .arg(limit);
}

} // namespace

namespace productnames {

namespace {

using detail::entryLess;
using detail::Sorted;
using detail::Unsorted;

// Beyond this many changed products, reading the names again is cheaper than
// reading the changes.
constexpr std::int64_t kReloadAbove = 20000;
// Changed products kept beside the sorted names before they are merged in.
constexpr std::size_t kMergeAbove = 20000;
// A failed background read is tried again after this long.
constexpr auto kRetryAfter = std::chrono::seconds(10);

std::string utf8(const QString& s)
{
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), std::size_t(b.size()));
}

QString fromUtf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Thrown from the background read's row loop when it is told to stop.
struct Stopped {};

// The names of one database: the sorted ones as one snapshot saw them, and
// the products changed since.
struct Names {
    Sorted sorted;
    std::int64_t version = 0; // PRODVERSAO.N the names are up to
    std::string identity;     // the database they are of (identityOf)
    std::map<std::string, std::optional<std::string>> changed; // code -> current name, none when gone

    // Brings the names up to date; false when they must be read whole again.
    bool refresh(fb::Connection& db)
    {
        fb::Transaction t = db.begin(fb::Isolation::ReadCommitted, true);
        const auto v = t.queryFirst(kVersion);
        const std::int64_t now = v ? v->at(0).toLongLong() : 0;
        if (now == version) {
            t.commit();
            return true;
        }
        if (now < version || now - version > kReloadAbove) {
            t.commit();
            // A restored database, or more changes than names worth reading.
            return false;
        }
        // Every change numbered up to `now` is committed: the counter row is
        // locked from its raise to the commit, so numbers commit in order.
        t.forEach(kChanges, {{QStringLiteral("DE"), version}, {QStringLiteral("ATE"), now}}, [&](const fb::Row& r) {
            const std::string code = utf8(r.at(0).toString());
            sorted.retire(code);
            changed[code] = r.at(1).isNull() ? std::nullopt : std::optional<std::string>(utf8(r.at(1).toString()));
        });
        t.commit();
        version = now;
        if (changed.size() > kMergeAbove) {
            Unsorted merged;
            sorted.appendAlive(merged);
            for (const auto& [code, name] : changed)
                if (name) {
                    merged.names.add(*name);
                    merged.codes.add(code);
                }
            sorted.build(std::move(merged));
            changed.clear();
        }
        return true;
    }

    std::optional<std::vector<Hit>> search(std::string_view q, std::size_t limit, const std::function<bool()>& cancelled)
    {
        const auto ranks = sorted.find(q, limit, cancelled);
        if (!ranks)
            return std::nullopt;
        std::vector<std::pair<std::string_view, std::string_view>> extra; // name, code
        for (const auto& [code, name] : changed)
            if (name && name->find(q) != std::string::npos)
                extra.emplace_back(*name, code);
        std::sort(extra.begin(), extra.end(),
                  [](const auto& a, const auto& b) { return entryLess(a.first, a.second, b.first, b.second); });
        std::vector<Hit> out;
        std::size_t i = 0, j = 0;
        while (out.size() < limit && (i < ranks->size() || j < extra.size())) {
            const bool takeSorted =
                j == extra.size() || (i < ranks->size() && entryLess(sorted.nome((*ranks)[i]), sorted.codigo((*ranks)[i]),
                                                                     extra[j].first, extra[j].second));
            if (takeSorted) {
                const std::uint32_t r = (*ranks)[i++];
                out.push_back({fromUtf8(sorted.codigo(r)), fromUtf8(sorted.nome(r))});
            } else {
                out.push_back({fromUtf8(extra[j].second), fromUtf8(extra[j].first)});
                ++j;
            }
        }
        return out;
    }
};

// Which database names are of: its path and its creation (a restored copy is
// another database; a copied file keeps it, and its counter tells it older).
std::string identityOf(fb::Transaction& t, const QString& database)
{
    const auto created = t.queryFirst(kCreated);
    return utf8(database + u'|' + (created ? created->at(0).toDateTime().toString(Qt::ISODateWithMs) : QString()));
}

std::mutex g_hookMutex;
std::function<void()> g_beforeBackgroundRead;
std::function<void(const QString&)> g_beforeStatementSearch;
std::function<void()> g_duringWholeRead;
WholeRead g_lastWholeRead;

// Every name, in one snapshot with the counter: every change it counts is in
// the rows, and any other is read from the change log by the first refresh.
Names readAll(fb::Connection& db, const std::atomic<bool>* stop)
{
    std::function<void()> during;
    {
        const std::lock_guard lock(g_hookMutex);
        during = g_duringWholeRead;
    }
    const auto start = std::chrono::steady_clock::now();
    Names s;
    Unsorted raw;
    fb::Transaction t = db.begin(fb::Isolation::Snapshot, true);
    const auto v = t.queryFirst(kVersion);
    s.version = v ? v->at(0).toLongLong() : 0;
    s.identity = identityOf(t, db.database());
    t.forEach(kAllNames, {}, [&](const fb::Row& r) {
        if (stop && stop->load(std::memory_order_relaxed))
            throw Stopped{};
        const QByteArray code = r.at(0).toBytes();
        const QByteArray name = r.at(1).toBytes();
        raw.codes.add(std::string_view(code.constData(), std::size_t(code.size())));
        raw.names.add(std::string_view(name.constData(), std::size_t(name.size())));
        if (during && raw.names.size() == 1)
            during();
    });
    t.commit();
    WholeRead figures;
    figures.read = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::tie(figures.sort, figures.index) = s.sorted.build(std::move(raw));
    const std::lock_guard lock(g_hookMutex);
    g_lastWholeRead = figures;
    return s;
}

constexpr std::uint64_t kKeptMagic = 0x31534d4f4e444e56ull; // "VNDNOMS1"
constexpr std::uint32_t kKeptFormat = 1;

// Writes the names just read whole to the terminal's folder, for the next
// start; a file that cannot be written is only a slower next start.
void keep(const QString& folder, const Names& names)
{
    QSaveFile f(keptFile(folder));
    if (!f.open(QIODevice::WriteOnly))
        return;
    KeptWriter out(f);
    out.value(kKeptMagic);
    out.value(kKeptFormat);
    out.value(names.version);
    out.block(names.identity.data(), names.identity.size());
    names.sorted.write(out);
    if (out.finish())
        f.commit();
}

// The names kept in the terminal's folder, when they are of this database and
// the change log still holds every change since they were written; nothing
// for a file missing, damaged, of another database, or too old.
std::optional<Names> readKept(const QString& folder, fb::Connection& db)
{
    QFile f(keptFile(folder));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    KeptReader in(f);
    std::uint64_t magic = 0;
    std::uint32_t format = 0;
    Names names;
    if (!in.value(magic) || magic != kKeptMagic || !in.value(format) || format != kKeptFormat ||
        !in.value(names.version) || !in.block(names.identity))
        return std::nullopt;
    fb::Transaction t = db.begin(fb::Isolation::ReadCommitted, true);
    const auto v = t.queryFirst(kVersion);
    const std::string identity = identityOf(t, db.database());
    t.commit();
    const std::int64_t now = v ? v->at(0).toLongLong() : 0;
    // Beyond kReloadAbove changes the log may have been trimmed past the file.
    if (identity != names.identity || now < names.version || now - names.version > kReloadAbove)
        return std::nullopt;
    if (!names.sorted.read(in) || !in.finish())
        return std::nullopt;
    return names;
}

// Changes so old that any reader behind them reads the names whole are never read again.
void trimChanges(fb::Connection& db, std::int64_t version)
{
    if (version <= 2 * kReloadAbove)
        return;
    try {
        // Never waited for: the user is not kept for housekeeping.
        db.inTransaction(
            [&](fb::Transaction& t) { t.execute(kTrimChanges, {{QStringLiteral("S"), version - kReloadAbove}}); },
            fb::LockWait{0, 1, {}});
    } catch (const fb::Error& e) {
        // Another terminal pruning the same rows is no failure.
        if (!e.isTransient())
            throw;
    }
}

// One database's names: the sorted ones and the products changed since.
struct Held {
    std::mutex mutex;
    std::condition_variable settled; // a read ended, held or not
    bool loaded = false;
    bool reading = false;
    std::optional<std::chrono::steady_clock::time_point> failedAt;
    std::atomic<bool> stop{false};
    std::thread reader;
    QString keptIn; // the terminal's folder where the names are kept between runs; none: not kept
    Source source = Source::None;
    Names names;

    // Under `mutex`.
    void install(Names s)
    {
        names = std::move(s);
        loaded = true;
        failedAt.reset();
    }

    // Under `mutex`: starts the background read unless it runs, the names are
    // held, or it failed a moment ago.
    void startReading(const fb::ConnectionSettings& settings, const std::shared_ptr<Held>& self)
    {
        if (loaded || reading || stop)
            return;
        if (failedAt && std::chrono::steady_clock::now() - *failedAt < kRetryAfter)
            return;
        if (reader.joinable())
            reader.join(); // the last read, already over
        reading = true;
        reader = std::thread([self, settings, folder = keptIn] { self->readInBackground(settings, folder); });
    }

    void readInBackground(const fb::ConnectionSettings& settings, const QString& folder)
    {
        bool ok = false;
        try {
            std::function<void()> hook;
            {
                const std::lock_guard lock(g_hookMutex);
                hook = g_beforeBackgroundRead;
            }
            if (hook)
                hook();
            fb::Connection db(settings);
            // The names kept at the last read, brought up to date by the change log;
            // else read whole, and kept for the next start.
            std::optional<Names> s;
            if (!folder.isEmpty()) {
                s = readKept(folder, db);
                if (s && !s->refresh(db))
                    s.reset();
            }
            const Source from = s ? Source::KeptFile : Source::Database;
            if (!s) {
                s = readAll(db, &stop);
                if (!folder.isEmpty())
                    keep(folder, *s);
            }
            const std::int64_t v = s->version;
            {
                const std::lock_guard lock(mutex);
                install(std::move(*s));
                source = from;
            }
            ok = true;
            trimChanges(db, v);
        } catch (const Stopped&) {
        } catch (const std::exception& e) {
            if (!ok)
                qWarning("Nomes dos produtos não carregados: %s", e.what());
        }
        // What the read set aside for sorting goes back to the system.
        malloc_trim(0);
        const std::lock_guard lock(mutex);
        if (!loaded)
            failedAt = std::chrono::steady_clock::now();
        reading = false;
        settled.notify_all();
    }

    // Under `mutex`: brings the held names up to date; false when they must be read whole again.
    bool refresh(fb::Connection& db)
    {
        if (names.refresh(db))
            return true;
        loaded = false;
        source = Source::None;
        names = Names();
        return false;
    }
};

// Every database's names; at the end of the process the background reads are stopped and waited for.
struct Registry {
    std::mutex mutex;
    std::map<QString, std::shared_ptr<Held>> held;

    ~Registry() { stopAll(); }

    std::shared_ptr<Held> find(const QString& database)
    {
        const std::lock_guard lock(mutex);
        const auto it = held.find(database);
        return it == held.end() ? nullptr : it->second;
    }

    std::shared_ptr<Held> get(const QString& database)
    {
        const std::lock_guard lock(mutex);
        std::shared_ptr<Held>& h = held[database];
        if (!h)
            h = std::make_shared<Held>();
        return h;
    }

    void stopAll()
    {
        std::map<QString, std::shared_ptr<Held>> gone;
        {
            const std::lock_guard lock(mutex);
            gone.swap(held);
        }
        for (auto& [database, h] : gone) {
            std::thread reader;
            {
                const std::lock_guard lock(h->mutex);
                h->stop = true;
                reader = std::move(h->reader);
            }
            if (reader.joinable())
                reader.join();
        }
    }
};

Registry& registry()
{
    static Registry r;
    return r;
}

// The statement the names replace, for a search while they are not held.
std::optional<std::vector<Hit>> searchByStatement(fb::Connection& db, const QString& text, int limit,
                                                  const std::function<bool()>& cancelled)
{
    std::function<void(const QString&)> hook;
    {
        const std::lock_guard lock(g_hookMutex);
        hook = g_beforeStatementSearch;
    }
    if (hook)
        hook(text);
    if (cancelled && cancelled())
        return std::nullopt;
    std::vector<Hit> out;
    // A name cannot hold a text longer than itself.
    if (!fieldrules::fitsColumn(text, QStringLiteral("PRODUTOS"), QStringLiteral("NOME")))
        return out;
    for (const fb::Row& r : db.query(containsStatement(limit), {{QStringLiteral("P"), containsPattern(text)}}))
        out.push_back({r.at(0).toString(), r.at(1).toString()});
    return out;
}

} // namespace

namespace {

// The answer of the names held (nullopt inside when cancelled); nothing when
// they are not held, their read then started.
std::optional<std::optional<std::vector<Hit>>> searchHeldNames(fb::Connection& db, const QString& text, int limit,
                                                               const std::function<bool()>& cancelled)
{
    const std::shared_ptr<Held> held = registry().get(db.database());
    const std::lock_guard lock(held->mutex);
    if (held->loaded && held->refresh(db))
        return held->names.search(utf8(text), std::size_t(std::max(limit, 0)), cancelled);
    held->startReading(db.settings(), held);
    return std::nullopt;
}

} // namespace

std::optional<std::vector<Hit>> search(fb::Connection& db, const QString& text, int limit,
                                       const std::function<bool()>& cancelled)
{
    if (auto answer = searchHeldNames(db, text, limit, cancelled))
        return std::move(*answer);
    return searchByStatement(db, text, std::max(limit, 0), cancelled);
}

std::optional<std::vector<Hit>> searchHeld(fb::Connection& db, const QString& text, int limit)
{
    if (auto answer = searchHeldNames(db, text, limit, {}))
        return std::move(*answer);
    return std::nullopt;
}

void loadInBackground(const fb::ConnectionSettings& settings, const QString& keptIn)
{
    const std::shared_ptr<Held> held = registry().get(settings.database);
    const std::lock_guard lock(held->mutex);
    if (!keptIn.isEmpty())
        held->keptIn = keptIn;
    held->startReading(settings, held);
}

QString keptFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("PRODNOMES.IDX"));
}

Source heldFrom(const QString& database)
{
    const std::shared_ptr<Held> held = registry().find(database);
    if (!held)
        return Source::None;
    const std::lock_guard lock(held->mutex);
    return held->loaded ? held->source : Source::None;
}

void load(fb::Connection& db)
{
    const std::shared_ptr<Held> held = registry().get(db.database());
    {
        const std::lock_guard lock(held->mutex);
        if (held->loaded)
            return;
    }
    Names s = readAll(db, nullptr);
    const std::int64_t v = s.version;
    {
        const std::lock_guard lock(held->mutex);
        held->install(std::move(s));
        held->source = Source::Database;
        held->settled.notify_all();
    }
    trimChanges(db, v);
}

bool ready(const QString& database)
{
    const std::shared_ptr<Held> held = registry().find(database);
    if (!held)
        return false;
    const std::lock_guard lock(held->mutex);
    return held->loaded;
}

bool waitUntilReady(const QString& database, int timeoutMs)
{
    const std::shared_ptr<Held> held = registry().find(database);
    if (!held)
        return false;
    std::unique_lock lock(held->mutex);
    held->settled.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return held->loaded || !held->reading; });
    return held->loaded;
}

std::size_t heldBytes(const QString& database)
{
    const std::shared_ptr<Held> held = registry().find(database);
    if (!held)
        return 0;
    const std::lock_guard lock(held->mutex);
    return held->loaded ? held->names.sorted.footprint() : 0;
}

void forgetAll()
{
    registry().stopAll();
}

void setBeforeBackgroundRead(std::function<void()> hook)
{
    const std::lock_guard lock(g_hookMutex);
    g_beforeBackgroundRead = std::move(hook);
}

void setBeforeStatementSearch(std::function<void(const QString& text)> hook)
{
    const std::lock_guard lock(g_hookMutex);
    g_beforeStatementSearch = std::move(hook);
}

void setDuringWholeRead(std::function<void()> hook)
{
    const std::lock_guard lock(g_hookMutex);
    g_duringWholeRead = std::move(hook);
}

WholeRead lastWholeRead()
{
    const std::lock_guard lock(g_hookMutex);
    return g_lastWholeRead;
}

StatementList statements()
{
    return {
        {QStringLiteral("product name index: version"), kVersion},
        {QStringLiteral("product name index: the database's creation"), kCreated},
        {QStringLiteral("product name index: every name"), kAllNames},
        {QStringLiteral("product name index: trim the change log"), kTrimChanges},
        {QStringLiteral("product name index: changes since a version"), kChanges},
        {QStringLiteral("product name index: names containing a text"), containsStatement(100)},
    };
}

const statementregistry::Entry kStatements{"product name index", &statements};

} // namespace productnames
