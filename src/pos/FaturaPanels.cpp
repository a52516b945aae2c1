// The billing screen's panels over the screen (cancel an item, percent discount,
// price look-up) and the receipt box.
#include "pos/UnitFatura.h"

#include "store/Session.h"
#include "store/TabPedido.h"
#include "kit/UnitBiblioteca.h"
#include "kit/UnitBusca.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "pos/FaturaCommands.h"
#include "pos/FaturaShared.h"
#include "pos/SaleArithmetic.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace fatura;

void TFormFatura::buildCommandPanels()
{
    // "CANCELAR ITEM".
    Panel4 = panel(QStringLiteral("Panel4"), m_content);
    auto* cancel = new QGridLayout(Panel4);
    cancel->addWidget(new QLabel(QStringLiteral("CANCELAR ITEM"), Panel4), 0, 0, 1, 2);
    // Alt+S is "Sair" from anywhere on the screen: "Sim" takes its second letter.
    Edit16 = named(new QLineEdit(Panel4), QStringLiteral("Edit16"));
    BtCancelaSim = named(new QPushButton(QStringLiteral("S&im"), Panel4), QStringLiteral("BtCancelaSim"));
    BtCancelaNao = named(new QPushButton(QStringLiteral("&Não"), Panel4), QStringLiteral("BtCancelaNao"));
    cancel->addWidget(Edit16, 1, 0, 1, 2);
    cancel->addWidget(BtCancelaSim, 2, 0);
    cancel->addWidget(BtCancelaNao, 2, 1);
    Panel4->setFrameShape(QFrame::Box);
    Panel4->hide();
    connect(Edit16, &QLineEdit::returnPressed, this, [this] { BtCancelaSim->setFocus(); });
    connect(BtCancelaSim, &QPushButton::clicked, this, &TFormFatura::cancelItemYes);
    connect(BtCancelaNao, &QPushButton::clicked, this, &TFormFatura::cancelItemNo);

    // "Desconto (%)".
    Panel36 = panel(QStringLiteral("Panel36"), m_content);
    Panel36->setFrameShape(QFrame::Box);
    auto* discount = new QGridLayout(Panel36);
    discount->addWidget(new QLabel(QStringLiteral("Desconto (%)"), Panel36), 0, 0);
    BtFecha36 = named(new QPushButton(QStringLiteral("X"), Panel36), QStringLiteral("BtFecha36"));
    discount->addWidget(BtFecha36, 0, 1);
    Label36 = named(new QLabel(Panel36), QStringLiteral("Label36"));
    discount->addWidget(Label36, 1, 0, 1, 2);
    Edit8 = named(new QLineEdit(QStringLiteral("0"), Panel36), QStringLiteral("Edit8"));
    discount->addWidget(Edit8, 2, 0);
    BtCalcula = named(new QPushButton(QStringLiteral("Calcula"), Panel36), QStringLiteral("BtCalcula"));
    discount->addWidget(BtCalcula, 2, 1);
    Panel36->resize(260, 110);
    Panel36->hide();
    connect(Edit8, &QLineEdit::returnPressed, BtCalcula, &QPushButton::click);
    connect(BtCalcula, &QPushButton::clicked, this, &TFormFatura::percentCalculate);
    connect(BtFecha36, &QPushButton::clicked, this, [this] {
        Panel36->hide();
        Edit3->setFocus();
    });

    // "CONSULTA DE PRECOS".
    Panel6 = panel(QStringLiteral("Panel6"), m_content);
    Panel6->setFrameShape(QFrame::Box);
    auto* prices = new QGridLayout(Panel6);
    prices->addWidget(new QLabel(QStringLiteral("CONSULTA DE PRECOS"), Panel6), 0, 0);
    auto* close6 = named(new QPushButton(QStringLiteral("X"), Panel6), QStringLiteral("BtFecha6"));
    close6->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // a corner box, not half the panel
    prices->addWidget(close6, 0, 1, Qt::AlignRight);
    prices->addWidget(new QLabel(QStringLiteral("Nome ou Codigo do Produto"), Panel6), 1, 0, 1, 2);
    Edit7 = named(new QLineEdit(Panel6), QStringLiteral("Edit7"));
    prices->addWidget(Edit7, 2, 0, 1, 2);
    GridPrecos = named(new QTableWidget(0, 3, Panel6), QStringLiteral("DBGrid1"));
    GridPrecos->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR")});
    GridPrecos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridPrecos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridPrecos->verticalHeader()->hide();
    // Code and price as wide as they read, the name takes the rest on one line.
    GridPrecos->setWordWrap(false);
    GridPrecos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    GridPrecos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GridPrecos->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    prices->addWidget(GridPrecos, 3, 0, 1, 2);
    Label6Erro = named(new QLabel(Panel6), QStringLiteral("Label6Erro"));
    prices->addWidget(Label6Erro, 4, 0, 1, 2);
    BtFechar6 = named(new QPushButton(QStringLiteral("Fechar"), Panel6), QStringLiteral("BtFechar6"));
    prices->addWidget(BtFechar6, 5, 1);
    Panel6->resize(620, 360);
    Panel6->hide();
    connect(Edit7, &QLineEdit::textChanged, this, &TFormFatura::priceLookUpChanged);
    connect(Edit7, &QLineEdit::returnPressed, this, [this] { BtFechar6->setFocus(); });
    for (QPushButton* b : {BtFechar6, close6})
        connect(b, &QPushButton::clicked, this, [this] {
            m_pricesAwaited = 0; // an answer still coming is for nobody
            Panel6->hide();
            // Back to the code, where the next item is typed or scanned.
            Edit1->setFocus();
        });
}

// Cancel an item

void TFormFatura::cancelItem()
{
    Edit2->setEnabled(false);
    Edit4->setEnabled(false);
    Edit16->clear();
    setCode(QString());
    Edit2->clear();
    Edit3->clear();
    // Over the price tables and entry options, which nobody needs meanwhile; the
    // customer, seller and payment form stay in sight.
    const QRect options = RadioGroup1->geometry().united(CheckBox1->geometry()).united(CheckBox2->geometry());
    Panel4->adjustSize();
    const QSize size(std::max(Panel4->width(), options.width()), std::max(Panel4->height(), options.height()));
    Panel4->setGeometry(QRect(options.topLeft(), size.boundedTo(m_content->size())));
    // The panel's Alt letters are unique against the sales page, not against the others.
    m_pages->setCurrentIndex(0);
    Panel4->raise();
    Panel4->show();
    Edit16->setFocus();
}

void TFormFatura::enableEntryFields()
{
    for (QLineEdit* e : {Edit1, Edit2, Edit4})
        e->setEnabled(true);
    // The price stays locked for a user whose mask locks it.
    Edit3->setEnabled(!m_session.may(perm::BloquearValorVenda));
}

void TFormFatura::cancelItemYes()
{
    enableEntryFields();
    Panel4->hide();
    tellReleaseFailure(m_desk.cancelLine(Edit16->text()).release);
    // The remaining lines keep their numbers.
    RichEdit2->clear();
    BtCupom->click();
    showCancelTotals();

    setCode(QString());
    Edit3->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit1->setFocus();
}

void TFormFatura::cancelItemNo()
{
    enableEntryFields();
    Panel4->hide();
    showTotals();
    setCode(QString());
    Edit3->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit1->setFocus();
}

void TFormFatura::closePanelWithFocus()
{
    QWidget* focus = QApplication::focusWidget();
    const auto holds = [focus](QWidget* panel) { return panel->isVisible() && focus && panel->isAncestorOf(focus); };
    if (holds(Panel4)) {
        cancelItemNo();
    } else if (holds(Panel36)) {
        BtFecha36->click();
    } else if (holds(Panel6)) {
        BtFechar6->click();
    } else if (holds(m_panel14)) {
        hideSearch();
        backTo(Edit1);
    } else if (holds(Panel11) || holds(Panel38)) {
        // The unknown or unpriced product is not sold; its code stays selected
        // for the operator to see, replaced by whatever is typed next.
        const bool priced = Panel38->isVisible();
        Panel11->hide();
        Panel38->hide();
        if (priced && m_desk.openCashNumber() == 0)
            m_timer2->start();
        Edit3->clear();
        Edit2->setText(QStringLiteral("1"));
        backTo(Edit1);
    }
}

void TFormFatura::showCancelTotals()
{
    pos::SaleTotals totals;
    try {
        totals = m_desk.totals();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao somar a venda."), e, this);
    }
    Label2->setText(FormatRightAligned(QStringLiteral("0.00"), 12, totals.gross));
    Label14->setText(money2(totals.discount));
    Label27->setText(money2(totals.net));
    Label11->setText(QStringLiteral("Qtd Itens : ") + QString::number(m_sale.count()));
}

// Percent discount and price look-up

void TFormFatura::percentDiscount()
{
    if (!Edit3->isEnabled())
        return;
    Label36->setText(QStringLiteral("Valor R$ ") + Edit3->text());
    Panel36->move(std::max(0, (m_content->width() - Panel36->width()) / 2), 230);
    Panel36->raise();
    Panel36->show();
    Edit8->setFocus();
    Edit8->selectAll();
}

void TFormFatura::percentCalculate()
{
    Panel36->hide();
    Edit3->setFocus();
    if (const auto price = pos::discountedPrice(Edit3->text(), Edit8->text()))
        Edit3->setText(money2(*price));
}

void TFormFatura::priceLookUp()
{
    Edit7->clear();
    // Nothing of the last look-up stays in sight while the first page comes.
    GridPrecos->setRowCount(0);
    Label6Erro->clear();
    priceLookUpChanged(QString());
    CenterPanel(this, Panel6);
    Panel6->raise();
    Panel6->show();
    Edit7->setFocus();
}

void TFormFatura::priceLookUpChanged(const QString& text)
{
    // Up to three statements that may each read the whole catalogue: they run
    // on a thread of their own and the grid takes their answer when it comes;
    // a text typed meanwhile replaces the one waiting.
    if (!m_priceSearch) {
        m_priceSearch = new BackgroundSearch(m_desk.searchSettings(), this);
        m_priceSearch->onDone = [this](int ticket, fb::Rows rows, std::optional<QString> error) {
            pricesAnswered(ticket, pos::priceLookupRows(rows), error);
        };
    }
    m_pricesAwaited = ++m_priceTicket;
    m_priceSearch->submit(m_pricesAwaited, pos::SaleDesk::priceSearch(text));
}

void TFormFatura::pricesAnswered(int ticket, const std::vector<pos::PriceLookupRow>& rows,
                                 const std::optional<QString>& error)
{
    // An answer to a text typed over since, to a closed panel or to a screen gone, is of no use.
    if (ticket != m_pricesAwaited || m_closed)
        return;
    m_pricesAwaited = 0;
    GridPrecos->setRowCount(0);
    Label6Erro->clear();
    if (error) {
        // Shown in the panel: a message window on every keystroke would stop the typing.
        Label6Erro->setText(QStringLiteral("Erro na consulta: ") + *error);
        return;
    }
    GridPrecos->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        GridPrecos->setItem(i, 0, new QTableWidgetItem(rows[i].codigo));
        GridPrecos->setItem(i, 1, new QTableWidgetItem(rows[i].nome));
        auto* value = new QTableWidgetItem(money2(rows[i].valor));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridPrecos->setItem(i, 2, value);
    }
}

namespace {

const QStringList& receiptFamilies()
{
    // Consolas where the store has it; any fixed-pitch face keeps the columns otherwise.
    static const QStringList families = {QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"),
                                         QStringLiteral("Liberation Mono"), QStringLiteral("monospace")};
    return families;
}

QFont receiptFont(int pointSize)
{
    QFont f;
    f.setFamilies(receiptFamilies());
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSize(std::max(pointSize, 1));
    return f;
}

QTextCharFormat receiptFormat(const QColor& colour, int size, bool bold)
{
    QTextCharFormat f;
    f.setFontFamilies(receiptFamilies());
    f.setFontStyleHint(QFont::TypeWriter);
    f.setFontFixedPitch(true);
    f.setForeground(colour);
    f.setFontPointSize(std::max(size, 1));
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

// A tab, then the widest line of an item (its figures): what must fit across the line box.
constexpr int kReceiptColumns = 4 + 66;
// Every line of an item in navy at one size, the figures as readable as the name.
const QColor kReceiptInk(0x00, 0x00, 0x80);
// The rule between items: set off from the text, yet visible on white.
const QColor kReceiptRule(0xA0, 0xA0, 0xA0);

} // namespace

void TFormFatura::styleReceiptPanels()
{
    m_receiptPanel->setContentsMargins(8, 8, 8, 8);
    for (QTextEdit* box : {RichEdit1, RichEdit2}) {
        box->setFrameShape(QFrame::NoFrame);
        box->setFont(receiptFont(ReceiptFontSmall));
        // Receipt columns are laid out in characters: a line that wrapped would break them.
        box->setLineWrapMode(QTextEdit::NoWrap);
        box->setTabStopDistance(4 * QFontMetricsF(receiptFont(ReceiptFontSmall)).horizontalAdvance(u' '));
    }
    RichEdit1->setTextColor(QColor(0x00, 0x00, 0x80));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit2->setTextColor(Qt::black);
    RichEdit2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit2->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, Qt::white);
        e->setPalette(p);
    }
}

void TFormFatura::drawReceiptHeading()
{
    RichEdit1->setUpdatesEnabled(false);
    RichEdit1->clear();
    QTextCursor c(RichEdit1->document());
    const QColor navy(0x00, 0x00, 0x80);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("Venda de Mercadorias"), receiptFormat(navy, ReceiptFontLarge, true));
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    c.insertBlock(left);
    // At the size of the item lines below, so the column titles stand over their figures.
    c.insertText(QStringLiteral("\tDescrição do Produto"), receiptFormat(navy, ReceiptFontLarge, false));
    c.insertBlock(left);
    QTextCharFormat titles = receiptFormat(navy, ReceiptFontLarge, false);
    titles.setFontUnderline(true);
    c.insertText(QStringLiteral("\tCodigo                    Qtd     Und    Vlr Unit.       Total"), titles);
    RichEdit1->setCurrentCharFormat(receiptFormat(navy, ReceiptFontSmall, false));
    // The heading box is as tall as its three lines, so none of them is cut off.
    RichEdit1->document()->setDocumentMargin(2);
    const int height = int(std::ceil(RichEdit1->document()->size().height())) + 2 * RichEdit1->frameWidth();
    RichEdit1->setFixedHeight(height);
    RichEdit1->setUpdatesEnabled(true);
}

void TFormFatura::redrawReceipt()
{
    styleReceiptPanels();
    drawReceiptHeading();
    if (m_sale.isEmpty())
        return;
    std::vector<pos::ReceiptItem> items;
    try {
        items = m_desk.receiptItems();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao somar a venda."), e, this);
        return;
    }
    RichEdit2->clear();
    for (const pos::ReceiptItem& item : items)
        drawReceiptItem(*item.line, item.unitPrice, item.total);
}

int TFormFatura::fittedReceiptFont(int pointSize, int width)
{
    // The size the panel's width gives, lowered until a whole line of figures fits across.
    int size = std::max(pointSize, 1);
    while (size > 5 && QFontMetrics(receiptFont(size)).horizontalAdvance(QString(kReceiptColumns, u'-')) > width)
        --size;
    return size;
}

void TFormFatura::drawReceiptItem(const PedidoLine& line, Currency unitPrice, Currency total)
{
    // The printed amounts are those charged, so the lines add up to the total shown.
    QTextCursor c(RichEdit2->document());
    c.movePosition(QTextCursor::End);
    const auto add = [&](const QString& text, const QColor& colour, int size, bool bold) {
        if (!RichEdit2->document()->isEmpty())
            c.insertBlock();
        QTextBlockFormat b;
        b.setAlignment(Qt::AlignLeft);
        c.setBlockFormat(b);
        c.insertText(text, receiptFormat(colour, size, bold));
    };
    add(FormatRightAligned(QStringLiteral("000"), 0, std::int64_t(line.Linha)) + u'\t' + line.Nome.left(70),
        kReceiptInk, ReceiptFontLarge, true);
    const QString totalText = money2(total) == QLatin1String("0,00")
        ? QString(12, u' ')
        : PadRight(FormatRightAligned(QStringLiteral("0.00"), 12, total), 12);
    add(u'\t' + PadRight(line.Codigo, 21) + PadRight(FormatRightAligned(QStringLiteral("0.000"), 12, line.Quantidade), 12) +
            QStringLiteral("  ") + PadRight(line.Ludra, 3) +
            PadRight(FormatRightAligned(QStringLiteral("0.00"), 12, unitPrice), 12) + totalText,
        kReceiptInk, ReceiptFontLarge, false);
    add(u'\t' + QString(kReceiptColumns - 4, u'-'), kReceiptRule, ReceiptFontLarge, false);
    RichEdit2->moveCursor(QTextCursor::End);
    RichEdit2->verticalScrollBar()->setValue(RichEdit2->verticalScrollBar()->maximum());
    RichEdit2->horizontalScrollBar()->setValue(0);
}
