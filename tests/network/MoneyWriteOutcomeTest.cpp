// Every money write besides the sale's (new rows, edits and removals) tells a
// commit the server never got from one it stored and lost the answer of: the
// server is stopped right before a write's commit goes out, and right after
// the engine committed it.
// The first is told as not written and nothing of it is kept; the second
// stands, once; when the server cannot be asked, the write says it does not
// know, in its own words, and the row is there once the server is back.

#include "LoopbackServer.h"
#include "finance/Advances.h"
#include "finance/BankBook.h"
#include "finance/MultiSettlement.h"
#include "finance/Payables.h"
#include "finance/TitleSettlement.h"
#include "kit/HouseDialog.h"
#include "platform/firebird/Connection.h"
#include "pos/TillMovements.h"
#include "registers/IncomingInvoice.h"
#include "store/Receivables.h"
#include "store/SchemaUpgrade.h"
#include "support/Seeds.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

namespace {

// Runs a table of money writes through three server outages each and compares what the write
// reports with what the database holds. Every table entry brings its own preparation, write and
// row count, so one test body serves them all: prepare, see a count of zero, arm a fault on the
// main connection's commit, write, then check the report and count again. The fault is armed after
// the preparation, so the preparation's own commits pass untouched. All entries share one store
// and one server, and stay apart by the number each run is given.
const QDate kDay(2026, 12, 14);

bool server(const char* action)
{
    // The script's output is dropped; callers get only whether it finished with exit code 0.
    return loopback::serverScript(action).ok;
}

// A count of rows by one key, :K.
std::int64_t count(fb::Connection& db, const char* sql, const fb::Value& key)
{
    return db.queryFirst(QString::fromLatin1(sql), {{QStringLiteral("K"), key}})->at(0).toLongLong();
}

// One open receivable typed by hand, for the settlements.
std::int64_t openTitle(fb::Connection& db, const QString& number, int customer, int units)
{
    // The title falls due on kDay, the same date the settlements use, so it is settled on its due
    // day and not late.
    receivables::HandTitle h;
    h.duplicata = number;
    h.codigo = customer;
    h.nome = QStringLiteral("CLIENTE");
    h.emissao = kDay.addDays(-30);
    h.vencimento = kDay;
    h.valor = Currency::fromUnits(units);
    std::int64_t id = 0;
    // The insert needs a transaction from its caller. It has ended when inTransaction returns, so
    // the title is already stored when the fault is armed.
    db.inTransaction([&](fb::Transaction& t) { id = receivables::insertHandTitle(t, h); });
    return id;
}

// Holds references only: both connections belong to the loop pass in the test body, and an Env
// must not be kept beyond it.
struct Env {
    fb::Connection& main;
    fb::Connection& local;
    int n; // keeps each run's rows apart: a customer, an account, a register of its own
};

// `marks` has to give 0 after `prepare` and exactly `stored` after a kept write, so it must count
// something the prepared rows do not have. `name` ends up in the test's name, where GoogleTest
// accepts only letters, digits and underscores and wants each one different.
struct Kind {
    const char* name;
    // Rows the write needs, written before the fault is set.
    std::function<void(Env&)> prepare;
    // The write as its window calls it; true when it says it did the work.
    std::function<bool(Env&)> write;
    // The rows the write leaves when it is stored, counted after; `stored` of them.
    std::function<std::int64_t(Env&)> marks;
    std::int64_t stored;
    // How the error's message must begin when the outcome could not be looked up; it is compared
    // as a prefix, so more text may follow.
    QString unknown;
};

enum class Loss { BeforeTheCommit, AfterTheCommit, AfterTheCommitServerStaysDown };

// Building the list opens no connection: the lambdas do their work when the test calls them, with
// the Env of that run. To add a kind, choose rows keyed by e.n, or its runs will count each
// other's rows.
std::vector<Kind> kinds()
{
    std::vector<Kind> out;
    out.push_back({"CurrentAccountPosting", [](Env&) {},
                   [](Env& e) {
                       receivables::AccountEntry a;
                       a.credit = false;
                       a.codigo = e.n;
                       a.nome = QStringLiteral("COMPRA NA CONTA");
                       a.date = kDay;
                       a.valor = Currency::fromUnits(50);
                       a.terminal = 1;
                       a.hora = QStringLiteral("14/12/26 10:00:00");
                       return receivables::postAccountEntry(e.main, a).id > 0;
                   },
                   [](Env& e) { return count(e.main, "SELECT COUNT(*) FROM RECARQ WHERE CODIGO = :K", e.n); },
                   1, receivables::kEntryOutcomeUnknown});
    // A deposit of 100 into the run's own account.
    const auto deposit = [](Env& e) {
        bankbook::Entry b;
        b.data = kDay;
        b.historico = QStringLiteral("DEPOSITO");
        b.credito = Currency::fromUnits(100);
        b.desp = 0;
        b.conta = e.n;
        return bankbook::addEntry(e.main, b);
    };
    // The deposit helper is captured by value, as are the other helpers below, because these
    // functions are stored in the list and called long after kinds() has returned.
    out.push_back({"BankEntry", [](Env&) {}, [deposit](Env& e) { return deposit(e).id > 0; },
                   [](Env& e) { return count(e.main, "SELECT COUNT(*) FROM CAIXA WHERE CONTA = :K", e.n); },
                   1, bankbook::kEntryOutcomeUnknown});
    // Edits and removals are proved by the row as written, or gone.
    const auto bankEntry = [](Env& e) {
        // The account is the run's own and was seeded with a single entry, so the highest ID is
        // that entry. It must be called after the seeding, since the result is dereferenced at
        // once.
        return *bankbook::entryById(e.main, count(e.main, "SELECT MAX(ID) FROM CAIXA WHERE CONTA = :K", e.n));
    };
    const auto seedBankEntry = [deposit](Env& e) { deposit(e); };
    out.push_back({"BankEntryChange", seedBankEntry,
                   [bankEntry](Env& e) {
                       bankbook::Entry b = bankEntry(e);
                       // The seeded credit is 100 and the count asks for 120, so the row scores 0
                       // before the change and 1 after it. A new amount here has to go into the
                       // count's SQL too.
                       b.credito = Currency::fromUnits(120);
                       return bankbook::changeEntry(e.main, b);
                   },
                   [](Env& e) {
                       return count(e.main, "SELECT COUNT(*) FROM CAIXA WHERE CONTA = :K AND CREDITO = 120", e.n);
                   },
                   1, bankbook::kEntryOutcomeUnknown});
    // A removal leaves nothing to count, so the measure is turned round: 1 - 1 = 0 while the
    // seeded row stands, 1 - 0 = 1 once it is gone. A write that was not kept therefore reads 0,
    // like every other kind.
    out.push_back({"BankEntryRemoval", seedBankEntry,
                   [bankEntry](Env& e) { return bankbook::removeEntry(e.main, bankEntry(e).id); },
                   [](Env& e) { return 1 - count(e.main, "SELECT COUNT(*) FROM CAIXA WHERE CONTA = :K", e.n); }, 1,
                   bankbook::kEntryOutcomeUnknown});
    out.push_back({"Advance", [](Env&) {},
                   [](Env& e) {
                       return advances::record(e.main, {e.n, kDay, QStringLiteral("VALE"), Currency::fromUnits(20),
                                                        advances::Kind::Debit}) > 0;
                   },
                   [](Env& e) { return count(e.main, "SELECT COUNT(*) FROM VALES WHERE CODIGO = :K", e.n); },
                   1, advances::kOutcomeUnknown});
    out.push_back({"StoreExpense", [](Env&) {},
                   [](Env& e) {
                       // The leading 0 is the place of the row's id, which a new expense does not
                       // have yet; the change below puts the real id there. e.n and 2 are the
                       // register and terminal the count filters on.
                       return pos::tillmovements::addExpense(
                                  e.main, {0, kDay, 1, QStringLiteral("CONTA DE LUZ"), Currency::fromUnits(30)}, e.n,
                                  2) > 0;
                   },
                   [](Env& e) {
                       return count(e.main, "SELECT COUNT(*) FROM DESPLOJA WHERE CAIXA = :K AND TERMINAL = 2",
                                    e.n);
                   },
                   1, pos::tillmovements::kExpenseOutcomeUnknown});
    const auto seedExpense = [](Env& e) {
        pos::tillmovements::addExpense(e.main, {0, kDay, 1, QStringLiteral("CONTA DE LUZ"), Currency::fromUnits(30)},
                                       e.n, 2);
    };
    const auto expenseId = [](Env& e) {
        return count(e.main, "SELECT MAX(ID) FROM DESPLOJA WHERE CAIXA = :K AND TERMINAL = 2", e.n);
    };
    out.push_back({"StoreExpenseChange", seedExpense,
                   [expenseId](Env& e) {
                       // Both the text and the value change, but the proof rests on the value: 30
                       // when seeded, 45 when updated. The write counts as done only if exactly
                       // one row was touched.
                       return pos::tillmovements::updateExpense(
                                  e.main, {expenseId(e), kDay, 1, QStringLiteral("CONTA DE AGUA"),
                                           Currency::fromUnits(45)},
                                  e.n, 2) == 1;
                   },
                   [](Env& e) {
                       return count(e.main,
                                    "SELECT COUNT(*) FROM DESPLOJA WHERE CAIXA = :K AND TERMINAL = 2 AND VALOR = 45",
                                    e.n);
                   },
                   1, pos::tillmovements::kExpenseOutcomeUnknown});
    out.push_back({"StoreExpenseRemoval", seedExpense,
                   [expenseId](Env& e) { return pos::tillmovements::deleteExpense(e.main, expenseId(e), e.n, 2) == 1; },
                   [](Env& e) {
                       // Same turned-round count as the bank entry's removal: 0 while the expense
                       // is there, 1 when it is gone.
                       return 1 - count(e.main, "SELECT COUNT(*) FROM DESPLOJA WHERE CAIXA = :K AND TERMINAL = 2",
                                        e.n);
                   },
                   1, pos::tillmovements::kExpenseOutcomeUnknown});
    out.push_back({"Withdrawal", [](Env&) {},
                   [](Env& e) {
                       return pos::tillmovements::addWithdrawal(e.main, e.n, 2, Currency::fromUnits(40),
                                                                QStringLiteral("1"), QStringLiteral("SANGRIA")) > 0;
                   },
                   [](Env& e) {
                       return count(e.main, "SELECT COUNT(*) FROM SANGRIA WHERE CAIXA = :K AND TERMINAL = 2", e.n);
                   },
                   1, pos::tillmovements::kWithdrawalOutcomeUnknown});
    out.push_back({"HandTypedReceivable", [](Env&) {},
                   [](Env& e) {
                       // This goes through addHandTitle, which takes the connection, unlike
                       // openTitle, which inserts inside a transaction of its own making.
                       receivables::HandTitle h;
                       h.duplicata = QStringLiteral("M%1").arg(e.n);
                       h.codigo = e.n;
                       h.nome = QStringLiteral("CLIENTE");
                       h.emissao = kDay;
                       h.vencimento = kDay.addDays(30);
                       h.valor = Currency::fromUnits(75);
                       return receivables::addHandTitle(e.main, h) > 0;
                   },
                   [](Env& e) { return count(e.main, "SELECT COUNT(*) FROM RECARQ WHERE CODIGO = :K", e.n); },
                   1, receivables::kHandTitleOutcomeUnknown});
    // Without a title, the posting's stock rows are its proof.
    for (const bool withTitle : {true, false}) {
        // Both variants seed, post and count alike and differ only in the title. Each pass needs
        // its own name, and withTitle is captured by value because the loop variable is gone when
        // the write runs.
        out.push_back({withTitle ? "IncomingInvoiceWithTitle" : "IncomingInvoiceStockOnly",
                       [](Env& e) {
                           testing_support::seedSupplier(e.main, {.code = e.n, .name = QStringLiteral("FORNECEDOR")});
                           testing_support::seedProduct(e.main, {.code = QStringLiteral("NF%1").arg(e.n)});
                       },
                       [withTitle](Env& e) {
                           incominginvoice::Invoice inv;
                           inv.number = QString::number(e.n);
                           inv.date = kDay;
                           inv.supplier = e.n;
                           // One line of 3 units at cost 4 makes 12, the value of the title in the
                           // variant that has one. The product code is the one seeded above and
                           // the one the count looks for in ESTFIC.
                           inv.lines.push_back({.code = QStringLiteral("NF%1").arg(e.n),
                                                .name = QStringLiteral("PRODUTO"),
                                                .quantity = Currency::fromUnits(3),
                                                .cost = Currency::fromUnits(4),
                                                .price = Currency::fromUnits(9)});
                           if (withTitle)
                               inv.titles.push_back({QStringLiteral("NF%1").arg(e.n), kDay.addDays(30),
                                                     Currency::fromUnits(12)});
                           return incominginvoice::post(e.main, inv).lines == 1;
                       },
                       [](Env& e) {
                           return count(e.main, "SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = :K",
                                        QStringLiteral("NF%1").arg(e.n));
                       },
                       1, incominginvoice::kOutcomeUnknown});
    }
    // RDB$DATABASE is Firebird's one-row system table, used here to add two counts in one
    // statement. Title and opening entry give 1 + 1 = 2; a half-kept write would give 1, which
    // matches neither the 0 nor the 2 the test accepts.
    out.push_back({"PayableTitle", [](Env&) {},
                   [](Env& e) {
                       payables::Columns c;
                       c.codigo = e.n;
                       c.emissao = kDay;
                       c.vencimento = kDay.addDays(30);
                       c.valor = Currency::fromUnits(300);
                       return payables::createTitle(e.main, QStringLiteral("NF-%1").arg(e.n), c) ==
                              payables::Outcome::Done;
                   },
                   [](Env& e) {
                       // The title with its opening entry, both or neither.
                       return count(e.main,
                                    "SELECT (SELECT COUNT(*) FROM PAGARQ WHERE DUPLICATA = :K) + "
                                    "(SELECT COUNT(*) FROM PAGFIC WHERE DUPLICATA = :K) FROM RDB$DATABASE",
                                    QStringLiteral("NF-%1").arg(e.n));
                   },
                   2, payables::kCreateOutcomeUnknown});
    // The prepared title already has its row and its opening entry, so the count looks for what
    // only the settlement brings: a BAIXA date and an entry with DC 'C'. That is 0 before and 1 +
    // 1 = 2 after.
    out.push_back({"PayableSettlement",
                   [](Env& e) {
                       payables::Columns c;
                       c.codigo = e.n;
                       c.emissao = kDay.addDays(-30);
                       c.vencimento = kDay;
                       c.valor = Currency::fromUnits(300);
                       ASSERT_EQ(payables::createTitle(e.main, QStringLiteral("NF-%1").arg(e.n), c),
                                 payables::Outcome::Done);
                   },
                   [](Env& e) {
                       const auto title = payables::titleByNumber(e.main, QStringLiteral("NF-%1").arg(e.n));
                       return payables::settleTitle(e.main, title->id, {}, kDay) == payables::Outcome::Done;
                   },
                   [](Env& e) {
                       // The settled title and its "C" entry, both or neither.
                       return count(e.main,
                                    "SELECT (SELECT COUNT(*) FROM PAGARQ WHERE DUPLICATA = :K AND BAIXA IS NOT NULL) "
                                    "+ (SELECT COUNT(*) FROM PAGFIC WHERE DUPLICATA = :K AND DC = 'C') "
                                    "FROM RDB$DATABASE",
                                    QStringLiteral("NF-%1").arg(e.n));
                   },
                   2, payables::kSettleOutcomeUnknown});
    // Of a title of 100, 60 is received and 40 stays open. Before the write the single row has no
    // BAIXA and VALOR 100, so it counts 0; afterwards the settled title and the row of 40 count 2.
    // Changing either amount changes the 40 in the SQL.
    out.push_back({"ReceivableSettlement",
                   [](Env& e) { openTitle(e.main, QStringLiteral("R-%1").arg(e.n), e.n, 100); },
                   [](Env& e) {
                       titlesettlement::Request r;
                       r.duplicata = QStringLiteral("R-%1").arg(e.n);
                       r.baixa = kDay;
                       r.received = Currency::fromUnits(60);
                       r.terminal = 1;
                       return titlesettlement::settle(e.main, e.local, r).kind == titlesettlement::Outcome::Settled;
                   },
                   [](Env& e) {
                       // The title settled and its open rest, both or neither.
                       return count(e.main,
                                    "SELECT COUNT(*) FROM RECARQ WHERE CODIGO = :K AND "
                                    "(BAIXA IS NOT NULL OR VALOR = 40)",
                                    e.n);
                   },
                   2, titlesettlement::kSettlementOutcomeUnknown});
    out.push_back({"MultiSettlement",
                   [](Env& e) {
                       openTitle(e.main, QStringLiteral("M-%1-1").arg(e.n), e.n, 70);
                       openTitle(e.main, QStringLiteral("M-%1-2").arg(e.n), e.n, 30);
                   },
                   [](Env& e) {
                       multisettlement::Settlement s;
                       s.date = kDay;
                       s.caixa = 5;
                       s.terminal = 1;
                       // The titles are read back for their ids and each is given its own VALOR,
                       // 70 and 30. The ORDER BY fixes which one is last, and that one takes the
                       // excess of 5 below.
                       for (const fb::Row& r : e.main.query(
                                QStringLiteral("SELECT ID, DUPLICATA, VALOR FROM RECARQ WHERE CODIGO = :K ORDER BY ID"),
                                {{QStringLiteral("K"), e.n}}))
                           s.titles.push_back({r.at(0).toLongLong(), r.at(1).toString(), {}, {}, {},
                                               r.at(2).toCurrency(), true});
                       s.excessTitle = s.titles.back().id;
                       s.excess = Currency::fromUnits(5);
                       multisettlement::settle(e.main, s);
                       // The call's result is not looked at: this kind reports failure by
                       // throwing, so getting past the call counts as done.
                       return true;
                   },
                   [](Env& e) {
                       return count(e.main, "SELECT COUNT(*) FROM RECARQ WHERE CODIGO = :K AND BAIXA IS NOT NULL",
                                    e.n);
                   },
                   2, multisettlement::kOutcomeUnknown});
    return out;
}

// A failure while making the shared store is kept as text in s_problem, and SetUp asserts that it
// is empty, so each kind fails with the cause instead of running against a store that is not
// there.
class MoneyWriteOutcome : public ::testing::TestWithParam<Kind> {
protected:
    // One store for every kind: making the databases costs more than a kind's
    // three outages, and each kind keeps to rows of its own numbers.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        // Static state outlives one run of the suite, so an old problem is wiped before a repeated
        // run.
        s_problem.clear();
        if (!s_dir->isValid()) {
            s_problem = "no temporary folder";
            return;
        }
        s_settings = loopback::settings(s_dir->filePath(QStringLiteral("VENDIRODB26.FDB")));
        // Short, so the case whose server stays down does not wait long to say so.
        s_settings.reconnectWaitSeconds = 2;
        UpgradeReport report;
        createMainDatabase(s_settings, &report);
        s_localSettings = loopback::settings(s_dir->filePath(QStringLiteral("local.fdb")));
        if (report.ok())
            createLocalDatabase(s_localSettings, &report);
        if (!report.ok()) {
            s_problem = report.errors.join(u'\n').toStdString();
            return;
        }
        fb::Connection local(s_localSettings);
        // Gives the local store a known register number, 5, the same one the multi-title
        // settlement names.
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 5"));
    }
    // Removes the folder while the suite is ending, rather than leaving it to the destruction of
    // statics at process exit.
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override
    {
        // Without the script's path the server could not be stopped or started, so the test ends
        // here, before any fault is armed.
        ASSERT_FALSE(loopback::env("VENDIRO_FB_SERVER_SCRIPT").isEmpty());
        ASSERT_TRUE(s_problem.empty()) << s_problem;
        m_settings = s_settings;
        m_localSettings = s_localSettings;
        // Each kind gets a block of a hundred: the first starts at 100 and its three losses use
        // 101, 102 and 103, the second uses 201 to 203. More than 99 losses would run into the
        // next kind's block.
        m_firstNumber = 100 * ++s_kindsRun;
    }
    // Runs even when an assertion has ended the body early. If that happened with the server down,
    // it is started again here; otherwise every later kind would fail for want of a server.
    void TearDown() override
    {
        if (m_stopped) {
            EXPECT_TRUE(server("start"));
        }
    }
    void stop()
    {
        ASSERT_TRUE(server("stop"));
        m_stopped = true;
    }
    void start()
    {
        ASSERT_TRUE(server("start"));
        m_stopped = false;
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::string s_problem;
    static inline fb::ConnectionSettings s_settings;
    static inline fb::ConnectionSettings s_localSettings;
    static inline int s_kindsRun = 0;

    fb::ConnectionSettings m_settings;
    fb::ConnectionSettings m_localSettings;
    int m_firstNumber = 0; // the kind's customers, accounts and registers start here
    bool m_stopped = false;
};

TEST_P(MoneyWriteOutcome, TheServerLostAroundTheCommitIsToldAsItFell)
{
    const Kind& kind = GetParam();
    const struct {
        const char* name;
        Loss loss;
    } losses[] = {{"stopped before the commit went out", Loss::BeforeTheCommit},
                  {"stopped once the engine committed, back for the look-up", Loss::AfterTheCommit},
                  {"stopped once the engine committed, down through the look-up", Loss::AfterTheCommitServerStaysDown}};
    int n = m_firstNumber;
    for (const auto& l : losses) {
        SCOPED_TRACE(l.name);
        ++n;
        // New connections for each loss, so neither a fault nor a broken attachment from the
        // previous pass reaches this one.
        fb::Connection main(m_settings);
        fb::Connection local(m_localSettings);
        Env env{main, local, n};
        kind.prepare(env);
        // Shows that the prepared rows do not count as the write's own; without it, a leftover row
        // could pass for a stored write.
        ASSERT_EQ(kind.marks(env), 0) << "the write's rows before it ran";
        local.connect(); // read before the loss: the register is not what this looks at

        if (l.loss == Loss::BeforeTheCommit) {
            // The rows went out on the attachment the server takes with it.
            main.setCommitFault(
                [&] {
                    stop();
                    // The server is back before the commit is tried, so the look-up that follows
                    // the failed commit gets an answer: the rows are absent. Nothing is thrown
                    // here, as the commit fails by itself on the lost attachment.
                    start();
                },
                fb::Connection::FaultMoment::BeforeTheCommit);
        } else {
            const bool back = l.loss == Loss::AfterTheCommit;
            // `back` is copied because it is a local of this branch, which has ended by the time
            // the fault runs; stop and start are reached through the captured fixture.
            main.setCommitFault([&, back] {
                stop();
                if (back)
                    start();
                // The engine did commit, so the lost answer has to be acted out: this error stands
                // for the reply that never came, and the write must find out for itself whether
                // its rows are there.
                throw fb::Error(QStringLiteral("Error reading data from the connection."), {335544726L});
            });
        }

        // Returning and throwing are kept apart: `done` is what the write said, `told` is the
        // error it raised. Only fb::Error is caught; another exception type fails the test.
        bool done = false;
        std::optional<fb::Error> told;
        try {
            done = kind.write(env);
        } catch (const fb::Error& e) {
            told = e;
        }

        switch (l.loss) {
        case Loss::BeforeTheCommit:
            // Asserted, not merely expected, because the lines below dereference `told`.
            ASSERT_TRUE(told.has_value()) << "a commit that never reached the engine went through";
            EXPECT_FALSE(told->commitOutcomeUnknown()) << "looked up and absent: known not written";
            EXPECT_TRUE(told->isConnectionLost()) << told->message().toStdString();
            // With the outcome known, the caller's lead sentence is true and is kept, followed by
            // the error's message on a line of its own.
            EXPECT_EQ(FailureText(QStringLiteral("Nada foi gravado.")).message(*told),
                      QStringLiteral("Nada foi gravado.\n") + told->message());
            // The count goes through the same connection that just lost its server, so it also
            // relies on that connection attaching again.
            EXPECT_EQ(kind.marks(env), 0) << "nothing of a write told as not written";
            break;
        case Loss::AfterTheCommit:
            // The streamed text is evaluated only when the check fails, which is exactly when
            // `told` holds an error to read.
            EXPECT_FALSE(told.has_value()) << told->message().toStdString();
            EXPECT_TRUE(done) << "a stored write is told as done";
            // A retry after the lost answer would show here: a second run of the BankEntry
            // deposit, for example, would leave 2 rows in the account instead of 1.
            EXPECT_EQ(kind.marks(env), kind.stored) << "stored once, never run again";
            break;
        case Loss::AfterTheCommitServerStaysDown:
            ASSERT_TRUE(told.has_value()) << "nobody could look, yet the write was told as done";
            EXPECT_TRUE(told->commitOutcomeUnknown());
            EXPECT_TRUE(told->message().startsWith(kind.unknown)) << told->message().toStdString();
            // No sentence saying it failed goes before "it is not known".
            EXPECT_EQ(FailureText(QStringLiteral("Nada foi gravado.")).message(*told), told->message());
            // The message checks above need no server, but the count does, so the server has to be
            // started between them. This also clears m_stopped, leaving TearDown nothing to do.
            start();
            EXPECT_EQ(kind.marks(env), kind.stored) << "the engine had committed it, once";
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MoneyWriteOutcome, ::testing::ValuesIn(kinds()),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

} // namespace
