#include "foundation/UnitPrincipal.h"

#include "foundation/HouseColours.h"
#include "foundation/Login.h"
#include "foundation/Session.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitManSen.h"
#include "foundation/uMensagem.h"

#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

TFormPrincipal::TFormPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormPrincipal"));
    setWindowTitle(QStringLiteral("Vendiro 26"));
    resize(1024, 700);
    auto* center = new QLabel(QStringLiteral("Vendiro 26"), this);
    center->setAlignment(Qt::AlignCenter);
    QFont f = center->font();
    f.setPointSize(28);
    f.setBold(true);
    center->setFont(f);
    setCentralWidget(center);
    try {
        loadHouseColours();
    } catch (const fb::Error& e) {
        ShowMessageDialog(QStringLiteral("Não foi possível ler as cores da empresa.\n") + e.message());
    }
    paintHouseBackground(center, ThemeBackgroundColor);
    auto* tools = addToolBar(QStringLiteral("Sistema"));
    tools->setObjectName(QStringLiteral("BarraSistema"));
    QAction* users = tools->addAction(QStringLiteral("Usuários"));
    users->setObjectName(QStringLiteral("BtUsuarios"));
    connect(users, &QAction::triggered, this, [this] {
        if (!Logon)
            return;
        if (!ConfirmRestrictedOperation(Logon->Conecta, 0, true, this)) {
            ShowMessageDialog(QStringLiteral("Usuario não autorizado"), QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
            return;
        }
        TFormManSen form(Logon->Conecta, this);
        form.exec();
    });

    if (Logon) {
        statusBar()->addWidget(new QLabel(QStringLiteral("Usuário: ") + SessionUser, this));
        statusBar()->addWidget(new QLabel(QStringLiteral("Banco: ") + Logon->Conecta.database(), this));
        statusBar()->addWidget(new QLabel(QStringLiteral("Local: ") + Logon->ConLocal.database(), this));
    }
}
