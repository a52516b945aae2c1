#pragma once

#include <QIODevice>

#include <cstdint>
#include <cstring>

namespace productnames {

// What is kept in a file between runs (the product names): every block written
// as its length and its bytes, with a checksum of all of them at the end, so a
// file cut short or damaged is told from a good one.
class KeptWriter {
public:
    explicit KeptWriter(QIODevice& out) : m_out(out) {}
    void raw(const void* p, std::size_t n)
    {
        m_sum = checksum(m_sum, p, n);
        m_ok = m_ok && m_out.write(static_cast<const char*>(p), qint64(n)) == qint64(n);
    }
    template <typename T>
    void value(T v)
    {
        raw(&v, sizeof v);
    }
    template <typename T>
    void block(const T* p, std::size_t n)
    {
        value(std::uint64_t(n));
        raw(p, n * sizeof(T));
    }
    bool finish()
    {
        const std::uint64_t sum = m_sum;
        return m_ok && m_out.write(reinterpret_cast<const char*>(&sum), sizeof sum) == qint64(sizeof sum);
    }

    // 64-bit words mixed in turn: fast, and enough to tell damage.
    static std::uint64_t checksum(std::uint64_t h, const void* p, std::size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, b + i, 8);
            h = (h ^ w) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 32;
        }
        std::uint64_t tail = n;
        for (; i < n; ++i)
            tail = tail << 8 | b[i];
        h = (h ^ tail) * 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    }

private:
    QIODevice& m_out;
    std::uint64_t m_sum = 0;
    bool m_ok = true;
};

class KeptReader {
public:
    KeptReader(QIODevice& in) : m_in(in), m_left(in.size() - in.pos()) {}
    bool raw(void* p, std::size_t n)
    {
        if (!m_ok || qint64(n) > m_left || m_in.read(static_cast<char*>(p), qint64(n)) != qint64(n))
            return m_ok = false;
        m_left -= qint64(n);
        m_sum = KeptWriter::checksum(m_sum, p, n);
        return true;
    }
    template <typename T>
    bool value(T& v)
    {
        return raw(&v, sizeof v);
    }
    // A block no longer than what is left of the file.
    template <typename Container>
    bool block(Container& c)
    {
        using T = typename Container::value_type;
        std::uint64_t n = 0;
        if (!value(n) || n > std::uint64_t(m_left) / sizeof(T))
            return m_ok = false;
        c.resize(std::size_t(n));
        return raw(c.data(), std::size_t(n) * sizeof(T));
    }
    // The checksum at the end matches, and nothing follows it.
    bool finish()
    {
        std::uint64_t stored = 0;
        return m_ok && m_left == qint64(sizeof stored) &&
               m_in.read(reinterpret_cast<char*>(&stored), sizeof stored) == qint64(sizeof stored) && stored == m_sum;
    }

private:
    QIODevice& m_in;
    qint64 m_left;
    std::uint64_t m_sum = 0;
    bool m_ok = true;
};

} // namespace productnames
