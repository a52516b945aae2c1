#pragma once

#include "pos/OverlayPanel.h"

#include <QString>

#include <optional>
#include <vector>

namespace fb {
struct ConnectionSettings;
}
class BackgroundSearch;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pos {

struct PriceLookupRow;

// "CONSULTA DE PRECOS" over the billing screen: prices by code, name or barcode
// as they are typed. The statements may each read the whole catalogue, so they
// run on a thread of their own; the grid takes the answer to the text last typed.
class PriceLookupPanel : public OverlayPanel {
    Q_OBJECT
public:
    // `settings`: where the look-up connects; read when the first look-up runs.
    PriceLookupPanel(const fb::ConnectionSettings& settings, QWidget* parent);

    // Empty field and grid, the first page asked, the panel centred over `over` with the focus in the field.
    void open(QWidget* over);
    // "Fechar": an answer still coming is for nobody.
    void close();
    // Prices of the field's text not shown yet.
    bool pending() const { return m_awaited != 0; }
    // No answer is taken any more (the screen is closing).
    void stop() { m_stopped = true; }

signals:
    // The panel was closed by its own buttons.
    void closed();

private:
    void textChanged(const QString& text);
    void answered(int ticket, const std::vector<PriceLookupRow>& rows, const std::optional<QString>& error);

    const fb::ConnectionSettings& m_settings;
    QLineEdit* m_text = nullptr;  // Edit7
    QTableWidget* m_grid = nullptr; // DBGrid1
    QLabel* m_error = nullptr;    // Label6Erro
    QPushButton* m_close = nullptr; // BtFechar6
    BackgroundSearch* m_search = nullptr;
    int m_ticket = 0;
    int m_awaited = 0; // 0: the grid shows what the field holds, or the panel is closed
    bool m_stopped = false;
};

} // namespace pos
