#pragma once

#include <QColor>
#include <QHash>
#include <QTabWidget>

#include <memory>
#include <vector>

class QMenu;
class QToolButton;

// A ribbon of tabs; each tab holds captioned groups of large buttons, some of
// which drop down a menu of further commands. A page too wide for the ribbon
// shows its fullest groups as small buttons in three rows, as office ribbons
// do, then their captions without the small icons, and scrolls sideways only
// when even that is too wide.
class Ribbon : public QTabWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);
    ~Ribbon() override;

    QWidget* addPage(const QString& caption);
    // A group at the end of `page`; an empty caption shows none.
    QWidget* addGroup(QWidget* page, const QString& caption);
    // The caption is broken over two lines when long; the full text stays the tool tip.
    QToolButton* addButton(QWidget* group, const QString& objectName, const QString& caption);
    QToolButton* addDropDown(QWidget* group, const QString& objectName, const QString& caption);
    QAction* addMenuItem(QToolButton* dropDown, const QString& objectName, const QString& caption);

    QWidget* page(const QString& caption) const;
    // Whether the group shows its buttons small, in rows.
    bool isCompact(const QWidget* group) const;
    // Whether its buttons show their icons: the small buttons of a page still
    // too wide show their captions alone.
    bool showsIcons(const QWidget* group) const;

    void setAccent(const QColor& accent);
    QColor accent() const { return m_accent; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Group;
    Group* groupOf(const QWidget* frame) const;
    enum Size { Large, Small, Captions };
    void setSize(Group& group, int size);
    int groupWidth(Group& group, int size);
    int nextStep(const std::vector<Group*>& groups, const std::vector<int>& sizes);
    void fitPages();
    void refit();
    int pageRoom() const;
    void forgetWidths();

    QHash<QString, QWidget*> m_pages;
    std::vector<std::unique_ptr<Group>> m_groups;
    QColor m_accent;
    bool m_fitting = false;
};
