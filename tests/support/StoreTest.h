#pragma once

#include "foundation/Session.h"
#include "platform/firebird/Connection.h"
#include "platform/money/Currency.h"
#include "support/ModalWatcher.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace testing_support {

// A PRODUTOS row with only what a test cares for; the rest as a register
// form would leave it.
struct ProductSeed {
    int id = 0;
    QString code{};
    QString name{};                // "PRODUTO <code>" when empty
    Currency price{};              // VALOR, and VALOR1 and VALOR2 unless given
    std::optional<Currency> price1{};
    std::optional<Currency> price2{};
    std::optional<Currency> cost{}; // CUSTO: null unless given
    QString unit = QStringLiteral("UN");
    QString barcode{};             // CODBARRA: null when empty
    QString weighed = QStringLiteral("N"); // BALANCA
    QString label = QStringLiteral("N");   // ETIQUETA
    std::optional<Currency> box{}; // CAIXA: units in a box
};

// The ground of a test that works on a store: a temporary folder holding a new
// main and local database and the base folder (with its settings folder), the
// signed-in session, and the watcher that answers modal windows. The base
// folder and the last pick in force before the test are back when it ends.
class StoreTest : public ::testing::Test {
protected:
    StoreTest();
    ~StoreTest() override;

    // Inserts a product into the main database.
    void product(const ProductSeed& p);
    // Writes this terminal's Cupom.INI: the given lines, the others empty
    // (their defaults apply).
    void writeCupom(const QMap<int, QString>& lines);
    // From now on the text viewer is closed by the watcher and its lines
    // kept in `viewed`.
    void captureViewer();

    // The database files, for a second connection to the same store.
    QString mainPath() const { return dir.file(QStringLiteral("main.fdb")); }
    QString localPath() const { return dir.file(QStringLiteral("local.fdb")); }

    TempDir dir;
    fb::Connection main;
    fb::Connection local;
    // Terminal 1, the store's company row, the receipt defaults; nobody signed in.
    Session session;
    ModalWatcher watcher;
    QList<QStringList> viewed; // one entry per viewer shown

private:
    QString m_previousBase;
    QString m_previousPick;
};

} // namespace testing_support
