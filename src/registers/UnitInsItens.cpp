/*
 * Edits one line of a purchase order, adding it or rewriting an existing one. The constructor
 * builds the fields and fills them from the given line. Leaving the code or picking from the
 * search goes through lookUp, which shows the product and keeps its code in m_lookedUp. confirm
 * checks the fields, looks the code up again if it differs from the kept one, writes, and sets
 * m_result, which run returns after exec. input.line decides between rewriting and adding; the
 * changing flag governs the titles and whether the product's cost is proposed.
 */
#include "registers/UnitInsItens.h"

#include "foundation/UnitLcProd.h"
#include "kit/FieldRules.h"
#include "kit/UpperCaseEdit.h"
#include "platform/firebird/Connection.h"
#include "registers/ProductRules.h"
#include "registers/StockFields.h"
#include "registers/StockMovement.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
const QString kReadFailure = QStringLiteral("Não foi possível ler o produto.");
} // namespace

ItemResult TFormInsItens::run(const ItemInput& input, fb::Connection& main, QWidget* parent)
{
    TFormInsItens form(input, main, parent);
    form.exec();
    return form.result();
}

ItemResult TFormAltItens::run(const ItemInput& input, fb::Connection& main, QWidget* parent)
{
    // The flag is forced on a copy, so the window takes the titles for changing and keeps the
    // line's cost even if the caller left it unset.
    ItemInput changing = input;
    changing.changing = true;
    TFormAltItens form(changing, main, parent);
    form.exec();
    return form.result();
}

TFormInsItens::TFormInsItens(const ItemInput& input, fb::Connection& main, QWidget* parent)
    : HouseDialog(input.changing ? QStringLiteral("Alterar Itens") : QStringLiteral("Inserir Itens"), parent),
      m_db(main), m_input(input)
{
    const bool changing = input.changing;
    setObjectName(changing ? QStringLiteral("FormAltItens") : QStringLiteral("FormInsItens"));
    setWindowTitle(changing ? QStringLiteral(".: Alterar Itens :.") : QStringLiteral(".: Inserir Itens :."));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(10, 8, 10, 8);

    auto* grid = new QGridLayout;
    m_code = named(new QLineEdit(content()), "EditCodigo");
    fieldrules::makeTextField(m_code, productrules::kCodeLength);
    makeUpperCase(m_code);
    // Moving to the search button must not look up a half-typed code, or its message would come
    // before the search could open.
    whenLeft(m_code, [this](QWidget* to, Qt::FocusReason) {
        if (to != m_search)
            codeLeft();
    });
    m_search = houseButton("SpeedButton1", QStringLiteral("..."), QStringLiteral("Pesquisar produto"));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code);
    codeRow->addWidget(m_search);
    codeRow->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Produto"), content()), 0, 0);
    grid->addLayout(codeRow, 0, 1);
    m_name = named(new QLabel(content()), "LabelNome");
    m_name->setMinimumWidth(320);
    grid->addWidget(m_name, 1, 1);
    m_quant = named(new QLineEdit(content()), "EditQuant");
    m_cost = named(new QLineEdit(content()), "EditCusto");
    m_icms = named(new QLineEdit(content()), "EditIcms");
    m_ipi = named(new QLineEdit(content()), "EditIpi");
    addRow(grid, 2, 0, QStringLiteral("Quantidade"), m_quant);
    addRow(grid, 3, 0, QStringLiteral("Custo"), m_cost);
    addRow(grid, 4, 0, QStringLiteral("Aliq ICMS"), m_icms);
    addRow(grid, 5, 0, QStringLiteral("Aliq IPI"), m_ipi);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto* box = new QGroupBox(QStringLiteral("| Observação |"), content());
    auto* boxRow = new QHBoxLayout(box);
    m_previousCost = named(new QLabel(box), "LabelCustoAnterior");
    boxRow->addWidget(new QLabel(QStringLiteral("Custo Anterior"), box));
    boxRow->addWidget(m_previousCost, 1);
    layout->addWidget(box);

    auto* bar = new QHBoxLayout;
    m_confirm = houseButton("BitBtn1", QStringLiteral("&Confirmar"));
    auto* back = houseButton("BitBtn2", QStringLiteral("&Retornar"));
    bar->addStretch(1);
    bar->addWidget(m_confirm);
    bar->addWidget(back);
    layout->addLayout(bar);
    // Enter goes code → quantity → cost → ICMS → IPI → "Confirmar".
    chainTabOrder({m_code, m_quant, m_cost, m_icms, m_ipi, m_confirm, back, m_search});

    connect(m_search, &QPushButton::clicked, this, &TFormInsItens::search);
    connect(m_confirm, &QPushButton::clicked, this, &TFormInsItens::confirm);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);

    if (input.line) {
        const purchaseorders::Line& l = *input.line;
        m_code->setText(l.codigo.trimmed());
        m_name->setText(l.nome.trimmed());
        // Drops trailing zeros, and the comma too when only zeros follow it: 2,500 becomes 2,5 and
        // 10,000 becomes 10.
        m_quant->setText(l.quant.format(3).remove(QRegularExpression(QStringLiteral(",?0+$"))));
        m_cost->setText(l.custo.format(2));
        m_icms->setText(QString::number(l.icm));
        m_ipi->setText(QString::number(l.ipi));
        // The line's code counts as already looked up, so passing through the field unchanged
        // reads nothing.
        m_lookedUp = m_code->text();
    }
    // Tracking starts once the fields hold the line's values, so filling them is not taken for an
    // edit.
    trackChanges({m_code, m_quant, m_cost, m_icms, m_ipi});
    adjustSize();
}

void TFormInsItens::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    m_code->setFocus();
}

bool TFormInsItens::lookUp(const QString& code, bool proposeCost)
{
    const std::optional<stockmovement::Product> p =
        stockfields::showProduct(*this, m_db, code, m_code, m_name, kReadFailure);
    // A failed lookup leaves m_lookedUp as it was, so leaving the field again with the same code
    // asks again.
    if (!p)
        return false;
    m_previousCost->setText(p->custo.format(2));
    if (proposeCost)
        m_cost->setText(p->custo.format(2));
    // Kept exactly as passed in. codeLeft and confirm compare whole strings, so the same code in
    // another form only costs one more lookup.
    m_lookedUp = code;
    return true;
}

void TFormInsItens::codeLeft()
{
    const std::optional<QString> code = stockfields::leftProductCode(*this, m_code, QStringLiteral("Código"));
    // Stopping on an unchanged code also protects a cost typed over the proposed one, which a new
    // lookup would overwrite.
    if (!code || *code == m_lookedUp)
        return;
    // Changing a line keeps its cost; a new line proposes the product's.
    lookUp(*code, !m_input.changing);
}

void TFormInsItens::search()
{
    const std::optional<QString> picked = TFormLcPro::pick(m_db, this);
    if (picked) {
        m_code->setText(*picked);
        lookUp(*picked, !m_input.changing);
    }
    m_code->setFocus();
}

void TFormInsItens::confirm()
{
    if (const QString refusal = fieldrules::refusal(m_code, QStringLiteral("Código")); !refusal.isEmpty()) {
        refuse(m_code, refusal);
        return;
    }
    purchaseorders::LineInput in;
    // An empty field skips FormatProductCode and stays an empty code, which the next check
    // refuses.
    in.codigo = m_code->text().trimmed().isEmpty() ? QString() : FormatProductCode(m_code->text());
    if (in.codigo.isEmpty()) {
        refuse(m_code, purchaseorders::kFillError);
        return;
    }
    Currency icms, ipi;
    // The reads stop at the first field that fails, so nothing is written from a partly read line.
    if (!readNumber(m_quant, QStringLiteral("Quantidade"), in.quant) ||
        !readNumber(m_cost, QStringLiteral("Custo"), in.custo) ||
        !readNumber(m_icms, QStringLiteral("Aliq ICMS"), icms) || !readNumber(m_ipi, QStringLiteral("Aliq IPI"), ipi))
        return;
    // The quantity must be above zero, while the cost and both rates below may be zero.
    if (in.quant.isZero() || in.quant.isNegative()) {
        refuse(m_quant, purchaseorders::kFillError);
        return;
    }
    if (in.custo.isNegative() || icms.isNegative() || ipi.isNegative()) {
        // Points at the first negative field in screen order: cost 5, ICMS -1 and IPI -2 lead to
        // the ICMS field.
        refuse(in.custo.isNegative() ? m_cost : icms.isNegative() ? m_icms : m_ipi, purchaseorders::kFillError);
        return;
    }
    in.icm = purchaseorders::storedRate(icms);
    in.ipi = purchaseorders::storedRate(ipi);
    // Covers a code that was not the last one looked up. No cost is proposed here, because
    // in.custo has already been read from the field and the screen would then differ from what is
    // written.
    if (in.codigo != m_lookedUp && !lookUp(in.codigo, false))
        return;
    m_code->setText(in.codigo);
    // A failed write leaves the dialog open with the fields as typed, so the operator can try
    // again. An existing line is rewritten by its id within the order.
    const bool written = guarded(QStringLiteral("O item não foi gravado."), [&] {
        if (m_input.line)
            purchaseorders::changeLine(m_db, m_input.line->id, m_input.order, in);
        else
            purchaseorders::addLine(m_db, m_input.order, in);
    });
    if (!written)
        return;
    m_result.saved = true;
    // Clears the change marks before closing, so there are no unsaved edits left to ask about.
    changesSaved();
    accept();
}

