#include "foundation/UnitPrincipal.h"

#include "foundation/Login.h"

#include <QLabel>
#include <QStatusBar>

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
    if (Logon) {
        statusBar()->addWidget(new QLabel(QStringLiteral("Banco: ") + Logon->Conecta.database(), this));
        statusBar()->addWidget(new QLabel(QStringLiteral("Local: ") + Logon->ConLocal.database(), this));
    }
}
