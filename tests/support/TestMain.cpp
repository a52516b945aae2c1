#include "foundation/ApplicationSetup.h"
#include "orders/ServiceOrderBilling.h"
#include "platform/firebird/Embedded.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    SetUpApplication(app);
    // Tests open their databases through the embedded engine with the program's own configuration.
    QTemporaryDir engineConfig;
    QString error;
    if (!fb::prepareEmbeddedEngine(engineConfig.filePath(QStringLiteral("firebird")), &error)) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // As the program's start does: sales that bill service orders reach them through it.
    registerServiceOrderHook();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
