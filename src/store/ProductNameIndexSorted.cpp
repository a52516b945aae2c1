/*
 * Sorts product rows by name, stores names and codes in that order and finds names containing a
 * text. A row's place in name order, its rank, is the number shared by the arenas, dead marks,
 * code order and trigram lists, so these are valid only together. Sorted::build fills them from an
 * unsorted read; Sorted::read takes them from a file that Sorted::write made. After either, find
 * narrows by trigram and then checks the names, retire hides changed products, and appendAlive
 * hands the remaining rows to the next build. These methods take no lock on the object, so callers
 * must serialize changes and searches.
 */
#include "store/ProductNameIndexSorted.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <mutex>
#include <numeric>
#include <thread>

namespace productnames::detail {

namespace {

// Candidates examined between two looks at `cancelled`.
constexpr std::size_t kCancelEvery = 4096;
// Names per block of the trigram index: neighbours in name order share most
// trigrams, so one posting stands for up to this many names.
constexpr std::uint32_t kBlock = 8;
// Trigram lists intersected by a search (the rarest ones); the name decides.
constexpr std::size_t kFilters = 4;

// The database's order for names: UTF-8 bytes (code points), the shorter
// name compared as if padded with blanks, as the engine compares text.
int compareNames(std::string_view a, std::string_view b)
{
    // memcmp compares bytes as unsigned, so UTF-8 bytes above 0x7F sort after ASCII, in code point
    // order.
    const std::size_t n = std::min(a.size(), b.size());
    if (const int c = std::memcmp(a.data(), b.data(), n))
        return c < 0 ? -1 : 1;
    const bool aLonger = a.size() > n;
    // The common part is equal, so the longer name's first non-blank byte is weighed against the
    // other's padding: "AB" comes before "ABC", as C is above the blank, but after "AB" plus a
    // tab, which is below it.
    for (const unsigned char ch : (aLonger ? a : b).substr(n))
        if (ch != ' ')
            return (ch < ' ') == aLonger ? -1 : 1;
    return 0;
}

// A row of a read with the first 24 bytes of its name as three numbers,
// blanks after its end: rows whose keys differ are in their keys' order
// (compareNames), so most comparisons of a sort read no name.
struct Keyed {
    // Eight bytes to a number, the first in the highest bits, so comparing numbers orders like
    // comparing bytes: "AB" starts with 0x4142202020202020.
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
    // hardware_concurrency may answer 0 when the count is unknown; the lower bound turns that into
    // one thread.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

// Runs `work(i)` for i in [0, count), on this thread and up to workThreads() - 1 more.
void inParallel(std::size_t count, const std::function<void(std::size_t)>& work)
{
    // Each index is claimed by one atomic increment, so no item runs twice and a thread that
    // finishes early takes the next.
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
            // Stops the other threads from taking more work; items already running still finish.
            next = count;
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < std::min<std::size_t>(count, workThreads()); ++t)
        helpers.emplace_back(worker);
    worker();
    // Joined before the rethrow, because the helpers use this function's locals by reference.
    for (std::thread& h : helpers)
        h.join();
    if (failed)
        std::rethrow_exception(failed);
}

// Writes seven bits at a time, low bits first, with the top bit set on each byte but the last, and
// leaves `out` just past them: 300 becomes 0xAC 0x02.
void putVarint(std::uint8_t*& out, std::uint32_t v)
{
    while (v >= 0x80) {
        *out++ = std::uint8_t(v | 0x80);
        v >>= 7;
    }
    *out++ = std::uint8_t(v);
}

// Must agree with putVarint byte for byte, since buildTrigrams lays the lists out by these sizes:
// 127 takes one byte, 128 takes two.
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
    // The bytes carry no end mark, so `count` must be the exact number of blocks in the list.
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
        // Blocks 2, 3 and 7 are stored as gaps 2, 0 and 3: the cursor reads 0 + 2, then 3 + 0,
        // then 4 + 3.
        m_block = m_nextFrom + gap;
        m_nextFrom = m_block + 1;
        return true;
    }
    std::uint32_t block() const { return m_block; }
    // Moves to the first block at or after `b`; false when the list ends first.
    bool seek(std::uint32_t b)
    {
        // The cursor only moves forward, so the blocks asked for must not decrease from call to
        // call.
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
    // Tells a block 0 that was read from m_block's initial 0, which seek(0) would otherwise accept
    // with nothing read.
    bool m_started = false;
};

} // namespace

// Names that differ only in trailing blanks are equal here and fall to the code. Names::search
// merges changed products into the ranks with this same function, so both sides must keep one
// order.
bool entryLess(std::string_view nameA, std::string_view codeA, std::string_view nameB, std::string_view codeB)
{
    const int c = compareNames(nameA, nameB);
    return c != 0 ? c < 0 : codeA < codeB;
}

// Takes the rows by value so that each stage can be freed once the next has copied it. Returns the
// seconds spent sorting and copying, then those spent on the code order and trigram index.
std::pair<double, double> Sorted::build(Unsorted raw)
{
    const auto start = std::chrono::steady_clock::now();
    const auto less = [&raw](const Keyed& a, const Keyed& b) {
        // Equal keys say only that the first 24 padded bytes agree, so the whole names and then
        // the codes decide.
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
    // With two or more threads, 120000 rows make 2 runs, bounded at 0, 60000 and 120000; fewer
    // than 100000 stay in one.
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
        // One merge per pair of runs, rounded up. With three runs bounded at 0, a, b and n, the
        // second merge has its middle and end both at n and so copies the odd run across; without
        // it the swap would lose those rows.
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
    // From here on a row's position is its rank; names and codes are added in step so that one
    // rank reads both.
    for (const Keyed& k : rows) {
        m_names.add(raw.names.at(k.index));
        m_codes.add(raw.codes.at(k.index));
    }
    rows = std::vector<Keyed>();
    raw = Unsorted();
    m_dead.assign(n, 0);
    const auto sorted = std::chrono::steady_clock::now();
    // Can run beside buildTrigrams because neither writes what the other uses: this reads codes
    // and fills m_byCode, that reads names and fills the symbols and lists.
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

std::size_t Sorted::footprint() const
{
    // Counts capacity, not size, since reserved room is memory held too.
    return m_names.footprint() + m_codes.footprint() + m_dead.capacity() +
           m_byCode.capacity() * sizeof(std::uint32_t) + m_keys.capacity() * sizeof(std::uint32_t) +
           m_listAt.capacity() * sizeof(std::uint32_t) + m_listCount.capacity() * sizeof(std::uint32_t) +
           m_lists.capacity();
}

// Marks every row with this code, duplicates included; an unknown code changes nothing. The rows
// stay in the arenas and lists until the next build, so ranks do not shift.
void Sorted::retire(std::string_view code)
{
    auto it = std::lower_bound(m_byCode.begin(), m_byCode.end(), code,
                               [this](std::uint32_t r, std::string_view c) { return codigo(r) < c; });
    for (; it != m_byCode.end() && codigo(*it) == code; ++it)
        m_dead[*it] = 1;
}

// Ranks come out ascending, which is name order, so stopping at the limit keeps the first names.
// An empty vector means no match; nullopt means cancelled.
std::optional<std::vector<std::uint32_t>> Sorted::find(std::string_view q, std::size_t limit,
                                                         const std::function<bool()>& cancelled) const
{
    std::vector<std::uint32_t> out;
    std::size_t examined = 0;
    bool stopped = false;
    auto consider = [&](std::uint32_t r) {
        // False ends the scan both here and at the limit; `stopped` tells the two apart.
        if (++examined % kCancelEvery == 0 && cancelled && cancelled()) {
            stopped = true;
            return false;
        }
        if (alive(r) && nome(r).find(q) != std::string_view::npos)
            out.push_back(r);
        return out.size() < limit;
    };
    // Under three bytes there is no trigram, so the names are read one by one. Bytes count, not
    // letters: "ÃO" is three bytes and uses the lists.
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
            // A repeated trigram, as in "AAAA", needs its list only once.
            if (std::find(lists.begin(), lists.end(), k) == lists.end())
                lists.push_back(k);
        }
        std::sort(lists.begin(), lists.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return m_listCount[a] < m_listCount[b]; });
        // Leaving out the commoner lists can only let extra blocks through, never lose a match,
        // since `consider` checks the name itself.
        lists.resize(std::min(lists.size(), kFilters));
        std::vector<ListCursor> cursors;
        for (const std::uint32_t k : lists)
            cursors.emplace_back(m_lists.data() + m_listAt[k], m_listCount[k]);
        // The rarest list leads because it offers the fewest blocks. There is at least one cursor,
        // as a missing trigram has already returned.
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
            // A shared block is not yet a match, as the trigrams may come from different names in
            // it. The last block may be short: with 20 names, block 2 covers ranks 16 to 19.
            const std::uint32_t end = std::min<std::uint32_t>(std::uint32_t(size()), (b + 1) * kBlock);
            for (std::uint32_t r = b * kBlock; r < end && more; ++r)
                more = consider(r);
        }
    }
    if (stopped)
        return std::nullopt;
    return out;
}

// The order of the parts is the file's layout, and read must follow it. Dead marks are not
// written, so rows retired earlier would come back alive.
void Sorted::write(KeptWriter& out) const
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

// On false the members may be partly filled, so the object must be dropped, as readKept does.
bool Sorted::read(KeptReader& in)
{
    if (!m_names.read(in) || !m_codes.read(in) || !in.block(m_byCode) || !in.raw(m_symbol.data(), m_symbol.size()) ||
        !in.block(m_keys) || !in.block(m_listAt) || !in.block(m_listCount) || !in.block(m_lists))
        return false;
    const std::size_t n = m_names.size();
    if (m_codes.size() != n || m_byCode.size() != n || m_listAt.size() != m_keys.size() ||
        m_listCount.size() != m_keys.size())
        return false;
    // retire and find use these numbers as indexes with no further check, so one out of range
    // refuses the file here.
    if (std::any_of(m_byCode.begin(), m_byCode.end(), [n](std::uint32_t r) { return r >= n; }) ||
        std::any_of(m_listAt.begin(), m_listAt.end(), [this](std::uint32_t at) { return at > m_lists.size(); }))
        return false;
    m_dead.assign(n, 0);
    return true;
}

// Name and code are added as a pair because build matches them by position.
void Sorted::appendAlive(Unsorted& out) const
{
    for (std::uint32_t r = 0; r < size(); ++r)
        if (alive(r)) {
            out.names.add(nome(r));
            out.codes.add(codigo(r));
        }
}

// Three seven-bit symbols make one key: symbols 1, 2 and 3 give 16384 + 256 + 3 = 16643. Bytes
// sharing symbol 0 share keys, which adds candidates but hides no name.
std::uint32_t Sorted::trigramKey(const char* p) const
{
    return std::uint32_t(m_symbol[std::uint8_t(p[0])]) << 14 | std::uint32_t(m_symbol[std::uint8_t(p[1])]) << 7 |
           m_symbol[std::uint8_t(p[2])];
}

// Calls `f` once per block and trigram of this part, blocks ascending. lastSeen holds the last
// block plus one, 0 for none, so it is also the number the next gap counts from.
template <typename F>
void Sorted::eachBlockTrigram(std::vector<std::uint32_t>& lastSeen, unsigned part, unsigned parts, F&& f) const
{
    for (std::uint32_t r = 0; r < size(); ++r) {
        const std::uint32_t b = r / kBlock;
        const std::string_view name = nome(r);
        for (std::size_t i = 0; i + 3 <= name.size(); ++i) {
            const std::uint32_t key = trigramKey(name.data() + i);
            // Each key belongs to one part, so threads sharing the tables touch different elements
            // and need no lock.
            if ((key >> 4) % parts != part || lastSeen[key] == b + 1)
                continue;
            f(b, key, lastSeen[key]);
            lastSeen[key] = b + 1;
        }
    }
}

void Sorted::buildTrigrams()
{
    // The alphabet: the most frequent bytes of the names, 1..127; the rest 0.
    std::array<std::uint64_t, 256> frequency{};
    for (std::uint32_t r = 0; r < size(); ++r)
        for (const char ch : nome(r))
            ++frequency[std::uint8_t(ch)];
    std::array<std::uint16_t, 256> bytes{};
    std::iota(bytes.begin(), bytes.end(), std::uint16_t(0));
    // Stable, so that equally frequent bytes keep byte order and the same names give the same
    // alphabet.
    std::stable_sort(bytes.begin(), bytes.end(),
                     [&](std::uint16_t a, std::uint16_t b) { return frequency[a] > frequency[b]; });
    m_symbol.fill(0);
    for (std::uint32_t i = 0; i + 1 < kSymbols && frequency[bytes[i]] > 0; ++i)
        m_symbol[bytes[i]] = std::uint8_t(i + 1);

    const unsigned parts = workThreads();
    // The first pass only measures, so that each list gets its exact place in m_lists; the second
    // writes the gaps there.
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
    // The second pass must start from the same zeros as the first, or its gaps would not fit the
    // sizes measured.
    std::fill(lastSeen.begin(), lastSeen.end(), 0u);
    inParallel(parts, [&](std::size_t part) {
        eachBlockTrigram(lastSeen, unsigned(part), parts, [&](std::uint32_t b, std::uint32_t key, std::uint32_t from) {
            std::uint8_t* out = base + bytesOf[key];
            putVarint(out, b - from);
            bytesOf[key] = std::uint32_t(out - base);
        });
    });
}

} // namespace productnames::detail
