#include "orders/ServicePrintText.h"

#include <QRegularExpression>

namespace serviceprint {

namespace {

const QString kSeparator = QStringLiteral("   |   ");

std::optional<qint64> wholeNumber(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

} // namespace

Currency lineTotal(Currency quant, Currency valor)
{
    return quant.multipliedTo(valor, 2);
}

std::vector<Linha> linhas(const std::vector<ServiceLine>& services, const std::vector<PartLine>& parts)
{
    std::vector<Linha> out;
    out.push_back({Linha::Tipo::Heading, {}, QStringLiteral("SERVIÇOS"), {}, {}, {}});
    for (const ServiceLine& s : services)
        out.push_back({Linha::Tipo::Item, {}, s.nome, s.quant, s.valor, lineTotal(s.quant, s.valor)});
    if (services.empty())
        out.push_back({Linha::Tipo::Item, {}, QStringLiteral("Nenhum serviço registrado."), {}, {}, {}});
    out.push_back({Linha::Tipo::Heading, {}, QStringLiteral("PEÇAS E PRODUTOS"), {}, {}, {}});
    for (const PartLine& p : parts)
        out.push_back({Linha::Tipo::Item, p.codprod, p.nome, p.quant, p.valor, lineTotal(p.quant, p.valor)});
    if (parts.empty())
        out.push_back({Linha::Tipo::Item, {}, QStringLiteral("Nenhuma peça registrada."), {}, {}, {}});
    return out;
}

QString numberText(qint64 number)
{
    return QStringLiteral("OS Nº %1").arg(number, 6, 10, QLatin1Char('0'));
}

QString dateText(const std::optional<QDate>& date)
{
    return date && date->isValid() ? date->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-");
}

QString datesLine(const std::optional<QDate>& entrada, const std::optional<QDate>& conclusao,
                  const std::optional<QDate>& retirada)
{
    return QStringLiteral("Entrada: %1").arg(dateText(entrada)) + kSeparator
           + QStringLiteral("Conclusão: %1").arg(dateText(conclusao)) + kSeparator
           + QStringLiteral("Retirada: %1").arg(dateText(retirada));
}

QString defectsText(const QString& defeito1, const QString& defeito2, const QString& defeito3)
{
    QStringList given;
    for (const QString& d : {defeito1, defeito2, defeito3})
        if (!d.trimmed().isEmpty())
            given << d.trimmed();
    return given.isEmpty() ? QStringLiteral("Não informado.") : given.join(QStringLiteral(" | "));
}

QString customerLine(const std::optional<qint64>& code, const QString& name)
{
    return (code ? QString::number(*code) : QString()) + QStringLiteral(" - ") + name;
}

QString contactLine(const QString& endereco, const QString& bairro, const QString& cidade, const QString& estado,
                    const QString& fone)
{
    return QStringLiteral("%1 - %2 - %3/%4   Fone: %5").arg(endereco, bairro, cidade, estado, fone);
}

QString equipmentLine(const EquipmentCaptions& c, const Equipment& v)
{
    const std::pair<QString, QString> parts[] = {
        {c.equipamento, v.equipamento}, {c.marca, v.marca}, {c.modelo, v.modelo}, {c.ano, v.ano}, {c.km, v.km}};
    QStringList out;
    for (const auto& [caption, value] : parts)
        out << caption + QStringLiteral(": ") + value;
    return out.join(kSeparator);
}

QString moneyText(Currency value)
{
    return value.format(2);
}

TotalsTexts totalsTexts(Currency services, Currency parts)
{
    return {QStringLiteral("Serviços: R$ ") + moneyText(services), QStringLiteral("Peças: R$ ") + moneyText(parts),
            QStringLiteral("TOTAL DA OS: R$ ") + moneyText(services + parts)};
}

QString addressLine(const QString& endereco, const QString& cidade, const QString& estado)
{
    return endereco + QStringLiteral(" - ") + cidade + QStringLiteral(" / ") + estado;
}

QString phoneLine(const QStringList& phoneFile)
{
    const QString phone = phoneFile.isEmpty() ? QString() : phoneFile.first().trimmed();
    return phone.isEmpty() ? QString() : QStringLiteral("Telefone: ") + phone;
}

QStringList warrantyLines(const std::optional<QStringList>& file)
{
    if (file)
        return *file;
    return {QStringLiteral("A retirada deverá ser feita mediante a apresentação desta ordem."),
            QStringLiteral("Confira os itens e as condições do equipamento no momento da entrega.")};
}

QString technicianCodeText(const QString& tecnico, const std::optional<QString>& nome)
{
    const std::optional<qint64> code = wholeNumber(tecnico);
    if (!code || *code <= 0)
        return QStringLiteral("Nao informado");
    QString out = QStringLiteral("%1").arg(*code, 4, 10, QLatin1Char('0'));
    if (nome && !nome->trimmed().isEmpty())
        out += QStringLiteral(" - ") + nome->trimmed();
    return out;
}

QString reportStageText(const QString& status)
{
    static const QStringList words = {
        QStringLiteral("Entrada servico"),    QStringLiteral("Entrada orcamento"), QStringLiteral("Autorizado"),
        QStringLiteral("Em execucao"),        QStringLiteral("Aguardando pecas"),  QStringLiteral("Sem conserto"),
        QStringLiteral("Orcamento concluido"), QStringLiteral("Concluido")};
    const std::optional<qint64> n = wholeNumber(status);
    return n && *n >= 1 && *n <= 8 ? words.at(int(*n) - 1) : QStringLiteral("Nao informado");
}

QString reportTechnicianText(const QString& tecnico, const QString& nome)
{
    QString out = tecnico.trimmed();
    if (!nome.trimmed().isEmpty())
        out += QStringLiteral(" - ") + nome.trimmed();
    return out;
}

std::optional<Currency> readCommission(const QString& typed)
{
    const std::optional<Currency> p = Currency::parse(typed.trimmed());
    if (!p || p->isNegative() || *p > Currency::fromUnits(100))
        return std::nullopt;
    return p;
}

QString commissionCaption(Currency percent)
{
    return QStringLiteral("COMISSAO SOBRE SERVICOS (%1%)").arg(percent.format(2));
}

Currency commissionAmount(Currency servicesTotal, Currency percent)
{
    // Exact product of the two four-decimal values, then one rounding to cents.
    const __int128 product = __int128(servicesTotal.raw()) * percent.raw(); // total × percent, scale 10^8
    const __int128 perCent = __int128(100) * Currency::Scale * 100;          // ÷ 100 for the percent, × 100 for cents
    const __int128 half = perCent / 2;
    const __int128 cents = (product >= 0 ? product + half : product - half) / perCent;
    return Currency::fromCents(std::int64_t(cents));
}

} // namespace serviceprint
