/*
 * Keeps the cost centre register: listing, proposing a code, saving and deleting. Saving and code
 * proposals run through the shared RegisterTable, which registerTable describes column by column
 * and saveRules gives its checks and messages. Listing and deleting use statements of their own,
 * the delete inside registerwait::write.
 */
#include "finance/CostCentres.h"

#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"

namespace costcentres {

namespace {

const QString kCode = QStringLiteral("CODIGO");
const QString kList = QStringLiteral("SELECT ID, CODIGO, NOME FROM CENTROCUSTO ORDER BY CODIGO");
const QString kDelete = QStringLiteral("DELETE FROM CENTROCUSTO WHERE CODIGO = :CODIGO");

SaveRules<CostCentre> makeSaveRules()
{
    SaveRules<CostCentre> rules;
    rules.code.keyNamesRow = true;
    rules.code.takenMessage = [](const fb::Value& code) { return addedMeanwhileMessage(code.toInt()); };
    // Returns the message and the column it concerns; an empty pair lets the save go on.
    rules.refusal = [](const CostCentre& c) -> std::pair<QString, QString> {
        if (c.codigo <= 0)
            return {kCodeRefused, kCode};
        return {};
    };
    return rules;
}

QString heldMessage(int codigo)
{
    return registerwait::heldMessage(QStringLiteral("O centro de custo %1").arg(codigo));
}

} // namespace

const RegisterTable<CostCentre>& registerTable()
{
    // Built on the first call and shared by all later ones, so the reference handed out stays
    // good.
    static const RegisterTable<CostCentre> s(
        {QStringLiteral("cost centres"), QStringLiteral("CENTROCUSTO"), kCode, {kCode, QStringLiteral("NOME")},
         {{kCode}}, QStringLiteral("O centro de custo %1 não está mais no cadastro.")},
        &CostCentre::id, {column("CODIGO", &CostCentre::codigo), column("NOME", &CostCentre::nome)});
    return s;
}

const SaveRules<CostCentre>& saveRules()
{
    static const SaveRules<CostCentre> rules = makeSaveRules();
    return rules;
}

QString addedMeanwhileMessage(int code)
{
    return QStringLiteral("O centro de custo %1 acaba de ser cadastrado em outro terminal. Confirme de novo para "
                          "gravar o nome.")
        .arg(code);
}

std::vector<CostCentre> list(fb::Connection& main)
{
    std::vector<CostCentre> out;
    for (const fb::Row& r : main.query(kList))
        out.push_back({r.at(0).toLongLong(), r.at(1).toInt(), r.at(2).toString().trimmed()});
    return out;
}

int proposeCode(fb::Connection& main)
{
    return registerTable().engine().nextCode(main);
}

SaveResult save(fb::Connection& main, const std::optional<CostCentre>& shown, CostCentre edited, bool proposedCode)
{
    // Trimmed before the table sees it, so blanks around a name neither count as a change nor get
    // stored.
    edited.nome = edited.nome.trimmed();
    // With a proposed code the cost centre shown before is withheld, so that the entry is not
    // saved over it.
    const Saved<CostCentre> s = registerTable().save(main, proposedCode ? std::nullopt : shown, edited, proposedCode,
                                                     saveRules());
    return {s.refusal, s.column, s.row};
}

int remove(fb::Connection& main, int codigo)
{
    // Assigned, not added to, so the count is that of the last run should the write call the
    // lambda again.
    int touched = 0;
    registerwait::write(
        main, [&](fb::Transaction& t) { touched = t.execute(kDelete, {{kCode, codigo}}); }, heldMessage(codigo));
    return touched;
}

std::optional<int> codeOf(const QString& text)
{
    bool ok = false;
    // " 12 " gives 12; an empty text, "0", "-3" and "12a" give nothing, as does a number too large
    // for an int.
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

StatementList statements()
{
    // Starts from the statements the table generates, then adds the two written here.
    StatementList out = registerTable().statements();
    out.push_back({QStringLiteral("cost centres: list"), kList});
    out.push_back({QStringLiteral("cost centres: delete by code"), kDelete});
    return out;
}

const statementregistry::Entry kStatements{"cost centres", &statements};

} // namespace costcentres
