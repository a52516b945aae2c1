#pragma once

#include <QString>

#include <cstdint>

// What a close tells the billing screen once it is gone: the screen resets
// itself from this, the close never touches it.
struct CloseResult {
    bool concluded = false; // a sale was written and the current sale emptied
    std::int64_t nota = 0;  // the concluded sale's number
    QString customerName;   // the customer the sale was made to, as the close found it
};

namespace pos {
// What a refused supervisor confirmation says, on the item cancel and wherever the till asks one.
inline const QString kSupervisorRefusal = QStringLiteral("Não autorizado");
} // namespace pos
