#pragma once

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The parameter window of the title listings, receivable and payable: on the
// listing base, with the filters these listings share (a period of calendar
// pickers, a code with its "..." search, a payment-form list, titled radio
// choices, the output choice) and the checks they share, each refusal naming
// its field and putting the focus there before any query runs.
class TitleListingForm : public ListingForm {
    Q_OBJECT
protected:
    TitleListingForm(const Texts& texts, const WindowContext& ctx, QWidget* parent);

    // "Data inicial" and "Data final" after their captions, set to `from` and `to`.
    DateRange addPeriod(const QString& fromCaption, const QString& toCaption, const QDate& from, const QDate& to);
    // The period, or the refusal "A data inicial não pode ser maior que a data final." on the start date.
    std::optional<std::pair<QDate, QDate>> checkedPeriod(const DateRange& range);

    // A caption over a code field ("0") with its "..." search beside it, which
    // F2 or the button opens (Space on it); `picked` is the search's code.
    using Search = std::function<std::optional<QString>(QWidget* parent)>;
    QLineEdit* addCodeField(const QString& caption, const char* name, const char* searchName, Search search,
                            const QString& hint = {});
    // The trimmed field as a whole number of 0 or more, or `refusal` shown
    // with the focus on the field and its text selected.
    std::optional<int> wholeNumber(QLineEdit* field, const QString& refusal);

    // A titled box of radio buttons (ids by position), `checked` chosen.
    QButtonGroup* addRadio(const char* name, const QString& title, const QStringList& options, int checked);
    // A caption over a field of up to nine characters holding `text`.
    QLineEdit* addField(const QString& caption, const char* name, const QString& text);
    // A caption over a drop-down list that cannot be typed into.
    QComboBox* addList(const QString& caption, const char* name);

    // Enter in `from` moves the focus to `to`, past what lies between.
    void enterGoes(QWidget* from, QWidget* to);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Searches of the house for the code fields.
    Search customerSearch() const;
    Search supplierSearch() const;

    WindowContext m_ctx;

private:
    QHash<QObject*, QWidget*> m_enterRoad;
};

// Registers `Form` under `className`, opened modally with the context.
template <class Form>
void addListingWindow(const char* className)
{
    windowregistry::add(QString::fromLatin1(className), [](const WindowContext& ctx, QWidget* parent) {
        Form form(ctx, parent);
        form.exec();
    });
}
