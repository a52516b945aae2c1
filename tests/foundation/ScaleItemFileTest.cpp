/*
 * Checks the product file exported for a scale, on two levels. The ScaleItemExport tests store
 * products and groups, press the button of TFormCargaBal and look at the written file and the
 * messages shown; the ScaleItemLine cases call scaleitemfile::build directly for the code and
 * price fields of one record. On both levels a product with an unusable code or price is left out.
 * The export tests write below the program's base folder, which the fixture moves into the test's
 * own folder and puts back afterwards.
 */
#include "foundation/UnitCargaBal.h"
#include "store/AppPaths.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

using namespace testing_support;

namespace {

// A file that cannot be opened reads as "<missing>" and not as empty, so the check of an empty
// group can tell an empty file from one never written.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString goldenPath(const char* name)
{
    // The golden folder is looked for beside this source file, not in the working directory.
    return QFileInfo(testing_support::sourceFile(__FILE__)).dir().filePath(QStringLiteral("golden/") + QString::fromLatin1(name));
}

class ScaleItemExport : public StoreTest {
protected:
    // A base folder of its own, whose name the messages show and a test blocks.
    ScaleItemExport()
    {
        // The base folder is set outside the fixture and outlives it, so the old value is kept for
        // the destructor; otherwise later tests would go on using this test's folder.
        m_previousBase = apppaths::baseFolder();
        apppaths::setBaseFolder(dir.file(QStringLiteral("Mirtuso")));
        QDir().mkpath(apppaths::baseFolder());
    }
    ~ScaleItemExport() override { apppaths::setBaseFolder(m_previousBase); }

    // The price as given, a missing one included.
    void product(int id, const QString& code, const QString& name, const fb::Value& price, int group = 1)
    {
        // A null price is stored as null, which is another case than a price of zero. CLASSE holds
        // the CODIGO of the product's group.
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, CLASSE) VALUES (:ID, :C, :N, :V, :G)"),
                   {{QStringLiteral("ID"), id},
                    {QStringLiteral("C"), code},
                    {QStringLiteral("N"), name},
                    {QStringLiteral("V"), price},
                    {QStringLiteral("G"), group}});
    }

    void group(int code, const QString& name)
    {
        db.execute(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (:ID, :C, :N)"),
                   {{QStringLiteral("ID"), code}, {QStringLiteral("C"), code}, {QStringLiteral("N"), name}});
    }

    // Chooses the group entry and presses "&Imprimir"; returns the messages shown.
    QStringList exportGroup(int index)
    {
        // Ignoring the form keeps it out of what the watcher records. The watcher is not reset
        // here, so a test that exports several times has to look at the last message.
        TFormCargaBal form(db);
        watcher.ignore(&form);
        form.show();
        form.findChild<QComboBox*>(QStringLiteral("ComboGrupo"))->setCurrentIndex(index);
        form.findChild<QPushButton*>(QStringLiteral("BtImprimir"))->click();
        return watcher.messages();
    }

    fb::Connection& db = main;
    QString m_previousBase;
};

// Products 7 to 10 are the ones left out: 10.000,00 and -1,00 are the two refused prices, the code
// of seven digits and A12 the two refused codes. The missing price of product 3 is in neither
// count.
TEST_F(ScaleItemExport, AllProductsGiveTheGoldenFileAndTheLeftOutAreCounted)
{
    product(1, QStringLiteral("000123"), QStringLiteral("ARROZ"), Currency::fromCents(1250));
    product(2, QStringLiteral("0045"), QStringLiteral("FEIJÃO CARIOCA 1KG"), Currency::fromCents(899));
    product(3, QStringLiteral("000200"), QStringLiteral("AÇÚCAR REFINADO 1KG"), fb::Value::null());
    product(4, QStringLiteral("000300"), QStringLiteral("QUEIJO MINAS FRESCAL PECA INTEIRA ESPECI"),
            Currency::fromCents(999999));
    product(5, QStringLiteral("000400"), QStringLiteral("SAL GROSSO"), *Currency::parse(QStringLiteral("3,455")));
    // A line break inside a name would cut the record in two if it reached the file as it is.
    product(6, QStringLiteral("000500"), QStringLiteral("LINHA\r\nQUEBRADA"), Currency::fromUnits(1));
    product(7, QStringLiteral("000301"), QStringLiteral("PICANHA PECA"), Currency::fromUnits(10000));
    product(8, QStringLiteral("000302"), QStringLiteral("ESTORNO"), Currency::fromUnits(-1));
    product(9, QStringLiteral("1234567"), QStringLiteral("CODIGO LONGO"), Currency::fromUnits(2));
    product(10, QStringLiteral("A12"), QStringLiteral("CODIGO COM LETRA"), Currency::fromUnits(2));

    const QStringList messages = exportGroup(0);

    EXPECT_EQ(readAll(TFormCargaBal::filePath()), readAll(goldenPath("TXTITEM.TXT")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Arquivo gravador - %1\n"
                                          "2 produto(s) não exportado(s): preço negativo ou acima de 9.999,99.\n"
                                          "2 produto(s) não exportado(s): código que não é um número de até 6 dígitos.")
                                          .arg(QDir::toNativeSeparators(dir.file(QStringLiteral("Mirtuso/TXTITEM.TXT"))))))
        << messages[0].toStdString();
}

TEST_F(ScaleItemExport, OneGroupExportsOnlyItsProductsAndAnEmptyGroupAnEmptyFile)
{
    group(12, QStringLiteral("BEBIDAS"));
    group(100000, QStringLiteral("GRANDE"));
    group(3, QStringLiteral("VAZIO"));
    product(1, QStringLiteral("000001"), QStringLiteral("SUCO"), Currency::fromUnits(5), 12);
    product(2, QStringLiteral("000002"), QStringLiteral("ARROZ"), Currency::fromUnits(9), 1);
    product(3, QStringLiteral("000003"), QStringLiteral("AGUA"), Currency::fromUnits(2), 100000);

    TFormCargaBal form(db);
    auto* groups = form.findChild<QComboBox*>(QStringLiteral("ComboGrupo"));
    ASSERT_EQ(groups->count(), 4);
    EXPECT_EQ(groups->itemText(0), QStringLiteral("00000  -  TODOS"));
    EXPECT_EQ(groups->itemText(1), QStringLiteral("00003  -  VAZIO"));
    EXPECT_EQ(groups->itemText(2), QStringLiteral("00012  -  BEBIDAS"));
    EXPECT_EQ(groups->itemText(3), QStringLiteral("100000  -  GRANDE"));

    exportGroup(2);
    // These 20 characters are 01030, the code 000001, the price in cents 000500 and 010. The size
    // is that of a file with one product, so ARROZ of group 1 is not in it.
    EXPECT_EQ(readAll(TFormCargaBal::filePath()).left(20), QByteArray("01030000001000500010"));
    EXPECT_EQ(readAll(TFormCargaBal::filePath()).size(), 273);

    // A code of six digits picks its own group, not the one its first five digits name.
    exportGroup(3);
    EXPECT_EQ(readAll(TFormCargaBal::filePath()).left(20), QByteArray("01030000003000200010"));
    EXPECT_EQ(readAll(TFormCargaBal::filePath()).size(), 273);

    const QStringList messages = exportGroup(1);
    // An empty group still writes: the record left by the export before it must be gone, and the
    // success message is shown all the same.
    EXPECT_EQ(readAll(TFormCargaBal::filePath()), QByteArray());
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains(QStringLiteral("Arquivo gravador - "))) << messages.last().toStdString();
}

TEST_F(ScaleItemExport, AFileThatCannotBeWrittenIsReportedAndNeverAsWritten)
{
    // The fixture has already made the folder, and rmdir removes it only while it is empty, so no
    // export may run before this point.
    product(1, QStringLiteral("000001"), QStringLiteral("SUCO"), Currency::fromUnits(5));
    // The base folder's name is taken by a plain file.
    QDir(dir.path()).rmdir(QStringLiteral("Mirtuso"));
    QFile blocker(dir.file(QStringLiteral("Mirtuso")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const QStringList messages = exportGroup(0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Não foi possível gravar o arquivo"))) << messages[0].toStdString();
    EXPECT_FALSE(messages[0].contains(QStringLiteral("Arquivo gravador")));
}

struct LineCase {
    const char* code;
    const char* price; // empty: no price
    const char* start; // first 20 characters, or empty when the product is left out
    scaleitemfile::LeftOut leftOut;
};

class ScaleItemLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScaleItemLine, CodeAndPriceFields)
{
    const LineCase& c = GetParam();
    const QString priceText = QString::fromUtf8(c.price);
    // An empty text becomes nullopt, a product without a price; such a product is exported with
    // 000000 and not left out.
    const std::optional<Currency> price = priceText.isEmpty() ? std::nullopt : Currency::parse(priceText);
    const scaleitemfile::Line line = scaleitemfile::build(QString::fromUtf8(c.code), price, QStringLiteral("X"));
    EXPECT_EQ(line.leftOut, c.leftOut);
    if (c.leftOut == scaleitemfile::LeftOut::None) {
        EXPECT_EQ(line.text.left(20), QString::fromUtf8(c.start));
        EXPECT_EQ(line.text.size(), scaleitemfile::kLineLength);
    } else {
        EXPECT_TRUE(line.text.isEmpty());
    }
}

// The price is rounded to cents before the limit is applied: 9999,994 becomes 999999 and fits the
// six digits, 9999,995 becomes 10.000,00 and is refused, 0,005 becomes 000001. The code loses its
// outer blanks and is filled up with zeros, so " 77 " gives 000077.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleItemLine,
    ::testing::Values(LineCase{"123", "12,50", "01030000123001250010", scaleitemfile::LeftOut::None},
                      LineCase{"0045", "1", "01030000045000100010", scaleitemfile::LeftOut::None},
                      LineCase{" 77 ", "", "01030000077000000010", scaleitemfile::LeftOut::None},
                      LineCase{"999999", "0,005", "01030999999000001010", scaleitemfile::LeftOut::None},
                      LineCase{"1", "9999,994", "01030000001999999010", scaleitemfile::LeftOut::None},
                      LineCase{"1", "9999,995", "", scaleitemfile::LeftOut::Price},
                      LineCase{"1", "-0,01", "", scaleitemfile::LeftOut::Price},
                      LineCase{"1234567", "1", "", scaleitemfile::LeftOut::Code},
                      LineCase{"A12", "1", "", scaleitemfile::LeftOut::Code},
                      LineCase{"-12", "1", "", scaleitemfile::LeftOut::Code},
                      LineCase{"", "1", "", scaleitemfile::LeftOut::Code}));

} // namespace
