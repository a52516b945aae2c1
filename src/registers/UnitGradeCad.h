#pragma once

#include "registers/GridSheetDialog.h"

#include <QString>

namespace fb {
class Connection;
}

// "Cadastar Grade": the stock of every size and colour of a product, whose
// titles may be renamed and added to. The stock figures are never written.
class TFormGradeCad : public GridSheetDialog {
    Q_OBJECT
public:
    // Closing writes the titles to the product. Database errors are shown.
    static void run(const QString& code, fb::Connection& main, QWidget* parent);

private:
    TFormGradeCad(const QString& code, fb::Connection& main, QWidget* parent);
};
