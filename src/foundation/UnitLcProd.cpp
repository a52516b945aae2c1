/*
 * Searches products by the column chosen in a combo box and lets the user pick one from a grid.
 * The base class runs the searches: statementFor() supplies the query for a text and rowsLoaded()
 * looks at the result, with m_sparseText carrying what one search found out to the next. A row
 * becomes the pick in selectCurrent(), reached by click, double click, a cursor key released in
 * the grid or Enter there.
 */
#include "foundation/UnitLcProd.h"
#include "kit/FieldRules.h"
#include "store/Company.h"

#include "kit/UnitBiblioteca.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "store/ProductNameIndex.h"
#include "store/Session.h"
#include "store/StockBalance.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

namespace {

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// These keys move the current row of a table view; eventFilter() checks for them so that the
// labels follow the keyboard as they follow a click.
bool movesRow(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

Currency productStock(fb::Connection& db, const QString& code)
{
    return stockbalance::total(db, code);
}

TFormLcPro::TFormLcPro(fb::Connection& db, QWidget* parent)
    : TFormPesquisa(db, QStringLiteral("Pesquisa Produtos"), QStringLiteral("FormLcPro"), parent)
{
    resize(820, 520);
    m_choice = new QComboBox(this);
    m_choice->setObjectName(QStringLiteral("ComboPesquisa"));
    m_choice->addItems({QStringLiteral("Nome"), QStringLiteral("Referencia"), QStringLiteral("Cod.Interno"),
                        QStringLiteral("Cod.Barra")});
    m_grid->setObjectName(QStringLiteral("GridProdutos"));

    m_codigo = new QLabel(this);
    m_codigo->setObjectName(QStringLiteral("LabelCodigo"));
    m_nome = new QLabel(this);
    m_nome->setObjectName(QStringLiteral("LabelNome"));
    m_estoque = new QLabel(this);
    m_estoque->setObjectName(QStringLiteral("LabelEstoque"));
    // The stock figure is padded with spaces to a fixed width in selectCurrent(), which lines up
    // only in a font whose characters are equally wide.
    QFont mono = m_estoque->font();
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    m_estoque->setFont(mono);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Pesquisar por"), this), 0, 0);
    top->addWidget(m_choice, 0, 1);
    top->addWidget(m_edit, 0, 2, 1, 3);
    top->addWidget(m_codigo, 1, 0, 1, 2);
    top->addWidget(m_nome, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("Estoque"), this), 1, 3, Qt::AlignRight);
    top->addWidget(m_estoque, 1, 4);
    top->setColumnStretch(2, 1);
    m_body->insertLayout(0, top);

    // loadPriceTitles() addresses the three price columns by position, 2 to 4, so a column
    // inserted before them means changing that offset too.
    m_model->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Código"), 14},
                         {QStringLiteral("NOME"), QStringLiteral("Nome"), 40},
                         {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 0, SearchColumn::Money},
                         {QStringLiteral("VALOR1"), QStringLiteral("VALOR1"), 0, SearchColumn::Money},
                         {QStringLiteral("VALOR2"), QStringLiteral("VALOR2"), 0, SearchColumn::Money},
                         {QStringLiteral("REFERENCIA"), QStringLiteral("Referência"), 12},
                         {QStringLiteral("MARCA"), QStringLiteral("Marca"), 20}});

    connect(m_choice, &QComboBox::currentIndexChanged, this, &TFormLcPro::choiceChanged);
    connect(m_grid, &QTableView::clicked, this, &TFormLcPro::selectCurrent);
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        selectCurrent();
        accept();
    });
    for (QWidget* w : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_grid), static_cast<QWidget*>(m_choice)})
        w->installEventFilter(this);

    // Called here rather than in the base constructor, since virtual calls reach this class's
    // overrides only after the base part is built. The columns are already set by then.
    showFirstRows();
}

std::optional<QString> TFormLcPro::pick(fb::Connection& db, QWidget* parent)
{
    return pickWith<TFormLcPro>(db, parent);
}

// The combo index is cast straight to the enum, so the items added in the constructor, the enum
// values and the column list in searchedLength() must keep one order. An index of -1, a combo
// without a choice, is clamped to 0, the name search.
ProductSearchField TFormLcPro::field() const
{
    return ProductSearchField(std::clamp(m_choice->currentIndex(), 0, 3));
}

int TFormLcPro::searchedLength() const
{
    // The columns of the choices, in their order.
    static const QStringList columns = {QStringLiteral("NOME"), QStringLiteral("REFERENCIA"), QStringLiteral("CODIGO"),
                                        QStringLiteral("CODBARRA")};
    return columnShape(QStringLiteral("PRODUTOS"), columns.at(int(field()))).length;
}

// The last argument tells the query that few rows are expected. If "PARAF" matched 7 products,
// "PARAFUSO" contains it and gets true; "PORCA" gets false. The containment test is
// case-sensitive, and an empty text gets false.
SearchStatement TFormLcPro::statementFor(const QString& text) const
{
    return productSearchQuery(field(), text, m_sparseText && !text.isEmpty() && text.contains(*m_sparseText));
}

// A result of kLimit rows may have been cut off there, so it proves nothing about the number of
// matches and the remembered text is dropped.
void TFormLcPro::rowsLoaded()
{
    // A longer text holding this one can only match fewer products.
    if (!shownText().isEmpty() && m_model->rowCount() < kLimit)
        m_sparseText = shownText();
    else
        m_sparseText.reset();
}

// Clearing the field with its signals blocked keeps it from starting a search of its own beside
// the one below. That search has an empty text, so rowsLoaded() then forgets the text remembered
// for the previous choice.
void TFormLcPro::choiceChanged()
{
    {
        const QSignalBlocker block(m_edit);
        m_edit->clear();
    }
    runSearch(QString());
}

// The pick is set before the stock is read, so a failed stock query still leaves the product
// chosen; the label is emptied then, or it would show the stock of the row before. With no current
// row the earlier pick and labels stay.
void TFormLcPro::selectCurrent()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QString code = m_model->text(row, QStringLiteral("CODIGO"));
    m_picked = code;
    m_codigo->setText(code);
    m_nome->setText(m_model->text(row, QStringLiteral("NOME")));
    try {
        m_estoque->setText(FormatRightAligned(QStringLiteral("###0.###"), 12, productStock(m_db, code)));
    } catch (const fb::Error& e) {
        m_estoque->clear();
        ShowErrorDialog(QStringLiteral("Não foi possível ler o estoque do produto."), e, this);
    }
}

void TFormLcPro::showEvent(QShowEvent* event)
{
    loadPriceTitles(); // before the columns are sized to their titles
    TFormPesquisa::showEvent(event);
    m_edit->setFocus();
}

void TFormLcPro::loadPriceTitles()
{
    QString titles;
    try {
        if (const auto company = readCompany(m_db))
            titles = company->chave;
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível ler os títulos das tabelas de preço."), e, this);
    }
    // The company row keeps the three price-table titles in 13 characters each.
    const QStringList fallback = {QStringLiteral("VALOR"), QStringLiteral("VALOR1"), QStringLiteral("VALOR2")};
    // Title i starts at character 13 * i: 0, 13 and 26. mid() past the end of a short text gives
    // an empty string, so a missing company row, a failed read or a blank title ends in the
    // fallback name.
    for (int i = 0; i < 3; ++i) {
        const QString title = titles.mid(i * 13, 13).trimmed();
        m_model->setColumnTitle(2 + i, title.isEmpty() ? fallback[i] : title);
    }
}

bool TFormLcPro::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key)) {
            if (watched == m_edit) {
                // Kept as typed; a text its column cannot hold finds nothing, and Enter says why.
                if (const QString r = fieldrules::textRefusal(m_choice->currentText(), m_edit->text(), searchedLength());
                    !r.isEmpty()) {
                    ShowMessageDialog(r, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
                    m_edit->setFocus();
                    return true;
                }
                // The focus change is handed to whenSearched() so that the grid gets the cursor
                // with the rows of the text just typed. Returning true keeps Enter from the
                // dialog's own handling.
                whenSearched([this] { m_grid->setFocus(); });
                return true;
            }
            // Enter takes the highlighted row, as a double click does.
            if (watched == m_grid)
                selectCurrent();
            // Enter on the combo box also arrives here and accepts without selecting, so the pick
            // stays whatever it was.
            accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && watched == m_grid) {
        // The grid has already moved its cursor on the key press.
        if (movesRow(static_cast<QKeyEvent*>(event)))
            selectCurrent();
    }
    return TFormPesquisa::eventFilter(watched, event);
}
