#pragma once

#include "store/NamedStatement.h"

#include <QString>

#include <array>

namespace fb {
class Connection;
}

// The names of the three price tables, kept packed in EMPRESA.CHAVE: 13
// characters each, padded with blanks.
namespace pricetitles {

inline constexpr int kWidth = 13;
using Titles = std::array<QString, 3>;

inline const Titles kDefaults = {QStringLiteral("Varejo"), QStringLiteral("Atacado"), QStringLiteral("Promocao")};

// Each title cut or padded to 13 characters (as the database counts them), joined: 39 characters.
QString pack(const Titles& titles);
// The three pieces as stored (the quote forms and reports show these).
Titles pieces(const QString& chave);
// The titles dialog and the product register: a blank piece shows its default.
Titles withDefaults(const QString& chave);

QString read(fb::Connection& db);
// Sets the column of the company row with a bound value.
void write(fb::Connection& db, const Titles& titles);

StatementList statements();

} // namespace pricetitles
