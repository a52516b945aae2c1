#include "pos/CommandPages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// The billing screen's page control and its keypad.
namespace {

TEST(CommandPages, KeypadKeysTypeTheirCharacters)
{
    const auto find = [](const char* caption) {
        for (const pos::KeypadKey& k : pos::keypadKeys())
            if (k.caption == QString::fromUtf8(caption))
                return k;
        ADD_FAILURE() << caption;
        return pos::KeypadKey{};
    };
    EXPECT_EQ(pos::keypadKeys().size(), 10u + 26u + 8u);
    EXPECT_EQ(find("7").key, int(Qt::Key_7));
    EXPECT_EQ(find("Q").text, QStringLiteral("Q"));
    EXPECT_EQ(find(",").text, QStringLiteral(","));
    EXPECT_TRUE(find("*").numericKeypad);
    EXPECT_TRUE(find("/").numericKeypad);
    EXPECT_EQ(find("\\").text, QStringLiteral("\\"));
    EXPECT_EQ(find("Espaço").key, int(Qt::Key_Space));
    EXPECT_EQ(find("ENTER").key, int(Qt::Key_Return));
    EXPECT_EQ(find("<---").key, int(Qt::Key_Backspace));
}

TEST(CommandPages, TurningGoesRoundThePagesAndTakesAFocusOnAPageAlong)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* code = new QLineEdit(&window);
    layout->addWidget(code);
    auto* pages = new pos::CommandPageControl(&window);
    layout->addWidget(pages);
    pages->addCommandPages();
    pages->addKeypadPage();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(pages->count(), 6);
    const auto button = [&](const char* name) { return window.findChild<QPushButton*>(QString::fromLatin1(name)); };

    // Typing in a field: the pages turn round both ways and the focus stays in the field.
    code->setFocus();
    const struct {
        int step;
        int page;
    } turns[] = {{-1, 5}, {1, 0}, {1, 1}, {-1, 0}};
    for (const auto& t : turns) {
        EXPECT_TRUE(pages->turn(t.step));
        EXPECT_EQ(pages->currentIndex(), t.page);
    }
    EXPECT_TRUE(code->hasFocus());

    // On a page's button: the first enabled button of the page turned to takes the focus.
    pages->setCurrentIndex(1);
    button("SpeedButton17")->setFocus();
    button("SpeedButton23")->setEnabled(false);
    EXPECT_TRUE(pages->turn(1));
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("Orçamento"));
    EXPECT_EQ(QApplication::focusWidget(), button("SpeedButton24"));

    // The keypad's keys take no focus: the turn onto it says so, for the screen to send the focus to the code.
    pages->setCurrentIndex(4);
    button("SpeedButton29")->setFocus();
    EXPECT_FALSE(pages->turn(1));
    EXPECT_EQ(pages->currentIndex(), 5);
}

} // namespace
