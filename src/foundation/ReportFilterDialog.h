#pragma once

#include "foundation/ReportHouse.h"

#include <QDialog>
#include <QString>

class QDate;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace fb {
class Connection;
}

// The parameter window every listing shares: the house frame and heading, an
// optional instruction, the listing's own fields, an optional status line and
// "VOLTAR" / "GERAR RELATÓRIO".
class ReportFilterDialog : public QDialog {
    Q_OBJECT
public:
    // "GERAR RELATÓRIO".
    virtual void gerar() = 0;
    QString statusText() const;

protected:
    struct Texts {
        QString objectName;
        QString caption;     // the window's title
        QString heading;     // the frame's title bar
        QString instruction; // none when empty
        QString generateCaption = QStringLiteral("GERAR RELATÓRIO");
        QString generateName = QStringLiteral("BtGerar");
    };
    ReportFilterDialog(const Texts& texts, QWidget* parent);

    QWidget* content() const { return m_content; }
    // Where the listing adds its fields, in order, above the status line and the buttons.
    QVBoxLayout* fields() const { return m_fields; }
    QPushButton* generateButton() const { return m_gerar; }
    QPushButton* backButton() const { return m_voltar; }

    // A register number with its "..." picker (opening on `terminal`), laid on `row`.
    QLineEdit* addRegisterField(QHBoxLayout* row, const QString& objectName, const QString& pickerName,
                                fb::Connection& db, int terminal);
    // Two calendar pickers on one row, each after its caption.
    struct DateRange {
        QDateEdit* from = nullptr;
        QDateEdit* to = nullptr;
    };
    DateRange addDateRange(const QDate& from, const QDate& to, const QString& fromCaption = QStringLiteral("Período de"),
                           const QString& toCaption = QStringLiteral("a"));
    // Both ends in order, swapped (and shown so) when typed the wrong way round.
    std::pair<QDate, QDate> orderedDates(const DateRange& range) const;

    // How Enter in a field ends: on the generate button, or generating at once.
    enum class EnterEnds { OnGenerate, Generating };
    void setEnterEnds(QLineEdit* field, EnterEnds how);

    void showStatusLine(const QString& resting);
    void setStatus(const QString& text);
    // A warning box, then the field focused with its text selected.
    void warn(const QString& text, QWidget* field);
    // Runs the listing with its button disabled meanwhile, and the status line
    // (when shown) saying what it does.
    HouseRunResult runReport(HouseRun run, const QString& consulting = QString());

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_content = nullptr;
    QVBoxLayout* m_fields = nullptr;
    QLabel* m_status = nullptr;
    QString m_resting;
    QPushButton* m_voltar = nullptr;
    QPushButton* m_gerar = nullptr;
};
