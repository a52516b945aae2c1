/*
 * Converts size and colour titles between one stored text per axis and lists, and keeps the
 * quantities typed for each size and colour pair. Sheet's additions and renames pass through
 * tryTitles, which asks refusal before anything changes. Cells are keyed by position, not by
 * title, so a rename leaves them alone while a removal has to renumber them. The typed texts are
 * parsed as numbers only when quantities() is called.
 */
#include "registers/GridText.h"

#include "registers/Quantity.h"

namespace gridtext {

namespace {

// No grid has more positions than its text has characters.
constexpr int kMaxPositions = kMaxLength + 1;

} // namespace

QStringList decode(const QString& text)
{
    const qsizetype at = text.indexOf(u'@');
    if (at <= 0)
        return {};
    bool ok = false;
    const int count = text.left(at).trimmed().toInt(&ok);
    if (!ok || count < 1)
        return {};
    QStringList titles;
    // Blanks and line breaks go at both ends of what is left, each time.
    QString rest = text.mid(at + 1).trimmed();
    // The count includes the title position, so 4 yields three titles. The cap stops a huge count
    // in a damaged text from filling the list with empty titles.
    for (int i = 1; i < std::min(count, kMaxPositions); ++i) {
        const qsizetype next = rest.indexOf(u'@');
        if (next < 0) {
            titles << QString();
            continue;
        }
        titles << rest.left(next);
        // Leading blanks of the following title are lost here, while blanks before its "@"
        // survive.
        rest = rest.mid(next + 1).trimmed();
    }
    return titles;
}

QString encode(const QStringList& titles)
{
    QString out = QString::number(titles.size() + 1) + u'@';
    for (const QString& t : titles)
        out += t + u'@';
    return out + QStringLiteral("\r\n");
}

std::optional<QString> refusal(const QStringList& titles)
{
    for (const QString& t : titles)
        if (t.contains(u'@'))
            return kTitleWithAt;
    // The limit applies to the whole stored text: P, M and G take 10 characters, counting "4@" and
    // CR LF.
    if (encode(titles).size() > kMaxLength)
        return kNoRoom;
    return std::nullopt;
}

Sheet Sheet::fromTexts(const QString& sizeText, const QString& colourText)
{
    return Sheet(decode(sizeText), decode(colourText));
}

namespace {

std::optional<QString> tryTitles(QStringList& target, const QStringList& wanted)
{
    if (auto r = refusal(wanted))
        return r;
    target = wanted;
    return std::nullopt;
}

} // namespace

std::optional<QString> Sheet::addSize(const QString& title)
{
    return tryTitles(m_sizes, m_sizes + QStringList{title});
}

std::optional<QString> Sheet::addColour(const QString& title)
{
    return tryTitles(m_colours, m_colours + QStringList{title});
}

std::optional<QString> Sheet::renameSize(int i, const QString& title)
{
    // A position outside the titles changes nothing, yet answers like a completed rename.
    if (i < 1 || i > m_sizes.size())
        return std::nullopt;
    QStringList wanted = m_sizes;
    wanted[i - 1] = title;
    return tryTitles(m_sizes, wanted);
}

std::optional<QString> Sheet::renameColour(int j, const QString& title)
{
    if (j < 1 || j > m_colours.size())
        return std::nullopt;
    QStringList wanted = m_colours;
    wanted[j - 1] = title;
    return tryTitles(m_colours, wanted);
}

void Sheet::removeSize(int i)
{
    if (i < 1 || i > m_sizes.size())
        return;
    m_sizes.removeAt(i - 1);
    std::map<std::pair<int, int>, QString> moved;
    // With size 2 removed, cell (2, 1) is dropped and (3, 1) becomes (2, 1). A second map takes
    // the result, so renumbered keys do not meet old ones.
    for (const auto& [key, text] : m_cells) {
        if (key.first == i)
            continue;
        moved[{key.first > i ? key.first - 1 : key.first, key.second}] = text;
    }
    m_cells = std::move(moved);
}

void Sheet::removeColour(int j)
{
    if (j < 1 || j > m_colours.size())
        return;
    m_colours.removeAt(j - 1);
    std::map<std::pair<int, int>, QString> moved;
    for (const auto& [key, text] : m_cells) {
        if (key.second == j)
            continue;
        moved[{key.first, key.second > j ? key.second - 1 : key.second}] = text;
    }
    m_cells = std::move(moved);
}

QString Sheet::cell(int i, int j) const
{
    const auto it = m_cells.find({i, j});
    return it == m_cells.end() ? QString() : it->second;
}

void Sheet::setCell(int i, int j, const QString& text)
{
    // Keeps the stored keys within the current titles, so quantities() cannot return a position
    // that has no title.
    if (i < 1 || j < 1 || i > m_sizes.size() || j > m_colours.size())
        return;
    m_cells[{i, j}] = text;
}

std::optional<std::vector<Sheet::Quantity>> Sheet::quantities() const
{
    std::vector<Quantity> out;
    // The map is ordered by size, then colour: the order the ledger rows take.
    for (const auto& [key, text] : m_cells) {
        // A cell cleared to blanks counts as untyped and does not spoil the list.
        if (text.trimmed().isEmpty())
            continue;
        const auto q = parseQuantity(text);
        if (!q)
            return std::nullopt;
        out.push_back({key.first, key.second, *q});
    }
    return out;
}

} // namespace gridtext
