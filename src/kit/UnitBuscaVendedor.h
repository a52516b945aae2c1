#pragma once

#include "kit/UnitBusca.h"

// "PESQUISA VENDEDORES": a seller by name; the pick is its CODIGO.
class TFormBuscaVendedor : public TFormBuscaSimples {
    Q_OBJECT
public:
    explicit TFormBuscaVendedor(fb::Connection& db, QWidget* parent = nullptr);

    // The seller code chosen, or nothing.
    static std::optional<QString> pick(fb::Connection& db, QWidget* parent = nullptr);
};
