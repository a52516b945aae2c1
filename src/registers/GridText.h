#pragma once

#include "platform/money/Currency.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// The size and colour titles of a grid product, kept as one text per axis:
// the count of positions (the title column included), "@", then every title
// followed by "@", then CR LF. "4@P@M@G@" holds the sizes P, M and G.
namespace gridtext {

// What the columns hold (PRODUTOS.GRADECOL / GRADEROW).
inline constexpr int kMaxLength = 2000;

inline const QString kTitleWithAt = QStringLiteral("O título não pode conter @.");
inline const QString kNoRoom = QStringLiteral("Não há espaço para mais títulos nesta grade.");

// The titles of a grid text, in order (position N, always empty, left out).
// A text without "@", starting with "@" or with a count that is not a whole
// number has no titles. A title missing its closing "@" reads back empty.
QStringList decode(const QString& text);

// The grid text of these titles, CR LF included.
QString encode(const QStringList& titles);

// Why these titles cannot be stored, or nothing when they can.
std::optional<QString> refusal(const QStringList& titles);

// A grid as the grid dialogs edit it: titles on both axes and the text of
// every cell (size i, colour j, both from 1).
class Sheet {
public:
    Sheet() = default;
    Sheet(QStringList sizes, QStringList colours) : m_sizes(std::move(sizes)), m_colours(std::move(colours)) {}
    static Sheet fromTexts(const QString& sizeText, const QString& colourText);

    const QStringList& sizes() const { return m_sizes; }
    const QStringList& colours() const { return m_colours; }
    QString sizeText() const { return encode(m_sizes); }
    QString colourText() const { return encode(m_colours); }

    // Each returns why it was refused, or nothing when done.
    std::optional<QString> addSize(const QString& title);
    std::optional<QString> addColour(const QString& title);
    std::optional<QString> renameSize(int i, const QString& title);
    std::optional<QString> renameColour(int j, const QString& title);
    // The following sizes (colours) move one place back with their cells.
    void removeSize(int i);
    void removeColour(int j);

    QString cell(int i, int j) const;
    void setCell(int i, int j, const QString& text);

    struct Quantity {
        int gcol;
        int grow;
        Currency quantity;
        bool operator==(const Quantity&) const = default;
    };
    // The cells that hold text, all colours of size 1 first; a text that is
    // not a number makes the whole list nothing, so no cell is half taken.
    std::optional<std::vector<Quantity>> quantities() const;

private:
    QStringList m_sizes, m_colours;
    std::map<std::pair<int, int>, QString> m_cells;
};

} // namespace gridtext
