#pragma once

#include "kit/RegisterWindow.h"

namespace fb {
class Connection;
}

// ".:  Cadastro de Funcionario / Vendedores :.": the employees, sellers and
// technicians, one edited at a time beside the list of all of them. "&Novo"
// proposes the last code plus one; deleting an employee that records still
// name says so in the question.
class TFormVendedor : public RegisterWindow {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);
    explicit TFormVendedor(fb::Connection& main, QWidget* parent = nullptr);
};
