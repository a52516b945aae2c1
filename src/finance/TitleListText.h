#pragma once

#include <QDate>
#include <QString>

#include <optional>

// What the finance windows that list receivable titles share: the dates in
// their lists and the customer code typed above them.

// "dd/MM/yyyy", empty for no date: the multi-title settlement's grid writes the year whole.
QString titleDay(const std::optional<QDate>& day);
// The program's short date "dd/MM/yy", empty for no date: every other title list and printout.
QString shortTitleDay(const std::optional<QDate>& day);

// A customer code as typed: empty is customer 0; nothing for a text that is
// not a whole number, which kCustomerCodeRefusal tells.
std::optional<int> typedCustomerCode(const QString& typed);
inline const QString kCustomerCodeRefusal = QStringLiteral("O código do cliente deve ser um número inteiro.");
