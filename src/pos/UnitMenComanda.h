#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Comanda.INI in the settings folder: the free message printed at the foot of
// sale receipts, one message line per file line.
namespace comandaini {

QString path();
// Every stored line; none when the file is missing or unreadable.
QStringList lines();
// Lines 0 to 3 whose trimmed text is not empty, trimmed when asked (the
// quick close trims them, the reprint prints them as stored).
QStringList footerLines(bool trimmed);

} // namespace comandaini

// "Mensagem do Cupom": edits Comanda.INI. The field loads the file whenever it
// takes the focus and writes it whole whenever it loses it, so the next
// receipt carries the change.
class TFormMenComanda : public QDialog {
    Q_OBJECT
public:
    explicit TFormMenComanda(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void loadMessage();
    void saveMessage();

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    // Only a field that holds the file's text may replace the file.
    bool m_loaded = false;
    // A failed save keeps the typed text in the field instead of reloading the file.
    bool m_unsaved = false;
    bool m_inField = false;
};
