#pragma once

#include "finance/Cheques.h"
#include "kit/HouseDialog.h"

#include <vector>

struct WindowContext;
namespace fb {
class Connection;
}
class QButtonGroup;
class QLineEdit;
class QPushButton;
class RowGrid;

// "..::  Controle de Cheques Clientes ::..": the cheques received, filtered,
// settled by a date, deleted and printed.
class TFormContChe : public HouseDialog {
    Q_OBJECT
public:
    TFormContChe(fb::Connection& main, QWidget* parent = nullptr);
    static void run(const WindowContext& ctx, QWidget* parent);

private:
    // A search or "Novo" replaces the cheque on screen: typed changes go only when the clerk says so.
    bool mayReplaceShown();
    void filtrar();
    void reload(std::int64_t current = 0);
    void showRows(std::int64_t current);
    void showCheque(int index);
    void clearFields();
    void novo();
    void cadastro();
    void excluirCheque();
    void excluirBaixados();
    void imprimir();
    bool readFields(cheques::Cheque& into);
    cheques::Filter chosenFilter() const;
    const cheques::Cheque* current() const;

    fb::Connection& m_main;
    std::vector<cheques::Cheque> m_rows;
    cheques::Filter m_filter = cheques::Filter::None;
    std::optional<std::int64_t> m_filterValue;
    // A filter the search text could not serve: the list stays empty until one does.
    bool m_filterFailed = false;
    // "Novo" pressed: the fields hold a cheque not stored yet.
    bool m_new = false;

    QLineEdit* m_banco = nullptr;
    QLineEdit* m_conta = nullptr;
    QLineEdit* m_cheque = nullptr;
    QLineEdit* m_emitente = nullptr;
    QLineEdit* m_vencimento = nullptr;
    QLineEdit* m_baixa = nullptr;
    QLineEdit* m_valor = nullptr;
    QLineEdit* m_juros = nullptr;
    RowGrid* m_grid = nullptr;
    QButtonGroup* m_filters = nullptr;
    QLineEdit* m_busca = nullptr;
};
