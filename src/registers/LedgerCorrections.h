#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// Corrections of the stock ledger under supervision: the rows of one product
// in a period, each one's date, history, entry and exit changed or the row
// deleted, found by its ID. Whatever else a row holds (a sale's number,
// register and terminal) stays as it was.
namespace ledgercorrections {

inline const QString kDone = QStringLiteral("Alteração efetuada com sucesso ! ");
inline const QString kNoRow = QStringLiteral(" Erro na solicitação ");
inline const QString kGone =
    QStringLiteral("Este lançamento não existe mais: foi excluído em outro terminal. Nada foi alterado.");
inline constexpr int kHistoryLength = 50;

struct Line {
    qint64 id = 0;
    QString code;
    std::optional<QDate> date;
    std::optional<int> ccusto;
    QString history;
    std::optional<Currency> entrada, saida;
};

// The question before a row is deleted: its date, its product and its history.
QString deleteQuestion(const Line& line);

// Every row of the product dated in the period, both days included, by date.
std::vector<Line> rows(fb::Connection& db, const QString& code, const QDate& from, const QDate& to);

struct Change {
    QDate date;
    QString history;
    Currency entrada, saida;
};
// False when no such row is left (another terminal deleted it); nothing is written then.
bool change(fb::Connection& db, qint64 id, const QString& code, const Change& to);
bool remove(fb::Connection& db, qint64 id, const QString& code);

StatementList statements();

} // namespace ledgercorrections
