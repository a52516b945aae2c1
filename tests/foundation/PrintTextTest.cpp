/*
 * Checks where a text printout goes and what it carries, as ruled by the settings in Cupom.INI.
 * The base fixture sets up a plain file as the printer port, a viewer that records its document
 * and no print system, so a test writes the settings, prints, and then looks at the port's bytes,
 * the viewer, the error or the document itself. The document is passed by reference and may gain
 * paper-advance lines. A derived fixture prints on a private CUPS server and reads the text back
 * from the PDF that its listener receives.
 */
#include "support/PrintTestSupport.h"

#include "kit/PrintText.h"
#include "kit/UnitVisao.h"
#include "platform/print/PrintError.h"
#include "platform/text/Cp1252.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "support/ModalWatcher.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace testing_support;

namespace {

// A till-expense receipt as its form lays it out.
const QStringList kReceipt = {
    QStringLiteral("========================================"),
    QStringLiteral("        RECIBO DE DESPESA DO CAIXA"),
    QStringLiteral("Histórico: Açúcar e café p/ copa"),
    QStringLiteral("Valor:                           R$ 12,50"),
    QStringLiteral("Responsável: JOÃO"),
    QStringLiteral("========================================"),
};

// The common ground of the printing tests: with no printer present, output can reach only the port
// file or the viewer.
class TextPrintPath : public StoreTest {
protected:
    TextPrintPath()
    {
        useNoPrintSystem();
        // The viewer records what it was given and closes.
        captureViewer();
        // The port is an ordinary file and must exist beforehand, because printing to a missing
        // port is an error and does not create it.
        port = dir.file(QStringLiteral("porta-lpt"));
        QFile f(port);
        f.open(QIODevice::WriteOnly);
    }
    // Sets up printing to the port file with the given print mode and paper advance; the other
    // settings are not named here.
    void cupomOnPort(const QString& mode, const QString& advance)
    {
        writeCupom({{cupomini::PrintMode, mode}, {cupomini::Destination, QStringLiteral("Informa porta")},
               {cupomini::Port, port}, {cupomini::PaperAdvance, advance}});
    }

    QByteArray portBytes() const
    {
        // A missing file gives "<no port>", so it cannot be mistaken for a port that received
        // nothing.
        QFile f(port);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no port>");
    }

    // The message the printout raised, or "" when it raised none.
    QString errorOf(QStringList&& lines, TextPrintout printout = TextPrintout::TillExpenseReceipt)
    {
        // Inside this overload `lines` has a name and is therefore an lvalue, so the call goes to
        // the overload below and does not recurse. This one lets a test pass a temporary when it
        // has no interest in the changed document.
        return errorOf(lines, printout);
    }
    QString errorOf(QStringList& lines, TextPrintout printout = TextPrintout::TillExpenseReceipt)
    {
        // Only PrintError is turned into text; any other exception goes on and fails the test.
        try {
            PrintTextDocument(printout, lines);
            return QString();
        } catch (const PrintError& e) {
            return e.message();
        }
    }

    QString port;
};

TEST_F(TextPrintPath, APortGetsTheControlLineTheDocumentInWindows1252AndTheAdvanceDots)
{
    cupomOnPort(QStringLiteral("1"), QStringLiteral("7"));
    QStringList lines = kReceipt;
    PrintTextByCupomIni(lines);
    // The caller's own list grows: an advance of 7 adds 7 - 5 = 2 dot lines. The control line is
    // sent to the port but is not added to the list.
    EXPECT_EQ(lines, kReceipt + QStringList(2, QStringLiteral(".")));
    const QByteArray sent = portBytes();
    // The whole byte stream is compared with a stored file, which covers the encoding of the
    // accents and the line ends as well.
    EXPECT_EQ(sent, GOLDEN("till-receipt-port.bin", sent));
    EXPECT_TRUE(viewed.isEmpty());
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

// A print mode as it stands in the settings, and the bytes expected ahead of the document.
struct ModeCase {
    const char* mode;
    const char* firstBytes;
};
// GoogleTest finds this function by the argument's type and uses it to describe the parameter;
// without it the struct would be shown as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << "line 8 \"" << c.mode << '"'; }

class ControlByte : public TextPrintPath, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ControlByte, IsALineOfItsOwnBeforeTheDocument)
{
    // An advance of "0" keeps dot lines out, so the port holds just the control line, if there is
    // one, and the document.
    cupomOnPort(QString::fromLatin1(GetParam().mode), QStringLiteral("0"));
    QStringList lines = {QStringLiteral("ABC")};
    PrintTextByCupomIni(lines);
    EXPECT_EQ(portBytes(), QByteArray(GetParam().firstBytes) + "ABC\r\n");
}

// Blanks around the mode are ignored and an empty mode counts as "1". Modes outside 1 to 3, or
// words, send no control line at all, not even an empty one.
INSTANTIATE_TEST_SUITE_P(Modes, ControlByte,
                         ::testing::Values(ModeCase{"1", "\x0F\r\n"}, ModeCase{"2", "\x0E\r\n"}, ModeCase{"3", "\x12\r\n"},
                                           ModeCase{" 2 ", "\x0E\r\n"}, ModeCase{"", "\x0F\r\n"}, ModeCase{"4", ""},
                                           ModeCase{"0", ""}, ModeCase{"cupom", ""}));

struct AdvanceCase {
    const char* advance;
    int dots;
};
void PrintTo(const AdvanceCase& c, std::ostream* os) { *os << "line 15 \"" << c.advance << '"'; }

class PaperAdvance : public TextPrintPath, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(PaperAdvance, AddsADotLineForEachStepAboveFive)
{
    // With this destination nothing is printed, yet the dot lines are still added, so the list
    // alone shows the result.
    writeCupom({{cupomini::Destination, QStringLiteral("Nao Imprimir")},
           {cupomini::PaperAdvance, QString::fromLatin1(GetParam().advance)}});
    QStringList lines = {QStringLiteral("x")};
    PrintTextByCupomIni(lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral("x")} + QStringList(GetParam().dots, QStringLiteral(".")));
}

// The number of dots is the advance less 5, and never below 0: "12" gives 7, "5" and "3" give
// none. Text that is no number gives none either.
INSTANTIATE_TEST_SUITE_P(Steps, PaperAdvance,
                         ::testing::Values(AdvanceCase{"7", 2}, AdvanceCase{"6", 1}, AdvanceCase{"5", 0}, AdvanceCase{"3", 0},
                                           AdvanceCase{"0", 0}, AdvanceCase{"sete", 0}, AdvanceCase{"", 0},
                                           AdvanceCase{"12", 7}));

TEST_F(TextPrintPath, WithoutCupomIniTheDocumentIsShownWithoutDots)
{
    QStringList lines = kReceipt;
    PrintTextByCupomIni(lines);
    // No settings are written in this test, so it covers the defaults: the viewer, and no paper
    // advance.
    EXPECT_EQ(viewed, QList<QStringList>{kReceipt});
}

TEST_F(TextPrintPath, DestinationsAreComparedWithoutRegardToCase)
{
    // The blanks and the small letters must not keep the value from being recognised as the
    // viewer, and the advance of 6 still adds its one dot.
    writeCupom({{cupomini::Destination, QStringLiteral(" visualizar ")}, {cupomini::PaperAdvance, QStringLiteral("6")}});
    QStringList lines = kReceipt;
    PrintTextByCupomIni(lines);
    EXPECT_EQ(viewed, QList<QStringList>{kReceipt + QStringList{QStringLiteral(".")}});

    writeCupom({{cupomini::Destination, QStringLiteral("NAO IMPRIMIR")}, {cupomini::Port, port}});
    lines = kReceipt;
    PrintTextByCupomIni(lines);
    // Still the one document from the first half: the second printout went neither to the viewer
    // nor to the port, and no further window appeared.
    EXPECT_EQ(viewed.size(), 1);
    EXPECT_EQ(portBytes(), QByteArray());
    EXPECT_EQ(watcher.windowsSeen(), 1);
}

TEST_F(TextPrintPath, AnEmptyPortLineMeansLpt1)
{
    writeCupom({{cupomini::Destination, QStringLiteral("Informa porta")}});
    // The constant receipt is copied into a temporary, since printing may change the list it is
    // given.
    const QString error = errorOf(QStringList(kReceipt));
    // Only the start is compared; the device under /dev/ and the system's reason are left open.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Não foi possível abrir a porta LPT1 (/dev/"))) << error.toStdString();
}

TEST_F(TextPrintPath, AnUnknownPrinterIsAnErrorCarryingItsName)
{
    writeCupom({{cupomini::Destination, QStringLiteral("Epson TM-T20")}});
    EXPECT_EQ(errorOf(QStringList(kReceipt)), QStringLiteral("Impressora Epson TM-T20 nao localizada."));
}

TEST_F(TextPrintPath, APortThatCannotBeOpenedIsReportedAndTheDocumentShown)
{
    const QString missing = dir.file(QStringLiteral("sem-impressora"));
    // The destination is the port, but its path names a file that does not exist.
    writeCupom({{cupomini::Destination, QStringLiteral("Informa porta")}, {cupomini::Port, missing},
           {cupomini::PaperAdvance, QStringLiteral("6")}});
    QStringList lines = kReceipt;
    // False tells the caller that the printing failed, even though the document was then shown.
    EXPECT_FALSE(PrintTextOrView(TextPrintout::TillExpenseReceipt, lines));

    ASSERT_EQ(watcher.messages().size(), 2);
    EXPECT_EQ(watcher.messages()[0], QStringLiteral("ATENÇÃO\nNão foi possível abrir a porta %1: No such file or directory").arg(missing));
    // One dot, not two: the attempt at the port and the viewer that follows must not both add the
    // paper advance.
    EXPECT_EQ(viewed, QList<QStringList>{kReceipt + QStringList{QStringLiteral(".")}});
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(TextPrintPath, TheCallerMayReportTheFailureItsOwnWay)
{
    writeCupom({{cupomini::Destination, QStringLiteral("Impressora da Copa")}});
    QStringList lines = kReceipt;
    QStringList reported;
    // With a callback the error text goes to the caller, and the document is still shown in the
    // viewer afterwards.
    EXPECT_FALSE(PrintTextOrView(TextPrintout::TillExpenseReceipt, lines,
                                 [&](const QString& error) { reported << error; }));
    EXPECT_EQ(reported, QStringList{QStringLiteral("Impressora Impressora da Copa nao localizada.")});
    EXPECT_EQ(viewed, QList<QStringList>{kReceipt});
}

TEST_F(TextPrintPath, TheCashReportBoxForcesTheViewer)
{
    cupomOnPort(QStringLiteral("1"), QStringLiteral("7"));
    QStringList lines = kReceipt;
    // The settings point at a working port, so only forceViewer can have sent the report to the
    // viewer. The port must stay empty.
    PrintTextDocument(TextPrintout::CashMovementReport, lines, {.forceViewer = true});
    EXPECT_EQ(viewed, QList<QStringList>{kReceipt});
    EXPECT_EQ(portBytes(), QByteArray());
}

// Each printout of the family on the same settings: where its choices differ.
struct FamilyCase {
    const char* name;
    TextPrintout printout;
    const char* destination;
    const char* portBytes; // what reaches the port
    int dots;              // lines added to the document (line 15 is "7")
    const char* error;     // "" when none
};
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.name; }

// Runs each row on the same print mode, port and advance; only the printout and the destination
// change.
class Family : public TextPrintPath, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(Family, FollowsItsRow)
{
    const FamilyCase& c = GetParam();
    writeCupom({{cupomini::PrintMode, QStringLiteral("1")}, {cupomini::Destination, QString::fromUtf8(c.destination)},
           {cupomini::Port, port}, {cupomini::PaperAdvance, QStringLiteral("7")}});
    QStringList lines = {QStringLiteral("DOC")};
    // This call does the printing, so it has to come before the checks of the list and the port.
    EXPECT_EQ(errorOf(lines, c.printout), QString::fromUtf8(c.error));
    EXPECT_EQ(lines, QStringList{QStringLiteral("DOC")} + QStringList(c.dots, QStringLiteral(".")));
    EXPECT_EQ(portBytes(), QByteArray(c.portBytes));
    // None of these rows ends in the viewer, not even those that report an error.
    EXPECT_TRUE(viewed.isEmpty());
}

// The advance of 7 gives two dots on the till expense but seven on the quick close, which does not
// take off 5. An accented "Não Imprimir" means no output to the cash report and an unknown printer
// to the till expense. The withdrawal compares "Informa porta" with regard to case, sends no
// control line and ends with one of its own. The two closing receipts take "Informa porta" as a
// printer's name.
INSTANTIATE_TEST_SUITE_P(
    Rows, Family,
    ::testing::Values(
        FamilyCase{"TillExpense", TextPrintout::TillExpenseReceipt, "Informa porta", "\x0F\r\nDOC\r\n.\r\n.\r\n", 2, ""},
        FamilyCase{"TillExpenseAccentedNoOutput", TextPrintout::TillExpenseReceipt, "Não Imprimir", "", 2,
                   "Impressora Não Imprimir nao localizada."},
        FamilyCase{"CashReport", TextPrintout::CashMovementReport, "informa PORTA", "\x0F\r\nDOC\r\n", 0, ""},
        FamilyCase{"CashReportAccentedNoOutput", TextPrintout::CashMovementReport, "Não Imprimir", "", 0, ""},
        FamilyCase{"CashReportUnknownPrinter", TextPrintout::CashMovementReport, "Copa", "", 0,
                   "Impressora Copa não localizada."},
        FamilyCase{"Withdrawal", TextPrintout::WithdrawalVoucher, "Informa porta", "DOC\r\n\x1B\x76\x8C\r\n", 0, ""},
        FamilyCase{"WithdrawalCaseCounts", TextPrintout::WithdrawalVoucher, "informa porta", "", 0,
                   " Impressora nao localizada  "},
        FamilyCase{"QuickClose", TextPrintout::QuickCloseReceipt, "Informa porta", "", 7,
                   "A impressora Informa porta não está disponível."},
        FamilyCase{"QuickCloseDefault", TextPrintout::QuickCloseReceipt, "", "", 7, ""},
        FamilyCase{"CreditClose", TextPrintout::CreditCloseReceipt, "Informa porta", "", 0,
                   "Impressora \"Informa porta\" não está disponível."},
        FamilyCase{"CreditCloseDefault", TextPrintout::CreditCloseReceipt, "", "", 0, ""}));

// The printer path against a real print queue.
class TextPrintOnPrinter : public TextPrintPath {
protected:
    // One listener and one print server serve the whole suite. The listener is made first because
    // the first queue needs its address; the second queue is the stopped one.
    static void SetUpTestSuite()
    {
        listener = new PrinterListener;
        cups = new PrivateCups({{QStringLiteral("Balcao_Termica"), listener->deviceUri(), true},
                                {QStringLiteral("Parada"), QStringLiteral("socket://127.0.0.1:9"), false, true}});
    }
    // The server goes first, as its queue still points at the listener.
    static void TearDownTestSuite()
    {
        delete cups;
        delete listener;
    }
    // The base constructor has turned printing off for this test, so each test must be pointed at
    // the private server again.
    void SetUp() override
    {
        ASSERT_TRUE(cups->ok()) << cups->error().toStdString();
        pointCupsAt(cups->socketPath());
    }

    // The lines of the next job, blanks simplified, pages apart by "<página>".
    static QStringList jobText()
    {
        const QByteArray job = listener->nextJob();
        EXPECT_TRUE(job.startsWith("%PDF")) << job.left(40).toStdString();
        QString text = pdfText(job);
        // The text ends each page with a form feed; the last one is removed, or the split would
        // give an extra empty page.
        if (text.endsWith(u'\f'))
            text.chop(1);
        QStringList out;
        for (const QString& page : text.split(u'\f')) {
            if (!out.isEmpty())
                out << QStringLiteral("<página>");
            QStringList lines;
            for (const QString& l : page.split(u'\n'))
                lines << l.simplified();
            // Empty lines at the foot of a page say nothing about the document, so they are
            // dropped before comparing.
            while (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            out += lines;
        }
        return out;
    }

    // Static because SetUpTestSuite is static and each test runs on a new fixture object.
    static PrinterListener* listener;
    static PrivateCups* cups;
};
PrinterListener* TextPrintOnPrinter::listener = nullptr;
PrivateCups* TextPrintOnPrinter::cups = nullptr;

TEST_F(TextPrintOnPrinter, APrinterNamedInAnotherCaseIsFoundAndPrintsTheDocument)
{
    writeCupom({{cupomini::Destination, QStringLiteral("BALCAO_TERMICA")}, {cupomini::FontSize, QStringLiteral("9")},
           {cupomini::PaperAdvance, QStringLiteral("6")}});
    QStringList lines = kReceipt;
    PrintTextByCupomIni(lines);
    // The expected lines are simplified in the same way as those read back, so indents and the gap
    // before "R$ 12,50" do not count.
    QStringList expected;
    for (const QString& l : kReceipt)
        expected << l.simplified();
    expected << QStringLiteral(".");
    // The control byte's line has no glyph; pdftotext drops the empty first line.
    EXPECT_EQ(jobText(), expected);
    EXPECT_TRUE(viewed.isEmpty());
}

TEST_F(TextPrintOnPrinter, TheCreditCloseRefusesAStoppedPrinterAndPrintsItsCopies)
{
    writeCupom({{cupomini::Destination, QStringLiteral("Parada")}});
    // The braces build a temporary list, so the overload for temporaries is taken. The queue
    // exists but is stopped, which gives another message than an unknown name.
    EXPECT_EQ(errorOf({QStringLiteral("x")}, TextPrintout::CreditCloseReceipt),
              QStringLiteral("A impressora selecionada está inativa ou não está pronta."));

    writeCupom({{cupomini::Destination, QStringLiteral("Balcao_Termica")}, {cupomini::Copies, QStringLiteral("2")}});
    QStringList lines = {QStringLiteral("VIA")};
    PrintTextDocument(TextPrintout::CreditCloseReceipt, lines);
    // Two copies arrive as two pages of a single job, each with the whole document.
    EXPECT_EQ(jobText(), (QStringList{QStringLiteral("VIA"), QStringLiteral("<página>"), QStringLiteral("VIA")}));
}

TEST_F(TextPrintOnPrinter, TheWithdrawalVoucherPrintsAnUnknownNameOnTheDefaultPrinter)
{
    // No queue has this name. Where other printouts report an error, the voucher goes to the
    // default printer, whose job the listener receives.
    writeCupom({{cupomini::Destination, QStringLiteral("Sala dos Fundos")}});
    QStringList lines = {QStringLiteral("SANGRIA")};
    PrintTextDocument(TextPrintout::WithdrawalVoucher, lines);
    EXPECT_EQ(jobText(), QStringList{QStringLiteral("SANGRIA")});
}

// A printer code as text and the tag expected for it.
struct TagCase {
    const char* code;
    const char* tag;
};
void PrintTo(const TagCase& c, std::ostream* os) { *os << '"' << c.code << '"'; }

class KindTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(KindTag, Table)
{
    EXPECT_EQ(PrinterKindTag(QString::fromLatin1(GetParam().code)), QString::fromLatin1(GetParam().tag));
}

// From "3" to "9" the tag is S with the code less 2, so "8" gives S6. The code is compared as
// exact text: "03" and " 3" are not "3" and fall back to VI, as do an empty code, numbers out of
// range and a tag given as a code.
INSTANTIATE_TEST_SUITE_P(Codes, KindTag,
                         ::testing::Values(TagCase{"0", "VI"}, TagCase{"1", "SM1"}, TagCase{"2", "SM2"}, TagCase{"3", "S1"},
                                           TagCase{"4", "S2"}, TagCase{"8", "S6"}, TagCase{"9", "S7"}, TagCase{"10", "JT"},
                                           TagCase{"11", "JT"}, TagCase{"12", "JT"}, TagCase{"13", "VI"}, TagCase{"", "VI"},
                                           TagCase{"-1", "VI"}, TagCase{"03", "VI"}, TagCase{" 3", "VI"},
                                           TagCase{"JT", "VI"}));

} // namespace
