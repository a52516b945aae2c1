#pragma once

#include "kit/HouseDialog.h"

#include "finance/BankBook.h"

#include <QDate>

#include <optional>

namespace fb {
class Connection;
}
class QLineEdit;
class QPushButton;

// The three dialogs of the bank book's entries, each given its account (and
// the entry it changes or deletes) by its opener.
class BankEntryDialog : public HouseDialog {
    Q_OBJECT
public:
    enum class Kind { Add, Change, Delete };

    // Add: stays open for the next entry until "VOLTAR". Change and delete:
    // one entry, then closes. True when anything was written.
    static bool run(Kind kind, fb::Connection& main, int conta, qint64 entryId, QWidget* parent);

    BankEntryDialog(Kind kind, fb::Connection& main, int conta, qint64 entryId, const QDate& today,
                    QWidget* parent = nullptr);

    bool wrote() const { return m_wrote; }
    // False when the entry to change or delete is not in the book (any more).
    bool loaded() const { return m_loaded; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void kindLeft();
    void pickCode();
    void confirm();
    // The entry the fields describe, or nothing (refused naming the field).
    std::optional<bankbook::Entry> readEntry();
    void add();
    void change();
    void remove();

    const Kind m_kind;
    fb::Connection& m_db;
    const int m_conta;
    const qint64 m_entryId;
    bool m_wrote = false;
    bool m_loaded = false;

    QLineEdit* m_data = nullptr;
    QLineEdit* m_historico = nullptr;
    QLineEdit* m_tipo = nullptr;
    QLineEdit* m_codigo = nullptr;
    QPushButton* m_ver = nullptr;
    QLineEdit* m_valor = nullptr;
    QPushButton* m_voltar = nullptr;
    QPushButton* m_confirmar = nullptr;
};
