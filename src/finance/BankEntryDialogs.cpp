/*
 * One dialog class adds, changes or deletes a bank book entry; the kind fixed at construction
 * picks the captions, the live fields and the write that runs. The constructor builds the fields
 * and, unless the entry is new, fills them from the stored one, then the confirm button dispatches
 * to the matching write method. Adding and changing share readEntry(), which turns the field texts
 * into an entry or refuses them. The writes set m_wrote, and run() hands that flag to the opener
 * as its result.
 */
#include "finance/BankEntryDialogs.h"

#include "finance/BankBook.h"
#include "finance/UnitCadBan.h"
#include "kit/FieldRules.h"
#include "kit/UpperCaseEdit.h"
#include "kit/uMensagem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Look {
    const char* name;
    QString title;
    QString caption;
};

// Delete just breaks out of the switch, so the return after it serves that kind and the function
// has a value to return on every path.
Look lookOf(BankEntryDialog::Kind kind)
{
    switch (kind) {
    case BankEntryDialog::Kind::Add:
        return {"TFormEntradax", QStringLiteral("INCLUIR LANCAMENTO"), QStringLiteral(".: Incluir Lançamento :.")};
    case BankEntryDialog::Kind::Change:
        return {"TFormAlterarx", QStringLiteral("ALTERAR LANCAMENTO"), QStringLiteral(".: Alteração de Lançamento :.")};
    case BankEntryDialog::Kind::Delete:
        break;
    }
    return {"TFormExcluirx", QStringLiteral("EXCLUIR LANCAMENTO"), QStringLiteral(".: Exclusão de Lançamento :.")};
}

const QString kWriteFailure = QStringLiteral("|     Erro no Preenchimento....     |");

} // namespace

bool BankEntryDialog::run(Kind kind, fb::Connection& main, int conta, qint64 entryId, QWidget* parent)
{
    BankEntryDialog dialog(kind, main, conta, entryId, QDate::currentDate(), parent);
    // m_loaded is set only once the entry has been found, so a missing entry ends here without
    // showing the dialog. The opener gets false, the same answer as for a dialog closed without
    // writing.
    if (kind != Kind::Add && !dialog.loaded())
        return false;
    dialog.exec();
    // The result of exec() is ignored on purpose of the Add kind: several entries may be written
    // and the dialog then closed with "VOLTAR", which is a reject, yet something was written.
    return dialog.wrote();
}

BankEntryDialog::BankEntryDialog(Kind kind, fb::Connection& main, int conta, qint64 entryId, const QDate& today,
                                 QWidget* parent)
    : HouseDialog(lookOf(kind).title, parent), m_kind(kind), m_db(main), m_conta(conta), m_entryId(entryId)
{
    const Look look = lookOf(kind);
    setObjectName(QString::fromLatin1(look.name));
    setWindowTitle(look.caption);
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(16, 12, 16, 12);
    auto* grid = new QGridLayout;
    m_data = named(new QLineEdit(content()), "EditData");
    makeDateField(m_data);
    // Today's date is the starting value for a new entry; for the other kinds load() replaces it
    // with the stored date.
    m_data->setText(today.toString(QStringLiteral("dd/MM/yyyy")));
    m_historico = named(new QLineEdit(content()), "EditHistorico");
    makeTextField(m_historico, bankbook::kHistoryLength);
    makeUpperCase(m_historico);
    m_tipo = named(new QLineEdit(QStringLiteral("D"), content()), "EditTipo");
    // Kept as typed; leaving it makes it "D" or "C" (see kindLeft).
    makeUpperCase(m_tipo);
    m_codigo = named(new QLineEdit(QStringLiteral("0"), content()), "EditCodigo");
    fieldrules::makeDigitsField(m_codigo);
    makeUpperCase(m_codigo);
    m_ver = houseButton("BtVer", QStringLiteral("Ver"), QStringLiteral("Escolher o código no cadastro (F2)"));
    m_valor = named(new QLineEdit(QStringLiteral("0"), content()), "EditValor");
    for (QLineEdit* e : {m_tipo, m_codigo, m_valor})
        e->setMaximumWidth(140);

    addRow(grid, 0, 0, QStringLiteral("Data"), m_data);
    addRow(grid, 1, 0, QStringLiteral("Historico"), m_historico, 2);
    addRow(grid, 2, 0, QStringLiteral("Tipo (D/C)"), m_tipo);
    // When deleting, the code row is never put in the grid. The code field is already a child of
    // content(), so it has to be hidden or it would show outside the layout.
    if (kind != Kind::Delete) {
        addRow(grid, 3, 0, QStringLiteral("Cod Desp/Cred"), m_codigo);
        grid->addWidget(m_ver, 3, 2, Qt::AlignLeft);
    } else {
        m_codigo->hide();
        m_ver->hide();
    }
    addRow(grid, 4, 0, QStringLiteral("Valor"), m_valor);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    m_voltar = houseButton("BtVoltar", QStringLiteral("VOLTAR"), QStringLiteral("Fechar sem gravar (Esc)"));
    m_confirmar = houseButton("BtConfirmar", QStringLiteral("CONFIRMAR"), QStringLiteral("Gravar o lançamento (F3)"));
    buttons->addStretch();
    buttons->addWidget(m_voltar);
    buttons->addWidget(m_confirmar);
    layout->addLayout(buttons);
    pressedBy(m_confirmar, QKeySequence(Qt::Key_F3));
    pressedBy(m_ver, QKeySequence(Qt::Key_F2));

    // A deletion shows the entry in disabled fields, so the tab order holds just the two buttons
    // and no change tracking is set up.
    if (kind == Kind::Delete) {
        for (QLineEdit* e : {m_data, m_historico, m_tipo, m_valor})
            e->setEnabled(false);
        chainTabOrder({m_confirmar, m_voltar});
    } else {
        chainTabOrder({m_data, m_historico, m_tipo, m_codigo, m_ver, m_valor, m_confirmar, m_voltar});
        // Enter walks date, history, kind, code and value to "CONFIRMAR"; "Ver" is reached by Tab.
        connect(m_codigo, &QLineEdit::returnPressed, m_valor, [this] { m_valor->setFocus(Qt::TabFocusReason); });
        whenLeft(m_tipo, [this] { kindLeft(); }, LeftTiming::AtOnce);
        trackChanges({m_data, m_historico, m_tipo, m_codigo, m_valor});
    }
    connect(m_ver, &QPushButton::clicked, this, &BankEntryDialog::pickCode);
    connect(m_voltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirmar, &QPushButton::clicked, this, &BankEntryDialog::confirm);
    // Runs after the tracking above is in place; load() ends with changesSaved(), so the values it
    // fills in become the unchanged state.
    if (kind != Kind::Add)
        load();
    resize(520, 300);
}

// The disabled fields of a deletion cannot take the focus, so it goes to the confirm button;
// otherwise the date is selected, ready to be typed over.
void BankEntryDialog::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    if (m_kind == Kind::Delete) {
        m_confirmar->setFocus();
    } else {
        m_data->setFocus();
        m_data->selectAll();
    }
}

void BankEntryDialog::load()
{
    guarded(QStringLiteral("Não foi possível ler o lançamento."), [&] {
        const std::optional<bankbook::Entry> e = bankbook::entryById(m_db, m_entryId);
        if (!e)
            return;
        m_loaded = true;
        m_data->setText(e->data.toString(QStringLiteral("dd/MM/yyyy")));
        // Cut to the same limit the field was given in the constructor, so a longer stored text is
        // shown, and saved by a change, at that length.
        m_historico->setText(e->historico.left(bankbook::kHistoryLength));
        m_tipo->setText(e->isDebit() ? QStringLiteral("D") : QStringLiteral("C"));
        // An entry without a code shows an empty field, not the "0" a new entry starts with.
        m_codigo->setText(e->desp ? QString::number(*e->desp) : QString());
        m_valor->setText(e->amount().format(2));
    });
    changesSaved();
}

void BankEntryDialog::kindLeft()
{
    m_tipo->setText(bankbook::kindOf(m_tipo->text()));
}

// The number already typed is passed to the picker, or nullopt when the text is empty or not an
// int: "12" gives 12, "" gives nullopt. If nothing is picked the field keeps its text. Either way
// it gets the focus back with its text selected, so the next key replaces it.
void BankEntryDialog::pickCode()
{
    bool ok = false;
    const int typed = m_codigo->text().trimmed().toInt(&ok);
    const std::optional<int> picked = TFormDespesas::run(m_db, this, ok ? std::optional(typed) : std::nullopt);
    if (picked)
        m_codigo->setText(QString::number(*picked));
    m_codigo->setFocus();
    m_codigo->selectAll();
}

void BankEntryDialog::confirm()
{
    switch (m_kind) {
    case Kind::Add:
        add();
        break;
    case Kind::Change:
        change();
        break;
    case Kind::Delete:
        remove();
        break;
    }
}

std::optional<bankbook::Entry> BankEntryDialog::readEntry()
{
    // Normalised again here, so entryFrom gets the letter from kindOf even when m_tipo still has
    // the focus and its leaving handler has not run.
    kindLeft();
    const bankbook::EntryRead read = bankbook::entryFrom(
        {m_data->text(), m_historico->text(), m_tipo->text(), m_codigo->text(), m_valor->text()}, m_conta);
    if (!read.entry) {
        // Finds the widget for the refused field. A refusal about anything but date, history or
        // code points at the value.
        QLineEdit* at = read.field == bankbook::EntryField::Data        ? m_data
                        : read.field == bankbook::EntryField::Historico ? m_historico
                        : read.field == bankbook::EntryField::Codigo    ? m_codigo
                                                                        : m_valor;
        refuse(at, read.refusal);
    }
    return read.entry;
}

void BankEntryDialog::add()
{
    const std::optional<bankbook::Entry> entry = readEntry();
    if (!entry)
        return;
    // After a failed write the fields keep their texts, so the user can try again without
    // retyping.
    if (!guarded(kWriteFailure, [&] { bankbook::addEntry(m_db, *entry); }))
        return;
    m_wrote = true;
    // Ready for the next entry of the same day.
    m_historico->clear();
    // Code and value go back to their starting "0", while date and kind stay as they were for the
    // next entry. changesSaved() then makes this state the unchanged one.
    m_codigo->setText(QStringLiteral("0"));
    m_valor->setText(QStringLiteral("0"));
    changesSaved();
    m_data->setFocus();
    m_data->selectAll();
}

void BankEntryDialog::change()
{
    const std::optional<bankbook::Entry> entry = readEntry();
    if (!entry)
        return;
    bankbook::Entry e = *entry;
    // The fields carry no id, so the one given by the opener is put in before the update.
    e.id = m_entryId;
    // Two results are kept apart: guarded() tells whether the write ran without error, and found
    // whether there was still an entry to change.
    bool found = false;
    if (!guarded(kWriteFailure, [&] { found = bankbook::changeEntry(m_db, e); }))
        return;
    if (!found) {
        refuse(nullptr, QStringLiteral("Este lançamento foi excluído em outro terminal."));
        // Closes with m_wrote still false, so run() reports that nothing was written.
        reject();
        return;
    }
    m_wrote = true;
    changesSaved();
    accept();
}

// The dialog closes whatever happens: after a "no", after a failed delete and after a successful
// one. Only m_wrote tells the opener which it was.
void BankEntryDialog::remove()
{
    if (AskDefaultNo(QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("ATENÇÃO"), this))
        m_wrote = guarded(kWriteFailure, [&] { bankbook::removeEntry(m_db, m_entryId); });
    accept();
}
