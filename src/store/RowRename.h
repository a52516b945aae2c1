#pragma once

#include <QString>

#include <cstdint>

namespace fb {
class Connection;
}

// Writes one row's name by its ID (`renameSql` binds NOME and ID), waiting
// for another terminal that holds the row; given up, the refusal names the
// row as the register shows it, by the code `codeOfIdSql` reads then
// ("O cliente 21"), or by its ID when it is gone.
void renameRow(fb::Connection& main, const QString& renameSql, const QString& codeOfIdSql, std::int64_t id,
               const QString& name, const QString& rowNoun);
