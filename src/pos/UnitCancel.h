#pragma once

#include "pos/SaleCancellation.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// ".: Cancela Vendas :.": lists a terminal's sales, shows one's items and
// cancels it.
struct Session;

class TFormCancel : public QDialog {
    Q_OBJECT
public:
    // `confirmedBy` is the supervisor whose confirmation opened the window,
    // recorded with every cancellation.
    TFormCancel(fb::Connection& main, const Session& session, QString confirmedBy, QWidget* parent = nullptr);

    // The row under the list's cursor; all 0 when there is none.
    const pos::SaleToCancel& selected() const { return m_selected; }

    void listByChoice();
    void listByDate();
    void listByValue();
    void showItems();
    void cancelSelected();

private:
    std::optional<int> terminalNumber();
    void fillList(std::vector<pos::SaleToCancel> rows);
    void followCurrentRow();

    void warn(const QString& text);
    void inform(const QString& text);
    void error(const QString& text);
    bool ask(const QString& text);

    fb::Connection& m_main;
    const Session& m_session;
    QString m_confirmedBy;
    std::vector<pos::SaleToCancel> m_rows;
    pos::SaleToCancel m_selected;
    // How the list was last read, so a cancellation reads it the same way again.
    enum class LastListing { Choice, Date, Value } m_last = LastListing::Choice;

    QLineEdit* m_data;
    QLineEdit* m_valor;
    QLineEdit* m_terminal;
    QRadioButton* m_ultimas;
    QRadioButton* m_todas;
    QTableWidget* m_grid;
    QLineEdit* m_caixa;
    QLineEdit* m_cupom;
    QPlainTextEdit* m_itens;
    QPushButton* m_btCancelar;
};

// Registers TFormCancel and TFormExcMovCai with the window registry under the
// names the ribbon opens; the ribbon asks for the supervisor first.
void registerCancelWindows();
