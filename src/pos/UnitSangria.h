#pragma once

#include "pos/TillVouchers.h"

#include <QDialog>

namespace fb {
class Connection;
}
class QLineEdit;
class QPushButton;

// ".: Sangria / Reforço de Caixa :.": one withdrawal (cash taken out of the
// drawer) or top-up (cash put in) of this terminal's open register, recorded
// in SANGRIA and printed on its voucher; a voucher sent to the port opens the
// drawer after it. The form closes once the movement is recorded.
struct Session;

class TFormSangria : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHistoricoColumn = 25;

    // The voucher refreshes the receipt settings of `session` from the file.
    TFormSangria(fb::Connection& main, fb::Connection& local, Session& session, QWidget* parent = nullptr);

    void setClock(TillClock clock) { m_clock = std::move(clock); }
    int registerNumber() const { return m_caixa; }

    void confirmar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void normaliseKind();
    void notify(const QString& message, QWidget* focus = nullptr);

    fb::Connection& m_main;
    fb::Connection& m_local;
    Session& m_session;
    TillClock m_clock;
    int m_caixa = 0;

    QLineEdit* m_caixaEdit;
    QLineEdit* m_valor;
    QLineEdit* m_dc;
    QLineEdit* m_historico;
    QPushButton* m_btConfirmar;
    QPushButton* m_btRetornar;
};

// The billing screen's "Sangria Reforço Caixa" button: a supervisor holding
// the withdrawal bit (or a master) confirms, the open register is read again,
// and the form opens only while one is open. Gives the open register as read
// then, or `openCashNumber` unchanged when nothing could be read.
int openSangriaFromBillingScreen(QWidget* parent, fb::Connection& main, fb::Connection& local, Session& session,
                                 int openCashNumber);
