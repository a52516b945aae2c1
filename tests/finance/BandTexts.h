#pragma once

#include "platform/report/Document.h"

#include <QStringList>

namespace testing_support {

// The texts of every band of one kind as first printed (repeats at a page's
// top left out), each band's texts joined by "|", in printing order.
inline QStringList bandTexts(const report::Document& d, report::BandKind kind)
{
    QStringList out;
    for (const report::Page& p : d.pages)
        for (const report::PlacedBand& b : p.bands) {
            if (b.kind != kind || b.repeated)
                continue;
            QStringList texts;
            for (int i = b.firstItem; i < b.firstItem + b.itemCount; ++i)
                if (p.items[size_t(i)].kind == report::Item::Kind::Text)
                    texts << p.items[size_t(i)].text;
            out << texts.join(u'|');
        }
    return out;
}

} // namespace testing_support
