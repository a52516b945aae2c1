#include "registers/Groups.h"

#include "platform/firebird/Connection.h"

namespace groups {

namespace {

const QString kNextCode = QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM TIPOS");
const QString kOtherWithCode = QStringLiteral("SELECT FIRST 1 ID FROM TIPOS WHERE CODIGO = :CODIGO AND ID <> :ID");
const QString kProductCount = QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CLASSE = :CLASSE");
const QString kMoveProducts = QStringLiteral("UPDATE PRODUTOS SET CLASSE = :NOVO WHERE CLASSE = :ANTIGO");
const QString kAll = QStringLiteral("SELECT ID, CODIGO, NOME FROM TIPOS WHERE CODIGO IS NOT NULL ORDER BY CODIGO");

const QString kCode = QStringLiteral("CODIGO");
constexpr int kNameLength = 20;

bool codeTaken(fb::Transaction& t, int code, qint64 id)
{
    return t.queryFirst(kOtherWithCode, {{kCode, code}, {QStringLiteral("ID"), id}}).has_value();
}

} // namespace

const RegisterTable<Group>& registerTable()
{
    static const RegisterTable<Group> s({QStringLiteral("groups"), QStringLiteral("TIPOS"), kCode,
                                         {kCode, QStringLiteral("NOME")},
                                         {{kCode}},
                                         QStringLiteral("O grupo/família %1 não está mais no cadastro.")},
                                        &Group::id, {column("CODIGO", &Group::codigo), column("NOME", &Group::nome)});
    return s;
}

QString storedName(const QString& typed)
{
    return typed.trimmed().toUpper().left(kNameLength);
}

std::optional<int> parseCode(const QString& typed)
{
    bool ok = false;
    const int code = typed.trimmed().toInt(&ok);
    if (!ok || code <= 0)
        return std::nullopt;
    return code;
}

QString codeTakenMessage(int code)
{
    return QStringLiteral("O código %1 já pertence a outro grupo/família.").arg(code);
}

QString moveQuestion(int from, int to, int products)
{
    const QString who = products == 1 ? QStringLiteral("1 produto deste grupo/família passa")
                                      : QStringLiteral("%1 produtos deste grupo/família passam").arg(products);
    return QStringLiteral("Mudar o código do grupo/família de %1 para %2?\r\n%3 para o código %2.").arg(from).arg(to).arg(who);
}

int nextCode(fb::Connection& db)
{
    return db.queryFirst(kNextCode)->at(0).toInt();
}

std::optional<Group> byCode(fb::Connection& db, int code)
{
    return registerTable().byCode(db, code);
}

int productCount(fb::Connection& db, int code)
{
    return db.queryFirst(kProductCount, {{QStringLiteral("CLASSE"), code}})->at(0).toInt();
}

std::vector<Group> all(fb::Connection& db)
{
    std::vector<Group> out;
    for (const fb::Row& r : db.query(kAll))
        out.push_back({r.at(0).toLongLong(), r.at(1).toInt(), r.at(2).toString().trimmed()});
    return out;
}

SaveResult save(fb::Transaction& t, const Save& request)
{
    SaveResult result;
    Group g = request.edited;
    g.nome = storedName(g.nome);
    if (g.codigo <= 0)
        return {kCodeRefused, g, 0};
    if (g.nome.isEmpty())
        return {kNameMissing, g, 0};
    if (!request.stored) {
        if (request.proposedCode) {
            g.codigo = registerwait::freeProposedCode(g.codigo, [&] { return t.queryFirst(kNextCode)->at(0).toInt(); },
                                                      [&](int code) { return codeTaken(t, code, 0); });
        } else if (codeTaken(t, g.codigo, 0)) {
            return {codeTakenMessage(g.codigo), g, 0};
        }
        registerTable().insert(t, g);
        return {{}, g, 0};
    }
    const Group& before = *request.stored;
    g.id = before.id;
    if (codeTaken(t, g.codigo, g.id))
        return {codeTakenMessage(g.codigo), g, 0};
    // Unchanged, the row is still written: the save reports what is stored.
    registerTable().engine().update(t, g.id, before.codigo,
                                    {{kCode, g.codigo}, {QStringLiteral("NOME"), g.nome}});
    if (g.codigo != before.codigo)
        result.movedProducts =
            t.execute(kMoveProducts, {{QStringLiteral("NOVO"), g.codigo}, {QStringLiteral("ANTIGO"), before.codigo}});
    result.saved = g;
    return result;
}

SaveResult save(fb::Connection& db, const Save& request)
{
    SaveResult result;
    const fb::Value code = request.stored ? fb::Value(request.stored->codigo) : fb::Value(request.edited.codigo);
    try {
        // A proposed code that another terminal stored first is drawn again.
        registerwait::write(db, [&](fb::Transaction& t) { result = save(t, request); },
                            RegisterEngine::lockedMessage(code),
                            request.proposedCode ? fb::Retry::ConflictsAndTakenCodes : fb::Retry::Conflicts);
    } catch (const fb::Error& e) {
        if (!e.isUniqueViolation())
            throw;
        return {codeTakenMessage(request.edited.codigo), request.edited, 0};
    }
    return result;
}

void remove(fb::Connection& db, const Group& group)
{
    registerTable().remove(db, group);
}

registerwindow::Record recordOf(const Group& group)
{
    return {group.id, {{kCode, group.codigo}, {QStringLiteral("NOME"), group.nome.trimmed()}}};
}

Group groupOf(const registerwindow::Record& record)
{
    return {record.id, record.number(kCode), record.text(QStringLiteral("NOME"))};
}

registerwindow::SaveResult saveRecord(fb::Connection& db, const registerwindow::Record& before,
                                      const registerwindow::Record& after, registerwindow::CodeOrigin origin)
{
    Save request;
    if (before.id != 0)
        request.stored = groupOf(before);
    request.edited = groupOf(after);
    request.edited.id = before.id;
    request.proposedCode = origin == registerwindow::CodeOrigin::Proposed;
    const SaveResult r = save(db, request);
    return {r.refusal, r.refusal == kNameMissing ? QStringLiteral("NOME") : kCode, recordOf(r.saved)};
}

StatementList statements()
{
    StatementList out = registerTable().statements();
    out.push_back({QStringLiteral("groups: next code"), kNextCode});
    out.push_back({QStringLiteral("groups: another group with the code"), kOtherWithCode});
    out.push_back({QStringLiteral("groups: products of a group"), kProductCount});
    out.push_back({QStringLiteral("groups: products follow a new code"), kMoveProducts});
    out.push_back({QStringLiteral("groups: every group"), kAll});
    return out;
}

const statementregistry::Entry kStatements{"groups", &statements};

} // namespace groups
