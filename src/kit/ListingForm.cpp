/*
 * Builds the parameter window on which listings stand, reads and checks what is typed there, and
 * decides where the keyboard focus goes before and after a run. The constructor lays out an empty
 * column for fields above the status line and buttons; a derived listing then fills that column
 * through the add helpers, so fields are created after the buttons, and showEvent() rearranges the
 * Tab order to match. A click or a chosen Enter key reaches the listing's gerar(), which can read
 * its dates through readPeriod(), readDay() or orderedDates(). The runListing() template in the
 * header ties the rest together: it drives setStatus() around the run and ends in focusAfterRun().
 */
#include "kit/ListingForm.h"

#include "kit/FieldRules.h"
#include "kit/RegisterPicker.h"
#include "kit/uMensagem.h"
#include "platform/widgets/FormControls.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Name of the dynamic property that carries a field's EnterEnds value from setEnterEnds() to
// eventFilter(); both must use this same key.
const char* kEnterEnds = "listingEnterEnds";

} // namespace

ListingForm::ListingForm(const Texts& texts, QWidget* parent)
    : HouseDialog(texts.heading.isEmpty() ? texts.caption.toUpper() : texts.heading, parent)
{
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);

    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    if (!texts.instruction.isEmpty()) {
        auto* instruction = new QLabel(texts.instruction, content());
        instruction->setObjectName(QStringLiteral("LabelInstrucao"));
        layout->addWidget(instruction);
    }
    // Stays empty here and keeps its place in the window: whatever is added later still lands
    // between the instruction and the status line, and the stretch below it takes up the spare
    // height.
    m_fields = new QVBoxLayout;
    m_fields->setSpacing(8);
    layout->addLayout(m_fields);
    layout->addStretch(1);

    m_status = new QLabel(content());
    m_status->setObjectName(QStringLiteral("LabelStatus"));
    m_status->hide();
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    if (!texts.note.isEmpty()) {
        auto* note = new QLabel(texts.note, content());
        note->setObjectName(QStringLiteral("LabelAviso"));
        buttons->addWidget(note, 1);
    } else {
        buttons->addStretch(1);
    }
    m_gerar = houseButton(texts.generateName.toLatin1().constData(), texts.generateCaption, texts.generateHint);
    m_voltar = houseButton(texts.backName.toLatin1().constData(), QStringLiteral("VOLTAR"), texts.backHint);
    m_gerar->setDefault(texts.enterGenerates);
    for (QPushButton* b : {m_gerar, m_voltar}) {
        b->setMinimumHeight(34);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // gerar() is pure virtual, so it is called through a lambda at click time, when the derived
    // listing is fully built.
    connect(m_gerar, &QPushButton::clicked, this, [this] { gerar(); });
    connect(m_voltar, &QPushButton::clicked, this, &QDialog::reject);
}

QGridLayout* ListingForm::grid()
{
    // Made on first use, so the grid sits in fields() at the point of the first call; rows put in
    // it later stay above anything added to fields() since.
    if (!m_grid) {
        m_grid = new QGridLayout;
        m_grid->setHorizontalSpacing(8);
        m_grid->setVerticalSpacing(8);
        m_fields->addLayout(m_grid);
    }
    return m_grid;
}

QLineEdit* ListingForm::addRegisterField(QHBoxLayout* row, const QString& objectName, const QString& pickerName,
                                         fb::Connection& db, int terminal)
{
    QLineEdit* field = formcontrols::digitsField(objectName, QStringLiteral("0"), content());
    auto* pick = new QToolButton(content());
    pick->setObjectName(pickerName);
    pick->setText(QStringLiteral("..."));
    registerpicker::attach(field, pick, registerpicker::verCaixa(db, terminal));
    row->addWidget(field, 1);
    row->addWidget(pick);
    return field;
}

std::pair<QLineEdit*, QLineEdit*> ListingForm::addRegisterRange(fb::Connection& db, int terminal,
                                                                const QString& between)
{
    // The row has no parent until addLayout() hands it to m_fields; the widgets belong to
    // content() from the start.
    auto* row = new QHBoxLayout;
    const auto end = [&](const QString& caption, const QString& name, const QString& pickerName) {
        auto* label = new QLabel(caption, content());
        row->addWidget(label);
        QLineEdit* field = addRegisterField(row, name, pickerName, db, terminal);
        label->setBuddy(field);
        return field;
    };
    QLineEdit* from = end(QStringLiteral("Caixa inicial"), QStringLiteral("EditCaixaInicial"),
                          QStringLiteral("BtCaixaInicial"));
    if (!between.isEmpty())
        row->addWidget(new QLabel(between, content()));
    QLineEdit* to = end(QStringLiteral("Caixa final"), QStringLiteral("EditCaixaFinal"), QStringLiteral("BtCaixaFinal"));
    m_fields->addLayout(row);
    return {from, to};
}

ListingForm::DateRange ListingForm::addDateRange(const QDate& from, const QDate& to, const QString& fromCaption,
                                                 const QString& toCaption)
{
    const auto picker = [this](const QString& name, const QDate& date, const QString& called) {
        auto* d = new QDateEdit(date, content());
        d->setObjectName(name);
        d->setAccessibleName(called);
        d->setCalendarPopup(true);
        fieldrules::makeDateEntry(d);
        return d;
    };
    const auto caption = [this](const QString& text, const QString& name, QWidget* buddy) {
        auto* l = new QLabel(text, content());
        l->setObjectName(name);
        l->setBuddy(buddy);
        return l;
    };
    // The pickers come before their captions because each caption needs its buddy. Braced
    // initialisation runs left to right, so the initial date is created first and precedes the
    // final one in the default Tab order.
    DateRange range{picker(QStringLiteral("DataInicial"), from, QStringLiteral("Data inicial")),
                    picker(QStringLiteral("DataFinal"), to, QStringLiteral("Data final"))};
    auto* row = new QHBoxLayout;
    row->addWidget(caption(fromCaption, QStringLiteral("LabelPeriodo"), range.from));
    row->addWidget(range.from, 1);
    row->addWidget(caption(toCaption, QStringLiteral("LabelA"), range.to));
    row->addWidget(range.to, 1);
    m_fields->addLayout(row);
    return range;
}

std::pair<QDate, QDate> ListingForm::orderedDates(const DateRange& range) const
{
    QDate from = range.from->date();
    QDate to = range.to->date();
    // Typed as 20/05 to 03/05, the pickers are rewritten to 03/05 and 20/05 and that pair is
    // returned; equal dates are left alone as a one-day period.
    if (to < from) {
        std::swap(from, to);
        range.from->setDate(from);
        range.to->setDate(to);
    }
    return {from, to};
}

QLineEdit* ListingForm::dateField(const char* name, const QDate& day)
{
    auto* f = named(new QLineEdit(content()), name);
    makeDateField(f);
    f->setText(day.toString(QStringLiteral("dd/MM/yyyy")));
    f->setMinimumWidth(110);
    return f;
}

std::optional<QDate> ListingForm::readDay(QLineEdit* field, const QString& missing)
{
    std::optional<QDate> day;
    if (!readDate(field, QStringLiteral("A data"), day))
        return std::nullopt;
    // readDate() succeeded but gave no day: that case is refused here with the listing's own
    // sentence, while a failed read returns above without a second refusal.
    if (!day) {
        refuse(field, missing);
        return std::nullopt;
    }
    return day;
}

std::optional<std::pair<QDate, QDate>> ListingForm::readPeriod(QLineEdit* from, QLineEdit* to,
                                                             QWidget* outOfOrderFocus, PeriodCheck check)
{
    std::optional<QDate> a, b;
    // The final date is not read when the initial one fails, so one attempt refuses one field at
    // most.
    if (!readDate(from, QStringLiteral("A data inicial"), a) || !readDate(to, QStringLiteral("A data final"), b))
        return std::nullopt;
    // `check` must refuse whenever either date is absent, because both are dereferenced once it
    // passes. With both absent the focus goes to `from`; with only the final one absent, to `to`;
    // with both present, to `outOfOrderFocus`.
    if (const auto refusal = check(a, b)) {
        refuse(!a || !b ? (a ? to : from) : outOfOrderFocus, *refusal);
        return std::nullopt;
    }
    return std::pair{*a, *b};
}

int ListingForm::chosenCode(const QComboBox* list)
{
    // With nothing selected the result is 0, which a caller cannot tell from an item whose own
    // code is 0.
    return list->currentIndex() < 0 ? 0 : list->currentData().toInt();
}

void ListingForm::setEnterEnds(QLineEdit* field, EnterEnds how)
{
    // Calling this again for the same field just replaces the choice: Qt does not install the same
    // filter twice on one object.
    field->setProperty(kEnterEnds, int(how));
    field->installEventFilter(this);
}

bool ListingForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const QVariant how = watched->property(kEnterEnds);
        const int key = static_cast<QKeyEvent*>(event)->key();
        // A widget without the property yields an invalid QVariant, so its Enter passes on
        // untouched. Both the main Return key and the keypad's Enter count.
        if (how.isValid() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (EnterEnds(how.toInt()) == EnterEnds::Generating)
                gerar();
            else
                m_gerar->setFocus();
            // The key is consumed here; passed on, it could also press the dialog's default button
            // and start a second run.
            return true;
        }
    }
    return HouseDialog::eventFilter(watched, event);
}

void ListingForm::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    // The buttons are made before the listing adds its fields, so by creation
    // order Tab (and Enter) from the last field would wrap round to "VOLTAR":
    // the operator who walks the fields with Enter must end on the button that
    // generates, with "VOLTAR" after it.
    QWidget* const first = firstField();
    QWidget* last = nullptr;
    // Walks the whole focus ring once, starting after "VOLTAR", and keeps the last widget Tab
    // could stop on. Disabled fields count too, unlike in firstField(), so one enabled later still
    // comes before the buttons. With fields A and B the order becomes A, B, generate, "VOLTAR",
    // and showing the window again gives the same result.
    for (QWidget* w = m_voltar->nextInFocusChain(); w != m_voltar; w = w->nextInFocusChain())
        if (w != m_gerar && isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this))
            last = w;
    if (last)
        setTabOrder(last, m_gerar);
    setTabOrder(m_gerar, m_voltar);
    // The window opens on its first field unless the listing chose another.
    QWidget* focus = focusWidget();
    // Focus resting on either button does not count as the listing's choice. The Tab reason makes
    // a line edit without an input mask select its text, as if the operator had tabbed into it.
    if (first && (!focus || focus == m_gerar || focus == m_voltar))
        first->setFocus(Qt::TabFocusReason);
}

QWidget* ListingForm::firstField() const
{
    for (QWidget* w = m_voltar->nextInFocusChain(); w != m_voltar; w = w->nextInFocusChain()) {
        // Skips what cannot take typing now: the generate button, widgets outside this window, and
        // those that are hidden, disabled or not reached by Tab.
        if (w == m_gerar || !isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(this)
            || !w->isEnabled())
            continue;
        // Of a set of choices, Tab stops on the one chosen.
        if (auto* choice = qobject_cast<QRadioButton*>(w); choice && !choice->isChecked() && choice->autoExclusive())
            for (QRadioButton* other : choice->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (other->isChecked())
                    return other;
        // Also reached for an unchecked radio button when none of its siblings is checked, so a
        // set with no choice made still gets the focus.
        return w;
    }
    return nullptr;
}

void ListingForm::focusAfterRun(listing::Outcome outcome, QWidget* before)
{
    // A missing record's message has put the focus on its field already.
    if (!isVisible() || outcome == listing::Outcome::Missing)
        return;
    // `before` is null when its widget was destroyed during the run, as runListing() holds it in a
    // QPointer; the first field then stands in for it.
    QWidget* to = outcome == listing::Outcome::Shown && before && isAncestorOf(before) && before->isEnabled()
                      ? before
                      : firstField();
    if (!to)
        return;
    to->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(to))
        edit->selectAll();
}

void ListingForm::showStatusLine(const QString& resting)
{
    // Kept because runListing() puts this text back once the run ends.
    m_resting = resting;
    m_status->setText(resting);
    m_status->show();
}

bool ListingForm::statusShown() const
{
    // Asks for the label's own hidden flag; isVisible() would also be false whenever the window
    // itself is not on screen.
    return !m_status->isHidden();
}

QString ListingForm::statusText() const
{
    return m_status->text();
}

void ListingForm::setStatus(const QString& text)
{
    m_status->setText(text);
    // Paints at once instead of waiting for the event loop, since the report layout that follows
    // "Preparando o relatório..." occupies this same thread.
    m_status->repaint();
}

void ListingForm::warn(const QString& text, QWidget* field)
{
    ShowMessageDialog(text, QStringLiteral("Atenção"), QStringLiteral("1"), this);
    // `field` must not be null. Its text is selected so that the next typing replaces the refused
    // value.
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}
