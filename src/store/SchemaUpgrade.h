#pragma once

#include "platform/firebird/Connection.h"
#include "store/Permissions.h"
#include "store/SchemaDef.h"

#include <QStringList>

// Brings a database up to its description: creates missing tables, columns,
// generators, keys, triggers and indexes, and widens columns whose described
// type holds more. Never drops, renames or narrows anything. Each statement
// commits on its own, so a step left half done is completed at the next start.
struct UpgradeReport {
    QStringList executed;   // statements that ran
    QStringList errors;     // "statement: engine message", in order
    // Unique indexes not made because stored rows share a value (a plain one
    // serves meanwhile), with the values; the upgrade stays unrecorded so the
    // next start tries again.
    QStringList deferred;
    int catalogueQueries = 0;
    bool ok() const { return errors.isEmpty(); }
};

UpgradeReport upgradeDatabase(fb::Connection& db, const SchemaDef& schema);

// Creates a new database file with the whole schema and its first rows, in one
// transaction (company row, generator row, first user, the consumer customer 1
// and the cash payment form 1; the local register row).
void createMainDatabase(const fb::ConnectionSettings& settings, UpgradeReport* report = nullptr);
void createLocalDatabase(const fb::ConnectionSettings& settings, UpgradeReport* report = nullptr);

// The first user of a new installation (a master user).
inline constexpr const char* kFirstUserName = "MASTER";
inline constexpr const char* kFirstUserPassword = "vendiro";
// Every right of the mask and the back-office profile, but not the sale-price
// lock, leaving the billing screen without a confirmation, nor the profiles
// that keep a user to one screen.
inline constexpr int kFirstUserPermissions = perm::AbrirFecharCaixa | perm::ImprimirCaixa | perm::Retaguarda |
                                             perm::CadastroProdutos | perm::ContasReceber | perm::ContasPagar |
                                             perm::MovimentarEstoque | perm::SangriaReforco | perm::CancelarItem;

// The sale defaults of a new installation: customer 1 and payment form 1 (settled at once).
inline constexpr const char* kFirstCustomerName = "CONSUMIDOR";
inline constexpr const char* kFirstPaymentFormName = "DINHEIRO";
