#pragma once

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

struct ServiceLine {
    QString nome;
    Currency quant, valor;
};
struct PartLine {
    QString codprod, nome; // the product's name, empty when it is no longer in the register
    Currency quant, valor;
};

// "SERVIÇOS", a row per service (or "Nenhum serviço registrado."), then
// "PEÇAS E PRODUTOS", a row per part (or "Nenhuma peça registrada.").
std::vector<Linha> linhas(const std::vector<ServiceLine>& services, const std::vector<PartLine>& parts);
// A line's total as printed: quantity × unit value rounded once to cents.
Currency lineTotal(Currency quant, Currency valor);

// "OS Nº 000042"; a longer number keeps all its digits.
QString numberText(qint64 number);
// "dd/MM/yyyy", or "-" for no date.
QString dateText(const std::optional<QDate>& date);
// "Entrada: …   |   Conclusão: …   |   Retirada: …".
QString datesLine(const std::optional<QDate>& entrada, const std::optional<QDate>& conclusao,
                  const std::optional<QDate>& retirada);
// The three defect lines trimmed, the non-empty ones joined by " | "; "Não informado." when none.
QString defectsText(const QString& defeito1, const QString& defeito2, const QString& defeito3);
// "<code> - <name>"; no code: " - <name>".
QString customerLine(const std::optional<qint64>& code, const QString& name);
// "<address> - <district> - <city>/<state>   Fone: <phone>".
QString contactLine(const QString& endereco, const QString& bairro, const QString& cidade, const QString& estado,
                    const QString& fone);

// The captions of the equipment columns, by their column.
struct EquipmentCaptions {
    QString equipamento = QStringLiteral("Equipamento");
    QString marca = QStringLiteral("Marca");
    QString modelo = QStringLiteral("Modelo");
    QString ano = QStringLiteral("Ano");
    QString km = QStringLiteral("Km / outros");
};
struct Equipment {
    QString equipamento, marca, modelo, ano, km;
};
// "<caption>: <value>   |   …" for equipment, make, model, year and km, in that order.
QString equipmentLine(const EquipmentCaptions& captions, const Equipment& values);

// "#,##0.00" of an amount rounded to cents.
QString moneyText(Currency value);
struct TotalsTexts {
    QString services, parts, total;
};
// "Serviços: R$ …", "Peças: R$ …" and "TOTAL DA OS: R$ …" (the sum of the two).
TotalsTexts totalsTexts(Currency services, Currency parts);

// The company's address line: "<address> - <city> / <state>".
QString addressLine(const QString& endereco, const QString& cidade, const QString& estado);
// "Telefone: <phone>" from the first line of the phone file; empty without one.
QString phoneLine(const QStringList& phoneFile);
// The warranty text: the file's lines, or the two default lines without a file.
QStringList warrantyLines(const std::optional<QStringList>& file);

// The chooser's technician: the code as "%.4d", then " - " and the name when
// there is one; "Nao informado" for no code, 0 or a text that is no number.
QString technicianCodeText(const QString& tecnico, const std::optional<QString>& nome);

// The services report's wording of a stage: "Entrada servico" … "Concluido"
// for "1" to "8", "Nao informado" otherwise.
QString reportStageText(const QString& status);
// The report's technician: the stored code trimmed, then " - " and the name when it has one.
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
