/*
 * Provides the register-range form that the cash listings build on, and the listing of withdrawals
 * and top-ups that uses it. A derived form fills the range with setRange and adds its own choice
 * to the layout; its gerar then calls validatedRange and passes a query and a report builder to
 * runListing. The last function registers this listing and three others, so that they can be
 * opened by class name.
 */
#include "pos/UnitListSang.h"
#include "pos/TillMovements.h"

#include "platform/widgets/FormControls.h"

#include "kit/UnitVerCaixa.h"
#include "kit/WindowRegistry.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "pos/UnitFecMes.h"
#include "pos/UnitListAber.h"
#include "pos/UnitListSangQui.h"
#include "pos/UnitVenDia.h"
#include "store/Session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

// When registerBounds finds nothing, both ends keep their initial 0.
RegisterRange registerRangeOf(fb::Connection& db, const QString& table)
{
    RegisterRange range;
    if (const auto bounds = pos::tillmovements::registerBounds(db, table)) {
        range.inicial = bounds->first;
        range.final = bounds->second;
    }
    return range;
}

RegisterRangeForm::RegisterRangeForm(const Texts& texts, const WindowContext& ctx, QWidget* parent)
    : ListingForm(texts, parent), m_ctx(ctx)
{
    // addRegisterRange creates both fields, so a derived constructor can call setRange as soon as
    // this base constructor has finished.
    std::tie(m_inicial, m_final) = addRegisterRange(m_ctx.main, m_ctx.session.terminal, QStringLiteral("até"));
    showStatusLine(QStringLiteral("Informe o intervalo de caixas e clique em Gerar relatório."));
    resize(520, 300);
}

// An empty table gives "0" in both fields, since the numbers are written as they come.
void RegisterRangeForm::setRange(const RegisterRange& range)
{
    m_inicial->setText(QString::number(range.inicial));
    m_final->setText(QString::number(range.final));
}

// The checks run in order and stop at the first failure, so the user sees one warning at a time.
// From 5 to 5 is accepted as a single register; from 8 to 5 is refused with the focus on the first
// field.
std::optional<RegisterRange> RegisterRangeForm::validatedRange()
{
    const auto inicial = formcontrols::positiveNumber(m_inicial->text());
    if (!inicial) {
        warn(QStringLiteral("Informe um número de caixa inicial válido."), m_inicial);
        return std::nullopt;
    }
    const auto final = formcontrols::positiveNumber(m_final->text());
    if (!final) {
        warn(QStringLiteral("Informe um número de caixa final válido."), m_final);
        return std::nullopt;
    }
    if (*final < *inicial) {
        warn(QStringLiteral("O caixa inicial não pode ser maior que o caixa final."), m_inicial);
        return std::nullopt;
    }
    return RegisterRange{*inicial, *final};
}

// The kind selects the SQL statement, while the two ends of the range are passed as named
// parameters.
report::Table queryWithdrawals(fb::Connection& main, const RegisterRange& range, WithdrawalKind kind)
{
    return houseQuery(main, withdrawalListingStatement(kind),
                      {{QStringLiteral("CAIXA_INICIAL"), range.inicial}, {QStringLiteral("CAIXA_FINAL"), range.final}});
}

TFormListSang::TFormListSang(const WindowContext& ctx, QWidget* parent)
    : RegisterRangeForm({QStringLiteral("FormListSang"), QStringLiteral("Sangrias e reforços de caixa"),
                         QStringLiteral("SANGRIAS E REFORÇOS DE CAIXA"),
                         QStringLiteral("Selecione o intervalo de caixas e o tipo de movimentação.")},
                        ctx, parent)
{
    auto* caption = new QLabel(QStringLiteral("Tipo de movimentação"), content());
    m_tipo = new QComboBox(content());
    m_tipo->setObjectName(QStringLiteral("ComboTipo"));
    // The order of these entries matters: kind translates their positions, so an entry that is
    // inserted or moved needs the same change there.
    m_tipo->addItems({QStringLiteral("Todas as movimentações"), QStringLiteral("Somente sangrias"),
                      QStringLiteral("Somente reforços")});
    m_tipo->setCurrentIndex(0);
    caption->setBuddy(m_tipo);
    choiceLayout()->addWidget(caption);
    choiceLayout()->addWidget(m_tipo);

    try {
        // The range is taken from the SANGRIA table of the main database, where the listing also
        // runs. After a failed read the form remains usable with a typed range.
        setRange(registerRangeOf(m_ctx.main, QStringLiteral("SANGRIA")));
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Nao foi possivel ler os caixas das sangrias."), e, this);
    }
}

// Index 1 gives withdrawals and index 2 top-ups. The default covers the first entry as well as -1,
// which Qt returns when nothing is selected.
WithdrawalKind TFormListSang::kind() const
{
    switch (m_tipo->currentIndex()) {
    case 1:
        return WithdrawalKind::Withdrawals;
    case 2:
        return WithdrawalKind::TopUps;
    default:
        return WithdrawalKind::All;
    }
}

// An invalid range ends the call here, as validatedRange has already shown the warning.
void TFormListSang::gerar()
{
    const auto range = validatedRange();
    if (!range)
        return;
    const WithdrawalKind k = kind();
    std::unique_ptr<TFormListSangQui> qui;
    listing::Run<report::Table> run;
    // Range and kind are copied into the query, so it works without touching the form.
    run.query = [range = *range, k](fb::Connection& db) { return queryWithdrawals(db, range, k); };
    run.build = [&](report::Table&) {
        qui = std::make_unique<TFormListSangQui>(m_ctx.main);
        // Must run before takeReport, which moves the report out of qui. Range and kind are the
        // values the query uses, so the report describes the rows it prints.
        qui->ConfigurarIntervalo(*range, k, m_ctx.main, m_ctx.local);
        return qui->takeReport();
    };
    run.noDataSentence = QStringLiteral("Nenhuma sangria ou reforço foi encontrado nesse intervalo.");
    run.failure = QStringLiteral("Não foi possível gerar o relatório de sangrias e reforços.");
    runListing(run, m_ctx.main, QStringLiteral("Consultando movimentações de caixa..."));
}

// Has to run before any of these windows is requested by name. The strings are the lookup keys, so
// renaming a class here also means changing whoever asks for it. Every opening builds a new form
// on the stack, and no choices carry over from the last one.
void registerListingWindows()
{
    windowregistry::add(QStringLiteral("TFormListSang"), [](const WindowContext& ctx, QWidget* parent) {
        TFormListSang form(ctx, parent);
        form.exec();
    });
    windowregistry::add(QStringLiteral("TFormListAber"), [](const WindowContext& ctx, QWidget* parent) {
        TFormListAber form(ctx, parent);
        form.exec();
    });
    windowregistry::add(QStringLiteral("TFormVenDia"), [](const WindowContext& ctx, QWidget* parent) {
        TFormVenDia form(ctx, parent);
        form.exec();
    });
    windowregistry::add(QStringLiteral("TFormFecMes"), [](const WindowContext& ctx, QWidget* parent) {
        TFormFecMes form(ctx, parent);
        form.exec();
    });
}
