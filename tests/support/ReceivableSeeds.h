#pragma once

#include "platform/firebird/Connection.h"
#include "store/Receivables.h"

#include <QDate>

namespace testing_support {

// A credit sale's title as the sale writer leaves it (open, under its sale):
// customer 25 MARIA DAS DORES, payment form 3, sold at terminal 4, register 7,
// sale 9001, unless the test says otherwise. Returns its ID.
inline std::int64_t seedSaleTitle(fb::Connection& main, const Currency& value, const QDate& due,
                                  receivables::SaleTitle s = {})
{
    if (s.form == 0) {
        s.form = 3;
        s.codigo = 25;
        s.nome = QStringLiteral("MARIA DAS DORES");
        s.terminal = 4;
        s.caixa = 7;
        s.nfiscal = 9001;
    }
    s.hora = QStringLiteral("10:00:00");
    if (!s.emissao.isValid())
        s.emissao = due.addDays(-30);
    s.vencimento = due;
    s.valor = value;
    std::int64_t id = 0;
    main.inTransaction([&](fb::Transaction& t) { id = receivables::insertSaleTitle(t, s); });
    return id;
}

} // namespace testing_support
