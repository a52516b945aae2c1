#pragma once

#include "foundation/HouseDialog.h"

class QGridLayout;
class QLineEdit;
class QPushButton;

// What the title windows of receivables and payables ("Arquivo de
// Duplicatas") share: the number with its search, the customer's or
// supplier's code with its search and the name, the three dates and the two
// amounts, made and laid out one way; Space empties a date that can be
// typed in, and a "." typed in an amount is its decimal comma.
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

    bool eventFilter(QObject* watched, QEvent* event) override;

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
};
