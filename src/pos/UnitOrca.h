#pragma once

#include "kit/HouseDialog.h"
#include "kit/WindowContext.h"
#include "pos/OrderBilling.h"

#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

// "Arquivo de Orçamentos": the open quotes, billed into the billing screen's
// sale (F7) or deleted (F3). The sale itself is concluded by the billing
// screen's closes; this window only claims the quote and hands its lines and
// parties back.
class TFormOrca : public HouseDialog {
    Q_OBJECT
public:
    struct Input {
        int openCashNumber = 0; // this terminal's open register, 0 when closed
        // The billing screen's sale, read for its last line number only; none: an empty sale.
        const TabPedido* sale = nullptr;
    };
    struct Result {
        // The billed quote: its lines (not yet in the sale) and the screen's fields.
        std::optional<orderbilling::BilledOrder> billed;
    };
    static Result run(const WindowContext& ctx, const Input& input, QWidget* parent);

    TFormOrca(const WindowContext& ctx, const Input& input, QWidget* parent = nullptr);
    const Result& result() const { return m_result; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The list read again, the quote `keep` highlighted when it is still there,
    // else the row at `fallbackRow`.
    void reload(std::int64_t keep = 0, int fallbackRow = 0);
    void rowChanged();
    void bill();
    void deleteQuote();

    const WindowContext& m_ctx;
    Input m_input;
    Result m_result;
    std::vector<orderbilling::OpenQuote> m_quotes;

    QLineEdit* DBEdit4 = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BtFaturar = nullptr;
    QPushButton* BtExcluir = nullptr;
    QPushButton* BtRetornar = nullptr;
};
