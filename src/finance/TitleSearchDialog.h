#pragma once

#include "kit/HouseDialog.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class RowGrid;

// The title searches of receivables and payables ("Localiza Duplicatas"): a
// text, its kind and the status to filter by, the titles found in a grid, and
// the number of the title on the grid's current row handed back when the
// window closes, by whatever means.
class TitleSearchDialog : public HouseDialog {
    Q_OBJECT
public:
    // "Filtrar": the list of what the text, the filter kind and the status ask for.
    virtual void Filtrar() = 0;
    // The number on the grid's current row; nothing with an empty list.
    std::optional<QString> picked() const;
    int rowCount() const { return int(m_numbers.size()); }

protected:
    struct Shape {
        const char* objectName;
        QStringList kinds;   // "| Tipo de Filtro |" choices
        int textLength;      // of the search text
        QStringList headers; // of the grid's columns
        int stretch;         // the column that takes the width left
        QSize size;
    };
    TitleSearchDialog(const Shape& shape, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The rows found: each title's number and its cells, the columns of
    // `rightAligned` to the right; the first row chosen.
    void showRows(const QStringList& numbers, const QList<QStringList>& cells, const QList<int>& rightAligned);
    // The search text, trimmed; one longer than what it is compared with is refused naming the field.
    bool readSearchText(QString& into);

    QLineEdit* Edit1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QGroupBox* RadioGroup2 = nullptr;
    QButtonGroup* m_filterType = nullptr;
    QButtonGroup* m_status = nullptr;
    QPushButton* m_filtrar = nullptr;
    RowGrid* DBGrid1 = nullptr;
    QStandardItemModel* m_model = nullptr;

private:
    int m_textLength = 0;
    QStringList m_numbers;
};
