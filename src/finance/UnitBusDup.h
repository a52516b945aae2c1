#pragma once

#include <QString>

#include <optional>
#include <vector>

class QWidget;
struct WindowContext;

// "Localiza Duplicatas": finds receivable titles by part of their number, by
// customer code or by part of the customer's name, open, settled or all, and
// hands back the number (RECARQ.DUPLICATA) of the title on the grid's current
// row when it closes, by whatever means. Nothing when the list was empty.
std::optional<QString> pickReceivable(const WindowContext& ctx, QWidget* parent);

#include "finance/ReceivableLookups.h"
#include "finance/TitleSearchDialog.h"

class TFormBusDup : public TitleSearchDialog {
    Q_OBJECT
public:
    TFormBusDup(const WindowContext& ctx, QWidget* parent = nullptr);

    void Filtrar() override;

private:
    void showRows(std::vector<receivables::Title> rows);

    const WindowContext& m_ctx;
};
