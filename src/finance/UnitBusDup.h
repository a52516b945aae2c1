#pragma once

#include <QString>

#include <optional>

class QWidget;
struct WindowContext;

// "Localiza Duplicatas": finds receivable titles by part of their number, by
// customer code or by part of the customer's name, open, settled or all, and
// hands back the number (RECARQ.DUPLICATA) of the title on the grid's current
// row when it closes, by whatever means. Nothing when the list was empty.
std::optional<QString> pickReceivable(const WindowContext& ctx, QWidget* parent);

#include "finance/ReceivableLookups.h"
#include "foundation/HouseDialog.h"

#include <vector>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TFormBusDup : public HouseDialog {
    Q_OBJECT
public:
    TFormBusDup(const WindowContext& ctx, QWidget* parent = nullptr);

    // "Filtrar": the list of what the text, the filter type and the status ask for.
    void Filtrar();
    // The number on the grid's current row; nothing with an empty list.
    std::optional<QString> picked() const;
    int rowCount() const { return int(m_rows.size()); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows(std::vector<receivablelookups::TitleRow> rows);

    const WindowContext& m_ctx;
    std::vector<receivablelookups::TitleRow> m_rows;
    QLineEdit* Edit1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QGroupBox* RadioGroup2 = nullptr;
    QButtonGroup* m_filterType = nullptr;
    QButtonGroup* m_status = nullptr;
    QPushButton* m_filtrar = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* m_model = nullptr;
};
