#include "foundation/ListingForm.h"
#include "foundation/ReportHouse.h"
#include "foundation/UnitAguardeRelatorio.h"
#include "platform/report/ReportPreview.h"
#include "support/ModalWatcher.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <thread>

using namespace testing_support;

namespace {

const QString kResting = QStringLiteral("Informe o limite e clique em Gerar relatório.");

// A listing as small as one gets: one field, a query, a HouseReport layout.
// The query may be held back on its worker, as a long one would be.
class ProductListing : public ListingForm {
public:
    ProductListing(fb::Connection& main, QString sql, std::chrono::milliseconds held)
        : ListingForm({QStringLiteral("FormListagem"), QStringLiteral("Listagem de produtos")}, nullptr), m_main(main),
          m_sql(std::move(sql)), m_held(held)
    {
        limite = named(new QLineEdit(QStringLiteral("90"), content()), "EditLimite");
        fields()->addWidget(limite);
        showStatusLine(kResting);
    }

    void gerar() override
    {
        listing::Run<report::Table> run;
        run.query = [sql = m_sql, held = m_held, limit = limite->text().toInt()](fb::Connection& db) {
            std::this_thread::sleep_for(held);
            return houseQuery(db, sql, limit > 0 ? fb::Params{{QStringLiteral("LIMITE"), limit}} : fb::Params{});
        };
        run.build = [](report::Table&) {
            auto r = std::make_unique<HouseReport>(QStringLiteral("Listagem de produtos"), report::Paper::Letter,
                                                   report::Orientation::Portrait);
            r->textColumn(QStringLiteral("CÓDIGO"), 8, 80, QStringLiteral("CODIGO"));
            r->moneyColumn(QStringLiteral("VALOR"), 513, 70, QStringLiteral("VALOR"));
            r->count(r->summary(QStringLiteral("TOTAL DE PRODUTOS:"), 500, 165), 670, 62);
            return r;
        };
        run.noDataSentence = QStringLiteral("Nenhum produto foi encontrado para os filtros informados.");
        run.failure = QStringLiteral("Não foi possível gerar a listagem de produtos.");
        run.preselected = report::ExportFormat::Pdf;
        outcome = runListing(run, m_main, QStringLiteral("Consultando os produtos..."));
    }

    QLineEdit* limite = nullptr;
    std::optional<listing::Outcome> outcome;

private:
    fb::Connection& m_main;
    QString m_sql;
    std::chrono::milliseconds m_held;
};

class ListingBase : public StoreTest {};

TEST_F(ListingBase, RowsArePreviewedNothingIsShownWhenCancelledAndAFailureKeepsTheParameters)
{
    using namespace std::chrono_literals;
    const QString products = QStringLiteral(
        "with recursive N(I) as (select 1 from rdb$database union all select I + 1 from N where I < :LIMITE) "
        "select lpad(I, 6, '0') as CODIGO, cast(I * 1.25 as numeric(18,4)) as VALOR from N");
    const struct {
        const char* name;
        QString sql;
        const char* limit;
        std::chrono::milliseconds held;
        bool escape; // Esc while the wait window shows
        listing::Outcome outcome;
        QString shown; // the preview's page label, or the start of the message the user sees
    } cases[] = {
        {"rows", products, "90", 0ms, false, listing::Outcome::Shown, QStringLiteral("Página 1 de 3")},
        {"no rows", products + QStringLiteral(" rows 0"), "90", 0ms, false, listing::Outcome::NoData,
         QStringLiteral("INFORMAÇÃO\nNenhum produto foi encontrado para os filtros informados.")},
        {"failing query", QStringLiteral("select * from TABELA_QUE_NAO_EXISTE"), "0", 0ms, false,
         listing::Outcome::Failed, QStringLiteral("ATENÇÃO\nNão foi possível gerar a listagem de produtos.\n")},
        {"cancelled", products, "90", 1500ms, true, listing::Outcome::Cancelled, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProductListing form(main, c.sql, c.held);
        watcher.ignore(&form);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.limite->setText(QString::fromLatin1(c.limit));
        auto* gerar = form.findChild<QPushButton*>(QStringLiteral("BtGerar"));
        watcher.clear();

        QString page;
        QString statusMeanwhile;
        bool buttonOffMeanwhile = false;
        watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
            auto* preview = static_cast<report::ReportPreview*>(w);
            page = preview->findChild<QLabel*>(QStringLiteral("LbPagina"))->text();
            EXPECT_EQ(preview->formats().size(), 4);
            statusMeanwhile = form.statusText();
            buttonOffMeanwhile = !gerar->isEnabled();
            preview->reject();
        });
        // While the query is held back: a key typed into the field is dropped, Esc gives up.
        bool offeredCancel = false;
        QTimer poll;
        if (c.escape) {
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (TJanelaAguarde* wait = CurrentWaitWindow()) {
                    poll.stop();
                    offeredCancel = wait->cancellable();
                    QTest::keyClick(form.limite, Qt::Key_9);
                    QTest::keyClick(form.limite, Qt::Key_Escape);
                }
            });
            poll.start(20);
        }

        // Reached as the operator reaches it, by Enter from the field.
        gerar->setFocus();
        gerar->click();
        if (c.escape) {
            // The worker ends on its own; what it read is dropped then too.
            JoinAbandonedWork();
            QApplication::processEvents();
        }

        EXPECT_EQ(form.outcome, c.outcome);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(gerar->isEnabled());
        EXPECT_EQ(CurrentWaitWindow(), nullptr);
        EXPECT_EQ(form.statusText(), kResting);
        EXPECT_EQ(form.limite->text(), QString::fromLatin1(c.limit));
        // After a message or a wait given up the next key goes to the field to
        // try again, never to "VOLTAR", which the button turned off handed the focus to.
        QWidget* const focusAfter = c.outcome == listing::Outcome::Shown ? static_cast<QWidget*>(gerar) : form.limite;
        EXPECT_EQ(form.focusWidget(), focusAfter) << (form.focusWidget() ? qPrintable(form.focusWidget()->objectName()) : "");
        if (c.outcome != listing::Outcome::Shown) {
            EXPECT_EQ(form.limite->selectedText(), form.limite->text());
        }
        if (c.outcome == listing::Outcome::Shown) {
            EXPECT_EQ(page, c.shown);
            EXPECT_EQ(statusMeanwhile, QStringLiteral("Preparando o relatório..."));
            EXPECT_TRUE(buttonOffMeanwhile);
        } else {
            EXPECT_TRUE(page.isEmpty()) << "no preview";
        }
        if (c.escape) {
            EXPECT_TRUE(offeredCancel);
            EXPECT_TRUE(watcher.messages().isEmpty());
        }
        if (c.outcome == listing::Outcome::NoData || c.outcome == listing::Outcome::Failed) {
            ASSERT_EQ(watcher.messages().size(), 1);
            EXPECT_TRUE(watcher.messages()[0].startsWith(c.shown)) << watcher.messages()[0].toStdString();
        }
        if (c.outcome == listing::Outcome::Failed) {
            // The engine's own text follows the sentence.
            EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("TABELA_QUE_NAO_EXISTE")));
        }
    }
}

} // namespace
