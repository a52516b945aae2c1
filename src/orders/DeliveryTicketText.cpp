/*
 * Lays out the production ticket and the delivery note as lists of text lines from a Ticket that
 * is already filled. Both print the same item head; the production ticket then gives code and
 * quantity and sums the quantities, while the note gives prices and sums the amounts. Date and
 * time come from the one moment passed in, so they belong together.
 */
#include "orders/DeliveryTicketText.h"

#include "kit/UnitBiblioteca.h"
#include "pos/SaleArithmetic.h"

namespace deliveryticket {

namespace {

const QString kHyphens = QString(37, u'-');
const QString kRule = QString(37, u'=');

QString dateText(const QDateTime& at)
{
    return at.date().toString(QStringLiteral("dd/MM/yy"));
}

QString timeText(const QDateTime& at)
{
    return at.time().toString(QStringLiteral("HH:mm:ss"));
}

// An empty name still takes its line, while an observation of nothing but blanks takes none. The
// cut at 37 matches the width of the rules.
void addItemHead(QStringList& out, const Item& item)
{
    out << item.name.left(37);
    if (!item.obs.trimmed().isEmpty())
        out << item.obs.left(37);
}

} // namespace

QString quantityText(Currency quantity)
{
    return formatNumber(QStringLiteral("0.###"), quantity);
}

QString quantityLine(const QString& code, Currency quantity)
{
    const QString q = quantityText(quantity);
    // The code part gives way to the quantity: "1,5" takes 3 characters, leaving 21 for "Codigo: "
    // and the code, and 21 + 6 + 3 makes 30.
    return PadRight(QStringLiteral("Codigo: ") + code, 24 - int(q.size())) + QStringLiteral(" Qtd: ") + q;
}

QString valueLine(const QString& code, Currency quantity, Currency price)
{
    // For quantity 2 the values take 1 + 7 + 8 = 16 characters, so the code is padded to 18 and
    // two blanks bring the line to 36.
    const QString values = quantityText(quantity) + FormatRightAligned(QStringLiteral("0.00"), 7, price) +
                           FormatRightAligned(QStringLiteral("0.00"), 8, pos::amountInCents(quantity, price));
    return PadRight(code, 34 - int(values.size())) + QStringLiteral("  ") + values;
}

QStringList productionTicket(const Ticket& t, const QDateTime& at, int paperAdvance)
{
    const Customer& c = t.customer;
    QStringList out;
    out << QStringLiteral("*******  Controle Producao  ********") << t.company.name << kHyphens
        << QStringLiteral("PEDIDO   N.:") + QString::number(t.orderId) << QStringLiteral("Cliente :") + c.nome.left(33)
        << QStringLiteral("Telefone:") + c.codigo << c.endereco.left(33) << c.bairro.left(33)
        << c.cidade.left(20) + QStringLiteral("  ") + c.estado.left(20)
        << dateText(at) + QStringLiteral("  -  ") + timeText(at)
        << QStringLiteral("                    D E L I V E R Y") << kRule << QStringLiteral("PRODUTO") << kRule;
    Currency quantities;
    for (const Item& item : t.items) {
        addItemHead(out, item);
        out << quantityLine(item.code, item.quantity) << QStringLiteral("-");
        quantities += item.quantity;
    }
    out << kRule << QStringLiteral("Qtd Total          ") + FormatRightAligned(QStringLiteral("0"), 11, quantities);
    for (int i = 0; i < paperAdvance; ++i)
        out << QStringLiteral(".");
    return out;
}

QStringList deliveryNote(const Ticket& t, const QDateTime& at)
{
    const Customer& c = t.customer;
    QStringList out;
    out << QStringLiteral("          NOTA DE ENTREGA ") << t.company.name << t.company.address
        << t.company.city + QStringLiteral(" ") + t.company.state << kHyphens
        << QStringLiteral("Pedido..:") + QString::number(t.orderId)
        << QStringLiteral("Data/Hora :") + dateText(at) + QStringLiteral(" ") + timeText(at)
        << QStringLiteral("Cliente.:") + c.nome << QStringLiteral("Telefone:") + c.codigo
        << QStringLiteral(":") + c.endereco << QStringLiteral(":") + c.bairro
        << QStringLiteral(":") + c.cidade + QStringLiteral(" - ") + c.estado << QStringLiteral(":") + c.fax
        << QStringLiteral("Referenc:") + c.ref << kRule << QStringLiteral("PRODUTO")
        << QStringLiteral("CODIGO            QTD  VALOR  TOTAL") << kRule;
    Currency items;
    for (const Item& item : t.items) {
        addItemHead(out, item);
        out << valueLine(item.code, item.quantity, item.price);
        // Adds the same cent amounts that valueLine prints, so the total matches the column above
        // it.
        items += pos::amountInCents(item.quantity, item.price);
    }
    const auto money = [](Currency v) { return formatNumber(QStringLiteral("#0.00"), v); };
    out << kRule << TwoColumnLine(QStringLiteral("Total"), money(items));
    // Without a fee the first total is the only one. With items of 50.00 and a fee of 7.00 the
    // note shows 50.00, then 7.00, then a second total of 57.00.
    if (t.fee > Currency())
        out << TwoColumnLine(QStringLiteral("Taxa Entrega"), money(t.fee))
            << TwoColumnLine(QStringLiteral("Total"), money(items + t.fee));
    out << QStringLiteral("Entrega:") + t.courierCaption << QStringLiteral("Obs:") << QString() << kHyphens
        << QString() << kHyphens << QString();
    return out;
}

} // namespace deliveryticket
