#pragma once

#include "kit/WindowContext.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QAbstractButton;
class QLabel;

// ".: Controle de Pedido Frente de Loja / Balcão :.": the one screen of a
// counter-only user, a launcher for the work of a shop counter (pre-sales,
// quote changes, the receipt set-up, the product search, service orders and
// the customer register). It runs no sale and opens no billing screen.
// Each picture button opens its window through the window registry; a button
// whose window is not registered is disabled.
class TFormbalcao : public QDialog {
    Q_OBJECT
public:
    explicit TFormbalcao(const WindowContext& ctx, QWidget* parent = nullptr);

    // Enables each button whose window is registered now.
    void refreshButtons();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowContext m_ctx; // handed on to the windows the buttons open
    QList<QPair<QAbstractButton*, QString>> m_buttons;
    QLabel* m_picture = nullptr;
};

// Registers the point of sale's counter and returned-goods windows
// ("TFormbalcao", "TFormRelMDev"), and the foundation's product search
// ("TFormLcPro") and receipt set-up ("TFormSetCup") that the counter window
// opens, unless they are registered already.
void registerCounterWindows();
