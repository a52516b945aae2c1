/*
 * Settles several open titles of one customer in a single operation and offers a receipt. The
 * customer's titles are loaded into m_lines, marked in the grid and totalled with an interest rate
 * that is kept between runs. Confirmar checks the input, stores date and amounts in m_confirmed
 * and narrows the grid to the marked titles; Sim then settles from those stored values, while Nao
 * goes back to marking. m_filtered tells the two steps apart, and marks cannot change while it is
 * set. Loading a customer clears it.
 */
#include "finance/UnitCR2.h"

#include "finance/ReceivableLookups.h"
#include "finance/TitleListText.h"
#include "kit/FieldRules.h"
#include "kit/PrintText.h"
#include "kit/RegisterPicker.h"
#include "kit/UnitBiblioteca.h"
#include "kit/UnitBusca.h"
#include "kit/WindowContext.h"
#include "platform/text/SettingsFile.h"
#include "platform/widgets/RowGrid.h"
#include "store/AppPaths.h"
#include "store/RegisterOpenings.h"
#include "store/Session.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace multisettlement;

namespace {

// The constructor takes the rate from the first line of this file, and rateLeft rewrites the file
// with that one line.
const QString kRateFile = QStringLiteral("CrJuros.ini");
const QString kMoney = QStringLiteral("#,##0.00");

// Besides the labels and the grid, this text also fills Edit2, where readAmount parses it again,
// so the format must stay one that readAmount understands.
QString money(Currency v)
{
    return formatNumber(kMoney, v);
}

// Starts at 0,00 so the window shows sensible figures before the first recompute. The minimum
// width keeps the layout steady as amounts grow.
QLabel* figure(const char* name, QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("0,00"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

void TFormCR2::run(const WindowContext& ctx, QWidget* parent)
{
    TFormCR2 form(ctx, parent);
    form.exec();
}

// The context is kept by reference and must outlive the window. The handlers are connected after
// all widgets exist, because most of them touch several.
TFormCR2::TFormCR2(const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral(".: Baixa de titulos de clientes :."), parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormCR2"));
    setWindowTitle(QStringLiteral("Baixa de titulos de clientes"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(12, 10, 12, 10);

    auto* top = new QHBoxLayout;
    Edit1 = named(new QLineEdit(QStringLiteral("0"), content()), "Edit1");
    fieldrules::makeDigitsField(Edit1, 9);
    auto* codeCaption = new QLabel(QStringLiteral("Codigo do Cliente"), content());
    codeCaption->setBuddy(Edit1);
    m_searchButton = houseButton("SpeedButton1", QStringLiteral("..."), QStringLiteral("Pesquisa de Clientes (F2)"));
    m_searchButton->setFixedWidth(36);
    Label14 = named(new QLabel(content()), "Label14");
    QFont bold = Label14->font();
    bold.setBold(true);
    Label14->setFont(bold);
    m_markAll = houseButton("BtnMarcarTodas", QStringLiteral("Marcar Todas"));
    top->addWidget(codeCaption);
    top->addWidget(Edit1);
    top->addWidget(m_searchButton);
    top->addWidget(Label14, 1);
    top->addWidget(m_markAll);
    layout->addLayout(top);

    // Column positions matter beyond the headings: fillGrid and toggleMark address the mark as
    // column 0, fillGrid aligns the value as column 4, and the customer name in column 5 takes the
    // spare width.
    m_model = new QStandardItemModel(0, 6, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Sel."), QStringLiteral("Título"), QStringLiteral("Emissão"),
                                        QStringLiteral("Vencimento"), QStringLiteral("Valor"),
                                        QStringLiteral("Cliente")});
    DBGrid1 = new RowGrid(m_model, content());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setStretchColumn(5);
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);
    auto* hint = new QLabel(QStringLiteral("Click no titulo para marcar "), content());
    hint->setObjectName(QStringLiteral("LabelHint"));
    layout->addWidget(hint);

    auto* bottom = new QHBoxLayout;
    auto* fields = new QGridLayout;
    Label3 = figure("Label3", content());
    addRow(fields, 0, 0, QStringLiteral("Valor total dos titulos marcados"), Label3);
    MaskEdit1 = named(new QLineEdit(content()), "MaskEdit1");
    makeDateField(MaskEdit1);
    addRow(fields, 1, 0, QStringLiteral("Baixa data"), MaskEdit1);
    Edit2 = named(new QLineEdit(QStringLiteral("0,00"), content()), "Edit2");
    Edit2->setAlignment(Qt::AlignRight);
    addRow(fields, 2, 0, QStringLiteral("Valor recebido"), Edit2);
    Edit3 = named(new QLineEdit(QStringLiteral("0"), content()), "Edit3");
    Edit3->setAlignment(Qt::AlignRight);
    addRow(fields, 0, 2, QStringLiteral("Juros %mês"), Edit3);
    Label15 = figure("Label15", content());
    addRow(fields, 1, 2, QStringLiteral("Juros"), Label15);
    Label18 = figure("Label18", content());
    addRow(fields, 2, 2, QStringLiteral("Total"), Label18);
    bottom->addLayout(fields);
    bottom->addStretch();

    auto* side = new QVBoxLayout;
    Label13 = named(new QLabel(content()), "Label13");
    Label13->setFont(bold);
    side->addWidget(Label13);
    auto* actions = new QHBoxLayout;
    m_confirm = houseButton("BtnConfirmar", QStringLiteral("CONFIRMAR"));
    m_back = houseButton("BtnVoltar", QStringLiteral("VOLTAR"));
    actions->addWidget(m_confirm);
    actions->addWidget(m_back);
    side->addLayout(actions);
    bottom->addLayout(side);
    layout->addLayout(bottom);

    GroupBox1 = named(new QGroupBox(QStringLiteral("| Confirma Baixa |"), content()), "GroupBox1");
    auto* group = new QGridLayout(GroupBox1);
    Label9 = named(new QLabel(GroupBox1), "Label9");
    Label10 = named(new QLabel(GroupBox1), "Label10");
    Label12 = named(new QLabel(GroupBox1), "Label12");
    // An explicitly hidden child stays hidden when its group box is shown, so the excess that
    // Confirmar writes here does not appear.
    Label12->hide();
    group->addWidget(new QLabel(QStringLiteral("Data da Baixa"), GroupBox1), 0, 0);
    group->addWidget(Label9, 0, 1);
    group->addWidget(new QLabel(QStringLiteral("Valor Recebido"), GroupBox1), 1, 0);
    group->addWidget(Label10, 1, 1);
    group->addWidget(Label12, 2, 1);
    m_sim = houseButton("BtnSim", QStringLiteral("&Sim"), {}, GroupBox1);
    m_nao = houseButton("BtnNao", QStringLiteral("&Nao"), {}, GroupBox1);
    group->addWidget(m_sim, 0, 2);
    group->addWidget(m_nao, 1, 2);
    group->setColumnStretch(1, 1);
    layout->addWidget(GroupBox1);
    // Shown only after Confirmar has passed its checks, which keeps the Sim and Nao buttons out of
    // reach until then.
    GroupBox1->hide();

    resize(900, 600);
    chainTabOrder({Edit1, m_searchButton, m_markAll, DBGrid1, MaskEdit1, Edit2, Edit3, m_confirm, m_back, m_sim, m_nao});

    registerpicker::attach(Edit1, m_searchButton, [this](QWidget* parent) -> std::optional<int> {
        const std::optional<QString> code = TFormBusca::pick(m_ctx.main, parent);
        bool ok = false;
        const int n = code ? code->trimmed().toInt(&ok) : 0;
        // A cancelled search leaves ok false and ends here, as do text that is not a number and
        // codes of zero or less.
        if (!ok || n <= 0)
            return std::nullopt;
        // The picker writes the code into the field on return; the titles follow it.
        QTimer::singleShot(0, this, [this] { CarregarCliente(); });
        return n;
    }, false);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { CarregarCliente(); });
    whenLeft(Edit1, [this](QWidget* landed, Qt::FocusReason) {
        // Going to the search button must not validate a code about to be replaced, and closing
        // the window must not raise a message.
        if (landed == m_searchButton || !isVisible())
            return;
        const QString t = Edit1->text().trimmed();
        // With no customer loaded the number is 0, which matches the zero in the field, so tabbing
        // through an untouched window loads nothing and shows no refusal.
        if (t != QString::number(FClienteCarregado))
            CarregarCliente();
    });
    connect(m_markAll, &QPushButton::clicked, this, &TFormCR2::MarcarTodas);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { toggleMark(i.row()); });
    connect(MaskEdit1, &QLineEdit::returnPressed, Edit2, [this] { Edit2->setFocus(Qt::TabFocusReason); });
    connect(Edit2, &QLineEdit::returnPressed, m_confirm, [this] { m_confirm->setFocus(Qt::TabFocusReason); });
    whenLeft(Edit3, [this] { rateLeft(); });
    connect(m_confirm, &QPushButton::clicked, this, &TFormCR2::Confirmar);
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_sim, &QPushButton::clicked, this, &TFormCR2::Sim);
    connect(m_nao, &QPushButton::clicked, this, &TFormCR2::Nao);

    // Set without recomputing, since no titles are loaded yet and the figures already read zero.
    Edit3->setText(ReadSettingLine(apppaths::settingsFile(kRateFile), 0, QStringLiteral("0")));
    MaskEdit1->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // This caption only informs; Confirmar and Sim each read the register again before relying on
    // it.
    showRegister(openRegister());
}

void TFormCR2::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    Edit1->setFocus();
    Edit1->selectAll();
}

bool TFormCR2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        // The keyboard's double click: Space marks or unmarks the title under the cursor.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && DBGrid1->currentIndex().isValid()) {
            toggleMark(DBGrid1->currentIndex().row());
            return true;
        }
    }
    return HouseDialog::eventFilter(watched, event);
}

// A missing control row and a failed read both give 0, which the callers treat as a closed
// register.
int TFormCR2::openRegister()
{
    int caixa = 0;
    guarded(QStringLiteral("Não foi possível ler o caixa deste terminal."), [&] {
        const auto row = registeropenings::controlRow(m_ctx.local);
        caixa = row ? row->open : 0;
    });
    return caixa;
}

void TFormCR2::showRegister(int caixa)
{
    Label13->setText(caixa > 0 ? QStringLiteral("|     Caixa Aberto      |") : QStringLiteral("|    Caixa Fechado      |"));
}

void TFormCR2::CarregarCliente()
{
    // A call that arrives while the titles are still being read, for instance through a focus
    // change, returns at once instead of starting a second load over the same members.
    if (FCarregandoCliente)
        return;
    const std::optional<int> typed = typedCustomerCode(Edit1->text());
    if (!typed) {
        refuse(Edit1, kCustomerCodeRefusal);
        Edit1->selectAll();
        return;
    }
    const int code = *typed;
    FCarregandoCliente = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The previous customer's titles and any pending confirmation go before the read, so a failure
    // cannot leave them on screen ready to be settled.
    GroupBox1->hide();
    m_filtered = false;
    m_lines.clear();
    FClienteCarregado = 0;
    Label14->clear();
    std::optional<QString> name;
    std::vector<receivables::Title> open;
    // A code of zero skips the database and leaves read false, which further down resets the
    // window without a message. The titles are fetched only for a customer that exists.
    const bool read = code > 0 && guarded(QStringLiteral("Não foi possível consultar os títulos do cliente."), [&] {
        name = receivablelookups::customerName(m_ctx.main, code);
        if (name)
            open = receivablelookups::openTitlesByDue(m_ctx.main, code);
    });
    // Qt stacks override cursors, so each one set needs its own restore. It comes before the
    // messages below, which would otherwise show under the wait cursor.
    QApplication::restoreOverrideCursor();
    FCarregandoCliente = false;
    // Putting zero back in the field matches the cleared FClienteCarregado, so leaving the field
    // afterwards does not repeat the load. Only a completed read without a name means an unknown
    // customer and gets the message.
    if (code <= 0 || !read || !name) {
        Edit1->setText(QStringLiteral("0"));
        recompute(true);
        fillGrid();
        if (read && !name) {
            ShowMessage(MessageKind::Warning, QStringLiteral("Cliente de código %1 não localizado.").arg(code), this);
            Edit1->setFocus();
            Edit1->selectAll();
        }
        return;
    }
    FClienteCarregado = code;
    // Writing the plain number back, 007 becoming 7, keeps the comparison made on leaving the
    // field from seeing a change.
    Edit1->setText(QString::number(code));
    // Each title starts unmarked, so the recompute below brings the figures and the proposed
    // amount down from the previous selection.
    for (const auto& t : open)
        m_lines.push_back({t.id, t.duplicata, t.nome, t.emissao, t.vencimento, t.valor, false});
    Label14->setText(m_lines.empty() ? *name + QStringLiteral(" - sem títulos em aberto") : *name);
    fillGrid();
    recompute(true);
    DBGrid1->setFocus(Qt::OtherFocusReason);
    if (m_model->rowCount() > 0)
        DBGrid1->selectRow(0);
}

// Turns a grid row into an index of m_lines by counting the lines that fillGrid would show, so
// both must use the same condition. With four titles of which indexes 1 and 3 are marked, the
// filtered grid gives 1 for row 0, 3 for row 1 and -1 for row 2. Unfiltered, row and index are
// equal.
int TFormCR2::lineOfRow(int row) const
{
    int shown = -1;
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (!m_filtered || m_lines[i].marked)
            if (++shown == row)
                return int(i);
    return -1;
}

void TFormCR2::fillGrid()
{
    // Taken before the rows are removed, because removing them loses the current index.
    const int current = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    m_model->removeRows(0, m_model->rowCount());
    for (const Line& l : m_lines) {
        if (m_filtered && !l.marked)
            continue;
        QList<QStandardItem*> items;
        items << new QStandardItem(l.marked ? QStringLiteral("X") : QString()) << new QStandardItem(l.duplicata)
              << new QStandardItem(titleDay(l.emissao)) << new QStandardItem(titleDay(l.vencimento))
              << new QStandardItem(money(l.valor)) << new QStandardItem(l.nome);
        items[0]->setTextAlignment(Qt::AlignCenter);
        items[4]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_model->appendRow(items);
    }
    DBGrid1->fitColumnsToContents();
    // The cursor stays on its row number where possible. If it was on row 5 and three rows remain,
    // the smaller of 5 and 2 puts it on the last one.
    if (m_model->rowCount() > 0)
        DBGrid1->selectRow(std::min(current, m_model->rowCount() - 1));
}

// Marks are fixed during the confirmation step, since the stored amounts were worked out from
// them. Otherwise one cell is updated in place and the received amount is proposed anew, replacing
// whatever was typed there.
void TFormCR2::toggleMark(int row)
{
    const int i = lineOfRow(row);
    if (i < 0 || m_filtered)
        return;
    m_lines[size_t(i)].marked = !m_lines[size_t(i)].marked;
    m_model->item(row, 0)->setText(m_lines[size_t(i)].marked ? QStringLiteral("X") : QString());
    recompute(true);
}

// Marks every title and never unmarks; it does nothing during the confirmation step, for the same
// reason as toggleMark.
void TFormCR2::MarcarTodas()
{
    if (m_filtered)
        return;
    for (Line& l : m_lines)
        l.marked = true;
    fillGrid();
    if (m_model->rowCount() > 0)
        DBGrid1->selectRow(0);
    recompute(true);
}

// Worked out afresh from the marks and the rate text on each call, so there is no stored total to
// keep in step. The reference day is today, not the day typed in MaskEdit1.
Totals TFormCR2::totals() const
{
    return multisettlement::totals(m_lines, Edit3->text(), QDate::currentDate());
}

// With proposeAmount false the received amount is left as typed. Confirmar depends on that,
// because a proposal at that point would overwrite the very figure it is about to check.
void TFormCR2::recompute(bool proposeAmount)
{
    const Totals t = totals();
    Label3->setText(money(t.principal));
    Label15->setText(money(t.interest));
    Label18->setText(money(t.principal + t.interest));
    if (proposeAmount)
        Edit2->setText(money(t.proposed()));
}

// The rate is rewritten with at most two decimals before the totals are taken, so the interest is
// worked out from the rate the operator sees, and the same text is saved.
void TFormCR2::rateLeft()
{
    Edit3->setText(formatNumber(QStringLiteral("0.##"), readRate(Edit3->text())));
    recompute(true);
    // The rate is a convenience kept between runs: a file that cannot be written loses nothing else.
    writeSettingsFile(apppaths::settingsFile(kRateFile), {Edit3->text()});
}

// Only checks and prepares; the database is not changed until Sim.
void TFormCR2::Confirmar()
{
    const Totals t = totals();
    recompute(false);
    if (t.principal <= Currency()) {
        ShowMessage(MessageKind::Warning, QStringLiteral("Marque ao menos um título para realizar a baixa."), this);
        return;
    }
    const DateEntry date = parseDateEntry(MaskEdit1->text());
    if (!date.valid || !date.date) {
        refuse(MaskEdit1, QStringLiteral("Informe uma data válida para a baixa."));
        return;
    }
    const std::optional<Currency> amount = readAmount(Edit2->text());
    if (!amount || *amount <= Currency()) {
        refuse(Edit2, QStringLiteral("Informe um valor de pagamento maior que zero."));
        Edit2->selectAll();
        return;
    }
    // The payment must cover the principal, while interest is not demanded. With a principal of
    // 150,00 a payment of 149,99 is refused, and one of 160,00 goes on with an excess of 10,00.
    if (*amount < t.principal) {
        refuse(Edit2, QStringLiteral("O valor informado é inferior ao total principal dos títulos selecionados."));
        Edit2->selectAll();
        return;
    }
    const int caixa = openRegister();
    showRegister(caixa);
    if (caixa <= 0) {
        ShowMessage(MessageKind::Warning, QStringLiteral("Abra o caixa antes de realizar a baixa."), this);
        return;
    }
    // Sim works from this copy, so later edits to the date or amount fields do not alter what was
    // confirmed. The date is kept as typed as well, for the receipt.
    m_confirmed = {*date.date, MaskEdit1->text(), *amount, *amount - t.principal};
    // Set before fillGrid, which reads it to decide which lines to show.
    m_filtered = true;
    fillGrid();
    Label9->setText(m_confirmed.typedDate);
    Label10->setText(money(m_confirmed.amount));
    Label12->setText(money(m_confirmed.excess));
    GroupBox1->show();
    m_sim->setFocus(Qt::OtherFocusReason);
}

// Only the view goes back: the marks and the typed amount survive, so the operator can correct one
// figure and confirm again.
void TFormCR2::Nao()
{
    m_filtered = false;
    fillGrid();
    GroupBox1->hide();
    Edit2->setFocus(Qt::OtherFocusReason);
    Edit2->selectAll();
}

void TFormCR2::Sim()
{
    // Outside the confirmation step m_confirmed may be empty or left from an earlier settlement,
    // so nothing is settled from it.
    if (!m_filtered)
        return;
    // Read a second time because the register can be closed while the question is on screen. The
    // settlement carries this number, not the one seen by Confirmar.
    const int caixa = openRegister();
    if (caixa <= 0) {
        showRegister(caixa);
        ShowMessage(MessageKind::Warning, QStringLiteral("O caixa foi fechado. A baixa foi cancelada."), this);
        return;
    }
    // The excess over the principal is assigned to one title, the last marked one, whose id goes
    // into excessTitle.
    const std::optional<std::size_t> last = lastMarked(m_lines);
    if (!last) {
        ShowMessage(MessageKind::Warning, QStringLiteral("Não há títulos selecionados para baixar."), this);
        return;
    }
    Settlement s;
    s.date = m_confirmed.date;
    s.caixa = caixa;
    s.terminal = m_ctx.session.terminal;
    s.excess = m_confirmed.excess;
    // Copies the marked lines in list order; the receipt and the count in the final question use
    // this same list.
    for (const Line& l : m_lines)
        if (l.marked)
            s.titles.push_back(l);
    s.excessTitle = m_lines[*last].id;
    const int customer = FClienteCarregado;
    // Disabled so a second click cannot settle the same titles again. After a failure the
    // confirmation step stays open with its stored values, and Sim can be pressed once more.
    m_sim->setEnabled(false);
    const bool settled = guarded(QStringLiteral("Não foi possível concluir a baixa."), [&] { settle(m_ctx.main, s); });
    m_sim->setEnabled(true);
    if (!settled)
        return;

    ReceiptInput r;
    const CompanyRow& company = m_ctx.session.company;
    r.company = company.empresa;
    r.address = company.endereco;
    r.city = company.cidade;
    r.state = company.estado;
    r.customerCode = customer;
    r.now = QDateTime::currentDateTime();
    r.caixa = caixa;
    r.terminal = m_ctx.session.terminal;
    r.titles = s.titles;
    r.typedDate = m_confirmed.typedDate;
    // Summed from the titles actually settled, not taken from a label.
    for (const Line& l : s.titles)
        r.principal += l.valor;
    r.excess = m_confirmed.excess;
    r.amount = m_confirmed.amount;
    r.paperAdvance = paperAdvanceSetting();
    // The titles are already settled here, so a failed read must not look like a failed
    // settlement. It gets its own message, and the receipt is still built, without the customer's
    // name and address.
    guarded(QStringLiteral("Os títulos foram baixados, mas o recibo não pôde ser montado."), [&] {
        if (const auto c = receivablelookups::receiptCustomer(m_ctx.main, customer)) {
            r.nome = c->nome;
            r.endereco = c->endereco;
            r.cidade = c->cidade;
            r.estado = c->estado;
            r.fone = c->fone;
        }
    });
    const QStringList text = receipt(r);
    const QString question = QStringLiteral("%1 título(s) baixado(s) com sucesso.\nDeseja imprimir o recibo?")
                                 .arg(s.titles.size());
    // The answer affects only the receipt; the settlement stands either way.
    if (ShowMessageDialog(question, QStringLiteral("ATENÇÃO"), QStringLiteral("2"), this) == QLatin1String("S"))
        ShowTextInViewer(text, this);
    GroupBox1->hide();
    m_filtered = false;
    // Reading the open titles again brings the grid in line with the database after the
    // settlement, rather than removing lines by hand.
    CarregarCliente();
    // Must follow the reload, which moves the focus to the grid; from here the next customer's
    // code can be typed at once.
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->selectAll();
}
