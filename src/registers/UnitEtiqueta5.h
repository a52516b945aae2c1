#pragma once

#include "registers/LabelRun.h"

#include <array>

class QCheckBox;

// "Etiquetas com código de barras": the A4 sheet of 15 rows of five labels,
// each filled line giving one row to its product.
class TFormEtiqueta5 : public LabelForm {
    Q_OBJECT
public:
    explicit TFormEtiqueta5(fb::Connection& db, QWidget* parent = nullptr);

    // Line 1 to 15.
    QLineEdit* line(int number) const { return m_lines.at(std::size_t(number - 1)); }

protected:
    std::optional<LabelJob> buildJob() override;
    void showEvent(QShowEvent* event) override;

private:
    void repeatFirst();

    std::array<QLineEdit*, productlabels::kLines> m_lines{};
    QCheckBox* m_noPrice = nullptr;
};
