/*
 * Turns order data already read into the lines and texts of the order printout, and supplies the
 * technician and commission texts and amounts. These functions keep no state and touch neither
 * database nor files, so they can be called in any order. Missing dates, defects and empty item
 * sections get a visible placeholder.
 */
#include "orders/ServicePrintText.h"

namespace serviceprint {

namespace {

const QString kSeparator = QStringLiteral("   |   ");

} // namespace

std::vector<Linha> linhas(const serviceorderitems::Items& items)
{
    std::vector<Linha> out;
    // Each section is a heading followed by at least one item line, a placeholder when it is
    // empty. One service and no parts therefore give four lines, and the placeholder leaves code
    // and amounts at their defaults.
    out.push_back({Linha::Tipo::Heading, {}, QStringLiteral("SERVIÇOS"), {}, {}, {}});
    for (const serviceorderitems::ServiceLine& s : items.services)
        out.push_back({Linha::Tipo::Item, {}, s.nome, s.quant, s.valor, s.total});
    if (items.services.empty())
        out.push_back({Linha::Tipo::Item, {}, QStringLiteral("Nenhum serviço registrado."), {}, {}, {}});
    out.push_back({Linha::Tipo::Heading, {}, QStringLiteral("PEÇAS E PRODUTOS"), {}, {}, {}});
    for (const serviceorderitems::PartLine& p : items.parts)
        out.push_back({Linha::Tipo::Item, p.codprod, p.nome, p.quant, p.valor, p.total});
    if (items.parts.empty())
        out.push_back({Linha::Tipo::Item, {}, QStringLiteral("Nenhuma peça registrada."), {}, {}, {}});
    return out;
}

QString numberText(qint64 number)
{
    // Pads to six digits without cutting: 123 gives "OS Nº 000123", and 1234567 keeps its seven
    // digits.
    return QStringLiteral("OS Nº %1").arg(number, 6, 10, QLatin1Char('0'));
}

QString dateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-");
}

QString datesLine(const QDate& entrada, const QDate& conclusao, const QDate& retirada)
{
    return QStringLiteral("Entrada: %1").arg(dateText(entrada)) + kSeparator
           + QStringLiteral("Conclusão: %1").arg(dateText(conclusao)) + kSeparator
           + QStringLiteral("Retirada: %1").arg(dateText(retirada));
}

QString defectsText(const QString& defeito1, const QString& defeito2, const QString& defeito3)
{
    // Blank defects are dropped before joining, so "A", "" and "B" give "A | B" with no empty
    // place between.
    QStringList given;
    for (const QString& d : {defeito1, defeito2, defeito3})
        if (!d.trimmed().isEmpty())
            given << d.trimmed();
    return given.isEmpty() ? QStringLiteral("Não informado.") : given.join(QStringLiteral(" | "));
}

QString customerLine(const std::optional<int>& code, const QString& name)
{
    // Without a code the line still begins with " - " before the name.
    return (code ? QString::number(*code) : QString()) + QStringLiteral(" - ") + name;
}

QString contactLine(const QString& endereco, const QString& bairro, const QString& cidade, const QString& estado,
                    const QString& fone)
{
    // One arg() call with all five texts replaces the markers in a single pass, so a "%1" inside
    // an address is printed as it is; chained calls would replace it.
    return QStringLiteral("%1 - %2 - %3/%4   Fone: %5").arg(endereco, bairro, cidade, estado, fone);
}

QString equipmentLine(const serviceorders::EquipmentCaptions& c, const serviceorders::OrderRow& o)
{
    // Print order, with marca and modelo before ano, unlike the settings file. All five appear
    // even when blank.
    const std::pair<QString, QString> parts[] = {
        {c.equipamento, o.equipamento}, {c.marca, o.marca}, {c.modelo, o.modelo}, {c.ano, o.ano}, {c.km, o.km}};
    QStringList out;
    for (const auto& [caption, value] : parts)
        out << caption + QStringLiteral(": ") + value;
    return out.join(kSeparator);
}

TotalsTexts totalsTexts(Currency services, Currency parts)
{
    return {QStringLiteral("Serviços: ") + serviceorderitems::moneyText(services),
            QStringLiteral("Peças: ") + serviceorderitems::moneyText(parts),
            QStringLiteral("TOTAL DA OS: ") + serviceorderitems::moneyText(services + parts)};
}

QString addressLine(const QString& endereco, const QString& cidade, const QString& estado)
{
    return endereco + QStringLiteral(" - ") + cidade + QStringLiteral(" / ") + estado;
}

QString phoneLine(const QStringList& phoneFile)
{
    // Only the first line is used, and the list is tested first because first() needs an element.
    // A blank line gives no label either.
    const QString phone = phoneFile.isEmpty() ? QString() : phoneFile.first().trimmed();
    return phone.isEmpty() ? QString() : QStringLiteral("Telefone: ") + phone;
}

QString reportTechnicianText(const QString& tecnico, const QString& nome)
{
    // The code keeps its own digits, without the zero padding of technicianNumbered: "5 - NAME".
    QString out = tecnico.trimmed();
    if (!nome.trimmed().isEmpty())
        out += QStringLiteral(" - ") + nome.trimmed();
    return out;
}

std::optional<Currency> readCommission(const QString& typed)
{
    const std::optional<Currency> p = Currency::parse(typed.trimmed());
    // Both 0 and 100 are accepted. Nothing is returned for a text that is no number, so it cannot
    // pass for 0 percent.
    if (!p || p->isNegative() || *p > Currency::fromUnits(100))
        return std::nullopt;
    return p;
}

QString commissionCaption(Currency percent)
{
    // The "%" after the marker is literal: 10 gives "(10,00%)".
    return QStringLiteral("COMISSAO SOBRE SERVICOS (%1%)").arg(percent.format(2));
}

Currency commissionAmount(Currency servicesTotal, Currency percent)
{
    // The exact product of the two four-decimal values, then one rounding to cents.
    const __int128 product = __int128(servicesTotal.raw()) * percent.raw(); // total × percent, scale 10^8
    // This comes to 10^8. For 150,00 at 7,5 percent the product is 1500000 × 75000 = 112500000000,
    // which gives 1125 cents, or 11,25.
    const __int128 perCent = __int128(100) * Currency::Scale * 100;          // ÷ 100 for the percent, × 100 for cents
    const __int128 half = perCent / 2;
    // Division truncates towards zero, so half is added with the sign of the product and ties
    // round away from zero: 0,10 at 5 percent is exactly half a cent and gives 1 cent, -0,10 gives
    // -1.
    const __int128 cents = (product >= 0 ? product + half : product - half) / perCent;
    return Currency::fromCents(std::int64_t(cents));
}

} // namespace serviceprint
