#include "support/StoreTest.h"

#include "kit/UnitVisao.h"
#include "kit/WindowRegistry.h"
#include "platform/text/Cp1252.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "store/ProductNameIndex.h"

#include <QDir>
#include <QFile>

namespace testing_support {

StoreTest::StoreTest()
    : main(settingsFor(copyMainDatabase(dir.file(QStringLiteral("main.fdb"))))),
      local(settingsFor(copyLocalDatabase(dir.file(QStringLiteral("local.fdb"))))),
      m_previousBase(apppaths::baseFolder())
{
    apppaths::setBaseFolder(dir.file(QStringLiteral("loja")));
    QDir().mkpath(apppaths::settingsFolder());
    if (const auto company = readCompany(main))
        session.company = *company;
    // As in the program, which reads them at sign-in, the product names are
    // held before a window searches them; products added later come in through
    // the change log. Tests of the time before they are held drop them first.
    productnames::load(main);
}

StoreTest::~StoreTest()
{
    productnames::forgetAll();
    apppaths::setBaseFolder(m_previousBase);
}

void StoreTest::writeCupom(const QMap<int, QString>& lines)
{
    QByteArray data;
    for (int i = 0; i < cupomini::LineCount; ++i)
        data += encodeCp1252(lines.value(i)) + "\r\n";
    QFile f(QDir(apppaths::settingsFolder()).filePath(QStringLiteral("Cupom.INI")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

void StoreTest::captureViewer()
{
    watcher.handle(QStringLiteral("FormVisao"), [this](QWidget* w) {
        auto* viewer = static_cast<TFormVisao*>(w);
        viewed << viewer->lines();
        viewer->reject();
    });
}

bool StoreTest::openWindow(const QString& className, QWidget* parent)
{
    return windowregistry::open(className, context, parent);
}

} // namespace testing_support
