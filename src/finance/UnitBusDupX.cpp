/*
 * Searches the payable titles and hands back the number of the one chosen. Filtrar reads the
 * checked choices and the text, insists on a number when the search is by supplier code, and runs
 * one of three queries under guarded. showRows then turns the titles into cells and passes them to
 * the base class, whose list of numbers answers picked once the modal window has closed.
 */
#include "finance/UnitBusDupX.h"

#include "finance/TitleListText.h"
#include "kit/UnitBiblioteca.h"
#include "kit/WindowContext.h"
#include "platform/widgets/RowGrid.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using payables::SearchBy;
using payables::SearchStatus;

// Gives nothing only if the list is empty at closing; with titles listed, leaving without choosing
// still returns the current row's number.
std::optional<QString> pickPayable(const WindowContext& ctx, QWidget* parent)
{
    TFormBusDupX form(ctx, parent);
    form.exec();
    return form.picked();
}

// The three choices have to follow the order of SearchBy's values, and the six headers the order
// of the cells in showRows. `ctx` is kept as a reference, so it must live as long as the window.
TFormBusDupX::TFormBusDupX(const WindowContext& ctx, QWidget* parent)
    : TitleSearchDialog({"FormBusDupX",
                         {QStringLiteral("0-Duplicata"), QStringLiteral("1-Cod. Fornecedor"),
                          QStringLiteral("2-Nome do Fornecedor")},
                         payables::kNameLength,
                         {QStringLiteral("DUPLICATA"), QStringLiteral("CODIGO"), QStringLiteral("NOME"),
                          QStringLiteral("EMISSAO"), QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR")},
                         2,
                         QSize(820, 500)},
                        parent),
      m_ctx(ctx)
{
    // Set after the base constructor, which gives every title search the same text, "Localiza
    // Duplicatas".
    caption()->setText(QStringLiteral("Contas a Pagar"));
}

void TFormBusDupX::Filtrar()
{
    const auto by = SearchBy(m_filterType->checkedId());
    const auto status = SearchStatus(m_status->checkedId());
    QString text;
    if (!readSearchText(text))
        return;
    bool isCode = false;
    // Tried for every kind of search, but the result matters only for a supplier code. "12" gives
    // 12; an empty text or "12a" leaves isCode false and is turned away below.
    const qlonglong code = text.toLongLong(&isCode);
    if (by == SearchBy::SupplierCode && !isCode) {
        // Emptied before the message, so no title of an earlier search can be picked after it.
        showRows({});
        ShowMessageDialog(QStringLiteral("|     Informar um dado valido...      |"), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), this);
        Edit1->setFocus();
        return;
    }
    std::vector<payables::Title> rows;
    const bool done = guarded(QStringLiteral("Não foi possível localizar as duplicatas."), [&] {
        switch (by) {
        case SearchBy::Number:
            rows = payables::searchByNumber(m_ctx.main, text, status);
            break;
        case SearchBy::SupplierCode:
            rows = payables::searchBySupplier(m_ctx.main, code, status);
            break;
        case SearchBy::SupplierName:
            rows = payables::searchByName(m_ctx.main, text, status);
            break;
        }
    });
    // A failed query shows an empty list too, in place of the earlier rows.
    showRows(done ? rows : std::vector<payables::Title>{});
    // With titles found the focus moves to the grid, where Enter closes the window on the current
    // row; with none it is not moved.
    if (rowCount() > 0)
        DBGrid1->setFocus(Qt::OtherFocusReason);
}

// A title's code and value can be absent, and then give an empty cell where a zero would read as
// real data. Columns 1 and 5, the code and the value, are set to the right.
void TFormBusDupX::showRows(const std::vector<payables::Title>& rows)
{
    QStringList numbers;
    QList<QStringList> cells;
    for (const payables::Title& r : rows) {
        numbers << r.duplicata;
        cells << QStringList{r.duplicata,
                             r.codigo ? QString::number(*r.codigo) : QString(),
                             r.nome,
                             shortTitleDay(r.emissao),
                             shortTitleDay(r.vencimento),
                             r.valor ? formatNumber(QStringLiteral("0.00"), *r.valor) : QString()};
    }
    TitleSearchDialog::showRows(numbers, cells, {1, 5});
}
