/*
 * Asks for a register number and previews that register's sales. gerar() accepts the number only
 * after three checks, writes it back to the field and gives runListing a query and a report
 * builder that both carry the same number. The report itself is laid out by TFormVenDiaQui.
 */
#include "pos/UnitVenDia.h"

#include "kit/FieldRules.h"
#include "kit/UnitVerCaixa.h"
#include "kit/uMensagem.h"
#include "pos/UnitVenDiaQui.h"
#include "store/Session.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

report::Table queryRegisterSales(fb::Connection& main, int caixa)
{
    return houseQuery(main, registerSalesStatement(), {{QStringLiteral("CAIXA"), caixa}});
}

TFormVenDia::TFormVenDia(const WindowContext& ctx, QWidget* parent)
    : ListingForm({QStringLiteral("FormVenDia"), QStringLiteral("Vendas por caixa"),
                          QStringLiteral("VENDAS POR CAIXA"),
                          QStringLiteral("Selecione o caixa para visualizar as vendas e seus descontos.")},
                         parent),
      m_ctx(ctx)
{
    generateButton()->setToolTip(QStringLiteral("Gera o relatório das vendas do caixa informado."));
    auto* caption = new QLabel(QStringLiteral("Número do caixa"), content());
    auto* row = new QHBoxLayout;
    m_caixa = addRegisterField(row, QStringLiteral("EditCaixa"), QStringLiteral("BtVerCaixa"), m_ctx.main,
                               m_ctx.session.terminal);
    fieldrules::makeDigitsField(m_caixa, 9);
    caption->setBuddy(m_caixa);
    fields()->addWidget(caption);
    fields()->addLayout(row);
    setEnterEnds(m_caixa, EnterEnds::OnGenerate);
    resize(420, 230);
}

void TFormVenDia::gerar()
{
    bool ok = false;
    // Empty text, letters and numbers beyond an int, such as 3000000000, all clear ok and give 0.
    // The flag has to be tested first, because 0 by itself passes the checks below.
    const int caixa = m_caixa->text().trimmed().toInt(&ok);
    const auto warn = [this](const QString& text) { ListingForm::warn(text, m_caixa); };
    if (!ok) {
        warn(QStringLiteral("Informe um número de caixa válido."));
        return;
    }
    if (caixa < 0) {
        warn(QStringLiteral("O número do caixa não pode ser negativo."));
        return;
    }
    // More digits than a register number has are refused, never cut.
    if (const QString refused = fieldrules::refusal(m_caixa, QStringLiteral("Número do caixa")); !refused.isEmpty()) {
        warn(refused);
        return;
    }
    // Done after the checks, which need the text as typed. "007" becomes "7", the number the query
    // uses.
    m_caixa->setText(QString::number(caixa));

    // build fills this local by reference, so it must outlive the run; the number is copied into
    // both closures. takeReport() moves the finished report out and leaves the object behind
    // without one.
    std::unique_ptr<TFormVenDiaQui> qui;
    listing::Run<report::Table> run;
    run.query = [caixa](fb::Connection& db) { return queryRegisterSales(db, caixa); };
    run.build = [this, &qui, caixa](report::Table&) {
        qui = std::make_unique<TFormVenDiaQui>(m_ctx.main);
        qui->ConfigurarCaixa(caixa);
        return qui->takeReport();
    };
    run.noDataSentence = QStringLiteral("Nenhuma venda foi encontrada para o caixa informado.");
    run.failure = QStringLiteral("Não foi possível gerar o relatório de vendas do caixa.");
    runListing(run, m_ctx.main);
}
