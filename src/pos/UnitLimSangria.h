#pragma once

#include <QDialog>

namespace fb {
class Connection;
}
class QLineEdit;
class QPushButton;

// "Limite para Sangria": the store's withdrawal limit, one amount kept in the
// company row (EMPRESA.SANGRIA). Nothing else in the program reads it.
class TFormLimSangria : public QDialog {
    Q_OBJECT
public:
    explicit TFormLimSangria(fb::Connection& main, QWidget* parent = nullptr);

    // Stores the typed limit and closes; a text that is not an amount, or a
    // negative one, is refused with the form left open and nothing written.
    void alterar();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void notify(const QString& message);

    fb::Connection& m_main;
    QLineEdit* m_limite;
    QPushButton* m_btAlterar;
    QPushButton* m_btRetornar;
};

// The billing screen's "Limite para Sangria" button: a supervisor holding bit
// 1 (or a master) confirms before the form opens.
void openLimSangriaFromBillingScreen(QWidget* parent, fb::Connection& main);
