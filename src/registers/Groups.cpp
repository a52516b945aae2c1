/*
 * Reads, checks and stores product groups in TIPOS and keeps the products that carry a group's
 * code in step with it. The generic register table does the storing; save() supplies the rules of
 * this register: the message for a taken code, the refusals, and the product update that runs
 * alongside. saveRecord() converts window records to groups and back around save(). The SQL texts
 * are also listed by name in statements().
 */
#include "registers/Groups.h"

#include "platform/firebird/Connection.h"

namespace groups {

namespace {

const QString kProductCount = QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CLASSE = :CLASSE");
const QString kMoveProducts = QStringLiteral("UPDATE PRODUTOS SET CLASSE = :NOVO WHERE CLASSE = :ANTIGO");
const QString kAll = QStringLiteral("SELECT ID, CODIGO, NOME FROM TIPOS WHERE CODIGO IS NOT NULL ORDER BY CODIGO");

const QString kCode = QStringLiteral("CODIGO");
constexpr int kNameLength = 20;

} // namespace

const RegisterTable<Group>& registerTable()
{
    // Built at the first call and shared from then on.
    static const RegisterTable<Group> s({QStringLiteral("groups"), QStringLiteral("TIPOS"), kCode,
                                         {kCode, QStringLiteral("NOME")},
                                         {{kCode}},
                                         QStringLiteral("O grupo/família %1 não está mais no cadastro.")},
                                        &Group::id, {column("CODIGO", &Group::codigo), column("NOME", &Group::nome)});
    return s;
}

QString storedName(const QString& typed)
{
    // Upper-casing comes before the cut because it can lengthen a text: ß turns into SS.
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
    // From 3 to 7 with 5 products, the second line reads "5 produtos deste grupo/família passam
    // para o código 7." The verb is chosen with the count, and 0 takes the plural.
    const QString who = products == 1 ? QStringLiteral("1 produto deste grupo/família passa")
                                      : QStringLiteral("%1 produtos deste grupo/família passam").arg(products);
    return QStringLiteral("Mudar o código do grupo/família de %1 para %2?\r\n%3 para o código %2.").arg(from).arg(to).arg(who);
}

int nextCode(fb::Connection& db)
{
    return registerTable().engine().nextCode(db);
}

std::optional<Group> byCode(fb::Connection& db, int code)
{
    return registerTable().byCode(db, code);
}

int productCount(fb::Connection& db, int code)
{
    // COUNT(*) gives one row even when no product matches, so the result is read without testing
    // for a row.
    return db.queryFirst(kProductCount, {{QStringLiteral("CLASSE"), code}})->at(0).toInt();
}

std::vector<Group> all(fb::Connection& db)
{
    std::vector<Group> out;
    for (const fb::Row& r : db.query(kAll))
        out.push_back({r.at(0).toLongLong(), r.at(1).toInt(), r.at(2).toString().trimmed()});
    return out;
}

SaveResult save(fb::Connection& db, const Save& request)
{
    Group g = request.edited;
    // Normalised before the rules run, so a name of blanks only is caught as empty.
    g.nome = storedName(g.nome);
    int moved = 0;
    SaveRules<Group> rules;
    rules.code.takenMessage = [](const fb::Value& code) { return codeTakenMessage(code.toInt()); };
    rules.refusal = [](const Group& r) -> std::pair<QString, QString> {
        // With both fields wrong, the code is the one reported.
        if (r.codigo <= 0)
            return {kCodeRefused, kCode};
        if (r.nome.isEmpty())
            return {kNameMissing, QStringLiteral("NOME")};
        return {};
    };
    // The products of a group follow its new code in the same transaction.
    rules.alongside = [&moved](fb::Transaction& t, const std::optional<Group>& before, const Group& stored) {
        // The count belongs to the latest run of this lambda; a new group has no earlier code and
        // moves no products.
        moved = 0;
        if (before && stored.codigo != before->codigo)
            moved = t.execute(kMoveProducts,
                              {{QStringLiteral("NOVO"), stored.codigo}, {QStringLiteral("ANTIGO"), before->codigo}});
    };
    const Saved<Group> s = registerTable().save(db, request.stored, g, request.proposedCode, rules);
    return {s.refusal, s.row, s.saved() ? moved : 0};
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
    // Id 0 marks a record not yet inserted, which leaves stored empty and makes save() treat it as
    // new.
    if (before.id != 0)
        request.stored = groupOf(before);
    request.edited = groupOf(after);
    // The id comes from the record as read, whatever the edited one carries.
    request.edited.id = before.id;
    request.proposedCode = origin == registerwindow::CodeOrigin::Proposed;
    const SaveResult r = save(db, request);
    return {r.refusal, r.refusal == kNameMissing ? QStringLiteral("NOME") : kCode, recordOf(r.saved)};
}

StatementList statements()
{
    StatementList out = registerTable().statements();
    out.push_back({QStringLiteral("groups: products of a group"), kProductCount});
    out.push_back({QStringLiteral("groups: products follow a new code"), kMoveProducts});
    out.push_back({QStringLiteral("groups: every group"), kAll});
    return out;
}

// Statics of one file are constructed top to bottom, so the SQL strings above exist before this
// entry.
const statementregistry::Entry kStatements{"groups", &statements};

} // namespace groups
