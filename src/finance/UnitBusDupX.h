#pragma once

#include "finance/Payables.h"
#include "finance/TitleSearchDialog.h"

#include <QString>

#include <optional>
#include <vector>

struct WindowContext;

// "Localiza Duplicatas" of the payables: finds titles by part of their number,
// by supplier code or by part of the stored supplier name, open, paid or all,
// in issue-date order, and hands back the number of the title on the grid's
// current row when it closes, by whatever means. Nothing when the list was empty.
std::optional<QString> pickPayable(const WindowContext& ctx, QWidget* parent);

class TFormBusDupX : public TitleSearchDialog {
    Q_OBJECT
public:
    TFormBusDupX(const WindowContext& ctx, QWidget* parent = nullptr);

    void Filtrar() override;

private:
    void showRows(const std::vector<payables::Title>& rows);

    const WindowContext& m_ctx;
};
