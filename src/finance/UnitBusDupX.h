#pragma once

#include "finance/Payables.h"
#include "foundation/HouseDialog.h"

#include <QString>

#include <optional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
struct WindowContext;

// "Localiza Duplicatas" of the payables: finds titles by part of their number,
// by supplier code or by part of the stored supplier name, open, paid or all,
// in issue-date order, and hands back the number of the title on the grid's
// current row when it closes, by whatever means. Nothing when the list was empty.
std::optional<QString> pickPayable(const WindowContext& ctx, QWidget* parent);

class TFormBusDupX : public HouseDialog {
    Q_OBJECT
public:
    TFormBusDupX(const WindowContext& ctx, QWidget* parent = nullptr);

    // "Filtrar": the titles the text, the filter kind and the status ask for.
    void Filtrar();
    std::optional<QString> picked() const;
    int rowCount() const { return int(m_rows.size()); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows(std::vector<payables::Title> rows);

    const WindowContext& m_ctx;
    std::vector<payables::Title> m_rows;
    QLineEdit* Edit1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QGroupBox* RadioGroup2 = nullptr;
    QButtonGroup* m_filterType = nullptr;
    QButtonGroup* m_status = nullptr;
    QPushButton* m_filtrar = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* m_model = nullptr;
};
