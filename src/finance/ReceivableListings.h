#pragma once

#include "kit/ReportHouse.h"
#include "platform/firebird/Value.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The four listings of receivable titles (RECARQ): issued or falling due in a
// period, settled in a period, open per customer, and the older listing by
// period. Each gives its statement with bound values, and its report over the
// rows; values and totals are Currency.
namespace receivablelistings {

// A statement and the values of its parameters.
struct Query {
    QString sql;
    fb::Params params;
};

// Both days included: the statements ask for [from, to + 1 day).
struct Period {
    QDate from;
    QDate to;
};

enum class Situation { Open, Settled, All };
enum class DateColumn { Issue, Due };

struct IssuedFilters {
    Period period;
    DateColumn by = DateColumn::Issue;
    int seller = 0;                  // 0: every seller
    Situation situation = Situation::All;
    std::optional<int> paymentForm;  // none: every form
};
struct SettledFilters {
    Period period;
    int seller = 0;
    std::optional<int> paymentForm;
};
struct CustomerFilters {
    int customer = 0;                // 0: every customer
    std::optional<QDate> dueFrom;    // none: any due date, none included
};
struct PeriodFilters {
    Period period;
    DateColumn by = DateColumn::Due; // the order; the groups are by due date whatever it is
    int seller = 0;
    Situation situation = Situation::Open;
    int paymentForm = 1;             // this listing is always of one form
};

Query issuedQuery(const IssuedFilters& f);
Query settledQuery(const SettledFilters& f);
Query customerQuery(const CustomerFilters& f);
Query periodQuery(const PeriodFilters& f);

// The rows as the reports print them: DUPLICATA, CODIGO, NOME, EMISSAO,
// VENCIMENTO, BAIXA, VALOR and JUROS (Currency, no interest as 0), TIPO, VENDEDOR.
report::Table read(fb::Connection& db, const Query& q);

struct FormChoice {
    QString text;
    int code = 0;
};
// Every payment form by code, as "03 - NAME" (or "03-NAME" with `tight`).
std::vector<FormChoice> paymentForms(fb::Connection& db, bool tight = false);

// What the page headers show besides the rows.
struct IssuedHeader {
    QString seller;  // as typed
    QString form;    // the chosen list item
};
std::unique_ptr<HouseReport> issuedReport(const QString& company, const IssuedFilters& f, const IssuedHeader& h);
std::unique_ptr<HouseReport> settledReport(const QString& company, const SettledFilters& f, const IssuedHeader& h);
// `code` as typed and the name the window shows under it.
std::unique_ptr<HouseReport> customerReport(const QString& company, const CustomerFilters& f, const QString& code,
                                            const QString& name);
// `from` and `to` as typed.
std::unique_ptr<HouseReport> periodReport(const QString& company, const QString& from, const QString& to);

// Header lines, for the reports and their tests.
QString issuedPeriodLine(const IssuedFilters& f);
QString sellerLine(const QString& sellerTyped);
QString situationText(Situation s);

StatementList statements();

} // namespace receivablelistings
