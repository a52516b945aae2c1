/*
 * Exercises the cheque window and the functions behind it, comparing what the window shows with
 * what the CHEQUES table holds. The fixture seeds rows by SQL, opens the form on the same `main`
 * store, works its widgets by object name, and reads the table back through stored() or a query.
 * Message windows go to `watcher`, which records their texts and answers them, so an answer has to
 * be set before the click that raises the question. Tests that expect a filled list on opening
 * seed before open(). The filter parsing and totals tests need no store, and the printout test
 * goes straight from the query to the layout without a window.
 */
#include "finance/ChequeReport.h"
#include "finance/Cheques.h"
#include "finance/UnitContChe.h"
#include "orders/ServicePrintTesting.h"
#include "platform/report/Report.h"
#include "platform/widgets/RowGrid.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace testing_support;

namespace {

// The spaces at both ends belong to the text: shown() looks for this exact run of characters, so
// trimming it on one side only would break the match or loosen it.
const QString kFilterMessage = QStringLiteral("  Informar filtro ");

// The form and the direct SQL share `main`, so stored() sees what a button press wrote without the
// window having to be closed first.
class Cheques : public StoreTest {
protected:
    // Three cheques: two open (numbers 123 and 200, bank 1), one settled (123, bank 33).
    void seedThree()
    {
        // Number 123 appears at two banks and bank 1 has two numbers, so a filter on either one
        // finds two rows, but different ones. Issue dates rise with the ID, which makes "newest
        // first" read 3, 2, 1.
        seed(1, 1, 123, QStringLiteral("ANA"), {}, "100,10", "1,00", QDate(2026, 3, 1));
        seed(2, 33, 123, QStringLiteral("BETO"), QDate(2026, 3, 20), "50,00", "0", QDate(2026, 3, 2));
        seed(3, 1, 200, QStringLiteral("CARLA"), {}, "0,10", "0,05", QDate(2026, 3, 3));
    }

    // An absent `baixa` is stored as NULL, and that is what makes a cheque open. Account and due
    // date are the same for every row, so no test can tell seeded cheques apart by them. Amounts
    // are text with a decimal comma, turned into exact values by money().
    void seed(int id, int banco, int numero, const QString& emitente, std::optional<QDate> baixa, const char* valor,
              const char* juros, const QDate& emissao)
    {
        main.execute(QStringLiteral("INSERT INTO CHEQUES (ID, BANCO, CONTA, CHEQUE, NOMEEMITENTE, VENCIMENTO, BAIXA, "
                                    "VALOR, JUROS, EMISSAO) VALUES (:ID, :BANCO, 555, :CHEQUE, :NOME, :VENC, :BAIXA, "
                                    ":VALOR, :JUROS, :EMISSAO)"),
                     {{QStringLiteral("ID"), id},
                      {QStringLiteral("BANCO"), banco},
                      {QStringLiteral("CHEQUE"), numero},
                      {QStringLiteral("NOME"), emitente},
                      {QStringLiteral("VENC"), QDate(2026, 4, 10)},
                      {QStringLiteral("BAIXA"), baixa ? fb::Value(*baixa) : fb::Value()},
                      {QStringLiteral("VALOR"), money(valor)},
                      {QStringLiteral("JUROS"), money(juros)},
                      {QStringLiteral("EMISSAO"), emissao}});
    }

    // Gives one string per row in ID order, such as "1 ANA aberto", with the last word taken from
    // whether BAIXA is NULL. Comparing the whole list catches an extra row, a lost row and a
    // changed settlement at once.
    QStringList stored()
    {
        QStringList out;
        for (const fb::Row& r : main.query(QStringLiteral("SELECT ID, NOMEEMITENTE, BAIXA FROM CHEQUES ORDER BY ID")))
            out << QStringLiteral("%1 %2 %3").arg(r.at(0).toLongLong()).arg(r.at(1).toString(),
                                                                            r.at(2).isNull() ? QStringLiteral("aberto")
                                                                                             : QStringLiteral("baixado"));
        return out;
    }

    // The form is made known to the watcher before show(), so that it is not itself handled as a
    // message window to be answered. The caller owns the form, and it goes away with the returned
    // pointer.
    std::unique_ptr<TFormContChe> open()
    {
        auto form = std::make_unique<TFormContChe>(main);
        watcher.ignore(form.get());
        form->show();
        return form;
    }

    // These helpers find widgets by object name, so renaming a widget in the form breaks the tests
    // at run time and not at compile time.
    static QLineEdit* field(TFormContChe& f, const char* name) { return child<QLineEdit>(f, name); }
    static void press(TFormContChe& f, const char* name) { child<QPushButton>(f, name)->click(); }
    static int listed(TFormContChe& f) { return child<RowGrid>(f, "DBGrid1")->rowCount(); }
    // Radio button and text are set before the press because the filter is read when BtFiltrar is
    // clicked. setChecked() emits toggled() but not clicked(), so a form slot tied to the radio
    // button's clicked() would not run here.
    static void chooseFilter(TFormContChe& f, int index, const QString& text)
    {
        child<QRadioButton>(f, QStringLiteral("RadioFiltro%1").arg(index))->setChecked(true);
        field(f, "EditBusca")->setText(text);
        press(f, "BtFiltrar");
    }

    // Searches by substring through the messages gathered so far. A test that must see a fresh
    // message calls watcher.clear() first, or an earlier one would satisfy it.
    bool shown(const QString& text) const
    {
        for (const QString& m : watcher.messages())
            if (m.contains(text))
                return true;
        return false;
    }
};

TEST(ChequeFilterValue, OnlyAWholeNumberServesAFilter)
{
    // Zero is a usable filter value, so "no number" has to be nullopt and not 0. Surrounding
    // blanks are dropped (" 7 " gives 7), while "1,5" and "12A" are refused whole instead of being
    // cut to 1 and 12.
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {{"", std::nullopt}, {"  ", std::nullopt}, {"12A", std::nullopt}, {"1,5", std::nullopt},
                 {"123", 123},        {" 7 ", 7},           {"0", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(cheques::filterValue(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(ChequeTotals, TenChequesOfTenCentsMakeOneReal)
{
    // Ten additions of 0.10 in binary floating point end at 0.9999999999999999, so the exact
    // comparison with 1,00 holds only if the sums are kept in decimal currency.
    std::vector<cheques::Cheque> rows(10);
    for (cheques::Cheque& c : rows) {
        c.valor = money("0,10");
        c.juros = money("0,01");
    }
    const cheques::Totals t = cheques::totals(rows);
    EXPECT_EQ(t.valor, money("1,00"));
    EXPECT_EQ(t.juros, money("0,10"));
}

TEST_F(Cheques, FiltersListTheirCheques)
{
    seedThree();
    // Number 123 lists 2 before 1 because BETO's cheque was issued on 2 March and ANA's on 1
    // March. The customer filter comes back empty since seed() fills in no customer.
    const struct {
        cheques::Filter filter;
        std::optional<std::int64_t> value;
        std::vector<std::int64_t> ids; // newest issue first
    } cases[] = {{cheques::Filter::None, {}, {3, 2, 1}},      {cheques::Filter::Open, {}, {3, 1}},
                 {cheques::Filter::Settled, {}, {2}},         {cheques::Filter::Number, 123, {2, 1}},
                 {cheques::Filter::Bank, 1, {3, 1}},          {cheques::Filter::Customer, 9, {}}};
    for (const auto& c : cases) {
        std::vector<std::int64_t> ids;
        for (const cheques::Cheque& ch : cheques::list(main, c.filter, c.value))
            ids.push_back(ch.id);
        EXPECT_EQ(ids, c.ids) << int(c.filter);
    }
    // With the newest issue first, back() is ID 1, the oldest; its amount and name show that the
    // columns are read into the right fields.
    const std::vector<cheques::Cheque> all = cheques::list(main, cheques::Filter::None);
    EXPECT_EQ(all.back().valor, money("100,10"));
    EXPECT_EQ(all.back().nomeEmitente, QStringLiteral("ANA"));
}

TEST_F(Cheques, AFilterNeedingANumberRefusesAnEmptyOrNonNumericTextBeforeAnyQuery)
{
    seedThree();
    const auto form = open();
    ASSERT_EQ(listed(*form), 3);
    // The message list is cleared on every pass, otherwise the second text would pass on the first
    // one's message. The statement count is taken just before filtering, so an equal count
    // afterwards means the refusal came ahead of the database. The list must also end empty, so
    // that rows of an earlier filter do not stand under one that was not applied.
    for (const QString& text : {QString(), QStringLiteral("12A")}) {
        watcher.clear();
        const int executed = main.executedCount();
        chooseFilter(*form, 2, text);
        EXPECT_TRUE(shown(kFilterMessage)) << text.toStdString();
        EXPECT_EQ(main.executedCount(), executed) << "no statement was run for " << text.toStdString();
        EXPECT_EQ(listed(*form), 0);
    }
    // A filter that can be served lists again.
    chooseFilter(*form, 2, QStringLiteral("123"));
    // ANA's and BETO's cheques both carry number 123.
    EXPECT_EQ(listed(*form), 2);
}

TEST_F(Cheques, NovoThenCadastroStoresTheTypedCheque)
{
    const auto form = open();
    press(*form, "BtNovo");
    EXPECT_TRUE(stored().isEmpty()) << "Novo writes nothing";
    field(*form, "EditBanco")->setText(QStringLiteral("341"));
    field(*form, "EditConta")->setText(QStringLiteral("12345"));
    field(*form, "EditCheque")->setText(QStringLiteral("900001"));
    field(*form, "EditEmitente")->setText(QStringLiteral("JOSE DA SILVA"));
    field(*form, "EditVencimento")->setText(QStringLiteral("15/04/2026"));
    // Typed as a user would, with a dot for thousands and a comma for decimals; the row must hold
    // 1234.56, and the date above, given day first, must become 15 April.
    field(*form, "EditValor")->setText(QStringLiteral("1.234,56"));
    field(*form, "EditJuros")->setText(QStringLiteral("0,10"));
    press(*form, "BtCadastro");

    const fb::Rows rows = main.query(QStringLiteral("SELECT BANCO, CONTA, CHEQUE, NOMEEMITENTE, VENCIMENTO, BAIXA, VALOR, "
                                                    "JUROS FROM CHEQUES"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(0).toInt(), 341);
    EXPECT_EQ(rows[0].at(1).toInt(), 12345);
    EXPECT_EQ(rows[0].at(2).toInt(), 900001);
    EXPECT_EQ(rows[0].at(3).toString(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(rows[0].at(4).toDate(), QDate(2026, 4, 15));
    // The settlement field was left blank, which has to be stored as NULL and not as some empty
    // date, or the cheque would not count as open.
    EXPECT_TRUE(rows[0].at(5).isNull());
    EXPECT_EQ(rows[0].at(6).toCurrency(), money("1234,56"));
    EXPECT_EQ(rows[0].at(7).toCurrency(), money("0,10"));
    // The list shows the new row with no press of BtFiltrar, so saving has to refresh it.
    EXPECT_EQ(listed(*form), 1);

    // Settled by its date on the same row.
    field(*form, "EditBaixa")->setText(QStringLiteral("20/04/2026"));
    // After the first save the form stays on the stored cheque, so this press must update that
    // row. A count still at 1 is what tells an update from a second insert.
    press(*form, "BtCadastro");
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*), MIN(BAIXA) FROM CHEQUES"))->at(1).toDate(), QDate(2026, 4, 20));
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM CHEQUES"))->at(0).toInt(), 1);
}

// A cheque being typed is not thrown away by a search or by "Novo": the
// question opens on "NÃO", which keeps it; "SIM" gives it up.
// A typed cheque, new or changed, is replaced by nothing (Filtrar, Novo, another
// row of the list) before the question, which Enter answers NÃO.
TEST_F(Cheques, FiltrarNovoAndAnotherRowAskBeforeDiscardingATypedCheque)
{
    seedThree();
    const struct {
        const char* what;
        bool novo; // a new cheque typed; else the first row changed
        std::function<void(TFormContChe&)> leave;
    } cases[] = {
        {"Filtrar", true, [](TFormContChe& f) { press(f, "BtFiltrar"); }},
        {"Novo", true, [](TFormContChe& f) { press(f, "BtNovo"); }},
        {"a row of the list, new cheque", true,
         [](TFormContChe& f) { child<RowGrid>(f, "DBGrid1")->setCurrentRow(1); }},
        {"a row of the list, changed cheque", false,
         [](TFormContChe& f) { child<RowGrid>(f, "DBGrid1")->setCurrentRow(1); }},
    };
    // Each pass opens a new form, so one way of leaving starts with nothing typed in the pass
    // before. The changed-cheque case skips BtNovo and edits the row the form opens on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto form = open();
        auto* grid = child<RowGrid>(*form, "DBGrid1");
        if (c.novo)
            press(*form, "BtNovo");
        QLineEdit* issuer = field(*form, "EditEmitente");
        issuer->setFocus();
        issuer->selectAll();
        typeText(issuer, QStringLiteral("JOSE"));
        watcher.clear();
        // Enter goes to whichever widget the question has focused, without naming a button. That
        // tests the default answer itself: if it were SIM, the typed name would be lost below.
        watcher.handleOthers([](QWidget* question) {
            QTest::keyClick(question->focusWidget() ? question->focusWidget() : question, Qt::Key_Return);
        });
        c.leave(*form);
        // The handler is taken off before the second attempt, which is to be answered by button
        // text instead.
        watcher.handleOthers({});
        ASSERT_EQ(watcher.windowsSeen(), 1);
        EXPECT_TRUE(watcher.messages().front().contains(QStringLiteral("descartá-lo"))) << watcher.messages().front().toStdString();
        EXPECT_EQ(issuer->text(), QStringLiteral("JOSE")) << "Enter on the question keeps the cheque";
        if (!c.novo) {
            EXPECT_EQ(grid->currentRow(), 0) << "the list stays on the cheque being edited";
        }

        // The same action is repeated with SIM, and now the typed name must give way. The answer
        // then goes back to OK so that SIM does not carry over into the next pass.
        watcher.setAnswer(QStringLiteral("SIM"));
        c.leave(*form);
        watcher.setAnswer(QStringLiteral("OK"));
        EXPECT_NE(issuer->text(), QStringLiteral("JOSE"));
    }
    // Nothing in the four passes pressed BtCadastro, so the table still holds just the three
    // seeded rows.
    EXPECT_EQ(stored().size(), 3);
}

TEST_F(Cheques, AChequeStartedWithNovoAndAbandonedLeavesNoRow)
{
    seedThree();
    const QStringList before = stored();
    {
        // The inner scope destroys the form before the table is read again, so a write made on
        // closing or in a destructor would show up too.
        const auto form = open();
        press(*form, "BtNovo");
        field(*form, "EditEmitente")->setText(QStringLiteral("DESISTIU"));
        watcher.setAnswer(QStringLiteral("SIM")); // yes, discard
        form->reject();
    }
    EXPECT_EQ(stored(), before);
}

TEST_F(Cheques, AFailedWriteIsShownAndLeavesNoRow)
{
    // The trigger makes the database itself reject the insert, after the form's own checks have
    // passed, so the test reaches the path where the write fails.
    main.execute(QStringLiteral("CREATE EXCEPTION CHEQUE_RECUSADO 'cheque recusado pelo banco de dados'"));
    main.execute(QStringLiteral("CREATE TRIGGER CHEQUES_RECUSA FOR CHEQUES BEFORE INSERT AS BEGIN "
                                "EXCEPTION CHEQUE_RECUSADO; END"));
    const auto form = open();
    press(*form, "BtNovo");
    field(*form, "EditEmitente")->setText(QStringLiteral("MARIA"));
    field(*form, "EditValor")->setText(QStringLiteral("10,00"));
    press(*form, "BtCadastro");
    // Two texts are looked for: the window's own sentence and the reason given by the database,
    // which must not be swallowed.
    EXPECT_TRUE(shown(QStringLiteral("Não foi possível gravar o cheque.")));
    EXPECT_TRUE(shown(QStringLiteral("cheque recusado pelo banco de dados")));
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(field(*form, "EditEmitente")->text(), QStringLiteral("MARIA")) << "what was typed stays";
}

TEST_F(Cheques, AnIssuerLongerThanItsColumnIsRefusedNamingTheField)
{
    const auto form = open();
    press(*form, "BtNovo");
    field(*form, "EditValor")->setText(QStringLiteral("10,00")); // a value is required
    // 31 characters is one over the limit; the 30 typed further down sit exactly on it and must be
    // stored in full.
    field(*form, "EditEmitente")->setText(QString(31, u'A'));
    press(*form, "BtCadastro");
    EXPECT_TRUE(shown(QStringLiteral("O campo Emitente aceita no máximo 30 caracteres.")));
    EXPECT_TRUE(stored().isEmpty());

    field(*form, "EditEmitente")->setText(QString(30, u'A'));
    press(*form, "BtCadastro");
    // ID 1 is expected, so the refused attempt must not shift the numbering.
    EXPECT_EQ(stored(), QStringList{QStringLiteral("1 %1 aberto").arg(QString(30, u'A'))});
}

TEST_F(Cheques, DeletingTheSettledKeepsEveryOpenCheque)
{
    seedThree();
    const auto form = open();
    watcher.setAnswer(QStringLiteral("NÃO"));
    press(*form, "BtExcluirBaixados");
    EXPECT_EQ(stored().size(), 3) << "NÃO deletes nothing";

    // BETO's is the one settled cheque, so 1 and 3 remain, and the window's list must drop to two
    // rows along with the table.
    watcher.setAnswer(QStringLiteral("SIM"));
    press(*form, "BtExcluirBaixados");
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("1 ANA aberto"), QStringLiteral("3 CARLA aberto")}));
    EXPECT_EQ(listed(*form), 2);
    EXPECT_TRUE(cheques::list(main, cheques::Filter::Settled).empty());
}

TEST_F(Cheques, DeletingOneChequeAsksFirst)
{
    seedThree();
    const auto form = open();
    child<RowGrid>(*form, "DBGrid1")->setCurrentRow(1); // BETO, id 2
    watcher.setAnswer(QStringLiteral("NÃO"));
    press(*form, "BtExcluirCheque");
    EXPECT_EQ(stored().size(), 3);
    // The row is selected again so that the second press does not depend on where the refused one
    // left the selection.
    child<RowGrid>(*form, "DBGrid1")->setCurrentRow(1);
    watcher.setAnswer(QStringLiteral("SIM"));
    press(*form, "BtExcluirCheque");
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("1 ANA aberto"), QStringLiteral("3 CARLA aberto")}));
}

TEST_F(Cheques, ThePrintoutTotalsTheListedChequesOnly)
{
    seedThree();
    // Only the open cheques reach the layout. Had BETO's 50,00 been added, the total would read
    // 150,20 instead of 100,20, which is why that figure is checked for absence at the end.
    const std::vector<cheques::Cheque> open = cheques::list(main, cheques::Filter::Open);
    CompanyRow company;
    company.empresa = QStringLiteral("MERCADINHO SAO JUDAS");
    company.cidade = QStringLiteral("ITAPEMA");
    std::unique_ptr<report::Report> r = chequereport::layout(company, open);
    const QString text = savedAndRead(r->render(), QStringLiteral("cheques-abertos"));
    EXPECT_TRUE(text.contains(QStringLiteral("CONTROLE DE CHEQUES / CLIENTES")));
    EXPECT_TRUE(text.contains(QStringLiteral("MERCADINHO SAO JUDAS")));
    EXPECT_TRUE(text.contains(QStringLiteral("CARLA")));
    EXPECT_FALSE(text.contains(QStringLiteral("BETO"))) << "the settled cheque is not listed";
    EXPECT_TRUE(text.contains(QStringLiteral("100,20"))) << "100,10 + 0,10";
    EXPECT_TRUE(text.contains(QStringLiteral("1,05"))) << "1,00 + 0,05";
    EXPECT_FALSE(text.contains(QStringLiteral("150,20")));
}

} // namespace
