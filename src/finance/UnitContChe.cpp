/*
 * Keeps the register of cheques received: a filtered grid, the fields of one cheque, and buttons
 * to save, delete and print. m_rows holds the cheques last read and the grid shows them in the
 * same order, so a grid row is an index into it. m_new tells that the fields hold a cheque not yet
 * stored, whatever row the grid stands on. filtrar stores the accepted filter in members, and
 * reload uses it again after each save or deletion. Moving to another row, filtering or starting a
 * new cheque first passes mayReplaceShown, which asks before unsaved edits are dropped.
 */
#include "finance/UnitContChe.h"

#include "finance/ChequeReport.h"
#include "kit/ChoiceBox.h"
#include "kit/FieldRules.h"
#include "kit/UpperCaseEdit.h"
#include "kit/WindowContext.h"
#include "kit/uMensagem.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/RowGrid.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Serves two cases: the refusal of a search text in filtrar and the failure message when reload
// cannot read the list.
const QString kFilterMessage = QStringLiteral("  Informar filtro ");

QString wholeText(const std::optional<std::int64_t>& n)
{
    // An unset number becomes an empty text, not 0, so that "not informed" and zero stay distinct
    // on screen.
    return n ? QString::number(*n) : QString();
}

QString dayText(const std::optional<QDate>& d)
{
    // The edit fields get the four-digit year, unlike the grid cells built with shortDay.
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The grid shows the program's short date.
QString shortDay(const std::optional<QDate>& d)
{
    return d ? d->toString(QStringLiteral("dd/MM/yy")) : QString();
}

QString intText(const std::optional<int>& n)
{
    return n ? QString::number(*n) : QString();
}

// The order is that of the cells in cellsOf, 13 in each. A column added or moved here needs the
// same change there, or values appear under the wrong title.
const QStringList kGridColumns = {QStringLiteral("BANCO"),    QStringLiteral("CONTA"),   QStringLiteral("CHEQUE"),
                                  QStringLiteral("CODCLI"),   QStringLiteral("NOMEEMITENTE"),
                                  QStringLiteral("VENCIMENTO"), QStringLiteral("BAIXA"), QStringLiteral("VALOR"),
                                  QStringLiteral("JUROS"),    QStringLiteral("FATURA"),  QStringLiteral("EMISSAO"),
                                  QStringLiteral("CAIXA"),    QStringLiteral("TERMINAL")};

QStringList cellsOf(const cheques::Cheque& c)
{
    return {wholeText(c.banco), wholeText(c.conta), wholeText(c.cheque), intText(c.codcli), c.nomeEmitente,
            shortDay(c.vencimento), shortDay(c.baixa), c.valor.format(2), c.juros.format(2), c.fatura,
            shortDay(c.emissao), intText(c.caixa), intText(c.terminal)};
}

// A whole number typed into a number field; empty is no number.
bool readWhole(HouseDialog* form, QLineEdit* field, const QString& caption, std::optional<std::int64_t>& into)
{
    const QString text = field->text().trimmed();
    if (text.isEmpty()) {
        into.reset();
        return true;
    }
    // The conversion also fails for a number too large for 64 bits, which is then refused like any
    // other invalid text.
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || n < 0)
        return form->refuse(field, QStringLiteral("O valor de %1 não é um número válido.").arg(caption));
    // The field's own rule is tested after the conversion, and `into` is written once both have
    // passed. A refused text therefore leaves the earlier value in place.
    if (const QString refusal = fieldrules::refusal(field, caption); !refusal.isEmpty())
        return form->refuse(field, refusal);
    into = n;
    return true;
}

} // namespace

void TFormContChe::run(const WindowContext& ctx, QWidget* parent)
{
    TFormContChe form(ctx.main, parent);
    form.exec();
}

TFormContChe::TFormContChe(fb::Connection& main, QWidget* parent)
    : HouseDialog(QStringLiteral("Controle de Cheques Recebidos"), parent), m_main(main)
{
    setObjectName(QStringLiteral("FormContChe"));
    setWindowTitle(QStringLiteral("..::  Controle de Cheques Clientes ::.."));

    auto* layout = new QVBoxLayout(content());
    auto* fields = new QGridLayout;
    const auto field = [this](const char* name) { return named(new QLineEdit(content()), name); };
    m_banco = field("EditBanco");
    m_conta = field("EditConta");
    m_cheque = field("EditCheque");
    m_emitente = field("EditEmitente");
    m_vencimento = field("EditVencimento");
    m_baixa = field("EditBaixa");
    m_valor = field("EditValor");
    m_juros = field("EditJuros");
    for (QLineEdit* e : {m_banco, m_conta, m_cheque})
        fieldrules::makeDigitsField(e, 15);
    makeTextField(m_emitente, cheques::kIssuerLength);
    makeUpperCase(m_emitente);
    makeDateField(m_vencimento);
    makeDateField(m_baixa);
    addRow(fields, 0, 0, QStringLiteral("Banco"), m_banco);
    addRow(fields, 0, 2, QStringLiteral("Conta"), m_conta);
    addRow(fields, 0, 4, QStringLiteral("Cheque"), m_cheque);
    addRow(fields, 1, 0, QStringLiteral("Emitente"), m_emitente, 5);
    addRow(fields, 2, 0, QStringLiteral("Vencimento"), m_vencimento);
    addRow(fields, 2, 2, QStringLiteral("Baixa"), m_baixa);
    addRow(fields, 3, 0, QStringLiteral("Valor"), m_valor);
    addRow(fields, 3, 2, QStringLiteral("Juros"), m_juros);
    layout->addLayout(fields);

    auto* filterBox = named(new QGroupBox(QStringLiteral("| Filtro |"), content()), "GroupFiltro");
    auto* filterRow = new QHBoxLayout(filterBox);
    m_filters = new QButtonGroup(filterBox);
    // The position in this list becomes the button id that chosenFilter translates, so both must
    // change together. "P/Num do Cheque", for example, is id 2 and maps to Filter::Number.
    const QStringList choices = {QStringLiteral("P/Cod do Cliente"), QStringLiteral("P/Cod do Banco"),
                                 QStringLiteral("P/Num do Cheque"),  QStringLiteral("Somente Baixadas"),
                                 QStringLiteral("Somente Abertas"),  QStringLiteral("Sem Filtro")};
    QList<QWidget*> filterOrder;
    for (int i = 0; i < choices.size(); ++i) {
        auto* b = new QRadioButton(choices[i], filterBox);
        b->setObjectName(QStringLiteral("RadioFiltro%1").arg(i));
        m_filters->addButton(b, i);
        filterRow->addWidget(b);
    }
    // Choosing a filter does not read the list by itself; chosenFilter is consulted when filtrar
    // runs.
    m_filters->button(0)->setChecked(true);
    choiceGroup(m_filters);
    auto* searchRow = new QHBoxLayout;
    m_busca = field("EditBusca");
    m_busca->setMinimumWidth(180);
    makeUpperCase(m_busca);
    auto* buscaLabel = new QLabel(QStringLiteral("Digite Busca"), content());
    buscaLabel->setBuddy(m_busca);
    QPushButton* filtrarButton = houseButton("BtFiltrar", QStringLiteral("&F-Filtrar"));
    searchRow->addWidget(buscaLabel);
    searchRow->addWidget(m_busca);
    searchRow->addWidget(filtrarButton);
    searchRow->addStretch(1);
    layout->addWidget(filterBox);
    layout->addLayout(searchRow);

    QList<RowGridColumn> columns;
    for (const QString& title : kGridColumns)
        columns.push_back({title, 0, title == QLatin1String("VALOR") || title == QLatin1String("JUROS")});
    m_grid = new RowGrid(columns, content());
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // Many columns: each as wide as its widest text, and the list scrolls.
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* novoButton = houseButton("BtNovo", QStringLiteral("&Novo"));
    QPushButton* cadastroButton = houseButton("BtCadastro", QStringLiteral("&C-Cadastro/Alteração"));
    QPushButton* baixadosButton = houseButton("BtExcluirBaixados", QStringLiteral("&B-Excluir os Baixados"));
    QPushButton* excluirButton = houseButton("BtExcluirCheque", QStringLiteral("&E-Excluir Cheque"));
    QPushButton* imprimirButton = houseButton("BtImprimir", QStringLiteral("&I-Imp. Relatório"));
    QPushButton* sairButton = houseButton("BtSair", QStringLiteral("&S-Sair do Controle"));
    for (QPushButton* b : {novoButton, cadastroButton, baixadosButton, excluirButton, imprimirButton, sairButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(filtrarButton, &QPushButton::clicked, this, &TFormContChe::filtrar);
    connect(novoButton, &QPushButton::clicked, this, &TFormContChe::novo);
    connect(cadastroButton, &QPushButton::clicked, this, &TFormContChe::cadastro);
    connect(baixadosButton, &QPushButton::clicked, this, &TFormContChe::excluirBaixados);
    connect(excluirButton, &QPushButton::clicked, this, &TFormContChe::excluirCheque);
    connect(imprimirButton, &QPushButton::clicked, this, &TFormContChe::imprimir);
    connect(sairButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &RowGrid::currentRowChanged, this, [this](int row, int previous) {
        // No row, or the same row again, leaves the fields alone, so nothing is asked and no typed
        // text is overwritten.
        if (row < 0 || row == previous)
            return;
        if (mayReplaceShown()) {
            showCheque(row);
            return;
        }
        // The list goes back to the cheque being edited (none for a new one).
        const QSignalBlocker block(m_grid);
        // With the grid's signals blocked, moving back does not enter this handler again and
        // repeat the question. If a new cheque is being typed, no row corresponds to the fields
        // and the current index is cleared.
        if (m_new || previous < 0)
            m_grid->setCurrentIndex({});
        else
            m_grid->setCurrentRow(previous);
    });

    // The save button follows Juros, the last field, ahead of its place in the button row, so a
    // cheque can be typed and saved without crossing the filters and the grid.
    QList<QWidget*> order{m_banco, m_conta, m_cheque, m_emitente, m_vencimento, m_baixa, m_valor, m_juros, cadastroButton};
    for (QAbstractButton* b : m_filters->buttons())
        order << b;
    order << m_busca << filtrarButton << m_grid << novoButton << baixadosButton << excluirButton << imprimirButton
          << sairButton;
    chainTabOrder(order);
    // The search box is left out, so typing a search does not count as an unsaved cheque.
    trackChanges({m_banco, m_conta, m_cheque, m_emitente, m_vencimento, m_baixa, m_valor, m_juros});

    reload();
    resize(940, 620);
}

cheques::Filter TFormContChe::chosenFilter() const
{
    switch (m_filters->checkedId()) {
    case 0:
        return cheques::Filter::Customer;
    case 1:
        return cheques::Filter::Bank;
    case 2:
        return cheques::Filter::Number;
    case 3:
        return cheques::Filter::Settled;
    case 4:
        return cheques::Filter::Open;
    // Covers "Sem Filtro", id 5, and also the -1 that checkedId gives when no button is checked.
    default:
        return cheques::Filter::None;
    }
}

// Gives the stored cheque behind the fields, or null when a new one is being typed or the grid has
// no current row. The pointer goes into m_rows, so it must not be used after reload or showRows
// has changed that list.
const cheques::Cheque* TFormContChe::current() const
{
    const int row = m_grid->currentRow();
    return !m_new && row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

bool TFormContChe::mayReplaceShown()
{
    // The question is asked only if something changed; with nothing to lose the answer is yes at
    // once.
    return !unsavedChanges()
           || AskDefaultNo(QStringLiteral("O cheque em edição não foi gravado.\nDeseja descartá-lo?"),
                           QStringLiteral("ATENÇÃO"), this);
}

void TFormContChe::filtrar()
{
    if (!mayReplaceShown())
        return;
    const cheques::Filter f = chosenFilter();
    std::optional<std::int64_t> value;
    if (cheques::needsValue(f)) {
        value = cheques::filterValue(m_busca->text());
        if (!value) {
            // Nothing is asked of the database with a search text it cannot compare.
            m_filterFailed = true;
            // With the flag set, showRows empties the list and the fields, so rows of the earlier
            // filter are not mistaken for the result of this search. The flag stays until a filter
            // is accepted, and reload does not query meanwhile.
            showRows(0);
            refuse(m_busca, kFilterMessage);
            return;
        }
    }
    // Kept in members so that a reload after a save or deletion repeats the filter in force, even
    // if the buttons or the search text have changed since.
    m_filter = f;
    m_filterValue = value;
    m_filterFailed = false;
    reload();
}

void TFormContChe::reload(std::int64_t current)
{
    if (m_filterFailed) {
        m_rows.clear();
    } else if (!guarded(kFilterMessage, [&] { m_rows = cheques::list(m_main, m_filter, m_filterValue); })) {
        // A failed read shows an empty list rather than the previous rows, which may belong to
        // another filter.
        m_rows.clear();
    }
    showRows(current);
}

void TFormContChe::showRows(std::int64_t current)
{
    if (m_filterFailed)
        m_rows.clear();
    // Filling the list ends a new cheque in progress; from here on the fields follow a grid row
    // again.
    m_new = false;
    // Filling the grid moves its current row. Blocking the signals keeps the row handler from
    // asking about unsaved changes midway; showCheque is called directly below instead.
    const QSignalBlocker block(m_grid);
    std::vector<QStringList> cells;
    // Stays at 0 when the id is not listed, for example when a cheque just saved does not match
    // the filter. With ids 7, 9 and 12, asking for 9 gives row 1 and asking for 10 gives row 0.
    int at = 0;
    for (const cheques::Cheque& c : m_rows) {
        if (c.id == current)
            at = int(cells.size());
        cells.push_back(cellsOf(c));
    }
    m_grid->showRows(cells);
    if (m_rows.empty()) {
        clearFields();
    } else {
        m_grid->setCurrentRow(at);
        showCheque(at);
    }
}

void TFormContChe::showCheque(int index)
{
    m_new = false;
    // The index is not checked here: callers pass a row of the grid, which was filled from m_rows.
    const cheques::Cheque& c = m_rows[size_t(index)];
    m_banco->setText(wholeText(c.banco));
    m_conta->setText(wholeText(c.conta));
    m_cheque->setText(wholeText(c.cheque));
    m_emitente->setText(c.nomeEmitente);
    m_vencimento->setText(dayText(c.vencimento));
    m_baixa->setText(dayText(c.baixa));
    m_valor->setText(c.valor.format(2));
    m_juros->setText(c.juros.format(2));
    // Has to follow the setText calls, so that the stored cheque is the state later edits are
    // compared with.
    changesSaved();
}

void TFormContChe::clearFields()
{
    for (QLineEdit* e : {m_banco, m_conta, m_cheque, m_emitente, m_vencimento, m_baixa, m_valor, m_juros})
        e->clear();
    changesSaved();
}

void TFormContChe::novo()
{
    if (!mayReplaceShown())
        return;
    {
        // Clearing the selection must not run the row handler, which could put a stored cheque
        // back into the fields.
        const QSignalBlocker block(m_grid);
        m_grid->clearSelection();
    }
    clearFields();
    // The grid may still have a current row after its selection is cleared. This flag makes
    // current() return null, without which cadastro would write the new cheque over that row.
    m_new = true;
    m_banco->setFocus();
}

bool TFormContChe::readFields(cheques::Cheque& into)
{
    // The && chain stops at the first refused field, so one message appears at a time, in the
    // order of the form. The fields before it have already been written to `into`, so on false the
    // caller must discard that object.
    return readWhole(this, m_banco, QStringLiteral("Banco"), into.banco)
           && readWhole(this, m_conta, QStringLiteral("Conta"), into.conta)
           && readWhole(this, m_cheque, QStringLiteral("Cheque"), into.cheque)
           && readText(m_emitente, QStringLiteral("Emitente"), cheques::kIssuerLength, into.nomeEmitente)
           && readDate(m_vencimento, QStringLiteral("O Vencimento"), into.vencimento)
           && readDate(m_baixa, QStringLiteral("A Baixa"), into.baixa)
           && readRequired(m_valor, QStringLiteral("Valor"), into.valor)
           && readNumber(m_juros, QStringLiteral("Juros"), into.juros);
}

void TFormContChe::cadastro()
{
    const cheques::Cheque* shown = current();
    // Edits a copy, so a refused field leaves m_rows untouched. Starting from the stored cheque
    // also keeps what the form has no field for: customer code, invoice, issue date, register and
    // terminal.
    cheques::Cheque edited = shown ? *shown : cheques::Cheque{};
    if (!readFields(edited))
        return;
    // Zero is accepted for both amounts. The amount is tested first, so if both are negative the
    // focus goes to Valor.
    if (edited.valor < Currency() || edited.juros < Currency()) {
        refuse(edited.valor < Currency() ? m_valor : m_juros, QStringLiteral("O valor do cheque não pode ser negativo."));
        return;
    }
    // An update keeps this id; an insert replaces it with the one just created, so reload can find
    // the cheque in either case.
    std::int64_t id = edited.id;
    const bool ok = guarded(QStringLiteral("Não foi possível gravar o cheque."), [&] {
        // The row is written only now, so a cheque started and abandoned leaves nothing behind.
        if (shown) {
            // A false result means the row no longer exists. Throwing turns it into a failure that
            // guarded reports, and the function then returns before reload, leaving the typed
            // values on screen.
            if (!cheques::update(m_main, edited))
                throw std::runtime_error("O cheque não está mais no cadastro.");
        } else {
            id = cheques::insert(m_main, edited);
        }
    });
    if (!ok)
        return;
    reload(id);
}

void TFormContChe::excluirCheque()
{
    const cheques::Cheque* shown = current();
    if (shown && AskDefaultNo(QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("ATENÇÃO"), this)) {
        // Copied out of the row, so the deletion does not depend on a pointer into m_rows.
        const std::int64_t id = shown->id;
        guarded(QStringLiteral("Não foi possível excluir o cheque."), [&] { cheques::remove(m_main, id); });
    }
    reload();
}

void TFormContChe::excluirBaixados()
{
    // removeSettled receives the connection and no filter, so the deletion is not limited to the
    // cheques listed in the grid.
    if (AskDefaultNo(QStringLiteral("Deseja Excluir os cheques baixados ?"), QStringLiteral("ATENÇÃO"), this))
        guarded(QStringLiteral("Não foi possível excluir os cheques baixados."), [&] { cheques::removeSettled(m_main); });
    reload();
}

void TFormContChe::imprimir()
{
    guarded(QStringLiteral("Não foi possível imprimir o relatório de cheques."), [&] {
        // Prints the rows already in m_rows, so the report follows the filter in force and leaves
        // out edits not yet saved.
        std::unique_ptr<report::Report> r = chequereport::layout(readCompany(m_main), m_rows);
        report::previewReport(*r, this,
                              {report::ExportFormat::Pdf, report::ExportFormat::Xlsx, report::ExportFormat::Rtf,
                               report::ExportFormat::Html, report::ExportFormat::Text});
    });
}
