/*
 * Opens the message, input and connection windows and checks their answers, keys, focus, layout
 * and colours. Calls such as ShowMessageDialog block until the window is answered, so a test first
 * hands whenModal a function; a zero timer then runs it inside the window's own event loop, where
 * it finds children by object name, sends keys or clicks and so lets the blocked call return.
 * Where only the looks matter, the test builds the form itself and calls show(), which does not
 * block, so no driver is needed. One failure test reads the shown text through a ModalWatcher
 * instead.
 */
#include "kit/HouseColours.h"
#include "kit/HouseDialog.h"
#include "kit/UnitErro.h"
#include "kit/uMensInput.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Error.h"
#include "support/ModalWatcher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QFontMetrics>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <stdexcept>

namespace {

// Runs `drive` on the modal window the next call opens. A window the drive
// leaves open is closed as a failure, so a broken test cannot hang.
void whenModal(std::function<void(QDialog*)> drive)
{
    // The timer fires once the event loop runs again, which is inside the window the caller opens
    // next, so whenModal has to come before the blocking call. The function is copied into the
    // timer because whenModal has returned by then.
    QTimer::singleShot(0, qApp, [drive] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal window";
            return;
        }
        drive(dialog);
        // An ASSERT that fails inside the drive leaves only that function, with the window still
        // open. Closing it here lets the blocked call return and the test go on to report.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the window is still open";
            dialog->done(QDialog::Rejected);
        }
    });
}

// Looks through all descendants, not just direct children. A missing name is recorded as a failure
// and null is returned; ASSERT cannot be used, as it needs a function that returns void.
template <class T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// QTest::keyClicks cannot type accented letters; these events carry the text.
void typeText(QWidget* w, const QString& text)
{
    // Each character goes out as its own press and release, straight to the given widget
    // regardless of focus. The key code is unknown, so only the text of the event can put the
    // letter in.
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// Checks by name that the focus is where Enter is expected to land, then sends Enter to the widget
// that really has it. A wrong name is only recorded, so the key is still sent and the window can
// move on; without a focus widget nothing is sent.
void pressEnterOnFocus(QDialog* d, const char* expectedFocus)
{
    QWidget* focus = d->focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName(), QString::fromLatin1(expectedFocus));
    QTest::keyClick(focus, Qt::Key_Return);
}

// Message window

enum class Act { F3OnFirst, F3OnSecond, F3OnMessage, Enter, Space, ClickFirst, ClickSecond, TabThenEnter };

TEST(MessageDialog, AnswersByButtonAndKey)
{
    // Type "1" is a notice with a single answer, "S"; "2" is a question, and so is "3" in the last
    // row. F3 gives "S" even when it is sent to the second button, while Enter answers for
    // whichever button has the focus.
    const struct {
        const char* name;
        const char* type;
        Act act;
        const char* answer;
    } cases[] = {
        {"notice, F3", "1", Act::F3OnFirst, "S"},
        {"notice, F3 over the message", "1", Act::F3OnMessage, "S"},
        {"notice, Enter", "1", Act::Enter, "S"},
        {"notice, space", "1", Act::Space, "S"},
        {"notice, click", "1", Act::ClickFirst, "S"},
        {"question, F3", "2", Act::F3OnFirst, "S"},
        {"question, F3 on the other button", "2", Act::F3OnSecond, "S"},
        {"question, Enter", "2", Act::Enter, "S"},
        {"question, first button", "2", Act::ClickFirst, "S"},
        {"question, left button", "2", Act::ClickSecond, "N"},
        {"question, Tab to the left button and Enter", "2", Act::TabThenEnter, "N"},
        {"any type but 1 asks", "3", Act::ClickSecond, "N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Act act = c.act;
        whenModal([act](QDialog* d) {
            auto* first = child<QPushButton>(d, "firstButton");
            auto* second = child<QPushButton>(d, "secondButton");
            switch (act) {
            case Act::F3OnFirst: QTest::keyClick(first, Qt::Key_F3); break;
            case Act::F3OnSecond: QTest::keyClick(second, Qt::Key_F3); break;
            // A label does not use the key, so Qt passes it up to the parent widgets; the window
            // has to catch F3 there.
            case Act::F3OnMessage: QTest::keyClick(child<QLabel>(d, "messageArea"), Qt::Key_F3); break;
            case Act::Enter: pressEnterOnFocus(d, "firstButton"); break;
            // Sent to the focused widget, not to the first button by name, so "S" also shows that
            // the first button opens with the focus.
            case Act::Space: QTest::keyClick(d->focusWidget(), Qt::Key_Space); break;
            case Act::ClickFirst: QTest::mouseClick(first, Qt::LeftButton); break;
            case Act::ClickSecond: QTest::mouseClick(second, Qt::LeftButton); break;
            case Act::TabThenEnter:
                QTest::keyClick(first, Qt::Key_Tab);
                pressEnterOnFocus(d, "secondButton");
                break;
            }
        });
        EXPECT_EQ(ShowMessageDialog(QStringLiteral("Deseja continuar?"), QStringLiteral("ATENÇÃO"),
                                    QString::fromLatin1(c.type)),
                  QString::fromLatin1(c.answer));
    }
}

TEST(MessageDialog, EscapeDoesNotCloseIt)
{
    whenModal([](QDialog* d) {
        // Sent to the focused button and then to the window itself, since either could react to
        // Esc. The click afterwards supplies the answer that lets the call return.
        QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(child<QPushButton>(d, "secondButton"), Qt::LeftButton);
    });
    EXPECT_EQ(ShowMessageDialog(QStringLiteral("Excluir?"), QStringLiteral("ATENÇÃO"), QStringLiteral("2")),
              QStringLiteral("N"));
}

// A question whose safe answer is no: the keyboard's quick answers say no.
TEST(MessageDialog, AQuestionWhoseSafeAnswerIsNo)
{
    // Here Esc counts as no, unlike in the plain message window, which ignores it. F3 keeps its
    // meaning of yes, so only the opening focus and Esc lean towards the cautious answer.
    enum class Key { Enter, Escape, F3, ClickSim };
    const struct {
        const char* name;
        Key key;
        bool yes;
    } cases[] = {
        {"Enter on the focused NÃO", Key::Enter, false},
        {"Esc", Key::Escape, false},
        {"F3", Key::F3, true},
        {"a click on SIM", Key::ClickSim, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Key key = c.key;
        whenModal([key](QDialog* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("FormMensagem"));
            EXPECT_TRUE(child<QPushButton>(d, "secondButton")->isVisible());
            switch (key) {
            case Key::Enter: pressEnterOnFocus(d, "secondButton"); break;
            case Key::Escape: QTest::keyClick(d->focusWidget(), Qt::Key_Escape); break;
            case Key::F3: QTest::keyClick(d->focusWidget(), Qt::Key_F3); break;
            case Key::ClickSim: QTest::mouseClick(child<QPushButton>(d, "firstButton"), Qt::LeftButton); break;
            }
        });
        EXPECT_EQ(AskDefaultNo(QStringLiteral("Confirma a exclusao?"), QStringLiteral("Confirmação")), c.yes);
    }
}

TEST(MessageDialog, ClosedWithoutAButtonAQuestionIsNotAYes)
{
    const struct {
        const char* type;
        const char* answer;
    } cases[] = {{"2", "N"}, {"1", "S"}};
    for (const auto& c : cases) {
        // close() presses no button. A question then counts as "N", so nothing is confirmed by
        // accident, and a notice as "S", the only answer it has.
        whenModal([](QDialog* d) { d->close(); });
        const QString type = QString::fromLatin1(c.type);
        EXPECT_EQ(ShowMessageDialog(QStringLiteral("Excluir?"), QStringLiteral("ATENÇÃO"), type),
                  QString::fromLatin1(c.answer))
            << c.type;
    }
}

TEST(MessageDialog, ButtonsAndTitleByType)
{
    const struct {
        const char* type;
        const char* first;
        bool secondShown;
    } cases[] = {{"1", "(F3) OK", false}, {"2", "(F3) SIM", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TFormMensagem form(QStringLiteral("  atenção, caixa fechado "), QStringLiteral("Texto"),
                           QString::fromLatin1(c.type));
        form.show();
        // The title is trimmed and put in capitals, accents included: "  atenção, caixa fechado "
        // becomes "ATENÇÃO, CAIXA FECHADO".
        EXPECT_EQ(child<QLabel>(&form, "titleCaption")->text(), QStringLiteral("ATENÇÃO, CAIXA FECHADO"));
        EXPECT_EQ(child<QPushButton>(&form, "firstButton")->text(), QString::fromUtf8(c.first));
        auto* second = child<QPushButton>(&form, "secondButton");
        EXPECT_EQ(second->isVisible(), c.secondShown);
        // Checked for both types: a notice has this button too, with its caption, but hidden.
        EXPECT_EQ(second->text(), QStringLiteral("NÃO"));
        EXPECT_EQ(form.focusWidget(), child<QPushButton>(&form, "firstButton"));
    }
}

TEST(MessageDialog, WindowGrowsWithTheMessage)
{
    // There is no line break in it, so more than one line can come only from wrapping. The exact
    // count depends on the font, which is why its case carries 0 and asks for more than one.
    const QString longLine =
        QStringLiteral("O produto informado não tem estoque suficiente para esta venda. ").repeated(6);
    const struct {
        const char* name;
        QString message;
        int lines; // 0: more than one, decided by wrapping
    } cases[] = {
        {"one line", QStringLiteral("Venda concluída."), 1},
        {"three lines", QStringLiteral("Linha um\nLinha dois\r\nLinha três"), 3},
        {"a long line wraps", longLine, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormMensagem form(QStringLiteral("Aviso"), c.message, QStringLiteral("1"));
        form.show();
        auto* area = child<QLabel>(&form, "messageArea");
        if (c.lines)
            EXPECT_EQ(form.messageLines(), c.lines);
        else
            EXPECT_GT(form.messageLines(), 1);
        EXPECT_EQ(area->height(), form.messageLines() * 21);
        EXPECT_EQ(form.height(), form.messageLines() * 21 + 166);
        // Wrapped by the text engine at the area's width, the message takes the
        // lines counted: nothing is cut off and no blank line is left.
        const QFontMetrics metrics(area->font());
        // The rectangle is 10000 high so that its height does not limit the result; the width
        // alone decides the wrapping. Dividing by the line spacing turns the measured height back
        // into lines.
        const QRect wrapped = metrics.boundingRect(QRect(0, 0, area->width(), 10000),
                                                   Qt::TextWordWrap | Qt::AlignHCenter, area->text());
        EXPECT_EQ(wrapped.height() / metrics.lineSpacing(), form.messageLines());
        // Three lines need two breaks, and "\r\n" must count as one of them. In the other cases
        // the text holds none: wrapping adds no breaks to it.
        EXPECT_EQ(area->text().count(QLatin1Char('\n')), c.lines == 3 ? 2 : 0);
    }
}

// The failure a second first start once showed: one line per generator of
// the store, some six hundred lines.
TEST(MessageDialog, ATextTallerThanTheScreenScrollsAndKeepsItsButtonsOnIt)
{
    QStringList lines;
    for (int i = 1; i <= 600; ++i)
        lines << QStringLiteral("attempt to store duplicate value in unique index RDB$INDEX_11: GEN_%1").arg(i);
    const QString message = QStringLiteral("A atualização do banco de dados não foi concluída.\n\n") + lines.join(u'\n');
    for (const char* type : {"1", "2"}) {
        SCOPED_TRACE(type);
        TFormMensagem form(QStringLiteral("ATENÇÃO"), message, QString::fromLatin1(type));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const QRect screen = form.screen()->availableGeometry();
        ASSERT_LT(screen.height(), 600 * 21) << "the text must be taller than the screen for the check to mean anything";
        EXPECT_LE(form.height(), screen.height());
        auto* first = child<QPushButton>(&form, "firstButton");
        EXPECT_TRUE(form.rect().contains(QRect(first->mapTo(&form, QPoint(0, 0)), first->size())));

        // Every line is there, whole, in a scrolled area the keys move.
        auto* area = child<QLabel>(&form, "messageArea");
        EXPECT_EQ(area->text(), message);
        // The opening sentence and the blank line after it add two to the 600. It is a minimum,
        // since a narrow area may wrap some lines further.
        EXPECT_GE(form.messageLines(), 602);
        // The label keeps its full height, at least 602 * 21 = 12642 pixels; the scroll area
        // around it is what stays small.
        EXPECT_EQ(area->height(), form.messageLines() * 21);
        auto* scroll = child<QScrollArea>(&form, "messageScroll");
        ASSERT_NE(scroll, nullptr);
        QScrollBar* bar = scroll->verticalScrollBar();
        EXPECT_EQ(bar->value(), 0);
        // The keys are sent to the focused widget, not to the scroll area, so these checks show
        // that the window passes them on to the scroll bar.
        QTest::keyClick(form.focusWidget(), Qt::Key_PageDown);
        EXPECT_GT(bar->value(), 0);
        QTest::keyClick(form.focusWidget(), Qt::Key_End);
        EXPECT_EQ(bar->value(), bar->maximum());
        // At its maximum the bar's value is the first pixel shown, and one viewport further must
        // reach the label's end, or the last lines could never be seen.
        EXPECT_GE(bar->maximum() + scroll->viewport()->height(), area->height());
        QTest::keyClick(form.focusWidget(), Qt::Key_Home);
        EXPECT_EQ(bar->value(), 0);
        // The keys that scroll answer nothing; F3 still does.
        EXPECT_TRUE(form.isVisible());
        QTest::keyClick(form.focusWidget(), Qt::Key_F3);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.answer(), QStringLiteral("S"));
    }
}

// The connection window shows the engine's own words: a long message scrolls
// in it, and "Abortar" and "Conectar" stay on the screen.
TEST(MessageDialog, TheConnectionWindowStaysOnTheScreenWithALongEngineMessage)
{
    QStringList lines;
    for (int i = 1; i <= 600; ++i)
        lines << QStringLiteral("unsuccessful metadata update: GEN_%1 already exists").arg(i);
    TFormErro form(QStringLiteral("192.168.0.10"), TFormErro::Problem::OpenFailed, lines.join(u'\n'));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_LE(form.height(), form.screen()->availableGeometry().height());
    for (const char* name : {"BtAbortar", "BtConectar"}) {
        auto* b = child<QPushButton>(&form, name);
        // Visible alone is not enough: a button pushed past the window's edge still reports
        // isVisible(), hence the check of its rectangle in the window's coordinates.
        EXPECT_TRUE(b->isVisible() && form.rect().contains(QRect(b->mapTo(&form, QPoint(0, 0)), b->size()))) << name;
    }
    // The text is compared in full, so shortening it to make the window fit would fail here.
    EXPECT_EQ(child<QLabel>(&form, "LabelMensagem")->text(), lines.join(u'\n'));
    EXPECT_NE(child<QScrollArea>(&form, "RolagemMensagem"), nullptr);
}

TEST(MessageDialog, HouseLookAndPlace)
{
    HouseColours colours = HouseColours::defaults();
    // The three colours differ from one another, so a pixel read below can match only the part it
    // is meant for.
    colours.panel = QColor(10, 20, 30);
    colours.background = QColor(200, 210, 220);
    colours.title = QColor(90, 0, 0);
    HouseTheme style;
    style.setColours(colours);

    QMainWindow main;
    style.holdFor(&main);
    main.setGeometry(100, 80, 900, 600);
    main.show();
    whenModal([&colours, &main](QDialog* d) {
        EXPECT_TRUE(d->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_FALSE(d->mask().contains(QPoint(0, 0)));
        EXPECT_TRUE(d->mask().contains(d->rect().center()));
        // Up to 2 pixels in all are allowed, because the centre of an even-sized rectangle is
        // rounded.
        EXPECT_LE((d->geometry().center() - main.frameGeometry().center()).manhattanLength(), 2);

        auto* title = child<QWidget>(d, "titleBar");
        EXPECT_EQ(title->height(), 41);
        const QImage shot = d->grab().toImage();
        EXPECT_EQ(shot.pixelColor(title->mapTo(d, QPoint(3, 3))), colours.title);
        EXPECT_EQ(shot.pixelColor(d->width() / 2, 4), colours.panel);
        auto* content = child<QWidget>(d, "contentPanel");
        EXPECT_EQ(shot.pixelColor(content->mapTo(d, QPoint(3, 3))), colours.background);
        auto* area = child<QWidget>(d, "messageArea");
        EXPECT_EQ(shot.pixelColor(area->mapTo(d, QPoint(1, area->height() - 2))), colours.background);
        QTest::keyClick(d->focusWidget(), Qt::Key_F3);
    });
    EXPECT_EQ(ShowMessageDialog(QStringLiteral("Olá")), QStringLiteral("S"));
}

// Input window

TEST(InputDialog, ItOpensInTheEditWhereTypingReplacesTheDefaultAndEnterTwiceTakesIt)
{
    // The default is selected when the window opens. With nothing typed it comes back as " 01 ",
    // spaces kept; with "42" typed it is replaced, not extended to " 01 42". The first Enter moves
    // to the confirm button, the second takes the answer.
    const struct {
        const char* typed;
        const char* answer;
    } cases[] = {{"", " 01 "}, {"42", "42"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        whenModal([&c](QDialog* d) {
            auto* edit = child<QLineEdit>(d, "editBox");
            ASSERT_EQ(d->focusWidget(), edit);
            typeText(edit, QString::fromLatin1(c.typed));
            pressEnterOnFocus(d, "editBox");
            pressEnterOnFocus(d, "confirmButton");
        });
        EXPECT_EQ(ShowInputDialog(QStringLiteral("terminal"), QStringLiteral("Número:"), QStringLiteral(" 01 ")),
                  QString::fromLatin1(c.answer));
    }
}

TEST(InputDialog, SimReturnsTheTextAsTypedAndCloseReturnsNothing)
{
    // The same text is typed in both cases. Only the confirm button returns it, with its outer
    // spaces and accents; closing gives an empty answer, not the default "1".
    const struct {
        const char* button;
        const char* answer;
    } cases[] = {{"confirmButton", " Caixa nº 2, balcão "}, {"closeButton", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const QString button = QString::fromLatin1(c.button);
        whenModal([button](QDialog* d) {
            auto* edit = child<QLineEdit>(d, "editBox");
            edit->setFocus();
            edit->clear();
            typeText(edit, QStringLiteral(" Caixa nº 2, balcão "));
            // The two buttons differ in class, QPushButton and QToolButton, so they are looked up
            // as their common base.
            QTest::mouseClick(child<QAbstractButton>(d, qPrintable(button)), Qt::LeftButton);
        });
        EXPECT_EQ(ShowInputDialog(QStringLiteral("Terminal"), QStringLiteral("Nome:"), QStringLiteral("1")),
                  QString::fromUtf8(c.answer));
    }
}

TEST(InputDialog, EscapeAnswersLikeTheCloseButton)
{
    whenModal([](QDialog* d) {
        typeText(child<QLineEdit>(d, "editBox"), QStringLiteral("7"));
        QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(ShowInputDialog(QStringLiteral("Terminal"), QStringLiteral("Número:"), QStringLiteral("1")), QString());
}

TEST(InputDialog, LayoutTitleAndTabOrder)
{
    TFormMensInput form(QStringLiteral("  número do terminal "), QStringLiteral("Terminal:"), QStringLiteral("3"));
    form.show();
    EXPECT_EQ(child<QLabel>(&form, "titleCaption")->text(), QStringLiteral("NÚMERO DO TERMINAL"));
    auto* prompt = child<QLabel>(&form, "promptLabel");
    EXPECT_EQ(prompt->text(), QStringLiteral("Terminal:"));
    EXPECT_TRUE(prompt->alignment().testFlag(Qt::AlignRight));
    auto* confirm = child<QPushButton>(&form, "confirmButton");
    auto* edit = child<QLineEdit>(&form, "editBox");
    EXPECT_EQ(confirm->text(), QStringLiteral("SIM"));
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    EXPECT_EQ(form.focusWidget(), edit) << "it opens where the answer is typed";
    auto* close = child<QToolButton>(&form, "closeButton");
    // Walks the whole ring from here: confirm, close, edit and back to confirm. It is started by
    // hand at the confirm button because the window opens in the edit box.
    confirm->setFocus();
    QTest::keyClick(confirm, Qt::Key_Tab);
    EXPECT_EQ(form.focusWidget(), close) << "the title bar's close follows the confirm button";
    QTest::keyClick(close, Qt::Key_Tab);
    EXPECT_EQ(form.focusWidget(), edit) << "the confirm button comes before the edit box";
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(form.focusWidget(), confirm) << "and the edit box leads back to it";
    EXPECT_EQ(close->parentWidget(), child<QWidget>(&form, "titleBar"));
    EXPECT_GT(close->x(), form.width() / 2) << "at the title bar's right end";
}

// With Enter-as-Tab on, as in the program, Enter in the edit box goes back to
// "SIM", and Enter there confirms what was typed.
TEST(InputDialog, EnterAsTabLeadsFromTheEditToTheConfirmButton)
{
    whenModal([](QDialog* d) {
        auto* edit = child<QLineEdit>(d, "editBox");
        edit->setFocus();
        edit->selectAll();
        typeText(edit, QStringLiteral("12"));
        QTest::keyClick(edit, Qt::Key_Return);
        pressEnterOnFocus(d, "confirmButton");
    });
    const QString answer = ShowInputDialog(QStringLiteral("Terminal"), QStringLiteral("Número:"), QStringLiteral("1"));
    EXPECT_EQ(answer, QStringLiteral("12"));
}

} // namespace

TEST(MessageDialog, AFailureShowsWhatDidNotHappenAndTheEnginesOwnText)
{
    // The caller's sentence comes first and the exception's text on the next line. With no
    // sentence the text stands alone, without an empty line above it.
    const struct {
        QString sentence;
        std::function<void()> fail;
        QString shown;
    } cases[] = {
        {QStringLiteral("As cores não foram gravadas."),
         [] { throw fb::Error(QStringLiteral("lock conflict on no wait transaction")); },
         QStringLiteral("As cores não foram gravadas.\nlock conflict on no wait transaction")},
        {QStringLiteral("O usuário não foi gravado."), [] { throw std::runtime_error("Valor fora do limite"); },
         QStringLiteral("O usuário não foi gravado.\nValor fora do limite")},
        {QString(), [] { throw fb::Error(QStringLiteral("Error reading data from the connection.")); },
         QStringLiteral("Error reading data from the connection.")},
    };
    for (const auto& c : cases) {
        // A new watcher for each case, so messages() holds just the one window opened by it and
        // the whole list can be compared.
        testing_support::ModalWatcher watcher;
        try {
            c.fail();
        } catch (const std::exception& e) {
            ShowErrorDialog(c.sentence, e);
        }
        // The window's labels in order: its title, then the text.
        EXPECT_EQ(watcher.messages(), QStringList{QStringLiteral("ATENÇÃO\n") + c.shown});
    }
}

TEST(MessageDialog, WhereTheCallerKnowsAMessagesKindItsBoxShowsThatKindsIcon)
{
    HouseDialog form(QStringLiteral("Teste"));
    auto* field = new QLineEdit(form.content());
    form.show();
    // Each row opens a box by its own call and names the kind it should carry. The pixmap in the
    // Plain row is only a filler, as the icon comparison is not run for it.
    const struct {
        const char* path;
        std::function<void()> show;
        MessageKind kind;
        QStyle::StandardPixmap icon;
    } cases[] = {
        {"a refusal", [&] { form.refuse(field, QStringLiteral("Informe o nome do produto.")); }, MessageKind::Warning,
         QStyle::SP_MessageBoxWarning},
        {"a refusal that informs",
         [&] { form.refuse(field, QStringLiteral("Não há alterações para salvar."), MessageKind::Information); },
         MessageKind::Information, QStyle::SP_MessageBoxInformation},
        {"a failure", [&] { ShowFailure(QStringLiteral("Nada foi gravado."), fb::Error(QStringLiteral("x")), &form); },
         MessageKind::Error, QStyle::SP_MessageBoxCritical},
        {"a question whose default is no", [&] { AskDefaultNo(QStringLiteral("Excluir?"), {}, &form); },
         MessageKind::Question, QStyle::SP_MessageBoxQuestion},
        {"a message of no known kind", [&] { ShowMessageDialog(QStringLiteral("Caixa Fechado")); }, MessageKind::Plain,
         QStyle::SP_CustomBase},
    };
    QList<QImage> icons;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        whenModal([&](QDialog* d) {
            auto* box = qobject_cast<TFormMensagem*>(d);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->kind(), c.kind);
            auto* icon = d->findChild<QLabel*>(QStringLiteral("messageIcon"));
            if (c.kind == MessageKind::Plain) {
                EXPECT_EQ(icon, nullptr);
            } else {
                ASSERT_NE(icon, nullptr);
                const QImage shown = icon->pixmap().toImage();
                EXPECT_FALSE(shown.isNull());
                // The expected image is drawn from the box's own style at the box's icon size, so
                // the two can be compared pixel by pixel.
                EXPECT_EQ(shown, d->style()
                                     ->standardIcon(c.icon, nullptr, d)
                                     .pixmap(TFormMensagem::kIconSize, TFormMensagem::kIconSize)
                                     .toImage());
                // The list outlives the cases, so each icon is held against the earlier ones. Two
                // rows of the same kind would therefore fail here.
                EXPECT_FALSE(icons.contains(shown)) << "each kind has an icon of its own";
                icons << shown;
                // The text keeps clear of the icon.
                auto* text = d->findChild<QLabel*>(QStringLiteral("messageArea"));
                EXPECT_GE(text->geometry().left(), icon->geometry().right());
            }
            d->findChild<QPushButton*>(QStringLiteral("firstButton"))->click();
        });
        c.show();
    }
}
