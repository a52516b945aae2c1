#pragma once

#include "foundation/UnitBusca.h"

// "PESQUISA VENDEDORES": a seller by name; PickedCode gets its CODIGO.
class TFormBuscaVendedor : public TFormBuscaSimples {
    Q_OBJECT
public:
    explicit TFormBuscaVendedor(fb::Connection& db, QWidget* parent = nullptr);
};
