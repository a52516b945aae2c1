/*
 * Drives six stock report windows through their own widgets, on a small store, and checks what a
 * user would see. Each test opens a window, fills its fields and clicks its generate button; the
 * fixture's watcher answers the windows that the click opens, message boxes and previews alike.
 * What can be read only while such a window is up, as the preview's texts or the disabled button,
 * is copied into a Seen or into local flags by a handler, and checked once the click has returned.
 * So a handler has to be registered before the click, and the variables it fills have to outlive
 * it.
 */
#include "registers/StockMovement.h"
#include "registers/StockReportWindows.h"
#include "registers/StockReports.h"

#include "kit/UnitAguardeRelatorio.h"
#include "platform/report/Export.h"
#include "platform/report/ReportPreview.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>

using namespace testing_support;

namespace {

// Today in the day/month/year form the date fields show; the windows are expected to open with it
// as the end of their period.
const QString kToday = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
// A message box as the watcher records it: its title, then its text.
QString notice(const QString& text)
{
    // The line break is the one the watcher puts between title and text, so a whole recorded
    // message can be compared and a wrong title fails too.
    return QStringLiteral("ATENÇÃO\n") + text;
}

// The start of the default period, thirty days before today.
const QString kMonthAgo = QDate::currentDate().addDays(-30).toString(QStringLiteral("dd/MM/yyyy"));

// Two products moved this month, in two groups and with a supplier.
class StockReportForms : public StoreTest {
protected:
    // Sets up one product per group, so choosing a group must leave exactly the other product out.
    // Both belong to supplier 7, which is the CODIGO of the supplier row and not its ID of 1.
    StockReportForms()
    {
        main.execute(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'MERCADINHO BOA VISTA'"));
        main.execute(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (1, 1, 'MERCEARIA')"));
        // Six digits are more than the five or four to which the lists pad their codes, so a
        // window that cut a fixed number of characters from the entry would look for the wrong
        // group.
        main.execute(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (2, 123456, 'GRANDE')"));
        main.execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (1, 7, 'ATACADO SUL')"));
        product({.id = 1, .code = QStringLiteral("000001"), .name = QStringLiteral("ARROZ"), .price = money("20"),
                 .cost = money("10"), .group = 1});
        product({.id = 2, .code = QStringLiteral("000002"), .name = QStringLiteral("FEIJAO"), .price = money("9"),
                 .cost = money("5"), .group = 123456});
        main.execute(QStringLiteral("UPDATE PRODUTOS SET FORNECEDOR = 7"));
        move("000001", "4");
        move("000002", "6");
    }

    // Posts a purchase through the stock movement code, not by a plain insert, so the ledger and
    // the product's stock come from the same call the program uses.
    void move(const char* code, const char* quantity)
    {
        stockmovement::Movement m;
        m.code = QString::fromLatin1(code);
        // Yesterday falls inside the default period of the last thirty days, so the windows find
        // the row without any change to their dates.
        m.date = QDate::currentDate().addDays(-1);
        m.history = QStringLiteral("COMPRA");
        m.kind = stockmovement::Kind::Entry;
        m.quantity = money(quantity);
        m.cost = money("2");
        stockmovement::apply(main, m);
    }

    // Whatever preview the run shows: its document's texts, then closed.
    struct Seen {
        // Counts over all the clicks of a test, while the texts, formats and button state are
        // those of the latest preview.
        int previews = 0;
        QStringList texts;
        QList<report::ExportFormat> formats;
        bool buttonDisabled = false;
    };
    // Registers the answer to each preview that opens from now on. The handler keeps a reference
    // to seen and the bare button pointer, so both must live as long as previews can appear. The
    // optional also runs before the preview is closed, for work that needs it open.
    void watchPreviews(Seen& seen, QPushButton* button, std::function<void(report::ReportPreview*)> also = {})
    {
        watcher.handle(QStringLiteral("ReportPreview"), [&seen, button, also](QWidget* w) {
            auto* preview = static_cast<report::ReportPreview*>(w);
            ++seen.previews;
            seen.texts = preview->document().texts(0);
            seen.formats = preview->formats();
            // Has to be read here: by the time the click returns the button is enabled again.
            seen.buttonDisabled = !button->isEnabled();
            if (also)
                also(preview);
            // Ends the preview so that the click which opened it can return. A window that closes
            // after its report is still expected to finish as Accepted, so this result must not
            // reach it.
            preview->reject();
        });
    }
};

} // namespace

TEST_F(StockReportForms, MonthlyBalancePreviewedAndSavedAsPdfThenTheWindowCloses)
{
    TFormBalMen form(main);
    form.show();
    watcher.ignore(&form);
    auto* groups = child<QComboBox>(form, "ComboBox1");
    // All groups plus the two of the fixture; an assert, because the entries are then read by
    // index.
    ASSERT_EQ(groups->count(), 3);
    EXPECT_EQ(groups->itemText(0), QStringLiteral("00000-Todos"));
    EXPECT_EQ(groups->itemText(2), QStringLiteral("123456-GRANDE"));
    EXPECT_EQ(child<QLineEdit>(form, "Maskedit1")->text(), kMonthAgo);
    EXPECT_EQ(child<QLineEdit>(form, "Maskedit2")->text(), kToday);
    // This choice sends the report to the screen, which is why the click below ends in a preview.
    // The same widget name in the minimum stock window is another choice, the one for items below
    // their minimum.
    EXPECT_TRUE(child<QRadioButton>(form, "RadioGroup1_1")->isChecked());
    EXPECT_EQ(child<QRadioButton>(form, "RadioGroup1_1")->text(), QStringLiteral("Video/Impressora"));

    // A group of six digits lists its own product.
    groups->setCurrentIndex(2);
    auto* gerar = child<QPushButton>(form, "SpeedButton2");
    Seen seen;
    const QString pdf = dir.file(QStringLiteral("balancete.pdf"));
    // The PDF is saved from inside the handler, the one moment at which the preview exists.
    watchPreviews(seen, gerar, [&pdf](report::ReportPreview* p) { EXPECT_TRUE(p->save(pdf, report::ExportFormat::Pdf)); });
    gerar->click();

    EXPECT_EQ(seen.previews, 1);
    EXPECT_TRUE(seen.buttonDisabled);
    EXPECT_TRUE(seen.texts.contains(QStringLiteral("BALANCETE MENSAL DE ESTOQUE")));
    EXPECT_TRUE(seen.texts.contains(QStringLiteral("000002")));
    EXPECT_FALSE(seen.texts.contains(QStringLiteral("000001")));
    EXPECT_EQ(seen.formats, (QList<report::ExportFormat>{report::ExportFormat::Text, report::ExportFormat::Rtf,
                                                         report::ExportFormat::Xlsx, report::ExportFormat::Pdf}));
    // A missing file has size 0 for QFileInfo, so this one check covers both a save that wrote
    // nothing and one that wrote next to nothing.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(gerar->isEnabled());
}

// Runs one refused click per case, each on a new window. A refusal must give one message, open no
// preview, put the focus on the field to correct and leave the window open.
TEST_F(StockReportForms, DatesAreCheckedBeforeAnythingRuns)
{
    struct Case {
        const char* name;
        // A factory and not a window, so each window is created only when its case comes up and is
        // gone before the next one.
        std::function<std::unique_ptr<QDialog>()> open;
        const char* button;
        const char* start;
        const char* end; // nullptr: a form of one date
        QString message;
        const char* focused;
    };
    fb::Connection& db = main;
    const auto balmen = [&db] { return std::make_unique<TFormBalMen>(db); };
    const auto ficmov = [&db] { return std::make_unique<TFormFicMov>(db); };
    const auto estmin = [&db] { return std::make_unique<TFormEstMin>(db); };
    const auto entrada = [&db] { return std::make_unique<TFormEntrada>(db); };
    const auto relsai = [&db] { return std::make_unique<TFormRelSai>(db); };
    const auto estfor = [&db] { return std::make_unique<TFormEstFor>(db); };
    // When both dates are emptied the focus goes to the first. 31/02/2026 is filled in but is no
    // day of the calendar, so it gets the invalid date message and not the one for a missing date.
    const Case cases[] = {
        {"balance, out of order", balmen, "SpeedButton2", "10/03/2026", "09/03/2026", stockreports::kDatesOutOfOrder, "Maskedit1"},
        {"balance, start emptied", balmen, "SpeedButton2", "", "09/03/2026", stockreports::kDatesMissing, "Maskedit1"},
        {"card, end emptied", ficmov, "BitBtn2", "01/03/2026", "", stockreports::kDatesMissing, "Maskedit2"},
        {"card, out of order", ficmov, "BitBtn2", "10/03/2026", "09/03/2026", stockreports::kDatesOutOfOrder, "Maskedit1"},
        {"minimum, emptied", estmin, "BitBtn2", "", nullptr, stockreports::kStockDateMissing, "Maskedit1"},
        {"minimum, no date", estmin, "BitBtn2", "31/02/2026", nullptr, QStringLiteral("A data não é uma data válida."), "Maskedit1"},
        {"entries, out of order", entrada, "BitBtn2", "10/03/2026", "09/03/2026", stockreports::kDatesOutOfOrder, "Maskedit1"},
        {"exits, start emptied", relsai, "BitBtn2", "", "", stockreports::kDatesMissing, "Maskedit1"},
        {"supplier, end emptied", estfor, "SpeedButton2", "01/03/2026", "", stockreports::kDatesMissing, "Maskedit2"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QDialog> form = c.open();
        form->show();
        watcher.ignore(form.get());
        child<QLineEdit>(*form, "Maskedit1")->setText(QString::fromLatin1(c.start));
        // A null end means that the window has no second field, while an empty string empties the
        // field it has.
        if (c.end)
            child<QLineEdit>(*form, "Maskedit2")->setText(QString::fromLatin1(c.end));
        // The card also needs a product. A valid one is typed so that the dates are the only thing
        // left to refuse; the Edit1 of other windows is left as it was.
        if (QLineEdit* code = form->findChild<QLineEdit*>(QStringLiteral("Edit1")); code && form->objectName() == QStringLiteral("FormFicMov"))
            code->setText(QStringLiteral("000001"));
        // Drops what earlier cases recorded, since the comparison below expects the message of
        // this click alone.
        watcher.clear();
        Seen seen;
        auto* button = child<QPushButton>(*form, c.button);
        watchPreviews(seen, button);
        button->click();
        EXPECT_EQ(watcher.messages(), QStringList{notice(c.message)}) << c.name;
        EXPECT_EQ(seen.previews, 0) << c.name;
        EXPECT_EQ(form->focusWidget(), child<QWidget>(*form, c.focused)) << c.name;
        EXPECT_TRUE(form->isVisible()) << c.name;
    }
}

// The card window stays open after a report, unlike the balance, so one instance has to serve
// several products in a row and refresh its fields each time.
TEST_F(StockReportForms, MovementCardRunsTwiceWithoutClosing)
{
    TFormFicMov form(main);
    form.show();
    watcher.ignore(&form);
    auto* code = child<QLineEdit>(form, "Edit1");
    auto* gerar = child<QPushButton>(form, "BitBtn2");
    Seen seen;
    watchPreviews(seen, gerar);

    // The blanks around the code are dropped before the search, and the field is rewritten without
    // them.
    code->setText(QStringLiteral(" 000001 "));
    gerar->click();
    EXPECT_EQ(seen.previews, 1);
    EXPECT_TRUE(seen.texts.contains(QStringLiteral("PRODUTO: 000001 - ARROZ")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(code->text(), QStringLiteral("000001"));

    code->setText(QStringLiteral("000002"));
    gerar->click();
    // The counter goes on from the first run, so 2 means one more preview; the texts are those of
    // the second card only.
    EXPECT_EQ(seen.previews, 2);
    EXPECT_TRUE(seen.texts.contains(QStringLiteral("PRODUTO: 000002 - FEIJAO")));
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("FEIJAO"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(gerar->isEnabled());

    // A code that is no product (a barcode included) runs nothing.
    watcher.clear();
    code->setText(QStringLiteral("7891234567890"));
    gerar->click();
    EXPECT_EQ(watcher.messages(), QStringList{notice(stockreports::kProductNotFound)});
    EXPECT_EQ(seen.previews, 2);
    EXPECT_EQ(form.focusWidget(), code);
    // The name of the product found before is cleared, so FEIJAO does not stay beside a code that
    // was not found.
    EXPECT_TRUE(child<QLineEdit>(form, "Edit2")->text().isEmpty());
}

TEST_F(StockReportForms, AFailureIsShownWithTheWaitWindowGoneAndTheButtonBack)
{
    // The card reads the ledger's history; without it the statement fails.
    main.execute(QStringLiteral("ALTER TABLE ESTFIC DROP HISTORICO"));
    TFormFicMov form(main);
    form.show();
    watcher.ignore(&form);
    child<QLineEdit>(form, "Edit1")->setText(QStringLiteral("000001"));
    auto* gerar = child<QPushButton>(form, "BitBtn2");
    // Both flags start at the value that fails the checks below, so the test cannot pass if the
    // error box never appears and the handler never runs.
    bool waitWindowShown = true;
    bool buttonDisabled = false;
    // Takes the windows that have no handler of their own, here the error box, and reads the state
    // while it is up: the wait window must already be gone, the button still disabled.
    watcher.handleOthers([&](QWidget* w) {
        waitWindowShown = CurrentWaitWindow() != nullptr;
        buttonDisabled = !gerar->isEnabled();
        w->close();
    });
    Seen seen;
    watchPreviews(seen, gerar);
    gerar->click();
    // An assert, because the lines below read the first message and an empty list has none.
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages().first().contains(QStringLiteral("HISTORICO"), Qt::CaseInsensitive))
        << watcher.messages().first().toStdString();
    EXPECT_FALSE(waitWindowShown);
    EXPECT_TRUE(buttonDisabled);
    EXPECT_EQ(seen.previews, 0);
    EXPECT_TRUE(gerar->isEnabled());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(StockReportForms, DocumentAndProductFieldsOfTheEntriesAndExits)
{
    {
        TFormEntrada form(main);
        form.show();
        watcher.ignore(&form);
        auto* invoice = child<QLineEdit>(form, "Edit1");
        // One letter refuses the whole text; it is not read as invoice 12.
        invoice->setText(QStringLiteral("12a"));
        Seen seen;
        watchPreviews(seen, child<QPushButton>(form, "BitBtn2"));
        child<QPushButton>(form, "BitBtn2")->click();
        EXPECT_EQ(watcher.messages(), QStringList{notice(stockreports::kInvalidInvoice)});
        EXPECT_EQ(form.focusWidget(), invoice);
        EXPECT_EQ(seen.previews, 0);

        // The header prints the number trimmed but with its leading zero, as it was typed.
        invoice->setText(QStringLiteral(" 0123 "));
        child<QPushButton>(form, "BitBtn2")->click();
        EXPECT_EQ(seen.previews, 1);
        EXPECT_TRUE(seen.texts.contains(QStringLiteral("PERÍODO: ") + kMonthAgo + QStringLiteral(" A ") + kToday +
                                        QStringLiteral("  |  NOTA FISCAL: 0123")));
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    {
        TFormRelSai form(main);
        form.show();
        watcher.ignore(&form);
        auto* code = child<QLineEdit>(form, "Edit2");
        Seen seen;
        watchPreviews(seen, child<QPushButton>(form, "BitBtn2"));
        // One character longer than a product's code: kept as typed, refused naming the field.
        code->setText(QStringLiteral("ABCDEFGHIJKLMNO"));
        child<QPushButton>(form, "BitBtn2")->click();
        EXPECT_EQ(code->text(), QStringLiteral("ABCDEFGHIJKLMNO"));
        // The list was not cleared after the first window's refusal, so the message is searched
        // for among all of them and not compared with the whole list.
        EXPECT_TRUE(watcher.messages().join(u'|').contains(QStringLiteral("O campo Código do produto aceita no máximo 14 caracteres.")))
            << watcher.messages().join(u'|').toStdString();
        EXPECT_EQ(seen.previews, 0);

        // Trimmed, filled up with zeros to six digits and written back to the field before the
        // search.
        code->setText(QStringLiteral(" 2 "));
        child<QPushButton>(form, "BitBtn2")->click();
        EXPECT_EQ(code->text(), QStringLiteral("000002"));
        EXPECT_EQ(seen.previews, 1);
        EXPECT_TRUE(seen.texts.contains(QStringLiteral("PERÍODO: ") + kMonthAgo + QStringLiteral(" A ") + kToday +
                                        QStringLiteral("  |  TODAS AS NOTAS  |  PRODUTO: 000002")));
        // The fixture posts entries only, so the total line is expected even when there is no exit
        // to add up.
        EXPECT_TRUE(seen.texts.contains(QStringLiteral("TOTAL DE SAÍDAS")));
    }
}

TEST_F(StockReportForms, MinimumAndSupplierListsCarryTheirCodes)
{
    {
        TFormEstMin form(main);
        form.show();
        watcher.ignore(&form);
        auto* groups = child<QComboBox>(form, "ComboBox1");
        EXPECT_EQ(groups->itemText(0), QStringLiteral("0000 - Todos"));
        EXPECT_EQ(groups->itemText(1), QStringLiteral("0001 - MERCEARIA"));
        groups->setCurrentIndex(2);
        child<QRadioButton>(form, "RadioGroup1_1")->setChecked(true);
        // Both products fall below 10, with 4 and 6 in stock, so it is the chosen group alone that
        // keeps 000001 out. The change comes after the window has opened and still counts, as the
        // report reads the products at the click.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET MINIMO = 10"));
        Seen seen;
        watchPreviews(seen, child<QPushButton>(form, "BitBtn2"));
        child<QPushButton>(form, "BitBtn2")->click();
        EXPECT_EQ(seen.previews, 1);
        EXPECT_TRUE(seen.texts.contains(QStringLiteral("GRUPO / FAMÍLIA: 123456 - GRANDE")));
        EXPECT_TRUE(seen.texts.contains(QStringLiteral("POSIÇÃO EM ") + kToday +
                                        QStringLiteral("  |  SOMENTE ITENS ABAIXO DO MÍNIMO")));
        EXPECT_FALSE(seen.texts.contains(QStringLiteral("000001")));
    }
    {
        TFormEstFor form(main);
        form.show();
        watcher.ignore(&form);
        auto* suppliers = child<QComboBox>(form, "ComboBox1");
        // All suppliers plus the one of the fixture, whose code is padded to five digits here,
        // against four in the group list above.
        ASSERT_EQ(suppliers->count(), 2);
        EXPECT_EQ(suppliers->itemText(1), QStringLiteral("00007 - ATACADO SUL"));
        suppliers->setCurrentIndex(1);
        Seen seen;
        watchPreviews(seen, child<QPushButton>(form, "SpeedButton2"));
        child<QPushButton>(form, "SpeedButton2")->click();
        EXPECT_EQ(seen.previews, 1);
        EXPECT_TRUE(seen.texts.contains(QStringLiteral("FORNECEDOR: 00007 - ATACADO SUL")));
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
}
