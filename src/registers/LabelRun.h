#pragma once

#include "kit/HouseDialog.h"
#include "registers/ProductLabels.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace fb {
class Connection;
}
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// What a label run hands to the preview: the records, and the template file
// to read (or a design of the form's own), with the form's barcode rule.
struct LabelJob {
    labels::Records records;
    QString templateFile;                  // looked up at every run
    std::optional<labels::Template> design; // when the form carries its own
    productlabels::BarcodeVariant variant = productlabels::BarcodeVariant::TypeOnly;
};

// The house frame of the six label forms: title and subtitle, "GERAR
// ETIQUETAS" (the default button: Enter in a field presses it) and "VOLTAR",
// and the run they share.
class LabelForm : public HouseDialog {
    Q_OBJECT
public:
    LabelForm(fb::Connection& db, const QString& caption, const QString& title, const QString& subtitle,
              QWidget* parent);

    QPushButton* generateButton() const { return m_generate; }
    // True once a preview was shown (the forms that close after it have closed).
    bool previewed() const { return m_previewed; }

    // The words of the forms that write their messages without accents.
    void setPlainWords(bool plain) { m_plain = plain; }
    // After the preview: close (most forms) or stay for another run.
    void setStaysOpen(bool stays) { m_staysOpen = stays; }

protected:
    // The form's part of a run: read, check, build the job; nothing to end the
    // run quietly (a message was shown). Errors thrown become the run's failure.
    virtual std::optional<LabelJob> buildJob() = 0;

    // Steps common to all forms: button off, hourglass, progress to 0; the
    // job; the template; the preview; a failure shown as "Não foi possível
    // gerar as etiquetas." and its reason; button and cursor back.
    void generate();

    // Shows "Serão geradas N etiquetas. Deseja continuar?" above the limit;
    // false when the user declined.
    bool confirmCount(std::int64_t labels);
    void setProgress(std::size_t done, std::size_t total);
    void information(const QString& message, QWidget* focus = nullptr);

    // A code field with its "..." product pick beside it, in `row` of `grid`.
    QLineEdit* addCodeField(QGridLayout* grid, int row, int column, const QString& caption, const char* name,
                            const char* buttonName, bool upperCase);
    QProgressBar* addProgressBar();
    // The first code field holding more than a product's code: told, naming
    // the field, with the focus put there; false when every code fits.
    bool refusedCode();

    void showEvent(QShowEvent* event) override;

    QVBoxLayout* body() const { return m_body; }
    fb::Connection& db() const { return m_db; }

private:
    fb::Connection& m_db;
    QList<std::pair<QLineEdit*, QString>> m_codeFields; // with their captions
    QVBoxLayout* m_body = nullptr;
    QPushButton* m_generate = nullptr;
    QPushButton* m_back = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_plain = false;
    bool m_staysOpen = false;
    bool m_previewed = false;
};

// The ribbon's six label buttons.
void registerLabelWindows();
