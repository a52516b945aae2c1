#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

namespace fb {
class Connection;
}
class QFrame;
class QPushButton;
class QRadioButton;

// "Configuração da Etiqueta da Balança": which of the six label layouts the
// store's label scales print (EMPRESA.CONFIGBALANCA, 0 to 5) and whether the
// billing screen decodes such labels at all (EMPRESA.USARBALANCA, "S"/"N").
// "Confirmar" stores both and closes; "Retornar" closes without storing. A
// database error is shown and the window stays open with the choice.
class TFormSConfBal : public QDialog {
    Q_OBJECT
public:
    explicit TFormSConfBal(fb::Connection& db, QWidget* parent = nullptr);

    static const QStringList& layoutNames();

    int chosenLayout() const; // -1 when none is chosen
    bool useLabels() const;

private:
    void load();
    void confirmar();

    fb::Connection& m_db;
    bool m_loaded = false;
    QList<QRadioButton*> m_layouts;
    QRadioButton* m_sim = nullptr;
    QRadioButton* m_nao = nullptr;
    QPushButton* m_confirmar = nullptr;
};
