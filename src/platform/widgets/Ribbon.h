#pragma once

#include <QColor>
#include <QHash>
#include <QTabWidget>

class QHBoxLayout;
class QMenu;
class QToolButton;

// A ribbon of tabs; each tab holds captioned groups of large buttons, some of
// which drop down a menu of further commands.
class Ribbon : public QTabWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);

    QWidget* addPage(const QString& caption);
    // A group at the end of `page`; an empty caption shows none.
    QWidget* addGroup(QWidget* page, const QString& caption);
    // The caption is broken over two lines when long; the full text stays the tool tip.
    QToolButton* addButton(QWidget* group, const QString& objectName, const QString& caption);
    QToolButton* addDropDown(QWidget* group, const QString& objectName, const QString& caption);
    QAction* addMenuItem(QToolButton* dropDown, const QString& objectName, const QString& caption);

    QWidget* page(const QString& caption) const;

    void setAccent(const QColor& accent);
    QColor accent() const { return m_accent; }

private:
    QHash<QString, QWidget*> m_pages;
    QColor m_accent;
};
