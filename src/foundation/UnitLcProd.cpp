#include "foundation/UnitLcProd.h"
#include "foundation/Company.h"

#include "foundation/ProductNameIndex.h"
#include "foundation/Session.h"
#include "foundation/StockBalance.h"
#include "foundation/UnitBiblioteca.h"
#include "foundation/uMensagem.h"
#include "platform/firebird/Connection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

QString PickedProductCode;

namespace {

const QString kColumns = QStringLiteral("CODIGO, NOME, VALOR, VALOR1, VALOR2, REFERENCIA, MARCA");
const QString kJoinedColumns =
    QStringLiteral("P.CODIGO, P.NOME, P.VALOR, P.VALOR1, P.VALOR2, P.REFERENCIA, P.MARCA");

struct FieldInfo {
    QString column;
    QString order;
};

// NOME and CODIGO are indexed, so those searches walk the index in order and
// stop at the 25th match instead of sorting every match.
FieldInfo fieldInfo(ProductSearchField field)
{
    switch (field) {
    case ProductSearchField::Referencia:
        return {QStringLiteral("REFERENCIA"), QStringLiteral("REFERENCIA")};
    case ProductSearchField::CodInterno:
        return {QStringLiteral("CODIGO"), QStringLiteral("CODIGO")};
    case ProductSearchField::CodBarra:
        return {QStringLiteral("CODBARRA"), QStringLiteral("CODIGO")};
    case ProductSearchField::Nome:
        break;
    }
    return {QStringLiteral("NOME"), QStringLiteral("NOME")};
}

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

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

fb::Rows productRowsInOrder(fb::Connection& db, const std::vector<productnames::Hit>& hits)
{
    if (hits.empty())
        return {};
    QStringList marks;
    fb::Params params;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        marks << QStringLiteral(":C%1").arg(i);
        params.push_back({QStringLiteral("C%1").arg(i), hits[i].codigo});
    }
    fb::Transaction t = db.begin(fb::Isolation::ReadCommitted, true);
    const fb::Rows found =
        t.query(QStringLiteral("SELECT %1 FROM PRODUTOS WHERE CODIGO IN (%2)").arg(kColumns, marks.join(u',')), params);
    t.commit();
    fb::Rows out;
    out.reserve(found.size());
    for (const productnames::Hit& h : hits)
        for (const fb::Row& r : found)
            if (r.at(0).toString() == h.codigo) {
                out.push_back(r);
                break;
            }
    return out;
}

SearchStatement productSearchQuery(ProductSearchField field, const QString& text, bool fewerThanLimit)
{
    const FieldInfo f = fieldInfo(field);
    // The text is looked for in the narrow search copy; only the 25 rows shown
    // are read from the product table. A short text matches many products, so
    // walking the index in order finds 25 at once; a longer one (or one known
    // to match few) is sought in one pass in stored order and the few matches
    // sorted (the appended '' keeps the sort off the index).
    if (!text.isEmpty()) {
        const bool onePass = fewerThanLimit || text.size() >= 3;
        SearchStatement q{QStringLiteral("SELECT %1 FROM (SELECT FIRST 25 CODIGO, %3 AS ORDEM FROM PRODBUSCA "
                                         "WHERE %2 ORDER BY %3%4) B "
                                         "JOIN PRODUTOS P ON P.CODIGO = B.CODIGO ORDER BY B.ORDEM")
                              .arg(kJoinedColumns, containsCondition(f.column), f.order,
                                   onePass ? QStringLiteral(" || ''") : QString()),
                          {{QStringLiteral("P"), containsPattern(text)}},
                          {}};
        // Names are found in memory; only the rows shown are read.
        if (field == ProductSearchField::Nome)
            q.run = [text](fb::Connection& db, const std::function<bool()>& cancelled) -> std::optional<fb::Rows> {
                const auto hits = productnames::search(db, text, TFormLcPro::kLimit, cancelled);
                if (!hits)
                    return std::nullopt;
                return productRowsInOrder(db, *hits);
            };
        return q;
    }
    if (field == ProductSearchField::CodBarra)
        return {QStringLiteral("SELECT FIRST 25 %1 FROM PRODUTOS WHERE CODBARRA <> '' ORDER BY CODIGO").arg(kColumns), {}};
    return {QStringLiteral("SELECT FIRST 25 %1 FROM PRODUTOS ORDER BY %2").arg(kColumns, f.order), {}};
}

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
    m_edit->setMaxLength(40);
    m_grid->setObjectName(QStringLiteral("GridProdutos"));

    m_codigo = new QLabel(this);
    m_codigo->setObjectName(QStringLiteral("LabelCodigo"));
    m_nome = new QLabel(this);
    m_nome->setObjectName(QStringLiteral("LabelNome"));
    m_estoque = new QLabel(this);
    m_estoque->setObjectName(QStringLiteral("LabelEstoque"));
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

    runSearch(QString());
    PickedProductCode.clear();
}

std::optional<QString> TFormLcPro::pick(fb::Connection& db, QWidget* parent)
{
    return pickWith<TFormLcPro>(db, parent);
}

ProductSearchField TFormLcPro::field() const
{
    return ProductSearchField(std::clamp(m_choice->currentIndex(), 0, 3));
}

SearchStatement TFormLcPro::statementFor(const QString& text) const
{
    return productSearchQuery(field(), text, m_sparseText && !text.isEmpty() && text.contains(*m_sparseText));
}

void TFormLcPro::rowsLoaded()
{
    // A longer text holding this one can only match fewer products.
    if (!shownText().isEmpty() && m_model->rowCount() < kLimit)
        m_sparseText = shownText();
    else
        m_sparseText.reset();
}

void TFormLcPro::choiceChanged()
{
    {
        const QSignalBlocker block(m_edit);
        m_edit->clear();
    }
    runSearch(QString());
}

void TFormLcPro::selectCurrent()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QString code = m_model->text(row, QStringLiteral("CODIGO"));
    m_picked = code;
    PickedProductCode = code;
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
    TFormPesquisa::showEvent(event);
    loadPriceTitles();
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
                searchNow();
                m_grid->setFocus();
                return true;
            }
            // Enter takes the highlighted row, as a double click does.
            if (watched == m_grid)
                selectCurrent();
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
