/*
 * Shows the store's withdrawal limit from the company row and writes back an edited value. The
 * constructor loads the current amount, and alterar parses, checks and saves the new one, closing
 * the form once the save has succeeded. The billing screen's entry point asks for a supervisor's
 * confirmation before the form is created, so the limit is not even read when that is refused.
 */
#include "pos/UnitLimSangria.h"
#include "store/Company.h"

#include "foundation/UnitAcessos.h"
#include "kit/UnitBiblioteca.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "pos/TillVouchers.h"
#include "store/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Used for the label and inside the refusal messages, so both name the field in the same words.
const QString kField = QStringLiteral("Valor Limite para a Sangria");

} // namespace

TFormLimSangria::TFormLimSangria(fb::Connection& main, QWidget* parent) : QDialog(parent), m_main(main)
{
    setObjectName(QStringLiteral("FormLimSangria"));
    setWindowTitle(QStringLiteral("Limite para Sangria"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QString());
    frame.caption->setText(QStringLiteral("Limite para Sangria"));

    auto* layout = new QVBoxLayout(frame.content);
    layout->addWidget(new QLabel(kField, this));
    m_limite = new QLineEdit(this);
    m_limite->setObjectName(QStringLiteral("EditLimite"));
    layout->addWidget(m_limite);
    auto* buttons = new QHBoxLayout;
    m_btAlterar = new QPushButton(QStringLiteral("Alterar"), this);
    m_btAlterar->setObjectName(QStringLiteral("BtAlterar"));
    m_btRetornar = new QPushButton(QStringLiteral("Retornar"), this);
    m_btRetornar->setObjectName(QStringLiteral("BtRetornar"));
    for (QPushButton* b : {m_btAlterar, m_btRetornar}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // Enter moves to the Alterar button instead of saving, so storing the limit takes a second,
    // deliberate key press or click.
    connect(m_limite, &QLineEdit::returnPressed, m_btAlterar, [this] { m_btAlterar->setFocus(); });
    connect(m_btAlterar, &QPushButton::clicked, this, &TFormLimSangria::alterar);
    connect(m_btRetornar, &QPushButton::clicked, this, &QDialog::reject);

    try {
        const auto company = readCompany(m_main);
        // Without a company row the field shows a zero amount. If the read fails, it stays empty
        // and the form still opens.
        m_limite->setText(formatNumber(QStringLiteral("0.00"), company ? company->sangria : Currency()));
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Nao foi possivel ler o limite para sangria."), e, this);
    }
}

void TFormLimSangria::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_limite->setFocus();
}

void TFormLimSangria::notify(const QString& message)
{
    ShowMessageDialog(message, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}

// Zero passes both checks and is stored; text that cannot be read as an amount and negative
// amounts are refused. After a refusal the typed text is left in place for correction.
void TFormLimSangria::alterar()
{
    const QString typed = m_limite->text().trimmed();
    const std::optional<Currency> limit = readTillAmount(typed);
    if (!limit) {
        notify(QStringLiteral("O campo %1 nao contem um valor valido: \"%2\".").arg(kField, typed));
        m_limite->setFocus();
        return;
    }
    if (limit->isNegative()) {
        notify(QStringLiteral("O campo %1 nao aceita valor negativo: %2").arg(kField, typed));
        m_limite->setFocus();
        return;
    }
    try {
        // Names the SANGRIA column alone. A database error returns before accept, so the form
        // stays open with the typed amount and the user can try again.
        saveCompany(m_main, {{QStringLiteral("SANGRIA"), *limit}});
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("O limite para sangria nao foi gravado."), e, this);
        return;
    }
    accept();
}

void openLimSangriaFromBillingScreen(QWidget* parent, fb::Connection& main)
{
    // This has to come before the form is built, because the form's constructor already reads the
    // company row.
    if (!ConfirmRestrictedOperation(main, perm::AbrirFecharCaixa, false, parent)) {
        ShowMessageDialog(QStringLiteral("     Usuario não autorizado      "), QStringLiteral("Vendiro 26"), QStringLiteral("1"),
                          parent);
        return;
    }
    TFormLimSangria form(main, parent);
    form.exec();
}
