/*
 * Turns till values into text and typed text into amounts, without printing or touching a
 * database. A form takes the time from its clock, reads the amount field, fills one of the text
 * structs and gets back the finished lines in print order, blank lines included.
 */
#include "pos/TillVouchers.h"

#include "kit/UnitBiblioteca.h"

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yy");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

} // namespace

QDateTime tillNow(const TillClock& clock)
{
    // An empty std::function throws when called, so a form that sets no clock must be caught here
    // and given the system time.
    return clock ? clock() : QDateTime::currentDateTime();
}

std::optional<Currency> readTillAmount(const QString& text)
{
    // The text is tried as typed first, so a properly grouped "1.234,56" never reaches the
    // replacement below, which would turn its thousands mark into a second decimal mark.
    const QString trimmed = text.trimmed();
    std::optional<Currency> amount = Currency::parse(trimmed);
    if (!amount) {
        // Either mark typed as the decimal separator.
        QString decimalComma = trimmed;
        decimalComma.replace(u'.', programformat::DecimalSeparator).replace(u',', programformat::DecimalSeparator);
        amount = Currency::parse(decimalComma);
    }
    // Cash is counted in cents; "12,345" is a mistyped amount, not 12,35.
    if (amount && amount->roundedToCents() != *amount)
        return std::nullopt;
    // Zero and negative amounts pass through; a caller that needs more than zero must test for it.
    return amount;
}

QStringList tillExpenseReceiptLines(const TillExpenseReceiptText& r)
{
    const QString rule = QString(39, u'-');
    QStringList lines;
    lines << trimText(r.company);
    lines << QStringLiteral("CONTROLE DE DESPESAS") << QString();
    lines << QStringLiteral("COMPROVANTE DE DESPESAS") << QString();
    lines << rule << QString();
    // Padded to 12 places: an amount of 12.50 takes five characters and gets seven blanks before
    // it.
    lines << QStringLiteral("VALOR......: ") + FormatRightAligned(QStringLiteral("0.00"), 12, r.amount) << QString();
    lines << QStringLiteral("DESCRICAO..: ") + trimText(r.description) << QString();
    lines << QStringLiteral("CAIXA......: ") + QString::number(r.caixa) << QString();
    lines << QStringLiteral("DATA.......: ") + r.date.toString(kDateFormat) << QString();
    lines << rule << QString();
    lines << trimText(r.city) + QStringLiteral(" ,  ") + r.printedAt.toString(kDateFormat + u' ' + kTimeFormat)
          << QString();
    lines << rule;
    lines << QStringLiteral("                 CAIXA");
    // The dots put something on each of the last five lines, so the space under the signature line
    // isn't made of empty lines.
    for (int i = 0; i < 5; ++i)
        lines << QStringLiteral(".");
    return lines;
}

QStringList withdrawalVoucherLines(const WithdrawalVoucherText& v)
{
    const QString rule = QString(33, u'=');
    QStringList lines;
    lines << (v.topUp ? QStringLiteral("REGISTRO DE REFORCO") : QStringLiteral("REGISTRO DE SANGRIA"));
    lines << trimText(v.company).left(36);
    lines << trimText(v.address);
    // City and state are joined before trimming, so the dash is printed even when one of them is
    // empty.
    lines << trimText(v.city + QStringLiteral("  -  ") + v.state);
    lines << QStringLiteral("Term:") + FormatRightAligned(QStringLiteral("##0"), 3, std::int64_t(v.terminal));
    lines << v.printedAt.toString(kDateFormat) + QStringLiteral(" - ") + v.printedAt.toString(kTimeFormat);
    lines << rule;
    lines << QStringLiteral(" Valor .:") + formatNumber(QStringLiteral("0.00"), v.amount);
    lines << QString();
    lines << QStringLiteral(" Historico.:") + v.description;
    lines << QString();
    lines << rule;
    lines << QStringLiteral("Op.: ") + v.operatorName;
    // Eight empty lines end the voucher and move the paper past the operator's name.
    for (int i = 0; i < 8; ++i)
        lines << QString();
    return lines;
}
