#pragma once

#include "store/CupomIni.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

// "Configuração do Cupom": where this terminal prints, in which font size and
// mode, and whether the sale screen checks stock. Reads and writes Cupom.INI
// and its companion files; only "Confirmar" saves.
struct Session;

class TFormSetCup : public QDialog {
    Q_OBJECT
public:
    // A save refreshes the receipt settings of `session`.
    explicit TFormSetCup(Session& session, QWidget* parent = nullptr);

    // The files' values as the form shows them now.
    CupomSetup current() const;
    // Saves and closes; a file that cannot be written is reported and the form stays open.
    bool confirmar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSetup(const CupomSetup& setup);
    void updatePortField();

    Session& m_session;
    CupomSetup m_loaded; // carries the values the form has no control for
    QComboBox* m_impressora = nullptr;
    QComboBox* m_fonte = nullptr;
    QComboBox* m_estoque = nullptr;
    QComboBox* m_cliente = nullptr;
    QComboBox* m_modo = nullptr;
    QComboBox* m_pularLinha = nullptr;
    QComboBox* m_avanco = nullptr;
    QLineEdit* m_porta = nullptr;
};
