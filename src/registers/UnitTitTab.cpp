#include "registers/UnitTitTab.h"

#include "kit/FieldRules.h"
#include "kit/HouseColours.h"
#include "kit/UpperCaseEdit.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "kit/uMensagem.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TFormTitTab::TFormTitTab(fb::Connection& main, QWidget* parent) : QDialog(parent), m_main(main)
{
    setObjectName(QStringLiteral("FormTitTab"));
    setWindowTitle(QStringLiteral(":: Titulos da tabela de vendas ::"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QString());
    frame.caption->setText(QStringLiteral("Cabeçalho da Tabela de Vendas"));
    auto* layout = new QVBoxLayout(frame.content);
    layout->setContentsMargins(14, 12, 14, 12);
    auto* fields = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QStringLiteral("Titulo da %1 Tabela").arg(i + 1), frame.content);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        auto* edit = new QLineEdit(frame.content);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        // The whole of what is stored fits; longer text would be cut on saving.
        fieldrules::makeTextField(edit, pricetitles::kWidth);
        edit->setMinimumWidth(std::max(200, edit->minimumWidth()));
        makeUpperCase(edit);
        label->setBuddy(edit);
        fields->addWidget(label, i, 0);
        fields->addWidget(edit, i, 1);
        m_edits[i] = edit;
    }
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    auto* confirma = new QPushButton(QStringLiteral("Confirme Alteração"), frame.content);
    confirma->setObjectName(QStringLiteral("BtConfirma"));
    confirma->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(confirma);
    layout->addLayout(buttons);
    connect(confirma, &QPushButton::clicked, this, &TFormTitTab::confirm);

    ApplyHouseStyle(this, frame.outer, frame.content, frame.titleBar);

    const pricetitles::Titles shown = pricetitles::withDefaults(pricetitles::read(main));
    for (int i = 0; i < 3; ++i)
        m_edits[i]->setText(shown[i]);
    m_edits[0]->setFocus();
    m_edits[0]->selectAll();
    adjustSize();
}

void TFormTitTab::confirm()
{
    pricetitles::Titles typed;
    for (int i = 0; i < 3; ++i) {
        typed[i] = m_edits[i]->text().trimmed();
        // Stored as typed or not at all: never with "?" for a character the store cannot keep.
        const QString refusal =
            fieldrules::textRefusal(QStringLiteral("Titulo da %1 Tabela").arg(i + 1), typed[i], pricetitles::kWidth);
        if (!refusal.isEmpty()) {
            ShowMessageDialog(refusal, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
            m_edits[i]->setFocus();
            return;
        }
    }
    try {
        pricetitles::write(m_main, typed);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Os títulos das tabelas não foram gravados."), e, this);
        return;
    }
    m_stored = pricetitles::pieces(pricetitles::pack(typed));
    accept();
}

std::optional<pricetitles::Titles> TFormTitTab::run(fb::Connection& main, QWidget* parent)
{
    std::unique_ptr<TFormTitTab> form;
    try {
        form.reset(new TFormTitTab(main, parent));
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível ler os títulos das tabelas."), e, parent);
        return std::nullopt;
    }
    form->exec();
    return form->m_stored;
}

void registerPriceTitleWindows()
{
    windowregistry::add(QStringLiteral("TFormTitTab"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormTitTab::run(ctx.main, parent); });
}
