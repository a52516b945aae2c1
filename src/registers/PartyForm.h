#pragma once

#include "foundation/HouseDialog.h"
#include "registers/PartyRegister.h"

#include <QHash>
#include <QString>

#include <optional>

namespace fb {
class Connection;
}
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// The object names and captions of a single-record register's buttons.
struct PartyButtons {
    const char* newName;
    QString newText;
    const char* findName;
    QString findText;
    const char* deleteName;
    QString deleteText;
    const char* saveName;
    const char* closeName;
    const char* codeSearchName; // the button beside the code box
};

// The run both single-record registers share (customers and suppliers): a
// code box that opens one row by its code, the fields of that row, and the
// states none, stored, changed and new. Typed changes are dropped without a
// question by "Novo", "Localizar", "Excluir" and closing; only a search by
// another typed code asks first.
class PartyForm : public HouseDialog {
    Q_OBJECT
public:
    enum class Mode { None, Browse, Edit, Insert };

    Mode mode() const { return m_mode; }
    // The row on the screen as read or saved; nothing when none (or a new one) is shown.
    const std::optional<partyregister::Record>& shown() const { return m_shown; }

protected:
    PartyForm(const partyregister::Kind& kind, const QString& title, const PartyButtons& buttons, fb::Connection& db,
              QWidget* parent);

    // The fields' grid (caption, field) and the column beside it, for what a register adds.
    QGridLayout* fieldsGrid() const { return m_grid; }
    QVBoxLayout* side() const { return m_side; }
    QLineEdit* codeBox() const { return m_code; }
    QLineEdit* field(const QString& column) const { return m_edits.value(column); }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    // Tab runs through the code box, the fields, then the buttons and these.
    void finishTabOrder(const QList<QWidget*>& extra);

    // Opens the row with this code (none shown when no row has it); errors reach the caller.
    bool open(int code);
    // A new row with this code on the screen, not stored yet.
    void startNew(int code, partyregister::CodeOrigin origin);
    // What a register does around the common steps.
    virtual void refreshed() {}       // after a row (or none) is put on the screen
    virtual void dropPending() {}     // a pending photo is given up
    virtual void saved() {}           // after a successful save
    virtual std::optional<QString> pick() = 0; // the register's search

    bool unsavedChanges() const override { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    const partyregister::Kind& m_kind;
    fb::Connection& m_db;

private:
    void display(const std::optional<partyregister::Record>& row);
    void cancelChanges();
    void markEdited();
    bool ask(const QString& question);
    std::optional<partyregister::Record> screenRecord();
    void searchTypedCode();
    void newRow();
    void locate();
    void remove();
    void save();
    void cnpjLeft();

    Mode m_mode = Mode::None;
    std::optional<partyregister::Record> m_shown; // as read
    partyregister::Record m_current;              // the row the screen started from (a new one included)
    partyregister::CodeOrigin m_origin = partyregister::CodeOrigin::Typed;
    bool m_filling = false;
    bool m_processingCode = false;

    QLineEdit* m_code = nullptr;
    QHash<QString, QLineEdit*> m_edits;
    QPlainTextEdit* m_memo = nullptr;
    QGridLayout* m_grid = nullptr;
    QVBoxLayout* m_side = nullptr;
    QList<QPushButton*> m_buttons;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_codeSearch = nullptr;
};
