#pragma once

#include "store/KeptFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The product names in memory, sorted, with their trigram index: how they are
// built from what a read found, searched and kept in a file. Reading them from
// the database and holding them between searches is ProductNameIndex.cpp's.
namespace productnames::detail {

// The database's order for names (as `ORDER BY NOME, CODIGO` sorts them).
bool entryLess(std::string_view nameA, std::string_view codeA, std::string_view nameB, std::string_view codeB);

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
    std::pair<double, double> build(Unsorted raw);

    std::size_t size() const { return m_dead.size(); }
    std::string_view nome(std::uint32_t r) const { return m_names.at(r); }
    std::string_view codigo(std::uint32_t r) const { return m_codes.at(r); }
    bool alive(std::uint32_t r) const { return !m_dead[r]; }

    std::size_t footprint() const;

    // The product's sorted name no longer holds: it changed since.
    void retire(std::string_view code);

    // Alive ranks whose name contains `q`, in order, up to `limit`; nullopt when cancelled.
    std::optional<std::vector<std::uint32_t>> find(std::string_view q, std::size_t limit,
                                                   const std::function<bool()>& cancelled) const;

    void write(KeptWriter& out) const;
    // False when what was read does not hold together (the checksum, read
    // after, tells damage inside the blocks).
    bool read(KeptReader& in);

    void appendAlive(Unsorted& out) const;

private:
    static constexpr std::uint32_t kSymbols = 128;
    static constexpr std::uint32_t kKeys = kSymbols * kSymbols * kSymbols;

    std::uint32_t trigramKey(const char* p) const;

    // Calls `f(block, key, from)` once per trigram present in each block,
    // blocks in order, for the trigrams of share `part` of `parts`: lines of
    // sixteen neighbouring keys dealt out in turn, so that shares read all
    // names at once but write apart (`from`: 0, or the key's previous block + 1).
    template <typename F>
    void eachBlockTrigram(std::vector<std::uint32_t>& lastSeen, unsigned part, unsigned parts, F&& f) const;

    void buildTrigrams();

    Arena m_names, m_codes;
    std::vector<char> m_dead;
    std::vector<std::uint32_t> m_byCode;
    std::array<std::uint8_t, 256> m_symbol{};
    std::vector<std::uint32_t> m_keys;      // trigrams present, ascending
    std::vector<std::uint32_t> m_listAt;    // where each one's list starts in m_lists
    std::vector<std::uint32_t> m_listCount; // blocks in each one's list
    std::vector<std::uint8_t> m_lists;
};

} // namespace productnames::detail
