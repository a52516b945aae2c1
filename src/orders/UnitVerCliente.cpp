/*
 * Shows a customer's name and address for correction and saves them before the dialog can close.
 * The constructor copies the customer and fills the fields from it; confirm() puts the fields back
 * into another copy and saves that. Since reject() does nothing, a successful save is the way out,
 * through done().
 */
#include "orders/UnitVerCliente.h"

#include "kit/UpperCaseEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void TFormVerCliente::run(fb::Connection& main, const deliveries::Customer& customer, QWidget* parent)
{
    TFormVerCliente form(main, customer, parent);
    form.exec();
}

TFormVerCliente::TFormVerCliente(fb::Connection& main, const deliveries::Customer& customer, QWidget* parent)
    : HouseDialog(QStringLiteral("CLIENTE DELIVERY"), parent), m_db(main), m_customer(customer)
{
    setObjectName(QStringLiteral("FormVerCliente"));
    setWindowTitle(QStringLiteral("Dados do Cliente"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(14, 10, 14, 10);
    auto* grid = new QGridLayout;
    // The code is a label, not a field: it identifies the customer and cannot be edited here.
    Label2 = named(new QLabel(QString::number(customer.code), content()), "Label2");
    QFont f = Label2->font();
    f.setBold(true);
    Label2->setFont(f);
    grid->addWidget(new QLabel(QStringLiteral("Fone"), content()), 0, 0);
    grid->addWidget(Label2, 0, 1);
    // Builds one upper-case field limited to length characters. The limit has to match the column
    // that receives the text, so both must change together.
    const auto field = [&](const char* name, const QString& text, int length) {
        auto* e = named(new QLineEdit(text, content()), name);
        makeUpperCase(e);
        makeTextField(e, length);
        return e;
    };
    // Lengths of the CLIENTES columns the save writes.
    Edit29 = field("Edit29", customer.name, 40);
    Edit30 = field("Edit30", customer.address, 50);
    Edit31 = field("Edit31", customer.district, 20);
    Edit32 = field("Edit32", customer.city, 20);
    Edit47 = field("Edit47", customer.state, 2);
    Edit1 = field("Edit1", customer.reference, 40);
    addRow(grid, 1, 0, QStringLiteral("Nome"), Edit29, 3);
    addRow(grid, 2, 0, QStringLiteral("Endereco"), Edit30, 3);
    addRow(grid, 3, 0, QStringLiteral("Bairro"), Edit31);
    addRow(grid, 3, 2, QStringLiteral("Cidade"), Edit32);
    addRow(grid, 4, 0, QStringLiteral("Estado"), Edit47);
    addRow(grid, 5, 0, QStringLiteral("P. Referencia"), Edit1, 3);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* confirmButton = houseButton("BtConfirme", QStringLiteral("Confirme"), QStringLiteral("Gravar os dados do cliente"));
    buttons->addWidget(confirmButton);
    layout->addLayout(buttons);
    connect(confirmButton, &QPushButton::clicked, this, &TFormVerCliente::confirm);
    chainTabOrder({Edit29, Edit30, Edit31, Edit32, Edit47, Edit1, confirmButton});
    Edit29->setFocus();
}

// The order opens only after the customer's data are confirmed.
void TFormVerCliente::reject() {}

void TFormVerCliente::confirm()
{
    // Starting from the customer received keeps the code and whatever else this window does not
    // show. m_customer itself is not changed, so after a failed save the next try starts from the
    // same data.
    deliveries::Customer c = m_customer;
    c.name = Edit29->text();
    c.address = Edit30->text();
    c.district = Edit31->text();
    c.city = Edit32->text();
    c.state = Edit47->text();
    c.reference = Edit1->text();
    // On failure the window stays open with the typed text still in the fields. On success done()
    // ends exec() directly, without passing through reject().
    if (guarded(QStringLiteral("Os dados do cliente não foram gravados."), [&] { deliveries::saveCustomer(m_db, c); }))
        done(QDialog::Accepted);
}
