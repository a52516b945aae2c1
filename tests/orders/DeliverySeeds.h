#pragma once

#include "orders/DeliveryRegisters.h"

// A courier of the delivery tests, not stored yet.
inline couriers::Courier courierNamed(int code, const QString& name)
{
    couriers::Courier c;
    c.codigo = code;
    c.nome = name;
    return c;
}
