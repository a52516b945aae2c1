#include "foundation/ProductNameIndex.h"
#include "foundation/ProductNameIndexRead.h"

#include "foundation/FieldRules.h"
#include "foundation/KeptFile.h"
#include "foundation/SearchStatements.h"
#include "platform/firebird/Connection.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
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

// Beyond this many changed products, reading the names again is cheaper than
// reading the changes.
constexpr std::int64_t kReloadAbove = 20000;
// Changed products kept beside the sorted names before they are merged in.
constexpr std::size_t kMergeAbove = 20000;
// Candidates examined between two looks at `cancelled`.
constexpr std::size_t kCancelEvery = 4096;
// Names per block of the trigram index: neighbours in name order share most
// trigrams, so one posting stands for up to this many names.
constexpr std::uint32_t kBlock = 8;
// Trigram lists intersected by a search (the rarest ones); the name decides.
constexpr std::size_t kFilters = 4;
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

// The database's order for names: UTF-8 bytes (code points), the shorter
// name compared as if padded with blanks, as the engine compares text.
int compareNames(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    if (const int c = std::memcmp(a.data(), b.data(), n))
        return c < 0 ? -1 : 1;
    const bool aLonger = a.size() > n;
    for (const unsigned char ch : (aLonger ? a : b).substr(n))
        if (ch != ' ')
            return (ch < ' ') == aLonger ? -1 : 1;
    return 0;
}

bool entryLess(std::string_view nameA, std::string_view codeA, std::string_view nameB, std::string_view codeB)
{
    const int c = compareNames(nameA, nameB);
    return c != 0 ? c < 0 : codeA < codeB;
}

// Strings appended one after the other into one buffer, found by their offsets:
// a million names cost one allocation, not a million.
class Arena {
public:
    Arena() : m_at(1, 0) {}
    void reserve(std::size_t strings, std::size_t bytes)
    {
        m_at.reserve(strings + 1);
        m_bytes.reserve(bytes);
    }
    void add(std::string_view s)
    {
        m_bytes.append(s);
        m_at.push_back(std::uint32_t(m_bytes.size()));
    }
    std::size_t size() const { return m_at.size() - 1; }
    std::size_t bytes() const { return m_bytes.size(); }
    std::string_view at(std::size_t i) const
    {
        return {m_bytes.data() + m_at[i], std::size_t(m_at[i + 1] - m_at[i])};
    }
    std::size_t footprint() const { return m_bytes.capacity() + m_at.capacity() * sizeof(std::uint32_t); }

    void write(KeptWriter& out) const
    {
        out.block(m_bytes.data(), m_bytes.size());
        out.block(m_at.data(), m_at.size());
    }
    // False when what was read is no arena: offsets out of order or beyond the bytes.
    bool read(KeptReader& in)
    {
        if (!in.block(m_bytes) || !in.block(m_at) || m_at.empty() || m_at.front() != 0 ||
            m_at.back() != m_bytes.size())
            return false;
        return std::is_sorted(m_at.begin(), m_at.end());
    }

private:
    std::string m_bytes;
    std::vector<std::uint32_t> m_at;
};

// Names and codes as read, in no order.
struct Unsorted {
    Arena names;
    Arena codes;
};

// A row of a read with the first 24 bytes of its name as three numbers,
// blanks after its end: rows whose keys differ are in their keys' order
// (compareNames), so most comparisons of a sort read no name.
struct Keyed {
    std::array<std::uint64_t, 3> key;
    std::uint32_t index; // the row as read
};

Keyed keyed(std::string_view name, std::uint32_t index)
{
    Keyed k{{}, index};
    for (std::size_t i = 0; i < 24; ++i)
        k.key[i / 8] = k.key[i / 8] << 8 | (i < name.size() ? std::uint8_t(name[i]) : std::uint8_t(' '));
    return k;
}

// Rows below this many are sorted in one piece.
constexpr std::size_t kRowsPerPiece = 50000;

// Threads the sort and the trigram build use: at most four, so that a till's
// other work keeps a core.
unsigned workThreads()
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

// Runs `work(i)` for i in [0, count), on this thread and up to workThreads() - 1 more.
void inParallel(std::size_t count, const std::function<void(std::size_t)>& work)
{
    std::atomic<std::size_t> next{0};
    std::exception_ptr failed;
    std::mutex failedMutex;
    const auto worker = [&] {
        try {
            for (std::size_t i; (i = next++) < count;)
                work(i);
        } catch (...) {
            const std::lock_guard lock(failedMutex);
            if (!failed)
                failed = std::current_exception();
            next = count;
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < std::min<std::size_t>(count, workThreads()); ++t)
        helpers.emplace_back(worker);
    worker();
    for (std::thread& h : helpers)
        h.join();
    if (failed)
        std::rethrow_exception(failed);
}

void putVarint(std::uint8_t*& out, std::uint32_t v)
{
    while (v >= 0x80) {
        *out++ = std::uint8_t(v | 0x80);
        v >>= 7;
    }
    *out++ = std::uint8_t(v);
}

std::uint32_t varintSize(std::uint32_t v)
{
    std::uint32_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

// Reads one trigram list: ascending block numbers, each stored as its gap
// from the one after the previous.
class ListCursor {
public:
    ListCursor(const std::uint8_t* at, std::uint32_t count) : m_at(at), m_left(count) {}
    bool next()
    {
        if (m_left == 0)
            return false;
        --m_left;
        std::uint32_t gap = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = *m_at++;
            gap |= std::uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80))
                break;
        }
        m_block = m_nextFrom + gap;
        m_nextFrom = m_block + 1;
        return true;
    }
    std::uint32_t block() const { return m_block; }
    // Moves to the first block at or after `b`; false when the list ends first.
    bool seek(std::uint32_t b)
    {
        if (m_started && m_block >= b)
            return true;
        m_started = true;
        while (next())
            if (m_block >= b)
                return true;
        return false;
    }

private:
    const std::uint8_t* m_at;
    std::uint32_t m_left;
    std::uint32_t m_block = 0;
    std::uint32_t m_nextFrom = 0;
    bool m_started = false;
};

// The names as they were at the last full read or merge, sorted, with the
// trigram index: for each trigram present, the blocks of names holding it.
// Trigrams are taken over an alphabet of the 127 most frequent bytes (the
// others share one symbol), so their counters fit in small flat tables; two
// trigrams sharing a list only widen it, as the name itself decides.
class Sorted {
public:
    // Sorts what was read (in pieces sorted at once, then merged) and builds
    // the trigram index beside the code order.
    // Returns the seconds spent sorting and building the index.
    std::pair<double, double> build(Unsorted raw)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto less = [&raw](const Keyed& a, const Keyed& b) {
            if (a.key != b.key)
                return a.key < b.key;
            return entryLess(raw.names.at(a.index), raw.codes.at(a.index), raw.names.at(b.index), raw.codes.at(b.index));
        };
        const std::size_t n = raw.names.size();
        // Every row keyed, in runs of about equal length sorted at once, then
        // merged two by two (the merges of a round at once too).
        std::vector<Keyed> rows;
        rows.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i)
            rows.push_back(keyed(raw.names.at(i), i));
        const std::size_t runs = std::clamp<std::size_t>(n / kRowsPerPiece, 1, workThreads());
        std::vector<std::size_t> bounds;
        for (std::size_t r = 0; r <= runs; ++r)
            bounds.push_back(n * r / runs);
        inParallel(runs, [&](std::size_t r) { std::sort(rows.begin() + bounds[r], rows.begin() + bounds[r + 1], less); });
        std::vector<Keyed> merged(runs > 1 ? n : 0);
        while (bounds.size() > 2) {
            std::vector<std::size_t> next;
            for (std::size_t r = 0; r + 1 < bounds.size(); r += 2)
                next.push_back(bounds[r]);
            next.push_back(n);
            inParallel((bounds.size() - 1 + 1) / 2, [&](std::size_t m) {
                const std::size_t from = bounds[2 * m], middle = bounds[std::min(2 * m + 1, bounds.size() - 1)],
                                  to = bounds[std::min(2 * m + 2, bounds.size() - 1)];
                std::merge(rows.begin() + from, rows.begin() + middle, rows.begin() + middle, rows.begin() + to,
                           merged.begin() + from, less);
            });
            rows.swap(merged);
            bounds.swap(next);
        }
        merged = std::vector<Keyed>();

        m_names = Arena();
        m_codes = Arena();
        m_names.reserve(n, raw.names.bytes());
        m_codes.reserve(n, raw.codes.bytes());
        for (const Keyed& k : rows) {
            m_names.add(raw.names.at(k.index));
            m_codes.add(raw.codes.at(k.index));
        }
        rows = std::vector<Keyed>();
        raw = Unsorted();
        m_dead.assign(n, 0);
        const auto sorted = std::chrono::steady_clock::now();
        std::thread byCode([this, n] {
            m_byCode.resize(n);
            std::iota(m_byCode.begin(), m_byCode.end(), 0u);
            std::sort(m_byCode.begin(), m_byCode.end(),
                      [this](std::uint32_t a, std::uint32_t b) { return codigo(a) < codigo(b); });
        });
        buildTrigrams();
        byCode.join();
        return {std::chrono::duration<double>(sorted - start).count(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - sorted).count()};
    }

    std::size_t size() const { return m_dead.size(); }
    std::string_view nome(std::uint32_t r) const { return m_names.at(r); }
    std::string_view codigo(std::uint32_t r) const { return m_codes.at(r); }
    bool alive(std::uint32_t r) const { return !m_dead[r]; }

    std::size_t footprint() const
    {
        return m_names.footprint() + m_codes.footprint() + m_dead.capacity() +
               m_byCode.capacity() * sizeof(std::uint32_t) + m_keys.capacity() * sizeof(std::uint32_t) +
               m_listAt.capacity() * sizeof(std::uint32_t) + m_listCount.capacity() * sizeof(std::uint32_t) +
               m_lists.capacity();
    }

    // The product's sorted name no longer holds: it changed since.
    void retire(std::string_view code)
    {
        auto it = std::lower_bound(m_byCode.begin(), m_byCode.end(), code,
                                   [this](std::uint32_t r, std::string_view c) { return codigo(r) < c; });
        for (; it != m_byCode.end() && codigo(*it) == code; ++it)
            m_dead[*it] = 1;
    }

    // Alive ranks whose name contains `q`, in order, up to `limit`; nullopt when cancelled.
    std::optional<std::vector<std::uint32_t>> find(std::string_view q, std::size_t limit,
                                                   const std::function<bool()>& cancelled) const
    {
        std::vector<std::uint32_t> out;
        std::size_t examined = 0;
        bool stopped = false;
        auto consider = [&](std::uint32_t r) {
            if (++examined % kCancelEvery == 0 && cancelled && cancelled()) {
                stopped = true;
                return false;
            }
            if (alive(r) && nome(r).find(q) != std::string_view::npos)
                out.push_back(r);
            return out.size() < limit;
        };
        if (q.size() < 3) {
            for (std::uint32_t r = 0; r < size(); ++r)
                if (!consider(r))
                    break;
        } else {
            std::vector<std::uint32_t> lists; // indexes into m_keys, rarest first
            for (std::size_t i = 0; i + 3 <= q.size(); ++i) {
                const std::uint32_t key = trigramKey(q.data() + i);
                const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key);
                if (it == m_keys.end() || *it != key)
                    return out; // a trigram no name has
                const auto k = std::uint32_t(it - m_keys.begin());
                if (std::find(lists.begin(), lists.end(), k) == lists.end())
                    lists.push_back(k);
            }
            std::sort(lists.begin(), lists.end(),
                      [this](std::uint32_t a, std::uint32_t b) { return m_listCount[a] < m_listCount[b]; });
            lists.resize(std::min(lists.size(), kFilters));
            std::vector<ListCursor> cursors;
            for (const std::uint32_t k : lists)
                cursors.emplace_back(m_lists.data() + m_listAt[k], m_listCount[k]);
            ListCursor& driver = cursors.front();
            bool more = true;
            while (more && driver.next()) {
                const std::uint32_t b = driver.block();
                bool inAll = true;
                for (std::size_t c = 1; c < cursors.size() && inAll; ++c) {
                    if (!cursors[c].seek(b))
                        return stopped ? std::nullopt : std::optional(out); // a list ended: nothing further
                    inAll = cursors[c].block() == b;
                }
                if (!inAll)
                    continue;
                const std::uint32_t end = std::min<std::uint32_t>(std::uint32_t(size()), (b + 1) * kBlock);
                for (std::uint32_t r = b * kBlock; r < end && more; ++r)
                    more = consider(r);
            }
        }
        if (stopped)
            return std::nullopt;
        return out;
    }

    void write(KeptWriter& out) const
    {
        m_names.write(out);
        m_codes.write(out);
        out.block(m_byCode.data(), m_byCode.size());
        out.raw(m_symbol.data(), m_symbol.size());
        out.block(m_keys.data(), m_keys.size());
        out.block(m_listAt.data(), m_listAt.size());
        out.block(m_listCount.data(), m_listCount.size());
        out.block(m_lists.data(), m_lists.size());
    }
    // False when what was read does not hold together (the checksum, read
    // after, tells damage inside the blocks).
    bool read(KeptReader& in)
    {
        if (!m_names.read(in) || !m_codes.read(in) || !in.block(m_byCode) || !in.raw(m_symbol.data(), m_symbol.size()) ||
            !in.block(m_keys) || !in.block(m_listAt) || !in.block(m_listCount) || !in.block(m_lists))
            return false;
        const std::size_t n = m_names.size();
        if (m_codes.size() != n || m_byCode.size() != n || m_listAt.size() != m_keys.size() ||
            m_listCount.size() != m_keys.size())
            return false;
        if (std::any_of(m_byCode.begin(), m_byCode.end(), [n](std::uint32_t r) { return r >= n; }) ||
            std::any_of(m_listAt.begin(), m_listAt.end(), [this](std::uint32_t at) { return at > m_lists.size(); }))
            return false;
        m_dead.assign(n, 0);
        return true;
    }

    void appendAlive(Unsorted& out) const
    {
        for (std::uint32_t r = 0; r < size(); ++r)
            if (alive(r)) {
                out.names.add(nome(r));
                out.codes.add(codigo(r));
            }
    }

private:
    static constexpr std::uint32_t kSymbols = 128;
    static constexpr std::uint32_t kKeys = kSymbols * kSymbols * kSymbols;

    std::uint32_t trigramKey(const char* p) const
    {
        return std::uint32_t(m_symbol[std::uint8_t(p[0])]) << 14 | std::uint32_t(m_symbol[std::uint8_t(p[1])]) << 7 |
               m_symbol[std::uint8_t(p[2])];
    }

    // Calls `f(block, key, from)` once per trigram present in each block,
    // blocks in order, for the trigrams of share `part` of `parts`: lines of
    // sixteen neighbouring keys dealt out in turn, so that shares read all
    // names at once but write apart (`from`: 0, or the key's previous block + 1).
    template <typename F>
    void eachBlockTrigram(std::vector<std::uint32_t>& lastSeen, unsigned part, unsigned parts, F&& f) const
    {
        for (std::uint32_t r = 0; r < size(); ++r) {
            const std::uint32_t b = r / kBlock;
            const std::string_view name = nome(r);
            for (std::size_t i = 0; i + 3 <= name.size(); ++i) {
                const std::uint32_t key = trigramKey(name.data() + i);
                if ((key >> 4) % parts != part || lastSeen[key] == b + 1)
                    continue;
                f(b, key, lastSeen[key]);
                lastSeen[key] = b + 1;
            }
        }
    }

    void buildTrigrams()
    {
        // The alphabet: the most frequent bytes of the names, 1..127; the rest 0.
        std::array<std::uint64_t, 256> frequency{};
        for (std::uint32_t r = 0; r < size(); ++r)
            for (const char ch : nome(r))
                ++frequency[std::uint8_t(ch)];
        std::array<std::uint16_t, 256> bytes{};
        std::iota(bytes.begin(), bytes.end(), std::uint16_t(0));
        std::stable_sort(bytes.begin(), bytes.end(),
                         [&](std::uint16_t a, std::uint16_t b) { return frequency[a] > frequency[b]; });
        m_symbol.fill(0);
        for (std::uint32_t i = 0; i + 1 < kSymbols && frequency[bytes[i]] > 0; ++i)
            m_symbol[bytes[i]] = std::uint8_t(i + 1);

        const unsigned parts = workThreads();
        std::vector<std::uint32_t> lastSeen(kKeys), count(kKeys), bytesOf(kKeys);
        inParallel(parts, [&](std::size_t part) {
            eachBlockTrigram(lastSeen, unsigned(part), parts, [&](std::uint32_t b, std::uint32_t key, std::uint32_t from) {
                ++count[key];
                bytesOf[key] += varintSize(b - from);
            });
        });
        m_keys.clear();
        m_listAt.clear();
        m_listCount.clear();
        std::uint32_t total = 0;
        for (std::uint32_t key = 0; key < kKeys; ++key)
            if (count[key]) {
                m_keys.push_back(key);
                m_listAt.push_back(total);
                m_listCount.push_back(count[key]);
                const std::uint32_t at = total;
                total += bytesOf[key];
                bytesOf[key] = at; // from here on: where the list's next gap is written
            }
        m_keys.shrink_to_fit();
        m_listAt.shrink_to_fit();
        m_listCount.shrink_to_fit();
        count = std::vector<std::uint32_t>();
        m_lists.assign(total, 0);
        std::uint8_t* const base = m_lists.data();
        std::fill(lastSeen.begin(), lastSeen.end(), 0u);
        inParallel(parts, [&](std::size_t part) {
            eachBlockTrigram(lastSeen, unsigned(part), parts, [&](std::uint32_t b, std::uint32_t key, std::uint32_t from) {
                std::uint8_t* out = base + bytesOf[key];
                putVarint(out, b - from);
                bytesOf[key] = std::uint32_t(out - base);
            });
        });
    }

    Arena m_names, m_codes;
    std::vector<char> m_dead;
    std::vector<std::uint32_t> m_byCode;
    std::array<std::uint8_t, 256> m_symbol{};
    std::vector<std::uint32_t> m_keys;      // trigrams present, ascending
    std::vector<std::uint32_t> m_listAt;    // where each one's list starts in m_lists
    std::vector<std::uint32_t> m_listCount; // blocks in each one's list
    std::vector<std::uint8_t> m_lists;
};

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
        db.execute(kTrimChanges, {{QStringLiteral("S"), version - kReloadAbove}});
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
