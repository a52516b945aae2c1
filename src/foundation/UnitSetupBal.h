#pragma once

#include "platform/money/Currency.h"
#include "platform/scale/ScaleDriver.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Cominucação da Balança (Serial)": the scale's model and serial settings,
// kept in Balanca.INI in the base folder, and the live weighing channel of the
// billing screen. One instance lives for the whole run, handed to the windows
// as the context's scale.
//
// The billing screen weighs with Ativar(), LerPeso() and Desativar(); the
// weight arrives later, written into the quantity field set with
// setQuantityTarget() (which also gets the focus) and announced by
// weightRead(). These calls never open a window: a failure is returned, shown
// in "Mensagem" and announced by scaleFailed(). The buttons of the window do
// the same and show the failure to the user.
class TFormSetupBal : public QDialog {
    Q_OBJECT
public:
    explicit TFormSetupBal(QWidget* parent = nullptr);
    ~TFormSetupBal() override;

    // Connects with the settings on the screen (an active scale is first
    // disconnected) and locks them while connected.
    bool Ativar(QString* error = nullptr);
    // Asks for one weight, waiting at most "TimeOut" milliseconds.
    bool LerPeso(QString* error = nullptr);
    void Desativar();
    bool isActive() const { return m_driver.isActive(); }

    // The field each weight is written into; null for none. It may be
    // destroyed at any time (the billing screen comes and goes).
    void setQuantityTarget(QLineEdit* field);
    QLineEdit* quantityTarget() const;

    // The last weight event: weight (zero unless a weight above zero was
    // read), the text it put in the quantity field, the status shown and the
    // last-read code.
    Currency lastWeight() const { return m_lastWeight; }
    QString lastQuantityText() const { return m_lastQuantity; }
    QString statusText() const;
    int lastReadCode() const { return m_driver.lastReading().code(); }

    // The status message of a reading.
    static QString statusFor(const ScaleReading& reading);
    // A weight as the quantity field takes it: "##0.000" above zero, else "0".
    static QString quantityTextFor(Currency weight);

    // The read time-out from "TimeOut" (2000 when it is not a number above zero).
    int timeoutMs() const;
    bool refusedTimeout(QString* error);
    // The protocol log's path: "Arq.Log:" in the program folder, or as typed
    // when it is an absolute path; empty for no log.
    QString logFilePath() const;
    static QString settingsFilePath(); // Balanca.INI in the base folder

    // Opens a file with the program the system gives it; tests replace it.
    std::function<bool(const QString& path)> openFile;

    ScaleDriver& driver() { return m_driver; }

    // Closing the window in any way disconnects the scale.
    void done(int result) override;

protected:
    // Painted in the house style of the window it is opened from: the one
    // window lives for the whole run without a parent, under no style of its own.
    void showEvent(QShowEvent* event) override;

signals:
    // After each weight event, once the quantity field holds the text.
    void weightRead(Currency weight, const QString& quantityText, const QString& status);
    // Ativar or LerPeso failed; nothing was read.
    void scaleFailed(const QString& message);

private:
    void loadSettings();
    void salvar();
    void openLog();
    void onReading(const ScaleReading& reading);
    void showFailure(const QString& message);
    void updateButtons();
    void updateModelNote();
    int portIndex() const;

    ScaleDriver m_driver;
    QPointer<QLineEdit> m_target;
    Currency m_lastWeight;
    QString m_lastQuantity;

    QFrame* m_outer = nullptr;
    QFrame* m_titleBar = nullptr;
    QFrame* m_content = nullptr;
    QGroupBox* m_config = nullptr;
    QComboBox* m_balanca = nullptr;
    QComboBox* m_porta = nullptr;
    QComboBox* m_baud = nullptr;
    QComboBox* m_dataBits = nullptr;
    QComboBox* m_parity = nullptr;
    QComboBox* m_stopBits = nullptr;
    QComboBox* m_handshake = nullptr;
    QLabel* m_modelNote = nullptr;
    QLineEdit* m_timeout = nullptr;
    QLineEdit* m_log = nullptr;
    QCheckBox* m_monitorar = nullptr;
    QLabel* m_pesoLido = nullptr;
    QLabel* m_resposta = nullptr;
    QLabel* m_mensagem = nullptr;
    QPushButton* m_conectar = nullptr;
    QPushButton* m_lerPeso = nullptr;
    QPushButton* m_desconectar = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_btnLog = nullptr;
};
