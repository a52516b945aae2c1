/*
 * Rebuilds the receipt of a stored sale as lines of text and reads the sale lists to choose from.
 * readSale gathers the FATURA row, its sold lines and its payments into a StoredSale, and
 * reprintText lays that copy out without touching the database. buildReceiptReprint joins the two
 * with the company data and receipt settings, and ShowReceiptReprint hands the result to the
 * viewer. The list functions share readSaleList and differ only in statement and parameters. No
 * statement here changes data.
 */
#include "pos/ReceiptReprint.h"

#include "kit/PrintText.h"
#include "kit/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"
#include "pos/ItemLookup.h"
#include "pos/PaymentForms.h"
#include "pos/QuickClosePayments.h"
#include "pos/SaleParties.h"
#include "pos/SaleWriter.h"
#include "pos/UnitMenComanda.h"
#include "pos/UnitRECUPOM.h"
#include "store/CupomIni.h"
#include "store/Session.h"
#include "store/StockLedger.h"

#include <QDate>

#include <vector>

namespace pos {

namespace {

struct StoredItem {
    QString name;
    Currency quantity; // SAIDA
    Currency price;    // VALOR, the price charged
};

struct StoredPayment {
    QString form;
    Currency amount;
};

struct StoredSale {
    std::int64_t nota = 0;
    int caixa = 0;
    int terminal = 0;
    QDate data;
    QString cliente;
    Currency acrescimo;
    Currency descontos;
    std::vector<StoredItem> items;
    std::vector<StoredPayment> payments;
};

// Lines and payments are found by number, till and terminal together, not by the FATURA ID. The
// three fields must therefore be filled from the sale row before this is called.
fb::Params saleKey(const StoredSale& s)
{
    return {{QStringLiteral("NFISCAL"), s.nota}, {QStringLiteral("CAIXA"), s.caixa}, {QStringLiteral("TERMINAL"), s.terminal}};
}

// FLOAT columns of typed amounts: cents at most.
Currency floatAmount(const fb::Value& v)
{
    // A single-precision column holds 1234,56 as about 1234,56006; rounding to cents drops that
    // excess before the amount is printed or listed.
    return v.toCurrency().roundedToCents();
}

// readSale takes these columns by position. ACRESCIMO comes before DESCONTOS here, the reverse of
// the sale list's order, so indexes cannot be copied between the two readers.
const QString kSaleById =
    QStringLiteral("SELECT NOTA, CAIXA, TERMINAL, DATA, CLIENTE, ACRESCIMO, DESCONTOS FROM FATURA WHERE ID = :ID");
// Kit components carry the sale's number for its cancellation, but the
// kit's own row is the line that was sold.
const QString kSaleItems = QStringLiteral("SELECT E.CODIGO, E.SAIDA, E.VALOR FROM ESTFIC E WHERE E.NFISCAL = :NFISCAL "
                                          "AND E.CAIXA = :CAIXA AND E.TERMINAL = :TERMINAL AND NOT ") +
                           QLatin1String(stockledger::kKitComponentRow) + QStringLiteral(" ORDER BY E.ID + 0");
// Sorting by ID + 0 rather than ID keeps the engine from walking the ID index for the order, so
// the rows are found by the sale's key and then sorted.
const QString kSalePayments = QStringLiteral("SELECT DUPLICATA, VALOR FROM RECARQ WHERE NFISCAL = :NFISCAL "
                                             "AND CAIXA = :CAIXA AND TERMINAL = :TERMINAL ORDER BY ID + 0");

// A day's or an amount's sales are found by that index and sorted: ordered
// by the bare ID, the engine would walk every sale of the store.
QString saleListStatement(bool firstFifty, const QString& where)
{
    // The first placeholder touches the ID column's name, so its text must end in a blank: "FIRST
    // 50 " gives "SELECT FIRST 50 ID", and an empty text "SELECT ID". Without a filter the bare ID
    // is kept, so the newest rows can be read straight from a descending index where there is one.
    return QStringLiteral("SELECT %1ID, TERMINAL, DATA, CAIXA, NOTA, CLIENTE, VALOR, DESCONTOS, ACRESCIMO "
                          "FROM FATURA %2 ORDER BY %3")
        .arg(firstFifty ? QStringLiteral("FIRST 50 ") : QString(), where,
             where.isEmpty() ? QStringLiteral("ID DESC") : QStringLiteral("ID + 0 DESC"));
}

const QString kLast50 = saleListStatement(true, QString());
const QString kAll = saleListStatement(false, QString());
const QString kOfDate = saleListStatement(false, QStringLiteral("WHERE DATA = :DATA"));
const QString kOfValue = saleListStatement(false, QStringLiteral("WHERE VALOR = :VALOR"));

std::vector<ReprintSaleRow> readSaleList(fb::Connection& main, const QString& sql, const fb::Params& params)
{
    std::vector<ReprintSaleRow> rows;
    // Fields are filled by position, so the column order in saleListStatement and the member order
    // of ReprintSaleRow must stay in step. Only the last two, discount and surcharge, are rounded
    // to cents; the sale's value is taken as stored.
    for (const fb::Row& r : main.query(sql, params))
        rows.push_back({r.at(0).toLongLong(), r.at(1).toInt(), r.at(2).toDate(), r.at(3).toInt(), r.at(4).toLongLong(),
                        r.at(5).toString(), r.at(6).toCurrency(), floatAmount(r.at(7)), floatAmount(r.at(8))});
    return rows;
}

StoredSale readSale(fb::Connection& main, std::int64_t faturaId)
{
    // A missing sale raises an error instead of giving an empty receipt, and nothing in this code
    // catches it, so the viewer is not opened.
    const auto row = main.queryFirst(kSaleById, {{QStringLiteral("ID"), faturaId}});
    if (!row)
        throw fb::Error(QStringLiteral("Venda não encontrada."));
    StoredSale s;
    s.nota = row->at(0).toLongLong();
    s.caixa = row->at(1).toInt();
    s.terminal = row->at(2).toInt();
    s.data = row->at(3).toDate();
    s.cliente = row->at(4).toString();
    s.acrescimo = floatAmount(row->at(5));
    s.descontos = floatAmount(row->at(6));

    // Kit components carry the sale's number for its cancellation, but the
    // kit's own row is the line that was sold.
    for (const fb::Row& r : main.query(kSaleItems, saleKey(s))) {
        // The name comes from the product lookup, not from the sale's line. When the code finds no
        // product the line stays with an empty name, so its quantity and value still count in the
        // total.
        const auto product = itemlookup::findProductByCode(main, r.at(0).toString());
        s.items.push_back({product ? product->nome : QString(), r.at(1).toCurrency(), r.at(2).toCurrency()});
    }

    // A receivable's first two characters are its payment form's code.
    for (const fb::Row& r : main.query(kSalePayments, saleKey(s))) {
        // A DUPLICATA starting with "01" looks up form 1. A text that does not start with a
        // number, or a code with no form, is printed as "Outros", so the payment's amount is never
        // dropped.
        const std::optional<int> code = paymentLineCode(r.at(0).toString());
        const auto form = code ? pos::paymentForm(main, *code) : std::nullopt;
        s.payments.push_back({form ? form->nome : QStringLiteral("Outros"), r.at(1).toCurrency()});
    }
    return s;
}

QString rule(char16_t c)
{
    return QString(39, QChar(c));
}

QString amountLine(const QString& label, Currency amount)
{
    // Widths of 21, 5 and 12 make 38 columns, the same as an item's figures (6 + 8 + 2 + 8 + 2 +
    // 12), so the amounts end in one column, just inside the 39 of the rule.
    return PadRight(label, 21) + QStringLiteral("     ") + FormatRightAligned(QStringLiteral("###0.00"), 12, amount);
}

QStringList reprintText(const StoredSale& s, const CompanyRow& company, bool customerLine, const QStringList& footer)
{
    QStringList out;
    out << company.empresa.trimmed().left(38);
    out << company.endereco.trimmed();
    out << (company.cidade + QStringLiteral("  -  ") + company.estado).trimmed();
    out << QStringLiteral("CNPJ ") + company.cnpj;

    out << s.cliente.left(36);
    out << QStringLiteral("Term:") + QString::number(s.terminal) + u' ' + QString::number(s.nota);
    // An invalid date still takes up its line, as an empty one.
    out << (s.data.isValid() ? s.data.toString(QStringLiteral("dd/MM/yy")) : QString());

    out << rule(u'=') << QStringLiteral("Descricao") << QStringLiteral("       Qtdes      Valor      Total") << rule(u'=');

    // Each line is taken to cents as printed, so the lines add up to the total.
    Currency total;
    for (const StoredItem& item : s.items) {
        const Currency line = item.price.multipliedTo(item.quantity, 2);
        out << item.name.left(37);
        out << QStringLiteral("      ") + FormatRightAligned(QStringLiteral("####0.000"), 8, item.quantity) +
                   QStringLiteral("x ") + FormatRightAligned(QStringLiteral("0.00"), 8, item.price) +
                   QStringLiteral("= ") + FormatRightAligned(QStringLiteral("####0.00"), 12, line);
        total += line;
    }

    out << rule(u'-');
    // This is the sum of the printed lines, before surcharge and discount; those follow on their
    // own lines, and only when above zero. The sale's stored value is not read for the receipt.
    out << amountLine(QStringLiteral("Total"), total);
    if (s.acrescimo > Currency())
        out << amountLine(QStringLiteral("Frete/Outros"), s.acrescimo);
    if (s.descontos > Currency())
        out << amountLine(QStringLiteral("Descontos"), s.descontos);
    for (const StoredPayment& p : s.payments)
        out << amountLine(p.form, p.amount);

    out << rule(u'-') << QString() << footer << QString() << rule(u'-');
    // The sale row keeps its customer's name; nothing else ties the sale to a customer row.
    if (customerLine)
        out << QString() << QString() << rule(u'-') << QStringLiteral("Cliente:") + s.cliente;
    for (int i = 0; i < 8; ++i)
        out << QString();
    return out;
}

} // namespace

QStringList buildReceiptReprint(fb::Connection& main, const Session& session, std::int64_t faturaId)
{
    // The sale is read first, so an unknown ID fails before the settings are loaded. Settings are
    // loaded on each call, and only an exact upper-case "S" adds the customer block at the foot.
    const StoredSale sale = readSale(main, faturaId);
    const CfgCupomValues cupom = CfgCupomValues::load();
    return reprintText(sale, session.company, cupom.customerData == QLatin1String("S"), comandaini::footerLines(false));
}

void ShowReceiptReprint(fb::Connection& main, const Session& session, std::int64_t faturaId, QWidget* parent)
{
    ShowTextInViewer(buildReceiptReprint(main, session, faturaId), parent);
}

void OpenReceiptReprint(fb::Connection& main, const Session& session, QWidget* parent)
{
    // The dialog lives on the stack and exec() blocks until it is closed, so main and session need
    // to outlive only this call.
    TFormReCupom form(main, session, parent);
    form.exec();
}

std::vector<ReprintSaleRow> reprintSales(fb::Connection& main, bool newestFifty)
{
    // With newestFifty false every sale is read into memory, so the cost grows with the store's
    // history. An empty table gives an empty list.
    return readSaleList(main, newestFifty ? kLast50 : kAll, {});
}

std::vector<ReprintSaleRow> reprintSalesOfDate(fb::Connection& main, const QDate& date)
{
    return readSaleList(main, kOfDate, {{QStringLiteral("DATA"), date}});
}

std::vector<ReprintSaleRow> reprintSalesOfValue(fb::Connection& main, Currency value)
{
    // The match is exact equality with VALOR; a sale one cent away is not listed.
    return readSaleList(main, kOfValue, {{QStringLiteral("VALOR"), value}});
}

namespace receiptreprint {

StatementList statements()
{
    return {
        {QStringLiteral("reprint: the sale"), kSaleById},
        {QStringLiteral("reprint: the sale's lines"), kSaleItems},
        {QStringLiteral("reprint: the sale's payments"), kSalePayments},
        {QStringLiteral("reprint list: newest 50 sales"), kLast50},
        {QStringLiteral("reprint list: every sale"), kAll},
        {QStringLiteral("reprint list: sales of a date"), kOfDate},
        {QStringLiteral("reprint list: sales of a value"), kOfValue},
    };
}

// Stands below the statement constants on purpose: objects of one source file are initialised from
// top to bottom, so the texts exist before this entry does.
const statementregistry::Entry kStatements{"receipt reprint", &statements};

} // namespace receiptreprint

} // namespace pos
