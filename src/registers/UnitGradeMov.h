#pragma once

#include "registers/GridSheetDialog.h"
#include "registers/GridText.h"

#include <QString>

#include <vector>

namespace fb {
class Connection;
}

// "Movimenta Estoque / Grade": how many pieces of each size and colour a line
// or a movement concerns. Sizes and colours may be added and renamed.
class TFormGradeMov : public GridSheetDialog {
    Q_OBJECT
public:
    // The quantities typed, all colours of size 1 first; empty when none.
    // There is no cancel: the close box gives what was typed. Closing writes
    // the titles shown to the product, so sizes and colours added here exist
    // for the lines that use them. A database error is shown and gives nothing.
    static std::vector<gridtext::Sheet::Quantity> run(const QString& code, fb::Connection& main, QWidget* parent);

private:
    TFormGradeMov(const QString& code, fb::Connection& main, QWidget* parent);
};
