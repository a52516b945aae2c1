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

// The four listings of payable titles (PAGARQ with the supplier's name): one
// statement shape, one style P layout grouped by the member's date column with
// day totals and a grand total in Currency; the members differ in date column,
// filters and texts.
namespace payablelistings {

enum class Member { Settled, Issued, ByDue, PerSupplier };
enum class Situation { Open, Settled, All };

struct Filters {
    QDate from;                           // both days included
    QDate to;
    int type = 0;                         // settled: TIPO, 0 every type
    int supplier = 0;                     // the others: 0 every supplier
    Situation situation = Situation::All; // by due date and per supplier
};

// What a member shows and says.
struct MemberTexts {
    QString objectName;   // the parameter window's
    QString windowTitle;
    QString headline;
    QString supplierCaption; // empty: no supplier filter
    QString waitMessage;
    QString noRows;
    QString reportTitle;
    QString groupCaption;
    QString footerCaption;
    QString dateColumn;   // the column the range, the order and the groups are on
    HouseHeader header;
};
const MemberTexts& texts(Member m);

struct Query {
    QString sql;
    fb::Params params;
};
Query query(Member m, const Filters& f);

// DUPLICATA, CODIGO, NOME (empty without a supplier row), EMISSAO, VENCIMENTO,
// BAIXA, VALOR, JUROS (Currency; no interest as 0), TIPO.
report::Table read(fb::Connection& db, const Query& q);

// The supplier's name, or nothing when there is no supplier of that code.
std::optional<QString> supplierName(fb::Connection& db, int code);

struct TypeChoice {
    QString text;
    int code = 0;
};
// "000 Todos", then "%.3d NAME" for each settlement type by code.
std::vector<TypeChoice> settlementTypes(fb::Connection& db);

// The subtitle: the period as dd/MM/yyyy with the member's texts.
QString subtitle(Member m, const QDate& from, const QDate& to, const QString& typeOrSupplier,
                 const QString& situation = {});

std::unique_ptr<HouseReport> layout(Member m, const QString& company, const QString& subtitle);

StatementList statements();

} // namespace payablelistings
