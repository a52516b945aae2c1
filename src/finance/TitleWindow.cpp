/*
 * Makes the fields the title windows share and keeps the bound ones in step with a value the
 * window owns. bind ties a field to a `show` and a `take` function; showValue and showField bring
 * the value to the screen, and takeField carries a changed text back, when the field is left or
 * when takeFields goes through them all. What decides is the text each field last showed, kept in
 * its Bound entry. The field pointers are null until buildTitleFields has run, so binding comes
 * after it.
 */
#include "finance/TitleWindow.h"

#include "kit/FieldRules.h"
#include "kit/UpperCaseEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

// The amount and interest fields are created here but get no place in `grid`: the derived window
// has to lay them out.
void TitleWindow::buildTitleFields(QGridLayout* grid, const Texts& texts)
{
    const auto line = [this](const char* name, int width = 0) {
        auto* e = named(new QLineEdit(content()), name);
        if (width)
            e->setMaximumWidth(width);
        return e;
    };
    m_number = line("Edit1", 170);
    fieldrules::makeTextField(m_number, kTitleNumberLength);
    makeUpperCase(m_number);
    // textEdited comes from the user's editing and not from setText, so showing a value does not
    // mark the number as typed.
    connect(m_number, &QLineEdit::textEdited, this, [this] { m_numberTyped = true; });
    m_search = houseButton("SpeedButton1", QStringLiteral("F9/"), texts.searchHint);
    m_party = line("Edit2", 110);
    m_partySearch = houseButton("SpeedButton2", QStringLiteral("…"), texts.partySearchHint);
    m_partySearch->setMaximumWidth(40);
    m_name = line("Edit3");
    fieldrules::makeTextField(m_name, texts.nameLength);
    makeUpperCase(m_name);
    m_issued = line("MaskEdit1", 120);
    m_due = line("MaskEdit2", 120);
    m_paid = line("MaskEdit3", 120);
    for (QLineEdit* d : {m_issued, m_due, m_paid})
        makeDateField(d);
    m_amount = line("Edit4", 130);
    m_interest = line("Edit5", 130);

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(m_number);
    numberRow->addWidget(m_search);
    numberRow->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Duplicata"), content()), 0, 0);
    grid->addLayout(numberRow, 0, 1, 1, 3);
    auto* partyRow = new QHBoxLayout;
    partyRow->addWidget(m_party);
    partyRow->addWidget(m_partySearch);
    partyRow->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Codigo"), content()), 1, 0);
    grid->addLayout(partyRow, 1, 1, 1, 3);
    addRow(grid, 2, 0, texts.partyCaption, m_name, 5);
    addRow(grid, 3, 0, QStringLiteral("Emissao"), m_issued);
    addRow(grid, 3, 2, QStringLiteral("Vencimento"), m_due);
    addRow(grid, 3, 4, QStringLiteral("Baixa"), m_paid);

    for (QLineEdit* e : {m_number, m_issued, m_due, m_paid})
        e->installEventFilter(this);
}

// On a refusal `into` is left as it was.
bool TitleWindow::readTitleNumber(QString& into)
{
    QString typed;
    if (!readText(m_number, QStringLiteral("Duplicata"), kTitleNumberLength, typed))
        return false;
    into = typed.trimmed();
    return true;
}

bool TitleWindow::readCode(QLineEdit* field, const QString& refusal, std::optional<std::int64_t>& into)
{
    const QString text = field->text().trimmed();
    if (text.isEmpty()) {
        into.reset();
        return true;
    }
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    // The text is parsed as 64 bits and then held to the 32-bit range: 2147483647 is accepted,
    // 2147483648 and -1 are refused, and `into` then keeps its old value.
    if (!ok || v < 0 || v > std::numeric_limits<std::int32_t>::max())
        return refuse(field, refusal);
    into = v;
    return true;
}

bool TitleWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // An empty number with nothing on screen has nothing to look up, and
        // the next stop would be a button a second Enter presses: it stays.
        if (watched == m_number && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && m_number->text().trimmed().isEmpty() && m_party->text().trimmed().isEmpty())
            return true;
        if (key->key() == Qt::Key_Space && (watched == m_issued || watched == m_due || watched == m_paid) &&
            !static_cast<QLineEdit*>(watched)->isReadOnly()) {
            // A bound date that held a text now differs from the one it last showed, so leaving
            // the field takes the empty date into the value.
            static_cast<QLineEdit*>(watched)->clear();
            return true;
        }
    }
    return HouseDialog::eventFilter(watched, event);
}

// The text in the field at this moment is the first one to compare with. The closure finds its
// entry by the field and holds no reference to it, since a later append can move the entries of
// m_bound.
void TitleWindow::bind(QLineEdit* field, std::function<QString()> show, std::function<bool()> take)
{
    m_bound.append({field, std::move(show), std::move(take), field->text()});
    whenLeft(field, [this, field] {
        for (Bound& b : m_bound)
            if (b.field == field)
                takeField(b);
    });
}

void TitleWindow::showValue()
{
    m_numberTyped = false;
    for (Bound& b : m_bound)
        showBound(b);
}

void TitleWindow::showField(QLineEdit* field)
{
    for (Bound& b : m_bound)
        if (b.field == field)
            showBound(b);
}

void TitleWindow::showBound(Bound& b)
{
    const QString text = b.show();
    // Emptied, a date field's cursor goes back to the day, where typing starts.
    if (text.isEmpty())
        b.field->clear();
    else
        b.field->setText(text);
    // Read back from the field because a mask or a length limit can make its text differ from what
    // `show` returned; comparing with the latter would make an untouched field look typed into.
    b.shown = b.field->text();
}

// With "10" shown and "12" typed, an accepted `take` makes "12" the shown text, and leaving the
// field again does nothing. After a refusal "10" stays the shown text, so the next attempt calls
// `take` again.
bool TitleWindow::takeField(Bound& b)
{
    if (b.field->text() == b.shown)
        return true;
    if (!b.take())
        return false;
    b.shown = b.field->text();
    return true;
}

// Goes in the order of binding; what was taken before a refusal stays in the value.
bool TitleWindow::takeFields()
{
    for (Bound& b : m_bound)
        if (!takeField(b))
            return false;
    return true;
}

// Only compares texts, so asking has no effect on the value and shows no refusal.
bool TitleWindow::fieldsTyped() const
{
    for (const Bound& b : m_bound)
        if (b.field->text() != b.shown)
            return true;
    return false;
}
