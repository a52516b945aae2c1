#pragma once

#include <QDateTime>
#include <QDialog>

#include <functional>

namespace fb {
class Connection;
}
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Fechamento do Caixa": the cash movement report of one register of one
// terminal, summary or complete, to the viewer, a port or a printer. It
// changes nothing, so any register of any terminal may be reported.
struct Session;
struct WindowContext;

class TFormFecha : public QDialog {
    Q_OBJECT
public:
    TFormFecha(fb::Connection& main, fb::Connection& local, const Session& session, QWidget* parent = nullptr);

    // The time printed as the issue; the wall clock unless a test sets it.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // "GERAR RELATÓRIO".
    void gerar();
    bool busy() const { return m_busy; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void suggestRegister();
    void warn(const QString& text, QLineEdit* field);

    fb::Connection& m_main;
    fb::Connection& m_local;
    const Session& m_session;
    std::function<QDateTime()> m_clock;
    bool m_busy = false;

    QLineEdit* m_caixa = nullptr;
    QLineEdit* m_terminal = nullptr;
    QRadioButton* m_resumido = nullptr;
    QRadioButton* m_completo = nullptr;
    QCheckBox* m_visualizar = nullptr;
    QPushButton* m_gerar = nullptr;
    QPushButton* m_voltar = nullptr;
};

// Registers the cash report windows under the class names the ribbon opens
// (the ribbon asks for the confirmations first).
void registerCashReportWindows();

// The billing screen's "Imprimir Movimento Caixa" button, once the
// supervisor confirmation has granted the cash-report bit.
void openCashReportFromBillingScreen(const WindowContext& ctx, QWidget* parent);
