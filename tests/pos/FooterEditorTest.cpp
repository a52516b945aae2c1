/*
 * Drives the footer message form with real key, mouse and focus events and compares the text in
 * three places: the field, the raw bytes of Comanda.INI and the lines that comandaini::footerLines
 * gives. Focus moves the data both ways: the field loads the file when it gains the focus and
 * saves when it loses it. A test that wants known content on screen therefore writes the file
 * before open(), or before giving the focus back to the field.
 */
#include "pos/UnitMenComanda.h"

#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

// The editor over a settings folder of its own, shown and active so that its
// field takes and leaves the focus as it does on a real screen.
class FooterEditor : public StoreTest {
protected:

    QString file() const { return QDir(apppaths::settingsFolder()).filePath(QStringLiteral("Comanda.INI")); }
    // Reads in binary, so line ends and accented bytes are compared exactly. The marker text tells
    // a file that can't be opened from one that exists but is empty.
    QByteArray stored() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }

    // Opens the form as the billing screen does; the field has the focus.
    void open()
    {
        form = std::make_unique<TFormMenComanda>();
        // The watcher counts windows that appear; without this the form itself would be counted
        // along with the message boxes.
        watcher.ignore(form.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        // Focus events are delivered only in an active window, and loading and saving hang on
        // them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        memo = child<QPlainTextEdit>(*form, "Memo1");
        button = child<QPushButton>(*form, "BitBtn1");
        ASSERT_TRUE(memo->hasFocus());
    }

    // Return is pressed between lines but not after the last, so the field gets no trailing empty
    // line.
    void typeLines(const QStringList& lines)
    {
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(memo, Qt::Key_Return);
            typeText(memo, lines[i]);
        }
    }

    std::unique_ptr<TFormMenComanda> form;
    // Both point to widgets inside form, so they are valid only until the next open() replaces it.
    QPlainTextEdit* memo = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(FooterEditor, ShowsItsCaptions)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Mensagem do Cupom"));
    EXPECT_EQ(child<QLabel>(*form, "Label1")->text(), QStringLiteral("Mensagem "));
    EXPECT_EQ(button->text(), QStringLiteral("&Retornar"));
}

TEST_F(FooterEditor, WithoutAFileTheFieldOpensEmptyAndLeavingItCreatesAnEmptyFile)
{
    open();
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_FALSE(QFile::exists(file()));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(stored(), QByteArray());
    EXPECT_TRUE(comandaini::footerLines(true).isEmpty());
}

// Of the five stored lines the footer considers the first four. The blank second one uses up a
// place, so three remain and "linha cinco" stays in the file only.
TEST_F(FooterEditor, FiveTypedLinesAreStoredWholeAndTheFooterTakesTheFirstFourThatAreNotBlank)
{
    ASSERT_TRUE(writeSettingsFile(file(), {QStringLiteral("MENSAGEM ANTIGA")}));
    open();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("MENSAGEM ANTIGA"));

    // With the old message selected, the first typed key replaces it.
    memo->selectAll();
    typeLines({QStringLiteral("  OBRIGADO PELA PREFERÊNCIA"), QStringLiteral("   "), QStringLiteral("VOLTE SEMPRE"),
               QStringLiteral("Trocas em até 30 dias"), QStringLiteral("linha cinco")});
    QTest::mouseClick(button, Qt::LeftButton);

    // Accented letters are stored as one byte each, Ê as CA and é as E9, and the last line gets
    // its CRLF too.
    EXPECT_EQ(stored(), QByteArray("  OBRIGADO PELA PREFER\xCANCIA\r\n   \r\nVOLTE SEMPRE\r\nTrocas em at\xE9 30 dias\r\n"
                                   "linha cinco\r\n"));
    // The blank second line is skipped, so the third follows the first.
    EXPECT_EQ(comandaini::footerLines(true),
              (QStringList{QStringLiteral("OBRIGADO PELA PREFERÊNCIA"), QStringLiteral("VOLTE SEMPRE"),
                           QStringLiteral("Trocas em até 30 dias")}));
    // Passing false keeps the leading spaces that true trimmed away.
    EXPECT_EQ(comandaini::footerLines(false).value(0), QStringLiteral("  OBRIGADO PELA PREFERÊNCIA"));
    EXPECT_FALSE(form->isVisible());

    // Opened again, the editor shows what it stored.
    open();
    EXPECT_EQ(memo->toPlainText(),
              QStringLiteral("  OBRIGADO PELA PREFERÊNCIA\n   \nVOLTE SEMPRE\nTrocas em até 30 dias\nlinha cinco"));
}

TEST_F(FooterEditor, TakingTheFocusAgainReloadsTheFile)
{
    open();
    typeText(memo, QStringLiteral("PRIMEIRA"));
    button->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(stored(), QByteArray("PRIMEIRA\r\n"));

    // Another terminal sharing the folder changes the message meanwhile.
    ASSERT_TRUE(writeSettingsFile(file(), {QStringLiteral("DA OUTRA"), QStringLiteral("ESTACAO")}));
    memo->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("DA OUTRA\nESTACAO"));
}

TEST_F(FooterEditor, ClosingWithEscapeSavesTheField)
{
    open();
    typeText(memo, QStringLiteral("PROMOCAO DE NATAL"));
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored(), QByteArray("PROMOCAO DE NATAL\r\n"));
}

TEST_F(FooterEditor, AFileThatCannotBeWrittenIsReportedAndTheTypedTextKept)
{
    open();
    // A folder in the file's place: the rename onto it fails.
    ASSERT_TRUE(QDir().mkpath(file()));
    typeText(memo, QStringLiteral("NAO SE PERDE"));
    button->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.windowsSeen(), 1, 5000);
    EXPECT_TRUE(watcher.messages().value(0).contains(QStringLiteral("Não foi possível gravar Comanda.INI")))
        << watcher.messages().value(0).toStdString();
    // Gaining the focus normally reloads the file; after a failed save that would wipe the text
    // that was never stored.
    memo->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("NAO SE PERDE"));
}

} // namespace
