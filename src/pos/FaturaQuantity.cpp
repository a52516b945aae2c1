#include "pos/UnitFatura.h"

#include "foundation/UnitSetupBal.h"
#include "foundation/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "pos/FaturaShared.h"
#include "pos/QuantityEntry.h"
#include "pos/SaleArithmetic.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace fatura;

bool TFormFatura::moveFromQuantity(QLineEdit* target)
{
    if (!target->isEnabled() || !target->isVisibleTo(this))
        return false;
    // The exit checks run before the focus moves, so they do not depend on the window being active.
    leaveQuantity(false);
    target->setFocus();
    return true;
}

void TFormFatura::addFromQuantity()
{
    // Box rounding applies before the line is added, even when the focus never left the field.
    leaveQuantity(true);
    BitBtn2->click();
}

bool TFormFatura::quantityKey(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter && event->text().isEmpty())
        return false; // arrows, modifiers: only characters take part
    const QString code = Edit1->text().trimmed();
    if (pos::isReturnCode(code)) {
        // Any key adds a confirmed return; the key is consumed so that it does not
        // land in the next line's quantity.
        addFromQuantity();
        return true;
    }
    if (!enter)
        return false;

    enum class Next { Price, Code, Add };
    Next next = Next::Add;
    if (quantityentry::isGoToPrice(Edit2->text())) {
        next = Next::Price;
    } else {
        std::optional<quantityentry::QuantityProduct> product;
        try {
            product = m_desk.quantityProduct(code);
        } catch (const std::exception& e) {
            ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
            return true;
        }
        const bool weighed = product && product->weighed;
        if (weighed && !code.isEmpty() && Edit3->isEnabled())
            next = Next::Price; // the weight is confirmed with its price
        else if (weighed && !Edit3->isEnabled())
            next = Next::Add;
        else if (CheckBox1->isChecked() || code.isEmpty())
            next = Next::Code;
        else if (CheckBox2->isChecked())
            next = Next::Price;
    }
    if (next == Next::Code)
        moveFromQuantity(Edit1);
    else if (next == Next::Add || !moveFromQuantity(Edit3))
        addFromQuantity();
    return true;
}

void TFormFatura::enterQuantity()
{
    m_quantityChecked = false;
    if (!Currency::parse(Edit3->text()))
        Edit3->setText(QStringLiteral("0"));
    // The code field is resolved right after the focus arrives; weigh the product it resolves to.
    QTimer::singleShot(0, this, &TFormFatura::weighIfWeighed);
}

void TFormFatura::weighIfWeighed()
{
    if (!Edit2->hasFocus() || !m_ctx.scale)
        return;
    try {
        const auto product = m_desk.quantityProduct(Edit1->text());
        if (!product || !product->weighed)
            return;
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        return;
    }
    Edit2->setText(QStringLiteral("0"));
    m_ctx.scale->setQuantityTarget(Edit2);
    QString error;
    if (!m_ctx.scale->Ativar(&error) || !m_ctx.scale->LerPeso(&error)) {
        // The quantity stays "0": the operator sees why and types the weight.
        message(QStringLiteral("Erro na balança: ") + error);
    }
}

void TFormFatura::stopWeighing()
{
    if (m_ctx.scale && m_ctx.scale->quantityTarget() == Edit2) {
        m_ctx.scale->Desativar();
        m_ctx.scale->setQuantityTarget(nullptr);
    }
}

void TFormFatura::leaveQuantity(bool adding)
{
    if (m_quantityChecked)
        return;
    const pos::QuantityCheck check = m_desk.checkQuantity(Edit2->text(), Edit1->text(), Edit3->text(), adding);
    if (!check.checked)
        return;
    if (!check.message.isEmpty())
        message(check.message);
    if (check.lookupError) {
        try {
            std::rethrow_exception(check.lookupError);
        } catch (const std::exception& e) {
            ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        }
    }
    if (check.quantity)
        Edit2->setText(*check.quantity);
    if (check.price)
        Edit3->setText(*check.price);
    m_quantityChecked = true;
}
