#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The cash movement report: the closing statement of one register of one
// terminal. The figures are read first, then laid out as 40-column text, so
// the arithmetic can be checked apart from the layout.
struct Session;

namespace pos {

// What this terminal's local database knows of a register's opening.
struct CashOpening {
    Currency amount;
    QString operador;
    QStringList messages; // the closing messages, blank ones left out
};

// The opening row of `caixa` in this terminal's local database; empty when
// there is none.
CashOpening readCashOpening(fb::Connection& local, int caixa);

struct CashReportFigures {
    struct Product {
        QString name;
        Currency quantity;
        Currency total; // to the cent
    };
    struct FormAmount {
        int code = 0;
        QString name;
        Currency amount;
    };
    struct Entry {
        QString text;
        Currency value;
    };
    struct Receipt {
        int form = 0;
        QString customer;
        QString dueOrForm;
        Currency total; // to the cent
    };
    struct Movement {
        bool withdrawal = false;
        QString historico;
        Currency value;
    };
    struct Seller {
        QString name;
        std::int64_t sales = 0;
    };

    int caixa = 0;
    int terminal = 0;
    QDate reportDate; // the first sale's day, else today
    CashOpening opening;

    std::vector<Product> products; // read for the complete report only
    Currency productsTotal;
    Currency freight;

    std::vector<FormAmount> forms; // every code in print order, amounts of any sign
    Currency salesTotal;           // the forms above 0 added up
    Currency cashSold;             // cash sales plus cash receipts

    std::vector<Entry> expenses;
    Currency expensesTotal;
    std::vector<Entry> discounts;
    Currency discountsTotal;

    std::vector<Receipt> receipts; // by payment form
    Currency receivedTotal;

    std::vector<Movement> movements;
    Currency withdrawals;
    Currency topUps;

    Currency returns; // as a positive amount
    std::vector<Seller> sellers;

    // Cash the drawer should hand over: cash sold less expenses, plus top-ups,
    // less withdrawals (the opening amount apart).
    Currency toDeposit() const { return cashSold - expensesTotal + topUps - withdrawals; }
};

// The statements the report runs, in the order it runs them; each has the
// parameters CAIXA and TERMINAL but `forms`, which has none.
struct CashReportStatements {
    QString firstSaleDay, returns, products, freight, forms, salePayments, expenses, receipts, movements, sellers;
};
const CashReportStatements& cashReportStatements();

// Reads every figure of register `caixa` of `terminal` from the main
// database; `today` stands for a register without sales. The opening is left
// empty for the caller to fill. Database errors reach the caller.
CashReportFigures readCashReportFigures(fb::Connection& main, int caixa, int terminal, bool complete,
                                        const QDate& today);

struct CashReportCompany {
    QString name, address, city, state;
    static CashReportCompany of(const Session& session);
};

// The report's 40-column lines.
QStringList cashReportText(const CashReportFigures& figures, const CashReportCompany& company, bool complete,
                           const QDateTime& issuedAt);

// The closing by payment form's statements: the register's receivables
// (CAIXA, TERMINAL) in the order written, and one sale's ledger rows (NOTA,
// CAIXA, TERMINAL).
QString paymentFormReceivablesStatement();
QString paymentFormSaleLinesStatement();

// The highest register that has sales: the report's suggestion.
std::optional<int> highestRegister(fb::Connection& main);

// Every statement of the register reports, those above included, for the plan check.
namespace cashreport {
StatementList statements();
} // namespace cashreport

} // namespace pos
