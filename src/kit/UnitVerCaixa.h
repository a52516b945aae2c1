#pragma once

#include <optional>

#include <QAbstractTableModel>
#include <QDate>
#include <QDialog>
#include <QList>

namespace fb {
class Connection;
}
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

// ".: Ver Caixas :.": the cash registers of one terminal that have stock-ledger
// movements, newest first, with the date and the number of movements. The
// chosen register number is left in the caption of the hidden label Label9
// ("0" when nothing was chosen) and in caixaSelecionado(); the terminal it
// belongs to in terminalSelecionado().
class TFormVerCaixa : public QDialog {
    Q_OBJECT
public:
    // `terminal` is this terminal's number: the list opens on its registers.
    TFormVerCaixa(fb::Connection& db, int terminal, QWidget* parent = nullptr);

    int caixaSelecionado() const { return FCaixaSelecionado; }
    // The terminal of the listed registers (the chosen register is one of its).
    int terminalSelecionado() const { return FUltimoTerminal; }

    // The terminal field's value: a whole number, this terminal's number when
    // it is empty, at least 1. The field is rewritten with it. A text that is
    // no whole number stays as typed and is refused naming the field (nothing).
    std::optional<int> terminalValue();

    // Loads the list unless it already shows this terminal and filter.
    void Carregar(bool force = false);

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Linha {
        QDate data;
        int caixa = 0;
        int quantidade = 0;
    };
    class Model;

    void selectCurrent();
    void confirmar();
    void cancelar();
    void clearChoice();

    fb::Connection& m_db;
    int m_ownTerminal;
    int FCaixaSelecionado = 0;
    bool FCarregando = false;
    int FUltimoTerminal = -1;
    bool FUltimosSessenta = true;
    bool m_open = false; // the list holds a load's result
    int m_tentado = -1;  // terminal of the last load tried

    QLineEdit* m_terminal = nullptr;
    QComboBox* m_filtro = nullptr;
    QTableView* m_grid = nullptr;
    Model* m_model = nullptr;
    QLabel* m_status = nullptr;
    QLabel* Label9 = nullptr;
};
