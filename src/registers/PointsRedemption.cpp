/*
 * Takes loyalty points off a customer and lays out the printed voucher for them. readAmount()
 * judges only the typed text; whether the balance covers the amount is settled in redeem(), inside
 * the write transaction, so an earlier available() is no guarantee. voucher() reads neither
 * database nor clock: the caller passes in the company, the customer from voucherCustomer(), the
 * points and the time.
 */
#include "registers/PointsRedemption.h"

#include "platform/firebird/Connection.h"
#include "store/LoyaltyPoints.h"
#include "store/RegisterKit.h"

#include <QRegularExpression>

#include <cmath>

namespace pointsredemption {

namespace {

const QString kCustomer = QStringLiteral(
    "SELECT FIRST 1 CODIGO, NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, FONE FROM CLIENTES WHERE CODIGO = :CODIGO");

const QString kRule = QString(39, u'=');
const QString kBlank = QStringLiteral("     ");

// 20 blanks less half the length (rounded up), none when the text is longer.
QString centred(const QString& text)
{
    // Eleven characters count as 6, leaving 14 blanks in front. The cast gives std::max two ints,
    // since it does not accept mixed types.
    return QString(std::max(0, 20 - int((text.size() + 1) / 2)), u' ') + text;
}

QString code4(qint64 n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

} // namespace

qint64 available(fb::Connection& db, int customerCode)
{
    return loyaltypoints::held(db, customerCode);
}

Amount readAmount(const QString& typed)
{
    // Twelve digits always fit a qint64. A minus sign is let through so that "-5" gets kNegative
    // instead of the general refusal; "0" is accepted.
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d{1,12}$"));
    const QString t = typed.trimmed();
    if (!whole.match(t).hasMatch())
        return {0, QStringLiteral("Informe em RESGATAR QUANTOS PONTOS um número inteiro de pontos.")};
    const qint64 n = t.toLongLong();
    if (n < 0)
        return {n, kNegative};
    return {n, {}};
}

std::optional<qint64> redeem(fb::Connection& db, int customerCode, qint64 points)
{
    std::optional<qint64> left;
    registerwait::write(db, [&](fb::Transaction& t) {
        // Assigned afresh whenever the block runs, so the result is that of the last run. An empty
        // one means that nothing was taken off.
        left = loyaltypoints::redeem(t, customerCode, points);
    }, registerwait::heldMessage(QStringLiteral("O cliente %1").arg(customerCode),
                                 QStringLiteral("Nenhum ponto foi resgatado")));
    return left;
}

std::optional<VoucherCustomer> voucherCustomer(fb::Connection& db, int customerCode)
{
    const auto r = db.queryFirst(kCustomer, {{QStringLiteral("CODIGO"), customerCode}});
    if (!r)
        return std::nullopt;
    // Values are taken by position, so this order must follow the column list of kCustomer.
    return VoucherCustomer{r->at(0).toInt(),         r->at(1).toString().trimmed(), r->at(2).toString().trimmed(),
                           r->at(3).toString().trimmed(), r->at(4).toString().trimmed(), r->at(5).toString().trimmed(),
                           r->at(6).toString().trimmed()};
}

QStringList voucher(const CompanyRow& company, const VoucherCustomer& c, int terminal, qint64 redeemed,
                    const QDateTime& now)
{
    QStringList out;
    // The outer trim drops the two separating blanks when city or state is empty, which would
    // otherwise shift the centring.
    out << centred(company.empresa.trimmed()) << centred(company.endereco.trimmed())
        << centred((company.cidade.trimmed() + QStringLiteral("  ") + company.estado.trimmed()).trimmed())
        << centred(QStringLiteral("CNPJ ") + company.cnpj.trimmed() + QStringLiteral(" Fone:") + company.telefone.trimmed());
    // The + binds tighter than <<, so each joined piece becomes one line of the list.
    out << QStringLiteral("Codigo :") + code4(c.code) << QStringLiteral("Cliente:") + c.nome
        << QStringLiteral("Enderec:") + c.endereco << QStringLiteral("Bairro :") + c.bairro
        << QStringLiteral("Cidade :") + c.cidade + QStringLiteral(" - ") + c.estado << QStringLiteral("Fone   :") + c.fone;
    out << QStringLiteral("Term:%1 ").arg(terminal, 3);
    out << now.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" - ") + now.toString(QStringLiteral("hh:mm:ss"));
    out << kRule << kBlank << QStringLiteral("     RESGATE DE PONTOS FIDELIDADE") << kBlank
        << QStringLiteral(" PONTOS RESGATADOS (%1)").arg(code4(redeemed)) << kBlank << kBlank
        << QStringLiteral("----------------------------   ") << c.nome << kBlank << kRule;
    for (int i = 0; i < 5; ++i)
        out << kBlank;
    return out;
}

StatementList statements()
{
    return {{QStringLiteral("points redemption: customer"), kCustomer}};
}

const statementregistry::Entry kStatements{"points redemption", &statements};

} // namespace pointsredemption
