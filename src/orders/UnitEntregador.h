#pragma once

#include "kit/RegisterWindow.h"

namespace fb {
class Connection;
}

// ".:  Cadastro de Entregador  :.": the couriers, one edited at a time beside
// the list of all of them. "&Novo" proposes the last code plus one.
class TFormEntregador : public RegisterWindow {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);
    explicit TFormEntregador(fb::Connection& main, QWidget* parent = nullptr);
};
