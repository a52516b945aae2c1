#pragma once

#include "kit/HouseDialog.h"
#include "kit/Listing.h"
#include "platform/firebird/Connection.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The parameter window every listing stands on: the house frame and heading,
// an optional instruction, the listing's own fields, an optional status line,
// "GERAR RELATÓRIO" and "VOLTAR", and the one run (listing::run) behind the
// generate button. A listing gives its fields, checks them in gerar() and
// hands runListing() its query and its HouseReport layout.
class ListingForm : public HouseDialog {
    Q_OBJECT
public:
    // "GERAR RELATÓRIO".
    virtual void gerar() = 0;
    QString statusText() const;

    struct Texts {
        QString objectName{};
        QString caption{};     // the window's title
        QString heading{};     // the frame's title bar; the caption in capitals when empty
        QString instruction{}; // none when empty
        QString generateCaption = QStringLiteral("GERAR RELATÓRIO");
        QString generateName = QStringLiteral("BtGerar");
        QString backName = QStringLiteral("BtVoltar");
        QString generateHint{};
        QString backHint{};
        QString note{}; // beside the buttons, none when empty
        // Enter in a field presses "GERAR RELATÓRIO"; otherwise Enter walks the fields.
        bool enterGenerates = true;
    };

protected:
    ListingForm(const Texts& texts, QWidget* parent);

    // Where the listing adds its fields, in order, above the status line and the buttons.
    QVBoxLayout* fields() const { return m_fields; }
    // A grid under fields(), for captions beside their fields.
    QGridLayout* grid();
    QPushButton* generateButton() const { return m_gerar; }
    QPushButton* backButton() const { return m_voltar; }

    // A register number with its "..." picker (opening on `terminal`), laid on `row`.
    QLineEdit* addRegisterField(QHBoxLayout* row, const QString& objectName, const QString& pickerName,
                                fb::Connection& db, int terminal);
    // "Caixa inicial" and "Caixa final", each with its picker, on one row
    // (with `between` between them when given).
    std::pair<QLineEdit*, QLineEdit*> addRegisterRange(fb::Connection& db, int terminal,
                                                       const QString& between = QString());
    // Two calendar pickers on one row, each after its caption.
    struct DateRange {
        QDateEdit* from = nullptr;
        QDateEdit* to = nullptr;
    };
    DateRange addDateRange(const QDate& from, const QDate& to, const QString& fromCaption = QStringLiteral("Período de"),
                           const QString& toCaption = QStringLiteral("a"));
    // Both ends in order, swapped (and shown so) when typed the wrong way round.
    std::pair<QDate, QDate> orderedDates(const DateRange& range) const;

    // A date typed over "  /  /    ", holding `day`.
    QLineEdit* dateField(const char* name, const QDate& day);
    // The period of two date fields, or the refusal `check` gives shown (an
    // emptied date focuses itself, dates out of order focus `outOfOrderFocus`).
    using PeriodCheck = std::optional<QString> (*)(const std::optional<QDate>&, const std::optional<QDate>&);
    std::optional<std::pair<QDate, QDate>> readPeriod(QLineEdit* from, QLineEdit* to, QWidget* outOfOrderFocus,
                                                      PeriodCheck check);
    // One date; an emptied one is refused with `missing`.
    std::optional<QDate> readDay(QLineEdit* field, const QString& missing);

    // A drop-down list of choices (each with its text and code), each item carrying its code.
    template <class Choice>
    QComboBox* choiceList(const char* name, const std::vector<Choice>& choices)
    {
        auto* list = named(new QComboBox(content()), name);
        for (const Choice& c : choices)
            list->addItem(c.text, c.code);
        list->setCurrentIndex(0);
        return list;
    }
    static int chosenCode(const QComboBox* list);

    // How Enter in a field ends: on the generate button, or generating at once.
    enum class EnterEnds { OnGenerate, Generating };
    void setEnterEnds(QLineEdit* field, EnterEnds how);

    void showStatusLine(const QString& resting);
    void setStatus(const QString& text);
    // A warning box, then the field focused with its text selected.
    void warn(const QString& text, QWidget* field);

    // Runs the listing's query on a connection of its own to the database of
    // `source`; the status line (when shown) says `consulting`, then that the
    // report is being prepared, then rests again.
    template <class Rows>
    listing::Outcome runListing(listing::Run<Rows> run, const fb::Connection& source, const QString& consulting = {})
    {
        const bool status = statusShown();
        if (status) {
            setStatus(consulting);
            run.preparing = [this] { setStatus(QStringLiteral("Preparando o relatório...")); };
        }
        const QPointer<QWidget> before = focusWidget();
        const listing::Outcome outcome = listing::run(run, source.settings(), m_gerar, this);
        if (status)
            setStatus(m_resting);
        focusAfterRun(outcome, before);
        return outcome;
    }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool statusShown() const;
    // The first field Tab reaches, none when the listing has no field.
    QWidget* firstField() const;
    // After a message (nothing found, a failure) or a wait given up: the
    // first field, where the next try starts; after the report: where the
    // focus was before the run, which the button turned off may have lost;
    // after a missing record: the field its message focused.
    void focusAfterRun(listing::Outcome outcome, QWidget* before);

    QVBoxLayout* m_fields = nullptr;
    QGridLayout* m_grid = nullptr;
    QLabel* m_status = nullptr;
    QString m_resting;
    QPushButton* m_voltar = nullptr;
    QPushButton* m_gerar = nullptr;
};

// The name the cash listings first knew the base by.
using ReportFilterDialog = ListingForm;
