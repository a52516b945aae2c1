#include "foundation/ProductNameIndex.h"

#include "platform/firebird/Connection.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

const QString kVersion = QStringLiteral("SELECT N FROM PRODVERSAO");
const QString kAllNames =
    QStringLiteral("SELECT CODIGO, NOME FROM PRODBUSCA WHERE CODIGO IS NOT NULL AND NOME IS NOT NULL");
const QString kTrimChanges = QStringLiteral("DELETE FROM PRODMUDA WHERE SEQ <= :S");
const QString kChanges = QStringLiteral("SELECT M.CODIGO, B.NOME FROM PRODMUDA M "
                                        "LEFT JOIN PRODBUSCA B ON B.CODIGO = M.CODIGO "
                                        "WHERE M.SEQ > :DE AND M.SEQ <= :ATE AND M.CODIGO IS NOT NULL");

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

std::uint32_t trigram(const char* p)
{
    return std::uint32_t(std::uint8_t(p[0])) << 16 | std::uint32_t(std::uint8_t(p[1])) << 8 | std::uint8_t(p[2]);
}

struct Entry {
    std::string nome;
    std::string codigo;
};

// The names as they were at the last full read or merge, sorted, with the
// trigram postings (ranks in ascending order, so in name order).
class Sorted {
public:
    void build(std::vector<Entry> entries)
    {
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return entryLess(a.nome, a.codigo, b.nome, b.codigo); });
        m_names.clear();
        m_codes.clear();
        m_nameAt.assign(1, 0);
        m_codeAt.assign(1, 0);
        m_postings.clear();
        for (std::uint32_t r = 0; r < entries.size(); ++r) {
            const std::string& n = entries[r].nome;
            m_names += n;
            m_nameAt.push_back(std::uint32_t(m_names.size()));
            m_codes += entries[r].codigo;
            m_codeAt.push_back(std::uint32_t(m_codes.size()));
            for (std::size_t i = 0; i + 3 <= n.size(); ++i) {
                std::vector<std::uint32_t>& list = m_postings[trigram(n.data() + i)];
                if (list.empty() || list.back() != r)
                    list.push_back(r);
            }
        }
        m_dead.assign(entries.size(), 0);
        m_byCode.resize(entries.size());
        std::iota(m_byCode.begin(), m_byCode.end(), 0u);
        std::sort(m_byCode.begin(), m_byCode.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return codigo(a) < codigo(b); });
    }

    std::size_t size() const { return m_dead.size(); }
    std::string_view nome(std::uint32_t r) const
    {
        return {m_names.data() + m_nameAt[r], std::size_t(m_nameAt[r + 1] - m_nameAt[r])};
    }
    std::string_view codigo(std::uint32_t r) const
    {
        return {m_codes.data() + m_codeAt[r], std::size_t(m_codeAt[r + 1] - m_codeAt[r])};
    }
    bool alive(std::uint32_t r) const { return !m_dead[r]; }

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
            std::vector<const std::vector<std::uint32_t>*> lists;
            for (std::size_t i = 0; i + 3 <= q.size(); ++i) {
                const auto it = m_postings.find(trigram(q.data() + i));
                if (it == m_postings.end())
                    return out; // a trigram no name has
                if (std::find(lists.begin(), lists.end(), &it->second) == lists.end())
                    lists.push_back(&it->second);
            }
            std::sort(lists.begin(), lists.end(), [](auto* a, auto* b) { return a->size() < b->size(); });
            // The rarest trigram drives; the next two filter; the name itself decides.
            const std::size_t filters = std::min<std::size_t>(lists.size(), 3);
            std::vector<std::vector<std::uint32_t>::const_iterator> at;
            for (std::size_t k = 1; k < filters; ++k)
                at.push_back(lists[k]->begin());
            for (const std::uint32_t r : *lists[0]) {
                bool inAll = true;
                for (std::size_t k = 1; k < filters && inAll; ++k) {
                    auto& it = at[k - 1];
                    it = std::lower_bound(it, lists[k]->end(), r);
                    inAll = it != lists[k]->end() && *it == r;
                }
                if (inAll && !consider(r))
                    break;
            }
        }
        if (stopped)
            return std::nullopt;
        return out;
    }

    void appendAlive(std::vector<Entry>& out) const
    {
        for (std::uint32_t r = 0; r < size(); ++r)
            if (alive(r))
                out.push_back({std::string(nome(r)), std::string(codigo(r))});
    }

private:
    std::string m_names, m_codes;
    std::vector<std::uint32_t> m_nameAt, m_codeAt;
    std::vector<char> m_dead;
    std::vector<std::uint32_t> m_byCode;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> m_postings;
};

// One database's names: the sorted ones and the products changed since.
struct Held {
    std::mutex mutex;
    bool loaded = false;
    std::int64_t version = 0; // PRODVERSAO.N the names are up to
    Sorted sorted;
    std::map<std::string, std::optional<std::string>> changed; // code -> current name, none when gone

    void reload(fb::Connection& db)
    {
        // One snapshot: the counter and the names agree.
        fb::Transaction t = db.begin(fb::Isolation::Snapshot, true);
        const auto v = t.queryFirst(kVersion);
        std::vector<Entry> entries;
        t.forEach(kAllNames, {}, [&](const fb::Row& r) {
            entries.push_back({utf8(r.at(1).toString()), utf8(r.at(0).toString())});
        });
        t.commit();
        sorted.build(std::move(entries));
        changed.clear();
        version = v ? v->at(0).toLongLong() : 0;
        loaded = true;
        // Changes so old that any reader behind them reads the names whole are never read again.
        if (version > 2 * kReloadAbove) {
            try {
                db.execute(kTrimChanges, {{QStringLiteral("S"), version - kReloadAbove}});
            } catch (const fb::Error& e) {
                // Another terminal pruning the same rows is no failure.
                if (!e.isTransient())
                    throw;
            }
        }
    }

    void refresh(fb::Connection& db)
    {
        if (!loaded) {
            reload(db);
            return;
        }
        fb::Transaction t = db.begin(fb::Isolation::ReadCommitted, true);
        const auto v = t.queryFirst(kVersion);
        const std::int64_t now = v ? v->at(0).toLongLong() : 0;
        if (now == version) {
            t.commit();
            return;
        }
        if (now < version || now - version > kReloadAbove) {
            t.commit();
            reload(db); // a restored database, or more changes than names worth reading
            return;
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
            std::vector<Entry> entries;
            sorted.appendAlive(entries);
            for (const auto& [code, name] : changed)
                if (name)
                    entries.push_back({*name, code});
            sorted.build(std::move(entries));
            changed.clear();
        }
    }

    std::optional<std::vector<Hit>> search(std::string_view q, std::size_t limit, const std::function<bool()>& cancelled)
    {
        const auto ranks = sorted.find(q, limit, cancelled);
        if (!ranks)
            return std::nullopt;
        std::vector<Entry> extra;
        for (const auto& [code, name] : changed)
            if (name && name->find(q) != std::string::npos)
                extra.push_back({*name, code});
        std::sort(extra.begin(), extra.end(),
                  [](const Entry& a, const Entry& b) { return entryLess(a.nome, a.codigo, b.nome, b.codigo); });
        std::vector<Hit> out;
        std::size_t i = 0, j = 0;
        while (out.size() < limit && (i < ranks->size() || j < extra.size())) {
            const bool takeSorted =
                j == extra.size() ||
                (i < ranks->size() && entryLess(sorted.nome((*ranks)[i]), sorted.codigo((*ranks)[i]), extra[j].nome,
                                                extra[j].codigo));
            if (takeSorted) {
                const std::uint32_t r = (*ranks)[i++];
                out.push_back({fromUtf8(sorted.codigo(r)), fromUtf8(sorted.nome(r))});
            } else {
                out.push_back({fromUtf8(extra[j].codigo), fromUtf8(extra[j].nome)});
                ++j;
            }
        }
        return out;
    }
};

std::mutex g_registryMutex;
std::map<QString, std::shared_ptr<Held>> g_registry;

std::shared_ptr<Held> heldFor(const QString& database)
{
    const std::lock_guard lock(g_registryMutex);
    std::shared_ptr<Held>& h = g_registry[database];
    if (!h)
        h = std::make_shared<Held>();
    return h;
}

} // namespace

std::optional<std::vector<Hit>> search(fb::Connection& db, const QString& text, int limit,
                                       const std::function<bool()>& cancelled)
{
    const std::shared_ptr<Held> held = heldFor(db.database());
    const std::lock_guard lock(held->mutex);
    held->refresh(db);
    return held->search(utf8(text), std::size_t(std::max(limit, 0)), cancelled);
}

void forgetAll()
{
    const std::lock_guard lock(g_registryMutex);
    g_registry.clear();
}

StatementList statements()
{
    return {
        {QStringLiteral("product name index: version"), kVersion},
        {QStringLiteral("product name index: every name"), kAllNames},
        {QStringLiteral("product name index: trim the change log"), kTrimChanges},
        {QStringLiteral("product name index: changes since a version"), kChanges},
    };
}

const statementregistry::Entry kStatements{"product name index", &statements};

} // namespace productnames
