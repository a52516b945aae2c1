/*
 * Writes the new name inside registerwait::write and hands it a second callback that words the
 * refusal.
 */
#include "store/RowRename.h"

#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"

void renameRow(fb::Connection& main, const QString& renameSql, const QString& codeOfIdSql, std::int64_t id,
               const QString& name, const QString& rowNoun)
{
    // Both statements bind this one parameter, so each must call it ID.
    const fb::Param byId{QStringLiteral("ID"), qint64(id)};
    registerwait::write(
        main, [&](fb::Transaction& t) { t.execute(renameSql, {{QStringLiteral("NOME"), name}, byId}); },
        [&] {
            // Read once refused: a read never waits.
            const auto code = main.queryFirst(codeOfIdSql, {byId});
            // With no row, ID 7 and "O cliente" give "O cliente 7".
            const QString shown = code ? code->at(0).toString().trimmed() : QString::number(id);
            return registerwait::heldMessage(rowNoun + u' ' + shown, QStringLiteral("Seu nome não foi alterado"));
        });
}
