#pragma once

#include "kit/HouseDialog.h"

#include <cstdint>
#include <functional>
#include <optional>

class QGridLayout;
class QLineEdit;
class QPushButton;

// What the title windows of receivables and payables ("Arquivo de
// Duplicatas") share: the number with its search, the customer's or
// supplier's code with its search and the name, the three dates and the two
// amounts, made and laid out one way; Space empties a date that can be
// typed in, and Enter in an empty number with nothing shown stays there.
class TitleWindow : public HouseDialog {
    Q_OBJECT
protected:
    struct Texts {
        QString searchHint;
        QString partySearchHint;
        QString partyCaption; // "Cliente", "Fornecedor"
        int nameLength;
    };
    using HouseDialog::HouseDialog;

    static constexpr int kTitleNumberLength = 15; // DUPLICATA

    // The fields, and their rows 0 to 3 of `grid`: number, code, name, dates.
    void buildTitleFields(QGridLayout* grid, const Texts& texts);
    // The number typed, trimmed; one longer than a title's number is refused naming the field.
    bool readTitleNumber(QString& into);
    // A code typed (a customer, a seller, a type): none when empty; a text that
    // is no whole number an INTEGER column holds is refused as `refusal`.
    bool readCode(QLineEdit* field, const QString& refusal, std::optional<std::int64_t>& into);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The title on screen is a value the window owns. A bound field shows its
    // part of it; left with a text other than the one it showed, it writes what
    // is typed into the value (`take`, which refuses naming the field and then
    // writes nothing). A refused text stays in its field, and the save, which
    // takes every such field first, stops there. Moving the focus alone never
    // changes the value.
    void bind(QLineEdit* field, std::function<QString()> show, std::function<bool()> take);
    // Every bound field shows the value as it now is: after a look-up, a new
    // title, a discard, a save. The number then counts as not typed into.
    void showValue();
    // The one field shows its part of the value again (a search that filled it).
    void showField(QLineEdit* field);
    // Takes each field typed into since it showed the value; false at the first refusal.
    bool takeFields();
    // Whether a field holds a text not yet taken (or refused).
    bool fieldsTyped() const;

    // Typed into since the title was shown: leaving the number then is a
    // look-up, even of the same number; passing through it is none.
    bool m_numberTyped = false;

    QLineEdit* m_number = nullptr;           // Edit1
    QPushButton* m_search = nullptr;         // SpeedButton1
    QLineEdit* m_party = nullptr;            // Edit2
    QPushButton* m_partySearch = nullptr;    // SpeedButton2
    QLineEdit* m_name = nullptr;             // Edit3
    QLineEdit* m_issued = nullptr;           // MaskEdit1
    QLineEdit* m_due = nullptr;              // MaskEdit2
    QLineEdit* m_paid = nullptr;             // MaskEdit3
    QLineEdit* m_amount = nullptr;           // Edit4
    QLineEdit* m_interest = nullptr;         // Edit5

private:
    struct Bound {
        QLineEdit* field;
        std::function<QString()> show;
        std::function<bool()> take;
        QString shown; // the text the field showed or took last
    };
    void showBound(Bound& bound);
    bool takeField(Bound& bound);
    QList<Bound> m_bound;
};
