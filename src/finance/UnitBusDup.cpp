/*
 * Searches the receivable titles and hands back the number of the one chosen. pickReceivable runs
 * the window modally; Filtrar turns the checked choices into a search kind and a status, checks
 * the text and runs the matching query under guarded. The titles found pass through showRows,
 * which makes them into text cells for the base class, where the numbers are kept for picked.
 */
#include "finance/UnitBusDup.h"

#include "finance/TitleListText.h"
#include "kit/UnitBiblioteca.h"
#include "kit/WindowContext.h"
#include "platform/widgets/RowGrid.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QTableView>

using namespace receivablelookups;

// The result of exec is not looked at: the number is read while the form still exists, however it
// was closed.
std::optional<QString> pickReceivable(const WindowContext& ctx, QWidget* parent)
{
    TFormBusDup form(ctx, parent);
    form.exec();
    return form.picked();
}

// The filter choices must stay in the order of SearchBy's values, as their positions are cast to
// it. Column 2, NOME, takes the spare width. The context is held by reference and has to outlive
// the window.
TFormBusDup::TFormBusDup(const WindowContext& ctx, QWidget* parent)
    : TitleSearchDialog({"FormBusDup",
                         {QStringLiteral("0-Duplicata"), QStringLiteral("1-Cod. Cliente"),
                          QStringLiteral("2-Nome do cliente")},
                         50,
                         {QStringLiteral("DUPLICATA"), QStringLiteral("CODIGO"), QStringLiteral("NOME"),
                          QStringLiteral("EMISSAO"), QStringLiteral("VENCIMENTO"), QStringLiteral("BAIXA"),
                          QStringLiteral("VALOR"), QStringLiteral("JUROS")},
                         2,
                         QSize(860, 520)},
                        parent),
      m_ctx(ctx)
{
}

void TFormBusDup::Filtrar()
{
    const auto by = SearchBy(m_filterType->checkedId());
    const auto status = SearchStatus(m_status->checkedId());
    QString text;
    // A refused text leaves the earlier list on screen.
    if (!readSearchText(text))
        return;
    // An empty code is no customer's: it is refused with the letters.
    const std::optional<int> code = text.isEmpty() ? std::nullopt : typedCustomerCode(text);
    // Only a search by customer code needs a code, so letters are fine for the other kinds. The
    // list is emptied before the refusal, so picked has no title from an earlier search to return.
    if (by == SearchBy::CustomerCode && !code) {
        showRows({});
        refuse(Edit1, kCustomerCodeRefusal);
        return;
    }
    std::vector<receivables::Title> rows;
    const bool done = guarded(QStringLiteral("Não foi possível localizar as duplicatas."), [&] {
        switch (by) {
        case SearchBy::Number:
            rows = searchByNumber(m_ctx.main, text, status);
            break;
        case SearchBy::CustomerCode:
            // Dereferenced without a test because the check above has already returned when there
            // is no code.
            rows = searchByCustomer(m_ctx.main, *code, status);
            break;
        case SearchBy::CustomerName:
            rows = searchByName(m_ctx.main, text, status);
            break;
        }
    });
    // If guarded reports failure the list is emptied, so rows of an earlier search do not pass for
    // the answer to this one.
    showRows(done ? std::move(rows) : std::vector<receivables::Title>{});
    if (rowCount() > 0)
        DBGrid1->setFocus(Qt::OtherFocusReason);
}

// Hides the base's method of the same name, hence the qualified call at the end. The cells follow
// the header order, which makes 1, 6 and 7 the code, the value and the interest.
void TFormBusDup::showRows(std::vector<receivables::Title> rows)
{
    QStringList numbers;
    QList<QStringList> cells;
    for (const receivables::Title& r : rows) {
        numbers << r.duplicata;
        cells << QStringList{r.duplicata,
                             QString::number(r.codigo),
                             r.nome,
                             shortTitleDay(r.emissao),
                             shortTitleDay(r.vencimento),
                             shortTitleDay(r.baixa),
                             formatNumber(QStringLiteral("0.00"), r.valor),
                             formatNumber(QStringLiteral("0.00"), r.juros)};
    }
    TitleSearchDialog::showRows(numbers, cells, {1, 6, 7});
}
