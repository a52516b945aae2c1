#pragma once

#include <QDialog>
#include <QMap>

namespace fb {
class Connection;
}
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

// "Manutenção de Senha": a master user creates, edits and deletes users and
// their permission masks.
class TFormManSen : public QDialog {
    Q_OBJECT
public:
    explicit TFormManSen(fb::Connection& db, QWidget* parent = nullptr);

    // The mask the screen's choices stand for.
    int currentMask() const;
    // Shows a mask in the choices.
    void loadMask(int mask);
    qint64 currentId() const { return m_currentId; }

    // The bits that have a box of their own, in screen order.
    static const QList<int>& boxBits();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct User {
        qint64 id;
        QString name;
        QString master;
        int mask;
    };

    // Reads the users again, on `keepId` when it is still there, else on the row at `fallbackRow`.
    void reload(qint64 keepId = 0, int fallbackRow = 0);
    void showUser(int index);
    void novo();
    void confirmar();
    void excluir();
    bool wouldLeaveNoMaster(qint64 changedId, bool stillMaster);

    fb::Connection& m_db;
    QList<User> m_users;
    qint64 m_currentId = 0; // 0 while a new user is being typed
    QLineEdit* m_nome;
    QLineEdit* m_senha;
    QLineEdit* m_master;
    QComboBox* m_pesquisa;
    QTableWidget* m_grid;
    QMap<int, QCheckBox*> m_boxes;
    QRadioButton* m_retaguarda;
    QRadioButton* m_venda;
    QRadioButton* m_balcao;
};
