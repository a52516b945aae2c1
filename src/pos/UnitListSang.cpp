#include "pos/UnitListSang.h"

#include "platform/widgets/FormControls.h"

#include "foundation/Login.h"
#include "foundation/UnitVerCaixa.h"
#include "foundation/WindowRegistry.h"
#include "foundation/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "pos/UnitFecMes.h"
#include "pos/UnitListAber.h"
#include "pos/UnitListSangQui.h"
#include "pos/UnitVenDia.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kResting = QStringLiteral("Informe o intervalo de caixas e clique em Gerar relatório.");

QLineEdit* registerField(const QString& name, QWidget* parent)
{
    return formcontrols::digitsField(name, QStringLiteral("0"), parent);
}

} // namespace

RegisterRange registerRangeOf(fb::Connection& db, const QString& table)
{
    // `table` is one of the program's own table names, never user text.
    const auto row = db.queryFirst(
        QStringLiteral("select min(CAIXA) as CAIXA_INICIAL, max(CAIXA) as CAIXA_FINAL from %1").arg(table));
    RegisterRange range;
    if (row) {
        range.inicial = row->at(0).isNull() ? 0 : row->at(0).toInt();
        range.final = row->at(1).isNull() ? 0 : row->at(1).toInt();
    }
    return range;
}

// --- The range form ----------------------------------------------------------------

RegisterRangeForm::RegisterRangeForm(const Texts& texts, QWidget* parent) : QDialog(parent)
{
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, texts.heading);
    m_content = frame.content;
    auto* layout = new QVBoxLayout(frame.content);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    auto* instruction = new QLabel(texts.instruction, frame.content);
    instruction->setObjectName(QStringLiteral("LabelInstrucao"));
    layout->addWidget(instruction);

    auto* range = new QHBoxLayout;
    m_inicial = registerField(QStringLiteral("EditCaixaInicial"), frame.content);
    m_final = registerField(QStringLiteral("EditCaixaFinal"), frame.content);
    const auto picker = [this, &frame](const QString& name, QLineEdit* field) {
        auto* b = new QToolButton(frame.content);
        b->setObjectName(name);
        b->setText(QStringLiteral("..."));
        connect(b, &QToolButton::clicked, this, [this, field] { pick(field); });
        return b;
    };
    auto* inicialCaption = new QLabel(QStringLiteral("Caixa inicial"), frame.content);
    inicialCaption->setBuddy(m_inicial);
    auto* finalCaption = new QLabel(QStringLiteral("Caixa final"), frame.content);
    finalCaption->setBuddy(m_final);
    range->addWidget(inicialCaption);
    range->addWidget(m_inicial, 1);
    range->addWidget(picker(QStringLiteral("BtCaixaInicial"), m_inicial));
    range->addWidget(new QLabel(QStringLiteral("até"), frame.content));
    range->addWidget(finalCaption);
    range->addWidget(m_final, 1);
    range->addWidget(picker(QStringLiteral("BtCaixaFinal"), m_final));
    layout->addLayout(range);

    m_choices = new QVBoxLayout;
    layout->addLayout(m_choices);
    layout->addStretch(1);

    m_status = new QLabel(kResting, frame.content);
    m_status->setObjectName(QStringLiteral("LabelStatus"));
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    auto* voltar = new QPushButton(QStringLiteral("VOLTAR"), frame.content);
    voltar->setObjectName(QStringLiteral("BtVoltar"));
    voltar->setAutoDefault(false);
    m_gerar = new QPushButton(QStringLiteral("GERAR RELATÓRIO"), frame.content);
    m_gerar->setObjectName(QStringLiteral("BtGerar"));
    m_gerar->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(voltar);
    buttons->addWidget(m_gerar);
    layout->addLayout(buttons);

    connect(m_gerar, &QPushButton::clicked, this, [this] { gerar(); });
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 300);
}

void RegisterRangeForm::setRange(const RegisterRange& range)
{
    m_inicial->setText(QString::number(range.inicial));
    m_final->setText(QString::number(range.final));
}

void RegisterRangeForm::pick(QLineEdit* field)
{
    TFormVerCaixa picker(Logon->Conecta, this);
    picker.exec();
    if (picker.caixaSelecionado() > 0)
        field->setText(QString::number(picker.caixaSelecionado()));
}

QString RegisterRangeForm::statusText() const
{
    return m_status->text();
}

void RegisterRangeForm::setStatus(const QString& text)
{
    m_status->setText(text);
    m_status->repaint();
}

std::optional<RegisterRange> RegisterRangeForm::validatedRange()
{
    const auto warn = [this](const QString& text, QLineEdit* field) {
        QMessageBox::warning(this, QStringLiteral("Atenção"), text);
        field->setFocus();
        field->selectAll();
    };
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

HouseRunResult RegisterRangeForm::runReport(HouseRun run, const QString& consulting)
{
    setStatus(consulting);
    auto build = std::move(run.build);
    run.build = [this, build = std::move(build)] {
        setStatus(QStringLiteral("Preparando o relatório..."));
        return build();
    };
    const HouseRunResult result = runHouseReport(run, m_gerar, this);
    setStatus(kResting);
    return result;
}

// --- Withdrawals and top-ups --------------------------------------------------------

QString withdrawalListingStatement(WithdrawalKind kind)
{
    QStringList sql = {
        QStringLiteral("select"),
        QStringLiteral("  S.ID, S.CAIXA,"),
        QStringLiteral("  coalesce(S.TERMINAL, 0) as TERMINAL,"),
        QStringLiteral("  coalesce(S.HISTORICO, '') as HISTORICO,"),
        QStringLiteral("  coalesce(S.DC, '') as TIPO,"),
        QStringLiteral("  coalesce(S.VALOR, 0) as VALOR,"),
        QStringLiteral("  case when S.DC = '1' then coalesce(S.VALOR, 0) else 0 end as SANGRIA_VALOR,"),
        QStringLiteral("  case when S.DC = '2' then coalesce(S.VALOR, 0) else 0 end as REFORCO_VALOR"),
        QStringLiteral("from SANGRIA S"),
        QStringLiteral("where S.CAIXA between :CAIXA_INICIAL and :CAIXA_FINAL"),
    };
    if (kind == WithdrawalKind::Withdrawals)
        sql << QStringLiteral("  and S.DC = '1'");
    else if (kind == WithdrawalKind::TopUps)
        sql << QStringLiteral("  and S.DC = '2'");
    sql << QStringLiteral("order by S.CAIXA, S.ID");
    return sql.join(u'\n');
}

report::Table queryWithdrawals(const RegisterRange& range, WithdrawalKind kind)
{
    return houseQuery(withdrawalListingStatement(kind),
                      {{QStringLiteral("CAIXA_INICIAL"), range.inicial}, {QStringLiteral("CAIXA_FINAL"), range.final}});
}

TFormListSang::TFormListSang(QWidget* parent)
    : RegisterRangeForm({QStringLiteral("FormListSang"), QStringLiteral("Sangrias e reforços de caixa"),
                         QStringLiteral("SANGRIAS E REFORÇOS DE CAIXA"),
                         QStringLiteral("Selecione o intervalo de caixas e o tipo de movimentação.")},
                        parent)
{
    auto* caption = new QLabel(QStringLiteral("Tipo de movimentação"), content());
    m_tipo = new QComboBox(content());
    m_tipo->setObjectName(QStringLiteral("ComboTipo"));
    m_tipo->addItems({QStringLiteral("Todas as movimentações"), QStringLiteral("Somente sangrias"),
                      QStringLiteral("Somente reforços")});
    m_tipo->setCurrentIndex(0);
    caption->setBuddy(m_tipo);
    choiceLayout()->addWidget(caption);
    choiceLayout()->addWidget(m_tipo);

    try {
        setRange(registerRangeOf(Logon->Conecta, QStringLiteral("SANGRIA")));
    } catch (const fb::Error& e) {
        QMessageBox::critical(this, QStringLiteral("Erro"), e.message());
    }
}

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

void TFormListSang::gerar()
{
    const auto range = validatedRange();
    if (!range)
        return;
    const WithdrawalKind k = kind();
    std::unique_ptr<TFormListSangQui> qui;
    HouseRun run;
    run.query = [&] { return queryWithdrawals(*range, k); };
    run.build = [&] {
        qui = std::make_unique<TFormListSangQui>();
        qui->ConfigurarIntervalo(*range, k, Logon->Conecta, Logon->ConLocal);
        return qui->takeReport();
    };
    run.noDataSentence = QStringLiteral("Nenhuma sangria ou reforço foi encontrado nesse intervalo.");
    run.failureSentence = QStringLiteral("Não foi possível gerar o relatório de sangrias e reforços.");
    runReport(run, QStringLiteral("Consultando movimentações de caixa..."));
}

void TFormListSang::done(int result)
{
    if (Logon)
        Logon->query(QStringLiteral("Pesquisa")).close();
    QDialog::done(result);
}

// --- Openers ------------------------------------------------------------------------

void registerListingWindows()
{
    WindowRegistry::add(QStringLiteral("TFormListSang"), [](QWidget* parent) {
        TFormListSang form(parent);
        form.exec();
    });
    WindowRegistry::add(QStringLiteral("TFormListAber"), [](QWidget* parent) {
        TFormListAber form(parent);
        form.exec();
    });
    WindowRegistry::add(QStringLiteral("TFormVenDia"), [](QWidget* parent) {
        TFormVenDia form(parent);
        form.exec();
    });
    WindowRegistry::add(QStringLiteral("TFormFecMes"), [](QWidget* parent) {
        TFormFecMes form(parent);
        form.exec();
    });
}
