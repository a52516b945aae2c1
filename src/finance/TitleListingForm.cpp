/*
 * Adds to ListingForm the input rows that title listings are built from: periods, digit fields,
 * codes with a search button, radio groups and lists. The rows built here are appended to fields()
 * as they are added, so the order of the calls is the order in the layout. checkedPeriod and
 * wholeNumber read the input back, and on a refusal they warn at the field and return nothing, so
 * the caller can stop. customerSearch and supplierSearch make the functions that addCodeField
 * takes, while enterGoes and eventFilter together move the focus on Enter.
 */
#include "finance/TitleListingForm.h"

#include "kit/ChoiceBox.h"
#include "kit/FieldRules.h"
#include "kit/RegisterPicker.h"
#include "kit/UnitBusca.h"
#include "kit/UnitBuscaFor.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TitleListingForm::TitleListingForm(const Texts& texts, const WindowContext& ctx, QWidget* parent)
    : ListingForm(texts, parent), m_ctx(ctx)
{
}

ListingForm::DateRange TitleListingForm::addPeriod(const QString& fromCaption, const QString& toCaption,
                                                   const QDate& from, const QDate& to)
{
    return addDateRange(from, to, fromCaption, toCaption);
}

std::optional<std::pair<QDate, QDate>> TitleListingForm::checkedPeriod(const DateRange& range)
{
    const QDate from = range.from->date();
    const QDate to = range.to->date();
    // Equal dates pass and mean a period of one day.
    if (from > to) {
        warn(QStringLiteral("A data inicial não pode ser maior que a data final."), range.from);
        return std::nullopt;
    }
    return std::pair{from, to};
}

QLineEdit* TitleListingForm::addCodeField(const QString& caption, const char* name, const char* searchName,
                                          Search search, const QString& hint)
{
    auto* label = new QLabel(caption, content());
    auto* field = named(new QLineEdit(QStringLiteral("0"), content()), name);
    fieldrules::makeDigitsField(field);
    field->setToolTip(hint);
    label->setBuddy(field);
    auto* button = named(new QToolButton(content()), searchName);
    button->setText(QStringLiteral("..."));
    // Adapts a search that returns text to a picker that wants a number. ok stays false when
    // nothing was picked, so a cancelled search and a text that is no number both come out as
    // nothing, while " 7 " gives 7. The search is moved into the lambda because the button may
    // call it long after this method has returned.
    registerpicker::attach(field, button, [search = std::move(search)](QWidget* parent) -> std::optional<int> {
        const std::optional<QString> picked = search(parent);
        bool ok = false;
        const int code = picked ? picked->trimmed().toInt(&ok) : 0;
        return ok ? std::optional<int>(code) : std::nullopt;
    });
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(button);
    fields()->addWidget(label);
    fields()->addLayout(row);
    return field;
}

std::optional<int> TitleListingForm::wholeNumber(QLineEdit* field, const QString& refusal)
{
    bool ok = false;
    const int n = field->text().trimmed().toInt(&ok);
    // An emptied field fails toInt and is refused too; it does not count as 0.
    if (!ok || n < 0) {
        warn(refusal, field);
        return std::nullopt;
    }
    return n;
}

QButtonGroup* TitleListingForm::addRadio(const char* name, const QString& title, const QStringList& options,
                                         int checked)
{
    auto* box = named(new QGroupBox(title, content()), name);
    auto* layout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < options.size(); ++i) {
        auto* b = new QRadioButton(options[i], box);
        b->setObjectName(QString::fromLatin1(name) + QString::number(i));
        // The button's id is its index in `options`, so the group's checkedId() gives the position
        // of the choice. The same index ends the object name.
        group->addButton(b, i);
        layout->addWidget(b);
    }
    layout->addStretch(1);
    // `checked` must be an index of `options`, since button() returns null for an unknown id.
    group->button(checked)->setChecked(true);
    choiceGroup(group);
    fields()->addWidget(box);
    return group;
}

QLineEdit* TitleListingForm::addField(const QString& caption, const char* name, const QString& text)
{
    auto* label = new QLabel(caption, content());
    auto* field = named(new QLineEdit(text, content()), name);
    fieldrules::makeDigitsField(field);
    label->setBuddy(field);
    fields()->addWidget(label);
    fields()->addWidget(field);
    return field;
}

QComboBox* TitleListingForm::addList(const QString& caption, const char* name)
{
    auto* label = new QLabel(caption, content());
    auto* list = named(new QComboBox(content()), name);
    label->setBuddy(list);
    fields()->addWidget(label);
    fields()->addWidget(list);
    return list;
}

void TitleListingForm::enterGoes(QWidget* from, QWidget* to)
{
    // Each source has one target: a second call for the same widget replaces the first.
    m_enterRoad.insert(from, to);
    from->installEventFilter(this);
}

bool TitleListingForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad; both must be tested.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_enterRoad.contains(watched)) {
            // With the Tab reason a line edit selects its text on focus, so typing replaces the
            // old value.
            m_enterRoad.value(watched)->setFocus(Qt::TabFocusReason);
            // Returning true consumes the key, so neither the field nor its parents act on Enter
            // as well.
            return true;
        }
    }
    return ListingForm::eventFilter(watched, event);
}

TitleListingForm::Search TitleListingForm::customerSearch() const
{
    // The lambda holds the connection's address and not the form, so the connection must outlive
    // every use of the search.
    fb::Connection* db = &m_ctx.main;
    return [db](QWidget* parent) { return TFormBusca::pick(*db, parent); };
}

TitleListingForm::Search TitleListingForm::supplierSearch() const
{
    fb::Connection* db = &m_ctx.main;
    return [db](QWidget* parent) { return TFormBuscaFor::pick(*db, parent); };
}
