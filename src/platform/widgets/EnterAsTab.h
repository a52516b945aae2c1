#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QCoreApplication;
class QEvent;
class QWidget;

// Enter (either key) in an entry field moves the focus to the next field, as
// staff type at the counter: code, Enter, quantity, Enter.
//
// The field speaks first: the key goes to the focused field and its own
// filters, and only when the field declined it (and no Enter action of its
// own ran) does it become a Tab. So a field that acts on Enter, through
// returnPressed or a filter of its form, needs no declaration. Buttons are
// pressed by Enter; multi-line text and item views keep their own Enter; on a
// choice (radio button, tick box) Enter is the window's default button where
// it has one, else a move to the next field.
// Installed once on the application.
class EnterAsTabFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Delivery {
        QEvent* event;
        QPointer<QWidget> field;
        bool declined = false;
        bool passOn = false;
    };
    // Enter keys being offered to their field; nested when a field's own
    // action opens a modal window that takes Enter keys of its own.
    std::vector<Delivery> m_deliveries;
};

// Installs the filter on the application unless it is there already.
EnterAsTabFilter* InstallEnterAsTab(QCoreApplication* app);

// Turns the behaviour off (or back on) for a widget. Turned off on a form or
// a panel, it is off for every field inside it; set on a field itself, it
// wins over its form and over the kind of widget it is. Off, a declined Enter
// goes on to the form (its default button, its own key handling).
void SetEnterAsTab(QWidget* widget, bool enabled);

// Whether a declined Enter in `widget` moves the focus on.
bool EnterAsTabApplies(const QWidget* widget);

// Whether the focus is moving now because Enter was declined by the field it
// leaves: true while the Tab that Enter became is delivered, so a form can
// tell a field left by Enter from one left by Tab.
bool EnterAsTabMoving();

// The focus to `to` as the Tab that Enter becomes gives it, for a field whose
// own Enter goes elsewhere than Tab would (past a search button): the field
// it leaves is known to be left by Enter.
void FocusByEnter(QWidget* to);
