/*
 * Collects the filters of the seller commission report, checks them and starts the listing. The
 * constructor builds the fields and fills the seller list from the database. The chosen rate rule
 * decides whether the percentage field is enabled and whether gerar reads it. gerar stops at the
 * first filter it refuses; otherwise it packs the values into commissions::Filters and gives
 * runListing two callbacks, one that reads the rows and one that lays out the report with
 * TFormComissaoQui.
 */
#include "finance/UnitComissao.h"

#include "finance/Commissions.h"
#include "finance/UnitComissaoQui.h"
#include "kit/FieldRules.h"
#include "kit/ReportHouse.h"
#include "kit/UnitBiblioteca.h"
#include "store/Session.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

struct RateRule {
    QString text;
    int code = 0;
};

// Status line shown while the form waits for its first listing.
const QString kResting = QStringLiteral("Informe os filtros e clique em Gerar relatório.");

// Whole register numbers above 0, as the edits take them; nothing otherwise.
std::optional<int> registerNumber(const QLineEdit* field)
{
    bool ok = false;
    const int n = field->text().trimmed().toInt(&ok);
    // An empty or non-numeric text fails the conversion, and 0 or a negative number fails the
    // range test. " 3 " gives 3, while "0" and "2a" give nothing.
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

} // namespace

void TFormComissao::run(const WindowContext& ctx, QWidget* parent)
{
    TFormComissao form(ctx, parent);
    form.exec();
}

TFormComissao::TFormComissao(const WindowContext& ctx, QWidget* parent)
    : ListingForm({.objectName = QStringLiteral("FormComissao"),
                   .caption = QStringLiteral("Relatório de comissão"),
                   .heading = QStringLiteral("RELATÓRIO DE COMISSÃO DE VENDEDORES"),
                   .instruction = QStringLiteral("Selecione o período, vendedor e regra de comissão."),
                   .generateName = QStringLiteral("BtnGerar"),
                   .backName = QStringLiteral("BtnFechar")},
                  parent),
      m_ctx(ctx)
{
    QGridLayout* g = grid();
    const QDate today = QDate::currentDate();
    const auto picker = [this](const char* name, const QDate& day, const QString& called) {
        auto* d = named(new QDateEdit(day, content()), name);
        d->setAccessibleName(called);
        d->setCalendarPopup(true);
        fieldrules::makeDateEntry(d);
        return d;
    };
    // The default period starts 30 days back and ends today: opened on 31 March, it offers 1 March
    // to 31 March.
    m_period = {picker("DataInicial", today.addDays(-30), QStringLiteral("Data inicial")),
                picker("DataFinal", today, QStringLiteral("Data final"))};
    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(m_period.from, 1);
    auto* until = new QLabel(QStringLiteral("a&té"), content());
    until->setBuddy(m_period.to);
    periodRow->addWidget(until);
    periodRow->addWidget(m_period.to, 1);
    auto* periodCaption = new QLabel(QStringLiteral("&Período da venda"), content());
    periodCaption->setBuddy(m_period.from);
    g->addWidget(periodCaption, 0, 0);
    g->addLayout(periodRow, 0, 1);

    // The list starts with the entry for all sellers, code 0. If the read below fails, that entry
    // is still there and the report can be run for everyone.
    std::vector<commissions::Seller> sellers{{0, commissions::kAllSellers}};
    guarded(QStringLiteral("Não foi possível ler os vendedores."), [&] { sellers = commissions::sellers(ctx.main); });
    m_seller = choiceList("ComboVendedor", sellers);
    addRow(g, 1, 0, QStringLiteral("&Vendedor"), m_seller)->setBuddy(m_seller);

    auto* box = named(new QGroupBox(QStringLiteral(" Caixas "), content()), "GroupCaixas");
    auto* registers = new QHBoxLayout(box);
    const auto registerEnd = [&](const QString& caption, const QString& name, const QString& pickerName) {
        auto* label = new QLabel(caption, box);
        registers->addWidget(label);
        // Creates the field together with its picker button. The button is not returned, so the
        // tab order below finds it by object name inside the box.
        QLineEdit* field = addRegisterField(registers, name, pickerName, m_ctx.main, m_ctx.session.terminal);
        label->setBuddy(field);
        return field;
    };
    m_first = registerEnd(QStringLiteral("Caixa &inicial"), QStringLiteral("EditCaixaInicial"),
                          QStringLiteral("BtnCaixaInicial"));
    m_last = registerEnd(QStringLiteral("Caixa &final"), QStringLiteral("EditCaixaFinal"), QStringLiteral("BtnCaixaFinal"));
    g->addWidget(box, 2, 0, 1, 2);

    // The order matters: fixedRate goes by position, so the fixed percentage has to stay the first
    // entry.
    m_rule = choiceList("ComboTipoComissao",
                        std::vector<RateRule>{{QStringLiteral("Informar um percentual fixo"), 0},
                                              {QStringLiteral("Usar o percentual cadastrado em cada produto"), 1}});
    addRow(g, 3, 0, QStringLiteral("&Regra de comissão"), m_rule)->setBuddy(m_rule);

    m_percent = named(new QLineEdit(QStringLiteral("0,00"), content()), "EditPercentual");
    m_percent->setAlignment(Qt::AlignRight);
    m_percent->setMaximumWidth(110);
    m_percentCaption = addRow(g, 4, 0, QStringLiteral("Percentual fi&xo (%)"), m_percent);
    m_percentCaption->setBuddy(m_percent);
    g->setColumnStretch(1, 1);

    showStatusLine(kResting);
    connect(m_rule, &QComboBox::currentIndexChanged, this, [this] { applyRateRule(); });
    // The connection above reacts to later changes, so the rule already selected is applied once
    // here.
    applyRateRule();
    // findChild looks the two picker buttons up by the names given to registerEnd; renaming one
    // there without changing it here would put a null pointer in this list.
    chainTabOrder({m_period.from, m_period.to, m_seller, m_first, box->findChild<QWidget*>(QStringLiteral("BtnCaixaInicial")),
                   m_last, box->findChild<QWidget*>(QStringLiteral("BtnCaixaFinal")), m_rule, m_percent,
                   generateButton(), backButton()});
    setEnterEnds(m_percent, EnterEnds::OnGenerate);
    resize(640, 360);
    m_period.from->setFocus();
}

bool TFormComissao::fixedRate() const
{
    return m_rule->currentIndex() == 0;
}

void TFormComissao::applyRateRule()
{
    m_percentCaption->setEnabled(fixedRate());
    // Disabling keeps the typed percentage, so it is back in use when the clerk returns to the
    // fixed rule.
    m_percent->setEnabled(fixedRate());
}

void TFormComissao::gerar()
{
    commissions::Filters f;
    f.from = m_period.from->date();
    f.to = m_period.to->date();
    // Equal dates pass, which allows a period of a single day.
    if (f.to < f.from) {
        warn(QStringLiteral("A data inicial não pode ser maior que a data final."), m_period.from);
        return;
    }
    const std::optional<int> first = registerNumber(m_first);
    if (!first) {
        warn(QStringLiteral("Informe um número de caixa inicial válido."), m_first);
        return;
    }
    const std::optional<int> last = registerNumber(m_last);
    if (!last) {
        warn(QStringLiteral("Informe um número de caixa final válido."), m_last);
        return;
    }
    // The same number at both ends is accepted and selects one register.
    if (*last < *first) {
        warn(QStringLiteral("O caixa inicial não pode ser maior que o caixa final."), m_first);
        return;
    }
    f.firstRegister = *first;
    f.lastRegister = *last;
    // The percentage is parsed under the fixed rule alone, so a bad text left in the disabled
    // field does not stop a report that uses the product rates.
    f.productRates = !fixedRate();
    if (!f.productRates) {
        const std::optional<Currency> rate = Currency::parse(m_percent->text());
        // Both limits are accepted: 0 and 100 pass, while a negative rate or anything above 100 is
        // refused.
        if (!rate || rate->isNegative() || *rate > Currency::fromUnits(100)) {
            warn(QStringLiteral("Informe um percentual de comissão entre 0 e 100."), m_percent);
            return;
        }
        f.fixedRate = *rate;
    }
    f.seller = chosenCode(m_seller);
    // The filter line is composed now, from the same values as the query, so the heading matches
    // the rows even if the form changes later.
    const QString filters = commissions::filterLine(f, m_seller->currentText());

    listing::Run<report::Table> run;
    // The filters are captured by copy and the connection is the one passed in, so the query
    // depends neither on this function's locals nor on the fields of the form.
    run.query = [f](fb::Connection& db) { return commissions::table(commissions::read(db, f)); };
    // The filter line has to be set before takeReport, which moves the report out of the local
    // object; after that Configurar has nothing to write to. The caller becomes the owner, so the
    // report outlives qui.
    run.buildWithCompany = [filters](report::Table&, const QString& company) {
        TFormComissaoQui qui(company);
        qui.Configurar(filters);
        return qui.takeReport();
    };
    run.noDataSentence = QStringLiteral("Nenhuma venda foi encontrada para os filtros informados.");
    run.failure = QStringLiteral("Não foi possível gerar o relatório de comissão.");
    runListing(run, m_ctx.main, QStringLiteral("Consultando as vendas..."));
}
