/*
 * Lays out the receipt of one settled title as plain text lines and hands them to the text
 * printer. build reads nothing but its input and returns the lines, so the text can be had without
 * printing; print calls it and passes the lines on with the parent window.
 */
#include "finance/PaymentReceipt.h"

#include "kit/PrintText.h"
#include "kit/UnitBiblioteca.h"

namespace paymentreceipt {

namespace {

const QString kRule = QStringLiteral("=================================");

QString amount(const Currency& c)
{
    return formatNumber(QStringLiteral("0.00"), c);
}

} // namespace

QStringList build(const Input& in)
{
    QStringList out;
    out << QStringLiteral("RECIBO DE PAGAMENTO");
    // Trimmed before it is cut, so leading blanks do not use up any of the 36 characters.
    out << in.companyName.trimmed().left(36);
    out << in.companyAddress.trimmed();
    out << (in.companyCity + QStringLiteral("  -  ") + in.companyState).trimmed();
    out << QStringLiteral("CNPJ ") + in.companyCnpj;
    out << QString();
    out << QStringLiteral("Cliente:") + in.customer;
    out << in.now.date().toString(QStringLiteral("dd/MM/yy")) + u'-' + in.now.time().toString(QStringLiteral("HH:mm:ss")) +
               QStringLiteral(" CX:") + QString::number(in.caixa) + QStringLiteral(" Term:") + QString::number(in.terminal);
    out << kRule;
    out << QStringLiteral("TITULO....: ") + in.title;
    out << QStringLiteral("EMISSAO...: ") + in.issued;
    out << QStringLiteral("VENCIMENTO: ") + in.due;
    out << QStringLiteral("PAGAMENTO.: ") + in.paid;
    out << QStringLiteral("VALOR.....: ") + amount(in.amount);
    // The sign picks the caption, and zero counts as interest. A discount is negated to print as a
    // positive figure, while the total adds the signed value: 100 with -5 shows a discount of 5
    // and a total of 95.
    if (in.interest.isNegative())
        out << QStringLiteral("DESCONTO..: ") + amount(-in.interest);
    else
        out << QStringLiteral("JUROS.....: ") + amount(in.interest);
    out << QStringLiteral("TOTAL.....: ") + amount(in.amount + in.interest);
    out << kRule;
    out << QString() << QString();
    out << QStringLiteral("DATA/LOCAL ---------------------------");
    out << QString() << QString();
    out << QStringLiteral("ASS CAIXA ------------------------");
    out << QString();
    return out;
}

bool print(const Input& in, QWidget* parent)
{
    QStringList lines = build(in);
    TextPrintRequest request;
    request.parent = parent;
    return PrintTextOrView(TextPrintout::PaymentReceipt, lines, {}, request);
}

} // namespace paymentreceipt
