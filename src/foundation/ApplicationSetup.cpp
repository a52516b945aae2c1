#include "foundation/ApplicationSetup.h"

#include "platform/widgets/EnterAsTab.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QStyleFactory>

static void initAssets()
{
    Q_INIT_RESOURCE(assets);
}

void SetUpApplication(QApplication& app)
{
    initAssets();
    app.setApplicationName(QStringLiteral("Vendiro 26"));
    app.setApplicationDisplayName(QStringLiteral("Vendiro 26"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // One font whatever the desktop: layouts are sized for it.
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFile style(QStringLiteral(":/style/sapphire-kamri.qss"));
    if (style.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(style.readAll()));
    else
        qWarning("Estilo Sapphire Kamri não carregado; seguindo com o estilo padrão.");
    InstallEnterAsTab(&app);
}
