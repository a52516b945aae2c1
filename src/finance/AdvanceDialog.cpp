/*
 * Builds the widgets that the advance windows have in common and keeps the balance label in step
 * with the employee list. The constructor creates the widgets without laying them out, so a
 * derived window takes them from the protected accessors and places them itself. A change in the
 * list runs showBalance, which reads the code stored with the chosen row and asks the main
 * database for that employee's balance.
 */
#include "finance/AdvanceDialog.h"

#include "finance/Advances.h"
#include "finance/Employees.h"
#include "kit/ChoiceBox.h"
#include "kit/WindowContext.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

AdvanceDialog::AdvanceDialog(const WindowContext& ctx, const QString& title, QWidget* parent)
    : HouseDialog(title, parent), m_ctx(ctx)
{
    DBLookupComboBox1 = named(new QComboBox(content()), "DBLookupComboBox1");
    // The blank row carries code 0, which showBalance takes as nobody chosen.
    DBLookupComboBox1->addItem(QString(), 0);
    guarded(QStringLiteral("Não foi possível ler os funcionários."), [&] {
        for (const employees::Employee& e : employees::byCodeOrder(ctx.main))
            DBLookupComboBox1->addItem(e.nome.isEmpty() ? QString::number(e.codigo) : e.nome, e.codigo);
    });
    DBLookupComboBox1->setMinimumWidth(320);
    // Connected only after the list is filled: adding the first row already changes the current
    // index, and showBalance would then run while LabelSaldo is still null.
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, &AdvanceDialog::showBalance);

    m_where = named(new QGroupBox(QStringLiteral("Imprimir Onde?"), content()), "RadioGroup1");
    auto* whereLayout = new QHBoxLayout(m_where);
    RadioCupom = named(new QRadioButton(QStringLiteral("Na fita cupom"), m_where), "RadioCupom");
    RadioA4 = named(new QRadioButton(QStringLiteral("No papel A4"), m_where), "RadioA4");
    RadioCupom->setChecked(true);
    whereLayout->addWidget(RadioCupom);
    whereLayout->addWidget(RadioA4);
    choiceGroup({RadioCupom, RadioA4}, m_where);
    whereLayout->addStretch(1);

    // Has no parent until a derived window adds it to a layout of its own.
    m_balanceRow = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Saldo Devedor"), content());
    LabelSaldo = named(new QLabel(content()), "LabelSaldo");
    QFont big = LabelSaldo->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    caption->setFont(big);
    LabelSaldo->setFont(big);
    LabelSaldo->setMinimumWidth(160);
    LabelSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_balanceRow->addWidget(caption);
    m_balanceRow->addWidget(LabelSaldo);
    m_balanceRow->addStretch(1);
}

void AdvanceDialog::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    DBLookupComboBox1->setFocus();
}

int AdvanceDialog::chosenEmployee() const
{
    return DBLookupComboBox1->currentData().toInt();
}

QString AdvanceDialog::chosenName() const
{
    // For an employee registered without a name this is the code in digits, as the list shows it.
    return DBLookupComboBox1->currentText();
}

bool AdvanceDialog::onPaper() const
{
    return RadioA4->isChecked();
}

void AdvanceDialog::showBalance()
{
    const int code = chosenEmployee();
    if (code == 0) {
        LabelSaldo->clear();
        return;
    }
    guarded(QStringLiteral("Não foi possível ler o saldo do funcionário."),
            [&] { LabelSaldo->setText(advances::balanceText(advances::balance(m_ctx.main, code))); });
}
