#include "registers/UnitProd.h"

#include "foundation/HouseColours.h"
#include "foundation/Login.h"
#include "foundation/PagedSearchModel.h"
#include "foundation/SearchStatements.h"
#include "foundation/Session.h"
#include "foundation/StockBalance.h"
#include "foundation/UnitBiblioteca.h"
#include "foundation/UpperCaseEdit.h"
#include "foundation/WindowContext.h"
#include "foundation/WindowRegistry.h"
#include "foundation/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "registers/InitialStock.h"
#include "registers/PriceTitles.h"
#include "registers/ProductPhoto.h"
#include "registers/ProductRules.h"
#include "registers/UnitEstIni.h"
#include "registers/UnitGradeCad.h"
#include "registers/UnitGradeMovCad.h"
#include "registers/UnitTitTab.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

enum class Kind { Upper, Plain, Money, Quantity, Date };

struct Field {
    const char* caption;
    const char* column;
    int length;
    Kind kind;
    const char* hint;
};

const QString kNoteProductName = QStringLiteral("Nome do produto \"tente abreviar para que caiba no espaço (40 Caracteres)");

const Field kTextFields[] = {
    {"Código de barras", "CODBARRA", 16, Kind::Upper, "Único no cadastro e diferente do código interno do produto"},
    {"Referencia", "REFERENCIA", 12, Kind::Upper, ""},
    {"Nome Produto (*)", "NOME", 40, Kind::Upper, ""},
    {"Minimo no Estoque", "MINIMO", 18, Kind::Quantity, ""},
    {"Localização", "LOCACAO", 5, Kind::Upper,
     "Informe aqui a localização\ndo produto no seu estoque\nEx:  A-001  (Estante A Prateleira 001)"},
    {"Cor", "COR", 12, Kind::Upper, ""},
    {"Balança  Serial S/N", "BALANCA", 1, Kind::Upper, ""},
    {"Balança, ler etiqueta S/N", "ETIQUETA", 1, Kind::Upper, ""},
    {"Garantia", "GARANTIA", 15, Kind::Upper, ""},
    {"Num/Tamanho", "NUMERO", 5, Kind::Upper, ""},
    {"Validade Produto", "VALIDADE", 10, Kind::Date, ""},
    {"Comissão %", "COMISSAO", 18, Kind::Quantity, ""},
    {"Marca", "MARCA", 20, Kind::Plain, ""},
    {"Custo (*)", "CUSTO", 18, Kind::Money, ""},
    {"", "VALOR", 18, Kind::Money, ""},
    {"", "VALOR1", 18, Kind::Money, ""},
    {"", "VALOR2", 18, Kind::Money, ""},
    {"quant p/caixa", "CAIXA", 18, Kind::Quantity, ""},
};

const QString kBlankDate = QStringLiteral("  /  /  ");

const char* const kUnits[] = {"UN-Unidade", "LT-Litro", "KG-Quilo", "CX-Caixa", "MT-Metro", "CR-Cartela", "PA-Par"};

QString quantityText(Currency value)
{
    QString t = value.format(4);
    while (t.contains(u',') && (t.endsWith(u'0') || t.endsWith(u',')))
        t.chop(1);
    return t;
}

QString fieldName(const QString& column)
{
    return QStringLiteral("Edit") + column;
}

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

ProdResult TFormProd::run(const ProdInput& input, fb::Connection& main, QWidget* parent)
{
    TFormProd form(input, main, parent);
    form.exec();
    return form.result();
}

TFormProd::~TFormProd() = default;

TFormProd::TFormProd(const ProdInput& input, fb::Connection& main, QWidget* parent) : QDialog(parent), m_db(main)
{
    setObjectName(QStringLiteral("FormProd"));
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("Cadastro de Produtos"));
    m_outer = frame.outer;
    m_titleBar = frame.titleBar;
    m_content = frame.content;
    m_caption = frame.caption;

    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);

    // The top bar.
    auto* bar = new QHBoxLayout;
    const auto barButton = [&](const char* name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, m_content);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        b->setFixedHeight(48);
        bar->addWidget(b);
        return b;
    };
    const QString insertHint = QStringLiteral("[tecla INSERT] Adicionar novo registro");
    auto* autoCode = barButton("BtCodAuto", QStringLiteral("&Cadastra\nCod. Auto"), insertHint);
    auto* typedCode = barButton("BtCodManual", QStringLiteral("&Adiciona\nCod manual"), insertHint);
    auto* remove = barButton("BtExcluir", QStringLiteral("&Excluir"), QStringLiteral("[tecla F6] Excluir registro"));
    auto* first = barButton("BtPrimeiro", QStringLiteral("|<"), QStringLiteral("Primeiro"));
    auto* prior = barButton("BtAnterior", QStringLiteral("<"), QStringLiteral("Anterior"));
    auto* next = barButton("BtProximo", QStringLiteral(">"), QStringLiteral("Próximo"));
    auto* last = barButton("BtUltimo", QStringLiteral(">|"), QStringLiteral("Último"));
    auto* stock = barButton("BtVerEstoque", QStringLiteral("&Ver Estoque"), QStringLiteral("Procurar registro"));
    bar->addStretch();
    auto* orderLabel = new QLabel(QStringLiteral("| Ordem |"), m_content);
    bar->addWidget(orderLabel);
    m_orderBox = new QComboBox(m_content);
    m_orderBox->setObjectName(QStringLiteral("ComboOrdem"));
    m_orderBox->addItems({QStringLiteral("Codigo"), QStringLiteral("Alfabetica")});
    bar->addWidget(m_orderBox);
    auto* leave = barButton("BtSair", QStringLiteral("Sair"), QStringLiteral("Sair"));
    for (QPushButton* b : {first, prior, next, last})
        b->setFixedWidth(44);
    layout->addLayout(bar);

    m_stack = new QStackedWidget(m_content);
    auto* editorPage = new QWidget(m_stack);
    auto* searchPage = new QWidget(m_stack);
    auto* stockPage = new QWidget(m_stack);
    buildEditor(editorPage);
    buildSearchPanel(searchPage);
    buildStockPanel(stockPage);
    m_stack->addWidget(editorPage);
    m_stack->addWidget(searchPage);
    m_stack->addWidget(stockPage);
    layout->addWidget(m_stack);

    m_list = new QTableView(m_content);
    m_list->setObjectName(QStringLiteral("GridProdutos"));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->setVisible(false);
    m_list->verticalHeader()->setDefaultSectionSize(20);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->installEventFilter(this);
    m_list->setMinimumHeight(110);
    layout->addWidget(m_list, 1);

    connect(autoCode, &QPushButton::clicked, this, &TFormProd::newWithNextCode);
    connect(typedCode, &QPushButton::clicked, this, &TFormProd::newWithTypedCode);
    connect(remove, &QPushButton::clicked, this, &TFormProd::remove);
    connect(first, &QPushButton::clicked, this, &TFormProd::goToFirst);
    connect(prior, &QPushButton::clicked, this, [this] { moveInList(-1); });
    connect(next, &QPushButton::clicked, this, [this] { moveInList(1); });
    connect(last, &QPushButton::clicked, this, &TFormProd::goToLast);
    connect(stock, &QPushButton::clicked, this, &TFormProd::showStock);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTableView::doubleClicked, this, [this] { loadCurrentRow(); });
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::WindowShortcut);
    connect(f2, &QShortcut::activated, this, &TFormProd::openSearch);

    try {
        readTitles();
        m_order = products::listOrder(m_db);
        for (const products::Choice& c : products::groups(m_db))
            m_group->addItem(c.name, c.code ? QVariant(*c.code) : QVariant());
        for (const products::Choice& c : products::suppliers(m_db))
            m_supplier->addItem(c.name, c.code ? QVariant(*c.code) : QVariant());
        m_filling = true;
        m_orderBox->setCurrentIndex(m_order == products::ListOrder::ByName ? 1 : 0);
        m_filling = false;
        reloadList(FormatProductCode(input.pickedCode));
        loadCurrentRow();
    } catch (const std::exception& e) {
        m_filling = false;
        ShowErrorDialog(QStringLiteral("Não foi possível ler o cadastro de produtos."), e, this);
    }
    connect(m_orderBox, &QComboBox::currentIndexChanged, this, &TFormProd::orderChanged);

    const QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(std::min(1240, screenArea.width() - 24), std::min(740, screenArea.height()));
}

void TFormProd::buildEditor(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    const auto addEdit = [&](const Field& f) {
        auto* edit = new QLineEdit(page);
        const QString column = QString::fromLatin1(f.column);
        edit->setObjectName(fieldName(column));
        edit->setMaxLength(f.length);
        if (f.kind == Kind::Upper)
            makeUpperCase(edit);
        if (*f.hint)
            edit->setToolTip(QString::fromUtf8(f.hint));
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, &TFormProd::markEdited);
        connect(edit, &QLineEdit::textChanged, this, &TFormProd::refreshDerived);
        m_edits.insert(column, edit);
        return edit;
    };
    const auto label = [&](const QString& text) {
        auto* l = new QLabel(text, page);
        return l;
    };

    // Left column: identity and classification; middle: stock and details; right: prices and photo.
    int row = 0;
    m_id = new QLabel(page);
    m_id->setObjectName(QStringLiteral("LabelID"));
    m_id->setMinimumWidth(60);
    grid->addWidget(label(QStringLiteral("ID")), row, 0);
    grid->addWidget(m_id, row++, 1);

    m_code = new QLineEdit(page);
    m_code->setObjectName(QStringLiteral("EditCodigo"));
    m_code->setMaxLength(productrules::kCodeLength);
    m_code->setToolTip(QStringLiteral("Código único do produto (máximo de 14 caracteres)"));
    makeUpperCase(m_code);
    m_code->installEventFilter(this);
    grid->addWidget(label(QStringLiteral("Codigo (*)")), row, 0);
    grid->addWidget(m_code, row++, 1);

    const auto place = [&](const char* column, int r, int c, int span = 1) {
        const Field* f = nullptr;
        for (const Field& x : kTextFields)
            if (qstrcmp(x.column, column) == 0)
                f = &x;
        QLineEdit* e = addEdit(*f);
        QLabel* l = label(QString::fromUtf8(f->caption));
        grid->addWidget(l, r, c);
        grid->addWidget(e, r, c + 1, 1, span);
        return std::make_pair(l, e);
    };
    place("CODBARRA", row++, 0);
    place("REFERENCIA", row++, 0);
    place("NOME", row++, 0, 3)
        .second->setToolTip(kNoteProductName);

    m_grade = new QComboBox(page);
    m_grade->setObjectName(QStringLiteral("ComboGrade"));
    m_grade->addItems({QStringLiteral("N"), QStringLiteral("S")});
    grid->addWidget(label(QStringLiteral("Grade (S/N)")), row, 0);
    auto* gradeRow = new QHBoxLayout;
    gradeRow->addWidget(m_grade);
    auto* gradeNote = new QLabel(
        QStringLiteral("Selecione essa opção\nsomente se\nfor trabalhar com grade\n(roupas/calçados)"), page);
    gradeNote->setStyleSheet(QStringLiteral("font-size: 8pt"));
    gradeRow->addWidget(gradeNote);
    gradeRow->addStretch();
    grid->addLayout(gradeRow, row++, 1);

    m_group = new QComboBox(page);
    m_group->setObjectName(QStringLiteral("ComboGrupo"));
    m_group->addItem(QString(), QVariant());
    grid->addWidget(label(QStringLiteral("Grupo/Familia")), row, 0);
    grid->addWidget(m_group, row++, 1);

    m_unit = new QComboBox(page);
    m_unit->setObjectName(QStringLiteral("ComboUnidade"));
    for (const char* u : kUnits)
        m_unit->addItem(QString::fromLatin1(u));
    grid->addWidget(label(QStringLiteral("Unidade (*)")), row, 0);
    grid->addWidget(m_unit, row++, 1);

    m_boxLabel = place("CAIXA", row++, 0).first;

    m_supplier = new QComboBox(page);
    m_supplier->setObjectName(QStringLiteral("ComboFornecedor"));
    m_supplier->addItem(QString(), QVariant());
    grid->addWidget(label(QStringLiteral("Fornec")), row, 0);
    grid->addWidget(m_supplier, row++, 1);

    int mrow = 1;
    place("MINIMO", mrow++, 2);
    place("LOCACAO", mrow++, 2);
    place("COR", mrow++, 2);
    ++mrow; // the name spans this column
    place("BALANCA", mrow++, 2);
    place("ETIQUETA", mrow++, 2);
    m_medio = new QLabel(page);
    m_medio->setObjectName(QStringLiteral("LabelMedio"));
    grid->addWidget(label(QStringLiteral("Custo Medio")), mrow, 2);
    grid->addWidget(m_medio, mrow++, 3);
    m_margin = new QLabel(QStringLiteral("0,00%"), page);
    m_margin->setObjectName(QStringLiteral("LabelMargem"));
    grid->addWidget(label(QStringLiteral("Margem")), mrow, 2);
    grid->addWidget(m_margin, mrow++, 3);
    place("GARANTIA", mrow++, 2);
    place("NUMERO", mrow++, 2);

    int prow = 0;
    place("VALIDADE", prow++, 4);
    place("COMISSAO", prow++, 4);
    place("MARCA", prow++, 4);
    place("CUSTO", prow++, 4);
    for (int i = 0; i < 3; ++i) {
        const char* column = i == 0 ? "VALOR" : i == 1 ? "VALOR1" : "VALOR2";
        auto [l, e] = place(column, prow++, 4);
        m_priceTitle[i] = l;
        l->setObjectName(QStringLiteral("LabelTitulo%1").arg(i + 1));
    }
    auto* titles = new QPushButton(QStringLiteral("Títulos..."), page);
    titles->setObjectName(QStringLiteral("BtTitulos"));
    titles->setAutoDefault(false);
    grid->addWidget(titles, prow++, 5);
    auto* zeroNote =
        new QLabel(QStringLiteral("(Com o valor zero (0), o sistema solicitará o valor no momento da venda.)"), page);
    zeroNote->setWordWrap(true);
    zeroNote->setStyleSheet(QStringLiteral("font-size: 8pt"));
    grid->addWidget(zeroNote, prow, 4, 2, 2);
    prow += 2;

    m_photo = new QLabel(page);
    m_photo->setObjectName(QStringLiteral("ImagemFoto"));
    m_photo->setFixedSize(177, 217);
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setFrameShape(QFrame::Box);
    auto* photoBox = new QVBoxLayout;
    auto* photoTitle = new QLabel(QStringLiteral("Foto do produto"), page);
    photoBox->addWidget(photoTitle);
    photoBox->addWidget(m_photo);
    m_photoButton = new QPushButton(QStringLiteral("Selecionar foto (177 x 221)"), page);
    m_photoButton->setObjectName(QStringLiteral("BtFoto"));
    m_photoButton->setAutoDefault(false);
    photoBox->addWidget(m_photoButton);
    photoBox->addStretch();
    grid->addLayout(photoBox, 0, 6, 14, 1);

    auto* searchBar = new QPushButton(QStringLiteral("[F2] Pesq. por Nome, Código, Cod Barra, Referência"), page);
    searchBar->setObjectName(QStringLiteral("BtPesquisa"));
    searchBar->setAutoDefault(false);
    searchBar->setFocusPolicy(Qt::NoFocus);
    m_save = new QPushButton(QStringLiteral("Confirmar e Salvar"), page);
    m_save->setObjectName(QStringLiteral("BtSalvar"));
    m_save->setToolTip(QStringLiteral("[tecla F5] Salvar registro"));
    m_save->setAutoDefault(false);
    auto* starred = new QLabel(QStringLiteral("(*) campos obrigatórios"), page);
    const int bottom = std::max(row, std::max(mrow, prow));
    grid->addWidget(searchBar, bottom, 0, 1, 3);
    grid->addWidget(starred, bottom, 3, 1, 1, Qt::AlignRight);
    grid->addWidget(m_save, bottom, 4, 1, 2);
    grid->setColumnStretch(1, 2);
    // The prices and the brand's 20 characters take the room the short fields beside them do not need.
    grid->setColumnStretch(3, 0);
    grid->setColumnStretch(5, 2);

    connect(titles, &QPushButton::clicked, this, [this] {
        TFormTitTab::run(m_db, this);
        try {
            readTitles();
        } catch (const std::exception& e) {
            ShowErrorDialog(QStringLiteral("Não foi possível ler os títulos das tabelas."), e, this);
        }
    });
    connect(m_photoButton, &QPushButton::clicked, this, &TFormProd::choosePhoto);
    connect(searchBar, &QPushButton::clicked, this, &TFormProd::openSearch);
    connect(m_save, &QPushButton::clicked, this, &TFormProd::save);
    for (QComboBox* c : {m_grade, m_group, m_unit, m_supplier}) {
        connect(c, &QComboBox::activated, this, &TFormProd::markEdited);
        connect(c, &QComboBox::currentIndexChanged, this, &TFormProd::refreshDerived);
    }
    // Opened for browsing: the lists change only for a product being created.
    for (QComboBox* c : {m_unit, m_grade, m_supplier})
        c->setEnabled(false);

    // Tab order: the editor top to bottom, the prices last before saving.
    QList<QWidget*> order{m_code, m_edits[QStringLiteral("CODBARRA")], m_edits[QStringLiteral("REFERENCIA")],
                          m_edits[QStringLiteral("NOME")], m_grade, m_group, m_unit, m_edits[QStringLiteral("CAIXA")],
                          m_supplier};
    for (const char* c : {"MINIMO", "LOCACAO", "COR", "BALANCA", "ETIQUETA", "GARANTIA", "NUMERO", "VALIDADE",
                          "COMISSAO", "MARCA", "CUSTO", "VALOR", "VALOR1", "VALOR2"})
        order << m_edits[QString::fromLatin1(c)];
    order << m_save;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void TFormProd::buildSearchPanel(QWidget* page)
{
    page->setObjectName(QStringLiteral("PanelPesquisa"));
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Pesquisar por:"), page));
    m_searchBy = new QComboBox(page);
    m_searchBy->setObjectName(QStringLiteral("ComboPesquisarPor"));
    m_searchBy->addItems({QStringLiteral("Nome"), QStringLiteral("Codigo"), QStringLiteral("Cod Barra"),
                          QStringLiteral("Referência ")});
    top->addWidget(m_searchBy);
    top->addStretch();
    layout->addLayout(top);
    m_searchCaption = new QLabel(QStringLiteral("Nome Pesquisa"), page);
    m_searchCaption->setObjectName(QStringLiteral("LabelPesquisa"));
    layout->addWidget(m_searchCaption);
    m_searchText = new QLineEdit(page);
    m_searchText->setObjectName(QStringLiteral("EditPesquisa"));
    makeUpperCase(m_searchText);
    m_searchText->installEventFilter(this);
    layout->addWidget(m_searchText);
    m_searchResult = new QTableWidget(0, 2, page);
    m_searchResult->setObjectName(QStringLiteral("ListaPesquisa"));
    m_searchResult->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("NOME")});
    m_searchResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_searchResult->setSelectionMode(QAbstractItemView::SingleSelection);
    m_searchResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_searchResult->verticalHeader()->setVisible(false);
    m_searchResult->verticalHeader()->setDefaultSectionSize(20);
    m_searchResult->horizontalHeader()->setStretchLastSection(true);
    m_searchResult->setColumnWidth(0, 140);
    m_searchResult->installEventFilter(this);
    layout->addWidget(m_searchResult, 1);
    auto* buttons = new QHBoxLayout;
    auto* pick = new QPushButton(QStringLiteral("Selecionar Produto"), page);
    pick->setObjectName(QStringLiteral("BtSelecionar"));
    auto* back = new QPushButton(QStringLiteral("Retornar"), page);
    back->setObjectName(QStringLiteral("BtRetornar"));
    for (QPushButton* b : {pick, back}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(250);
    connect(m_searchTimer, &QTimer::timeout, this, &TFormProd::runSearch);
    connect(m_searchText, &QLineEdit::textChanged, this, [this] { m_searchTimer->start(); });
    connect(m_searchBy, &QComboBox::currentIndexChanged, this, [this](int i) {
        static const char* const captions[] = {"Nome Pesquisa", "Codigo Pesquisa", "C.Barra Pesquisa",
                                               "Referência Pesquisa"};
        m_searchCaption->setText(QString::fromUtf8(captions[std::clamp(i, 0, 3)]));
        m_searchText->clear();
        m_searchResult->setRowCount(0);
    });
    connect(m_searchResult, &QTableWidget::cellDoubleClicked, this, &TFormProd::pickSearchResult);
    connect(pick, &QPushButton::clicked, this, &TFormProd::pickSearchResult);
    connect(back, &QPushButton::clicked, this, [this] {
        m_stack->setCurrentIndex(0);
        m_code->setFocus();
    });
}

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
    m_stockCode = new QLabel(page);
    m_stockCode->setObjectName(QStringLiteral("LabelEstCodigo"));
    m_stockName = new QLabel(page);
    m_stockName->setObjectName(QStringLiteral("LabelEstProduto"));
    m_stockValue = new QLabel(page);
    m_stockValue->setObjectName(QStringLiteral("LabelEstoque"));
    QFont mono = m_stockValue->font();
    mono.setFamily(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSize(big.pointSize());
    m_stockValue->setFont(mono);
    layout->addWidget(new QLabel(QStringLiteral("Codigo"), page), 1, 0);
    layout->addWidget(m_stockCode, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Produto"), page), 2, 0);
    layout->addWidget(m_stockName, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Estoque"), page), 3, 0);
    layout->addWidget(m_stockValue, 3, 1);
    m_stockClose = new QPushButton(QStringLiteral("&Fechar"), page);
    m_stockClose->setObjectName(QStringLiteral("BtFechar"));
    m_stockClose->setAutoDefault(false);
    layout->addWidget(m_stockClose, 4, 0);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(1, 1);
    connect(m_stockClose, &QPushButton::clicked, this, [this] {
        m_stack->setCurrentIndex(0);
        m_code->setFocus();
    });
}

void TFormProd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ApplyHouseStyle(this, m_outer, m_content, m_titleBar);
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    refreshCount();
    refreshPhoto();
    m_code->setFocus();
}

void TFormProd::readTitles()
{
    const pricetitles::Titles titles = pricetitles::withDefaults(pricetitles::read(m_db));
    for (int i = 0; i < 3; ++i)
        m_priceTitle[i]->setText(titles[std::size_t(i)].trimmed());
}

void TFormProd::refreshCount()
{
    try {
        m_caption->setText(QStringLiteral("Cadastro de Produtos     Total de produtos: %1")
                               .arg(products::count(m_db), 5, 10, QLatin1Char('0')));
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível contar os produtos."), e, this);
    }
}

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
    if (!picture.isNull())
        m_photo->setPixmap(picture.scaled(m_photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Pages read from the top before the list gives up showing the rows above the
// product and starts at the product itself.
constexpr int kPagesBeforeStartingAtTheProduct = 3;

void TFormProd::reloadList(const QString& code, bool nearTheTop)
{
    // Whatever happens, list events load products again afterwards.
    m_selecting = true;
    const auto selected = qScopeGuard([this] { m_selecting = false; });
    PageQuery query = products::listQuery(m_order);
    // A page the list cannot read is told at once, also while the product is looked for.
    const auto makeModel = [this](const PageQuery& q) {
        auto model = std::make_unique<PagedSearchModel>(m_db, q);
        connect(model.get(), &PagedSearchModel::readFailed, this, [this](const QString& message) {
            ShowErrorDialog(QStringLiteral("Não foi possível ler a lista de produtos."), fb::Error(message), this);
        });
        return model;
    };
    std::optional<products::Product> at;
    if (!code.isEmpty())
        at = products::byCode(m_db, code);
    const auto rowOf = [&](const PagedSearchModel& model) {
        for (int i = 0; at && i < model.rowCount(); ++i)
            if (model.row(i)[QStringLiteral("CODIGO")].toString().trimmed() == at->codigo.trimmed())
                return i;
        return -1;
    };
    // A product near the top is shown among the rows above it; one further down
    // starts the list, so the cost never grows with the catalogue, and the rows
    // above it are read backwards as the user goes up.
    std::unique_ptr<PagedSearchModel> model;
    int row = -1;
    if (nearTheTop || !at) {
        model = makeModel(query);
        row = rowOf(*model);
    }
    for (int pages = 1; model && at && row < 0 && pages < kPagesBeforeStartingAtTheProduct && model->canFetchMore({});
         ++pages) {
        model->fetchMore({});
        row = rowOf(*model);
    }
    if (at && row < 0) {
        query.startAt = m_order == products::ListOrder::ByName ? fb::Value(at->nome) : fb::Value(at->codigo);
        model = makeModel(query);
        row = rowOf(*model);
    }
    model->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), 14},
                       {QStringLiteral("NOME"), QStringLiteral("NOME"), 40},
                       {QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE"), 2},
                       {QStringLiteral("CUSTO"), QStringLiteral("CUSTO"), 0, SearchColumn::Money},
                       {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 0, SearchColumn::Money}});
    m_list->setModel(model.get());
    m_model = std::move(model);
    m_list->setColumnWidth(0, 130);
    m_list->setColumnWidth(1, 380);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { loadCurrentRow(); });
    // The user scrolling (wheel, arrow or drag) to the top of a list that begins
    // further down reads what is above; positioning the list itself reads nothing.
    // Queued: the scroll bar settles its own position first.
    auto* bar = m_list->verticalScrollBar();
    connect(
        bar, &QScrollBar::actionTriggered, m_model.get(),
        [this, bar] {
            if (bar->value() == bar->minimum() && m_model->canFetchBefore())
                fetchBeforeList();
        },
        Qt::QueuedConnection);
    if (m_model->rowCount() > 0) {
        m_list->setCurrentIndex(m_model->index(std::max(row, 0), 0));
        m_list->scrollTo(m_list->currentIndex(), QAbstractItemView::PositionAtCenter);
    }
}

void TFormProd::moveInList(int step)
{
    if (!m_model || m_model->rowCount() == 0)
        return;
    if (m_list->currentIndex().row() + step < 0)
        fetchBeforeList();
    const int row = std::clamp(m_list->currentIndex().row() + step, 0, m_model->rowCount() - 1);
    m_list->setCurrentIndex(m_model->index(row, 0));
    loadCurrentRow();
}

bool TFormProd::fetchBeforeList()
{
    if (!m_model || !m_model->canFetchBefore())
        return false;
    // Rows inserted above would push the rows in view down by as many.
    auto* bar = m_list->verticalScrollBar();
    const int before = m_model->rowCount();
    const int top = m_list->rowAt(0);
    const bool selecting = m_selecting;
    m_selecting = true;
    m_model->fetchBefore();
    m_selecting = selecting;
    const int added = m_model->rowCount() - before;
    if (added > 0)
        m_list->doItemsLayout(); // the scroll range takes the new rows now, not at the next paint
    if (added > 0 && top >= 0)
        m_list->scrollTo(m_model->index(top + added, 0), QAbstractItemView::PositionAtTop);
    else if (added > 0)
        bar->setValue(bar->value() + added);
    return added > 0;
}

void TFormProd::goToFirst()
{
    // A list that already begins at the top only moves there.
    if (m_model && !m_model->canFetchBefore()) {
        moveInList(-m_model->rowCount());
        return;
    }
    try {
        reloadList(QString());
        loadCurrentRow();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível ler o primeiro produto."), e, this);
    }
}

void TFormProd::goToLast()
{
    if (!m_model || !m_model->canFetchMore({})) {
        moveInList(1 << 20);
        return;
    }
    try {
        if (const auto code = products::lastInList(m_db, m_order)) {
            reloadList(*code, false);
            loadCurrentRow();
        }
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível ler o último produto."), e, this);
    }
}

void TFormProd::loadCurrentRow()
{
    if (m_selecting || !m_model || m_model->rowCount() == 0) {
        if (m_model && m_model->rowCount() == 0)
            display(std::nullopt);
        return;
    }
    const int row = std::max(0, m_list->currentIndex().row());
    loadProduct(m_model->row(row)[QStringLiteral("CODIGO")].toString());
    refreshPhoto();
}

void TFormProd::loadProduct(const QString& code)
{
    try {
        display(products::byCode(m_db, code));
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível ler o produto."), e, this);
    }
}

void TFormProd::clearEditor()
{
    m_filling = true;
    for (QLineEdit* e : std::as_const(m_edits))
        e->clear();
    m_code->clear();
    m_id->clear();
    m_medio->clear();
    m_grade->setCurrentIndex(0);
    m_unit->setCurrentIndex(0);
    m_group->setCurrentIndex(0);
    m_supplier->setCurrentIndex(0);
    m_filling = false;
    refreshDerived();
}

void TFormProd::display(const std::optional<products::Product>& product)
{
    m_mode = Mode::Browse;
    m_shown = product;
    clearEditor();
    if (!product)
        return;
    const products::Product& p = *product;
    m_filling = true;
    m_id->setText(QString::number(p.id));
    m_code->setText(p.codigo.trimmed());
    const auto set = [this](const char* column, const QString& text) { m_edits[QString::fromLatin1(column)]->setText(text); };
    set("CODBARRA", p.codbarra.trimmed());
    set("REFERENCIA", p.referencia.trimmed());
    set("NOME", p.nome.trimmed());
    set("LOCACAO", p.locacao.trimmed());
    set("COR", p.cor.trimmed());
    set("BALANCA", p.balanca.trimmed());
    set("ETIQUETA", p.etiqueta.trimmed());
    set("GARANTIA", p.garantia.trimmed());
    set("NUMERO", p.numero.trimmed());
    set("MARCA", p.marca.trimmed());
    set("VALIDADE", p.validade ? p.validade->toString(QStringLiteral("dd/MM/yyyy")) : QString());
    set("MINIMO", quantityText(p.minimo));
    set("COMISSAO", quantityText(p.comissao));
    set("CAIXA", quantityText(p.caixa));
    set("CUSTO", p.custo.format(2));
    set("VALOR", p.valor.format(2));
    set("VALOR1", p.valor1.format(2));
    set("VALOR2", p.valor2.format(2));
    m_medio->setText(p.medio.format(2));
    m_grade->setCurrentIndex(p.hasGrid() ? 1 : 0);
    m_unit->setCurrentIndex(0);
    for (int i = 0; i < m_unit->count(); ++i)
        if (m_unit->itemText(i).left(2).compare(p.unidade.trimmed(), Qt::CaseInsensitive) == 0)
            m_unit->setCurrentIndex(i);
    m_group->setCurrentIndex(std::max(0, p.classe ? m_group->findData(*p.classe) : 0));
    m_supplier->setCurrentIndex(std::max(0, p.fornecedor ? m_supplier->findData(*p.fornecedor) : 0));
    m_filling = false;
    refreshDerived();
}

void TFormProd::markEdited()
{
    if (!m_filling && m_mode == Mode::Browse && m_shown) {
        m_mode = Mode::Edit;
        refreshDerived();
    }
}

void TFormProd::refreshDerived()
{
    if (m_filling)
        return;
    const auto money = [this](const char* column) {
        return Currency::parse(m_edits[QString::fromLatin1(column)]->text()).value_or(Currency());
    };
    m_margin->setText(productrules::marginText(money("CUSTO"), money("VALOR")));
    const productrules::BoxField box = productrules::boxField(m_unit->currentText(), m_mode != Mode::Browse);
    m_edits[QStringLiteral("CAIXA")]->setVisible(box.visible);
    m_boxLabel->setVisible(box.visible);
    m_edits[QStringLiteral("CAIXA")]->setEnabled(box.enabled);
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
    products::Product p = m_mode == Mode::Insert || !m_shown ? products::Product{} : *m_shown;
    const auto text = [this](const char* column) { return m_edits[QString::fromLatin1(column)]->text(); };
    p.codigo = FormatProductCode(m_code->text());
    p.codbarra = text("CODBARRA");
    p.referencia = text("REFERENCIA").trimmed();
    p.nome = text("NOME");
    p.locacao = text("LOCACAO").trimmed();
    p.cor = text("COR").trimmed();
    p.balanca = text("BALANCA").trimmed();
    p.etiqueta = text("ETIQUETA").trimmed();
    p.garantia = text("GARANTIA").trimmed();
    p.numero = text("NUMERO").trimmed();
    p.marca = text("MARCA").trimmed();
    p.grade = m_grade->currentText();
    p.unidade = m_unit->currentText().left(2);
    p.classe = m_group->currentData().isValid() ? std::optional<int>(m_group->currentData().toInt()) : std::nullopt;
    p.fornecedor =
        m_supplier->currentData().isValid() ? std::optional<int>(m_supplier->currentData().toInt()) : std::nullopt;

    const struct {
        const char* column;
        const char* caption;
        Currency* target;
    } numbers[] = {{"CUSTO", "Custo", &p.custo},         {"VALOR", nullptr, &p.valor},
                   {"VALOR1", nullptr, &p.valor1},       {"VALOR2", nullptr, &p.valor2},
                   {"MINIMO", "Minimo no Estoque", &p.minimo}, {"COMISSAO", "Comissão %", &p.comissao},
                   {"CAIXA", "quant p/caixa", &p.caixa}};
    int price = 0;
    for (const auto& n : numbers) {
        const QString caption = n.caption ? QString::fromUtf8(n.caption) : m_priceTitle[price++]->text();
        const QString typed = text(n.column).trimmed();
        const std::optional<Currency> value = typed.isEmpty() ? Currency() : Currency::parse(typed);
        if (!value) {
            ShowMessageDialog(QStringLiteral("O valor de %1 não é um número válido.").arg(caption),
                              QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
            m_edits[QString::fromLatin1(n.column)]->setFocus();
            return std::nullopt;
        }
        *n.target = *value;
    }
    const QString day = text("VALIDADE").trimmed();
    if (day.isEmpty() || day == QLatin1String("/  /") || day == QLatin1String("//")) {
        p.validade.reset();
    } else {
        QDate d = QDate::fromString(day, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) {
            d = QDate::fromString(day, QStringLiteral("dd/MM/yy"));
            if (d.isValid() && d.year() < 2000)
                d = d.addYears(100);
        }
        if (!d.isValid()) {
            ShowMessageDialog(QStringLiteral("A Validade Produto não é uma data válida."), QStringLiteral("ATENÇÃO"),
                              QStringLiteral("1"), this);
            m_edits[QStringLiteral("VALIDADE")]->setFocus();
            return std::nullopt;
        }
        p.validade = d;
    }
    return p;
}

void TFormProd::codeLeft()
{
    if (!isVisible()) // closed meanwhile
        return;
    const QString code = FormatProductCode(m_code->text());
    m_code->setText(code);
    if (code.isEmpty())
        return;
    try {
        switch (m_mode) {
        case Mode::Insert:
            if (products::codeTaken(m_db, code, 0)) {
                ShowMessageDialog(products::codeInUseMessage(code), QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
                m_code->setFocus();
            }
            break;
        case Mode::Edit:
            break; // checked when saved
        case Mode::Browse:
            if (m_shown && code == FormatProductCode(m_shown->codigo))
                break;
            if (auto found = products::byCode(m_db, code)) {
                reloadList(code);
                display(found);
                refreshPhoto();
            } else {
                ShowMessageDialog(products::kNotFound, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
                if (m_shown)
                    m_code->setText(m_shown->codigo.trimmed());
            }
            break;
        }
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível consultar o código."), e, this);
    }
}

void TFormProd::newWithNextCode()
{
    productrules::NextCode next;
    try {
        next = products::proposedCode(m_db);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível propor o próximo código."), e, this);
        return;
    }
    enableLists();
    if (!next.ok()) {
        ShowMessageDialog(next.refusal, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        return;
    }
    m_shown.reset();
    clearEditor();
    m_mode = Mode::Insert;
    m_origin = products::CodeOrigin::Proposed;
    // Also after a deletion disabled it: the new product must be savable by the button too.
    m_save->setEnabled(true);
    m_code->setText(next.code);
    refreshDerived();
    refreshPhoto();
    m_code->setFocus();
}

void TFormProd::newWithTypedCode()
{
    enableLists();
    m_shown.reset();
    clearEditor();
    m_mode = Mode::Insert;
    m_origin = products::CodeOrigin::Typed;
    m_save->setEnabled(true);
    refreshDerived();
    refreshPhoto();
    m_code->setFocus();
}

void TFormProd::save()
{
    if (m_mode == Mode::Browse) {
        ShowMessageDialog(products::kNothingToSave, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        return;
    }
    const std::optional<products::Product> after = editorProduct();
    if (!after)
        return;
    const products::Product before = m_mode == Mode::Insert || !m_shown ? products::Product{} : *m_shown;
    products::SaveResult saved;
    try {
        saved = products::save(m_db, before, *after, m_origin);
    } catch (const std::exception& e) {
        ShowMessageDialog(products::saveFailure(errorText(e)), QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        return;
    }
    if (!saved.saved()) {
        ShowMessageDialog(saved.refusal, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        m_code->setFocus();
        return;
    }
    m_code->setText(saved.code);
    m_result.lastSavedCode = saved.code;
    products::Product stored = *after;
    stored.id = saved.id;
    stored.codigo = saved.code;
    m_mode = Mode::Browse;
    askInitialStock(stored);
    try {
        reloadList(saved.code);
        display(products::byCode(m_db, saved.code));
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("O produto foi salvo, mas não foi possível lê-lo de novo."), e, this);
    }
    refreshCount();
    refreshPhoto();
}

// A product without ledger rows and with a numeric code starts its stock
// now; a failure is shown, the product stays saved and its next save asks again.
void TFormProd::askInitialStock(const products::Product& saved)
{
    try {
        if (!initialstock::wanted(m_db, saved.codigo))
            return;
        if (!saved.hasGrid()) {
            TFormEstIni::run(saved.codigo, m_db, this);
            return;
        }
        const std::vector<gridtext::Sheet::Quantity> cells = TFormGradeMovCad::run(saved.codigo, m_db, this);
        if (!cells.empty())
            initialstock::writeGrid(m_db, saved.codigo, cells, QDate::currentDate());
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("O estoque inicial não foi gravado."), e, this);
    }
}

void TFormProd::remove()
{
    if (!m_shown || m_shown->id == 0)
        return;
    const QString code = m_shown->codigo.trimmed();
    if (!AskDefaultNo(products::deleteQuestion(code), QStringLiteral("ATENÇÃO"), this))
        return;
    try {
        products::remove(m_db, m_shown->id, m_shown->codigo);
    } catch (const std::exception& e) {
        ShowMessageDialog(products::deleteFailure(errorText(e)), QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        return;
    }
    try {
        reloadList(QString());
        m_shown.reset();
        loadCurrentRow();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("O produto foi excluído, mas não foi possível ler a lista de novo."), e, this);
    }
    m_save->setEnabled(false);
    refreshPhoto();
    refreshCount();
}

void TFormProd::openSearch()
{
    m_stack->setCurrentIndex(1);
    m_searchCaption->setText(QStringLiteral("Nome Pesquisa"));
    m_searchText->clear();
    m_searchResult->setRowCount(0);
    m_searchText->setFocus();
}

void TFormProd::runSearch()
{
    const QString text = m_searchText->text().trimmed().toUpper();
    m_searchResult->setRowCount(0);
    if (text.isEmpty())
        return;
    static const ProductSearchField fields[] = {ProductSearchField::Nome, ProductSearchField::CodInterno,
                                                ProductSearchField::CodBarra, ProductSearchField::Referencia};
    std::optional<fb::Rows> rows;
    try {
        rows = productSearchQuery(fields[std::clamp(m_searchBy->currentIndex(), 0, 3)], text, false,
                                  kProductRegisterSearch)
                   .execute(m_db);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível pesquisar os produtos."), e, this);
        return;
    }
    if (!rows)
        return;
    m_searchResult->setRowCount(int(rows->size()));
    for (int i = 0; i < int(rows->size()); ++i) {
        const fb::Row& r = (*rows)[std::size_t(i)];
        m_searchResult->setItem(i, 0, new QTableWidgetItem(r[QStringLiteral("CODIGO")].toString().trimmed()));
        m_searchResult->setItem(i, 1, new QTableWidgetItem(r[QStringLiteral("NOME")].toString().trimmed()));
    }
    m_searchResult->setCurrentCell(0, 0);
}

void TFormProd::pickSearchResult()
{
    const int row = m_searchResult->currentRow();
    if (row < 0 || !m_searchResult->item(row, 0))
        return;
    const QString code = m_searchResult->item(row, 0)->text();
    try {
        reloadList(code);
        display(products::byCode(m_db, code));
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível ler o produto escolhido."), e, this);
    }
    refreshPhoto();
    m_stack->setCurrentIndex(0);
    m_code->setFocus();
}

void TFormProd::showStock()
{
    if (m_shown)
        display(m_shown); // unsaved changes are dropped
    if (!m_shown)
        return;
    if (m_shown->hasGrid()) {
        TFormGradeCad::run(m_shown->codigo.trimmed(), m_db, this);
        refreshPhoto();
        return;
    }
    try {
        const QString code = m_shown->codigo.trimmed();
        m_stockCode->setText(code);
        m_stockName->setText(m_shown->nome.trimmed());
        m_stockValue->setText(FormatRightAligned(QStringLiteral("0.0"), 12, stockbalance::total(m_db, code)));
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível ler o estoque do produto."), e, this);
        return;
    }
    m_stack->setCurrentIndex(2);
    m_stockClose->setFocus();
    refreshPhoto();
}

void TFormProd::choosePhoto()
{
    const QString code = m_code->text().trimmed();
    if (code.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Salve o produto antes de incluir a foto."), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), this);
        return;
    }
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), QString(), QStringLiteral("All (*.jpg *.jpeg);;JPEG Image File (*.jpg)"));
    if (file.isEmpty())
        return;
    if (const auto error = productphoto::store(file, productphoto::productPhotoPath(code), productphoto::kProductCanvas)) {
        ShowMessageDialog(productphoto::failureMessage(*error), QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        return;
    }
    refreshPhoto();
    ShowMessageDialog(QStringLiteral("Imagem salva em 177 × 221 pixels."), QStringLiteral("ATENÇÃO"),
                      QStringLiteral("1"), this);
}

void TFormProd::orderChanged()
{
    if (m_filling || m_selecting)
        return;
    m_order = m_orderBox->currentIndex() == 1 ? products::ListOrder::ByName : products::ListOrder::ByCode;
    try {
        products::writeListOrder(m_db, m_order);
        reloadList(m_shown ? m_shown->codigo : QString());
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("A ordem da lista não foi gravada."), e, this);
    }
}

bool TFormProd::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_code && type == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message window or a menu taking the focus is not leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            QTimer::singleShot(0, this, [this] { codeLeft(); });
    }
    // Coming back to the text to change it closes the last result.
    if (watched == m_searchText && type == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_searchResult->setRowCount(0);
    }
    if (watched == m_edits.value(QStringLiteral("VALIDADE")) && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
        // A date is typed over the blank mask; left untyped, the field shows nothing again.
        auto* e = m_edits[QStringLiteral("VALIDADE")];
        if (type == QEvent::FocusIn && e->text().trimmed().isEmpty())
            e->setText(kBlankDate);
        else if (type == QEvent::FocusOut && e->text() == kBlankDate)
            e->clear();
    }
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const QString column = edit ? m_edits.key(edit) : QString();
        if (column == QLatin1String("VALOR2") && isEnter(key)) {
            save();
            return true;
        }
        if ((column == QLatin1String("CUSTO") || column.startsWith(QLatin1String("VALOR")))
            && key->text() == QLatin1String(".")) {
            edit->insert(QStringLiteral(","));
            markEdited();
            return true;
        }
        if (watched == m_searchResult && isEnter(key)) {
            pickSearchResult();
            return true;
        }
        if (watched == m_list && isEnter(key)) {
            loadCurrentRow();
            return true;
        }
        // The grid's own Ctrl+Home and Ctrl+End know only the rows read so far.
        if (watched == m_list && key->modifiers() == Qt::ControlModifier
            && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            key->key() == Qt::Key_Home ? goToFirst() : goToLast();
            return true;
        }
        // Going up past the first row read reads the page before it; the grid
        // then moves on as it would have.
        if (watched == m_list && m_model && m_model->canFetchBefore() && key->modifiers() == Qt::NoModifier) {
            const int row = m_list->currentIndex().row();
            const int pageRows = std::max(1, m_list->viewport()->height() / std::max(1, m_list->rowHeight(0)));
            if ((key->key() == Qt::Key_Up && row <= 0) || (key->key() == Qt::Key_PageUp && row < pageRows))
                fetchBeforeList();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void registerProductWindows()
{
    // The register opens again on the product it saved last.
    auto lastSaved = std::make_shared<QString>();
    windowregistry::add(QStringLiteral("TFormProd"), [lastSaved](const WindowContext& ctx, QWidget* parent) {
        const ProdResult result = TFormProd::run({*lastSaved}, ctx.main, parent);
        if (!result.lastSavedCode.isEmpty())
            *lastSaved = result.lastSavedCode;
    });
}
