// The quote maintenance's lines (entry, removal, correction) and its reprint.
#include "orders/UnitAltOrcamento.h"

#include "foundation/UnitAcessos.h"
#include "foundation/UnitBiblioteca.h"
#include "foundation/UnitLcProd.h"
#include "foundation/uMensagem.h"
#include "orders/QuoteReprint.h"
#include "pos/ItemLookup.h"
#include "pos/SaleArithmetic.h"
#include "registers/UnitGradeMov.h"

#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {

constexpr int kDeleteLine = 1; // the confirming user's right to remove a quote line

const QString kAttention = QStringLiteral("ATENÇÃO");

QString plainCents(Currency c)
{
    return c.roundedToCents().toPlainString(2).replace(u'.', u',');
}

QString quantityText(Currency c)
{
    QString s = c.roundedTo(3).toPlainString(3).replace(u'.', u',');
    while (s.endsWith(u'0') && s.contains(u','))
        s.chop(1);
    if (s.endsWith(u','))
        s.chop(1);
    return s;
}

QString failedLine(const QString& text)
{
    // A quote gone from under the window is told as it is; anything else after the sentence.
    if (text == quoterules::quoteGoneMessage())
        return text;
    return QStringLiteral("O item não foi gravado.\n") + text;
}

QString failedPlan(const QString& text)
{
    if (text == quoterules::quoteGoneMessage())
        return text;
    return QStringLiteral("O plano de pagamento não foi gravado.\n") + text;
}

} // namespace

void TFormAltOrcamento::codeEntered()
{
    m_cells.clear();
    Label18->setText(QStringLiteral("Digite 0 (zero) para pesquisar"));
}

QString TFormAltOrcamento::priceText(const itemlookup::Product& p) const
{
    const auto table = pos::priceTableAt(ComboBox1->currentIndex()).value_or(pos::PriceTable::Valor);
    return plainCents(pos::tablePrice(p.prices, table));
}

void TFormAltOrcamento::codeLeft()
{
    const QString typed = Edit1->text().trimmed();
    Edit1->setText(typed);
    if (typed.isEmpty()) {
        Edit2->setFocus();
        return;
    }
    if (typed == QLatin1String("0")) {
        searchProduct();
        return;
    }
    const quoterules::CodeEntry entry = quoterules::parseCode(typed, m_layout);
    std::optional<itemlookup::Product> product;
    if (!guarded(QStringLiteral("O produto não foi lido."),
                 [&] { product = itemlookup::findProductByCode(m_ctx.main, entry.code); }))
        return;
    if (entry.kind == quoterules::CodeEntry::Label && product) {
        scaleLabel(entry, *product);
        return;
    }
    // A label whose code is no product is looked up as typed.
    if (entry.kind == quoterules::CodeEntry::Label
        && !guarded(QStringLiteral("O produto não foi lido."),
                    [&] { product = itemlookup::findProductByCode(m_ctx.main, typed); }))
        return;
    if (!product) {
        Label18->clear();
        Edit3->clear();
        ShowMessageDialog(quoterules::productNotFoundMessage(), kAttention, QStringLiteral("1"), this);
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    Edit1->setText(product->codigo);
    Edit3->setText(priceText(*product));
    if (product->grid) {
        m_cells = TFormGradeMov::run(product->codigo, m_ctx.main, this);
        const Currency sum = quoterules::cellsTotal(m_cells);
        if (sum > Currency())
            Edit2->setText(quantityText(sum));
    }
    Label18->setText(product->nome.left(38));
    Edit2->setFocus();
    Edit2->selectAll();
}

void TFormAltOrcamento::scaleLabel(const quoterules::CodeEntry& entry, const itemlookup::Product& product)
{
    // The price is table A's whatever the table chosen; a product without one
    // cannot make a line from a label (no quantity, no price to store).
    if (product.prices.valor.isZero()) {
        ShowMessageDialog(quoterules::missingPriceMessage(), kAttention, QStringLiteral("1"), this);
        clearEntry();
        return;
    }
    const quoterules::LabelQuantity q = quoterules::labelQuantity(*entry.label, product.prices.valor);
    if (!q.quantity) {
        ShowMessageDialog(q.error, kAttention, QStringLiteral("1"), this);
        clearEntry();
        return;
    }
    Edit1->setText(product.codigo);
    Edit3->setText(plainCents(product.prices.valor));
    Edit2->setText(quoterules::labelQuantityText(*q.quantity));
    Label18->setText(product.nome.left(30));
    confirm();
}

void TFormAltOrcamento::searchProduct()
{
    Edit1->clear();
    const auto picked = TFormLcPro::pick(m_ctx.main, this);
    std::optional<itemlookup::Product> product;
    if (picked)
        guarded(QStringLiteral("O produto não foi lido."),
                [&] { product = itemlookup::findProductByCode(m_ctx.main, *picked); });
    if (!product) {
        Label18->clear();
        Edit1->setFocus();
        return;
    }
    Edit1->setText(product->codigo);
    Edit3->setText(priceText(*product));
    Label18->setText(product->nome.left(30));
    Edit2->setFocus();
    Edit2->selectAll();
}

void TFormAltOrcamento::quantityLeft()
{
    const quoterules::QuantityLeave l = quoterules::leaveQuantity(Edit2->text());
    Edit2->setText(l.text);
    if (!l.message.isEmpty())
        ShowMessageDialog(l.message, kAttention, QStringLiteral("1"), this);
}

void TFormAltOrcamento::quantityEnter()
{
    if (Edit1->text().trimmed().isEmpty()) {
        Edit1->setFocus();
        return;
    }
    confirm();
}

void TFormAltOrcamento::clearEntry()
{
    Edit1->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit3->clear();
    m_cells.clear();
    Edit1->setFocus();
}

void TFormAltOrcamento::confirm()
{
    if (m_header.id == 0)
        return;
    if (quoterules::quantityTooLongToConfirm(Edit2->text())) {
        ShowMessageDialog(quoterules::wrongQuantityMessage(Edit2->text()), kAttention, QStringLiteral("1"), this);
        Edit2->setText(QStringLiteral("1"));
        return;
    }
    const quotes::Header h = header();
    std::optional<quotes::NewLine> line;
    const auto quantity = quoterules::readNumber(Edit2->text());
    const auto price = quoterules::readNumber(Edit3->text());
    if (!quantity || !price || *quantity <= Currency() || price->isNegative()) {
        ShowMessageDialog(quoterules::fillErrorMessage(), kAttention, QStringLiteral("1"), this);
    } else {
        // Only a registered product becomes a line: the price shown is that product's.
        std::optional<itemlookup::Product> product;
        const QString code = Edit1->text().trimmed();
        if (!code.isEmpty()
            && !guarded(QStringLiteral("O produto não foi lido."),
                        [&] { product = itemlookup::findProductByCode(m_ctx.main, code); }))
            return;
        if (!product) {
            ShowMessageDialog(quoterules::productNotFoundMessage(), kAttention, QStringLiteral("1"), this);
            Edit1->setFocus();
            return;
        }
        const QString cells = quoterules::cellList(m_cells);
        if (cells.size() > quoterules::MaxCellListLength) {
            ShowMessageDialog(quoterules::cellListTooLongMessage(), kAttention, QStringLiteral("1"), this);
            return;
        }
        QString name = Label18->text();
        if (name.isEmpty() || name == QLatin1String("Digite 0 (zero) para pesquisar"))
            name = product->nome.left(38);
        line = quotes::NewLine{product->codigo, name, *quantity, *price, cells};
    }
    quotes::Contents c;
    if (!guarded(FailureText(&failedLine), [&] { c = quotemaint::confirmLine(m_ctx.main, h, line); })) {
        Edit1->setFocus();
        return;
    }
    showContents(c, true);
    clearEntry();
}

void TFormAltOrcamento::showContents(const quotes::Contents& c, bool withPromotions)
{
    m_contents = c;
    m_lines->setRowCount(0);
    for (const quotes::Line& l : c.lines) {
        QList<QStandardItem*> row{new QStandardItem(l.code), new QStandardItem(l.name),
                                  new QStandardItem(quantityText(l.quantity)), new QStandardItem(plainCents(l.price)),
                                  new QStandardItem(plainCents(l.total()))};
        for (int i = 2; i < 5; ++i)
            row[i]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_lines->appendRow(row);
    }
    if (!c.lines.empty())
        DBGrid1->selectRow(int(c.lines.size()) - 1);
    const quoterules::Tally& t = c.tally;
    if (withPromotions)
        showTotals(t.subtotal, t.discount(), t.total());
    else
        showTotals(t.subtotal, t.percentDiscount, t.stored());
}

void TFormAltOrcamento::showTotals(Currency subtotal, Currency discount, Currency total)
{
    m_total = total;
    Label11->setText(quoterules::totalText(subtotal));
    Label16->setText(quoterules::totalText(discount));
    Label19->setText(quoterules::totalText(total));
}

void TFormAltOrcamento::removeLine()
{
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : -1;
    if (m_header.id == 0 || row < 0 || row >= int(m_contents.lines.size()))
        return;
    // The confirming user's rights count for this removal only.
    if (!confirmOperation(m_ctx.main, kDeleteLine, false, this)) {
        ShowMessageDialog(QStringLiteral("   Somente senha Master  "), kAttention, QStringLiteral("1"), this);
        return;
    }
    quotes::Contents c = m_contents;
    const bool yes = ShowMessageDialog(quoterules::deleteLineQuestion(), kAttention, QStringLiteral("2"), this)
                     == QLatin1String("S");
    const std::int64_t lineId = m_contents.lines[size_t(row)].id;
    if (!guarded(FailureText(&failedLine), [&] {
            c = yes ? quotes::deleteLine(m_ctx.main, m_header.id, lineId, discount())
                    : quotes::contents(m_ctx.main, m_header.id, discount());
        }))
        return;
    showContents(c, false);
}

void TFormAltOrcamento::editLine()
{
    const int row = DBGrid1->currentIndex().row();
    if (row < 0 || row >= int(m_contents.lines.size()))
        return;
    m_editing = m_contents.lines[size_t(row)];
    DBEdit1->setText(m_editing->name);
    DBEdit2->setText(quantityText(m_editing->quantity));
    DBEdit3->setText(plainCents(m_editing->price));
    Panel2->show();
    DBEdit1->setFocus();
}

void TFormAltOrcamento::saveCorrection()
{
    if (!m_editing)
        return;
    quotes::Line l = *m_editing;
    l.name = DBEdit1->text().trimmed();
    const auto q = quoterules::readNumber(DBEdit2->text());
    const auto p = quoterules::readNumber(DBEdit3->text());
    if (!q || *q <= Currency())
        return void(refuse(DBEdit2, quoterules::fillErrorMessage()));
    if (!p || p->isNegative())
        return void(refuse(DBEdit3, quoterules::fillErrorMessage()));
    l.quantity = *q;
    l.price = *p;
    quotes::Contents c;
    if (!guarded(FailureText(&failedLine), [&] { c = quotes::correctLine(m_ctx.main, m_header.id, l, discount()); }))
        return;
    m_editing.reset();
    Panel2->hide();
    showContents(c, false);
    Edit1->setFocus();
}

void TFormAltOrcamento::startPlan(int mode)
{
    if (m_header.id == 0)
        return;
    BitBtn5->setEnabled(false);
    BitBtn6->setEnabled(false);
    m_printMode = mode;
    const quoterules::QuotePlan p = quoterules::plan(m_total, ComboBox3->currentText(), Edit9->text(), m_today);
    if (p.refused()) {
        endPlan();
        refuse(ComboBox3, p.error);
        return;
    }
    // The header and the plan are stored together before anything prints.
    if (!guarded(FailureText(&failedPlan), [&] { quotes::writePlan(m_ctx.main, header(), p.text); })) {
        endPlan();
        return;
    }
    Label25->setText(plainCents(m_total));
    m_plan->setRowCount(0);
    for (size_t i = 0; i < p.rows.size(); i += 2) {
        QList<QStandardItem*> row{new QStandardItem(p.rows[i].due.toString(QStringLiteral("dd/MM/yy"))),
                                  new QStandardItem(plainCents(p.rows[i].value))};
        if (i + 1 < p.rows.size())
            row << new QStandardItem(p.rows[i + 1].due.toString(QStringLiteral("dd/MM/yy")))
                << new QStandardItem(plainCents(p.rows[i + 1].value));
        m_plan->appendRow(row);
    }
    Panel1->show();
    BitBtn7->setFocus();
}

QString TFormAltOrcamento::editedPlan() const
{
    // The plan as the grid shows it, possibly changed by hand: for the printout only.
    QString text;
    for (int r = 0; r < m_plan->rowCount(); ++r)
        for (int c = 0; c + 1 < m_plan->columnCount(); c += 2) {
            const QStandardItem* due = m_plan->item(r, c);
            const QStandardItem* value = m_plan->item(r, c + 1);
            if (!due || !value || due->text().trimmed().isEmpty())
                continue;
            const auto amount = quoterules::readNumber(value->text());
            text += (due->text().trimmed() + plainCents(amount.value_or(Currency())).rightJustified(10))
                        .leftJustified(quoterules::CellWidth, u' ', true);
        }
    return text;
}

void TFormAltOrcamento::confirmPlan()
{
    Panel1->hide();
    const int id = int(m_header.id);
    const quotereprint::Outcome outcome =
        m_printMode == 2 ? quotereprint::printComplete(m_ctx, id, CheckBox2->isChecked(), m_today, editedPlan(), this)
                         : quotereprint::printCompact(m_ctx, id, m_clock(), this);
    if (outcome == quotereprint::Outcome::NoPrinter) {
        // Nothing started: the entry keeps what it holds.
        BitBtn5->setEnabled(true);
        BitBtn6->setEnabled(true);
        return;
    }
    clearEntry();
    endPlan();
}

void TFormAltOrcamento::endPlan()
{
    Panel1->hide();
    BitBtn5->setEnabled(true);
    BitBtn6->setEnabled(true);
    m_printMode = 1;
    Edit1->setFocus();
}
