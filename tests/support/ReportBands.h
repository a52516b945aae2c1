#pragma once

#include "platform/report/Document.h"

#include <QString>
#include <QStringList>

namespace testing_support {

// Every band of a laid-out report in page order, its texts joined by "|",
// the page and column headers left out: what a reader sees line by line.
inline QStringList bodyLines(const report::Document& d)
{
    QStringList out;
    for (const report::Page& p : d.pages)
        for (const report::PlacedBand& b : p.bands) {
            if (b.kind == report::BandKind::PageHeader || b.kind == report::BandKind::ColumnHeader)
                continue;
            QStringList texts;
            for (int i = 0; i < b.itemCount; ++i)
                if (p.items[size_t(b.firstItem + i)].kind == report::Item::Kind::Text)
                    texts << p.items[size_t(b.firstItem + i)].text;
            out << texts.join(u'|');
        }
    return out;
}

} // namespace testing_support
