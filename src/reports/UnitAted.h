#pragma once

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"

class QComboBox;
class QLineEdit;

// "Atendimento por vendedor": the registers, the terminal and the attendant
// whose sales the 38-column attendance text shows in the viewer.
class TFormAten : public ListingForm {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    explicit TFormAten(const WindowContext& ctx, QWidget* parent = nullptr);

    void gerar() override;

private:
    WindowContext m_ctx;
    QLineEdit* m_first = nullptr;
    QLineEdit* m_last = nullptr;
    QLineEdit* m_terminal = nullptr;
    QComboBox* m_attendant = nullptr;
};
