// The A4 barcode sheet, from the ribbon's "Relatórios" tab and its
// "Etiquetas C. Barra" drop-down, saved as a PDF from the preview.

#include "DesktopKit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace desktop {
namespace {

const QString kSheetForm = QStringLiteral("^Etiquetas com código de barras ");
const QString kPreview = QStringLiteral("^Visualização das etiquetas");

// The last argument makes pdftotext write to standard output, and -layout keeps labels that stand
// side by side on one text line, which the row search below depends on. When the tool fails or
// takes over 30 seconds, a marker text comes back, so the failed checks print the cause.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Of the three lines filled, two name products and one does not; the sheet must hold five labels
// for each of the two and none for the third.
TEST_P(DesktopJourney, TheBarcodeSheetIsFilledLineByLineAndSavedAsPdfByKeyboardOnly)
{
    prepareStore();
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Relatórios, Etiquetas C. Barra, its menu by arrows");
    ASSERT_TRUE(ribbonFromTabs("Relatórios", "Etiquetas C. Barra"));
    picture("40-etiquetas-menu");
    ASSERT_TRUE(press("Down Down Return"));
    ASSERT_TRUE(keyboardIn(kSheetForm));
    picture("41-etiquetas-folha-a4");

    step("lines 1, 3 and 15: line 3 names no product");
    ASSERT_TRUE(type("123"));
    ASSERT_TRUE(press("Tab Tab Tab Tab"));
    ASSERT_TRUE(type("999999"));
    for (int i = 0; i < 24; ++i)
        ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("789"));
    picture("42-etiquetas-linhas");

    step("GERAR ETIQUETAS by Enter; the warning, then the preview");
    ASSERT_TRUE(press("Return"));
    Window warning;
    ASSERT_TRUE(keyboardIn(kMessage, &warning));
    picture("43-etiquetas-aviso");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kPreview));
    picture("44-etiquetas-visualizacao");

    step("Salvar PDF (Alt+S), a path typed into the save dialog");
    const QString pdf = QDir(m_dir.path()).filePath(QStringLiteral("folha-etiquetas.pdf"));
    ASSERT_TRUE(mnemonic("alt+s"));
    ASSERT_TRUE(keyboardIn(QStringLiteral("^Salvar etiquetas")));
    picture("45-etiquetas-salvar");
    // Whatever name the dialog offers is selected, so the full path replaces it.
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type(pdf.toUtf8().constData()));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kPreview));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kPreview));
    // One Esc in the preview is enough for the form behind it to be gone too.
    ASSERT_TRUE(gone(kSheetForm));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Relatórios", "Etiquetas C. Barra"));

    // Two rows of five labels on one page: line 1's product, then line 15's
    // (the layout text may widen the blanks between words).
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = pdfText(pdf);
    const QStringList lines = text.split(u'\n');
    // Gives the index of the first text line where the pattern occurs exactly five times, or -1. A
    // row with four labels does not count as found.
    const auto rowOf = [&](const char* pattern) {
        const QRegularExpression priceLine(QString::fromLatin1(pattern));
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].count(priceLine) == 5)
                return i;
        return -1;
    };
    const int first = rowOf("000123\\s+R\\$\\s+\\d");
    const int second = rowOf("000789\\s+R\\$\\s+\\d");
    EXPECT_GE(first, 0) << text.toStdString();
    EXPECT_GT(second, first) << text.toStdString();
    // Two rows of five prices; a label made for the unknown product would raise the count.
    EXPECT_EQ(text.count(QStringLiteral("R$")), 10);
    // pdftotext ends each page with a form feed, so one means a single page.
    EXPECT_EQ(text.count(u'\f'), 1);
}

} // namespace
} // namespace desktop
