#include "pos/UnitFatura.h"

#include "foundation/FieldRules.h"
#include "foundation/ServiceOrderBilling.h"
#include "foundation/Session.h"
#include "foundation/TabPedido.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitBiblioteca.h"
#include "foundation/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "pos/FaturaShared.h"
#include "pos/ItemLookup.h"
#include "pos/SaleArithmetic.h"
#include "registers/GridPicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

using namespace fatura;

bool TFormFatura::searchListShown() const
{
    return !m_panel14->isHidden() && DBGrid4->count() > 0;
}

void TFormFatura::setCode(const QString& code)
{
    m_settingCode = true;
    Edit1->setText(code);
    m_settingCode = false;
}

void TFormFatura::hideSearch()
{
    dropNameSearch();
    m_panel14->hide();
    DBGrid4->clear();
}

void TFormFatura::dropNameSearch()
{
    m_nameAwaited = 0;
    m_afterNames = AfterNames::Nothing;
    m_leftToAwaitingNames.clear();
}

void TFormFatura::showNames(const itemlookup::NamesFound& found)
{
    DBGrid4->clear();
    for (const auto& [codigo, nome] : found) {
        auto* item = new QListWidgetItem(codigo.leftJustified(16) + nome, DBGrid4);
        item->setData(Qt::UserRole, codigo);
    }
    if (found.empty()) {
        m_panel14->hide();
        return;
    }
    DBGrid4->setCurrentRow(0);
    m_panel14->move(17, 200);
    m_panel14->raise();
    m_panel14->show();
}

void TFormFatura::edit1Changed(const QString& text)
{
    // A name still being searched is no longer the field's text, and an Enter
    // that waited for its list was typed over.
    dropNameSearch();
    if (m_settingCode)
        return;
    const QString t = text.trimmed();
    // Codes and numbers are resolved on Enter; only names are searched as typed.
    if (t.size() < 3 || itemcode::isWholeNumber(t) || Currency::parse(t) || t.startsWith(u'/')) {
        hideSearch();
        return;
    }
    std::optional<itemlookup::NamesFound> held;
    try {
        held = m_desk.searchHeldNames(t);
    } catch (const std::exception&) {
        // A failed search only means no list; the code is still resolved on Enter.
        hideSearch();
        return;
    }
    if (held) {
        showNames(*held);
        return;
    }
    // The names are still being read: the statement they replace takes hundreds
    // of milliseconds on a large catalogue, so it runs on a thread of its own and
    // the list comes when it answers; keys typed meanwhile replace it.
    if (!m_nameSearch) {
        m_nameSearch = new BackgroundSearch(m_main.settings(), this);
        m_nameSearch->onDone = [this](int ticket, fb::Rows rows, std::optional<QString> error) {
            namesAnswered(ticket, itemlookup::namesFrom(rows), error.has_value());
        };
    }
    m_nameAwaited = ++m_nameTicket;
    m_nameSearch->submit(m_nameAwaited, itemlookup::nameSearch(t));
}

void TFormFatura::namesAnswered(int ticket, const itemlookup::NamesFound& found, bool failed)
{
    // An answer to a text typed over since, or to a screen gone, is of no use.
    if (ticket != m_nameAwaited || m_closed)
        return;
    const AfterNames after = m_afterNames;
    const QPointer<QWidget> leftTo = m_leftToAwaitingNames;
    dropNameSearch();
    if (failed)
        hideSearch(); // A failed search only means no list; the code is still resolved on Enter.
    else
        showNames(found);
    // What the field was asked meanwhile is decided now, on the list as it is.
    if (after == AfterNames::Enter) {
        edit1Return();
    } else if (after == AfterNames::Leave) {
        m_codeLeftTo = leftTo;
        const auto done = qScopeGuard([this] { m_codeLeftTo.clear(); });
        leaveCode();
    }
}

void TFormFatura::pickSearchedProduct()
{
    const QListWidgetItem* item = DBGrid4->currentItem();
    setCode(item ? item->data(Qt::UserRole).toString() : QString());
    hideSearch();
    Edit1->setFocus();
}

void TFormFatura::edit1Return()
{
    // The list of what was typed is still coming: Enter goes into it, or resolves the code, once it has come.
    if (nameSearchPending()) {
        m_afterNames = AfterNames::Enter;
        return;
    }
    if (searchListShown()) {
        DBGrid4->setFocus();
        return;
    }
    hideSearch();
    if (m_desk.openCashNumber() == 0) {
        message(kClosedRegister);
        backTo(Edit1);
        return;
    }
    Edit2->setFocus();
    // Leaving the field runs its exit handler; run it here, once, whether or
    // not the window was active enough for the focus move to report it.
    m_codeExitPending = false;
    leaveCode();
}

void TFormFatura::scheduleCodeExit()
{
    // Run after the focus has settled: the exit handler moves the focus and
    // opens windows of its own, which must not happen inside a focus change.
    if (m_codeExitPending || m_closed)
        return;
    m_codeExitPending = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_codeExitPending || m_closed)
            return;
        m_codeExitPending = false;
        // Tab leaves the code whatever it holds; only the scanner's Enter is sent back to it.
        m_codeLeftTo = QApplication::focusWidget();
        const auto done = qScopeGuard([this] { m_codeLeftTo.clear(); });
        leaveCode();
    });
}

void TFormFatura::leaveCode()
{
    // The operator is choosing in the name list: the code is not finished.
    if (searchListShown())
        return;
    // Whether it is the list comes with the list.
    if (nameSearchPending()) {
        m_afterNames = AfterNames::Leave;
        m_leftToAwaitingNames = m_codeLeftTo;
        return;
    }
    hideSearch();
    // Passing through an empty field to another one is no attempt to sell.
    if (Edit1->text().trimmed().isEmpty()) {
        setCode(QString());
        return;
    }
    resolveCode();
}

void TFormFatura::resolveCode()
{
    try {
        const pos::EntryOutcome outcome = m_desk.resolveEntry(Edit1->text(), CheckBox1->isChecked());
        showEntry(outcome);
        switch (outcome.kind) {
        case pos::EntryOutcome::Kind::BillOrder:
            SpeedButton14->click();
            break;
        case pos::EntryOutcome::Kind::AddNow:
            BitBtn2->click();
            break;
        case pos::EntryOutcome::Kind::AskUnregistered:
            askUnregisteredProduct();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        backTo(Edit1);
    }
}

void TFormFatura::showEntry(const pos::EntryOutcome& outcome)
{
    if (outcome.code)
        setCode(*outcome.code);
    if (outcome.name)
        Label18->setText(*outcome.name);
    if (outcome.price)
        Edit3->setText(*outcome.price);
    if (outcome.quantity)
        Edit2->setText(*outcome.quantity);
    if (!outcome.message.isEmpty())
        message(outcome.message);
    // A line added at once goes on from the add itself.
    if (outcome.kind != pos::EntryOutcome::Kind::AddNow)
        goTo(outcome.field);
}

void TFormFatura::goTo(pos::DeskField field)
{
    switch (field) {
    case pos::DeskField::Stay:
        return;
    case pos::DeskField::Code:
        Edit1->setFocus();
        return;
    case pos::DeskField::BackToCode:
        backTo(Edit1);
        return;
    case pos::DeskField::Quantity:
        Edit2->setFocus();
        return;
    case pos::DeskField::BackToQuantity:
        backTo(Edit2);
        return;
    case pos::DeskField::Price:
        Edit3->setFocus();
        return;
    case pos::DeskField::BackToPrice:
        backTo(Edit3);
        return;
    }
}

void TFormFatura::askUnregisteredProduct()
{
    if (ShowMessageDialog(QStringLiteral("      Produto não Localizado, Deseja vender assim mesmo?"),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("2"), this) != QLatin1String("S")) {
        backTo(Edit1);
        return;
    }
    // The code stays in Edit1; the panel gives the line its name and price.
    Edit5->clear();
    Edit6->setText(QStringLiteral("0"));
    Panel11->move(std::max(0, (m_content->width() - Panel11->width()) / 2), 200);
    Panel11->raise();
    Panel11->show();
    Edit5->setFocus();
}

void TFormFatura::confirmUnregisteredProduct()
{
    if (const QString r = fieldrules::refusal(Edit5, QStringLiteral("Produto não Cadastrado")); !r.isEmpty()) {
        message(r);
        Edit5->setFocus();
        return;
    }
    const auto price = Currency::parse(Edit6->text());
    if (!price || price->isNegative()) {
        message(QStringLiteral("Valor do produto inválido: ") + Edit6->text());
        Edit6->setFocus();
        Edit6->selectAll();
        return;
    }
    Panel11->hide();
    Edit3->setText(money2(*price));
    // A line needs a name on the receipt even when none was typed.
    const QString name = Edit5->text().trimmed();
    Label18->setText(name.isEmpty() ? QStringLiteral("PRODUTO NAO CADASTRADO") : name);
    Edit2->setFocus();
    update();
}

void TFormFatura::leftUnregisteredPanel(QWidget* old, QWidget* now)
{
    // Leaving the panel for another field of the screen gives it up.
    if (Panel11->isHidden() || !old || !Panel11->isAncestorOf(old))
        return;
    if (!now || now->window() != this || Panel11->isAncestorOf(now))
        return;
    Panel11->hide();
    Edit2->setFocus();
}

void TFormFatura::addItemClick()
{
    pos::LineRequest request{Edit1->text(), Edit3->text(), Edit2->text(), Label18->text(), Edit4->text()};
    pos::AddOutcome outcome;
    try {
        outcome = m_desk.addLine(request);
    } catch (const std::exception& e) {
        m_pages->setCurrentIndex(0);
        ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        backTo(Edit1);
        return;
    }
    if (outcome.salesPage)
        m_pages->setCurrentIndex(0);
    if (outcome.quantity)
        Edit2->setText(*outcome.quantity);
    if (outcome.seller)
        Edit4->setText(*outcome.seller);
    if (outcome.kind == pos::AddOutcome::Kind::PriceMissing) {
        m_timer2->stop();
        if (outcome.askPrice) {
            Edit9->clear();
            showOverContent(Panel38);
            Edit9->setFocus();
        }
        return;
    }
    if (outcome.kind == pos::AddOutcome::Kind::Refused) {
        if (!outcome.message.isEmpty())
            message(outcome.message);
        goTo(outcome.field);
        return;
    }
    BtCupom->click();
    showTotals();

    setCode(QString());
    Edit3->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit1->setFocus();
}

void TFormFatura::confirmPrice()
{
    const std::optional<Currency> price = Currency::parse(Edit9->text());
    if (!price || price->isNegative()) {
        message(QStringLiteral("Valor inválido: ") + Edit9->text());
        Edit9->setFocus();
        Edit9->selectAll();
        return;
    }
    Edit9->setText(money2(*price));
    Panel38->hide();
    if (m_desk.openCashNumber() == 0)
        m_timer2->start();
    Edit3->setText(Edit9->text());
    BitBtn2->click();
}

void TFormFatura::showOverContent(QFrame* panel)
{
    // Sized by its own layout and kept inside the screen whatever its size.
    panel->adjustSize();
    const QSize size = panel->size().boundedTo(m_content->size());
    panel->setGeometry(QRect(QPoint(std::max(0, (m_content->width() - size.width()) / 2),
                                    std::max(0, (m_content->height() - size.height()) / 3)),
                             size));
    panel->raise();
    panel->show();
}

void TFormFatura::showTotals()
{
    Currency total;
    try {
        total = m_desk.totals().net;
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao somar a venda."), e, this);
    }
    Label2->setText(FormatRightAligned(QStringLiteral("0.00"), 12, total));
    Label27->setText(money2(total));
    Label14->setText(QStringLiteral("0,00"));
    Label11->setText(QStringLiteral("Qtd Itens : ") + QString::number(m_sale.count()));
}
