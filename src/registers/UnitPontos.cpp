/*
 * Redeems a customer's points and then shows a voucher for them. The balance read on opening is
 * for display; the decision is made by redeem when the clerk confirms, and no result from it means
 * the amount is above the balance. Once redeem succeeds, m_redeemed is set and run reports it to
 * the caller, whatever happens to the voucher afterwards.
 */
#include "registers/UnitPontos.h"

#include "kit/FieldRules.h"
#include "kit/PrintText.h"
#include "kit/WindowContext.h"
#include "registers/PointsRedemption.h"
#include "store/Company.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool TFormPontos::run(const PontosInput& input, const WindowContext& ctx, QWidget* parent)
{
    TFormPontos form(input, ctx, parent);
    form.exec();
    return form.redeemed();
}

TFormPontos::TFormPontos(const PontosInput& input, const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral("RESGATE DE PONTOS"), parent), m_ctx(ctx), m_input(input)
{
    setObjectName(QStringLiteral("FormPontos"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(16, 12, 16, 12);
    auto* grid = new QGridLayout;
    Label2 = named(new QLabel(QStringLiteral("0"), content()), "Label2");
    QFont big = Label2->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Label2->setFont(big);
    addRow(grid, 0, 0, QStringLiteral("TOTAL DE PONTOS ADQUIRIDO"), Label2);
    Edit1 = named(new QLineEdit(QStringLiteral("0"), content()), "Edit1");
    // Every key goes in: "2,5" stays 2,5 and is refused, never read as 25.
    fieldrules::makeDigitsField(Edit1, 12, true);
    addRow(grid, 1, 0, QStringLiteral("RESGATAR QUANTOS PONTOS"), Edit1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* confirmButton = houseButton("BitBtn1", QStringLiteral("&Confirmar"));
    auto* back = houseButton("BitBtn2", QStringLiteral("&Retornar"));
    buttons->addWidget(confirmButton);
    buttons->addWidget(back);
    layout->addLayout(buttons);
    chainTabOrder({Edit1, confirmButton, back});
    connect(confirmButton, &QPushButton::clicked, this, &TFormPontos::confirm);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    readPoints();
}

void TFormPontos::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    Edit1->setFocus();
    Edit1->selectAll();
}

void TFormPontos::readPoints()
{
    // The result is ignored on purpose of display only: when the read fails the label keeps its
    // former text, "0" on opening.
    guarded(QStringLiteral("Não foi possível ler os pontos do cliente."), [this] {
        Label2->setText(QString::number(pointsredemption::available(m_ctx.main, m_input.customerCode)));
    });
}

void TFormPontos::confirm()
{
    const pointsredemption::Amount amount = pointsredemption::readAmount(Edit1->text());
    if (!amount.ok()) {
        ShowMessageDialog(amount.refusal, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        Edit1->setFocus();
        // The refused text stays, selected, so that the next key replaces it.
        Edit1->selectAll();
        return;
    }
    std::optional<qint64> left;
    // A failure leaves the window open with the amount still typed, and m_redeemed is not set.
    if (!guarded(QStringLiteral("Os pontos não foram resgatados."),
                 [&] { left = pointsredemption::redeem(m_ctx.main, m_input.customerCode, amount.points); }))
        return;
    if (!left) {
        // Spent or redeemed elsewhere since the window opened: show what is there now.
        readPoints();
        ShowMessageDialog(pointsredemption::kAboveBalance, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    // Set before the voucher is built, because the points are already spent and a failure from
    // here on must not hide that from the caller.
    m_redeemed = true;
    Label2->setText(QString::number(*left));
    QStringList lines;
    guarded(QStringLiteral("Os pontos foram resgatados, mas o comprovante não pôde ser montado."), [&] {
        const std::optional<CompanyRow> company = readCompany(m_ctx.main);
        const auto customer = pointsredemption::voucherCustomer(m_ctx.main, m_input.customerCode);
        // Without a company row the session's copy is used, and without customer data the voucher
        // carries just the customer code. As lines is assigned last, a failed read leaves it empty
        // and the viewer is skipped.
        lines = pointsredemption::voucher(company.value_or(m_ctx.session.company),
                                          customer.value_or(pointsredemption::VoucherCustomer{m_input.customerCode, {}, {}, {}, {}, {}, {}}),
                                          m_ctx.session.terminal, amount.points, QDateTime::currentDateTime());
    });
    if (!lines.isEmpty())
        ShowTextInViewer(lines, this);
    // Closes with or without a voucher, so the same window cannot redeem a second time.
    accept();
}
