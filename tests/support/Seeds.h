#pragma once

// Rows a test puts in a store before it starts: each seed names only what a
// test cares for, the rest as the program's own forms would leave it. Free
// functions on a connection, so a store fixture and a journey on the built
// program seed the same rows the same way.

#include "platform/firebird/Connection.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QString>

#include <optional>

namespace testing_support {

// A PRODUTOS row with only what a test cares for; the rest as a register
// form would leave it.
struct ProductSeed {
    int id = 0;
    QString code{};
    QString name{};                        // "PRODUTO <code>" when empty
    Currency price{};                      // VALOR, and VALOR1 and VALOR2 unless given
    std::optional<Currency> price1{};
    std::optional<Currency> price2{};
    std::optional<Currency> cost{};        // CUSTO: null unless given
    QString unit = QStringLiteral("UN");
    QString barcode{};                     // CODBARRA: null when empty
    QString weighed = QStringLiteral("N"); // BALANCA
    QString label = QStringLiteral("N");   // ETIQUETA
    std::optional<Currency> box{};         // CAIXA: units in a box
    QString reference{};                   // REFERENCIA: null when empty
    std::optional<int> group{};            // CLASSE: null unless given
    bool grid = false;                     // GRADE "S": sold by cell
    QString gridColumns{};                 // GRADECOL, packed: null when empty
    QString gridRows{};                    // GRADEROW, packed: null when empty
    std::optional<Currency> average{};     // MEDIO, the average cost: null unless given
};

// A CLIENTES row with only what a test cares for; what a register form would
// leave empty stays null.
struct CustomerSeed {
    int id = 0;
    int code = 0;
    QString name{};                        // "CLIENTE <code>" when empty
    QString address{};                     // ENDERECO: null when empty
    QString phone{};                       // FONE: null when empty
    bool blocked = false;                  // BLOQUEADO "S" or "N"
    std::optional<Currency> limit{};       // LIMITE: null unless given
    std::optional<double> points{};        // PONTOS: null unless given
    std::optional<QDate> lastPurchase{};   // ULTCOMPRA: null unless given
};

// A FORMAPAGA row: its code, name and whether it settles at once.
struct PaymentFormSeed {
    int id = 0;
    int code = 0;                          // CD
    QString name{};
    std::optional<bool> settles{};         // BX "S" or "N": null unless given
};

// A TIPOS row, a product group.
struct GroupSeed {
    int id = 0;
    int code = 0;
    QString name{};
};

// A FORNECEDOR row with its code and name; the rest null.
struct SupplierSeed {
    int id = 0;
    int code = 0;
    QString name{};
};

// A CENTROCUSTO row, where a till expense is booked.
struct CostCentreSeed {
    int id = 0;
    int code = 0;
    QString name{};
    int type = 0;                          // TIPO
};

// An ESTFIC line of the stock ledger; its ID is the ledger's own.
struct LedgerSeed {
    QString code{};                        // the product's
    QDate date = QDate::currentDate();
    QString history{};
    Currency in{};                         // ENTRADA
    Currency out{};                        // SAIDA
    std::optional<qint64> invoice{};       // NFISCAL: null unless given
    std::optional<int> gridColumn{};       // GCOL, GROW: a grid product's cell
    std::optional<int> gridRow{};
};

// An ORCAPED row, a quote's header; what is not given stays null.
struct QuoteSeed {
    int id = 0;
    int code = 0;                          // CODIGO: the ID when 0
    std::optional<int> customer{};         // CODCLIENTE
    int seller = 0;                        // VENDEDOR
    QDate date = QDate::currentDate();
    QString term = QStringLiteral("01-DINHEIRO"); // PRAZO
    QString priceTable{};                  // TABELA
    QString instalments = QStringLiteral("AV");   // NPARCELA
    QString interval{};                    // INTERVALO, days between instalments
    std::optional<double> discount{};      // DESCONTO, a percentage
    QString billed{};                      // FATURADO
    std::optional<Currency> value{};       // VALOR, the lines' sum as stored
};

// An ORCAITEM row, a quote's line.
struct QuoteLineSeed {
    int id = 0;
    int quote = 0;                         // ORCA, the quote's ID
    QString code{};
    QString name{};
    Currency quantity{};
    Currency price{};                      // VALOR, a unit's
    std::optional<QString> cells{};        // GRADE, a grid line's cells "col,row,quantity:": null unless given
};

// A SANGRIA row: a withdrawal or a top-up of a register.
struct CashMovementSeed {
    int id = 0;
    int cashRegister = 1;                  // CAIXA
    Currency value{};
    bool topUp = false;                    // DC "2" for a top-up, "1" for a withdrawal
    QString history{};
    int terminal = 1;
};

// A FATURA row, a closed sale of a register.
struct SaleSeed {
    int id = 0;
    int receipt = 0;                       // NOTA
    int cashRegister = 1;                  // CAIXA
    QDate date = QDate::currentDate();
    QString time{};                        // HORA, "dd/mm/yyyy hh:mm:ss" as the closes store it: null when empty
    QString customer{};                    // CLIENTE: null when empty
    int seller = 0;                        // VENDEDOR
    Currency value{};                      // VALOR, before the discount
    std::optional<double> discount{};      // DESCONTOS, an amount: null unless given
    int terminal = 1;
};

// A RECARQ row, a receivable a sale left: DUPLICATA begins with the payment form's two digits.
struct ReceivableSeed {
    int id = 0;
    QString title{};                       // DUPLICATA
    QDate issued = QDate::currentDate();   // EMISSAO
    std::optional<QDate> due{};            // VENCIMENTO: the issue date unless given
    Currency value{};
    int cashRegister = 1;                  // CAIXA
    int terminal = 1;
};

// A CONTDATA row of the local store: the opening of a register.
struct RegisterOpeningSeed {
    int id = 0;
    int cashRegister = 1;                  // CAIXA
    QDate date = QDate::currentDate();
    Currency amount{};                     // ABERTURA
    QString cashier{};                     // OPERADOR
};

void seedProduct(fb::Connection& db, const ProductSeed& p);
void seedCustomer(fb::Connection& db, const CustomerSeed& c);
void seedPaymentForm(fb::Connection& db, const PaymentFormSeed& f);
void seedGroup(fb::Connection& db, const GroupSeed& g);
void seedSupplier(fb::Connection& db, const SupplierSeed& s);
void seedCostCentre(fb::Connection& db, const CostCentreSeed& c);
void seedLedger(fb::Connection& db, const LedgerSeed& l);
void seedQuote(fb::Connection& db, const QuoteSeed& q);
void seedQuoteLine(fb::Connection& db, const QuoteLineSeed& l);
void seedCashMovement(fb::Connection& db, const CashMovementSeed& m);
void seedSale(fb::Connection& db, const SaleSeed& s);
void seedReceivable(fb::Connection& db, const ReceivableSeed& r);
// On a connection to the local database.
void seedRegisterOpening(fb::Connection& local, const RegisterOpeningSeed& o);

} // namespace testing_support
