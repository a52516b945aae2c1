#include "platform/widgets/AltLetters.h"
#include "platform/widgets/ModalReturn.h"
#include "platform/widgets/SelectOnFocus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// A window with two fields, as the program's forms are.
struct Form {
    explicit Form(QWidget* parent = nullptr) : window(parent)
    {
        auto* layout = new QVBoxLayout(&window);
        for (QLineEdit** e : {&first, &second}) {
            *e = new QLineEdit(&window);
            layout->addWidget(*e);
        }
    }
    QDialog window;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
};

// Opens a modal dialog over `opener`, runs `inside` while it is shown, then closes it.
void runModal(QWidget* opener, const std::function<void(QDialog&)>& inside)
{
    QDialog modal(opener);
    QTimer::singleShot(0, &modal, [&] {
        inside(modal);
        modal.accept();
    });
    modal.exec();
}

// The offscreen platform, like a bare X server, activates no window when a modal
// closes; the program's set-up gives the keys back to the window beneath.
TEST(ModalReturn, TheWindowUnderAClosedModalTakesTheKeysAgain)
{
    ASSERT_TRUE(InstallModalReturn(qApp));
    EXPECT_EQ(InstallModalReturn(qApp), InstallModalReturn(qApp));
    const struct {
        const char* name;
        bool nested;        // a message over a modal over the form
        bool focusSecond;   // the opener's code focuses the second field once the modal returns
    } cases[] = {
        {"a modal over the form", false, false},
        {"the opener moves on to its next field", false, true},
        {"a message over a modal", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        form.window.show();
        form.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form.window));
        form.first->setFocus();

        runModal(&form.window, [&](QDialog& modal) {
            if (!c.nested)
                return;
            auto* field = new QLineEdit(&modal);
            field->show();
            field->setFocus();
            runModal(&modal, [](QDialog&) {});
            EXPECT_TRUE(QTest::qWaitForWindowActive(&modal));
            EXPECT_EQ(QApplication::focusWidget(), field);
        });
        if (c.focusSecond)
            form.second->setFocus();

        ASSERT_TRUE(QTest::qWaitForWindowActive(&form.window));
        QLineEdit* expected = c.focusSecond ? form.second : form.first;
        ASSERT_EQ(QApplication::focusWidget(), expected);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("789"));
        EXPECT_EQ(expected->text(), QStringLiteral("789"));
    }
}

// Code, Enter, quantity: the field's own Enter action focuses the quantity,
// whose "1" is typed over; a click keeps the cursor where it falls.
TEST(SelectOnFocus, AFieldTheProgramFocusesIsTypedOver)
{
    ASSERT_TRUE(InstallSelectOnFocus(qApp));
    Form form;
    form.second->setText(QStringLiteral("1"));
    QObject::connect(form.first, &QLineEdit::returnPressed, form.second, [&] { form.second->setFocus(); });
    form.window.show();
    form.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form.window));
    form.first->setFocus();
    QTest::keyClicks(form.first, QStringLiteral("123"));
    QTest::keyClick(form.first, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form.second);
    QTest::keyClicks(form.second, QStringLiteral("3"));
    EXPECT_EQ(form.second->text(), QStringLiteral("3"));

    form.first->setFocus();
    QTest::mouseClick(form.second, Qt::LeftButton, Qt::NoModifier, QPoint(form.second->width() - 4, 4));
    ASSERT_EQ(QApplication::focusWidget(), form.second);
    EXPECT_FALSE(form.second->hasSelectedText());

    // A masked field keeps its own way of being typed over.
    form.first->setInputMask(QStringLiteral("99/99/99;_"));
    form.first->setText(QStringLiteral("150324"));
    form.first->setFocus();
    EXPECT_FALSE(form.first->hasSelectedText());
}

// Alt+S in "Estado" of a window with no Alt+S typed an "S" there: an Alt letter
// is a command, taken by the control it names, else by nothing.
TEST(AltLetters, AnAltLetterNoControlTakesTypesNothing)
{
    ASSERT_TRUE(InstallAltLettersTypeNothing(qApp));
    Form form;
    auto* caption = new QLabel(QStringLiteral("&Outro"), &form.window);
    caption->setBuddy(form.second);
    auto* save = new QPushButton(QStringLiteral("&Gravar"), &form.window);
    int saved = 0;
    QObject::connect(save, &QPushButton::clicked, save, [&] { ++saved; });
    form.window.layout()->addWidget(caption);
    form.window.layout()->addWidget(save);
    form.window.show();
    form.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form.window));
    form.first->setFocus();
    QTest::keyClicks(form.first, QStringLiteral("SP"));

    QTest::keyClick(form.first, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(form.first->text(), QStringLiteral("SP")) << "no control takes Alt+S";
    EXPECT_EQ(QApplication::focusWidget(), form.first);

    // Pressed at once, before the next key is read: no keys typed after it go astray.
    QObject::connect(save, &QPushButton::clicked, form.second, [&] { form.second->setFocus(); });
    QTest::keyClick(form.first, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(saved, 1) << "Alt+G presses Gravar";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    EXPECT_EQ(form.second->text(), QStringLiteral("7"));
    form.second->clear();
    form.first->setFocus();
    QTest::keyClick(form.first, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.second) << "Alt+O goes to the field its caption names";
    EXPECT_EQ(form.first->text(), QStringLiteral("SP"));
    EXPECT_EQ(form.second->text(), QString());

    QTest::keyClicks(form.second, QStringLiteral("s"));
    EXPECT_EQ(form.second->text(), QStringLiteral("s")) << "a letter typed alone is typed";
}

} // namespace
