#pragma once

#include "kit/ReportHouse.h"
#include "platform/money/Currency.h"
#include "platform/report/ReportTypes.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The courier commission report and the delivery sales report: their
// queries, their 40-column texts and their page layouts. Sales are matched
// to couriers by DELICAD.ID, which the delivery billing stores in
// FATURA.DELYENTREGA.
namespace deliveryreports {

struct Courier {
    int id = 0;
    QString name;
};
// Every courier, by name.
std::vector<Courier> couriers(fb::Connection& main);

struct RegisterOpening {
    int caixa = 0;
    QDate data;
};
// This terminal's last 100 registers (its local CONTDATA), highest first.
std::vector<RegisterOpening> registers(fb::Connection& local);
// The day register `caixa` was opened on this terminal; nothing when it was not.
std::optional<QDate> registerDate(fb::Connection& local, int caixa);

// The sales of `courier` in the registers `first` to `last` of every
// terminal, by sale number: NOTA, DATA, CAIXA, TAXA (the fee).
report::Table commissionRows(fb::Connection& main, int courier, int first, int last);
// The delivery sales of register `caixa` of every terminal, by sale number:
// NOTA, DATA, CLIENTE, VENDA (the value without the fee), TAXA, ENTREGADOR.
report::Table salesRows(fb::Connection& main, int caixa);

struct Heading {
    QString name, address, city, state;
};

// The text preceded by 18 minus half its trimmed length (halves upwards) blanks.
QString centred(const QString& text);

QStringList commissionText(const Heading& heading, const QString& courierName, const report::Table& rows);
QStringList salesText(const Heading& heading, int caixa, const std::optional<QDate>& opened,
                      const report::Table& rows);

std::unique_ptr<HouseReport> commissionReport(fb::Connection& main, int first, int last, const Courier& courier);
std::unique_ptr<HouseReport> salesReport(fb::Connection& main, int caixa);

StatementList statements();

} // namespace deliveryreports
