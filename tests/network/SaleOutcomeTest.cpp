// The close tells a sale that was never sent from one whose commit went out
// and lost its answer: only the second may be stored, so only the second is
// "unknown" and keeps the cashier from charging again.

#include "BreadSale.h"
#include "LoopbackServer.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/LostCommit.h"
#include "pos/SaleWriter.h"
#include "store/SchemaUpgrade.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

bool server(const char* action)
{
    return loopback::serverScript(action).ok;
}

struct Case {
    const char* name;
    bool writesBeforeTheLoss; // a row of the sale was sent before the server died
    bool serverBack;          // the server is up again within the connection's wait
    // What the close shows: empty when the sale goes through.
    enum class Shown { Nothing, NotConcluded, Unknown } shown;
};

class SaleOutcome : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(loopback::env("VENDIRO_FB_SERVER_SCRIPT").isEmpty());
        ASSERT_TRUE(m_dir.isValid());
        m_settings = loopback::settings(m_dir.filePath(QStringLiteral("VENDIRODB26.FDB")));
        m_settings.reconnectWaitSeconds = 2;
        UpgradeReport report;
        createMainDatabase(m_settings, &report);
        ASSERT_TRUE(report.ok()) << report.errors.join(u'\n').toStdString();
    }
    void TearDown() override
    {
        if (m_stopped) {
            EXPECT_TRUE(server("start"));
        }
    }

    QTemporaryDir m_dir;
    fb::ConnectionSettings m_settings;
    bool m_stopped = false;
};

TEST_P(SaleOutcome, TheServerDyingBeforeTheCommitAnswersSaysWhatTheCloseCanKnow)
{
    const Case c = GetParam();
    fb::Connection db(m_settings);
    int runs = 0;
    QString shown;
    try {
        // The close's shape: the sale's number drawn, then (perhaps) its rows,
        // and the server gone before the commit's answer comes back.
        db.inTransaction([&](fb::Transaction& t) {
            ++runs;
            pos::NextGeneratorValue(t, QStringLiteral("TIPBAIXA"));
            if (c.writesBeforeTheLoss)
                t.execute(QStringLiteral("INSERT INTO SANGRIA (ID, HISTORICO, TERMINAL) VALUES (GEN_ID(SANGRIA, 1), 'VENDA', 1)"));
            if (runs == 1) {
                ASSERT_TRUE(server("stop"));
                m_stopped = true;
                if (c.serverBack) {
                    ASSERT_TRUE(server("start"));
                    m_stopped = false;
                }
            }
        });
    } catch (const fb::Error& e) {
        shown = pos::saleFailureMessage(e);
        switch (c.shown) {
        case Case::Shown::Nothing:
            ADD_FAILURE() << "the sale failed: " << e.message().toStdString();
            break;
        case Case::Shown::NotConcluded:
            EXPECT_FALSE(pos::saleOutcomeUnknown(e));
            EXPECT_FALSE(e.message().trimmed().isEmpty()) << "the engine's own text goes with the refusal";
            EXPECT_EQ(shown, pos::saleNotConcludedMessage(e.message()));
            break;
        case Case::Shown::Unknown:
            EXPECT_TRUE(pos::saleOutcomeUnknown(e));
            EXPECT_EQ(shown, pos::kSaleOutcomeUnknown);
            break;
        }
    }
    if (c.shown == Case::Shown::Nothing) {
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(runs, 2) << "a read lost with the server is read again on the new attachment";
    } else {
        EXPECT_FALSE(shown.isEmpty()) << "the close went on with the server down";
        EXPECT_EQ(runs, 1) << "a transaction whose commit may have been stored is never run again";
    }
    if (m_stopped) {
        ASSERT_TRUE(server("start"));
        m_stopped = false;
    }
    fb::Connection after(m_settings);
    const auto rows = after.queryFirst(QStringLiteral("SELECT COUNT(*) FROM SANGRIA"))->at(0).toLongLong();
    EXPECT_EQ(rows, 0) << "nothing of a sale the server never committed";
}

// A sale's commit lost with the server for longer than the connection waits
// for it: the close could not look for the sale and said it does not know.
// Once the server answers again, the look-up by the sale's number says
// whether it is stored, whichever way the loss fell.
TEST_F(SaleOutcome, ASaleLeftUnknownByAnOutageIsFoundOrNotOnceTheServerIsBack)
{
    const struct {
        const char* name;
        bool lostAfterTheCommit; // the server committed and died before answering
    } cases[] = {{"stored before the answer was lost", true}, {"lost before the commit reached it", false}};
    const int openCash = 5;
    const int terminal = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fb::Connection db(m_settings);
        const pos::SaleNumbering number = pos::drawSaleNumber(db, openCash);
        const pos::ConcludedSale sale =
            breadSale(QDateTime(QDate(2026, 12, 13), QTime(10, 0)), terminal, openCash, number);

        if (c.lostAfterTheCommit) {
            db.setCommitFault([&] {
                ASSERT_TRUE(server("stop"));
                m_stopped = true;
                throw fb::Error(QStringLiteral("Error reading data from the connection."), {335544726L});
            });
        }
        bool unknown = false;
        try {
            if (c.lostAfterTheCommit) {
                pos::writeConcludedSale(db, sale);
            } else {
                // The close's own write, with the server gone between its rows and its commit.
                fb::writeConfirmingLostCommit(
                    db,
                    [&] {
                        db.inTransaction([&](fb::Transaction& t) {
                            pos::writeSaleRows(t, sale);
                            if (!m_stopped) {
                                ASSERT_TRUE(server("stop"));
                                m_stopped = true;
                            }
                        });
                    },
                    [&](fb::Connection& again) {
                        return pos::saleIsStored(again, sale.nota, sale.openCash, sale.terminal);
                    },
                    pos::kSaleOutcomeUnknown);
            }
        } catch (const fb::Error& e) {
            unknown = pos::saleOutcomeUnknown(e);
            EXPECT_EQ(pos::saleFailureMessage(e), pos::kSaleOutcomeUnknown);
        }
        ASSERT_TRUE(unknown) << "the outage outlasted the reconnect wait: nobody could tell";

        EXPECT_EQ(pos::lookUpLostSale(m_settings, sale.nota, openCash, terminal), pos::LostSale::Unreachable)
            << "no answer while the server is down";
        ASSERT_TRUE(server("start"));
        m_stopped = false;
        EXPECT_EQ(pos::lookUpLostSale(m_settings, sale.nota, openCash, terminal),
                  c.lostAfterTheCommit ? pos::LostSale::Stored : pos::LostSale::NotStored);
        // Another register's or terminal's sale of the same number is not this one.
        EXPECT_EQ(pos::lookUpLostSale(m_settings, sale.nota, openCash, terminal + 1), pos::LostSale::NotStored);

        fb::Connection after(m_settings);
        const auto rows = [&](const char* sql) {
            return after.queryFirst(QString::fromLatin1(sql), {{QStringLiteral("NOTA"), sale.nota}})->at(0).toLongLong();
        };
        EXPECT_EQ(rows("SELECT COUNT(*) FROM FATURA WHERE NOTA = :NOTA"), c.lostAfterTheCommit ? 1 : 0);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM ESTFIC WHERE NFISCAL = :NOTA"), c.lostAfterTheCommit ? 1 : 0)
            << "the sale stands or falls whole";
        // The connection that lost the server is made again on its next use.
        EXPECT_TRUE(pos::saleIsStored(db, sale.nota, openCash, terminal) == c.lostAfterTheCommit);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaleOutcome,
    ::testing::Values(Case{"ReadLostServerBack", false, true, Case::Shown::Nothing},
                      Case{"ReadLostServerDown", false, false, Case::Shown::NotConcluded},
                      Case{"WriteCommitLost", true, false, Case::Shown::Unknown}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
