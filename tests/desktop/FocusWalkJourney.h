#pragma once

// A journey that walks a window round by Tab and sees the focus at each stop
// on the screen, as a keyboard user does.

#include "PreviewJourney.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QList>
#include <QRect>
#include <QThread>

namespace desktop {

class FocusWalkJourney : public PreviewJourney {
protected:
    // The focus mark once the screen has settled on one other than `before`
    // (two pictures in a row alike); `before` again when the focus stayed
    // where it was.
    QRect markAfter(const QRect& before)
    {
        // A picture of this process's own: journeys of the other shards walk their windows at the same time.
        static const QByteArray name = "69-tab-" + QByteArray::number(QCoreApplication::applicationPid());
        // By the clock, not by a count of pictures: a loaded machine paints late.
        QRect last = markOf(QImage(picture(name.constData())));
        const QDeadlineTimer stayed(400);
        for (QDeadlineTimer wait(5000); !wait.hasExpired();) {
            QThread::msleep(80);
            const QRect now = markOf(QImage(picture(name.constData())));
            if (now == last && !now.isEmpty() && (now != before || stayed.hasExpired()))
                return now;
            last = now;
        }
        return last;
    }
    // Where the focus shows on the screen: the box of the pixels in the house's
    // focus colours (the yellow border of buttons, dates and grids, the pale
    // yellow of a field, a list or a box being typed in).
    static QRect markOf(const QImage& image)
    {
        const QImage shot = image.convertToFormat(QImage::Format_RGB32);
        QRect box;
        for (int y = 0; y < shot.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = line[x] & 0xFFFFFF;
                if (p == 0xFFC107 || p == 0xFFFDE7)
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    // Tab from the focus round the window and back to it: `stops` controls,
    // each showing the focus in a place of its own, none of them a trap; a
    // date is one stop, left by one Tab.
    ::testing::AssertionResult tabWalk(int stops)
    {
        const QRect start = markAfter(QRect());
        if (start.isEmpty())
            return failed(QStringLiteral("the focus does not show where the window opens"));
        QList<QRect> seen{start};
        QRect at = start;
        for (int i = 0; i <= stops; ++i) {
            if (auto r = press("Tab"); !r)
                return r;
            const QRect next = markAfter(at);
            if (next.isEmpty())
                return failed(QStringLiteral("stop %1 shows no focus").arg(seen.size() + 1));
            if (next == at)
                return failed(QStringLiteral("Tab left the focus at stop %1 (a date walking its pieces?)").arg(seen.size()));
            if (next == start) {
                if (seen.size() == stops)
                    return ::testing::AssertionSuccess();
                return failed(QStringLiteral("Tab came round after %1 stops, not %2").arg(seen.size()).arg(stops));
            }
            if (seen.contains(next))
                return failed(QStringLiteral("Tab circles without coming back to the start"));
            seen << next;
            at = next;
        }
        return failed(QStringLiteral("Tab never came back to the start"));
    }
};

} // namespace desktop
