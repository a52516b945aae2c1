#pragma once

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QScrollArea;
class QToolButton;

// What the report and label previews share: the bar of page buttons around
// "Página n de m", page width, whole page, print, save and close, over the
// scrolled page; the page keys; the zoom that fits a page into the window.
class PreviewFrame {
public:
    struct Texts {
        QString print;
        QString printTip;
        QString save;
        QString saveTip;
        int pageLabelWidth = 120;
    };
    // What the buttons ask of the preview.
    struct Actions {
        std::function<void(std::int64_t)> showPage;
        std::function<std::int64_t()> page;
        std::function<std::int64_t()> pageCount;
        std::function<void(bool)> setFitWidth;
        std::function<void()> print;
        std::function<void()> save;
    };

    // Builds the bar and the page area as `window`'s whole layout; the caller
    // puts its page view into scroll().
    PreviewFrame(QDialog* window, const Texts& texts, Actions actions);

    QScrollArea* scroll() const { return m_scroll; }
    QToolButton* saveButton() const { return m_save; }

    // The page label and the page buttons enabled where they lead somewhere.
    void showPosition(std::int64_t page, std::int64_t count);
    // The scale that fits `page` into the page area: its width, or (not
    // `fitWidth`) the whole page, kept within [minimum, maximum].
    double fitScale(const QSizeF& page, bool fitWidth, double minimum, double maximum) const;

    // The page a page key leads to (PgDn, PgUp, Home, End); none for another key.
    static std::optional<std::int64_t> pageForKey(int key, std::int64_t page, std::int64_t count);
    // A file of the documents folder named after `title` (or `fallback`), with `suffix`.
    static QString suggestedPath(const QString& title, const QString& fallback, const QString& suffix);

private:
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageLabel = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QToolButton* m_save = nullptr;
};
