#pragma once

#include "platform/money/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The two 40-column tickets of a delivery order, as text: no database, no
// printer, the moment given.
namespace deliveryticket {

struct Customer {
    QString nome, codigo, endereco, bairro, cidade, estado, fax, ref;
};

struct Item {
    QString code;
    QString name; // the product's name; empty for a code not registered
    QString obs;
    Currency quantity;
    Currency price;
};

struct Company {
    QString name, address, city, state;
};

struct Ticket {
    std::int64_t orderId = 0;
    Customer customer;
    std::vector<Item> items;
    Currency fee;           // the district's fee; 0 without district
    QString courierCaption; // the courier's name, or "Selecione um Entregador"
    Company company;
};

// "0.###": up to three decimals after the comma, none for a whole quantity.
QString quantityText(Currency quantity);
// "Codigo: " + code, then " Qtd: " + quantity: 30 characters.
QString quantityLine(const QString& code, Currency quantity);
// The code, then quantity, unit price (7) and line total (8): 36 characters.
QString valueLine(const QString& code, Currency quantity, Currency price);

// `paperAdvance` lines "." close the production ticket (none when 0 or less).
QStringList productionTicket(const Ticket& t, const QDateTime& at, int paperAdvance);
QStringList deliveryNote(const Ticket& t, const QDateTime& at);

// The production ticket prints at the window's starting size, whatever the
// last delivery note set.
inline constexpr int kProductionFontSize = 8;

inline const QString kNoCourier = QStringLiteral("Selecione um Entregador");

} // namespace deliveryticket
