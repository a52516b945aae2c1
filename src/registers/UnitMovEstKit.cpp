#include "registers/UnitMovEstKit.h"

#include "kit/FieldRules.h"
#include "kit/UpperCaseEdit.h"
#include "platform/firebird/Connection.h"
#include "registers/Kits.h"
#include "registers/Quantity.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kRequired = QStringLiteral(" Data e ou quantidade obrigatorias.. ");
const QString kNoKit = QStringLiteral("        Kit Nao Localizado          ");
const QString kNoComponents = QStringLiteral("O kit %1 não tem componentes: nada foi baixado.");
} // namespace

void TFormMovEstKit::run(fb::Connection& main, QWidget* parent)
{
    TFormMovEstKit form(main, parent);
    form.exec();
}

TFormMovEstKit::TFormMovEstKit(fb::Connection& main, QWidget* parent)
    : HouseDialog(QStringLiteral("MOVIMENTA ESTOQUE COMPOSICAO"), parent), m_db(main)
{
    setObjectName(QStringLiteral("FormMovEstKit"));
    setWindowTitle(QStringLiteral("Movimenta Estoque"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(12, 8, 12, 8);
    auto* grid = new QGridLayout;
    m_code = named(new QLineEdit(content()), "Edit1");
    fieldrules::makeTextField(m_code, kits::kCodeLength);
    makeUpperCase(m_code);
    whenLeft(m_code, [this] {
        if (!m_code->hasFocus())
            codeLeft();
    });
    addRow(grid, 0, 0, QStringLiteral("Cod do Kit"), m_code);
    m_name = named(new QLabel(content()), "Label2");
    m_name->setMinimumWidth(260);
    grid->addWidget(m_name, 0, 2);
    m_date = named(new QLineEdit(content()), "MaskEdit1");
    makeDateField(m_date);
    addRow(grid, 1, 0, QStringLiteral("Data"), m_date);
    m_history = named(new QLineEdit(content()), "Edit2");
    fieldrules::makeTextField(m_history, kits::kHistoryLength);
    makeUpperCase(m_history);
    addRow(grid, 2, 0, QStringLiteral("Historico"), m_history, 2);
    m_quantity = named(new QLineEdit(content()), "Edit3");
    addRow(grid, 3, 0, QStringLiteral("Quantidade"), m_quantity);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    auto* bar = new QHBoxLayout;
    m_confirm = houseButton("BitBtn1", QStringLiteral("GERAR RELATÓRIO"), QStringLiteral("Confirmar a movimentação"));
    m_back = houseButton("BitBtn2", QStringLiteral("VOLTAR"), QStringLiteral("Retornar ao menu principal"));
    bar->addStretch();
    bar->addWidget(m_back);
    bar->addWidget(m_confirm);
    layout->addLayout(bar);
    // As the form always went: VOLTAR before GERAR RELATÓRIO, left to right.
    chainTabOrder({m_code, m_date, m_history, m_quantity, m_back, m_confirm});

    connect(m_confirm, &QPushButton::clicked, this, &TFormMovEstKit::confirm);
    // Closing by Esc or "VOLTAR" asks before dropping a movement typed and not confirmed.
    trackChanges({m_code, m_date, m_history, m_quantity});
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 260);
}

void TFormMovEstKit::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    // A store that never set its sale percentage gets 0 there, as this form always did.
    guarded(QStringLiteral("Não foi possível ler os dados da empresa."), [this] { kits::settleSalePercentage(m_db); });
    QTimer::singleShot(0, m_code, [this] { m_code->setFocus(); });
}

void TFormMovEstKit::codeLeft()
{
    if (const QString refusal = fieldrules::refusal(m_code, QStringLiteral("Código")); !refusal.isEmpty()) {
        refuse(m_code, refusal);
        return;
    }
    const QString code = kits::normalisedCode(m_code->text());
    m_code->setText(code);
    // Passed again unchanged (on the way back to a refused date or quantity),
    // the code keeps what was typed for it; another kit begins afresh.
    if (!code.isEmpty() && code == m_kitShown)
        return;
    m_kitShown.clear();
    m_history->clear();
    m_quantity->clear();
    m_date->clear();
    m_name->clear();
    if (code.isEmpty()) {
        m_back->setFocus();
        return;
    }
    std::optional<kits::Kit> kit;
    if (!guarded(QStringLiteral("Não foi possível ler o kit."), [&] { kit = kits::byCode(m_db, code); }))
        return m_code->setFocus();
    // Told at once, but Tab goes on: the movement refuses the code when confirmed.
    if (!kit) {
        refuse(m_code, kNoKit, MessageKind::Plain);
        return;
    }
    m_name->setText(kit->nome.trimmed());
    m_kitShown = code;
}

void TFormMovEstKit::confirm()
{
    const DateEntry date = parseDateEntry(m_date->text());
    const std::optional<Currency> quantity = parseQuantity(m_quantity->text());
    const QString code = kits::normalisedCode(m_code->text());
    if (const QString refusal = fieldrules::refusal(m_code, QStringLiteral("Código")); !refusal.isEmpty()) {
        refuse(m_code, refusal);
        return;
    }
    if (const QString refusal = fieldrules::refusal(m_history, QStringLiteral("Histórico")); !refusal.isEmpty()) {
        refuse(m_history, refusal);
        return;
    }
    // Refused, what was typed stays and the first field at fault gets the
    // focus. A quantity below zero would raise the stock as if the kit came
    // back: refused with 0.
    if (!date.valid || !date.date)
        return void(refuse(m_date, kRequired, MessageKind::Plain));
    if (!quantity || *quantity <= Currency())
        return void(refuse(m_quantity, kRequired, MessageKind::Plain));
    std::optional<kits::Kit> kit;
    if (!guarded(QStringLiteral("Não foi possível ler o kit."), [&] { kit = kits::byCode(m_db, code); }))
        return;
    if (!kit)
        return void(refuse(m_code, kNoKit, MessageKind::Plain));
    kits::StockDownResult done;
    if (!guarded(QStringLiteral("A baixa do kit não foi gravada; nada foi alterado no estoque."), [&] {
            done = kits::stockDown(m_db, {kit->codigo, *date.date, m_history->text().trimmed(), *quantity});
        }))
        return;
    // A kit with no components wrote nothing: the clerk must not take it as done.
    if (done.rows == 0)
        return void(refuse(m_code, kNoComponents.arg(kit->codigo.trimmed()), MessageKind::Plain));
    // The history stays for the next kit, as written: nothing typed is left to drop.
    changesSaved();
    if (!done.missingProducts.isEmpty())
        ShowMessageDialog(kits::missingProductsMessage(done.missingProducts), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), this);
    resetForNext();
}

void TFormMovEstKit::resetForNext()
{
    // The history stays until the kit code is left again.
    m_kitShown.clear();
    m_code->clear();
    m_quantity->clear();
    m_date->clear();
    m_name->clear();
    m_code->setFocus();
}

