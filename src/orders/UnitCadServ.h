#pragma once

#include "kit/HouseDialog.h"
#include "orders/ServicePriceList.h"

#include <QString>

#include <memory>
#include <optional>

namespace fb {
class Connection;
}
class QLineEdit;
class QPushButton;
class RegisterListPanel;

// "Cadastro de serviços": the service price list, every service in a grid
// by code and the one chosen in three fields. Nothing typed reaches the table
// before "SALVAR"; a row chosen in the grid replaces what was typed.
class TFormCadServ : public HouseDialog {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);

    explicit TFormCadServ(fb::Connection& main, QWidget* parent = nullptr);
    ~TFormCadServ() override;

    // The ID of the service in the fields; 0 for a new one.
    qint64 currentId() const { return m_shown ? m_shown->id : 0; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load(const QString& code);
    void show(const QString& code);
    void clearFields();
    void save();
    void remove();

    fb::Connection& m_db;
    // The service shown, as it was read: a save writes what the fields changed of it.
    std::optional<servicelist::Service> m_shown;
    QLineEdit* m_codigo = nullptr;
    QLineEdit* m_nome = nullptr;
    QLineEdit* m_valor = nullptr;
    QPushButton* m_novo = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_excluir = nullptr;
    QPushButton* m_voltar = nullptr;
    std::unique_ptr<RegisterListPanel> m_list;
};
