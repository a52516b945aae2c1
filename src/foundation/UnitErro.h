#pragma once

#include <QDialog>

class QLabel;

// Shown when the configured database server cannot be reached.
class TFormErro : public QDialog {
    Q_OBJECT
public:
    explicit TFormErro(const QString& serverAddress, QWidget* parent = nullptr);
    bool aborted() const { return m_aborted; }

private:
    bool m_aborted = false;
};
