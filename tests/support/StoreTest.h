#pragma once

#include "kit/HouseColours.h"
#include "kit/WindowContext.h"
#include "platform/firebird/Connection.h"
#include "platform/money/Currency.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/ModalWatcher.h"
#include "support/Seeds.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>

class QWidget;

namespace testing_support {

// The ground of a test that works on a store: a temporary folder holding a new
// main and local database and the base folder (with its settings folder), the
// signed-in session, the window context over all of them,
// and the watcher that answers modal windows. The base folder in force before
// the test is back when it ends.
class StoreTest : public ::testing::Test {
protected:
    StoreTest();
    ~StoreTest() override;

    // The seeds (support/Seeds.h) on the main database.
    void product(const ProductSeed& p) { seedProduct(main, p); }
    void customer(const CustomerSeed& c) { seedCustomer(main, c); }
    void paymentForm(const PaymentFormSeed& f) { seedPaymentForm(main, f); }
    // Writes this terminal's Cupom.INI: the given lines, the others empty
    // (their defaults apply).
    void writeCupom(const QMap<int, QString>& lines);
    // From now on the text viewer is closed by the watcher and its lines
    // kept in `viewed`.
    void captureViewer();
    // Opens a registered window with this store's context, as the ribbon does.
    bool openWindow(const QString& className, QWidget* parent = nullptr);

    // The database files, for a second connection to the same store.
    QString mainPath() const { return dir.file(QStringLiteral("main.fdb")); }
    QString localPath() const { return dir.file(QStringLiteral("local.fdb")); }

    TempDir dir;
    fb::Connection main;
    fb::Connection local;
    // Terminal 1, the store's company row, the receipt defaults; nobody signed in.
    Session session;
    HouseTheme style;
    // What the program hands every window; no scale unless a test sets one.
    WindowContext context{main, local, session, style};
    ModalWatcher watcher;
    QList<QStringList> viewed; // one entry per viewer shown

private:
    QString m_previousBase;
};

} // namespace testing_support
