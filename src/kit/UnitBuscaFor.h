#pragma once

#include "kit/UnitBusca.h"

// "Pesquisa Fornecedores": a supplier by name; the pick is its CODIGO.
class TFormBuscaFor : public TFormBuscaSimples {
    Q_OBJECT
public:
    explicit TFormBuscaFor(fb::Connection& db, QWidget* parent = nullptr);

    // The supplier code chosen, or nothing.
    static std::optional<QString> pick(fb::Connection& db, QWidget* parent = nullptr);
};
