#include "pos/UnitFatura.h"

#include "foundation/FieldRules.h"
#include "foundation/ServiceOrderHook.h"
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

namespace {

const QString kMissingPrice = QStringLiteral(" Cadastro de produto faltando informar o valor   ");
const QString kNoStock = QStringLiteral("| .....      Estoque insuficiente     ...... |");

} // namespace

QString TFormFatura::productDescription(const QString& nome)
{
    return nome.left(30) + u' ';
}

namespace {

// Why a service order cannot go on the sale: billed already, or on it already.
QString serviceOrderRefusal(fb::Connection& main, const TabPedido& sale, std::int64_t number)
{
    if (const auto by = serviceorderbilling::billedBy(main, number))
        return serviceorderbilling::alreadyBilledMessage(number, by);
    const QString code = u'\\' + QString::number(number);
    for (const PedidoLine& l : sale.lines())
        if (l.Codigo.trimmed() == code)
            return QStringLiteral("A ordem de serviço nº %1 já está nesta venda.").arg(number);
    return QString();
}

} // namespace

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

QString TFormFatura::quantityPrefix(const QString& typed)
{
    const qsizetype star = typed.indexOf(u'*');
    return star > 0 ? typed.left(star).trimmed() : QString();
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
        held = itemlookup::searchHeldNames(m_main, t);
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
    if (OpenCashNumber == 0) {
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
    if (OpenCashNumber == 0) {
        message(kClosedRegister);
        backTo(Edit1);
        return;
    }
    const QString typed = Edit1->text().trimmed();
    // A size and colour belong to the code they were picked for.
    m_gridPick.reset();
    m_gridPickCode.clear();
    try {
        const itemcode::LabelSettings labels = itemlookup::companyLabelSettings(m_main);
        const itemcode::Entry entry = itemcode::parseItemCode(typed, labels);
        switch (entry.kind) {
        case itemcode::Kind::Empty:
            setCode(QString());
            return;
        case itemcode::Kind::Invalid:
            message(entry.error);
            backTo(Edit1);
            return;
        case itemcode::Kind::Order:
            SpeedButton14->click();
            return;
        case itemcode::Kind::Kit:
            if (const auto kit = itemlookup::findKit(m_main, entry.code)) {
                setCode(u'/' + kit->codigo);
                Edit2->setText(QStringLiteral("1"));
                Edit3->setText(money2(kit->valot));
                Label18->setText(productDescription(kit->nome));
                Edit2->setFocus();
            } else {
                askUnregisteredProduct(entry.typed, QString());
            }
            return;
        case itemcode::Kind::ServiceOrder:
            // A service order is billed once, and once in a sale; the sale's
            // own transaction makes sure of it when it concludes.
            if (const QString refused = serviceOrderRefusal(m_main, m_sale, entry.number); !refused.isEmpty()) {
                message(refused);
                setCode(QString());
                Edit1->setFocus();
            } else if (itemlookup::serviceOrderExists(m_main, entry.number)) {
                setCode(u'\\' + QString::number(entry.number));
                BitBtn2->click();
            } else {
                message(QStringLiteral("Ordem de Servico nao localizado"));
                setCode(QString());
                Edit1->setFocus();
            }
            return;
        case itemcode::Kind::Return:
            resolveReturn(entry);
            return;
        case itemcode::Kind::Product:
        case itemcode::Kind::ScaleLabel:
            resolveProduct(entry, labels);
            return;
        }
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        backTo(Edit1);
    }
}

void TFormFatura::resolveProduct(const itemcode::Entry& entry, const itemcode::LabelSettings& labels)
{
    const QString codeText = entry.kind == itemcode::Kind::ScaleLabel ? entry.typed
                                                                      : entry.typed.mid(entry.typed.indexOf(u'*') + 1).trimmed();
    // A registered barcode or code is the most specific match, before any label rule.
    std::optional<itemlookup::Product> product =
        itemlookup::findProductByBarcode(m_main, entry.kind == itemcode::Kind::ScaleLabel ? entry.typed : entry.barcode);
    if (!product)
        product = itemlookup::findProductByCode(m_main, itemcode::normalizeCode(codeText));

    if (product && product->label && itemcode::looksLikeScaleLabel(codeText)) {
        applyProductLabel(codeText);
        return;
    }
    if (!product && entry.kind == itemcode::Kind::ScaleLabel && entry.label) {
        applyCompanyLabel(*entry.label);
        return;
    }
    Q_UNUSED(labels);
    // Longer than a code, it could only have been a barcode; sold as a code of
    // its own it would not fit the sale's lines.
    if (!product && itemcode::normalizeCode(codeText).size() > itemcode::MaxCodeLength) {
        message(QStringLiteral("Código com mais de %1 caracteres.").arg(itemcode::MaxCodeLength));
        backTo(Edit1);
        return;
    }
    if (!product) {
        askUnregisteredProduct(itemcode::normalizeCode(codeText), quantityPrefix(entry.typed));
        return;
    }
    setCode(product->codigo);
    if (product->grid)
        chooseGridCell(*product, product->codigo);
    Label18->setText(productDescription(product->nome) + (m_gridPick ? m_gridPick->title : QString()));
    Edit3->setText(money2(pos::tablePrice(product->prices, pos::priceTableAt(priceTableIndex()).value_or(pos::PriceTable::Valor))));
    const QString quantity = quantityPrefix(entry.typed);
    if (!quantity.isEmpty())
        Edit2->setText(quantity);
    if (!product->weighed && CheckBox1->isChecked()) {
        BitBtn2->click();
        return;
    }
    Edit2->setFocus();
}

void TFormFatura::applyProductLabel(const QString& text)
{
    const itemcode::LabelResult decoded = itemcode::decodeProductLabel(text);
    const auto product = decoded.label ? itemlookup::findProductByCode(m_main, decoded.label->lookupCode) : std::nullopt;
    if (!product) {
        askUnregisteredProduct(text, QString());
        return;
    }
    const Currency price =
        pos::tablePrice(product->prices, pos::priceTableAt(priceTableIndex()).value_or(pos::PriceTable::Valor));
    const itemcode::LabelLine line = itemcode::labelLine(*decoded.label, price);
    setCode(product->codigo);
    Label18->setText(productDescription(product->nome));
    Edit3->setText(money2(price));
    if (!line.quantity) {
        message(line.error);
        backTo(Edit1);
        return;
    }
    Edit2->setText(formatNumber(QStringLiteral("#0.000"), *line.quantity));
    Edit2->setFocus();
}

void TFormFatura::applyCompanyLabel(const itemcode::ScaleLabel& label)
{
    const auto product = itemlookup::findProductByCode(m_main, label.lookupCode);
    if (!product) {
        // The cut code stays for the operator to see; a label of an unknown product sells nothing.
        setCode(label.productCode);
        backTo(Edit1);
        return;
    }
    // Labels are priced by the scale from the first table.
    const Currency price = product->prices.valor;
    setCode(product->codigo);
    Label18->setText(productDescription(product->nome));
    Edit3->setText(money2(price));
    const itemcode::LabelLine line = itemcode::labelLine(label, price);
    if (!line.quantity) {
        message(price.isZero() ? kMissingPrice : line.error);
        Edit3->setFocus();
        return;
    }
    Edit2->setText(FormatRightAligned(QStringLiteral("#0.000"), 8, *line.quantity));
    if (price.isZero()) {
        Edit3->setFocus();
        return;
    }
    BitBtn2->click();
}

void TFormFatura::chooseGridCell(const itemlookup::Product& product, const QString& lineCode)
{
    m_gridPick = pickGridCell(m_main, product.codigo, this);
    m_gridPickCode = m_gridPick ? lineCode : QString();
}

void TFormFatura::askUnregisteredProduct(const QString& code, const QString& quantity)
{
    // The field holds the code the line will carry, without a quantity prefix.
    setCode(code);
    if (!quantity.isEmpty())
        Edit2->setText(quantity);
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

bool TFormFatura::stockCheckOn() const
{
    bool exists = false;
    const QStringList lines = settingsLines(QStringLiteral("Cupom.INI"), &exists);
    const QString flag = exists ? lines.value(cupomini::CheckStock).trimmed() : CupomCopy.values.checkStock;
    return flag == QLatin1String("S");
}

void TFormFatura::addItemClick()
{
    QString code = Edit1->text().trimmed();
    const bool serviceOrder = code.startsWith(u'\\');
    const bool returned = isReturn(code);

    // A service order is charged by its parts and services; it has no price of its own.
    std::optional<Currency> price = serviceOrder ? std::optional<Currency>(Currency()) : Currency::parse(Edit3->text());
    if (!price) {
        message(QStringLiteral("Valor inválido: ") + Edit3->text());
        backTo(Edit3);
        return;
    }
    if (!serviceOrder && price->roundedToCents().isZero()) {
        m_timer2->stop();
        if (!code.isEmpty()) {
            Edit9->clear();
            showOverContent(Panel38);
            Edit9->setFocus();
        }
        return;
    }
    if (price->isNegative()) {
        message(QStringLiteral("Valor negativo não é aceito: ") + Edit3->text());
        backTo(Edit3);
        return;
    }
    m_pages->setCurrentIndex(0);

    const QString quantityText = Edit2->text().trimmed();
    if (code.isEmpty() || quantityText.isEmpty() || quantityText == QLatin1String("0")) {
        Edit1->setFocus();
        return;
    }
    Currency quantity = Currency::fromUnits(1);
    if (!serviceOrder) {
        const auto q = Currency::parse(quantityText);
        if (!q || q->isNegative()) {
            message(QStringLiteral("Quantidade inválida: ") + quantityText);
            backTo(Edit2);
            return;
        }
        if (!pos::quantityWithinLimit(*q)) {
            message(QStringLiteral("   erro na quantiidade    -->") + quantityText);
            backTo(Edit2);
            return;
        }
        quantity = *q;
    }
    if (returned && code.compare(m_confirmedReturn, Qt::CaseInsensitive) != 0) {
        message(kNotAuthorized);
        backTo(Edit1);
        return;
    }

    code = itemcode::normalizeCode(code);
    std::optional<itemlookup::Product> product;
    try {
        if (!serviceOrder && !returned && !code.startsWith(u'/'))
            product = itemlookup::findProductByCode(m_main, code);
        if (product && stockCheckOn()) {
            // What this sale already takes of the product counts against the same balance.
            Currency inSale;
            for (const PedidoLine& l : m_sale.lines())
                if (l.Codigo == product->codigo)
                    inSale += l.Quantidade;
            if (itemlookup::stockBalance(m_main, product->codigo) < inSale + quantity) {
                // The fields keep the refused line; the next code is typed over it.
                message(kNoStock);
                backTo(Edit1);
                return;
            }
        }
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        backTo(Edit1);
        return;
    }
    if (quantity.isZero() && !serviceOrder) {
        Edit2->clear();
        message(QStringLiteral("              Obrigatorio \r    informar a quantidade      "));
        Edit2->setFocus();
        return;
    }

    ++SaleItemCount;
    bool sellerOk = false;
    const int seller = Edit4->text().trimmed().toInt(&sellerOk);
    if (!sellerOk)
        Edit4->setText(QStringLiteral("1"));

    PedidoLine line;
    line.Linha = m_sale.isEmpty() ? 1 : m_sale.lines().back().Linha + 1;
    line.ID = line.Linha;
    line.Codigo = code;
    line.Vendedor = sellerOk ? seller : 1;
    if (serviceOrder) {
        // Named and valued once here; the totals never rewrite a line.
        line.Nome = PadRight(QStringLiteral("Ordem de Serviço N.") + code.mid(1), 39);
        line.Quantidade = Currency::fromUnits(1);
        line.Valor = Currency();
    } else {
        line.Nome = PadRight(Label18->text().left(39), 39);
        line.Quantidade = quantity;
        line.Valor = pos::lineUnitPrice(code, *price);
    }
    if (product) {
        line.UNIDADE = product->unidade;
        line.Ludra = product->unidade;
        line.SEMDESCONTO =
            pos::tablePrice(product->prices, pos::priceTableAt(priceTableIndex()).value_or(pos::PriceTable::Valor));
        line.PROMOCAO = product->promotion.price;
        line.LIMITE = product->promotionLimit;
        line.ATIVAPROM = product->ativaProm;
    }
    if (m_gridPick && code.compare(m_gridPickCode, Qt::CaseInsensitive) == 0) {
        line.GCOL = m_gridPick->cell.gcol;
        line.GROW = m_gridPick->cell.grow;
    }
    m_sale.append(line);
    m_gridPick.reset();
    m_gridPickCode.clear();
    if (returned)
        m_confirmedReturn.clear();
    CupomCopy = cupomCopyFrom(settingsLines(QStringLiteral("Cupom.INI")));
    m_session.cupom = CupomCopy.values;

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
    if (OpenCashNumber == 0)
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
        total = saleNetTotal();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao somar a venda."), e, this);
    }
    Label2->setText(FormatRightAligned(QStringLiteral("0.00"), 12, total));
    Label27->setText(money2(total));
    Label14->setText(QStringLiteral("0,00"));
    Label11->setText(QStringLiteral("Qtd Itens : ") + QString::number(m_sale.count()));
}
