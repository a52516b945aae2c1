/*
 * Runs the window in which a stored quote is chosen from a list or by its number and then edited
 * in place. The list panel and the quote panel share one window: the list is visible first, and
 * opening a quote hides it and shows the other. The number field links them, since highlighting a
 * row copies its number there, and opening, marking as billed and their messages all work from
 * that field. Once a quote is open, m_header holds its stored header; an id of 0 in it means that
 * none is open. The discount is stored as soon as its field is left, the rest of the header when
 * the window closes.
 */
#include "orders/UnitAltOrcamento.h"

#include "foundation/UnitAcessos.h"
#include "kit/ChoiceBox.h"
#include "kit/FieldRules.h"
#include "kit/LinesGrid.h"
#include "kit/UnitBusca.h"
#include "kit/uMensagem.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/Customers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

AltOrcamentoResult TFormAltOrcamento::run(const AltOrcamentoInput& input, const WindowContext& ctx, QWidget* parent)
{
    // The window lives on the stack and exec blocks until it closes, so the quote is read from it
    // after closing and before it is destroyed.
    TFormAltOrcamento w(input, ctx, parent);
    w.exec();
    return {w.quote()};
}

TFormAltOrcamento::TFormAltOrcamento(const AltOrcamentoInput& input, const WindowContext& ctx, QWidget* parent)
    : QuoteWindow(QStringLiteral("Alterar Orçamento"), true, input.today, ctx, parent),
      m_clock(input.clock ? input.clock : [] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("FormAltOrcamento"));
    caption()->setText(QStringLiteral("..:  Altera Orcamento  :.."));
    // The order counts: build creates the choosers that fillLists fills, and loadList needs the
    // mode buttons and the grid. The list comes last, so a failed read still leaves a complete
    // window.
    build();
    fillLists();
    // The hidden box only mirrors visuorca.INI, shared with the quote entry.
    const QStringList setting = readSettingLines(apppaths::settingsFile(QStringLiteral("visuorca.INI")));
    CheckBox1->setChecked(!setting.isEmpty() && setting.first().trimmed() == QLatin1String("S"));
    loadList();
}

void TFormAltOrcamento::build()
{
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(QStringLiteral("Orçamento"), content()));
    Label4 = named(new QLabel(QStringLiteral("0000"), content()), "Label4");
    Label4->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    numberRow->addWidget(Label4);
    numberRow->addStretch();
    layout->addLayout(numberRow);

    layout->addWidget(buildList(), 1);
    // The quote panel is built along with the rest but kept hidden until openQuote swaps it with
    // the list, so its widgets exist from the start and can take part in the tab order.
    Panel3 = buildQuote();
    Panel3->hide();
    layout->addWidget(Panel3, 1);
    buildPanels(content());
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);

    // Runs after all panels are built, because the chain names widgets from each of them and a
    // pointer not yet set would be null.
    chainTabOrder({RadioButton1, RadioButton2, RadioButton3, DBGrid2, DBEdit4, BitBtn10, BitBtn11, BitBtn12,
                   SpeedButton1, Edit6, ComboBox2, ComboBox1, ComboBox5, ComboBox3, Edit9, Edit7, Edit1, Edit2,
                   BitBtn2, DBGrid1, BitBtn3, BitBtn5, BitBtn6, BitBtn1, CheckBox2, DBGrid3, BitBtn7, BitBtn8,
                   DBEdit1, DBEdit2, DBEdit3, BitBtn9});
    // Both fields handle Enter in eventFilter; without this registration their key presses would
    // not reach it.
    for (QWidget* w : {DBEdit4, Edit6})
        w->installEventFilter(this);
    whenLeft(CheckBox2, [this] { writePreviewSetting(); });
    pressedBy(BitBtn6, QKeySequence(Qt::Key_F7));
    resize(1000, 700);
}

QWidget* TFormAltOrcamento::buildList()
{
    GroupBox1 = named(new QGroupBox(QStringLiteral("| Orçamentos...  |"), content()), "GroupBox1");
    auto* box = new QVBoxLayout(GroupBox1);
    auto* modes = named(new QGroupBox(QStringLiteral("Selecione"), GroupBox1), "RadioGroup1");
    auto* modeRow = new QHBoxLayout(modes);
    RadioButton1 = named(new QRadioButton(QStringLiteral("À Faturar"), modes), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("Faturados"), modes), "RadioButton2");
    RadioButton3 = named(new QRadioButton(QStringLiteral("Todos"), modes), "RadioButton3");
    auto* group = new QButtonGroup(modes);
    int mode = 0;
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3}) {
        group->addButton(b, mode++);
        modeRow->addWidget(b);
    }
    modeRow->addStretch();
    // Checked before the signal is connected: the grid does not exist yet at this point, so a
    // toggle that reached loadList here would use a null DBGrid2.
    RadioButton1->setChecked(true);
    choiceGroup(group);
    // A change of mode toggles two buttons, the one released and the one pressed. Reacting to the
    // pressed one alone reads the list once per change.
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            loadList();
    });
    box->addWidget(modes);

    DBGrid2 = named(new LinesGrid({{QStringLiteral("Orça Num"), 0, true},
                                {QStringLiteral("FATURADO")},
                                {QStringLiteral("CLIENTE"), 320},
                                {QStringLiteral("DATA")},
                                {QStringLiteral("VENDEDOR")},
                                {QStringLiteral("VALOR"), 0, true}},
                               GroupBox1), "DBGrid2");
    box->addWidget(DBGrid2, 1);
    // Highlighting a row fills the number field, so the buttons can take the quote from the field
    // whether it was typed or chosen.
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChosen(); });
    connect(DBGrid2, &LinesGrid::lineEntered, this, &TFormAltOrcamento::openTyped);

    box->addWidget(new QLabel(QStringLiteral("Infome o Numero do Orçamento ou selecione na tela abaixo"), GroupBox1));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Orçamento N."), GroupBox1));
    DBEdit4 = named(new QLineEdit(GroupBox1), "DBEdit4");
    fieldrules::makeDigitsField(DBEdit4);
    DBEdit4->setMaximumWidth(110);
    row->addWidget(DBEdit4);
    BitBtn10 = houseButton("BitBtn10", QStringLiteral("&A-Confirmar"), {}, GroupBox1);
    BitBtn11 = houseButton("BitBtn11", QStringLiteral("Marcar Fat/N Faturado"), {}, GroupBox1);
    BitBtn12 = houseButton("BitBtn12", QStringLiteral("Excluir não faturados"), {}, GroupBox1);
    row->addWidget(BitBtn10);
    row->addStretch();
    row->addWidget(BitBtn11);
    row->addWidget(BitBtn12);
    box->addLayout(row);
    connect(BitBtn10, &QPushButton::clicked, this, &TFormAltOrcamento::openTyped);
    connect(BitBtn11, &QPushButton::clicked, this, &TFormAltOrcamento::toggleBilled);
    connect(BitBtn12, &QPushButton::clicked, this, &TFormAltOrcamento::deleteOpen);
    return GroupBox1;
}

QWidget* TFormAltOrcamento::buildQuote()
{
    auto* panel = named(new QWidget(content()), "Panel3");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buildHeader(panel, QStringLiteral("Observações")));

    buildEntry(panel, QStringLiteral("Confirma"));
    auto* entry = new QGridLayout;
    entry->setHorizontalSpacing(8);
    entry->addWidget(Label18, 0, 0, 1, 4);
    entry->addWidget(new QLabel(QStringLiteral("Produto"), panel), 1, 0);
    entry->addWidget(new QLabel(QStringLiteral("Quantidade"), panel), 1, 1);
    entry->addWidget(new QLabel(QStringLiteral("Valor"), panel), 1, 2);
    entry->addWidget(Edit1, 2, 0);
    entry->addWidget(Edit2, 2, 1);
    entry->addWidget(Edit3, 2, 2);
    entry->addWidget(BitBtn2, 2, 3);
    entry->setColumnStretch(0, 1);
    layout->addLayout(entry);

    auto* totals = new QHBoxLayout;
    buildLines(panel, layout, totals, 120);
    CheckBox2 = named(new QCheckBox(QStringLiteral("  Imprimir Pedido Produção"), panel), "CheckBox2");
    CheckBox1 = named(new QCheckBox(QStringLiteral("Visualizar Orçamento"), panel), "CheckBox1");
    // Created although hidden, because the constructor sets its state from the settings file after
    // build.
    CheckBox1->hide();
    totals->addWidget(CheckBox2);
    layout->addLayout(totals);

    auto* buttons = new QHBoxLayout;
    BitBtn3 = houseButton("BitBtn3", QStringLiteral("&Excluir"), QStringLiteral("Exclui o item marcado"), panel);
    BitBtn5 = houseButton("BitBtn5", QStringLiteral("&Imprimir Bobina"), {}, panel);
    BitBtn6 = houseButton("BitBtn6", QStringLiteral("[F7] Imprimir A4"), {}, panel);
    BitBtn1 = houseButton("BitBtn1", QStringLiteral("&Retornar"), {}, panel);
    for (QPushButton* b : {BitBtn3, BitBtn5, BitBtn6, BitBtn1})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFormAltOrcamento::pickCustomer);
    return panel;
}

void TFormAltOrcamento::showEvent(QShowEvent* event)
{
    QuoteWindow::showEvent(event);
    // Focus goes to the list, or to the number field when the list is empty. With a quote open the
    // list is hidden, so the focus is left alone if the window is shown again.
    if (m_header.id == 0)
        (m_rows.empty() ? static_cast<QWidget*>(DBEdit4) : DBGrid2)->setFocus();
}

// Reads the quotes of the selected mode and shows them again, then restores a highlight. With
// keepChosen false the highlight starts at the first row.
void TFormAltOrcamento::loadList(bool keepChosen)
{
    const auto mode = RadioButton2->isChecked()   ? quotemaint::ListMode::Billed
                      : RadioButton3->isChecked() ? quotemaint::ListMode::All
                                                  : quotemaint::ListMode::ToBill;
    // The rows are read into a local list first, so a failed read leaves m_rows and the grid as
    // they were, still matching each other.
    std::vector<quotemaint::ListRow> rows;
    if (!guarded(QStringLiteral("A lista de orçamentos não foi lida."),
                 [&] { rows = quotemaint::list(m_ctx.main, mode); }))
        return;
    // Read again after a change, the list keeps the quote chosen highlighted (or its place, gone).
    const int before = keepChosen ? DBGrid2->currentLine() : 0;
    // The chosen id has to be taken from the old rows before they are replaced on the next line; 0
    // means there was nothing to look for. The new rows are stored before the grid is filled, so
    // rowChosen finds the matching list if the selection moves meanwhile.
    const std::int64_t chosen = before >= 0 && before < int(m_rows.size()) ? m_rows[size_t(before)].id : 0;
    m_rows = std::move(rows);
    DBGrid2->showLines(m_rows, [](const quotemaint::ListRow& r) {
        return QStringList{QString::number(r.id), r.billed ? QStringLiteral("X") : QString(), r.customer,
                           r.date ? r.date->toString(QStringLiteral("dd/MM/yy")) : QString(),
                           QString::number(r.seller), quoteMoney(r.value)};
    });
    int current = std::max(0, before);
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (chosen != 0 && m_rows[i].id == chosen)
            current = int(i);
    if (!m_rows.empty())
        DBGrid2->selectLine(current);
    else
        DBEdit4->clear();
}

void TFormAltOrcamento::rowChosen()
{
    // The row can be -1 when the grid has no current line, hence the check on both ends before
    // indexing m_rows.
    const int row = DBGrid2->currentIndex().row();
    if (row >= 0 && row < int(m_rows.size()))
        DBEdit4->setText(QString::number(m_rows[size_t(row)].id));
}

void TFormAltOrcamento::openTyped()
{
    // The quote is the number in the field, whatever the list shows: header
    // and lines both come from it.
    bool ok = false;
    // Text that is no number, zero or a negative number skips the database and ends in the same
    // "not found" message as an unknown quote. A failed read returns early instead, so it is not
    // reported as a quote that does not exist.
    const qlonglong id = DBEdit4->text().trimmed().toLongLong(&ok);
    std::optional<quotemaint::Stored> stored;
    if (ok && id > 0
        && !guarded(QStringLiteral("O orçamento não foi aberto."), [&] { stored = quotemaint::find(m_ctx.main, id); }))
        return;
    if (!stored) {
        tell(QStringLiteral("  Pedido não Localizado...   "));
        DBEdit4->setFocus();
        DBEdit4->selectAll();
        return;
    }
    // The lines are read before anything on screen changes. If this read fails, the list stays
    // visible and m_header still says that no quote was opened.
    quotes::Contents contents;
    if (!guarded(QStringLiteral("O orçamento não foi aberto."),
                 [&] { contents = quotes::contents(m_ctx.main, id, stored->header.discount); }))
        return;
    openQuote(*stored);
    showContents(contents, true);
    clearEntry();
}

// Copies a stored quote into the fields and swaps the panels. Setting m_header first marks the
// quote as open, which from then on lets the discount and the header be saved.
void TFormAltOrcamento::openQuote(const quotemaint::Stored& s)
{
    m_header = s.header;
    GroupBox1->hide();
    Panel3->show();
    // Quote 42 shows as "0042"; a number with more than four digits is shown whole.
    Label4->setText(QString::number(s.header.id).rightJustified(4, u'0'));
    Edit5->setText(QString::number(s.header.customer));
    Label3->setText(s.customerName);
    MaskEdit1->setText((s.header.date ? *s.header.date : m_today).toString(QStringLiteral("dd/MM/yy")));
    Edit6->setText(s.header.notes);
    Edit7->setText(QString::number(s.header.discount));
    Edit9->setText(s.header.interval.isEmpty() ? QStringLiteral("30") : s.header.interval);

    // The choosers show what the quote holds, so the next save keeps it.
    const auto choose = [](QComboBox* box, const QString& entry) {
        // An empty value leaves the chooser where it was. A value not on the list is appended and
        // selected, so an old entry no longer offered still shows.
        if (entry.isEmpty())
            return;
        int i = box->findText(entry);
        if (i < 0) {
            box->addItem(entry);
            i = box->count() - 1;
        }
        box->setCurrentIndex(i);
    };
    // The seller is matched by code rather than by text, so a seller whose name has changed is
    // still found. One missing from the list is added from the code and name stored with the
    // quote.
    if (s.header.seller != 0) {
        int i = -1;
        for (int k = 0; k < ComboBox2->count() && i < 0; ++k)
            if (quoterules::sellerCodeOf(ComboBox2->itemText(k)) == s.header.seller)
                i = k;
        if (i >= 0)
            ComboBox2->setCurrentIndex(i);
        else
            choose(ComboBox2, quoterules::listEntry(s.header.seller, s.sellerName));
    }
    // The price table is compared by its first letter in upper case; an empty table leaves the
    // current choice.
    const QString table = s.header.table.left(1).toUpper();
    for (int k = 0; k < ComboBox1->count(); ++k)
        if (!table.isEmpty() && ComboBox1->itemText(k).startsWith(table))
            ComboBox1->setCurrentIndex(k);
    choose(ComboBox5, s.header.paymentForm);
    bool ok = false;
    const int n = s.header.instalments.toInt(&ok);
    // Counts from 1 to 12 are brought to two digits to match the list, so a stored "3" is looked
    // up as "03". Any other text is looked up as stored, and one that is not found selects the
    // first entry.
    const QString instalments = ok && n >= 1 && n <= 12 ? QString::number(n).rightJustified(2, u'0')
                                                        : s.header.instalments;
    const int k = ComboBox3->findText(instalments);
    ComboBox3->setCurrentIndex(k < 0 ? 0 : k);

    BitBtn3->setText(QStringLiteral("&Excluir Item Orçamento"));
    BitBtn5->setText(QStringLiteral("&Imprimir Compacto"));
    BitBtn6->setText(QStringLiteral("Imprimir &Completo"));
}

void TFormAltOrcamento::toggleBilled()
{
    // The confirmation comes before the number is even read, so a refusal changes nothing.
    if (!confirmOperation(m_ctx.main, 0, true, this)) {
        tell(QStringLiteral("       Acesso não autorizado         "));
        return;
    }
    bool ok = false;
    const qlonglong id = DBEdit4->text().trimmed().toLongLong(&ok);
    if (!ok || id <= 0)
        return;
    guarded(QStringLiteral("A marca de faturado não foi gravada."), [&] { quotemaint::toggleBilled(m_ctx.main, id); });
    // The list is read again even if the write failed, so the mark shown is the one in the
    // database.
    loadList(true);
}

void TFormAltOrcamento::deleteOpen()
{
    if (!confirmOperation(m_ctx.main, 0, true, this))
        return;
    // The count is read first so that the question can state how many quotes will go. With none
    // open, no question is asked and nothing is deleted.
    int count = 0;
    if (!guarded(QStringLiteral("Os orçamentos não foram excluídos."),
                 [&] { count = quotemaint::openCount(m_ctx.main); }))
        return;
    if (count > 0
        && AskDefaultNo(QStringLiteral("Excluir %1 orçamentos não faturados?").arg(count), QStringLiteral("ATENÇÃO"),
                        this))
        guarded(QStringLiteral("Os orçamentos não foram excluídos."), [&] { quotemaint::deleteOpen(m_ctx.main); });
    loadList(true);
}

void TFormAltOrcamento::pickCustomer()
{
    if (const auto picked = TFormBusca::pick(m_ctx.main, this)) {
        // Stays empty when the read fails or the customer is not found; code and name are then
        // both cleared, so the name of one customer never stands beside the code of another.
        std::optional<customers::Customer> c;
        guarded(QStringLiteral("O cliente não foi lido."),
                [&] { c = customers::find(m_ctx.main, quoterules::wholeNumberOr0(*picked)); });
        Edit5->setText(c ? c->code : QString());
        Label3->setText(c ? c->name : QString());
    }
    Edit6->setFocus();
}

void TFormAltOrcamento::discountLeft()
{
    // A refused text stays as typed and is not stored; the header's save refuses it again.
    if (const QString r = discountRefusal(); !r.isEmpty()) {
        tell(r);
        return showDiscounted();
    }
    // An emptied field becomes an explicit 0 before the discounted value is shown and the discount
    // is stored.
    if (Edit7->text().trimmed().isEmpty())
        Edit7->setText(QStringLiteral("0"));
    showDiscounted();
    // Without an open quote there is no id to store the discount under.
    if (m_header.id != 0)
        guarded(QStringLiteral("O desconto não foi gravado."),
                [&] { quotemaint::saveDiscount(m_ctx.main, m_header.id, discount()); });
}

void TFormAltOrcamento::reject()
{
    // Closing saves the header of the quote opened; a failure is told and the
    // window still closes.
    if (!m_closed && m_header.id != 0 && !headerNumbersRead())
        return;
    // The flag is set before the save, so a second call to reject neither checks nor saves the
    // header again. Header numbers that cannot be read end the method above, before the flag is
    // set, and the window stays open for them to be corrected.
    if (!m_closed) {
        m_closed = true;
        if (m_header.id != 0)
            guarded(QStringLiteral("O cabeçalho do orçamento não foi gravado."),
                    [&] { quotemaint::saveHeader(m_ctx.main, header()); });
    }
    QuoteWindow::reject();
}

bool TFormAltOrcamento::eventFilter(QObject* watched, QEvent* event)
{
    // Both the main Enter key and the one on the numeric keypad count.
    const bool enter = event->type() == QEvent::KeyPress
                       && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                           || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    // Returning true ends the key press here, so the dialog does not also treat it as Enter on a
    // default button or as a move to the next field.
    if (watched == DBEdit4 && enter) {
        openTyped();
        return true;
    }
    if (watched == Edit6 && enter) {
        BitBtn2->setFocus();
        return true;
    }
    return QuoteWindow::eventFilter(watched, event);
}
