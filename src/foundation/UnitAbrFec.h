#pragma once

#include <QDialog>

namespace fb {
class Connection;
}
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Abertura e Fechamento Movimento do Caixa": opens a new cash register on
// this terminal, closes the open one with a two-line closing message, or
// reopens a register this terminal issued earlier. The register state lives
// in the terminal's local database (CONTCAIXA, CONTDATA); callers re-read it
// after the form closes.
struct Session;

class TFormAbrFec : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOperatorColumn = 25;
    static constexpr int kMessageColumn = 20;

    TFormAbrFec(fb::Connection& local, const Session& session, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Register {
        bool found = false;
        int open = 0;   // CONTCAIXA.CAIXA, 0 when closed
        int issued = 0; // CONTCAIXA.NUMEDADOR
    };

    void readRegister();
    void showRegister();

    void abrirNovo();
    void confirmarAbertura();
    void fecharCaixa();
    void confirmarFechamento();
    void reabrirCaixa();
    void reabrir();

    bool amountKey(QKeyEvent* key);
    bool messageKey(QLineEdit* line, QKeyEvent* key);
    void notify(const QString& message);

    fb::Connection& m_local;
    const Session& m_session;
    Register m_register;
    bool m_reopening = false;

    QLabel* m_estado;
    QLabel* m_numero;
    QLineEdit* m_data;
    QLineEdit* m_valor;
    QLineEdit* m_operador;
    QLineEdit* m_reabrirNumero;
    QFrame* m_painelMensagem;
    QLineEdit* m_mensagem1;
    QLineEdit* m_mensagem2;
    QPushButton* m_btAbrir;
    QPushButton* m_btFechar;
    QPushButton* m_btReabrir;
    QPushButton* m_btConfirmarReabrir;
    QPushButton* m_btConfirmar;
    QPushButton* m_btConfirma;
    QPushButton* m_btVoltar;
};
