/*
 * Adds items to one delivery order from a modal dialog that stays open between items. A code typed
 * or picked in the search is read from the database into m_product, whose name and price the
 * labels show. confirm() then hands that product, the quantity and the observation to the store.
 * Typing in the code drops m_product, so the labels do not go on naming a product the user has
 * typed over. After an item is stored the fields are emptied and the caller's callback runs while
 * the dialog is still open.
 */
#include "orders/UnitInsItens2.h"

#include "foundation/UnitLcProd.h"
#include "kit/FieldRules.h"
#include "kit/RegisterPicker.h"
#include "kit/UpperCaseEdit.h"
#include "kit/uMensagem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString TFormInsItens2::kNotFound = QStringLiteral("        Produto Nao Localizado          ");
const QString TFormInsItens2::kNoQuantity = QStringLiteral("|  Informar uma quantidade         |");
const QString TFormInsItens2::kNoProduct = QStringLiteral("Informe um produto cadastrado antes de confirmar.");

namespace {
const QString kNameCaption = QStringLiteral("Nome do Produto");
constexpr int kCodeLength = 13; // what "Produto" has always held
}

// Blocks in exec() until the dialog closes. The form lives on this stack frame and keeps main by
// reference, so the connection and whatever the callback captures must outlive the call.
void TFormInsItens2::run(fb::Connection& main, qint64 order, std::function<void()> recorded, QWidget* parent)
{
    TFormInsItens2 form(main, order, std::move(recorded), parent);
    form.exec();
}

TFormInsItens2::TFormInsItens2(fb::Connection& main, qint64 order, std::function<void()> recorded, QWidget* parent)
    : HouseDialog(QStringLiteral("Pedido Delivery"), parent), m_db(main), m_order(order), m_recorded(std::move(recorded))
{
    setObjectName(QStringLiteral("FormInsItens2"));
    setWindowTitle(QStringLiteral(".: Inserir Itens :."));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(14, 10, 14, 10);
    auto* grid = new QGridLayout;
    Label1 = named(new QLabel(QString::number(order), content()), "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    grid->addWidget(new QLabel(QStringLiteral("Pedido N."), content()), 0, 0);
    grid->addWidget(Label1, 0, 1);

    EditCodigo = named(new QLineEdit(content()), "EditCodigo");
    makeUpperCase(EditCodigo);
    fieldrules::makeTextField(EditCodigo, kCodeLength);
    BtPesquisa = houseButton("BtPesquisa", QStringLiteral("F2"), QStringLiteral("Pesquisar o produto"));
    auto* code = new QHBoxLayout;
    code->addWidget(EditCodigo);
    code->addWidget(BtPesquisa);
    grid->addWidget(new QLabel(QStringLiteral("Produto"), content()), 1, 0);
    grid->addLayout(code, 1, 1);
    LabelNome = named(new QLabel(kNameCaption, content()), "LabelNome");
    LabelNome->setFont(bold);
    LabelNome->setMinimumWidth(360);
    grid->addWidget(LabelNome, 2, 1);

    EditQuant = named(new QLineEdit(content()), "EditQuant");
    addRow(grid, 3, 0, QStringLiteral("Quantidade"), EditQuant);
    LabelValor = named(new QLabel(content()), "LabelValor");
    LabelValor->setFont(bold);
    grid->addWidget(new QLabel(QStringLiteral("Valor"), content()), 4, 0);
    grid->addWidget(LabelValor, 4, 1);
    EditObs = named(new QLineEdit(content()), "EditObs");
    makeUpperCase(EditObs);
    // The limit is asked of columnShape() for the column itself, while the code above uses the
    // fixed kCodeLength.
    fieldrules::makeTextField(EditObs, columnShape(QStringLiteral("DELIITEM"), QStringLiteral("OBS")).length);
    addRow(grid, 5, 0, QStringLiteral("Observação"), EditObs);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtConfirmar = houseButton("BtConfirmar", QStringLiteral("Confirmar"), QStringLiteral("Gravar o item no pedido"));
    BtRetornar = houseButton("BtRetornar", QStringLiteral("F11-Retornar"), QStringLiteral("Voltar ao pedido"));
    buttons->addWidget(BtConfirmar);
    buttons->addWidget(BtRetornar);
    layout->addLayout(buttons);

    connect(BtPesquisa, &QPushButton::clicked, this, &TFormInsItens2::pick);
    connect(BtConfirmar, &QPushButton::clicked, this, &TFormInsItens2::confirm);
    // Closing by Esc or "Retornar" asks before dropping an item typed and not confirmed.
    trackChanges({EditCodigo, EditQuant, EditObs});
    connect(BtRetornar, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires for the user's typing but not for setText(), so lookUp() and pick() can
    // write a code into the field without dropping the product.
    connect(EditCodigo, &QLineEdit::textEdited, this, &TFormInsItens2::forgetProduct);
    pressedBy(BtPesquisa, QKeySequence(Qt::Key_F2));
    pressedBy(BtRetornar, QKeySequence(Qt::Key_F11));
    whenLeft(EditCodigo, [this](QWidget* landed, Qt::FocusReason) {
        // Focus landing on the search button is about to replace the code, and on the return
        // button a "not found" message would only delay the closing, so neither starts a lookup.
        if (landed != BtPesquisa && landed != BtRetornar)
            lookUp();
    });
    registerpicker::enterPassesOver(EditCodigo, BtPesquisa);
    chainTabOrder({EditCodigo, BtPesquisa, EditQuant, EditObs, BtConfirmar, BtRetornar});
}

void TFormInsItens2::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    EditCodigo->setFocus();
}

// A code typed over again is not the product shown until it is looked up.
void TFormInsItens2::forgetProduct()
{
    // Only the first edit after a successful lookup has work to do; later keystrokes find
    // m_product empty and leave the labels alone.
    if (m_product) {
        m_product.reset();
        LabelNome->setText(kNameCaption);
        LabelValor->clear();
    }
}

// Turns the text of the code field into m_product. An empty field returns without a message, so
// the user can move past it; confirm() is where an empty code is refused.
void TFormInsItens2::lookUp()
{
    if (EditCodigo->text().trimmed().isEmpty())
        return;
    if (const QString r = fieldrules::refusal(EditCodigo, QStringLiteral("Produto")); !r.isEmpty()) {
        refuse(EditCodigo, r);
        return;
    }
    // The field is rewritten in the form productCode() gives, the same form confirm() compares
    // with m_product->code.
    const QString code = deliveries::productCode(EditCodigo->text());
    EditCodigo->setText(code);
    std::optional<deliveries::Product> found;
    // A failed read and a code with no product are kept apart: the first returns here, the second
    // leaves found empty and is answered below.
    if (!guarded(QStringLiteral("Não foi possível ler o produto."), [&] { found = deliveries::product(m_db, code); }))
        return;
    m_product = found;
    if (!found) {
        // Nothing of the product shown before stays to be stored under this code.
        LabelNome->setText(kNameCaption);
        LabelValor->clear();
        ShowMessageDialog(kNotFound, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        EditCodigo->setFocus();
        EditCodigo->selectAll();
        return;
    }
    LabelNome->setText(found->name);
    LabelValor->setText(found->price.format(2));
}

// Takes a picked code through the same lookUp() as a typed one. A cancelled or failed search
// leaves code empty and puts the focus back on the code field.
void TFormInsItens2::pick()
{
    std::optional<QString> code;
    guarded(QStringLiteral("Não foi possível pesquisar os produtos."), [&] { code = TFormLcPro::pick(m_db, this); });
    if (code) {
        EditCodigo->setText(*code);
        lookUp();
        if (m_product) {
            EditQuant->setFocus();
            return;
        }
    }
    EditCodigo->setFocus();
}

void TFormInsItens2::confirm()
{
    // A code not yet looked up, or changed since, is looked up here, so it can be confirmed in one
    // step.
    if (!m_product || deliveries::productCode(EditCodigo->text()) != m_product->code) {
        if (EditCodigo->text().trimmed().isEmpty()) {
            refuse(EditCodigo, kNoProduct);
            return;
        }
        lookUp();
        if (!m_product)
            return;
    }
    const std::optional<Currency> quantity = Currency::parse(EditQuant->text());
    // Currency() is zero, so a text that does not parse, zero and a negative number are refused
    // alike: 1 passes, 0 and -1 do not.
    if (!quantity || *quantity <= Currency()) {
        refuse(EditQuant, kNoQuantity);
        EditQuant->selectAll();
        return;
    }
    // A code or an observation its column cannot hold comes back refused, naming its field.
    deliveries::ItemWrite written;
    if (!guarded(QStringLiteral("|        Erro no preenchimento....         |"),
                 [&] { written = deliveries::addItem(m_db, m_order, *m_product, *quantity, EditObs->text()); })) {
        EditCodigo->setFocus();
        return;
    }
    // With the order gone no further item has a place to go, so the dialog ends after the message,
    // through done() and not through reject(), the path of Esc and "Retornar".
    if (written.orderGone) {
        ShowMessageDialog(written.refusal, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        done(QDialog::Rejected);
        return;
    }
    if (!written.stored()) {
        refuse(written.column == QLatin1String("OBS") ? EditObs : EditCodigo, written.refusal);
        return;
    }
    // clear() does not emit textEdited, so the product has to be forgotten by an explicit call.
    // changesSaved() follows once the fields are empty.
    EditCodigo->clear();
    EditQuant->clear();
    EditObs->clear();
    forgetProduct();
    changesSaved();
    // Calling an empty std::function throws std::bad_function_call, so a caller that passed none
    // is skipped.
    if (m_recorded)
        m_recorded();
    EditCodigo->setFocus();
}
