#pragma once

#include "kit/HouseDialog.h"
#include "kit/RegisterFields.h"
#include "kit/RegisterListPanel.h"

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
    std::function<QString(const Row&)> deleteQuestion;
};

// What the register's module does for the window; declare() below gives
// every one from the register's table and its save, and a register replaces
// the few it does its own way.
struct Rules {
    std::function<std::optional<Row>(fb::Connection&, int code)> byCode;
    std::function<int(fb::Connection&)> nextCode;
    std::function<Row()> blank;            // the row behind the fields while none is shown
    std::function<Row(int code)> fresh;    // a new row with this code, not stored yet
    // Checks and writes `after`: inserted without `before`, else written by what changed from it.
    std::function<SaveResult(fb::Connection&, const std::optional<Row>& before, const Row& after, CodeOrigin)> save;
    // Why the row may not be deleted, before anything is asked; empty when it may.
    std::function<QString(const Row&)> deleteRefusal;
    // Deletes the row as read (and what goes with it); a refusal, or empty when deleted.
    std::function<QString(fb::Connection&, const Row&)> remove;
    // Why a typed number may not be a code (a register's own range, 0 included); empty when it may.
    std::function<QString(int code)> codeRefusal;
};

// A register's own save of its typed row: the kit's declared save
// (RegisterTable::save) with the register's rules, `before` empty for a new row.
template <class R>
using TypedSave = std::function<Saved<R>(fb::Connection&, const std::optional<R>& before, const R& after,
                                         bool proposedCode)>;

// The window's rules for a register: rows read by their code from its table,
// a new one with the code set in its code column, the save given, and a
// delete of the row as read.
template <class R>
Rules declare(const RegisterTable<R>& table, TypedSave<R> save)
{
    const RegisterTable<R>* t = &table; // a register's table lives as long as the program
    Rules r;
    r.byCode = [t](fb::Connection& db, int code) -> std::optional<Row> {
        std::optional<R> found = t->byCode(db, code);
        return found ? std::optional(Row(*t, std::move(*found))) : std::nullopt;
    };
    r.nextCode = [t](fb::Connection& db) { return t->engine().nextCode(db); };
    r.blank = [t] { return Row(*t, R{}); };
    r.fresh = [t](int code) {
        Row row(*t, R{});
        row.set(t->engine().definition().codeColumn, code);
        return row;
    };
    r.save = [t, save = std::move(save)](fb::Connection& db, const std::optional<Row>& before, const Row& after,
                                         CodeOrigin origin) {
        const std::optional<R> stored = before ? std::optional(before->as<R>()) : std::nullopt;
        const Saved<R> s = save(db, stored, after.as<R>(), origin == CodeOrigin::Proposed);
        return SaveResult{s.refusal, s.column, Row(*t, s.row)};
    };
    r.remove = [t](fb::Connection& db, const Row& row) {
        t->remove(db, row.as<R>());
        return QString();
    };
    return r;
}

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
// a typed code while changes are pending asks before dropping them. The
// row being edited is one value (current()): a field left with something
// typed writes into it or is refused and keeps its text, and the save writes
// that value, never the fields read back. A register adds its own widgets
// beside the fields (side()) and reacts to the steps through the virtual hooks.
class RegisterWindow : public HouseDialog {
    Q_OBJECT
public:
    enum class Mode { None, Browse, Edit, Insert };
    using Row = registerwindow::Row;

    Mode mode() const { return m_mode; }
    // The row as read or saved; nothing when none (or a new one) is shown.
    const std::optional<Row>& shown() const { return m_shown; }
    // The row being edited: the one shown (or the new one) with what was typed and accepted.
    const Row& current() const { return m_current; }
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
    // Last word before a save writes `after` over `before` (nothing for a new row); false stops the save.
    virtual bool confirmSave(const std::optional<Row>& before, const Row& after);

    bool unsavedChanges() const override;
    void showEvent(QShowEvent* event) override;

    const registerwindow::Declaration m_decl;
    fb::Connection& m_db;

private:
    QPushButton* barButton(const registerwindow::Button& b);
    void buildFields();
    void display(const std::optional<Row>& row);
    void put(const std::optional<Row>& shown, const Row& current, Mode mode);
    QString shownText(const registerwindow::Field& f, const fb::Value& v) const;
    QString fieldText(const QString& column) const;
    bool typedSinceShown(const registerwindow::Field& f) const;
    std::optional<fb::Value> read(const registerwindow::Field& f);
    bool take(const registerwindow::Field& f);
    bool takeTyped();
    void noteChange();
    void cancelChanges();
    void focusFirstField();
    void startNew(int code, registerwindow::CodeOrigin origin);
    bool codeRefused();
    bool mayDiscard(const QString& question);
    bool codeBoxHoldsTheRow() const;
    void codeLeft(QWidget* landed);
    void searchTypedCode();
    void rowChosen(const QString& key);
    void newRow();
    void locate();
    void remove();
    QString deleteQuestion(const Row& row) const;
    void save();

    Mode m_mode = Mode::None;
    std::optional<Row> m_shown; // as read
    Row m_current;              // being edited: the row shown, or the new one, with what was typed and taken
    Row m_start;                // the row put on the screen: as read, or the new one as proposed
    // Each field's text as the row's value was put there or taken from it: a
    // field whose text differs holds typing not yet taken (or refused).
    QHash<QString, QString> m_takenText;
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
