/*
 * Inserts title rows into RECARQ for tests, taking a struct whose defaults let a test name only
 * the fields it cares about. Empty texts are replaced by values made from the id or the customer
 * code, and absent dates become NULL.
 */
#pragma once

#include "platform/firebird/Connection.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QString>

#include <optional>

namespace testing_support {

// A RECARQ row as the finance tests need it: a customer's title, open or
// settled, or a payment posted to the account (settled, no due date).
struct TitleSeed {
    int id = 0;
    // Left empty, it becomes "01." and the id padded to nine digits: id 5 gives "01.000000005".
    QString duplicata{};
    int codigo = 0;
    // Left empty, it becomes "CLIENTE " and the customer code, as in "CLIENTE 7".
    QString nome{};
    // Today unless given, so tests that check issue dates must set it.
    QDate emissao = QDate::currentDate();
    std::optional<QDate> vencimento{};
    // Empty means the title is open.
    std::optional<QDate> baixa{};
    Currency valor{};
    int caixa = 1;
    int terminal = 1;
};

inline void seedTitle(fb::Connection& db, const TitleSeed& t)
{
    // Turns an absent date into an SQL NULL.
    auto date = [](const std::optional<QDate>& d) { return d ? fb::Value(*d) : fb::Value::null(); };
    db.execute(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, "
                              "CAIXA, TERMINAL) VALUES (:ID, :DUPLICATA, :CODIGO, :NOME, :EMISSAO, :VENCIMENTO, "
                              ":BAIXA, :VALOR, :CAIXA, :TERMINAL)"),
               {{QStringLiteral("ID"), t.id},
                {QStringLiteral("DUPLICATA"), t.duplicata.isEmpty() ? QStringLiteral("01.%1").arg(t.id, 9, 10, QLatin1Char('0')) : t.duplicata},
                {QStringLiteral("CODIGO"), t.codigo},
                {QStringLiteral("NOME"), t.nome.isEmpty() ? QStringLiteral("CLIENTE %1").arg(t.codigo) : t.nome},
                {QStringLiteral("EMISSAO"), t.emissao},
                {QStringLiteral("VENCIMENTO"), date(t.vencimento)},
                {QStringLiteral("BAIXA"), date(t.baixa)},
                {QStringLiteral("VALOR"), t.valor},
                {QStringLiteral("CAIXA"), t.caixa},
                {QStringLiteral("TERMINAL"), t.terminal}});
}

} // namespace testing_support
