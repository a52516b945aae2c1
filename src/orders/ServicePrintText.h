#pragma once

#include "orders/ServiceOrderItems.h"
#include "orders/ServiceOrders.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The texts of the printed service order (the A4 printout), of the order
// chooser and of the services report: pure functions of the order's values,
// so every wording is tested without a database or a printer.
namespace serviceprint {

// One printed line of the order's items: a heading ("H") or an item ("I").
struct Linha {
    enum class Tipo { Heading, Item };
    Tipo tipo = Tipo::Item;
    QString codigo;
    QString descricao;
    Currency quantidade;
    Currency unitario;
    Currency total; // quantity × unit value, to the cent as printed
};

// "SERVIÇOS", a row per service (or "Nenhum serviço registrado."), then
// "PEÇAS E PRODUTOS", a row per part (or "Nenhuma peça registrada.").
std::vector<Linha> linhas(const serviceorderitems::Items& items);

// "OS Nº 000042"; a longer number keeps all its digits.
QString numberText(qint64 number);
// "dd/MM/yyyy", or "-" for no date.
QString dateText(const QDate& date);
// "Entrada: …   |   Conclusão: …   |   Retirada: …" of the order's three dates.
QString datesLine(const QDate& entrada, const QDate& conclusao, const QDate& retirada);
// The three defect lines trimmed, the non-empty ones joined by " | "; "Não informado." when none.
QString defectsText(const QString& defeito1, const QString& defeito2, const QString& defeito3);
// "<code> - <name>"; no code: " - <name>".
QString customerLine(const std::optional<int>& code, const QString& name);
// "<address> - <district> - <city>/<state>   Fone: <phone>".
QString contactLine(const QString& endereco, const QString& bairro, const QString& cidade, const QString& estado,
                    const QString& fone);
// "<caption>: <value>   |   …" for the order's equipment, make, model, year and km, in that order.
QString equipmentLine(const serviceorders::EquipmentCaptions& captions, const serviceorders::OrderRow& order);

struct TotalsTexts {
    QString services, parts, total;
};
// "Serviços: R$ …", "Peças: R$ …" and "TOTAL DA OS: R$ …" (the sum of the two).
TotalsTexts totalsTexts(Currency services, Currency parts);

// The company's address line: "<address> - <city> / <state>".
QString addressLine(const QString& endereco, const QString& cidade, const QString& estado);
// "Telefone: <phone>" from the first line of the phone file; empty without one.
QString phoneLine(const QStringList& phoneFile);

// The services report's technician: the stored code trimmed, then " - " and
// the name when it has one.
QString reportTechnicianText(const QString& tecnico, const QString& nome);

// The commission percentage typed on the services report: a number from 0 to
// 100 (both included), as typed with either decimal sign; nothing otherwise.
std::optional<Currency> readCommission(const QString& typed);
inline const QString kCommissionRefused = QStringLiteral("Informe uma comissao entre 0 e 100 por cento.");
// "COMISSAO SOBRE SERVICOS (10,00%)".
QString commissionCaption(Currency percent);
// The services total × percent ÷ 100, rounded to cents (half away from zero).
Currency commissionAmount(Currency servicesTotal, Currency percent);

} // namespace serviceprint
