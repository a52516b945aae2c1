#pragma once

#include "registers/GridText.h"

#include <QDialog>
#include <QString>

#include <vector>

namespace fb {
class Connection;
}

// "Movimenta Estoque / Grade" for a grid product being registered: its size
// and colour titles (the company default when it has none) and a quantity
// per cell.
class TFormGradeMovCad : public QDialog {
    Q_OBJECT
public:
    // The quantities typed, all colours of size 1 first; empty when none.
    // Closing writes the titles shown to the product, defaults included, so
    // the product keeps its own copy; an error of that write reaches the caller.
    static std::vector<gridtext::Sheet::Quantity> run(const QString& code, fb::Connection& main, QWidget* parent);

private:
    TFormGradeMovCad(const QString& code, fb::Connection& main, QWidget* parent);

    QString m_code;
    fb::Connection& m_main;
    gridtext::Sheet m_sheet;
};
