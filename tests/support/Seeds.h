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

// An ESTFIC line of the stock ledger; its ID is the ledger's own. A sale's
// line carries its price, register, terminal and sale number.
struct LedgerSeed {
    QString code{};                        // the product's
    QDate date = QDate::currentDate();
    QString history{};                     // HISTORICO: null when empty
    Currency in{};                         // ENTRADA
    Currency out{};                        // SAIDA
    std::optional<Currency> price{};       // VALOR, a unit's: null unless given
    std::optional<double> cost{};          // CUSTO, a unit's: null unless given
    std::optional<int> seller{};           // VENDEDOR: null unless given
    std::optional<int> cashRegister{};     // CAIXA: null unless given
    std::optional<int> terminal{};         // TERMINAL: null unless given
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
    QString title{};                       // DUPLICATA: null when empty
    std::optional<int> customer{};         // CODIGO, the customer's code: null unless given
    QString name{};                        // NOME, the customer's: null when empty
    QDate issued = QDate::currentDate();   // EMISSAO
    std::optional<QDate> due{};            // VENCIMENTO: the issue date unless given
    Currency value{};
    std::optional<qint64> invoice{};       // NFISCAL, the sale's number: null unless given
    std::optional<int> seller{};           // VENDEDOR: null unless given
    int cashRegister = 1;                  // CAIXA
    int terminal = 1;
};

// A CONTDATA row of the local store: the opening of a register.
struct RegisterOpeningSeed {
    int id = 0;
    int cashRegister = 1;                  // CAIXA
    QDate date = QDate::currentDate();
    std::optional<Currency> amount{};      // ABERTURA: null unless given
    QString cashier{};                     // OPERADOR: null when empty
    std::optional<int> counter{};          // NUMERADOR, the register's number as issued: null unless given
};

// The CONTCAIXA row of the local store, its only one: the register open at
// this terminal (0 when none is) and the last register number it issued.
struct RegisterControlSeed {
    int openRegister = 0;                  // CAIXA
    int lastIssued = 0;                    // NUMEDADOR
};

// A VENDEDOR row: a seller, who is also an employee and a service order's technician.
struct SellerSeed {
    std::optional<int> id{};               // the table's generator unless given
    int code = 0;
    QString name{};
    QString city{};                        // CIDADE: null when empty
    QString state{};                       // ESTADO: null when empty
};

// A MIRTUSO row the sign-in window accepts: the name, the password's hash,
// the master flag and the permission mask (CODVEND). The row of the same ID
// is replaced, so a test can give one user another profile.
struct UserSeed {
    int id = 0;
    QString name{};
    QString password{};
    QString master = QStringLiteral("N");
    int permissions = 0;
};

// A VALES row, an employee's advance (a debit) or a payment against them (a credit); its ID is the table's own.
struct AdvanceSeed {
    int employee = 0;                      // CODIGO, the seller's code
    QDate date = QDate::currentDate();
    QString history{};
    std::optional<Currency> debit{};       // DEBITO: null unless given
    std::optional<Currency> credit{};      // CREDITO: null unless given
};

// A DESPLOJA row, a till expense; its ID is the table's generator's.
struct ExpenseSeed {
    QDate date = QDate::currentDate();
    int cashRegister = 1;                  // CAIXA
    int terminal = 1;
    std::optional<int> costCentre{};       // CCUSTO, the centre's code: null unless given
    QString history{};
    Currency value{};
};

// A PAGARQ row, a title payable to a supplier.
struct PayableSeed {
    int id = 0;
    QString title{};                       // DUPLICATA
    int supplier = 0;                      // CODIGO, the supplier's code
    QDate issued = QDate::currentDate();   // EMISSAO
    std::optional<QDate> due{};            // VENCIMENTO: the issue date unless given
    std::optional<QDate> settled{};        // BAIXA: null (open) unless given
    Currency value{};
    std::optional<Currency> interest{};    // JUROS: null unless given
};

// A CHEQUES row, a cheque received.
struct ChequeSeed {
    std::optional<int> id{};               // the table's generator unless given
    int bank = 0;                          // BANCO
    int number = 0;                        // CHEQUE
    QString issuer{};                      // NOMEEMITENTE
    QDate issued = QDate::currentDate();   // EMISSAO
    std::optional<QDate> settled{};        // BAIXA: null (open) unless given
    Currency value{};
};

// A COMPRAS row, a purchase order's header.
struct PurchaseOrderSeed {
    int id = 0;
    int code = 0;                          // CODIGO, the order's number
    int supplier = 0;                      // FORNE, the supplier's code
};

// A COMPPED row, a purchase order's line.
struct PurchaseOrderLineSeed {
    int id = 0;
    int order = 0;                         // CODPED, the order's number
    QString code{};                        // the product's
    Currency quantity{};
    Currency cost{};                       // CUSTO, a unit's
    int icms = 0;                          // ICM, a percentage
    int ipi = 0;                           // IPI, a percentage
};

// A KITMASTER row, a kit sold as one line at its own price.
struct KitSeed {
    int id = 0;
    QString code{};                        // sold as "/<code>"
    QString name{};
    Currency price{};                      // VALOT
};

// A KITPROD row, one product of a kit and its quantity in one kit.
struct KitComponentSeed {
    int id = 0;
    QString kit{};                         // CODIGO, the kit's code
    QString product{};                     // CODPROD
    double quantity = 0;                   // QUANT
};

// A DELICAD row, a courier; its ID is the table's generator's.
struct CourierSeed {
    int code = 0;
    QString name{};
};

// An ENTREGA row, a district and its delivery fee; its ID is the table's generator's.
struct DistrictSeed {
    QString name{};                        // BAIRRO
    Currency fee{};                        // TAXA
};

// A DELIVERE row, a delivery order taken by telephone; its ID is the table's own.
struct DeliveryOrderSeed {
    int code = 0;                          // CODIGO, the customer's code
    QString phone{};                       // FONE
    QString customer{};                    // CLIENTE, the name
    QString time{};                        // HORA, "hh:mm:ss"
    std::optional<int> courier{};          // MOTOBOY, the courier's ID: null unless given
    std::optional<int> district{};         // ENTREGA, the district's ID: null unless given
};

// A DELIITEM row, a delivery order's line; its ID is the table's own.
struct DeliveryLineSeed {
    int order = 0;                         // PEDIDO, the order's ID
    QString code{};                        // the product's
    Currency quantity{};
    Currency price{};                      // VALOR, a unit's
};

// An ORDSERVICO row, a service order's header.
struct ServiceOrderSeed {
    std::optional<int> id{};               // the table's generator unless given
    int code = 0;
    QString status{};                      // STATUS, the stage "1" to "8"
    QString technician{};                  // TECNICO, the seller's code as text
    QString customer{};                    // CLIENTE, the name
    QDate entered = QDate::currentDate();  // DATAENTRADA
    std::optional<QDate> concluded{};      // DATACONCLUSAO: null unless given
    QString equipment{};                   // EQUIPAMENTO
    QString defect{};                      // DEFEITO1
};

// An ORDARQSERV row, a service charged on a service order.
struct ServiceOrderServiceSeed {
    std::optional<int> id{};               // the table's generator unless given
    int order = 0;                         // CODIGO, the order's code
    QString name{};
    Currency quantity{};
    Currency price{};                      // VALOR, a unit's
};

// An ORDARQPROD row, a product used on a service order.
struct ServiceOrderPartSeed {
    std::optional<int> id{};               // the table's generator unless given
    int order = 0;                         // CODIGO, the order's code
    QString product{};                     // CODPROD
    Currency quantity{};
    Currency price{};                      // VALOR, a unit's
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
void seedSeller(fb::Connection& db, const SellerSeed& s);
void seedUser(fb::Connection& db, const UserSeed& u);
void seedAdvance(fb::Connection& db, const AdvanceSeed& a);
void seedExpense(fb::Connection& db, const ExpenseSeed& e);
void seedPayable(fb::Connection& db, const PayableSeed& p);
void seedCheque(fb::Connection& db, const ChequeSeed& c);
void seedPurchaseOrder(fb::Connection& db, const PurchaseOrderSeed& o);
void seedPurchaseOrderLine(fb::Connection& db, const PurchaseOrderLineSeed& l);
void seedKit(fb::Connection& db, const KitSeed& k);
void seedKitComponent(fb::Connection& db, const KitComponentSeed& c);
// These three answer the ID the row was given, for the rows that refer to it.
int seedCourier(fb::Connection& db, const CourierSeed& c);
int seedDistrict(fb::Connection& db, const DistrictSeed& d);
int seedDeliveryOrder(fb::Connection& db, const DeliveryOrderSeed& o);
void seedDeliveryLine(fb::Connection& db, const DeliveryLineSeed& l);
void seedServiceOrder(fb::Connection& db, const ServiceOrderSeed& o);
void seedServiceOrderService(fb::Connection& db, const ServiceOrderServiceSeed& s);
void seedServiceOrderPart(fb::Connection& db, const ServiceOrderPartSeed& p);
// On a connection to the local database.
void seedRegisterOpening(fb::Connection& local, const RegisterOpeningSeed& o);
// Replaces the local database's register control row.
void seedRegisterControl(fb::Connection& local, const RegisterControlSeed& c);

} // namespace testing_support
