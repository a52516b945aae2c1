#pragma once

#include "kit/HouseDialog.h"

namespace fb {
class Connection;
}
class QLineEdit;
class QPushButton;

// "Cadastro da Empresa": the store's name, address, city, state, tax numbers
// and telephone, kept in the one company row that receipts, reports and
// labels read. "Salvar/Retornar" writes them all and refreshes the Session
// company values; on a database error nothing changes and the window stays.
struct Session;

class TFormEmpresa : public HouseDialog {
    Q_OBJECT
public:
    TFormEmpresa(fb::Connection& db, Session& session, QWidget* parent = nullptr);

    // False when the company row could not be read: saving is then refused,
    // so empty fields never overwrite the store's data.
    bool loaded() const { return m_loaded; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void salvar();

    fb::Connection& m_db;
    Session& m_session;
    bool m_loaded = false;
    QLineEdit* m_empresa = nullptr;
    QLineEdit* m_endereco = nullptr;
    QLineEdit* m_cidade = nullptr;
    QLineEdit* m_estado = nullptr;
    QLineEdit* m_cnpj = nullptr;
    QLineEdit* m_iestadual = nullptr;
    QLineEdit* m_telefone = nullptr;
    QList<QLineEdit*> m_order;
    QPushButton* m_salvar = nullptr;
};
