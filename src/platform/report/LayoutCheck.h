#pragma once

#include "platform/report/Document.h"

#include <QStringList>

namespace report {

// Texts of a laid-out report that a reader would not read whole: a text wider
// than its place (cut at its edge), a wrapped text longer than its place, or
// two texts of a band closer than `minimumGap` pixels (run together). Each
// finding names the page, the band and the texts, with the widths measured.
QStringList layoutFaults(const Document& document, double minimumGap = 2);

} // namespace report
