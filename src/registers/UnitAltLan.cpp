/*
 * Two windows that correct a product's ledger rows: the first takes a product code and a period,
 * the second lists the rows and changes or deletes one at a time. TFormAltLan::confirm passes the
 * code found and both dates to TFormAltLan2::run, which returns once the list is closed. In the
 * list window m_lines runs parallel to the grid, so the grid's current row is also the index into
 * m_lines. reload fills both, showCurrent copies the current line into the fields, and setEditing
 * decides whether those fields can be used. After a change or a deletion the rows are read again,
 * not patched in memory.
 */
#include "registers/UnitAltLan.h"

#include "foundation/UnitLcProd.h"
#include "kit/FieldRules.h"
#include "kit/UpperCaseEdit.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/GridSizing.h"
#include "platform/widgets/RowGrid.h"
#include "registers/Quantity.h"
#include "registers/StockMovement.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace ledgercorrections;

namespace {

const QString kTitle = QStringLiteral("ALTERAR LANCAMENTOS");

QLineEdit* field(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumWidth(width);
    return e;
}

QString dateText(const std::optional<QDate>& d)
{
    return d ? d->toString(QStringLiteral("dd/MM/yy")) : QString();
}

// An absent quantity gives a blank text, so it is kept apart from a quantity of zero, which goes
// through quantityText.
QString quantity(const std::optional<Currency>& q)
{
    return q ? quantityText(*q) : QString();
}

} // namespace

// --- the product and the period ---

void TFormAltLan::run(fb::Connection& main, QWidget* parent)
{
    // The form lives on the stack and exec blocks until it closes, so the connection has to last
    // only for this call.
    TFormAltLan form(main, parent);
    form.exec();
}

TFormAltLan::TFormAltLan(fb::Connection& main, QWidget* parent) : HouseDialog(kTitle, parent), m_db(main)
{
    setObjectName(QStringLiteral("FormAltLan"));
    setWindowTitle(QStringLiteral("Altera Lançamento"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(14, 10, 14, 10);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    Edit1 = field(content(), "Edit1", 140);
    makeTextField(Edit1, 14); // PRODUTOS.CODIGO
    makeUpperCase(Edit1);
    BitBtn1 = houseButton("BitBtn1", QStringLiteral("&Localizar"), QStringLiteral("Pesquisar produto"));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(Edit1);
    codeRow->addWidget(BitBtn1);
    codeRow->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Codigo Produto"), content()), 0, 0);
    grid->addLayout(codeRow, 0, 1, 1, 3);
    Edit2 = field(content(), "Edit2", 320);
    Edit2->setReadOnly(true);
    Edit2->setFocusPolicy(Qt::NoFocus);
    addRow(grid, 1, 0, QStringLiteral("Nome"), Edit2, 3);
    MaskEdit1 = field(content(), "MaskEdit1", 100);
    MaskEdit2 = field(content(), "MaskEdit2", 100);
    makeDateField(MaskEdit1);
    makeDateField(MaskEdit2);
    addRow(grid, 2, 0, QStringLiteral("Periodo"), MaskEdit1);
    addRow(grid, 2, 2, QStringLiteral("a"), MaskEdit2);
    grid->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    BitBtn2 = houseButton("BitBtn2", QStringLiteral("CONFIRMAR"));
    BitBtn3 = houseButton("BitBtn3", QStringLiteral("VOLTAR"));
    buttons->addStretch(1);
    for (QPushButton* b : {BitBtn2, BitBtn3}) {
        b->setMinimumHeight(34);
        b->setMinimumWidth(120);
        buttons->addWidget(b);
    }
    layout->addSpacing(6);
    layout->addLayout(buttons);
    chainTabOrder({Edit1, MaskEdit1, MaskEdit2, BitBtn2, BitBtn3, BitBtn1});
    // The search button searches and the close button leaves without looking the code up.
    whenLeft(Edit1, [this](QWidget* to, Qt::FocusReason) {
        if (to != BitBtn1 && to != BitBtn3)
            codeLeft();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormAltLan::search);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormAltLan::confirm);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
}

void TFormAltLan::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    Edit1->setFocus();
}

// Returns true only when the code in Edit1 has been matched to a product; m_found then holds that
// product's code and Edit2 its name. It runs when Edit1 is left, after a search and again from
// confirm, so it must be cheap to repeat: a code already found is not looked up twice.
bool TFormAltLan::codeLeft()
{
    if (const QString refusal = fieldrules::refusal(Edit1, QStringLiteral("Codigo Produto")); !refusal.isEmpty()) {
        refuse(Edit1, refusal);
        return false;
    }
    const QString code = stockmovement::normaliseCode(Edit1->text());
    Edit1->setText(code);
    // A blank code returns false without a message, so passing through the empty field is quiet;
    // confirm adds the message itself. A code equal to m_found returns true without a query.
    if (code.isEmpty() || code == m_found)
        return !code.isEmpty();
    // Cleared before the read, so that after a failed read or an unknown code no earlier name
    // stays on show and no earlier code counts as found.
    m_found.clear();
    Edit2->clear();
    std::optional<stockmovement::Product> p;
    if (!guarded(QStringLiteral("O produto não foi lido."), [&] { p = stockmovement::product(m_db, code); }))
        return false;
    if (!p) {
        refuse(Edit1, stockmovement::kProductNotFound);
        Edit1->selectAll();
        return false;
    }
    // The product's own code is kept rather than the typed text, and it is the one confirm hands
    // to the list window.
    m_found = p->code;
    Edit2->setText(p->name);
    return true;
}

// A picked code goes through codeLeft like a typed one, so the name and m_found are set in one
// place only. Leaving the search without a pick keeps Edit1 as it was.
void TFormAltLan::search()
{
    const std::optional<QString> picked = TFormLcPro::pick(m_db, this);
    if (!picked) {
        Edit1->setFocus();
        return;
    }
    Edit1->setText(*picked);
    if (codeLeft())
        MaskEdit1->setFocus();
}

void TFormAltLan::confirm()
{
    // The code is checked again because the lookup made on leaving Edit1 may have been refused.
    // codeLeft reports a bad or unknown code itself, so only the blank one still needs a message
    // here.
    if (!codeLeft()) {
        if (Edit1->text().isEmpty())
            refuse(Edit1, stockmovement::kProductNotFound);
        return;
    }
    // readDate can succeed and still leave the date unset, so each end of the period is tested
    // separately below before it is dereferenced.
    std::optional<QDate> from, to;
    if (!readDate(MaskEdit1, QStringLiteral("O início do período"), from) ||
        !readDate(MaskEdit2, QStringLiteral("O fim do período"), to))
        return;
    if (!from) {
        refuse(MaskEdit1, QStringLiteral("Informe o início do período."));
        return;
    }
    if (!to) {
        refuse(MaskEdit2, QStringLiteral("Informe o fim do período."));
        return;
    }
    TFormAltLan2::run(m_db, m_found, *from, *to, this);
    BitBtn2->setFocus();
}

// --- the rows ---

void TFormAltLan2::run(fb::Connection& main, const QString& code, const QDate& from, const QDate& to,
                       QWidget* parent)
{
    // The constructor reads the rows and may throw, so the window is built on the heap inside the
    // guard; if that fails there is nothing to show and run returns. The leading :: picks the free
    // function that takes a parent, as a static method has no window of its own to report from.
    std::unique_ptr<TFormAltLan2> form;
    if (!::guarded(parent, QStringLiteral("Os lançamentos não foram lidos."),
                   [&] { form = std::make_unique<TFormAltLan2>(main, code, from, to, parent); }))
        return;
    form->exec();
}

TFormAltLan2::TFormAltLan2(fb::Connection& main, const QString& code, const QDate& from, const QDate& to,
                           QWidget* parent)
    : HouseDialog(kTitle, parent), m_db(main), m_code(code), m_from(from), m_to(to)
{
    setObjectName(QStringLiteral("FormAltLan2"));
    setWindowTitle(QStringLiteral("Altera Lancamento"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(12, 8, 12, 8);

    DBGrid1 = new RowGrid({{QStringLiteral("CODIGO")},
                           {QStringLiteral("DATA       .")},
                           {QStringLiteral("CCUSTO")},
                           {QStringLiteral("HISTORICO")},
                           {QStringLiteral("ENTRADA       ."), 0, true},
                           {QStringLiteral("SAIDA       ."), 0, true}},
                          content());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The columns are sized to the grid when it is shown and refilled.
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->setMinimumSize(640, 220);
    layout->addWidget(DBGrid1, 1);

    auto* nav = new QHBoxLayout;
    auto* navigator = new QWidget(content());
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    auto* navLayout = new QHBoxLayout(navigator);
    navLayout->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* name;
        const char* text;
        const char* hint;
    } steps[] = {{"NavFirst", "|<", "Primeiro"}, {"NavPrior", "<", "Anterior"},
                 {"NavNext", ">", "Próximo"},     {"NavLast", ">|", "Último"}};
    for (const auto& s : steps) {
        // The hints go through fromUtf8 because two of them carry accents; the button texts are
        // plain ASCII, for which fromLatin1 is enough.
        QPushButton* b = houseButton(s.name, QString::fromLatin1(s.text), QString::fromUtf8(s.hint), navigator);
        b->setFixedWidth(40);
        navLayout->addWidget(b);
        m_navigator << b;
        b->installEventFilter(this);
    }
    // The indexes follow the order of steps above, so reordering that table means changing these
    // four lines. Stepping back from row 0 asks for -1 and stepping on from the last row asks for
    // rowCount; go ignores both.
    connect(m_navigator[0], &QPushButton::clicked, this, [this] { go(0); });
    connect(m_navigator[1], &QPushButton::clicked, this, [this] { go(DBGrid1->currentRow() - 1); });
    connect(m_navigator[2], &QPushButton::clicked, this, [this] { go(DBGrid1->currentRow() + 1); });
    connect(m_navigator[3], &QPushButton::clicked, this, [this] { go(DBGrid1->rowCount() - 1); });
    nav->addWidget(navigator);
    nav->addStretch(1);
    layout->addLayout(nav);

    auto* fields = new QGridLayout;
    DBEdit1 = field(content(), "DBEdit1", 120);
    DBEdit1->setReadOnly(true);
    DBEdit2 = field(content(), "DBEdit2", 100);
    makeDateField(DBEdit2);
    // A history one character too long is refused at "Confirma", never cut.
    DBEdit3 = field(content(), "DBEdit3", 300);
    makeTextField(DBEdit3, kHistoryLength);
    makeUpperCase(DBEdit3);
    DBEdit4 = field(content(), "DBEdit4", 90);
    DBEdit5 = field(content(), "DBEdit5", 90);
    // Quantities of an entry or an exit: the column says which, so neither is negative.
    makeNumberField(DBEdit4, columnShape(QStringLiteral("ESTFIC"), QStringLiteral("ENTRADA")));
    makeNumberField(DBEdit5, columnShape(QStringLiteral("ESTFIC"), QStringLiteral("SAIDA")));
    for (QLineEdit* e : {DBEdit1, DBEdit2, DBEdit4, DBEdit5})
        e->setMaximumWidth(140);
    addRow(fields, 0, 0, QStringLiteral("Codigo"), DBEdit1);
    addRow(fields, 0, 2, QStringLiteral("Data"), DBEdit2);
    addRow(fields, 1, 0, QStringLiteral("Historico"), DBEdit3, 4);
    addRow(fields, 2, 0, QStringLiteral("Entrada"), DBEdit4);
    addRow(fields, 2, 2, QStringLiteral("Saida"), DBEdit5);
    fields->setColumnStretch(4, 1);
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    BitBtn4 = houseButton("BitBtn4", QStringLiteral("&Alterar Lanc."));
    BitBtn1 = houseButton("BitBtn1", QStringLiteral("&Confirma"));
    BitBtn2 = houseButton("BitBtn2", QStringLiteral("&Excluir"));
    BitBtn3 = houseButton("BitBtn3", QStringLiteral("&Retornar"));
    for (QPushButton* b : {BitBtn4, BitBtn1, BitBtn2, BitBtn3}) {
        b->setMinimumHeight(34);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    chainTabOrder({DBGrid1, m_navigator[0], m_navigator[1], m_navigator[2], m_navigator[3], BitBtn4, DBEdit1,
                   DBEdit2, DBEdit3, DBEdit4, DBEdit5, BitBtn1, BitBtn2, BitBtn3});
    // Focus events reach the grid itself but mouse presses reach its viewport, so eventFilter has
    // to watch both.
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    // These are watched for the moment they lose the focus, so that eventFilter knows where to
    // send the user back to.
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, BitBtn4, BitBtn1,
                                                      BitBtn2, BitBtn3})
        w->installEventFilter(this);
    connect(DBGrid1, &RowGrid::currentRowChanged, this, [this] { showCurrent(); });
    connect(BitBtn4, &QPushButton::clicked, this, &TFormAltLan2::startEditing);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormAltLan2::confirm);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormAltLan2::remove);
    // Closing by Esc or "Retornar" asks before dropping a change typed and not confirmed.
    trackChanges({DBEdit2, DBEdit3, DBEdit4, DBEdit5});
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 520);
    // Comes last because it fills the grid and the fields and switches them off, so all of them
    // must exist by now. An exception from the read leaves the constructor and is caught in run.
    reload(0, 0);
}

void TFormAltLan2::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    AutoSizeGridColumns(DBGrid1);
    centreOnScreen();
    DBGrid1->setFocus();
}

// Guards the way from the fields back to the list, where the grid and the four navigator buttons
// count as the list. It notes the last other control left, asks when the focus enters the list
// during editing, and either ends the editing or sends the focus back. Returning true stops the
// event from reaching its widget.
bool TFormAltLan2::eventFilter(QObject* watched, QEvent* event)
{
    const bool toList = watched == DBGrid1 || m_navigator.contains(watched);
    if (event->type() == QEvent::FocusOut && !toList)
        m_leftFrom = qobject_cast<QWidget*>(watched);
    // Going back to the list drops what was typed and not confirmed: asked first, as closing is.
    if (event->type() == QEvent::FocusIn && toList) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Coming back from another window or from a closed popup is not a move to the list, so it
        // asks nothing. DBEdit2 being enabled serves as the sign that editing is on, since
        // setEditing switches all five fields together.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && DBEdit2->isEnabled()) {
            if (!mayDropChanges()) {
                // Kept: the focus goes back where the user was, and the click that left moves no row.
                if (m_leftFrom && m_leftFrom->isEnabled())
                    m_leftFrom->setFocus(Qt::OtherFocusReason);
                else
                    DBEdit2->setFocus(Qt::OtherFocusReason);
                // A click gives the focus first and delivers its press afterwards, so the press is
                // still to come and must be swallowed too. The zero timer clears the flag once
                // control is back in the event loop, so a later click works as usual.
                if (reason == Qt::MouseFocusReason) {
                    m_dropClick = true;
                    QTimer::singleShot(0, this, [this] { m_dropClick = false; });
                }
                return true;
            }
            // The typing is given up: the fields are switched off and filled again from the stored
            // line, then the event goes on to the list.
            setEditing(false);
            showCurrent();
        }
    }
    // The second press of a quick pair arrives as a double click, so both kinds are caught.
    // Clearing the flag first means one click is dropped, not two.
    if (m_dropClick && (watched == DBGrid1->viewport() || m_navigator.contains(watched))
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        m_dropClick = false;
        return true;
    }
    return HouseDialog::eventFilter(watched, event);
}

// Null when the list is empty or no row is current. The pointer leads into m_lines and is valid
// only until reload replaces that vector, so callers copy what they need later.
const Line* TFormAltLan2::current() const
{
    const int row = DBGrid1->currentRow();
    return row >= 0 && row < int(m_lines.size()) ? &m_lines[std::size_t(row)] : nullptr;
}

void TFormAltLan2::reload(qint64 keepId, int fallbackRow)
{
    // If the read throws, the assignment does not happen, and m_lines and the grid keep their
    // former, matching contents.
    m_lines = rows(m_db, m_code, m_from, m_to);
    // Without the block, filling the grid could fire currentRowChanged and run showCurrent halfway
    // through; it is called once by hand at the end instead.
    const QSignalBlocker block(DBGrid1);
    std::vector<QStringList> cells;
    // The fallback is held to the last row. After deleting row 4 of five, four rows are left and
    // min(4, 3) gives 3; with no rows left the result is -1, meaning no current row.
    int at = std::min(fallbackRow, int(m_lines.size()) - 1);
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const Line& l = m_lines[std::size_t(i)];
        cells.push_back({l.code, dateText(l.date), l.ccusto ? QString::number(*l.ccusto) : QString(), l.history,
                         quantity(l.entrada), quantity(l.saida)});
        // The row is found again by id because a changed date may move it within the list or take
        // it out of the period; in the latter case the fallback row stands.
        if (l.id == keepId)
            at = i;
    }
    DBGrid1->showRows(cells);
    DBGrid1->setCurrentRow(at);
    // Before the window is shown the sizing is left to showEvent, when the grid has its real
    // width.
    if (isVisible())
        AutoSizeGridColumns(DBGrid1);
    setEditing(false);
    showCurrent();
}

// With no current line every field is blanked. changesSaved must follow the last setText, so that
// the values just loaded, and not the former ones, are what later typing is compared with.
void TFormAltLan2::showCurrent()
{
    const Line* l = current();
    DBEdit1->setText(l ? l->code : QString());
    DBEdit2->setText(l ? dateText(l->date) : QString());
    DBEdit3->setText(l ? l->history : QString());
    DBEdit4->setText(l ? quantity(l->entrada) : QString());
    DBEdit5->setText(l ? quantity(l->saida) : QString());
    changesSaved();
}

void TFormAltLan2::setEditing(bool on)
{
    for (QLineEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5})
        e->setEnabled(on);
}

void TFormAltLan2::go(int row)
{
    if (row < 0 || row >= DBGrid1->rowCount())
        return;
    DBGrid1->setCurrentRow(row);
}

void TFormAltLan2::startEditing()
{
    // The fields are loaded from the line first, then enabled, and only then given the focus,
    // because a disabled widget cannot take it.
    showCurrent();
    setEditing(true);
    DBEdit1->setFocus();
}

void TFormAltLan2::confirm()
{
    const Line* l = current();
    // A line whose id is 0 is turned away like a missing one, since the id is what tells change
    // which row to write.
    if (!l || l->id == 0) {
        refuse(nullptr, kNoRow);
        return;
    }
    std::optional<QDate> date;
    Change to;
    // The chain stops at the first field refused, so the user gets one message at a time and
    // nothing is written until all four have been read.
    if (!readDate(DBEdit2, QStringLiteral("A Data"), date) || !readNumber(DBEdit4, QStringLiteral("Entrada"), to.entrada)
        || !readNumber(DBEdit5, QStringLiteral("Saida"), to.saida)
        || !readText(DBEdit3, QStringLiteral("Historico"), kHistoryLength, to.history))
        return;
    if (!date) {
        refuse(DBEdit2, QStringLiteral("Informe a data do lançamento."));
        return;
    }
    to.date = *date;
    to.history = to.history.trimmed();
    // Copied out because l points into m_lines, which the reload below replaces.
    const qint64 id = l->id;
    const QString code = l->code;
    const int row = DBGrid1->currentRow();
    bool changed = false;
    // On failure the method returns with the fields still enabled and holding the typed text, so
    // the user can try again.
    if (!guarded(QStringLiteral("O lançamento não foi alterado."), [&] { changed = change(m_db, id, code, to); }))
        return;
    if (!changed)
        ShowMessageDialog(kGone, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    else
        ShowMessageDialog(kDone, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    // Runs whether or not the row was still there, so a row reported as gone also leaves the list.
    // reload switches editing off, and so moving the focus to the grid afterwards raises no
    // question in eventFilter.
    guarded(QStringLiteral("Os lançamentos não foram lidos."), [&] { reload(id, row); });
    DBGrid1->setFocus();
}

void TFormAltLan2::remove()
{
    const Line* l = current();
    if (!l || l->id == 0) {
        refuse(nullptr, kNoRow);
        setEditing(false);
        return;
    }
    const qint64 id = l->id;
    const QString code = l->code;
    // The question and the keys are taken from the line before any dialog opens, so they describe
    // the same row whatever happens to m_lines later.
    const QString question = deleteQuestion(*l);
    const int row = DBGrid1->currentRow();
    setEditing(false);
    // Refusing puts the stored values back in the fields, which may hold typing from an edit that
    // was just switched off.
    if (!AskDefaultNo(question, QStringLiteral("ATENÇÃO"), this)) {
        showCurrent();
        return;
    }
    bool removed = false;
    // The namespace is spelled out because the method's own name would otherwise hide the
    // function.
    if (!guarded(QStringLiteral("O lançamento não foi excluído."),
                 [&] { removed = ledgercorrections::remove(m_db, id, code); }))
        return;
    if (!removed)
        ShowMessageDialog(kGone, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    // The deleted id no longer exists, so 0 is passed and the position decides: after deleting row
    // 2, the line that was at 3 becomes current.
    guarded(QStringLiteral("Os lançamentos não foram lidos."), [&] { reload(0, row); });
    DBGrid1->setFocus();
}
