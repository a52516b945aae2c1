/*
 * Looks up one customer by code and shows the name and the balance owed. The constructor builds
 * the code field, two large labels and the buttons; a click on the see button runs VerDebito,
 * which validates the code, reads both values from the main connection and writes them to the
 * labels. The context is kept by reference and must outlive the dialog.
 */
#include "finance/UnitVerDebito.h"

#include "finance/ReceivableLookups.h"
#include "finance/TitleListText.h"
#include "kit/FieldRules.h"
#include "kit/UnitBiblioteca.h"
#include "kit/WindowContext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void TFormVerDebito::run(const WindowContext& ctx, QWidget* parent)
{
    TFormVerDebito form(ctx, parent);
    form.exec();
}

TFormVerDebito::TFormVerDebito(const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral("Debito Clientes"), parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormVerDebito"));
    setWindowTitle(QStringLiteral(".; Débito do Cliente :."));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(16, 12, 16, 12);
    auto* grid = new QGridLayout;
    Edit24 = named(new QLineEdit(QStringLiteral("0"), content()), "Edit24");
    Edit24->setToolTip(QStringLiteral("Informe o codigo do cliente ou tecle ENTER para Consumidor"));
    // Nine digits reach 999999999 at most, which still fits a 32-bit int.
    fieldrules::makeDigitsField(Edit24, 9);
    addRow(grid, 0, 0, QStringLiteral("Codigo do Cliente"), Edit24);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    Label2 = named(new QLabel(QStringLiteral("Nome "), content()), "Label2");
    Label3 = named(new QLabel(QStringLiteral("Saldo"), content()), "Label3");
    QFont big = Label3->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    Label2->setFont(big);
    Label3->setFont(big);
    Label2->setMinimumWidth(420);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    auto* buttons = new QHBoxLayout;
    auto* see = houseButton("BitBtn1", QStringLiteral("&Ver Debito"));
    auto* back = houseButton("BitBtn2", QStringLiteral("&Retornar"));
    buttons->addWidget(see);
    buttons->addWidget(back);
    layout->addLayout(buttons);
    chainTabOrder({Edit24, see, back});
    connect(Edit24, &QLineEdit::returnPressed, see, [see] { see->setFocus(Qt::TabFocusReason); });
    connect(see, &QPushButton::clicked, this, &TFormVerDebito::VerDebito);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormVerDebito::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    Edit24->setFocus();
    // The whole text is selected so that typing replaces the initial 0 instead of adding to it.
    Edit24->selectAll();
}

void TFormVerDebito::VerDebito()
{
    const std::optional<int> typed = typedCustomerCode(Edit24->text());
    // A refused code leaves the labels as they were, still showing the customer looked up before.
    if (!typed) {
        refuse(Edit24, kCustomerCodeRefusal);
        Edit24->selectAll();
        return;
    }
    const int code = *typed;
    guarded(QStringLiteral("Não foi possível ler o débito do cliente."), [&] {
        // Both reads finish before the first label is written, so if either throws, the old name
        // and balance stay together. A code without a name clears the name label, and the balance
        // is still shown.
        const Currency owed = receivablelookups::balance(m_ctx.main, code);
        Label2->setText(receivablelookups::customerName(m_ctx.main, code).value_or(QString()));
        Label3->setText(QStringLiteral("Saldo  ") + formatNumber(QStringLiteral("0.00"), owed));
    });
}
