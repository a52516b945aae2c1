// The CSV export by keyboard only: "Exportar Excel/CSV" from "Relatórios",
// each button reached by Tab, a folder that is not there typed in the save
// dialog (the error, Enter, the window back at rest), then the customers to a
// name without extension, the file shown in the viewer; once more, the dialog
// proposes the same file in the same folder, and Enter on the question keeps it. The file's bytes are checked.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace testing_support;

namespace desktop {
namespace {

// Takes the export window through a failed save, a successful one and a declined overwrite, then
// checks what is on disk. The file is read into memory right after the successful export, and that
// copy serves twice: its format is checked against the seeded customer and the row count of
// CLIENTES, and it is compared with the file after the declined overwrite. The order matters,
// since the second export relies on the folder and name the first one left in the dialog.
const QString kForm = QStringLiteral("^Exportar dados para CSV");
const QString kSaveAs = QStringLiteral("^Salvar como");
const QString kQuestion = QStringLiteral("^Confirmação");
const QString kViewer = QStringLiteral("^Visualizador");

TEST_P(DesktopJourney, CustomersAreExportedToCsvByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // The name holds both characters that need care in this format: the semicolon that
        // separates fields and the quote that encloses them.
        seedCustomer(main, {.id = 50, .code = 8, .name = QStringLiteral("PADARIA \"BOA\" VISTA; LTDA"),
                            .phone = QStringLiteral("(19) 3232-1010")});
    }
    ASSERT_TRUE(startSignedIn());

    step("Relatórios: Exportar Excel/CSV");
    ASSERT_TRUE(openFromTabs("Relatórios", "Exportar Excel/CSV", kForm));
    picture("c0-exportar-csv");

    step("Tab through the four buttons and round to the first");
    ASSERT_TRUE(press("Tab Tab Tab"));
    picture("c1-exportar-csv-voltar");
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(keyboardIn(kForm));

    const QString missing = QDir(m_base).filePath(QStringLiteral("nao-existe/clientes"));
    const QString chosen = QDir(m_base).filePath(QStringLiteral("clientes"));
    // The extension is never typed; the application has to add it to the chosen name.
    const QString file = chosen + QStringLiteral(".csv");

    step("Alt+C, a folder that is not there: the error, Enter, the window at rest");
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(keyboardIn(kSaveAs));
    picture("c2-salvar-como");
    // Selects the name the dialog proposes, so that the typed path replaces it instead of joining
    // it.
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type(missing.toUtf8().constData()));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("c3-exportar-csv-erro");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kForm));

    step("Alt+C, a name without extension: written, Enter shows it in the viewer");
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(keyboardIn(kSaveAs));
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type(chosen.toUtf8().constData()));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kQuestion));
    picture("c4-exportar-csv-gravado");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("c5-exportar-csv-visualizar");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kForm));

    // Read before the second export, so that a later overwrite could not slip into the reference
    // copy.
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray bytes = written.readAll();
    written.close();

    step("again: the dialog proposes clientes.csv where the last file went; the question opens on NÃO, Enter keeps it");
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(keyboardIn(kSaveAs));
    // Nothing is typed this time: Enter accepts the proposed name, and the question that follows
    // shows it points at the existing file.
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("c6-exportar-csv-substituir");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kForm));

    step("VOLTAR by Alt+V, Sair Sistema");
    ASSERT_TRUE(mnemonic("alt+v"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("Relatórios", "Exportar Excel/CSV"));

    // The failed export must not have created the missing folder either.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(missing).path()));
    EXPECT_FALSE(QFileInfo::exists(chosen)) << "the name as typed, without .csv";
    // The file opens with the UTF-8 byte order mark, then eleven quoted column names. The escaped
    // quote after \xBF also ends that hex escape, which would otherwise take in the C of CODIGO as
    // a further digit.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF\"CODIGO\";\"NOME\";\"CIDADE\";\"ESTADO\";\"CEP\";\"FONE\";\"FAX\";"
                                 "\"VENDEDOR\";\"NASC\";\"ESTADUAL\";\"CNPJ\"\r\n"))
        << bytes.toStdString();
    // Quotes inside the name are doubled, and its semicolon stays within the enclosing quotes.
    // Empty fields are left bare: three between name and phone (CIDADE, ESTADO, CEP) and five
    // after the phone. The leading line break proves that the code starts the record.
    EXPECT_TRUE(bytes.contains("\r\n8;\"PADARIA \"\"BOA\"\" VISTA; LTDA\";;;;\"(19) 3232-1010\";;;;;\r\n"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    fb::Connection main(settingsFor(mainDatabase()));
    const int customers = main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM CLIENTES"))->at(0).toInt();
    // One line break per customer plus one for the header, the last record included.
    EXPECT_EQ(bytes.count("\r\n"), customers + 1);
    QFile again(file);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes) << "NÃO kept the file as it was";
}

} // namespace
} // namespace desktop
