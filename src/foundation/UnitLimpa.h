#pragma once

#include <QDialog>
#include <QStringList>

namespace fb {
class Connection;
}
class QCheckBox;
class QLabel;

// "Reorganiza todos os Arquivos": clears movement data of the main database
// when a store starts over. Every run detaches the remaining receivables and
// stock-ledger rows from their cash registers; the boxes add deletions and
// zeroed stock figures. The whole run is one transaction.
class TFormLimpa : public QDialog {
    Q_OBJECT
public:
    explicit TFormLimpa(fb::Connection& db, QWidget* parent = nullptr);

    // What the run will do with the boxes as they are, one line each, for the
    // confirming question.
    QStringList plannedActions() const;

private:
    void executar();
    void setMark(QLabel* step, bool done);

    fb::Connection& m_db;
    QCheckBox* m_excluirProdutos;
    QCheckBox* m_zerarMinimo;
    QCheckBox* m_zerarTotal;
    QCheckBox* m_excluirReceber;
    QCheckBox* m_excluirEstoque;
    QCheckBox* m_zerarCaixas;
    QList<QLabel*> m_steps;
    QLabel* m_contasReceber;
    QLabel* m_fichaMovimento;
    QLabel* m_faturamento;
};
