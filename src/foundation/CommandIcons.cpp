/*
 * Builds an icon from the PNGs compiled into the program, one per size, registering the resources
 * on the first call.
 */
#include "foundation/CommandIcons.h"

#include <QFile>

// The resources live in a static library: register them before the first look-up.
static void initCommandIconResources()
{
    Q_INIT_RESOURCE(icons);
}

QIcon commandIcon(const QString& name)
{
    // A function-local static is initialised once, so later calls skip the registration.
    static const bool registered = (initCommandIconResources(), true);
    Q_UNUSED(registered);
    QIcon icon;
    if (name.isEmpty())
        return icon;
    // A size without a file is skipped; one found size is enough.
    for (int size : {16, 22, 32, 48}) {
        const QString path = QStringLiteral(":/icons/%1/%2.png").arg(size).arg(name);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    if (icon.isNull())
        qWarning("Ícone %s não está nos recursos do programa.", qPrintable(name));
    return icon;
}
