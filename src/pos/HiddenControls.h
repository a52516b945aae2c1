#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace pos {

// The billing screen's controls the operator never sees: the receipt
// footer's text (Memo2), the two lists the screen keeps (ComboBox1, ComboBox4),
// the steps that code clicks and the commands that only a key clicks.
class HiddenControls : public QWidget {
    Q_OBJECT
public:
    using Steps = std::vector<std::pair<QString, std::function<void()>>>;
    // Each step is a hidden button of that name that runs its function when clicked.
    HiddenControls(const Steps& steps, QWidget* parent);

    QPushButton* step(const QString& name) const;
    // A hidden button for a command of no page (clicked by its function key).
    QPushButton* addCommand(const QString& name);
    // Memo2: the receipt footer as Comanda.INI holds it.
    void showFooter(const QStringList& lines);

private:
    QPlainTextEdit* m_footer = nullptr; // Memo2
};

} // namespace pos
