#pragma once

#include "foundation/HouseDialog.h"
#include "foundation/RegisterFields.h"
#include "foundation/RegisterListPanel.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace fb {
class Connection;
}
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace registerwindow {

// A button's object name and caption; a button without a name is left out.
struct Button {
    Button() = default;
    Button(const char* name, QString text, QString hint = {}) : name(name), text(std::move(text)), hint(std::move(hint)) {}

    const char* name = nullptr;
    QString text;
    QString hint;
};
struct Buttons {
    Button add, find, remove, save, close, codeSearch;
};

// The register's own sentences.
struct Texts {
    QString title;       // the frame's heading
    QString windowTitle; // empty: the title
    QString caption;     // the frame's caption; empty: the title
    QString codeCaption;
    QString discardToSearch;    // a typed code while changes are pending
    QString discardToOpen;      // a row chosen in the list while changes are pending
    QString closeQuestion;      // empty: the house's question before closing with changes
    QString discardToNew;       // "Novo" or Localizar while changes are pending; empty: the house's question
    QString nothingToSave;      // empty: "Salvar" writes the row shown also unchanged
    QString nothingToDelete;    // empty: "Excluir" with nothing shown does nothing
    QString savedNotice;        // told after a save; empty: nothing
    QString readFailure;
    QString nextCodeFailure;
    FailureText saveFailure{QString()};
    FailureText deleteFailure{QString()};
    std::function<QString(int code)> notFoundQuestion;
    // Names the row it deletes; empty: "Excluir o registro <code> - <first text>?".
    std::function<QString(const Record&)> deleteQuestion;
};

// What the register's module does for the window.
struct Rules {
    std::function<std::optional<Record>(fb::Connection&, int code)> byCode;
    std::function<int(fb::Connection&)> nextCode;
    std::function<Record(int code)> fresh; // a new row with this code, not stored yet
    // Checks and writes: a new row (id 0) is inserted, a stored one saved from `before`.
    std::function<SaveResult(fb::Connection&, const Record& before, const Record& after, CodeOrigin)> save;
    // Why the row may not be deleted, before anything is asked; empty when it may.
    std::function<QString(const Record&)> deleteRefusal;
    // Deletes the row as read (and what goes with it); a refusal, or empty when deleted.
    std::function<QString(fb::Connection&, const Record&)> remove;
    // Why a typed number may not be a code (a register's own range, 0 included); empty when it may.
    std::function<QString(int code)> codeRefusal;
};

struct Declaration {
    QString table; // whose columns give the fields their shapes
    QString codeColumn = QStringLiteral("CODIGO");
    const char* codeName = "EditCodigo"; // the code box's object name
    std::vector<Field> fields;
    Buttons buttons;
    Texts texts;
    Rules rules;
    // The code box is also the row's code: "Salvar" writes the code typed
    // there (a stored row may change its code), and leaving the box for
    // "Salvar" does not search it.
    bool codeIsField = false;
    int fieldColumns = 2;
    // Enter in the last field presses the save button; otherwise it only takes the focus there.
    bool enterInLastFieldSaves = false;
    // The register's list beside the fields, where it has one.
    std::function<RegisterListSetup(fb::Connection&)> list;
};

inline const QString kNumericCode = QStringLiteral("Informe um código numérico maior que zero.");
inline const QString kDiscardChanges = QStringLiteral("Existem alterações ainda não salvas.\r\nDeseja descartá-las?");

} // namespace registerwindow

// The window of a simple register, declared rather than written: a code box
// that opens one row by its code, the fields of the field table, and the
// states none, stored, changed and new. "Novo" proposes the next code, a
// typed code nobody holds offers a new row, Localizar (F2) runs the
// register's search, Excluir asks first ("NÃO" being the default), and
// a typed code while changes are pending asks before dropping them. A
// register adds its own widgets beside the fields (side()) and reacts to the
// steps through the virtual hooks.
class RegisterWindow : public HouseDialog {
    Q_OBJECT
public:
    enum class Mode { None, Browse, Edit, Insert };
    using Record = registerwindow::Record;

    Mode mode() const { return m_mode; }
    // The row as read or saved; nothing when none (or a new one) is shown.
    const std::optional<Record>& shown() const { return m_shown; }
    const registerwindow::Declaration& declared() const { return m_decl; }

protected:
    RegisterWindow(registerwindow::Declaration declaration, fb::Connection& db, QWidget* parent);
    ~RegisterWindow() override;

    QGridLayout* fieldsGrid() const { return m_grid; }
    QVBoxLayout* side() const { return m_side; }
    QLineEdit* codeBox() const { return m_code; }
    QLineEdit* field(const QString& column) const;
    QPushButton* saveButton() const { return m_saveButton; }
    RegisterListPanel* list() const { return m_list; }
    // Tab runs through the code box, the fields, the buttons, the list and these.
    void finishTabOrder(const QList<QWidget*>& extra = {});

    // Opens the row with this code (none shown when no row has it); errors reach the caller.
    bool open(int code);
    void reloadList(int code);

    // What a register does around the common steps.
    virtual void refreshed() {}   // after a row (or none) is put on the screen
    virtual void dropPending() {} // something chosen for the row shown is given up
    virtual void saved() {}       // after a successful save
    virtual std::optional<QString> pick() { return std::nullopt; } // the register's search (Localizar)
    // Last word before a save writes `after` over `before`; false stops the save.
    virtual bool confirmSave(const Record& before, const Record& after);

    bool unsavedChanges() const override;
    void showEvent(QShowEvent* event) override;

    const registerwindow::Declaration m_decl;
    fb::Connection& m_db;

private:
    QPushButton* barButton(const registerwindow::Button& b);
    void buildFields();
    void display(const std::optional<Record>& row);
    void cancelChanges();
    void markEdited();
    void focusFirstField();
    void startNew(int code, registerwindow::CodeOrigin origin);
    std::optional<Record> screenRecord();
    bool codeRefused();
    bool mayDiscard(const QString& question);
    bool codeBoxHoldsTheRow() const;
    void codeLeft(QWidget* landed);
    void searchTypedCode();
    void rowChosen(const QString& key);
    void newRow();
    void locate();
    void remove();
    QString deleteQuestion(const Record& row) const;
    void save();

    Mode m_mode = Mode::None;
    std::optional<Record> m_shown; // as read
    Record m_current;              // the row the screen started from (a new one included)
    registerwindow::CodeOrigin m_origin = registerwindow::CodeOrigin::Typed;
    bool m_filling = false;
    bool m_searching = false;

    QLineEdit* m_code = nullptr;
    QHash<QString, QWidget*> m_fields;
    QList<QWidget*> m_fieldOrder;
    QGridLayout* m_grid = nullptr;
    QVBoxLayout* m_side = nullptr;
    QList<QPushButton*> m_buttons;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_codeSearch = nullptr;
    RegisterListPanel* m_list = nullptr;
    QString m_listFailure;
};
