/*
 * Asks for a first and a last register and reports the expenses between them. The base class
 * creates both fields through addRegisterRange; gerar reads them back as one Range, which then
 * drives the query and the layout alike. An unreadable range ends gerar before any query.
 */
#include "reports/UnitRelDesp.h"

#include "reports/ExpensesReport.h"
#include "reports/RegisterRangeFields.h"
#include "store/Session.h"

#include <QLineEdit>
#include <QPushButton>

#include <tuple>

void TFormRelDesp::run(const WindowContext& ctx, QWidget* parent)
{
    TFormRelDesp form(ctx, parent);
    form.exec();
}

// These texts are matched to the members of ListingForm::Texts by position, not by name, so
// reordering that struct or dropping an entry here would shift captions into the wrong places.
TFormRelDesp::TFormRelDesp(const WindowContext& ctx, QWidget* parent)
    : ListingForm({QStringLiteral("FormRelDesp"), QStringLiteral("Relatório de despesas"),
                   QStringLiteral("RELATÓRIO DE DESPESAS"),
                   QStringLiteral("Informe o intervalo de caixas que deseja incluir no relatório."),
                   QStringLiteral("GERAR RELATÓRIO"), QStringLiteral("BtGerar"), QStringLiteral("BtVoltar"),
                   QStringLiteral("Gera o relatório das despesas entre os caixas informados.")},
                  parent),
      m_ctx(ctx)
{
    // A number too long for a register is kept as typed and refused on "GERAR RELATÓRIO".
    std::tie(m_inicial, m_final) = addRegisterRange(m_ctx.main, m_ctx.session.terminal);
    resize(600, 200);
}

void TFormRelDesp::gerar()
{
    const std::optional<expensesreport::Range> read = readRegisterRange(*this, m_inicial, m_final);
    if (!read)
        return;
    // Unwrapped into a plain value so that both closures below can copy a Range instead of an
    // optional.
    const expensesreport::Range range = *read;

    listing::Run<std::vector<expensesreport::Expense>> run;
    run.noDataSentence = QStringLiteral("Nenhuma despesa foi encontrada para os caixas informados.");
    run.failure = QStringLiteral("Não foi possível gerar o relatório de despesas.");
    run.formats = {report::ExportFormat::Xlsx, report::ExportFormat::Rtf, report::ExportFormat::Text,
                   report::ExportFormat::Pdf};
    run.query = [range](fb::Connection& db) { return expensesreport::read(db, range); };
    // Uses the same copied range as the query, so the limits given to the layout are those the
    // rows were read with, whatever the fields hold by then.
    run.buildWithCompany = [range](const std::vector<expensesreport::Expense>& rows, const QString& company) {
        return expensesreport::layout(company, range, rows);
    };
    // The window stays open for another range.
    runListing(run, m_ctx.main);
}
