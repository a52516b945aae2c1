/*
 * Updates product prices from a window with two tabs: one applies percentages to a chosen group or
 * to all of them, the other sets fixed values for one reference. Each confirm handler reads and
 * checks its fields, stops at the first one refused, calls priceupdate inside guarded and shows
 * the outcome only if that call did not fail. The three percentage handlers share the group picked
 * in ComboBox1 through chosenGroup. The pages must be built before the groups are read, because
 * the list goes into a combo box made with the first page.
 */
#include "registers/UnitAtuPreco.h"

#include "kit/FieldRules.h"
#include "kit/UpperCaseEdit.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "kit/uMensagem.h"
#include "registers/PriceUpdate.h"
#include "store/ProductRows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kSalesUpdated = QStringLiteral("|      Preços de Vendas Atualizados         |");
const QString kCostsUpdated = QStringLiteral("|      Preços de Custos Atualizados         |");
const QString kTableUpdated = QStringLiteral("  Tabela Atualizada...   ");
const QString kNoProduct = QStringLiteral("Nenhum produto com a referência informada.");
const QString kNotUpdated = QStringLiteral("Os preços não foram atualizados.");

QLabel* percentSign(QWidget* parent)
{
    return new QLabel(QStringLiteral("%"), parent);
}

} // namespace

void TFormAtuPreco::run(fb::Connection& main, QWidget* parent)
{
    TFormAtuPreco form(main, parent);
    form.exec();
}

TFormAtuPreco::TFormAtuPreco(fb::Connection& main, QWidget* parent)
    : HouseDialog(QStringLiteral("ATUALIZA PRECOS"), parent), m_db(main)
{
    setObjectName(QStringLiteral("FormAtuPreco"));
    setWindowTitle(QStringLiteral("Atualiza Preços  (Custos/Vendas)"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(14, 10, 14, 10);
    PageControl1 = named(new QTabWidget(content()), "PageControl1");
    PageControl1->addTab(buildGroupPage(), QStringLiteral("Atualização Grupo (%)"));
    PageControl1->addTab(buildReferencePage(), QStringLiteral("Atualização Referência (Vlr)"));
    layout->addWidget(PageControl1);
    BitBtn2 = houseButton("BitBtn2", QStringLiteral("VOLTAR"), QStringLiteral("Fechar a janela"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtn2);
    layout->addLayout(bottom);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // A group whose list cannot be read still leaves "Todos" to choose.
    guarded(QStringLiteral("A lista de grupos não foi lida."), [&] {
        // The code is padded to at least four digits for display, so group 7 reads "0007 - " and
        // its name, while 12345 is shown whole. The number itself travels as the item's data, and
        // chosenGroup reads that instead of taking the text apart.
        for (const productrows::ProductGroup& g : productrows::productGroups(m_db))
            ComboBox1->addItem(QStringLiteral("%1").arg(g.codigo, 4, 10, QChar(u'0')) + QStringLiteral(" - ") + g.nome.trimmed(),
                               QVariant::fromValue(qint64(g.codigo)));
    });
    ComboBox1->setCurrentIndex(0);
}

// Starts at "0", so a percentage left untouched is read as zero and not as a blank.
QLineEdit* TFormAtuPreco::percentField(QWidget* parent, const char* name)
{
    auto* e = named(new QLineEdit(QStringLiteral("0"), parent), name);
    e->setFixedWidth(90);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QWidget* TFormAtuPreco::buildGroupPage()
{
    // Made without a parent; the tab widget takes ownership when the constructor adds the page.
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(new QLabel(QStringLiteral("| Selecione o Grupo |"), page));
    ComboBox1 = named(new QComboBox(page), "ComboBox1");
    // Carries no item data on purpose: that absence is how chosenGroup tells "all" from a group.
    ComboBox1->addItem(QStringLiteral("0000 - Todos"));
    ComboBox1->setMinimumWidth(320);
    v->addWidget(ComboBox1);

    // Adds a titled box to the page and returns its grid. The widgets are created with the page as
    // parent, and adding them to the grid moves them into the box.
    const auto section = [&](const QString& title) {
        auto* box = new QGroupBox(title, page);
        v->addWidget(box);
        return new QGridLayout(box);
    };
    QGridLayout* a = section(QStringLiteral("| Atualiza Preços de Vendas / Tabela A |"));
    Edit1 = percentField(page, "Edit1");
    // The three confirm buttons on this page mark different letters (C, O and F), so that each has
    // its own Alt shortcut.
    BitBtn1 = houseButton("BitBtn1", QStringLiteral("&Confirma"), QStringLiteral("Atualizar a tabela A"), page);
    a->addWidget(new QLabel(QStringLiteral("Entre com o perc Tab A"), page), 0, 0);
    a->addWidget(Edit1, 0, 1);
    a->addWidget(percentSign(page), 0, 2);
    a->addWidget(BitBtn1, 0, 3);

    QGridLayout* c = section(QStringLiteral("| Atualiza Preços de Custo |"));
    Edit2 = percentField(page, "Edit2");
    BitBtn3 = houseButton("BitBtn3", QStringLiteral("C&onfirma"), QStringLiteral("Atualizar os custos"), page);
    c->addWidget(new QLabel(QStringLiteral("Entre com o percentual"), page), 0, 0);
    c->addWidget(Edit2, 0, 1);
    c->addWidget(percentSign(page), 0, 2);
    c->addWidget(BitBtn3, 0, 3);

    QGridLayout* bc = section(QStringLiteral("| Atualiza Preços de Vendas / Tabela B e C |"));
    Edit3 = percentField(page, "Edit3");
    Edit4 = percentField(page, "Edit4");
    // One button serves both percentages, as tables B and C are worked out together from table A's
    // sale price.
    BitBtn4 = houseButton("BitBtn4", QStringLiteral("Con&firma"), QStringLiteral("Atualizar as tabelas B e C"), page);
    bc->addWidget(new QLabel(QStringLiteral("Entre com o perc. tab B"), page), 0, 0);
    bc->addWidget(Edit3, 0, 1);
    bc->addWidget(percentSign(page), 0, 2);
    bc->addWidget(new QLabel(QStringLiteral("Entre com o perc Tab C"), page), 1, 0);
    bc->addWidget(Edit4, 1, 1);
    bc->addWidget(percentSign(page), 1, 2);
    bc->addWidget(BitBtn4, 1, 3);
    bc->addWidget(new QLabel(QStringLiteral("Atualiza os preços com base no preço de venda da Tabela A"), page), 2, 0, 1, 4);
    v->addStretch();

    connect(BitBtn1, &QPushButton::clicked, this, &TFormAtuPreco::confirmTableA);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormAtuPreco::confirmCost);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormAtuPreco::confirmTablesBC);
    // Each percentage leads to its own button, so Enter twice confirms what was typed.
    chainTabOrder({ComboBox1, Edit1, BitBtn1, Edit2, BitBtn3, Edit3, Edit4, BitBtn4});
    return page;
}

QWidget* TFormAtuPreco::buildReferencePage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(new QLabel(QStringLiteral("Atualização de preços por Referencia"), page));
    auto* grid = new QGridLayout;
    v->addLayout(grid);
    Edit5 = named(new QLineEdit(page), "Edit5");
    fieldrules::makeTextField(Edit5, 12);
    makeUpperCase(Edit5);
    addRow(grid, 0, 0, QStringLiteral("Referencia"), Edit5);
    // Builds one price field with its caption. The starting "0" has a meaning of its own:
    // confirmReference takes it as "leave this price alone".
    const auto value = [&](const char* name, int row, const QString& caption) {
        auto* e = named(new QLineEdit(QStringLiteral("0"), page), name);
        e->setAlignment(Qt::AlignRight);
        // The currency sign, typed by habit, is no part of the number.
        e->installEventFilter(this);
        addRow(grid, row, 0, caption, e);
        return e;
    };
    Edit6 = value("Edit6", 1, QStringLiteral("Valor do Custo"));
    Edit7 = value("Edit7", 2, QStringLiteral("Valor do Venda"));
    Edit8 = value("Edit8", 3, QStringLiteral("Valor Atacado"));
    Edit9 = value("Edit9", 4, QStringLiteral("Valor Promoção"));
    BitBtn5 = houseButton("BitBtn5", QStringLiteral("CONFIRMAR"), QStringLiteral("Gravar os valores"), page);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(BitBtn5);
    v->addLayout(row);
    v->addStretch();
    connect(BitBtn5, &QPushButton::clicked, this, &TFormAtuPreco::confirmReference);
    chainTabOrder({Edit5, Edit6, Edit7, Edit8, Edit9, BitBtn5});
    return page;
}

void TFormAtuPreco::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    ComboBox1->setFocus();
}

bool TFormAtuPreco::eventFilter(QObject* watched, QEvent* event)
{
    // Only the four price fields drop these keys; the reference field is not filtered, as R and S
    // may be part of a reference.
    const bool value = watched == Edit6 || watched == Edit7 || watched == Edit8 || watched == Edit9;
    if (event->type() == QEvent::KeyPress && value) {
        // Upper-casing lets one test cover both cases of the letters. Typing "R$12,50" key by key
        // leaves "12,50" in the field, because returning true keeps the key from reaching it.
        const QString text = static_cast<QKeyEvent*>(event)->text().toUpper();
        if (text == QLatin1String("R") || text == QLatin1String("S") || text == QLatin1String("$"))
            return true;
    }
    return HouseDialog::eventFilter(watched, event);
}

// No value means every group. A stored group whose code is 0 still comes back as 0, since the test
// is on the presence of data and not on the number.
std::optional<int> TFormAtuPreco::chosenGroup() const
{
    const QVariant code = ComboBox1->currentData();
    if (!code.isValid())
        return std::nullopt;
    return int(code.toLongLong());
}

// Writes to into only when the percentage passes, so a caller's value is untouched on refusal. The
// lowest percentage itself is accepted: by the limit the message names, -100 passes and -101 is
// refused.
bool TFormAtuPreco::readPercent(QLineEdit* field, const QString& caption, Currency& into)
{
    Currency p;
    if (!readNumber(field, caption, p))
        return false;
    if (p < priceupdate::kLowestPercent)
        return refuse(field, QStringLiteral("O %1 não pode ser menor que -100.").arg(caption));
    into = p;
    return true;
}

// The percentage is checked before the database is touched, and the success message hangs on
// guarded returning true, so a failed update never reports prices as updated.
void TFormAtuPreco::confirmTableA()
{
    Currency p;
    if (!readPercent(Edit1, QStringLiteral("percentual da Tabela A"), p))
        return;
    if (guarded(kNotUpdated, [&] { priceupdate::raiseTableA(m_db, chosenGroup(), p); }))
        ShowMessageDialog(kSalesUpdated, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}

// Same path as confirmTableA, with the cost percentage from Edit2; the group chosen at the top of
// the page applies here too.
void TFormAtuPreco::confirmCost()
{
    Currency p;
    if (!readPercent(Edit2, QStringLiteral("percentual de custo"), p))
        return;
    if (guarded(kNotUpdated, [&] { priceupdate::raiseCost(m_db, chosenGroup(), p); }))
        ShowMessageDialog(kCostsUpdated, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}

void TFormAtuPreco::confirmTablesBC()
{
    // Both percentages are read before the single call that uses them, so a refused table C leaves
    // table B unwritten as well.
    Currency b, c;
    if (!readPercent(Edit3, QStringLiteral("percentual da Tabela B"), b) ||
        !readPercent(Edit4, QStringLiteral("percentual da Tabela C"), c))
        return;
    if (guarded(kNotUpdated, [&] { priceupdate::tablesFromA(m_db, chosenGroup(), b, c); }))
        ShowMessageDialog(kSalesUpdated, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}

void TFormAtuPreco::confirmReference()
{
    // The search uses the trimmed text, while the field rules look at the field as typed. A
    // reference of blanks alone counts as empty and just returns the focus, without a message.
    const QString reference = Edit5->text().trimmed();
    if (const QString refusal = fieldrules::refusal(Edit5, QStringLiteral("Referencia")); !refusal.isEmpty()) {
        refuse(Edit5, refusal);
        return;
    }
    if (reference.isEmpty()) {
        Edit5->setFocus();
        return;
    }
    priceupdate::ReferenceValues values;
    // Ties each field to its caption and to the optional value it fills. The order here is the
    // order of checking, so it decides which field is refused first.
    const struct {
        QLineEdit* field;
        QString caption;
        std::optional<Currency>* into;
    } fields[] = {
        {Edit6, QStringLiteral("Valor do Custo"), &values.cost},
        {Edit7, QStringLiteral("Valor do Venda"), &values.sale},
        {Edit8, QStringLiteral("Valor Atacado"), &values.wholesale},
        {Edit9, QStringLiteral("Valor Promoção"), &values.promotion},
    };
    for (const auto& f : fields) {
        // Left at "0" the field is not applied; "0,00" sets the price to zero.
        if (f.field->text().trimmed() == QLatin1String("0"))
            continue;
        Currency v;
        if (!readNumber(f.field, f.caption, v))
            return;
        // Zero passes and only a negative value is refused. With "12,50" in Edit7 and "0" in the
        // other three, only values.sale is set and the rest stay without a value.
        if (v < Currency()) {
            refuse(f.field, QStringLiteral("O valor de %1 não pode ser negativo.").arg(f.caption));
            return;
        }
        *f.into = v;
    }
    // Reached with nothing set when all four fields were left at "0"; without this check the
    // update would run with no price to write.
    if (!values.any()) {
        refuse(Edit6, QStringLiteral("Informe ao menos um valor diferente de 0."));
        return;
    }
    // The count returned tells the two outcomes apart: above 0 the table was updated, while 0
    // means that no product has this reference. A failure returns before either message.
    int changed = 0;
    if (!guarded(kNotUpdated, [&] { changed = priceupdate::setByReference(m_db, reference, values); }))
        return;
    ShowMessageDialog(changed > 0 ? kTableUpdated : kNoProduct, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}

// Files the window under its class name with a function that opens it. That function captures
// nothing and takes the connection from the context at the time of opening, so this can run before
// any connection exists.
void registerPriceUpdateWindows()
{
    windowregistry::add(QStringLiteral("TFormAtuPreco"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormAtuPreco::run(ctx.main, parent); });
}
