/*
 * Collects a period and an optional product code, then previews the goods returned in that period.
 * gerar() refuses a bad code, puts both filters in their final form and copies them into one
 * ReturnedGoodsFilter. From that copy it gives runListing two closures: one queries the rows, the
 * other has TFormDevQui build the report. Rows and report header thus describe the same filters.
 */
#include "pos/UnitRelMDev.h"

#include "kit/FieldRules.h"
#include "kit/ReportHouse.h"
#include "kit/uMensagem.h"
#include "pos/ItemCode.h"
#include "pos/UnitDevQui.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* label(const QString& text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

// The statement and the parameter list turn on the same flag, so CODIGO_PRODUTO is bound just when
// the statement was asked for one product. A code made of blanks counts as empty.
report::Table queryReturnedGoods(fb::Connection& main, const ReturnedGoodsFilter& filter)
{
    const bool oneProduct = !filter.codigo.trimmed().isEmpty();
    fb::Params params = {{QStringLiteral("DATA_INICIAL"), filter.inicio}, {QStringLiteral("DATA_FINAL"), filter.fim}};
    if (oneProduct)
        params.push_back({QStringLiteral("CODIGO_PRODUTO"), filter.codigo.trimmed()});
    return houseQuery(main, returnedGoodsStatement(oneProduct), params);
}

TFormRelMDev::TFormRelMDev(const WindowContext& ctx, QWidget* parent)
    : ListingForm({QStringLiteral("FormRelMDev"), QStringLiteral("Relatório de mercadorias devolvidas"),
                          QStringLiteral("MERCADORIAS DEVOLVIDAS"), QString()},
                         parent),
      m_ctx(ctx)
{
    auto* codigoCaption = label(QStringLiteral("Código do produto"), QStringLiteral("LabelCodigo"), content());
    m_codigo = new QLineEdit(content());
    m_codigo->setObjectName(QStringLiteral("EditCodigo"));
    fieldrules::makeTextField(m_codigo, 14);
    codigoCaption->setBuddy(m_codigo);
    fields()->addWidget(codigoCaption);
    fields()->addWidget(m_codigo);
    fields()->addWidget(
        label(QStringLiteral("Deixe em branco para todos os produtos"), QStringLiteral("LabelDica"), content()));
    fields()->addSpacing(6);
    const QDate today = QDate::currentDate();
    // On 31 March the period starts as 1 March to 31 March.
    m_periodo = addDateRange(today.addDays(-30), today);
    resize(460, 260);
}

// Gives the raw field contents: unlike gerar(), it neither orders the dates nor normalises the
// code.
ReturnedGoodsFilter TFormRelMDev::filter() const
{
    return {m_periodo.from->date(), m_periodo.to->date(), m_codigo->text()};
}

void TFormRelMDev::gerar()
{
    if (const QString refusal = fieldrules::refusal(m_codigo, QStringLiteral("Código")); !refusal.isEmpty()) {
        refuse(m_codigo, refusal);
        return;
    }
    const auto [inicio, fim] = orderedDates(m_periodo);
    // Return entries carry the code as the billing screen looked it up:
    // whole numbers with at least six digits. Typing 45 finds product 000045.
    const QString codigo = itemcode::normalizeCode(m_codigo->text());
    // Written back so that the operator sees the code the report is really filtered by.
    m_codigo->setText(codigo);

    const ReturnedGoodsFilter f{inicio, fim, codigo};
    // build holds this pointer and f by reference, so the run has to finish before gerar()
    // returns.
    std::unique_ptr<TFormDevQui> devQui;
    listing::Run<report::Table> run;
    run.query = [f](fb::Connection& db) { return queryReturnedGoods(db, f); };
    run.build = [this, &devQui, &f](report::Table&) {
        devQui = std::make_unique<TFormDevQui>(m_ctx.main);
        devQui->ConfigurarPeriodo(f.inicio, f.fim);
        devQui->ConfigurarProduto(f.codigo);
        return devQui->takeReport();
    };
    run.noDataSentence = QStringLiteral("Nenhuma devolução foi encontrada para os filtros informados.");
    run.failure = QStringLiteral("Não foi possível gerar o relatório de devoluções.");
    runListing(run, m_ctx.main);
}
