// The page "Serviços, peças e valores" of the service-order window: its two
// grids, the item dialog and the totals.
#include "orders/ServiceOrderStore.h"
#include "orders/UnitOrdServ.h"

#include "kit/LinesGrid.h"
#include "kit/UnitBiblioteca.h"
#include "kit/WindowContext.h"
#include "kit/uMensagem.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The first four are told by DialogoItem while it is still open. kNoProduct is told by
// adicionarPeca after the dialog has closed, when addPart comes back without items.
const QString kNoCode = QStringLiteral("Informe o código do produto.");
const QString kNoDescription = QStringLiteral("Informe a descrição do serviço.");
const QString kBadQuantity = QStringLiteral("Informe uma quantidade maior que zero.");
const QString kBadValue = QStringLiteral("Informe um valor válido.");
const QString kNoProduct = QStringLiteral("Produto não localizado.");

// The description (or the product's name) takes the width the figures leave.
LinesGrid* itemGrid(QWidget* parent, const char* name, const QList<LinesGridColumn>& columns, int stretched)
{
    // `stretched` is an index into `columns`. Stretching of the last section is turned off because
    // it would override that section's own resize mode and make the last figure column share the
    // spare width.
    auto* g = new LinesGrid(columns, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->horizontalHeader()->setStretchLastSection(false);
    g->horizontalHeader()->setSectionResizeMode(stretched, QHeaderView::Stretch);
    return g;
}

// Quantities and unit values as plain numbers: no more decimals than they hold.
QString plain(Currency v)
{
    return formatNumber(QStringLiteral("#,##0.####"), v);
}

// Answers true just for "S"; whatever else the box gives back counts as no, so a deletion needs an
// explicit yes.
bool askNo(QWidget* parent, const QString& question)
{
    TFormMensagem box(QStringLiteral("ATENÇÃO"), question, QStringLiteral("2"), parent, MessageKind::Question);
    box.makeNoTheDefault();
    box.exec();
    return box.answer() == QLatin1String("S");
}

} // namespace

// Creates the grids, buttons and labels that showItems, AtualizarTotais and the add and delete
// methods use, so it has to run before them. The page is returned without a parent: whoever calls
// this must put it into a widget that will own it.
QWidget* TFormOrdServ::buildItemsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);

    auto* services = new QGroupBox(QStringLiteral("Serviços executados / previstos"), page);
    auto* sl = new QHBoxLayout(services);
    // The column order here is the order of the strings showItems builds for a service; change
    // both together. Column 0, the description, is the one that stretches.
    gridServicos = itemGrid(services, "gridServicos",
                            {{QStringLiteral("Descrição do serviço")},
                             {QStringLiteral("Quantidade"), 0, true},
                             {QStringLiteral("Valor unit."), 0, true},
                             {QStringLiteral("Total"), 0, true}},
                            0);
    sl->addWidget(gridServicos, 1);
    auto* sb = new QVBoxLayout;
    btnAdicionarServico = houseButton("btnAdicionarServico", QStringLiteral("Adicionar"),
                                      QStringLiteral("Adicionar um serviço"), services);
    btnExcluirServico = houseButton("btnExcluirServico", QStringLiteral("Excluir selecionado"),
                                    QStringLiteral("Excluir o serviço selecionado"), services);
    sb->addWidget(btnAdicionarServico);
    sb->addWidget(btnExcluirServico);
    sb->addStretch();
    sl->addLayout(sb);
    layout->addWidget(services, 1);

    auto* parts = new QGroupBox(QStringLiteral("Peças e produtos utilizados"), page);
    auto* pl = new QHBoxLayout(parts);
    // Parts have the code in front, so the stretching column is 1, the product's name. The order
    // must again match the strings in showItems.
    gridPecas = itemGrid(parts, "gridPecas",
                         {{QStringLiteral("Código")},
                          {QStringLiteral("Produto / peça")},
                          {QStringLiteral("Quantidade"), 0, true},
                          {QStringLiteral("Valor unit."), 0, true},
                          {QStringLiteral("Total"), 0, true}},
                         1);
    pl->addWidget(gridPecas, 1);
    auto* pb = new QVBoxLayout;
    btnAdicionarPeca = houseButton("btnAdicionarPeca", QStringLiteral("Adicionar"),
                                   QStringLiteral("Adicionar uma peça ou produto"), parts);
    btnExcluirPeca = houseButton("btnExcluirPeca", QStringLiteral("Excluir selecionado"),
                                 QStringLiteral("Excluir a peça selecionada"), parts);
    pb->addWidget(btnAdicionarPeca);
    pb->addWidget(btnExcluirPeca);
    pb->addStretch();
    pl->addLayout(pb);
    layout->addWidget(parts, 1);

    auto* totals = new QFrame(page);
    auto* tl = new QHBoxLayout(totals);
    // Adds a caption and its bold figure to the totals row and returns the figure's label, which
    // is kept in a field for AtualizarTotais to rewrite. The label starts at zero, so the row is
    // readable before an order has been loaded.
    const auto total = [&](const QString& caption, const char* name) {
        tl->addWidget(new QLabel(caption, totals));
        auto* l = new QLabel(serviceorderitems::moneyText(Currency()), totals);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        tl->addWidget(l);
        tl->addSpacing(24);
        return l;
    };
    lblTotalServicos = total(QStringLiteral("Total de serviços"), "lblTotalServicos");
    lblTotalPecas = total(QStringLiteral("Total de peças"), "lblTotalPecas");
    lblTotalGeral = total(QStringLiteral("Total da OS"), "lblTotalGeral");
    tl->addStretch();
    layout->addWidget(totals);

    connect(btnAdicionarServico, &QPushButton::clicked, this, &TFormOrdServ::adicionarServico);
    connect(btnAdicionarPeca, &QPushButton::clicked, this, &TFormOrdServ::adicionarPeca);
    connect(btnExcluirServico, &QPushButton::clicked, this, &TFormOrdServ::excluirServico);
    connect(btnExcluirPeca, &QPushButton::clicked, this, &TFormOrdServ::excluirPeca);
    return page;
}

// Reads the order's items again and redraws the page. With no order number (zero or less) nothing
// is touched, and after a failed read the lines already shown stay, since showItems is called only
// when guarded returns true.
void TFormOrdServ::CarregarItens()
{
    if (m_numero <= 0)
        return;
    serviceorderitems::Items items;
    if (guarded(QStringLiteral("Não foi possível ler os itens da ordem."),
                [&] { items = serviceorderitems::itemsAndTotals(m_ctx.main, m_numero); }))
        showItems(items);
}

// Replaces m_items and redraws both grids and the totals from it in one go. The delete methods use
// a grid row as an index into m_items, so sorting or filtering the lines for display alone would
// make them pick the wrong id.
void TFormOrdServ::showItems(const serviceorderitems::Items& items)
{
    m_items = items;
    gridServicos->showLines(m_items.services, [](const serviceorderitems::ServiceLine& s) {
        return QStringList{s.nome, plain(s.quant), plain(s.valor), s.total.format(2)};
    });
    gridPecas->showLines(m_items.parts, [](const serviceorderitems::PartLine& p) {
        return QStringList{p.codprod, p.nome, plain(p.quant), plain(p.valor), p.total.format(2)};
    });
    AtualizarTotais();
}

// The figures come from m_items as the store returned them; they are not added up from the text in
// the grids, which is already formatted.
void TFormOrdServ::AtualizarTotais()
{
    lblTotalServicos->setText(serviceorderitems::moneyText(m_items.servicesTotal));
    lblTotalPecas->setText(serviceorderitems::moneyText(m_items.partsTotal));
    lblTotalGeral->setText(serviceorderitems::moneyText(m_items.total()));
}

// `part` decides which field exists: the code for a part, the description for a service; the other
// pointer stays null. `values` supplies the opening contents and receives the result, but it is
// written only when every check has passed, so a cancelled dialog leaves it as it was. Returns
// true when the item was accepted.
bool TFormOrdServ::DialogoItem(const QString& caption, const QString& codeCaption, bool part, ItemValues& values)
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("DialogoItem"));
    dialog.setWindowTitle(caption);
    dialog.setMinimumSize(460, 238);
    QFont f(QStringLiteral("Segoe UI"), 10);
    dialog.setFont(f);
    auto* layout = new QVBoxLayout(&dialog);
    QLineEdit* code = nullptr;
    QLineEdit* description = nullptr;
    if (part) {
        layout->addWidget(new QLabel(codeCaption, &dialog));
        code = new QLineEdit(values.codigo, &dialog);
        code->setObjectName(QStringLiteral("edtCodigo"));
        code->setFixedWidth(160);
        layout->addWidget(code);
    } else {
        layout->addWidget(new QLabel(QStringLiteral("Descrição do serviço"), &dialog));
        description = new QLineEdit(values.descricao, &dialog);
        description->setObjectName(QStringLiteral("edtDescricao"));
        description->setFixedWidth(412);
        // textEdited fires for the user's typing but not for setText, so rewriting the text here
        // does not call the handler again. setText moves the cursor to the end; without putting it
        // back, typing in the middle of a word would continue at its end.
        connect(description, &QLineEdit::textEdited, description, [description](const QString& t) {
            const int at = description->cursorPosition();
            description->setText(t.toUpper());
            description->setCursorPosition(at);
        });
        layout->addWidget(description);
    }
    auto* numbers = new QGridLayout;
    numbers->addWidget(new QLabel(QStringLiteral("Quantidade"), &dialog), 0, 0);
    numbers->addWidget(new QLabel(QStringLiteral("Valor unitário"), &dialog), 0, 1);
    auto* quantity = new QLineEdit(plain(values.quant), &dialog);
    quantity->setObjectName(QStringLiteral("edtQuantidade"));
    // Dots are removed so that the field opens without thousands separators: a text like 1.234,50
    // would open as 1234,50.
    auto* value = new QLineEdit(values.valor.format(2).remove(u'.'), &dialog);
    value->setObjectName(QStringLiteral("edtValor"));
    numbers->addWidget(quantity, 1, 0);
    numbers->addWidget(value, 1, 1);
    layout->addLayout(numbers);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* add = new QPushButton(QStringLiteral("Adicionar"), &dialog);
    add->setObjectName(QStringLiteral("btnAdicionar"));
    // As the default button it also answers Enter pressed in a field, so the keyboard goes through
    // the same checks as a click.
    add->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), &dialog);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    buttons->addWidget(add);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // A refusal is told over the dialog, which stays open with what was typed
    // and the refused field in focus.
    connect(add, &QPushButton::clicked, &dialog, [&] {
        // Returns nothing, which lets `return refuse(...)` show the message and leave the handler
        // in one statement, before anything is accepted.
        const auto refuse = [&dialog](const QString& message, QLineEdit* field) {
            ShowMessage(MessageKind::Warning, message, &dialog);
            field->setFocus();
            field->selectAll();
        };
        // The typed values are gathered in a copy, so a refused attempt changes nothing for the
        // caller. The text this kind of item does not ask for keeps the value it came with.
        ItemValues typed = values;
        if (code)
            typed.codigo = code->text().trimmed();
        if (description)
            typed.descricao = description->text().trimmed();
        if (part && typed.codigo.isEmpty())
            return refuse(kNoCode, code);
        // Too long for the column is refused whole, never cut.
        if (const QString refusal = part ? serviceorderstore::partCodeRefusal(typed.codigo)
                                         : serviceorderstore::descriptionRefusal(typed.descricao);
            !refusal.isEmpty())
            return refuse(refusal, part ? code : description);
        if (!part && typed.descricao.isEmpty())
            return refuse(kNoDescription, description);
        // An unreadable quantity gives no value and is refused like zero or a negative one, since
        // a line must count for something.
        const auto q = serviceorders::LerNumero(quantity->text());
        if (!q || *q <= Currency())
            return refuse(kBadQuantity, quantity);
        // Unlike the quantity, a unit value of zero is accepted, so an item can be entered free of
        // charge; only unreadable and negative values are refused.
        const auto v = serviceorders::LerNumero(value->text());
        if (!v || v->isNegative())
            return refuse(kBadValue, value);
        typed.quant = *q;
        typed.valor = *v;
        // Handed over only here, after the last check and just before the dialog closes.
        values = typed;
        dialog.accept();
    });
    (part ? code : description)->setFocus();

    // exec returns only after the dialog has closed, so the locals the click handler captured by
    // reference are still alive whenever it runs.
    return dialog.exec() == QDialog::Accepted;
}

void TFormOrdServ::adicionarServico()
{
    // The store writes against *m_row, so without a loaded order the dialog is not even opened.
    if (m_numero <= 0 || !m_row)
        return;
    ItemValues v{Currency::fromUnits(1), Currency(), QString(), QString()};
    if (!DialogoItem(QStringLiteral("Adicionar serviço"), QString(), false, v))
        return;
    // addService returns the order's items with the new one and the totals, so the page is redrawn
    // without a second read. If it fails, the old lines stay.
    serviceorderitems::Items items;
    if (guarded(QStringLiteral("Não foi possível adicionar o serviço."), [&] {
            items = serviceorderstore::addService(m_ctx.main, *m_row, v.descricao, v.quant, v.valor);
        }))
        showItems(items);
    // Done after a failure as well: the user is back on the button and can try again or add the
    // next service.
    pages->setCurrentIndex(1);
    btnAdicionarServico->setFocus();
}

void TFormOrdServ::adicionarPeca()
{
    if (m_numero <= 0 || !m_row)
        return;
    ItemValues v{Currency::fromUnits(1), Currency(), QString(), QString()};
    if (!DialogoItem(QStringLiteral("Adicionar peça / produto"), QStringLiteral("Código do produto"), true, v))
        return;
    // There are three outcomes: guarded returns false on a failure, an empty optional means the
    // product was not found, and otherwise the order's new items are shown.
    std::optional<serviceorderitems::Items> items;
    if (!guarded(QStringLiteral("Não foi possível adicionar a peça."),
                 [&] { items = serviceorderstore::addPart(m_ctx.main, *m_row, v.codigo, v.quant, v.valor); }))
        return;
    // Nothing is redrawn for an unknown code; the lines on the page are left as they were.
    if (!items) {
        ShowMessage(MessageKind::Warning, kNoProduct, this);
        return;
    }
    showItems(*items);
    pages->setCurrentIndex(1);
    btnAdicionarPeca->setFocus();
}

// The row is checked against m_items before it is used as an index: a negative one means no line
// is highlighted. The line's id is passed on rather than its row, so the store removes exactly the
// line that was shown.
void TFormOrdServ::excluirServico()
{
    const int row = gridServicos->currentLine();
    if (row >= 0 && row < int(m_items.services.size()))
        excluirLinha(gridServicos, m_items.services[size_t(row)].id, QStringLiteral("Excluir o serviço selecionado?"),
                     QStringLiteral("Não foi possível excluir o serviço."), &serviceorderstore::removeService);
}

// Works as excluirServico does, but over the parts; both share excluirLinha and differ in the
// texts and in the store function passed as `remove`.
void TFormOrdServ::excluirPeca()
{
    const int row = gridPecas->currentLine();
    if (row >= 0 && row < int(m_items.parts.size()))
        excluirLinha(gridPecas, m_items.parts[size_t(row)].id, QStringLiteral("Excluir a peça selecionada?"),
                     QStringLiteral("Não foi possível excluir a peça."), &serviceorderstore::removePart);
}

// The highlighted line goes after "SIM" (the question opens on "NÃO"); the
// highlight stays on its place, never jumping to another line.
void TFormOrdServ::excluirLinha(LinesGrid* grid, qint64 id, const QString& question, const QString& failure,
                                RemoveLine remove)
{
    // m_row is tested first, so with no order loaded the question is not asked.
    if (!m_row || !askNo(this, question))
        return;
    // Taken before showItems refills the grid, because the highlight has to be restored
    // afterwards.
    const int row = grid->currentLine();
    serviceorderitems::Items items;
    // When the removal fails the lines are read again, so that the page shows what is stored now
    // instead of the list the failed attempt started from.
    if (guarded(failure, [&] { items = remove(m_ctx.main, *m_row, id); }))
        showItems(items);
    else
        CarregarItens();
    // With rows 0 to 4, deleting row 2 highlights row 2 again, which now holds the former row 3.
    grid->selectLine(row);
}
