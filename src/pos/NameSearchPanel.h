#pragma once

#include "pos/OverlayPanel.h"

#include <QString>

#include <utility>
#include <vector>

class BackgroundSearch;
class QListWidget;

namespace pos {

class SaleDesk;

// The list of products whose name holds what is typed in the code field
// (Panel14 over the billing screen, code and name per row). The names come at
// once from those held; while they are not held yet, the statement runs on a
// thread of its own, one at a time, the newest text kept.
class NameSearchPanel : public OverlayPanel {
    Q_OBJECT
public:
    NameSearchPanel(SaleDesk& desk, QWidget* parent);

    // Searches a name typed in the code field; codes and numbers are resolved on Enter and hide the list.
    void search(const QString& typed);
    // The list is shown with something to choose.
    bool shown() const;
    // A search whose list is not shown yet.
    bool pending() const { return m_awaited != 0; }
    // The answer awaited is no longer wanted.
    void drop() { m_awaited = 0; }
    // No list over the screen and none coming.
    void hideList();
    // The focus goes into the list.
    void enter();
    // No answer is taken any more (the screen is closing).
    void stop() { m_stopped = true; }

signals:
    // Enter or a double click on a row: the code chosen (empty when none).
    void picked(const QString& code);
    // The awaited answer has come and is shown (a failed search shows no list).
    void answered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNames(const std::vector<std::pair<QString, QString>>& found);
    void pick();

    SaleDesk& m_desk;
    QListWidget* m_list = nullptr; // DBGrid4
    BackgroundSearch* m_search = nullptr;
    int m_ticket = 0;
    int m_awaited = 0; // ticket of the answer the list waits for, 0 for none
    bool m_stopped = false;
};

} // namespace pos
