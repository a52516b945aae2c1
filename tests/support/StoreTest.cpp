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
    const auto textOrNull = [](const QString& v) { return v.isEmpty() ? fb::Value() : fb::Value(v); };
    main.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, VALOR1, VALOR2, CUSTO, UNIDADE, "
                                "CODBARRA, ATIVAPROM, ETIQUETA, BALANCA, GRADE, CAIXA, REFERENCIA, CLASSE, GRADECOL, "
                                "GRADEROW) VALUES (:ID, :C, :N, :V, :V1, :V2, :K, :U, :B, 'N', :E, :W, :G, :X, :R, "
                                ":CL, :GC, :GR)"),
                 {{QStringLiteral("ID"), p.id},
                  {QStringLiteral("C"), p.code},
                  {QStringLiteral("N"), p.name.isEmpty() ? QStringLiteral("PRODUTO ") + p.code : p.name},
                  {QStringLiteral("V"), p.price},
                  {QStringLiteral("V1"), p.price1.value_or(p.price)},
                  {QStringLiteral("V2"), p.price2.value_or(p.price)},
                  {QStringLiteral("K"), orNull(p.cost)},
                  {QStringLiteral("U"), p.unit},
                  {QStringLiteral("B"), textOrNull(p.barcode)},
                  {QStringLiteral("E"), p.label},
                  {QStringLiteral("W"), p.weighed},
                  {QStringLiteral("G"), p.grid ? QStringLiteral("S") : QStringLiteral("N")},
                  {QStringLiteral("X"), orNull(p.box)},
                  {QStringLiteral("R"), textOrNull(p.reference)},
                  {QStringLiteral("CL"), p.group ? fb::Value(*p.group) : fb::Value()},
                  {QStringLiteral("GC"), textOrNull(p.gridColumns)},
                  {QStringLiteral("GR"), textOrNull(p.gridRows)}});
}

void StoreTest::customer(const CustomerSeed& c)
{
    const auto orNull = [](const QString& v) { return v.isEmpty() ? fb::Value() : fb::Value(v); };
    main.execute(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, ENDERECO, FONE, BLOQUEADO, LIMITE, PONTOS, "
                                "ULTCOMPRA) VALUES (:ID, :C, :N, :E, :F, :B, :L, :P, :U)"),
                 {{QStringLiteral("ID"), c.id},
                  {QStringLiteral("C"), c.code},
                  {QStringLiteral("N"), c.name.isEmpty() ? QStringLiteral("CLIENTE %1").arg(c.code) : c.name},
                  {QStringLiteral("E"), orNull(c.address)},
                  {QStringLiteral("F"), orNull(c.phone)},
                  {QStringLiteral("B"), c.blocked ? QStringLiteral("S") : QStringLiteral("N")},
                  {QStringLiteral("L"), c.limit ? fb::Value(*c.limit) : fb::Value()},
                  {QStringLiteral("P"), c.points ? fb::Value(*c.points) : fb::Value()},
                  {QStringLiteral("U"), c.lastPurchase ? fb::Value(*c.lastPurchase) : fb::Value()}});
}

void StoreTest::paymentForm(const PaymentFormSeed& f)
{
    main.execute(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (:ID, :CD, :N, :BX)"),
                 {{QStringLiteral("ID"), f.id},
                  {QStringLiteral("CD"), f.code},
                  {QStringLiteral("N"), f.name},
                  {QStringLiteral("BX"), f.settles ? fb::Value(*f.settles ? QStringLiteral("S") : QStringLiteral("N"))
                                                   : fb::Value()}});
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
