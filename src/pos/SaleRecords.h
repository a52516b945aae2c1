#pragma once

#include "platform/money/Currency.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace fb {
class Transaction;
}

// The sales book (FATURA): one row per concluded sale. Both closes insert it,
// the cancellation and the erasing of a register's movement remove it, all
// through here, inside the caller's transaction.
namespace pos::salerecords {

struct SaleRow {
    std::int64_t nota = 0;
    QDate data;
    QString cliente;           // the customer's name, cut to 39 characters when written
    Currency valor;
    int vendedor = 0;
    int terminal = 0;
    QString hora;
    // The credit close leaves these three empty; readers tell the two closes apart by them.
    std::optional<int> tabela;
    Currency frete;
    std::optional<Currency> descontos;
    std::optional<Currency> acrescimo;
    int caixa = 0;
    std::optional<int> delyEntrega{};     // a delivery sale's courier
    std::optional<Currency> delyTaxa{};   // and its fee, which VALOR includes
};

void insert(fb::Transaction& t, const SaleRow& row);
// Removes one sale's row; returns the rows removed (0: cancelled meanwhile).
int remove(fb::Transaction& t, qint64 id, std::int64_t nota, int caixa, int terminal);
// Removes every sale of one register of a terminal; returns how many.
int removeRegister(fb::Transaction& t, int caixa, int terminal);

} // namespace pos::salerecords
