#pragma once

#include "foundation/Session.h"
#include "foundation/TabPedido.h"
#include "foundation/WindowContext.h"
#include "platform/firebird/Connection.h"
#include "platform/money/Currency.h"
#include "support/ModalWatcher.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace testing_support {

// A PRODUTOS row with only what a test cares for; the rest as a register
// form would leave it.
struct ProductSeed {
    int id = 0;
    QString code{};
    QString name{};                        // "PRODUTO <code>" when empty
    Currency price{};                      // VALOR, and VALOR1 and VALOR2 unless given
    std::optional<Currency> price1{};
    std::optional<Currency> price2{};
    std::optional<Currency> cost{};        // CUSTO: null unless given
    QString unit = QStringLiteral("UN");
    QString barcode{};                     // CODBARRA: null when empty
    QString weighed = QStringLiteral("N"); // BALANCA
    QString label = QStringLiteral("N");   // ETIQUETA
    std::optional<Currency> box{};         // CAIXA: units in a box
    QString reference{};                   // REFERENCIA: null when empty
    std::optional<int> group{};            // CLASSE: null unless given
    bool grid = false;                     // GRADE "S": sold by cell
    QString gridColumns{};                 // GRADECOL, packed: null when empty
    QString gridRows{};                    // GRADEROW, packed: null when empty
};

// A CLIENTES row with only what a test cares for; what a register form would
// leave empty stays null.
struct CustomerSeed {
    int id = 0;
    int code = 0;
    QString name{};                        // "CLIENTE <code>" when empty
    QString address{};                     // ENDERECO: null when empty
    QString phone{};                       // FONE: null when empty
    bool blocked = false;                  // BLOQUEADO "S" or "N"
    std::optional<Currency> limit{};       // LIMITE: null unless given
    std::optional<double> points{};        // PONTOS: null unless given
    std::optional<QDate> lastPurchase{};   // ULTCOMPRA: null unless given
};

// A FORMAPAGA row: its code, name and whether it settles at once.
struct PaymentFormSeed {
    int id = 0;
    int code = 0;                          // CD
    QString name{};
    std::optional<bool> settles{};         // BX "S" or "N": null unless given
};

// The ground of a test that works on a store: a temporary folder holding a new
// main and local database and the base folder (with its settings folder), the
// signed-in session, the current sale, the window context over all of them,
// and the watcher that answers modal windows. The base folder in force before
// the test is back when it ends.
class StoreTest : public ::testing::Test {
protected:
    StoreTest();
    ~StoreTest() override;

    // Inserts a product into the main database.
    void product(const ProductSeed& p);
    // Inserts a customer into the main database.
    void customer(const CustomerSeed& c);
    // Inserts a payment form into the main database.
    void paymentForm(const PaymentFormSeed& f);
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
    TabPedido currentSale;
    // What the program hands every window; no scale unless a test sets one.
    WindowContext context{main, local, session, currentSale};
    ModalWatcher watcher;
    QList<QStringList> viewed; // one entry per viewer shown

private:
    QString m_previousBase;
};

} // namespace testing_support
