/*
 * Checks where a printed text ends up and which font size is read from an INI file. The fixture
 * redirects the port to an ordinary file and captures what goes to the viewer, so a test writes
 * its INI files, calls into servira, then compares the views counted, the bytes in the port file
 * and whether a PrintError was thrown. The INI files must be in place before the call they are
 * meant to steer.
 */
#include "kit/ServiraPrint.h"
#include "platform/print/PrintError.h"
#include "store/AppPaths.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace testing_support;

namespace {

const QStringList kReport = {QStringLiteral("  RELATÓRIO DE VENDA  - DELIVERY"), QStringLiteral("TOTAL   12,50")};

class ServiraPrint : public StoreTest {
protected:
    ServiraPrint()
    {
        useNoPrintSystem();
        captureViewer();
        QDir(apppaths::baseFolder()).mkpath(QStringLiteral("servira"));
        port = dir.file(QStringLiteral("porta-lpt"));
    }

    void write(const char* name, const QByteArray& lines)
    {
        QFile f(QDir(servira::folder()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines);
    }

    // setup.INI with `output` on line 12.
    void output(const QByteArray& output)
    {
        QByteArray lines;
        for (int i = 0; i < 12; ++i)
            lines += "\r\n";
        // Twelve empty lines come first, so the value has index 12 counted from zero and is the
        // thirteenth line of the file.
        write("setup.INI", lines + output + "\r\n");
    }

    QByteArray portBytes() const
    {
        QFile f(port);
        // The marker keeps a port file that can't be opened from passing as one that received
        // nothing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no port>");
    }

    QString port;
};

TEST_F(ServiraPrint, TheWindowsChoiceThenSetupLineTwelveChooseTheOutput)
{
    write("portas.INI", port.toUtf8() + "\r\n");
    const struct {
        const char* name;
        bool viewOnly;
        QByteArray setup;
        int viewed;
        QByteArray port; // what reached the port
        bool fails;
    } cases[] = {
        {"Visualizar chosen in the window", true, "Informa porta", 1, "", false},
        {"Visualizar in setup.INI", false, "Visualizar", 1, "", false},
        {"Nao Imprimir", false, "Nao Imprimir", 0, "", false},
        // No control byte and no drawer kick on this path.
        {"Informa porta", false, "Informa porta", 0,
         "  RELAT\xd3RIO DE VENDA  - DELIVERY\r\nTOTAL   12,50\r\n", false},
        // Exact comparisons: another case is a printer name, and this store has none.
        {"visualizar is a printer's name", false, "visualizar", 0, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile fresh(port); // an empty port, as a device is
        // Opening for writing truncates the file, so bytes printed by the previous case can't
        // satisfy this one.
        ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
        fresh.close();
        viewed.clear();
        output(c.setup);
        bool failed = false;
        try {
            // The first case passes true while setup.INI names the port, which shows that the
            // window's choice wins.
            servira::PrintTextBySetupIni(kReport, c.viewOnly);
        } catch (const PrintError&) {
            failed = true;
        }
        EXPECT_EQ(failed, c.fails);
        EXPECT_EQ(viewed.size(), c.viewed);
        EXPECT_EQ(portBytes(), c.port);
    }
}

TEST_F(ServiraPrint, FontSizeFromFonteIniElseSeven)
{
    const struct {
        QByteArray file;
        int size;
    } cases[] = {{"9\r\n", 9}, {"nove\r\n", 7}, {"\r\n", 7}, {"0\r\n", 7}};
    // Has to come before the first write, because fonte.INI stays in the folder from then on.
    // Text, an empty line and 0 then give the same 7 as no file.
    EXPECT_EQ(servira::fontSize(), 7); // no file
    for (const auto& c : cases) {
        write("fonte.INI", c.file);
        EXPECT_EQ(servira::fontSize(), c.size) << c.file.constData();
    }
}

} // namespace
