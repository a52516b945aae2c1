#pragma once

#include "kit/UnitBusca.h"

// "FORMAS DE PAGAMENTO": a payment form by name; the pick is its CD.
class TFormBuscaFpagto : public TFormBuscaSimples {
    Q_OBJECT
public:
    explicit TFormBuscaFpagto(fb::Connection& db, QWidget* parent = nullptr);

    // The payment-form code chosen, or nothing.
    static std::optional<QString> pick(fb::Connection& db, QWidget* parent = nullptr);
};
