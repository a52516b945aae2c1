// The CSV export of the product, supplier and customer registers on a real
// store: each file byte for byte against its golden file, and the export
// window's run (nothing found, progress every hundred rows, a folder that is
// not there, the viewer).

#include "reports/CsvExport.h"
#include "reports/ReportWindows.h"
#include "reports/UnitExpExcel.h"

#include "registers/PartyRegister.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

using namespace testing_support;

namespace {

const QDate kToday(2024, 6, 10);

class CsvExport : public StoreTest {
protected:
    // A register row stored as its window stores it.
    void party(const partyregister::Kind& kind, int code, const QHash<QString, fb::Value>& values)
    {
        // Starts from a fresh record and overwrites just the fields given, so a seed names what
        // matters to its test and the others keep the register's initial values.
        partyregister::Record row = partyregister::fresh(kind, code, kToday);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            row.values[it.key()] = it.value();
        const partyregister::SaveResult r =
            partyregister::save(main, kind, row, row, partyregister::CodeOrigin::Typed, kToday);
        // A refused save stops here with its reason, instead of turning up later as a row missing
        // from the file.
        ASSERT_TRUE(r.saved()) << r.refusal.toStdString();
    }

    void seedProducts()
    {
        // The names try what could break a line: a semicolon, which is also the separator, quotes
        // inside the text, and an accent with a trailing space. The third product adds a price and
        // a cost with four decimals, and an average cost given as zero beside the second's, which
        // is not given.
        product({.id = 1, .code = QStringLiteral("001"), .name = QStringLiteral("ARROZ; TIPO 1"),
                 .price = money("12,50"), .group = 3, .average = money("7,25")});
        product({.id = 2, .code = QStringLiteral("002"), .name = QStringLiteral("OLEO \"SOJA\" 900ML"),
                 .price = money("8,90"), .cost = money("6"), .unit = QStringLiteral("LT")});
        product({.id = 3, .code = QStringLiteral("003"), .name = QStringLiteral("FEIJÃO CARIOCA "),
                 .price = money("1.234,5678"), .cost = money("0,0001"), .group = 12, .average = money("0")});
    }

    void seedSuppliers()
    {
        party(partyregister::suppliers(), 7,
              {{QStringLiteral("NOME"), QStringLiteral("distribuidora sul")},
               {QStringLiteral("CIDADE"), QStringLiteral("PORTO ALEGRE")},
               {QStringLiteral("ESTADO"), QStringLiteral("RS")},
               {QStringLiteral("CEP"), QStringLiteral("90010-000")},
               {QStringLiteral("FONE"), QStringLiteral("(51) 3333-4444")},
               {QStringLiteral("CNPJ"), QStringLiteral("12.345.678/0001-90")}});
        // This supplier has a name and nothing else, so its line must still carry the separators
        // of the empty fields.
        party(partyregister::suppliers(), 12, {{QStringLiteral("NOME"), QStringLiteral("ATACADO; NORTE")}});
    }

    void seedCustomers()
    {
        party(partyregister::customers(), 5,
              {{QStringLiteral("NOME"), QStringLiteral("MARIA; DA SILVA")},
               {QStringLiteral("CIDADE"), QStringLiteral("SÃO PAULO")},
               {QStringLiteral("ESTADO"), QStringLiteral("SP")},
               {QStringLiteral("CEP"), QStringLiteral("01001-000")},
               {QStringLiteral("FONE"), QStringLiteral("11 99999-0000")},
               {QStringLiteral("NASC"), QDate(1980, 2, 29)},
               {QStringLiteral("ESTADUAL"), QStringLiteral("12.345.678-9")},
               {QStringLiteral("CNPJ"), QStringLiteral("123.456.789-09")}});
        party(partyregister::customers(), 9,
              {{QStringLiteral("NOME"), QStringLiteral("JOSE \"ZE\" SOUZA")},
               {QStringLiteral("CIDADE"), QStringLiteral("CAMPINAS")}});
        // No window writes a customer's seller: it comes with imported rows.
        main.execute(QStringLiteral("UPDATE CLIENTES SET VEDEDOR = :V WHERE CODIGO = :C"),
                     {{QStringLiteral("V"), 3}, {QStringLiteral("C"), 5}});
    }

    QByteArray exported(csvexport::Register which, int expectedRows)
    {
        const QString path = dir.file(QStringLiteral("export.csv"));
        // The comma passed here is not the field separator, which is a semicolon. The count
        // returned leaves the header line out.
        EXPECT_EQ(csvexport::write(main, csvexport::of(which), path, u','), expectedRows);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
};

// The shape every export file has: the mark, CR LF after every line, and on
// each line as many separators outside quotes as the header has.
void expectCsvShape(const QByteArray& file)
{
    // These three bytes are the UTF-8 byte order mark. They are dropped below, before the lines
    // are split.
    ASSERT_TRUE(file.startsWith("\xEF\xBB\xBF"));
    ASSERT_TRUE(file.endsWith("\r\n"));
    // Removing the final CR LF avoids an empty last element. Splitting at LF leaves a CR at the
    // end of each line except the last, whose CR went with the chop.
    const QList<QByteArray> lines = file.mid(3).chopped(2).split('\n');
    const auto separators = [](const QByteArray& line) {
        int n = 0;
        bool inside = false;
        for (char c : line) {
            // A quote doubled inside a field flips the state twice and so leaves it as it was. In
            // "ARROZ; TIPO 1" the semicolon falls between quotes and is not counted.
            if (c == '"')
                inside = !inside;
            else if (c == ';' && !inside)
                ++n;
        }
        return n;
    };
    for (const QByteArray& line : lines) {
        // The last line is recognised by its address and not by its content, so an earlier line
        // with the same text is not excused from its CR.
        EXPECT_TRUE(line.endsWith('\r') || &line == &lines.back()) << line.toStdString();
        EXPECT_EQ(separators(line), separators(lines.front())) << line.toStdString();
    }
}

TEST_F(CsvExport, ProductsFile)
{
    seedProducts();
    const QByteArray file = exported(csvexport::Register::Products, 3);
    EXPECT_EQ(file, GOLDEN("produtos.csv", file));
    expectCsvShape(file);
}

TEST_F(CsvExport, SuppliersFile)
{
    seedSuppliers();
    const QByteArray file = exported(csvexport::Register::Suppliers, 2);
    EXPECT_EQ(file, GOLDEN("fornecedores.csv", file));
    expectCsvShape(file);
}

TEST_F(CsvExport, CustomersFile)
{
    seedCustomers();
    // seedCustomers() adds two; the third row is a customer the store already holds before the
    // seeding.
    const QByteArray file = exported(csvexport::Register::Customers, 3);
    EXPECT_EQ(file, GOLDEN("clientes.csv", file));
    expectCsvShape(file);
    // Customers have eleven columns, two more than suppliers: VENDEDOR and NASC.
    EXPECT_TRUE(file.startsWith(
        "\xEF\xBB\xBF\"CODIGO\";\"NOME\";\"CIDADE\";\"ESTADO\";\"CEP\";\"FONE\";\"FAX\";\"VENDEDOR\";\"NASC\";"
        "\"ESTADUAL\";\"CNPJ\"\r\n"));
}

class CsvExportWindow : public CsvExport {
protected:
    CsvExportWindow() : form(context)
    {
        watcher.ignore(&form);
        form.show();
        // Connected after show(), so the list starts with what an export reports and not with
        // anything shown while opening.
        QObject::connect(&form, &TFormExpExcel::statusShown, [this](const QString& s) { statuses << s; });
    }

    // The window at rest: every button enabled, the bar at 0, the resting status.
    void expectIdle()
    {
        EXPECT_FALSE(form.busy());
        for (const char* name : {"BtnProdutos", "BtnFornecedores", "BtnClientes", "BtnVoltar"})
            EXPECT_TRUE(child<QPushButton>(form, name)->isEnabled()) << name;
        EXPECT_EQ(child<QProgressBar>(form, "ProgressBar1")->value(), 0);
        EXPECT_EQ(child<QProgressBar>(form, "ProgressBar1")->maximum(), 100);
        EXPECT_EQ(form.statusText(), TFormExpExcel::kResting);
    }

    TFormExpExcel form;
    QStringList statuses;
};

TEST_F(CsvExportWindow, AnEmptyRegisterIsToldAndLeavesNoFile)
{
    const QString chosen = dir.file(QStringLiteral("fornecedores"));
    EXPECT_FALSE(form.exportTo(csvexport::Register::Suppliers, chosen));
    EXPECT_EQ(watcher.messages(), QStringList{QStringLiteral("INFORMAÇÃO\nNenhum registro de fornecedores foi encontrado.")});
    // The name was chosen without a suffix and the window adds .csv, so both forms are checked: an
    // empty register must not leave even an empty file.
    EXPECT_FALSE(QFileInfo::exists(chosen + QStringLiteral(".csv")));
    EXPECT_FALSE(QFileInfo::exists(chosen));
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Preparando a consulta..."), TFormExpExcel::kResting}));
    expectIdle();
}

TEST_F(CsvExportWindow, AHundredRowsShowOneProgressLineThenTheCountAndTheNameGetsCsv)
{
    // Exactly a hundred rows reach the progress step once, on the last row. The status list below
    // therefore has one progress line, followed by the final count.
    for (int i = 1; i <= 100; ++i)
        product({.id = i, .code = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), .price = money("1")});
    const QString chosen = dir.file(QStringLiteral("produtos"));
    EXPECT_TRUE(form.exportTo(csvexport::Register::Products, chosen));
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Preparando a consulta..."),
                                     QStringLiteral("Exportando produtos... 100 registros"),
                                     QStringLiteral("100 registros exportados."), TFormExpExcel::kResting}));
    const QString file = chosen + QStringLiteral(".csv");
    ASSERT_TRUE(QFileInfo::exists(file));
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_EQ(watcher.messages().front(),
              QStringLiteral("CONFIRMAÇÃO\nArquivo gravado com sucesso.\n\n%1\n\nDeseja visualizar o conteúdo?").arg(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One line end for the header and one for each of the hundred products.
    EXPECT_EQ(f.readAll().count("\r\n"), 101);
    expectIdle();
}

TEST_F(CsvExportWindow, AFolderThatIsNotThereShowsTheErrorAndTheWindowRests)
{
    seedCustomers();
    // The parent folder does not exist. The message has to name the full path chosen, and the
    // export must not create the folder to get round the problem.
    const QString chosen = dir.file(QStringLiteral("nao-existe/clientes.csv"));
    EXPECT_FALSE(form.exportTo(csvexport::Register::Customers, chosen));
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages().front().contains(
        QStringLiteral("Não foi possível exportar o arquivo CSV.\nNão foi possível criar o arquivo %1").arg(chosen)))
        << watcher.messages().front().toStdString();
    EXPECT_FALSE(QFileInfo::exists(chosen));
    expectIdle();
}

TEST_F(CsvExportWindow, AFolderThatCannotBeWrittenShowsTheErrorAndTheWindowRests)
{
    // Rows are needed for the export to get as far as creating the file; with no suppliers the
    // window would report an empty register instead.
    seedSuppliers();
    const QString folder = dir.file(QStringLiteral("somente-leitura"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Runs on each way out of the test, including a failed ASSERT and the skip below. Without
    // write permission restored, anything left inside the folder could not be deleted with the
    // rest of the test data.
    const auto writable = qScopeGuard([&] { QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); });
    // The permission bits do not hold back the superuser, so a real file is tried. If it can be
    // created the failure cannot be provoked, and the test is skipped after removing the probe.
    if (QFile probe(folder + QStringLiteral("/probe")); probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        GTEST_SKIP() << "this user writes into any folder (the superuser)";
    }
    const QString chosen = folder + QStringLiteral("/fornecedores.csv");
    EXPECT_FALSE(form.exportTo(csvexport::Register::Suppliers, chosen));
    ASSERT_EQ(watcher.messages().size(), 1);
    // The colon and space after the path are part of the check: the reason for the failure has to
    // follow.
    EXPECT_TRUE(watcher.messages().front().contains(
        QStringLiteral("Não foi possível exportar o arquivo CSV.\nNão foi possível criar o arquivo %1: ").arg(chosen)))
        << watcher.messages().front().toStdString();
    EXPECT_FALSE(QFileInfo::exists(chosen));
    expectIdle();
}

// The save dialog proposes the folder of the last file written: a folder
// that refused its file (as /proc does) is not proposed again.
TEST_F(CsvExportWindow, TheNextSaveDialogOpensWhereTheLastFileWasWrittenNotWhereOneFailed)
{
    seedSuppliers();
    const QString written = dir.file(QStringLiteral("gravados"));
    const QString refusing = dir.file(QStringLiteral("recusa"));
    ASSERT_TRUE(QDir().mkpath(written));
    ASSERT_TRUE(QDir().mkpath(refusing));
    // A name in an existing folder that cannot be created: a link to a folder that is not there.
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("nao-existe/f.csv")), refusing + QStringLiteral("/fornecedores.csv")));

    QStringList opened;      // the folder each save dialog opened on
    // Each under the name the dialog proposes.
    QStringList toChoose{written + QStringLiteral("/fornecedores.csv"), refusing + QStringLiteral("/fornecedores.csv")};
    watcher.handle(QStringLiteral("SaveDialog1"), [&](QWidget* w) {
        auto* dialog = static_cast<QFileDialog*>(w);
        opened << dialog->directory().absolutePath();
        // The third dialog is there to show which folder it opens on; with no names left it is
        // cancelled.
        if (toChoose.isEmpty())
            return dialog->reject();
        dialog->selectFile(toChoose.takeFirst());
        // accept() is protected in QFileDialog but public in QDialog. The cast gives access to it,
        // and the virtual call still reaches the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept(); // the file dialog's own check of the name runs
    });
    // The first round writes, the second fails and the third is cancelled.
    for (int i = 0; i < 3; ++i)
        form.exportar(csvexport::Register::Suppliers);

    ASSERT_EQ(opened.size(), 3) << opened.join(u'|').toStdString();
    EXPECT_EQ(opened[1], written);
    // The second export chose the refusing folder, so this fails if the folder is remembered on
    // choosing and not on a successful write. The first folder is not checked, since nothing had
    // been written before it.
    EXPECT_EQ(opened[2], written);
    EXPECT_TRUE(QFileInfo::exists(written + QStringLiteral("/fornecedores.csv")));
    ASSERT_EQ(watcher.messages().filter(QStringLiteral("Não foi possível exportar o arquivo CSV.")).size(), 1)
        << watcher.messages().join(u'|').toStdString();
    expectIdle();
}

TEST_F(CsvExportWindow, YesShowsTheFileInTheViewer)
{
    captureViewer();
    // The success message asks whether to view the file; this answers yes to it.
    watcher.setAnswer(QStringLiteral("SIM"));
    seedSuppliers();
    EXPECT_TRUE(form.exportTo(csvexport::Register::Suppliers, dir.file(QStringLiteral("f.csv"))));
    ASSERT_EQ(viewed.size(), 1);
    // The header and two suppliers: the line end that closes the file must not become a fourth,
    // empty line. The header compared next has no byte order mark in front, though the file starts
    // with one.
    ASSERT_EQ(viewed.front().size(), 3);
    EXPECT_EQ(viewed.front().front(),
              QStringLiteral("\"CODIGO\";\"NOME\";\"CIDADE\";\"ESTADO\";\"CEP\";\"FONE\";\"FAX\";\"ESTADUAL\";\"CNPJ\""));
    // Supplier 12 follows supplier 7. The code is written without quotes, while the name is quoted
    // and keeps its semicolon.
    EXPECT_TRUE(viewed.front().at(2).startsWith(QStringLiteral("12;\"ATACADO; NORTE\";"))) << viewed.front().at(2).toStdString();
    expectIdle();
}

TEST_F(CsvExportWindow, TheRibbonOpensItAndVoltarClosesIt)
{
    // The windows have to be registered before openWindow() can find one by its class name.
    registerReportsWindows();
    bool seen = false;
    watcher.handle(QStringLiteral("FormExpExcel"), [&](QWidget* w) {
        seen = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Exportar dados para CSV"));
        child<QPushButton>(w, "BtnVoltar")->click();
    });
    ASSERT_TRUE(openWindow(QStringLiteral("TFormExpExcel")));
    // Shows that the handler ran, and so that its check of the title and the press of the button
    // took place.
    EXPECT_TRUE(seen);
}

} // namespace
