#pragma once

#include "platform/firebird/Value.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;

// What a register's search page needs from its register.
struct RegisterSearchSetup {
    QString pageName;     // the page's objectName
    QStringList fields;   // the "Pesquisar por:" choices
    QStringList captions; // the caption over the text, one per choice
    QStringList columns;  // the result's columns as read and headed; the first is the key picked
    int firstWidth = 140;
    QString pickText; // the caption of the button that picks
    // The rows for a text typed (trimmed, upper case) in a choice; nothing when the search was given up.
    std::function<std::optional<fb::Rows>(int field, const QString& text)> search;
    QString failure; // what did not happen when the search fails
};

// A register's search page: a choice of field, a text searched as it is
// typed, and a result picked by Enter, a double click or the pick button.
class RegisterSearchPanel : public QWidget {
    Q_OBJECT
public:
    RegisterSearchPanel(RegisterSearchSetup setup, QWidget* parent);

    // Starts a new search: the first choice's caption, no text, no result, the focus in the text.
    void start();

signals:
    void picked(const QString& key);
    void back();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run();
    void pick();

    RegisterSearchSetup m_setup;
    QLabel* m_caption = nullptr;
    QComboBox* m_field = nullptr;
    QLineEdit* m_text = nullptr;
    QTableWidget* m_result = nullptr;
    QTimer* m_timer = nullptr;
};
