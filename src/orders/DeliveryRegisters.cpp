#include "orders/DeliveryRegisters.h"

#include "platform/firebird/Connection.h"

namespace couriers {

namespace {

const QString kCode = QStringLiteral("CODIGO");
const QString kByName = QStringLiteral("SELECT ID, CODIGO, NOME FROM DELICAD ORDER BY NOME, ID");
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
    return db.queryFirst(kOpenOrders, {{QStringLiteral("ID"), id}})->at(0).toInt();
}

namespace {

SaveRules<Courier> makeSaveRules()
{
    SaveRules<Courier> rules;
    rules.code.takenMessage = [](const fb::Value& code) { return codeTakenMessage(code.toInt()); };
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

// Only the columns changed here are written: what another terminal changed in the rest stands.
Saved<Courier> saved(fb::Connection& db, const std::optional<Courier>& stored, Courier c, bool proposedCode)
{
    for (QString* text : {&c.nome, &c.endereco, &c.cidade, &c.estado, &c.fone})
        *text = text->trimmed().toUpper();
    return registerTable().save(db, stored, c, proposedCode, saveRules());
}

} // namespace

SaveResult save(fb::Connection& db, const std::optional<Courier>& stored, Courier c, bool proposedCode)
{
    const Saved<Courier> s = saved(db, stored, std::move(c), proposedCode);
    return {s.refusal, s.row};
}

void remove(fb::Connection& db, const Courier& courier)
{
    registerTable().remove(db, courier);
}

registerwindow::Record recordOf(const Courier& c)
{
    return {c.id,
            {{kCode, c.codigo},
             {QStringLiteral("NOME"), c.nome.trimmed()},
             {QStringLiteral("ENDERECO"), c.endereco.trimmed()},
             {QStringLiteral("CIDADE"), c.cidade.trimmed()},
             {QStringLiteral("ESTADO"), c.estado.trimmed()},
             {QStringLiteral("FONE"), c.fone.trimmed()}}};
}

Courier courierOf(const registerwindow::Record& r)
{
    return {r.id,
            r.number(kCode),
            r.text(QStringLiteral("NOME")),
            r.text(QStringLiteral("ENDERECO")),
            r.text(QStringLiteral("CIDADE")),
            r.text(QStringLiteral("ESTADO")),
            r.text(QStringLiteral("FONE"))};
}

registerwindow::SaveResult saveRecord(fb::Connection& db, const registerwindow::Record& before,
                                      const registerwindow::Record& after, registerwindow::CodeOrigin origin)
{
    std::optional<Courier> stored;
    if (before.id != 0)
        stored = courierOf(before);
    const Saved<Courier> s = saved(db, stored, courierOf(after), origin == registerwindow::CodeOrigin::Proposed);
    return {s.refusal, s.column, recordOf(s.row)};
}

QString deleteQuestion(const Courier& c, int orders)
{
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

const QString kAll = QStringLiteral("SELECT ID, BAIRRO, TAXA FROM ENTREGA ORDER BY BAIRRO, ID");
const QString kByName = QStringLiteral("SELECT FIRST 1 ID FROM ENTREGA WHERE BAIRRO = :BAIRRO ORDER BY ID");
const QString kInsert = QStringLiteral("INSERT INTO ENTREGA (BAIRRO, TAXA) VALUES (:BAIRRO, :TAXA) RETURNING ID");
const QString kUpdate = QStringLiteral("UPDATE ENTREGA SET TAXA = :TAXA WHERE ID = :ID");
const QString kOpenOrders = QStringLiteral("SELECT COUNT(*) FROM DELIVERE WHERE ENTREGA = :ID");
const QString kDelete = QStringLiteral("DELETE FROM ENTREGA WHERE ID = :ID");

constexpr int kNameLength = 20; // ENTREGA.BAIRRO

} // namespace

QString storedName(const QString& typed)
{
    return typed.trimmed().toUpper().left(kNameLength).trimmed();
}

FeeEntry readFee(const QString& typed)
{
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
    for (const fb::Row& r : db.query(kAll))
        out.push_back({r.at(0).toLongLong(), r.at(1).toString().trimmed(), r.at(2).toCurrency()});
    return out;
}

District save(fb::Connection& db, const QString& name, Currency fee)
{
    District d{0, storedName(name), fee};
    db.inTransaction([&](fb::Transaction& t) {
        if (const auto found = t.queryFirst(kByName, {{QStringLiteral("BAIRRO"), d.bairro}})) {
            d.id = found->at(0).toLongLong();
            t.execute(kUpdate, {{QStringLiteral("TAXA"), fee}, {QStringLiteral("ID"), d.id}});
        } else {
            d.id = t.queryFirst(kInsert, {{QStringLiteral("BAIRRO"), d.bairro}, {QStringLiteral("TAXA"), fee}})
                       ->at(0)
                       .toLongLong();
        }
    });
    return d;
}

int openOrders(fb::Connection& db, qint64 id)
{
    return db.queryFirst(kOpenOrders, {{QStringLiteral("ID"), id}})->at(0).toInt();
}

void remove(fb::Connection& db, qint64 id)
{
    db.execute(kDelete, {{QStringLiteral("ID"), id}});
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
    return {{QStringLiteral("districts: every district"), kAll},
            {QStringLiteral("districts: by name"), kByName},
            {QStringLiteral("districts: insert"), kInsert},
            {QStringLiteral("districts: fee"), kUpdate},
            {QStringLiteral("districts: open orders of a district"), kOpenOrders},
            {QStringLiteral("districts: delete"), kDelete}};
}

const statementregistry::Entry kStatements{"districts", &statements};

} // namespace districts
