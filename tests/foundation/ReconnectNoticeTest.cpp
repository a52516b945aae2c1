#include "platform/firebird/Connection.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

using namespace testing_support;

namespace {

// Records each time the reconnection notice is shown, with its text.
class ShownNotices : public QObject {
public:
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("AvisoReconexao"))
            texts << static_cast<QLabel*>(watched)->text();
        return false;
    }
};

// A connection that lost its attachment says so on screen while it attaches
// again, and the notice is gone once it is back.
class ReconnectNotice : public StoreTest {};

TEST_F(ReconnectNotice, ShownWhileALostConnectionAttachesAgain)
{
    fb::Connection& db = local;
    db.execute(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    ShownNotices notices;
    qApp->installEventFilter(&notices);
    db.setCommitFault([] { throw fb::Error(QStringLiteral("Error writing data to the connection."), {335544727L}); });
    EXPECT_THROW(db.execute(QStringLiteral("INSERT INTO T VALUES (1)")), fb::Error);
    EXPECT_TRUE(notices.texts.isEmpty());

    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM T"))->at(0).toInt(), 1);
    qApp->removeEventFilter(&notices);
    EXPECT_EQ(notices.texts, QStringList{QStringLiteral("Reconectando ao servidor…")});
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("AvisoReconexao")) {
            EXPECT_FALSE(w->isVisible());
        }
    }
}

} // namespace
