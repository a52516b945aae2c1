/*
 * Drives two small listing windows through complete runs and checks what the operator is left with
 * after each outcome. Clicking "BtGerar" reaches gerar(), which fills a listing::Run with a query
 * for the worker and a layout for the report, hands it to runListing and keeps the outcome. The
 * tests loop over tables of cases: each builds a fresh form, registers a handler for the preview
 * window, clicks, and compares outcome, focus, messages and preview text. The handler has to be
 * registered before the click, because the results are read as soon as the click returns and the
 * handler is what closes the preview.
 */
#include "kit/ListingForm.h"
#include "kit/ReportHouse.h"
#include "kit/UnitAguardeRelatorio.h"
#include "platform/report/ReportPreview.h"
#include "store/Customers.h"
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

// The form shows this at the start and the first test expects it back after every run, so both
// take it from here.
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
        // The query runs on the worker, so it captures copies, and the number is read from the
        // field here, on the window's thread: Qt widgets may not be touched from another one.
        run.query = [sql = m_sql, held = m_held, limit = limite->text().toInt()](fb::Connection& db) {
            std::this_thread::sleep_for(held);
            // LIMITE is bound only when positive. A limit of "0", or text that toInt() turns into
            // 0, sends no parameter, which suits a statement without :LIMITE such as the failing
            // case's.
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
    // Empty until gerar() has finished. An empty optional equals no Outcome, so a click that never
    // started a run fails the tests' comparison.
    std::optional<listing::Outcome> outcome;

private:
    fb::Connection& m_main;
    QString m_sql;
    std::chrono::milliseconds m_held;
};

// A listing of the customer typed: the worker looks the customer up, then
// reads the rows and the company's name; the window shows what it is handed.
class CustomerListing : public ListingForm {
public:
    explicit CustomerListing(fb::Connection& main)
        : ListingForm({QStringLiteral("FormListagemCliente"), QStringLiteral("Listagem do cliente")}, nullptr),
          m_main(main)
    {
        codigo = named(new QLineEdit(content()), "EditCliente");
        fields()->addWidget(codigo);
    }

    void gerar() override
    {
        using Read = listing::Found<QString, report::Table>;
        listing::Run<Read> run;
        // Two steps on the worker: the first returns the customer's name or nullopt, the second
        // reads the rows. With customer 7 stored, code 7 gives a name and goes on to the report,
        // while code 8 gives nullopt and ends in run.missing.
        run.query = listing::afterLookUp<QString, report::Table>(
            [code = codigo->text().toInt()](fb::Connection& db) -> std::optional<QString> {
                const std::optional<customers::Customer> c = customers::find(db, code);
                return c ? std::optional<QString>(c->name.trimmed()) : std::nullopt;
            },
            [](fb::Connection& db, const QString&) {
                // The statement gives one row, so a customer who is found has something to print
                // and the run does not end in NoData.
                return houseQuery(db, QStringLiteral("select 'A1' as CODIGO from rdb$database"));
            });
        run.missing = [this] { warn(QStringLiteral("Cliente não encontrado."), codigo); };
        run.buildWithCompany = [](Read& read, const QString& company) {
            auto r = std::make_unique<HouseReport>(QStringLiteral("Listagem do cliente"), report::Paper::Letter,
                                                   report::Orientation::Portrait);
            r->setCompanyName(company);
            // The record is dereferenced without a check: this builder is for the found case, and
            // a missing customer is answered by run.missing above.
            r->setFilterLine(QStringLiteral("CLIENTE: ") + *read.record);
            r->textColumn(QStringLiteral("CÓDIGO"), 8, 80, QStringLiteral("CODIGO"));
            return r;
        };
        outcome = runListing(run, m_main);
    }

    QLineEdit* codigo = nullptr;
    std::optional<listing::Outcome> outcome;

private:
    fb::Connection& m_main;
};

class ListingBase : public StoreTest {};

TEST_F(ListingBase, RowsArePreviewedNothingIsShownWhenCancelledAndAFailureKeepsTheParameters)
{
    using namespace std::chrono_literals;
    // Counts from 1 up to LIMITE, so 90 gives 90 rows, the last being '000090' with 112.5. Row 1
    // comes from the first select whatever the limit is, so no limit empties the result; the "no
    // rows" case appends "rows 0" instead.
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
            // The page label and the form's state are copied out here, while the preview is open;
            // afterwards the preview is closed and the form is back at rest.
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
            // Looks every 20 ms for the wait window. The query is held for 1500 ms, which leaves
            // time to find the window and send both keys before the rows arrive. The poll stops at
            // the first sighting, so the keys go out once.
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (TJanelaAguarde* wait = CurrentWaitWindow()) {
                    poll.stop();
                    offeredCancel = wait->cancellable();
                    // Were the 9 let through, the field would no longer read "90" and the text
                    // check after the run would fail.
                    QTest::keyClick(form.limite, Qt::Key_9);
                    QTest::keyClick(form.limite, Qt::Key_Escape);
                }
            });
            poll.start(20);
        }

        // Reached as the operator reaches it, by Enter from the field.
        gerar->setFocus();
        // click() does not move the focus by itself, hence the setFocus() before it: otherwise
        // turning the button off would not push the focus elsewhere, and the focus check below
        // would prove little.
        gerar->click();
        if (c.escape) {
            // The worker ends on its own; what it read is dropped then too.
            JoinAbandonedWork();
            // Lets anything the worker queued on its way out be delivered now, so that a late
            // preview or message would show in the checks below.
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
            // Selected as a whole, so the next digit typed replaces the old limit.
            EXPECT_EQ(form.limite->selectedText(), form.limite->text());
        }
        if (c.outcome == listing::Outcome::Shown) {
            EXPECT_EQ(page, c.shown);
            EXPECT_EQ(statusMeanwhile, QStringLiteral("Preparando o relatório..."));
            EXPECT_TRUE(buttonOffMeanwhile);
        } else {
            // Only the preview handler fills page, so an empty page means no preview was handled.
            EXPECT_TRUE(page.isEmpty()) << "no preview";
        }
        if (c.escape) {
            EXPECT_TRUE(offeredCancel);
            EXPECT_TRUE(watcher.messages().isEmpty());
        }
        if (c.outcome == listing::Outcome::NoData || c.outcome == listing::Outcome::Failed) {
            ASSERT_EQ(watcher.messages().size(), 1);
            // A message is recorded as title, line break, text. Only its start is compared, since
            // the failed case has more after the sentence.
            EXPECT_TRUE(watcher.messages()[0].startsWith(c.shown)) << watcher.messages()[0].toStdString();
        }
        if (c.outcome == listing::Outcome::Failed) {
            // The engine's own text follows the sentence.
            EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("TABELA_QUE_NAO_EXISTE")));
        }
    }
}

TEST_F(ListingBase, ARunReadsNothingOnTheScreensConnection)
{
    customer({.code = 7, .name = QStringLiteral("MARIA DAS DORES")});
    const struct {
        const char* name;
        const char* code;
        listing::Outcome outcome;
    } cases[] = {
        {"customer found", "7", listing::Outcome::Shown},
        {"customer missing", "8", listing::Outcome::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CustomerListing form(main);
        watcher.ignore(&form);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.codigo->setText(QString::fromLatin1(c.code));
        // Renamed while the window was open: the header names the company as the run finds it.
        main.execute(QStringLiteral("update EMPRESA set EMPRESA = :N"),
                     {{QStringLiteral("N"), QStringLiteral("LOJA RENOMEADA %1").arg(QString::fromLatin1(c.code))}});
        watcher.clear();
        QStringList page;
        watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
            auto* preview = static_cast<report::ReportPreview*>(w);
            page = preview->document().texts(0);
            preview->reject();
        });

        // Taken after the rename, which itself runs on main, and just before the click, so an
        // equal count means the run sent nothing through this connection.
        const int onScreen = main.executedCount();
        form.findChild<QPushButton*>(QStringLiteral("BtGerar"))->click();
        EXPECT_EQ(main.executedCount(), onScreen) << "the screen's connection ran a statement";

        EXPECT_EQ(form.outcome, c.outcome);
        if (c.outcome == listing::Outcome::Shown) {
            EXPECT_TRUE(page.contains(QStringLiteral("LOJA RENOMEADA 7"))) << page.join(u'|').toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("CLIENTE: MARIA DAS DORES"))) << page.join(u'|').toStdString();
        } else {
            // The window's own words, after the worker's answer; no report.
            EXPECT_TRUE(page.isEmpty());
            ASSERT_EQ(watcher.messages().size(), 1);
            EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Cliente não encontrado.")))
                << watcher.messages()[0].toStdString();
            EXPECT_EQ(form.focusWidget(), form.codigo);
        }
    }
}

} // namespace
