#include "finance/CostCentres.h"

#include "foundation/RegisterKit.h"
#include "platform/firebird/Connection.h"

namespace costcentres {

namespace {

const QString kList = QStringLiteral("SELECT ID, CODIGO, NOME FROM CENTROCUSTO ORDER BY CODIGO");
const QString kHighest = QStringLiteral("SELECT FIRST 1 CODIGO FROM CENTROCUSTO ORDER BY CODIGO DESC");
const QString kByCode = QStringLiteral("SELECT FIRST 1 ID FROM CENTROCUSTO WHERE CODIGO = :CODIGO");
const QString kInsert = QStringLiteral(
    "INSERT INTO CENTROCUSTO (ID, CODIGO, NOME) VALUES (GEN_ID(CENTROCUSTO, 1), :CODIGO, :NOME)");
const QString kRename = QStringLiteral("UPDATE CENTROCUSTO SET NOME = :NOME WHERE ID = :ID");
const QString kDelete = QStringLiteral("DELETE FROM CENTROCUSTO WHERE CODIGO = :CODIGO");

int highestPlusOne(fb::Transaction& t)
{
    const auto r = t.queryFirst(kHighest);
    return r && !r->at(0).isNull() ? r->at(0).toInt() + 1 : 1;
}

QString heldMessage(int codigo)
{
    return QStringLiteral("O centro de custo %1 está sendo alterado em outro terminal, que não o liberou a tempo. "
                          "Nada foi gravado; tente de novo em instantes.")
        .arg(codigo);
}

} // namespace

std::vector<CostCentre> list(fb::Connection& main)
{
    std::vector<CostCentre> out;
    for (const fb::Row& r : main.query(kList))
        out.push_back({r.at(0).toLongLong(), r.at(1).toInt(), r.at(2).toString().trimmed()});
    return out;
}

int proposeCode(fb::Connection& main)
{
    int code = 1;
    main.inTransaction([&](fb::Transaction& t) { code = highestPlusOne(t); });
    return code;
}

int insertNext(fb::Connection& main, const QString& nome)
{
    int code = 0;
    main.inTransaction(
        [&](fb::Transaction& t) {
            code = highestPlusOne(t);
            t.execute(kInsert, {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), nome.trimmed()}});
        },
        fb::Retry::ConflictsAndTakenCodes);
    return code;
}

Saved save(fb::Connection& main, int codigo, const QString& nome)
{
    Saved saved = Saved::Inserted;
    // A code typed while another terminal stores it: the second pass finds
    // that row and renames it, as a typed existing code does.
    registerwait::write(
        main,
        [&](fb::Transaction& t) {
            const auto row = t.queryFirst(kByCode, {{QStringLiteral("CODIGO"), codigo}});
            if (row) {
                t.execute(kRename, {{QStringLiteral("NOME"), nome.trimmed()}, {QStringLiteral("ID"), row->at(0).toLongLong()}});
                saved = Saved::Renamed;
            } else {
                t.execute(kInsert, {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("NOME"), nome.trimmed()}});
                saved = Saved::Inserted;
            }
        },
        heldMessage(codigo), fb::Retry::ConflictsAndTakenCodes);
    return saved;
}

int remove(fb::Connection& main, int codigo)
{
    int touched = 0;
    registerwait::write(
        main, [&](fb::Transaction& t) { touched = t.execute(kDelete, {{QStringLiteral("CODIGO"), codigo}}); },
        heldMessage(codigo));
    return touched;
}

std::optional<int> codeOf(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

StatementList statements()
{
    return {{QStringLiteral("cost centres: list"), kList},
            {QStringLiteral("cost centres: highest code"), kHighest},
            {QStringLiteral("cost centres: by code"), kByCode},
            {QStringLiteral("cost centres: insert"), kInsert},
            {QStringLiteral("cost centres: rename"), kRename},
            {QStringLiteral("cost centres: delete"), kDelete}};
}

const statementregistry::Entry kStatements{"cost centres", &statements};

} // namespace costcentres
