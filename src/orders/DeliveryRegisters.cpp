/*
 * Keeps the two registers that delivery orders point to by ID: couriers in DELICAD, known by a
 * number, and districts in ENTREGA, known by a name. Each namespace describes its table in a
 * RegisterTable and its checks in SaveRules; the save functions clean the typed texts and pass
 * them through both. A district's fee is part of its open orders' totals, so changing the fee or
 * deleting the district stores those totals again in the same transaction.
 */
#include "orders/DeliveryRegisters.h"

#include "orders/Deliveries.h"

#include "platform/firebird/Connection.h"

namespace couriers {

namespace {

const QString kCode = QStringLiteral("CODIGO");
const QString kByName = QStringLiteral("SELECT ID, CODIGO, NOME FROM DELICAD ORDER BY NOME, ID");
// MOTOBOY holds the courier's ID, not the CODIGO the clerk sees.
const QString kOpenOrders = QStringLiteral("SELECT COUNT(*) FROM DELIVERE WHERE MOTOBOY = :ID");

} // namespace

const RegisterTable<Courier>& registerTable()
{
    static const RegisterTable<Courier> s(
        {QStringLiteral("couriers"), QStringLiteral("DELICAD"), kCode, {kCode, QStringLiteral("NOME")}, {{kCode}},
         QStringLiteral("O entregador %1 não está mais no cadastro.")},
        &Courier::id,
        {column("CODIGO", &Courier::codigo), column("NOME", &Courier::nome), column("ENDERECO", &Courier::endereco),
         column("CIDADE", &Courier::cidade), column("ESTADO", &Courier::estado), column("FONE", &Courier::fone)});
    return s;
}

QString codeTakenMessage(int code)
{
    // Zero-padded to six digits, so code 42 reads 000042.
    return QStringLiteral("O código %1 já pertence a outro entregador.").arg(code, 6, 10, QLatin1Char('0'));
}

int nextCode(fb::Connection& db)
{
    return registerTable().engine().nextCode(db);
}

std::optional<Courier> byCode(fb::Connection& db, int code)
{
    return registerTable().byCode(db, code);
}

std::vector<Courier> byName(fb::Connection& db)
{
    std::vector<Courier> out;
    for (const fb::Row& r : db.query(kByName)) {
        // Address, city, state and phone stay empty here, so such a courier must not be saved as
        // if it were the full row.
        Courier c;
        c.id = r.at(0).toLongLong();
        c.codigo = r.at(1).toInt();
        c.nome = r.at(2).toString().trimmed();
        out.push_back(c);
    }
    return out;
}

int openOrders(fb::Connection& db, qint64 id)
{
    // COUNT without GROUP BY gives one row even when no order matches, so the result is read
    // without a check and is then 0.
    return db.queryFirst(kOpenOrders, {{QStringLiteral("ID"), id}})->at(0).toInt();
}

namespace {

SaveRules<Courier> makeSaveRules()
{
    SaveRules<Courier> rules;
    rules.code.takenMessage = [](const fb::Value& code) { return codeTakenMessage(code.toInt()); };
    // Answers with the message and the column it concerns; an empty pair lets the save go on. The
    // code is checked first, so code 0 with an empty name reports just the code.
    rules.refusal = [](const Courier& c) -> std::pair<QString, QString> {
        if (c.codigo <= 0)
            return {kCodeRefused, kCode};
        if (c.nome.isEmpty())
            return {kNameMissing, QStringLiteral("NOME")};
        return {};
    };
    return rules;
}

const SaveRules<Courier>& saveRules()
{
    static const SaveRules<Courier> rules = makeSaveRules();
    return rules;
}

} // namespace

Saved<Courier> save(fb::Connection& db, const std::optional<Courier>& stored, Courier c, bool proposedCode)
{
    // Has to come before the rules run: a name of blanks becomes empty here and is then refused as
    // missing.
    for (QString* text : {&c.nome, &c.endereco, &c.cidade, &c.estado, &c.fone})
        *text = text->trimmed().toUpper();
    return registerTable().save(db, stored, c, proposedCode, saveRules());
}

void remove(fb::Connection& db, const Courier& courier)
{
    registerTable().remove(db, courier);
}

QString deleteQuestion(const Courier& c, int orders)
{
    // The name goes in last, so a percent marker inside it is not replaced. With 0 open orders the
    // question ends here, with 1 the singular sentence follows, with 3 the plural one.
    QString q = QStringLiteral("Excluir o entregador %1 - %2?").arg(c.codigo, 6, 10, QLatin1Char('0')).arg(c.nome.trimmed());
    if (orders == 1)
        q += QStringLiteral("\r\n1 pedido em aberto ficará sem entregador.");
    else if (orders > 1)
        q += QStringLiteral("\r\n%1 pedidos em aberto ficarão sem entregador.").arg(orders);
    return q;
}

StatementList statements()
{
    StatementList out = registerTable().statements();
    out.push_back({QStringLiteral("couriers: by name"), kByName});
    out.push_back({QStringLiteral("couriers: open orders of a courier"), kOpenOrders});
    return out;
}

const statementregistry::Entry kStatements{"couriers", &statements};

} // namespace couriers

namespace districts {

namespace {

const QString kName = QStringLiteral("BAIRRO");
const QString kAll = QStringLiteral("SELECT ID, BAIRRO, TAXA FROM ENTREGA ORDER BY BAIRRO, ID");
// ENTREGA is here a column of the order that holds the district's ID; in the query above it is the
// district table itself.
const QString kOpenOrders = QStringLiteral("SELECT COUNT(*) FROM DELIVERE WHERE ENTREGA = :ID");

SaveRules<District> makeSaveRules()
{
    SaveRules<District> rules;
    // A name already stored leads to that district's row rather than to a refusal, unlike a
    // courier's code.
    rules.code.keyNamesRow = true;
    rules.code.takenMessage = [](const fb::Value& name) { return addedMeanwhileMessage(name.toString()); };
    rules.refusal = [](const District& d) -> std::pair<QString, QString> {
        if (d.bairro.isEmpty())
            return {kNameMissing, kName};
        if (d.taxa < Currency())
            return {kFeeRefused, QStringLiteral("TAXA")};
        return {};
    };
    // The open orders of the district add its new fee in the same transaction.
    rules.alongside = [](fb::Transaction& t, const std::optional<District>& before, const District& stored) {
        // A new district has no earlier row, and a save that leaves the fee alone leaves the
        // totals right. A fee going from 5,00 to 6,00 stores them again.
        if (before && before->taxa != stored.taxa)
            deliveries::storeTotalsOfDistrict(t, stored.id);
    };
    return rules;
}

} // namespace

const RegisterTable<District>& registerTable()
{
    static const RegisterTable<District> s({QStringLiteral("districts"), QStringLiteral("ENTREGA"), kName, {kName},
                                            {{kName}}, QStringLiteral("O bairro %1 não está mais no cadastro.")},
                                           &District::id,
                                           {column("BAIRRO", &District::bairro), column("TAXA", &District::taxa)});
    return s;
}

const SaveRules<District>& saveRules()
{
    static const SaveRules<District> rules = makeSaveRules();
    return rules;
}

QString storedName(const QString& typed)
{
    // Upper-casing comes before the cut because it can lengthen a text (ß becomes SS). The second
    // trim drops a blank the cut leaves at the end: with a column of 7, "Jardim Sul" becomes
    // "JARDIM " and then "JARDIM".
    return typed.trimmed().toUpper().left(registerTable().length(kName)).trimmed();
}

QString addedMeanwhileMessage(const QString& name)
{
    return QStringLiteral("O bairro %1 acaba de ser cadastrado em outro terminal. Confirme de novo para gravar a taxa.")
        .arg(name.trimmed());
}

FeeEntry readFee(const QString& typed)
{
    // Checked before parsing so that an empty field gets its own message. A typed 0 passes and -1
    // is refused; the answer carries either a fee or a refusal, never both.
    if (typed.trimmed().isEmpty())
        return {std::nullopt, kFeeMissing};
    const std::optional<Currency> fee = Currency::parse(typed);
    if (!fee || *fee < Currency())
        return {std::nullopt, kFeeRefused};
    return {fee, {}};
}

std::vector<District> all(fb::Connection& db)
{
    std::vector<District> out;
    // The fields are filled by position, so they must follow the SELECT's order: ID, BAIRRO, TAXA.
    for (const fb::Row& r : db.query(kAll))
        out.push_back({r.at(0).toLongLong(), r.at(1).toString().trimmed(), r.at(2).toCurrency()});
    return out;
}

SaveResult save(fb::Connection& db, const std::optional<District>& shown, District edited)
{
    edited.bairro = storedName(edited.bairro);
    const Saved<District> s = registerTable().save(db, shown, edited, false, saveRules());
    return {s.refusal, s.column, s.row};
}

District save(fb::Connection& db, const QString& name, Currency fee)
{
    // With no shown row and ID 0, the name alone decides between a stored district and a new one.
    const SaveResult r = save(db, std::nullopt, {0, name, fee});
    if (!r.ok())
        throw fb::Error(r.refusal);
    return r.saved;
}

int openOrders(fb::Connection& db, qint64 id)
{
    return db.queryFirst(kOpenOrders, {{QStringLiteral("ID"), id}})->at(0).toInt();
}

void remove(fb::Connection& db, const District& district)
{
    // Its open orders no longer count its fee, from the same transaction on.
    registerwait::write(db, [&](fb::Transaction& t) {
        // The delete goes first, so that the totals are stored when the fee is already gone. If
        // the row is stale, the exception leaves before any total is touched.
        registerTable().remove(t, district);
        deliveries::storeTotalsOfDistrict(t, district.id);
    }, registerTable().engine().lockedMessage(district.bairro));
}

QString deleteQuestion(const District& d, int orders)
{
    QString q = QStringLiteral("Excluir o bairro %1?").arg(d.bairro);
    if (orders == 1)
        q += QStringLiteral("\r\n1 pedido em aberto ficará sem local de entrega.");
    else if (orders > 1)
        q += QStringLiteral("\r\n%1 pedidos em aberto ficarão sem local de entrega.").arg(orders);
    return q;
}

StatementList statements()
{
    StatementList out = registerTable().statements();
    out.push_back({QStringLiteral("districts: every district"), kAll});
    out.push_back({QStringLiteral("districts: open orders of a district"), kOpenOrders});
    return out;
}

const statementregistry::Entry kStatements{"districts", &statements};

} // namespace districts
