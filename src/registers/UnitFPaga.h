#pragma once

#include "kit/RegisterWindow.h"

namespace fb {
class Connection;
}

// ":: Formas de Pagamentos ::": one payment form edited in three fields beside
// the list of all of them and the notes on the reserved codes. The code box is
// the form's code, shown in two digits; 01 and 02 are the system's own.
class TFormFPaga : public RegisterWindow {
    Q_OBJECT
public:
    static void run(fb::Connection& main, QWidget* parent);

    explicit TFormFPaga(fb::Connection& main, QWidget* parent = nullptr);

protected:
    void refreshed() override;
    void saved() override { m_saved = true; }

private:
    void backToCode(bool selectAll);

    bool m_saved = false;
};

void registerPaymentFormWindows();
