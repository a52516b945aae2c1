/*
 * Runs the product register as one window: a list at the bottom and, above it, three stacked pages
 * for the editor, the search and the stock. The table kFields drives the editor, first to build
 * its widgets, then to fill them from a product in display() and to read them back in
 * editorProduct(). What typing, leaving the code field and saving do depends on m_mode (Browse,
 * Edit, Insert) and on m_shown, the product last read. While code fills the widgets, m_filling
 * holds back their change handlers. A save goes from editorProduct() to products::save(), may ask
 * for the initial stock, then reads the stored product back into the editor.
 */
#include "registers/UnitProd.h"

#include "kit/UnitBiblioteca.h"
#include "kit/UpperCaseEdit.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "platform/firebird/Connection.h"
#include "registers/InitialStock.h"
#include "registers/PriceTitles.h"
#include "registers/ProductListing.h"
#include "registers/ProductPhoto.h"
#include "registers/ProductRules.h"
#include "registers/Quantity.h"
#include "registers/UnitEstIni.h"
#include "registers/UnitGradeCad.h"
#include "registers/UnitGradeMovCad.h"
#include "registers/UnitTitTab.h"
#include "store/StockBalance.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using P = products::Product;
// Upper: typed in upper case and trimmed; AsTyped: upper case, given to the save as typed (it trims and checks them).
enum class Kind { Upper, AsTyped, Plain, Money, Quantity, Date };

// A field of the editor, where it stands (its caption in grid column `at`, the
// field beside it: identity and classification left, stock and details in the
// middle, prices right) and what of the product it holds. Numbers come first,
// in the order a save checks them.
struct Field {
    // The column is also the key in m_edits, the end of the widget's object name and the argument
    // to products::shape(), so it must match the names used in the edit() calls. An empty caption
    // marks a price, whose label comes from the stored titles.
    const char *caption, *column; // what a field holds comes from its column
    Kind kind;
    int row, at, span;
    // At most one of text and number is set. With both null, as for VALIDADE, the loops that copy
    // values skip the row and the field is handled by hand.
    QString P::*text;
    Currency P::*number;
    // Dereferenced without a null check when the tooltip is set, so a field without a hint holds
    // an empty string, not null.
    const char* hint = "";
};

// The three rows without a caption must stay three and in this order: buildEditor() and
// editorProduct() each count through them to find the matching entry of m_priceTitle.
const Field kFields[] = {
    {"Custo (*)", "CUSTO", Kind::Money, 3, 4, 1, nullptr, &P::custo},
    {"", "VALOR", Kind::Money, 4, 4, 1, nullptr, &P::valor},
    {"", "VALOR1", Kind::Money, 5, 4, 1, nullptr, &P::valor1},
    {"", "VALOR2", Kind::Money, 6, 4, 1, nullptr, &P::valor2},
    {"Minimo no Estoque", "MINIMO", Kind::Quantity, 1, 2, 1, nullptr, &P::minimo},
    {"Comissão %", "COMISSAO", Kind::Quantity, 1, 4, 1, nullptr, &P::comissao},
    {"quant p/caixa", "CAIXA", Kind::Quantity, 8, 0, 1, nullptr, &P::caixa},
    {"Código de barras", "CODBARRA", Kind::AsTyped, 2, 0, 1, &P::codbarra, nullptr,
     "Único no cadastro e diferente do código interno do produto"},
    {"Referencia", "REFERENCIA", Kind::Upper, 3, 0, 1, &P::referencia, nullptr},
    {"Nome Produto (*)", "NOME", Kind::AsTyped, 4, 0, 3, &P::nome, nullptr,
     "Nome do produto \"tente abreviar para que caiba no espaço (40 Caracteres)"},
    {"Localização", "LOCACAO", Kind::Upper, 2, 2, 1, &P::locacao, nullptr,
     "Informe aqui a localização\ndo produto no seu estoque\nEx:  A-001  (Estante A Prateleira 001)"},
    {"Cor", "COR", Kind::Upper, 3, 2, 1, &P::cor, nullptr},
    {"Balança  Serial S/N", "BALANCA", Kind::Upper, 5, 2, 1, &P::balanca, nullptr},
    {"Balança, ler etiqueta S/N", "ETIQUETA", Kind::Upper, 6, 2, 1, &P::etiqueta, nullptr},
    {"Garantia", "GARANTIA", Kind::Upper, 9, 2, 1, &P::garantia, nullptr},
    {"Num/Tamanho", "NUMERO", Kind::Upper, 10, 2, 1, &P::numero, nullptr},
    {"Marca", "MARCA", Kind::Plain, 2, 4, 1, &P::marca, nullptr},
    {"Validade Produto", "VALIDADE", Kind::Date, 0, 4, 1, nullptr, nullptr},
};

// A quantity as its field shows it: without thousands points when it has no
// decimals, since "1.000" alone reads back as one, not a thousand.
QString editableQuantity(Currency value)
{
    // A text such as "1.234,5" keeps its point, because the comma already tells where the decimals
    // start; "1.000" without a comma becomes "1000".
    QString t = quantityText(value);
    if (!t.contains(u','))
        t.remove(u'.');
    return t;
}

// A field named in a refusal: its caption without the mark of a required field.
QString captionOf(const Field& f)
{
    // For example, "Custo (*)" becomes "Custo".
    return QString::fromUtf8(f.caption).remove(QStringLiteral(" (*)"));
}

// The first two letters are what a product stores: editorProduct() cuts them off and display()
// finds the entry by them, so they must stay distinct. The first entry is the default for a new
// product and for a unit that matches none.
const char* const kUnits[] = {"UN-Unidade", "LT-Litro", "KG-Quilo", "CX-Caixa", "MT-Metro", "CR-Cartela", "PA-Par"};

} // namespace

// Blocks until the window closes. The dialog code of exec() is ignored, so a product saved before
// leaving with Sair, which rejects, still reaches the caller through result().
ProdResult TFormProd::run(const ProdInput& input, fb::Connection& main, QWidget* parent)
{
    TFormProd form(input, main, parent);
    form.exec();
    return form.result();
}

TFormProd::~TFormProd() = default;

// Builds the widgets first and reads the database last, since the reading fills widgets that must
// already exist. The list panel comes before the pages because its navigator buttons belong in the
// top bar.
TFormProd::TFormProd(const ProdInput& input, fb::Connection& main, QWidget* parent)
    : HouseDialog(QStringLiteral("Cadastro de Produtos"), parent), m_db(main)
{
    setObjectName(QStringLiteral("FormProd"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);

    // The top bar.
    auto* bar = new QHBoxLayout;
    // Each call appends to the bar, so the order of the calls is the order of the buttons on
    // screen.
    const auto barButton = [&](const char* name, const QString& text, const QString& hint) {
        QPushButton* b = houseButton(name, text, hint);
        b->setFixedHeight(48);
        bar->addWidget(b);
        return b;
    };
    const QString insertHint = QStringLiteral("[tecla INSERT] Adicionar novo registro");
    auto* autoCode = barButton("BtCodAuto", QStringLiteral("&Cadastra\nCod. Auto"), insertHint);
    auto* typedCode = barButton("BtCodManual", QStringLiteral("&Adiciona\nCod manual"), insertHint);
    auto* remove = barButton("BtExcluir", QStringLiteral("&Excluir"), QStringLiteral("[tecla F6] Excluir registro"));
    // The panel's parts are laid out separately: navigator buttons, order label and order switch
    // in the bar, the grid below the pages.
    m_list = new RegisterListPanel(m_db, productlisting::listSetup(m_db), this);
    for (QPushButton* b : m_list->navigator())
        bar->addWidget(b);
    auto* stock = barButton("BtVerEstoque", QStringLiteral("&Ver Estoque"), QStringLiteral("Procurar registro"));
    bar->addStretch();
    bar->addWidget(m_list->orderLabel());
    bar->addWidget(m_list->orderSwitch());
    auto* leave = barButton("BtSair", QStringLiteral("Sair"), QStringLiteral("Sair"));
    // Tab as the bar reads, the list after everything above it.
    chainTabOrder({m_list->navigator().last(), stock, m_list->orderSwitch(), leave});
    layout->addLayout(bar);

    m_stack = new QStackedWidget(content());
    auto* editorPage = new QWidget(m_stack);
    buildEditor(editorPage);
    m_search = new RegisterSearchPanel(productlisting::searchSetup(m_db), m_stack);
    auto* stockPage = new QWidget(m_stack);
    buildStockPanel(stockPage);
    // The order of adding fixes the page numbers that setCurrentIndex() uses elsewhere: 0 editor,
    // 1 search, 2 stock.
    m_stack->addWidget(editorPage);
    m_stack->addWidget(m_search);
    m_stack->addWidget(stockPage);
    layout->addWidget(m_stack);
    layout->addWidget(m_list->grid(), 1);
    setTabOrder(m_stockClose, m_list->grid());
    // The search bar has F2, and a Tab stop too, last, so the keyboard alone finds it.
    if (auto* search = findChild<QPushButton*>(QStringLiteral("BtPesquisa")))
        setTabOrder(leave, search);

    connect(autoCode, &QPushButton::clicked, this, &TFormProd::newWithNextCode);
    connect(typedCode, &QPushButton::clicked, this, &TFormProd::newWithTypedCode);
    connect(remove, &QPushButton::clicked, this, &TFormProd::remove);
    connect(stock, &QPushButton::clicked, this, &TFormProd::showStock);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    // The keys the hints promise.
    pressedBy(autoCode, QKeySequence(Qt::Key_Insert));
    pressedBy(remove, QKeySequence(Qt::Key_F6));
    connect(m_search, &RegisterSearchPanel::back, this, &TFormProd::backToEditor);
    // The photo is refreshed and the editor brought back outside the guarded read, so both also
    // happen when the read fails.
    connect(m_search, &RegisterSearchPanel::picked, this, [this](const QString& code) {
        guarded(QStringLiteral("Não foi possível ler o produto escolhido."), [&] { showProduct(code); });
        refreshPhoto();
        backToEditor();
    });
    // The list hands over only a code; the product itself is read anew from the database. An empty
    // code empties the editor.
    connect(m_list, &RegisterListPanel::chosen, this, [this](const QString& code) {
        if (code.isEmpty())
            return display(std::nullopt);
        guarded(QStringLiteral("Não foi possível ler o produto."), [&] { display(products::byCode(m_db, code)); });
        refreshPhoto();
    });
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // The shortcut belongs to the whole window, so F2 works from whichever field has the focus.
    f2->setContext(Qt::WindowShortcut);
    connect(f2, &QShortcut::activated, this, &TFormProd::openSearch);

    // Groups and suppliers are loaded before the list chooses a product, because display() looks
    // up the product's codes among these entries and falls back to the blank one when it finds
    // none.
    guarded(QStringLiteral("Não foi possível ler o cadastro de produtos."), [&] {
        readTitles();
        const int order = productlisting::orderIndex(products::listOrder(m_db));
        // A choice without a code gets an invalid QVariant, like the blank first entry, and
        // editorProduct() reads either as no group.
        for (const products::Choice& c : products::groups(m_db))
            m_group->addItem(c.name, c.code ? QVariant(*c.code) : QVariant());
        for (const products::Choice& c : products::suppliers(m_db))
            m_supplier->addItem(c.name, c.code ? QVariant(*c.code) : QVariant());
        m_list->setOrder(order);
        m_list->reload(FormatProductCode(input.pickedCode));
        m_list->chooseCurrent();
    });
    // Connected only after the stored order was applied above, so opening the window cannot write
    // the order back. A new order is stored first, then the list is reloaded on the product shown.
    connect(m_list, &RegisterListPanel::orderSwitched, this, [this](int order) {
        guarded(QStringLiteral("A ordem da lista não foi gravada."), [&] {
            products::writeListOrder(m_db, productlisting::listOrderOf(order));
            m_list->reload(m_shown ? m_shown->codigo : QString());
        });
    });

    const QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // On a 1024 x 768 area this gives 1000 x 740: the width is the area less 24, the height stays
    // at its upper limit.
    resize(std::min(1240, screenArea.width() - 24), std::min(740, screenArea.height()));
}

// Creates the fields of kFields in a loop and the code, lists, labels and photo by hand, on a grid
// with captions in even columns and fields in the odd ones beside them.
void TFormProd::buildEditor(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    m_id = named(new QLabel(page), "LabelID");
    m_id->setMinimumWidth(60);
    addRow(grid, 0, 0, QStringLiteral("ID"), m_id);
    m_code = named(new QLineEdit(page), "EditCodigo");
    makeTextField(m_code, products::shape(QStringLiteral("CODIGO")).length);
    m_code->setToolTip(QStringLiteral("Código único do produto (máximo de 14 caracteres)"));
    makeUpperCase(m_code);
    // Leaving the field, not each key typed, starts the check or lookup in codeLeft().
    whenLeft(m_code, [this] { codeLeft(); });
    addRow(grid, 1, 0, QStringLiteral("Codigo (*)"), m_code);

    int price = 0;
    for (const Field& f : kFields) {
        const QString column = QString::fromLatin1(f.column);
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QStringLiteral("Edit") + column);
        const ColumnShape shape = products::shape(column);
        if (f.kind == Kind::Upper || f.kind == Kind::AsTyped || f.kind == Kind::Plain)
            makeTextField(edit, shape.length);
        if (f.kind == Kind::Upper || f.kind == Kind::AsTyped)
            makeUpperCase(edit);
        if (*f.hint)
            edit->setToolTip(QString::fromUtf8(f.hint));
        edit->installEventFilter(this);
        if (f.kind == Kind::Money || f.kind == Kind::Quantity)
            makeNumberField(edit, shape);
        else if (f.kind == Kind::Date)
            makeDateField(edit);
        // QLineEdit emits textEdited only for the user's typing but textChanged for setText() too.
        // So only typing marks the product as changed, while margin and box field follow either.
        connect(edit, &QLineEdit::textEdited, this, &TFormProd::markEdited);
        connect(edit, &QLineEdit::textChanged, this, &TFormProd::refreshDerived);
        m_edits.insert(column, edit);
        QLabel* label = addRow(grid, f.row, f.at, QString::fromUtf8(f.caption), edit, f.span);
        // The counter pairs each price with its title: VALOR takes index 0 and the name
        // LabelTitulo1, VALOR1 index 1 and LabelTitulo2, VALOR2 index 2 and LabelTitulo3.
        if (column.startsWith(QLatin1String("VALOR"))) {
            m_priceTitle[price] = label;
            label->setObjectName(QStringLiteral("LabelTitulo%1").arg(++price));
        } else if (column == QLatin1String("CAIXA")) {
            m_boxLabel = label;
        }
    }

    m_grade = named(new QComboBox(page), "ComboGrade");
    // N must stay at index 0 and S at 1, because display() selects by these positions.
    m_grade->addItems({QStringLiteral("N"), QStringLiteral("S")});
    grid->addWidget(new QLabel(QStringLiteral("Grade (S/N)"), page), 5, 0);
    auto* gradeRow = new QHBoxLayout;
    gradeRow->addWidget(m_grade);
    auto* gradeNote = new QLabel(
        QStringLiteral("Selecione essa opção\nsomente se\nfor trabalhar com grade\n(roupas/calçados)"), page);
    gradeNote->setStyleSheet(QStringLiteral("font-size: 8pt"));
    gradeNote->setWordWrap(true);
    gradeRow->addWidget(gradeNote);
    gradeRow->addStretch();
    grid->addLayout(gradeRow, 5, 1);
    m_group = named(new QComboBox(page), "ComboGrupo");
    // The blank entry stands for no group. It sits at index 0, where clearEditor() and a failed
    // search in display() put the list.
    m_group->addItem(QString(), QVariant());
    addRow(grid, 6, 0, QStringLiteral("Grupo/Familia"), m_group);
    m_unit = named(new QComboBox(page), "ComboUnidade");
    for (const char* u : kUnits)
        m_unit->addItem(QString::fromLatin1(u));
    addRow(grid, 7, 0, QStringLiteral("Unidade (*)"), m_unit);
    m_supplier = named(new QComboBox(page), "ComboFornecedor");
    m_supplier->addItem(QString(), QVariant());
    addRow(grid, 9, 0, QStringLiteral("Fornec"), m_supplier);

    // The average cost is a label, so it cannot be typed; a save carries it over from the product
    // shown.
    m_medio = named(new QLabel(page), "LabelMedio");
    addRow(grid, 7, 2, QStringLiteral("Custo Medio"), m_medio);
    m_margin = named(new QLabel(QStringLiteral("0,00%"), page), "LabelMargem");
    addRow(grid, 8, 2, QStringLiteral("Margem"), m_margin);

    auto* titles = houseButton("BtTitulos", QStringLiteral("Títulos..."), {}, page);
    grid->addWidget(titles, 7, 5);
    auto* zeroNote =
        new QLabel(QStringLiteral("(Com o valor zero (0), o sistema solicitará o valor no momento da venda.)"), page);
    zeroNote->setWordWrap(true);
    zeroNote->setStyleSheet(QStringLiteral("font-size: 8pt"));
    grid->addWidget(zeroNote, 8, 4, 2, 2);

    m_photo = named(new QLabel(page), "ImagemFoto");
    m_photo->setFixedSize(177, 217);
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setFrameShape(QFrame::Box);
    auto* photoBox = new QVBoxLayout;
    photoBox->addWidget(new QLabel(QStringLiteral("Foto do produto"), page));
    photoBox->addWidget(m_photo);
    m_photoButton = houseButton("BtFoto", QStringLiteral("Selecionar foto (177 x 221)"), {}, page);
    photoBox->addWidget(m_photoButton);
    photoBox->addStretch();
    grid->addLayout(photoBox, 0, 6, 14, 1);

    auto* searchBar =
        houseButton("BtPesquisa", QStringLiteral("[F2] Pesq. por Nome, Código, Cod Barra, Referência"), {}, page);
    m_save = houseButton("BtSalvar", QStringLiteral("Confirmar e Salvar"), QStringLiteral("[tecla F5] Salvar registro"),
                         page);
    // Below the longest column (the middle one, down to the size field).
    constexpr int bottom = 11;
    grid->addWidget(searchBar, bottom, 0, 1, 4);
    auto* required = new QLabel(QStringLiteral("(*) campos obrigatórios"), page);
    required->setWordWrap(true);
    grid->addWidget(required, bottom, 4, 1, 1, Qt::AlignRight);
    grid->addWidget(m_save, bottom, 5, 1, 1);
    // Captions break between their words, so that at 1024 x 768 the fields keep the width of their columns.
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        // The widget is null for nested layouts such as the photo box, and qobject_cast then gives
        // null too, so those items are passed over.
        if (auto* caption = qobject_cast<QLabel*>(grid->itemAt(i)->widget()); caption && column % 2 == 0 && column < 6)
            caption->setWordWrap(true);
    }
    grid->setColumnStretch(1, 2);
    // The prices and the brand's 20 characters take the room the short fields beside them do not need.
    grid->setColumnStretch(3, 0);
    grid->setColumnStretch(5, 2);

    // The titles are read again however the window was left, so the price captions match what is
    // stored.
    connect(titles, &QPushButton::clicked, this, [this] {
        TFormTitTab::run(m_db, this);
        guarded(QStringLiteral("Não foi possível ler os títulos das tabelas."), [this] { readTitles(); });
    });
    connect(m_photoButton, &QPushButton::clicked, this, &TFormProd::choosePhoto);
    connect(searchBar, &QPushButton::clicked, this, &TFormProd::openSearch);
    connect(m_save, &QPushButton::clicked, this, &TFormProd::save);
    pressedBy(m_save, QKeySequence(Qt::Key_F5));
    connect(m_code, &QLineEdit::textEdited, this, &TFormProd::markEdited);
    // Wired after the lists got their first entries: adding to an empty list changes its index,
    // which would already call refreshDerived(). As with the fields, activated reports only the
    // user's choice, currentIndexChanged also a change by code.
    for (QComboBox* c : {m_grade, m_group, m_unit, m_supplier}) {
        connect(c, &QComboBox::activated, this, &TFormProd::markEdited);
        connect(c, &QComboBox::currentIndexChanged, this, &TFormProd::refreshDerived);
    }
    // Opened for browsing: the lists change only for a product being created.
    for (QComboBox* c : {m_unit, m_grade, m_supplier})
        c->setEnabled(false);

    // Tab order: down each column, the prices last before saving.
    chainTabOrder(fieldsByColumn(grid) << m_save);
}

// Builds the page that showStock() fills; it only displays, and its button leads back to the
// editor.
void TFormProd::buildStockPanel(QWidget* page)
{
    page->setObjectName(QStringLiteral("PanelEstoque"));
    auto* layout = new QGridLayout(page);
    auto* title = new QLabel(QStringLiteral("Estoque do Produto"), page);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    title->setFont(big);
    layout->addWidget(title, 0, 0, 1, 2);
    m_stockCode = named(new QLabel(page), "LabelEstCodigo");
    m_stockName = named(new QLabel(page), "LabelEstProduto");
    m_stockValue = named(new QLabel(page), "LabelEstoque");
    QFont mono = m_stockValue->font();
    // A fixed-width font keeps the digits in place, since the stock text is padded to a set width.
    mono.setFamily(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSize(big.pointSize());
    m_stockValue->setFont(mono);
    addRow(layout, 1, 0, QStringLiteral("Codigo"), m_stockCode);
    addRow(layout, 2, 0, QStringLiteral("Produto"), m_stockName);
    addRow(layout, 3, 0, QStringLiteral("Estoque"), m_stockValue);
    m_stockClose = houseButton("BtFechar", QStringLiteral("&Fechar"), {}, page);
    layout->addWidget(m_stockClose, 4, 0);
    // The empty row below the button takes the spare height and keeps the rest at the top.
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(1, 1);
    connect(m_stockClose, &QPushButton::clicked, this, &TFormProd::backToEditor);
}

void TFormProd::backToEditor()
{
    m_stack->setCurrentIndex(0);
    m_code->setFocus();
}

// Gives null for a column that kFields does not have. Callers use the result unchecked, so the
// name must match exactly.
QLineEdit* TFormProd::edit(const char* column) const
{
    return m_edits.value(QString::fromLatin1(column));
}

void TFormProd::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    refreshCount();
    refreshPhoto();
    m_code->setFocus();
}

// The texts set here also name the prices when editorProduct() refuses a number, so they serve as
// more than captions.
void TFormProd::readTitles()
{
    const pricetitles::Titles titles = pricetitles::withDefaults(pricetitles::read(m_db));
    for (int i = 0; i < 3; ++i)
        m_priceTitle[i]->setText(titles[std::size_t(i)].trimmed());
}

void TFormProd::refreshCount()
{
    guarded(QStringLiteral("Não foi possível contar os produtos."), [this] {
        // The count is padded with zeros to five digits, 42 showing as 00042; a longer number is
        // shown whole.
        caption()->setText(QStringLiteral("Cadastro de Produtos     Total de produtos: %1")
                               .arg(products::count(m_db), 5, 10, QLatin1Char('0')));
    });
}

// Goes by the code in the field, not by m_shown, so callers set that field first. The old picture
// is cleared at the start, which leaves the box empty when there is no code, no file or no
// readable image.
void TFormProd::refreshPhoto()
{
    m_photo->clear();
    const QString code = m_code->text().trimmed();
    if (code.isEmpty())
        return;
    const QString file = productphoto::productPhotoPath(code);
    if (!QFile::exists(file))
        return;
    const QPixmap picture(file);
    // The box is slightly lower than the stored canvas: a picture of 177 x 221 shrinks to about
    // 173 x 217 to keep its proportions.
    if (!picture.isNull())
        m_photo->setPixmap(picture.scaled(m_photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Reads the product again with the list standing on it.
void TFormProd::showProduct(const QString& code)
{
    // The editor is filled after the list has moved, so it ends on the product read here; an
    // unknown code leaves it empty.
    m_list->reload(code);
    display(products::byCode(m_db, code));
}

// Empties the widgets only; m_mode and m_shown are left to the caller. The flag holds back a
// recalculation for each cleared field, and must be lowered before the single one at the end,
// which would otherwise return at once.
void TFormProd::clearEditor()
{
    m_filling = true;
    for (QLineEdit* e : std::as_const(m_edits))
        e->clear();
    m_code->clear();
    m_id->clear();
    m_medio->clear();
    for (QComboBox* c : {m_grade, m_unit, m_group, m_supplier})
        c->setCurrentIndex(0);
    m_filling = false;
    refreshDerived();
}

// Makes the given product the one shown and goes back to Browse, whatever was being typed. Without
// a product the editor stays empty.
void TFormProd::display(const std::optional<products::Product>& product)
{
    m_mode = Mode::Browse;
    // The argument may be m_shown itself, as in showStock(), so m_shown must not be reset between
    // here and the last use of the product.
    m_shown = product;
    clearEditor();
    if (!product)
        return;
    const products::Product& p = *product;
    // Raised again because clearEditor() has just lowered it.
    m_filling = true;
    m_id->setText(QString::number(p.id));
    m_code->setText(p.codigo.trimmed());
    for (const Field& f : kFields) {
        if (f.text)
            edit(f.column)->setText((p.*f.text).trimmed());
        else if (f.number)
            edit(f.column)->setText(f.kind == Kind::Money ? (p.*f.number).format(2) : editableQuantity(p.*f.number));
    }
    edit("VALIDADE")->setText(p.validade ? p.validade->toString(QStringLiteral("dd/MM/yyyy")) : QString());
    m_medio->setText(p.medio.format(2));
    m_grade->setCurrentIndex(p.hasGrid() ? 1 : 0);
    // Starts from the first entry in case no unit matches. The comparison takes two letters and
    // ignores case, so a stored "kg" selects "KG-Quilo".
    m_unit->setCurrentIndex(0);
    for (int i = 0; i < m_unit->count(); ++i)
        if (m_unit->itemText(i).left(2).compare(p.unidade.trimmed(), Qt::CaseInsensitive) == 0)
            m_unit->setCurrentIndex(i);
    // findData() gives -1 for a code that is not in the list; the maximum turns that into 0, the
    // blank entry.
    m_group->setCurrentIndex(std::max(0, p.classe ? m_group->findData(*p.classe) : 0));
    m_supplier->setCurrentIndex(std::max(0, p.fornecedor ? m_supplier->findData(*p.fornecedor) : 0));
    m_filling = false;
    refreshDerived();
}

// A new product counts only once the user has typed or chosen something, so a merely proposed code
// can be left without loss.
bool TFormProd::unsavedChanges() const
{
    return m_mode == Mode::Edit || (m_mode == Mode::Insert && m_typedNew);
}

// Slot for the user's changes in fields and lists. It relies on sender(), so it must be reached
// through a signal. In Browse with no product shown it changes nothing, and save() then still
// finds nothing to save.
void TFormProd::markEdited()
{
    if (m_filling)
        return;
    if (m_mode == Mode::Insert)
        m_typedNew = true;
    // The code field of a product shown looks products up; it edits nothing.
    if (sender() == m_code)
        return;
    if (m_mode == Mode::Browse && m_shown) {
        m_mode = Mode::Edit;
        // The box field depends on the mode, which has just changed.
        refreshDerived();
    }
}

// Recomputes what follows from other fields: the margin, and whether the box field is visible and
// enabled.
void TFormProd::refreshDerived()
{
    if (m_filling)
        return;
    // A text that is not a number, as while typing, counts as a default Currency here; refusing it
    // is left to editorProduct().
    const auto money = [this](const char* column) { return Currency::parse(edit(column)->text()).value_or(Currency()); };
    m_margin->setText(productrules::marginText(money("CUSTO"), money("VALOR")));
    const productrules::BoxField box = productrules::boxField(m_unit->currentText(), m_mode != Mode::Browse);
    edit("CAIXA")->setVisible(box.visible);
    m_boxLabel->setVisible(box.visible);
    edit("CAIXA")->setEnabled(box.enabled);
}

void TFormProd::enableLists()
{
    for (QComboBox* c : {m_unit, m_grade, m_supplier})
        c->setEnabled(true);
    m_photoButton->setEnabled(true);
}

// The product the editor holds, with its numbers and date read exactly; a
// field that holds no valid number or date is named and nothing is returned.
std::optional<products::Product> TFormProd::editorProduct()
{
    // An existing product starts as a copy of the one shown, so values without an input field,
    // such as the id and the average cost, survive the save.
    products::Product p = m_mode == Mode::Insert || !m_shown ? products::Product{} : *m_shown;
    QString code;
    if (!readText(m_code, QStringLiteral("Codigo"), products::shape(QStringLiteral("CODIGO")).length, code))
        return std::nullopt;
    p.codigo = FormatProductCode(code);
    for (const Field& f : kFields) {
        if (!f.text)
            continue;
        const QString column = QString::fromLatin1(f.column);
        QString typed;
        if (!readText(edit(f.column), captionOf(f), products::shape(column).length, typed))
            return std::nullopt;
        p.*f.text = f.kind == Kind::AsTyped ? typed : typed.trimmed();
    }
    p.grade = m_grade->currentText();
    p.unidade = m_unit->currentText().left(2);
    // The validity test matters: toInt() on the blank entry would give 0 and store a group code
    // instead of none.
    p.classe = m_group->currentData().isValid() ? std::optional<int>(m_group->currentData().toInt()) : std::nullopt;
    p.fornecedor =
        m_supplier->currentData().isValid() ? std::optional<int>(m_supplier->currentData().toInt()) : std::nullopt;

    // Counts only the fields without a caption, in step with buildEditor(), so VALOR1 is named by
    // the second title.
    int price = 0;
    for (const Field& f : kFields) {
        if (!f.number)
            continue;
        // Named by its caption without the mark of a required field; a price by its title.
        const QString caption = *f.caption ? captionOf(f) : m_priceTitle[price++]->text();
        if (!readNumber(edit(f.column), caption, products::shape(QString::fromLatin1(f.column)), p.*f.number))
            return std::nullopt;
    }
    if (!readDate(edit("VALIDADE"), QStringLiteral("A Validade Produto"), p.validade))
        return std::nullopt;
    return p;
}

// Acts by mode: a new product's code is checked for being taken, an edited one's is left alone,
// and in Browse the code is looked up and its product shown.
void TFormProd::codeLeft()
{
    if (!isVisible()) // closed meanwhile
        return;
    const QString code = FormatProductCode(m_code->text());
    // The formatted code goes back into the field. setText() does not emit textEdited, so this
    // does not count as typing.
    m_code->setText(code);
    if (code.isEmpty())
        return;
    guarded(QStringLiteral("Não foi possível consultar o código."), [&] {
        if (m_mode == Mode::Insert && products::codeTaken(m_db, code, 0))
            refuse(m_code, products::codeInUseMessage(code));
        // An edited product's code is checked when it is saved.
        if (m_mode != Mode::Browse || (m_shown && code == FormatProductCode(m_shown->codigo)))
            return;
        if (auto found = products::byCode(m_db, code)) {
            m_list->reload(code);
            display(found);
            refreshPhoto();
        } else {
            // Nothing of another product stays on view to be typed over.
            display(std::nullopt);
            refreshPhoto();
            refuse(m_code, products::kNotFound, MessageKind::Information);
        }
    });
}

// The code is asked for first; if that fails or no code can be proposed, startNew() is not reached
// and the product shown stays in the editor.
void TFormProd::newWithNextCode()
{
    productrules::NextCode next;
    if (!guarded(QStringLiteral("Não foi possível propor o próximo código."),
                 [&] { next = products::proposedCode(m_db); }))
        return;
    enableLists();
    if (!next.ok()) {
        refuse(nullptr, next.refusal, MessageKind::Plain);
        return;
    }
    startNew(products::CodeOrigin::Proposed, next.code);
}

// Starts with an empty code for the user to fill in; the origin is kept and later passed to the
// save.
void TFormProd::newWithTypedCode()
{
    enableLists();
    startNew(products::CodeOrigin::Typed, QString());
}

// Empties the editor before it enters Insert and clears m_typedNew, so nothing of the earlier
// product counts as typed.
void TFormProd::startNew(products::CodeOrigin origin, const QString& code)
{
    m_shown.reset();
    clearEditor();
    m_mode = Mode::Insert;
    m_typedNew = false;
    m_origin = origin;
    // Also after a deletion disabled it: the new product must be savable by the button too.
    m_save->setEnabled(true);
    m_code->setText(code);
    // Needed again: the run inside clearEditor() still saw the old mode, and the box field depends
    // on it.
    refreshDerived();
    refreshPhoto();
    m_code->setFocus();
}

// Refuses in Browse, reads the editor, saves, then asks for the initial stock and reads the
// product back. Until the save succeeds the mode stays as it was, so the user can correct a field
// and try again.
void TFormProd::save()
{
    if (m_mode == Mode::Browse) {
        refuse(nullptr, products::kNothingToSave, MessageKind::Information);
        return;
    }
    const std::optional<products::Product> after = editorProduct();
    if (!after)
        return;
    // The save receives the state before and after; for a new product the state before is an empty
    // one.
    const products::Product before = m_mode == Mode::Insert || !m_shown ? products::Product{} : *m_shown;
    products::SaveResult saved;
    if (!guarded(products::saveFailure, [&] { saved = products::save(m_db, before, *after, m_origin); }))
        return;
    if (!saved.saved()) {
        // The refusal names a column. One without an entry in m_edits, such as CODIGO, gives null,
        // and the message goes to the code field.
        QLineEdit* named = m_edits.value(saved.field);
        refuse(named ? named : m_code, saved.refusal);
        return;
    }
    // The code the save returns is the one that counts from here on, for the field, the result and
    // the stock windows.
    m_code->setText(saved.code);
    m_result.lastSavedCode = saved.code;
    products::Product stored = *after;
    stored.id = saved.id;
    stored.codigo = saved.code;
    // Back to Browse before the steps that may still fail: the product is stored, and a second
    // save must not insert it again.
    m_mode = Mode::Browse;
    askInitialStock(stored);
    guarded(QStringLiteral("O produto foi salvo, mas não foi possível lê-lo de novo."),
            [&] { showProduct(saved.code); });
    refreshCount();
    refreshPhoto();
    // The next product starts at its code.
    m_code->setFocus();
}

// A product without ledger rows and with a numeric code starts its stock
// now; a failure is shown, the product stays saved and its next save asks again.
void TFormProd::askInitialStock(const products::Product& saved)
{
    guarded(QStringLiteral("O estoque inicial não foi gravado."), [&] {
        if (!initialstock::wanted(m_db, saved.codigo))
            return;
        if (!saved.hasGrid()) {
            TFormEstIni::run(saved.codigo, m_db, this);
            return;
        }
        // The grid window returns the quantities and they are written here, under today's date; an
        // empty result writes nothing.
        const std::vector<gridtext::Sheet::Quantity> cells = TFormGradeMovCad::run(saved.codigo, m_db, this);
        if (!cells.empty())
            initialstock::writeGrid(m_db, saved.codigo, cells, QDate::currentDate());
    });
}

// Does nothing unless a stored product is shown, and asks first. Deletion goes by the product
// shown, not by the text in the code field.
void TFormProd::remove()
{
    if (!m_shown || m_shown->id == 0)
        return;
    const QString code = m_shown->codigo.trimmed();
    if (!AskDefaultNo(products::deleteQuestion(code), QStringLiteral("ATENÇÃO"), this))
        return;
    if (!guarded(products::deleteFailure, [this] { products::remove(m_db, m_shown->id, m_shown->codigo); }))
        return;
    // Guarded apart from the deletion, so a failed reading of the list is not reported as a failed
    // deletion.
    guarded(QStringLiteral("O produto foi excluído, mas não foi possível ler a lista de novo."), [this] {
        m_list->reload(QString());
        m_shown.reset();
        m_list->chooseCurrent();
    });
    m_save->setEnabled(false);
    refreshPhoto();
    refreshCount();
}

void TFormProd::openSearch()
{
    m_stack->setCurrentIndex(1);
    m_search->start();
}

// Shows the balance of the product on view. With a new product m_shown is empty, so nothing
// happens and what was typed stays.
void TFormProd::showStock()
{
    if (m_shown)
        display(m_shown); // unsaved changes are dropped
    if (!m_shown)
        return;
    // A product with a grid has its own window for the stock and never uses the stock page.
    if (m_shown->hasGrid()) {
        TFormGradeCad::run(m_shown->codigo.trimmed(), m_db, this);
        refreshPhoto();
        return;
    }
    // The page is switched only after the total was read, so a failure leaves the user in the
    // editor.
    if (!guarded(QStringLiteral("Não foi possível ler o estoque do produto."), [this] {
            const QString code = m_shown->codigo.trimmed();
            m_stockCode->setText(code);
            m_stockName->setText(m_shown->nome.trimmed());
            m_stockValue->setText(FormatRightAligned(QStringLiteral("0.0"), 12, stockbalance::total(m_db, code)));
        }))
        return;
    m_stack->setCurrentIndex(2);
    m_stockClose->setFocus();
    refreshPhoto();
}

// Stores the chosen picture under a path made from the code in the field, which is where
// refreshPhoto() looks for it. A cancelled dialog gives an empty name and changes nothing.
void TFormProd::choosePhoto()
{
    const QString code = m_code->text().trimmed();
    if (code.isEmpty()) {
        refuse(nullptr, QStringLiteral("Salve o produto antes de incluir a foto."), MessageKind::Information);
        return;
    }
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), QString(), QStringLiteral("All (*.jpg *.jpeg);;JPEG Image File (*.jpg)"));
    if (file.isEmpty())
        return;
    // store() returns an error only on failure; an empty result means the picture was written.
    if (const auto error = productphoto::store(file, productphoto::productPhotoPath(code), productphoto::kProductCanvas)) {
        refuse(nullptr, productphoto::failureMessage(*error), MessageKind::Error);
        return;
    }
    refreshPhoto();
    ShowMessage(MessageKind::Information, QStringLiteral("Imagem salva em 177 × 221 pixels."), this);
}

// Installed on the fields of kFields, though only VALOR2 gets special treatment. While the editor
// is being built, edit("VALOR2") can still be null, which matches no watched object.
bool TFormProd::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Enter on the last price saves.
    const int key = type == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    if (watched == edit("VALOR2") && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        save();
        // Marks the key as handled, so it goes no further after the save.
        return true;
    }
    return HouseDialog::eventFilter(watched, event);
}

// Registers the window under its name, with an opener that remembers a code between openings.
void registerProductWindows()
{
    // The register opens again on the product it saved last.
    auto lastSaved = std::make_shared<QString>();
    // The opener holds a shared pointer by value, so the remembered code lives as long as the
    // registered function and is gone when the program ends.
    windowregistry::add(QStringLiteral("TFormProd"), [lastSaved](const WindowContext& ctx, QWidget* parent) {
        const ProdResult result = TFormProd::run({*lastSaved}, ctx.main, parent);
        // Closing without a save keeps the code remembered earlier.
        if (!result.lastSavedCode.isEmpty())
            *lastSaved = result.lastSavedCode;
    });
}
