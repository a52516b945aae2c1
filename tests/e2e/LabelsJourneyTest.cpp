/*
 * Runs the barcode label window from typed product codes to printed text. The fixture registers
 * the windows and puts the report template beside the test program; handlers then type into the
 * window and save its preview as a PDF while openWindow runs. pdftotext turns that PDF back into
 * text, where the rows, codes and prices are checked.
 */
#include "kit/WindowRegistry.h"
#include "platform/labels/LabelPreview.h"
#include "registers/RegisterWindows.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace testing_support;

namespace {

// The A4 barcode sheet opened by name, as its ribbon button opens it, typed
// at line by line, previewed and saved as a PDF.
class LabelsJourney : public StoreTest {
protected:
    LabelsJourney()
    {
        windowregistry::clear();
        registerRegisterWindows();
        const QDir beside(QCoreApplication::applicationDirPath());
        const QString assets = QFileInfo(sourceFile(__FILE__)).dir().filePath(QStringLiteral("../../assets/labels"));
        // QFile::copy does not overwrite, so a template left by an earlier run has to go first or
        // the old one would stay in use.
        QFile::remove(beside.filePath(QStringLiteral("etiqsimpbarra.fr3")));
        QFile::copy(QDir(assets).filePath(QStringLiteral("etiqsimpbarra.fr3")), beside.filePath(QStringLiteral("etiqsimpbarra.fr3")));
    }
    ~LabelsJourney() override { windowregistry::clear(); }

    static void keys(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
};

TEST_F(LabelsJourney, ThreeLinesOneUnknownPreviewSavedAsPdfHoldTwoRowsOfFive)
{
    product({.id = 1, .code = QStringLiteral("000123"), .name = QStringLiteral("ARROZ"), .price = Currency::fromCents(2599)});
    product({.id = 2, .code = QStringLiteral("000789"), .name = QStringLiteral("FEIJAO"), .price = Currency::fromCents(899)});
    const QString pdf = dir.file(QStringLiteral("folha.pdf"));
    bool saved = false;
    watcher.handle(QStringLiteral("FormEtiqueta5"), [](QWidget*) {
        keys(QStringLiteral("123"));
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Tab);
        keys(QStringLiteral("999999"));
        for (int i = 0; i < 24; ++i)
            key(Qt::Key_Tab);
        keys(QStringLiteral("789"));
        key(Qt::Key_Return);
    });
    watcher.handle(QStringLiteral("LabelPreview"), [&](QWidget* w) {
        auto* preview = static_cast<labels::LabelPreview*>(w);
        saved = preview->save(pdf);
        preview->reject();
    });
    ASSERT_TRUE(openWindow(QStringLiteral("TFormEtiqueta5")));
    // The second message is the one checked, with its heading cut off; value(1) yields an empty
    // string if there were fewer, so the comparison fails without an index error.
    EXPECT_EQ(watcher.messages().value(1).remove(QStringLiteral("ATENÇÃO\n")), QStringLiteral("Alguns códigos não foram encontrados e não serão impressos."));
    ASSERT_TRUE(saved);

    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // False also when pdftotext could not be started, so the test needs that tool installed.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList lines = text.split(u'\n');
    // One page; a row of five of line 1's product above a row of five of line 15's.
    EXPECT_EQ(text.count(u'\f'), 1) << text.toStdString();
    // The layout text may widen the blanks between words.
    const auto rowOf = [&](const QString& pattern) {
        const QRegularExpression priceLine(pattern);
        // The first line with exactly five matches counts as the row; -1 means there is none and
        // fails the checks below.
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].count(priceLine) == 5)
                return i;
        return -1;
    };
    const int first = rowOf(QStringLiteral("000123\\s+R\\$\\s+25,99"));
    const int second = rowOf(QStringLiteral("000789\\s+R\\$\\s+8,99"));
    EXPECT_GE(first, 0) << text.toStdString();
    EXPECT_GT(second, first) << text.toStdString();
    // Two rows of five prices, so the unknown 999999 printed no label.
    EXPECT_EQ(text.count(QStringLiteral("R$")), 10);
}

} // namespace
