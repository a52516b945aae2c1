#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPlainTextEdit;

// "Visualizador Mirtuso": shows a text document read-only, prints it on a
// chosen printer or saves it as a ".doc" rich-text file. The destination of
// "Visualizar" and the fall-back of every failed printout.
class TFormVisao : public QDialog {
    Q_OBJECT
public:
    explicit TFormVisao(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    void setText(const QString& text);
    QStringList lines() const;
    QPlainTextEdit* display() const { return ImpLudra; }

    // The file a chosen name is saved to: the name with ".doc" unless it
    // already ends so.
    static QString docFileName(const QString& chosen);

    // Print button: the document as shown, on the selected printer (the
    // default printer when none is selected). Failures are shown and the
    // window stays open.
    bool imprimir();
    // Save button: asks for a name and saves there.
    void salvar();
    // Saves under docFileName(chosen); failures are shown.
    bool saveTo(const QString& chosen);

    // Keyboard paging of the document: a screenful up or down, or either end.
    enum class Move { Top, PageUp, PageDown, Bottom };
    void move(Move where);
    // The first document line in view (0-based) and how many lines fit.
    int firstVisibleLine() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* ImpLudra = nullptr;
    QComboBox* m_printers = nullptr;
};
