#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Configuração de rede": whether this computer is the database server or a
// terminal, and for a terminal the server's IPv4 address. Writes SetupRede.ini
// in the settings folder and ends the program, since the database choice is
// only made at start-up.
class TFormSetupRede : public QDialog {
    Q_OBJECT
public:
    enum Role { Terminal = 0, Servidor = 1 };

    explicit TFormSetupRede(QWidget* parent = nullptr);

    // Called after a successful save; ends the program unless replaced.
    std::function<void()> endProgram;

    // The address as four decimal numbers joined by dots (leading zeros
    // dropped), or nothing when `text` is not an IPv4 address.
    static std::optional<QString> normaliseIPv4(const QString& text);

    Role role() const;
    // The last terminal address shown, kept across switches to the server role.
    const QString& terminalAddress() const { return FTerminalIP; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadFile();
    void applyRole();
    void roleChangedByUser();
    void salvar();
    void focusAddress(bool select);

    QString FTerminalIP;
    QButtonGroup* m_roles = nullptr;
    QRadioButton* m_terminal = nullptr;
    QRadioButton* m_servidor = nullptr;
    QLabel* m_ipCaption = nullptr;
    QLineEdit* m_ip = nullptr;
    QFrame* m_modePanel = nullptr;
    QLabel* m_modeTitle = nullptr;
    QLabel* m_modeText = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_voltar = nullptr;
    QWidget* m_titleBar = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
};
