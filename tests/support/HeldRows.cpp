/*
 * Lets a test meet a locked row from both sides on one thread. An observer placed in front of the
 * program's own is called at the steps of the wait, and acts there as the user pressing Esc or as
 * the other terminal committing, while collecting the notice. run() takes the lock, sets those
 * steps and turns a RowLockedError into a result; expectWaitThenWrite() runs the same write twice,
 * given up first and then let through.
 */
#include "support/HeldRows.h"

#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace testing_support {

HeldRows::HeldRows(const QString& database) : m_other(settingsFor(database)), m_program(registerwait::observer())
{
    m_other.connect();
    // Posted, not sent: the key stays in the queue until the program next processes events.
    registerwait::setObserver([this](int seconds) {
        // Typed while the write was blocked: the program hears it between two steps.
        if (seconds > 0 && seconds == m_escAt)
            QCoreApplication::postEvent(qApp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // The program's observer goes first, so that the notice already shows this step when its
        // text is read below.
        if (m_program)
            m_program(seconds);
        if (m_current)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("AvisoOutroTerminal")) {
                    if (seconds > 0 && w->isVisible())
                        m_current->notices << static_cast<QLabel*>(w)->text();
                    // Overwritten at each call, zero seconds included, so the last call decides
                    // the value.
                    m_current->noticeLeft = w->isVisible();
                }
        // Commits after the notice was read, so a release at step 1 still leaves that step's text
        // in the record.
        if (seconds > 0 && seconds == m_letGoAt && m_holder)
            m_holder->commit();
    });
}

HeldRows::~HeldRows()
{
    registerwait::setObserver(m_program);
}

HeldRows::Run HeldRows::run(const QString& lock, const std::function<void()>& write, int escAt, int letGoAt)
{
    m_holder.emplace(m_other.begin());
    m_holder->execute(lock);
    m_escAt = escAt;
    m_letGoAt = letGoAt;
    Run r;
    m_current = &r;
    try {
        write();
    } catch (const RowLockedError& e) {
        r.refusal = e.message();
    }
    m_current = nullptr;
    m_holder.reset(); // rolled back when it still holds
    return r;
}

QString heldRefusal(const QString& row)
{
    return row + QStringLiteral(" está sendo alterado em outro terminal, que não o liberou a tempo. "
                                "Nada foi gravado; tente de novo em instantes.");
}

QString waitNotice(int seconds)
{
    // Ten seconds at most, whatever the steps.
    return QStringLiteral("Aguardando outro terminal liberar o registro…\n%1 de até 10 segundos").arg(seconds);
}

void expectWaitThenWrite(HeldRows& other, fb::Connection& db, const HeldWrite& c)
{
    SCOPED_TRACE(c.what);
    const QString lock = QString::fromUtf8(c.lock);
    const auto read = [&] { return db.queryFirst(QString::fromUtf8(c.check))->at(0).toString().trimmed(); };
    // The refused run must come first: it leaves the row at `before`, while the second run changes
    // it.
    const HeldRows::Run givenUp = other.run(lock, c.write, 2, 0);
    ASSERT_TRUE(givenUp.refusal.has_value()) << "written through a held row";
    EXPECT_EQ(*givenUp.refusal, c.refusal);
    ASSERT_EQ(givenUp.notices.size(), 2) << "given up at the step after Esc";
    EXPECT_TRUE(givenUp.notices.first().startsWith(waitNotice(1))) << givenUp.notices.first().toStdString();
    EXPECT_TRUE(givenUp.notices.last().startsWith(waitNotice(2))) << givenUp.notices.last().toStdString();
    EXPECT_FALSE(givenUp.noticeLeft) << "the notice goes when the wait ends";
    EXPECT_EQ(read(), QString::fromUtf8(c.before)) << "nothing written";

    const HeldRows::Run wentOn = other.run(lock, c.write, 0, 1);
    EXPECT_FALSE(wentOn.refusal.has_value()) << wentOn.refusal.value_or(QString()).toStdString();
    EXPECT_FALSE(wentOn.notices.isEmpty()) << "the wait was shown";
    EXPECT_FALSE(wentOn.noticeLeft);
    EXPECT_EQ(read(), QString::fromUtf8(c.after));
}

} // namespace testing_support
