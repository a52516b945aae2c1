#pragma once

#include "registers/PriceTitles.h"

#include <QDialog>

#include <array>
#include <optional>

namespace fb {
class Connection;
}
class QLineEdit;

// The names of the three price tables, as the store calls them.
class TFormTitTab : public QDialog {
    Q_OBJECT
public:
    // The titles stored, or nothing when the dialog was closed without
    // confirming (then nothing is written). A read error is shown and the
    // dialog does not open; a write error is shown and the dialog stays.
    static std::optional<pricetitles::Titles> run(fb::Connection& main, QWidget* parent);

private:
    TFormTitTab(fb::Connection& main, QWidget* parent);
    void confirm();

    fb::Connection& m_main;
    std::array<QLineEdit*, 3> m_edits{};
    std::optional<pricetitles::Titles> m_stored;
};

// The ribbon's "Titulo da tabela de venda".
void registerPriceTitleWindows();
