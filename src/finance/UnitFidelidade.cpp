/*
 * Edits the base value for loyalty points and, on request, zeroes the points of all customers. The
 * constructor loads the stored base, confirmar() checks both answers and saves them in one call,
 * and run() tells its caller whether that save went through. Leaving by the back button stores
 * nothing.
 */
#include "finance/UnitFidelidade.h"

#include "finance/Loyalty.h"
#include "kit/UpperCaseEdit.h"
#include "kit/WindowContext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kResetQuestion =
    QStringLiteral("Os pontos de fidelidade de TODOS os clientes serão zerados e não poderão ser recuperados.\r\n"
                   "Deseja zerar os pontos de todos os clientes?");

} // namespace

bool TFormFidelidade::run(const WindowContext& ctx, QWidget* parent)
{
    TFormFidelidade form(ctx, parent);
    return form.exec() == QDialog::Accepted;
}

TFormFidelidade::TFormFidelidade(const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral("PONTOS FIDELIDADE"), parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormFidelidade"));
    setWindowTitle(QStringLiteral("Pontos Fidelidade"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(new QLabel(QStringLiteral("Informe o Valor base para converção em Pontos"), content()));
    auto* grid = new QGridLayout;
    Edit1 = named(new QLineEdit(QStringLiteral("0"), content()), "Edit1");
    addRow(grid, 0, 0, QStringLiteral("Valor &Base R$"), Edit1)->setBuddy(Edit1);
    // Starts at "N", so a reset has to be typed in on purpose.
    Edit2 = named(new QLineEdit(QStringLiteral("N"), content()), "Edit2");
    Edit2->setMaximumWidth(48);
    makeUpperCase(Edit2);
    auto* resetCaption = new QLabel(QStringLiteral("&Zerar todos os pontos  "), content());
    resetCaption->setBuddy(Edit2);
    auto* resetRow = new QHBoxLayout;
    resetRow->addWidget(Edit2);
    resetRow->addWidget(new QLabel(QStringLiteral("inicializando de todos os clientes (S/N)"), content()), 1);
    grid->addWidget(resetCaption, 1, 0);
    grid->addLayout(resetRow, 1, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* confirm = houseButton("BitBtn2", QStringLiteral("&CONFIRMAR"));
    auto* back = houseButton("BitBtn3", QStringLiteral("&VOLTAR"));
    buttons->addWidget(confirm);
    buttons->addWidget(back);
    layout->addLayout(buttons);
    chainTabOrder({Edit1, Edit2, confirm, back});
    connect(confirm, &QPushButton::clicked, this, &TFormFidelidade::confirmar);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);

    // If the read fails, the field keeps its initial "0" and the dialog still opens.
    guarded(QStringLiteral("Não foi possível ler o valor base dos pontos."),
            [this] { Edit1->setText(QString::number(loyalty::baseValue(m_ctx.main))); });
    // Tracking starts after the stored base is in place, so loading it does not count as a change
    // by the user.
    trackChanges({Edit1, Edit2});
}

void TFormFidelidade::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    Edit1->setFocus();
    Edit1->selectAll();
}

void TFormFidelidade::confirmar()
{
    const loyalty::BaseValue base = loyalty::readBaseValue(Edit1->text());
    if (!base.ok()) {
        refuse(Edit1, base.refusal);
        Edit1->selectAll();
        return;
    }
    // Shows the whole number that will be stored, so any rounding is visible before the reset
    // question appears.
    Edit1->setText(QString::number(base.value));
    // Blanks around the letter are no answer of their own; anything but "S" is "N".
    const bool reset = Edit2->text().trimmed() == QLatin1String("S");
    // Writes the answer back as it was understood: " S " becomes "S" and resets, while "SIM"
    // becomes "N" and only the base is saved.
    Edit2->setText(reset ? QStringLiteral("S") : QStringLiteral("N"));
    if (reset && !AskDefaultNo(kResetQuestion, QStringLiteral("ATENÇÃO"), this)) {
        // Focus returns to the answer, so the user can change it to "N" and still save the base
        // alone.
        Edit2->setFocus();
        Edit2->selectAll();
        return;
    }
    if (!guarded(QStringLiteral("Os pontos de fidelidade não foram gravados."),
                 [&] { loyalty::save(m_ctx.main, base.value, reset); }))
        return;
    // Must come before accept(), so the fields no longer count as changed when the dialog closes.
    changesSaved();
    accept();
}
