#pragma once

// A journey that reads what a listing showed: the preview of a one-page
// report saved as text through its own "Salvar", read against the store.

#include "DesktopKit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace desktop {

class PreviewJourney : public DesktopJourney {
protected:
    // The preview that has the keyboard saved as <base>/<name>.txt; its text,
    // or empty when the save did not happen.
    QString savedPreview(const char* name)
    {
        // A one-page report's page buttons are off: page width, whole page, print, save.
        if (!press("Tab Tab Tab space") || !keyboardIn(QStringLiteral("^Salvar relatório")))
            return QString();
        const QString path = QDir(m_base).filePath(QString::fromLatin1(name) + QStringLiteral(".txt"));
        if (!type(path.toUtf8().constData()) || !press("Return"))
            return QString();
        QFile file(path);
        for (QDeadlineTimer wait(5000); !file.exists() && !wait.hasExpired();)
            QThread::msleep(100);
        QThread::msleep(200); // written whole
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

} // namespace desktop
