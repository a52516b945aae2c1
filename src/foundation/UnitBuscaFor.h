#pragma once

#include "foundation/UnitBusca.h"

// "Pesquisa Fornecedores": a supplier by name; PickedCode gets its CODIGO.
class TFormBuscaFor : public TFormBuscaSimples {
    Q_OBJECT
public:
    explicit TFormBuscaFor(fb::Connection& db, QWidget* parent = nullptr);
};
