/*
 * Turns what is typed or scanned at the sale desk into lines of the current sale, in two stages.
 * Resolving parses the text, looks it up and returns an outcome that fills the fields, asks about
 * an unregistered code or refuses; adding then checks the field values on its own and appends the
 * line to m_sale. Between the two, the quantity is checked and the next step after it chosen. The
 * stages share the grid pick and the confirmed return code: resolving sets them and a successful
 * add uses them up, so a return has to be resolved before it can be added.
 */
#include "pos/SaleDesk.h"

#include "kit/UnitBiblioteca.h"
#include "platform/firebird/Connection.h"
#include "pos/ItemLookup.h"
#include "store/ServiceOrderHook.h"
#include "store/Session.h"
#include "store/TabPedido.h"

namespace pos {

namespace {

const QString kMissingPrice = QStringLiteral(" Cadastro de produto faltando informar o valor   ");
const QString kNoStock = QStringLiteral("| .....      Estoque insuficiente     ...... |");
// A return is sold under its product's code after this prefix.
const QString kReturnPrefix = QStringLiteral("DEV#");

QString money2(Currency v)
{
    return formatNumber(QStringLiteral("0.00"), v);
}

EntryOutcome refused(const QString& message, DeskField field)
{
    EntryOutcome out;
    out.kind = EntryOutcome::Kind::Refused;
    out.message = message;
    out.field = field;
    return out;
}

EntryOutcome unregistered(const QString& code, const QString& quantity)
{
    EntryOutcome out;
    out.kind = EntryOutcome::Kind::AskUnregistered;
    // The field holds the code the line will carry, without a quantity prefix.
    out.code = code;
    // Left unset when no quantity came with the code, so the outcome tells "none typed" apart from
    // a typed 1.
    if (!quantity.isEmpty())
        out.quantity = quantity;
    return out;
}

// salesPage goes back with the refusal; addLine passes false for a price that is invalid or
// negative and keeps the default for its other refusals.
AddOutcome addRefused(const QString& message, DeskField field, bool salesPage = true)
{
    AddOutcome out;
    out.kind = AddOutcome::Kind::Refused;
    out.message = message;
    out.field = field;
    out.salesPage = salesPage;
    return out;
}

} // namespace

// Takes the text before the first star: "3*789" gives "3". A star in first place, as in "*789",
// gives an empty string, the same as no star at all, and callers then leave the quantity unset.
QString SaleDesk::quantityPrefix(const QString& typed)
{
    const qsizetype star = typed.indexOf(u'*');
    return star > 0 ? typed.left(star).trimmed() : QString();
}

// At most 31 characters come out, the space included. A grid title is appended after that space,
// and addLine cuts the whole name at 39, so a full-length name leaves 8 characters for the title.
QString SaleDesk::productDescription(const QString& nome)
{
    return nome.left(30) + u' ';
}

// An m_priceTable that matches no price table falls back to Valor instead of failing, so a price
// always comes back, though it may be zero.
Currency SaleDesk::chosenPrice(const ProductPrices& prices) const
{
    return tablePrice(prices, priceTableAt(m_priceTable).value_or(PriceTable::Valor));
}

// The pick and its code are cleared together; addLine trusts the pick only when its code equals
// the line's.
void SaleDesk::forgetGridPick()
{
    m_gridPick.reset();
    m_gridPickCode.clear();
}

// lineCode is the code the line will carry, which for a return has the DEV# prefix and so differs
// from the productCode used to ask. With no picker set, or nothing picked, both members end up
// empty and the line is sold without a size and colour.
void SaleDesk::pickGridFor(const QString& productCode, const QString& lineCode)
{
    m_gridPick = m_asks.pickGrid ? m_asks.pickGrid(productCode) : std::nullopt;
    m_gridPickCode = m_gridPick ? lineCode : QString();
}

// Entry point for the code field. It adds nothing itself: AddNow tells the caller to go on to the
// add, Ready leaves the filled fields waiting. A closed register refuses before the text is even
// parsed.
EntryOutcome SaleDesk::resolveEntry(const QString& typedText, bool automaticSale)
{
    if (m_openCash == 0)
        return refused(kClosedRegister, DeskField::BackToCode);
    const QString typed = typedText.trimmed();
    // A size and colour belong to the code they were picked for.
    forgetGridPick();
    const itemcode::Entry entry = itemcode::parseItemCode(typed, itemlookup::companyLabelSettings(m_main));
    switch (entry.kind) {
    case itemcode::Kind::Empty: {
        // Nothing typed is not a refusal: the outcome keeps its default kind, carries no message
        // and empties the code.
        EntryOutcome out;
        out.code = QString();
        return out;
    }
    case itemcode::Kind::Invalid:
        return refused(entry.error, DeskField::BackToCode);
    case itemcode::Kind::Order: {
        EntryOutcome out;
        out.kind = EntryOutcome::Kind::BillOrder;
        return out;
    }
    case itemcode::Kind::Kit: {
        const auto kit = itemlookup::findKit(m_main, entry.code);
        if (!kit)
            return unregistered(entry.typed, QString());
        EntryOutcome out;
        out.kind = EntryOutcome::Kind::Ready;
        // The slash marks the line as a kit. addLine sees it and skips the product lookup, and
        // with it the stock check and the promotion fields.
        out.code = u'/' + kit->codigo;
        out.quantity = QStringLiteral("1");
        out.price = money2(kit->valot);
        out.name = productDescription(kit->nome);
        out.field = DeskField::Quantity;
        return out;
    }
    case itemcode::Kind::ServiceOrder:
        return resolveServiceOrder(entry);
    case itemcode::Kind::Return:
        return resolveReturn(entry);
    case itemcode::Kind::Product:
    case itemcode::Kind::ScaleLabel:
        return resolveProduct(entry, automaticSale);
    }
    return {};
}

EntryOutcome SaleDesk::resolveServiceOrder(const itemcode::Entry& entry)
{
    // A service order is billed once, and once in a sale; the sale's own
    // transaction makes sure of it when it concludes.
    QString refusal;
    // The refusals are tried in order: already billed, already in this sale, not found. The last
    // lookup runs only when the first two found nothing, so the first reason is the one shown.
    if (const auto by = serviceorderbilling::billedBy(m_main, entry.number)) {
        refusal = serviceorderbilling::alreadyBilledMessage(entry.number, by);
    } else {
        // Lines carry a service order as a backslash and its number, so order 152 is searched for
        // as "\152", the same text this method returns as the code.
        const QString code = u'\\' + QString::number(entry.number);
        for (const PedidoLine& l : m_sale.lines())
            if (l.Codigo.trimmed() == code)
                refusal = QStringLiteral("A ordem de serviço nº %1 já está nesta venda.").arg(entry.number);
    }
    if (refusal.isEmpty() && !itemlookup::serviceOrderExists(m_main, entry.number))
        refusal = QStringLiteral("Ordem de Servico nao localizado");
    if (!refusal.isEmpty()) {
        EntryOutcome out = refused(refusal, DeskField::Code);
        out.code = QString();
        return out;
    }
    EntryOutcome out;
    out.kind = EntryOutcome::Kind::AddNow;
    out.code = u'\\' + QString::number(entry.number);
    return out;
}

// The confirmation is asked before the lookup, so a refused supervisor prompt reveals nothing
// about the product. The code is remembered in m_confirmedReturn, and addLine accepts a DEV# line
// only when it matches.
EntryOutcome SaleDesk::resolveReturn(const itemcode::Entry& entry)
{
    // Cleared first, so that a return refused now cannot be added on the strength of an earlier
    // confirmation.
    m_confirmedReturn.clear();
    // Without a confirm callback the return is refused, not let through.
    if (!m_asks.confirm || !m_asks.confirm(0, /*masterOnly=*/true))
        return refused(kNotAuthorized, DeskField::BackToCode);
    const auto product = itemlookup::findProductByCode(m_main, entry.code);
    if (!product) {
        // The supervisor confirmed the return; the panel only names and prices it.
        m_confirmedReturn = kReturnPrefix + entry.code;
        return unregistered(m_confirmedReturn, quantityPrefix(entry.typed));
    }
    m_confirmedReturn = kReturnPrefix + product->codigo;
    // The pick is filed under the prefixed code because that is what the line will hold; under the
    // bare code addLine would not match it and the size and colour would be lost.
    if (product->grid)
        pickGridFor(product->codigo, m_confirmedReturn);
    EntryOutcome out;
    out.kind = EntryOutcome::Kind::Ready;
    out.code = m_confirmedReturn;
    out.name = productDescription(product->nome) + (m_gridPick ? m_gridPick->title : QString());
    out.price = money2(chosenPrice(product->prices));
    if (const QString quantity = quantityPrefix(entry.typed); !quantity.isEmpty())
        out.quantity = quantity;
    out.field = DeskField::Quantity;
    return out;
}

// Tries the registered product first, then a scale label, then the length limit, and last offers
// the code as unregistered. The order matters: a label tested earlier would hide a product
// registered under that same barcode.
EntryOutcome SaleDesk::resolveProduct(const itemcode::Entry& entry, bool automaticSale)
{
    const bool scaleLabel = entry.kind == itemcode::Kind::ScaleLabel;
    // With no star indexOf gives -1, so mid(0) keeps the whole text; "3*789" gives "789". A scale
    // label is taken as typed.
    const QString codeText = scaleLabel ? entry.typed : entry.typed.mid(entry.typed.indexOf(u'*') + 1).trimmed();
    // A registered barcode or code is the most specific match, before any label rule.
    std::optional<itemlookup::Product> product =
        itemlookup::findProductByBarcode(m_main, scaleLabel ? entry.typed : entry.barcode);
    if (!product)
        product = itemlookup::findProductByCode(m_main, itemcode::normalizeCode(codeText));

    // Both conditions are needed: the product must be flagged for labels and the text must have a
    // label's shape. A flagged product entered by a plain code goes on as an ordinary one.
    if (product && product->label && itemcode::looksLikeScaleLabel(codeText))
        return productLabel(codeText);
    if (!product && scaleLabel && entry.label)
        return companyLabel(*entry.label);
    // Longer than a code, it could only have been a barcode; sold as a code of
    // its own it would not fit the sale's lines.
    if (!product && itemcode::normalizeCode(codeText).size() > itemcode::MaxCodeLength)
        return refused(QStringLiteral("Código com mais de %1 caracteres.").arg(itemcode::MaxCodeLength),
                       DeskField::BackToCode);
    if (!product)
        return unregistered(itemcode::normalizeCode(codeText), quantityPrefix(entry.typed));

    if (product->grid)
        pickGridFor(product->codigo, product->codigo);
    EntryOutcome out;
    out.kind = EntryOutcome::Kind::Ready;
    out.code = product->codigo;
    out.name = productDescription(product->nome) + (m_gridPick ? m_gridPick->title : QString());
    out.price = money2(chosenPrice(product->prices));
    if (const QString quantity = quantityPrefix(entry.typed); !quantity.isEmpty())
        out.quantity = quantity;
    out.field = DeskField::Quantity;
    // Automatic sale skips the quantity field, which a weighed product cannot do: its weight still
    // has to be entered, so it stays Ready.
    if (!product->weighed && automaticSale)
        out.kind = EntryOutcome::Kind::AddNow;
    return out;
}

// The quantity comes from the label and the price from the chosen table. When no quantity can be
// worked out, the outcome is a refusal that still shows the product's code, name and price. A
// label that does not decode, or whose product is unknown, is offered as unregistered under its
// full text.
EntryOutcome SaleDesk::productLabel(const QString& text)
{
    const itemcode::LabelResult decoded = itemcode::decodeProductLabel(text);
    const auto product = decoded.label ? itemlookup::findProductByCode(m_main, decoded.label->lookupCode) : std::nullopt;
    if (!product)
        return unregistered(text, QString());
    const Currency price = chosenPrice(product->prices);
    const itemcode::LabelLine line = itemcode::labelLine(*decoded.label, price);
    EntryOutcome out = line.quantity ? EntryOutcome{} : refused(line.error, DeskField::BackToCode);
    out.code = product->codigo;
    out.name = productDescription(product->nome);
    out.price = money2(price);
    if (line.quantity) {
        out.kind = EntryOutcome::Kind::Ready;
        out.quantity = formatNumber(QStringLiteral("#0.000"), *line.quantity);
        out.field = DeskField::Quantity;
    }
    return out;
}

EntryOutcome SaleDesk::companyLabel(const itemcode::ScaleLabel& label)
{
    const auto product = itemlookup::findProductByCode(m_main, label.lookupCode);
    if (!product) {
        // The cut code stays for the operator to see; a label of an unknown product sells nothing.
        EntryOutcome out = refused(QString(), DeskField::BackToCode);
        out.code = label.productCode;
        return out;
    }
    // Labels are priced by the scale from the first table.
    const Currency price = product->prices.valor;
    const itemcode::LabelLine line = itemcode::labelLine(label, price);
    EntryOutcome out;
    out.code = product->codigo;
    out.name = productDescription(product->nome);
    out.price = money2(price);
    out.field = DeskField::Price;
    if (!line.quantity) {
        out.kind = EntryOutcome::Kind::Refused;
        // A zero price is the likelier cause of a missing quantity and is named first; otherwise
        // the label's own error is shown.
        out.message = price.isZero() ? kMissingPrice : line.error;
        return out;
    }
    out.quantity = FormatRightAligned(QStringLiteral("#0.000"), 8, *line.quantity);
    // Without a price the label waits for one; priced, it sells at once.
    out.kind = price.isZero() ? EntryOutcome::Kind::Ready : EntryOutcome::Kind::AddNow;
    if (!price.isZero())
        out.field = DeskField::Stay;
    return out;
}

// Checks price, quantity, return confirmation and stock in that order, and changes the sale only
// after the last refusal. A refused add therefore keeps the grid pick and the confirmed return,
// and the operator can correct a field and try again.
AddOutcome SaleDesk::addLine(const LineRequest& request)
{
    QString code = request.code.trimmed();
    const bool serviceOrder = code.startsWith(u'\\');
    const bool returned = isReturnCode(code);

    // A service order is charged by its parts and services; it has no price of its own.
    const std::optional<Currency> price =
        serviceOrder ? std::optional<Currency>(Currency()) : Currency::parse(request.price);
    if (!price)
        return addRefused(QStringLiteral("Valor inválido: ") + request.price, DeskField::BackToPrice, false);
    // Tested after rounding, so 0.004 counts as no price and not as a sale at zero. The caller is
    // told to ask for a price only when there is a code to price.
    if (!serviceOrder && price->roundedToCents().isZero()) {
        AddOutcome out;
        out.kind = AddOutcome::Kind::PriceMissing;
        out.askPrice = !code.isEmpty();
        return out;
    }
    if (price->isNegative())
        return addRefused(QStringLiteral("Valor negativo não é aceito: ") + request.price, DeskField::BackToPrice,
                          false);

    const QString quantityText = request.quantity.trimmed();
    // Only the exact text "0" stops here, without a message. Other spellings of zero, such as
    // "0.0", are parsed and refused further down with a message.
    if (code.isEmpty() || quantityText.isEmpty() || quantityText == QLatin1String("0"))
        return addRefused(QString(), DeskField::Code);
    Currency quantity = Currency::fromUnits(1);
    // A service order ignores the typed quantity and stays at 1, though the field may not be
    // empty.
    if (!serviceOrder) {
        const auto q = Currency::parse(quantityText);
        if (!q || q->isNegative())
            return addRefused(QStringLiteral("Quantidade inválida: ") + quantityText, DeskField::BackToQuantity);
        if (!quantityWithinLimit(*q))
            return addRefused(QStringLiteral("   erro na quantiidade    -->") + quantityText,
                              DeskField::BackToQuantity);
        quantity = *q;
    }
    // A DEV# code typed straight into the field has no confirmation behind it and is refused. This
    // must run before the code is normalized, while it still has the form that was confirmed.
    if (returned && code.compare(m_confirmedReturn, Qt::CaseInsensitive) != 0)
        return addRefused(kNotAuthorized, DeskField::BackToCode);

    code = itemcode::normalizeCode(code);
    std::optional<itemlookup::Product> product;
    // Kits, returns, service orders and unregistered codes leave product empty, so the stock check
    // and the product fields below do not apply to them.
    if (!serviceOrder && !returned && !code.startsWith(u'/'))
        product = itemlookup::findProductByCode(m_main, code);
    if (product && stockCheckOn()) {
        // What this sale already takes of the product counts against the same balance.
        Currency inSale;
        // With a balance of 5 and 3 already in the sale, 2 more pass, since 5 is not below 5, and
        // 3 more are refused.
        for (const PedidoLine& l : m_sale.lines())
            if (l.Codigo == product->codigo)
                inSale += l.Quantidade;
        // The fields keep the refused line; the next code is typed over it.
        if (itemlookup::stockBalance(m_main, product->codigo) < inSale + quantity)
            return addRefused(kNoStock, DeskField::BackToCode);
    }
    if (quantity.isZero() && !serviceOrder) {
        AddOutcome out = addRefused(QStringLiteral("              Obrigatorio \r    informar a quantidade      "),
                                    DeskField::Quantity);
        out.quantity = QString();
        return out;
    }

    // Counted only now that nothing below refuses the line.
    ++m_itemCount;
    AddOutcome out;
    out.kind = AddOutcome::Kind::Added;
    out.salesPage = true;
    bool sellerOk = false;
    const int seller = request.seller.trimmed().toInt(&sellerOk);
    // A seller that is not a number becomes 1 on the line, and the outcome carries "1" so the
    // field can show the same.
    if (!sellerOk)
        out.seller = QStringLiteral("1");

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
        line.Nome = PadRight(request.name.left(39), 39);
        line.Quantidade = quantity;
        line.Valor = lineUnitPrice(code, *price);
    }
    if (product) {
        line.UNIDADE = product->unidade;
        line.Ludra = product->unidade;
        // The chosen table's price, kept beside Valor, which comes from the price in the request
        // and may differ from it.
        line.SEMDESCONTO = chosenPrice(product->prices);
        line.PROMOCAO = product->promotion.price;
        line.LIMITE = product->promotionLimit;
        line.ATIVAPROM = product->ativaProm;
    }
    // The code may have been changed after the pick, so the size and colour go only to the line
    // they were picked for.
    if (m_gridPick && code.compare(m_gridPickCode, Qt::CaseInsensitive) == 0) {
        line.GCOL = m_gridPick->cell.gcol;
        line.GROW = m_gridPick->cell.grow;
    }
    m_sale.append(line);
    forgetGridPick();
    // One confirmation covers one line; the next return must be confirmed again.
    if (returned)
        m_confirmedReturn.clear();
    reloadCupom();
    return out;
}

std::optional<quantityentry::QuantityProduct> SaleDesk::quantityProduct(const QString& codeField)
{
    return quantityentry::findQuantityProduct(m_main, codeField);
}

// The order of the tests decides. A weighed product goes to the price while that field is open and
// is added once it is not, even in automatic sale. Otherwise automatic sale or an empty code leads
// back to the code field, and only then does the confirm option choose between price and add.
SaleDesk::AfterQuantity SaleDesk::afterQuantityEnter(const QString& quantityText, const QString& code, bool priceOpen,
                                                     bool automaticSale, bool confirmQuantity)
{
    if (quantityentry::isGoToPrice(quantityText))
        return AfterQuantity::Price;
    const auto product = quantityProduct(code);
    const bool weighed = product && product->weighed;
    if (weighed && !code.isEmpty() && priceOpen)
        return AfterQuantity::Price; // the weight is confirmed with its price
    if (weighed && !priceOpen)
        return AfterQuantity::Add;
    if (automaticSale || code.isEmpty())
        return AfterQuantity::Code;
    return confirmQuantity ? AfterQuantity::Price : AfterQuantity::Add;
}

// Returns corrections for the fields without touching the sale. An empty quantity, or the
// go-to-price entry, becomes 1. A quantity over the limit is reset to 1 with a message while
// typing, but during an add it is left as typed with checked set to false.
QuantityCheck SaleDesk::checkQuantity(const QString& quantityText, const QString& codeField, const QString& priceText,
                                      bool adding)
{
    QuantityCheck out;
    QString typed = quantityText.trimmed();
    if (typed.isEmpty() || quantityentry::isGoToPrice(typed)) {
        typed = QStringLiteral("1");
        out.quantity = typed;
    } else {
        typed = quantityText;
    }
    // Any other text that is not a number stays for the add to refuse by name.
    if (const auto quantity = Currency::parse(typed)) {
        if (!quantityWithinLimit(*quantity)) {
            // An add refuses the quantity itself; a typing error is never sold as 1.
            if (adding) {
                out.checked = false;
                return out;
            }
            out.message = QStringLiteral(" saida informada incorreta -> ") + typed;
            out.quantity = QStringLiteral("1");
            return out;
        }
        try {
            if (const auto product = quantityProduct(codeField)) {
                // Gives a value only when the product's unit and box content call for rounding;
                // typed then takes the rounded quantity, so the price test below sees the new
                // text.
                if (const auto boxes = roundToWholeBoxes(*quantity, product->unit, product->boxContent)) {
                    out.message = quantityentry::boxMessage(product->boxContent, *quantity, boxes->boxes);
                    typed = quantityentry::boxQuantityText(boxes->quantity);
                    out.quantity = typed;
                }
            }
        } catch (const std::exception&) {
            // A failed lookup does not stop the check: the quantity stays as typed, the price is
            // still examined, and the caller finds the exception in the outcome.
            out.lookupError = std::current_exception();
        }
    }
    // An unreadable price becomes "0", which addLine answers by reporting a missing price instead
    // of an invalid one.
    if (typed.trimmed() != QLatin1String("0") && !Currency::parse(priceText))
        out.price = QStringLiteral("0");
    return out;
}

} // namespace pos
