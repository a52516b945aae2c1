#include "support/StoreTest.h"

#include "foundation/AppPaths.h"
#include "foundation/CupomIni.h"
#include "foundation/UnitVisao.h"
#include "foundation/WindowRegistry.h"
#include "platform/text/Cp1252.h"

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
}

StoreTest::~StoreTest()
{
    apppaths::setBaseFolder(m_previousBase);
}

void StoreTest::product(const ProductSeed& p)
{
    const auto orNull = [](const std::optional<Currency>& v) { return v ? fb::Value(*v) : fb::Value(); };
    main.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, VALOR1, VALOR2, CUSTO, UNIDADE, "
                                "CODBARRA, ATIVAPROM, ETIQUETA, BALANCA, GRADE, CAIXA) VALUES (:ID, :C, :N, :V, :V1, "
                                ":V2, :K, :U, :B, 'N', :E, :W, 'N', :X)"),
                 {{QStringLiteral("ID"), p.id},
                  {QStringLiteral("C"), p.code},
                  {QStringLiteral("N"), p.name.isEmpty() ? QStringLiteral("PRODUTO ") + p.code : p.name},
                  {QStringLiteral("V"), p.price},
                  {QStringLiteral("V1"), p.price1.value_or(p.price)},
                  {QStringLiteral("V2"), p.price2.value_or(p.price)},
                  {QStringLiteral("K"), orNull(p.cost)},
                  {QStringLiteral("U"), p.unit},
                  {QStringLiteral("B"), p.barcode.isEmpty() ? fb::Value() : fb::Value(p.barcode)},
                  {QStringLiteral("E"), p.label},
                  {QStringLiteral("W"), p.weighed},
                  {QStringLiteral("X"), orNull(p.box)}});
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
