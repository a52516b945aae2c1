#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;
struct WindowContext;
namespace fb {
class Connection;
}
namespace report {
class Report;
}

// The quote as the quote window left it in the database, printed as the
// 40-column text in the viewer or as the A4 quote form in the report preview.
// The quote window writes its header before it prints; printing only reads.
// Failures show " Erro ao gerar relatorio " (a database error its own text too).
void printQuoteMini(const WindowContext& ctx, int quoteId, QWidget* parent);
void printQuoteA4(const WindowContext& ctx, int quoteId, bool production, QWidget* parent);

namespace quoteprint {

// Where a printout is made: the quote entry's own print, or the reprint of a
// stored quote from the quote maintenance (wider names and quantities, the
// maintenance's report heading).
enum class Layout { Entry, Reprint };

// One quote line with what its product says about promotions and grid titles.
struct Line {
    QString codigo;
    QString nome;
    Currency quantidade;
    Currency valor;
    QString grade;        // ORCAITEM.GRADE: "col,row,qty:" entries
    QString gradeColumns; // PRODUTOS.GRADECOL of the line's product
    QString gradeRows;    // PRODUTOS.GRADEROW
    // The product's quantity promotion (PRODUTOS.ATIVAPROM = "S").
    bool promotion = false;
    QString productName;
    Currency listPrice;  // PRODUTOS.VALOR
    Currency promoPrice; // PRODUTOS.VLRPROM
    Currency promoFrom;  // PRODUTOS.QUANTPROM
};

struct Customer {
    QString codigo = QStringLiteral("1");
    QString nome = QStringLiteral("Consumidor");
    QString endereco, bairro, cidade, estado, cep, cnpj, estadual, fone, email;
};

struct Quote {
    std::int64_t id = 0;
    std::int64_t discountPercent = 0; // ORCAPED.DESCONTO as a whole number
    QString prazo;                    // the payment-form entry, "01-DINHEIRO"
    QString nparcela;                 // "AV", "01" .. "12"
    QString parcela;                  // the stored plan: 22-character cells
    QString observacao;
    QString sellerName;
    Customer customer;
    std::vector<Line> lines;
};

struct Company {
    QString name, address, city, state, cnpj;
};

// The totals the quote window shows: subtotal of the lines (each rounded to
// cents), the percentage discount, the promotions reached and the total.
struct Totals {
    Currency subtotal;
    Currency percentDiscount;
    Currency quantity; // the lines' quantities summed
    struct Promotion {
        QString nome;
        Currency reduction;
    };
    std::vector<Promotion> promotions; // products whose quantity reached their threshold
    // The percentage and the promotions together, as the window's "Desconto".
    Currency discount() const { return subtotal - total(); }
    Currency total() const;
};
Totals totalsOf(const Quote& q);

// One instalment of the stored plan.
struct Instalment {
    QString due; // as stored, dd/mm/yy
    Currency amount;
};
// The cells of ORCAPED.PARCELA; a cash quote ("AV") is one instalment of
// `cashTotal` due `today`.
std::vector<Instalment> instalmentsOf(const Quote& q, Currency cashTotal, const QDate& today);

// The 40-column text quote, lines in order.
QStringList miniText(const Quote& q, const Company& company, const QDateTime& now, Layout layout = Layout::Entry);

// The "#" lines of a grid line's size and colour table: only the columns and
// rows that hold a quantity, with their titles. Empty for an empty cell list.
QStringList gridMatrix(const QString& grade, const QString& gradeColumns, const QString& gradeRows);

// The A4 quote's body: per line its 80-character text (70 without prices in
// production), its grid table and the separator.
QStringList a4Body(const Quote& q, bool production, Layout layout = Layout::Entry);

// "Par:A-dd/mm/yy R$ 0.00| Par:B-…", two instalments a line.
QStringList instalmentSummary(const std::vector<Instalment>& plan);

// The A4 quote form (TFormImpOrca), ready to render.
std::unique_ptr<report::Report> a4Report(const Quote& q, const QString& companyName, bool production,
                                         const QDate& today, Layout layout = Layout::Entry);

// Reads quote `id` with its lines, their products, its customer and seller.
// Throws fb::Error; a quote that does not exist throws too.
Quote readQuote(fb::Connection& main, std::int64_t id);

StatementList statements();

} // namespace quoteprint
