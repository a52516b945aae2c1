/*
 * Tests the report viewer: the font size it takes from the settings files, its keyboard paging,
 * saving as rich text and printing. Settings are written to disk before a viewer is built, because
 * building it is when font and printer are chosen. The plain fixture runs with no print system;
 * the printing one starts a private CUPS server with three printers, one of which sends its jobs
 * to a listener in the test. The watcher records message windows and ignores the viewer itself.
 */
#include "support/FormTesting.h"
#include "support/PrintTestSupport.h"

#include "kit/UnitVisao.h"
#include "platform/text/Cp1252.h"
#include "store/AppPaths.h"
#include "support/ModalWatcher.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <vector>
#include <QToolButton>

using namespace testing_support;

namespace {

// Amounts are lined up with spaces, as on a fixed-width receipt, and the accented letter shows
// whether text survives encoding.
const QStringList kReport = {QStringLiteral("   MOVIMENTO DO CAIXA 01"), QStringLiteral("Dinheiro            150,00"),
                             QStringLiteral("Cartão               80,00")};

class Viewer : public StoreTest {
protected:
    // Hides the printers of the computer running the tests, so the results don't depend on them.
    Viewer() { useNoPrintSystem(); }

    // Writes a settings file in which a value's meaning lies in its line position, counted from 0.
    // Positions without an entry become blank lines, and entries at or beyond count are left out:
    // with a count of 10 the last position is 9, so a value for 10 is not written.
    void settings(const QString& name, const QMap<int, QString>& lines, int count = 19)
    {
        QByteArray data;
        for (int i = 0; i < count; ++i)
            data += encodeCp1252(lines.value(i)) + "\r\n";
        QFile f(QDir(apppaths::settingsFolder()).filePath(name));
        // A failed ASSERT leaves just this helper; the calling test runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    static QComboBox* printers(TFormVisao& v) { return v.findChild<QComboBox*>(QStringLiteral("ComboImpressora")); }
    // Returns void because ASSERT_NE needs that. A real mouse click is sent, so the button must be
    // able to receive one.
    static void click(TFormVisao& v, const char* name)
    {
        auto* b = v.findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }

};

struct SizeCase {
    const char* name;
    const char* cupomSize;  // nullptr: no Cupom.INI
    const char* fonteSize;  // nullptr: no fonte.INI
    // Number of lines written to fonte.INI; it has no effect when fonteSize is null.
    int fonteLines;
    int expected;
};
// Found by GoogleTest through the type's namespace, so a failure shows the case's name in place of
// raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class ViewerFont : public Viewer, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ViewerFont, SizeComesFromLine10)
{
    const SizeCase& c = GetParam();
    // The files must exist before the viewer is built, as its font is checked with no further call
    // in between.
    if (c.cupomSize)
        settings(QStringLiteral("Cupom.INI"), {{10, QString::fromLatin1(c.cupomSize)}});
    if (c.fonteSize)
        settings(QStringLiteral("fonte.INI"), {{10, QString::fromLatin1(c.fonteSize)}}, c.fonteLines);
    TFormVisao viewer;
    EXPECT_EQ(viewer.display()->font().pointSize(), c.expected);
    EXPECT_TRUE(viewer.display()->font().fixedPitch());
    // The face actually drawn, whatever fonts the computer has: 40-column lines keep their columns.
    viewer.ensurePolished();
    EXPECT_TRUE(QFontInfo(viewer.display()->font()).fixedPitch()) << QFontInfo(viewer.display()->font()).family().toStdString();
    const QFontMetrics metrics(viewer.display()->font());
    // Eight narrow and eight wide characters must take the same width, which holds only in a face
    // with fixed pitch.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii1111")), metrics.horizontalAdvance(QStringLiteral("MMMM====")));
}

// 7 is the size when no usable number is found. fonte.INI goes before Cupom.INI as soon as it
// exists: in ShortFonte it has ten lines, positions 0 to 9, so position 10 is missing and the
// result is 7, not Cupom's 12. Eleven lines are just enough, as FonteAlone shows.
INSTANTIATE_TEST_SUITE_P(Files, ViewerFont,
                         ::testing::Values(SizeCase{"NoFiles", nullptr, nullptr, 0, 7},
                                           SizeCase{"Cupom", "12", nullptr, 0, 12},
                                           SizeCase{"CupomNotANumber", "grande", nullptr, 0, 7},
                                           SizeCase{"FonteWins", "12", "14", 19, 14},
                                           SizeCase{"ShortFonte", "12", "14", 10, 7},
                                           SizeCase{"FonteAlone", nullptr, "9", 11, 9}));

TEST_F(Viewer, ShowsTheDocumentReadOnlyAndEscCloses)
{
    TFormVisao viewer;
    viewer.setLines(kReport);
    watcher.ignore(&viewer);
    viewer.show();
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Visualizador Mirtuso"));
    EXPECT_TRUE(viewer.display()->isReadOnly());
    EXPECT_EQ(viewer.lines(), kReport);

    // The viewer keeps these keys from the forms below it.
    for (int key : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F6}) {
        // The event is sent by hand because its accepted flag is needed afterwards, which
        // QTest::keyClick does not give back.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(viewer.display(), &press);
        EXPECT_TRUE(press.isAccepted()) << key;
    }
    EXPECT_TRUE(viewer.isVisible());
    QTest::keyClick(viewer.display(), Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
    // Closing with Esc counts as rejecting the dialog.
    EXPECT_EQ(viewer.result(), QDialog::Rejected);
}

// A report longer than the window is read with the keys alone: the text has
// the focus when the viewer opens and the keys move the view, not a cursor.
struct PagingCase {
    // One run of keys and where it must leave the view. The expected line is a function because
    // page size and scroll range are known only once the window is shown.
    const char* name;
    std::vector<QKeyCombination> keys;
    // The first line in view afterwards, from a screenful and the last first line.
    std::function<int(int page, int last)> expected;
};
void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.name; }

class ViewerPaging : public Viewer, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(ViewerPaging, KeysScrollTheReport)
{
    QStringList lines;
    // Lines are numbered 001 to 300, enough for several screens.
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral("LINHA %1").arg(i, 3, 10, QLatin1Char('0'));
    TFormVisao viewer;
    viewer.setLines(lines);
    watcher.ignore(&viewer);
    viewer.show();
    viewer.activateWindow();
    // Keyboard focus exists only in the active window; without this wait
    // QApplication::focusWidget() could still be null when the keys are sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    ASSERT_EQ(focusedWidget(), viewer.display());
    // The vertical scroll bar of a QPlainTextEdit counts lines, not pixels, so its page step is a
    // screenful of lines and its maximum is the first line in view at the very end.
    const int page = viewer.display()->verticalScrollBar()->pageStep();
    const int last = viewer.display()->verticalScrollBar()->maximum();
    ASSERT_GT(page, 5);
    // With less room the second PageDown would stop short at the end, and one PageUp from there
    // would not land on line p.
    ASSERT_GT(last, 2 * page) << "the report must be several screens long";
    // The focus widget is looked up again for each key, because Tab moves it from the text to a
    // button that must then receive the Space.
    for (QKeyCombination k : GetParam().keys)
        QTest::keyClick(QApplication::focusWidget(), k.key(), k.keyboardModifiers());
    EXPECT_EQ(viewer.firstVisibleLine(), GetParam().expected(page, last));
    EXPECT_TRUE(viewer.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ViewerPaging,
    ::testing::Values(
        PagingCase{"PageDown", {Qt::Key_PageDown}, [](int p, int) { return p; }},
        PagingCase{"TwoDownOneUp", {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp}, [](int p, int) { return p; }},
        PagingCase{"ArrowsMoveOneLine", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, [](int, int) { return 2; }},
        PagingCase{"CtrlEndShowsTheLastLine", {Qt::ControlModifier | Qt::Key_End}, [](int, int l) { return l; }},
        PagingCase{"CtrlHomeBackToTheTop", {Qt::ControlModifier | Qt::Key_End, Qt::ControlModifier | Qt::Key_Home},
                   [](int, int) { return 0; }},
        PagingCase{"UpAtTheTopStays", {Qt::Key_PageUp, Qt::Key_Up}, [](int, int) { return 0; }},
        // The paging buttons are reached by Tab from the text and pressed with Space.
        PagingCase{"NextPageButtonBySpace", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space},
                   [](int p, int) { return p; }},
        PagingCase{"LastButtonBySpace", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space},
                   [](int, int l) { return l; }}),
    [](const ::testing::TestParamInfo<PagingCase>& info) { return std::string(info.param.name); });

TEST_F(Viewer, SavesRichTextUnderTheNameWithDoc)
{
    TFormVisao viewer;
    viewer.setLines(kReport);
    // The name is given without an extension; the file must turn up as caixa.doc.
    ASSERT_TRUE(viewer.saveTo(dir.file(QStringLiteral("caixa"))));
    QFile saved(dir.file(QStringLiteral("caixa.doc")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray rtf = saved.readAll();
    EXPECT_EQ(rtf, GOLDEN("viewer-save.rtf", rtf));
    // The document's one font is declared fixed pitch, so a reader without it picks another such face.
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Lucida Console;}}")) << rtf.left(160).toStdString();

    // An ending of .doc is kept in whatever case it was written. Another ending is not replaced
    // but added to, so relatorio.txt becomes relatorio.txt.doc.
    EXPECT_EQ(TFormVisao::docFileName(QStringLiteral("/x/relatorio.doc")), QStringLiteral("/x/relatorio.doc"));
    EXPECT_EQ(TFormVisao::docFileName(QStringLiteral("/x/relatorio.DOC")), QStringLiteral("/x/relatorio.DOC"));
    EXPECT_EQ(TFormVisao::docFileName(QStringLiteral("/x/relatorio.txt")), QStringLiteral("/x/relatorio.txt.doc"));
}

TEST_F(Viewer, TheSaveButtonAsksForTheName)
{
    const QString chosen = dir.file(QStringLiteral("fechamento"));
    // Registered before the click, because the click does not return until the dialog has closed;
    // this handler runs in the meantime. It captures chosen by reference, which outlives that
    // click.
    watcher.handle(QStringLiteral("DialogSalvar"), [&](QWidget* w) {
        auto* dialog = static_cast<QFileDialog*>(w);
        // Typed as a user would: the dialog takes a name for a new file from its name field.
        dialog->setDirectory(QFileInfo(chosen).path());
        // The object name that Qt's own file dialog gives its name field; a native system dialog
        // would have no such child.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            ADD_FAILURE() << "the save dialog has no name field";
            // Without closing the dialog here the click would wait forever and the failure would
            // never be reported.
            dialog->reject();
            return;
        }
        name->setText(QFileInfo(chosen).fileName());
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    TFormVisao viewer;
    viewer.setLines(kReport);
    watcher.ignore(&viewer);
    viewer.show();
    click(viewer, "BtSalvar");
    // The name was typed without an ending, and .doc was added on saving.
    EXPECT_TRUE(QFile::exists(chosen + QStringLiteral(".doc")));
    EXPECT_TRUE(viewer.isVisible());
}

TEST_F(Viewer, AFileThatCannotBeWrittenIsReportedAndTheWindowStays)
{
    TFormVisao viewer;
    viewer.setLines(kReport);
    watcher.ignore(&viewer);
    viewer.show();
    // The parent folder does not exist, so the file can't be opened. The message must give the
    // full name, with the .doc that was added.
    EXPECT_FALSE(viewer.saveTo(dir.file(QStringLiteral("nao/existe/caixa"))));
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Não foi possível salvar o arquivo ") +
                                               dir.file(QStringLiteral("nao/existe/caixa.doc"))))
        << watcher.messages()[0].toStdString();
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.lines(), kReport);
}

TEST_F(Viewer, PrintingWithoutAnyPrinterIsReportedAndTheWindowStays)
{
    TFormVisao viewer;
    viewer.setLines(kReport);
    watcher.ignore(&viewer);
    viewer.show();
    EXPECT_EQ(printers(viewer)->count(), 0);
    // An empty printer list does not stop the button from answering: it explains why nothing is
    // printed. Comparing the whole list also shows that there was exactly one message.
    click(viewer, "BtImprimir");
    EXPECT_EQ(watcher.messages(), QStringList{QStringLiteral("ATENÇÃO\nNenhuma impressora está instalada.")});
    EXPECT_TRUE(viewer.isVisible());
}

// Starting a print server is slow, so server and listener are made once for each suite and shared
// by its tests. The classes derived from this one get their own pair through the same two static
// methods.
class ViewerPrinting : public Viewer {
protected:
    static void SetUpTestSuite()
    {
        // The listener comes first, since the server's Termica printer needs its address. The last
        // flag of Parada makes it the stopped printer.
        listener = new PrinterListener;
        cups = new PrivateCups({{QStringLiteral("Laser_Escritorio"), QStringLiteral("socket://127.0.0.1:9")},
                                {QStringLiteral("Termica"), listener->deviceUri(), true},
                                {QStringLiteral("Parada"), QStringLiteral("socket://127.0.0.1:9"), false, true}});
    }
    static void TearDownTestSuite()
    {
        // The server goes before the listener it sends its jobs to.
        delete cups;
        delete listener;
    }
    void SetUp() override
    {
        ASSERT_TRUE(cups->ok()) << cups->error().toStdString();
        // SetUp runs after the constructors, so this replaces the empty print system that Viewer's
        // constructor put in place. It must happen before a viewer is built and lists the
        // printers.
        pointCupsAt(cups->socketPath());
    }

    static PrinterListener* listener;
    static PrivateCups* cups;
};
PrinterListener* ViewerPrinting::listener = nullptr;
PrivateCups* ViewerPrinting::cups = nullptr;

struct PreselectCase {
    const char* line9; // nullptr: no Cupom.INI
    const char* selected;
};
// Streaming a null char pointer is undefined, so the case without a file gets a text of its own.
void PrintTo(const PreselectCase& c, std::ostream* os) { *os << (c.line9 ? c.line9 : "(no file)"); }

class ViewerPreselect : public ViewerPrinting, public ::testing::WithParamInterface<PreselectCase> {};

TEST_P(ViewerPreselect, ThePrinterOfLine9IsSelected)
{
    if (GetParam().line9)
        settings(QStringLiteral("Cupom.INI"), {{9, QString::fromLatin1(GetParam().line9)}});
    TFormVisao viewer;
    EXPECT_EQ(printers(viewer)->count(), 3);
    EXPECT_EQ(printers(viewer)->currentText(), QString::fromLatin1(GetParam().selected));
}

// Blanks around the name are dropped, but case counts: " Termica " finds the printer and "termica"
// does not. A text that names no installed printer leaves Laser_Escritorio selected, just as a
// missing file does.
INSTANTIATE_TEST_SUITE_P(Line9, ViewerPreselect,
                         ::testing::Values(PreselectCase{nullptr, "Laser_Escritorio"},
                                           PreselectCase{"Termica", "Termica"}, PreselectCase{" Termica ", "Termica"},
                                           PreselectCase{"termica", "Laser_Escritorio"},
                                           PreselectCase{"Visualizar", "Laser_Escritorio"},
                                           PreselectCase{"Informa porta", "Laser_Escritorio"}));

TEST_F(ViewerPrinting, PrintsTheDocumentAsShownOnTheSelectedPrinter)
{
    // Selects the printer whose jobs arrive at the listener, so the test can read what was
    // printed.
    settings(QStringLiteral("Cupom.INI"), {{9, QStringLiteral("Termica")}, {15, QStringLiteral("7")}});
    TFormVisao viewer;
    viewer.setLines(kReport);
    watcher.ignore(&viewer);
    viewer.show();
    click(viewer, "BtImprimir");
    const QByteArray job = listener->nextJob();
    // Stops here if the job is no PDF, since the text is taken from it next.
    ASSERT_TRUE(job.startsWith("%PDF"));
    // Text taken from a PDF need not keep runs of spaces or blank lines. Both sides are reduced to
    // single spaces and empty lines are dropped, so this compares words and line order, not column
    // positions.
    QStringList printed = pdfText(job).split(u'\n');
    for (QString& l : printed)
        l = l.simplified();
    printed.removeAll(QString());
    QStringList expected;
    for (const QString& l : kReport)
        expected << l.simplified();
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

TEST_F(ViewerPrinting, AStoppedPrinterIsReported)
{
    // A stopped printer can still be preselected; the problem is told only on printing, with the
    // printer's name, and the viewer stays open.
    settings(QStringLiteral("Cupom.INI"), {{9, QStringLiteral("Parada")}});
    TFormVisao viewer;
    viewer.setLines(kReport);
    watcher.ignore(&viewer);
    viewer.show();
    click(viewer, "BtImprimir");
    EXPECT_EQ(watcher.messages(), QStringList{QStringLiteral("ATENÇÃO\nA impressora Parada está parada.")});
    EXPECT_TRUE(viewer.isVisible());
}

} // namespace
