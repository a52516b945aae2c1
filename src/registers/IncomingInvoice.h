#pragma once

#include "platform/money/Currency.h"
#include "registers/StockMovement.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace fb {
class Connection;
}

// A supplier's invoice posted in one step: its titles become payables (PAGARQ
// and PAGFIC), its lines ledger entries with the products' average cost, cost
// and price brought up to date, and the orders whose lines it posts are removed.
// The invoice lives in its window until then; nothing of it is shared between seats.
namespace incominginvoice {

inline const QString kLineError = QStringLiteral("|      Erro no preenchimento...      |");
inline const QString kTitleError = QStringLiteral("|      Erro no Preenchimento...       |");
inline const QString kTitleTaken = QStringLiteral("|         Titulo com esse numero ja Cadastrado....        |");
inline const QString kOrderTwice = QStringLiteral("Pedido já importado nesta nota.");
inline const QString kPosted = QStringLiteral("Nota fiscal lançada.");
inline const QString kNumberCaption = QStringLiteral("Nota Fiscal N.");
// The field kit's words for a number that is not one.
inline const QString kNumberRefused = QStringLiteral("O valor de %1 não é um número válido.").arg(kNumberCaption);

inline constexpr int kTitleLength = 12;
inline constexpr int kHistoryLength = 50;

struct Line {
    QString code, name;
    Currency quantity, cost, price;
    int order = 0; // the purchase order it was imported from; 0 when typed
    bool operator==(const Line&) const = default;
};

struct Title {
    QString titulo;
    QDate vencimento;
    Currency valor;
    bool operator==(const Title&) const = default;
};

// The question before a title leaves the invoice: the title itself, whom it is
// owed to (`party`, empty while no supplier is given), its due date and value.
QString deleteQuestion(const Title& title, const QString& party);

struct Invoice {
    QString number;             // as typed
    QDate date;
    QString obs;
    std::optional<int> supplier;
    std::vector<Line> lines;
    std::vector<Title> titles;
    std::vector<int> importedOrders; // those with a line here; the posting removes them
};

// Reverses the line at `row`; an order whose last line goes leaves the
// invoice, so the posting keeps it and it may be imported again.
void removeLine(Invoice& invoice, std::size_t row);

// A refusal of the posting, in the user's words; nothing was written.
class Refused : public std::runtime_error {
public:
    explicit Refused(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// "NF:" + the trimmed number + " OBS:" + the observation, cut to the ledger's 50.
QString historyOf(const QString& number, const QString& obs);
// The number as the ledger's NFISCAL keeps it: a whole number above zero, else
// nothing (the window refuses it; the posting refuses it too).
std::optional<qint64> invoiceNumber(const QString& typed);
// An order line's cost with its IPI: CUSTO × (1 + IPI / 100), at four decimals.
Currency costWithIpi(Currency custo, int ipi);
// "Total Custo": the sum of quantity × cost of the lines, each in cents.
Currency totalCost(const std::vector<Line>& lines);
Currency totalOf(const std::vector<Title>& titles);
// The title as it is stored: trimmed, at most 12 characters.
QString titleOf(const QString& typed);

// The average after an entry of q at c: nothing (unchanged) when the stock comes back
// to zero (q + S = 0), else the stock movement's weighted average (a product
// without MEDIO averages against its CUSTO).
std::optional<Currency> averageAfter(const stockmovement::ProductFigures& before, Currency q, Currency c);

struct Imported {
    int order = 0;
    std::optional<int> supplier;
    std::vector<Line> lines; // cost with IPI, the product's current price
};
std::optional<Imported> importOrder(fb::Connection& db, int order);

// Whether a payable with this number exists (any supplier, paid or not).
bool titleTaken(fb::Connection& db, const QString& titulo);

struct Posted {
    int lines = 0, titles = 0;
};
// Everything in one transaction: on any error nothing stays written. Throws
// Refused for a number that is not a whole number, a title stored meanwhile, a
// supplier not registered when there are titles and a product not registered.
// Of the imported orders, only those with a line posted are removed. A
// product or order another terminal holds is waited for; given up,
// RowLockedError names it.
// A commit whose answer was lost is looked up before anything is told; when
// it cannot be, the error says kOutcomeUnknown.
Posted post(fb::Connection& db, const Invoice& invoice);
inline const QString kOutcomeUnknown =
    QStringLiteral("Não foi possível confirmar se a nota fiscal foi lançada; verifique as contas a pagar e o estoque "
                   "dos produtos antes de lançá-la de novo.");

StatementList statements();

} // namespace incominginvoice
