#include "foundation/AppPaths.h"
#include "foundation/Login.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitTabela.h"
#include "foundation/uMensagem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStyleFactory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    AppPaths::setBaseFolder(AppPaths::resolveBaseFolder(app.arguments()));

    // One copy per computer.
    QLockFile instance(QDir::temp().filePath(QStringLiteral("InstanciaIniciadavendiro26.lock")));
    instance.setStaleLockTime(0);
    if (!instance.tryLock(0)) {
        ShowMessageDialog(QStringLiteral("Você não pode executar outra cópia do aplicativo."),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("1"));
        return 1;
    }

    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFile style(QStringLiteral(":/style/sapphire-kamri.qss"));
    if (style.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(style.readAll()));
    else
        qWarning("Estilo Sapphire Kamri não carregado; seguindo com o estilo padrão.");
    app.setApplicationName(QStringLiteral("Vendiro 26"));
    app.setApplicationDisplayName(QStringLiteral("Vendiro 26"));

    TLogon logon;
    Logon = &logon;
    if (logon.DataModuleCreate() == TLogon::StartResult::Aborted)
        return 0;

    TTabela tabela(logon.Conecta);
    Tabela = &tabela;

    TFormPrincipal principal;
    principal.show();
    return app.exec();
}
