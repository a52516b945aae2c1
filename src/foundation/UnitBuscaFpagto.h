#pragma once

#include "foundation/UnitBusca.h"

// "FORMAS DE PAGAMENTO": a payment form by name; PickedCode gets its CD.
class TFormBuscaFpagto : public TFormBuscaSimples {
    Q_OBJECT
public:
    explicit TFormBuscaFpagto(fb::Connection& db, QWidget* parent = nullptr);
};
