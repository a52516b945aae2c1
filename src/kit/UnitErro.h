#pragma once

#include <QDialog>

class QLabel;

// Shown when the configured database server cannot be used at start-up.
class TFormErro : public QDialog {
    Q_OBJECT
public:
    // Why the server could not be used: the advice differs, a wrong password
    // has nothing to do with the network.
    enum class Problem {
        Unreachable,  // no server answered at the address
        LoginRefused, // the server refused the user name or the password
        OpenFailed,   // the server answered but did not open the database
    };

    TFormErro(const QString& serverAddress, Problem problem, const QString& engineMessage,
              QWidget* parent = nullptr);
    explicit TFormErro(const QString& serverAddress, QWidget* parent = nullptr)
        : TFormErro(serverAddress, Problem::Unreachable, QString(), parent) {}

    // Anything but "Conectar" (Escape and the title bar's close button too)
    // ends the program: only an explicit choice falls back to the files here.
    bool aborted() const { return result() != QDialog::Accepted; }
};
