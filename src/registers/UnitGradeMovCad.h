#pragma once

#include "registers/GridSheetDialog.h"
#include "registers/GridText.h"

#include <QString>

#include <vector>

namespace fb {
class Connection;
}

// "Movimenta Estoque / Grade" for a grid product being registered: its size
// and colour titles (the company default when it has none), which may be
// added, renamed and removed, and a quantity per cell.
class TFormGradeMovCad : public GridSheetDialog {
    Q_OBJECT
public:
    // The quantities typed, all colours of size 1 first; empty when none.
    // Closing writes the titles shown to the product, defaults included, so
    // the product keeps its own copy. A database error is shown and gives no
    // quantities, so no stock is written for titles the product lacks.
    static std::vector<gridtext::Sheet::Quantity> run(const QString& code, fb::Connection& main, QWidget* parent);

private:
    TFormGradeMovCad(const QString& code, fb::Connection& main, QWidget* parent);
};
